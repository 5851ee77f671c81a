/*
 * Finds which support towers are near enough to link, both among the towers of a context and for a
 * spot where one may be placed. The build filters and sorts the Beacons, works out each one's link
 * range from its auras, then tests the pairs. The preview tests the spot against each Beacon by
 * the same larger-of-two rule, but keeps the context's order. Neither keeps anything between
 * calls.
 */
#include "Sim/Effects/BwBeaconBeams.h"

#include "Math/MathUtility.h"
#include "Rules/BwMergeRules.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "Serialization/Archive.h"
#include "Serialization/ArchiveCoreTypes.h"
#include "Sim/State/BwSimTower.h"
#include "Sim/Towers/BwTowerContext.h"

#include <algorithm>

namespace BwBeaconBeamsPrivate
{
// Beam ends float above the towers they join.
constexpr double BeamHeight = 120.0;

FVector Raised(const FVector& Location)
{
    return FVector(Location.X, Location.Y, Location.Z + BeamHeight);
}

bool IsBeacon(const FBwSimTower& Tower)
{
    // A spec without traits is ruled out before IsSupport is asked.
    return !Tower.Spec.Traits.empty() && Tower.Spec.IsSupport();
}

// One Beacon of a layout and how far it links.
struct FBeacon
{
    const FBwSimTower* Tower = nullptr;
    float LinkRange = 0.0f;
};
} // namespace BwBeaconBeamsPrivate

TArray<FBwBeaconBeam> BwBuildBeaconBeams(const FBwTowerContext& Context, const FBwMergeRules& Merge)
{
    using namespace BwBeaconBeamsPrivate;
    TArray<FBeacon> Beacons;
    for (const FBwSimTower* const Tower : Context.Towers)
    {
        if (Tower && IsBeacon(*Tower))
        {
            Beacons.push_back(FBeacon{Tower, 0.0f});
        }
    }
    // Stable, so that two Beacons on one spot keep the context's order.
    std::stable_sort(Beacons.begin(), Beacons.end(),
                     [](const FBeacon& A, const FBeacon& B) { return BwCompareTowersByLocation(A.Tower, B.Tower); });
    // Ranges are worked out once per Beacon here, not again for each pair below.
    for (FBeacon& Beacon : Beacons)
    {
        Beacon.LinkRange = Context.GetRangeWithAuras(*Beacon.Tower, Merge.BeamLinkRange);
    }

    TArray<FBwBeaconBeam> Beams;
    for (size_t First = 0; First < Beacons.size(); ++First)
    {
        // Starting after First gives each pair once and never joins a Beacon to itself.
        for (size_t Second = First + 1; Second < Beacons.size(); ++Second)
        {
            const FBwSimTower& A = *Beacons[First].Tower;
            const FBwSimTower& B = *Beacons[Second].Tower;
            // One long range is enough: with ranges 400 and 600, two Beacons 550 apart are linked.
            const float Reach = FMath::Max(Beacons[First].LinkRange, Beacons[Second].LinkRange);
            // Height is ignored, and a distance equal to the reach still links.
            if (FVector::Dist2D(A.Location, B.Location) <= Reach)
            {
                Beams.push_back(FBwBeaconBeam{A.Id, B.Id, Raised(A.Location), Raised(B.Location)});
            }
        }
    }
    return Beams;
}

void BwPreviewBeaconBeams(TArray<FBwBeaconBeam>& OutBeams, const FBwTowerContext& Context, const float LinkRange,
                          const FVector& Location, const FBwTowerStats* const PlacedStats)
{
    using namespace BwBeaconBeamsPrivate;
    OutBeams.clear();
    TArray<FBwAuraSource> SourcesHere;
    FBwTowerContext::GetAuraBonusesAt(SourcesHere, Context, Location, 0);
    // With auras totalling 0.2 and a LinkRange of 500, the new tower links as far as 600.
    const float NewLinkRange = (1.0f + FBwAuraSourceList::GetTotal(SourcesHere)) * LinkRange;
    const bool bPlacedGivesReach = PlacedStats && PlacedStats->RangeBonus > 0.0f;

    TArray<float> Stacked;
    for (const FBwSimTower* const Tower : Context.Towers)
    {
        if (!Tower || !IsBeacon(*Tower))
        {
            continue;
        }
        const double Distance = FVector::Dist2D(Location, Tower->Location);
        const FBwAuraSourceList& Reach = Context.GetAuraBonuses(*Tower);
        float TowerLinkRange = (1.0f + Reach.Total) * LinkRange;
        // A global aura reaches the Beacon at any distance; otherwise it must stand within the
        // placed tower's range.
        if (bPlacedGivesReach && (PlacedStats->bAuraGlobal || Distance <= PlacedStats->Range))
        {
            // The new tower's reach joins what already reaches this Beacon.
            Stacked.clear();
            // Reach.Total was stacked without the new bonus, and falloff makes stacking more than
            // a plain sum, so the total is worked out again from the single strengths.
            Stacked.push_back(PlacedStats->RangeBonus);
            for (const FBwAuraSource& Source : Reach.Sources)
            {
                Stacked.push_back(Source.Strength);
            }
            TowerLinkRange = (1.0f + BwStackWithFalloff(Stacked, Context.GetAuraStackFalloff())) * LinkRange;
        }
        if (Distance <= FMath::Max(TowerLinkRange, NewLinkRange))
        {
            OutBeams.push_back(FBwBeaconBeam{0, Tower->Id, Raised(Location), Raised(Tower->Location)});
        }
    }
}

const TArray<int32>* FBwBeamGrid::FindCell(const FIntPoint& Cell) const
{
    const auto Found = Cells.find(Cell);
    return Found != Cells.end() ? &Found->second : nullptr;
}

FIntPoint BwBeamCellOf(const FVector& Location)
{
    // Floor, not truncation, keeps cells equally wide across zero: x = -10 falls in cell -1 and x
    // = 10 in cell 0, where truncation would put both in 0.
    return FIntPoint(FMath::FloorToInt32(Location.X / BwBeamCellSize),
                     FMath::FloorToInt32(Location.Y / BwBeamCellSize));
}

// The same calls serve loading and saving, so changing their order changes the data layout.
void FBwBeaconBeam::Serialize(FArchive& Ar)
{
    Ar << TowerA;
    Ar << TowerB;
    Ar << EndA;
    Ar << EndB;
}
