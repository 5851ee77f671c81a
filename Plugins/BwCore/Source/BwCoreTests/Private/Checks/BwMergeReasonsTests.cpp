/*
 * Describes a merge of a made-up frost tower into a crit tower and checks that each loss carries
 * both a text and the reason an owner could give for it. The same reasons are then compared with
 * each other, turned into keys and back, and asked of pairs of towers before a merge is built. The
 * last part holds the AI players' lines against these reasons. It needs the shipped rules, and so
 * does the question about pairs, so they come after the checks that can do without.
 */
#include "AutomationTest.h"
#include "Checks/BwCheckLines.h"
#include "Checks/BwCheckRules.h"
#include "Rules/BwAITypes.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerSpec.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "TowerNumbers/BwMergeReason.h"
#include "TowerNumbers/BwMergeReasons.h"

#include <algorithm>

// What a merge adds and takes, the reasons an owner may give for turning it down, their keys, and the AI kinds'
// lines about reasons.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwMergeReasonsTest, "Brambleward.AI.MergeReasons",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwMergeReasonsTestsPrivate
{
FBwTowerSpec Spec(const EBwTrait Trait)
{
    // Two specs made here differ only in their trait, so a difference in the merge's description
    // comes from that trait or from the stats passed with it.
    FBwTowerSpec Made;
    Made.Delivery = EBwDelivery::Projectile;
    FBwTowerTrait Primary;
    Primary.Trait = Trait;
    Primary.Tier = EBwTraitTier::Primary;
    Made.Traits.push_back(Primary);
    return Made;
}

FBwTowerStats FrostStats()
{
    FBwTowerStats Stats;
    Stats.Range = 1000.0f;
    Stats.Damage = 10.0f;
    Stats.FireInterval = 1.0f;
    Stats.NovaSeconds = 4.0f;
    Stats.NovaFreezeDuration = 1.0f;
    return Stats;
}

FBwTowerStats MergedStats()
{
    // The nova numbers are carried over unchanged, so the loss of Control expected later can't
    // come from them: it has to be noticed through the trait that the merged spec lacks. Range
    // falls from 1000 to 800, which is the -20% looked for, while damage rises and is no loss.
    FBwTowerStats Stats = FrostStats();
    Stats.Range = 800.0f;
    Stats.Damage = 40.0f;
    Stats.CritInterval = 3;
    Stats.CritMultiplier = 2.5f;
    return Stats;
}

// A kind that doesn't use the trait or the stat leaves it at the default given here. Equality must
// either ignore that part or find the same value in reasons made by BwDescribeMergeReasons and
// FromKey.
FBwMergeReason Reason(const EBwMergeReasonKind Kind, const EBwTrait Trait = EBwTrait::Splash, const char* Stat = "")
{
    FBwMergeReason Made;
    Made.Kind = Kind;
    Made.Trait = Trait;
    Made.Stat = FName(Stat);
    return Made;
}

FBwLevelledTower Levelled(const FBwTowerSpec& TowerSpec, const FBwTowerStats& Stats)
{
    FBwLevelledTower Tower;
    Tower.Spec = TowerSpec;
    Tower.Stats = Stats;
    Tower.Level = 1;
    return Tower;
}
} // namespace BwMergeReasonsTestsPrivate

bool FBwMergeReasonsTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwMergeReasonsTestsPrivate;
    using K = EBwMergeReasonKind;
    const FBwTowerSpec Frost = Spec(EBwTrait::FrostNova);
    const FBwTowerSpec Merged = Spec(EBwTrait::Crit);
    TArray<FString> Adds;
    TArray<FBwMergeReasonLine> Losses;
    // The 0.12 becomes the "-12% damage" line and the name becomes the "Becomes Quib's" line. With
    // 0 and an empty name, as in the later calls, neither line may appear.
    BwDescribeMergeReasons(Frost, FrostStats(), Merged, MergedStats(), nullptr, 0.12f, "Quib", Adds, Losses);
    // Losses is held by reference, so after each new call to BwDescribeMergeReasons this looks at
    // the newest list. An empty Reads accepts whatever text the line has and only the reason is
    // compared.
    const auto Lost = [&Losses](const FBwMergeReason& Why, const TFunction<bool(const FString&)>& Reads)
    {
        return std::any_of(Losses.begin(), Losses.end(),
                           [&](const FBwMergeReasonLine& Line)
                           { return Line.Reason == Why && (!Reads || Reads(Line.Text)); });
    };
    // The inner function keeps just the pointer, so Text must outlive it, as string literals do.
    const auto Says = [](const char* Text)
    { return [Text](const FString& Line) { return Line.Equals(Text, ESearchCase::IgnoreCase); }; };
    TestTrue("the lost trait is a loss that gives its trait as the reason",
             Lost(Reason(K::Trait, EBwTrait::FrostNova), Says("- Frost nova")));
    TestTrue("a stat that drops gives that stat as the reason",
             Lost(Reason(K::Stat, EBwTrait::Splash, "Range"), Says("Range -20%")));
    if (!Lost(Reason(K::Stat, EBwTrait::Splash, "Control"), nullptr))
    {
        AddError(FString::Printf("Expected '%s' to be not null.", "the control that went with the nova is a loss too"));
    }
    TestTrue("weaker skills are a loss that gives skills as the reason",
             Lost(Reason(K::Skills), Says("Weaker skills: -12% damage")));
    TestTrue("the tower changing hands is a loss that gives the owner as the reason",
             Lost(Reason(K::Owner),
                  [](const FString& Line) { return Line.StartsWith("Becomes Quib's", ESearchCase::IgnoreCase); }));
    if (Lost(Reason(K::Trait, EBwTrait::Crit), nullptr))
    {
        AddError(FString::Printf("Expected '%s' to be null.", "what the merge adds is no reason to decline"));
    }
    TestTrue("what it adds is listed apart",
             std::any_of(Adds.begin(), Adds.end(),
                         [](const FString& Add) { return Add.Equals("+ Crit", ESearchCase::IgnoreCase); }));

    TArray<FString> Gains;
    TArray<FString> Explained;
    BwExplainMerge(Frost, FrostStats(), Merged, MergedStats(), nullptr, Gains, Explained);
    TestEqual("the window's adds are the description's", FString::Join(Adds, "|"), FString::Join(Gains, "|"));
    // BwExplainMerge is told nothing of skills or a new owner, so those two losses are the
    // difference. They must come last, since the loop compares the lists place by place from the
    // front.
    TestEqual("its losses are the description's, then two more", static_cast<int32>(Losses.size()),
              static_cast<int32>(Explained.size()) + 2);
    // A failed size check doesn't stop the test, so the loop ends with the shorter list.
    for (size_t Index = 0; Index < Losses.size() && Index < Explained.size(); ++Index)
    {
        TestEqual(FString::Printf("loss %d reads as the description's", static_cast<int32>(Index)), Losses[Index].Text,
                  Explained[Index]);
    }

    // Adds and Losses still hold the first call's lines, so this also shows that the function
    // empties them before it fills them.
    BwDescribeMergeReasons(Frost, FrostStats(), Merged, MergedStats(), nullptr, 0.0f, FString(), Adds, Losses);
    if (Lost(Reason(K::Skills), nullptr))
    {
        AddError(FString::Printf("Expected '%s' to be null.", "no weaker skills, no such reason"));
    }
    if (Lost(Reason(K::Owner), nullptr))
    {
        AddError(FString::Printf("Expected '%s' to be null.", "no new owner, no such reason"));
    }
    BwDescribeMergeReasons(Frost, FrostStats(), Frost, FrostStats(), nullptr, 0.0f, FString(), Adds, Losses);
    TestTrue("a merge that changes nothing loses nothing", Adds.empty() && Losses.empty());

    const FBwMergeReason Crit = Reason(K::Trait, EBwTrait::Crit);
    TestTrue("a reason equals itself", Crit == Crit);
    TestFalse("another trait is another reason", Crit == Reason(K::Trait, EBwTrait::FrostNova));
    TestFalse("another stat is another reason",
              Reason(K::Stat, EBwTrait::Splash, "Range") == Reason(K::Stat, EBwTrait::Splash, "Damage"));
    TestFalse("a trait is not a stat", Crit == Reason(K::Stat, EBwTrait::Splash, "Damage"));
    TestFalse("no reason is not set", Reason(K::None).Kind != K::None);
    // One reason of each kind except None goes to text and back, with its trait or stat where it
    // has one.
    for (const FBwMergeReason& Made : {Reason(K::Skills), Reason(K::Owner), Reason(K::Trait, EBwTrait::FrostNova),
                                       Reason(K::Stat, EBwTrait::Splash, "Control")})
    {
        const FString Key = Made.ToString();
        TestTrue(FString::Printf("%s comes back from its key", *Key), FBwMergeReason::FromKey(Key) == Made);
    }
    TestEqual("a trait's key", Crit.ToString(), FString("trait:Crit"));
    TestEqual("a stat's key", Reason(K::Stat, EBwTrait::Splash, "Damage").ToString(), FString("stat:Damage"));
    // An unreadable key gives a reason of kind None, so callers must look at Kind before they use
    // the result.
    TestFalse("a word it doesn't know is no reason", FBwMergeReason::FromKey("because").Kind != K::None);
    TestFalse("a trait it doesn't know is no reason", FBwMergeReason::FromKey("trait:Nonsense").Kind != K::None);
    TestFalse("a stat with no name is no reason", FBwMergeReason::FromKey("stat:").Kind != K::None);

    // From here on the shipped rules are needed. Without them the test ends as failed, with the
    // checks above already done.
    const UBwGameRules* const Rules = BwLoadShippedRulesForCheck(*this);
    if (!Rules)
    {
        return false;
    }
    FBwTowerStats BeaconStats;
    BeaconStats.Range = 1000.0f;
    BeaconStats.FireRateBonus = 0.3f;
    const FBwLevelledTower Beacon = Levelled(Spec(EBwTrait::Aura), BeaconStats);
    const FBwLevelledTower Fighter = Levelled(Merged, MergedStats());
    // The order of the towers matters: From is the one that would be used up and Into the one it
    // would become. Support is lost from Beacon to Fighter, but not from Fighter to Beacon,
    // because the fighter had none.
    const auto Holds = [Rules](const FBwMergeReason& Why, const FBwLevelledTower& From, const FBwLevelledTower& Into)
    { return Why.CompareTowers(From, From.Stats, Into, Rules); };
    const FBwMergeReason Support = Reason(K::Stat, EBwTrait::Splash, "Support");
    TestTrue("a Beacon going into a damage tower loses its support: the reason applies to the kind before it is built",
             Holds(Support, Beacon, Fighter));
    TestFalse("another stat is not the reason given",
              Holds(Reason(K::Stat, EBwTrait::Splash, "Control"), Beacon, Fighter));
    TestFalse("a kind that keeps its support is not refused for it", Holds(Support, Beacon, Beacon));
    TestFalse("a damage tower has no support to lose", Holds(Support, Fighter, Beacon));
    TestFalse("weaker skills can't be told of a tower not built yet", Holds(Reason(K::Skills), Beacon, Fighter));
    TestFalse("no reason applies to nothing", Holds(Reason(K::None), Beacon, Fighter));
    TestTrue("the trait lost is a reason as well", Holds(Reason(K::Trait, EBwTrait::Aura), Beacon, Fighter));

    // One sample value for each blank a line may use. A new blank in the AI players' lines needs
    // an entry here too.
    const TMap<FString, FString> Blanks{{"player", "Robin"},    {"mine", "Mortar"},
                                        {"yours", "Poison"},    {"merged", "Plague Mortar"},
                                        {"gain", "41% better"}, {"reason", "my skills are weaker than yours"}};
    for (const FBwAIPersonality& Kind : Rules->AIPlayers)
    {
        const FString Id = Kind.Id.ToString();
        struct FList
        {
            const char* Key;
            const TArray<FText>* Lines;
        };
        // The table points at the lists inside Rules and copies nothing, so Rules must stay loaded
        // through the loop.
        for (const FList& List :
             {FList{"takes_reason", &Kind.Lines.TakesReason}, FList{"offers_back", &Kind.Lines.OffersBack}})
        {
            const char* const Key = List.Key;
            BwCheckLineList(
                *this, FString::Printf("%s has lines for %s", *Id, Key), *List.Lines, Blanks,
                [&Id, Key](const FString& Filled)
                { return FString::Printf("%s's %s line names only what it's given: \"%s\"", *Id, Key, *Filled); });
        }
        // This looks at the line before its blanks are filled, as "{reason}" is gone afterwards.
        // Lines that offer something back needn't give the reason, so only this list is held to
        // it.
        for (const FText& Line : Kind.Lines.TakesReason)
        {
            TestTrue(FString::Printf("%s's takes_reason line says the reason: \"%s\"", *Id, *Line.ToString()),
                     Line.ToString().Contains("{reason}"));
        }
    }
    return !HasAnyErrors();
}
