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
// one the full scan would have kept, without tracing the ground under every other candidate; those refused by
// the rules of x and y alone (on the path, on a tower) are passed over without a trace at all.
template <typename FAllowed>
bool FindFirstAllowed(const UBwPlacementSubsystem& Placement, const UBwGameRules* Rules, const FBwTowerSpec& Spec,
                      const TArray<FScoredSpot>& Ordered, const FAllowed& Allowed, FVector& OutLocation)
{
    for (const FScoredSpot& Spot : Ordered)
    {
        if (Placement.IsRefusedOnTheFlat(Rules, Spec, Spot.Candidate))
        {
            continue;
        }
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

// Counts the points within a range of a spot on the ground plane. The points are filed in columns as wide as
// the range, each in order of y, so a spot looks only at the points of the three columns around it within the
// range's reach of its y, not at every point of the route.
class FPointsInRange
{
public:
    FPointsInRange(const TArray<FVector>& Points, const float Range)
        : RangeSquared(static_cast<double>(Range) * Range),
          // A unit wider than the range, so that no point the distance test keeps lies beyond the next column.
          Width(std::fabs(static_cast<double>(Range)) + 1.0)
    {
        bFiled = std::isfinite(Width);
        for (const FVector& Point : Points)
        {
            MinX = std::min(MinX, Point.X);
        }
        Filed.reserve(Points.size());
        for (const FVector& Point : Points)
        {
            Filed.push_back({ColumnOf(Point.X), Point.X, Point.Y});
        }
        std::sort(Filed.begin(), Filed.end(),
                  [](const FFiled& A, const FFiled& B)
                  { return A.Column != B.Column ? A.Column < B.Column : A.Y < B.Y; });
    }

    int32 Count(const FVector& Spot) const
    {
        if (!bFiled)
        {
            // A range without bounds: every point is a candidate.
            return CountIn(Filed.begin(), Filed.end(), Spot);
        }
        const int64 Column = ColumnOf(Spot.X);
        int32 Count = 0;
        for (int64 Near = Column - 1; Near <= Column + 1; ++Near)
        {
            const auto First =
                std::lower_bound(Filed.begin(), Filed.end(), FFiled{Near, 0.0, Spot.Y - Width}, &FFiled::IsBefore);
            auto Last = First;
            while (Last != Filed.end() && Last->Column == Near && Last->Y <= Spot.Y + Width)
            {
                ++Last;
            }
            Count += CountIn(First, Last, Spot);
        }
        return Count;
    }

private:
    struct FFiled
    {
        int64 Column = 0;
        double X = 0.0;
        double Y = 0.0;

        // By column, then by y within it.
        static bool IsBefore(const FFiled& A, const FFiled& B)
        {
            return A.Column != B.Column ? A.Column < B.Column : A.Y < B.Y;
        }
    };

    int64 ColumnOf(const double X) const
    {
        // Far beyond any level's ground; keeps the cast defined.
        constexpr double MostColumns = 1e15;
        return bFiled ? static_cast<int64>(std::floor(std::clamp((X - MinX) / Width, -MostColumns, MostColumns))) : 0;
    }

    int32 CountIn(const typename TArray<FFiled>::const_iterator First,
                  const typename TArray<FFiled>::const_iterator Last, const FVector& Spot) const
    {
        int32 Count = 0;
        for (auto Point = First; Point != Last; ++Point)
        {
            const double DX = Point->X - Spot.X;
            const double DY = Point->Y - Spot.Y;
            Count += DX * DX + DY * DY <= RangeSquared ? 1 : 0;
        }
        return Count;
    }

    TArray<FFiled> Filed;
    double RangeSquared = 0.0;
    double Width = 0.0;
    double MinX = std::numeric_limits<double>::max();
    bool bFiled = false;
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
