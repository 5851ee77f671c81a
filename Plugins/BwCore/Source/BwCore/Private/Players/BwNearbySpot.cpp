#include "Players/BwPlacementSubsystem.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerSpec.h"
#include "WorldActors/BwMapLayout.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <tuple>

namespace BwNearbySpot
{
// A tower that attacks, summons or eats must stand where it reaches the path.
bool NeedsReach(const FBwTowerSpec& Spec)
{
    return Spec.Delivery != EBwDelivery::None || Spec.HasTrait(EBwTrait::Summon) || Spec.HasTrait(EBwTrait::Eat);
}

double Distance2D(const FVector& A, const FVector& B)
{
    return std::hypot(A.X - B.X, A.Y - B.Y);
}

constexpr int32 ArenaRings = 4;
constexpr int32 ArenaAngles = 24;
constexpr int32 PathPointStride = 3;

// A candidate spot with the score it would have if it were allowed: the score needs only its x and y, so it is
// known before the spot is checked.
struct FScoredSpot
{
    FVector Candidate;
    double Score = 0.0;
};

// The first allowed candidate in the order given: checking the best-scored ones first, the search stops at the
// one the full scan would have kept, without tracing the ground under every other candidate.
template <typename FAllowed>
bool FindFirstAllowed(const UBwPlacementSubsystem& Placement, const UBwGameRules* Rules, const FBwTowerSpec& Spec,
                      const TArray<FScoredSpot>& Ordered, const FAllowed& Allowed, FVector& OutLocation)
{
    for (const FScoredSpot& Spot : Ordered)
    {
        const FBwPlacementCheck Check = Placement.CheckPlacement(Rules, Spec, Spot.Candidate, nullptr);
        if (Allowed(Check))
        {
            OutLocation = Check.Location;
            return true;
        }
    }
    return false;
}

bool FindArenaSpot(const UBwPlacementSubsystem& Placement, const ABwMapLayout& Layout, const UBwGameRules* Rules,
                   const FBwTowerSpec& Spec, const TArray<FVector>& Towers, FVector& OutLocation)
{
    const FVector Core = Layout.GetActorLocation();
    const double Footprint = Spec.FootprintRadius;
    TArray<FScoredSpot> Ring;
    Ring.reserve(ArenaAngles);
    for (int32 RingIndex = 0; RingIndex < ArenaRings; ++RingIndex)
    {
        const double Radius = RingIndex * (2.0 * Footprint + 60.0) + Layout.CoreClearance + Footprint + 40.0;
        Ring.clear();
        for (int32 Step = 0; Step < ArenaAngles; ++Step)
        {
            const double Degrees = Step * 15.0 + (RingIndex % 2 == 1 ? 7.5 : 0.0);
            const double Angle = Degrees * 3.14159265358979323846 / 180.0;
            FScoredSpot Spot;
            Spot.Candidate = FVector(Core.X + Radius * std::cos(Angle), Core.Y + Radius * std::sin(Angle), Core.Z);
            // The farthest from every tower, measured on the ground plane.
            Spot.Score = std::numeric_limits<double>::max();
            for (const FVector& Tower : Towers)
            {
                Spot.Score = std::min(Spot.Score, Distance2D(Spot.Candidate, Tower));
            }
            Ring.push_back(Spot);
        }
        // The earlier angle wins a tie.
        std::stable_sort(Ring.begin(), Ring.end(),
                         [](const FScoredSpot& A, const FScoredSpot& B) { return A.Score > B.Score; });
        if (FindFirstAllowed(
                Placement, Rules, Spec, Ring,
                [](const FBwPlacementCheck& Check) { return Check.Result == EBwPlacement::Ok; }, OutLocation))
        {
            return true;
        }
    }
    return false;
}

// The unit side direction of the route at a sample point, from its neighbours.
FVector SideOf(const TArray<FVector>& Points, const int32 Index)
{
    const int32 Last = static_cast<int32>(Points.size()) - 1;
    const FVector& From = Points[std::max(Index - 1, 0)];
    const FVector& To = Points[std::min(Index + 1, Last)];
    const double DX = To.X - From.X;
    const double DY = To.Y - From.Y;
    const double Length = std::hypot(DX, DY);
    if (Length < 1e-4)
    {
        return FVector::ZeroVector;
    }
    return FVector(-DY / Length, DX / Length, 0.0);
}

// Counts the points within a range of a spot on the ground plane. The points are kept in order of x, so a
// spot looks only at those in the band of its x that the range can reach, not at every point of the route.
class FPointsInRange
{
public:
    FPointsInRange(const TArray<FVector>& Points, const float Range)
        : Sorted(Points), RangeSquared(static_cast<double>(Range) * Range),
          // The band is a unit wider than the range, so that no point the distance test keeps falls outside it.
          Band(std::fabs(static_cast<double>(Range)) + 1.0)
    {
        std::sort(Sorted.begin(), Sorted.end(), [](const FVector& A, const FVector& B) { return A.X < B.X; });
    }

    int32 Count(const FVector& Spot) const
    {
        const auto First = std::lower_bound(Sorted.begin(), Sorted.end(), Spot.X - Band,
                                            [](const FVector& Point, const double X) { return Point.X < X; });
        int32 Count = 0;
        for (auto Point = First; Point != Sorted.end() && Point->X <= Spot.X + Band; ++Point)
        {
            const double DX = Point->X - Spot.X;
            const double DY = Point->Y - Spot.Y;
            Count += DX * DX + DY * DY <= RangeSquared ? 1 : 0;
        }
        return Count;
    }

private:
    TArray<FVector> Sorted;
    double RangeSquared = 0.0;
    double Band = 0.0;
};

bool FindPathSpot(const UBwPlacementSubsystem& Placement, const UBwGameRules* Rules, const FBwTowerSpec& Spec,
                  const TArray<FVector>& ReachingTowers, FVector& OutLocation)
{
    const TArray<FVector>& Points = Placement.GetPathPoints();
    if (Points.size() < 2)
    {
        return false;
    }
    const double Clearance = Spec.FootprintRadius + (Rules ? Rules->PathClearance : 0.0f) + 60.0;
    const double Distances[] = {Clearance, Clearance + 260.0, Clearance + 510.0};
    const bool bNeedsReach = NeedsReach(Spec);
    const FPointsInRange InRange(bNeedsReach ? Points : ReachingTowers, Spec.Stats.Range);
    TArray<FScoredSpot> Spots;
    Spots.reserve((Points.size() / PathPointStride + 1) * std::size(Distances) * 2);
    for (int32 Index = 0; Index < static_cast<int32>(Points.size()); Index += PathPointStride)
    {
        const FVector Side = SideOf(Points, Index);
        for (const double Distance : Distances)
        {
            for (const double Sign : {-1.0, 1.0})
            {
                FScoredSpot Spot;
                Spot.Candidate = Points[Index] + Side * (Sign * Distance);
                Spot.Score = InRange.Count(Spot.Candidate);
                Spots.push_back(Spot);
            }
        }
    }
    // The most covered first; on equal scores the smaller y, then the smaller x, then the earlier candidate.
    std::stable_sort(
        Spots.begin(), Spots.end(),
        [](const FScoredSpot& A, const FScoredSpot& B)
        { return std::tie(B.Score, A.Candidate.Y, A.Candidate.X) < std::tie(A.Score, B.Candidate.Y, B.Candidate.X); });
    return FindFirstAllowed(
        Placement, Rules, Spec, Spots,
        [](const FBwPlacementCheck& Check) { return Check.Result == EBwPlacement::Ok && Check.bReachesPath; },
        OutLocation);
}
} // namespace BwNearbySpot

bool UBwPlacementSubsystem::FindNearbySpot(const UBwGameRules* Rules, const FBwTowerSpec& Spec,
                                           FVector& OutLocation) const
{
    TArray<FVector> Towers;
    TArray<FVector> ReachingTowers;
    for (const ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(this))
    {
        Towers.push_back(Tower->GetActorLocation());
        if (BwNearbySpot::NeedsReach(Tower->Spec))
        {
            ReachingTowers.push_back(Tower->GetActorLocation());
        }
    }
    const ABwMapLayout* const Layout = GetMapLayout();
    if (Layout && Layout->MapType == EBwMapType::Chaos)
    {
        return BwNearbySpot::FindArenaSpot(*this, *Layout, Rules, Spec, Towers, OutLocation);
    }
    return BwNearbySpot::FindPathSpot(*this, Rules, Spec, ReachingTowers, OutLocation);
}
