/*
 * Draws a skill tree for one seat that can be repeated from the same rules, points, seed and seat.
 * BwBuildRandomSkillTree splits the nodes into hub and spokes, picks a few focus spokes, gives
 * each node a random lean, then spends the points on the hub, on each focus spoke and finally on
 * whatever is left over. FDraw carries the streams, leans and bought ranks through these steps.
 * The order of the random draws is part of the result: an added, removed or moved draw changes the
 * trees that follow from a seed.
 */
#include "Players/BwRandomSkillTree.h"

#include "Hash/TypeHash.h"
#include "Math/RandomStream.h"
#include "Rules/BwGameRules.h"

#include <algorithm>
#include <cmath>

namespace BwRandomSkillTreeLocal
{
// Mixed into the seeds so the tree's draws are its own.
constexpr uint32 TreeSalt = 0x5C111A11u;

// One draw: the rules, its two streams (A per seat, B shared by the seats of a game), each node's lean and the
// ranks bought so far.
struct FDraw
{
    // Rules and Nodes are references, so the rules must outlive the draw. Leans runs parallel to
    // Nodes, and the candidate lists hold indices into both.
    const UBwGameRules& Rules;
    const TArray<FBwSkillNode>& Nodes;
    FRandomStream StreamA;
    FRandomStream StreamB;
    TArray<float> Leans;
    TMap<FName, int32> Ranks;

    int32 RankOf(const FName Node) const
    {
        const auto Found = Ranks.find(Node);
        return Found == Ranks.end() ? 1 : Found->second;
    }
};

int32 PickFromTo(const FRandomStream& Stream, const int32 Low, const int32 High)
{
    // Both ends are included, as RandHelper(N) gives 0 to N - 1: from 2 to 4 it draws 0 to 2 and
    // adds 2. The stream advances although it is passed as const.
    return Low + Stream.RandHelper(High - Low + 1);
}

// Spends the budget a rank at a time over the candidates, each drawn by its lean and its momentum; returns what is
// left.
int32 BwSpendRandomSkillPoints(FDraw& Draw, const TArray<int32>& Candidates, int32 Budget)
{
    const FBwMutatorRules& Settings = Draw.Rules.MutatorRules;
    const auto RankOf = [&Draw](const FName Node) { return Draw.RankOf(Node); };
    TArray<int32> Open;
    TArray<float> Weights;
    TArray<int32> Prices;
    // The candidates are gathered anew for each rank, because a purchase changes the budget, the
    // node's next price and weight, and which other nodes are open.
    while (Budget >= 1)
    {
        Open.clear();
        Weights.clear();
        Prices.clear();
        for (const int32 Index : Candidates)
        {
            const FName Node = Draw.Nodes[Index].Id;
            const int32 Rank = Draw.RankOf(Node);
            if (Rank >= Draw.Rules.GetSkillMaxRank(Node))
            {
                continue;
            }
            const int32 Price = Draw.Rules.GetSkillRankPrice(Node, Rank);
            // Skipping prices of zero or less also makes the budget shrink with every purchase,
            // which is what ends the loop.
            if (Price <= 0 || Price > Budget || !Draw.Rules.IsSkillNodeOpen(Node, RankOf))
            {
                continue;
            }
            // Nodes already raised are more likely to be raised again, up to a cap. With a
            // momentum of 0.5 and a cap of 2 ranks, a node at rank 1 weighs 1 times its lean, and
            // one at rank 3 or higher weighs 2 times.
            const float Momentum =
                static_cast<float>(std::min(Rank - 1, Settings.RandomTreeMomentumRanks)) * Settings.RandomTreeMomentum;
            Open.push_back(Index);
            Weights.push_back((Momentum + 1.0f) * Draw.Leans[Index]);
            Prices.push_back(Price);
        }
        if (Open.empty())
        {
            break;
        }
        float Sum = 0.0f;
        for (const float Weight : Weights)
        {
            Sum += Weight;
        }
        // A weighted pick: the drawn part of the sum is used up weight by weight. With weights 1
        // and 3 and a fraction of 0.5, Left goes from 2 to 1 to -2, so the second is chosen.
        float Left = Draw.StreamA.GetFraction() * Sum;
        // The last candidate is the fallback for when float rounding leaves Left just above 0
        // after all the weights.
        size_t Chosen = Open.size() - 1;
        for (size_t Each = 0; Each < Open.size(); ++Each)
        {
            Left -= Weights[Each];
            if (Left <= 0.0f)
            {
                Chosen = Each;
                break;
            }
        }
        const FName Node = Draw.Nodes[Open[Chosen]].Id;
        // C++17 evaluates the right side first, while an unbought node is still absent from the
        // map and RankOf answers 1, so a first purchase stores 2.
        Draw.Ranks[Node] = Draw.RankOf(Node) + 1;
        Budget -= Prices[Chosen];
    }
    return Budget;
}

// The distinct spokes in order of first appearance, and the hub's node indices.
void SplitSpokesAndHub(const TArray<FBwSkillNode>& Nodes, TArray<FName>& OutSpokes, TArray<int32>& OutHub)
{
    for (int32 Index = 0; Index < static_cast<int32>(Nodes.size()); ++Index)
    {
        // Nodes without a spoke form the hub. The spokes keep the order of the rules because the
        // shuffle starts from it, so a different order would give different trees.
        const FName Spoke = Nodes[Index].Spoke;
        if (Spoke.IsNone())
        {
            OutHub.push_back(Index);
        }
        else if (std::find(OutSpokes.begin(), OutSpokes.end(), Spoke) == OutSpokes.end())
        {
            OutSpokes.push_back(Spoke);
        }
    }
}

// The focus spokes with their weights: the seat's main spoke from the shared shuffle, the others from the pool.
void PickFocusSpokes(FDraw& Draw, const TArray<FName>& Spokes, const int32 Points, const int32 Seat,
                     FBwRandomSkillTree& Tree, TArray<float>& OutWeights)
{
    const FBwMutatorRules& Settings = Draw.Rules.MutatorRules;
    const int32 Count = static_cast<int32>(Spokes.size());
    const int32 Low = std::max(1, Settings.RandomTreeMinFocus);
    const int32 High = std::max(Low, Settings.RandomTreeMaxFocus);
    const int32 ByPoints = Points / std::max(1, Settings.RandomTreePointsPerFocus);
    // More points allow more focus spokes, within the settings. With a minimum of 1, a maximum of
    // 3 and 10 points per focus, 25 points give a top of 2, so 1 or 2 are drawn. The cap at Count
    // below keeps the pool from running empty.
    const int32 Top = std::max(Low, std::min(ByPoints, High));
    const int32 Focus = std::min(PickFromTo(Draw.StreamA, Low, Top), Count);

    // Shuffles with StreamB alone, whose seed leaves out the seat, so all seats of a game get the
    // same order and each takes its own place in it.
    TArray<FName> Shuffled = Spokes;
    for (int32 Index = Count - 1; Index >= 1; --Index)
    {
        std::swap(Shuffled[Index], Shuffled[Draw.StreamB.RandHelper(Index + 1)]);
    }
    TArray<FName> Pool = Spokes;
    for (int32 Slot = 0; Slot < Focus; ++Slot)
    {
        // The double remainder keeps a negative seat in range: with 5 spokes, seat -1 gives index
        // 4. Seats 0 to 4 get different main spokes, and seat 5 shares that of seat 0. With no
        // spokes Focus is 0, so the division by Count is never reached.
        const FName Spoke = Slot == 0 ? Shuffled[((Seat % Count) + Count) % Count]
                                      : Pool[Draw.StreamA.RandHelper(static_cast<int32>(Pool.size()))];
        Tree.Towers.push_back(Spoke);
        // Taken out of the pool, the main spoke included, so that no spoke is picked twice.
        Pool.erase(std::remove(Pool.begin(), Pool.end(), Spoke), Pool.end());
        const float Boost = Slot == 0 ? std::max(1.0f, Settings.RandomTreeMainBoost) : 1.0f;
        // The random part lies between 0.5 and 1.5, so every focus spoke gets a weight above 0,
        // and the boost never makes the main spoke's weight smaller.
        OutWeights.push_back((Draw.StreamA.GetFraction() + 0.5f) * Boost);
    }
}
} // namespace BwRandomSkillTreeLocal

FBwRandomSkillTree BwBuildRandomSkillTree(const UBwGameRules& Rules, const int32 Points, const int32 Seed,
                                          const int32 Seat)
{
    using namespace BwRandomSkillTreeLocal;
    FBwRandomSkillTree Tree;
    const int32 P = std::max(0, Points);
    if (P <= 0 || Rules.SkillNodes.empty())
    {
        return Tree;
    }
    const uint32 SeedBits = static_cast<uint32>(Seed);
    FDraw Draw{
        Rules,
        Rules.SkillNodes,
        FRandomStream(static_cast<int32>(HashCombine(HashCombine(SeedBits, static_cast<uint32>(Seat)), TreeSalt))),
        FRandomStream(static_cast<int32>(HashCombine(SeedBits, TreeSalt))),
        {},
        {}};
    TArray<FName> Spokes;
    TArray<int32> Hub;
    SplitSpokesAndHub(Draw.Nodes, Spokes, Hub);

    TArray<float> Weights;
    PickFocusSpokes(Draw, Spokes, P, Seat, Tree, Weights);
    const FBwMutatorRules& Settings = Rules.MutatorRules;
    // The larger of the two limits is used as the upper one, so the span can't be negative even if
    // the maximum is set below the minimum.
    const float LeanSpan =
        std::max(Settings.RandomTreeLeanMax, Settings.RandomTreeLeanMin) - Settings.RandomTreeLeanMin;
    for (size_t Index = 0; Index < Draw.Nodes.size(); ++Index)
    {
        Draw.Leans.push_back(Settings.RandomTreeLeanMin + LeanSpan * Draw.StreamA.GetFraction());
    }

    // Rounded to the nearest whole point, halves up: 10 points with a hub share of 0.25 give 3 to
    // the hub and 7 to the spokes. Without hub nodes the spokes get everything.
    const int32 HubPoints =
        Hub.empty() ? 0 : static_cast<int32>(std::floor(static_cast<float>(P) * Settings.RandomTreeHubShare + 0.5f));
    const int32 Remaining = P - HubPoints;
    float Total = 0.0f;
    for (const float Weight : Weights)
    {
        Total += Weight;
    }
    int32 Unspent = BwSpendRandomSkillPoints(Draw, Hub, HubPoints);
    int32 SharesGiven = 0;
    TArray<int32> FocusNodes;
    for (size_t Slot = 0; Slot < Tree.Towers.size(); ++Slot)
    {
        TArray<int32> Candidates;
        for (int32 Index = 0; Index < static_cast<int32>(Draw.Nodes.size()); ++Index)
        {
            if (Draw.Nodes[Index].Spoke == Tree.Towers[Slot])
            {
                Candidates.push_back(Index);
            }
        }
        // Rounded down so that the shares never add up to noticeably more than there is. With 7
        // points and weights 1.5 and 1, the shares are 4 and 2, and the last point goes to the
        // final round.
        const int32 Share = static_cast<int32>(std::floor(static_cast<float>(Remaining) * Weights[Slot] / Total));
        SharesGiven += Share;
        Unspent += BwSpendRandomSkillPoints(Draw, Candidates, Share);
        FocusNodes.insert(FocusNodes.end(), Candidates.begin(), Candidates.end());
    }
    // The final round puts the unspent points and the rounding remainder on all focus spokes
    // together. The hub gets none of it, even where the points were left over from the hub.
    BwSpendRandomSkillPoints(Draw, FocusNodes, Unspent + Remaining - SharesGiven);

    // Only ranks above 1 are listed, in the order of the rules' nodes, since a node without an
    // entry counts as rank 1. Spent is worked out from the final ranks, and Left is what no
    // purchase could use.
    for (const FBwSkillNode& Node : Draw.Nodes)
    {
        const int32 Rank = Draw.RankOf(Node.Id);
        if (Rank > 1)
        {
            Tree.Ranks.push_back({Node.Id, Rank});
            Tree.Spent += Rules.GetNodeRankCost(Node.Id, Rank);
        }
    }
    Tree.Left = P - Tree.Spent;
    return Tree;
}

FString BwDescribeSpokePoints(const UBwGameRules& Rules, const FBwRandomSkillTree& Tree, const int32 Points)
{
    TArray<FString> Parts;
    int32 OnSpokes = 0;
    for (const FName Spoke : Tree.Towers)
    {
        const int32 Share = Rules.GetPointsSpentOnSpoke(Tree.Ranks, Spoke);
        OnSpokes += Share;
        Parts.push_back(FString::Printf("%s %d", *Spoke.ToString(), Share));
    }
    // Ranks are bought only on the hub and the focus spokes, so what the spokes don't account for
    // was spent on the hub. A line may read "Cannon 4, Frost 3, All towers 3 (10 points, 0 left)".
    Parts.push_back(FString::Printf("All towers %d", Tree.Spent - OnSpokes));
    return FString::Printf("%s (%d points, %d left)", *FString::Join(Parts, ", "), Points, Tree.Left);
}
