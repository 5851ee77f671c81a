/*
 * Runs two checks against the shipped rules. The first walks the AI kinds: one with no skill plan
 * must spend as if no plan were passed, while one with a plan goes through the link, spending and
 * unique checks, which buy loadouts with PlanSkillRanks and judge them by the rules' own prices
 * and links. CheckSpending also adds each planned kind's loadouts as text to a map the caller
 * owns, and the kinds are compared with each other after the loop. The second check feeds
 * hand-made ranks to the learning rule, and to the planner as weights.
 */
#include "AI/BwAIRules.h"
#include "AutomationTest.h"
#include "Checks/BwCheckRules.h"
#include "Rules/BwAITypes.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwSkillTypes.h"

#include <algorithm>
#include <iterator>
#include <map>

// The AI kinds' skill plans in the shipped rules and the loadouts bought along them.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwAILoadoutsTest, "Brambleward.AI.Loadouts",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwAILoadoutsTestsPrivate
{
// Passed to each PlanSkillRanks call here, so the loadouts compared with one another are bought in
// the same tree.
constexpr int32 TowersTree = 0;

// A loadout as text: "Node=Rank" entries sorted by node ignoring case, joined by ",".
FString DescribeCounts(const TArray<FBwSkillRank>& Ranks)
{
    TArray<FString> Entries;
    for (const FBwSkillRank& Rank : Ranks)
    {
        Entries.push_back(FString::Printf("%s=%d", *Rank.Node.ToString(), Rank.Rank));
    }
    // Sorting takes the buying order out of the comparison: B=2 then A=3 and A=3 then B=2 both
    // become "A=3,B=2".
    std::sort(Entries.begin(), Entries.end(),
              [](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::IgnoreCase) < 0; });
    return FString::Join(Entries, ",");
}

// A node missing from the list counts as rank 1, the untrained rank, not 0. The checks below
// therefore read "trained" as a rank above 1.
int32 RankIn(const TArray<FBwSkillRank>& Ranks, const FName Node)
{
    const auto Found =
        std::find_if(Ranks.begin(), Ranks.end(), [Node](const FBwSkillRank& Rank) { return Rank.Node == Node; });
    return Found == Ranks.end() ? 1 : Found->Rank;
}

// Adds up what the rules charge for holding each entry at its rank, so the total can be set
// against the points given to the planner.
int32 CostOf(const UBwGameRules& Rules, const TArray<FBwSkillRank>& Ranks)
{
    int32 Cost = 0;
    for (const FBwSkillRank& Rank : Ranks)
    {
        Cost += Rules.GetNodeRankCost(Rank.Node, Rank.Rank);
    }
    return Cost;
}

// A node the rules don't know counts as not unique; the real-node check in RunTest reports those
// by name.
bool IsUnique(const UBwGameRules& Rules, const FName Node)
{
    const FBwSkillNode* const Found = Rules.FindSkillNode(Node);
    return Found && Found->bUnique;
}

// Ignores case, as the sort in DescribeCounts does, so two loadouts that differ only in the letter
// case of their node names count as the same.
bool Differ(const FString& A, const FString& B)
{
    return !A.Equals(B, ESearchCase::IgnoreCase);
}

// Each step's node comes after the steps that open it, bought far enough.
void CheckLinks(FAutomationTestBase& Test, const UBwGameRules& Rules, const FString& Id,
                const TArray<FBwAISkillStep>& Plan)
{
    // Bounds the climb from a node through its parents, so the loop has a fixed end whatever the
    // rules link together.
    constexpr int32 MostLinks = 8;
    for (size_t Index = 0; Index < Plan.size(); ++Index)
    {
        const FBwSkillNode* Node = Rules.FindSkillNode(Plan[Index].Node);
        size_t Before = Index;
        // Climbs from the step's node to the node that opens it, then to that one's opener, and so
        // on. It ends at a node that needs no more than rank 1 to open, since an untrained parent
        // already meets that.
        for (int32 Link = 0; Node && Link < MostLinks && Rules.GetLinkRankToOpen(*Node) > 1; ++Link)
        {
            const FName Parent = Node->LinkedFrom;
            const int32 Needed = Rules.GetLinkRankToOpen(*Node);
            // Only the parent's first step counts. If the plan names a parent twice, at rank 2 and
            // later at rank 5, a link that needs 4 fails, because the first step stops at 2.
            const auto First = std::find_if(Plan.begin(), Plan.end(),
                                            [Parent](const FBwAISkillStep& Step) { return Step.Node == Parent; });
            const size_t At = static_cast<size_t>(First - Plan.begin());
            // The end test comes first because First->Rank can't be read when the parent has no
            // step. Before is the place of the node being opened, so the parents must stand ever
            // earlier in the plan as the climb goes up.
            const bool bHolds = First != Plan.end() && At < Before && First->Rank >= Needed;
            Test.TestTrue(FString::Printf("%s's %s comes after %s, bought to rank %d", *Id,
                                          *Plan[Index].Node.ToString(), *Parent.ToString(), Needed),
                          bHolds);
            if (!bHolds)
            {
                // With the link broken there is no sound place to measure the next parent from, so
                // one gap gives one failure instead of a string of them.
                break;
            }
            Before = At;
            Node = Rules.FindSkillNode(Parent);
        }
    }
}

// What n points buy along the plan: within the points, on open nodes of the plan, leaving no plan rank
// affordable, and at 1,000 points every step's rank.
void CheckSpending(FAutomationTestBase& Test, const UBwGameRules& Rules, const FString& Id,
                   const TArray<FBwAISkillStep>& Plan, std::map<int32, TArray<FString>>& Kept)
{
    for (const int32 Points : {25, 100, 500, 1000})
    {
        const TArray<FBwSkillRank> Loadout = Rules.PlanSkillRanks(Points, TowersTree, &Plan);
        const int32 Cost = CostOf(Rules, Loadout);
        Test.TestTrue(FString::Printf("%s's %d points buy %d points of ranks at most", *Id, Points, Cost),
                      Cost <= Points);
        // FilterOpenRanks drops entries on closed nodes, so equal sizes mean that it found none to
        // drop.
        Test.TestEqual(FString::Printf("%s's %d points are spent on open nodes", *Id, Points),
                       static_cast<int32>(Rules.FilterOpenRanks(Loadout).size()), static_cast<int32>(Loadout.size()));
        // Hands the loadout's ranks to IsSkillNodeOpen, with rank 1 for a node that wasn't bought.
        const auto RankOf = [&Loadout](const FName Node) { return RankIn(Loadout, Node); };
        // Looks for a rank the planner could still have bought: a step already unlocked at these
        // points, on a known, open node that is not unique and is below its top rank, priced
        // within what is left. With 25 points and 22 spent, a next rank costing 3 or less is a
        // failure, and one costing 4 is not.
        const bool bLeftover = std::any_of(Plan.begin(), Plan.end(),
                                           [&](const FBwAISkillStep& Step)
                                           {
                                               const int32 Rank = RankIn(Loadout, Step.Node);
                                               return Points >= Step.MinPoints && Rules.FindSkillNode(Step.Node) &&
                                                      !IsUnique(Rules, Step.Node) &&
                                                      Rank < Rules.GetSkillMaxRank(Step.Node) &&
                                                      Rules.IsSkillNodeOpen(Step.Node, RankOf) &&
                                                      Rules.GetSkillRankPrice(Step.Node, Rank) <= Points - Cost;
                                           });
        Test.TestFalse(FString::Printf("%s's %d points leave less than the next rank of any of its plan's nodes "
                                       "costs (%d left)",
                                       *Id, Points, Points - Cost),
                       bLeftover);
        for (const FBwSkillRank& Entry : Loadout)
        {
            Test.TestTrue(FString::Printf("%s's %d points put %s (rank %d) in a node its plan names", *Id, Points,
                                          *Entry.Node.ToString(), Entry.Rank),
                          std::any_of(Plan.begin(), Plan.end(),
                                      [&Entry](const FBwAISkillStep& Step) { return Step.Node == Entry.Node; }));
        }
        // The smaller budgets are kept for the comparison between kinds and stop here. Only 1,000
        // points are expected to reach every step's rank, so the check below would be wrong for
        // them.
        if (Points < 1000)
        {
            Kept[Points].push_back(DescribeCounts(Loadout));
            continue;
        }
        for (const FBwAISkillStep& Step : Plan)
        {
            // The step's rank is capped at the node's top rank: a step asking for 12 on a node
            // that ends at 10 is met by 10. A higher rank than the step asks for also passes, as
            // points left over may go on into the same node.
            Test.TestTrue(
                FString::Printf("%s's %d points take %s to rank %d", *Id, Points, *Step.Node.ToString(), Step.Rank),
                RankIn(Loadout, Step.Node) >= std::min(Step.Rank, Rules.GetSkillMaxRank(Step.Node)));
        }
    }
}

// Unique skills wait for 1,000 points; below that the plan spends as its early steps alone do.
void CheckUnique(FAutomationTestBase& Test, const UBwGameRules& Rules, const FString& Id,
                 const TArray<FBwAISkillStep>& Plan)
{
    bool bAnyUnique = false;
    for (const FBwAISkillStep& Step : Plan)
    {
        if (IsUnique(Rules, Step.Node))
        {
            bAnyUnique = true;
            Test.TestTrue(FString::Printf("%s's step for %s waits for 1,000 points", *Id, *Step.Node.ToString()),
                          Step.MinPoints >= 1000);
        }
    }
    // The steps with no points threshold, in plan order. Buying along these alone gives the
    // loadout that the full plan has to match below 1,000 points.
    TArray<FBwAISkillStep> Early;
    std::copy_if(Plan.begin(), Plan.end(), std::back_inserter(Early),
                 [](const FBwAISkillStep& Step) { return Step.MinPoints <= 0; });
    // 999 is the last budget before the unique steps may open, so a threshold that let them in one
    // point early shows up here. A step with a threshold between 1 and 999 is not in Early, and
    // would make the two loadouts differ wherever it bought something.
    for (const int32 Points : {25, 100, 500, 999})
    {
        const TArray<FBwSkillRank> Loadout = Rules.PlanSkillRanks(Points, TowersTree, &Plan);
        Test.TestEqual(FString::Printf("%s's %d points are spent as they were before the unique skills", *Id, Points),
                       DescribeCounts(Loadout), DescribeCounts(Rules.PlanSkillRanks(Points, TowersTree, &Early)));
        Test.TestFalse(FString::Printf("%s buys no unique skill with %d points", *Id, Points),
                       std::any_of(Loadout.begin(), Loadout.end(),
                                   [&Rules](const FBwSkillRank& Entry) { return IsUnique(Rules, Entry.Node); }));
    }
    // A plan without unique steps has nothing to buy here, so the check applies only to kinds that
    // name one.
    if (bAnyUnique)
    {
        const TArray<FBwSkillRank> Full = Rules.PlanSkillRanks(1000, TowersTree, &Plan);
        Test.TestTrue(FString::Printf("%s buys its unique skills with 1,000 points", *Id),
                      std::any_of(Full.begin(), Full.end(),
                                  [&Rules](const FBwSkillRank& Entry)
                                  { return IsUnique(Rules, Entry.Node) && Entry.Rank > 1; }));
    }
}
} // namespace BwAILoadoutsTestsPrivate

bool FBwAILoadoutsTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwAILoadoutsTestsPrivate;
    const UBwGameRules* const Rules = BwLoadShippedRulesForCheck(*this);
    if (!Rules)
    {
        return false;
    }
    // Loadout texts by points, one for each kind with a plan, in the order the kinds are met. The
    // two numbers in the comparison's message below are places in this list, not in AIPlayers, as
    // kinds without a plan add nothing.
    std::map<int32, TArray<FString>> Kept;
    int32 WithPlan = 0;
    for (const FBwAIPersonality& Kind : Rules->AIPlayers)
    {
        const FString Id = Kind.Id.ToString();
        const TArray<FBwAISkillStep>& Plan = Kind.SkillPlan;
        if (Plan.empty())
        {
            // Passes a pointer to an empty plan on one side and no plan on the other; the planner
            // has to treat both alike.
            for (const int32 Points : {25, 100, 500})
            {
                TestEqual(FString::Printf("%s has no plan, so its %d points spread as they always did", *Id, Points),
                          DescribeCounts(Rules->PlanSkillRanks(Points, TowersTree, &Plan)),
                          DescribeCounts(Rules->PlanSkillRanks(Points, TowersTree)));
            }
            continue;
        }
        ++WithPlan;
        for (const FBwAISkillStep& Step : Plan)
        {
            TestTrue(FString::Printf("%s's plan names a real node: %s", *Id, *Step.Node.ToString()),
                     Rules->FindSkillNode(Step.Node) != nullptr);
        }
        CheckLinks(*this, *Rules, Id, Plan);
        CheckSpending(*this, *Rules, Id, Plan, Kept);
        CheckUnique(*this, *Rules, Id, Plan);
        for (const int32 Points : {25, 100, 500})
        {
            TestTrue(FString::Printf("%s's plan changes where %d points go", *Id, Points),
                     Differ(DescribeCounts(Rules->PlanSkillRanks(Points, TowersTree)),
                            DescribeCounts(Rules->PlanSkillRanks(Points, TowersTree, &Plan))));
        }
    }
    // Two is also the least that gives the comparison below a pair to compare; with one planned
    // kind it would pass without testing anything.
    TestTrue("The shipped rules give some AI kinds a skill plan", WithPlan >= 2);
    for (const auto& [Points, Texts] : Kept)
    {
        for (size_t A = 0; A < Texts.size(); ++A)
        {
            // Starting at A + 1 compares each pair once and never a loadout with itself.
            for (size_t B = A + 1; B < Texts.size(); ++B)
            {
                TestTrue(FString::Printf("Two kinds' %d points go differently: %d and %d", Points,
                                         static_cast<int32>(A), static_cast<int32>(B)),
                         Differ(Texts[A], Texts[B]));
            }
        }
    }
    return true;
}

// How an apprentice's ranks move toward the people's, and a loadout that mirrors the people's ranks as weights.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwAIApprenticeSkillsTest, "Brambleward.AI.ApprenticeSkills",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwAILoadoutsTestsPrivate
{
FBwSkillRank MakeRank(const char* const Node, const int32 Rank)
{
    FBwSkillRank Entry;
    Entry.Node = Node;
    Entry.Rank = Rank;
    return Entry;
}
} // namespace BwAILoadoutsTestsPrivate

bool FBwAIApprenticeSkillsTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwAILoadoutsTestsPrivate;
    const UBwGameRules* const Rules = BwLoadShippedRulesForCheck(*this);
    if (!Rules)
    {
        return false;
    }
    const FName Crit("Stat.CritRate");
    const FName Burn("Stat.BurnDamagePerSecond");
    const FName Marksman("Mastery.Marksman");
    const FName Blaze("Mastery.Blaze");
    const FName Frost("Mastery.Frost");

    const TArray<FBwSkillRank> Apprentice = {MakeRank("Stat.CritRate", 3), MakeRank("Stat.BurnDamagePerSecond", 3)};
    const TArray<FBwSkillRank> People = {MakeRank("Stat.CritRate", 7), MakeRank("Mastery.Frost", 5)};
    const TArray<FBwSkillRank> Learned = BwLearnApprenticeSkills(Apprentice, People, 0.5f);
    // The gap is 4 and the rate 0.5, so the rank moves by 2: 3 + 2 = 5.
    TestEqual("a rank of 3 toward 7 goes halfway, to 5", RankIn(Learned, Crit), 5);
    // A node the apprentice never had is taken at the people's rank: the learning rule's own Part says so.
    TestEqual("a node the people have and it had not is taken at their rank, 5", RankIn(Learned, Frost), 5);
    TestEqual("a node the people left untrained goes halfway down: 2 steps above rank 1 become 1, so rank 3 becomes "
              "rank 2",
              RankIn(Learned, Burn), 2);
    // At a rate of 1 both steps above rank 1 go, and RankIn gives 1 for a node that is no longer
    // listed.
    TestEqual("and all the way down (a rate of 1) it is off the list",
              RankIn(BwLearnApprenticeSkills({MakeRank("Stat.BurnDamagePerSecond", 3)}, {}, 1.0f), Burn), 1);
    // Every gap is 0 when both sides are the same list, so neither entry may be dropped.
    TestTrue("and an unchanged rank stays", BwLearnApprenticeSkills(People, People, 0.5f).size() == People.size());

    const TArray<FBwSkillRank> Weights = {MakeRank("Mastery.Marksman", 7), MakeRank("Stat.CritRate", 7),
                                          MakeRank("Mastery.Blaze", 3)};
    const TArray<FBwSkillRank> Mirrored = Rules->PlanSkillRanks(25, TowersTree, nullptr, &Weights);
    const int32 Cost = CostOf(*Rules, Mirrored);
    // The lower bound matters as much as the upper: an empty loadout costs 0 and would otherwise
    // pass this check and the open-node check after it.
    TestTrue(FString::Printf("25 points mirrored spend %d at most", Cost), Cost >= 1 && Cost <= 25);
    TestEqual("and only on open nodes", static_cast<int32>(Rules->FilterOpenRanks(Mirrored).size()),
              static_cast<int32>(Mirrored.size()));
    // Blaze, weighted 3, must end strictly below both nodes weighted 7. An even spread fails this,
    // and so does a loadout with nothing in it, where all three read as rank 1.
    TestTrue("the nodes the people trained most get the most",
             RankIn(Mirrored, Blaze) < RankIn(Mirrored, Marksman) && RankIn(Mirrored, Blaze) < RankIn(Mirrored, Crit));
    const FBwSkillNode* const CritNode = Rules->FindSkillNode(Crit);
    // An untrained Crit passes, since the rule only limits when it may be trained. The null test
    // keeps a missing node from being read, and makes a trained Crit fail in that case.
    TestTrue("a trait is trained only once its mastery is open enough: Crit follows Marksman",
             RankIn(Mirrored, Crit) <= 1 ||
                 (CritNode && RankIn(Mirrored, Marksman) >= Rules->GetLinkRankToOpen(*CritNode)));

    // Only Burn has a weight here, so any ranks in Blaze have to come from the planner paying for
    // the link that opens Burn.
    const TArray<FBwSkillRank> BurnOnly = {MakeRank("Stat.BurnDamagePerSecond", 3)};
    const TArray<FBwSkillRank> BurnLoadout = Rules->PlanSkillRanks(25, TowersTree, nullptr, &BurnOnly);
    const FBwSkillNode* const BurnNode = Rules->FindSkillNode(Burn);
    TestTrue("Burn alone brings Blaze's mastery to the rank that opens it, and Burn is trained",
             BurnNode && RankIn(BurnLoadout, Blaze) >= Rules->GetLinkRankToOpen(*BurnNode) &&
                 RankIn(BurnLoadout, Burn) > 1);
    // A pointer to an empty list is not the same argument as nullptr; the planner must fall back
    // to the spread it uses without weights.
    const TArray<FBwSkillRank> NoWeights;
    TestEqual("an empty mirror is the even spread",
              static_cast<int32>(Rules->PlanSkillRanks(25, TowersTree, nullptr, &NoWeights).size()),
              static_cast<int32>(Rules->PlanSkillRanks(25, TowersTree).size()));
    return true;
}
