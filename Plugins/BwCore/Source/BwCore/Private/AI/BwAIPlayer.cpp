/*
 * Runs one AI player: StepThink decides when a think is due, and Think then sees to merges, spends
 * or saves gold through ActOrSave, and may speak an idle line if it did neither. Between thinks
 * the seat keeps its books per wave, its merge plan, its saving target and its waiting answers.
 * Setup must come before the first think, as it seeds the random streams and sets the personality
 * that RefreshWeights starts from. The helpers for gold and towers read the live match at each
 * call, and the last function carries the seat's state through a resume.
 */
#include "AI/BwAIPlayer.h"

#include "AI/BwAIRules.h"
#include "AI/BwAITeam.h"
#include "AI/BwThinkTrace.h"
#include "BwLog.h"
#include "Engine/World.h"
#include "FrameProfile/BwFrameProfile.h"
#include "HAL/PlatformTime.h"
#include "Hash/Crc.h"
#include "Hash/TypeHash.h"
#include "Math/MathUtility.h"
#include "Players/BwGameState.h"
#include "Players/BwMatchActions.h"
#include "Players/BwPlayerIntent.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwBoundedSerialize.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMoneyRounding.h"
#include "Rules/BwWaveTypes.h"
#include "Serialization/Archive.h"
#include "Sim/State/BwSimulationClock.h"
#include "TowerNumbers/BwMergeReason.h"
#include "WorldActors/BwSimSubsystem.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>

namespace BwAIPlayerPrivate
{
// A think repeats acting while the gold left is at least this many times the last price, at most so many times.
constexpr int64 RepeatPriceTimes = 4;
// The first call counts too, so one think calls ActOrSave at most six times.
constexpr int32 MaxActingCalls = 6;
// The idle line needs this many line gaps of silence, then comes with this chance (Chatty: the second).
constexpr double IdleGaps = 3.0;
constexpr float IdleChance = 0.15f;
constexpr float ChattyIdleChance = 0.3f;

FBwMeasureMix Times(const FBwMeasureMix& A, const FBwMeasureMix& B)
{
    FBwMeasureMix Result;
    Result.Damage = A.Damage * B.Damage;
    Result.Crowd = A.Crowd * B.Crowd;
    Result.Control = A.Control * B.Control;
    Result.Support = A.Support * B.Support;
    return Result;
}

// Multiplies in place, so a weight of zero stays zero whatever the lean or the taste.
void ScaleWeights(FBwAIPersonality& Personality, const FBwMeasureMix& By)
{
    Personality.Damage *= By.Damage;
    Personality.Crowd *= By.Crowd;
    Personality.Control *= By.Control;
    Personality.Support *= By.Support;
}

bool HasBossGroup(const FBwWave& Wave)
{
    // Enemy is tested before IsBossGroup is asked, so a group without an enemy does not count.
    return std::any_of(Wave.Groups.begin(), Wave.Groups.end(),
                       [](const FBwWaveGroup& Group) { return Group.Enemy && Group.IsBossGroup(); });
}

FBwPlayerIntent MakeBuildIntent(const int32 TowerIndex, const FVector& Location)
{
    FBwPlayerIntent Intent;
    Intent.BuildTowerIndex = TowerIndex;
    Intent.BuildLevel = 1;
    Intent.BuildBranch = -1;
    Intent.Location = Location;
    Intent.bValid = true;
    return Intent;
}

void SetIntentIfChanged(ABwPlayerState* const Player, const FBwPlayerIntent& Intent)
{
    // An intent equal to the one already set is not set again, so thinks that reach the same plan
    // do not repeat SetIntent.
    if (Player && !BwIntentsMatch(Player->Intent, Intent))
    {
        Player->SetIntent(Intent);
    }
}
} // namespace BwAIPlayerPrivate

ABwAIPlayer::ABwAIPlayer()
{
    PrimaryActorTick.bCanEverTick = true;
    // Ticking goes on while the game is paused, so waiting answers can still come due in real
    // time.
    SetTickableWhenPaused(true);
}

ABwAIPlayer::~ABwAIPlayer() = default;

void ABwAIPlayer::PostInitializeComponents()
{
    Super::PostInitializeComponents();
    if (HasAuthority() && !IsActorBeingDestroyed())
    {
        // The player state is made on the authority alone; without one, Think stops before it does
        // anything.
        InitPlayerState();
    }
}

void ABwAIPlayer::Tick(const float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    if (GetMatchActions() && !PendingAnswers.empty())
    {
        // Answers are released on real time here and on match time in StepThink, and the last
        // argument differs with the clock.
        ReleaseDueAnswers(GetWorld()->GetRealTimeSeconds(), false);
    }
}

void ABwAIPlayer::Setup(const FBwAIPersonality& InPersonality, const int32 InSeat, const int32 InSeed)
{
    Personality = InPersonality;
    WorkingPersonality = InPersonality;
    Seat = InSeat;
    MatchSeed = InSeed;
    // Match seed, seat and kind all go into the seed: the same match gives a seat the same draws
    // again, and two seats of one kind do not share a seed by design.
    const uint32 KindHash = FCrc::Strihash_DEPRECATED(Personality.Id.ToString());
    const uint32 SeatHash =
        HashCombine(static_cast<uint32>(MatchSeed), HashCombine(static_cast<uint32>(Seat), KindHash));
    Random.Initialize(static_cast<int32>(SeatHash));
    // Draws from this second stream leave the sequence of Random untouched.
    AnswerRandom.Initialize(static_cast<int32>(HashCombine(FCrc::Strihash_DEPRECATED("Answer"), SeatHash)));
    // Starts one line gap in the past, so at time zero the gap has already gone by.
    LastLineTime = -static_cast<double>(Personality.LineGap);
    if (UBwAITeam* const Team = UBwAITeam::Get(this))
    {
        Team->BindMoments();
    }
}

void ABwAIPlayer::SetCrewMember(const FBwCrewMember& Member)
{
    Memory = Member;
    bHasMemory = true;
}

ABwPlayerState* ABwAIPlayer::GetAIPlayerState() const
{
    return BwGetPlayerState(this);
}

IBwMatchActions* ABwAIPlayer::GetMatchActions() const
{
    return BwMatchActionsOf(GetWorld());
}

// ---- The think schedule

void ABwAIPlayer::StepThink(const double MatchTime)
{
    // Comes before the schedule check, so an answer that is due need not wait for the next think.
    if (!PendingAnswers.empty())
    {
        ReleaseDueAnswers(MatchTime, true);
    }
    const ABwGameState* const State = BwGetGameState(GetWorld());
    const UBwGameRules* const Rules = State ? BwGetRules(this) : nullptr;
    const double Interval = BwAIThinkInterval(Rules ? &Rules->AIThinkSeconds : nullptr);
    if (MatchTime < NextThinkTime)
    {
        return;
    }
    // Set before thinking, so a think that returns early still waits for its next turn instead of
    // running again at the following step.
    NextThinkTime = BwAINextThinkTime(MatchTime, Interval, Seat);
    if (UBwSimSubsystem* const Simulation = UBwSimSubsystem::Get(this))
    {
        // The tower actors are brought up to date first, because the think reads the towers
        // through them.
        Simulation->SyncTowerActors();
    }
    if (BwIsThinkTraceOn())
    {
        TraceThink(MatchTime);
    }
    // The clock starts after the trace, so tracing is not charged to the think.
    const double Start = FPlatformTime::Seconds();
    {
        const FBwScopedPhaseTimer Timer(EBwFramePhase::AIThink);
        Think();
    }
    const double Elapsed = FPlatformTime::Seconds() - Start;
    BwLagLedger::Record(Seat, Personality.DisplayName.ToString(), Elapsed);
    if (UBwAITeam* const Team = UBwAITeam::Get(this))
    {
        Team->CountThink(Elapsed);
    }
}

void ABwAIPlayer::TraceThink(const double MatchTime)
{
    FBwThinkFingerprints Fingerprints;
    UWorld* const World = GetWorld();
    if (World && BwThinkTraceWriter() && BwGetThinkFingerprints(this, Fingerprints))
    {
        BwThinkTraceWriter()(*World, Seat, MatchTime, Fingerprints);
    }
}

void ABwAIPlayer::Think()
{
    using namespace BwAIPlayerPrivate;
    const ABwGameState* const State = BwGetGameState(GetWorld());
    if (!State)
    {
        ClearIntent();
        return;
    }
    const IBwMatchActions* const GameMode = GetMatchActions();
    // The match's end has already folded the game into the crew memory (ABwGameMode::EndMatch).
    const bool bOver = State->Phase == EBwMatchPhase::Won || State->Phase == EBwMatchPhase::Lost;
    // The rest of the think needs the match actions, the rules and a player state. When it cannot
    // go on, the intent is cleared so that no outdated build stays on show.
    if (!GameMode || !BwGetRules(this) || !GetAIPlayerState() || bOver ||
        (State->Phase != EBwMatchPhase::Building && State->Phase != EBwMatchPhase::WaveInProgress))
    {
        ClearIntent();
        return;
    }
    if (UBwAITeam* const Team = UBwAITeam::Get(this))
    {
        Team->Upkeep();
    }
    // Needs is worked out from WorkingPersonality, so the weights have to be refreshed first.
    RefreshWeights();
    Needs = BwAITeamNeeds(WorkingPersonality, GetTeamMix());
    NoteBooks(*State);
    WarnOfBoss(*State);
    Greet();
    DropStaleMergePlan();
    PursueSignaturePlan();
    FeedSignatureTowers();
    {
        const FBwScopedPhaseTimer Timer(EBwFramePhase::AIMerges);
        MergeOwnTowers();
        // A team merge made or asked for ends the think, so no gold is spent after it in the same
        // turn. AskForMerge runs only when MakeTeamMerge did nothing.
        if (MakeTeamMerge() || AskForMerge())
        {
            return;
        }
        TryOfferMerge();
    }

    int64 Price = 0;
    ActingCall = 0;
    EBwAIAct Answer = ActOrSave(Price);
    if (Answer == EBwAIAct::Saving)
    {
        return;
    }
    if (Answer == EBwAIAct::Acted)
    {
        for (int32 Calls = 1; Calls < MaxActingCalls && Answer == EBwAIAct::Acted; ++Calls)
        {
            // GetSpareGold is read afresh, so what the last step cost is already gone. After a
            // step priced at 100, spare gold of 400 allows another call and 399 ends the think.
            if (GetSpareGold() < RepeatPriceTimes * Price)
            {
                break;
            }
            FeedSignatureTowers();
            ActingCall = Calls;
            Answer = ActOrSave(Price);
        }
        return;
    }
    // Reached only when the first ActOrSave neither acted nor chose to save.
    SayIdleLine();
}

void ABwAIPlayer::RefreshWeights()
{
    using namespace BwAIPlayerPrivate;
    // Starts from the fixed personality each time, or the factors would pile up from think to
    // think. A weight of 1.0 with a lean of 1.2 and an ask of 1.5 becomes 1.8, before any taste is
    // applied.
    WorkingPersonality = Personality;
    if (const UBwAITeam* const Team = UBwAITeam::Get(this))
    {
        ScaleWeights(WorkingPersonality, Times(Team->GetLean(this), Team->AskWeights));
    }
    if (Personality.bLearns && bHasMemory)
    {
        ScaleWeights(WorkingPersonality, BwTasteWeights(GetRememberedTaste()));
    }
}

void ABwAIPlayer::NoteBooks(const ABwGameState& State)
{
    // try_emplace keeps an entry that is already there, so a wave number holds the lives at the
    // first think that saw it. Overwriting it at later thinks would hide the losses that
    // GetLivesLostLastWave and IsHardPressed measure from it.
    LivesAtWave.try_emplace(State.WaveNumber, State.Lives);
    if (const ABwPlayerState* const Player = GetAIPlayerState())
    {
        EarnedAtWave.try_emplace(State.WaveNumber, Player->GoldLedger.GetTotalEarned());
    }
}

void ABwAIPlayer::DropStaleMergePlan()
{
    const bool bAnyStands = MergePlan.First.IsValid() || MergePlan.Second.IsValid();
    // CanUseTower is false for a null tower, so losing one of the two is enough to drop the plan.
    // A plan with neither tower standing, such as an empty one, is passed over without a log line.
    if (bAnyStands && (!CanUseTower(MergePlan.First.Get()) || !CanUseTower(MergePlan.Second.Get())))
    {
        const ABwPlayerState* const Player = GetAIPlayerState();
        UE_LOG(LogBwCore, Log, "%s drops its plan for %s.", Player ? *Player->GetPlayerName() : "", *MergePlan.Label);
        MergePlan = FBwMergePlan();
    }
}

void ABwAIPlayer::WarnOfBoss(const ABwGameState& State)
{
    if (State.Phase != EBwMatchPhase::Building || State.Forecast.empty())
    {
        return;
    }
    const FBwForecastWave& Next = State.Forecast.front();
    if (BwAIPlayerPrivate::HasBossGroup(Next.Wave) && Next.WaveNumber != LastBossWarningWave)
    {
        // Marked before speaking, so a boss wave gets one attempt at the line, whether or not it
        // is said.
        LastBossWarningWave = Next.WaveNumber;
        TrySay(Personality.Lines.BossComing, {});
    }
}

void ABwAIPlayer::Greet()
{
    if (bGreeted || !bHasMemory)
    {
        // Without a memory the flag stays unset, so the greeting can still come after
        // SetCrewMember. With a memory there is a single try, even if the checks below then stop
        // it.
        return;
    }
    bGreeted = true;
    const FString Human = GetFirstHumanName();
    // Only seat 1 greets, so several AI players do not repeat the line.
    if (Seat != 1 || Memory.Games <= 0 || Human.IsEmpty())
    {
        return;
    }
    TMap<FString, FString> Blanks;
    Blanks["player"] = Human;
    // The game being played counts too: four remembered games give 5.
    Blanks["games"] = FString::FromInt(Memory.Games + 1);
    Blanks["best"] = FString::FromInt(Memory.BestWave);
    // A learning kind names the taste it remembers.
    Blanks["taste"] = Personality.bLearns ? BwLeadingMeasureOfTaste(GetRememberedTaste()) : FString();
    // Without a taste to name, or a line to name it in, the plain crew greeting is used.
    const bool bTaste = !Blanks["taste"].IsEmpty() && !Personality.Lines.TasteLearned.empty();
    TrySay(bTaste ? Personality.Lines.TasteLearned : Personality.Lines.CrewGreeting, Blanks, TOptional<FVector>(),
           true);
}

void ABwAIPlayer::SayIdleLine()
{
    using namespace BwAIPlayerPrivate;
    // With a line gap of 20, a silence of 60 is not enough and one of 61 is.
    if (GetSilence() <= IdleGaps * static_cast<double>(Personality.LineGap))
    {
        return;
    }
    // Drawn before the chatter setting is read, so this draw is taken from Random whatever the
    // setting is.
    const float Draw = Random.GetFraction();
    const bool bChatty = FBwPlayerSettings::Get().AIChatter == EBwAIChatter::Chatty;
    if (Draw < (bChatty ? ChattyIdleChance : IdleChance))
    {
        TrySay(Personality.Lines.Idle, {});
    }
}

// ---- Gold and towers

FString ABwAIPlayer::GetFirstHumanName() const
{
    const ABwGameState* const State = BwGetGameState(GetWorld());
    // Both sides are lists in place, so the players are read where they are, not copied at each call.
    static const TArray<TObjectPtr<APlayerState>> NoPlayers;
    for (const APlayerState* const Entry : State ? State->PlayerArray : NoPlayers)
    {
        // Takes the first person in the order of PlayerArray; with only AI players the name comes
        // back empty.
        if (const ABwPlayerState* const Player = Cast<ABwPlayerState>(Entry); Player && !Player->IsABot())
        {
            return Player->GetPlayerName();
        }
    }
    return FString();
}

int64 ABwAIPlayer::GetSpendableGold() const
{
    const IBwMatchActions* const GameMode = GetMatchActions();
    return GameMode ? GameMode->GetPurseActions().GetPurseGold(this) : 0;
}

int64 ABwAIPlayer::GetBossReserve() const
{
    const ABwGameState* const State = BwGetGameState(GetWorld());
    // Nothing is held back during a boss wave or under pressure. IsHardPressed is also true while
    // the wave before has no lives noted, so there is no reserve early in a match either.
    if (Personality.Saving <= 0.0f || !State || State->bBossWave || IsHardPressed())
    {
        return 0;
    }
    const size_t Look = std::min<size_t>(State->Forecast.size(), 2);
    for (size_t Index = 0; Index < Look; ++Index)
    {
        const FBwWave& Wave = State->Forecast[Index].Wave;
        if (!BwAIPlayerPrivate::HasBossGroup(Wave))
        {
            continue;
        }
        // The nearer boss wave decides, and all its groups count, not just the boss: with Saving
        // at 0.5, ten enemies at 20 and a boss at 300 make 500, so 250 is kept back.
        double Bounty = 0.0;
        for (const FBwWaveGroup& Group : Wave.Groups)
        {
            if (Group.Enemy)
            {
                Bounty += static_cast<double>(Group.Enemy->Bounty) * static_cast<double>(Group.Count);
            }
        }
        return BwRoundToInt64(static_cast<double>(Personality.Saving) * Bounty);
    }
    return 0;
}

int64 ABwAIPlayer::GetSpareGold() const
{
    // Can go below zero: 100 gold against a reserve of 250 gives -150.
    return GetSpendableGold() - GetBossReserve();
}

TArray<ABwTowerBase*> ABwAIPlayer::GetOwnTowers() const
{
    TArray<ABwTowerBase*> Own;
    const ABwPlayerState* const Player = GetAIPlayerState();
    for (ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(this))
    {
        // Player is tested so that a seat without a player state does not claim towers without an
        // owner. Unlike IsOwnTower, this does not ask about pending merges.
        if (Player && Tower->HasSpec() && Tower->GetOwningPlayer() == Player)
        {
            Own.push_back(Tower);
        }
    }
    return Own;
}

bool ABwAIPlayer::IsOwnTower(const ABwTowerBase* const Tower) const
{
    const IBwMatchActions* const GameMode = GetMatchActions();
    // An empty refusal text means that no pending merge stands in the way of using the tower.
    return Tower && !Tower->IsActorBeingDestroyed() && Tower->HasSpec() && GetAIPlayerState() &&
           Tower->GetOwningPlayer() == GetAIPlayerState() && GameMode &&
           GameMode->GetMergeActions().GetPendingMergeRefusal(Tower).IsEmpty();
}

bool ABwAIPlayer::CanUseTower(const ABwTowerBase* const Tower) const
{
    const UBwAITeam* const Team = UBwAITeam::Get(this);
    // A tower set aside for a team project is still the seat's own, but not free for its other
    // plans. Without a team, IsOwnTower alone decides.
    return IsOwnTower(Tower) && !(Team && Team->IsProjectTower(Tower));
}

int32 ABwAIPlayer::CountFighters() const
{
    const TArray<ABwTowerBase*> Own = GetOwnTowers();
    return static_cast<int32>(
        std::count_if(Own.begin(), Own.end(), [](const ABwTowerBase* Tower) { return Tower->Spec.IsFighter(); }));
}

int32 ABwAIPlayer::GetLivesLostLastWave() const
{
    const ABwGameState* const State = BwGetGameState(GetWorld());
    if (!State || !LivesAtWave.contains(State->WaveNumber - 1))
    {
        return 0;
    }
    // In wave 7 a note for wave 6 is required, but the count starts from wave 5: 20 lives then and
    // 17 now make 3 lost. Without a note for wave 5 it starts from wave 6.
    const auto Before = LivesAtWave.find(State->WaveNumber - 2);
    const int32 Then = Before != LivesAtWave.end() ? Before->second : LivesAtWave.at(State->WaveNumber - 1);
    // Lives gained since then would make the difference negative, hence the floor of zero.
    return std::max(Then - State->Lives, 0);
}

bool ABwAIPlayer::IsHardPressed() const
{
    const ABwGameState* const State = BwGetGameState(GetWorld());
    // With no note for the wave before, the seat counts as pressed, where GetLivesLostLastWave
    // gives 0.
    if (!State || !LivesAtWave.contains(State->WaveNumber - 1))
    {
        return true;
    }
    const auto Before = LivesAtWave.find(State->WaveNumber - 2);
    const int32 Then = Before != LivesAtWave.end() ? Before->second : LivesAtWave.at(State->WaveNumber - 1);
    const UBwAITeam* const Team = UBwAITeam::Get(this);
    return BwAIHardPressed(Team ? Team->Front : TArray<float>(), Then - State->Lives);
}

int64 ABwAIPlayer::GetEarnedLastWave() const
{
    const ABwGameState* const State = BwGetGameState(GetWorld());
    if (!State)
    {
        return 0;
    }
    const auto Now = EarnedAtWave.find(State->WaveNumber);
    const auto Before = EarnedAtWave.find(State->WaveNumber - 1);
    // The book holds running totals, so 1500 at this wave and 1100 at the one before make 400. If
    // either note is absent the result is 0, not the whole total.
    return Now != EarnedAtWave.end() && Before != EarnedAtWave.end() ? Now->second - Before->second : 0;
}

FBwMeasureMix ABwAIPlayer::GetTeamMix() const
{
    FBwMeasureMix Mix;
    UBwAITeam* const Team = UBwAITeam::Get(this);
    if (!Team)
    {
        return Mix;
    }
    for (ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(this))
    {
        // The owner is not checked, so the mix covers the towers of people and AI players alike.
        if (Tower->HasSpec())
        {
            Mix += Team->GetTowerMeasures(*Tower);
        }
    }
    return Mix;
}

int64 ABwAIPlayer::LendGold(ABwPlayerState* const Receiver, const int64 Amount)
{
    IBwMatchActions* const GameMode = GetMatchActions();
    const int64 Unrounded = GetSpendableGold() - GetBossReserve();
    // Rounded down to whole fives: 137 spare becomes 135, and a sum below zero becomes 0. Amount
    // is not rounded, so a request for 52 can give 52.
    const int64 Spare = std::max<int64>(Unrounded, 0) / 5 * 5;
    const int64 Given = std::min(Amount, Spare);
    // Lends only while saving for something its spare gold does not cover yet; once the target is
    // within reach, the gold is kept for the seat's own step.
    if (!GameMode || !Receiver || SavingTarget <= 0 || SavingTarget <= Unrounded || Given <= 0)
    {
        return 0;
    }
    // A refusal comes back as text, so the caller is told 0 unless the text is empty.
    if (!GameMode->GetPurseActions().TryGiveGold(this, Receiver, Given).IsEmpty())
    {
        return 0;
    }
    const ABwPlayerState* const Player = GetAIPlayerState();
    UE_LOG(LogBwCore, Log, "%s (%s) lends %s %lld gold toward its step.", Player ? *Player->GetPlayerName() : "",
           *Personality.Id.ToString(), *Receiver->GetPlayerName(), static_cast<long long>(Given));
    return Given;
}

// ---- Intent

void ABwAIPlayer::ShowBuildIntent(const int32 TowerIndex, const FVector& Location)
{
    BwAIPlayerPrivate::SetIntentIfChanged(GetAIPlayerState(), BwAIPlayerPrivate::MakeBuildIntent(TowerIndex, Location));
}

void ABwAIPlayer::ClearIntent()
{
    // A default intent takes the place of the build shown before.
    BwAIPlayerPrivate::SetIntentIfChanged(GetAIPlayerState(), FBwPlayerIntent());
}

// ---- Merges asked of the seat

FString ABwAIPlayer::GetPendingAskText() const
{
    const FString Name = Personality.DisplayName.ToString();
    // A waiting answer is reported ahead of an open ask; an empty text means that neither is
    // there.
    if (!PendingAnswers.empty())
    {
        return FString::Printf("%s has an answer waiting", *Name);
    }
    // Either tower of the open ask still standing keeps it open: its answer may yet come.
    if (AskLeader.IsValid() || AskFeeder.IsValid())
    {
        return FString::Printf("%s has a merge ask waiting", *Name);
    }
    return FString();
}

bool BwIsAIIncomeTower(const ABwTowerBase* const Tower)
{
    const ABwPlayerState* const Owner = Tower ? Tower->GetOwningPlayer() : nullptr;
    const TOptional<EBwTrait> Primary = Tower ? Tower->Spec.GetPrimaryTrait() : TOptional<EBwTrait>();
    // A person's tower does not count, nor does one where income is not the primary trait. Primary
    // is tested before it is read, since it may hold no value.
    return Tower && Tower->HasSpec() && Owner && Owner->IsABot() && Primary && *Primary == EBwTrait::Income;
}

// ---- The resume part

void BwSerializeAIPlayerResumeState(ABwAIPlayer& AIPlayer, FArchive& Ar)
{
    // The order of these lines is the layout of the data, for writing and reading alike. Loading
    // has to come after Setup, which would otherwise seed both streams anew and lose their
    // restored places.
    BwSerializeRandomStream(Ar, AIPlayer.Random);
    BwSerializeRandomStream(Ar, AIPlayer.AnswerRandom);
    Ar << AIPlayer.NextThinkTime;
    // Without the two books a resumed seat would count as hard pressed and its last earnings as 0
    // until new waves had been noted.
    BwBoundedSerialize(Ar, AIPlayer.LivesAtWave);
    BwBoundedSerialize(Ar, AIPlayer.EarnedAtWave);
    Ar << AIPlayer.SavingKind;
    Ar << AIPlayer.SavingSinceWave;
    Ar << AIPlayer.LastBossWarningWave;
    BwBoundedSerialize(Ar, AIPlayer.RefusedSpots);
    BwBoundedSerialize(Ar, AIPlayer.LineOrders);
    BwBoundedSerialize(Ar, AIPlayer.LineCursors);
    Ar << AIPlayer.LastReason;
    Ar << AIPlayer.bGreeted;
    BwBoundedSerialize(Ar, AIPlayer.PendingAnswers);
    // Needs is stored but WorkingPersonality is not, as RefreshWeights builds that one again in
    // the next think.
    Ar << AIPlayer.Needs.Damage;
    Ar << AIPlayer.Needs.Crowd;
    Ar << AIPlayer.Needs.Control;
    Ar << AIPlayer.Needs.Support;
    Ar << AIPlayer.SavingTarget;
    // The towers are stored as object references; DropStaleMergePlan checks at the next think
    // whether they can still be used.
    BwSerializeObjectRef(Ar, AIPlayer.MergePlan.First);
    BwSerializeObjectRef(Ar, AIPlayer.MergePlan.Second);
    Ar << AIPlayer.MergePlan.Worth;
    Ar << AIPlayer.MergePlan.Count;
    Ar << AIPlayer.MergePlan.Label;
    Ar << AIPlayer.AskedLocation;
    BwSerializeObjectRef(Ar, AIPlayer.AskedBy);
    Ar << AIPlayer.AskedByName;
    Ar << AIPlayer.AskedUntil;
}
