/*
 * Builds small skill trees on a rules object and checks what the rules, the tower numbers and the
 * player profile make of them, ending with a real save file that is copied on disk. The steps
 * share the rules object, and those that need a tree put their own in place first, so they don't
 * depend on each other's nodes. All price expectations rest on the growth of 1.2 that RunTest sets
 * before the first step. The profiles live in memory only, except the one in the last step, which
 * writes files and deletes them again.
 */
#include "AutomationTest.h"
#include "Checks/BwCheckSkillNodes.h"
#include "Containers/Containers.h"
#include "Files/FileManager.h"
#include "Profile/BwPlayerProfile.h"
#include "Profile/BwProfileStore.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwGameTypes.h"
#include "Rules/BwSkillTypes.h"
#include "Rules/BwStatsByName.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "Rules/BwTraining.h"
#include "Sim/State/BwLookups.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "TowerNumbers/BwTraitTexts.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"
#include "UObject/StrongObjectPtr.h"

#include <cmath>
#include <initializer_list>
#include <utility>

// The skill tree the rules carry and the profile owns: tiers, prices, spoke gates, training on a tower's numbers,
// the crit rhythm, a profile carried into a new tree and back, and the copy kept before that.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwSkillTreeTest, "Brambleward.Skills.TreeModel",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwSkillTreeTestsPrivate
{
using FRanks = FBwCheckRanks;

bool Near(const double Actual, const double Expected, const double Within = 0.001)
{
    return std::abs(Actual - Expected) <= Within;
}

// A tower with round numbers and a single primary trait. That trait is the kind which kind scales
// are matched against.
FBwTowerSpec MakeTowerSpec(const EBwTrait Trait)
{
    FBwTowerSpec Spec;
    Spec.Stats.Range = 500.0f;
    Spec.Stats.Damage = 10.0f;
    Spec.Stats.FireInterval = 1.0f;
    FBwTowerTrait Entry;
    Entry.Trait = Trait;
    Entry.Tier = EBwTraitTier::Primary;
    Spec.Traits = {Entry};
    return Spec;
}

// Top rank 2 with rank 1 as the untrained state leaves one purchase, at the fixed price of 40.
FBwSkillNode UniqueNode()
{
    FBwSkillNode Node = BwMakeCheckSkillNode("Unique", 2);
    Node.FixedPrice = 40;
    Node.bUnique = true;
    return Node;
}

// GetNodeRankCost gives the total paid to hold a rank, while GetSkillRankPrice gives the price of
// the step up from one.
void CheckPriceTiers(FAutomationTestBase& Test, UBwGameRules& Rules)
{
    FBwSkillNode Hub = BwMakeCheckSkillNode("Hub", 6);
    Hub.PriceTier = 2;
    Rules.SkillNodes = {Hub, BwMakeCheckSkillNode("Plain", 6), BwMakeCheckSkillNode("Deep", 6, "Hub", 2)};
    Test.TestEqual("a PriceTier sets the tier", Rules.GetSkillPriceTier("Hub"), 2);
    Test.TestEqual("a plain root is tier 1", Rules.GetSkillPriceTier("Plain"), 1);
    // Hub's own tier of 2 isn't passed on: Deep is tier 2 because it is one link from a root, not
    // 3 for being one above Hub.
    Test.TestEqual("a node linked from a PriceTier node still counts links (tier 2)", Rules.GetSkillPriceTier("Deep"),
                   2);
    // Rank 4 is three purchases: 2 * (1 + 1.2 + 1.44) = 7.28, rounded to 7.
    Test.TestEqual("the hub's ranks cost its tier's", Rules.GetNodeRankCost("Hub", 4), 7);

    Rules.SkillNodes = {UniqueNode()};
    Test.TestEqual("a fixed price is nothing at rank 1", Rules.GetNodeRankCost("Unique", 1), 0);
    Test.TestEqual("and its price at rank 2", Rules.GetNodeRankCost("Unique", 2), 40);
    Test.TestEqual("buying it costs the price", Rules.GetSkillRankPrice("Unique", 1), 40);
}

// A node with SpokePointsToOpen stays shut until that many points have gone into ordinary nodes of
// its own spoke. The tree has two such nodes behind a gate of 6, with Weight also hanging from
// Unique, and a stat on another spoke to show that its points don't count.
void CheckSpokes(FAutomationTestBase& Test, UBwGameRules& Rules)
{
    // The node is taken by value, so the caller's own copy keeps its old spoke.
    const auto OnSpoke = [](FBwSkillNode Node, const char* const Spoke)
    {
        Node.Spoke = FName(Spoke);
        return Node;
    };
    FBwSkillNode Unique = OnSpoke(UniqueNode(), "Spoke");
    Unique.SpokePointsToOpen = 6;
    FBwSkillNode Weight = OnSpoke(BwMakeCheckSkillNode("Weight", 2, "Unique", 2), "Spoke");
    Weight.bUnique = true;
    Weight.FixedPrice = 20;
    Weight.SpokePointsToOpen = 6;
    Rules.SkillNodes = {OnSpoke(BwMakeCheckSkillNode("SpokeStat", 10), "Spoke"),
                        OnSpoke(BwMakeCheckSkillNode("SpokeStat2", 10), "Spoke"),
                        OnSpoke(BwMakeCheckSkillNode("OtherStat", 10), "Elsewhere"), Unique, Weight};

    // The rank of "SpokeStat" whose cost first pays the unique skill's gate.
    int32 Gate = 2;
    // Ranks 2 to 6 of a tier 1 node cost 1, 2, 4, 5 and 7 in total, so Gate ends at 6, the first
    // rank to reach 6 points. The limit of 40 ends the loop if the cost never gets there.
    while (Gate < 40 && Rules.GetNodeRankCost("SpokeStat", Gate) < Unique.SpokePointsToOpen)
    {
        ++Gate;
    }
    FRanks Ranks;
    // Built once, while Ranks is still empty. The checks below rely on it reading Ranks afresh at
    // every call, so Ranks has to be changed in place and must outlive it.
    const TFunction<int32(FName)> Held = BwCheckRankOf(Ranks);
    Test.TestEqual("an untrained spoke has spent nothing", Rules.GetSpokePointsSpent("Spoke", Held), 0);
    Test.TestEqual("a node with no spoke counts for none", Rules.GetSpokePointsSpent(FName(), Held), 0);
    Test.TestFalse("the unique skill is shut at zero points", Rules.IsSkillNodeOpen("Unique", Held));
    Ranks = {{FName("SpokeStat"), Gate - 1}};
    Test.TestFalse("one rank short of the gate it is still shut", Rules.IsSkillNodeOpen("Unique", Held));
    Ranks = {{FName("SpokeStat"), Gate}};
    Test.TestTrue("the gate's points open it", Rules.IsSkillNodeOpen("Unique", Held));
    // 7 and not 6: the gate is a minimum, and the rank that passes it overshoots by one.
    Test.TestEqual("the spoke has spent what the rank cost", Rules.GetSpokePointsSpent("Spoke", Held), 7);
    Ranks = {{FName("OtherStat"), Gate + 3}};
    Test.TestFalse("another spoke's points don't open it", Rules.IsSkillNodeOpen("Unique", Held));
    // SpokeStat at rank 5 has cost 5 and SpokeStat2 at rank 3 has cost 2. Neither reaches the gate
    // of 6 alone, but together they make 7, and OtherStat adds nothing.
    Ranks = {{FName("OtherStat"), Gate + 3}, {FName("SpokeStat"), Gate - 1}, {FName("SpokeStat2"), 3}};
    Test.TestTrue("two of the spoke's nodes add up",
                  Rules.IsSkillNodeOpen("Unique", Held) == (Rules.GetSpokePointsSpent("Spoke", Held) >= 6));
    // If the 40 paid for Unique counted, buying it would open the gates of its own spoke, Weight's
    // among them.
    Ranks = {{FName("Unique"), 2}};
    Test.TestEqual("the unique skill's price is not the spoke's points", Rules.GetSpokePointsSpent("Spoke", Held), 0);
    Test.TestFalse("so a node hanging from it stays shut", Rules.IsSkillNodeOpen("Weight", Held));
    Ranks = {{FName("Unique"), 2}, {FName("SpokeStat"), Gate}};
    Test.TestTrue("and opens with the spoke's points and the unique skill bought",
                  Rules.IsSkillNodeOpen("Weight", Held));

    const auto Claim = [](const char* const Node, const int32 Rank)
    {
        FBwSkillRank Entry;
        Entry.Node = FName(Node);
        Entry.Rank = Rank;
        return Entry;
    };
    // The filter judges a claim by the claimed ranks alone, so Unique needs SpokeStat at the
    // gate's rank in the same list.
    Test.TestEqual("a claim of the unique skill alone is dropped",
                   static_cast<int32>(Rules.FilterOpenRanks({Claim("Unique", 2)}).size()), 0);
    Test.TestEqual("a claim that pays the gate keeps both",
                   static_cast<int32>(Rules.FilterOpenRanks({Claim("SpokeStat", Gate), Claim("Unique", 2)}).size()), 2);
    bool bNoUnique = true;
    // The three stat nodes cost 21 points each to fill, 63 in all. 100 and 500 points therefore
    // leave some over, and the plan still must not put them into Unique or Weight.
    for (const int32 Points : {25, 100, 500})
    {
        for (const FBwSkillRank& Planned : Rules.PlanSkillRanks(Points, 0))
        {
            bNoUnique = bNoUnique && Planned.Node != FName("Unique") && Planned.Node != FName("Weight");
        }
    }
    Test.TestTrue("25, 100 and 500 points of even spread buy no unique skill", bNoUnique);
}

FBwKindStatScale KindScale(const EBwTrait Primary, const EBwStat Stat, const float Scale)
{
    FBwKindStatScale Entry;
    Entry.Primary = Primary;
    Entry.Stat = Stat;
    Entry.Scale = Scale;
    return Entry;
}

// Training reaches a tower in two ways: kind scales apply to towers with the named primary trait,
// hub scales to every tower. Results are compared with the same tower built without training, so
// whatever else the layers add is on both sides.
void CheckTraining(FAutomationTestBase& Test, const UBwGameRules& Rules)
{
    // A null training gives the baseline the other results are measured against.
    const auto Final = [&Rules](const FBwTowerSpec& Spec, const FBwTraining* const Training) {
        return BwBuildTowerStatLayers(Spec, 1, FBwTowerStatContext{1, &Rules, Training}).TrainedStats;
    };
    const FBwTowerSpec ChainTower = MakeTowerSpec(EBwTrait::Chain);
    const FBwTowerSpec SlowTower = MakeTowerSpec(EBwTrait::Slow);
    const FBwTowerStats BaseChain = Final(ChainTower, nullptr);
    const FBwTowerStats BaseSlow = Final(SlowTower, nullptr);

    FBwTraining T1;
    T1.KindStatScales = {KindScale(EBwTrait::Chain, EBwStat::Damage, 1.5f),
                         KindScale(EBwTrait::Chain, EBwStat::FireInterval, 1.25f)};
    FBwTraining T2;
    T2.KindStatScales = {KindScale(EBwTrait::Chain, EBwStat::Damage, 1.5f)};
    // Hub scales are indexed by the stat's enum value, so this lone entry is Damage. Stats past
    // the end of a short array keep their numbers.
    T2.HubStatScales = {1.2f};
    FBwTraining T3;
    T3.HubStatScales = {1.0f};
    FBwTraining T4;
    T4.KindStatScales = {KindScale(EBwTrait::Chain, EBwStat::FireInterval, 1.25f)};
    // The third entry is FireInterval; the two before it are 1 and change nothing.
    T4.HubStatScales = {1.0f, 1.0f, 1.25f};
    FBwTraining T5;
    // The array must be long enough to hold both indexes written below. Filling it with 1 leaves
    // the other stats alone.
    T5.HubStatScales = TArray<float>(22, 1.0f);
    T5.HubStatScales[static_cast<int32>(EBwStat::ArmorPierce)] = 1.5f;
    T5.HubStatScales[static_cast<int32>(EBwStat::SunderArmor)] = 1.5f;

    Test.TestTrue("a kind stat counts as training", !T1.IsEmpty());
    const FBwTowerStats ChainT1 = Final(ChainTower, &T1);
    Test.TestTrue("a Chain tower's damage rises by the kind scale", Near(ChainT1.Damage, BaseChain.Damage * 1.5));
    // A scale above 1 has to mean better, and a shorter interval is better, so this stat is
    // divided: 1 / 1.25 = 0.8.
    Test.TestTrue("its fire interval is divided by the scale (Fire rate +25%)",
                  Near(ChainT1.FireInterval, BaseChain.FireInterval * 0.8));
    Test.TestTrue("its range is untouched", Near(ChainT1.Range, BaseChain.Range));
    const FBwTowerStats SlowT1 = Final(SlowTower, &T1);
    Test.TestTrue("a Slow tower gets none of it",
                  Near(SlowT1.Damage, BaseSlow.Damage) && Near(SlowT1.FireInterval, BaseSlow.FireInterval));
    // Even a scale of 1, which changes no number, makes the training not empty: the presence of an
    // entry counts, not its value.
    Test.TestTrue("a hub scale counts as training", !T3.IsEmpty());
    const FBwTowerStats ChainT2 = Final(ChainTower, &T2);
    const FBwTowerStats SlowT2 = Final(SlowTower, &T2);
    // The gains are summed, 1 + 0.5 + 0.2 = 1.7. Multiplying the scales would give 1.8.
    Test.TestTrue("the hub and the kind's damage add (1.5 and 1.2 make 1.7)",
                  Near(ChainT2.Damage, BaseChain.Damage * 1.7));
    Test.TestTrue("a tower of another kind gets the hub alone (1.2)", Near(SlowT2.Damage, BaseSlow.Damage * 1.2));
    Test.TestTrue("a number the hub doesn't name is untouched",
                  Near(ChainT2.Range, BaseChain.Range) && Near(SlowT2.FireInterval, BaseSlow.FireInterval));
    // Summed first and divided after: 1 + 0.25 + 0.25 = 1.5, and 1 / 1.5 is 0.667. Dividing twice
    // by 1.25 would give 0.64.
    Test.TestTrue("the interval is divided by the summed scale",
                  Near(Final(ChainTower, &T4).FireInterval, BaseChain.FireInterval * 0.6666667));

    FBwTowerSpec CritTower = MakeTowerSpec(EBwTrait::Crit);
    CritTower.Stats.ArmorPierce = 0.2f;
    CritTower.Stats.SunderArmor = 3.0f;
    const FBwTowerStats CritT5 = Final(CritTower, &T5);
    // Starting from 0.2 and 3, a scale of 1.5 gives 0.3 and 4.5.
    Test.TestTrue("both stats of the hub's family rise",
                  Near(CritT5.ArmorPierce, 0.3) && Near(CritT5.SunderArmor, 4.5));

    FBwTowerSpec DeepSlow = SlowTower;
    // A multiplier of 0.6 is a depth of 0.4, the part of the speed that is taken away. Training
    // scales the depth, not the multiplier.
    DeepSlow.Stats.SlowMultiplier = 0.6f;
    FBwTraining T6;
    T6.HubStatScales = TArray<float>(45, 1.0f);
    // Overwrites the one scale in T6 at each call and gives the depth that results, so calls don't
    // build on each other.
    const auto DepthAt = [&](const float Scale)
    {
        T6.HubStatScales[static_cast<int32>(EBwStat::SlowDepth)] = Scale;
        return 1.0 - Final(DeepSlow, &T6).SlowMultiplier;
    };
    bool bRisesBelowCap = true;
    double Before = 0.4;
    // Plain multiplication would pass the cap of 0.65 at a scale of 3, where 0.4 becomes 1.2. The
    // gain has to flatten out instead, yet still grow a little at 1000.
    for (const float Scale : {1.5f, 3.0f, 10.0f, 1000.0f})
    {
        const double Depth = DepthAt(Scale);
        bRisesBelowCap = bRisesBelowCap && Depth > Before && Depth < 0.65;
        Before = Depth;
    }
    Test.TestTrue("a slow's depth rises with every scale and never reaches its cap", bRisesBelowCap);
    // Below 1 there is no cap to bend towards: 0.4 * 0.85 = 0.34.
    Test.TestTrue("and below 1 it is simply multiplied (85% of the depth)", Near(DepthAt(0.85f), 0.34));
}

void CheckNewStats(FAutomationTestBase& Test)
{
    const std::pair<EBwStat, EBwTrait> Traits[] = {
        {EBwStat::ChainDamageKept, EBwTrait::Chain},   {EBwStat::BurnSeconds, EBwTrait::Burn},
        {EBwStat::CritRate, EBwTrait::Crit},           {EBwStat::SlowDepth, EBwTrait::Slow},
        {EBwStat::HealthBite, EBwTrait::Pierce},       {EBwStat::IncomeLeech, EBwTrait::Income},
        {EBwStat::IncomeDelayWaves, EBwTrait::Income}, {EBwStat::EatSeconds, EBwTrait::Eat},
        {EBwStat::EatsPerLife, EBwTrait::Eat}};
    // Matched to Traits by position. A new stat needs a row in both arrays and a higher count in
    // the loop below.
    const float Values[] = {0.25f, 2.0f, 2.0f, 0.25f, 0.05f, 0.05f, 3.0f, 2.0f, 3.0f};
    bool bAllHold = true;
    for (int32 Row = 0; Row < 9; ++Row)
    {
        FBwTowerStats Stats;
        const auto [Stat, Trait] = Traits[Row];
        const TOptional<EBwTrait> Named = BwTraitOfStat(Stat);
        Stats.SetStat(Stat, Values[Row]);
        // The order of the tests matters: Named is dereferenced only after has_value has said yes.
        bAllHold = bAllHold && Named.has_value() && *Named == Trait && Near(Stats.GetStat(Stat), Values[Row]);
    }
    Test.TestTrue("the new stats round-trip through Get and Set and name their trait", bAllHold);
}

// BwCritEvery turns a crit rate into an interval in attacks, 3 divided by the rate, and
// BwIsEveryNth says whether a given attack is a crit at that interval.
void CheckCritRhythm(FAutomationTestBase& Test)
{
    const auto Crits = [](const float Interval)
    {
        int32 Count = 0;
        // Attacks are numbered from 1, so the first crit at an interval of 3 is the third attack.
        for (int64 Attack = 1; Attack <= 12; ++Attack)
        {
            Count += BwIsEveryNth(Attack, Interval) ? 1 : 0;
        }
        return Count;
    };
    FBwTowerStats Stats;
    Test.TestTrue("at rate 1 a crit comes every 3rd", Near(BwCritEvery(Stats), 3.0, 0.00000001));
    Stats.CritRate = 2.0f;
    Test.TestTrue("at rate 2 every 1.5", Near(BwCritEvery(Stats), 1.5, 0.00000001));
    Test.TestEqual("a whole interval of 3 counts 4 in 12 attacks", Crits(3.0f), 4);
    // 12 / 1.5 = 8, two crits in every three attacks. An interval rounded up to 2 would give 6, so
    // the fraction must be kept.
    Test.TestEqual("an interval of 1.5 counts 8 in 12 attacks", Crits(1.5f), 8);
    Test.TestTrue("the 3rd, 6th are the whole interval's, the 1st is not",
                  BwIsEveryNth(3, 3.0f) && BwIsEveryNth(6, 3.0f) && !BwIsEveryNth(1, 3.0f));
    // An interval below 1 counts as 1: still one crit an attack.
    Test.TestTrue("a rate that would pass one a crit every attack, never more",
                  BwIsEveryNth(1, 1.0f) && BwIsEveryNth(2, 1.0f) && BwIsEveryNth(1, 0.5f) && BwIsEveryNth(2, 0.5f) &&
                      Crits(0.5f) == 12);
}

// The pointer returned owns nothing: callers put it in a TStrongObjectPtr at once, which keeps the
// garbage collector from taking the profile during the check.
UBwPlayerProfile* NewProfile(const bool bWithPoints = true)
{
    UBwPlayerProfile* const Profile = NewObject<UBwPlayerProfile>(GetTransientPackage());
    if (bWithPoints)
    {
        // The achievement is a plain way to give 600 points without any score.
        Profile->AddEarnedAchievement("Test.TreePoints", 600);
    }
    return Profile;
}

// Moves profiles from an old tree to a new one by the rules' legacy rows. Ranks go to the new
// node, and the grant makes up the difference where the new node is dearer, so that a player isn't
// left owing points. What the profile held before is kept for one undo.
void CheckMigration(FAutomationTestBase& Test, UBwGameRules& Rules)
{
    FBwSkillNode NewHub = BwMakeCheckSkillNode("NewHub", 6);
    NewHub.PriceTier = 2;
    Rules.SkillNodes = {NewHub, BwMakeCheckSkillNode("Kept", 5)};
    // A null New gives an empty name, which marks a node that has no successor. FromTier is the
    // tier the old node was priced at.
    const auto Legacy = [](const char* const Old, const char* const New, const int32 FromTier)
    {
        FBwSkillLegacy Row;
        Row.OldNode = FName(Old);
        Row.NewNode = New ? FName(New) : FName();
        Row.FromTier = FromTier;
        return Row;
    };
    Rules.SkillLegacy = {Legacy("OldA", "NewHub", 1), Legacy("OldB", "NewHub", 1), Legacy("Gone", nullptr, 1),
                         Legacy("GonePaid", nullptr, 2)};
    // A new profile's tree number is 0, so version 1 makes it due for migration.
    Rules.SkillTreeVersion = 1;

    const TStrongObjectPtr<UBwPlayerProfile> P1(NewProfile());
    P1->SkillPricing = 1;
    P1->PricingGrant = 5;
    P1->SetSkillRank("OldA", 4);
    P1->SetSkillRank("OldB", 3);
    P1->SetSkillRank("Gone", 3);
    P1->SetSkillRank("Kept", 2);
    // Both calls are made before anything is checked, so the expectations below also show that the
    // second one changed nothing.
    const bool bFirst = P1->MigrateSkillTree(Rules);
    const bool bSecond = P1->MigrateSkillTree(Rules);
    Test.TestTrue("a profile at an older tree is migrated, once", bFirst && !bSecond && P1->SkillTree == 1);
    Test.TestEqual("two nodes became one at the higher rank", P1->GetSkillRank("NewHub"), 4);
    Test.TestEqual("an untouched node keeps its rank", P1->GetSkillRank("Kept"), 2);
    Test.TestTrue("the old nodes are gone from the profile", P1->SkillRanks.size() == 2);
    // OldA at rank 4 cost 4 in tier 1, and NewHub at rank 4 costs 7 in tier 2. The difference of 3
    // is added to the grant of 5.
    Test.TestEqual("the dearer node was granted its difference", P1->PricingGrant, 8);
    // 600 earned plus the grant of 8, less 7 for NewHub and 1 for Kept, is 600 again. What OldB
    // and Gone had cost is free to spend.
    Test.TestEqual("nobody is in debt: what the new ranks cost is paid, the gone node's points are back",
                   P1->GetSkillPointsToSpend(Rules), 600);
    Test.TestTrue("the profile kept what it had before the migration", P1->bSkillTreeSnapshot);
    Test.TestTrue("a migration can be reverted", P1->UndoSkillTreeMigration());
    // A rank of 1 for NewHub means untrained, as for any node the profile has no entry for.
    Test.TestTrue("the old ranks are back", P1->GetSkillRank("OldA") == 4 && P1->GetSkillRank("OldB") == 3 &&
                                                P1->GetSkillRank("Gone") == 3 && P1->GetSkillRank("Kept") == 2 &&
                                                P1->GetSkillRank("NewHub") == 1);
    // The undo uses up the snapshot, so a second one finds nothing until the profile has migrated
    // again.
    Test.TestTrue("with the old grant and tree number",
                  P1->PricingGrant == 5 && P1->SkillTree == 0 && !P1->bSkillTreeSnapshot);
    Test.TestFalse("there is nothing more to revert", P1->UndoSkillTreeMigration());
    Test.TestTrue("and it migrates again to the same place",
                  P1->MigrateSkillTree(Rules) && P1->GetSkillRank("NewHub") == 4 && P1->PricingGrant == 8);

    const TStrongObjectPtr<UBwPlayerProfile> P2(NewProfile());
    P2->SkillPricing = 1;
    P2->PricingGrant = 52;
    P2->SetSkillRank("GonePaid", 3);
    // Rank 9 is past NewHub's top of 6. OldA had cost 16 there and NewHub at 6 costs 15, so this
    // move needs no extra grant, and the fall from 52 to 50 is GonePaid's share.
    P2->SetSkillRank("OldA", 9);
    Test.TestTrue("migrated", P2->MigrateSkillTree(Rules));
    Test.TestEqual("a rank past the new node's top is cut to it", P2->GetSkillRank("NewHub"), 6);
    Test.TestEqual("the grant that paid for the gone node went with it, the new node's difference added",
                   P2->PricingGrant, 50);

    const TStrongObjectPtr<UBwPlayerProfile> P3(NewProfile());
    P3->SetSkillRank("OldA", 3);
    P3->PricingGrant = 0;
    // The tree step moves the rank but leaves the grant alone while SkillPricing is below 1. The
    // pricing step has to come after it, when the rank is already on the new node.
    Test.TestTrue("an unpriced profile is moved and marked", P3->MigrateSkillTree(Rules) && P3->SkillTree == 1 &&
                                                                 P3->GetSkillRank("NewHub") == 3 &&
                                                                 P3->PricingGrant == 0 && P3->SkillPricing < 1);
    P3->MigrateSkillPricing(Rules);
    // NewHub at rank 3 costs 4 (2 * 2.2, rounded). Two ranks were bought, and the grant covers the
    // other 2.
    Test.TestEqual("and then granted the new price's difference", P3->PricingGrant, 2);

    const TStrongObjectPtr<UBwPlayerProfile> P4(NewProfile(false));
    Test.TestTrue("a profile with no ranks is just marked",
                  P4->MigrateSkillTree(Rules) && P4->SkillTree == 1 && P4->SkillRanks.empty());
    const TStrongObjectPtr<UBwPlayerProfile> P5(NewProfile(false));
    P5->SkillTree = 1;
    P5->SetSkillRank("OldA", 3);
    // The profile holds OldA, which has a legacy row, so only the matching tree number keeps it
    // from being moved.
    Test.TestFalse("a profile already in this tree is not touched",
                   P5->MigrateSkillTree(Rules) || P5->GetSkillRank("OldA") != 3);
    // 0 turns migration off for the rules as a whole. The legacy rows are still there, and P6 must
    // keep OldA all the same.
    Rules.SkillTreeVersion = 0;
    const TStrongObjectPtr<UBwPlayerProfile> P6(NewProfile(false));
    P6->SetSkillRank("OldA", 3);
    Test.TestFalse("rules with no tree version migrate nothing",
                   P6->MigrateSkillTree(Rules) || P6->GetSkillRank("OldA") != 3);
}

// Every file the copy's steps can leave: the slot's save, backup and sidecar, and each copy with its sidecar.
TArray<FString> SlotFiles(const FString& Slot, const FString& OtherSlot, const FString& Tag)
{
    const FString Save = FBwProfileStore::SavePath(Slot);
    // LeftChop(4) takes off ".sav", so the tag goes between the slot's name and the extension.
    const FString Copy = Save.LeftChop(4) + "." + Tag + ".sav";
    const FString OtherCopy = FBwProfileStore::SavePath(OtherSlot).LeftChop(4) + "." + Tag + ".sav";
    // The order matters: CheckCopyBeforeMigration takes the copy's path from index 3.
    return {Save,          FBwProfileStore::BackupPath(Slot),    Save + ".sum", Copy,
            Copy + ".sum", FBwProfileStore::SavePath(OtherSlot), OtherCopy,     OtherCopy + ".sum"};
}

// Saves a profile, keeps a copy, saves a changed profile and asks for the copy again: the first
// copy must stay. The results are gathered in bools and judged once, so nothing returns early
// between the first write and the clean-up.
void CheckCopyBeforeMigration(FAutomationTestBase& Test)
{
    const FString Slot = "BwTreeTestSlot";
    const FString NoSuchSlot = "BwTreeTestNoSuchSlot";
    const FString Tag = "preSkillTreeTest";
    IFileManager& Files = IFileManager::Get();
    const TArray<FString> Made = SlotFiles(Slot, NoSuchSlot, Tag);
    // The check writes and deletes these files; one that is there already is someone else's and stays.
    for (const FString& Path : Made)
    {
        // One file found is enough to give up before anything is written, because the clean-up at
        // the end deletes every path in the list.
        if (Files.FileExists(Path))
        {
            Test.AddError(FString::Printf("%s is there before the check: it is left as it is, and the copy kept "
                                          "before a migration isn't checked.",
                                          *Path));
            return;
        }
    }
    const FString CopyPath = Made[3];
    const TStrongObjectPtr<UBwPlayerProfile> P7(NewProfile(false));
    P7->SetSkillRank("OldA", 3);
    const bool bSaved = FBwProfileStore::Get().Save(P7.Get(), Slot);
    const bool bFirstCopy = FBwProfileStore::KeepCopy(Slot, Tag) && Files.FileExists(CopyPath);
    const int64 CopySize = Files.FileSize(CopyPath);
    // The slot's save now differs from what was copied, which gives the second KeepCopy something
    // newer that it must not take.
    P7->SetSkillRank("OldA", 5);
    FBwProfileStore::Get().Save(P7.Get(), Slot);
    // The second call has to report true as well: a copy from before counts as kept, and its size
    // shows that it wasn't replaced.
    const bool bCopyKept = FBwProfileStore::KeepCopy(Slot, Tag) && Files.FileSize(CopyPath) == CopySize;
    const bool bNoSlotCopied = FBwProfileStore::KeepCopy(NoSuchSlot, Tag);
    Test.TestTrue("a copy of the save is kept before a migration, once, and nothing is copied when there is no save",
                  bSaved && bFirstCopy && bCopyKept && !bNoSlotCopied);
    for (const FString& Path : Made)
    {
        // Some of these paths may never have been written. The flags make a missing file no error,
        // delete read-only files too and keep the log quiet.
        Files.Delete(Path, false, true, true);
    }
}
} // namespace BwSkillTreeTestsPrivate

bool FBwSkillTreeTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwSkillTreeTestsPrivate;
    const TStrongObjectPtr<UBwGameRules> Rules(NewObject<UBwGameRules>(GetTransientPackage()));
    // Set before any check, since the prices, the gate's rank and the grants below are worked out
    // for a growth of 1.2.
    Rules->SkillRankCostGrowth = 1.2f;
    CheckPriceTiers(*this, *Rules);
    CheckSpokes(*this, *Rules);
    CheckTraining(*this, *Rules);
    CheckNewStats(*this);
    CheckCritRhythm(*this);
    CheckMigration(*this, *Rules);
    CheckCopyBeforeMigration(*this);
    return true;
}
