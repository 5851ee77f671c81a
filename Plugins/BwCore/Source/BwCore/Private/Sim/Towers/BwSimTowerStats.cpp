/*
 * Answers what a tower can do right now: its stats, working fusions, aura reach, beam cover and
 * feast count. Costly results are kept and reused until their keys change: stats and fusions in
 * the tower record, the tower list in the state's context. Code that changes a spec or the set of
 * towers must therefore move those keys, as UpdateTower does with SpecRevision, CachedTier and
 * TowerVersion. Fusion checks first compare trait bits against a table built once, and ask
 * FusionWorks only when the bits fit.
 */
#include "Sim/State/BwSimState.h"

#include "Math/MathUtility.h"
#include "Rules/BwGameRules.h"
#include "Sim/Fusions/BwFindFusions.h"
#include "Sim/Towers/BwSimTowers.h"
#include "Sim/Towers/BwTowerSpeed.h"
#include "TowerNumbers/BwFusionTable.h"
#include "TowerNumbers/BwTowerStatLayers.h"

#include <array>
#include <span>

namespace BwSimTowerStatsPrivate
{
FVector Flattened(const FVector& Point)
{
    return FVector(Point.X, Point.Y, 0.0);
}

// Fills the context's tower list in the order of the state's ids and keys it to the version and rules. Apart from
// GetTowerContext, which asks on every aura and range look-up and rarely finds the list stale.
void ListTowers(const FBwSimState& State, FBwTowerContext& Context)
{
    Context.Towers.clear();
    for (const int32 TowerId : State.TowerIds)
    {
        Context.Towers.push_back(State.FindTower(TowerId));
    }
    Context.BuiltAtVersion = State.TowerVersion;
    Context.Rules = State.Rules;
}

// No trait has this bit, so that no tower's mask holds what a byte past the table needs.
constexpr uint32 NoRow = 1u << 31;
static_assert(static_cast<uint32>(EBwTrait::Boomerang) < 31, "a trait's bit is never NoRow's");

// The bits of the traits each row of the fusion table needs, by the id's low byte (as BwFusionRow indexes), NoRow
// past the table: made once, as the table is, since the attacks ask for every shot.
const std::array<uint32, 256>& NeededTraitsByRow()
{
    static const std::array<uint32, 256> Needed = []
    {
        std::array<uint32, 256> ByRow;
        ByRow.fill(NoRow);
        const std::span<const FBwFusionRow> Table = BwFusionTable();
        // An id picks its row by the low byte, so rows from 256 on could not be reached and are
        // left out.
        for (size_t Index = 0; Index < Table.size() && Index < ByRow.size(); ++Index)
        {
            const FBwFusionRow& Row = Table[Index];
            uint32 Bits = BwTraitBit(Row.TraitA) | BwTraitBit(Row.TraitB);
            // The third and fourth traits count only when the row has them. If the bits come to 4
            // and 32, the need is 36: a tower mask of 37 holds it, a mask of 5 does not.
            Bits |= Row.bHasTraitC ? BwTraitBit(Row.TraitC) : 0u;
            Bits |= Row.bHasTraitD ? BwTraitBit(Row.TraitD) : 0u;
            ByRow[Index] = Bits;
        }
        return ByRow;
    }();
    return Needed;
}
} // namespace BwSimTowerStatsPrivate

// ---- The tower record

const FBwTowerStats& FBwSimTower::RefreshStats(const UBwGameRules* InRules) const
{
    // Static, because the caller gets a reference that must outlive this call. This path leaves
    // the cached stats and their keys as they were.
    static const FBwTowerStats DefaultStats;
    if (Spec.Traits.empty())
    {
        CachedTraitMask = 0;
        return DefaultStats;
    }
    // Overwrites the stats in place, so a reference from an earlier call shows the new numbers.
    // Training is not among the keys stored below; whoever changes it has to reset CachedTier.
    CachedStats = BwGetTrainedTowerStats(Spec, Tier, MasteryRank, InRules, &Training);
    CachedTraitMask = Spec.GetTraitMask();
    CachedTier = Tier;
    CachedMasteryRank = MasteryRank;
    CachedRules = InRules;
    return CachedStats;
}

const FBwFusionRows& FBwSimTower::RefreshFusions(const UBwGameRules* InRules) const
{
    FusionsCache = BwFindFusions(Spec, InRules);
    FusionsSpecRevision = SpecRevision;
    FusionsRules = InRules;
    return FusionsCache;
}

bool TowerFusionWorks(const FBwSimTower& Tower, const int32 FusionId, const UBwGameRules* const Rules)
{
    // The mask keeps the index within the 256 entries for any id, even a negative one. FusionWorks
    // still gets the whole id.
    const uint32 Needed = BwSimTowerStatsPrivate::NeededTraitsByRow()[static_cast<size_t>(FusionId & 0xff)];
    if (Needed == BwSimTowerStatsPrivate::NoRow)
    {
        return false;
    }
    return (Tower.GetTraitMask(Rules) & Needed) == Needed && FusionWorks(Tower.Spec, FusionId, Rules);
}

uint32 TowerFusionsWork(const FBwSimTower& Tower, const std::span<const int32> FusionIds,
                        const UBwGameRules* const Rules)
{
    const std::array<uint32, 256>& NeededByRow = BwSimTowerStatsPrivate::NeededTraitsByRow();
    const uint32 Traits = Tower.GetTraitMask(Rules);
    uint32 Works = 0;
    // Stops at 32 because the answer has 32 bits and a wider shift would be undefined. Later ids
    // get no bit.
    for (size_t Index = 0; Index < FusionIds.size() && Index < 32; ++Index)
    {
        const uint32 Needed = NeededByRow[static_cast<size_t>(FusionIds[Index] & 0xff)];
        if ((Traits & Needed) == Needed && FusionWorks(Tower.Spec, FusionIds[Index], Rules))
        {
            Works |= 1u << Index;
        }
    }
    return Works;
}

bool FBwSimTower::AuraReaches(const FVector& Point, const UBwGameRules* InRules) const
{
    if (Spec.Traits.empty() || !Spec.HasTrait(EBwTrait::Reach))
    {
        return false;
    }
    const FBwTowerStats& Stats = GetStats(InRules);
    // Written as a negated test so that a NaN bonus is turned down too.
    if (!(Stats.RangeBonus > 0.0f))
    {
        return false;
    }
    return Stats.bAuraGlobal || FVector::Dist2D(Location, Point) <= Stats.Range;
}

float FBwSimTower::GetModifierFactor(const EBwAttackModifier Modifier, const float Value,
                                     const UBwGameRules* InRules) const
{
    const float Strength = Training.GetAttackModifierStrength(Spec, Modifier, InRules);
    // Only the part of Value above 1 is scaled: strength 0.5 and value 1.5 give 1.25, while a
    // value of 0.8 gives 1.
    return 1.0f + Strength * FMath::Max(Value - 1.0f, 0.0f);
}

bool FBwSimTower::IsInBeaconBeam(const TArray<FBwBeaconBeam>& Beams, const FBwMergeRules& Merge) const
{
    using namespace BwSimTowerStatsPrivate;
    const FVector Here = Flattened(Location);
    // Half the beam's width plus the tower's own footprint, so touching the edge is enough: width
    // 100 and footprint 40 reach 90 from the centre line.
    const double Reach = Merge.BeamWidth * 0.5 + Spec.FootprintRadius;
    for (const FBwBeaconBeam& Beam : Beams)
    {
        // A beam does not count for the two towers it runs between.
        if (Beam.TowerA == Id || Beam.TowerB == Id)
        {
            continue;
        }
        const FVector Nearest = FMath::ClosestPointOnSegment(Here, Flattened(Beam.EndA), Flattened(Beam.EndB));
        if (FVector::Dist2D(Nearest, Here) <= Reach)
        {
            return true;
        }
    }
    return false;
}

// ---- The state's view of its towers

const FBwTowerContext& FBwSimState::GetTowerContext() const
{
    // The list is rebuilt only when the version or the rules pointer differs, but the stamp below
    // runs on every call.
    if (TowerContext.BuiltAtVersion != TowerVersion || TowerContext.Rules != Rules) [[unlikely]]
    {
        BwSimTowerStatsPrivate::ListTowers(*this, TowerContext);
    }
    return BwStampTowerContext(*this);
}

float FBwSimState::GetTowerRange(const FBwSimTower& Tower) const
{
    return BwTowerRangeOf(*this, Tower);
}

float FBwSimState::GetAuraBonus(const FBwSimTower& Tower) const
{
    return BwAuraSourcesOf(GetTowerContext(), Tower).Total;
}

float FBwSimState::GetFatigue(const FBwSimTower& Tower) const
{
    return BwTowerFatigueAt(*this, Tower, SimTime);
}

float FBwSimState::GetTowerSpeedFactor(const FBwSimTower& Tower) const
{
    return BwTowerSpeedFactorNow(*this, Tower);
}

int32 ApplyFeast(const FBwSimState& State, const FBwSimTower& Tower, const FBwTowerStats& Stats)
{
    if (!State.Rules || !Tower.Training.HasAttackModifier(Tower.Spec, EBwAttackModifier::Feast))
    {
        return Stats.EatCount;
    }
    const float Strength = Tower.Training.GetAttackModifierStrength(Tower.Spec, EBwAttackModifier::Feast, State.Rules);
    const float Raised = static_cast<float>(Stats.EatCount) *
                         (1.0f + Strength * FMath::Max(0.0f, State.Rules->Modifiers.FeastRopeMultiplier - 1.0f));
    // Rounding can swallow a small raise: 1 raised to 1.25 stays 1, while 4 at strength 1 and
    // multiplier 1.5 becomes 6. The maximum keeps the count from falling below the stats' own.
    return FMath::Max(Stats.EatCount, FMath::RoundToInt32(Raised));
}
