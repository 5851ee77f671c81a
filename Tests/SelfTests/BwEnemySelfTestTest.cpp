#include "SelfTests/BwEnemySelfTest.h"
#include "../Match/BwMatchTestWorld.h"
#include "Rules/BwEndlessRules.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "SelfTests/BwEnemySelfTestRun.h"
#include "SelfTests/BwSelfTestGuard.h"
#include "Theme/BwThemeWaterSubsystem.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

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
    const float WaterDepth =
        UBwThemeWaterSubsystem::Get(&GameMode) ? UBwThemeWaterSubsystem::Get(&GameMode)->Water.Depth : -1.0f;
    BwRunEnemySelfTest(GameMode);
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Log, "EnemySelfTest: PASS seed 1: no kind is the boss twice running"), 1);
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Log, "EnemySelfTest: PASS seed 12345: the wave-5 boss is the same"), 1);
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Log, "EnemySelfTest: PASS a Centipede through unhurt costs 7 lives"), 1);
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Log, "a Grunt has 80 health with 1 players, 272 with 5"), 1);
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Log, "a Centipede trails 8 segments (expected 8"), 1);
    // The water stretches to ground built far off, and goes back to the theme's own after.
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Log,
                              "EnemySelfTest: PASS ground built after the water lays it over itself at once: water "
                              "shown, over IsValid=true"),
              1);
    ASSERT_NE(UBwThemeWaterSubsystem::Get(&GameMode), nullptr);
    EXPECT_EQ(UBwThemeWaterSubsystem::Get(&GameMode)->Water.Depth, WaterDepth);
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Log, "EnemySelfTest: 76 of 76 checks passed."), 1);
    EXPECT_EQ(FString::Join(BwMatchDifferences(Before, BwTakeMatchSnapshot(GameMode)), "; ").ToStdString(), "");
}

// A windowed match waits at its start gate until its players are ready, and the suite runs at the match's start:
// the wave checks call past the gate, and the gate holds again after them.
TEST(BwEnemySelfTest, AMatchHeldAtItsStartGateIsCheckedAndStillHeld)
{
    FBwMatchSetUp SetUp;
    SetUp.Options = "?Seed=1";
    FBwMatchTestWorld Match(SetUp);
    ASSERT_NE(Match.LogInHere("Host"), nullptr);
    ABwGameMode& GameMode = *Match.GameMode;
    GameMode.bStartGate = true;
    const FBwMatchSnapshot Before = BwTakeMatchSnapshot(GameMode);
    BwRunEnemySelfTest(GameMode);
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Log, "EnemySelfTest: PASS calling the wave 10 s early pays"), 1);
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Log, "EnemySelfTest: 76 of 76 checks passed."), 1);
    EXPECT_TRUE(GameMode.bStartGate);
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

// A Paladin who lets a tenth of a guarded hit through to the Grunt: with the Paladin's armour 10 halved by the
// difficulty, he takes 45 - 5 = 40, as a whole guard would (50 - 10), and only the Grunt's health shows the leak.
TEST(BwEnemySelfTest, AGuardThatLetsPartOfAHitThroughFailsThePaladinCheck)
{
    TStrongObjectPtr<UBwEnemyDefinition> Leaky;
    FBwMatchSetUp SetUp;
    SetUp.Options = "?Seed=1?Difficulty=Custom?DifficultyValues=Armor:0.5";
    SetUp.EditRules = [&Leaky](UBwGameRules& Rules)
    {
        for (FBwEndlessEnemy& Entry : Rules.Endless.Enemies)
        {
            if (Entry.Enemy && Entry.Enemy->DisplayName.ToString().Equals("Paladin"))
            {
                Leaky.Reset(DuplicateObject(Entry.Enemy.Get(), nullptr));
                Leaky->Guard.Share = 0.9f;
                Leaky->Armor = 10.0f;
                Entry.Enemy = Leaky.Get();
                return;
            }
        }
    };
    FBwMatchTestWorld Match(SetUp);
    ASSERT_NE(Leaky.Get(), nullptr);
    ASSERT_NE(Match.LogInHere("Host"), nullptr);
    BwRunEnemySelfTest(*Match.GameMode);
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Warning, "EnemySelfTest: FAIL a Paladin guards his"), 1);
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Warning, "costs it nothing and him 40.0 (armour 10)"), 1);
}

// Worked by hand: 2 x 2^3 = 16; a growth past the cap, or one that overflows, is the cap; a base below -1 grows
// from 0, and a negative power counts as none.
TEST(BwEnemySelfTest, CappedGrowthStopsAtItsCap)
{
    const struct
    {
        double A, B, Power, Cap, Grown;
    } Cases[] = {{2.0, 1.0, 3.0, 1e12, 16.0},
                 {2.0, 1.0, 50.0, 1e12, 1e12},
                 {1.0, 9.0, 1e9, 1e12, 1e12},
                 {3.0, -5.0, 2.0, 1e12, 0.0},
                 {3.0, 1.0, -2.0, 1e12, 3.0}};
    for (const auto& Case : Cases)
    {
        EXPECT_DOUBLE_EQ(BwEnemySelfTest::CappedGrowth(Case.A, Case.B, Case.Power, Case.Cap), Case.Grown)
            << Case.A << " x (" << Case.B << " + 1)^" << Case.Power;
    }
}

TEST(BwEnemySelfTest, SpacedDistancesStandFortyApartAndOneJustInside)
{
    EXPECT_EQ(BwEnemySelfTest::MakeSpacedDistances(3, 200.0f), (TArray<float>{40.0f, 80.0f, 120.0f, 170.0f}));
    EXPECT_EQ(BwEnemySelfTest::MakeSpacedDistances(0, 200.0f), (TArray<float>{170.0f}));
}
