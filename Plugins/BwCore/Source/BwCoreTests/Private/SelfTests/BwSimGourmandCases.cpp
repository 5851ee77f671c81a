/*
 * Puts enemies in front of a Gourmand tower on small simulated boards, steps the simulation, and
 * checks which of them it takes, eats, spits out or leaves alone. Each scenario has its own board;
 * within one board the event counts are running totals, so later checks allow for what earlier
 * ones added. With bEatBosses off, a boss or miniboss is taken only when one chew can finish it.
 * With it on, a bigger one is taken too and may come out alive.
 */
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerSpec.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSimCaseChecks.h"
#include "SelfTests/BwSimCases.h"
#include "SelfTests/BwSimTestBoard.h"
#include "Sim/State/BwSimEnemy.h"
#include "Sim/State/BwSimTower.h"
#include "Text/Text.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

namespace BwSimGourmandCasesPrivate
{
// An enemy standing (or walking) at 500 of the definition given, or of the board's own.
int32 SpawnAt500(FBwSimTestBoard& Board, const float MaxHealth, const bool bBoss, const float Speed = 0.0f,
                 const float Armor = 0.0f, UBwEnemyDefinition* const Definition = nullptr)
{
    FBwEnemyStats Stats;
    Stats.MaxHealth = MaxHealth;
    Stats.Speed = Speed;
    Stats.Armor = Armor;
    Stats.bBoss = bBoss;
    return Board.Sim.SpawnEnemy(Definition ? Definition : Board.EnemyDefinition.Get(), Stats, 500.0f,
                                Board.EnemyCount++, nullptr, 0);
}

// One chew is hold time times rate: 4 s at 50 a second is 200 health, the figure the boss cases
// are sized around.
int32 AddChewer(FBwSimTestBoard& Board, const int32 EatCount = 1)
{
    return Board.AddGourmand(EatCount, 4.0f, 50.0f, 12, 500.0f);
}

// False for an enemy that walks free and also for one that is gone, so a check for "left alone"
// asks FindEnemy as well.
bool IsHeld(const FBwSimTestBoard& Board, const int32 EnemyId)
{
    const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(EnemyId);
    return Enemy && Enemy->bHeld;
}

// An enemy no longer in play gives -1, which fails the checks on progress.
float ProgressOf(const FBwSimTestBoard& Board, const int32 EnemyId)
{
    const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(EnemyId);
    return Enemy ? Enemy->Distance : -1.0f;
}

// Counts takes, not enemies: one that is spat out and taken again adds two.
int32 Taken(const FBwSimTestBoard& Board)
{
    return Board.Events.EatCounts[0];
}

// Counts deaths by chewing. Index 2 of the same array counts those spat out alive.
int32 Eaten(const FBwSimTestBoard& Board)
{
    return Board.Events.EatCounts[1];
}

// The strong pointer keeps the object from garbage collection. Spawning gets only the raw pointer,
// so callers hold the result in a local declared before their boards.
TStrongObjectPtr<UBwEnemyDefinition> MakeMiniboss()
{
    TStrongObjectPtr<UBwEnemyDefinition> Miniboss(NewObject<UBwEnemyDefinition>());
    Miniboss->DisplayName = FText::FromString("Test miniboss");
    Miniboss->bMiniboss = true;
    return Miniboss;
}

// Called before the first Advance, so the tower never chooses under the other setting. Cases that
// skip it rely on bosses being eaten by default.
void BossesOff(FBwSimTestBoard& Board)
{
    Board.Rules->bEatBosses = false;
}
} // namespace BwSimGourmandCasesPrivate

// Offers a Gourmand with one slot two still enemies, 20 behind and 20 ahead of 500, and returns 1
// if it took the one ahead or -1 for the one behind. Neither or both held gives 0, which the
// caller accepts for no mode.
int32 MeasureEatTarget(const EBwTargetingMode Mode, int32& OutAheadId, int32& OutBehindId, bool& bOutPicksTargets)
{
    using namespace BwSimGourmandCasesPrivate;
    FBwSimTestBoard Board;
    // At 10 a second the 0.2 s below costs about 2 of 1000 health, so the enemy taken can't die
    // and free the slot before it is read.
    const int32 Gourmand = Board.AddGourmand(1, 4.0f, 10.0f, 12, 500.0f);
    Board.Sim.SetTowerTargeting(Gourmand, Mode);
    OutBehindId = Board.AddEnemy(1000.0f, 0.0f, 480.0f, 0.0f);
    OutAheadId = Board.AddEnemy(1000.0f, 0.0f, 520.0f, 0.0f);
    const FBwSimTower* const Tower = Board.Sim.FindTower(Gourmand);
    bOutPicksTargets =
        Tower && (Tower->Spec.Delivery == EBwDelivery::Projectile || Tower->Spec.HasTrait(EBwTrait::Eat));
    Board.Advance(0.2f);
    const bool bAhead = IsHeld(Board, OutAheadId);
    const bool bBehind = IsHeld(Board, OutBehindId);
    return bAhead && !bBehind ? 1 : (bBehind && !bAhead ? -1 : 0);
}

void EatsByTargeting(FBwSelfTestTally& Tally)
{
    int32 Ahead = 0;
    int32 Behind = 0;
    bool bPicks = false;
    const bool bFirst = MeasureEatTarget(EBwTargetingMode::First, Ahead, Behind, bPicks) == 1;
    const bool bLast = MeasureEatTarget(EBwTargetingMode::Last, Ahead, Behind, bPicks) == -1;
    const auto Word = [](const bool bYes) { return bYes ? "yes" : "NO"; };
    Tally.Check(
        bFirst && bLast && bPicks,
        FString::Printf("a Gourmand takes the enemy its targeting prefers: First holds the one ahead (%s), Last "
                        "the one behind (%s); it counts as picking targets (%s)",
                        Word(bFirst), Word(bLast), Word(bPicks)));
}

void EatsNotBosses(FBwSelfTestTally& Tally)
{
    using namespace BwSimGourmandCasesPrivate;
    FBwSimTestBoard Board;
    BossesOff(Board);
    AddChewer(Board);
    const int32 Boss = SpawnAt500(Board, 1000.0f, true);
    Board.Advance(1.0f);
    Tally.Check(Taken(Board) == 0 && Board.Sim.FindEnemy(Boss) && !IsHeld(Board, Boss),
                "a boss a chew can't finish is left alone");
    // Removes the boss with exactly its full health, untouched so far, so the next enemy has the
    // tower to itself.
    Board.Sim.ApplyDamage(Boss, 1000.0f, EBwDamageKind::Hit, 0, false);
    Board.Advance(0.1f);
    // Armour 10 halves the chewing to about 25 a second, so 60 health lasts roughly 2.4 s: alive
    // at 1.5 s, eaten by 3 s, and inside the 4 s hold.
    const int32 Armoured = Board.AddEnemy(60.0f, 0.0f, 500.0f, 10.0f);
    Board.Advance(1.5f);
    Tally.Check(Board.Sim.FindEnemy(Armoured) && Eaten(Board) == 0,
                "an armoured enemy is still alive after 1.5 s (half the chew gets through)");
    Board.Advance(1.5f);
    Tally.Check(Eaten(Board) == 1, "and eaten by 3 s");
}

void EatsBigOnes(FBwSelfTestTally& Tally)
{
    using namespace BwSimGourmandCasesPrivate;
    const TStrongObjectPtr<UBwEnemyDefinition> Miniboss = MakeMiniboss();
    {
        FBwSimTestBoard Board;
        BossesOff(Board);
        AddChewer(Board);
        const int32 Boss = SpawnAt500(Board, 150.0f, true);
        Board.Advance(5.0f);
        Tally.Check(Taken(Board) == 1 && Eaten(Board) == 1 && Board.Events.Killed == TArray<int32>{Boss},
                    FString::Printf("a boss within one chew (150 of 200) is taken and eaten: %d taken, %d eaten",
                                    Taken(Board), Eaten(Board)));
    }
    {
        FBwSimTestBoard Board;
        BossesOff(Board);
        AddChewer(Board);
        const int32 Boss = SpawnAt500(Board, 250.0f, true);
        Board.Advance(8.0f);
        Tally.Check(Taken(Board) == 0 && Board.Sim.FindEnemy(Boss) && Board.HealthOf(Boss) == 250.0f &&
                        !IsHeld(Board, Boss),
                    FString::Printf("a boss past one chew (250 of 200) is never taken, so never held for a stun: %d "
                                    "taken",
                                    Taken(Board)));
        // Current health decides, not the maximum: 250 less 100 leaves 150, which fits into 200.
        // An enemy passed over before is considered again.
        Board.Sim.ApplyDamage(Boss, 100.0f, EBwDamageKind::Hit, 0, false);
        Board.Advance(5.0f);
        Tally.Check(Eaten(Board) == 1, "worn down to 150 by other towers, it is eaten");
    }
    {
        FBwSimTestBoard Board;
        BossesOff(Board);
        AddChewer(Board);
        // bBoss is false here; the definition's bMiniboss alone brings the same limit into play.
        const int32 Small = SpawnAt500(Board, 150.0f, false, 0.0f, 0.0f, Miniboss.Get());
        Board.Advance(5.0f);
        Tally.Check(Eaten(Board) == 1 && Board.Events.Killed == TArray<int32>{Small},
                    "a miniboss within one chew is eaten the same");
        const int32 Big = SpawnAt500(Board, 900.0f, false, 0.0f, 0.0f, Miniboss.Get());
        Board.Advance(8.0f);
        Tally.Check(Taken(Board) == 1 && Board.Sim.FindEnemy(Big) && !IsHeld(Board, Big),
                    "and one past a chew is left alone");
    }
    {
        FBwSimTestBoard Board;
        BossesOff(Board);
        AddChewer(Board);
        SpawnAt500(Board, 150.0f, true, 0.0f, 10.0f);
        Board.Advance(5.0f);
        Tally.Check(Taken(Board) == 0, "an armoured boss takes half the chew (100 of 150 needed): left alone");
    }
    {
        FBwSimTestBoard Board;
        BossesOff(Board);
        Board.Rules->EatBossHealthShare = 0.0f;
        AddChewer(Board);
        // Such a boss would last only 0.2 s of chewing, so nothing but the share of 0 keeps the
        // tower off it.
        SpawnAt500(Board, 10.0f, true);
        Board.Advance(5.0f);
        Tally.Check(Taken(Board) == 0, "a share of 0 leaves bosses alone, as before");
    }
    FBwSimTestBoard Board;
    BossesOff(Board);
    // The limit becomes 0.5 x 200 = 100 health, which puts 150 outside and 90 inside.
    Board.Rules->EatBossHealthShare = 0.5f;
    AddChewer(Board);
    SpawnAt500(Board, 150.0f, true);
    Board.Advance(1.0f);
    Tally.Check(Taken(Board) == 0, "a share of half asks for room to spare: 150 is past half of 200");
    SpawnAt500(Board, 90.0f, true);
    Board.Advance(5.0f);
    Tally.Check(Eaten(Board) == 1, "and 90 is within it");
}

// Follows one boss through take, hold, spit-out, immunity and second take, then covers a death in
// the mouth, a miniboss, a second slot and the switch turned off.
void EatsBossesLikeBulky(FBwSelfTestTally& Tally)
{
    using namespace BwSimGourmandCasesPrivate;
    const TStrongObjectPtr<UBwEnemyDefinition> Miniboss = MakeMiniboss();
    {
        FBwSimTestBoard Board;
        AddChewer(Board);
        const int32 Boss = SpawnAt500(Board, 1000.0f, true, 100.0f);
        Board.Advance(0.2f);
        const float P0 = ProgressOf(Board, Boss);
        Tally.Check(Taken(Board) == 1 && IsHeld(Board, Boss) && !BwHolds(Board.Sim.WalkingIds, Boss),
                    FString::Printf("a boss far past one chew (1000 of 200) is taken off the road all the same: %d "
                                    "taken",
                                    Taken(Board)));
        // Walking at 100, the boss would be some 180 further on by the end of this; the check
        // allows 0.5.
        Board.Advance(1.8f);
        const float Held = Board.HealthOf(Boss);
        Tally.Check(IsHeld(Board, Boss) && Held > 860.0f && Held < 920.0f && BwNear(ProgressOf(Board, Boss), P0, 0.5),
                    FString::Printf("held, it is chewed at the usual rate (%.0f of 1000 left after 2 s at 50 a second) "
                                    "and does not walk on",
                                    Held));
        // At 4.5 s in all the 4 s hold is just over: 1000 less one chew of 200 leaves about 800.
        Board.Advance(2.5f);
        const float Spat = Board.HealthOf(Boss);
        Tally.Check(Board.Sim.FindEnemy(Boss) && !IsHeld(Board, Boss) && Spat > 750.0f && Spat < 820.0f &&
                        Board.Events.EatCounts[2] == 1 && BwHolds(Board.Sim.WalkingIds, Boss) && Eaten(Board) == 0,
                    FString::Printf(
                        "after the hold it is spat out alive, back in the walk order (%.0f left), not eaten", Spat));
        // The two waits bracket the immunity: about 2 s after the spit-out it still protects,
        // about 4 s after it no longer does.
        Board.Advance(1.5f);
        Tally.Check(Taken(Board) == 1 && ProgressOf(Board, Boss) > P0,
                    "it walks on and is not taken again at once (the spit-out immunity), so there is no loop");
        Board.Advance(2.0f);
        Tally.Check(Taken(Board) == 2,
                    FString::Printf("and is taken again once the immunity has run out (%d taken)", Taken(Board)));
    }
    {
        FBwSimTestBoard Board;
        AddChewer(Board);
        const int32 Boss = SpawnAt500(Board, 150.0f, true, 100.0f);
        Board.Advance(5.0f);
        Tally.Check(Eaten(Board) == 1 && Board.Events.Killed == TArray<int32>{Boss},
                    "one that dies in its mouth is eaten, a kill like any other (bounty, score, credit)");
    }
    {
        FBwSimTestBoard Board;
        AddChewer(Board);
        const int32 Small = SpawnAt500(Board, 900.0f, false, 100.0f, 0.0f, Miniboss.Get());
        Board.Advance(0.5f);
        Tally.Check(Taken(Board) == 1 && IsHeld(Board, Small), "a miniboss is taken the same way");
    }
    {
        FBwSimTestBoard Board;
        // The boss keeps one slot for the full 3 s, losing only about 150 of 1000. The other slot
        // works through three enemies of 10 health at about 0.2 s each.
        AddChewer(Board, 2);
        SpawnAt500(Board, 1000.0f, true, 100.0f);
        for (const float At : {520.0f, 540.0f, 560.0f})
        {
            Board.AddEnemy(10.0f, 0.0f, At, 0.0f);
        }
        Board.Advance(3.0f);
        Tally.Check(Eaten(Board) == 3,
                    FString::Printf("holding a boss in one slot leaves the other free for the small ones (%d eaten)",
                                    Eaten(Board)));
    }
    FBwSimTestBoard Board;
    BossesOff(Board);
    AddChewer(Board);
    SpawnAt500(Board, 1000.0f, true, 100.0f);
    Board.Advance(1.0f);
    Tally.Check(Taken(Board) == 0, "with the switch off a boss past one chew is left alone, as before");
}
