/*
 * Drives the player's controller through begin play and each frame, tells the host who the player
 * is, and takes in the host's messages. Steps that need the controller to be the player's own are
 * tried at begin play and again every tick, each guarded by a flag, because ownership can arrive
 * late on a joiner. The profile, settings and command line supply what goes to the host. The
 * client calls store notices, merge asks and outcomes with their times in members, for the
 * interface to read later.
 */
#include "Players/BwPlayerController.h"

#include "BwLog.h"
#include "Engine/World.h"
#include "HAL/PlatformTime.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Players/BwControllerAutomation.h"
#include "Players/BwGameState.h"
#include "Players/BwHostTravelHooks.h"
#include "Players/BwNumberSwitch.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwAchievementTracker.h"
#include "Profile/BwBestScoreSave.h"
#include "Profile/BwPlayerProfile.h"
#include "Profile/BwPlayerSettings.h"
#include "Profile/BwRivals.h"
#include "Profile/BwScoreRecord.h"
#include "Rules/BwGameRules.h"
#include "WorldActors/Audio/BwAudioSubsystem.h"
#include "WorldActors/BwCosmeticsRules.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/Effects/BwBeaconBeamsActor.h"

#include <algorithm>

ABwPlayerController::ABwPlayerController()
{
    bShowMouseCursor = true;
    DefaultMouseCursor = EMouseCursor::Default;
    Achievements = CreateDefaultSubobject<UBwAchievementTracker>("Achievements");
}

// Defined here rather than in the header because the automation object is held by a unique pointer
// to a type the header merely declares; destroying it needs the full type.
ABwPlayerController::~ABwPlayerController() = default;

void ABwPlayerController::BeginPlay()
{
    Super::BeginPlay();
    ApplySettingsOnce();
    BeginPlayInput();
    SendPlayerToHost();
    TellArrivalOnce();
    ReadAutomationSwitches();
}

void ABwPlayerController::PlayerTick(const float DeltaTime)
{
    // Emptied before the base tick, which processes the input and notes the new presses. Emptying
    // it afterwards would lose them before the HUD reads them.
    ActionsPressed.clear();
    Super::PlayerTick(DeltaTime);
    ApplySettingsOnce();
    SendPlayerToHost();
    TellArrivalOnce();
    if (IsLocalController())
    {
        // Looked up once for the steps of the frame that only read it, as is the clock for the two that wait on it.
        ABwGameState* const State = BwGetGameState(GetWorld());
        // One reading of the clock serves the whole frame, so the steps that take it agree on the
        // time.
        const double Now = FPlatformTime::Seconds();
        FlushQueuedUpgrades(Now);
        UpdateMatchMusic(State);
        RecordFinishedMatch(State);
        FollowMatchWithReturnSeat();
        TickInput(State, DeltaTime);
        ReportOpenPrompts(State, Now);
        UpdateTowerBookGate(State);
        UpdateLineDrawing();
        UpdateFollowCamera(State);
        UpdateEnemyIntro(State);
    }
    // The scripted tests act on the frame's own updates.
    RunAutomationTick();
}

void ABwPlayerController::ApplySettingsOnce()
{
    // A joiner's copy begins play before the joiner owns it, as for SendPlayerToHost.
    if (bAppliedSettings || !IsLocalController())
    {
        return;
    }
    // Raised on the first frame that gets this far, so the settings aren't applied again every
    // tick.
    bAppliedSettings = true;
    FBwPlayerSettings::Get().Apply();
}

void ABwPlayerController::UpdateMatchMusic(const ABwGameState* const State)
{
    // Looked up again while nothing valid is held, so a sound subsystem that appears late is still
    // found.
    if (!MatchMusicAudio.IsValid())
    {
        MatchMusicAudio = UBwAudioSubsystem::Get(this);
    }
    UBwAudioSubsystem* const Audio = MatchMusicAudio.Get();
    if (!Audio || !State)
    {
        return;
    }
    // Asked every frame: the names are looked up once.
    static const FName BuildMusic("Music.Build");
    static const FName WaveMusic("Music.Wave");
    static const FName BossMusic("Music.Boss");
    static const FName GameOverMusic("Music.GameOver");
    // A phase without a case here leaves the current music playing. Won and lost share one track.
    switch (State->GetPhase())
    {
    case EBwMatchPhase::Building:
        Audio->SetMusic(BuildMusic);
        break;
    case EBwMatchPhase::WaveInProgress:
        Audio->SetMusic(State->bBossWave ? BossMusic : WaveMusic);
        break;
    case EBwMatchPhase::Won:
    case EBwMatchPhase::Lost:
        Audio->SetMusic(GameOverMusic);
        break;
    }
}

void ABwPlayerController::SendPlayerToHost()
{
    // A joiner's copy begins play before the joiner owns it; what it sends waits for its first frame as its own.
    if (bSentPlayerToHost || !IsLocalController() || !GetPlayer())
    {
        return;
    }
    // Raised before the sends, since this runs every frame and the host should get them once.
    bSentPlayerToHost = true;
    // Reliable calls on one actor arrive in the order they were sent, so the host has the ranks,
    // cosmetics, map bests and benched towers before ServerIdentify reaches it.
    ServerSetSkillRanks(GetRanksToSend());
    SendWornCosmetics();
    SendMapBests();
    SendBenchedTowers();
    const TFunction<FString(const UObject&)>& EpicCode = BwHostTravelHooks().EpicCode;
    // An unset hook sends an empty code instead of being called.
    ServerIdentify(GetIdToSend(), EpicCode ? EpicCode(*this) : FString());
    SpawnBeaconBeams();
}

void ABwPlayerController::SpawnBeaconBeams()
{
    UWorld* const World = GetWorld();
    // One beam actor per controller: a second call finds it and leaves.
    if (BeaconBeams || !World)
    {
        return;
    }
    BeaconBeams = CastChecked<ABwBeaconBeams>(World->SpawnActor<ABwBeaconBeams>());
}

TArray<FBwSkillRank> ABwPlayerController::GetRanksToSend() const
{
    TArray<FBwSkillRank> Ranks = UBwPlayerProfile::Get()->SkillRanks;
    int32 TrainAll = 0;
    const ABwGameState* const State = BwGetGameState(GetWorld());
    // The switch replaces a copy, so the profile's own ranks stay as they are. It needs the rules
    // to be here already; otherwise the profile's ranks are sent. With a value of 3, every skill
    // node goes out at rank 3.
    if (BwReadWholeNumberSwitch(*FCommandLine::Get(), "BwTrainAll=", TrainAll) && State && State->Rules)
    {
        Ranks.clear();
        for (const FBwSkillNode& Node : State->Rules->SkillNodes)
        {
            Ranks.push_back({Node.Id, TrainAll});
        }
        UE_LOG(LogBwCore, Log, "SkillTest: every skill node at rank %d.", TrainAll);
    }
    return Ranks;
}

void ABwPlayerController::SendBenchedTowers()
{
    if (!IsLocalController())
    {
        return;
    }
    const TSet<FName>& Benched = FBwPlayerSettings::Get().BenchedTowers;
    // An empty set is sent too, so the host also learns when the last tower leaves the bench.
    ServerSetBenchedTowers(TArray<FName>(Benched.begin(), Benched.end()));
}

void ABwPlayerController::SendWornCosmetics()
{
    if (!IsLocalController())
    {
        return;
    }
    const UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
    // Working out the unlocks needs the rules; until they are here the choice goes through
    // BwKnownCosmetics, which isn't given the unlocks.
    const ABwGameState* const State = BwGetGameState(GetWorld());
    // The host can't see this player's unlocks: what they haven't unlocked is left at home.
    FBwCosmetics Worn = State && State->Rules
                            ? BwCleanCosmetics(Profile->Cosmetics, BwCosmeticUnlocksOf(*Profile, *State->Rules))
                            : BwKnownCosmetics(Profile->Cosmetics);
    Worn.Prestige = Profile->PrestigeLevel;
    FString Wear;
    if (FParse::Value(*FString(FCommandLine::Get()), "BwWear=", Wear, false))
    {
        // The text is hat, slash, look: "a/b" gives hat a and look b, "/b" gives no hat. Without a
        // slash the split changes nothing, so the whole text is the hat and the look is none. This
        // comes after the unlock filter and isn't held to it.
        FString Hat = Wear;
        FString Look;
        Wear.Split("/", &Hat, &Look);
        Worn.Hat = Hat.IsEmpty() ? NAME_None : FName(Hat);
        Worn.TowerLook = Look.IsEmpty() ? NAME_None : FName(Look);
    }
    ServerSetCosmetics(Worn);
}

void ABwPlayerController::SendMapBests()
{
    TMap<FString, int64> Bests;
    TArray<FBwScoreRecord> TopGames;
    BwGetBestScoresAndTopGames(Bests, TopGames);
    // A player without any rival rows makes no call at all.
    if (const TArray<FBwMapBest> MapBests = BwMakeRivalRows(Bests); !MapBests.empty())
    {
        ServerSetMapBests(MapBests);
    }
}

void ABwPlayerController::ClientNewGameRefused_Implementation(const FString& Why)
{
    // The player may ask again.
    bRestartAsked = false;
    // Calling the implementation directly runs it here at once, with no further network call.
    ClientShowMessage_Implementation(Why);
}

void ABwPlayerController::ClientShowMessage_Implementation(const FString& InMessage)
{
    UE_LOG(LogBwCore, Log, "Server says: %s", *InMessage);
    ShowMessage(InMessage);
    if (BwStartsWithSavingBlocked(InMessage))
    {
        // Taken after ShowMessage so that the HUD's flash starts from the time of this message,
        // not an earlier one.
        SavingBlockTime = MessageTime;
    }
    PlayInterfaceSound(FName("Interface.Denied"));
}

void ABwPlayerController::ClientTowerLost_Implementation(const FString& TowerName, const FString& Line,
                                                         const FVector_NetQuantize Where)
{
    UE_LOG(LogBwCore, Log, "Tower lost: your %s. %s", *TowerName, *Line);
    // Each loss goes in as a count of 1 stamped with this machine's clock, and the helper joins
    // close ones: losses at 10.0, 11.5 and 13.0 seconds share a notice, as each falls under 2
    // seconds after the last.
    BwNoteTowerLost(TowersLost, {TowerName, Line, Where, FPlatformTime::Seconds(), 1});
    PlayInterfaceSound(FName("Combat.LifeLost"));
}

void ABwPlayerController::ClientDeed_Implementation(const uint8 Deed)
{
    if (Achievements)
    {
        Achievements->NoteDeed(static_cast<uint8>(Deed));
    }
}

void ABwPlayerController::ClientAskMergeApproval_Implementation(const int32 MergeId, const FString& Asker,
                                                                ABwTowerBase* First,
                                                                const TArray<ABwTowerBase*>& Partners,
                                                                const float Seconds)
{
    PlayInterfaceSound(FName("Interface.Approval"));
    FBwApprovalAsk Ask;
    Ask.MergeId = MergeId;
    Ask.Asker = Asker;
    Ask.First = First;
    TArray<FString> PartnerNames;
    for (ABwTowerBase* const Partner : Partners)
    {
        // A partner this machine doesn't have arrives as null. It still takes its place in the
        // list, so the number of partners matches the host's ask.
        Ask.Partners.emplace_back(Partner);
        PartnerNames.push_back(Partner ? Partner->Spec.DisplayName.ToString() : FString("?"));
    }
    const UWorld* const World = GetWorld();
    // The host sends a duration because the machines' clocks differ: 30 seconds received at a
    // local real time of 100 expires at 130. Real time also runs on while the game is paused.
    Ask.ExpiresAt = (World ? World->GetRealTimeSeconds() : 0.0) + static_cast<double>(Seconds);
    // Appending keeps the oldest ask first, the one AnswerMerge answers.
    ApprovalAsks.push_back(std::move(Ask));
    // A picture of the ask, a second after it arrives, when the run asked for one.
    ScheduleScreenshotAt(EBwScreenshotMoment::Approval, 1.0);
    UE_LOG(LogBwCore, Log, "%s asks to merge %s with %s.", *Asker, First ? *First->Spec.DisplayName.ToString() : "?",
           *FString::Join(PartnerNames, ", then "));
}

void ABwPlayerController::ClientCloseMergeApproval_Implementation(const int32 MergeId)
{
    // An id that is no longer listed removes nothing, so a late close does no harm.
    std::erase_if(ApprovalAsks, [MergeId](const FBwApprovalAsk& Ask) { return Ask.MergeId == MergeId; });
}

void ABwPlayerController::ClientMergeOutcome_Implementation(const int32 MergeId, const FString& Outcome,
                                                            const bool bMerged)
{
    // The wait ends whatever the outcome, merged or not.
    MergeDeadlines.erase(MergeId);
    LastMergeOutcome = Outcome;
    bLastMergeMerged = bMerged;
    const UWorld* const World = GetWorld();
    // Stamped with world real time, the clock the merge deadlines use, so the interface can tell
    // how old the outcome is.
    LastMergeOutcomeTime = World ? World->GetRealTimeSeconds() : 0.0;
    UE_LOG(LogBwCore, Log, "MergeOutcome: %s", *Outcome);
}
