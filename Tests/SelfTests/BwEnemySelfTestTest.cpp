#include "SelfTests/BwEnemySelfTest.h"
#include "../Match/BwMatchTestWorld.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "SelfTests/BwSelfTestGuard.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace BwEnemySelfTestTest
{
FBwMatchSetUp WithoutBossKind(const char* const Name)
{
    FBwMatchSetUp SetUp;
    SetUp.Options = "?Seed=1";
    const FString Missing = Name;
    SetUp.EditRules = [Missing](UBwGameRules& Rules)
    {
        auto& Bosses = Rules.Endless.Bosses;
        Bosses.erase(std::remove_if(Bosses.begin(), Bosses.end(),
                                    [&Missing](const auto& Kind)
                                    { return Kind && Kind->DisplayName.ToString().Equals(Missing); }),
                     Bosses.end());
    };
    return SetUp;
}
} // namespace BwEnemySelfTestTest

using namespace BwEnemySelfTestTest;

// On the shipped rules with the host in, every boss, rogue-boss, miniboss, leak, player and enemy-tree check runs,
// and the match is as it was after: purses and score included, though the checks kill enemies.
TEST(BwEnemySelfTest, TheBossAndLeakChecksRunAndLeaveTheMatchAsItWas)
{
    FBwMatchSetUp SetUp;
    SetUp.Options = "?Seed=1";
    FBwMatchTestWorld Match(SetUp);
    ASSERT_NE(Match.LogInHere("Host"), nullptr);
    ABwGameMode& GameMode = *Match.GameMode;
    const FBwMatchSnapshot Before = BwTakeMatchSnapshot(GameMode);
    BwRunEnemySelfTest(GameMode);
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Log, "EnemySelfTest: PASS seed 1: no kind is the boss twice running"), 1);
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Log, "EnemySelfTest: PASS seed 12345: the wave-5 boss is the same"), 1);
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Log, "EnemySelfTest: PASS a Centipede through unhurt costs 7 lives"), 1);
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Log, "a Grunt has 80 health with 1 players, 272 with 5"), 1);
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Log, "a Centipede trails 8 segments (expected 8"), 1);
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Log, "EnemySelfTest: 51 of 52 checks passed."), 1);
    EXPECT_EQ(FString::Join(BwMatchDifferences(Before, BwTakeMatchSnapshot(GameMode)), "; ").ToStdString(), "");
}

// Without a Warlord the first three groups are counted, then the run ends with its error and no summary, the
// seed, the endless flag and the mutators put back all the same.
TEST(BwEnemySelfTest, WithoutAWarlordTheRunStopsAfterTheMinibosses)
{
    FBwMatchTestWorld Match(WithoutBossKind("Warlord"));
    ABwGameMode& GameMode = *Match.GameMode;
    const FBwMatchSnapshot Before = BwTakeMatchSnapshot(GameMode);
    EXPECT_FALSE(BwRunEnemySelfTest(GameMode));
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Log, "an endless wave with a miniboss in it is found"), 1);
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Error,
                              "EnemySelfTest: the rules' boss kinds need a Grunt, a Glutton and a Warlord."),
              1);
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Log, "checks passed"), 0);
    EXPECT_EQ(FString::Join(BwMatchDifferences(Before, BwTakeMatchSnapshot(GameMode)), "; ").ToStdString(), "");
}

// A check the rules can't set up is one failed check that names what is missing, never a quiet skip.
TEST(BwEnemySelfTest, WithoutACentipedeItsLeakCheckFailsNamingIt)
{
    FBwMatchTestWorld Match(WithoutBossKind("Centipede"));
    EXPECT_FALSE(BwRunEnemySelfTest(*Match.GameMode));
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Warning, "EnemySelfTest: FAIL the Centipede's leak check needs a "
                                                      "Centipede among the rules' boss kinds"),
              1);
}
