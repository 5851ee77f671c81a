/*
 * Checks a tower spec as a plain value: what its levels cost, how gold converts to levels and
 * back, how strongly its traits act, which roles a merged tower holds and how its burn and fusion
 * figures come out. The tests build a spec with small helpers, set a few fields and compare with
 * numbers worked by hand. For costs and strengths a null rules object means built-in figures, and
 * a fresh rules object with changed settings shows that the settings are read. Other tests pin the
 * defaults through reflection, and how specs copy and move.
 */
#include "Rules/BwTowerSpec.h"

#include "BwAllocationCount.h"
#include "BwReflectedFieldText.h"
#include "Rules/BwGameRules.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Property.h"
#include "UObject/ScriptStruct.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// The traits keep the order they are given in, which matters because strength depends on a trait's
// place in the list as well as on its tier.
FBwTowerSpec MakeSpecWithTraits(const std::initializer_list<std::pair<EBwTrait, EBwTraitTier>> Traits)
{
    FBwTowerSpec Spec;
    for (const auto& [Trait, Tier] : Traits)
    {
        FBwTowerTrait Entry;
        Entry.Trait = Trait;
        Entry.Tier = Tier;
        Spec.Traits.push_back(Entry);
    }
    return Spec;
}

// Only the cost is set; the upgrade's stats stay at their defaults, which
// CopiesAreDeepAndMovesTakeTheArrays relies on for its damage of 10.
FBwTowerUpgrade MakeUpgrade(const int32 Cost)
{
    FBwTowerUpgrade Upgrade;
    Upgrade.Cost = Cost;
    return Upgrade;
}

FBwMergedPart MakePart(const EBwTowerRole Role)
{
    FBwMergedPart Part;
    Part.Role = Role;
    return Part;
}

// The strong pointer keeps the rules object from being garbage collected while a test uses it.
// Each call makes a new object, so settings changed by one test don't reach another.
TStrongObjectPtr<UBwGameRules> MakeTowerSpecTestRules()
{
    return TStrongObjectPtr<UBwGameRules>(NewObject<UBwGameRules>());
}

// The stats block inside each holder is checked against its own table (BwTowerStatsTest).
template <class T>
void ExpectSpecGroupDefaults(const std::initializer_list<FBwFieldText> Rows)
{
    const T Value;
    // The span only points at the list's array, which lives until the caller's full statement ends
    // and so outlasts this check.
    BwExpectDefaultsTable(*StaticStruct<T>(), &Value, std::span<const FBwFieldText>(Rows.begin(), Rows.size()));
}

constexpr EBwTraitTier Primary = EBwTraitTier::Primary;
constexpr EBwTraitTier Secondary = EBwTraitTier::Secondary;
constexpr EBwTraitTier Tertiary = EBwTraitTier::Tertiary;
constexpr int64 SpecTestMoneyMax = std::numeric_limits<int64>::max();
} // namespace

TEST(BwTowerSpecCost, TotalCostAddsTheUpgradesAndSaturates)
{
    FBwTowerSpec Spec;
    EXPECT_EQ(Spec.GetTotalCost(), 100);
    Spec.Upgrades = {MakeUpgrade(50), MakeUpgrade(75)};
    EXPECT_EQ(Spec.GetTotalCost(), 225);
    // Adding 125 to a cost 10 below the largest int64 would overflow; the total stops at the
    // maximum instead of turning negative.
    Spec.Cost = SpecTestMoneyMax - 10;
    EXPECT_EQ(Spec.GetTotalCost(), SpecTestMoneyMax);
}

TEST(BwTowerSpecCost, LevelCostsFollowTheListThenTheLevelPricing)
{
    FBwTowerSpec Spec;
    Spec.Upgrades = {MakeUpgrade(40)};
    // Levels start at 1, so tier 0 has no next level to price and gives -1. Tier 1 gives the price
    // of going from 1 to 2, the first upgrade.
    EXPECT_EQ(Spec.GetLevelCost(0, nullptr), -1);
    EXPECT_EQ(Spec.GetLevelCost(1, nullptr), 40);
    // Past the list: base 140 (the total cost) x 0.5 x 1.5^(levels past the list), money-rounded.
    EXPECT_EQ(Spec.GetLevelCost(2, nullptr), 70);
    // Tier 2 is the first past the list and pays 140 x 0.5 = 70. Each further tier multiplies by
    // 1.5: 105, then 157.5, rounded to 158.
    EXPECT_EQ(Spec.GetLevelCost(3, nullptr), 105);
    EXPECT_EQ(Spec.GetLevelCost(4, nullptr), 158);
    // A value level shifts the price one step up the curve, so tier 2 now costs what tier 3 did.
    Spec.ValueLevels = 1.0f;
    EXPECT_EQ(Spec.GetLevelCost(2, nullptr), 105);
    // A recorded base replaces the total cost of 140: 10 x 0.5 x 1.5 = 7.5, rounded to 8.
    Spec.LevelCostBase = 10;
    EXPECT_EQ(Spec.GetLevelCost(2, nullptr), 8);
    // The growth has long overflowed here, so the price stops at 2^62 - 1. Two such prices still
    // add up within an int64.
    EXPECT_EQ(Spec.GetLevelCost(100000, nullptr), (int64(1) << 62) - 1);

    const TStrongObjectPtr<UBwGameRules> Rules = MakeTowerSpecTestRules();
    Rules->Levels.FirstLevelCostFraction = 1.0f;
    Rules->Levels.CostGrowth = 2.0f;
    // Both fields go back to zero so that the base is the total cost of 140 again: 140 x 1 x 2 =
    // 280 for the second level past the list.
    Spec.LevelCostBase = 0;
    Spec.ValueLevels = 0.0f;
    EXPECT_EQ(Spec.GetLevelCost(3, Rules.Get()), 280);
    // Never below 1.
    Rules->Levels.FirstLevelCostFraction = 0.001f;
    EXPECT_EQ(Spec.GetLevelCost(2, Rules.Get()), 1);
}

TEST(BwTowerSpecCost, AWaysLevelCostsComeFromItsUpgradesWithoutACopy)
{
    FBwTowerSpec Spec = MakeSpecWithTraits({{EBwTrait::Crit, Primary}});
    Spec.Upgrades = {MakeUpgrade(50), MakeUpgrade(80), MakeUpgrade(120)};
    // A way that starts at tier 3 replaces the upgrades from tier 2 onwards. Way 0 therefore lists
    // 50, 200, 300 in place of 50, 80, 120.
    Spec.BranchTier = 3;
    FBwTowerBranch Frost;
    Frost.Upgrades = {MakeUpgrade(200), MakeUpgrade(300)};
    // FrostNova stands second but is Primary, so the lookup below has to go by tier and not take
    // the first trait.
    Frost.Traits = MakeSpecWithTraits({{EBwTrait::Splash, Secondary}, {EBwTrait::FrostNova, Primary}}).Traits;
    Spec.Branches = {Frost, FBwTowerBranch()};
    const struct
    {
        const char* What;
        int32 Way;
        int32 Tier;
        int64 Cost;
    } Cases[] = {
        // The way keeps the upgrade below its level (50) and lists its own after it.
        {"below the way", 0, 1, 50},
        {"the way's first", 0, 2, 200},
        {"the way's last", 0, 3, 300},
        // Past the way's list: base 100 + 50 + 200 + 300 = 650, x 0.5.
        {"past the way's list", 0, 4, 325},
        // A way without upgrades keeps the tower's: base 100 + 250 = 350, x 0.5.
        {"a way of no upgrades", 1, 2, 80},
        {"past its list", 1, 4, 175},
        {"no such way", 5, 2, 80},
        {"no level", 0, 0, -1},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(Spec.GetBranchLevelCost(Case.Way, Case.Tier, nullptr), Case.Cost) << Case.What;
        // The direct lookup must agree with the slow way of building the branched spec and asking
        // it, for the invalid way and the invalid tier too.
        EXPECT_EQ(Spec.WithBranch(Case.Way).GetLevelCost(Case.Tier, nullptr), Case.Cost) << Case.What << ", copied";
    }
    EXPECT_EQ(Spec.GetBranchPrimaryTrait(0), TOptional<EBwTrait>(EBwTrait::FrostNova));
    EXPECT_EQ(Spec.GetBranchPrimaryTrait(1), TOptional<EBwTrait>(EBwTrait::Crit)) << "a way without traits";
    // The HUD asks every frame: no copy of the spec, nothing allocated.
    const int64 Before = BwAllocationCount();
    const int64 Sum = Spec.GetBranchLevelCost(0, 4, nullptr) + Spec.GetBranchLevelCost(1, 2, nullptr);
    const bool bFrost = Spec.GetBranchPrimaryTrait(0) == TOptional<EBwTrait>(EBwTrait::FrostNova);
    // The results are stored first and checked afterwards, so that the count covers the lookups
    // and nothing the other checks might allocate. The sum is 325 + 80.
    EXPECT_EQ(BwAllocationCount() - Before, 0);
    EXPECT_EQ(Sum, 405);
    EXPECT_TRUE(bFrost);
    // A way point needs a tier of at least 2. With 1 the spec ignores its ways, so tier 2 costs
    // the tower's own 80 and not the way's 200.
    Spec.BranchTier = 1;
    EXPECT_EQ(Spec.GetBranchPrimaryTrait(0), TOptional<EBwTrait>(EBwTrait::Crit)) << "no way point";
    EXPECT_EQ(Spec.GetBranchLevelCost(0, 2, nullptr), 80);
}

TEST(BwTowerSpecCost, CostToTierSumsLevelCostsWithSaturation)
{
    FBwTowerSpec Spec;
    EXPECT_EQ(Spec.GetCostToTier(1, nullptr), 100);
    // Tier 0 is treated like tier 1: the price of building the tower, with no level added.
    EXPECT_EQ(Spec.GetCostToTier(0, nullptr), 100);
    // 100 + 50 + 75 + 112.5 rounded up.
    EXPECT_EQ(Spec.GetCostToTier(4, nullptr), 338);
    // The sum has to stop at the largest int64 once the level prices pass it, even for the largest
    // tier an int32 can hold.
    EXPECT_EQ(Spec.GetCostToTier(1000, nullptr), SpecTestMoneyMax);
    EXPECT_EQ(Spec.GetCostToTier(std::numeric_limits<int32>::max(), nullptr), SpecTestMoneyMax);
}

TEST(BwTowerSpecWorth, WorthAndPowerAreInverses)
{
    FBwTowerSpec Spec;
    Spec.Upgrades = {MakeUpgrade(100)};
    // The curve's closed form divides by growth - 1. A growth of exactly 1 would divide by zero
    // and one very close to it would lose precision, so both are covered beside the normal 1.5.
    for (const float Growth : {1.5f, 1.0f, 1.00005f})
    {
        FBwLevelRules Levels;
        Levels.CostGrowth = Growth;
        EXPECT_DOUBLE_EQ(Spec.GetWorthAt(0.0, Levels), 200.0) << Growth;
        EXPECT_DOUBLE_EQ(Spec.GetWorthAt(-3.0, Levels), 200.0) << Growth;
        // Gold below the base of 200 buys a bonus of zero, never a negative one; LevelsForGold
        // below differs in this.
        EXPECT_EQ(Spec.GetWeightBonus(150.0, Levels), 0.0) << Growth;
        for (const double Power : {0.5, 1.0, 2.75, 10.0})
        {
            // A round trip through worth must give the power back. With flat growth, for example,
            // 2.75 levels are worth 200 + 2.75 x 100 = 475, and 475 gives 2.75 again.
            EXPECT_NEAR(Spec.GetWeightBonus(Spec.GetWorthAt(Power, Levels), Levels), Power, 1e-9)
                << Growth << " at " << Power;
        }
    }
    // The continuous sum of the level costs: 0.5 x 200 x (1.5^2 - 1) / 0.5 + 200.
    EXPECT_DOUBLE_EQ(Spec.GetWorthAt(2.0, FBwLevelRules()), 450.0);
    // The recorded base takes the place of the 200 that the cost and the upgrade add up to.
    Spec.LevelCostBase = 1000;
    EXPECT_DOUBLE_EQ(Spec.GetWorthAt(0.0, FBwLevelRules()), 1000.0);
}

TEST(BwTowerSpecWorth, LevelsForGoldRunTheCurveBackBelowTheBaseToo)
{
    // A base of 200 (100 and an upgrade of 100): the first level past it costs 0.5 x 200 = 100, each next one
    // 1.5 times the last.
    FBwTowerSpec Spec;
    Spec.Upgrades = {MakeUpgrade(100)};
    // For a growth of 1.5 the level is ln(1 + 0.5 x (gold - 200) / 100) / ln 1.5. At 450 gold that
    // is ln 2.25 / ln 1.5 = 2. At 0 gold the logarithm's argument would be 0, so it is held at a
    // millionth and the result stays finite.
    const struct
    {
        const char* Name;
        float Growth;
        double Gold;
        double Levels;
    } Cases[] = {
        {"the base buys none", 1.5f, 200.0, 0.0},
        {"one level's price", 1.5f, 300.0, 1.0},
        {"two levels' (100 + 150)", 1.5f, 450.0, 2.0},
        {"under the base: ln 0.75 / ln 1.5", 1.5f, 150.0, -0.7095112913514547},
        {"nothing: the floor of a millionth", 1.5f, 0.0, -34.07324152360543},
        {"flat growth is linear", 1.0f, 450.0, 2.5},
        {"flat below the base", 1.0f, 150.0, -0.5},
        {"growth within a ten-thousandth of 1 is flat", 1.00005f, 450.0, 2.5},
    };
    for (const auto& Case : Cases)
    {
        FBwLevelRules Levels;
        Levels.CostGrowth = Case.Growth;
        EXPECT_NEAR(Spec.LevelsForGold(Case.Gold, Levels), Case.Levels, 1e-9) << Case.Name;
    }
    Spec.LevelCostBase = 1000;
    EXPECT_DOUBLE_EQ(Spec.LevelsForGold(1000.0, FBwLevelRules()), 0.0) << "the recorded base, not the cost";
}

TEST(BwTowerSpecWorth, GainFactorIsTheDamageGrowthOfTheExtraLevels)
{
    FBwTowerSpec Spec;
    FBwLevelRules Levels;
    // No extra gold, or a loss, leaves the damage as it is; the factor doesn't drop below 1 for a
    // negative amount.
    EXPECT_EQ(Spec.GetWorthGainFactor(3, 0.0, Levels), 1.0f);
    EXPECT_EQ(Spec.GetWorthGainFactor(3, -50.0, Levels), 1.0f);
    // Flat growth: every level past the list costs 0.5 x 100, so 100 more gold is two more levels.
    Levels.CostGrowth = 1.0f;
    // One level multiplies damage by 1.2, so two give 1.44.
    EXPECT_FLOAT_EQ(Spec.GetWorthGainFactor(3, 100.0, Levels), 1.2f * 1.2f);
}

TEST(BwTowerSpecTraits, StrengthFollowsTierAndPlace)
{
    // Strength is 1, 0.6 or 0.3 by tier, and the first three places have it in full. Each place
    // after them halves it: Chain is fourth, 0.6 x 0.5 = 0.3, and Poison fifth, 0.6 x 0.25. Places
    // count in list order; sorted by tier, Chain would be third and keep its 0.6. A missing trait
    // has strength 0.
    const FBwTowerSpec Spec = MakeSpecWithTraits({{EBwTrait::Crit, Primary},
                                                  {EBwTrait::Burn, Secondary},
                                                  {EBwTrait::Slow, Tertiary},
                                                  {EBwTrait::Chain, Secondary},
                                                  {EBwTrait::Poison, Secondary}});
    const struct
    {
        EBwTrait Trait;
        float Strength;
    } Cases[] = {
        {EBwTrait::Crit, 1.0f},  {EBwTrait::Burn, 0.6f},           {EBwTrait::Slow, 0.3f},
        {EBwTrait::Chain, 0.3f}, {EBwTrait::Poison, 0.6f * 0.25f}, {EBwTrait::Splash, 0.0f},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_FLOAT_EQ(Spec.GetTraitStrength(Case.Trait, nullptr), Case.Strength) << static_cast<int>(Case.Trait);
    }

    const TStrongObjectPtr<UBwGameRules> Rules = MakeTowerSpecTestRules();
    Rules->Merge.SecondaryStrength = 0.5f;
    Rules->Merge.ExtraTraitFalloff = 0.1f;
    // Chain is one place past the full three, so the falloff applies once: 0.5 x 0.1.
    EXPECT_FLOAT_EQ(Spec.GetTraitStrength(EBwTrait::Chain, Rules.Get()), 0.05f);
}

TEST(BwTowerSpecTraits, SignatureTriggersFollowPlaceOnlyWhenTheRulesSaySo)
{
    // Trigger strength leaves the tier out: Burn and Slow are not Primary and still give 1. Only
    // the place counts, so Chain in fourth falls to 0.5 and Poison in fifth to 0.25. A trait the
    // tower lacks gives 1 here, where GetTraitStrength gives 0.
    const FBwTowerSpec Spec = MakeSpecWithTraits({{EBwTrait::Crit, Primary},
                                                  {EBwTrait::Burn, Secondary},
                                                  {EBwTrait::Slow, Tertiary},
                                                  {EBwTrait::Chain, Secondary},
                                                  {EBwTrait::Poison, Tertiary}});
    const TStrongObjectPtr<UBwGameRules> Rules = MakeTowerSpecTestRules();
    Rules->Merge.bSignatureTriggersFollowPlace = true;
    Rules->Merge.ExtraTraitFalloff = 0.5f;
    const struct
    {
        EBwTrait Trait;
        float Strength;
    } Cases[] = {
        {EBwTrait::Crit, 1.0f},  {EBwTrait::Burn, 1.0f},    {EBwTrait::Slow, 1.0f},
        {EBwTrait::Chain, 0.5f}, {EBwTrait::Poison, 0.25f}, {EBwTrait::Splash, 1.0f},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_FLOAT_EQ(Spec.GetSignatureTriggerStrength(Case.Trait, Rules.Get()), Case.Strength)
            << static_cast<int>(Case.Trait);
    }
    // Without rules the setting counts as off, so place has no effect.
    EXPECT_EQ(Spec.GetSignatureTriggerStrength(EBwTrait::Poison, nullptr), 1.0f);

    // A cascade's effects name the kinds' traits by number: 0 Crit, 1 Splash, 3 Chain, 4 Burn, 5 Poison.
    const struct
    {
        int32 Effect;
        float Strength;
    } Effects[] = {{0, 1.0f}, {1, 1.0f}, {3, 0.5f}, {4, 1.0f}, {5, 0.25f}, {13, 1.0f}, {-1, 1.0f}};
    // Numbers that name no kind, such as 13 and -1, leave the trigger at full strength instead of
    // failing.
    for (const auto& Case : Effects)
    {
        EXPECT_FLOAT_EQ(Spec.GetFusionTriggerStrength(Case.Effect, Rules.Get()), Case.Strength) << Case.Effect;
    }
    EXPECT_EQ(Spec.GetFusionTriggerStrength(5, nullptr), 1.0f);
    // With the setting off, fifth place no longer weakens either kind of trigger.
    Rules->Merge.bSignatureTriggersFollowPlace = false;
    EXPECT_EQ(Spec.GetSignatureTriggerStrength(EBwTrait::Poison, Rules.Get()), 1.0f);
    EXPECT_EQ(Spec.GetFusionTriggerStrength(5, Rules.Get()), 1.0f);
}

TEST(BwTowerSpecTraits, SortedTraitsKeepTheirOrderWithinATier)
{
    // Each tier with more than one trait has another tier's trait between them, so a sort that
    // isn't stable could swap Burn and Chain or Crit and Splash.
    const FBwTowerSpec Spec = MakeSpecWithTraits({{EBwTrait::Burn, Secondary},
                                                  {EBwTrait::Crit, Primary},
                                                  {EBwTrait::Slow, Tertiary},
                                                  {EBwTrait::Chain, Secondary},
                                                  {EBwTrait::Splash, Primary}});
    const TArray<FBwTowerTrait> Sorted = Spec.GetSortedTraits();
    const EBwTrait Expected[] = {EBwTrait::Crit, EBwTrait::Splash, EBwTrait::Burn, EBwTrait::Chain, EBwTrait::Slow};
    // The sizes must match before the loop indexes both arrays.
    ASSERT_EQ(Sorted.size(), std::size(Expected));
    for (size_t Index = 0; Index < Sorted.size(); ++Index)
    {
        EXPECT_EQ(Sorted[Index].Trait, Expected[Index]) << Index;
    }
    // Sorting works on a copy; the spec's own list keeps Burn first, as trait places depend on it.
    EXPECT_EQ(Spec.Traits[0].Trait, EBwTrait::Burn);
    EXPECT_EQ(Spec.GetPrimaryTrait(), TOptional<EBwTrait>(EBwTrait::Crit));
    // A Secondary trait isn't promoted when no Primary exists, so callers must handle an unset
    // result.
    EXPECT_FALSE(MakeSpecWithTraits({{EBwTrait::Burn, Secondary}}).GetPrimaryTrait().has_value());
}

TEST(BwTowerSpecTraits, BoomerangLeadsUnlessAnAttackTraitLeads)
{
    // The tower needs the Boomerang trait, and no attack trait may be Primary. Aura doesn't count
    // as an attack, so it doesn't take the lead. Detonate does, even when Boomerang is Primary as
    // well.
    const struct
    {
        FBwTowerSpec Spec;
        bool bLeads;
    } Cases[] = {
        {MakeSpecWithTraits({{EBwTrait::Boomerang, Primary}, {EBwTrait::Burn, Secondary}}), true},
        {MakeSpecWithTraits({{EBwTrait::Splash, Primary}, {EBwTrait::Boomerang, Secondary}}), false},
        {MakeSpecWithTraits({{EBwTrait::Boomerang, Secondary}}), true},
        {MakeSpecWithTraits({{EBwTrait::Aura, Primary}, {EBwTrait::Boomerang, Secondary}}), true},
        {MakeSpecWithTraits({{EBwTrait::Detonate, Primary}, {EBwTrait::Boomerang, Primary}}), false},
        {MakeSpecWithTraits({{EBwTrait::Crit, Primary}}), false},
    };
    for (size_t Index = 0; Index < std::size(Cases); ++Index)
    {
        EXPECT_EQ(Cases[Index].Spec.BoomerangLeads(), Cases[Index].bLeads) << Index;
    }
}

TEST(BwTowerSpecTraits, EatingSummonsNeedTheRulesAndBothTraits)
{
    const FBwTowerSpec Both = MakeSpecWithTraits({{EBwTrait::Summon, Primary}, {EBwTrait::Eat, Secondary}});
    const FBwTowerSpec SummonOnly = MakeSpecWithTraits({{EBwTrait::Summon, Primary}});
    // The setting starts on in fresh rules, so the first check needs no set-up. Null rules count
    // as off.
    const TStrongObjectPtr<UBwGameRules> Rules = MakeTowerSpecTestRules();
    EXPECT_TRUE(Both.HasEatingSummons(Rules.Get()));
    EXPECT_FALSE(SummonOnly.HasEatingSummons(Rules.Get()));
    EXPECT_FALSE(Both.HasEatingSummons(nullptr));
    Rules->Merge.bEatingSummons = false;
    EXPECT_FALSE(Both.HasEatingSummons(Rules.Get()));
}

TEST(BwTowerSpecRoles, RolesAndPartsOfMergedTowers)
{
    FBwTowerSpec Built;
    // A tower that was never merged has no recipe, so its only role is its look, and it has no
    // parts to count.
    Built.Look = EBwTowerRole::Burn;
    EXPECT_EQ(Built.GetRoles(), TArray<EBwTowerRole>{EBwTowerRole::Burn});
    EXPECT_TRUE(Built.CountPartsByRole().empty());

    FBwTowerSpec Merged;
    Merged.Recipe = {EBwTowerRole::Splash, EBwTowerRole::Chain, EBwTowerRole::Splash};
    // The parts hold two Chains and the recipe two Splashes, so the counts below can only come
    // from the parts.
    Merged.MergedParts = {MakePart(EBwTowerRole::Chain), MakePart(EBwTowerRole::Splash), MakePart(EBwTowerRole::Chain)};
    EXPECT_EQ(Merged.GetRoles(), Merged.Recipe);
    // Roles are listed in the order in which they first appear among the parts.
    const TArray<std::pair<EBwTowerRole, int32>> Expected = {{EBwTowerRole::Chain, 2}, {EBwTowerRole::Splash, 1}};
    EXPECT_EQ(Merged.CountPartsByRole(), Expected);

    // A part record that doesn't match the recipe counts nothing.
    Merged.MergedParts.pop_back();
    EXPECT_TRUE(Merged.CountPartsByRole().empty());

    FBwTowerSpec SameRole;
    // When every part has the same role there is nothing to tell apart, and the result is empty
    // although the record is complete.
    SameRole.Recipe = {EBwTowerRole::Slow, EBwTowerRole::Slow};
    SameRole.MergedParts = {MakePart(EBwTowerRole::Slow), MakePart(EBwTowerRole::Slow)};
    EXPECT_TRUE(SameRole.CountPartsByRole().empty());
}

TEST(BwTowerSpecRoles, CountsTowersStandingAndInMerges)
{
    FBwTowerSpec Standing;
    Standing.Look = EBwTowerRole::Slow;
    FBwTowerSpec OtherKind;
    OtherKind.Look = EBwTowerRole::Burn;
    FBwTowerSpec SameRoleMerge;
    SameRoleMerge.Recipe = {EBwTowerRole::Slow, EBwTowerRole::Slow};
    SameRoleMerge.MergedParts = {MakePart(EBwTowerRole::Slow), MakePart(EBwTowerRole::Slow)};
    FBwTowerSpec MixedMerge;
    MixedMerge.Recipe = {EBwTowerRole::Slow, EBwTowerRole::Burn};
    MixedMerge.MergedParts = {MakePart(EBwTowerRole::Slow), MakePart(EBwTowerRole::Burn)};

    // The null entry is skipped. InMerges counts towers, not parts: the two merges hold three Slow
    // parts between them and give 2.
    const FBwRoleInPlay Slow =
        BwCountTowersWithRole(EBwTowerRole::Slow, {&Standing, nullptr, &OtherKind, &SameRoleMerge, &MixedMerge});
    EXPECT_EQ(Slow.Standing, 1);
    EXPECT_EQ(Slow.InMerges, 2);
    EXPECT_EQ(Slow.StuckInMerges, 1);

    // The mixed merge counts for Burn as it did for Slow, since a merge counts for each role among
    // its parts, and it adds nothing to the stuck figure.
    const FBwRoleInPlay Burn = BwCountTowersWithRole(EBwTowerRole::Burn, {&Standing, &OtherKind, &MixedMerge});
    EXPECT_EQ(Burn.Standing, 1);
    EXPECT_EQ(Burn.InMerges, 1);
    EXPECT_EQ(Burn.StuckInMerges, 0);
}

TEST(BwTowerSpecRoles, SameBranchesCompareNamesInOrder)
{
    const auto MakeBranches = [](const std::initializer_list<const char*> Names)
    {
        FBwTowerSpec Spec;
        for (const char* const Name : Names)
        {
            FBwTowerBranch Branch;
            Branch.Name = FText::FromString(Name);
            Spec.Branches.push_back(Branch);
        }
        return Spec;
    };
    // Two towers without branches count as the same. Otherwise the number of names, the names and
    // their order must all match.
    EXPECT_TRUE(MakeBranches({}).HasSameBranches(MakeBranches({})));
    EXPECT_TRUE(MakeBranches({"Inferno", "Cinder"}).HasSameBranches(MakeBranches({"Inferno", "Cinder"})));
    EXPECT_FALSE(MakeBranches({"Inferno", "Cinder"}).HasSameBranches(MakeBranches({"Cinder", "Inferno"})));
    EXPECT_FALSE(MakeBranches({"Inferno"}).HasSameBranches(MakeBranches({"Inferno", "Cinder"})));
}

TEST(BwTowerSpecRoles, TheBranchPointIsTheNextLevelOfATowerWithTwoWaysAndNoneChosen)
{
    // All of these must hold: no way chosen, at least two ways, and a way point exactly one level
    // above the tier asked about. The way point at level 1 fails although 0 + 1 = 1, because a way
    // point starts at level 2.
    const struct
    {
        const char* What;
        int32 ChosenBranch;
        int32 BranchTier;
        int32 Ways;
        int32 Tier;
        bool bBranchPoint;
    } Cases[] = {
        {"level 2 of a way point at 3", -1, 3, 2, 2, true},
        {"level 1 of a way point at 2", -1, 2, 2, 1, true},
        {"already at the way point", -1, 3, 2, 3, false},
        {"two levels short of it", -1, 3, 2, 1, false},
        {"a way chosen", 0, 3, 2, 2, false},
        {"one way only", -1, 3, 1, 2, false},
        {"a way point at level 1", -1, 1, 2, 0, false},
        {"three ways", -1, 4, 3, 3, true},
    };
    for (const auto& Case : Cases)
    {
        FBwTowerSpec Spec;
        Spec.ChosenBranch = Case.ChosenBranch;
        Spec.BranchTier = Case.BranchTier;
        Spec.Branches.resize(static_cast<size_t>(Case.Ways));
        EXPECT_EQ(Spec.IsBranchPointAt(Case.Tier), Case.bBranchPoint) << Case.What;
    }
}

TEST(BwTowerSpecAttack, BurnStacksHeldFollowTheHitRate)
{
    FBwTowerSpec Burner = MakeSpecWithTraits({{EBwTrait::Burn, Primary}});
    FBwTowerStats Stats;
    Stats.BurnDuration = 2.0f;
    Stats.FireInterval = 0.5f;
    // A 2 second burn with two hits a second would hold 4 stacks; the count stops at 3.
    EXPECT_FLOAT_EQ(Burner.GetBurnStacksHeld(Stats, 1.0f, nullptr), 3.0f);
    Stats.FireInterval = 3.0f;
    // With hits further apart than the burn lasts, the result is the share of time that one stack
    // burns, 2 / 3.
    EXPECT_FLOAT_EQ(Burner.GetBurnStacksHeld(Stats, 1.0f, nullptr), 2.0f / 3.0f);
    // A faster rate scale and the ramp's bonus both raise the hit rate.
    EXPECT_FLOAT_EQ(Burner.GetBurnStacksHeld(Stats, 1.2f, nullptr), 0.8f);
    FBwTowerSpec Ramping = MakeSpecWithTraits({{EBwTrait::Burn, Primary}, {EBwTrait::Ramp, Secondary}});
    // The bonus counts in full, 2 x 1.2 / 3 = 0.8, although Ramp is only Secondary here.
    Stats.RampMaxBonus = 0.2f;
    EXPECT_FLOAT_EQ(Ramping.GetBurnStacksHeld(Stats, 1.0f, nullptr), 0.8f);

    // The tamed fire floor caps the hit rate of towers that attack themselves.
    Stats.FireInterval = 0.01f;
    Stats.BurnDuration = 0.05f;
    const TStrongObjectPtr<UBwGameRules> Rules = MakeTowerSpecTestRules();
    Rules->Tamed.bOn = true;
    Rules->Tamed.FireFloorSeconds = 0.1f;
    // Without rules there is no floor: 0.05 / 0.01 = 5 stacks, stopped at 3. With the floor a hit
    // comes every 0.1 seconds at most, so 0.05 / 0.1 = 0.5.
    EXPECT_FLOAT_EQ(Burner.GetBurnStacksHeld(Stats, 1.0f, nullptr), 3.0f);
    EXPECT_FLOAT_EQ(Burner.GetBurnStacksHeld(Stats, 1.0f, Rules.Get()), 0.5f);

    // Without an attack of its own only a summoner burns, at its summons' pace and without the cap.
    FBwTowerSpec Summoner = MakeSpecWithTraits({{EBwTrait::Summon, Primary}, {EBwTrait::Burn, Secondary}});
    Summoner.Delivery = EBwDelivery::None;
    Burner.Delivery = EBwDelivery::None;
    // An interval of zero must not divide by zero. The result of 3 also shows that the fire floor
    // is left out, since that would give 0.08 / 0.1 = 0.8.
    Stats.SummonInterval = 0.0f;
    Stats.BurnDuration = 0.08f;
    EXPECT_FLOAT_EQ(Summoner.GetBurnStacksHeld(Stats, 1.0f, Rules.Get()), 3.0f);
    Stats.SummonInterval = 4.0f;
    Stats.BurnDuration = 2.0f;
    EXPECT_FLOAT_EQ(Summoner.GetBurnStacksHeld(Stats, 1.0f, Rules.Get()), 0.5f);
    // The burner has lost its attack and summons nothing, so nothing applies its burn. The last
    // check is a tower that attacks but has no Burn trait.
    EXPECT_EQ(Burner.GetBurnStacksHeld(Stats, 1.0f, Rules.Get()), 0.0f);
    EXPECT_EQ(FBwTowerSpec().GetBurnStacksHeld(Stats, 1.0f, nullptr), 0.0f);
}

TEST(BwTowerSpecAttack, SignatureFusionFiguresScaleWithTheTrait)
{
    FBwTowerStats Stats;
    Stats.Damage = 40.0f;
    // The nova figures depend on FrostNova and the plaguefire radius on Burn; having Chain alone
    // gives zero for all three.
    const FBwTowerSpec NoNova = MakeSpecWithTraits({{EBwTrait::Chain, Primary}});
    EXPECT_EQ(NoNova.GetChainNovaRadius(nullptr), 0.0f);
    EXPECT_EQ(NoNova.GetChainNovaDamage(Stats, nullptr), 0.0f);
    EXPECT_EQ(NoNova.GetPlaguefireRadius(nullptr), 0.0f);

    // FrostNova is Primary and leaves its figures unscaled, while Burn is Secondary and scales the
    // radius of 300 by 0.6. The nova figures don't ask for a Chain trait.
    const FBwTowerSpec Spec = MakeSpecWithTraits({{EBwTrait::FrostNova, Primary}, {EBwTrait::Burn, Secondary}});
    EXPECT_FLOAT_EQ(Spec.GetChainNovaRadius(nullptr), 400.0f);
    EXPECT_FLOAT_EQ(Spec.GetChainNovaDamage(Stats, nullptr), 40.0f);
    EXPECT_FLOAT_EQ(Spec.GetPlaguefireRadius(nullptr), 300.0f * 0.6f);

    const TStrongObjectPtr<UBwGameRules> Rules = MakeTowerSpecTestRules();
    Rules->SignatureFusions.ChainNovaRadius = 100.0f;
    Rules->SignatureFusions.ChainNovaDamageShare = 0.5f;
    EXPECT_FLOAT_EQ(Spec.GetChainNovaRadius(Rules.Get()), 100.0f);
    // Half of the 40 damage, at the Primary strength of 1.
    EXPECT_FLOAT_EQ(Spec.GetChainNovaDamage(Stats, Rules.Get()), 20.0f);
}

TEST(BwTowerSpecDefaults, EveryStructureStartsAsSpecified)
{
    ExpectSpecGroupDefaults<FBwTowerTrait>({{"Trait", "Crit"}, {"Tier", "Primary"}, {"Full", "[]"}});
    // Stats is left open in these tables. A dotted name reaches into a nested structure, so a
    // holder that changes its mastery's defaults is noticed too.
    ExpectSpecGroupDefaults<FBwTowerUpgrade>({{"Cost", "100"}, {"Stats", nullptr}});
    ExpectSpecGroupDefaults<FBwStatModifier>({{"Stat", "Damage"}, {"Amount", "0"}, {"bScalesWithRank", "true"}});
    ExpectSpecGroupDefaults<FBwWayChange>({{"Stat", "Damage"}, {"Op", "Multiply"}, {"Value", "1"}, {"FromTier", "0"}});
    ExpectSpecGroupDefaults<FBwTowerMastery>({{"SkillNode", "None"}, {"Level", "3"}, {"Modifiers", "[]"}});
    ExpectSpecGroupDefaults<FBwMergedMastery>({{"Mastery", nullptr},
                                               {"Mastery.SkillNode", "None"},
                                               {"Mastery.Level", "3"},
                                               {"Mastery.Modifiers", "[]"},
                                               {"RankScale", "0"}});
    ExpectSpecGroupDefaults<FBwHatLayer>({{"Look", "SingleTarget"}, {"Trait", "Crit"}, {"CrownRank", "0"}});
    ExpectSpecGroupDefaults<FBwMergedPart>(
        {{"Role", "SingleTarget"}, {"Level", "1"}, {"Branch", "-1"}, {"Spent", "0"}});
    ExpectSpecGroupDefaults<FBwTowerBranch>({{"Name", ""},
                                             {"Summary", ""},
                                             {"Traits", "[]"},
                                             {"Upgrades", "[]"},
                                             {"Mastery", nullptr},
                                             {"Mastery.Level", "3"},
                                             {"Changes", "[]"}});
    ExpectSpecGroupDefaults<FBwTowerSpec>({{"DisplayName", ""},
                                           {"Look", "SingleTarget"},
                                           {"bHasSecondaryLook", "false"},
                                           {"SecondaryLook", "SingleTarget"},
                                           {"Delivery", "Projectile"},
                                           {"DefaultTargeting", "First"},
                                           {"Traits", "[]"},
                                           {"Cost", "100"},
                                           {"FootprintRadius", "110"},
                                           {"Stats", nullptr},
                                           {"Upgrades", "[]"},
                                           {"Mastery", nullptr},
                                           {"Mastery.SkillNode", "None"},
                                           {"Mastery.Level", "3"},
                                           {"Mastery.Modifiers", "[]"},
                                           {"MergedMasteries", "[]"},
                                           {"BranchTier", "0"},
                                           {"Branches", "[]"},
                                           {"ChosenBranch", "-1"},
                                           {"Generation", "0"},
                                           {"Recipe", "[]"},
                                           {"MergedParts", "[]"},
                                           {"Lineage", "[]"},
                                           {"MegaRank", "0"},
                                           {"ValueLevels", "0"},
                                           {"LevelCostBase", "0"},
                                           {"ValueTiers", "0"},
                                           {"ValueMastery", "None"},
                                           {"ValueShort", "0"},
                                           {"Hats", "[]"}});
}

TEST(BwTowerSpecDefaults, FieldsFilledByMergingAreShownButNotEdited)
{
    TArray<std::string> Shown;
    for (const FProperty* const Field : StaticStruct<FBwTowerSpec>()->GetProperties())
    {
        // Every field must be visible in the editor; the loop then collects those that can't be
        // changed there.
        EXPECT_TRUE(Field->HasAnyPropertyFlags(CPF_Edit)) << *Field->GetName();
        if (Field->HasAnyPropertyFlags(CPF_EditConst))
        {
            Shown.push_back(Field->GetName().ToStdString());
        }
    }
    // The order is the one in which the fields are declared, so moving a field also needs a change
    // here.
    const TArray<std::string> Expected = {"bHasSecondaryLook", "SecondaryLook", "MergedMasteries",
                                          "ChosenBranch",      "Generation",    "Recipe",
                                          "MergedParts",       "Lineage",       "MegaRank",
                                          "ValueLevels",       "LevelCostBase", "ValueTiers",
                                          "ValueMastery",      "ValueShort",    "Hats"};
    EXPECT_EQ(Shown, Expected);
}

TEST(BwTowerSpecDefaults, CopiesAreDeepAndMovesTakeTheArrays)
{
    // The spec gets arrays at several depths, because a copy could be right at the top and still
    // share a nested array such as a trait's Full values or a branch's modifiers.
    FBwTowerSpec Source = MakeSpecWithTraits({{EBwTrait::Burn, Primary}});
    Source.DisplayName = FText::FromString("Ember");
    Source.Traits[0].Full = {8.0f, 3.0f};
    Source.Upgrades = {MakeUpgrade(50)};
    FBwTowerBranch Branch;
    Branch.Mastery.Modifiers.resize(2);
    Source.Branches = {Branch};

    FBwTowerSpec Copy = Source;
    // Only the copy is written to. The source must still read 8, 10 and two modifiers afterwards.
    Copy.Traits[0].Full[0] = 99.0f;
    Copy.Upgrades[0].Stats.Damage = 1.0f;
    Copy.Branches[0].Mastery.Modifiers.clear();
    EXPECT_EQ(Source.Traits[0].Full[0], 8.0f);
    EXPECT_EQ(Source.Upgrades[0].Stats.Damage, 10.0f);
    EXPECT_EQ(Source.Branches[0].Mastery.Modifiers.size(), 2u);

    // Reading Source after the move is the point of the test: its arrays must be empty. If the
    // type lost its move constructor, this line would quietly copy and the source would stay full.
    const FBwTowerSpec Moved = std::move(Source);
    EXPECT_TRUE(Source.Traits.empty());
    EXPECT_TRUE(Source.Upgrades.empty());
    EXPECT_TRUE(Source.Branches.empty());
    EXPECT_EQ(Moved.Traits[0].Full, (TArray<float>{8.0f, 3.0f}));
    EXPECT_EQ(Moved.DisplayName.ToString().ToStdString(), "Ember");
}

TEST(BwTowerSpecAskTest, AnAIMayAskForAKindOnTheBarThatItCanPayAndThatEarnsNoIncome)
{
    FBwTowerSpec Spec;
    Spec.Cost = 150;
    // The bar lists kind numbers, not positions: 2 is allowed because it is an entry, not because
    // there are three entries.
    const TArray<int32> Bar = {0, 2, 5};
    // Having exactly the cost is enough; one less is not.
    EXPECT_TRUE(Spec.MayBeAskedOf(2, 150, Bar));
    EXPECT_FALSE(Spec.MayBeAskedOf(2, 149, Bar)) << "too dear";
    EXPECT_FALSE(Spec.MayBeAskedOf(3, 500, Bar)) << "not on the bar";
    FBwTowerTrait Income;
    Income.Trait = EBwTrait::Income;
    Spec.Traits.push_back(Income);
    // The gold and the bar would both allow this one, so only the income trait can refuse it.
    EXPECT_FALSE(Spec.MayBeAskedOf(2, 500, Bar)) << "an income tower";
}

TEST(BwTowerSpecAskTest, JoinedRolesAreTheFirstSpecsThenTheSeconds)
{
    FBwTowerSpec Leader;
    // The leader was never merged and gives its look, while the merged tower gives its whole
    // recipe. Swapping the arguments moves the blocks but keeps the order inside the recipe.
    Leader.Look = EBwTowerRole::Burn;
    FBwTowerSpec Merged;
    Merged.Recipe = {EBwTowerRole::Slow, EBwTowerRole::Splash};
    EXPECT_EQ(BwJoinTowerRoles(Leader, Merged),
              (TArray<EBwTowerRole>{EBwTowerRole::Burn, EBwTowerRole::Slow, EBwTowerRole::Splash}));
    EXPECT_EQ(BwJoinTowerRoles(Merged, Leader),
              (TArray<EBwTowerRole>{EBwTowerRole::Slow, EBwTowerRole::Splash, EBwTowerRole::Burn}));
}
