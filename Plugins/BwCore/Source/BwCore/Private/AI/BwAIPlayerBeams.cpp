/*
 * Finds where Beacons can stand so that their beam crosses a tower, and offers such a beam as an
 * option the AI seat can act on. PlanBeams picks the tower, either the anchor of the team's
 * project or the leader of a pair worth merging, and asks FindBeamSpots for one or two spots to
 * price it. Nothing is built at that point: when the option's Act runs, BeamAcross searches again
 * on the board as it is then and builds. A pair's Act also fills MergePlan, and while both towers
 * in it are valid no other pair is offered.
 */
#include "AI/BwAIPlayer.h"
#include "AI/BwAIRoadGrid.h"
#include "AI/BwAIRules.h"
#include "AI/BwAISignaturePlans.h"
#include "AI/BwAITeam.h"
#include "AI/BwMergeGain.h"
#include "BwLog.h"
#include "Engine/World.h"
#include "FrameProfile/BwFrameProfile.h"
#include "Math/MathUtility.h"
#include "Players/BwGameState.h"
#include "Players/BwMatchActions.h"
#include "Players/BwPlacementSubsystem.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Sim/Effects/BwBeaconBeams.h"
#include "Theme/BwThemedNames.h"
#include "TowerNumbers/BwFusionTable.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

namespace BwAIPlayerBeamsPrivate
{
// The search's rings round the tower, its directions and its budget of placement checks.
constexpr float FirstRing = 300.0f;
constexpr float RingStep = 100.0f;
constexpr float LastRing = 700.0f;
constexpr float LastSynergyRing = 800.0f;
constexpr int32 Directions = 16;
// A full turn in radians divided by the 16 Directions. The two constants must change together, or
// the rays no longer spread evenly round the tower.
constexpr double DirectionStep = 0.3926991;
// One budget for a whole FindBeamSpots call, shared by the pairings with a standing Beacon and the
// new pairs.
constexpr int32 MaxChecks = 24;
// The widest search, with the synergy rings, looks at no more than 96 spots round the tower.
static_assert(Directions * (static_cast<int32>((LastSynergyRing - FirstRing) / RingStep) + 1) <= 96);
// Towers this much beyond the link range can't be in the way.
constexpr float ObstacleMargin = 900.0f;
// A pair of the seat's towers is beamed for a merge when the weighted gain times Merging reaches this.
constexpr float LeastPlanGain = 0.35f;
// The highest of the three fixed beam values, so a project beam ranks above a beam for a signature
// step.
constexpr float ProjectBeamValue = 1000.0f;
constexpr int32 BeamCandidates = 8;
// A beam for a merge that is a step to a signature: worth more than any plain build.
constexpr float PursuedStepValue = 740.0f;
constexpr float SignatureStepValue = 700.0f;

// Road points this much beyond the link range can't bear on a spot along the beam.
constexpr float RoadMargin = 1800.0f;
// A tower along a beam stands at most this far from the road, so that it has something to shoot.
constexpr double RoadReach = 900.0;
// Each tower that fits along a beam adds this to its score, counting up to four.
constexpr float RoomPerTower = 0.15f;
// Room can add at most 4 * 0.15 = 0.6 to a score, which stays below the 1.0 that the best fighter
// cover gives.
constexpr int32 MostCountedTowers = 4;

// Whether a tower could stand at a spot along a beam: clear of the obstacles and, with a road, near it but off it.
// Answers are kept per cell of about 20 cm for the search.
class FBeamSpotTest
{
public:
    // The obstacles are held by reference, so the caller's array must outlive the test and be
    // complete before the first question: answers already kept don't notice a tower added later.
    FBeamSpotTest(const TArray<FBwAIBoardTower>& InObstacles, const TArray<FVector>& InRoad, const float InClearance)
        : Obstacles(InObstacles), Road(InRoad, RoadReach), Clearance(static_cast<double>(InClearance))
    {
    }

    bool operator()(const FVector& Spot, const float Footprint)
    {
        // The key is the cell alone, without the footprint, so one instance serves one footprint.
        // The first spot asked about in a cell answers for the whole cell.
        const std::pair<int64, int64> Cell{CellOf(Spot.X), CellOf(Spot.Y)};
        if (const auto Found = Answers.find(Cell); Found != Answers.end())
        {
            return Found->second;
        }
        const bool bFree = IsFree(Spot, Footprint);
        Answers.emplace(Cell, bFree);
        return bFree;
    }

private:
    static int64 CellOf(const double Coordinate)
    {
        // Rounds to the nearest multiple of 20 cm. 25 gives round(3.0) = 3, shifted to cell 1,
        // which spans about 10 to 30; -25 gives -2, shifted to cell -1. The shift rounds down for
        // negative numbers too, so cells next to zero are as wide as the others.
        return static_cast<int64>(std::round(Coordinate / 10.0 + 0.5)) >> 1;
    }

    bool IsFree(const FVector& Spot, const float Footprint) const
    {
        if (BwFootprintOverlapsAny(Spot, Footprint, Obstacles))
        {
            return false;
        }
        // Without road points there is nothing to stay near or clear of, so the obstacles alone
        // decide.
        if (Road.GetRoad().empty())
        {
            return true;
        }
        // Only the road within reach can be near enough; if any of it is, the nearest point is among it. The root
        // of the least square is the least distance, bit for bit: a root never turns the order round.
        double NearestSq = std::numeric_limits<double>::max();
        for (const FBwAIRoadGrid::FRun& Run : Road.Gather(Spot))
        {
            if (Road.IsBeyond(Spot, Run))
            {
                continue;
            }
            for (int32 Point = Run.First; Point <= Run.Last; ++Point)
            {
                NearestSq =
                    std::min(NearestSq, FVector::DistSquared2D(Spot, Road.GetRoad()[static_cast<size_t>(Point)]));
            }
        }
        // If no run came within reach, NearestSq is still the largest double. Its root is far
        // above RoadReach, so the spot is refused without a case of its own.
        const double Nearest = std::sqrt(NearestSq);
        // The reach is measured from the tower's centre, the clearance from its edge. With a
        // footprint of 60 and a clearance of 100, the nearest road point must lie between 160 and
        // 900 away.
        return Nearest <= RoadReach && Nearest - static_cast<double>(Footprint) >= Clearance;
    }

    const TArray<FBwAIBoardTower>& Obstacles;
    // The road near the tower.
    FBwAIRoadGrid Road;
    double Clearance = 0.0;
    TMap<std::pair<int64, int64>, bool> Answers;
};

// A possible spot for a new Beacon. It is made from cheap distance tests; the costly placement
// check waits until a pairing asks for it.
struct FCandidate
{
    FVector Spot;
    // The worth of the fighters that a Beacon here would cover. FindBeamSpots compares it as a
    // share of the best candidate's.
    float Value = 0.0f;
    // -1 not checked yet, 0 refused, 1 passed.
    int32 Checked = -1;
    // Where the placement check puts the tower, set along with Checked. It can differ from Spot,
    // so the beam is measured again from here before it is used.
    FVector CheckedLocation = FVector::ZeroVector;
};

// The two ends of a possible beam. First indexes the candidates; the other end is either Second,
// another candidate, or Beacon, an index into the board's standing Beacons, and the one not used
// stays -1.
struct FPairing
{
    int32 First = -1;
    int32 Second = -1;
    int32 Beacon = -1;
    float Score = 0.0f;
};

// Whether the beam from A to B comes within Reach of the tower, with heights ignored. For a beam
// from (0, 0) to (600, 0) and a Reach of 100, a tower at (300, 80) is 80 away and inside. One at
// (650, 80) is measured to the beam's end, about 94 away, and is inside too.
bool Inside(const FVector& Tower, const FVector& A, const FVector& B, const float Reach)
{
    const FVector Near =
        FMath::ClosestPointOnSegment(FVector(Tower.X, Tower.Y, 0.0), FVector(A.X, A.Y, 0.0), FVector(B.X, B.Y, 0.0));
    return FVector::Dist2D(Near, Tower) <= static_cast<double>(Reach);
}

// FindBeamSpots succeeds with one spot or two, so these two wordings cover its results.
FString BeaconWords(const int32 Spots)
{
    return Spots == 1 ? FString("a Beacon") : FString("two Beacons");
}
} // namespace BwAIPlayerBeamsPrivate

// Lays candidates on rings round the tower, scores each pairing that would carry a beam across it,
// then spends placement checks from the best score down. On success OutSpots holds one spot when a
// standing Beacon is the other end and two when both ends are new. On failure it is empty.
bool ABwAIPlayer::FindBeamSpots(const FVector& Location, const float Footprint, const int32 BeaconIndex,
                                TArray<FVector>& OutSpots)
{
    using namespace BwAIPlayerBeamsPrivate;
    OutSpots.clear();
    const UBwGameRules* const Rules = GetRules();
    const UBwPlacementSubsystem* const Placement =
        GetWorld() ? GetWorld()->GetSubsystem<UBwPlacementSubsystem>() : nullptr;
    UBwAITeam* const Team = UBwAITeam::Get(this);
    if (!Rules || !Placement || !Team || BeaconIndex < 0 || BeaconIndex >= static_cast<int32>(Rules->Towers.size()) ||
        !Rules->Towers[BeaconIndex])
    {
        return false;
    }
    const FBwAIBoard& Board = Team->GetBoard();
    const FBwTowerSpec& Beacon = Rules->Towers[BeaconIndex]->Spec;
    const float BeaconFoot = Beacon.FootprintRadius;
    const float BeaconRange = BwGetTowerStats(Beacon, 1, 1, Rules).Range;
    const float Link = Rules->Merge.BeamLinkRange;
    // The tower counts as standing in the beam when its edge touches it, so half the beam's width
    // and the tower's own radius add up.
    const float Reach = Rules->Merge.BeamWidth * 0.5f + Footprint;
    const bool bSynergy = BwAISwitchOn("BwAISynergy");

    TArray<FBwAIBoardTower> Obstacles;
    for (const FBwAIBoardTower& Tower : Board.Towers)
    {
        if (FVector::Dist2D(Tower.Location, Location) <= static_cast<double>(Link + ObstacleMargin))
        {
            Obstacles.push_back(Tower);
        }
    }
    // The tower itself is added in case the board doesn't list it. If it does, the second entry
    // changes no answer.
    Obstacles.push_back({Location, Footprint});
    TArray<FVector> Road;
    for (const FVector& Point : Placement->GetPathPoints())
    {
        if (FVector::Dist2D(Point, Location) <= static_cast<double>(Link + RoadMargin))
        {
            Road.push_back(Point);
        }
    }
    FBeamSpotTest SpotTest(Obstacles, Road, Rules->PathClearance);
    // How many more towers would fit along a beam, or 0 with synergy off. std::ref hands over the
    // tester itself, not a copy, so answers found for one pairing are reused for the next; many
    // beams cross the same cells.
    const auto Room = [&](const FVector& From, const FVector& To)
    { return bSynergy ? BwBeamTowerSpots(From, To, BeaconFoot, Footprint, std::ref(SpotTest), MostCountedTowers) : 0; };

    TArray<FCandidate> Candidates;
    const float Last = bSynergy ? LastSynergyRing : LastRing;
    for (int32 Direction = 0; Direction < Directions; ++Direction)
    {
        const double Angle = static_cast<double>(Direction) * DirectionStep;
        for (float Ring = FirstRing; Ring <= Last; Ring += RingStep)
        {
            const FVector Spot(Location.X + static_cast<double>(Ring) * std::cos(Angle),
                               Location.Y + static_cast<double>(Ring) * std::sin(Angle), Location.Z);
            // Drops spots where the Beacon's footprint would overlap a tower's. Doing it here
            // keeps hopeless spots from using up placement checks.
            const bool bBlocked = std::any_of(Obstacles.begin(), Obstacles.end(),
                                              [&](const FBwAIBoardTower& Obstacle) {
                                                  return FVector::Dist2D(Spot, Obstacle.Location) <
                                                         static_cast<double>(BeaconFoot + Obstacle.Footprint);
                                              });
            if (!bBlocked)
            {
                // The range goes in squared.
                Candidates.push_back({Spot, GetCoveredFighterWorth(Spot, BeaconRange * BeaconRange, 0)});
            }
        }
    }
    float Most = 0.0f;
    for (const FCandidate& Candidate : Candidates)
    {
        Most = std::max(Most, Candidate.Value);
    }
    // Scales worth to the range 0 to 1, so that it can be added to the room score. With candidates
    // worth 30 and 60 the shares are 0.5 and 1.0. When no spot covers anything of worth the share
    // is 0, without a division by zero.
    const auto Share = [Most](const FCandidate& Candidate) { return Most > 0.0f ? Candidate.Value / Most : 0.0f; };

    TArray<FPairing> WithBeacon;
    TArray<FPairing> NewPairs;
    for (int32 K = 0; K < static_cast<int32>(Candidates.size()); ++K)
    {
        const FVector& Spot = Candidates[K].Spot;
        // Starts below zero so that a standing Beacon that scores 0 is still taken. On equal
        // scores the earlier Beacon stays, and each candidate keeps its best one only.
        FPairing Best{K, -1, -1, -1.0f};
        for (int32 B = 0; B < static_cast<int32>(Board.Beacons.size()); ++B)
        {
            const FVector& Standing = Board.Beacons[B];
            if (FVector::Dist2D(Spot, Standing) > static_cast<double>(Link) || !Inside(Location, Spot, Standing, Reach))
            {
                continue;
            }
            const float Score = Share(Candidates[K]) + RoomPerTower * static_cast<float>(Room(Spot, Standing));
            if (Score > Best.Score)
            {
                Best = {K, -1, B, Score};
            }
        }
        if (Best.Beacon != -1)
        {
            WithBeacon.push_back(Best);
        }
        // Starts after K, so a pair is looked at once and a spot isn't paired with itself.
        for (int32 U = K + 1; U < static_cast<int32>(Candidates.size()); ++U)
        {
            // The two new Beacons must be near enough to link and far enough apart not to overlap.
            // The obstacle test can't see the second condition, as neither of them is on the board
            // yet.
            const double Apart = FVector::Dist2D(Spot, Candidates[U].Spot);
            if (Apart <= static_cast<double>(Link) && Apart >= static_cast<double>(2.0f * BeaconFoot) &&
                Inside(Location, Spot, Candidates[U].Spot, Reach))
            {
                // The shares are averaged so that a pair is scored on the same scale as a single
                // Beacon. Shares of 0.5 and 1.0 with room for two towers give 0.75 + 0.30 = 1.05.
                NewPairs.push_back({K, U, -1,
                                    (Share(Candidates[K]) + Share(Candidates[U])) * 0.5f +
                                        RoomPerTower * static_cast<float>(Room(Spot, Candidates[U].Spot))});
            }
        }
    }
    const auto ByScore = [](const FPairing& A, const FPairing& B) { return A.Score > B.Score; };
    // A stable sort keeps equal scores in the order they were found, so the same board gives the
    // same choice.
    std::stable_sort(WithBeacon.begin(), WithBeacon.end(), ByScore);
    std::stable_sort(NewPairs.begin(), NewPairs.end(), ByScore);

    int32 Checks = 0;
    // Checks a candidate once and remembers the answer, since one spot can appear in many pairs.
    // Once the budget is spent, an unchecked candidate is marked refused, while those checked
    // earlier keep their result.
    const auto Passes = [&](const int32 Index)
    {
        FCandidate& Candidate = Candidates[Index];
        if (Candidate.Checked == -1)
        {
            if (Checks >= MaxChecks)
            {
                Candidate.Checked = 0;
                return false;
            }
            ++Checks;
            BwFrameProfile::AddCount(EBwFrameCounter::AISpotChecks, 1);
            const FBwPlacementCheck Check = Placement->CheckPlacement(Rules, Beacon, Candidate.Spot, nullptr);
            Candidate.Checked = Check.Result == EBwPlacement::Ok ? 1 : 0;
            Candidate.CheckedLocation = Check.Location;
        }
        return Candidate.Checked == 1;
    };
    // A standing Beacon as the other end is tried first whatever the new pairs score, because it
    // needs one build instead of two.
    for (const FPairing& Pairing : WithBeacon)
    {
        const FVector& Standing = Board.Beacons[Pairing.Beacon];
        if (Passes(Pairing.First))
        {
            const FVector& Spot = Candidates[Pairing.First].CheckedLocation;
            // The link and the crossing were tested at the candidate's spot. They are tested again
            // at the checked location, as a small move there could break the beam.
            if (FVector::Dist2D(Spot, Standing) <= static_cast<double>(Link) && Inside(Location, Spot, Standing, Reach))
            {
                UE_LOG(
                    LogBwCore, Verbose,
                    "A beam across the tower at (%.0f, %.0f): a Beacon at (%.0f, %.0f) with the one at (%.0f, %.0f), "
                    "room along it for %.0f more towers.",
                    Location.X, Location.Y, Spot.X, Spot.Y, Standing.X, Standing.Y,
                    static_cast<double>(Room(Spot, Standing)));
                OutSpots.push_back(Spot);
                return true;
            }
        }
    }
    for (const FPairing& Pairing : NewPairs)
    {
        // Ends the walk when the budget is spent. 96 candidates can make up to 4,560 pairs, too
        // many to go on through for nothing.
        if (Checks >= MaxChecks)
        {
            break;
        }
        if (!Passes(Pairing.First) || !Passes(Pairing.Second))
        {
            continue;
        }
        const FVector& First = Candidates[Pairing.First].CheckedLocation;
        const FVector& Second = Candidates[Pairing.Second].CheckedLocation;
        const double Apart = FVector::Dist2D(First, Second);
        if (Apart <= static_cast<double>(Link) && Apart >= static_cast<double>(2.0f * BeaconFoot) &&
            Inside(Location, First, Second, Reach))
        {
            UE_LOG(
                LogBwCore, Verbose,
                "A beam across the tower at (%.0f, %.0f): Beacons at (%.0f, %.0f) and (%.0f, %.0f), %.0f cm of beam, "
                "room along it for %.0f more towers.",
                Location.X, Location.Y, First.X, First.Y, Second.X, Second.Y, Apart,
                static_cast<double>(Room(First, Second)));
            OutSpots.push_back(First);
            OutSpots.push_back(Second);
            return true;
        }
    }
    return false;
}

// Searches afresh, because spots found while planning may have been taken since. An empty string
// means that the first Beacon was accepted; otherwise the text says why not.
FString ABwAIPlayer::BeamAcross(ABwTowerBase* const Tower, const int32 BeaconIndex)
{
    IBwMatchActions* const GameMode = GetMatchActions();
    if (!GameMode || !Tower)
    {
        return "There's nowhere to beam across it.";
    }
    TArray<FVector> Spots;
    if (!FindBeamSpots(Tower->GetActorLocation(), Tower->Spec.FootprintRadius, BeaconIndex, Spots))
    {
        return "There's nowhere to beam across it.";
    }
    if (FString Refusal = GameMode->TryBuildTower(this, Spots[0], BeaconIndex, 1, -1); !Refusal.IsEmpty())
    {
        return Refusal;
    }
    for (size_t Index = 1; Index < Spots.size(); ++Index)
    {
        // Reached only when the first Beacon was accepted. The answer for this one isn't passed on
        // to the caller.
        GameMode->TryBuildTower(this, Spots[Index], BeaconIndex, 1, -1);
    }
    return FString();
}

// Adds up to two options: one for the team's project and one for a pair of the seat's own towers.
// The first doesn't stop the second, so the two can compete.
void ABwAIPlayer::PlanBeams(TArray<FBwAIOption>& Options)
{
    using namespace BwAIPlayerBeamsPrivate;
    const ABwGameState* const State = BwGetGameState(GetWorld());
    const UBwGameRules* const Rules = GetRules();
    UBwAITeam* const Team = UBwAITeam::Get(this);
    ABwPlayerState* const Player = GetAIPlayerState();
    // An index other than -1 also proves that State and Rules aren't null, and the code below uses
    // both without testing them again.
    const int32 BeaconIndex = State && Rules ? BwFindBeaconIndex(*Rules, *State) : -1;
    if (BeaconIndex == -1 || !Player)
    {
        return;
    }
    const int64 BeaconCost = Rules->Towers[BeaconIndex]->Spec.Cost;
    const TArray<FBwBeaconBeam> Beams = GetBeams();

    // The team's project: its anchor is beamed first, unless the seat's own signature plan runs.
    const bool bPursuing = IsPursuingSignature();
    // Only the seat that leads the project plans its beam, so the crew doesn't offer the same one
    // several times.
    if (Team && !bPursuing && Team->IsProjectAlive(Team->Project) && Team->Project.LeadAI.Get() == this)
    {
        ABwTowerBase* const Anchor = Team->Project.Anchor.Get();
        if (IsOwnTower(Anchor) && !Anchor->StandsInBeam(Beams, Rules->Merge))
        {
            TArray<FVector> Spots;
            if (!FindBeamSpots(Anchor->GetActorLocation(), Anchor->Spec.FootprintRadius, BeaconIndex, Spots))
            {
                // Without a beam the anchor can't take a merge, so the project is ended here
                // instead of being tried again at each planning.
                Team->EndProject("there's nowhere to beam its tower", false);
            }
            else
            {
                const FString Name = BwGetTowerDisplayName(Anchor->Spec, this);
                const int32 Count = static_cast<int32>(Spots.size());
                FBwAIOption& Option = Options.emplace_back();
                Option.Value = ProjectBeamValue;
                Option.bTeamStep = true;
                Option.Cost = Count * BeaconCost;
                Option.Kind = "project beam";
                Option.Description = FString::Printf("beam %s across its %s, for the team's %s", *BeaconWords(Count),
                                                     *Name, *Team->Project.Merged);
                Option.Subject = FString::Printf("%s across my %s", *BeaconWords(Count), *Name);
                Option.Announce =
                    FString::Printf("Beaming %s, for the team's %s", *Option.Subject, *Team->Project.Merged);
                Option.Reason = "a tower standing in a beam can take another merged into it";
                Option.Location = Spots[0];
                Option.TowerIndex = BeaconIndex;
                // The option may be acted on later, when the tower could be gone. A weak pointer
                // lets the action notice that and return a refusal.
                Option.Act = [this, Tower = TWeakObjectPtr<ABwTowerBase>(Anchor), BeaconIndex]() -> FString
                { return Tower.IsValid() ? BeamAcross(Tower.Get(), BeaconIndex) : FString("The tower is gone."); };
            }
        }
    }

    // A pair of the seat's own towers: beam the leader so the other can be merged into it.
    int32 OwnBeacons = 0;
    // If either tower of the plan is gone the plan no longer holds, and a new pair may be looked
    // for.
    const bool bPlanHolds = MergePlan.First.IsValid() && MergePlan.Second.IsValid();
    // A seat pursuing a signature goes on whatever its taste for merging. Another needs Merging of
    // at least 1 and must not have enough Beacons already.
    if (bPlanHolds || !(bPursuing || (Personality.Merging >= 1.0f && !HasEnoughBeacons(OwnBeacons))))
    {
        return;
    }
    const TArray<EBwTrait> Wanted = GetWantedTraits();
    TArray<ABwTowerBase*> Leaders;
    TArray<ABwTowerBase*> Others;
    for (ABwTowerBase* const Tower : GetOwnTowers())
    {
        if (!CanUseTower(Tower))
        {
            continue;
        }
        const FBwTowerSpec& Spec = Tower->Spec;
        // A leader normally has to deliver shots itself. While pursuing a signature, towers that
        // summon or eat may lead as well.
        const bool bShoots = Spec.Delivery != EBwDelivery::None ||
                             (bPursuing && (Spec.HasTrait(EBwTrait::Summon) || Spec.HasTrait(EBwTrait::Eat)));
        // A tower already in a beam needs no new one, so it can't lead here, but it can still be
        // the other half of a pair.
        if (bShoots && !Tower->StandsInBeam(Beams, Rules->Merge))
        {
            Leaders.push_back(Tower);
        }
        if (bPursuing || Spec.IsFighter())
        {
            Others.push_back(Tower);
        }
    }
    Leaders = BestTowers(Leaders, BeamCandidates);
    Others = BestTowers(Others, BeamCandidates);
    struct FStep
    {
        ABwTowerBase* Leader;
        ABwTowerBase* Other;
        FBwMeasureGain Gain;
        float Score;
        int32 Steps;
    };
    TArray<FStep> Steps;
    // A pair is judged in both directions when both towers are on both lists, since the leader is
    // the one that needs the beam and the other is merged into it.
    for (ABwTowerBase* const Leader : Leaders)
    {
        for (ABwTowerBase* const Other : Others)
        {
            if (Other == Leader || !CanUseTower(Leader) || !CanUseTower(Other))
            {
                continue;
            }
            const FBwMeasureGain Gain = JudgeMergePair(*Leader, *Other, Player, bPursuing);
            // With no wanted traits the count is 0, and a pursuing seat then keeps no pair at all.
            const int32 Count =
                Wanted.empty() ? 0 : BwSignatureStepCount(Gain.Merged, Leader->Spec, Other->Spec, Wanted);
            // A seat that isn't pursuing also takes a plain gain. A weighted gain of 0.3 with
            // Merging 1.2 gives 0.36 and is kept; with Merging 1.0 it gives 0.30 and falls short
            // of 0.35.
            const bool bKept = bPursuing ? Count >= 1
                                         : Count >= 1 || (Gain.Gain > 0.0f &&
                                                          Gain.WeightedGain * Personality.Merging >= LeastPlanGain);
            if (!bKept)
            {
                continue;
            }
            // The key is ordered, leader first, so the two directions of a pair have different
            // keys for the whim.
            const FString Key = FString::Printf("%09d+%09d", Leader->SimId, Other->SimId);
            const float Whim = BwAIWhim(static_cast<uint32>(MatchSeed), Key, 0.2f);
            // A signature plan merges toward a tower that hurts; one that only slows or supports counts a quarter.
            const float Use = bPursuing && !Gain.Merged.HasDamagePrimary() ? 0.25f : 1.0f;
            Steps.push_back({Leader, Other, Gain,
                             (Whim * Gain.WeightedGain + BwAISignatureStepScore * static_cast<float>(Count)) * Use,
                             Count});
        }
    }
    std::stable_sort(Steps.begin(), Steps.end(), [](const FStep& A, const FStep& B) { return A.Score > B.Score; });
    const bool bAllParts = bPursuing && GetSignatureProgress().bAllRoles;
    // Under pressure a pursuing seat stops giving signature steps their fixed high value. When all
    // the roles are already there it takes a life lost in the last wave as well, so that a nearly
    // finished signature isn't put off lightly.
    const bool bPressed =
        bPursuing && State->WaveNumber >= 2 && IsHardPressed() && (!bAllParts || GetLivesLostLastWave() >= 1);
    // A leader can appear in several steps. Remembering that it has no beam spot saves repeating
    // the whole search for each of its partners.
    TArray<const ABwTowerBase*> Unbeamable;
    for (const FStep& Step : Steps)
    {
        if (std::find(Unbeamable.begin(), Unbeamable.end(), Step.Leader) != Unbeamable.end())
        {
            continue;
        }
        TArray<FVector> Spots;
        if (!FindBeamSpots(Step.Leader->GetActorLocation(), Step.Leader->Spec.FootprintRadius, BeaconIndex, Spots))
        {
            Unbeamable.push_back(Step.Leader);
            continue;
        }
        const float PairWorth = Team ? WorkingPersonality.Worth(Team->GetTowerMeasures(*Step.Leader), Needs) +
                                           WorkingPersonality.Worth(Team->GetTowerMeasures(*Step.Other), Needs)
                                     : 0.0f;
        const int32 Count = static_cast<int32>(Spots.size());
        const FString LeaderName = BwGetTowerDisplayName(Step.Leader->Spec, this);
        const FString OtherName = BwGetTowerDisplayName(Step.Other->Spec, this);
        const FString Merged = Step.Gain.Merged.DisplayName.ToString();
        FBwAIOption& Option = Options.emplace_back();
        Option.Cost = Count * BeaconCost;
        // A signature step gets a flat value instead of one worked out from its cost, unless the
        // seat is pressed and has to weigh it like any other spending.
        if (Step.Steps >= 1 && !bPressed)
        {
            Option.Value = bPursuing ? PursuedStepValue : SignatureStepValue;
            Option.bSignatureStep = bAllParts;
        }
        else
        {
            // Worth gained per coin: a pair worth 120 with a weighted gain of 0.5, Merging 1.2 and
            // a cost of 60 comes to 72 / 60 = 1.2. A free beam is given 0 to avoid dividing by
            // zero.
            Option.Value = Option.Cost > 0 ? PairWorth * Step.Gain.WeightedGain * Personality.Merging /
                                                 static_cast<float>(Option.Cost)
                                           : 0.0f;
        }
        Option.Kind = FString::Printf("plan %09d", Step.Leader->SimId);
        Option.Description = FString::Printf("beam %s across its %s, to merge its %s into it (%s)", *BeaconWords(Count),
                                             *LeaderName, *OtherName, *BwWithArticle(Merged));
        Option.Subject = FString::Printf("%s across my %s", *BeaconWords(Count), *LeaderName);
        Option.Announce = FString::Printf("Beaming %s, to merge my %s into it", *Option.Subject, *OtherName);
        const FString StepWords = Step.Steps == 0 ? FString()
                                  : bPursuing     ? FString(", a step to the signature tower I'm going for")
                                                  : FString(", a step to this puzzle's signature tower");
        Option.Reason = FString::Printf("a tower standing in a beam can take another merged into it, and these two "
                                        "make %s%s",
                                        *BwWithArticle(Merged), *StepWords);
        Option.Location = Spots[0];
        Option.TowerIndex = BeaconIndex;
        // Gain and label are copied in because Steps is gone by the time this runs.
        Option.Act = [this, Leader = TWeakObjectPtr<ABwTowerBase>(Step.Leader),
                      Other = TWeakObjectPtr<ABwTowerBase>(Step.Other), BeaconIndex, Gain = Step.Gain.Gain,
                      Label = BwWithArticle(Merged)]() -> FString
        {
            if (!Leader.IsValid() || !Other.IsValid())
            {
                return "The towers are gone.";
            }
            FString Refusal = BeamAcross(Leader.Get(), BeaconIndex);
            if (Refusal.IsEmpty())
            {
                // The plan is written only after the beam was accepted. A plan set after a refusal
                // would block the search for other pairs while both towers stand.
                MergePlan.First = Leader;
                MergePlan.Second = Other;
                MergePlan.Worth = Gain;
                MergePlan.Label = Label;
            }
            return Refusal;
        };
        // Steps are in order of score, so the first leader that can be beamed is the only pair
        // offered.
        return;
    }
}
