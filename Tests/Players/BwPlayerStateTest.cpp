/*
 * Checks the record kept for a player: gold, kill score, built towers, known keys and names, and
 * skill ranks, along with the text shown when saving for a goal blocks spending. The setters
 * change the record only where the actor has authority, and they keep its values within limits.
 * Keys, player names and tower names are compared without regard to case.
 */
#include "Players/BwPlayerState.h"
#include "Engine/TestWorld.h"
#include "Players/BwGameState.h"
#include "UObject/GarbageCollection.h"

#include <gtest/gtest.h>

#include <limits>

namespace BwPlayerStateTest
{
class PlayerStateTest : public ::testing::Test
{
protected:
    void SetUp() override { Player = World->SpawnActor<ABwPlayerState>(); }
    void TearDown() override
    {
        // The world goes first, so the collection after it can free the player and the other
        // actors the world held.
        World.Destroy(EEndPlayReason::LevelTransition);
        CollectGarbage();
    }

    FTestWorld World;
    ABwPlayerState* Player = nullptr;
};
} // namespace BwPlayerStateTest

using BwPlayerStateTest::PlayerStateTest;

TEST_F(PlayerStateTest, OnAClientCopyEverySetterLeavesTheRecordAlone)
{
    // Gives the actor the role of a replicated copy on a client, where it has no authority. Every
    // setter below must then leave the starting values as they are.
    Player->SetRole(ROLE_SimulatedProxy);
    Player->SetColorIndex(3);
    Player->SetGold(50);
    Player->AddKillScore(10);
    Player->AddMergeApproved();
    Player->NoteTowerBuilt("Marksman");
    Player->AddKnownKey("old-id");
    Player->SetSkillRanks({FBwSkillRank{FName("Crit"), 3}});
    EXPECT_EQ(Player->ColorIndex, 0);
    EXPECT_EQ(Player->Gold, 0);
    EXPECT_EQ(Player->KillScore, 0);
    EXPECT_EQ(Player->MergesApproved, 0);
    EXPECT_EQ(Player->TowersBuilt, 0);
    EXPECT_TRUE(Player->OtherKeys.empty());
    EXPECT_TRUE(Player->SkillRanks.empty());
}

TEST_F(PlayerStateTest, ThePurseNeverGoesBelowNothingAndKillScoreStopsAtTheLimit)
{
    Player->SetGold(-10);
    EXPECT_EQ(Player->Gold, 0);
    Player->AddKillScore(0);
    Player->AddKillScore(-5);
    EXPECT_EQ(Player->KillScore, 0);
    // One below the largest int64, so adding 7 would overflow; the score must stop at the maximum
    // instead of wrapping to a negative number.
    Player->AddKillScore(std::numeric_limits<int64>::max() - 1);
    Player->AddKillScore(7);
    EXPECT_EQ(Player->KillScore, std::numeric_limits<int64>::max());
}

TEST_F(PlayerStateTest, TheFavouriteIsTheFirstNameToReachTheMostBuilds)
{
    Player->NoteTowerBuilt("Marksman");
    // Counts as a second Marksman, and the spelling noted first is the one kept.
    Player->NoteTowerBuilt("marksman");
    Player->NoteTowerBuilt("Frost");
    Player->NoteTowerBuilt("Frost");
    // Both names stand at two builds, and a tie doesn't replace the favourite. Only Frost's third
    // build, 3 against 2, does.
    EXPECT_EQ(Player->FavouriteTower, "Marksman");
    EXPECT_EQ(Player->FavouriteBuilt, 2);
    Player->NoteTowerBuilt("Frost");
    EXPECT_EQ(Player->FavouriteTower, "Frost");
    EXPECT_EQ(Player->FavouriteBuilt, 3);
    EXPECT_EQ(Player->TowersBuilt, 5);
}

TEST_F(PlayerStateTest, KnownKeysAreNeitherTheOwnKeyNorTwice)
{
    // Set before the keys are added, because AddKnownKey compares each one with it.
    Player->PlayerKey = "eos-abc";
    for (const char* Key : {"", "EOS-ABC", "old-1", "OLD-1", "old-2"})
    {
        Player->AddKnownKey(Key);
    }
    // The empty key, the own key in capitals and the second old-1 are dropped; the rest keep their
    // order and first spelling.
    EXPECT_EQ(Player->OtherKeys, (TArray<FString>{"old-1", "old-2"}));
    EXPECT_TRUE(Player->HasKey("Old-2"));
    EXPECT_TRUE(Player->HasKey("eos-ABC"));
    EXPECT_FALSE(Player->HasKey(""));
    Player->SetPlayerName("Ann");
    Player->OtherNames.push_back("Annie");
    EXPECT_TRUE(Player->MatchesName("ANNIE"));
    EXPECT_FALSE(Player->MatchesName("Bo"));
}

TEST_F(PlayerStateTest, ANodeWithoutARankIsAtOneAndAPureGameReadsOneEverywhere)
{
    Player->SkillRanks = {FBwSkillRank{FName("Crit"), 4}};
    EXPECT_EQ(Player->GetSkillRank(FName("Crit")), 4);
    EXPECT_EQ(Player->GetSkillRank(FName("Splash")), 1);
    // Up to here the world had no game state and ranks were read as stored. The player finds this
    // one through their shared world.
    ABwGameState* const State = World->SpawnActor<ABwGameState>();
    ASSERT_NE(State, nullptr);
    State->bPureMode = true;
    EXPECT_EQ(Player->GetSkillRank(FName("Crit")), 1);
}

TEST(BwSavingBlocked, TheTextNamesTheGoalWithTheGoldAndThePrice)
{
    EXPECT_EQ(BwSavingBlockedText("a Frost", 1234, 2000),
              "Blocked: saving for a Frost (1,234 / 2,000). Cancel it to spend.");
    // Gold below zero is shown as 0, but the price is printed as given, as the -3 on the next line
    // shows.
    EXPECT_EQ(BwSavingBlockedText2("a Frost", -50, 2000), "Blocked: saving for a Frost (0 / 2,000)");
    EXPECT_EQ(BwSavingBlockedText2("a Frost", 10, -3), "Blocked: saving for a Frost (10 / -3)");
    EXPECT_TRUE(BwStartsWithSavingBlocked("BLOCKED: SAVING FOR a Frost"));
    // The start must match as far as "for"; this text ends too soon.
    EXPECT_FALSE(BwStartsWithSavingBlocked("Blocked: saving"));
    EXPECT_FALSE(BwStartsWithSavingBlocked("Not enough gold"));
}
