/*
 * Keeps a ground grid in step with the towers and foliage that block it, and answers from it
 * whether planned towers would wall off the map and which routes lead from its starts. Both
 * queries call SyncGroundGrid first, which gathers the blockers, hashes them and builds a new grid
 * only when there is none or the hash differs. The hash also goes into the wall-off cache key,
 * tying a cached answer to the blockers it was worked out for. A Valley map, or a world with no
 * layout, has no grid: the check then returns a default result and the previews are empty.
 */
#include "EngineUtils.h"
#include "Hash/TypeHash.h"
#include "Players/BwPlacementSubsystem.h"
#include "Rules/BwTowerSpec.h"
#include "WorldActors/BwFoliage.h"
#include "WorldActors/BwMapLayout.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

#include <cmath>

namespace BwPlacementGroundGrid
{
// Added to standing towers and planned spots alike, so a planned tower is tested with the radius
// it will block with once built.
constexpr float BlockerMargin = 25.0f;
// Tower keys fit in 32 bits, so foliage keys, which start at bit 40, can't meet them: index 5
// becomes 2^40 + 5.
constexpr uint64 FirstFoliageKey = uint64{1} << 40;

struct FGatheredBlocker
{
    uint64 Key = 0;
    FVector2D Location = FVector2D::ZeroVector;
    float Radius = 0.0f;
};

// A tower is known on every machine by its object's index.
uint64 TowerKey(const ABwTowerBase& Tower)
{
    return static_cast<uint64>(static_cast<uint32>(Tower.GetUniqueID()));
}

// The key is mixed in as two 32-bit halves. The high half is what sets a piece of foliage apart
// from a tower with the same low number.
uint32 MixKey(const uint32 Hash, const uint64 Key)
{
    return HashCombine(HashCombine(Hash, static_cast<uint32>(Key)), static_cast<uint32>(Key >> 32));
}

// Half a unit is the finest change that counts: a blocker that moves less keeps the grid.
uint32 MixHalfUnits(const uint32 Hash, const double Value)
{
    return HashCombine(Hash, static_cast<uint32>(static_cast<int32>(std::lround(Value * 2.0))));
}

TArray<FGatheredBlocker> GatherBlockers(const UBwPlacementSubsystem& Placement)
{
    TArray<FGatheredBlocker> Blockers;
    for (const ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(&Placement))
    {
        // The radius comes from the spec, so a tower blocks nothing here until it has one.
        if (Tower->HasSpec())
        {
            const FVector Location = Tower->GetActorLocation();
            Blockers.push_back(
                {TowerKey(*Tower), FVector2D(Location.X, Location.Y), Tower->Spec.FootprintRadius + BlockerMargin});
        }
    }
    const float FoliageRadius = BwFoliageFootprintRadius(&Placement) + BlockerMargin;
    for (TActorIterator<ABwFoliage> It(Placement.GetWorld()); It; ++It)
    {
        // Hidden foliage is left out, so hiding or showing a piece changes the list and with it
        // the hash.
        if (!It->IsHidden())
        {
            const FVector Location = It->GetActorLocation();
            Blockers.push_back({FirstFoliageKey + static_cast<uint64>(static_cast<uint32>(It->Index)),
                                FVector2D(Location.X, Location.Y), FoliageRadius});
        }
    }
    return Blockers;
}

uint32 HashBlockers(const TArray<FGatheredBlocker>& Blockers)
{
    // Each step mixes into the result so far, so order counts too: the same blockers gathered in
    // another order can give another hash and cost a rebuild.
    uint32 Hash = 0;
    for (const FGatheredBlocker& Blocker : Blockers)
    {
        Hash = MixKey(Hash, Blocker.Key);
        Hash = MixHalfUnits(Hash, Blocker.Location.X);
        Hash = MixHalfUnits(Hash, Blocker.Location.Y);
        Hash = MixHalfUnits(Hash, Blocker.Radius);
    }
    return Hash;
}
} // namespace BwPlacementGroundGrid

bool UBwPlacementSubsystem::SyncGroundGrid(bool& bOutChanged)
{
    using namespace BwPlacementGroundGrid;
    bOutChanged = false;
    const ABwMapLayout* const Layout = GetMapLayout();
    if (!Layout || Layout->MapType == EBwMapType::Valley)
    {
        return false;
    }
    const TArray<FGatheredBlocker> Blockers = GatherBlockers(*this);
    const uint32 Hash = HashBlockers(Blockers);
    // With no blockers the hash is 0, so the hash alone can't show that a grid exists; the flag
    // and the pointer do.
    if (bGroundGridBuilt && GroundGrid && Hash == GroundBlockerHash)
    {
        return true;
    }
    GroundBlockerHash = Hash;
    bOutChanged = true;
    GroundGrid = Layout->BuildGroundGrid();
    // A failed build leaves the flag false, so the next call tries again even though the hash is
    // already stored.
    bGroundGridBuilt = GroundGrid != nullptr;
    if (!GroundGrid)
    {
        return false;
    }
    for (const FGatheredBlocker& Blocker : Blockers)
    {
        GroundGrid->AddBlocker(Blocker.Key, Blocker.Location, Blocker.Radius);
    }
    GroundGrid->Rebuild();
    return true;
}

FBwWallOffCheck UBwPlacementSubsystem::CheckWallOff(const FBwTowerSpec& Spec, const TArray<FVector>& Spots,
                                                    const ABwTowerBase* IgnoreTower)
{
    using namespace BwPlacementGroundGrid;
    bool bChanged = false;
    if (Spots.empty() || !SyncGroundGrid(bChanged))
    {
        return FBwWallOffCheck();
    }
    const float Radius = Spec.FootprintRadius + BlockerMargin;
    const uint64 IgnoredKey = IgnoreTower ? TowerKey(*IgnoreTower) : 0;
    TArray<FBwPlannedSpot> Planned;
    // The key covers the blockers, the ignored tower and the cells under each spot, not exact
    // positions. A spot that shifts but still covers the same cells gets the same key and reuses
    // the cached answer.
    uint32 Key = MixKey(GroundBlockerHash, IgnoredKey);
    for (const FVector& Spot : Spots)
    {
        Planned.push_back({FVector2D(Spot.X, Spot.Y), Radius});
        for (const int32 Cell : GroundGrid->GetCellsInCircle(Planned.back().Location, Radius))
        {
            Key = HashCombine(Key, static_cast<uint32>(Cell));
        }
        // Spots that cover no cell still count, one by one.
        Key = HashCombine(Key, 0xFFFFFFFFu);
    }
    if (bWallOffCached && Key == WallOffCacheKey)
    {
        return WallOffCache;
    }
    // The ignored tower was added to the grid like any other, so it is named by the key it was
    // added under and the grid needs no rebuild without it.
    const TArray<uint64> Ignored = IgnoreTower ? TArray<uint64>{IgnoredKey} : TArray<uint64>();
    WallOffCache = GroundGrid->TestWallOff(Planned, Ignored, GetMapLayout()->GetWallOffTestPoints());
    WallOffCacheKey = Key;
    bWallOffCached = true;
    return WallOffCache;
}

// The result refers to a member that a later call may clear and refill, so a caller that wants to
// keep the routes must copy them.
const TArray<TArray<FVector>>& UBwPlacementSubsystem::GetRoutePreviews()
{
    bool bChanged = false;
    if (!SyncGroundGrid(bChanged))
    {
        // Emptied so that routes from an earlier grid aren't handed out when there is none now.
        RoutePreviews.clear();
        return RoutePreviews;
    }
    if (!bChanged && !RoutePreviews.empty())
    {
        return RoutePreviews;
    }
    RoutePreviews.clear();
    for (const FVector2D& Start : GetMapLayout()->GetRouteStarts())
    {
        TArray<FVector> Route;
        for (const FVector2D& Point : GroundGrid->FindPath(Start))
        {
            float Height = 0.0f;
            const FVector OnGround(Point.X, Point.Y, 0.0);
            // A point whose ground height isn't found stays in the route at height 0 rather than
            // leaving a gap.
            Route.emplace_back(Point.X, Point.Y, GetGroundHeight(OnGround, Height) ? Height : 0.0f);
        }
        RoutePreviews.push_back(std::move(Route));
    }
    return RoutePreviews;
}
