/*
 * Checks the guard that compares a match before and after a self-test suite. The first test
 * changes a match by hand between two snapshots and reads the differences by name. The second
 * passes small functions to BwRunGuarded, which fails a run that returns false and also one that
 * leaves the match changed.
 */
#include "SelfTests/BwSelfTestGuard.h"

#include "../Match/BwMatchTestWorld.h"
#include "AutomationTest.h"
#include "Players/BwGameState.h"
#include "Rules/BwTowerDefinition.h"
#include "WorldActors/BwTowerBase.h"

#include <gtest/gtest.h>

// Each part a suite could leave changed is one difference, named; short ones show both values.
TEST(BwSelfTestGuard, EachChangedPartOfTheMatchIsOneDifference)
{
    FBwMatchTestWorld Match;
    ABwGameMode& GameMode = *Match.GameMode;
    const FBwMatchSnapshot Before = BwTakeMatchSnapshot(GameMode);
    // Two snapshots of an untouched match must agree, or the differences found below would prove
    // nothing.
    EXPECT_TRUE(BwMatchDifferences(Before, BwTakeMatchSnapshot(GameMode)).empty());

    ++GameMode.Seed;
    GameMode.GetBwGameState()->SetLives(GameMode.GetBwGameState()->Lives - 1);
    GameMode.LoadedRules->Towers.front()->Spec.Stats.Damage *= 1.5f;
    GameMode.NextWaveTime += 600.0;
    // The differences come in the snapshot's own order and not in that of the edits: the rules
    // were changed third and are named first.
    const TArray<FString> Differences = BwMatchDifferences(Before, BwTakeMatchSnapshot(GameMode));
    // The indices below need all four entries, so a wrong count ends the test here.
    ASSERT_EQ(Differences.size(), 4u);
    EXPECT_EQ(Differences[0].ToStdString(), "the rules");
    EXPECT_EQ(Differences[1].ToStdString(), "the seed (42 before, 43 after)");
    EXPECT_EQ(Differences[2].ToStdString(), "the lives (20 before, 19 after)");
    EXPECT_TRUE(Differences[3].StartsWith("the next wave (wave 1 at ")) << *Differences[3];
}

TEST(BwSelfTestGuard, ASuiteThatLeavesATowerFailsOnceWhateverItsOwnResult)
{
    FBwMatchTestWorld Match;
    ABwGameMode& GameMode = *Match.GameMode;
    const FBwTowerSpec& Spec = GameMode.LoadedRules->Towers.front()->Spec;
    EXPECT_TRUE(BwRunGuarded("Tidy", GameMode, [] { return true; }));
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Log, "SelfTestGuard: PASS Tidy left the match as it found it"), 1);
    // The closing line says how long the run took.
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Log, "SelfTestGuard: Tidy ran 0.0 s."), 1);

    const bool bPassed =
        BwRunGuarded("Leaky", GameMode,
                     [&]
                     {
                         // The tower is left standing and the function still returns true, so only
                         // the comparison of the match can fail this run.
                         GameMode.SpawnTower(Spec, nullptr, FVector(90000.0, 90000.0, 0.0), nullptr, 1, -1, 0, true);
                         return true;
                     });
    EXPECT_FALSE(bPassed);
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Warning,
                              "SelfTestGuard: FAIL Leaky left the match changed: the towers (0 [] "
                              "before, 1 ["),
              1);
    // This function changes nothing, so the failure is its own result passed on: a tidy match
    // doesn't turn false into a pass.
    EXPECT_FALSE(BwRunGuarded("Failing", GameMode, [] { return false; }));
}
