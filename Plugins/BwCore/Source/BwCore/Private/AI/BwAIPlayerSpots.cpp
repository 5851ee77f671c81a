/*
 * Finds places where an AI seat can build a tower. FindBuildSpot lays candidate spots on both
 * sides of the road, scores them from the team's board and front, sorts them and asks the
 * placement subsystem about the best until one is accepted. FindSpotNear skips the scoring and
 * probes outward from a given point. CoverRoad supplies a fighter's score, and
 * GetCoveredFighterWorth that of a tower that neither fights nor earns income. The scores only
 * rank spots; CheckPlacement or FindNearbySpot has the last word on each location returned.
 */
#include "AI/BwAIBoard.h"
#include "AI/BwAIPlayer.h"
#include "AI/BwAIRoadGrid.h"
#include "AI/BwAIRules.h"
#include "AI/BwAITeam.h"
#include "Engine/World.h"
#include "FrameProfile/BwFrameProfile.h"
#include "Math/MathUtility.h"
#include "Players/BwGameState.h"
#include "Players/BwPlacementSubsystem.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerSpec.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace BwAIPlayerSpotsPrivate
{
// Rings across the road beyond its clearance and the tower's footprint, in cm.
constexpr double RingOffsets[] = {60.0, 260.0, 510.0};
// Only every third road point is used as an origin for candidate spots.
constexpr int32 PointStride = 3;
// Counted afresh in each pass, so a fighter with two passes can spend up to 48 checks.
constexpr int32 MaxSpotChecks = 24;
// A refused spot keeps others this close away, in cm.
constexpr double RefusedRadius = 150.0;
// FindSpotNear: five rings 150 cm apart, 1 point then 4i + 6.
constexpr int32 NearRings = 5;
constexpr double NearRingStep = 150.0;

// Score ranks the spots of one pass and is rewritten by the synergy lift and the whim. Quality
// keeps its first value, because that is what the caller gets back.
struct FScoredSpot
{
    FVector Location = FVector::ZeroVector;
    float Score = 0.0f;
    float Quality = 0.0f;
    float Synergy = 0.0f;
};

// A point with no entry counts as a full share of 1, so an empty front treats the whole road as
// fully reached.
float FrontAt(const TArray<float>& Front, const int32 Point)
{
    return Point >= 0 && Point < static_cast<int32>(Front.size()) ? Front[static_cast<size_t>(Point)] : 1.0f;
}

// Whether a spot stands nearer than Keep to some road point: the placement check refuses it as on the path. A spot
// is set off from its own stretch of road, but another lane or a bend of the same road can pass under it.
bool IsOnRoad(const TArray<FVector>& Road, const FVector& Spot, const double Keep)
{
    const double KeepSq = Keep * Keep;
    return std::any_of(Road.begin(), Road.end(),
                       [&Spot, KeepSq](const FVector& Point) { return FVector::DistSquared2D(Spot, Point) < KeepSq; });
}

// What a fighter at a spot would cover of the road: the front's shares in its range (their total, the largest, and
// the score each share divided among the fighters already reaching it), the status tower's pull, and whether the
// spot stands on the road itself.
struct FRoadCover
{
    float Total = 0.0f;
    float Most = 0.0f;
    float Score = 0.0f;
    float Pull = 0.0f;
    bool bOnRoad = false;
};

// Reads only the road points the grid gathers near the spot. The grid must therefore be built for
// a reach of at least both the range and the keep distance, or cover and bOnRoad would miss
// points.
FRoadCover CoverRoad(const FVector& Spot, const TArray<FVector>& Road, const FBwAIRoadGrid& Grid,
                     const TArray<float>& Front, const FBwAIBoard& Board, const float RangeSq, const double KeepSq,
                     const bool bStatus)
{
    FRoadCover Cover;
    for (const FBwAIRoadGrid::FRun& Run : Grid.Gather(Spot))
    {
        if (Grid.IsBeyond(Spot, Run))
        {
            continue;
        }
        for (int32 Point = Run.First; Point <= Run.Last; ++Point)
        {
            const double DistSq = FVector::DistSquared2D(Spot, Road[static_cast<size_t>(Point)]);
            // Tested before the range, since the keep distance may be larger than a short-ranged
            // tower's reach.
            Cover.bOnRoad = Cover.bOnRoad || DistSq < KeepSq;
            if (static_cast<float>(DistSq) > RangeSq)
            {
                continue;
            }
            const float Share = FrontAt(Front, Point);
            Cover.Total += Share;
            Cover.Most = std::max(Cover.Most, Share);
            const int32 Reaching =
                Point < static_cast<int32>(Board.FighterReach.size()) ? Board.FighterReach[Point] : 0;
            // Stretches that few fighters reach are worth more: a share of 0.8 adds 0.8 where none
            // reaches yet, but 0.2 where three do.
            Cover.Score += Share / static_cast<float>(Reaching + 1);
            if (bStatus)
            {
                // The pull looks at DamageReach instead of FighterReach; a point past the end of
                // either array counts as reached by none.
                const int32 Dealers =
                    Point < static_cast<int32>(Board.DamageReach.size()) ? Board.DamageReach[Point] : 0;
                Cover.Pull += BwBeaconPull(Share, Dealers);
            }
        }
    }
    return Cover;
}

} // namespace BwAIPlayerSpotsPrivate

int32 BwFindBeaconIndex(const UBwGameRules& Rules, const ABwGameState& State)
{
    for (int32 Index = 0; Index < static_cast<int32>(Rules.Towers.size()); ++Index)
    {
        const UBwTowerDefinition* const Kind = Rules.Towers[Index];
        if (Kind && Kind->Spec.Delivery == EBwDelivery::None && Kind->Spec.HasTrait(EBwTrait::Aura))
        {
            // The first tower without delivery and with the aura trait decides: if it is
            // unavailable the answer is -1, and later towers are not tried.
            return State.IsTowerAvailable(Kind) ? Index : -1;
        }
    }
    return -1;
}

// Takes the first accepted spot, working outward, so the result is near rather than best. The
// rings hold 1, 10, 14, 18 and 22 points, which makes at most 65 checks out to 600 cm. OutLocation
// is left untouched on failure.
bool ABwAIPlayer::FindSpotNear(const FBwTowerSpec& Spec, const FVector& Location, FVector& OutLocation) const
{
    using namespace BwAIPlayerSpotsPrivate;
    const UBwGameRules* const Rules = BwGetRules(this);
    const UBwPlacementSubsystem* const Placement =
        GetWorld() ? GetWorld()->GetSubsystem<UBwPlacementSubsystem>() : nullptr;
    if (!Rules || !Placement)
    {
        return false;
    }
    for (int32 Ring = 0; Ring < NearRings; ++Ring)
    {
        const int32 Points = Ring == 0 ? 1 : 4 * Ring + 6;
        const double Radius = NearRingStep * static_cast<double>(Ring);
        for (int32 Point = 0; Point < Points; ++Point)
        {
            const double Angle = static_cast<double>(Point) * 2.0 * std::numbers::pi / static_cast<double>(Points);
            const FVector Spot(Location.X + std::cos(Angle) * Radius, Location.Y + std::sin(Angle) * Radius,
                               Location.Z);
            BwFrameProfile::AddCount(EBwFrameCounter::AISpotChecks, 1);
            const FBwPlacementCheck Check = Placement->CheckPlacement(Rules, Spec, Spot, nullptr);
            // Only a fighter has to reach the path here; any other tower just needs a legal place.
            if (Check.Result == EBwPlacement::Ok && (Check.bReachesPath || !Spec.IsFighter()))
            {
                OutLocation = Check.Location;
                return true;
            }
        }
    }
    return false;
}

// Sums the worth of the fighters within range of a point, each shared among the beacons it already
// has plus one more. FreeBeacons are left out of that count: a worth of 6 under 2 beacons adds 2,
// or 3 when one of them is free.
float ABwAIPlayer::GetCoveredFighterWorth(const FVector& Point, const float RangeSq, const int32 FreeBeacons) const
{
    UBwAITeam* const Team = UBwAITeam::Get(this);
    if (!Team)
    {
        return 0.0f;
    }
    float Worth = 0.0f;
    for (const FBwAIFighter& Fighter : Team->GetBoard().Fighters)
    {
        if (static_cast<float>(FVector::DistSquared2D(Fighter.Location, Point)) <= RangeSq)
        {
            // The max keeps the divisor at 1 or more when FreeBeacons exceeds the fighter's own
            // count.
            Worth += Fighter.Worth / static_cast<float>(std::max(Fighter.Beacons - FreeBeacons, 0) + 1);
        }
    }
    return Worth;
}

// Asks for one beacon to every three fighters on the whole board, while OutOwnBeacons counts only
// this seat's. Two beacons are enough for six fighters but not for seven, and a board without
// fighters always has enough.
bool ABwAIPlayer::HasEnoughBeacons(int32& OutOwnBeacons) const
{
    OutOwnBeacons = 0;
    UBwAITeam* const Team = UBwAITeam::Get(this);
    if (!Team)
    {
        return false;
    }
    const FBwAIBoard& Board = Team->GetBoard();
    OutOwnBeacons = Board.CountBeaconsOf(GetAIPlayerState());
    // Multiplying instead of dividing avoids rounding, and 64 bits keep the product from
    // overflowing.
    return static_cast<int64>(Board.Beacons.size()) * 3 >= static_cast<int64>(Board.Fighters.size());
}

// The incoming location matters only to the FindNearbySpot fallbacks; the scored search ignores it
// and overwrites it on success. MateTowers counts only for fighters with synergy on. OutQuality
// stays 1 whenever a fallback supplies the spot.
bool ABwAIPlayer::FindBuildSpot(const FBwTowerSpec& Spec, FVector& InOutLocation, float& OutQuality,
                                const TArray<FVector>& MateTowers)
{
    using namespace BwAIPlayerSpotsPrivate;
    OutQuality = 1.0f;
    const ABwGameState* const State = BwGetGameState(GetWorld());
    const UBwGameRules* const Rules = BwGetRules(this);
    UBwAITeam* const Team = UBwAITeam::Get(this);
    const UBwPlacementSubsystem* const Placement =
        GetWorld() ? GetWorld()->GetSubsystem<UBwPlacementSubsystem>() : nullptr;
    if (!State || !Rules || !Placement)
    {
        return false;
    }
    const TArray<FVector>& Road = Placement->GetPathPoints();
    const int32 N = static_cast<int32>(Road.size());
    // Scoring needs a road direction, which takes two points, and the team's board and front;
    // without them, or on a Chaos map, the placement subsystem picks the spot.
    if (N < 2 || State->MapType == EBwMapType::Chaos || !Team)
    {
        return Placement->FindNearbySpot(Rules, Spec, InOutLocation);
    }
    const FBwAIBoard& Board = Team->GetBoard();
    const bool bSynergy = BwAISwitchOn("BwAISynergy");
    const int32 BeaconIndex = BwFindBeaconIndex(*Rules, *State);
    // The reach of a beacon at its starting stats stands for all beacons on the board. It is 0
    // when no beacon can be built.
    const float BeaconRange =
        BeaconIndex >= 0 ? BwGetTowerStats(Rules->Towers[BeaconIndex]->Spec, 1, 1, Rules).Range : 0.0f;
    const float BeaconReachSq = BeaconRange * BeaconRange;
    const double Footprint = static_cast<double>(Spec.FootprintRadius);
    const double Clearance = static_cast<double>(Rules->PathClearance);
    const float RangeSq = Spec.Stats.Range * Spec.Stats.Range;
    const bool bFighter = Spec.IsFighter();
    const bool bIncome = !bFighter && Spec.HasTrait(EBwTrait::Income);
    const bool bStatus = bSynergy && bFighter && Spec.IsStatusTower();
    // A valley refuses towers within the clearance of its road; an open layout judges spots by its own rules.
    const bool bRoadRule = State->MapType == EBwMapType::Valley;
    const double Keep = Clearance + Footprint;
    const double KeepSq = Keep * Keep;
    // Only a fighter reads the road point by point; the others need no grid of it.
    const std::shared_ptr<const FBwAIRoadGrid> Grid =
        bFighter ? Team->GetRoadGrid(Road, std::max(static_cast<double>(Spec.Stats.Range), Keep)) : nullptr;

    // The passes: a fighter looks after its own stretch first, unless little gets that far.
    TArray<std::pair<int32, int32>> Passes;
    if (bFighter)
    {
        int32 First = 0;
        int32 Last = N - 1;
        BwRoadShare(Team->GetSeatIndex(this), Team->GetSeatCount(), N, First, Last);
        // The seat's own stretch is skipped when the front at its start is below 0.5. It is also
        // skipped when it already is the whole road, which would otherwise be searched twice.
        if (FrontAt(Team->Front, First) < 0.5f || (First == 0 && Last == N - 1))
        {
            Passes.emplace_back(0, N - 1);
        }
        else
        {
            Passes.emplace_back(First, Last);
            // The whole road is tried only if no spot on the own stretch was accepted.
            Passes.emplace_back(0, N - 1);
        }
    }
    else
    {
        Passes.emplace_back(0, N - 1);
    }

    for (const auto& [PassFirst, PassLast] : Passes)
    {
        TArray<FScoredSpot> Spots;
        for (int32 Origin = PassFirst; Origin <= PassLast; Origin += PointStride)
        {
            // The direction comes from the neighbours on both sides, which smooths bends. At
            // either end the index is clamped and the end point itself stands in for the missing
            // neighbour.
            const FVector From = Road[static_cast<size_t>(std::max(Origin - 1, 0))];
            const FVector To = Road[static_cast<size_t>(std::min(Origin + 1, N - 1))];
            const FVector Direction = FVector(To.X - From.X, To.Y - From.Y, 0.0).GetSafeNormal();
            const FVector& Center = Road[static_cast<size_t>(Origin)];
            for (int32 Ring = 0; Ring < 3; ++Ring)
            {
                // With a clearance of 100 and a footprint of 50 the rings lie 210, 410 and 660 cm
                // from the road point.
                const double Offset = Clearance + Footprint + RingOffsets[Ring];
                for (const double Side : {-1.0, 1.0})
                {
                    // Turns the direction by a right angle: on a road running along +X, side 1
                    // lands at +Y and side -1 at -Y.
                    const FVector Spot(Center.X - Side * Offset * Direction.Y, Center.Y + Side * Offset * Direction.X,
                                       Center.Z);
                    const bool bOverlaps = Board.OverlapsTower(Spot, Footprint);
                    const bool bRefused = std::any_of(RefusedSpots.begin(), RefusedSpots.end(),
                                                      [&Spot](const FVector& Refused)
                                                      { return FVector::Dist2D(Spot, Refused) < RefusedRadius; });
                    // Dropped before scoring, so known bad spots use up none of the limited
                    // placement checks.
                    if (bOverlaps || bRefused)
                    {
                        continue;
                    }
                    // Fighters are left out here because their beam test goes into the synergy
                    // score further down.
                    const bool bInBeam =
                        !bFighter && bSynergy &&
                        BwStandsInAnyBeam(Spot, Spec.FootprintRadius, Board.Beams, Rules->Merge.BeamWidth);
                    FScoredSpot Scored;
                    Scored.Location = Spot;
                    if (bIncome)
                    {
                        const float Danger = FrontAt(Team->Front, Origin);
                        // Income towers want the quietest stretch. The offset term only breaks
                        // ties in favour of the outer ring: a front of 0.2 at 660 cm gives 1.8066,
                        // at 210 cm 1.8021. Standing in a beam costs a quarter.
                        Scored.Score =
                            (2.0f - Danger + static_cast<float>(Offset) * 0.00001f) * (bInBeam ? 0.75f : 1.0f);
                        Scored.Quality = 1.0f;
                    }
                    else if (!bFighter)
                    {
                        const float Covered = GetCoveredFighterWorth(Spot, RangeSq, 0);
                        Scored.Quality = Covered;
                        // With synergy on, outer rings gain 5 and 10 percent. Quality leaves out
                        // both this and the beam cut. A spot that covers no fighter scores 0 and
                        // is dropped below.
                        Scored.Score = Covered * (bSynergy ? 1.0f + 0.05f * static_cast<float>(Ring) : 1.0f) *
                                       (bInBeam ? 0.75f : 1.0f);
                    }
                    else
                    {
                        const FRoadCover Cover =
                            CoverRoad(Spot, Road, *Grid, Team->Front, Board, RangeSq, KeepSq, bStatus);
                        const bool bOnRoad = Cover.bOnRoad;
                        float Score = Cover.Score;
                        const float Total = Cover.Total;
                        const float Most = Cover.Most;
                        const float Pull = Cover.Pull;
                        if (bRoadRule && bOnRoad)
                        {
                            // Only a valley drops such a spot here; on other maps it stays and is
                            // left to the placement check.
                            continue;
                        }
                        if (bStatus && Score > 0.0f)
                        {
                            // A status tower is ranked by pull instead of by shared cover, but
                            // only where it covers some of the road at all.
                            Score = Pull;
                        }
                        Scored.Score = Score;
                        // Quality combines how uncontested the cover is with the largest share in
                        // range. A total of 10, a score of 5 and a largest share of 0.8 give (0.3
                        // + 0.4) * 0.8 = 0.56.
                        Scored.Quality = Total > 0.0f ? (Score * 0.6f / Total + 0.4f) * std::max(Most, 0.1f) : 0.0f;
                        if (bSynergy)
                        {
                            // Leaves before the beam, beacon and mate tests, as good company
                            // cannot make up for covering no road.
                            if (Score <= 0.0f)
                            {
                                continue;
                            }
                            FBwSpotSynergy Synergy;
                            Synergy.bInBeam =
                                BwStandsInAnyBeam(Spot, Spec.FootprintRadius, Board.Beams, Rules->Merge.BeamWidth);
                            Synergy.Beacons = static_cast<int32>(std::count_if(
                                Board.Beacons.begin(), Board.Beacons.end(),
                                [&Spot, BeaconReachSq](const FVector& Beacon)
                                { return static_cast<float>(FVector::DistSquared2D(Spot, Beacon)) <= BeaconReachSq; }));
                            Synergy.Falloff = Rules->AuraStackFalloff;
                            Synergy.Closeness = BwMateCloseness(Spot, Spec.FootprintRadius, MateTowers);
                            Scored.Synergy = Synergy.Score();
                        }
                    }
                    if (Scored.Score > 0.0f)
                    {
                        Spots.push_back(Scored);
                    }
                }
            }
        }
        float Best = 0.0f;
        for (const FScoredSpot& Spot : Spots)
        {
            Best = std::max(Best, Spot.Score);
        }
        if (bSynergy && bFighter)
        {
            for (FScoredSpot& Spot : Spots)
            {
                // The lift is measured against the best unlifted score, so Best must be complete
                // before this loop and is worked out again after it.
                Spot.Score = BwSynergyLift(Spot.Score, Best, Spot.Synergy);
            }
            Best = 0.0f;
            for (const FScoredSpot& Spot : Spots)
            {
                Best = std::max(Best, Spot.Score);
            }
        }
        // Below 1, Placing mixes a whim into the ranking. Scores are first divided by the best so
        // both parts share a scale: with Placing 0.8, a spot at half the best and a whim of 0.6
        // gets 0.4 + 0.06 = 0.46.
        if (Personality.Placing < 1.0f)
        {
            for (FScoredSpot& Spot : Spots)
            {
                // The key holds the seat and the rounded spot, so the whim belongs to the place
                // and not to the order in which spots were found.
                const FString Key = FString::Printf("%d spot %.0f %.0f", Seat, Spot.Location.X, Spot.Location.Y);
                const float Whim = BwAIWhim(static_cast<uint32>(MatchSeed), Key, 1.0f);
                Spot.Score = Personality.Placing * Spot.Score / std::max(Best, 0.0001f) +
                             (1.0f - Personality.Placing) * Whim * 0.5f;
            }
        }
        // Equal scores fall back to Y and then X, which gives ties a fixed order.
        std::stable_sort(Spots.begin(), Spots.end(),
                         [](const FScoredSpot& A, const FScoredSpot& B)
                         {
                             if (A.Score != B.Score)
                             {
                                 return A.Score > B.Score;
                             }
                             if (A.Location.Y != B.Location.Y)
                             {
                                 return A.Location.Y < B.Location.Y;
                             }
                             return A.Location.X < B.Location.X;
                         });
        // A fighter's spots on the road are already gone; the others' are passed over here, where only the few
        // best are looked at, without spending a placement check.
        int32 Checks = 0;
        for (size_t Index = 0; Index < Spots.size() && Checks < MaxSpotChecks; ++Index)
        {
            if (!bFighter && bRoadRule && IsOnRoad(Road, Spots[Index].Location, Keep))
            {
                continue;
            }
            // Counted only after the road test, so spots passed over there do not use up the
            // limit.
            ++Checks;
            BwFrameProfile::AddCount(EBwFrameCounter::AISpotChecks, 1);
            const FBwPlacementCheck Check = Placement->CheckPlacement(Rules, Spec, Spots[Index].Location, nullptr);
            if (Check.Result == EBwPlacement::Ok && Check.bReachesPath)
            {
                InOutLocation = Check.Location;
                OutQuality = Spots[Index].Quality;
                return true;
            }
        }
    }
    // Only an income tower settles for any nearby place. For the others false means no candidate
    // was accepted, and the location is unchanged.
    return bIncome && Placement->FindNearbySpot(Rules, Spec, InOutLocation);
}
