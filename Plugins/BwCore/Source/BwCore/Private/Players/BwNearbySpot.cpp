#include "Players/BwPlacementSubsystem.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerSpec.h"
#include "WorldActors/BwMapLayout.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

#include <cmath>
#include <limits>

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

bool FindArenaSpot(const UBwPlacementSubsystem& Placement, const ABwMapLayout& Layout, const UBwGameRules* Rules,
                   const FBwTowerSpec& Spec, const TArray<FVector>& Towers, FVector& OutLocation)
{
    const FVector Core = Layout.GetActorLocation();
    const double Footprint = Spec.FootprintRadius;
    for (int32 Ring = 0; Ring < ArenaRings; ++Ring)
    {
        const double Radius = Ring * (2.0 * Footprint + 60.0) + Layout.CoreClearance + Footprint + 40.0;
        bool bFound = false;
        double BestScore = 0.0;
        FVector Best;
        for (int32 Step = 0; Step < ArenaAngles; ++Step)
        {
            const double Degrees = Step * 15.0 + (Ring % 2 == 1 ? 7.5 : 0.0);
            const double Angle = Degrees * 3.14159265358979323846 / 180.0;
            const FVector Candidate(Core.X + Radius * std::cos(Angle), Core.Y + Radius * std::sin(Angle), Core.Z);
            const FBwPlacementCheck Check = Placement.CheckPlacement(Rules, Spec, Candidate, nullptr);
            if (Check.Result != EBwPlacement::Ok)
            {
                continue;
            }
            double Score = std::numeric_limits<double>::max();
            for (const FVector& Tower : Towers)
            {
                Score = std::min(Score, Distance2D(Check.Location, Tower));
            }
            if (!bFound || Score > BestScore)
            {
                bFound = true;
                BestScore = Score;
                Best = Check.Location;
            }
        }
        if (bFound)
        {
            OutLocation = Best;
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
    const double RangeSquared = static_cast<double>(Spec.Stats.Range) * Spec.Stats.Range;
    bool bFound = false;
    int32 BestScore = 0;
    FVector Best;
    for (int32 Index = 0; Index < static_cast<int32>(Points.size()); Index += PathPointStride)
    {
        const FVector Side = SideOf(Points, Index);
        for (const double Distance : Distances)
        {
            for (const double Sign : {-1.0, 1.0})
            {
                const FVector Candidate = Points[Index] + Side * (Sign * Distance);
                const FBwPlacementCheck Check = Placement.CheckPlacement(Rules, Spec, Candidate, nullptr);
                if (Check.Result != EBwPlacement::Ok || !Check.bReachesPath)
                {
                    continue;
                }
                int32 Score = 0;
                for (const FVector& Counted : bNeedsReach ? Points : ReachingTowers)
                {
                    const double DX = Counted.X - Check.Location.X;
                    const double DY = Counted.Y - Check.Location.Y;
                    Score += DX * DX + DY * DY <= RangeSquared ? 1 : 0;
                }
                const bool bBetter =
                    !bFound || Score > BestScore ||
                    (Score == BestScore &&
                     (Check.Location.Y < Best.Y || (Check.Location.Y == Best.Y && Check.Location.X < Best.X)));
                if (bBetter)
                {
                    bFound = true;
                    BestScore = Score;
                    Best = Check.Location;
                }
            }
        }
    }
    if (bFound)
    {
        OutLocation = Best;
    }
    return bFound;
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
