/*
 * Carries one swallow on to further enemies while the eater's mouth has room. SwallowWithTraits
 * does the first swallow, into the mouth or a summon's hold, then hands the same crit to splash,
 * chain and pierce in that order, so an earlier one can use up the room of a later one. They share
 * the caller's Visited list, which keeps an enemy from being taken twice. Enemies are looked up by
 * id again before each further swallow, because the one before may have killed some.
 */
#include "Math/MathUtility.h"
#include "Rules/BwGameRules.h"
#include "Sim/Eaters/BwSimEaters.h"
#include "Sim/Hits/BwCombatRules.h"
#include "Sim/State/BwCombatScratch.h"
#include "Sim/State/BwEnemiesAlongLine.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Summons/BwSimSummons.h"
#include "Sim/Towers/BwRankedEnemySort.h"
#include "Sim/Towers/BwSimTowers.h"

#include <algorithm>
#include <cmath>

// The eater ropes: an eater's Pierce, Splash and Chain carry one swallow on to further enemies.

namespace BwSimEaterRopesPrivate
{
// A chain jump gives up after this many candidates that could not be eaten.
constexpr int32 MaxChainSearches = 16;

bool IsOpenMeal(const FBwSimState& Sim, const FBwSimEnemy& Enemy, const FBwTowerStats& Stats,
                const TArray<int32>& Visited)
{
    return Enemy.IsAlive() && std::find(Visited.begin(), Visited.end(), Enemy.Id) == Visited.end() &&
           CanEat(Sim, Enemy, Stats);
}

// Swallow does not check for room, so each rope asks here before every swallow. The int64
// comparison makes a negative capacity count as full: with -1, an empty mouth gives 0 >= -1, while
// an unsigned cast would turn -1 into a huge limit.
bool IsMouthFull(const FBwSimState& Sim, const FBwSimTower& Tower, const FBwTowerStats& Stats)
{
    return static_cast<int64>(Tower.Mouth.size()) >= static_cast<int64>(ApplyFeast(Sim, Tower, Stats));
}

// The walking enemies on the line from the origin through the first one, ranked by their distance along it.
void GatherPierceLine(FBwSimState& Sim, FBwSimTower& Tower, const FBwSimEnemy& First, const FVector& Origin,
                      const FBwTowerStats& Stats, const TArray<int32>& Visited, TArray<FBwRankedEnemy>& OutLine)
{
    FVector Direction = First.Location - Origin;
    Direction.Z = 0.0;
    const double Length = Direction.Size2D();
    // An enemy standing right on the origin gives length 0; the line then points along +X instead
    // of dividing by zero.
    Direction = Length > 0.0 ? Direction / Length : FVector(1.0, 0.0, 0.0);
    const double Reach = static_cast<double>(Sim.GetTowerRange(Tower));
    const double HalfWidth = static_cast<double>(Stats.PierceWidth) * 0.5;
    const FBwLineStrip Strip{Origin, Direction, Reach, HalfWidth, EBwLineStart::AtOrigin};
    // First is not in Visited yet when the line is gathered, so it has to be left out by its id.
    BwFindEnemiesAlongLine(
        Sim, Strip, {Sim.WalkingIds},
        [&](const FBwSimEnemy& Enemy) { return Enemy.Id != First.Id && IsOpenMeal(Sim, Enemy, Stats, Visited); },
        OutLine);
}

// Ranks the enemies around First by squared distance, which orders them as the distance would,
// then swallows in that order until the mouth is full. Whether one can be eaten is asked only at
// its turn, since earlier swallows can change the answer.
void RopeSplash(FBwSimState& Sim, FBwSimTower& Tower, const FBwSimEnemy& First, const FBwTowerStats& Stats,
                const bool bCrit, TArray<int32>& Visited)
{
    FBwBorrowedIds Around(BwCombatScratchOf(Sim).Ids);
    Sim.FindEnemiesInRadius(First.Location, Stats.SplashRadius, *Around);
    FBwBorrowedRanked Near(BwCombatScratchOf(Sim).Ranked);
    for (const int32 EnemyId : *Around)
    {
        const FBwSimEnemy* const Enemy = Sim.FindEnemy(EnemyId);
        if (Enemy && Enemy->IsAlive())
        {
            Near->push_back({EnemyId, FVector::DistSquared2D(Enemy->Location, First.Location)});
        }
    }
    BwSortByRank(*Near);
    for (const FBwRankedEnemy& Entry : *Near)
    {
        if (IsMouthFull(Sim, Tower, Stats))
        {
            return;
        }
        FBwSimEnemy* const Enemy = Sim.FindEnemy(Entry.EnemyId);
        if (Enemy && IsOpenMeal(Sim, *Enemy, Stats, Visited))
        {
            Swallow(Sim, Tower, *Enemy, Stats, bCrit, 0);
            Visited.push_back(Entry.EnemyId);
        }
    }
}

// The next enemy a chain jump can swallow from the point, or null when the chain ends.
FBwSimEnemy* FindChainMeal(FBwSimState& Sim, const FVector& From, const float Radius, const FBwTowerStats& Stats,
                           const TArray<int32>& Visited)
{
    FBwBorrowedIds Skipped(BwCombatScratchOf(Sim).Ids);
    // A copy, so that enemies passed over in this jump stay out of Visited: the next jump may try
    // them again from another point, and StepEater, which passes its own exclusion list as
    // Visited, does not lose them.
    Skipped->assign(Visited.begin(), Visited.end());
    for (int32 Search = 0; Search < MaxChainSearches; ++Search)
    {
        const int32 EnemyId = FindNearestEnemy(Sim, From, Radius, &*Skipped);
        FBwSimEnemy* const Enemy = EnemyId != 0 ? Sim.FindEnemy(EnemyId) : nullptr;
        if (!Enemy)
        {
            return nullptr;
        }
        if (Enemy->IsAlive() && CanEat(Sim, *Enemy, Stats))
        {
            return Enemy;
        }
        Skipped->push_back(EnemyId);
    }
    return nullptr;
}

void RopeChain(FBwSimState& Sim, FBwSimTower& Tower, const FBwSimEnemy& First, const FBwTowerStats& Stats,
               const bool bCrit, TArray<int32>& Visited)
{
    const float Amp = First.bDead ? 1.0f : First.GetPoisonAmp(Sim.Settings.StatusCurve);
    // The poison factor scales the jumps of the stats and the range, but not a crit's extra jumps.
    // With ChainJumps 3, Amp 1.25 and 1 extra jump, 3.75 rounds to 4 and the total is 5.
    const int32 Jumps = (bCrit ? BwGetCritVariants(Sim.Rules).ChainExtraJumps : 0) +
                        FMath::RoundToInt32(static_cast<float>(Stats.ChainJumps) * Amp);
    const float Radius = Stats.ChainRange * Amp;
    FVector From = First.Location;
    for (int32 Jump = 0; Jump < Jumps; ++Jump)
    {
        if (IsMouthFull(Sim, Tower, Stats))
        {
            return;
        }
        FBwSimEnemy* const Enemy = FindChainMeal(Sim, From, Radius, Stats, Visited);
        if (!Enemy)
        {
            return;
        }
        From = Enemy->Location;
        Swallow(Sim, Tower, *Enemy, Stats, bCrit, 0);
        Visited.push_back(Enemy->Id);
    }
}

void RopePierce(FBwSimState& Sim, FBwSimTower& Tower, const TArray<FBwRankedEnemy>& Line, const FBwTowerStats& Stats,
                const bool bCrit, TArray<int32>& Visited)
{
    // First already used one of PierceCount: with 4 and a line of 10, three entries are tried. An
    // entry that can no longer be eaten still uses up its place.
    const size_t Count = std::min(Line.size(), static_cast<size_t>(FMath::Max(Stats.PierceCount - 1, 0)));
    for (size_t Index = 0; Index < Count; ++Index)
    {
        if (IsMouthFull(Sim, Tower, Stats))
        {
            return;
        }
        FBwSimEnemy* const Enemy = Sim.FindEnemy(Line[Index].EnemyId);
        if (Enemy && IsOpenMeal(Sim, *Enemy, Stats, Visited))
        {
            Swallow(Sim, Tower, *Enemy, Stats, bCrit, 0);
            Visited.push_back(Enemy->Id);
        }
    }
}
} // namespace BwSimEaterRopesPrivate

void SwallowWithTraits(FBwSimState& State, FBwSimTower& Tower, FBwSimEnemy& Enemy, const FBwTowerStats& Stats,
                       TArray<int32>& Visited, const int32 SummonId)
{
    using namespace BwSimEaterRopesPrivate;
    const bool bCrit = BwStartTake(Tower, Stats);
    const FBwSimSummon* const Summon = BwFindSimSummon(State, SummonId);
    const FVector Origin = Summon ? Summon->Location : Tower.Location;
    const FBwTowerSpec& Spec = Tower.Spec;

    // The line is taken before the first swallow, from where the enemies stand now.
    FBwBorrowedRanked Line(BwCombatScratchOf(State).Ranked);
    // Decided once, so that RopePierce below runs exactly when the line was gathered.
    const bool bPierce = State.Rules && Spec.HasTrait(EBwTrait::Pierce) && Stats.PierceCount > 1;
    if (bPierce)
    {
        GatherPierceLine(State, Tower, Enemy, Origin, Stats, Visited, *Line);
    }

    Swallow(State, Tower, Enemy, Stats, bCrit, SummonId);
    // Listed even when nothing went into the mouth, for instance because the bite killed it, so
    // that neither the ropes nor the caller's next pick goes back to it.
    Visited.push_back(Enemy.Id);
    AddEaterRamp(State, Tower, Stats, bCrit);

    if (Spec.HasTrait(EBwTrait::Splash) && Stats.SplashRadius > 0.0f)
    {
        RopeSplash(State, Tower, Enemy, Stats, bCrit, Visited);
    }
    if (Spec.HasTrait(EBwTrait::Chain) && Stats.ChainJumps > 0)
    {
        RopeChain(State, Tower, Enemy, Stats, bCrit, Visited);
    }
    if (bPierce)
    {
        RopePierce(State, Tower, *Line, Stats, bCrit, Visited);
    }
}
