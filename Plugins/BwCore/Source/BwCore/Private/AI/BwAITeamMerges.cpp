/*
 * Works out what merging two towers would give and whether an AI should want it. GetMergedPair
 * builds the merged tower with its stats and measures and caches it; MergeKeepsFight and
 * RemembersRefusal both judge from that result. MergeKeepsFight weighs worth against the share of
 * sampled enemy health a spot can still fight, which GetFightShareAt and BwStillToFight derive
 * from FrontSamples. MergeMemory keeps, per person, the reasons they gave for turning merges down.
 * The cache is also saved and loaded through SerializeMergedPairs.
 */
#include "AI/BwAIPlayer.h"
#include "AI/BwAIRules.h"
#include "AI/BwAITeam.h"
#include "AI/BwTowerMeasures.h"
#include "BwLog.h"
#include "Engine/World.h"
#include "Hash/Crc.h"
#include "Players/BwGameState.h"
#include "Players/BwMergeTowerList.h"
#include "Players/BwPlacementSubsystem.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwBoundedSerialize.h"
#include "Rules/BwGameRules.h"
#include "Serialization/Archive.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "TowerNumbers/BwMergeReason.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerQueries.h"

#include <algorithm>
#include <tuple>

namespace BwAITeamMergesPrivate
{
int32 NameHash(const ABwPlayerState* const Player)
{
    return Player ? static_cast<int32>(FCrc::Strihash_DEPRECATED(Player->GetPlayerName())) : 0;
}

// A merged tower's stats as the player would fight with them: its ranks and training, or the tower's own.
FBwTowerStats MergedStats(const FBwLevelledTower& Merged, const ABwPlayerState* const Player,
                          const UBwGameRules* const Rules)
{
    if (!Player)
    {
        return Merged.Stats;
    }
    const FBwTraining Training = Player->GetTraining();
    return BwGetTrainedTowerStats(Merged.Spec, 1, Player->GetSkillRank(Merged.Spec.Mastery.SkillNode), Rules,
                                  &Training);
}

// A reason a person gave holds again when the merge would cost Tower the same once more.
bool ReasonHolds(const FBwMergeReason& Reason, const ABwTowerBase& Tower, const FBwMergeResult& Result,
                 ABwTowerBase& Leader, ABwTowerBase& Feeder, const ABwPlayerState* const Player,
                 const UBwGameRules* const Rules)
{
    switch (Reason.Kind)
    {
    case EBwMergeReasonKind::Skills:
    {
        FString Trainer;
        return BwGetBetterTrainerGain(Result.Merged.Spec, {&Leader, &Feeder}, Player, Rules, Trainer) > 0.0f;
    }
    // Player is the leader's owner, who would own the merged tower. A person whose tower is the
    // feeder would lose it to that player, so the reason holds; a person who leads keeps it.
    case EBwMergeReasonKind::Owner:
        return Player && Player != Tower.GetOwningPlayer();
    case EBwMergeReasonKind::Trait:
    case EBwMergeReasonKind::Stat:
    {
        // The same comparison that gave the person the loss lines they picked the reason from.
        FBwLevelledTower Own;
        Own.Spec = Tower.Spec;
        Own.Level = Tower.Tier;
        return Reason.CompareTowers(Own, const_cast<ABwTowerBase&>(Tower).GetStats(), Result.Merged, Rules);
    }
    case EBwMergeReasonKind::None:
        break;
    }
    return false;
}
} // namespace BwAITeamMergesPrivate

// Leader and feeder are compared in their roles, so a pair and the same pair swapped are two cache
// entries.
bool FBwMergeKey::operator<(const FBwMergeKey& Other) const
{
    return std::tie(Leader, Feeder, PlayerHash) < std::tie(Other.Leader, Other.Feeder, Other.PlayerHash);
}

// Gives the share of the sampled health that a tower at Location can still meet. With a ReachPoint
// of 30, 300 health at point 10 and 100 at point 50, it gives 300 / 400 = 0.75. With no samples or
// no health in them it gives 1, so a missing measurement counts against no tower.
float BwStillToFight(const TArray<FBwFrontSample>& Samples, const int32 ReachPoint, const FVector& Location,
                     const float RangeSq)
{
    if (Samples.empty())
    {
        return 1.0f;
    }
    float Left = 0.0f;
    float All = 0.0f;
    for (const FBwFrontSample& Sample : Samples)
    {
        All += Sample.Health;
        const bool bOffRoadInReach =
            Sample.Point == -1 && static_cast<float>(FVector::DistSquared2D(Sample.Location, Location)) <= RangeSq;
        // Road points count up in the direction of travel, so an enemy at or before the last point
        // in range has yet to leave it. A ReachPoint of -1 means the road is out of range, and
        // enemies on it count for nothing.
        const bool bStillComing = Sample.Point != -1 && ReachPoint != -1 && Sample.Point <= ReachPoint;
        Left += bOffRoadInReach || bStillComing ? Sample.Health : 0.0f;
    }
    return All > 0.0f ? Left / All : 1.0f;
}

// The player's name is part of the key because their skill rank and training go into the merged
// stats. The shared pointer keeps a result alive for a caller even when the cache entry goes.
// Without a game state there are no rules, and the result stays at its defaults.
std::shared_ptr<const FBwMergeResult> UBwAITeam::GetMergedPair(ABwTowerBase& Leader, ABwTowerBase& Feeder,
                                                               const ABwPlayerState* const Player)
{
    using namespace BwAITeamMergesPrivate;
    NoteWave(GetCurrentWave());
    const UBwGameRules* const Rules = BwGetGameState(GetWorld()) ? BwGetRules(this) : nullptr;
    const FBwMergeKey Key{BwMakeMeasureKey(Leader, 0), BwMakeMeasureKey(Feeder, 0), NameHash(Player)};
    if (const auto Found = MergedPairCache.find(Key); Found != MergedPairCache.end())
    {
        return Found->second;
    }
    auto Result = std::make_shared<FBwMergeResult>();
    if (Rules)
    {
        Result->Merged = BwMergeTowerList(&Leader, {&Feeder}, Rules, Player, nullptr);
        // The player's stats must be in place before the measures, which are taken from them.
        Result->Merged.Stats = MergedStats(Result->Merged, Player, Rules);
        Result->Measures = BwTowerMeasures(Result->Merged.Spec, Result->Merged.Stats, Rules);
    }
    ++MergeWork;
    MergedPairCache.emplace(Key, Result);
    return Result;
}

// Answers true when it has nothing to judge by: the switch is off, no samples are held, a tower
// has no spec or the merged tower measures nothing. Otherwise it compares the stronger of the two
// towers, at its own spot, with the merged tower at the leader's spot; on equal worth the leader
// counts as the stronger.
bool UBwAITeam::MergeKeepsFight(ABwTowerBase& Leader, ABwTowerBase& Feeder, const ABwPlayerState* const Player)
{
    if (!BwAISwitchOn("BwAIMergeKeepsFight") || SampledWave == -1 || FrontSamples.empty() || !Leader.HasSpec() ||
        !Feeder.HasSpec())
    {
        return true;
    }
    const std::shared_ptr<const FBwMergeResult> Result = GetMergedPair(Leader, Feeder, Player);
    const float Merged = BwMeasureTotal(Result->Measures);
    if (Merged <= 0.0f)
    {
        return true;
    }
    const float LeaderWorth = BwMeasureTotal(GetTowerMeasures(Leader));
    const float FeederWorth = BwMeasureTotal(GetTowerMeasures(Feeder));
    const float MergedShare =
        GetFightShareAt(Leader.GetActorLocation(), Result->Merged.Spec, Result->Merged.Stats.Range);
    ABwTowerBase& Stronger = LeaderWorth >= FeederWorth ? Leader : Feeder;
    const float StrongerShare =
        Stronger.HasSpec() ? GetFightShareAt(Stronger.GetActorLocation(), Stronger.Spec, Stronger.GetStats().Range)
                           : 1.0f;
    return BwMergeSpotKeepsFight(std::max(LeaderWorth, FeederWorth), StrongerShare, Merged, MergedShare);
}

// Towers that don't fight from where they stand, such as summoners, get the full share of 1, since
// their spot says nothing about which enemies they meet.
float UBwAITeam::GetFightShareAt(const FVector& Location, const FBwTowerSpec& Spec, const float Range) const
{
    const bool bFightsFromSpot = Spec.Delivery != EBwDelivery::None || Spec.HasTrait(EBwTrait::Eat);
    if (SampledWave == -1 || FrontSamples.empty() || Spec.HasTrait(EBwTrait::Summon) || !bFightsFromSpot)
    {
        return 1.0f;
    }
    const UBwPlacementSubsystem* const Placement =
        GetWorld() ? GetWorld()->GetSubsystem<UBwPlacementSubsystem>() : nullptr;
    int32 Reach = -1;
    if (Placement)
    {
        const TArray<FVector>& Road = Placement->GetPathPoints();
        // Searching from the end finds the last point in range, so where the road passes a tower
        // twice, the later pass counts. If points 12 to 20 and 40 to 45 are in range, Reach is 45.
        for (int32 Point = static_cast<int32>(Road.size()) - 1; Point >= 0; --Point)
        {
            if (FVector::Dist2D(Road[Point], Location) <= static_cast<double>(Range))
            {
                Reach = Point;
                break;
            }
        }
    }
    return BwStillToFight(FrontSamples, Reach, Location, Range * Range);
}

// True only for the exact merge a person said yes to: the project's lead AI asks, the owner is the
// project's partner, and the two towers are its anchor and part, in either order. A merge of more
// than two towers never matches.
bool UBwAITeam::IsPlannedMerge(const ABwPlayerState* const Owner, const AController* const Requester,
                               const ABwTowerBase* const First, const TArray<ABwTowerBase*>& Partners) const
{
    if (!IsProjectAlive(Project) || !Project.bPersonAgreed || Partners.size() != 1 || !First || !Owner)
    {
        return false;
    }
    const ABwAIPlayer* const Contributor = Project.LeadAI.Get();
    const ABwPlayerState* const ProjectOwner = GetProjectPartner(Project);
    const ABwTowerBase* const Anchor = Project.Anchor.Get();
    const ABwTowerBase* const Part = Project.Part.Get();
    const bool bPair = (First == Anchor && Partners[0] == Part) || (First == Part && Partners[0] == Anchor);
    return Contributor && Contributor == Requester && ProjectOwner == Owner && bPair;
}

bool UBwAITeam::IsLastOfKind(const ABwTowerBase* const Tower)
{
    if (!Tower || !Tower->HasSpec() || !Tower->Spec.IsFighter() || Tower->Spec.Generation != 0)
    {
        return false;
    }
    return GetBoard().CountUnmerged(Tower->Spec.DisplayName.ToString()) <= 1;
}

void UBwAITeam::RememberRefusal(ABwPlayerState* const Person, const FBwMergeReason& Reason)
{
    if (!Person)
    {
        return;
    }
    auto Entry = std::find_if(MergeMemory.begin(), MergeMemory.end(),
                              [Person](const auto& Pair) { return Pair.first.Get() == Person; });
    if (Entry == MergeMemory.end())
    {
        // Adding may move the list's storage and make Entry invalid, so it is set afresh.
        MergeMemory.emplace_back(Person, TArray<FBwMergeReason>());
        Entry = MergeMemory.end() - 1;
    }
    if (std::find(Entry->second.begin(), Entry->second.end(), Reason) == Entry->second.end())
    {
        Entry->second.push_back(Reason);
    }
    UE_LOG(LogBwCore, Log, "AI team: %s turned a merge down for %s: no AI player asks for a merge that loses it again.",
           *Person->GetPlayerName(), *Reason.ToString());
}

bool UBwAITeam::RemembersRefusal(ABwTowerBase& Leader, ABwTowerBase& Feeder)
{
    using namespace BwAITeamMergesPrivate;
    ABwPlayerState* const LeaderOwner = Leader.GetOwningPlayer();
    // The person is the leader's owner or, when no person owns the leader, the feeder's owner;
    // Tower is the one of the pair they own. Between two people only the reasons of the leader's
    // owner are looked at.
    const bool bLeaderAsks = LeaderOwner && !LeaderOwner->IsABot();
    ABwPlayerState* const Person = bLeaderAsks ? LeaderOwner : Feeder.GetOwningPlayer();
    const ABwTowerBase& Tower = bLeaderAsks ? Leader : Feeder;
    const UBwGameRules* const Rules = BwGetGameState(GetWorld()) ? BwGetRules(this) : nullptr;
    if (!Person || Person->IsABot() || !Rules)
    {
        return false;
    }
    const auto Entry = std::find_if(MergeMemory.begin(), MergeMemory.end(),
                                    [Person](const auto& Pair) { return Pair.first.Get() == Person; });
    if (Entry == MergeMemory.end() || Entry->second.empty())
    {
        return false;
    }
    const std::shared_ptr<const FBwMergeResult> Result = GetMergedPair(Leader, Feeder, LeaderOwner);
    return std::any_of(Entry->second.begin(), Entry->second.end(),
                       [&](const FBwMergeReason& Reason)
                       { return ReasonHolds(Reason, Tower, *Result, Leader, Feeder, LeaderOwner, Rules); });
}

bool UBwAITeam::RemembersRefusalOfKind(const ABwPlayerState* const Person, const FBwLevelledTower& Part,
                                       const FBwLevelledTower& Merged) const
{
    const UBwGameRules* const Rules = BwGetGameState(GetWorld()) ? BwGetRules(this) : nullptr;
    const auto Entry = std::find_if(MergeMemory.begin(), MergeMemory.end(),
                                    [Person](const auto& Pair) { return Pair.first.Get() == Person; });
    // An entry whose player has left yields null and would match a null Person, so the null check
    // is still needed after the search.
    if (!Person || Entry == MergeMemory.end())
    {
        return false;
    }
    // Skills reasons are passed over here: their check in ReasonHolds needs two standing towers,
    // and this part is not built yet.
    return std::any_of(
        Entry->second.begin(), Entry->second.end(),
        [&](const FBwMergeReason& Reason)
        {
            // The merged tower would be the AI's: an owner reason always holds.
            return Reason.Kind == EBwMergeReasonKind::Owner ||
                   ((Reason.Kind == EBwMergeReasonKind::Trait || Reason.Kind == EBwMergeReasonKind::Stat) &&
                    Reason.CompareTowers(Part, Part.Stats, Merged, Rules));
        });
}

// A merge result's part of the "Team" section: the key's seven numbers, then the merged tower and its measures.
void UBwAITeam::SerializeMergedPairs(FArchive& Ar)
{
    int32 Count = static_cast<int32>(MergedPairCache.size());
    Ar << Count;
    if (Ar.IsSaving())
    {
        for (auto& [Key, Result] : MergedPairCache)
        {
            FBwMergeKey Stored = Key;
            FBwMergeResult Copy = *Result;
            BwSerializeMergedPair(Ar, Stored, Copy);
        }
        return;
    }
    // Every entry holds at least its key's numbers.
    constexpr int64 KeyBytes = 2 * (4 + 4 + 8 + 4) + 4;
    const int64 Left = Ar.TotalSize() - Ar.Tell();
    // Checked before the cache is cleared, so a refused load leaves it as it was. A key takes 44
    // bytes: with 4400 left, a count of 100 still fits and 101 is refused. The product is formed
    // in 64 bits so that a huge count can't wrap.
    if (Count < 0 || static_cast<uint32>(Count) > BwMaxSerialCount || static_cast<int64>(Count) * KeyBytes > Left)
    {
        BwNoteSerialRefusal(FString::Printf("a merge cache of %d", Count));
        Ar.SetError();
        return;
    }
    MergedPairCache.clear();
    for (int32 Index = 0; Index < Count && !Ar.IsError(); ++Index)
    {
        FBwMergeKey Key;
        auto Result = std::make_shared<FBwMergeResult>();
        BwSerializeMergedPair(Ar, Key, *Result);
        MergedPairCache[Key] = Result;
    }
}

// One function both saves and loads, so the two can't drift apart; the order of the fields is the
// format, and changing it breaks data already saved. On loading, a missing branch resets
// BranchStats to its defaults.
void BwSerializeMergedPair(FArchive& Ar, FBwMergeKey& Key, FBwMergeResult& Result)
{
    for (FBwMeasureKey* const Part : {&Key.Leader, &Key.Feeder})
    {
        Ar << Part->Id;
        Ar << Part->Level;
        Ar << Part->Spent;
        Ar << Part->Extra;
    }
    Ar << Key.PlayerHash;
    int64 Cost = Result.Merged.Cost;
    int32 Level = Result.Merged.Level;
    int32 Weight = Result.Merged.Weight;
    TOptional<FBwTowerStats> Branch = Result.Merged.bHasBranchStats
                                          ? TOptional<FBwTowerStats>(Result.Merged.BranchStats)
                                          : TOptional<FBwTowerStats>();
    BwSerializeTowerSpecAndStats(Ar, Result.Merged.Spec, Result.Merged.Stats, Cost, Level, Weight, Branch);
    Result.Merged.Cost = Cost;
    Result.Merged.Level = Level;
    Result.Merged.Weight = Weight;
    Result.Merged.bHasBranchStats = Branch.has_value();
    Result.Merged.BranchStats = Branch.value_or(FBwTowerStats());
    Ar << Result.Measures.Damage;
    Ar << Result.Measures.Crowd;
    Ar << Result.Measures.Control;
    Ar << Result.Measures.Support;
}
