/*
 * Checks what happens to enemies while a Gourmand holds them: hits from another tower, a Glutton
 * with a swallowed enemy inside, and the list of kinds in the mouth. The enemies stand still, so
 * only the towers and the damage dealt by hand change their state. Outcomes come from the board's
 * recorded events and from looking enemies up by id. An enemy can leave the simulation during a
 * step, so it is looked up again after an Advance instead of keeping the old pointer.
 */
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSimCaseChecks.h"
#include "SelfTests/BwSimCases.h"
#include "SelfTests/BwSimTestBoard.h"
#include "Sim/Eaters/BwMouthKind.h"
#include "Sim/Eaters/BwMouthSlot.h"
#include "Sim/State/BwSimEnemy.h"
#include "Sim/State/BwSimTower.h"
#include "Text/Text.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <algorithm>

namespace BwSimHeldCasesPrivate
{
// An EnemyId of 0 marks a free slot, so the slots in use are counted rather than the array's size
// taken.
int32 HeldCount(const FBwSimTower& Tower)
{
    return static_cast<int32>(std::count_if(Tower.Mouth.begin(), Tower.Mouth.end(),
                                            [](const FBwMouthSlot& Slot) { return Slot.EnemyId != 0; }));
}

// The board's "Test enemy" unless another definition is given.
int32 SpawnStill(FBwSimTestBoard& Board, const float MaxHealth, const float Distance, const bool bGlutton,
                 const bool bBoss = false, UBwEnemyDefinition* const Definition = nullptr)
{
    FBwEnemyStats Stats;
    Stats.MaxHealth = MaxHealth;
    Stats.Speed = 0.0f;
    Stats.bBoss = bBoss;
    // Only the flag is set; the rest of Swallow keeps its defaults.
    Stats.Swallow.bSwallows = bGlutton;
    return Board.Sim.SpawnEnemy(Definition ? Definition : Board.EnemyDefinition.Get(), Stats, Distance,
                                Board.EnemyCount++, nullptr, 0);
}

// A Glutton at 500 that has just swallowed a dying enemy beside it; returns the Glutton, the swallowed one out.
int32 GluttonWithMeal(FBwSimTestBoard& Board, const float MaxHealth, const bool bBoss, int32& OutVictim)
{
    // The Glutton must be on the board before the other enemy dies, because the swallowing happens
    // within ApplyDamage, with no Advance needed. The victim then sits in SwallowedId and is not
    // recorded as killed.
    const int32 Glutton = SpawnStill(Board, MaxHealth, 500.0f, true, bBoss);
    OutVictim = SpawnStill(Board, 10.0f, 520.0f, false);
    Board.Sim.ApplyDamage(OutVictim, 1000000.0f, EBwDamageKind::Hit, 0, false);
    return Glutton;
}

// One chew is 4 s at 50 a second, or 200 health: Gluttons of 100 and 150 die in it, while one of
// 1000 comes out with about 800.
int32 AddChewer(FBwSimTestBoard& Board)
{
    return Board.AddGourmand(1, 4.0f, 50.0f, 12, 500.0f);
}

const FBwSimEnemy* Find(const FBwSimTestBoard& Board, const int32 EnemyId)
{
    return Board.Sim.FindEnemy(EnemyId);
}

// A Gourmand that holds four for a minute and barely chews.
int32 AddHolder(FBwSimTestBoard& Board)
{
    // Even the full 60 s would chew off only about 60 of the 100000 health used with it, so
    // nothing dies and the mouth stays full while it is read.
    return Board.AddGourmand(4, 60.0f, 1.0f, 12, 500.0f);
}

// The tower's mouth list, empty when the tower is gone.
TArray<FBwMouthKind> MouthOf(const FBwSimTestBoard& Board, const int32 TowerId)
{
    TArray<FBwMouthKind> Mouth;
    if (const FBwSimTower* const Tower = Board.Sim.FindTower(TowerId))
    {
        Board.Sim.BuildTowerMouth(*Tower, Mouth);
    }
    return Mouth;
}

// The count of the entry for the kind, -1 without one.
int32 KindCount(const TArray<FBwMouthKind>& Mouth, const UBwEnemyDefinition* const Definition, const bool bBoss)
{
    // Definitions are compared by pointer, so two with equal contents would still be different
    // kinds.
    const auto Kind = std::find_if(Mouth.begin(), Mouth.end(),
                                   [Definition, bBoss](const FBwMouthKind& Each)
                                   { return Each.Definition == Definition && Each.bBoss == bBoss; });
    return Kind == Mouth.end() ? -1 : Kind->Count;
}
} // namespace BwSimHeldCasesPrivate

void HitWhileHeld(FBwSelfTestTally& Tally)
{
    using namespace BwSimHeldCasesPrivate;
    FBwSimTestBoard Board;
    // A chewing rate of 0 means that health lost in the mouth can only come from the shooter.
    Board.AddGourmand(1, 4.0f, 0.0f, 12, 500.0f);
    const int32 Shooter = Board.AddTestTower(500.0f, 60.0f, 0.5f, 800.0f);
    const int32 Enemy = Board.AddEnemy(300.0f, 0.0f, 500.0f, 0.0f);
    Board.Advance(0.2f);
    const FBwSimEnemy* Held = Find(Board, Enemy);
    Tally.Check(Held && Held->bHeld && Held->HolderTowerId != 0 && !Held->bDead && Held->Definition,
                "a Gourmand holds the enemy: hittable, but not walking");
    // Read after the take, so the drop that follows is damage dealt in the mouth and not on the
    // road.
    const float H0 = Board.HealthOf(Enemy);
    Board.Advance(1.0f);
    const float After = Board.HealthOf(Enemy);
    Tally.Check(Find(Board, Enemy) && After >= 0.0f && After < H0 && Board.Events.Killed.empty(),
                FString::Printf("the shooter's hits land on it in the mouth (%.0f health before, %.0f after a second; "
                                "the Gourmand chews nothing here)",
                                H0, After));
    Board.Advance(5.0f);
    Tally.Check(Board.Events.Killed == TArray<int32>{Enemy} && Board.Events.KilledBy == TArray<int32>{Shooter} &&
                    Board.Events.EatCounts[1] == 0,
                FString::Printf("killed in the mouth by the shooter's hits it is the shooter's kill, not an eaten one "
                                "(%d killed, %d eaten)",
                                static_cast<int32>(Board.Events.Killed.size()), Board.Events.EatCounts[1]));
    // The Gourmand was added first, so its id is taken from the front of TowerIds. A missing tower
    // fails the check instead of being dereferenced.
    const FBwSimTower* const Gourmand =
        Board.Sim.TowerIds.empty() ? nullptr : Board.Sim.FindTower(Board.Sim.TowerIds.front());
    Tally.Check(Gourmand && HeldCount(*Gourmand) == 0, "and the slot is free again");
}

// Takes a Glutton with a full belly to its different ends. Being eaten, or finishing its digest,
// releases the swallowed enemy; dying from other damage kills that enemy too.
void EatsGluttons(FBwSelfTestTally& Tally)
{
    using namespace BwSimHeldCasesPrivate;
    {
        FBwSimTestBoard Board;
        int32 V = 0;
        const int32 G = GluttonWithMeal(Board, 100.0f, false, V);
        Tally.Check(Find(Board, G) && Find(Board, G)->SwallowedId == V && Board.Events.Killed.empty(),
                    "(setup) the Glutton swallowed the dying one");
        const int32 T = AddChewer(Board);
        Board.Advance(0.2f);
        const FBwSimEnemy* const Held = Find(Board, G);
        Tally.Check(Board.Events.EatCounts[0] == 1 && Held && Held->bHeld && Held->HolderTowerId == T &&
                        Held->SwallowedId == V && Board.Events.Released.empty(),
                    FString::Printf("a Gourmand takes a Glutton like any enemy (%d taken), and its belly stays full "
                                    "while it chews",
                                    Board.Events.EatCounts[0]));
        // 100 health at 50 a second lasts 2 s, so 2.7 s in all covers the death, and the 4 s hold
        // can't end first.
        Board.Advance(2.5f);
        const FBwSimTestEvents& Events = Board.Events;
        Tally.Check(Events.Killed == TArray<int32>{G} && Events.KilledBy == TArray<int32>{T} &&
                        Events.EatCounts[1] == 1,
                    FString::Printf("the Glutton dies in its mouth and is eaten, a kill for the Gourmand; only it is "
                                    "killed (%d killed)",
                                    static_cast<int32>(Events.Killed.size())));
        // A Released pair names the Glutton first, then the enemy it held.
        Tally.Check(Events.Released == TArray<std::pair<int32, int32>>{{G, V}} && Events.Gone == TArray<int32>{V},
                    "what it held spills (the spit is heard once, for the one it swallowed) and that one is not killed "
                    "with it or paid for");
        Tally.Check(!Find(Board, V) && !Find(Board, G) && Events.GotThrough.empty(),
                    "both are gone from the simulation (the copies are the game mode's to put down), nothing got "
                    "through");
    }
    {
        FBwSimTestBoard Board;
        int32 V = 0;
        const int32 G = GluttonWithMeal(Board, 1000.0f, false, V);
        AddChewer(Board);
        // The hold is over by 4.5 s. Had the digest run on in the mouth, its 1.5 s would have
        // ended long before and Released would not be empty.
        Board.Advance(4.5f);
        const FBwSimEnemy* Glutton = Find(Board, G);
        Tally.Check(Glutton && !Glutton->bHeld && Glutton->SwallowedId == V && Board.Events.Released.empty() &&
                        Board.Events.EatCounts[2] == 1,
                    "spat out alive, a Glutton still holds what it swallowed (its 1.5 s digest was held through the 4 "
                    "s chew): nothing spills");
        // About 0.5 s of digest has run since the spit-out, so 1.6 s more takes it past 1.5 s. The
        // wait must also stay short of a second take, as bHeld has to be false.
        Board.Advance(1.6f);
        Glutton = Find(Board, G);
        const auto& Released = Board.Events.Released;
        Tally.Check(Glutton && !Glutton->bDead && !Glutton->bHeld && Glutton->Definition && Glutton->SwallowedId == 0 &&
                        Released.size() == 1 && Released[0].second == V && Board.Events.Killed.empty(),
                    "and its digest ends as it always did, outside the mouth: it spits its copies, nobody was killed");
    }
    {
        FBwSimTestBoard Board;
        int32 V = 0;
        // 150 health is gone in 3 s, within the hold. The boss is taken under the board's rules as
        // they come.
        const int32 G = GluttonWithMeal(Board, 150.0f, true, V);
        AddChewer(Board);
        Board.Advance(5.0f);
        const auto& Released = Board.Events.Released;
        Tally.Check(Board.Events.Killed == TArray<int32>{G} && Released.size() == 1 && Released[0].first == G,
                    "a boss Glutton eaten spills what it held, as a plain one does");
    }
    FBwSimTestBoard Board;
    int32 V = 0;
    const int32 G = GluttonWithMeal(Board, 100.0f, false, V);
    // This board has no Gourmand, so the burn is the only thing that can kill the Glutton.
    Board.Sim.ApplyDamage(G, 1000000.0f, EBwDamageKind::Burn, 0, false);
    Board.Advance(0.1f);
    Tally.Check(BwHolds(Board.Events.Killed, G) && BwHolds(Board.Events.Killed, V) && Board.Events.Released.empty(),
                "a Glutton killed by anything but a mouth takes what it swallowed with it, and nothing spills");
}

// Fills a mouth and checks that BuildTowerMouth groups what is in it by definition and boss flag,
// with a count for each kind.
void EatsShown(FBwSelfTestTally& Tally)
{
    using namespace BwSimHeldCasesPrivate;
    constexpr float Health = 100000.0f;
    FBwSimTestBoard Board;
    const TStrongObjectPtr<UBwEnemyDefinition> Other(NewObject<UBwEnemyDefinition>());
    Other->DisplayName = FText::FromString("Other enemy");
    const int32 Gourmand = AddHolder(Board);
    for (const float At : {500.0f, 510.0f, 520.0f})
    {
        SpawnStill(Board, Health, At, false);
    }
    SpawnStill(Board, Health, 540.0f, false, false, Other.Get());
    Board.Advance(5.0f);
    TArray<FBwMouthKind> Mouth = MouthOf(Board, Gourmand);
    const FBwSimTower* const Tower = Board.Sim.FindTower(Gourmand);
    // A missing tower gives -1, so it can't be mistaken for an empty mouth.
    const int32 Held = Tower ? HeldCount(*Tower) : -1;
    Tally.Check(Held == 4, FString::Printf("it holds all four: %d", Held));
    const int32 Tests = KindCount(Mouth, Board.EnemyDefinition.Get(), false);
    const int32 Others = KindCount(Mouth, Other.Get(), false);
    Tally.Check(Mouth.size() == 2 && Tests == 3 && Others == 1,
                FString::Printf("three of one kind and one of another make two kinds (%d), counted %d and %d",
                                static_cast<int32>(Mouth.size()), Tests, Others));
    {
        FBwSimTestBoard Bosses;
        const int32 BossHolder = AddHolder(Bosses);
        SpawnStill(Bosses, Health, 500.0f, false);
        // Shares its definition with the enemy before it; only bBoss differs.
        SpawnStill(Bosses, Health, 520.0f, false, true);
        Bosses.Advance(5.0f);
        const int32 Kinds = static_cast<int32>(MouthOf(Bosses, BossHolder).size());
        Tally.Check(Kinds == 2, FString::Printf("a boss and a plain one of a kind are two entries: %d", Kinds));
    }
    const FBwSimTower Empty;
    // Mouth still has its two entries from above, so this also shows that BuildTowerMouth clears
    // the list it is given instead of adding to it.
    Board.Sim.BuildTowerMouth(Empty, Mouth);
    Tally.Check(Mouth.empty(), "an empty mouth is an empty list");
}
