/*
 * Checks the ways a tower can branch into: first on a small tower built by hand with round
 * numbers, then on every shipped tower that has ways. Taking a way yields a new spec with the
 * way's changes worked into the tiers from the branch tier up, while the spec it came from stays
 * as it was. A table of pay cases between the two parts covers the income that grows with a share
 * of the gold held. Only the last part needs the shipped rules, so the earlier checks report even
 * if loading fails.
 */
#include "AutomationTest.h"
#include "Checks/BwCheckRules.h"
#include "Players/BwGoldLedger.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "TowerNumbers/BwAttackOverride.h"
#include "TowerNumbers/BwTraitTexts.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwWaysTest, "Brambleward.Skills.Ways",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwWaysTestsPrivate
{
// For numbers of 1 and more, neighbouring floats lie further apart than this tolerance, so it
// amounts to asking for equality. It suits the hand-made tower, whose values are whole numbers
// that floats hold exactly.
bool Near(const float Actual, const float Expected)
{
    return std::abs(static_cast<double>(Actual) - static_cast<double>(Expected)) <= 1.e-8;
}

// The way comes back with no changes and no tiers of its own. Returned as it is, it is the "Plain"
// way; the caller adds changes to make another.
FBwTowerBranch MakeWay(const char* const Name, const char* const Summary)
{
    FBwTowerBranch Way;
    Way.Name = FText::FromString(Name);
    Way.Summary = FText::FromString(Summary);
    Way.Mastery.Level = 3;
    return Way;
}

// A Crit tower of two upgrades that asks at tier II between "Plain" (no changes) and "Sharp" (six changes).
FBwTowerSpec MakeTowerWithWays()
{
    FBwTowerSpec Spec;
    FBwTowerTrait Crit;
    Crit.Trait = EBwTrait::Crit;
    Crit.Tier = EBwTraitTier::Primary;
    Spec.Traits = {Crit};
    Spec.Stats.Range = 500.0f;
    Spec.Stats.Damage = 10.0f;
    Spec.Stats.FireInterval = 1.0f;
    // The first pass makes tier II with range 700 and damage 20, the second tier III with range
    // 800 and damage 30. The interval stays at 1, copied from the base stats.
    for (const float Tier : {1.0f, 2.0f})
    {
        FBwTowerUpgrade Upgrade;
        Upgrade.Cost = 100;
        Upgrade.Stats = Spec.Stats;
        Upgrade.Stats.Range = 600.0f + 100.0f * Tier;
        Upgrade.Stats.Damage = 10.0f + 10.0f * Tier;
        Spec.Upgrades.push_back(Upgrade);
    }
    Spec.BranchTier = 2;
    Spec.Branches.push_back(MakeWay("Plain", "as it is"));
    FBwTowerBranch Sharp = MakeWay("Sharp", "twice the damage, half as often");
    using enum EBwStat;
    using enum EBwWayOp;
    // The last number is the tier a change starts from, and 0 means from the branch tier on.
    // BrittleHit is therefore 3 at tier II and 4 at tier III. The 1 for SunderInRange turns on a
    // switch, not an amount.
    const FBwWayChange Changes[] = {
        {Damage, Multiply, 2.0f, 0}, {FireInterval, Multiply, 2.0f, 0}, {Range, Add, 50.0f, 0},
        {BrittleHit, Set, 3.0f, 0},  {BrittleHit, Set, 4.0f, 3},        {SunderInRange, Set, 1.0f, 0},
    };
    Sharp.Changes.assign(std::begin(Changes), std::end(Changes));
    Spec.Branches.push_back(Sharp);
    return Spec;
}

// Reads the choice from the spec's own fields: -1 means no way is taken, and there must be at
// least two to choose from. It does not look at the level a built tower has reached.
bool AsksAtTierTwo(const FBwTowerSpec& Spec)
{
    return Spec.ChosenBranch == -1 && Spec.BranchTier > 1 && Spec.Branches.size() > 1 && Spec.BranchTier == 2;
}

// Damage a second at a tier, with the intervals and the base held off 0.
float DamagePerSecond(const FBwTowerStats& Stats)
{
    return Stats.Damage / std::max(Stats.FireInterval, 0.01f);
}
} // namespace BwWaysTestsPrivate

bool FBwWaysTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwWaysTestsPrivate;
    const FBwTowerSpec F = MakeTowerWithWays();
    TestTrue("a tower with ways and none picked asks (at tier I)", AsksAtTierTwo(F));
    const FBwTowerSpec P = F.WithBranch(0);
    TestEqual("a way with no changes and no tiers of its own keeps the tower's tiers",
              static_cast<int32>(P.Upgrades.size()), 2);
    TestTrue("and their numbers",
             Near(P.GetStatsAtTier(2).Damage, 20.0f) && Near(P.GetStatsAtTier(3).Damage, 30.0f) && P.ChosenBranch == 0);
    const FBwTowerSpec S = F.WithBranch(1);
    TestEqual("a way of changes keeps the number of tiers", static_cast<int32>(S.Upgrades.size()), 2);
    const FBwTowerStats& S2 = S.GetStatsAtTier(2);
    const FBwTowerStats& S3 = S.GetStatsAtTier(3);
    // Tier II starts at damage 20, interval 1 and range 700, so the way makes 20 x 2 = 40, 1 x 2 =
    // 2 and 700 + 50 = 750. Tier III goes from 30 to 60 and from 800 to 850.
    TestTrue("damage and interval multiplied, range added, at tier II",
             Near(S2.Damage, 40.0f) && Near(S2.FireInterval, 2.0f) && Near(S2.Range, 750.0f));
    TestTrue("and at tier III", Near(S3.Damage, 60.0f) && Near(S3.Range, 850.0f));
    TestTrue("tier I is untouched",
             Near(S.GetStatsAtTier(1).Damage, 10.0f) && Near(S.GetStatsAtTier(1).FireInterval, 1.0f));
    TestTrue("a change from tier III on is made there only (3 at tier II, then 4 at tier III)",
             Near(S2.BrittleHit, 3.0f) && Near(S3.BrittleHit, 4.0f));
    TestTrue("a switch is set on", S2.bSunderInRange && S3.bSunderInRange && !S.GetStatsAtTier(1).bSunderInRange);
    // Both ways were taken from this one spec, so a change leaking back into it would show here as
    // 40 instead of 20.
    TestTrue("the tower itself is not changed by taking a way",
             Near(F.GetStatsAtTier(2).Damage, 20.0f) && F.ChosenBranch == -1);
    // The first argument is the level and the second the way. Level 1 lies below the branch tier,
    // so the way asked for is ignored and -1 remains; at level 2 it is taken, unless -1 was
    // passed.
    TestTrue("a built tower of level 1 has not gone a way, level 2 has", F.AtTier(1, 1).ChosenBranch == -1 &&
                                                                             F.AtTier(2, 1).ChosenBranch == 1 &&
                                                                             F.AtTier(2, -1).ChosenBranch == -1);
    FBwTowerSpec T = F;
    FBwTowerUpgrade Own;
    Own.Cost = 5;
    Own.Stats.Damage = 7.0f;
    // Both tiers get damage 7, so tier II must come out as 7 x 2 = 14. A result of 40 would mean
    // the tower's own tiers were used, and 7 that the changes were skipped.
    T.Branches[1].Upgrades = {Own, Own};
    TestTrue("a way with tiers of its own takes them, and the changes go on them",
             Near(T.WithBranch(1).GetStatsAtTier(2).Damage, 14.0f));

    struct FPayCase
    {
        const char* What;
        int64 Gold;
        float Share;
        int64 Pay;
    };
    // The flat pay is 50 in each case. 2% of 1000 is 20, below the flat pay, so 50 is paid; 2% of
    // 5000 is 100 and is paid as it is; 2% of 1000000 is 20000 and stops at 3 x 50 = 150. A share
    // of 0 falls back to 50 however much gold there is.
    const FPayCase PayCases[] = {
        {"a Treasury with little gold pays the flat pay", 1000, 0.02f, 50},
        {"with more, its share", 5000, 0.02f, 100},
        {"with a lot, three times the flat pay", 1000000, 0.02f, 150},
        {"with no share, the flat pay", 1000000, 0.0f, 50},
    };
    for (const FPayCase& Case : PayCases)
    {
        TestEqual(Case.What, BwIncomeWithGoldShare(50, Case.Gold, Case.Share), Case.Pay);
    }

    const UBwGameRules* const Rules = BwLoadShippedRulesForCheck(*this);
    if (!Rules)
    {
        return false;
    }
    int32 Branching = 0;
    for (const UBwTowerDefinition* const Tower : Rules->Towers)
    {
        // Null entries and towers without ways are passed over and not counted, so the total at
        // the end is of branching towers alone.
        if (!Tower || Tower->Spec.Branches.empty())
        {
            continue;
        }
        const FBwTowerSpec& Spec = Tower->Spec;
        const FString N = Spec.DisplayName.ToString();
        // The Beacon is the one tower expected to have three ways, and one of them is excused from
        // the trait check further down.
        const bool bBeacon = N == "Beacon";
        ++Branching;
        TestEqual(FString::Printf("%s asks at tier II", *N), Spec.BranchTier, 2);
        TestEqual(FString::Printf("%s has %s", *N, bBeacon ? "three ways" : "two ways"),
                  static_cast<int32>(Spec.Branches.size()), bBeacon ? 3 : 2);
        TestTrue(FString::Printf("%s has none pre-selected", *N), AsksAtTierTwo(Spec));
        for (int32 Index = 0; Index < static_cast<int32>(Spec.Branches.size()); ++Index)
        {
            const FBwTowerBranch& Way = Spec.Branches[Index];
            const FString WN = Way.Name.ToString();
            const FBwTowerSpec Wi = Spec.WithBranch(Index);
            // Compares with the earlier ways only, so a repeated name is reported at its second
            // use. For the first way the range is empty and the check holds.
            const bool bNamedOnce =
                std::none_of(Spec.Branches.begin(), Spec.Branches.begin() + Index,
                             [&WN](const FBwTowerBranch& Earlier) { return Earlier.Name.ToString() == WN; });
            TestTrue(FString::Printf("%s %d: named and summed up, once", *N, Index),
                     !WN.IsEmpty() && !Way.Summary.ToString().IsEmpty() && bNamedOnce);
            // The upgrades leave out tier I, so one is added: two upgrades make three tiers.
            TestEqual(FString::Printf("%s %s keeps its three tiers", *N, *WN),
                      static_cast<int32>(Wi.Upgrades.size()) + 1, 3);
            TestTrue(FString::Printf("%s %s is a way gone (chosen)", *N, *WN), Wi.ChosenBranch == Index);
            // The first way may leave the tower just as it is, like "Plain" above. Any later one
            // must bring changes or tiers of its own.
            if (Index > 0)
            {
                TestTrue(FString::Printf("%s %s changes something", *N, *WN),
                         !Way.Upgrades.empty() || !Way.Changes.empty());
            }
            if (N == "Boomerang")
            {
                TestFalse(FString::Printf("Boomerang %s is not an attack override", *WN),
                          BwFindAttackOverride(Way.Changes) != nullptr);
            }
            if (N == "Poison" && Index == 1)
            {
                TestTrue("Poison's Neurotoxin (one dart, no spread) is an attack override",
                         BwFindAttackOverride(Way.Changes) != nullptr);
            }
            // Reach is excused from the rule that a way adds no trait. The continue ends this
            // way's pass, so a check placed below it would not run for Reach either.
            if (bBeacon && WN == "Reach")
            {
                continue;
            }
            for (const FBwTowerTrait& Trait : Wi.Traits)
            {
                TestTrue(FString::Printf("%s %s adds no trait (%s)", *N, *WN, *BwTraitDisplayName(Trait.Trait)),
                         Spec.HasTrait(Trait.Trait) != nullptr);
            }
        }
        if (N == "Boomerang" && Spec.Branches.size() > 1)
        {
            const FBwTowerSpec Glaive = Spec.WithBranch(1);
            for (const int32 Tier : {2, 3})
            {
                TestEqual(FString::Printf("a Glaive hits one enemy a throw at tier %d", Tier),
                          Glaive.GetStatsAtTier(Tier).ThrowHits, 1);
            }
        }
        // The damage comparison reads the second way by index, so a tower with a single way has to
        // leave the loop here.
        if (Spec.Branches.size() < 2)
        {
            continue;
        }
        const FBwTowerBranch& Second = Spec.Branches[1];
        const bool bChangesInterval =
            std::any_of(Second.Changes.begin(), Second.Changes.end(),
                        [](const FBwWayChange& Change) { return Change.Stat == EBwStat::FireInterval; });
        // Only a second way that touches the fire interval is held to the damage band. It trades
        // speed against damage, and the two have to balance out.
        if (bChangesInterval)
        {
            const FBwTowerSpec Q = Spec.WithBranch(1);
            for (const int32 Tier : {2, 3})
            {
                // Compares the way with the same tier of the tower without it. Doubling both
                // damage and interval, for example, gives a ratio of exactly 1. The floor of 0.01
                // keeps a tower with no damage from dividing by 0.
                const float R = DamagePerSecond(Q.GetStatsAtTier(Tier)) /
                                std::max(DamagePerSecond(Spec.GetStatsAtTier(Tier)), 0.01f);
                TestTrue(FString::Printf("%s %s tier %d does %.0f%% of today's damage a second (within 15%%)", *N,
                                         *Second.Name.ToString(), Tier, R * 100.0f),
                         R >= 0.85f && R <= 1.15f);
            }
        }
    }
    TestEqual("13 towers branch: the 12 and the Beacon", Branching, 13);
    return true;
}
