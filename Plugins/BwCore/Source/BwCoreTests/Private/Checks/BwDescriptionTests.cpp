/*
 * Checks the wording that describes towers: trait names and numbers, attack lines, the gains and
 * losses of a merge, where a signature fusion comes from, and what a way changes. Small helpers
 * build specs by hand, the describing functions turn them into text, and the tests compare whole
 * lines, openings or fragments. The helper namespace is opened twice, and the later tests reuse
 * the builders from the first part. Each RunTest builds its own data, so no state passes between
 * tests.
 */
#include "AutomationTest.h"
#include "Hud/BwUpgradeTexts.h"
#include "Rules/BwGameTypes.h"
#include "Rules/BwMergeRules.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "TowerNumbers/BwBranchTexts.h"
#include "TowerNumbers/BwMergeReasons.h"
#include "TowerNumbers/BwSignatureTexts.h"
#include "TowerNumbers/BwTowerAttackText.h"
#include "TowerNumbers/BwTraitTexts.h"
#include "UObject/Enum.h"

#include <algorithm>

// Every trait's word, short numbers and sentence; a tower's attack line as poison darts lead or follow; what a
// merge gains and loses.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwTraitWordsTest, "Brambleward.Descriptions.Traits",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwDescriptionTestsPrivate
{
FBwTowerTrait Trait(const EBwTrait Kind, const EBwTraitTier Tier)
{
    FBwTowerTrait Made;
    Made.Trait = Kind;
    Made.Tier = Tier;
    return Made;
}

// Fields other than delivery and traits keep their defaults; a caller that needs stats, upgrades
// or branches sets them afterwards, as MakeShooter does.
FBwTowerSpec SpecWith(const TArray<FBwTowerTrait>& Traits)
{
    FBwTowerSpec Spec;
    Spec.Delivery = EBwDelivery::Projectile;
    Spec.Traits = Traits;
    return Spec;
}

// An empty list gives false. A check that a line is present therefore fails on an empty list,
// while a negated check passes on it.
bool AnyLine(const TArray<FString>& Lines, const TFunction<bool(const FString&)>& Test)
{
    return std::any_of(Lines.begin(), Lines.end(), Test);
}

// Six decimals without the zeros behind the first one after the point: "5.4".
FString SixDecimalsTrimmed(const float Value)
{
    FString Text = FString::Printf("%.6f", static_cast<double>(Value));
    // For 5.4 the text starts as "5.400000" and loses five zeros. For 5 it stops at "5.0", because
    // the second condition keeps one digit after the point.
    while (Text.EndsWith("0") && !Text.EndsWith(".0"))
    {
        Text = Text.Left(Text.Len() - 1);
    }
    return Text;
}

// Counts the traits that lack a word, numbers or a sentence, each reported as an error of its own.
int32 CountWordlessTraits(FAutomationTestBase& Test, const FBwTowerStats& Stats)
{
    // Walking the enum's reflection data means a newly added trait is checked without touching
    // this test.
    const UEnum* const Traits = StaticEnum<EBwTrait>();
    int32 Wordless = 0;
    for (int32 Index = 0; Traits && Index < Traits->NumEnums(); ++Index)
    {
        // The engine's count entry at the end is no trait.
        if (Traits->HasMetaData(FName("Hidden"), Index))
        {
            continue;
        }
        // An entry's position need not equal its value, so the value is looked up before the cast.
        const EBwTrait Kind = static_cast<EBwTrait>(Traits->GetValueByIndex(Index));
        const FString Name = BwTraitDisplayName(Kind);
        const FString Numbers = BwDescribeTraitShort(Kind, Stats, nullptr);
        const FString Full = BwDescribeTrait(Kind, Stats, nullptr);
        // One missing text is enough to fail a trait, and a trait missing several still counts
        // once. The error prints all three so the empty one can be seen.
        if (Name.IsEmpty() || Numbers.IsEmpty() || Full.IsEmpty())
        {
            Test.AddError(FString::Printf("%s: name \"%s\", numbers \"%s\", in full \"%s\"",
                                          *Traits->GetNameStringByIndex(Index), *Name, *Numbers, *Full));
            ++Wordless;
        }
    }
    return Wordless;
}
} // namespace BwDescriptionTestsPrivate

bool FBwTraitWordsTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwDescriptionTestsPrivate;
    FBwTowerStats Stats;
    Stats.Range = 800.0f;
    // Runs before the poison values are filled in, so traits must find words even when the stats
    // other than range are at their defaults.
    const int32 Wordless = CountWordlessTraits(*this, Stats);

    // These fields appear in the expected line in this order: 12.5 a second, 4 stacks, 5 seconds,
    // 0.05 as +5%, and a shot count of 3 as "3 darts".
    Stats.PoisonDamagePerSecond = 12.5f;
    Stats.PoisonMaxStacks = 4;
    Stats.PoisonDuration = 5.0f;
    Stats.PoisonEffectAmpPerStack = 0.05f;
    Stats.ShotCount = 3;
    TestEqual("Poison's numbers", BwDescribeTraitShort(EBwTrait::Poison, Stats, nullptr),
              FString("12.5/s x 4 stacks, 5 s, +5% effects a stack, 3 darts"));

    // The same two traits with their tiers swapped, so a difference between the two attack lines
    // comes from whether poison leads.
    const FBwTowerSpec PoisonFirst =
        SpecWith({Trait(EBwTrait::Poison, EBwTraitTier::Primary), Trait(EBwTrait::Burn, EBwTraitTier::Secondary)});
    const FBwTowerSpec PoisonSecond =
        SpecWith({Trait(EBwTrait::Burn, EBwTraitTier::Primary), Trait(EBwTrait::Poison, EBwTraitTier::Secondary)});
    FBwTowerStats Darts;
    Darts.Damage = 9.0f;
    Darts.FireInterval = 0.8f;
    Darts.Range = 1000.0f;
    Darts.ShotCount = 2;
    // With poison as the primary trait, both targets take the full 9 damage, so the line says
    // "each".
    TestEqual("Poison leading", BwDescribeTowerAttack(PoisonFirst, Darts, nullptr),
              FString("Shoots 2 enemies at once: 9 damage each every 0.80 s, range 1000 (cm)"));
    // The reduced hit is worked out from the default merge rules instead of being written in, so
    // retuning SecondaryStrength does not break the test. A strength of 0.6 would give 0.6 x 9,
    // shown as "5.4".
    const FString Others = SixDecimalsTrimmed(FBwMergeRules().SecondaryStrength * 9.0f);
    TestEqual("Poison second", BwDescribeTowerAttack(PoisonSecond, Darts, nullptr),
              FString::Printf("Shoots 2 enemies at once: 9 damage to the first, %s to each other, every 0.80 s, "
                              "range 1000 (cm)",
                              *Others));

    const FBwTowerSpec Nova = SpecWith({Trait(EBwTrait::FrostNova, EBwTraitTier::Primary)});
    FBwTowerStats NovaStats;
    NovaStats.Damage = 10.0f;
    NovaStats.FireInterval = 1.0f;
    NovaStats.Range = 1000.0f;
    NovaStats.NovaSeconds = 4.0f;
    NovaStats.NovaFreezeDuration = 1.0f;
    const FBwTowerSpec Crit = SpecWith({Trait(EBwTrait::Crit, EBwTraitTier::Primary)});
    // Copying keeps the nova freeze numbers in the crit tower's stats. The expected "Control:
    // gone" therefore cannot come from a difference in those fields; it has to follow from the
    // trait lists.
    FBwTowerStats CritStats = NovaStats;
    CritStats.Damage = 40.0f;
    CritStats.Range = 800.0f;
    CritStats.CritInterval = 3;
    CritStats.CritMultiplier = 2.5f;
    TArray<FString> Gains;
    TArray<FString> Losses;
    BwExplainMerge(Nova, NovaStats, Crit, CritStats, nullptr, Gains, Losses);
    // Gains have a fixed order, the trait before the damage. Damage rises from 10 to 40, but just
    // the opening "Damage x" is compared, so the figure after it is not pinned. The size is tested
    // first to keep both index reads in range.
    TestTrue(FString::Printf("adds the trait it gains, then more damage (%s)", *FString::Join(Gains, "; ")),
             Gains.size() >= 2 && Gains[0] == "+ Crit" && Gains[1].StartsWith("Damage x"));
    // Matches whole lines at any position, so unlike the gains the losses may come in any order.
    const auto Lost = [&Losses](const char* Line)
    { return std::find(Losses.begin(), Losses.end(), FString(Line)) != Losses.end(); };
    // Range falls from 1000 to 800, a loss of 200 in 1000, hence -20%.
    TestTrue(FString::Printf("loses the trait it drops, its control, and a fifth of its range (%s)",
                             *FString::Join(Losses, "; ")),
             Lost("- Frost nova") && Lost("Control: gone") && Lost("Range -20%"));
    // Both arrays still hold the lines from the first merge, so finding them empty also shows that
    // the call clears its outputs.
    BwExplainMerge(Nova, NovaStats, Nova, NovaStats, nullptr, Gains, Losses);
    TestTrue("the same tower adds and loses nothing", Gains.empty() && Losses.empty());
    return Wordless == 0;
}

// The signature fusion a three-trait tower carries, the traits it comes from and its line.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwSignatureSourcesTest, "Brambleward.Descriptions.SignatureSources",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

bool FBwSignatureSourcesTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwDescriptionTestsPrivate;
    const FBwTowerSpec Spec =
        SpecWith({Trait(EBwTrait::Splash, EBwTraitTier::Primary), Trait(EBwTrait::FrostNova, EBwTraitTier::Secondary),
                  Trait(EBwTrait::Poison, EBwTraitTier::Tertiary)});
    const FBwTowerStats Stats;
    const TArray<FBwSignatureLine> Fusions = BwDescribeSignatureFusions(Spec, Stats, nullptr);
    // Looked up by name because the list can also hold pair fusions, and its order is not part of
    // the check.
    const auto Found = std::find_if(Fusions.begin(), Fusions.end(),
                                    [](const FBwSignatureLine& Line) { return Line.Name == "Blightfall"; });
    // Stops here because Found is dereferenced below, which is not allowed for the end iterator.
    if (Found == Fusions.end())
    {
        AddError("Expected 'Blightfall is carried' to be not null.");
        return false;
    }
    TArray<FString> From;
    // Splits text of the form "A + B + C" into three names; the last argument drops empty pieces.
    Found->Sources.ParseIntoArray(From, " + ", true);
    TestEqual("it comes from three towers", static_cast<int32>(From.size()), 3);
    TestFalse("and says what it does", Found->Sentence.IsEmpty());
    TestTrue("it is a signature, not a pair fusion", Found->bSignature);
    // The opening is built from the fusion's own Sources, so the two describing functions must
    // name the same towers in the same order. The words after the colon are left open.
    const FString Opening = FString::Printf("Blightfall (from %s): ", *Found->Sources);
    TestTrue("its line names the towers",
             AnyLine(BwDescribeSignatureSources(Spec, Stats, nullptr),
                     [&Opening](const FString& Line) { return Line.StartsWith(Opening); }));
    return true;
}

// What choosing a way says it changes, and a way's own words.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwWayChangeWordsTest, "Brambleward.Descriptions.WayChange",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwDescriptionTestsPrivate
{
FBwWayChange Change(const EBwStat Stat, const EBwWayOp Op, const float Value)
{
    FBwWayChange Made;
    Made.Stat = Stat;
    Made.Op = Op;
    Made.Value = Value;
    Made.FromTier = 0;
    return Made;
}

FBwTowerBranch Way(const char* const Name, const char* const Summary, const TArray<FBwTowerTrait>& Traits,
                   const TArray<FBwWayChange>& Changes)
{
    FBwTowerBranch Branch;
    Branch.Name = FText::FromString(Name);
    Branch.Summary = FText::FromString(Summary);
    Branch.Traits = Traits;
    Branch.Changes = Changes;
    return Branch;
}

// A crit shooter that chooses one of four ways at tier II.
FBwTowerSpec MakeShooter()
{
    FBwTowerSpec Spec = SpecWith({Trait(EBwTrait::Crit, EBwTraitTier::Primary)});
    Spec.DisplayName = FText::FromString("Test shooter");
    Spec.Stats.Range = 1000.0f;
    Spec.Stats.Damage = 28.0f;
    Spec.Stats.FireInterval = 2.0f;
    // The reference points into Spec.Upgrades, so it must not be used after another upgrade is
    // added, which could move the elements.
    FBwTowerUpgrade& TierTwo = Spec.Upgrades.emplace_back();
    TierTwo.Cost = 90;
    // Copied first, then changed: tier II differs from the base in damage and range and keeps the
    // 2 second interval. Copying later would overwrite the new values.
    TierTwo.Stats = Spec.Stats;
    TierTwo.Stats.Damage = 40.0f;
    TierTwo.Stats.Range = 1050.0f;
    Spec.BranchTier = 2;
    // The test picks ways by position, 0 to 3, and also edits the second change of way 1, so
    // reordering these entries or their changes breaks it.
    Spec.Branches = {
        Way("Plain", "steady shots, a crit every third", {}, {}),
        Way("Long", "", {},
            {Change(EBwStat::Range, EBwWayOp::Add, 400.0f), Change(EBwStat::Damage, EBwWayOp::Multiply, 2.0f)}),
        Way("Swap", "", {Trait(EBwTrait::Reach, EBwTraitTier::Primary)}, {}),
        Way("One", "one dart, twice the stacks", {}, {Change(EBwStat::ShotCount, EBwWayOp::Set, 1.0f)}),
    };
    return Spec;
}

// What taking way k at tier II says it changes.
TArray<FString> WayLines(const FBwTowerSpec& Spec, const int32 Branch)
{
    // The comparison runs from the base tower to tier II with the way taken, so a line covers the
    // upgrade and the way together. WithBranch returns the changed tower, leaving Spec free for
    // the next way.
    const FBwTowerSpec Taken = Spec.WithBranch(Branch, false);
    return BwDescribeBranchChanges(Spec, Spec.Stats, Taken, Taken.GetStatsAtTier(2), nullptr);
}

bool StartsWithLine(const TArray<FString>& Lines, const FString& Opening)
{
    return AnyLine(Lines, [&Opening](const FString& Line) { return Line.StartsWith(Opening); });
}

bool HasLine(const TArray<FString>& Lines, const FString& Wanted)
{
    return AnyLine(Lines, [&Wanted](const FString& Line) { return Line == Wanted; });
}
} // namespace BwDescriptionTestsPrivate

bool FBwWayChangeWordsTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwDescriptionTestsPrivate;
    FBwTowerSpec Spec = MakeShooter();
    const TArray<FString> Plain = WayLines(Spec, 0);
    const TArray<FString> Long = WayLines(Spec, 1);
    TestTrue("a plain tier II says its damage", StartsWithLine(Plain, "damage 28 > 40"));
    // Tier II raises 28 to 40 before the way doubles it, giving 80 and not 56.
    TestTrue("a way that doubles damage says the doubled hit", StartsWithLine(Long, "damage 28 > 80"));
    // The way adds to tier II's 1050, not to the base 1000: 1050 + 400 = 1450.
    TestTrue("a way that stretches range says the range",
             AnyLine(Long, [](const FString& Line) { return Line.Contains("1000 > 1450"); }));
    // Changes[1] is the damage multiplier of the "Long" way: 40 x 3 = 120. The lines already held
    // in Long keep the old text, so they are made again here.
    Spec.Branches[1].Changes[1].Value = 3.0f;
    TestTrue("retuned, the tip follows", StartsWithLine(WayLines(Spec, 1), "damage 28 > 120"));
    const TArray<FString> Swap = WayLines(Spec, 2);
    TestTrue("it loses the trait it leaves", HasLine(Swap, "loses Crit"));
    TestTrue("it gains the trait it takes", HasLine(Swap, "gains Reach"));
    // Long uses Add and Multiply, which adjust the tower's numbers; the override line is expected
    // from the way that uses Set.
    TestFalse("a way that scales numbers says nothing of overriding", HasLine(Long, "Attack override: Yes"));
    TestFalse("a plain way says nothing of overriding", HasLine(Plain, "Attack override: Yes"));
    const TArray<FString> One = WayLines(Spec, 3);
    // The override line must come first, and the list is checked for being empty before its first
    // entry is read.
    TestTrue("a way that sets the shot count says it overrides the attack",
             !One.empty() && One[0] == "Attack override: Yes");
    // Leaving off the first letter catches both "Forced" and "forced".
    TestTrue("no tip uses the word forced", !AnyLine(One, [](const FString& Line) { return Line.Contains("orced"); }));
    const FBwTowerSpec Gone = Spec.WithBranch(3, false);
    // The same tower stands on both sides, so there is no new override to announce.
    TestTrue("a tower already gone that way says nothing more", BwAttackOverrideLine(Gone, Gone).IsEmpty());
    const TArray<FString> PlainWords = DescribeBranch(Spec, 0);
    TestTrue("a way says its summary, capitalised",
             PlainWords.size() == 1 && PlainWords[0] == "Steady shots, a crit every third");
    const TArray<FString> OneWords = DescribeBranch(Spec, 3);
    TestTrue("a way that overrides the attack says its summary, then so",
             OneWords.size() == 2 && OneWords[0] == "One dart, twice the stacks" &&
                 OneWords[1] == "Attack override: Yes");
    // Way 1 has an empty summary and no Set change, so there is nothing to say.
    TestTrue("a way with no summary and no override says nothing", DescribeBranch(Spec, 1).empty());
    // Both indexes lie outside the four ways, 0 to 3, and must give an empty list instead of
    // reading past the array.
    TestTrue("no way, nothing", DescribeBranch(Spec, -1).empty() && DescribeBranch(Spec, 9).empty());
    return true;
}
