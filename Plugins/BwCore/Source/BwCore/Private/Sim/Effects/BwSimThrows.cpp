/*
 * Finds which enemies a thrown weapon's loop passes and ranks them by how far round it passes
 * them, and records the strains left on enemies, two at most on each. The throw search narrows the
 * field with a circle round the thrower before testing the loop leg by leg.
 */
#include "Rules/BwGameRules.h"
#include "Sim/Effects/BwSimEffects.h"
#include "Sim/State/BwCombatScratch.h"
#include "Sim/State/BwLookups.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Towers/BwRankedEnemySort.h"

#include <algorithm>

// The loops of thrown weapons and the strains that piercing shots leave on their survivors.

namespace BwSimThrowsPrivate
{
constexpr size_t MaxStrains = 2;
} // namespace BwSimThrowsPrivate

void FindEnemiesOnThrowPath(FBwSimState& State, const FBwThrowPath& Path, const TArray<int32>* const ExcludeIds,
                            const int32 Limit, TArray<int32>& OutIds)
{
    using namespace BwSimThrowsPrivate;
    OutIds.clear();
    if (Limit < 1)
    {
        return;
    }
    const float HitRadius = BwGetRulesOrDefaults(State.Rules).BoomerangHitRadius;
    FBwCombatScratch& Scratch = BwCombatScratchOf(State);
    FBwBorrowedIds Candidates(Scratch.Ids);
    // The loop is no wider than long, so none of it lies further than Length from Origin. With a
    // length of 600, a hit radius of 40 and a largest enemy radius of 60, no enemy beyond 700 can
    // be touched.
    State.FindEnemiesInRadius(Path.Origin, HitRadius + Path.Length + State.MaxEnemyRadius, *Candidates);
    FBwBorrowedRanked Passed(Scratch.Ranked);
    for (const int32 EnemyId : *Candidates)
    {
        if (BwIsExcluded(ExcludeIds, EnemyId) || !State.IsEnemyHittable(EnemyId))
        {
            continue;
        }
        // Never null here: IsEnemyHittable has already found the enemy.
        const FBwSimEnemy& Enemy = *State.FindEnemy(EnemyId);
        const float Fraction = Path.FindPassFraction(Enemy.Location, Enemy.GetRadius() + HitRadius);
        // A share of 0 is a pass right at the thrower; only the -1 of a miss is left out.
        if (Fraction >= 0.0f)
        {
            Passed->push_back({EnemyId, static_cast<double>(Fraction)});
        }
    }
    BwSortByRank(*Passed);
    const size_t Count = std::min(Passed->size(), static_cast<size_t>(Limit));
    for (size_t Index = 0; Index < Count; ++Index)
    {
        OutIds.push_back((*Passed)[Index].EnemyId);
    }
}

bool FBwSimState::IsEnemyHittable(const int32 EnemyId) const
{
    const FBwSimEnemy* const Enemy = FindEnemy(EnemyId);
    return Enemy && IsEnemyHittable(*Enemy);
}

void AddStrain(FBwSimState& State, const int32 EnemyId, const float Amount, const int32 TowerId)
{
    FBwSimEnemy* const Enemy = State.FindEnemy(EnemyId);
    if (!Enemy || !Enemy->IsAlive() || !(Amount > 0.0f))
    {
        return;
    }
    const FBwStrain Strain{Amount, Amount, TowerId};
    Enemy->StatusFlags |= BwStatusBit::Strain;
    TArray<FBwStrain>& Strains = Enemy->Strains;
    // At the cap the new strain replaces the one with the least remaining, even if it is smaller
    // itself: with 30 and 12 left, a new strain of 5 leaves 30 and 5. The cap must stay at least
    // 1, or an empty list would be searched for its minimum.
    if (Strains.size() >= BwSimThrowsPrivate::MaxStrains)
    {
        *std::min_element(Strains.begin(), Strains.end(),
                          [](const FBwStrain& A, const FBwStrain& B) { return A.Remaining < B.Remaining; }) = Strain;
        return;
    }
    Strains.push_back(Strain);
}
