/*
 * Follows an enemy through a Gourmand's mouth: taken off the road, chewed, then either killed
 * there or spat out and left alone for a while. Each case builds its own board, advances it to
 * chosen moments and reads the enemy, the walk order and the event counts. In EatCounts index 0 is
 * taken, 1 eaten and 2 spat out, and the counts add up over the whole run.
 */
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSimCaseChecks.h"
#include "SelfTests/BwSimCases.h"
#include "SelfTests/BwSimTestBoard.h"
#include "Sim/State/BwSimEnemy.h"

namespace BwSimEatingCasesPrivate
{
// Also false for an enemy that is gone, so a case that expects one released alive checks FindEnemy
// as well.
bool IsHeld(const FBwSimTestBoard& Board, const int32 EnemyId)
{
    const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(EnemyId);
    return Enemy && Enemy->bHeld;
}
} // namespace BwSimEatingCasesPrivate

void Eaten(FBwSelfTestTally& Tally)
{
    using namespace BwSimEatingCasesPrivate;
    FBwSimTestBoard Board;
    const int32 Gourmand = Board.AddGourmand(1, 4.0f, 50.0f, 12, 500.0f);
    const int32 Enemy = Board.AddEnemy(100.0f, 0.0f, 500.0f, 0.0f);
    Board.Advance(0.2f);
    const FBwSimTestEvents& Events = Board.Events;
    Tally.Check(IsHeld(Board, Enemy) && Events.EatCounts[0] == 1 && Board.Sim.WalkingIds.empty(),
                "an enemy in range is taken off the road into its slot (out of the walk order)");
    const float Health = Board.HealthOf(Enemy);
    Tally.Check(Board.Sim.FindEnemy(Enemy) && Health > 80.0f && Health < 100.0f,
                FString::Printf("it chews as it holds: %.1f of 100 health left after 0.2 s at 50 a second", Health));
    // At 50 a second, 100 health lasts about 2 s. By 2.2 s the enemy is dead, well before the 4 s
    // hold could return it.
    Board.Advance(2.0f);
    Tally.Check(Events.Killed == TArray<int32>{Enemy} && Events.KilledBy == TArray<int32>{Gourmand} &&
                    Events.EatCounts[1] == 1 && Events.Returned.empty(),
                FString::Printf("one that dies in its mouth is eaten, and counts as killed for the Gourmand (%d "
                                "killed, %d eaten)",
                                static_cast<int32>(Events.Killed.size()), Events.EatCounts[1]));
}

void EatsAtATime(FBwSelfTestTally& Tally)
{
    using namespace BwSimEatingCasesPrivate;
    FBwSimTestBoard Board;
    Board.AddGourmand(2, 4.0f, 10.0f, 12, 500.0f);
    TArray<int32> Enemies;
    for (const float At : {480.0f, 500.0f, 520.0f})
    {
        Enemies.push_back(Board.AddEnemy(1000.0f, 0.0f, At, 0.0f));
    }
    // 0.2 s at 10 a second costs about 2 of 1000 health, so no death frees a slot for the third
    // enemy.
    Board.Advance(0.2f);
    const int32 Held = static_cast<int32>(
        std::count_if(Enemies.begin(), Enemies.end(), [&Board](const int32 Id) { return IsHeld(Board, Id); }));
    Tally.Check(Held == 2 && Board.Events.EatCounts[0] == 2,
                FString::Printf("with two slots it holds two (%d taken)", Board.Events.EatCounts[0]));
}

void SpatOut(FBwSelfTestTally& Tally)
{
    using namespace BwSimEatingCasesPrivate;
    FBwSimTestBoard Board;
    Board.AddGourmand(1, 4.0f, 50.0f, 12, 500.0f);
    const int32 Enemy = Board.AddEnemy(1000.0f, 0.0f, 500.0f, 0.0f);
    Board.Advance(4.5f);
    const float Health = Board.HealthOf(Enemy);
    const int32* const Counts = Board.Events.EatCounts;
    // 4 s at 50 a second takes about 200, which leaves some 800.
    Tally.Check(Board.Sim.FindEnemy(Enemy) && !IsHeld(Board, Enemy) && Health > 700.0f && Health < 1000.0f &&
                    Counts[2] == 1 && BwHolds(Board.Sim.WalkingIds, Enemy),
                FString::Printf("after its 4 s it is spat out alive (%.0f of 1000 health left), back in the walk "
                                "order",
                                Health));
    Tally.Check(Counts[0] == 1, "it isn't taken again at once");
    // Counts points at the live counters, so it shows the new take. A second hold begun after 4.5
    // s outlasts 7.5 s, which leaves no room for a third.
    Board.Advance(3.0f);
    Tally.Check(Counts[0] == 2, FString::Printf("and is, once the immunity has run out (%d taken)", Counts[0]));
}
