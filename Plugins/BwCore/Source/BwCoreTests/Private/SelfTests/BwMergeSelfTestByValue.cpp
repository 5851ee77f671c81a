// The merge self test's merges by value: a same-kind merge is the kind levelled to what both parents' gold buys.

#include "Match/BwGameMode.h"
#include "Players/BwGameState.h"
#include "Players/BwMergeTowerList.h"
#include "Players/BwMutatorList.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwLevelRules.h"
#include "Rules/BwMergeRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "SelfTests/BwMergeSelfTestRun.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "TowerNumbers/BwMergeTowerSpecs.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>
#include <cmath>

// Takes merges of two towers and compares the result with a tower that got there another way:
// levelled directly with the same gold, or merged by the additive rule. A check builds parents as
// a spec plus a stated worth, merges them, reads stats from the result and feeds it back in when a
// chain is wanted. Mismatches are gathered as text over the kinds tried, so one failing check
// names the offenders together. LoadedRules is shared by the checks; those that need another merge
// setting change a copy, except the classic merging check, which switches the shared flag through
// the game state and puts it back.
struct FBwUnderBaseMerge
{
    // Points at the spec inside a definition held by LoadedRules, so a list of these must not
    // outlive the loaded rules or a change to their tower list.
    const FBwTowerSpec* Kind = nullptr;
    // The pair merged with bMegaByValue on and the level curve passed in.
    FBwTowerSpec ByValue;
    // The same pair merged with no level curve passed, which the checks take as the additive
    // rule's answer.
    FBwTowerSpec Additive;
};

// Worth is stored as given and isn't worked out from Tier, so a caller can pair any level with any
// gold. That lets a check split one sum between two tier-end parents. Stats are taken from the
// loaded rules at this moment and don't follow later changes to the spec.
FBwLevelledTower FBwMergeSelfTest::LevelAt(const FBwTowerSpec& Spec, const int32 Tier, const int64 Worth) const
{
    FBwLevelledTower Levelled;
    Levelled.Spec = Spec;
    Levelled.Stats = BwGetTowerStats(Spec, Tier, 1, LoadedRules.Get());
    Levelled.Cost = Worth;
    Levelled.Level = Tier;
    return Levelled;
}

// A merged spec carries its progress inside itself and starts again at level 1, so chained merges
// wrap each result here before using it as the next lead.
FBwLevelledTower FBwMergeSelfTest::LevelOne(const FBwTowerSpec& Spec, const int64 Worth) const
{
    return LevelAt(Spec, 1, Worth);
}

// The gold at which a kind stands at the end of its tiers with no levels past them. An explicit
// LevelCostBase of 1 or more wins; with 0 the total cost is used instead. The checks measure worth
// past the tiers, and short of them, from this number.
int64 FBwMergeSelfTest::BaseValue(const FBwTowerSpec& Spec)
{
    return Spec.LevelCostBase >= 1 ? Spec.LevelCostBase : Spec.GetTotalCost();
}

// The kinds these checks expect to merge by value. The pointers lead into LoadedRules and keep its
// tower order. An empty result is possible, so callers either test for it or count what they did.
TArray<const FBwTowerSpec*> FBwMergeSelfTest::ByValueKinds() const
{
    TArray<const FBwTowerSpec*> Kinds;
    for (const UBwTowerDefinition* const Kind : LoadedRules->Towers)
    {
        // The null test comes first because the rest reads the spec. Comparing a kind's primary
        // trait with its own drops the kinds for which that comparison fails even against
        // themselves, and so could never count as a same-kind pair.
        if (Kind && Kind->Spec.IsFighter() && !Kind->Spec.HasTrait(EBwTrait::Income) &&
            !Kind->Spec.HasTrait(EBwTrait::Aura) && Kind->Spec.HasSamePrimaryTrait(Kind->Spec))
        {
            Kinds.push_back(&Kind->Spec);
        }
    }
    return Kinds;
}

// Collects the kinds where two level-1 towers together count for less than the base, each merged
// under both rules. CheckUnderTheBase and CheckUnderTheBaseWithoutEqualWorth both read this list
// and look at different fields of it.
TArray<FBwUnderBaseMerge> FBwMergeSelfTest::MergeTwoUnderTheBase() const
{
    const UBwGameRules& Rules = *LoadedRules;
    const FBwMergeRules Mv = ByValueRules();
    TArray<FBwUnderBaseMerge> Merges;
    for (const FBwTowerSpec* const Kind : ByValueKinds())
    {
        // One parent's gold counts once and the other's 1 + MegaValueBonus times, which makes 2 +
        // MegaValueBonus for equal parents. With a bonus of 0.5 and a cost of 100 the pair counts
        // 250, so a base of 300 is taken and a base of exactly 250 is skipped.
        if (!((Mv.MegaValueBonus + 2.0) * static_cast<double>(Kind->Cost) < static_cast<double>(BaseValue(*Kind))))
        {
            continue;
        }
        // One value stands for both parents, since they are identical in spec, level and worth.
        const FBwLevelledTower One = LevelOne(*Kind, Kind->Cost);
        Merges.push_back({Kind, BwMergeTowerSpecs(One, One, Mv, nullptr, &Rules.Levels),
                          BwMergeTowerSpecs(One, One, Rules.Merge, nullptr, nullptr)});
    }
    return Merges;
}

// Forces the by-value switch on in a copy, so the callers get the same rule whatever the loaded
// flag says at the time. The other merge settings stay as loaded.
FBwMergeRules FBwMergeSelfTest::ByValueRules() const
{
    FBwMergeRules Mv = LoadedRules->Merge;
    Mv.bMegaByValue = true;
    return Mv;
}

// Goes through ordered pairs, so A + B and B + A are both merged, then adds a third tower to each.
// For three different towers that is 6 pairs and 18 triples. CollectMergeFlaws does the judging
// and adds to the shared flaw list and counter.
void FBwMergeSelfTest::CheckShippedMerges()
{
    const UBwGameRules& Rules = *LoadedRules;
    TArray<std::pair<FString, FString>> Flaws;
    int32 Merges = 0;
    for (const UBwTowerDefinition* const A : Rules.Towers)
    {
        for (const UBwTowerDefinition* const B : Rules.Towers)
        {
            // Same-kind pairs are left out here, but the third tower may repeat one of the first
            // two.
            if (!A || !B || A == B)
            {
                continue;
            }
            const FBwLevelledTower LeadA = LevelOne(A->Spec, A->Spec.Cost);
            const FBwLevelledTower FeedB = LevelOne(B->Spec, B->Spec.Cost);
            const FBwTowerSpec AB = BwMergeTowerSpecs(LeadA, FeedB, Rules.Merge, nullptr, nullptr);
            const FString NameAB = A->Spec.DisplayName.ToString() + " + " + B->Spec.DisplayName.ToString();
            // The merged tower is wrapped at the gold of both parents, so 100 and 150 give a
            // result worth 250.
            CollectMergeFlaws(NameAB, LeadA, FeedB, LevelOne(AB, A->Spec.Cost + B->Spec.Cost), Flaws, Merges);
            // The pair becomes the lead for the third tower. With parents at 100 and 150 and a
            // third at 80, the triple below is wrapped at 330.
            const FBwLevelledTower LeadAB = LevelOne(AB, A->Spec.Cost + B->Spec.Cost);
            for (const UBwTowerDefinition* const C : Rules.Towers)
            {
                if (!C)
                {
                    continue;
                }
                const FBwLevelledTower FeedC = LevelOne(C->Spec, C->Spec.Cost);
                const FBwTowerSpec ABC = BwMergeTowerSpecs(LeadAB, FeedC, Rules.Merge, nullptr, nullptr);
                CollectMergeFlaws(NameAB + " + " + C->Spec.DisplayName.ToString(), LeadAB, FeedC,
                                  LevelOne(ABC, LeadAB.Cost + C->Spec.Cost), Flaws, Merges);
            }
        }
    }
    FString First;
    // The message quotes at most five flaws to stay readable, while the count in it covers the
    // whole list.
    for (size_t Index = 0; Index < Flaws.size() && Index < 5; ++Index)
    {
        First += FString::Printf("%s%s: %s", Index == 0 ? "" : "; ", *Flaws[Index].first, *Flaws[Index].second);
    }
    // Requiring at least one merge keeps an empty tower list from passing with no flaws.
    Check(Merges > 0 && Flaws.empty(),
          FString::Printf("%d merges of the shipped towers (every pair, and each pair with a third) keep the base's "
                          "attack, their traits and one shot: %d flaws%s%s",
                          Merges, static_cast<int32>(Flaws.size()), Flaws.empty() ? "" : ", first: ", *First));

    const int32 ByValue = static_cast<int32>(ByValueKinds().size());
    // Looks at the loaded flag and at a default-constructed FBwMergeRules, so changing either
    // default alone fails here. The floor of five kinds guards the other checks, which loop over
    // the same list and would prove little on a short one.
    Check(Rules.Merge.bMegaByValue && FBwMergeRules().bMegaByValue && Rules.Merge.MegaValueBonus >= 0.0f &&
              ByValue >= 5,
          FString::Printf("same-kind merges are by value, the base game, unless the Classic merging mutator is on (the "
                          "rules default to it too); the weaker's gold counts x%.2f; %d kinds merge so",
                          Rules.Merge.MegaValueBonus + 1.0f, ByValue));
}

// Tests the curve both ways: levels to gold against the real price of levelling, then gold back to
// levels against the number it started from. The merge checks below lean on both directions.
void FBwMergeSelfTest::CheckGoldCurve()
{
    const UBwGameRules& Rules = *LoadedRules;
    const TArray<const FBwTowerSpec*> Kinds = ByValueKinds();
    FString Notes;
    for (const FBwTowerSpec* const Kind : Kinds)
    {
        const FString Name = Kind->DisplayName.ToString();
        // The first tier has no upgrade entry, hence the 1. A kind with two upgrades has three
        // tiers, and 4 levels past them is level 7.
        const int32 Last = static_cast<int32>(Kind->Upgrades.size()) + 1;
        for (const int32 Past : {1, 4, 9, 20})
        {
            const double Curve = Kind->GetWorthAt(Past, Rules.Levels);
            const int64 Real = Kind->GetCostToTier(Last + Past, &Rules);
            // Real costs are whole gold while the curve is continuous, so the allowance grows with
            // the levels: 2 gold at one level past, 21 at twenty.
            if (std::abs(Curve - static_cast<double>(Real)) > Past + 1.0)
            {
                Notes += FString::Printf(" %s %d levels past: curve %.1f, real %lld;", *Name, Past, Curve,
                                         static_cast<long long>(Real));
            }
        }
        // Fractions are tried because a merge's gold seldom lands on a whole level.
        for (const double Levels : {0.4, 3.0, 12.25, 40.0})
        {
            const double Back = Kind->GetWeightBonus(Kind->GetWorthAt(Levels, Rules.Levels), Rules.Levels);
            // The tolerance is one millionth of the levels, but never below one millionth of a
            // level: 40 levels may be off by 0.00004, while 0.4 gets the same 0.000001 as 1 would.
            if (std::abs(Back - Levels) > std::max(Levels, 1.0) * 0.000001)
            {
                Notes += FString::Printf(" %s %.2f levels past comes back as %.6f;", *Name, Levels, Back);
            }
        }
        // Compared with exact zero, because a tower worth just its base must not gain even a
        // sliver of a level.
        if (Kind->GetWeightBonus(static_cast<double>(BaseValue(*Kind)), Rules.Levels) != 0.0)
        {
            Notes += FString::Printf(" %s: its base worth buys levels;", *Name);
        }
    }
    Check(Notes.IsEmpty(), FString::Printf("the merge's gold curve is the levels' (to a coin a level) and its inverse "
                                           "comes back, for %d kinds:%s",
                                           static_cast<int32>(Kinds.size()), Notes.IsEmpty() ? " none off" : *Notes));
}

// Prices a kind some levels past its tiers, splits that gold between two tier-end towers, merges
// them and expects the directly levelled tower back.
void FBwMergeSelfTest::CheckGoldBuysLevels()
{
    const UBwGameRules& Rules = *LoadedRules;
    FBwMergeRules Mv = Rules.Merge;
    Mv.bMegaByValue = true;
    // The level-cost curve alone: with the weaker half's gold counted 1 + MegaValueBonus times, two halves of G
    // always buy more than G does, and the shipped bonus stays above 0 for the weight rule.
    Mv.MegaValueBonus = 0.0f;
    int32 Merges = 0;
    FString Notes;
    for (const FBwTowerSpec* const Kind : ByValueKinds())
    {
        if (Kind->Look == EBwTowerRole::Slow)
        {
            continue;
        }
        const int32 Last = static_cast<int32>(Kind->Upgrades.size()) + 1;
        for (const int32 Past : {2, 7, 25})
        {
            // The halves must add up to the price. Subtracting the rounded-down half handles odd
            // sums: 101 splits into 51 and 50.
            const int64 Gold = Kind->GetCostToTier(Last + Past, &Rules);
            const FBwTowerSpec M = BwMergeTowerSpecs(LevelAt(*Kind, Last, Gold - Gold / 2),
                                                     LevelAt(*Kind, Last, Gold / 2), Mv, nullptr, &Rules.Levels);
            ++Merges;
            // The merged spec is read at level 1 because its extra levels sit in ValueLevels. The
            // plain kind has to be read at its real level, Last + Past, to stand at the same
            // point.
            const FBwTowerStats Merged = BwGetTowerStats(M, 1, 1, &Rules);
            const FBwTowerStats Levelled = BwGetTowerStats(*Kind, Last + Past, 1, &Rules);
            FString Disagreement;
            const bool bAgree = TraitNumbersAgree(M, Merged, Levelled, &Disagreement);
            // Hit, rate, trait numbers and the level count must all match, since a merge could
            // reach the right damage with the wrong traits. ValueLevels has 0.01 of slack, as it
            // is a float worked back from gold.
            if (!BwMergeSelfTest::NearlyEqual(Merged.Damage, Levelled.Damage) ||
                !BwMergeSelfTest::NearlyEqual(Merged.FireInterval, Levelled.FireInterval) || !bAgree ||
                std::abs(M.ValueLevels - Past) > 0.01f)
            {
                Notes += FString::Printf(" %s %d past: %.1f / %.3f s / %+.3f levels against %.1f / %.3f s (%s);",
                                         *Kind->DisplayName.ToString(), Past, Merged.Damage, Merged.FireInterval,
                                         M.ValueLevels, Levelled.Damage, Levelled.FireInterval, *Disagreement);
            }
        }
    }
    Check(Merges > 0 && Notes.IsEmpty(),
          FString::Printf("a merge of gold G is the kind levelled to what G buys (%d merges at 2, 7 and 25 levels past "
                          "the tiers):%s",
                          Merges, Notes.IsEmpty() ? " all the same" : *Notes));
}

// Runs the rule on spawned towers through BwMergeTowers, where the other by-value checks mostly
// use bare specs. It also covers what a player reads: the name, the level label and the price of
// the next level.
void FBwMergeSelfTest::CheckTwoMarksmenByValue()
{
    using namespace BwMergeSelfTest;
    const UBwGameRules& Rules = *LoadedRules;
    FBwMergeRules Mv = Rules.Merge;
    Mv.bMegaByValue = true;
    ABwTowerBase* const A = SpawnTower("Marksman", 4);
    ABwTowerBase* const B = SpawnTower("Marksman", 4);
    if (!A || !B)
    {
        return;
    }
    const FBwTowerSpec M = BwMergeTowers(A, B, Mv, Rules.Levels).Spec;
    // Both parents spent the same, so it doesn't matter which one takes the bonus. With 200 gold
    // each and a bonus of 0.5 this is 300 + 200 = 500.
    const double Counted = (Mv.MegaValueBonus + 1.0) * B->TotalSpent + A->TotalSpent;
    // Turns the child's levels back into gold, so the comparison is made in gold and not in
    // levels, whose price grows along the curve.
    const double Worth = M.GetWorthAt(M.ValueLevels, Rules.Levels);
    Check(std::abs(Worth - Counted) <= Counted * 0.001,
          FString::Printf("two level-4 Marksmen (%lld gold each) merge to %.0f gold counted, x%.2f the weaker's: the "
                          "child's levels (%+.2f) stand for %.0f",
                          static_cast<long long>(A->TotalSpent), Counted, Mv.MegaValueBonus + 1.0f, M.ValueLevels,
                          Worth));
    const FBwTowerStats Merged = BwGetTowerStats(M, 1, 1, &Rules);
    const FBwTowerStats Alone = A->GetStats();
    // By-value gold goes into the hit. The interval must equal a level-4 parent's, so a merge that
    // also quickened the tower would fail here.
    Check(Merged.Damage > Alone.Damage && NearlyEqual(Merged.FireInterval, Alone.FireInterval),
          FString::Printf("the merged Marksman hits for %.1f (a level 4's %.1f) and fires every %.3f s as before (%.3f "
                          "s): no rate from a merge",
                          Merged.Damage, Alone.Damage, Merged.FireInterval, Alone.FireInterval));
    const FString Name = M.DisplayName.ToString();
    Check(M.Generation == 1 && Name.Equals("Mega Marksman", ESearchCase::IgnoreCase),
          FString::Printf("it is still a \"%s\", generation %d", *Name, M.Generation));
    const FString One = M.LevelLabel(1);
    const FString Two = M.LevelLabel(2);
    // The labels follow from the shipped costs, growth and weaker-half bonus, so a balance change
    // to any of those can move these two strings.
    Check(One.Equals("Lv 6") && Two.Equals("Lv 7"),
          FString::Printf("its level reads \"%s\" and \"%s\" a level on (%+.2f levels past 3 tiers)", *One, *Two,
                          M.ValueLevels));
    const int64 Next = M.GetLevelCost(1, &Rules);
    // The price of the next level is base x first fraction x growth ^ levels past. With a base of
    // 300, a fraction of 0.5, growth of 1.2 and 2 levels past, that is 300 x 0.5 x 1.44 = 216.
    // GetLevelCost returns whole gold, hence the allowance of 1 below.
    const double Curve = static_cast<double>(BaseValue(M)) * Rules.Levels.FirstLevelCostFraction *
                         std::pow(static_cast<double>(Rules.Levels.CostGrowth), static_cast<double>(M.ValueLevels));
    Check(std::abs(static_cast<double>(Next) - Curve) <= 1.0,
          FString::Printf("its next level costs %lld, the curve's %.1f at %+.2f levels past (base %lld)",
                          static_cast<long long>(Next), Curve, M.ValueLevels, static_cast<long long>(BaseValue(M))));
    // The same two towers merge again with their roles swapped, so this relies on the first merge
    // having left both of them as they were.
    const FBwTowerSpec Swapped = BwMergeTowers(B, A, Mv, Rules.Levels).Spec;
    Check(std::abs(M.ValueLevels - Swapped.ValueLevels) <= 0.0001f,
          FString::Printf("the order of the parents makes no difference: %+.4f and %+.4f levels", M.ValueLevels,
                          Swapped.ValueLevels));
}

// Looks for drift: small errors in rate, worth or trait strength that one merge would hide can add
// up over a thousand. The long chain is compared at the end with one tower given all the gold in a
// single step.
void FBwMergeSelfTest::CheckThousandFeeds()
{
    using namespace BwMergeSelfTest;
    constexpr int32 Feeds = 1000;
    const UBwGameRules& Rules = *LoadedRules;
    const TArray<const FBwTowerSpec*> Kinds = ByValueKinds();
    // Leaves before front() is called, which needs a non-empty list, and records a failure so that
    // the check isn't silently missed.
    if (Kinds.empty())
    {
        Check(false, "a thousand feeds can't be checked: the rules have no kind that merges by value");
        return;
    }
    // The first kind is the fallback when the list has no Marksman.
    const FBwTowerSpec* Kind = Kinds.front();
    for (const FBwTowerSpec* const Candidate : Kinds)
    {
        if (Candidate->DisplayName.ToString().Equals("Marksman", ESearchCase::IgnoreCase))
        {
            Kind = Candidate;
        }
    }
    const FBwMergeRules Mv = ByValueRules();
    const int32 Last = static_cast<int32>(Kind->Upgrades.size()) + 1;
    const int64 Base = BaseValue(*Kind);
    // Worth exactly its base at the tier end, the lead starts at zero levels past, so the levels
    // it ends with come from the feeds.
    FBwLevelledTower Lead = LevelAt(*Kind, Last, Base);
    const FBwLevelledTower Feed = LevelAt(*Kind, 1, Kind->Cost);
    const float Rate = BwGetTowerStats(*Kind, Last, 1, &Rules).FireInterval;
    // A tally kept apart from the merge code. With a base of 300, feeds of 100 and a bonus of 0.5
    // it stands at 450 after one feed and 150,300 after a thousand.
    double Counted = static_cast<double>(Base);
    bool bWorth = true;
    bool bRate = true;
    bool bHit = true;
    for (int32 Fed = 0; Fed < Feeds; ++Fed)
    {
        const float HitBefore = Lead.Stats.Damage;
        const FBwTowerSpec Merged = BwMergeTowerSpecs(Lead, Feed, Mv, nullptr, &Rules.Levels);
        // Cost adds the plain gold without the bonus. The counted worth, which is higher when the
        // bonus is above 0, therefore has to survive from merge to merge in the spec's own levels,
        // and that is what bWorth tests.
        Lead = LevelOne(Merged, Lead.Cost + Feed.Cost);
        Counted += (Mv.MegaValueBonus + 1.0) * static_cast<double>(Kind->Cost);
        // Once false these flags stay false, so a slip at any step shows at the end. The worth may
        // be off by 0.05%, as the levels are held in a float.
        bWorth = bWorth && std::abs(Merged.GetWorthAt(Merged.ValueLevels, Rules.Levels) - Counted) <= Counted * 0.0005;
        bRate = bRate && NearlyEqual(Lead.Stats.FireInterval, Rate);
        // An equal hit passes, because late in the chain one feed may add too little for a float
        // to show.
        bHit = bHit && Lead.Stats.Damage >= HitBefore;
    }
    const double Levels = Kind->GetWeightBonus(Counted, Rules.Levels);
    const FString Name = Kind->DisplayName.ToString();
    Check(bWorth && bRate && bHit,
          FString::Printf("%d level-1 %s fed into a tier-end one: %.0f gold counted (its base %lld plus x%.2f of each "
                          "feed's %lld), a hit that only grows to %.3g, its rate still %.3f s (%.3f s): %+.1f levels "
                          "past the tiers",
                          Feeds, *Name, Counted, static_cast<long long>(Base), Mv.MegaValueBonus + 1.0f,
                          static_cast<long long>(Kind->Cost), Lead.Stats.Damage, Lead.Stats.FireInterval, Rate,
                          Levels));

    // The tower to compare with: the plain kind given the levels directly and read at its last
    // tier, where such levels start to count.
    FBwTowerSpec Levelled = *Kind;
    Levelled.ValueLevels = static_cast<float>(Levels);
    const FBwTowerStats Alone = BwGetTowerStats(Levelled, Last, 1, &Rules);
    // Damage may differ by 1%, with 0.01 as the least allowance, so that a very small hit isn't
    // held to an impossible match.
    Check(std::abs(Lead.Stats.Damage - Alone.Damage) <= std::max(std::abs(Alone.Damage), 1.0f) * 0.01f &&
              TraitNumbersAgree(Lead.Spec, Lead.Stats, Alone, nullptr),
          FString::Printf("the fed tower hits for %.3g and every trait of it is as strong as the one tower levelled "
                          "with all that gold (%.3g): each feeder's mastery is the one it has already",
                          Lead.Stats.Damage, Alone.Damage));
}

// Two cheap towers can be worth less than the kind's base, where the curve has no levels to give.
// The merge must then fall back on the additive rule's numbers.
void FBwMergeSelfTest::CheckUnderTheBase()
{
    using namespace BwMergeSelfTest;
    const TArray<FBwUnderBaseMerge> Merges = MergeTwoUnderTheBase();
    FString Notes;
    for (const auto& [Kind, ByValue, Additive] : Merges)
    {
        // LevelCostBase must stay the kind's own base. Were it the sum of the two parents, later
        // levels would be priced on a lower curve than the kind's.
        if (ByValue.ValueLevels != 0.0f || !NearlyEqual(ByValue.Stats.Damage, Additive.Stats.Damage) ||
            !NearlyEqual(ByValue.Stats.FireInterval, Additive.Stats.FireInterval) ||
            ByValue.LevelCostBase != BaseValue(*Kind))
        {
            Notes += FString::Printf(" %s: %.1f hit, %.3f s, %+.2f levels from a base of %lld, the additive rule's "
                                     "%.1f, %.3f s (the kind's %lld);",
                                     *Kind->DisplayName.ToString(), ByValue.Stats.Damage, ByValue.Stats.FireInterval,
                                     ByValue.ValueLevels, static_cast<long long>(ByValue.LevelCostBase),
                                     Additive.Stats.Damage, Additive.Stats.FireInterval,
                                     static_cast<long long>(BaseValue(*Kind)));
        }
    }
    // An empty list fails too: if no shipped kind has a pair under its base, nothing was tested.
    Check(!Merges.empty() && Notes.IsEmpty(),
          FString::Printf("two level-1 towers worth under the kind's base merge by the additive rule, their levels on "
                          "the kind's curve (%d kinds):%s",
                          static_cast<int32>(Merges.size()), Notes.IsEmpty() ? " all of them" : *Notes));
}

// Sets an upper bound on stacking cheap towers, whose first merges may run under the additive rule
// before the chain's worth reaches the base.
void FBwMergeSelfTest::CheckSixtyFourTowers()
{
    constexpr int32 Stacked = 64;
    const UBwGameRules& Rules = *LoadedRules;
    const FBwMergeRules Mv = ByValueRules();
    int32 Counted = 0;
    FString Notes;
    for (const FBwTowerSpec* const Kind : ByValueKinds())
    {
        const int32 Last = static_cast<int32>(Kind->Upgrades.size()) + 1;
        const FBwLevelledTower Feed = LevelOne(*Kind, Kind->Cost);
        FBwLevelledTower Lead = Feed;
        // Starts at 1 because the lead is already one tower, so 63 merges give the 64 towers.
        for (int32 Fed = 1; Fed < Stacked; ++Fed)
        {
            Lead = LevelOne(BwMergeTowerSpecs(Lead, Feed, Mv, nullptr, &Rules.Levels), Lead.Cost + Feed.Cost);
        }
        FBwTowerSpec Levelled = *Kind;
        // The comparison gets the plain gold with no bonus: 64 towers at 100 are 6,400. The factor
        // of two below leaves room for the bonus and the additive start.
        Levelled.ValueLevels = static_cast<float>(
            Kind->GetWeightBonus(static_cast<double>(Stacked) * static_cast<double>(Kind->Cost), Rules.Levels));
        const FBwTowerStats Alone = BwGetTowerStats(Levelled, Last, 1, &Rules);
        // With no damage to compare, twice the hit would be a limit of zero. Such kinds are left
        // out of the count as well.
        if (!(Alone.Damage > 0.0f))
        {
            continue;
        }
        ++Counted;
        if (Lead.Stats.Damage > 2.0f * Alone.Damage)
        {
            Notes += FString::Printf(" %s: %.0f hit against %.0f;", *Kind->DisplayName.ToString(), Lead.Stats.Damage,
                                     Alone.Damage);
        }
    }
    Check(Counted > 0 && Notes.IsEmpty(),
          FString::Printf("64 level-1 towers merged one by one hit for at most twice what one levelled with their gold "
                          "does (%d kinds):%s",
                          Counted, Notes.IsEmpty() ? " all of them" : *Notes));
}

// Pins down the settings that the equal-worth checks depend on. With EqualWorthBonus at 0 both
// parents' gold counts once, which is why CheckMergeAfterMerge can use a tower's Cost as its worth
// on the curve.
void FBwMergeSelfTest::CheckEqualWorth()
{
    const FBwMergeRules Mv = ByValueRules();
    FBwMergeRules Me = Mv;
    Me.bEqualWorth = true;
    // Picks the bonus the loaded rules would apply, so the comparison below notices a loaded
    // bEqualWorth unless the two bonuses happen to be equal.
    const float Weaker = Mv.bEqualWorth ? Mv.EqualWorthBonus : Mv.MegaValueBonus;
    Check(!FBwMergeRules().bEqualWorth && Me.EqualWorthBonus == 0.0f && Weaker == Mv.MegaValueBonus,
          FString::Printf("equal worth is off in the rules, counts the weaker's gold at x%.2f when on (the by-value "
                          "rule's x%.2f when off)",
                          Me.EqualWorthBonus + 1.0f, Weaker + 1.0f));
}

// Equal worth needs the curve below the base as well, where levels are negative. Levels are turned
// into gold by a formula written out here and back by LevelsForGold, so both sides would have to
// be wrong alike to pass.
void FBwMergeSelfTest::CheckCurveBelowTheBase()
{
    const FBwLevelRules& Levels = LoadedRules->Levels;
    const double Fraction = Levels.FirstLevelCostFraction;
    const double Growth = Levels.CostGrowth;
    const TArray<const FBwTowerSpec*> Kinds = ByValueKinds();
    FString Notes;
    for (const FBwTowerSpec* const Kind : Kinds)
    {
        const FString Name = Kind->DisplayName.ToString();
        const double Base = static_cast<double>(BaseValue(*Kind));
        const double AtBase = Kind->LevelsForGold(Base, Levels);
        if (std::abs(AtBase) > 1e-9)
        {
            Notes += FString::Printf(" %s: its base buys %.6f levels;", *Name, AtBase);
        }
        for (const double Power : {-2.0, -1.0, -0.5, 0.4, 3.0, 12.25})
        {
            // The sum of a geometric series, extended to negative and fractional levels. With a
            // base of 300, a fraction of 0.5 and growth of 1.2, one level past is 300 + 150 = 450
            // and one level short is 300 - 125 = 175. Growth must not be 1, as the formula divides
            // by Growth - 1.
            const double Gold = (std::pow(Growth, Power) - 1.0) * Fraction * Base / (Growth - 1.0) + Base;
            const double Back = Kind->LevelsForGold(Gold, Levels);
            if (std::abs(Back - Power) > std::max(std::abs(Power), 1.0) * 0.000001)
            {
                Notes += FString::Printf(" %s %.2f levels (%.1f gold) comes back as %.6f;", *Name, Power, Gold, Back);
            }
            // Above the base LevelsForGold must agree with GetWeightBonus, whose result the note
            // calls LevelsPastForGold. Below the base the two aren't compared.
            if (Power > 0.0 && std::abs(Back - Kind->GetWeightBonus(Gold, Levels)) > 1e-9)
            {
                Notes += FString::Printf(" %s %.2f levels past differs from LevelsPastForGold;", *Name, Power);
            }
        }
    }
    Check(Notes.IsEmpty(), FString::Printf("the gold curve run back below the base comes back to its levels, and is "
                                           "LevelsPastForGold's above it (%d kinds):%s",
                                           static_cast<int32>(Kinds.size()), Notes.IsEmpty() ? " none off" : *Notes));
}

// With equal worth on, a tower's place on the curve should depend on its gold alone, not on how
// many merges it took or where the lead began. Two leads are therefore fed the same way: one
// starting at level 1 and one already at its base.
void FBwMergeSelfTest::CheckMergeAfterMerge()
{
    using namespace BwMergeSelfTest;
    constexpr int32 Merges = 99;
    // Merge numbers, counted from 1. After merge 4 a level-1 lead holds the gold of five towers.
    constexpr int32 Looked[] = {1, 4, 19, 99};
    const UBwGameRules& Rules = *LoadedRules;
    FBwMergeRules Me = ByValueRules();
    Me.bEqualWorth = true;
    int32 Counted = 0;
    bool bSteppedDown = false;
    FString Notes;
    for (const FBwTowerSpec* const Kind : ByValueKinds())
    {
        const int32 Last = static_cast<int32>(Kind->Upgrades.size()) + 1;
        // The hit at the end of the tiers, from which damage below the base is scaled down.
        const float TopHit = Kind->GetStatsAtTier(Last).Damage;
        if (!(TopHit > 0.0f))
        {
            continue;
        }
        const float Rate = BwGetTowerStats(*Kind, Last, 1, &Rules).FireInterval;
        const FBwLevelledTower Feed = LevelAt(*Kind, 1, Kind->Cost);
        const std::pair<const char*, FBwLevelledTower> Leads[] = {{"level-1", LevelAt(*Kind, 1, Kind->Cost)},
                                                                  {"tier-end", LevelAt(*Kind, Last, BaseValue(*Kind))}};
        for (const auto& [LeadName, First] : Leads)
        {
            FBwLevelledTower Lead = First;
            // Zero lets the first merge through, so the step-down test compares merged towers with
            // each other and not with the unmerged lead.
            float HitBefore = 0.0f;
            for (int32 Merge = 1; Merge <= Merges; ++Merge)
            {
                Lead = LevelOne(BwMergeTowerSpecs(Lead, Feed, Me, nullptr, &Rules.Levels), Lead.Cost + Feed.Cost);
                // Tested at each merge, before the skip below, so a dip between two of the
                // looked-at merges is still caught.
                bSteppedDown = bSteppedDown || Lead.Stats.Damage < HitBefore;
                HitBefore = Lead.Stats.Damage;
                if (std::find(std::begin(Looked), std::end(Looked), Merge) == std::end(Looked))
                {
                    continue;
                }
                ++Counted;
                const double Levels = Kind->LevelsForGold(static_cast<double>(Lead.Cost), Rules.Levels);
                FBwTowerSpec Levelled = *Kind;
                Levelled.ValueLevels = static_cast<float>(Levels);
                // At or past the base the kind is levelled and asked. Short of it the tier-end hit
                // shrinks by the damage growth per level: with growth of 0.1 and a top hit of 100,
                // one level short is about 90.9 and two are about 82.6.
                const double Expected = Levels >= 0.0 ? BwGetTowerStats(Levelled, Last, 1, &Rules).Damage
                                                      : std::pow(Rules.Levels.DamageGrowth + 1.0, Levels) * TopHit;
                // The interval must be the tier-end one even while the tower is worth less than
                // its base; gold moves the hit alone.
                if (std::abs(Lead.Stats.Damage - Expected) > Expected * 0.01 ||
                    !NearlyEqual(Lead.Stats.FireInterval, Rate))
                {
                    Notes +=
                        FString::Printf(" %s %s +%d (%.0f gold, %+.2f levels): %.2f / %.3f s against %.2f / %.3f "
                                        "s;",
                                        *Kind->DisplayName.ToString(), LeadName, Merge, static_cast<double>(Lead.Cost),
                                        Levels, Lead.Stats.Damage, Lead.Stats.FireInterval, Expected, Rate);
                }
            }
        }
    }
    Check(Counted > 0 && Notes.IsEmpty() && !bSteppedDown,
          FString::Printf("a merge of gold G is the kind on its curve at G, at the 1st, 5th, 20th and 100th merge, "
                          "from a level-1 lead and a tier-end one (%d merges); the hit never steps down:%s",
                          Counted, Notes.IsEmpty() ? " all the same" : *Notes));
}

// Checks how a merged tower under its base reports itself. It must say how far short it is and
// show level 1, and one more merge that carries it past the base must clear the shortfall and show
// the tiers.
void FBwMergeSelfTest::CheckLevelShort()
{
    const UBwGameRules& Rules = *LoadedRules;
    FBwMergeRules Me = ByValueRules();
    Me.bEqualWorth = true;
    int32 Merged = 0;
    FString Notes;
    for (const FBwTowerSpec* const Kind : ByValueKinds())
    {
        const int32 Last = static_cast<int32>(Kind->Upgrades.size()) + 1;
        // Equal worth counts each parent once, so the test is plainly 2 x cost: at a cost of 100 a
        // base of 300 is taken and a base of 200 is not. A kind with a single tier has no tiers to
        // be missing, so it is skipped.
        if (!(2 * Kind->Cost < BaseValue(*Kind)) || Last <= 1)
        {
            continue;
        }
        ++Merged;
        const FBwLevelledTower A = LevelOne(*Kind, Kind->Cost);
        const FBwLevelledTower B = LevelOne(*Kind, Kind->Cost);
        const FBwTowerSpec AB = BwMergeTowerSpecs(A, B, Me, nullptr, &Rules.Levels);
        const FBwTowerSpec BA = BwMergeTowerSpecs(B, A, Me, nullptr, &Rules.Levels);
        // The lead brings 2 x cost and the feed a full base, so the sum is past the base whatever
        // the kind. With a cost of 100 and a base of 300 it is 500.
        const FBwTowerSpec Past = BwMergeTowerSpecs(LevelOne(AB, A.Cost + B.Cost),
                                                    LevelAt(*Kind, Last, BaseValue(*Kind)), Me, nullptr, &Rules.Levels);
        // ValueShort and ValueLevels exclude each other: below the base the first is positive and
        // the second zero, and past it the other way round.
        if (!(AB.ValueShort > 0.0f) || AB.ValueLevels != 0.0f || std::abs(AB.ValueShort - BA.ValueShort) > 0.0001f ||
            AB.GetDisplayLevel(1) != 1 || Past.ValueShort != 0.0f || !(Past.ValueLevels > 0.0f) ||
            Past.GetDisplayLevel(1) < Last)
        {
            Notes += FString::Printf(" %s: %.3f levels short (swapped %.3f), level %d; past it %.3f short, %+.2f "
                                     "levels, level %d;",
                                     *Kind->DisplayName.ToString(), AB.ValueShort, BA.ValueShort, AB.GetDisplayLevel(1),
                                     Past.ValueShort, Past.ValueLevels, Past.GetDisplayLevel(1));
        }
    }
    Check(Merged > 0 && Notes.IsEmpty(),
          FString::Printf("two level-1 towers worth under the base are a level or so short of it, count no tiers yet, "
                          "in either order, and a merge past the base has them (%d kinds):%s",
                          Merged, Notes.IsEmpty() ? " all of them" : *Notes));
}

// MergeTwoUnderTheBase leaves bEqualWorth as loaded, which CheckEqualWorth expects to be off. A
// shortfall must then not be recorded at all, since the additive rule has no such notion.
void FBwMergeSelfTest::CheckUnderTheBaseWithoutEqualWorth()
{
    using namespace BwMergeSelfTest;
    const TArray<FBwUnderBaseMerge> Merges = MergeTwoUnderTheBase();
    FString Notes;
    for (const auto& [Kind, ByValue, Additive] : Merges)
    {
        if (ByValue.ValueShort != 0.0f || !NearlyEqual(ByValue.Stats.Damage, Additive.Stats.Damage))
        {
            Notes += FString::Printf(" %s;", *Kind->DisplayName.ToString());
        }
    }
    Check(!Merges.empty() && Notes.IsEmpty(),
          FString::Printf("with equal worth off two level-1 towers worth under the base still merge by the additive "
                          "rule (%d kinds):%s",
                          static_cast<int32>(Merges.size()), Notes.IsEmpty() ? " all of them" : *Notes));
}

// Covers the places where the by-value rule must step aside: the Classic merging mutator, parents
// of different kinds, Beacons, and the switch turned off. The mutator part works on the live game
// state, so it saves and restores what it touches.
void FBwMergeSelfTest::CheckClassicMerging()
{
    using namespace BwMergeSelfTest;
    UBwGameRules& Rules = *LoadedRules;
    if (ABwGameState* const State = GameMode->GetBwGameState())
    {
        // Both are saved before the first SetMutators call, because that call is expected to
        // rewrite the flag in the shared rules.
        const TArray<FName> Kept = State->Mutators;
        const bool bKeptFlag = Rules.Merge.bMegaByValue;
        State->SetMutators({});
        const bool bBefore = Rules.Merge.bMegaByValue;
        State->SetMutators({FName("ClassicMerging")});
        const bool bClassic = Rules.Merge.bMegaByValue;
        // Clearing the list again stands for the next match: the rule must come back by itself and
        // not stay additive.
        State->SetMutators({});
        const bool bAfter = Rules.Merge.bMegaByValue;
        State->SetMutators(Kept);
        // Written after the mutators are put back, since SetMutators may set the flag itself. In
        // the other order the saved value could be lost, and the merges below read these rules.
        Rules.Merge.bMegaByValue = bKeptFlag;
        const FBwMutatorInfo* const Classic = BwFindMutator("ClassicMerging");
        Check(bBefore && !bClassic && bAfter && Classic && Classic->ScoreMultiplier == 1.0f &&
                  BwParseMutators("ClassicMerging").size() == 1 && BwParseMutators("MergeByValue").empty(),
              FString::Printf(
                  "a match plays the merge by value (%d), Classic merging puts the additive rule back for its "
                  "match (by value %d), the next match has it again (%d); it is listed for the Host window "
                  "and scores as any game, and the retired MergeByValue id reads as no mutator",
                  bBefore ? 1 : 0, bClassic ? 1 : 0, bAfter ? 1 : 0));
    }

    ABwTowerBase* const Marksman = SpawnTower("Marksman", 3);
    ABwTowerBase* const Blaze = SpawnTower("Blaze", 3);
    ABwTowerBase* const BeaconA = SpawnTower("Beacon", 3);
    ABwTowerBase* const BeaconB = SpawnTower("Beacon", 3);
    if (!Marksman || !Blaze || !BeaconA || !BeaconB)
    {
        Check(false, "merging by value can't be checked: the rules lack a Marksman, Blaze or Beacon");
        return;
    }
    FBwMergeRules Mv = Rules.Merge;
    Mv.bMegaByValue = true;
    // The reference for the three comparisons below: the same merge with MergeSpecs' last argument
    // false, which stands for the additive rule.
    const auto Additive = [this](ABwTowerBase* Leader, ABwTowerBase* Feeder)
    { return MergeSpecs(*Leader, *Feeder, false); };
    const FBwTowerSpec A = Additive(Marksman, Blaze);
    // The switch is on and the curve is passed, so nothing but the difference in kind keeps this
    // pair on the additive rule.
    const FBwTowerSpec B = BwMergeTowers(Marksman, Blaze, Mv, Rules.Levels).Spec;
    Check(B.ValueLevels == 0.0f && NearlyEqual(B.Stats.Damage, A.Stats.Damage) &&
              NearlyEqual(B.Stats.FireInterval, A.Stats.FireInterval),
          FString::Printf("a Marksman and a Blaze merge as ever with the curve passed: %.1f hit, %.3f s (%.1f, %.3f s)",
                          B.Stats.Damage, B.Stats.FireInterval, A.Stats.Damage, A.Stats.FireInterval));
    const FBwTowerSpec AB = Additive(BeaconA, BeaconB);
    // Both parents are the same kind here, yet they must stay additive. Their fire rate bonus is
    // compared, as that is the number a Beacon is there to give.
    const FBwTowerSpec BB = BwMergeTowers(BeaconA, BeaconB, Mv, Rules.Levels).Spec;
    Check(BB.ValueLevels == 0.0f && NearlyEqual(BB.Stats.FireRateBonus, AB.Stats.FireRateBonus),
          FString::Printf("two Beacons keep the additive rule with the curve passed: +%.2f fire rate (+%.2f)",
                          BB.Stats.FireRateBonus, AB.Stats.FireRateBonus));
    if (ABwTowerBase* const M2 = SpawnTower("Marksman", 3))
    {
        FBwMergeRules Off = Rules.Merge;
        Off.bMegaByValue = false;
        // Passing the curve must not be enough to merge by value; the switch alone decides for two
        // Marksmen.
        const FBwTowerSpec OffSpec = BwMergeTowers(Marksman, M2, Off, Rules.Levels).Spec;
        const FBwTowerSpec Plain = Additive(Marksman, M2);
        Check(OffSpec.ValueLevels == 0.0f && NearlyEqual(OffSpec.Stats.Damage, Plain.Stats.Damage) &&
                  NearlyEqual(OffSpec.Stats.FireInterval, Plain.Stats.FireInterval),
              FString::Printf(
                  "with the switch off two Marksmen merge as the additive rule did: %.1f hit, %.3f s (%.1f, "
                  "%.3f s)",
                  OffSpec.Stats.Damage, OffSpec.Stats.FireInterval, Plain.Stats.Damage, Plain.Stats.FireInterval));
    }
}
