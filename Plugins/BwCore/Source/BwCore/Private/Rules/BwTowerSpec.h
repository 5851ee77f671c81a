#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "Rules/BwTowerStats.h"
#include "Text/Name.h"
#include "Text/Text.h"
#include "UObject/ObjectMacros.h"

#include "BwTowerSpec.generated.h"

class UBwGameRules;
struct FBwAffordableLevels;
struct FBwLevelRules;

// One trait of a tower.
USTRUCT()
struct FBwTowerTrait
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere) EBwTrait Trait = EBwTrait::Crit;
    UPROPERTY(EditAnywhere) EBwTraitTier Tier = EBwTraitTier::Primary;
    // The trait's own stats at full strength, kept on merged towers so that their values can be worked out
    // again from them instead of from an already weakened copy.
    UPROPERTY(EditAnywhere) TArray<float> Full;
};

// One tier above the first.
USTRUCT()
struct FBwTowerUpgrade
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere) int32 Cost = 100;
    UPROPERTY(EditAnywhere) FBwTowerStats Stats;
};

// One stat change that a mastery brings.
USTRUCT()
struct FBwStatModifier
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere) EBwStat Stat = EBwStat::Damage;
    UPROPERTY(EditAnywhere) float Amount = 0.0f;
    // Off for a flat change that ignores the mastery's skill rank.
    UPROPERTY(EditAnywhere) bool bScalesWithRank = true;
};

// One stat change that a branch makes.
USTRUCT()
struct FBwWayChange
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere) EBwStat Stat = EBwStat::Damage;
    UPROPERTY(EditAnywhere) EBwWayOp Op = EBwWayOp::Multiply;
    UPROPERTY(EditAnywhere) float Value = 1.0f;
    // The tier from which the change applies.
    UPROPERTY(EditAnywhere) int32 FromTier = 0;
};

// What mastering a tower kind brings.
USTRUCT()
struct FBwTowerMastery
{
    GENERATED_BODY()

    // The skill node whose rank is the mastery's rank.
    UPROPERTY(EditAnywhere) FName SkillNode;
    // The tower level from which the mastery applies.
    UPROPERTY(EditAnywhere) int32 Level = 3;
    UPROPERTY(EditAnywhere) TArray<FBwStatModifier> Modifiers;
};

// A mastery carried in by a merged part.
USTRUCT()
struct FBwMergedMastery
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere) FBwTowerMastery Mastery;
    // The share of the mastery's effect it keeps.
    UPROPERTY(EditAnywhere) float RankScale = 0.0f;
};

// One hat drawn on a merged tower.
USTRUCT()
struct FBwHatLayer
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere) EBwTowerRole Look = EBwTowerRole::SingleTarget;
    UPROPERTY(EditAnywhere) EBwTrait Trait = EBwTrait::Crit;
    UPROPERTY(EditAnywhere) int32 CrownRank = 0;
};

// One tower that went into a merged tower.
USTRUCT()
struct FBwMergedPart
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere) EBwTowerRole Role = EBwTowerRole::SingleTarget;
    // Its level when merged in.
    UPROPERTY(EditAnywhere) int32 Level = 1;
    // The branch it had chosen; -1 for none.
    UPROPERTY(EditAnywhere) int32 Branch = -1;
    // Gold spent on it.
    UPROPERTY(EditAnywhere) int64 Spent = 0;
};

// One way that a tower can take at its branch tier.
USTRUCT()
struct FBwTowerBranch
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere) FText Name;
    UPROPERTY(EditAnywhere) FText Summary;
    UPROPERTY(EditAnywhere) TArray<FBwTowerTrait> Traits;
    UPROPERTY(EditAnywhere) TArray<FBwTowerUpgrade> Upgrades;
    UPROPERTY(EditAnywhere) FBwTowerMastery Mastery;
    UPROPERTY(EditAnywhere) TArray<FBwWayChange> Changes;
};

// How many towers of a role are in play (BwCountTowersWithRole).
struct FBwRoleInPlay
{
    // Unmerged towers of the role.
    int32 Standing = 0;
    // Merged towers that carry the role.
    int32 InMerges = 0;
    // Those of InMerges whose merge keeps no part record of the role, so the kind can't be taken back out.
    int32 StuckInMerges = 0;
};

// One tower kind or one standing tower: looks, traits, cost, stats per tier, mastery, branches and, once
// merged, what went into it. Fields shown but not edited by hand are filled by merging and levelling.
USTRUCT()
struct FBwTowerSpec
{
    GENERATED_BODY()

    // ---- Tiers, levels and ways
    // The stats block of a tier: Stats for tier 1 and below, else the upgrade's, the tier capped at the last.
    const FBwTowerStats& GetStatsAtTier(int32 Tier) const;
    // The level number the tower shows: the tier plus the levels that merging folded into it.
    int32 GetShownLevel(int32 Tier) const;
    // The same number under the name the merge checks read it by.
    int32 GetDisplayLevel(const int32 Tier) const { return GetShownLevel(Tier); }
    // A copy with the way of that index applied (an unchanged copy for an index outside Branches or a
    // BranchTier below 2); bKeepMainNumbers leaves Damage, Range and FireInterval to the tower's own upgrades.
    FBwTowerSpec WithBranch(int32 Branch, bool bKeepMainNumbers = false) const;
    // WithBranch(Branch)'s primary trait, without making the copy.
    TOptional<EBwTrait> GetBranchPrimaryTrait(int32 Branch) const;
    // The spec as it stands when bought straight to a level with a way: the way is applied once the level
    // reaches the branch tier, no way is chosen yet and the index is valid; otherwise an unchanged copy.
    FBwTowerSpec AtTier(int32 Tier, int32 Branch) const;
    // The level text of a tier: "I" to "V" for a tower of listed tiers, else "Lv %d" (with its value levels).
    FString LevelLabel(int32 Tier) const;
    // " (%s)" with the chosen way's name; empty while no way (or none that exists) is chosen.
    FString BranchSuffix() const;

    // ---- Cost and worth (money is 64-bit and saturates at its limits)
    // Cost plus the cost of every listed upgrade.
    int64 GetTotalCost() const;
    // The gold to go from a tier to the next: a listed upgrade's cost, past the list the rules' level pricing.
    int64 GetLevelCost(int32 Tier, const UBwGameRules* Rules) const;
    // WithBranch(Branch).GetLevelCost(Tier, Rules), without making the copy (the HUD asks every frame).
    int64 GetBranchLevelCost(int32 Branch, int32 Tier, const UBwGameRules* Rules) const;
    // What building the tower directly at a tier costs.
    int64 GetCostToTier(int32 Tier, const UBwGameRules* Rules) const;
    // The cost of listed upgrade N (the one that raises the tower to level N + 1); -1 when there is none.
    int64 GetUpgradeCost(int32 N) const;
    // The levels Gold buys from Level, one at a time while the gold lasts, stopping before a way point. At a
    // way point Way (an index into Branches) is taken for the first level.
    FBwAffordableLevels GetAffordableLevels(int32 Level, int32 Way, int64 Gold, const UBwGameRules* Rules) const;
    // The gold value of the tower at a level power, and its inverse.
    double GetWorthAt(double Power, const FBwLevelRules& Levels) const;
    double GetWeightBonus(double Worth, const FBwLevelRules& Levels) const;
    // The levels (a fraction, negative below the base) that Gold buys on the kind's level curve past its base: the
    // geometric series of level costs run backwards, GetWeightBonus's inverse extended below the base.
    double LevelsForGold(double Gold, const FBwLevelRules& Levels) const;
    // The damage factor that ExtraWorth more gold of levels would bring at a tier.
    float GetWorthGainFactor(int32 Tier, double ExtraWorth, const FBwLevelRules& Levels) const;

    // ---- Traits and roles
    // The entry of Traits for a trait, or null. Inline: the hits and status ticks ask it many times a step.
    const FBwTowerTrait* HasTrait(const EBwTrait Trait) const
    {
        for (const FBwTowerTrait& Entry : Traits)
        {
            if (Entry.Trait == Trait)
            {
                return &Entry;
            }
        }
        return nullptr;
    }
    // Bit t set for each trait t in Traits (BwTraitBit), for code that tests several traits at once.
    uint32 GetTraitMask() const
    {
        static_assert(static_cast<uint32>(EBwTrait::Boomerang) < 32, "every trait has a bit");
        uint32 Mask = 0;
        for (const FBwTowerTrait& Entry : Traits)
        {
            Mask |= BwTraitBit(Entry.Trait);
        }
        return Mask;
    }
    // The first primary trait: the leading one.
    TOptional<EBwTrait> GetPrimaryTrait() const;
    // Both have a primary trait, and it is the same.
    bool HasSamePrimaryTrait(const FBwTowerSpec& Other) const;
    // It attacks, summons or eats.
    bool IsFighter() const;
    // Its primary trait deals damage (not a slow, nova, aura, income, reach, sunder or summon).
    bool HasDamagePrimary() const;
    // A support tower (a Beacon): a merged tower whose recipe holds the Support role or, failing that, whose
    // primary trait is Aura or Reach; an unmerged one with the Aura or Reach trait.
    bool IsSupport() const;
    // It stands as a Beacon, one end of the beams merges need: the same towers as IsSupport.
    bool IsBeacon() const { return IsSupport(); }
    // It delivers shots that do no damage of their own, and neither summons nor eats.
    bool IsStatusTower() const;
    // 0 without the trait; else its tier's strength, falling off from the fourth place on.
    float GetTraitStrength(EBwTrait Trait, const UBwGameRules* Rules) const;
    // How strongly a trait counts when it triggers a signature fusion.
    float GetSignatureTriggerStrength(EBwTrait Trait, const UBwGameRules* Rules) const;
    // The same for a fusion effect (0..12, the trait of that tower kind, BwTraitOfKind); 1 for any other number.
    float GetFusionTriggerStrength(int32 Effect, const UBwGameRules* Rules) const;
    TArray<FBwTowerTrait> GetSortedTraits() const;
    // The recipe of a merged tower, else its look alone.
    TArray<EBwTowerRole> GetRoles() const;
    // Whether an AI may ask a player to build this kind (at that index of the rules' towers) for it: no income
    // tower, no dearer than the gold, and on the bar.
    bool MayBeAskedOf(int32 KindIndex, int64 Gold, const TArray<int32>& Bar) const;
    // (role, count) over MergedParts in order of first appearance; empty unless the parts are a consistent
    // record of a merge of at least two different roles.
    TArray<std::pair<EBwTowerRole, int32>> CountPartsByRole() const;
    // Whether the boomerang is the attack itself rather than riding under another leading attack trait.
    bool BoomerangLeads() const;
    bool HasEatingSummons(const UBwGameRules* Rules) const;
    // The same number of branches, with equal names index by index.
    bool HasSameBranches(const FBwTowerSpec& Other) const;
    // A tower of this spec at that level chooses its way with the next level: no way chosen yet, at least two
    // ways, and the way point (at least level 2) is the next level.
    bool IsBranchPointAt(int32 Tier) const;

    // ---- Masteries
    // The spec's own mastery is set (a node and at least one modifier) and the level reaches it.
    bool HasMasteryAt(int32 Level) const;
    // What one modifier of a merged mastery adds: 0 when it concerns a trait the spec lacks; a rank-scaled
    // amount weighs by the trait's strength unless the merged mastery is the spec's own kind (ValueMastery).
    float GetMasteryModifierAmount(const FBwMergedMastery& Merged, const FBwStatModifier& Modifier,
                                   const UBwGameRules* Rules, float DefaultRankScale) const;

    // ---- Attack figures
    // The burn stacks the tower keeps on one enemy at a rate scale.
    float GetBurnStacksHeld(const FBwTowerStats& InStats, float RateScale, const UBwGameRules* Rules) const;
    // The poison stacks it keeps on one enemy when each attack throws Shots darts.
    float GetPoisonStacksHeld(const FBwTowerStats& InStats, float RateScale, const UBwGameRules* Rules,
                              int32 Shots) const;
    // Attacks (or summons) a second; bWarm counts a full ramp.
    float GetAttackRate(const FBwTowerStats& InStats, float RateScale, bool bWarm) const;
    // The attack rate within the tamed scaling's fire floor (summoners have none).
    float GetFlooredAttackRate(const FBwTowerStats& InStats, float RateScale, const UBwGameRules* Rules,
                               bool bWarm) const;
    // The damage of one hit that combusts full burn stacks, with the poison's amplification.
    float GetCombustDamage(const FBwTowerStats& InStats, float RateScale, float PoisonAmp,
                           const UBwGameRules* Rules) const;
    // The number of enemies one attack can reach.
    int32 GetCrowdSize(const FBwTowerStats& InStats) const;
    float GetChainNovaDamage(const FBwTowerStats& InStats, const UBwGameRules* Rules) const;
    float GetChainNovaRadius(const UBwGameRules* Rules) const;
    float GetPlaguefireRadius(const UBwGameRules* Rules) const;

    UPROPERTY(EditAnywhere) FText DisplayName;
    // The role whose theme visuals it wears.
    UPROPERTY(EditAnywhere) EBwTowerRole Look = EBwTowerRole::SingleTarget;
    UPROPERTY(VisibleAnywhere) bool bHasSecondaryLook = false;
    UPROPERTY(VisibleAnywhere) EBwTowerRole SecondaryLook = EBwTowerRole::SingleTarget;
    UPROPERTY(EditAnywhere) EBwDelivery Delivery = EBwDelivery::Projectile;
    // The targeting a new tower starts with.
    UPROPERTY(EditAnywhere) EBwTargetingMode DefaultTargeting = EBwTargetingMode::First;
    // In place order; the first primary trait is the leading one.
    UPROPERTY(EditAnywhere) TArray<FBwTowerTrait> Traits;
    // Gold to build it.
    UPROPERTY(EditAnywhere) int64 Cost = 100;
    // Radius it takes up on the ground.
    UPROPERTY(EditAnywhere) float FootprintRadius = 110.0f;
    // Its numbers at tier 1.
    UPROPERTY(EditAnywhere) FBwTowerStats Stats;
    // Tiers 2 and up: entry n - 2 is tier n.
    UPROPERTY(EditAnywhere) TArray<FBwTowerUpgrade> Upgrades;
    UPROPERTY(EditAnywhere) FBwTowerMastery Mastery;
    UPROPERTY(VisibleAnywhere) TArray<FBwMergedMastery> MergedMasteries;
    // The tier at which a branch is chosen; 0 for a tower without branches.
    UPROPERTY(EditAnywhere) int32 BranchTier = 0;
    UPROPERTY(EditAnywhere) TArray<FBwTowerBranch> Branches;
    // Index of the chosen branch; -1 while none is chosen.
    UPROPERTY(VisibleAnywhere) int32 ChosenBranch = -1;
    // How many merges made it; 0 for a built tower.
    UPROPERTY(VisibleAnywhere) int32 Generation = 0;
    // The roles merged into it.
    UPROPERTY(VisibleAnywhere) TArray<EBwTowerRole> Recipe;
    UPROPERTY(VisibleAnywhere) TArray<FBwMergedPart> MergedParts;
    // Traits recorded by merging, in order.
    UPROPERTY(VisibleAnywhere) TArray<EBwTrait> Lineage;
    UPROPERTY(VisibleAnywhere) int32 MegaRank = 0;
    // Levels of worth it carries beyond its base, counted in its level cost.
    UPROPERTY(VisibleAnywhere) float ValueLevels = 0.0f;
    // The base of its level costs; 0 means its total cost.
    UPROPERTY(VisibleAnywhere) int64 LevelCostBase = 0;
    // Worth figures kept by merging.
    UPROPERTY(VisibleAnywhere) int32 ValueTiers = 0;
    UPROPERTY(VisibleAnywhere) FName ValueMastery;
    UPROPERTY(VisibleAnywhere) float ValueShort = 0.0f;
    UPROPERTY(VisibleAnywhere) TArray<FBwHatLayer> Hats;
};

// Stable sort by tier (Primary, Secondary, Tertiary): traits of one tier keep their list order.
void BwSortTraitsByTier(TArray<FBwTowerTrait>& Traits);

// Counts the specs (entries may be null) that carry a role: standing, in merges, and stuck in merges.
FBwRoleInPlay BwCountTowersWithRole(EBwTowerRole Role, const TArray<const FBwTowerSpec*>& Specs);

// The roles of the first spec, then the second's (a merge's recipe, leader first).
TArray<EBwTowerRole> BwJoinTowerRoles(const FBwTowerSpec& First, const FBwTowerSpec& Second);
