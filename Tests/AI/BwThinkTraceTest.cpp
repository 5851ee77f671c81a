/*
 * Checks that each board fingerprint reacts to its own part of the board, and that the AI team's
 * think statistics and purse notes follow the wave calls. The fixture puts one tower and one enemy
 * beside the AI seat; the fingerprint tests call Take(), alter the live world and call it again.
 * The other tests drive UBwAITeam directly: CountThink adds a duration to the wave under way, and
 * NoteWave with a new number closes that wave. The order of those calls therefore decides what is
 * logged and summed.
 */
#include "AI/BwThinkTrace.h"
#include "AI/BwAITeam.h"
#include "Hash/TypeHash.h"
#include "Players/BwGameState.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Sim/Movement/BwPointsRoute.h"
#include "Sim/State/BwSimEnemy.h"
#include "WorldActors/BwSimSubsystem.h"
#include "WorldActors/BwTowerBase.h"

#include "BwAIPlayerTestWorld.h"
#include "LogCapture.h"

#include <gtest/gtest.h>
#include <limits>

namespace BwThinkTraceTestPrivate
{
using BwAIPlayerTestWorld::AIPlayerWorld;

// The AI seat's board with one of its towers and one walking enemy, so that each fingerprint folds something in.
class BwThinkTraceTest : public AIPlayerWorld
{
protected:
    void SetUp() override
    {
        AIPlayerWorld::SetUp();
        Tower = SpawnTower(Rules->Towers[0]->Spec, Seat, FVector(400.0, 300.0, 0.0));
        // A fatal failure in SetUp keeps the test body from running, so the tests use Tower and
        // the enemy without checking them again.
        ASSERT_NE(Tower, nullptr);
        Kind.Reset(LoadObject<UBwEnemyDefinition>(nullptr, "/Game/Data/Enemies/DA_Enemy_Brute.DA_Enemy_Brute"));
        ASSERT_TRUE(Kind.IsValid());
        FBwEnemyStats Stats;
        Stats.MaxHealth = 80.0f;
        EnemyId = Sim().SpawnEnemy(Kind.Get(), Stats, 0.0f, 1,
                                   MakeShared<FBwPointsRoute>(TArray<FVector>{{-5000, 0, 0}, {5000, 0, 0}}), 0);
        ASSERT_NE(Sim().FindEnemy(EnemyId), nullptr);
        // Set outright, so that the tests start from 80 health whatever spawning made of the
        // stats.
        Sim().FindEnemy(EnemyId)->Health = 80.0f;
        // The purse test counts on this amount: it is what the first wave change notes.
        Seat->Gold = 250;
        State->SetLives(20);
    }

    FBwThinkFingerprints Take() const
    {
        FBwThinkFingerprints Out;
        // EXPECT, not ASSERT: a fatal assertion needs a function that returns void.
        EXPECT_TRUE(BwGetThinkFingerprints(World.Get(), Out));
        return Out;
    }

    ABwTowerBase* Tower = nullptr;
    // Holds the definition against garbage collection while the enemy made from it is in use.
    TStrongObjectPtr<UBwEnemyDefinition> Kind;
    int32 EnemyId = 0;
};

struct FChange
{
    const char* What;
    TFunction<void()> Make;
    // Which fingerprints the change must move: towers, stats, purses, enemies, match.
    bool bMoves[5];
};
} // namespace BwThinkTraceTestPrivate

using BwThinkTraceTestPrivate::BwThinkTraceTest;
using BwThinkTraceTestPrivate::FChange;

// A centimetre, a gold piece or a point of health moves only the fingerprint that holds it.
TEST_F(BwThinkTraceTest, OneSmallChangeMovesOnlyItsFingerprint)
{
    const FChange Changes[] = {
        {"a tower a centimetre along",
         [this] { Tower->SetActorLocation(Tower->GetActorLocation() + FVector(1.0, 0.0, 0.0)); },
         {true, false, false, false, false}},
        {"one more gold in the AI's purse", [this] { Seat->Gold += 1; }, {false, false, true, false, false}},
        {"an enemy a point weaker",
         [this] { Sim().FindEnemy(EnemyId)->Health -= 1.0f; },
         {false, false, false, true, false}},
        {"a life lost", [this] { State->SetLives(State->GetLives() - 1); }, {false, false, false, false, true}},
        {"nothing at all", [] {}, {false, false, false, false, false}},
    };
    // Changes are not undone, so the tower stays moved and the gold stays added. Each case takes
    // its own Before, which keeps the cases independent of their order.
    for (const FChange& Change : Changes)
    {
        const FBwThinkFingerprints Before = Take();
        Change.Make();
        const FBwThinkFingerprints After = Take();
        // The order here and in New must match bMoves, which is read by the same index.
        const uint32 Old[] = {Before.Towers, Before.Stats, Before.Purses, Before.Enemies, Before.Match};
        const uint32 New[] = {After.Towers, After.Stats, After.Purses, After.Enemies, After.Match};
        for (int32 Index = 0; Index < 5; ++Index)
        {
            // Checks both ways: the weaker enemy must move index 3 and must leave the other four
            // as they were.
            EXPECT_EQ(Old[Index] != New[Index], Change.bMoves[Index]) << Change.What << ", fingerprint " << Index;
        }
    }
}

TEST_F(BwThinkTraceTest, TheSameBoardGivesTheSameFingerprints)
{
    const FBwThinkFingerprints First = Take();
    const FBwThinkFingerprints Second = Take();
    EXPECT_EQ(First.Towers, Second.Towers);
    EXPECT_EQ(First.Stats, Second.Stats);
    EXPECT_EQ(First.Purses, Second.Purses);
    EXPECT_EQ(First.Enemies, Second.Enemies);
    EXPECT_EQ(First.Match, Second.Match);
    // Two fingerprints left at zero would also be equal, so the tower and the enemy must have
    // folded something in.
    EXPECT_NE(First.Towers, 0u);
    EXPECT_NE(First.Enemies, 0u);
}

// Integers of 64 bits enter as their low half plus 23 times the high half.
TEST(BwThinkTrace, SixtyFourBitValuesFoldTheirHighHalf)
{
    EXPECT_EQ(BwFoldFingerprint(0, 5), HashCombine(0, 5u));
    // The low half is 2 and the high half 1, so 2 + 23 × 1 = 25 is combined into the running 7.
    EXPECT_EQ(BwFoldFingerprint(7, (int64{1} << 32) + 2), HashCombine(7, 2u + 23u));
    // Cut to 32 bits, both values would be 0 and give the same fingerprint.
    EXPECT_NE(BwFoldFingerprint(0, int64{1} << 32), BwFoldFingerprint(0, 0));
}

TEST_F(BwThinkTraceTest, AWaveWithoutThinksLogsNothingAndTheNextCountsOnlyItsOwn)
{
    UBwAITeam* const Team = UBwAITeam::Get(World.Get());
    ASSERT_NE(Team, nullptr);
    FLogCapture Log;
    Team->NoteWave(1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "AI thinking in wave"), 0) << "no thinks were counted before wave 1";
    // Durations go in as seconds and come out as milliseconds: 1 and 3 ms average 2.00, with 3.00
    // at most.
    Team->CountThink(0.001);
    Team->CountThink(0.003);
    Team->NoteWave(2);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "AI thinking in wave 1: 2 thinks, 2.00 ms on average, 3.00 ms at most."),
              1);
    EXPECT_EQ(Team->LastStatsWave, 1);
    EXPECT_EQ(Team->LastThinkCount, 2);
    EXPECT_DOUBLE_EQ(Team->MaxThinkMs, 3.0);
    // Noting wave 2 again changes nothing. Wave 3 then closes a wave without thinks, so no line is
    // logged and the statistics of wave 1 stay.
    Team->NoteWave(2);
    Team->NoteWave(3);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "AI thinking in wave 2"), 0);
    EXPECT_EQ(Team->LastStatsWave, 1);
    // A planner rolling the team over to wave 4 before anyone thinks there: the next think counts into wave 4.
    Team->NoteWave(4);
    State->SetPhaseAndWave(State->GetPhase(), 4);
    Team->CountThink(0.0005);
    Team->NoteWave(5);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "AI thinking in wave 4: 1 thinks, 0.50 ms on average, 0.50 ms at most."),
              1);
    // The maximum outlives its wave: wave 4's 0.5 ms doesn't lower the 3 ms from wave 1.
    EXPECT_DOUBLE_EQ(Team->MaxThinkMs, 3.0);
}

// Each wave change notes the AI's purse: the team learns what its seats hold as waves start.
TEST_F(BwThinkTraceTest, EachWaveChangeNotesEveryAIPurse)
{
    UBwAITeam* const Team = UBwAITeam::Get(World.Get());
    ASSERT_NE(Team, nullptr);
    Team->NoteWave(1);
    Seat->Gold = 400;
    Team->NoteWave(2);
    // A repeat of the same wave adds no sample: 250 at wave 1 and 400 at wave 2 make a sum of 650
    // over a count of 2.
    Team->NoteWave(2);
    ASSERT_EQ(Team->GoldAtWaveStarts.size(), 1u);
    EXPECT_EQ(Team->GoldAtWaveStarts[0].first.Get(), AI);
    EXPECT_EQ(Team->GoldAtWaveStarts[0].second.Sum, 650);
    EXPECT_EQ(Team->GoldAtWaveStarts[0].second.Count, 2);
    Seat->Gold = std::numeric_limits<int64>::max();
    Team->NoteWave(3);
    // Adding the largest int64 to 650 would overflow, so the sum stops at the largest value.
    EXPECT_EQ(Team->GoldAtWaveStarts[0].second.Sum, std::numeric_limits<int64>::max());
}
