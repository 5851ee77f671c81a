/*
 * Holds the match state that the host sets and other machines receive by replication, such as
 * gold, lives, waves, score and rules. The setters do nothing without authority, and several clamp
 * or round their value first. ApplyRuleVariants turns the chosen mutators and the command line
 * into switches on the rules object, so it runs again whenever rules or mutators are set. Score
 * gains go through AddScore, which calls OnRep_Score by hand so that the host notices a new best
 * as receivers do. Moments come from the multicast or from OnRep_Score and meet in NoteMoment.
 */
#include "Players/BwGameState.h"
#include "Theme/BwThemeReplicationComponent.h"

#include "BwLog.h"
#include "GameFramework/PlayerState.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Net/UnrealNetwork.h"
#include "Players/BwMatchRecorder.h"
#include "Players/BwMutatorList.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwBestScoreSave.h"
#include "Profile/BwDuels.h"
#include "Profile/BwPuzzles.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMoneyRounding.h"
#include "Rules/BwTowerDefinition.h"
#include "TowerNumbers/BwStatusCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace BwGameStatePrivate
{
// The moments a machine keeps for its HUD and logs.
constexpr size_t MaxRecentMoments = 32;

bool HasMutator(const TArray<FName>& Mutators, const FName& Id)
{
    return std::find(Mutators.begin(), Mutators.end(), Id) != Mutators.end();
}

const char* OnOff(const bool bOn)
{
    return bOn ? "on" : "off";
}

// A switch of the rule variants: its integer read as on or off, or the match's own choice without it.
bool ReadOnOffSwitch(const FString& CommandLine, const char* Name, const bool bDefault)
{
    int32 Value = 0;
    // A nonzero number counts as on. The parser's return value decides, because Value alone could
    // not tell a switch set to 0 from a missing one.
    return FParse::Value(*CommandLine, Name, Value) ? Value != 0 : bDefault;
}
} // namespace BwGameStatePrivate

ABwGameState::ABwGameState()
{
    // The host's theme goes to every joiner with the game state.
    CreateDefaultSubobject<UBwThemeReplicationComponent>("ThemeReplication");
}

void ABwGameState::BeginPlay()
{
    Super::BeginPlay();
    // SetRules returns early without authority, so this call also covers a joined machine, which
    // has its own rules object to adjust. While Rules is still null it does nothing.
    ApplyRuleVariants();
}

void ABwGameState::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    // A field needs its line here to reach other machines. DuelGhost, RecentMoments and the fields
    // about the best score have none: each machine works them out for itself, the ghost from
    // GhostText.
    DOREPLIFETIME(ABwGameState, Rules);
    DOREPLIFETIME(ABwGameState, Gold);
    DOREPLIFETIME(ABwGameState, MutatorArmor);
    DOREPLIFETIME(ABwGameState, MutatorRegen);
    DOREPLIFETIME(ABwGameState, TeamGoldLedger);
    DOREPLIFETIME(ABwGameState, GoldMode);
    DOREPLIFETIME(ABwGameState, Difficulty);
    DOREPLIFETIME(ABwGameState, DifficultyName);
    DOREPLIFETIME(ABwGameState, SkillLevel);
    DOREPLIFETIME(ABwGameState, DifficultyScoreMultiplier);
    DOREPLIFETIME(ABwGameState, bPureMode);
    DOREPLIFETIME(ABwGameState, bSandbox);
    DOREPLIFETIME(ABwGameState, RunTags);
    DOREPLIFETIME(ABwGameState, DailyDay);
    DOREPLIFETIME(ABwGameState, HostLogName);
    DOREPLIFETIME(ABwGameState, Mutators);
    DOREPLIFETIME(ABwGameState, Pacts);
    DOREPLIFETIME(ABwGameState, PactOffer);
    DOREPLIFETIME(ABwGameState, PactVotes);
    DOREPLIFETIME(ABwGameState, PuzzleId);
    DOREPLIFETIME(ABwGameState, Seed);
    DOREPLIFETIME(ABwGameState, RunCode);
    DOREPLIFETIME(ABwGameState, GhostText);
    DOREPLIFETIME(ABwGameState, DuelCode);
    DOREPLIFETIME(ABwGameState, WaveScores);
    DOREPLIFETIME(ABwGameState, bWatching);
    DOREPLIFETIME(ABwGameState, MapType);
    DOREPLIFETIME(ABwGameState, Leaks);
    DOREPLIFETIME(ABwGameState, RunReport);
    DOREPLIFETIME(ABwGameState, bAutoStartWaves);
    DOREPLIFETIME(ABwGameState, MatchId);
    DOREPLIFETIME(ABwGameState, bBossWave);
    DOREPLIFETIME(ABwGameState, TeamProject);
    DOREPLIFETIME(ABwGameState, Lives);
    DOREPLIFETIME(ABwGameState, LifeLog);
    DOREPLIFETIME(ABwGameState, Phase);
    DOREPLIFETIME(ABwGameState, WaveNumber);
    DOREPLIFETIME(ABwGameState, NumWaves);
    DOREPLIFETIME(ABwGameState, bEndless);
    DOREPLIFETIME(ABwGameState, Forecast);
    DOREPLIFETIME(ABwGameState, PendingMerges);
    DOREPLIFETIME(ABwGameState, Score);
    DOREPLIFETIME(ABwGameState, GameSpeed);
    DOREPLIFETIME(ABwGameState, SecondsUntilNextWave);
    DOREPLIFETIME(ABwGameState, bWaitingForFirstTower);
    DOREPLIFETIME(ABwGameState, SurgeKillsToGo);
    DOREPLIFETIME(ABwGameState, SurgeSecondsLeft);
    DOREPLIFETIME(ABwGameState, bGamePaused);
    DOREPLIFETIME(ABwGameState, PromptHolds);
    DOREPLIFETIME(ABwGameState, PactSecondsLeft);
    DOREPLIFETIME(ABwGameState, Vote);
}

// Writes straight into the Rules object and may run several times in a match. The switches are
// therefore worked out afresh from Mutators and the command line, not toggled. Where both speak
// about a rule, the command line wins. Joined machines do the same work without the change logs.
void ABwGameState::ApplyRuleVariants()
{
    using namespace BwGameStatePrivate;
    if (!Rules)
    {
        return;
    }
    const FString CommandLine = FCommandLine::Get();
    const bool bLog = HasAuthority();
    FBwMergeRules& Merge = Rules->Merge;

    // The classic merging mutator turns the default off, but BwMegaByValue=1 on the command line
    // still turns it on.
    const bool bMegaByValue =
        ReadOnOffSwitch(CommandLine, "BwMegaByValue=", !HasMutator(Mutators, BwClassicMergingId()));
    float MegaValueBonus = 0.0f;
    // Read before the log below, which prints the bonus plus one: 0.25 shows as x1.25. Without the
    // switch the rules keep the value they have.
    if (FParse::Value(*CommandLine, "BwMegaValueBonus=", MegaValueBonus))
    {
        Merge.MegaValueBonus = MegaValueBonus;
    }
    // Equal worth starts from a fresh merge rule's default, not the asset's.
    const bool bEqualWorth = ReadOnOffSwitch(CommandLine, "BwEqualWorth=", FBwMergeRules().bEqualWorth);
    // Writing and logging on a difference alone keeps repeated runs quiet.
    if (bEqualWorth != Merge.bEqualWorth)
    {
        Merge.bEqualWorth = bEqualWorth;
        if (bLog)
        {
            UE_LOG(LogBwCore, Log,
                   "Equal worth: %s (a same-kind merge is worth its gold, the weaker's counted x%.2f, on the level "
                   "curve through the tiers).",
                   OnOff(bEqualWorth), Merge.EqualWorthBonus + 1.0f);
        }
    }
    if (bMegaByValue != Merge.bMegaByValue)
    {
        Merge.bMegaByValue = bMegaByValue;
        if (bLog)
        {
            UE_LOG(LogBwCore, Log, "Same-kind merges: %s (the weaker tower's gold counts x%.2f).",
                   bMegaByValue ? "by value" : "additive", Merge.MegaValueBonus + 1.0f);
        }
    }
    // No mutator feeds this one: without the switch the rules' own value stands.
    int32 Combust = 0;
    if (FParse::Value(*CommandLine, "BwBurnPoisonCombust=", Combust))
    {
        Rules->bBurnPoisonCombust = Combust != 0;
    }
    const bool bTamed = ReadOnOffSwitch(CommandLine, "BwTamedScaling=", !HasMutator(Mutators, BwClassicScalingId()));
    FBwTamedScalingRules& Tamed = Rules->Tamed;
    if (bTamed != Tamed.bOn)
    {
        Tamed.bOn = bTamed;
        if (bLog)
        {
            UE_LOG(LogBwCore, Log,
                   "Tamed scaling: %s (fire floor %.2f s, counts +%.2f a level, stacks cap %d, status curve knee "
                   "+%.0f%% bend %.2f, aura cap +%.0f%%).",
                   OnOff(bTamed), Tamed.FireFloorSeconds, Tamed.CountPerLevel, Tamed.StatusStackCap,
                   Tamed.StatusCurveKnee * 100.0f, Tamed.StatusCurveBend, Tamed.AuraCap * 100.0f);
        }
    }
    FBwMutatorRules& MutatorRules = Rules->MutatorRules;
    // Assigned both ways, so a mutator that is no longer chosen also switches its rule off.
    MutatorRules.bFatigue = HasMutator(Mutators, BwFatigueId());
    MutatorRules.bStampede = HasMutator(Mutators, BwStampedeId());
    MutatorRules.bConfetti = HasMutator(Mutators, BwConfettiId());
    MutatorRules.bArmsRace = HasMutator(Mutators, BwArmsRaceId());
    MutatorRules.bFieldMedics = HasMutator(Mutators, BwFieldMedicsId());
    float Falloff = 0.0f;
    if (FParse::Value(*CommandLine, "BwExtraTraitFalloff=", Falloff))
    {
        // Within 0 to 1, a later place can't count for more than the one before it.
        Merge.ExtraTraitFalloff = std::clamp(Falloff, 0.0f, 1.0f);
        if (bLog)
        {
            UE_LOG(LogBwCore, Log,
                   "Merged towers' fourth effect onward: each place past the third keeps x%.2f of the one before.",
                   Merge.ExtraTraitFalloff);
        }
    }
    // Comes last, as the override is made from the rules and has to see the values settled above.
    BwSetStatusCurveOverride(BwStatusCurveOverrideFor(*Rules));
}

float ABwGameState::GetScoreMultiplier() const
{
    // Grows by a fixed step for each wave after the first: at 0.05 a wave, wave 11 gives 1 + 10 x
    // 0.05 = 1.5. Waves 0 and 1 both give 1, as does a match that is not endless or has no rules
    // yet.
    const float WaveFactor = bEndless && Rules ? 1.0f + static_cast<float>(std::max(WaveNumber - 1, 0)) *
                                                            Rules->Endless.ScoreMultiplierPerWave
                                               : 1.0f;
    return BwMutatorScoreMultiplier(Mutators) * DifficultyScoreMultiplier * WaveFactor;
}

const FBwPuzzle* ABwGameState::GetPuzzle() const
{
    return PuzzleId.IsNone() ? nullptr : BwFindPuzzle(PuzzleId);
}

bool ABwGameState::IsQuickGameWon() const
{
    // Playing on after the win makes this false again, since SetEndless raises bEndless.
    return Phase == EBwMatchPhase::Won && !bEndless && !GetPuzzle();
}

bool ABwGameState::IsTowerAvailable(const UBwTowerDefinition* Tower) const
{
    // Checked before the puzzle's own list, so a puzzle can't allow an endless-only tower outside
    // endless play.
    if (!Tower || (Tower->bEndlessOnly && !bEndless))
    {
        return false;
    }
    const FBwPuzzle* const Puzzle = GetPuzzle();
    return !Puzzle || Puzzle->AllowsTower(Tower->Spec);
}

int64 ABwGameState::GetGoldFor(const APlayerState* Player) const
{
    // In shared mode the player is not looked at, so even null gets the team's gold. Otherwise a
    // null player, or one that is no ABwPlayerState, has 0.
    if (GoldMode == EBwGoldMode::Shared)
    {
        return Gold;
    }
    const ABwPlayerState* const Own = Cast<ABwPlayerState>(Player);
    return Own ? Own->Gold : 0;
}

int32 ABwGameState::GetStartingLives() const
{
    if (!Rules)
    {
        return Lives;
    }
    // Rounds halves up: 15 lives at a factor of 0.5 make 7.5, which becomes 8.
    const double Starting =
        std::floor(static_cast<double>(Rules->StartingLives) * static_cast<double>(Difficulty.StartingLives) + 0.5);
    // The clamp works on the double, because casting one beyond int32's range is undefined. Its
    // lower bound gives a match at least one life, however small the factor.
    return static_cast<int32>(std::clamp(Starting, 1.0, static_cast<double>(std::numeric_limits<int32>::max())));
}

FName ABwGameState::FindPactVote(const APlayerState* Player) const
{
    if (!Player)
    {
        return FName();
    }
    for (const FBwPactVote& Vote : PactVotes)
    {
        if (Vote.Player == Player)
        {
            return Vote.Pact;
        }
    }
    // An empty name stands for a player without a vote as well as for no player.
    return FName();
}

TArray<APlayerState*> ABwGameState::GetVoters() const
{
    TArray<APlayerState*> Voters;
    for (const TObjectPtr<APlayerState>& Player : PlayerArray)
    {
        // Bots, spectators and inactive players are left out, so a tally against this list's size
        // does not wait for them.
        if (Player && !Player->IsOnlyASpectator() && !Player->IsABot() && !Player->IsInactive())
        {
            Voters.push_back(Player.Get());
        }
    }
    return Voters;
}

void ABwGameState::SetRules(UBwGameRules* InRules, const bool bInEndless)
{
    if (!HasAuthority())
    {
        return;
    }
    Rules = InRules;
    bEndless = bInEndless;
    // 0 is what NumWaves holds for an endless match, here and in SetEndless, and also when there
    // are no rules.
    NumWaves = bInEndless || !InRules ? 0 : static_cast<int32>(InRules->Waves.size());
    SurgeKillsToGo = InRules ? std::max(InRules->Powers.SurgeKills, 0) : 0;
    // Has to follow the assignment of Rules, the object it reads and changes.
    ApplyRuleVariants();
}

void ABwGameState::SetDifficulty(const FString& Name, const FBwDifficulty& Values, const float ScoreMultiplier,
                                 const int32 InSkillLevel)
{
    if (!HasAuthority())
    {
        return;
    }
    // Lives is not touched. The new factor shows in what GetStartingLives returns, so lives that
    // should follow it have to be set after this call.
    DifficultyName = Name;
    Difficulty = Values;
    DifficultyScoreMultiplier = ScoreMultiplier;
    SkillLevel = InSkillLevel;
}

void ABwGameState::SetMutators(const TArray<FName>& Ids)
{
    if (!HasAuthority())
    {
        return;
    }
    Mutators = Ids;
    ApplyRuleVariants();
}

bool ABwGameState::SetGhostText(const FString& Text)
{
    if (!HasAuthority())
    {
        return false;
    }
    // Text that fails to parse is still stored and replicated; the return value reports the
    // failure, and is false without authority too. The host parses here because replication runs
    // OnRep_GhostText on the receiving machines.
    GhostText = Text;
    return FBwDuelGhost::Parse(GhostText, DuelGhost);
}

void ABwGameState::SetGold(const int64 InGold)
{
    if (HasAuthority())
    {
        Gold = std::max<int64>(InGold, 0);
    }
}

void ABwGameState::SetGoldMode(const EBwGoldMode Mode)
{
    if (HasAuthority())
    {
        GoldMode = Mode;
    }
}

void ABwGameState::SetLives(const int32 InLives)
{
    if (HasAuthority())
    {
        Lives = std::max(InLives, 0);
    }
}

void ABwGameState::SetPhaseAndWave(const EBwMatchPhase InPhase, const int32 InWaveNumber)
{
    if (HasAuthority())
    {
        Phase = InPhase;
        WaveNumber = InWaveNumber;
    }
}

void ABwGameState::SetWaveCountdown(const float Seconds)
{
    SetSecondsUntilNextWave(Seconds);
}

void ABwGameState::SetSecondsUntilNextWave(const float Seconds)
{
    if (HasAuthority())
    {
        // Whole seconds, rounded up: 4.2 is stored as 5, and 0 means that no time is left. Since
        // replication sends changed values, a running countdown goes out about once a second, not
        // at each call.
        SecondsUntilNextWave = std::ceil(std::max(Seconds, 0.0f));
    }
}

void ABwGameState::SetGameSpeed(const float Speed)
{
    if (HasAuthority())
    {
        GameSpeed = Speed;
    }
}

void ABwGameState::SetPactSecondsLeft(const int32 Seconds)
{
    if (HasAuthority() && PactSecondsLeft != Seconds)
    {
        PactSecondsLeft = Seconds;
    }
}

void ABwGameState::SetEndless()
{
    if (HasAuthority())
    {
        // Phase and WaveNumber stay as they are, so a match that was won keeps its wave count.
        bEndless = true;
        NumWaves = 0;
    }
}

void ABwGameState::SetEndlessAfterVictory()
{
    SetEndless();
}

void ABwGameState::SetSurgeState(const int32 KillsToGo, const float SecondsLeft)
{
    if (HasAuthority())
    {
        SurgeKillsToGo = std::max(KillsToGo, 0);
        // Rounded up to tenths: 2.34 becomes 2.4, and a last 0.01 still shows as 0.1, so 0 means
        // that no time is left.
        SurgeSecondsLeft = std::ceil(std::max(SecondsLeft, 0.0f) * 10.0f) * 0.1f;
    }
}

void ABwGameState::SetMutatorFigures(const float Armor, const float Regen)
{
    if (HasAuthority())
    {
        // Rounded to the nearest step, tenths for Armor and whole numbers for Regen: 2.34 becomes
        // 2.3, and 4.5 becomes 5.
        MutatorArmor = std::floor(Armor * 10.0f + 0.5f) * 0.1f;
        MutatorRegen = std::floor(Regen + 0.5f);
    }
}

void ABwGameState::SetPendingMerges(const TArray<FBwPendingMergeView>& Views)
{
    if (HasAuthority())
    {
        PendingMerges = Views;
        // The asking player's panel and the owners' rings should not wait for the next regular update.
        ForceNetUpdate();
    }
}

int64 ABwGameState::AddScore(const int64 Points)
{
    // Points below 1 are refused, so this path can't lower the score.
    if (!HasAuthority() || bSandbox || Points < 1)
    {
        return 0;
    }
    // The multiplier in force now applies to this gain alone, and points added earlier keep
    // theirs: 100 points at 1.5 add 150.
    const int64 Added = BwRoundToInt64(static_cast<double>(Points) * static_cast<double>(GetScoreMultiplier()));
    Score = BwSaturatingAdd(Score, Added);
    // Must follow the change of Score, which it compares with the stored best.
    OnRep_Score();
    return Added;
}

void ABwGameState::SetScore(const int64 InScore)
{
    if (!HasAuthority())
    {
        return;
    }
    // A kept score put back is no new gain: it raises no moment of passing the best.
    Score = std::max<int64>(InScore, 0);
}

void ABwGameState::MulticastMoment_Implementation(const FBwMoment& Moment)
{
    // The host keeps the run report; joiners get it replicated.
    if (HasAuthority())
    {
        RunReport.RecordMoment(Moment);
    }
    NoteMoment(Moment);
}

void ABwGameState::NoteMoment(const FBwMoment& Moment)
{
    UE_LOG(LogBwCore, Log, "Moment: %s.", *BwMomentText(Moment));
    NoteWaveEndScore(Moment);
    RecentMoments.push_back(Moment);
    // A 33rd moment pushes out the first, which leaves the latest 32 with the oldest in front.
    if (RecentMoments.size() > BwGameStatePrivate::MaxRecentMoments)
    {
        RecentMoments.erase(RecentMoments.begin());
    }
    // Listeners are told last, so the moment is already in RecentMoments when they look.
    OnMomentNoted.Broadcast(Moment);
}

void ABwGameState::OnRep_GhostText()
{
    FBwDuelGhost::Parse(GhostText, DuelGhost);
}

void ABwGameState::OnRep_Score()
{
    // bNewBestNoted lets one moment through: further gains above the old best stay silent.
    if (bNewBestNoted || IsNetMode(NM_DedicatedServer) || bSandbox || bWatching || Score < 1)
    {
        return;
    }
    // Negative means not looked up yet. The best found is then kept, so later gains are held
    // against the same figure: with a best of 500, a score of 500 is silent and 501 raises the
    // moment.
    if (CachedBestScore < 0)
    {
        CachedBestScore = BwGetBestScore(BwDescribeMatchNow(*this));
    }
    // A kind of match never played before has no best to pass.
    if (CachedBestScore <= 0 || CachedBestScore >= Score)
    {
        return;
    }
    bNewBestNoted = true;
    FBwMoment Moment(EBwMoment::NewBest, WaveNumber);
    // Carries the best that was beaten, not the new score, and is capped because Count is narrower
    // than the 64-bit score.
    Moment.Count = static_cast<int32>(std::min<int64>(CachedBestScore, std::numeric_limits<int32>::max()));
    // Noted on this machine alone: this path does not pass the multicast, so RunReport does not
    // record the moment.
    NoteMoment(Moment);
}

int64 BwTransferGold(int64& From, int64& To, const int64 Amount)
{
    constexpr int64 Max = std::numeric_limits<int64>::max();
    // A negative To counts as 0 here, because Max minus a negative number would overflow.
    const int64 Room = Max - std::max<int64>(To, 0);
    // The smallest of what is asked for, what From holds and what To has room for. Asking for 50
    // when From holds 30 moves 30 and leaves From at 0. A negative Amount or From moves nothing.
    const int64 Moved = std::max<int64>(0, std::min({Amount, From, Room}));
    From -= Moved;
    To = Amount > 0 && To > Max - Moved ? Max : To + Moved;
    return Moved;
}
