/*
 * Decides whether a tower may stand at a point and words the answer for the player. CheckPlacement
 * traces the ground, measures the distance to the path, then lets CheckSpotRules walk the
 * remaining rules until one refuses; IsRefusedOnTheFlat runs the rules that need no trace, so a
 * search can drop spots cheaply. The path samples and the map layout are looked up on first use
 * and kept in mutable members, so the first call settles what later calls see. Towers and enemies
 * are read from the simulation on the host and from the registries elsewhere.
 */
#include "Players/BwPlacementSubsystem.h"

#include "Collision/CollisionQueryParams.h"
#include "Engine/HitResult.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Kismet/GameplayStatics.h"
#include "Players/BwGameState.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerSpec.h"
#include "Sim/Effects/BwBeaconBeams.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Towers/BwTowerContext.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwEnemyPath.h"
#include "WorldActors/BwEnemyRegistry.h"
#include "WorldActors/BwFoliage.h"
#include "WorldActors/BwMapLayout.h"
#include "WorldActors/BwSimSubsystem.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

#include <cmath>
#include <limits>

namespace BwPlacementPrivate
{
// Distances are taken to the samples, not to the curve between them, so they can come out slightly
// long. Beside a straight stretch the nearest sample is at most 25 along, so a true distance of
// 100 reads as 103.1 at worst.
constexpr float PathSampleStep = 50.0f;
constexpr double TraceTop = 50000.0;
constexpr double TraceBottom = -50000.0;
constexpr float DegreesPerRadian = 57.295776f;

// Height is left out, so footprints on a slope are compared as seen from above.
double Distance2D(const FVector& A, const FVector& B)
{
    const double X = A.X - B.X;
    const double Y = A.Y - B.Y;
    return std::sqrt(X * X + Y * Y);
}

// Every path of the level that enemies can walk, sampled along its spline, in actor order.
void SamplePaths(const UWorld& World, TArray<FVector>& OutPoints)
{
    for (TActorIterator<ABwEnemyPath> It(&World); It; ++It)
    {
        const ABwEnemyPath& Path = **It;
        // A path with a reported problem adds no samples, so it neither blocks building nor counts
        // as a path to reach.
        if (!BwGetEnemyPathProblem(Path).IsEmpty())
        {
            continue;
        }
        const float Length = Path.GetLength();
        for (float Distance = 0.0f; Distance <= Length; Distance += PathSampleStep)
        {
            OutPoints.push_back(Path.GetLocationAtDistance(Distance));
        }
        // The loop stops at the last multiple of the step, so the end is added by itself: a length
        // of 120 gives 0, 50, 100 and then 120. A length of exactly 100 gives its end twice, which
        // doesn't change a nearest distance.
        OutPoints.push_back(Path.GetLocationAtDistance(Length));
    }
}

// A missing layout counts as a valley, so the spline samples and the path clearance apply.
bool IsOpenLayout(const ABwMapLayout* Layout)
{
    return Layout && Layout->MapType != EBwMapType::Valley;
}

// The towers' context as this machine knows it: the simulation's on the host, the registry's elsewhere.
const FBwTowerContext* FindTowerContext(const UBwPlacementSubsystem& Subsystem)
{
    // The caller gets a pointer to the live context, not a copy, and null when this machine has
    // neither source.
    if (FBwSimState* const Sim = BwGetSimState(&Subsystem))
    {
        return &Sim->GetTowerContext();
    }
    const UBwTowerRegistry* const Registry = UWorld::GetSubsystem<UBwTowerRegistry>(Subsystem.GetWorld());
    return Registry ? &Registry->TowerContext : nullptr;
}
// The layout's verdict on a spot: an open layout's core, rim and ends; elsewhere the path's clearance.
EBwPlacement CheckLayoutRule(const ABwMapLayout* Layout, const UBwGameRules* Rules, const FVector& Spot,
                             const float Radius, const float DistanceToPath)
{
    // An open layout answers by itself and returns before Rules or DistanceToPath is read, which
    // is why IsRefusedOnTheFlat may pass 0 as the distance.
    if (IsOpenLayout(Layout))
    {
        switch (Layout->CheckSpot(Spot, Radius))
        {
        case 1:
            return EBwPlacement::NearCore;
        case 2:
            return EBwPlacement::AtRim;
        case 3:
            return EBwPlacement::AtEnds;
        default:
            return EBwPlacement::Ok;
        }
    }
    // Measured from the footprint's edge: with a radius of 60 and a clearance of 100, a centre 150
    // from the path leaves 90 and is refused, while 160 leaves exactly 100 and passes. Without
    // rules nothing is refused here.
    return Rules && DistanceToPath - Radius < Rules->PathClearance ? EBwPlacement::OnPath : EBwPlacement::Ok;
}

bool OverlapsTower(const UBwPlacementSubsystem& Subsystem, const FVector& Spot, const float Radius,
                   const ABwTowerBase* IgnoreTower)
{
    for (const ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(&Subsystem))
    {
        // Lets a standing tower be tested against a spot that its own present footprint covers, as
        // when it is moved a short way.
        if (Tower == IgnoreTower)
        {
            continue;
        }
        // A tower whose spec hasn't arrived on this machine yet counts as big as the new one.
        const float OtherRadius = Tower->HasSpec() ? Tower->Spec.FootprintRadius : Radius;
        // Footprints may touch: two radii of 60 overlap at a distance of 119 but not at 120.
        if (Distance2D(Spot, Tower->GetActorLocation()) < OtherRadius + Radius)
        {
            return true;
        }
    }
    return false;
}

// The first shown foliage patch the footprint would stand on; null for none.
ABwFoliage* FindBlockingFoliage(const UBwPlacementSubsystem& Subsystem, const FVector& Spot, const float Radius)
{
    // Hidden patches don't block, and the shown ones share one footprint radius whatever their
    // actor's size.
    for (TActorIterator<ABwFoliage> It(Subsystem.GetWorld()); It; ++It)
    {
        if (!It->IsHidden() && Distance2D(Spot, It->GetActorLocation()) < BwFoliageFootprintRadius(&Subsystem) + Radius)
        {
            return *It;
        }
    }
    return nullptr;
}
} // namespace BwPlacementPrivate

const TArray<FVector>& UBwPlacementSubsystem::GetPathPoints() const
{
    if (bPathPointsMade)
    {
        return PathPoints;
    }
    // Raised before the work, so a level that yields no points isn't sampled again on each call.
    // The paths and the layout must therefore be in place before the first call.
    bPathPointsMade = true;
    // An open layout keeps towers off its own points; a valley's path is its splines.
    if (const ABwMapLayout* const Layout = GetMapLayout(); BwPlacementPrivate::IsOpenLayout(Layout))
    {
        PathPoints = Layout->BuildPathPoints();
    }
    else if (GetWorld())
    {
        BwPlacementPrivate::SamplePaths(*GetWorld(), PathPoints);
    }
    return PathPoints;
}

// Squared distances are compared and the root is taken once at the end. With no samples the result
// is about 1.8e19: the clearance rule then passes and a fighter counts as out of reach.
float UBwPlacementSubsystem::GetDistanceToPath(const FVector& Point) const
{
    float Nearest = std::numeric_limits<float>::max();
    for (const FVector& Sample : GetPathPoints())
    {
        const double X = Point.X - Sample.X;
        const double Y = Point.Y - Sample.Y;
        Nearest = std::min(Nearest, static_cast<float>(X * X + Y * Y));
    }
    return std::sqrt(Nearest);
}

ABwMapLayout* UBwPlacementSubsystem::GetMapLayout() const
{
    // The flag remembers the lookup, not its success, so a map without a layout isn't searched
    // again. The pointer is weak and reads as null once the layout is gone.
    if (!bMapLayoutLookedUp)
    {
        bMapLayoutLookedUp = true;
        MapLayout = BwFindMapLayout(this);
    }
    return MapLayout.Get();
}

bool UBwPlacementSubsystem::GetGroundHeight(const FVector& Point, float& OutHeight) const
{
    const UWorld* const World = GetWorld();
    if (!World)
    {
        return false;
    }
    // Only the level's static ground answers: towers, enemies and effects are dynamic.
    FHitResult Hit;
    const FCollisionObjectQueryParams Ground(FCollisionObjectQueryParams::AllStaticObjects);
    // The trace runs downward, so the topmost static surface counts as the ground, be it terrain
    // or the top of a static prop. The point's own z plays no part, and OutHeight stays untouched
    // on a miss.
    if (!World->LineTraceSingleByObjectType(Hit, FVector(Point.X, Point.Y, BwPlacementPrivate::TraceTop),
                                            FVector(Point.X, Point.Y, BwPlacementPrivate::TraceBottom), Ground))
    {
        return false;
    }
    OutHeight = static_cast<float>(Hit.ImpactPoint.Z);
    return true;
}

float UBwPlacementSubsystem::GetReachBonusAt(const FVector& Point, const ABwTowerBase* IgnoreTower) const
{
    const FBwTowerContext* const Context = BwPlacementPrivate::FindTowerContext(*this);
    if (!Context)
    {
        return 0.0f;
    }
    TArray<FBwAuraSource> Sources;
    // The ignored tower goes in by its simulation id, or 0 when there is none. The total is a
    // fraction that CheckPlacement adds to 1.
    FBwTowerContext::GetAuraBonusesAt(Sources, *Context, Point, IgnoreTower ? IgnoreTower->SimId : 0);
    return FBwAuraSourceList::GetTotal(Sources);
}

FBwPlacementCheck UBwPlacementSubsystem::CheckPlacement(const UBwGameRules* Rules, const FBwTowerSpec& Spec,
                                                        const FVector& Location, const ABwTowerBase* IgnoreTower) const
{
    FBwPlacementCheck Check;
    float Height = 0.0f;
    // The check starts out as OffMap at the zero location, so without ground it goes back just as
    // it was made.
    if (!GetGroundHeight(Location, Height))
    {
        return Check;
    }
    Check.Location = FVector(Location.X, Location.Y, Height);
    Check.DistanceToPath = GetDistanceToPath(Check.Location);
    if (Spec.IsFighter())
    {
        // The bonus scales the spec's range: 400 with a bonus of 0.25 reaches 500, enough for a
        // path 480 away. The flag only informs the caller; CheckSpotRules doesn't read it, so a
        // fighter out of reach can still get Ok.
        const float Reach = (1.0f + GetReachBonusAt(Check.Location, IgnoreTower)) * Spec.Stats.Range;
        Check.bReachesPath = Reach > Check.DistanceToPath;
    }
    else
    {
        // Other towers aren't measured, so with ground found the flag is false only for a fighter
        // that falls short.
        Check.bReachesPath = true;
    }
    // Runs last because it reads the Location and DistanceToPath filled in above, and it may add
    // the blocking foliage to the same check.
    Check.Result = CheckSpotRules(Rules, Spec, Check, IgnoreTower);
    return Check;
}

// The order decides which reason the player reads when several rules fail: a steep spot beside
// another tower reports Overlaps. Foliage comes after the layout, overlap and slope rules, so once
// the patch is cleared only an enemy remains to be asked about.
EBwPlacement UBwPlacementSubsystem::CheckSpotRules(const UBwGameRules* Rules, const FBwTowerSpec& Spec,
                                                   FBwPlacementCheck& Check, const ABwTowerBase* IgnoreTower) const
{
    using namespace BwPlacementPrivate;
    const float Radius = Spec.FootprintRadius;
    const FVector& Spot = Check.Location;

    // The four edge probes: every side of the footprint stands on ground, and the steepest one sets the slope.
    float Slope = 0.0f;
    const FVector Probes[] = {FVector(Radius, 0.0, 0.0), FVector(-Radius, 0.0, 0.0), FVector(0.0, Radius, 0.0),
                              FVector(0.0, -Radius, 0.0)};
    for (const FVector& Offset : Probes)
    {
        float Height = 0.0f;
        if (!GetGroundHeight(Spot + Offset, Height))
        {
            return EBwPlacement::OffMap;
        }
        // Up to here the slope is a height difference in world units, the largest of the four,
        // uphill or downhill alike.
        Slope = std::max(Slope, std::fabs(Height - static_cast<float>(Spot.Z)));
    }

    const ABwMapLayout* const Layout = GetMapLayout();
    if (const EBwPlacement Verdict = CheckLayoutRule(Layout, Rules, Spot, Radius, Check.DistanceToPath);
        Verdict != EBwPlacement::Ok)
    {
        return Verdict;
    }
    if (OverlapsTower(*this, Spot, Radius, IgnoreTower))
    {
        return EBwPlacement::Overlaps;
    }
    // Rise over the footprint's radius becomes an angle in degrees: a difference of 50 at a radius
    // of 100 is about 26.6, refused under a limit of 25. A radius of 0 gives 0 degrees and passes.
    if (Rules && std::atan2(Slope, Radius) * DegreesPerRadian > Rules->MaxBuildSlope)
    {
        return EBwPlacement::TooSteep;
    }
    if (ABwFoliage* const Foliage = FindBlockingFoliage(*this, Spot, Radius))
    {
        // Tells the caller which patch to offer for clearing.
        Check.BlockingFoliage = Foliage;
        return EBwPlacement::Foliage;
    }
    if (IsOpenLayout(Layout) && IsEnemyInTheWay(Spot, Radius))
    {
        return EBwPlacement::EnemyInTheWay;
    }
    return EBwPlacement::Ok;
}

// Keep these rules a subset of CheckSpotRules. One that refuses more would hide legal spots from a
// search, while one left out merely costs a trace. A false answer is no permission, since ground
// and slope are still untested.
bool UBwPlacementSubsystem::IsRefusedOnTheFlat(const UBwGameRules* Rules, const FBwTowerSpec& Spec,
                                               const FVector& Location) const
{
    using namespace BwPlacementPrivate;
    const float Radius = Spec.FootprintRadius;
    // The towers first: a search's best spots are most often taken, and they are fewer than the path's points.
    if (OverlapsTower(*this, Location, Radius, nullptr))
    {
        return true;
    }
    // Only a valley's clearance reads the distance to the path.
    const ABwMapLayout* const Layout = GetMapLayout();
    const float DistanceToPath = IsOpenLayout(Layout) ? 0.0f : GetDistanceToPath(Location);
    return CheckLayoutRule(Layout, Rules, Location, Radius, DistanceToPath) != EBwPlacement::Ok ||
           FindBlockingFoliage(*this, Location, Radius) || (IsOpenLayout(Layout) && IsEnemyInTheWay(Location, Radius));
}

bool UBwPlacementSubsystem::IsEnemyInTheWay(const FVector& Point, const float Radius) const
{
    using namespace BwPlacementPrivate;
    const UWorld* const World = GetWorld();
    if (!World)
    {
        return false;
    }
    // Where the simulation exists its answer is final; a host without one falls through to the
    // registry's actors.
    if (World->GetNetMode() != NM_Client)
    {
        if (const UBwSimSubsystem* const Subsystem = UBwSimSubsystem::GetForWorld(World))
        {
            for (const int32 Id : Subsystem->Sim.WalkingIds)
            {
                // An id with no enemy behind it, or with a dead one, is passed over.
                const FBwSimEnemy* const Enemy = Subsystem->Sim.FindEnemy(Id);
                if (Enemy && Enemy->IsAlive() &&
                    Distance2D(Point, Enemy->Location) < Enemy->Stats.Size * BwEnemyRadiusPerSize + Radius)
                {
                    return true;
                }
            }
            return false;
        }
    }
    const UBwEnemyRegistry* const Registry = UWorld::GetSubsystem<UBwEnemyRegistry>(World);
    if (!Registry)
    {
        return false;
    }
    for (const TObjectPtr<AActor>& Actor : Registry->Enemies)
    {
        const ABwEnemy* const Enemy = Cast<ABwEnemy>(Actor.Get());
        // Enemies that died, were swallowed or have no definition yet don't block. The radius
        // comes from the same size formula as on the host, so both sides judge alike by their own
        // positions.
        if (Enemy && !Enemy->bDied && !Enemy->bSwallowed && Enemy->Definition &&
            Distance2D(Point, Enemy->GetActorLocation()) < Enemy->Stats.Size * BwEnemyRadiusPerSize + Radius)
        {
            return true;
        }
    }
    return false;
}

bool UBwPlacementSubsystem::IsSpotInBeaconBeam(const UBwGameRules* Rules, const FBwTowerSpec& Spec,
                                               const FVector& Location) const
{
    const FBwTowerContext* const Context = BwPlacementPrivate::FindTowerContext(*this);
    if (!Context || !Rules)
    {
        return false;
    }
    FBwSimTower Probe;
    Probe.Spec = Spec;
    Probe.Location = Location;
    return Probe.IsInBeaconBeam(BwBuildBeaconBeams(*Context, Rules->Merge), Rules->Merge);
}

FText BwPlacementText(const EBwPlacement Verdict)
{
    // None of the checks above returns NotInBeam: IsSpotInBeaconBeam answers with a plain bool,
    // and its caller picks the verdict.
    switch (Verdict)
    {
    case EBwPlacement::OffMap:
        return NSLOCTEXT("BwPlacement", "OffMap", "Off the map");
    case EBwPlacement::OnPath:
        return NSLOCTEXT("BwPlacement", "OnPath", "Too close to the path");
    case EBwPlacement::Overlaps:
        return NSLOCTEXT("BwPlacement", "Overlaps", "Too close to another tower");
    case EBwPlacement::TooSteep:
        return NSLOCTEXT("BwPlacement", "TooSteep", "The ground is too steep");
    case EBwPlacement::Foliage:
        return NSLOCTEXT("BwPlacement", "Foliage", "Something grows there: clear it first");
    case EBwPlacement::NearCore:
        return NSLOCTEXT("BwPlacement", "NearCore", "Too close to the core");
    case EBwPlacement::AtRim:
        return NSLOCTEXT("BwPlacement", "AtRim", "Too close to the rim, where they come in");
    case EBwPlacement::AtEnds:
        return NSLOCTEXT("BwPlacement", "AtEnds", "Too close to the entrance or the exit");
    case EBwPlacement::EnemyInTheWay:
        return NSLOCTEXT("BwPlacement", "EnemyInTheWay", "An enemy is in the way");
    case EBwPlacement::NotInBeam:
        return NSLOCTEXT("BwPlacement", "NotInBeam",
                         "No Beacon beam runs there: a combo goes where a merge could happen");
    default:
        return FText();
    }
}

FText BwWallOffWarningText(const FBwWallOffReport& Report)
{
    // Only a worsening warns: if 2 points were cut off before and 2 are after, the text stays
    // empty.
    if (Report.CutOffBefore >= Report.CutOffAfter)
    {
        return FText();
    }
    // With 4 points tested, 4 cut off afterwards means the whole path and 3 means part of it. The
    // first condition keeps a report of zero points from reading as the whole path.
    if (Report.PointsTested >= 1 && Report.CutOffAfter >= Report.PointsTested)
    {
        return NSLOCTEXT("BwPlacement", "WallsOffAll",
                         "Walls off the path: enemies (bosses too) will break through, one tower each");
    }
    return NSLOCTEXT("BwPlacement", "WallsOffPart",
                     "Walls off part of the path: enemies there (bosses too) will break through, one tower each");
}

FText BwWallOffWarningText(const FBwWallOffCheck& Check)
{
    // The report is filled by position, so this line depends on the order of its members.
    return BwWallOffWarningText(FBwWallOffReport{Check.Probes, Check.CutOffBefore, Check.CutOffAfter});
}

float BwFoliageFootprintRadius(const UObject* WorldContextObject)
{
    // Also used while the game state or its rules haven't reached this machine, so a footprint
    // judged then may differ from a later one.
    constexpr float WithoutRules = 110.0f;
    const ABwGameState* const State =
        WorldContextObject ? Cast<ABwGameState>(UGameplayStatics::GetGameState(WorldContextObject)) : nullptr;
    return State && State->Rules ? State->Rules->Foliage.FootprintRadius : WithoutRules;
}
