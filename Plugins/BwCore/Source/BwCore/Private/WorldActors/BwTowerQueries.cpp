/*
 * Answers questions about placed towers: their effective numbers, range, target, merge history,
 * feeding gain and moving cost, and how well a spec would do in other players' hands. The tower
 * methods combine the actor's own fields with the game rules, the world's tower list or the
 * simulation's state; those that read the simulation's state do so only with authority. The free
 * functions at the end serve beam previews and ratings, where BwGetBetterTrainerGain runs
 * BwRateWithTraining once for the player and once for each tower of another owner, then compares
 * the results.
 */
#include "WorldActors/BwTowerQueries.h"

#include "Rules/BwGameRules.h"
#include "Rules/BwMoneyRounding.h"
#include "Rules/BwTowerDefinition.h"
#include "Sim/Effects/BwBeaconBeams.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Towers/BwSimTowers.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "TowerNumbers/BwTowerDps.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwSimSubsystem.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerOwner.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>

namespace BwTowerQueriesPrivate
{
// The tower is rated as if it stood at tier 3 against one unarmoured enemy.
constexpr int32 RatingTier = 3;
constexpr FBwDpsTarget RatingEnemy = {0.0f, 0.2f, 0.0f, 1.0f};
// Other owners must rate a spec more than this share better before the gain counts.
constexpr float GainThreshold = 0.99f;

// The merge weight: the owner's trained rank in the tower's primary trait minus one, at least 0.
int32 GetMergeWeight(const FBwTowerSpec& Spec, const FBwTraining& Training)
{
    const TOptional<EBwTrait> Primary = Spec.GetPrimaryTrait();
    if (!Primary)
    {
        return 0;
    }
    // The first entry for the trait decides. A rank of 3 weighs 2; ranks of 1 and below, like a
    // missing entry, weigh 0.
    for (const FBwKindWeight& Weight : Training.KindWeights)
    {
        if (Weight.Primary == *Primary)
        {
            return std::max(Weight.Rank - 1, 0);
        }
    }
    return 0;
}
} // namespace BwTowerQueriesPrivate

FBwLevelledTower ABwTowerBase::GetEffectiveSpec() const
{
    using namespace BwTowerQueriesPrivate;
    const UBwGameRules* const Rules = BwGetRules(this);
    FBwLevelledTower Result;
    Result.Spec = Spec;
    Result.Stats = BwBuildTowerStatLayers(Spec, Tier, {MasteryRank, Rules, nullptr}).MasteredStats;
    Result.Cost = TotalSpent;
    Result.Level = Tier;
    Result.Weight = GetMergeWeight(Spec, Training);
    const bool bBranched = Spec.ChosenBranch >= 0 && Spec.ChosenBranch < static_cast<int32>(Spec.Branches.size());
    // Branch stats come from the kind's own definition and not from this tower's Spec, and only
    // with an empty recipe and a branch index in range. Readers must check bHasBranchStats before
    // using them.
    if (Rules && Spec.Recipe.empty() && bBranched)
    {
        if (const UBwTowerDefinition* const Kind = Rules->FindTowerByLook(Spec.Look))
        {
            Result.BranchStats = BwGetTowerStats(Kind->Spec.WithBranch(Spec.ChosenBranch), Tier, MasteryRank, Rules);
            Result.bHasBranchStats = true;
        }
    }
    return Result;
}

float ABwTowerBase::GetRangeWithAuras(const FBwTowerStats& Stats) const
{
    return BwTowerListOf(this).GetRangeWithAuras(SimRecord, Stats.Range);
}

float ABwTowerBase::GetAuraRangeBonus() const
{
    return BwTowerListOf(this).GetAuraBonuses(SimRecord).Total;
}

// Picks the target afresh from the simulation's state on each call. Null without authority,
// without a simulation record for this tower, or when nothing is picked.
ABwEnemy* ABwTowerBase::GetCurrentTarget() const
{
    const FBwSimState* const Sim = HasAuthority() ? BwGetSimState(this) : nullptr;
    const FBwSimTower* const Record = Sim ? Sim->FindTower(SimId) : nullptr;
    const UBwSimSubsystem* const Subsystem = Record ? UBwSimSubsystem::Get(this) : nullptr;
    if (!Subsystem)
    {
        return nullptr;
    }
    const int32 EnemyId =
        PickTarget(*Sim, Record->Location, Sim->GetTowerRange(*Record), Record->TargetingMode, nullptr, Record->Spec);
    return EnemyId != 0 ? Cast<ABwEnemy>(Subsystem->FindActorBySimId(EnemyId)) : nullptr;
}

bool ABwTowerBase::IsMergedBy(const APlayerState* Player) const
{
    if (!Player)
    {
        return false;
    }
    if (std::find(MergedByPlayers.begin(), MergedByPlayers.end(), Player) != MergedByPlayers.end())
    {
        return true;
    }
    // Keys are the second chance: a player whose state object isn't in the list still counts when
    // one of their keys was recorded. A player state that doesn't implement the interface gives
    // null here, and so false.
    const IBwTowerOwner* const Owner = dynamic_cast<const IBwTowerOwner*>(Player);
    return Owner && std::any_of(MergedByKeys.begin(), MergedByKeys.end(),
                                [Owner](const FString& Key) { return Owner->HasKey(Key); });
}

float ABwTowerBase::GetFeedGain(const int64 Gold, const UBwGameRules* const Rules) const
{
    if (!Rules)
    {
        return 0.0f;
    }
    const FBwMergeRules& Merge = Rules->Merge;
    if (Merge.bMegaByValue)
    {
        // The bonus raises the gold that counts: 200 gold with a bonus of 0.5 is worth 300. Taking
        // 1 off the factor leaves the gain alone, so 1.25 becomes 0.25.
        const float Bonus = Merge.bEqualWorth ? Merge.EqualWorthBonus : Merge.MegaValueBonus;
        return Spec.GetWorthGainFactor(Tier, (static_cast<double>(Bonus) + 1.0) * static_cast<double>(Gold),
                                       Rules->Levels) -
               1.0f;
    }
    // Each rank adds the same step to the multiplier, so the relative gain shrinks as ranks grow.
    // With a multiplier of 1.5 the step is 0.5: rank 0 gains 0.5 / 1 = 50 %, rank 2 gains 0.5 / 2
    // = 25 %. Gold plays no part in this mode.
    const float Step = std::max(Merge.MegaPrimaryMultiplier - 1.0f, 0.0f);
    return Step / (static_cast<float>(Spec.MegaRank) * Step + 1.0f);
}

bool ABwTowerBase::StandsInBeam(const TArray<FBwBeaconBeam>& Beams, const FBwMergeRules& Merge) const
{
    return HasSpec() && SimRecord.IsInBeaconBeam(Beams, Merge);
}

int64 ABwTowerBase::GetMoveCost() const
{
    const UBwGameRules* const Rules = BwGetRules(this);
    // Without rules a tenth of the gold spent is charged, so 1000 spent costs 100 to move.
    const double Fraction = Rules ? static_cast<double>(Rules->MoveCostFraction) : 0.1;
    return BwRoundToInt64(static_cast<double>(TotalSpent) * Fraction);
}

void ABwTowerBase::RefreshFromSim()
{
    // Without authority or a matching record the tower keeps the values it has.
    if (const FBwSimState* const Sim = HasAuthority() ? BwGetSimState(this) : nullptr)
    {
        if (const FBwSimTower* const Record = Sim->FindTower(SimId))
        {
            SyncFromSim(*Record);
        }
    }
}

const TArray<FBwBeaconBeam>& BwGetBeaconBeams(const UObject* WorldContextObject, const FBwMergeRules& Merge)
{
    return UBwTowerRegistry::GetBeaconBeams(WorldContextObject, Merge);
}

TArray<FBwBeaconBeam> BwGetAuraBonusesAt(const UObject* WorldContextObject, const FBwMergeRules& Merge,
                                         const FVector& Location, const FBwTowerStats* Stats)
{
    TArray<FBwBeaconBeam> Beams;
    // Built anew on each call into the caller's own array, so a preview never touches the
    // registry's kept beams.
    BwPreviewBeaconBeams(Beams, BwTowerListOf(WorldContextObject), Merge.BeamLinkRange, Location, Stats);
    return Beams;
}

float BwRateWithTraining(const FBwTowerSpec& Spec, const FBwTraining& Training, const TFunction<int32(FName)>& RankOf,
                         const UBwGameRules* Rules)
{
    using namespace BwTowerQueriesPrivate;
    // Worked on as a copy because the rank scales of the merged masteries are replaced by those of
    // the player being rated.
    FBwTowerSpec Copy = Spec;
    for (FBwMergedMastery& Merged : Copy.MergedMasteries)
    {
        const FName Node = Merged.Mastery.SkillNode;
        Merged.RankScale = Rules ? Rules->GetSkillRankScale(Node, RankOf(Node)) : 1.0f;
    }
    const FBwTowerStats Stats =
        BwGetTrainedTowerStats(Copy, RatingTier, RankOf(Copy.Mastery.SkillNode), Rules, &Training);
    return BwTowerDps(Copy, Stats, RatingEnemy, 1.0f, Rules).Single;
}

float BwGetBetterTrainerGain(const FBwTowerSpec& Spec, const TArray<ABwTowerBase*>& Towers, const IBwTowerOwner* Player,
                             const UBwGameRules* Rules, FString& OutName)
{
    using namespace BwTowerQueriesPrivate;
    // Without a player the baseline is an empty training and rank 1 in each skill node.
    const float Own = Player ? BwRateWithTraining(
                                   Spec, Player->GetTraining(),
                                   [Player](const FName Node) { return Player->GetSkillRank(Node); }, Rules)
                             : BwRateWithTraining(
                                   Spec, FBwTraining(), [](FName) { return 1; }, Rules);
    float Best = Own;
    for (const ABwTowerBase* const Tower : Towers)
    {
        if (!Tower || Tower->OwnerName.IsEmpty())
        {
            continue;
        }
        const IBwTowerOwner* const Owner = Tower->GetTowerOwner();
        // Also skips towers whose owner can't be found when Player is null, as both pointers are
        // then null.
        if (Owner == Player)
        {
            continue;
        }
        const FName OwnNode = Tower->Spec.Mastery.SkillNode;
        const int32 LeftRank = Tower->MasteryRank;
        // The training is the one stored on the tower, so it can be rated after its owner is gone.
        // The tower's own mastery node then uses the rank stored with it, and other nodes count as
        // rank 1.
        const float Rating = BwRateWithTraining(
            Spec, Tower->Training,
            [Owner, OwnNode, LeftRank](const FName Node)
            { return Owner ? Owner->GetSkillRank(Node) : (Node == OwnNode ? LeftRank : 1); },
            Rules);
        if (Rating > Best)
        {
            Best = Rating;
            OutName = Tower->OwnerName;
        }
    }
    // Own 80 against a best of 100 returns 0.2; own 99.5 returns 0, although OutName has been set
    // by then, so the name means something only with a result above 0. The first test also keeps
    // the division below from a zero Best.
    if (Best <= 0.0f || Own >= GainThreshold * Best)
    {
        return 0.0f;
    }
    return 1.0f - Own / Best;
}
