/*
 * Works out merges from tower records and Beacon beams without changing a tower. It answers
 * whether one pair may merge, which pair the automatic merge takes, and which leader and feeders a
 * whole selection gives. These answers rest on the same two rules: a tower needs a spec, and the
 * leader, but not a feeder, must stand in a beam. The towers handed back are pointers to the
 * caller's records, so a plan is good only as long as those records live.
 */
#include "Players/BwMergePlanning.h"

#include "Engine/World.h"
#include "Rules/BwMergeRules.h"
#include "Sim/Effects/BwBeaconBeams.h"
#include "Sim/State/BwSimTower.h"
#include "Sim/Towers/BwTowerContext.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>

namespace BwMergePlanningPrivate
{
// The candidates of the automatic merge: towers with a spec that attack, by y, then x.
TArray<const FBwSimTower*> GetAutoMergeCandidates(const FBwTowerContext& Context)
{
    TArray<const FBwSimTower*> Candidates;
    for (const FBwSimTower* const Tower : Context.Towers)
    {
        // The spec test comes first because it also drops null pointers, before Delivery is read.
        if (BwHasTowerSpec(Tower) && Tower->Spec.Delivery != EBwDelivery::None)
        {
            Candidates.push_back(Tower);
        }
    }
    // Stable, so towers that compare equal keep the context's order and the same input gives the
    // same pair.
    std::stable_sort(Candidates.begin(), Candidates.end(), BwCompareTowersByLocation);
    return Candidates;
}

// The candidate nearest to the leader in the plane; ties keep the earlier one.
const FBwSimTower* FindNearestFeeder(const TArray<const FBwSimTower*>& Candidates, const FBwSimTower* const Leader)
{
    const FBwSimTower* Nearest = nullptr;
    double NearestDistance = 0.0;
    for (const FBwSimTower* const Tower : Candidates)
    {
        if (Tower == Leader)
        {
            continue;
        }
        // Squared distances sort the same way as distances, so no root is needed.
        const double Distance = FVector::DistSquared2D(Tower->Location, Leader->Location);
        if (!Nearest || Distance < NearestDistance)
        {
            Nearest = Tower;
            NearestDistance = Distance;
        }
    }
    return Nearest;
}

// Adds a line only for a group that has towers, worded for one or several: a Left of 1 gives "1
// belongs to", 2 gives "2 belong to".
void AddLeftOutLines(TArray<FString>& LeftOut, const int32 Teammates, const int32 Left, const int32 Waiting)
{
    if (Teammates > 0)
    {
        LeftOut.push_back(FString::Printf("%d of them %s a teammate's: merge those one at a time (it asks them)",
                                          Teammates, Teammates == 1 ? "is" : "are"));
    }
    if (Left > 0)
    {
        LeftOut.push_back(FString::Printf("%d belong%s to a player who has left", Left, Left == 1 ? "s" : ""));
    }
    if (Waiting > 0)
    {
        LeftOut.push_back(
            FString::Printf("%d %s waiting on a merge to be approved", Waiting, Waiting == 1 ? "is" : "are"));
    }
}
} // namespace BwMergePlanningPrivate

bool BwHasTowerSpec(const FBwSimTower* const Tower)
{
    return Tower && !Tower->Spec.Traits.empty();
}

FString BwCheckMergePair(const FBwSimTower* const Leader, const FBwSimTower* const Feeder,
                         const TArray<FBwBeaconBeam>& Beams, const FBwMergeRules& Merge)
{
    // Must stay ahead of the beam check, which reads through Leader. It also catches two null
    // pointers, which would otherwise be refused as the same tower.
    if (!BwHasTowerSpec(Leader) || !BwHasTowerSpec(Feeder))
    {
        return "Pick a tower to merge with.";
    }
    if (Leader == Feeder)
    {
        return "A tower can't merge with itself.";
    }
    if (Leader->IsInBeaconBeam(Beams, Merge))
    {
        return FString();
    }
    return FString::Printf("%s isn't standing in a Beacon beam.", *Leader->Spec.DisplayName.ToString());
}

bool BwTutorCanMergeInBeam(const FBwSimTower* const Picked, const TArray<FBwBeaconBeam>& Beams,
                           const FBwMergeRules& Merge, const FBwSimTower* const Other)
{
    // An empty refusal is the yes, so a null tower on either side gives false.
    return BwCheckMergePair(Picked, Other, Beams, Merge).IsEmpty();
}

bool BwFindAutoMergePair(const FBwTowerContext& Context, const FBwMergeRules& Merge, const FBwSimTower*& OutLeader,
                         const FBwSimTower*& OutFeeder, bool& bOutMergedOnly)
{
    using namespace BwMergePlanningPrivate;
    OutLeader = nullptr;
    OutFeeder = nullptr;
    TArray<const FBwSimTower*> Candidates = GetAutoMergeCandidates(Context);
    const auto Merged = [](const FBwSimTower* const Tower) { return Tower->Spec.Generation > 0; };
    // One merged tower alone has no merged partner, so the flag needs two. With one merged and
    // three unmerged towers it is false and the merged one is dropped below; with two merged and
    // three unmerged it is true and the two merged ones stay.
    bOutMergedOnly = std::count_if(Candidates.begin(), Candidates.end(), Merged) > 1;
    std::erase_if(Candidates, [&](const FBwSimTower* const Tower) { return Merged(Tower) != bOutMergedOnly; });

    // The beams come from the whole context, not from the candidates left after the filter.
    const TArray<FBwBeaconBeam> Beams = BwBuildBeaconBeams(Context, Merge);
    const auto LeaderAt =
        std::find_if(Candidates.begin(), Candidates.end(),
                     [&](const FBwSimTower* const Tower) { return Tower->IsInBeaconBeam(Beams, Merge); });
    // No candidate stands in a beam: both out pointers stay null, though bOutMergedOnly already
    // tells which group was tried.
    if (LeaderAt == Candidates.end())
    {
        return false;
    }
    OutLeader = *LeaderAt;
    OutFeeder = FindNearestFeeder(Candidates, OutLeader);
    // A leader that is the only candidate left finds no feeder. OutLeader is then set although the
    // answer is false, so callers have to go by the return value.
    return OutFeeder != nullptr;
}

FBwMergeSelection BwFindMergePartners(const TArray<FBwSelectedTower>& Selection,
                                      const FBwSimTower* const PreferredLeader, const TArray<FBwBeaconBeam>& Beams,
                                      const FBwMergeRules& Merge)
{
    FBwMergeSelection Result;
    TArray<const FBwSimTower*> Candidates;
    int32 Teammates = 0;
    int32 Left = 0;
    int32 Waiting = 0;
    for (const FBwSelectedTower& Selected : Selection)
    {
        if (!BwHasTowerSpec(Selected.Tower))
        {
            continue;
        }
        // The first matching test decides, so a tower is counted in one group only: a teammate's
        // tower that also waits on a merge counts as the teammate's.
        if (!Selected.VerdictText.IsEmpty())
        {
            ++Left;
        }
        else if (Selected.VerdictKind == EBwPermissionKind::NeedsApproval)
        {
            ++Teammates;
        }
        else if (Selected.bWaitingOnMerge)
        {
            ++Waiting;
        }
        else
        {
            Candidates.push_back(Selected.Tower);
        }
    }
    // Written before the refusals below, so the player also learns which towers were left out when
    // no merge can be made.
    BwMergePlanningPrivate::AddLeftOutLines(Result.LeftOut, Teammates, Left, Waiting);
    if (Candidates.size() < 2)
    {
        Result.Refusal = "Select at least two of your towers to merge them all.";
        return Result;
    }

    const auto InBeam = [&](const FBwSimTower* const Tower) { return Tower->IsInBeaconBeam(Beams, Merge); };
    // Being in a beam isn't enough: the preferred leader must also be among the candidates, or a
    // tower sorted out above could lead.
    const bool bPreferredLeads = PreferredLeader &&
                                 std::find(Candidates.begin(), Candidates.end(), PreferredLeader) != Candidates.end() &&
                                 InBeam(PreferredLeader);
    const auto FirstInBeam = std::find_if(Candidates.begin(), Candidates.end(), InBeam);
    if (!bPreferredLeads && FirstInBeam == Candidates.end())
    {
        Result.Refusal = "None of these towers stands in a Beacon beam, so none can lead a merge.";
        Result.bNoLeaderInBeam = true;
        return Result;
    }
    // FirstInBeam is read only when the preferred tower doesn't lead, and the check above has then
    // made sure that it points at a tower.
    Result.Leader = bPreferredLeads ? PreferredLeader : *FirstInBeam;
    for (const FBwSimTower* const Tower : Candidates)
    {
        if (Tower != Result.Leader)
        {
            Result.Feeders.push_back(Tower);
        }
    }
    return Result;
}

int64 BwGetTowerRegistryVersion(const UWorld* const World)
{
    const UBwTowerRegistry* const Registry = UWorld::GetSubsystem<UBwTowerRegistry>(World);
    // The 0 also covers a missing registry, so callers can compare versions without a case of
    // their own.
    return Registry ? Registry->TowerVersion : 0;
}
