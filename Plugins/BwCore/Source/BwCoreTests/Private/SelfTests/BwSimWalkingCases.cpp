/*
 * Checks how enemies move along their routes: plain walking and leaking, chains of segments behind
 * a head, several lanes side by side, and a boss's pack keeping pace with it. Each case builds its
 * own board, spawns enemies at known distances and speeds, advances the clock by whole steps and
 * compares the distances and recorded events with figures worked out by hand. Small helpers spawn,
 * hit and measure, so that the cases read as arithmetic. The order within a case matters, since
 * later checks build on the enemies, kills and leaks left by the earlier ones.
 */
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTraining.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSimCaseChecks.h"
#include "SelfTests/BwSimCases.h"
#include "SelfTests/BwSimTestBoard.h"
#include "Sim/State/BwSimEnemy.h"
#include "Sim/Summons/BwSimSummon.h"
#include "Sim/Towers/BwSimTowers.h"
#include "Text/Text.h"

#include <algorithm>
#include <cmath>

namespace BwSimWalkingCasesPrivate
{
// Its distance along its route; -1 once the simulation holds it no more.
float ProgressOf(const FBwSimTestBoard& Board, const int32 EnemyId)
{
    // Lanes start at 0, so -1 is no real distance: an enemy that has vanished fails a check such
    // as Walking's expected 300 instead of being read through null.
    const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(EnemyId);
    return Enemy ? Enemy->Distance : -1.0f;
}

// A direct spawn with default stats but these, on a lane of the board's.
int32 SpawnOnLane(FBwSimTestBoard& Board, const float MaxHealth, const float Speed, const float Distance,
                  const int32 SpawnNumber, const int32 Lane, const bool bBoss = false)
{
    FBwEnemyStats Stats;
    Stats.MaxHealth = MaxHealth;
    Stats.Speed = Speed;
    Stats.Armor = 0.0f;
    Stats.bBoss = bBoss;
    // The board's EnemyCount is not advanced here, so the caller has to choose the spawn number
    // itself.
    return Board.Sim.SpawnEnemy(Board.EnemyDefinition.Get(), Stats, Distance, SpawnNumber, nullptr, Lane);
}

// The same with the board's spawn count as its spawn number.
int32 SpawnCounted(FBwSimTestBoard& Board, const float MaxHealth, const float Speed, const float Distance,
                   const bool bBoss = false)
{
    // Sharing the counter with AddEnemy keeps one run of numbers when a case mixes the two: in
    // Segmented the head takes 0 and its segments 1, 2 and 3.
    return SpawnOnLane(Board, MaxHealth, Speed, Distance, Board.EnemyCount++, 0, bBoss);
}

// Hurts an enemy without a tower or a shot, and without a step of the clock, so a case can read
// the outcome straight after the call.
void DealHit(FBwSimTestBoard& Board, const int32 EnemyId, const float Amount,
             const EBwDamageKind Kind = EBwDamageKind::Hit)
{
    Board.Sim.ApplyDamage(EnemyId, Amount, Kind, 0, false);
}

// Two lanes in place of the board's: its own straight one, then one 3000 aside and 12000 long.
void UseTwoLanes(FBwSimTestBoard& Board)
{
    // Call this before anything is spawned. A lane is named by its index in this array, and index
    // 0 has to stay the straight 10000 lane that AddEnemy's enemies walk.
    Board.Sim.Lanes.clear();
    Board.Sim.Lanes.push_back(MakeShared<FBwSimTestRoute>());
    Board.Sim.Lanes.push_back(MakeShared<FBwSimTestLaneRoute>(3000.0f, 12000.0f));
}

bool AnySummonOnLane(const FBwSimTestBoard& Board, const int32 Lane)
{
    // False as well when there are no summons at all.
    return std::any_of(Board.Sim.Summons.begin(), Board.Sim.Summons.end(),
                       [Lane](const FBwSimSummon& Summon) { return Summon.Lane == Lane; });
}

// Covers spawning, road left, targeting and leaking on two lanes. Nearly all enemies here have
// speed 0, so their distances stay exact until P and Q walk at the end.
void LanesOnTheFirstBoard(FBwSelfTestTally& Tally)
{
    FBwSimTestBoard Board;
    UseTwoLanes(Board);
    FBwSimState& Sim = Board.Sim;
    Tally.Check(Sim.Lanes.size() == 2 && Sim.Lanes[0] != Sim.Lanes[1],
                "two lanes: the level's path is the first, the second is its own");

    const int32 L0 = SpawnOnLane(Board, 100000.0f, 0.0f, 500.0f, 0, 0);
    const int32 L1 = SpawnOnLane(Board, 100000.0f, 0.0f, 500.0f, 1, 1);
    // Lane 7 does not exist with two lanes, so this one must land on lane 0, at Y 0.
    const int32 L7 = SpawnOnLane(Board, 100000.0f, 0.0f, 500.0f, 2, 7);
    const FBwSimEnemy* const A = Sim.FindEnemy(L0);
    const FBwSimEnemy* const B = Sim.FindEnemy(L1);
    const FBwSimEnemy* const C = Sim.FindEnemy(L7);
    Tally.Check(A && B && C && A->Lane == 0 && B->Lane == 1 && C->Lane == 0 && BwNear(A->Location.Y, 0.0f, 0.01f) &&
                    BwNear(B->Location.Y, 3000.0f, 0.01f) && BwNear(C->Location.Y, 0.0f, 0.01f),
                "an enemy stands on the lane it was spawned onto (a lane that isn't there is the first)");
    // Both stand at 500, so the difference comes from the lane lengths alone: 10000 - 500 = 9500
    // and 12000 - 500 = 11500.
    Tally.Check(A && B && BwNear(Sim.GetDistanceToGoal(*A), 9500.0f, 0.01f) &&
                    BwNear(Sim.GetDistanceToGoal(*B), 11500.0f, 0.01f),
                "and has the rest of its own lane to go: 9500 on the first, 11500 on the longer second");

    // E has 1000 left to go and F 11500. The range of 20000 below reaches every enemy on both
    // lanes, so only the road left can decide the pick.
    const int32 E = SpawnOnLane(Board, 100000.0f, 0.0f, 9000.0f, 3, 0);
    const int32 F = SpawnOnLane(Board, 100000.0f, 0.0f, 500.0f, 4, 1);
    const FVector From(9000.0f, 1500.0f, 0.0f);
    const FBwTowerSpec NoTraits;
    const int32 First = PickTarget(Sim, From, 20000.0f, EBwTargetingMode::First, nullptr, NoTraits);
    const int32 Last = PickTarget(Sim, From, 20000.0f, EBwTargetingMode::Last, nullptr, NoTraits);
    // L1 and F tie with 11500 left, so the check for Last does not name a winner and only rules
    // out E.
    Tally.Check(First == E && Last != E,
                "a tower going for the first takes the one with the least road left, whichever lane it is on");

    // Clears the standing enemies so that the last part has just one walker on each lane.
    for (const int32 Id : {L0, L1, L7, E, F})
    {
        Sim.RemoveEnemyById(Id);
    }
    const int32 P = Board.AddEnemy(100000.0f, 1000.0f, 8000.0f, 0.0f);
    const int32 Q = SpawnOnLane(Board, 100000.0f, 1000.0f, 8000.0f, 5, 1);
    // Both would come to 8000 + 2.5 * 1000 = 10500. That is past the first lane's 10000, so P
    // leaks after 2 s, but it leaves Q 1500 short of the second lane's end.
    Board.Advance(2.5f);
    const TArray<int32>& Through = Board.Events.GotThrough;
    const float QProgress = ProgressOf(Board, Q);
    Tally.Check(Through.size() == 1 && Through[0] == P && Sim.FindEnemy(Q) != nullptr &&
                    BwNear(QProgress, 10500.0f, 2.0f),
                FString::Printf("each goes to the end of its own lane: the first lane's leaks at 10000 (%d leaked) "
                                "with the second's still walking at %.0f of its 12000",
                                static_cast<int32>(Through.size()), QProgress));
}

void LanesForAChain(FBwSelfTestTally& Tally)
{
    FBwSimTestBoard Board;
    UseTwoLanes(Board);
    const int32 C = SpawnOnLane(Board, 100000.0f, 0.0f, 1000.0f, 0, 1);
    // The segments are put on lane 0 on purpose, while their head is on lane 1; joining the chain
    // has to move them over.
    const int32 C1 = SpawnOnLane(Board, 100000.0f, 0.0f, 0.0f, 1, 0);
    const int32 C2 = SpawnOnLane(Board, 100000.0f, 0.0f, 0.0f, 2, 0);
    Board.Sim.SetEnemySegments(C, {C1, C2}, 90.0f, 0.0f);
    const FBwSimEnemy* const Segment = Board.Sim.FindEnemy(C1);
    // No step has run since SetEnemySegments, so the call itself must place them: the first
    // segment at 1000 - 90 = 910, on the head's lane at Y 3000.
    Tally.Check(Segment && Segment->Lane == 1 && BwNear(Segment->Location.Y, 3000.0f, 0.01f) &&
                    BwNear(Segment->Distance, 910.0f, 0.01f),
                "a chain's segments walk their head's lane");
}

void LanesForASummon(FBwSelfTestTally& Tally)
{
    FBwSimTestBoard Board;
    UseTwoLanes(Board);
    FBwTowerSpec Summoner;
    Summoner.DisplayName = FText::FromString("Test summoner");
    Summoner.Delivery = EBwDelivery::None;
    FBwTowerTrait Summon;
    Summon.Trait = EBwTrait::Summon;
    Summon.Tier = EBwTraitTier::Primary;
    Summoner.Traits.push_back(Summon);
    Summoner.Stats.Range = 2000.0f;
    Summoner.Stats.SummonHealth = 50.0f;
    // With a cap of one, the 2 s below cannot leave two summons about, though the interval is 1 s;
    // the check can then read Summons[0] as the only one.
    Summoner.Stats.SummonMaxCount = 1;
    Summoner.Stats.SummonInterval = 1.0f;
    Summoner.Stats.SummonSpeed = 1000.0f;
    // At Y 1000 the tower is 1000 from the first lane and 2000 from the second, so the first is
    // clearly the nearest.
    Board.Sim.AddTower(Summoner, FVector(2000.0f, 1000.0f, 0.0f), 0, FBwTraining(), Summoner.Cost);
    Board.Advance(2.0f);
    Tally.Check(Board.Sim.Summons.size() == 1 && Board.Sim.Summons[0].Lane == 0,
                "with no enemy about, its summon waits on the road of the lane nearest its tower");

    // Speed 0 keeps the enemy at (2600, 3000), which fixes where the meeting has to be. That is
    // about 2088 from the tower, a little over its Range of 2000.
    SpawnOnLane(Board, 100000.0f, 0.0f, 2600.0f, 0, 1);
    bool bCrossed = false;
    // Goes one step at a time, for 10 s at most, and stops at the first bump. The lane is sampled
    // after every step and remembered, so the crossing counts even if the summon is gone by the
    // end.
    for (int32 Step = 0; Step < 600 && Board.Events.Bumps.empty(); ++Step)
    {
        Board.Advance(FBwSimTestBoard::StepSeconds);
        bCrossed = bCrossed || AnySummonOnLane(Board, 1);
    }
    const TArray<FVector>& Bumps = Board.Events.Bumps;
    const FString Met =
        Bumps.empty() ? FString("never met") : FString::Printf("met at %.0f, %.0f", Bumps[0].X, Bumps[0].Y);
    // The emptiness test must come before Bumps[0] is read; a summon that never arrives then fails
    // the check with "never met".
    Tally.Check(bCrossed && !Bumps.empty() && BwNear(Bumps[0].X, 2600.0f, 5.0f) && BwNear(Bumps[0].Y, 3000.0f, 0.01f),
                FString::Printf("and it crosses to the other lane's road for an enemy there, meeting it on that "
                                "lane (%s)",
                                *Met));
}
} // namespace BwSimWalkingCasesPrivate

void Walking(FBwSelfTestTally& Tally)
{
    using namespace BwSimWalkingCasesPrivate;
    FBwSimTestBoard Board;
    const int32 A = Board.AddEnemy(100.0f, 300.0f, 0.0f, 0.0f);
    Board.Advance(1.0f);
    const float Walked = ProgressOf(Board, A);
    Tally.Check(BwNear(Walked, 300.0f, 1.0f),
                FString::Printf("an enemy at 300 cm/s walks %.1f cm in a second (expected 300)", Walked));

    // 500 short of the end at 1000 cm/s, it leaves after half a second, well inside the second
    // that follows. The first enemy is then only near 600 and cannot be mistaken for it.
    const int32 B = Board.AddEnemy(100.0f, 1000.0f, 9500.0f, 0.0f);
    Board.Advance(1.0f);
    Tally.Check(BwHolds(Board.Events.GotThrough, B) && Board.Sim.FindEnemy(B) == nullptr,
                "one walking off the end of the route gets through, and is gone after the step");
}

// Follows one chain from walking through a broken segment to the head's death, then sends a second
// chain off the end of the lane.
void Segmented(FBwSelfTestTally& Tally)
{
    using namespace BwSimWalkingCasesPrivate;
    FBwSimTestBoard Board;
    FBwSimState& Sim = Board.Sim;
    const int32 H = Board.AddEnemy(1000.0f, 300.0f, 500.0f, 30.0f);
    const int32 S1 = SpawnCounted(Board, 100.0f, 300.0f, 0.0f);
    const int32 S2 = SpawnCounted(Board, 100.0f, 300.0f, 0.0f);
    const int32 S3 = SpawnCounted(Board, 100.0f, 300.0f, 0.0f);
    // The segments were spawned at 0 and take their places from the head: 90 is the spacing, and
    // 10 the armour the head loses for each segment broken.
    Sim.SetEnemySegments(H, {S1, S2, S3}, 90.0f, 10.0f);

    Board.Advance(0.5f);
    const float Head = ProgressOf(Board, H);
    Tally.Check(BwNear(Head, 650.0f, 1.0f) && BwNear(ProgressOf(Board, S1), Head - 90.0f, 0.01f) &&
                    BwNear(ProgressOf(Board, S3), Head - 270.0f, 0.01f),
                FString::Printf("a head walks to %.0f and its three segments follow at %.0f, %.0f and %.0f (90 "
                                "apart)",
                                Head, ProgressOf(Board, S1), ProgressOf(Board, S2), ProgressOf(Board, S3)));

    // 1000 against 100 health surely breaks the segment. The step after it lets the chain close up
    // before the distances are read.
    DealHit(Board, S1, 1000.0f);
    Board.Advance(FBwSimTestBoard::StepSeconds);
    const FBwSimEnemy* const HeadRecord = Sim.FindEnemy(H);
    // The armour in force is the difference of two fields: 30 less 10 for the one segment broken
    // gives 20.
    const float Armour = HeadRecord ? HeadRecord->Stats.Armor - HeadRecord->LostSegmentArmor : -1.0f;
    const float HeadNow = ProgressOf(Board, H);
    Tally.Check(HeadRecord && BwNear(Armour, 20.0f, 0.01f) && BwNear(ProgressOf(Board, S2), HeadNow - 90.0f, 0.01f) &&
                    BwNear(ProgressOf(Board, S3), HeadNow - 180.0f, 0.01f),
                FString::Printf("the first segment broken, the head's armour is %.0f (expected 20) and the chain "
                                "closes up (%.0f behind it, expected 90)",
                                Armour, HeadNow - ProgressOf(Board, S2)));

    DealHit(Board, H, 100000.0f);
    const TArray<int32>& Killed = Board.Events.Killed;
    // The list runs over the whole case, so the four are S1 from before, the head, S2 and S3. No
    // step comes between the hit and this check, so the deaths must be reported within the hit
    // itself.
    Tally.Check(Killed.size() == 4 && BwHolds(Killed, S2) && BwHolds(Killed, S3),
                FString::Printf("killed, the head takes its last two segments with it (%d killed in all, expected 4)",
                                static_cast<int32>(Killed.size())));

    const int32 H2 = Board.AddEnemy(1000.0f, 3000.0f, 9800.0f, 30.0f);
    const int32 T1 = Board.AddEnemy(100.0f, 300.0f, 0.0f, 0.0f);
    const int32 T2 = Board.AddEnemy(100.0f, 300.0f, 0.0f, 0.0f);
    Sim.SetEnemySegments(H2, {T1, T2}, 90.0f, 15.0f);
    // At 3000 cm/s the head covers 50 a step and needs 4 steps for its last 200, so 12 steps leave
    // room to spare. The segments must go with it without adding leaks of their own.
    Board.Advance(12.0f / 60.0f);
    const TArray<int32>& Through = Board.Events.GotThrough;
    const bool bSegmentsGone = Sim.FindEnemy(T1) == nullptr && Sim.FindEnemy(T2) == nullptr;
    Tally.Check(Through.size() == 1 && Through[0] == H2 && bSegmentsGone,
                FString::Printf("a head through with two segments: %d leak (expected 1, the head's), the segments %s",
                                static_cast<int32>(Through.size()), bSegmentsGone ? "gone with it" : "STILL THERE"));
}

void Lanes(FBwSelfTestTally& Tally)
{
    using namespace BwSimWalkingCasesPrivate;
    // Each part makes its own board, so no enemy, lane or recorded event carries over to the next.
    LanesOnTheFirstBoard(Tally);
    LanesForAChain(Tally);
    LanesForASummon(Tally);
}

// Measures the pace of pack members over timed stretches: with the boss at full speed, with it
// slowed, and after its death. The stranger has no pack flag and serves as the yardstick for an
// unbound enemy.
void Pack(FBwSelfTestTally& Tally)
{
    using namespace BwSimWalkingCasesPrivate;
    FBwSimTestBoard Board;
    FBwSimState& Sim = Board.Sim;
    const int32 Boss = SpawnCounted(Board, 1000000.0f, 100.0f, 1000.0f, true);
    const int32 M1 = SpawnCounted(Board, 1000000.0f, 300.0f, 1200.0f);
    const int32 M2 = SpawnCounted(Board, 1000000.0f, 300.0f, 3000.0f);
    const int32 Stranger = SpawnCounted(Board, 1000000.0f, 300.0f, 5000.0f);
    Sim.SetPack(Boss, 100.0f);
    Sim.SetEnemyPackFlag(M1);
    Sim.SetEnemyPackFlag(M2);

    // Bound to the boss's 100 cm/s, M1 goes from 1200 to 1600, while the stranger at its own 300
    // goes from 5000 to 6200.
    Board.Advance(4.0f);
    const float P1 = ProgressOf(Board, M1);
    const float PX = ProgressOf(Board, Stranger);
    Sim.ApplySlow(Boss, 0.5f, 100.0f, false);
    // One step passes before the starting points are taken, so the 4 s measured next lie wholly
    // under the slow.
    Board.Advance(FBwSimTestBoard::StepSeconds);
    const float Near1 = ProgressOf(Board, M1);
    const float Far2 = ProgressOf(Board, M2);
    Board.Advance(4.0f);
    // M1, about 200 ahead of the boss, is expected to keep the unslowed 100 cm/s and cover 400.
    // M2, about 2000 ahead, drops to the slowed 50 and covers 200.
    const float W1 = ProgressOf(Board, M1) - Near1;
    const float W2 = ProgressOf(Board, M2) - Far2;
    DealHit(Board, Boss, 1000000000.0f, EBwDamageKind::Burn);
    // Taken after the boss's death and before any step, so the next 2 s show only the freed pace:
    // 2 * 300 = 600.
    const float Freed = ProgressOf(Board, M1);
    Board.Advance(2.0f);
    const float W3 = ProgressOf(Board, M1) - Freed;
    // The tolerance of 10 is two steps of walking at 300 cm/s, far less than the gap between any
    // right figure and the pace it is told apart from.
    Tally.Check(BwNear(P1, 1600.0f, 10.0f) && BwNear(PX, 6200.0f, 10.0f) && BwNear(W1, 400.0f, 10.0f) &&
                    BwNear(W2, 200.0f, 10.0f) && BwNear(W3, 600.0f, 10.0f),
                FString::Printf("a boss's pack keeps its pace: in 4 s one of it walks %.0f (400) and a stranger %.0f "
                                "(1200); its boss slowed to half, the near one %.0f (400) and one far ahead %.0f "
                                "(200); its boss dead, %.0f in 2 s (600)",
                                P1 - 1200.0f, PX - 5000.0f, W1, W2, W3));
}
