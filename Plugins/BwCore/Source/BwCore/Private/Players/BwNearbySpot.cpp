#include "Players/BwNearbySpot.h"

#include "Players/BwPlacementSubsystem.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerSpec.h"
#include "WorldActors/BwMapLayout.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <tuple>
#include <utility>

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

TArray<FVector> CandidatesOf(const TArray<FScoredSpot>& Spots)
{
    TArray<FVector> Candidates;
    Candidates.reserve(Spots.size());
    for (const FScoredSpot& Spot : Spots)
    {
        Candidates.push_back(Spot.Candidate);
    }
    return Candidates;
}

// The first allowed candidate in the order given: checking the best-scored ones first, the search stops at the
// one the full scan would have kept, without tracing the ground under every other candidate; those refused by
// the rules of x and y alone (on the path, on a tower) are passed over without a trace at all. CandidateAt
// gives the candidate of each place in the order.
template <typename FCandidateAt, typename FAllowed>
bool FindFirstAllowed(const UBwPlacementSubsystem& Placement, const UBwGameRules* Rules, const FBwTowerSpec& Spec,
                      const size_t NumCandidates, const FCandidateAt& CandidateAt, const FAllowed& Allowed,
                      FVector& OutLocation)
{
    for (size_t Index = 0; Index < NumCandidates; ++Index)
    {
        const FVector Candidate = CandidateAt(Index);
        if (Placement.IsRefusedOnTheFlat(Rules, Spec, Candidate))
        {
            continue;
        }
        const FBwPlacementCheck Check = Placement.CheckPlacement(Rules, Spec, Candidate, nullptr);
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
        const TArray<FVector> Candidates = CandidatesOf(Ring);
        if (FindFirstAllowed(
                Placement, Rules, Spec, Candidates.size(),
                [&Candidates](const size_t Index) { return Candidates[Index]; },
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

// Coordinates and reaches beyond this are left to the plain test: so far out, the unit of slack the reach keeps
// is lost in the rounding.
constexpr double FarthestFiled = 1e12;
// A cell's width as a share of the reach: measured against wider and narrower cells, this one looks at the
// fewest cells and points in all.
constexpr double CellsPerReach = 0.8;
// The most cells along a side: a map much wider than the range gets wider cells rather than more of them.
constexpr int32 MostCellsPerSide = 64;
// How plainly a whole cell must lie in range, or out of it, to be decided without testing its points (a share
// of the range squared, far more than the rounding of the test).
constexpr double WholeCellSlack = 1e-9;

FPointsInRange::FPointsInRange(const TArray<FVector>& InPoints, const float Range)
    : RangeSquared(static_cast<double>(Range) * Range), Reach(std::fabs(static_cast<double>(Range)) + 1.0)
{
    TArray<FVector2D> Kept;
    Kept.reserve(InPoints.size());
    for (const FVector& Point : InPoints)
    {
        // A point off the map's numbers is never within a range of a spot on it.
        if (std::isfinite(Point.X) && std::isfinite(Point.Y))
        {
            Kept.push_back(FVector2D(Point.X, Point.Y));
        }
    }
    const bool bFileable =
        !Kept.empty() && Reach <= FarthestFiled &&
        std::all_of(Kept.begin(), Kept.end(),
                    [](const FVector2D& Point)
                    { return std::fabs(Point.X) <= FarthestFiled && std::fabs(Point.Y) <= FarthestFiled; });
    if (!bFileable)
    {
        Points = std::move(Kept);
        return;
    }
    FileInCells(Kept);
}

// Kept holds at least one point.
void FPointsInRange::FileInCells(const TArray<FVector2D>& Kept)
{
    const FBox2D All(Kept);
    OriginX = All.Min.X;
    OriginY = All.Min.Y;
    CellSize = std::max(
        {Reach * CellsPerReach, std::max(All.Max.X - All.Min.X, All.Max.Y - All.Min.Y) / MostCellsPerSide, 1.0});
    Columns = 1 + static_cast<int32>(std::min(std::floor((All.Max.X - All.Min.X) / CellSize), MostCellsPerSide - 1.0));
    Rows = 1 + static_cast<int32>(std::min(std::floor((All.Max.Y - All.Min.Y) / CellSize), MostCellsPerSide - 1.0));

    // A counting sort by cell: how many in each, where each cell begins, then the points in their places.
    TArray<int32> Cells;
    Cells.reserve(Kept.size());
    CellStarts.assign(static_cast<size_t>(Columns) * static_cast<size_t>(Rows) + 1, 0);
    for (const FVector2D& Point : Kept)
    {
        Cells.push_back(CellOf(Point.X, OriginX, Columns) + CellOf(Point.Y, OriginY, Rows) * Columns);
        ++CellStarts[static_cast<size_t>(Cells.back()) + 1];
    }
    for (size_t Cell = 1; Cell < CellStarts.size(); ++Cell)
    {
        CellStarts[Cell] += CellStarts[Cell - 1];
    }
    TArray<int32> Next(CellStarts.begin(), CellStarts.end() - 1);
    Points.resize(Kept.size());
    CellBounds.resize(CellStarts.size() - 1);
    for (size_t Index = 0; Index < Kept.size(); ++Index)
    {
        const size_t Cell = static_cast<size_t>(Cells[Index]);
        CellBounds[Cell] += Kept[Index];
        Points[static_cast<size_t>(Next[Cell]++)] = Kept[Index];
    }
}

// The same rounding for the points and the spots' reaches, clamped the same way at both ends, so that a point
// within a reach always lies in one of the cells the reach spans.
int32 FPointsInRange::CellOf(const double Coordinate, const double Origin, const int32 Cells) const
{
    return static_cast<int32>(std::clamp(std::floor((Coordinate - Origin) / CellSize), 0.0, Cells - 1.0));
}

int32 FPointsInRange::Count(const FVector& Spot) const
{
    if (CellStarts.empty() || !(std::fabs(Spot.X) <= FarthestFiled && std::fabs(Spot.Y) <= FarthestFiled))
    {
        return CountEvery(Spot);
    }
    const int32 FirstColumn = CellOf(Spot.X - Reach, OriginX, Columns);
    const int32 LastColumn = CellOf(Spot.X + Reach, OriginX, Columns);
    const int32 FirstRow = CellOf(Spot.Y - Reach, OriginY, Rows);
    const int32 LastRow = CellOf(Spot.Y + Reach, OriginY, Rows);
    const double SurelyOut = RangeSquared * (1.0 + WholeCellSlack);
    const double SurelyIn = RangeSquared * (1.0 - WholeCellSlack);
    int32 Count = 0;
    for (int32 Row = FirstRow; Row <= LastRow; ++Row)
    {
        for (int32 Column = FirstColumn; Column <= LastColumn; ++Column)
        {
            const size_t Cell = static_cast<size_t>(Column + Row * Columns);
            const int32 Begin = CellStarts[Cell];
            const int32 End = CellStarts[Cell + 1];
            if (Begin == End)
            {
                continue;
            }
            const FBox2D& Bounds = CellBounds[Cell];
            const double NearX = Spot.X < Bounds.Min.X ? Bounds.Min.X - Spot.X : std::max(Spot.X - Bounds.Max.X, 0.0);
            const double NearY = Spot.Y < Bounds.Min.Y ? Bounds.Min.Y - Spot.Y : std::max(Spot.Y - Bounds.Max.Y, 0.0);
            if (NearX * NearX + NearY * NearY > SurelyOut)
            {
                continue;
            }
            const double FarX = std::max(std::fabs(Bounds.Min.X - Spot.X), std::fabs(Bounds.Max.X - Spot.X));
            const double FarY = std::max(std::fabs(Bounds.Min.Y - Spot.Y), std::fabs(Bounds.Max.Y - Spot.Y));
            if (FarX * FarX + FarY * FarY <= SurelyIn)
            {
                Count += End - Begin;
                continue;
            }
            for (int32 Index = Begin; Index < End; ++Index)
            {
                Count += IsInRange(Points[static_cast<size_t>(Index)], Spot) ? 1 : 0;
            }
        }
    }
    return Count;
}

bool FPointsInRange::IsInRange(const FVector2D& Point, const FVector& Spot) const
{
    const double DX = Point.X - Spot.X;
    const double DY = Point.Y - Spot.Y;
    return DX * DX + DY * DY <= RangeSquared;
}

int32 FPointsInRange::CountEvery(const FVector& Spot) const
{
    int32 Count = 0;
    for (const FVector2D& Point : Points)
    {
        Count += IsInRange(Point, Spot) ? 1 : 0;
    }
    return Count;
}

// The route's candidates, numbered in the order they are made: on both sides of every third point, at three
// distances from it. A candidate is worked out from its number, so an order of them keeps only the numbers.
constexpr int32 CandidatesPerPoint = 6;

size_t NumPathCandidates(const TArray<FVector>& Points)
{
    return (Points.size() + PathPointStride - 1) / PathPointStride * CandidatesPerPoint;
}

// The candidate at a place (0 to 5) beside a route point, the point's side direction given.
FVector PathCandidateBeside(const FVector& Point, const FVector& Side, const double Clearance, const size_t Place)
{
    const double Distances[] = {Clearance, Clearance + 260.0, Clearance + 510.0};
    const double Sign = Place % 2 == 0 ? -1.0 : 1.0;
    return Point + Side * (Sign * Distances[Place / 2]);
}

FVector PathCandidateAt(const TArray<FVector>& Points, const double Clearance, const size_t Candidate)
{
    const int32 Index = static_cast<int32>(Candidate / CandidatesPerPoint) * PathPointStride;
    return PathCandidateBeside(Points[static_cast<size_t>(Index)], SideOf(Points, Index), Clearance,
                               Candidate % CandidatesPerPoint);
}

TArray<FVector> PathCandidates(const TArray<FVector>& Points, const double Clearance)
{
    TArray<FVector> Candidates;
    Candidates.reserve(NumPathCandidates(Points));
    for (int32 Index = 0; Index < static_cast<int32>(Points.size()); Index += PathPointStride)
    {
        const FVector Side = SideOf(Points, Index);
        for (size_t Place = 0; Place < CandidatesPerPoint; ++Place)
        {
            Candidates.push_back(PathCandidateBeside(Points[static_cast<size_t>(Index)], Side, Clearance, Place));
        }
    }
    return Candidates;
}

// Whether A comes before B in the order of the route's candidates: the most covered first; on equal scores the
// smaller y, then the smaller x, then the earlier candidate.
bool RanksBefore(const FBwRankedSpot& A, const FBwRankedSpot& B)
{
    return std::tie(B.Score, A.Y, A.X, A.Candidate) < std::tie(A.Score, B.Y, B.X, B.Candidate);
}

bool RanksAfter(const FBwRankedSpot& A, const FBwRankedSpot& B)
{
    return RanksBefore(B, A);
}

// Every candidate beside the route scored, none ordered yet.
FBwReachSpotOrder MakeSpotOrder(const TArray<FVector>& Points, const TArray<FVector>& Counted, const double Clearance,
                                const float Range)
{
    const FPointsInRange InRange(Counted, Range);
    const TArray<FVector> Candidates = PathCandidates(Points, Clearance);
    FBwReachSpotOrder Order{Clearance, Range, {}, {}};
    Order.Unranked.reserve(Candidates.size());
    for (size_t Candidate = 0; Candidate < Candidates.size(); ++Candidate)
    {
        const FVector& At = Candidates[Candidate];
        Order.Unranked.push_back(FBwRankedSpot{static_cast<int32>(Candidate), InRange.Count(At), At.Y, At.X});
    }
    std::make_heap(Order.Unranked.begin(), Order.Unranked.end(), RanksAfter);
    return Order;
}

// The candidate at a place in the order, the order worked out that far; INDEX_NONE past its end.
int32 RankedAt(FBwReachSpotOrder& Order, const size_t Place)
{
    while (Order.Ranked.size() <= Place && !Order.Unranked.empty())
    {
        std::pop_heap(Order.Unranked.begin(), Order.Unranked.end(), RanksAfter);
        Order.Ranked.push_back(Order.Unranked.back().Candidate);
        Order.Unranked.pop_back();
    }
    return Place < Order.Ranked.size() ? Order.Ranked[Place] : INDEX_NONE;
}

// The most orders of candidates kept: one per tower kind of any rules, and then some.
constexpr size_t MaxReachSpotOrders = 32;

double PathClearanceOf(const UBwGameRules* Rules, const FBwTowerSpec& Spec)
{
    return Spec.FootprintRadius + (Rules ? Rules->PathClearance : 0.0f) + 60.0;
}

bool IsAllowedBesidePath(const FBwPlacementCheck& Check)
{
    return Check.Result == EBwPlacement::Ok && Check.bReachesPath;
}

// The first allowed of the route's candidates in the ranked order.
bool FindFirstAllowedRanked(const UBwPlacementSubsystem& Placement, const UBwGameRules* Rules, const FBwTowerSpec& Spec,
                            FBwReachSpotOrder& Order, FVector& OutLocation)
{
    const TArray<FVector>& Points = Placement.GetPathPoints();
    return FindFirstAllowed(
        Placement, Rules, Spec, Order.Ranked.size() + Order.Unranked.size(),
        [&Points, &Order](const size_t Index)
        { return PathCandidateAt(Points, Order.Clearance, static_cast<size_t>(RankedAt(Order, Index))); },
        IsAllowedBesidePath, OutLocation);
}

bool FindPathSpot(const UBwPlacementSubsystem& Placement, const UBwGameRules* Rules, const FBwTowerSpec& Spec,
                  const TArray<FVector>& ReachingTowers, TArray<FBwReachSpotOrder>& ReachOrders, FVector& OutLocation)
{
    const TArray<FVector>& Points = Placement.GetPathPoints();
    if (Points.size() < 2)
    {
        return false;
    }
    const double Clearance = PathClearanceOf(Rules, Spec);
    const float Range = Spec.Stats.Range;
    if (!NeedsReach(Spec))
    {
        // Scored by the standing towers it would reach: ordered afresh each time.
        FBwReachSpotOrder Order = MakeSpotOrder(Points, ReachingTowers, Clearance, Range);
        return FindFirstAllowedRanked(Placement, Rules, Spec, Order, OutLocation);
    }
    // Scored by the route alone, which never changes once sampled: the order is kept for the same clearance and
    // range.
    const auto Kept = std::find_if(ReachOrders.begin(), ReachOrders.end(),
                                   [Clearance, Range](const FBwReachSpotOrder& Order)
                                   { return Order.Clearance == Clearance && Order.Range == Range; });
    if (Kept != ReachOrders.end())
    {
        return FindFirstAllowedRanked(Placement, Rules, Spec, *Kept, OutLocation);
    }
    FBwReachSpotOrder Order = MakeSpotOrder(Points, Points, Clearance, Range);
    const bool bFound = FindFirstAllowedRanked(Placement, Rules, Spec, Order, OutLocation);
    if (ReachOrders.size() < MaxReachSpotOrders)
    {
        ReachOrders.push_back(std::move(Order));
    }
    return bFound;
}

// Whether FindPathSpot finds a spot: the same candidates are checked the same way, only not best first, so the
// first allowed one answers.
bool HasPathSpot(const UBwPlacementSubsystem& Placement, const UBwGameRules* Rules, const FBwTowerSpec& Spec)
{
    const TArray<FVector>& Points = Placement.GetPathPoints();
    if (Points.size() < 2)
    {
        return false;
    }
    const double Clearance = PathClearanceOf(Rules, Spec);
    FVector Spot;
    return FindFirstAllowed(
        Placement, Rules, Spec, NumPathCandidates(Points),
        [&Points, Clearance](const size_t Candidate) { return PathCandidateAt(Points, Clearance, Candidate); },
        IsAllowedBesidePath, Spot);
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
    return BwNearbySpot::FindPathSpot(*this, Rules, Spec, ReachingTowers, ReachSpotOrders, OutLocation);
}

bool UBwPlacementSubsystem::HasNearbySpot(const UBwGameRules* Rules, const FBwTowerSpec& Spec) const
{
    const ABwMapLayout* const Layout = GetMapLayout();
    if (Layout && Layout->MapType == EBwMapType::Chaos)
    {
        FVector Spot;
        return FindNearbySpot(Rules, Spec, Spot);
    }
    return BwNearbySpot::HasPathSpot(*this, Rules, Spec);
}
