/*
 * Checks what a merge takes in and what it passes on. The Try methods screen a request and answer
 * with a refusal text, or an empty one when they accept it; ExecuteMerge and MergeOne are called
 * directly to see what happens without that screening. The tests then find the merged tower and
 * read its owner, waves and list of contributors from it.
 */
#include "BwMergesTestWorld.h"
#include "TowerNumbers/BwSignatureFusion.h"

using BwMergesTest::MergesTest;

TEST_F(MergesTest, ScreeningRefusesAndSkipsWithItsTexts)
{
    ABwTowerBase* const Leader = Fighter(Ann, 300.0, 0.0, "Ember");
    // At y = 900 this tower is outside the beam, so it is refused as a leader. As a partner it is
    // fine, which the merge at the end relies on.
    ABwTowerBase* const Outside = Fighter(Ann, 300.0, 900.0, "Frost");
    EXPECT_EQ(GameMode->GetMerges().TryMergeTowers(AnnController, Leader, {}), "Pick a tower to merge with.");
    EXPECT_EQ(GameMode->GetMerges().TryMergeTower(AnnController, Outside, Leader),
              "Frost isn't standing in a Beacon beam.");
    EXPECT_EQ(GameMode->GetMerges().TryMergeTower(AnnController, Leader, Leader), "A tower can't merge with itself.");
    EXPECT_EQ(GameMode->GetMerges().TryMergeTowers(AnnController, Leader, {Outside, Outside}),
              "Frost is in the merge twice.");
    // The merge itself skips a feeder named twice and says so.
    EXPECT_EQ(GameMode->GetMerges().ExecuteMerge(AnnController, Leader, {Outside, Outside}),
              "1 of the merges were skipped: A tower was named twice.");
    EXPECT_NE(FindMerged(), nullptr);
}

TEST_F(MergesTest, AFeederWhoseOwnerLeftIsSkippedWithOwnPursesAndMergesWithSharedGold)
{
    ABwTowerBase* const Leader = Fighter(Ann, 300.0, 0.0, "Ember");
    ABwTowerBase* const Left = Fighter(nullptr, 300.0, 900.0, "Frost");
    // The tower has no owning player, just Cy's name for the texts and Cy's key for the record.
    Left->SetLeftBuilder("Cy", "cy-key");
    EXPECT_EQ(GameMode->GetMerges().ExecuteMerge(AnnController, Leader, {Left}),
              "1 of the merges were skipped: Cy left the game.");
    EXPECT_EQ(FindMerged(), nullptr);
    // The same merge that was skipped now goes through: with one purse for everybody, a missing
    // owner no longer stands in the way.
    SetGoldMode(EBwGoldMode::Shared);
    EXPECT_EQ(GameMode->GetMerges().ExecuteMerge(AnnController, Leader, {Left}), "");
    const ABwTowerBase* const Merged = FindMerged();
    ASSERT_NE(Merged, nullptr);
    // Cy has no seat to be listed by, so the contribution is recorded by key.
    EXPECT_EQ(Merged->MergedByKeys, TArray<FString>{"cy-key"});
}

TEST_F(MergesTest, AnIncomeFeederHandsItsWavesToANonIncomeLeaderAndThreePartsAreListedWithCommas)
{
    ABwTowerBase* const Leader = Fighter(Ann, 300.0, 0.0, "Ember");
    ABwTowerBase* const Income = Fighter(Ann, 300.0, 900.0, "Mint", EBwTrait::Income);
    ABwTowerBase* const Third = Fighter(Ann, 600.0, 900.0, "Frost", EBwTrait::Slow);
    Leader->SetWavesStood(1);
    Income->SetWavesStood(5);
    const FLogCapture Log;
    ASSERT_EQ(GameMode->GetMerges().TryMergeTowers(AnnController, Leader, {Income, Third}), "");
    const ABwTowerBase* const Merged = FindMerged();
    ASSERT_NE(Merged, nullptr);
    // The merged tower takes the income feeder's 5 waves in place of the leader's 1; they aren't
    // added up to 6.
    EXPECT_EQ(Merged->WavesStood, 5);
    EXPECT_EQ(Merged->MergedFromIds.size(), 3u);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Ann merged Ember, Mint, Frost into"), 1);
}

TEST_F(MergesTest, MergeOneSkipsTheScreeningAndTheAutomaticPlayerGivesTheTowerToTheLeadersOwner)
{
    ABwTowerBase* const Outside = Fighter(Bo, 300.0, 900.0, "Ember");
    ABwTowerBase* const Feeder = Fighter(Ann, 600.0, 900.0, "Frost", EBwTrait::Slow);
    const FLogCapture Log;
    // Without a controller the merge counts as the automatic player's. The leader stands outside
    // the beam, which the screening would refuse, and nobody is asked for approval.
    ASSERT_EQ(GameMode->GetMerges().MergeOne(nullptr, Outside, Feeder), "");
    const ABwTowerBase* const Merged = FindMerged();
    ASSERT_NE(Merged, nullptr);
    EXPECT_EQ(Merged->GetOwningPlayer(), Bo);
    EXPECT_EQ(Merged->MergedByPlayers.size(), 1u);
    // The merged tower is Bo's, so the list of other contributors holds just Ann.
    EXPECT_EQ(Merged->MergedByPlayers[0].Get(), Ann);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "AutoPlay merged Ember and Frost into"), 1);
}

// In a puzzle won by making a signature tower (Plaguefire), a merge that makes a fusion ends the match as won on the
// next frame, but only while it is still being played: a defeat that came first stands.
TEST_F(MergesTest, AFusionMergeWinsASignaturePuzzleUnlessTheMatchIsAlreadyLost)
{
    const struct
    {
        EBwMatchPhase Before;
        EBwMatchPhase After;
    } Cases[] = {{EBwMatchPhase::Lost, EBwMatchPhase::Lost}, {EBwMatchPhase::WaveInProgress, EBwMatchPhase::Won}};
    for (const auto& Case : Cases)
    {
        State->PuzzleId = FName("Plaguefire");
        ASSERT_NE(State->GetPuzzle(), nullptr);
        State->SetPhaseAndWave(EBwMatchPhase::WaveInProgress, 3);
        ABwTowerBase* const Leader = Fighter(Bo, 300.0, 0.0, "Ember");
        ABwTowerBase* const Feeder = Fighter(Ann, 600.0, 0.0, "Blaze", EBwTrait::Burn);
        // The merge is made during a wave in both cases; only the phase set after it differs.
        ASSERT_EQ(GameMode->GetMerges().MergeOne(nullptr, Leader, Feeder), "");
        ABwTowerBase* const Merged = FindMerged();
        ASSERT_NE(Merged, nullptr);
        ASSERT_NE(BwFindFusion(Merged->Spec), nullptr) << "splash and burn shot as projectiles make a Firestorm";
        // Set between the merge and the next frame, because that frame is when the win is decided.
        // This puts the defeat ahead of it.
        State->SetPhaseAndWave(Case.Before, 3);
        World.TickFrames(2);
        EXPECT_EQ(State->Phase, Case.After) << static_cast<int32>(Case.Before);
        // Removed, with a frame to let it go, so that FindMerged can't return this tower in the
        // next pass.
        Merged->Destroy();
        World.TickFrames(1);
    }
}
