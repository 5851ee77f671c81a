/*
 * Checks what a local player's controller does by itself each frame, such as choosing the music
 * and recording a finished match, and what it does when the host's client calls reach it. Most
 * tests run on one world with a game state and a single local controller: they write the state's
 * fields directly, tick, and read the result from the controller or the audio subsystem. The
 * client calls are made through their _Implementation functions, so no network is involved. The
 * last test uses a connected host and joiner instead, because it compares the two machines'
 * worlds.
 */
#include "Players/BwPlayerController.h"

#include "BwMatchPairTest.h"
#include "Engine/GameInstance.h"
#include "Engine/TestWorld.h"
#include "EngineUtils.h"
#include "Players/BwGameState.h"
#include "Players/BwMatchRecorder.h"
#include "Profile/BwAchievementTracker.h"
#include "Profile/BwPlayerSettings.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/Audio/BwAudioSubsystem.h"
#include "WorldActors/Effects/BwBeaconBeamsActor.h"

#include <gtest/gtest.h>

namespace BwPlayerControllerTestPrivate
{
// A game instance with its audio subsystem, a world it plays with the game's state, and the local player's
// controller in it. An applier of the player settings counts how often they are applied.
class BwPlayerControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must be added before the controller is spawned below, since the settings are applied as
        // it begins play and a later applier would miss that.
        BwSettingsHooks().Appliers.push_back([this](const FBwPlayerSettings&) { ++Applied; });
        GameInstance->Init();
        FWorldCreationParams Params;
        Params.OwningGameInstance = GameInstance.Get();
        World = MakeUnique<FTestWorld>(Params);
        // The instance and the world are tied both ways: the world is created with its owning
        // instance, and the instance is told its current world.
        GameInstance->SetCurrentWorld(World->Get());
        State = (*World)->SpawnActor<ABwGameState>();
        Local = Cast<ABwPlayerController>(
            FTestPlayer(*World->Get(), FIntPoint::ZeroValue, ABwPlayerController::StaticClass()).Controller);
        Audio = GameInstance->GetSubsystem<UBwAudioSubsystem>();
    }
    void TearDown() override
    {
        // The world goes first, while the game instance its actors belong to is still running.
        // State and Local point into that world and must not be used after this line.
        World.reset();
        GameInstance->Shutdown();
        // The applier captures this fixture, so the shared hooks are reset before it goes away.
        BwSettingsHooks() = FBwSettingsHooks();
        CollectGarbage();
    }

    int32 Applied = 0;
    // The strong pointer keeps the instance from being garbage collected, as nothing else here is
    // sure to hold it.
    TStrongObjectPtr<UGameInstance> GameInstance{NewObject<UGameInstance>()};
    TUniquePtr<FTestWorld> World;
    ABwGameState* State = nullptr;
    ABwPlayerController* Local = nullptr;
    UBwAudioSubsystem* Audio = nullptr;
};
} // namespace BwPlayerControllerTestPrivate

using BwPlayerControllerTestPrivate::BwPlayerControllerTest;

TEST_F(BwPlayerControllerTest, TheMusicFollowsTheMatchPhase)
{
    ASSERT_NE(Local, nullptr);
    ASSERT_NE(Audio, nullptr);
    struct FCase
    {
        EBwMatchPhase Phase;
        bool bBossWave;
        const char* Music;
    };
    // The boss flag counts only while a wave runs: Building with it set still gives Music.Build,
    // and Lost with it set still gives Music.GameOver.
    const FCase Cases[] = {
        {EBwMatchPhase::Building, false, "Music.Build"},     {EBwMatchPhase::WaveInProgress, false, "Music.Wave"},
        {EBwMatchPhase::WaveInProgress, true, "Music.Boss"}, {EBwMatchPhase::Building, true, "Music.Build"},
        {EBwMatchPhase::Won, false, "Music.GameOver"},       {EBwMatchPhase::Lost, true, "Music.GameOver"},
    };
    for (const FCase& Case : Cases)
    {
        // The fields are written without telling the controller, so the single tick below has to
        // be enough for it to notice the change.
        State->Phase = Case.Phase;
        State->bBossWave = Case.bBossWave;
        World->TickFrames(1);
        EXPECT_EQ(Audio->RequestedMusic, FName(Case.Music))
            << static_cast<int32>(Case.Phase) << (Case.bBossWave ? " on a boss wave" : "");
    }
}

TEST_F(BwPlayerControllerTest, WithoutTheGamesStateTheMusicIsLeftAsItIs)
{
    State->Destroy();
    // A track the match phases don't ask for, so any choice made by the controller in the next two
    // frames would show.
    Audio->SetMusic("Music.Menu");
    World->TickFrames(2);
    EXPECT_EQ(Audio->RequestedMusic, FName("Music.Menu"));
}

TEST_F(BwPlayerControllerTest, AFinishedMatchIsRecordedOnceAndAgainOnlyAfterItWentOn)
{
    ASSERT_NE(Local, nullptr);
    // The recorder is shared by the process and the lambda below refers to the local Records, so
    // the installed one is put back before this test returns.
    const FBwMatchRecorder Installed = BwMatchRecorder();
    int32 Records = 0;
    BwMatchRecorder().RecordMatch = [&Records](const ABwGameState&, const bool bLeft)
    {
        FBwMatchRecordResult Result;
        // The count goes up before it is printed, so the first summary is "record 1". The expected
        // texts lack " (left)", which also proves that a finished match isn't reported as one the
        // player left.
        Result.Summary = FString::Printf("record %d%s", ++Records, bLeft ? " (left)" : "");
        return Result;
    };
    State->MatchId = "MATCH";
    struct FStep
    {
        EBwMatchPhase Phase;
        int32 Records;
        const char* Kept;
    };
    // The second Won frame must not record again. Going back to WaveInProgress empties the kept
    // result but leaves the count at 1, and the later Lost then records number 2.
    const FStep Steps[] = {
        {EBwMatchPhase::Building, 0, ""},    {EBwMatchPhase::Won, 1, "record 1"},
        {EBwMatchPhase::Won, 1, "record 1"}, {EBwMatchPhase::WaveInProgress, 1, ""},
        {EBwMatchPhase::Building, 1, ""},    {EBwMatchPhase::Lost, 2, "record 2"},
    };
    for (const FStep& Step : Steps)
    {
        State->Phase = Step.Phase;
        World->TickFrames(1);
        EXPECT_EQ(Records, Step.Records) << "phase " << static_cast<int32>(Step.Phase);
        EXPECT_EQ(Local->FinishedMatchResult.Summary, Step.Kept) << "phase " << static_cast<int32>(Step.Phase);
        // The flag is expected to be true exactly in the steps that keep a summary.
        EXPECT_EQ(Local->bMatchRecorded, *Step.Kept != '\0');
    }
    // Without its id a match is never recorded.
    State->Phase = EBwMatchPhase::Building;
    State->MatchId.Empty();
    // This frame in Building clears the recorded mark left by Lost. Without it, the unchanged
    // count below could come from that mark and not from the empty id.
    World->TickFrames(1);
    State->Phase = EBwMatchPhase::Won;
    World->TickFrames(2);
    EXPECT_EQ(Records, 2);
    BwMatchRecorder() = Installed;
}

TEST_F(BwPlayerControllerTest, ThePlayersSettingsTakeEffectOnceTheControllerIsTheirs)
{
    // Nothing has ticked yet, so the one application comes from SetUp.
    EXPECT_EQ(Applied, 1) << "when the local player's controller begins play";
    World->TickFrames(3);
    EXPECT_EQ(Applied, 1) << "and not again every frame";
}

TEST_F(BwPlayerControllerTest, ClosingAnApprovalAskRemovesEveryAskOfThatIdAndKeepsTheOthersInOrder)
{
    ASSERT_NE(Local, nullptr);
    // Id 4 is asked twice with 7 between, so removing only the first match, or only neighbours,
    // would leave a 4 behind.
    for (const int32 MergeId : {4, 7, 4, 9})
    {
        Local->ClientAskMergeApproval_Implementation(MergeId, "Ann", nullptr, {nullptr}, 10.0f);
    }
    const auto Ids = [this]
    {
        TArray<int32> Out;
        for (const FBwApprovalAsk& Ask : Local->ApprovalAsks)
        {
            Out.push_back(Ask.MergeId);
        }
        return Out;
    };
    Local->ClientCloseMergeApproval_Implementation(5);
    EXPECT_EQ(Ids(), (TArray<int32>{4, 7, 4, 9})) << "an id that isn't asked changes nothing";
    Local->ClientCloseMergeApproval_Implementation(4);
    EXPECT_EQ(Ids(), (TArray<int32>{7, 9})) << "an id asked twice goes twice";
}

TEST_F(BwPlayerControllerTest, OnlyAMessageThatBeginsWithTheSavingsBlockStampsItsTime)
{
    ASSERT_NE(Local, nullptr);
    struct FCase
    {
        const char* Message;
        bool bStamps;
    };
    const FCase Cases[] = {
        {"Blocked: saving for Marksman (10 / 40). Cancel it to spend.", true},
        {"BLOCKED: SAVING FOR Marksman (10 / 40).", true},
        {"Can't build: Blocked: saving for Marksman.", false},
        {"Not enough gold.", false},
    };
    for (const FCase& Case : Cases)
    {
        // Set to a time no message gets, so the two times can be equal below only if this very
        // call stamped it.
        Local->SavingBlockTime = -100.0f;
        Local->ClientShowMessage_Implementation(Case.Message);
        EXPECT_EQ(Local->Message, Case.Message);
        // The second case shows that upper and lower case are treated alike, the third that the
        // phrase doesn't count after other words.
        EXPECT_EQ(Local->SavingBlockTime == Local->MessageTime, Case.bStamps) << Case.Message;
    }
}

TEST_F(BwPlayerControllerTest, DeedsCountForTheAchievementsAndUnknownOnesAreIgnored)
{
    ASSERT_NE(Local, nullptr);
    ASSERT_NE(Local->Achievements, nullptr);
    // Foliage comes twice, the boss once, and 7 is a value that must change neither tally, hence
    // the 2 and 1 below.
    for (const uint8 Deed : {static_cast<uint8>(EBwDeed::ClearedFoliage), static_cast<uint8>(EBwDeed::DefeatedBoss),
                             static_cast<uint8>(EBwDeed::ClearedFoliage), uint8{7}})
    {
        Local->ClientDeed_Implementation(Deed);
    }
    EXPECT_EQ(Local->Achievements->FoliageCleared, 2);
    EXPECT_EQ(Local->Achievements->BossesDefeated, 1);
    Local->Achievements = nullptr;
    // With no tracker there is nothing to compare: the test passes if the call returns without
    // touching the null pointer.
    Local->ClientDeed_Implementation(static_cast<uint8>(EBwDeed::DefeatedBoss));
}

TEST_F(BwPlayerControllerTest, AMergeOutcomeEndsItsCountdownAndIsKeptForTheHud)
{
    ASSERT_NE(Local, nullptr);
    // Deadlines are keyed by merge id. The second one is there to show that an outcome removes its
    // own entry and not the whole map.
    Local->MergeDeadlines[3] = 20.0;
    Local->MergeDeadlines[5] = 25.0;
    Local->ClientMergeOutcome_Implementation(3, "Merged: Marksman with Frost.", true);
    EXPECT_FALSE(Local->MergeDeadlines.contains(3));
    EXPECT_TRUE(Local->MergeDeadlines.contains(5));
    EXPECT_EQ(Local->LastMergeOutcome, "Merged: Marksman with Frost.");
    EXPECT_TRUE(Local->bLastMergeMerged);
    // No frame runs between the call and this line, so the world's clock hasn't moved and the
    // times can be compared exactly.
    EXPECT_DOUBLE_EQ(Local->LastMergeOutcomeTime, Local->GetWorld()->GetRealTimeSeconds());
}

namespace BwPlayerControllerTestPrivate
{
using BwPlayerControllerPairTest = BwMatchPairTest::FBwMatchPair;

// Counts the actors in the world itself, because a controller's BeaconBeams pointer would not
// reveal a second one spawned beside it.
int32 CountBeamActors(UWorld* const World)
{
    int32 Count = 0;
    for (TActorIterator<ABwBeaconBeams> It(World); It; ++It)
    {
        ++Count;
    }
    return Count;
}
} // namespace BwPlayerControllerTestPrivate

using BwPlayerControllerTestPrivate::BwPlayerControllerPairTest;

TEST_F(BwPlayerControllerPairTest, EachPlayersOwnControllerDrawsTheBeamsOnItsMachineAndNoOtherDoes)
{
    using BwPlayerControllerTestPrivate::CountBeamActors;
    // The joiner's beams may take some frames to appear, so the test waits for them instead of
    // ticking a fixed number.
    ASSERT_TRUE(Pair.TickUntil([this] { return Joiner->BeaconBeams != nullptr; }));
    EXPECT_EQ(Joiner->BeaconBeams->GetWorld(), Pair.JoinerWorld());
    EXPECT_EQ(CountBeamActors(Pair.JoinerWorld()), 1) << "one for the joiner's own player";
    const ABwPlayerController* const OnHost = Cast<ABwPlayerController>(Pair.JoinerControllerOnHost());
    ASSERT_NE(OnHost, nullptr);
    EXPECT_EQ(OnHost->BeaconBeams, nullptr) << "the host's copy of a joiner's controller draws nothing";
    // Gives a controller that spawns beams every frame the chance to show up in the counts.
    Pair.Tick(5);
    EXPECT_EQ(CountBeamActors(Pair.JoinerWorld()), 1) << "spawned once";
    // The host's world holds two controllers, its own player's and the copy of the joiner's. A
    // count of 2 would mean the copy drew as well.
    EXPECT_EQ(CountBeamActors(Pair.HostWorld()), 1) << "the host's own player's";
}
