/*
 * Rolls trees over many seeds and tests the rules that must hold whatever comes out, since the
 * content of a single roll isn't predicted. CheckTestTree builds a six-node rules object whose
 * gates can be followed by hand; the later checks use the shipped rules and the points of their
 * presets. The loops gather their findings in bools, so a broken rule gives one message and not
 * one per seed. A bool that starts true must hold for all rolls, and one that starts false needs a
 * single roll to set it.
 */
#include "AutomationTest.h"
#include "Checks/BwCheckRules.h"
#include "Containers/Containers.h"
#include "Math/MathUtility.h"
#include "Players/BwMutatorList.h"
#include "Players/BwRandomSkillTree.h"
#include "Rules/BwDifficulty.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMutatorRules.h"
#include "Rules/BwSkillTypes.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"
#include "UObject/StrongObjectPtr.h"

#include <algorithm>
#include <initializer_list>

// The random skill tree mutator: the tree a seat rolls keeps the tree's own rules, spends what it is given on a
// few focus towers and a bounded hub share, and is the same for the same inputs; and the points a difficulty is
// designed for.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwRandomSkillTreeTest, "Brambleward.Skills.RandomTree",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwRandomSkillTreeTestsPrivate
{
// A node of a spoke; Scales 0 makes a node whose ranks go on without end.
FBwSkillNode MakeFixture(const char* const Id, const char* const Spoke, const int32 Scales,
                         const char* const LinkedFrom = nullptr, const int32 RanksToOpen = 0)
{
    FBwSkillNode Node;
    Node.Id = FName(Id);
    // A node without a spoke belongs to the hub, which is how CheckBudget tells hub nodes from
    // tower nodes.
    Node.Spoke = Spoke ? FName(Spoke) : FName();
    Node.LinkedFrom = LinkedFrom ? FName(LinkedFrom) : FName();
    Node.RanksToOpen = RanksToOpen;
    Node.RankScales.clear();
    for (int32 Index = 0; Index < Scales; ++Index)
    {
        // Scales of 2 gives 1.0 and 1.1. The first entry belongs to rank 1, the rank a node has
        // before anything is bought.
        Node.RankScales.push_back(1.0f + 0.1f * static_cast<float>(Index));
    }
    if (Scales <= 0)
    {
        // The loop above adds nothing in this case, so the node gets its one starting scale here,
        // and ScalePerRankPast carries on from the end of the list.
        Node.RankScales = {1.0f};
        Node.ScalePerRankPast = 0.1f;
    }
    return Node;
}

// The rank the tree holds on a node: 1 when it doesn't list it.
int32 RankIn(const FBwRandomSkillTree& Tree, const char* const Node)
{
    for (const FBwSkillRank& Rank : Tree.Ranks)
    {
        if (Rank.Node == FName(Node))
        {
            return Rank.Rank;
        }
    }
    // Rank 1 means nothing was bought, so the checks read 1 as not bought and 2 or more as bought.
    return 1;
}

bool SameRanks(const FBwRandomSkillTree& A, const FBwRandomSkillTree& B)
{
    // The order counts: the same ranks listed differently make two different trees. Passing both
    // ends makes trees of unequal length compare as different, with no read past the shorter one.
    return std::equal(A.Ranks.begin(), A.Ranks.end(), B.Ranks.begin(), B.Ranks.end(),
                      [](const FBwSkillRank& X, const FBwSkillRank& Y)
                      { return X.Node == Y.Node && X.Rank == Y.Rank; });
}

bool KeptWhole(const UBwGameRules& Rules, const FBwRandomSkillTree& Tree)
{
    // FilterOpenRanks returns the ranks it lets stand, so an equal count means that it dropped
    // none.
    return Rules.FilterOpenRanks(Tree.Ranks).size() == Tree.Ranks.size();
}

// Uses two spokes, each with a mastery that opens a skill at rank 3, plus a hub node and a unique
// node on spoke A. At 20 points per focus tower, the 40 points of each roll pay for 40 / 20 = 2
// towers, which is also the maximum set here.
void CheckTestTree(FAutomationTestBase& Test)
{
    // The strong pointer keeps the rules object from being garbage collected while the rolls use
    // it; a raw pointer in a local variable would not.
    const TStrongObjectPtr<UBwGameRules> Rules(NewObject<UBwGameRules>(GetTransientPackage()));
    Rules->SkillRankCostGrowth = 1.2f;
    Rules->MutatorRules.RandomTreeMinFocus = 1;
    Rules->MutatorRules.RandomTreeMaxFocus = 2;
    Rules->MutatorRules.RandomTreePointsPerFocus = 20;
    FBwSkillNode Unique = MakeFixture("UniqueA", "A", 2, "MasteryA");
    Unique.bUnique = true;
    Unique.FixedPrice = 10;
    // Six points must already be in spoke A before the fixed price of 10 can be paid, so a roll
    // that buys this node puts at least 16 of its 40 points there.
    Unique.SpokePointsToOpen = 6;
    Rules->SkillNodes = {MakeFixture("Hub", nullptr, 0),
                         MakeFixture("MasteryA", "A", 0),
                         MakeFixture("SkillA", "A", 0, "MasteryA", 3),
                         Unique,
                         MakeFixture("MasteryB", "B", 0),
                         MakeFixture("SkillB", "B", 0, "MasteryB", 3)};
    bool bLinksAndGatesHold = true;
    bool bUniqueBought = false;
    bool bWithinBudget = true;
    for (int32 Seed = 1; Seed <= 60; ++Seed)
    {
        const FBwRandomSkillTree Tree = BwBuildRandomSkillTree(*Rules, 40, Seed, 0);
        const bool bUnique = RankIn(Tree, "UniqueA") >= 2;
        // GetSpokePointsSpent asks for ranks through a callable; this one answers from the rolled
        // tree, with 1 for a node the tree doesn't list.
        const auto RankOf = [&Tree](const FName Node) { return RankIn(Tree, *Node.ToString()); };
        // Each part is an implication written as an or: a skill still at rank 1 asks nothing, and
        // one above it needs its mastery at 3 or more. SkillA at 2 with MasteryA at 2 would turn
        // the flag false for good.
        bLinksAndGatesHold = bLinksAndGatesHold && (RankIn(Tree, "SkillA") == 1 || RankIn(Tree, "MasteryA") >= 3) &&
                             (RankIn(Tree, "SkillB") == 1 || RankIn(Tree, "MasteryB") >= 3) &&
                             (!bUnique || Rules->GetSpokePointsSpent("A", RankOf) >= 6);
        bUniqueBought = bUniqueBought || bUnique;
        // Spent and Left must add up to the budget exactly: 37 spent has to leave 3.
        bWithinBudget = bWithinBudget && KeptWhole(*Rules, Tree) && Tree.Spent <= 40 && Tree.Left == 40 - Tree.Spent;
    }
    Test.TestTrue("a skill is bought only with its mastery far enough, a unique skill only after its spoke's points",
                  bLinksAndGatesHold);
    Test.TestTrue("and over sixty rolls a unique skill is bought now and then: the gate is a door, not a wall",
                  bUniqueBought);
    Test.TestTrue("nothing a roll makes is dropped by the host's check, and none spends more than it has",
                  bWithinBudget);
    // Zero and negative budgets must both end in an empty list of ranks, not in a list of nodes at
    // rank 1.
    Test.TestEqual("no points make no tree", static_cast<int32>(BwBuildRandomSkillTree(*Rules, 0, 5, 0).Ranks.size()),
                   0);
    Test.TestEqual("negative points make no tree",
                   static_cast<int32>(BwBuildRandomSkillTree(*Rules, -4, 5, 0).Ranks.size()), 0);
}

// Walks through how the target is chosen. A preset's name gives that preset's points. Custom is
// compared by its values first, so Hard's values win over a carried level of 700; with other
// values the level counts if there is one. What remains falls back to Medium's points, even a
// different name with exactly Hard's values.
void CheckDesignedPoints(FAutomationTestBase& Test, const UBwGameRules& Rules, const FBwDifficultyPreset& Easy,
                         const FBwDifficultyPreset& Medium, const FBwDifficultyPreset& Hard)
{
    // Changes one value of a copy, so the set no longer equals Hard's and the Custom cases below
    // get past the comparison of values.
    FBwDifficulty Steeper = Hard.Difficulty;
    Steeper.HealthGrowth += 0.07f;
    Test.TestEqual("Easy is designed for none", Rules.ResolveDifficultySkillPoints("Easy", Easy.Difficulty, 0),
                   Easy.SkillPoints);
    Test.TestEqual("Medium for its points", Rules.ResolveDifficultySkillPoints("Medium", Medium.Difficulty, 0),
                   Medium.SkillPoints);
    Test.TestEqual("Hard for its points", Rules.ResolveDifficultySkillPoints("Hard", Hard.Difficulty, 0),
                   Hard.SkillPoints);
    Test.TestEqual("a Custom set exactly Hard's is Hard, whatever level it carries",
                   Rules.ResolveDifficultySkillPoints("Custom", Hard.Difficulty, 700), Hard.SkillPoints);
    Test.TestEqual("a scaled game is designed for its level",
                   Rules.ResolveDifficultySkillPoints("Custom", Steeper, 700), 700);
    Test.TestEqual("a hand-made Custom set has no target: Medium's",
                   Rules.ResolveDifficultySkillPoints("Custom", Steeper, 0), Medium.SkillPoints);
    Test.TestEqual("a theme's twist or an unknown name: Medium's",
                   Rules.ResolveDifficultySkillPoints("Some Twist", Hard.Difficulty, 0), Medium.SkillPoints);
}

void CheckShippedRolls(FAutomationTestBase& Test, const UBwGameRules& Rules, const int32 Points)
{
    const FBwRandomSkillTree First = BwBuildRandomSkillTree(Rules, Points, 4242, 0);
    const FBwRandomSkillTree Again = BwBuildRandomSkillTree(Rules, Points, 4242, 0);
    // The towers are compared as well as the ranks, because their order matters: the first one is
    // the seat's main tower.
    Test.TestTrue("the same points, seed and seat make the same tree",
                  SameRanks(First, Again) && First.Towers == Again.Towers);
    bool bFourMains = true;
    TArray<FName> Mains;
    for (int32 Seat = 0; Seat < 4; ++Seat)
    {
        const FBwRandomSkillTree Tree = BwBuildRandomSkillTree(Rules, Points, 4242, Seat);
        // The search runs before this seat's tower is added to Mains, or each seat would find
        // itself. A tree without towers fails at the emptiness test, before Towers[0] is read.
        bFourMains =
            bFourMains && !Tree.Towers.empty() && std::find(Mains.begin(), Mains.end(), Tree.Towers[0]) == Mains.end();
        if (!Tree.Towers.empty())
        {
            Mains.push_back(Tree.Towers[0]);
        }
    }
    Test.TestTrue("four seats of one match have four different main towers", bFourMains);
    bool bSeatDiffers = false;
    bool bSeedDiffers = false;
    // Varies one input at a time against First: the seat with the seed held at 4242, then the seed
    // with the seat held at 0. One difference in eight tries is enough, as two rolls may happen to
    // agree.
    for (int32 Other = 1; Other <= 8; ++Other)
    {
        bSeatDiffers = bSeatDiffers || !SameRanks(BwBuildRandomSkillTree(Rules, Points, 4242, Other), First);
        bSeedDiffers = bSeedDiffers || !SameRanks(BwBuildRandomSkillTree(Rules, Points, 4242 + Other, 0), First);
    }
    Test.TestTrue("another seat has another tree", bSeatDiffers);
    Test.TestTrue("another seed has another tree", bSeedDiffers);
}

// Tests one budget over forty seeds. The caller repeats it for several budgets, so the limits here
// are worked out from Points and the rules rather than written as fixed numbers.
void CheckBudget(FAutomationTestBase& Test, const UBwGameRules& Rules, const int32 Points)
{
    const FBwMutatorRules& Mutators = Rules.MutatorRules;
    bool bSpent = true;
    bool bFocused = true;
    bool bHubShare = true;
    bool bOpen = true;
    bool bTowersPaid = true;
    int32 MostTowers = 0;
    // Rounded to whole points, as costs are whole: a share of 0.25 of 300 points, say, allows 75
    // on the hub.
    const int32 HubShare = FMath::RoundToInt(static_cast<float>(Points) * Mutators.RandomTreeHubShare);
    for (int32 Seed = 1; Seed <= 40; ++Seed)
    {
        // Seed % 4 moves through seats 0 to 3 along with the seeds, so seed 5 is rolled for seat
        // 1.
        const FBwRandomSkillTree Tree = BwBuildRandomSkillTree(Rules, Points, Seed, Seed % 4);
        const int32 TowerCount = static_cast<int32>(Tree.Towers.size());
        MostTowers = std::max(MostTowers, TowerCount);
        bSpent = bSpent && Tree.Spent <= Points && Tree.Left == Points - Tree.Spent &&
                 Tree.Left <= std::max(5, Points / 100);
        int64 OnHub = 0;
        for (const FBwSkillRank& Rank : Tree.Ranks)
        {
            const FBwSkillNode* const Node = Rules.FindSkillNode(Rank.Node);
            // An unknown node fails before its spoke is read. A hub node passes, and any other
            // must be on the spoke of one of the towers this tree drew.
            bFocused = bFocused && Node &&
                       (Node->Spoke.IsNone() ||
                        std::find(Tree.Towers.begin(), Tree.Towers.end(), Node->Spoke) != Tree.Towers.end());
            if (Node && Node->Spoke.IsNone())
            {
                OnHub += Rules.GetNodeRankCost(Rank.Node, Rank.Rank);
            }
        }
        // The points limit the number of towers, but never below the minimum: with 20 points per
        // tower and a minimum of 1, 50 points allow 50 / 20 = 2, and 10 points still allow 1. The
        // inner max keeps a setting of 0 from dividing by zero.
        bFocused = bFocused && TowerCount >= std::min(Mutators.RandomTreeMinFocus, 13) &&
                   TowerCount <= Mutators.RandomTreeMaxFocus &&
                   TowerCount <=
                       std::max(Points / std::max(Mutators.RandomTreePointsPerFocus, 1), Mutators.RandomTreeMinFocus);
        bHubShare = bHubShare && OnHub <= HubShare;
        bOpen = bOpen && KeptWhole(Rules, Tree);
        for (const FName& Tower : Tree.Towers)
        {
            // A tower may not be listed as a focus and then get nothing, so each one is asked for
            // its own spending.
            bTowersPaid = bTowersPaid && Rules.GetPointsSpentOnSpoke(Tree.Ranks, Tower) > 0;
        }
    }
    Test.TestTrue(FString::Printf("%d points: spent, at most a few left", Points), bSpent);
    Test.TestTrue(FString::Printf("%d points: only the focus towers' skills and the hub's, between %d and %d towers, "
                                  "no more than one for every %d points",
                                  Points, Mutators.RandomTreeMinFocus, Mutators.RandomTreeMaxFocus,
                                  Mutators.RandomTreePointsPerFocus),
                  bFocused);
    Test.TestTrue(FString::Printf("%d points: the hub takes no more than its share", Points), bHubShare);
    Test.TestTrue(FString::Printf("%d points: every skill is open (the host's check keeps the whole tree)", Points),
                  bOpen);
    Test.TestTrue(FString::Printf("%d points: every tower drawn got points", Points), bTowersPaid);
    // With fewer points the maximum is out of reach, so the check is skipped. With 20 per tower
    // and a maximum of 2 it starts at 40 points. At least one of the forty rolls must then reach
    // the maximum, and none may pass it.
    if (Points >= Mutators.RandomTreeMaxFocus * Mutators.RandomTreePointsPerFocus)
    {
        Test.TestEqual(FString::Printf("%d points: some roll draws as many towers as it can", Points), MostTowers,
                       Mutators.RandomTreeMaxFocus);
    }
}
} // namespace BwRandomSkillTreeTestsPrivate

bool FBwRandomSkillTreeTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwRandomSkillTreeTestsPrivate;
    const TArray<FName> Random = {BwRandomSkillTreeId()};
    TestTrue("Random skill tree is a mutator", BwFindMutator("RandomSkillTree") != nullptr);
    TestEqual("it plays on a board of its own", BwMutatorSummary(Random), FString("mutators: RandomSkillTree"));
    TestTrue("and reads from a run code in any case", BwParseMutators("randomskilltree") == Random);
    // Comes before the shipped rules are loaded because it makes its own, so it still reports when
    // they can't be.
    CheckTestTree(*this);

    const UBwGameRules* const Rules = BwLoadShippedRulesForCheck(*this);
    if (!Rules)
    {
        return false;
    }
    const FBwDifficultyPreset* const Easy = Rules->FindDifficultyPreset("Easy");
    const FBwDifficultyPreset* const Medium = Rules->FindDifficultyPreset("Medium");
    const FBwDifficultyPreset* const Hard = Rules->FindDifficultyPreset("Hard");
    // All three presets are dereferenced below, so a missing one ends the test with an error here.
    if (!Easy || !Medium || !Hard)
    {
        AddError("The rules lack Easy, Medium or Hard.");
        return false;
    }
    CheckDesignedPoints(*this, *Rules, *Easy, *Medium, *Hard);
    CheckShippedRolls(*this, *Rules, Hard->SkillPoints);
    for (const int32 Points : {Medium->SkillPoints, Hard->SkillPoints, 300, 1000})
    {
        CheckBudget(*this, *Rules, Points);
    }

    const FBwMutatorRules& Mutators = Rules->MutatorRules;
    // Runs only if Medium's points pay for no more towers than the minimum, which makes the count
    // exact. With 20 per tower and a minimum of 2, 45 points give 45 / 20 = 2 and the check runs;
    // 60 give 3 and it is skipped.
    if (Mutators.RandomTreeMinFocus >= Medium->SkillPoints / std::max(Mutators.RandomTreePointsPerFocus, 1))
    {
        bool bFewest = true;
        for (int32 Seed = 1; Seed <= 30; ++Seed)
        {
            bFewest = bFewest &&
                      static_cast<int32>(BwBuildRandomSkillTree(*Rules, Medium->SkillPoints, Seed, 0).Towers.size()) ==
                          Mutators.RandomTreeMinFocus;
        }
        TestTrue("Medium's points go to the fewest towers", bFewest);
    }
    bool bUniqueRolled = false;
    // Stops at the first seed that brings a unique skill; the test fails only if all forty bring
    // none.
    for (int32 Seed = 1; Seed <= 40 && !bUniqueRolled; ++Seed)
    {
        // The loop refers to a member of the returned tree, which keeps the whole temporary tree
        // alive until the loop ends.
        for (const FBwSkillRank& Rank : BwBuildRandomSkillTree(*Rules, 1000, Seed, 0).Ranks)
        {
            const FBwSkillNode* const Node = Rules->FindSkillNode(Rank.Node);
            bUniqueRolled = bUniqueRolled || (Node && Node->bUnique);
        }
    }
    TestTrue("a thousand points buy unique skills in some rolls", bUniqueRolled);
    const int32 Points = Hard->SkillPoints;
    const FBwRandomSkillTree Tree = BwBuildRandomSkillTree(*Rules, Points, 7, 0);
    const FString Line = BwDescribeSpokePoints(*Rules, Tree, Points);
    // The emptiness test comes first, so Towers[0] is read only when the roll drew a tower.
    TestTrue(FString::Printf("the log line names the main tower and the points: \"%s\"", *Line),
             !Tree.Towers.empty() && Line.Contains(Tree.Towers[0].ToString()) &&
                 Line.Contains(FString::Printf("%d", Points)));
    return true;
}
