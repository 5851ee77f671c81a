/*
 * Starts whole matches from a map, URL options and command line switches, then checks what the
 * start of play made of them: lanes, random streams, speed, gold and the lines it logs. Most tests
 * only read the match after construction; the arena test also ticks it until enemies appear. Log
 * texts are often matched by a fragment, so wording outside the fragment can change without
 * breaking a test.
 */
#include "BwMatchTestWorld.h"
#include "Hash/TypeHash.h"
#include "Match/AutoPlay/BwAutoPlayer.h"
#include "Match/Waves/BwMatchWaves.h"
#include "Players/BwGameState.h"
#include "Sim/Movement/BwGroundGrid.h"
#include "Sim/State/BwSimState.h"
#include "WorldActors/BwEnemyPath.h"
#include "WorldActors/BwSimSubsystem.h"

#include <gtest/gtest.h>

#include <cmath>

namespace BwGameModeStartPlayTestPrivate
{
// Bundles the three inputs that vary between these tests; what it doesn't set keeps the set-up's
// own defaults.
FBwMatchTestWorld::FSetUp Play(const char* Map, const char* Options, const FString& CommandLine = FString())
{
    FBwMatchTestWorld::FSetUp SetUp;
    SetUp.Map = Map;
    SetUp.Options = Options;
    SetUp.CommandLine = CommandLine;
    return SetUp;
}
} // namespace BwGameModeStartPlayTestPrivate

TEST(BwGameModeStartPlay, LanesGoByLaneIndexThenByNameWithoutCase)
{
    using namespace BwGameModeStartPlayTestPrivate;
    const FBwMatchTestWorld Match(Play("/Game/Tests/Maps/L_MatchLanes", "?Seed=1?Sandbox"));
    TArray<FString> Names;
    for (const TObjectPtr<ABwEnemyPath>& Lane : Match.GameMode->EnemyLanes)
    {
        Names.push_back(Lane->GetName());
    }
    // Without regard to case, "patha" sorts before "PathC"; a plain character comparison would
    // turn them round, since capitals come first. PathB comes last in spite of its name because
    // the lane index is compared before the name.
    EXPECT_EQ(Names, (TArray<FString>{"patha", "PathC", "PathB"}));
    EXPECT_EQ(Match.GameMode->EnemyPath, Match.GameMode->EnemyLanes.front());
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Log, "This valley has 3 lanes: enemies are dealt out among them."), 1);

    const FBwMatchTestWorld Single(Play("/Game/Maps/L_Meadow", "?Seed=1?Sandbox"));
    EXPECT_EQ(Single.Log.Count(ELogVerbosity::Log, "lanes: enemies are dealt out"), 0);
}

TEST(BwGameModeStartPlay, TheLaneStreamIsSeededFromTheSeedAlone)
{
    using namespace BwGameModeStartPlayTestPrivate;
    // Seed 0 is tried too: it goes through the same hash as 42 and isn't taken as "no seed". The
    // hash works on unsigned values, hence the casts both ways.
    for (const int32 Seed : {0, 42})
    {
        const FBwMatchTestWorld Match(Play("/Game/Maps/L_Meadow", *FString::Printf("?Seed=%d", Seed)));
        EXPECT_EQ(Match.GameMode->GetWaves().GetLaneStream().GetInitialSeed(),
                  static_cast<int32>(HashCombine(static_cast<uint32>(Seed), 0x1A9E5EED)));
        EXPECT_EQ(Match.GameMode->MatchStream.GetInitialSeed(), 0) << "a path map keeps the grid stream unseeded";
    }
}

TEST(BwGameModeStartPlay, TheStartLineSaysWhatIsPlayed)
{
    using namespace BwGameModeStartPlayTestPrivate;
    const FBwMatchTestWorld Sandbox(Play("/Game/Maps/L_Meadow", "?Seed=1?Sandbox"));
    EXPECT_EQ(Sandbox.Log.Count(ELogVerbosity::Log, "Match starting: 10 waves, 1000000000 gold, 20 lives, first wave "
                                                    "in 20 s, Medium difficulty (score x1.00), sandbox."),
              1);
    const FBwMatchTestWorld Endless(Play("/Game/Maps/L_Meadow", "?Seed=9?Mode=Endless"));
    // The text stops after the seed, so this match's gold, lives and difficulty are left
    // unchecked.
    EXPECT_EQ(Endless.Log.Count(ELogVerbosity::Log, "Match starting: 10 waves then endless (seed 9), "), 1);
}

TEST(BwGameModeStartPlay, TheRunSwitchesSetTheSpeedGoldAndImmortalEnemies)
{
    using namespace BwGameModeStartPlayTestPrivate;
    const struct
    {
        const char* CommandLine;
        float TimeScale;
        int64 Gold;
    } Cases[] = {
        {"-BwTimeScale=0 -BwGold=250", 1.0f, 250},
        {"-BwTimeScale=-3 -BwGold=-5", 1.0f, 0},
        {"-BwTimeScale=2.5", 2.5f, -1},
    };
    // A speed of zero or less falls back to 1, and negative gold becomes 0. A Gold of -1 in the
    // table means the row doesn't check gold. The speed line is logged only when the speed isn't
    // 1.
    for (const auto& Case : Cases)
    {
        const FBwMatchTestWorld Match(Play("/Game/Maps/L_Meadow", "?Seed=1", Case.CommandLine));
        EXPECT_EQ(Match.GameMode->TimeScale, Case.TimeScale) << Case.CommandLine;
        EXPECT_EQ(Match.Log.Count(ELogVerbosity::Log, "Running the match at "), Case.TimeScale != 1.0f ? 1 : 0)
            << Case.CommandLine;
        if (Case.Gold >= 0)
        {
            EXPECT_EQ(Match.State()->Gold, Case.Gold) << Case.CommandLine;
        }
    }
    const FBwMatchTestWorld Immortal(Play("/Game/Maps/L_Meadow", "?Seed=1", "-BwImmortalEnemies -BwAutoPlay"));
    EXPECT_TRUE(BwGetSimState(Immortal.GetWorld())->bImmortalEnemies);
    EXPECT_TRUE(Immortal.GameMode->bAutoPlay);
    // No switch here names a number of towers, so 12 is what auto play uses by itself.
    EXPECT_EQ(Immortal.GameMode->GetAutoPlayer().Switches.BotTowers, 12);
    EXPECT_EQ(Immortal.Log.Count(ELogVerbosity::Log, "ImmortalEnemies: enemies take no damage this run."), 1);
}

TEST(BwGameModeStartPlay, TheShowcaseStandsEveryEnemyKindAlongTheRoute)
{
    using namespace BwGameModeStartPlayTestPrivate;
    const FBwMatchTestWorld Match(Play("/Game/Maps/L_Meadow", "?Seed=1?Sandbox", "-BwEnemyShowcase"));
    // The number of kinds is compared with the log and not with a constant, so a new enemy kind
    // doesn't break the test.
    EXPECT_GT(Match.GameMode->ShowcaseCount, 0);
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Log, FString::Printf("EnemyShowcase: %d kinds standing along the route.",
                                                                  Match.GameMode->ShowcaseCount)),
              1);
}

TEST(BwGameModeStartPlay, AnArenaHandsItsGroundToTheSimulationAndItsEnemiesComeInAtTheRim)
{
    using namespace BwGameModeStartPlayTestPrivate;
    FBwMatchTestWorld Match(Play("/Game/Maps/L_ChaosPit", "?Seed=1", "-BwAutoPlay"));
    // An arena of 2,200 in cells of 100, one cell over all round.
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Log, "Chaos: enemies find their own way over a 46 x 46 grid of 100 cm "
                                                  "cells."),
              1);
    // An arena seeds this stream from the match seed, while a path map leaves it at 0. The grid
    // above is 2 x 2,200 / 100 = 44 cells plus one on each side, which makes 46.
    EXPECT_EQ(Match.GameMode->MatchStream.GetInitialSeed(), static_cast<int32>(HashCombine(1u, 0x5B0A5E01)));
    const FBwSimState* const Sim = BwGetSimState(Match.GetWorld());
    // Stops the test here if either is missing, since the loop below reads through Sim.
    ASSERT_TRUE(Sim && Sim->GroundGrid);
    // Stops at the first frame with an enemy, because the distance check only holds while it is
    // still near the rim. The limit of 3000 frames makes a match without enemies fail instead of
    // running forever.
    for (int32 Frame = 0; Frame < 3000 && Sim->Enemies.empty(); ++Frame)
    {
        Match.TickFrames(1);
    }
    ASSERT_FALSE(Sim->Enemies.empty()) << "no enemy came in";
    for (const auto& [Id, Enemy] : Sim->Enemies)
    {
        // Just in from the rim (2,200 - 0.6 x 100), a step or two on its way to the core.
        const double FromCore = std::hypot(Enemy->Location.X, Enemy->Location.Y);
        // The tolerance allows 2,080 to 2,200 from the core, which lies at the origin: the rim at
        // the far end, and one step's worth of walking inwards at the near end.
        EXPECT_NEAR(FromCore, 2140.0, 60.0) << Id;
    }
}
