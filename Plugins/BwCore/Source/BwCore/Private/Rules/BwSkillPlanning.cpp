#include "Rules/BwGameRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

// The skill trees' gates and the planner that turns a budget of points into ranks.

namespace BwSkillPlanningPrivate
{
constexpr int32 MaxPoints = std::numeric_limits<int32>::max();
// Progress values this close count as equal when the wanted ranks are shared out.
constexpr double ProgressTolerance = 0.0001;

// One tree's nodes with the ranks bought so far, and the points still to spend.
struct FPlan
{
    const UBwGameRules& Rules;
    const TArray<FBwSkillNode>& Nodes;
    TArray<int32> Ranks;
    TArray<int32> MaxRanks;
    int32 Budget = 0;

    FPlan(const UBwGameRules& InRules, const TArray<FBwSkillNode>& InNodes, const int32 Points)
        : Rules(InRules), Nodes(InNodes), Ranks(InNodes.size(), 1), Budget(std::max(Points, 0))
    {
        MaxRanks.reserve(Nodes.size());
        for (const FBwSkillNode& Node : Nodes)
        {
            // A node bought at a fixed price is bought once: its later ranks would cost nothing.
            const int32 Max = Rules.GetSkillMaxRank(Node.Id);
            MaxRanks.push_back(Node.FixedPrice > 0 ? std::min(Max, 2) : Max);
        }
    }

    // The first node of that id in the tree, or -1.
    int32 IndexOf(const FName Id) const
    {
        for (size_t Index = 0; Index < Nodes.size(); ++Index)
        {
            if (Nodes[Index].Id == Id)
            {
                return static_cast<int32>(Index);
            }
        }
        return -1;
    }

    int32 RankOf(const FName Id) const
    {
        const int32 Index = IndexOf(Id);
        return Index >= 0 ? Ranks[Index] : 1;
    }

    bool IsOpen(const int32 Index) const
    {
        return Rules.IsSkillNodeOpen(Nodes[Index].Id, [this](const FName Id) { return RankOf(Id); });
    }

    int32 NextPrice(const int32 Index) const { return Rules.GetSkillRankPrice(Nodes[Index].Id, Ranks[Index]); }

    // The node can take its next rank now: below its top, open, and the budget pays for it.
    bool CanRaise(const int32 Index) const
    {
        return Ranks[Index] < MaxRanks[Index] && NextPrice(Index) <= Budget && IsOpen(Index);
    }

    void Buy(const int32 Index)
    {
        Budget -= NextPrice(Index);
        ++Ranks[Index];
    }

    // The node could take another rank with these ranks, whatever it costs: below its top and open.
    bool PlanCanRaise(const int32 Index) const { return Ranks[Index] < MaxRanks[Index] && IsOpen(Index); }

    // Raises the listed nodes (not the unique ones) one rank at a time, always the lowest, the earliest on
    // ties, until none can take another.
    void PlanBuyLowestRank(const TArray<int32>& Listed)
    {
        while (Budget > 0)
        {
            int32 Best = -1;
            for (const int32 Index : Listed)
            {
                if (!Nodes[Index].bUnique && CanRaise(Index) && (Best < 0 || Ranks[Index] < Ranks[Best]))
                {
                    Best = Index;
                }
            }
            if (Best < 0)
            {
                return;
            }
            Buy(Best);
        }
    }

    TArray<FBwSkillRank> GetRankList() const
    {
        TArray<FBwSkillRank> List;
        for (size_t Index = 0; Index < Nodes.size(); ++Index)
        {
            if (Ranks[Index] > 1)
            {
                List.push_back(FBwSkillRank{Nodes[Index].Id, Ranks[Index]});
            }
        }
        return List;
    }
};

// Each step in order, when the points given reach its minimum: its node raised toward the step's rank until
// it closes or the budget runs short. Unique nodes count here like any other.
void BuyPlanSteps(FPlan& Plan, const TArray<FBwAISkillStep>& Steps, const int32 Points)
{
    for (const FBwAISkillStep& Step : Steps)
    {
        const int32 Index = Plan.IndexOf(Step.Node);
        if (Index < 0 || Points < Step.MinPoints)
        {
            continue;
        }
        const int32 Target = std::min(Step.Rank, Plan.MaxRanks[Index]);
        while (Plan.Ranks[Index] < Target && Plan.IsOpen(Index) && Plan.NextPrice(Index) <= Plan.Budget)
        {
            Plan.Buy(Index);
        }
    }
}

// The wanted ranks and the ranks their parents need before they open.
TArray<int32> GetWantedTargets(const FPlan& Plan, const TArray<FBwSkillRank>& Wanted)
{
    TArray<int32> Targets(Plan.Nodes.size(), 1);
    for (const FBwSkillRank& Entry : Wanted)
    {
        const int32 Index = Plan.IndexOf(Entry.Node);
        if (Index >= 0)
        {
            Targets[Index] = std::max(Targets[Index], std::min(Entry.Rank, Plan.MaxRanks[Index]));
        }
    }
    for (size_t Child = 0; Child < Targets.size(); ++Child)
    {
        if (Targets[Child] < 2)
        {
            continue;
        }
        int32 Current = static_cast<int32>(Child);
        for (size_t Steps = 0; Steps < Plan.Nodes.size(); ++Steps)
        {
            const FBwSkillNode& Node = Plan.Nodes[Current];
            const int32 Parent = Node.RanksToOpen > 0 ? Plan.IndexOf(Node.LinkedFrom) : -1;
            if (Parent < 0)
            {
                break;
            }
            const int32 Need = std::min(Node.RanksToOpen + 1, Plan.MaxRanks[Parent]);
            if (Need <= 1)
            {
                break;
            }
            Targets[Parent] = std::max(Targets[Parent], Need);
            Current = Parent;
        }
    }
    return Targets;
}

// Toward the targets evenly: the node furthest behind its target first, the larger target among equals,
// then the earlier node.
void BuyWantedRanks(FPlan& Plan, const TArray<FBwSkillRank>& Wanted)
{
    const TArray<int32> Targets = GetWantedTargets(Plan, Wanted);
    while (Plan.Budget >= 1)
    {
        int32 Best = -1;
        double BestProgress = 0.0;
        for (size_t Candidate = 0; Candidate < Targets.size(); ++Candidate)
        {
            const int32 Index = static_cast<int32>(Candidate);
            if (Plan.Ranks[Index] >= Targets[Index] || !Plan.CanRaise(Index))
            {
                continue;
            }
            const double Progress = static_cast<double>(Plan.Ranks[Index] - 1) / (Targets[Index] - 1);
            const bool bAhead = Best >= 0 && Progress > BestProgress + ProgressTolerance;
            const bool bEven = Best >= 0 && std::fabs(Progress - BestProgress) <= ProgressTolerance;
            if (Best < 0 || (!bAhead && !bEven) || (bEven && Targets[Index] > Targets[Best]))
            {
                Best = Index;
                BestProgress = Progress;
            }
        }
        if (Best < 0)
        {
            return;
        }
        Plan.Buy(Best);
    }
}

// The plan's own nodes by spreading; while one of them could still grow, what is left stays unspent for it.
void SpreadOverPlan(FPlan& Plan, const TArray<FBwAISkillStep>& Steps, const int32 Points)
{
    TArray<int32> Listed;
    for (const FBwAISkillStep& Step : Steps)
    {
        const int32 Index = Plan.IndexOf(Step.Node);
        if (Index >= 0 && Points >= Step.MinPoints && !Plan.Nodes[Index].bUnique &&
            std::find(Listed.begin(), Listed.end(), Index) == Listed.end())
        {
            Listed.push_back(Index);
        }
    }
    Plan.PlanBuyLowestRank(Listed);
    for (const int32 Index : Listed)
    {
        if (Plan.PlanCanRaise(Index))
        {
            Plan.Budget = 0;
            return;
        }
    }
}
} // namespace BwSkillPlanningPrivate

int32 UBwGameRules::GetLinkRankToOpen(const FBwSkillNode& Node) const
{
    if (Node.RanksToOpen < 1 || Node.LinkedFrom.IsNone())
    {
        return 1;
    }
    return std::min(Node.RanksToOpen + 1, GetSkillMaxRank(Node.LinkedFrom));
}

int32 UBwGameRules::GetSpokePointsSpent(const FName Spoke, const TFunction<int32(FName)>& RankOf) const
{
    if (Spoke.IsNone())
    {
        return 0;
    }
    int64 Sum = 0;
    for (const FBwSkillNode& Node : SkillNodes)
    {
        if (Node.Spoke == Spoke && !Node.bUnique)
        {
            const int32 Rank = std::max(std::min(RankOf(Node.Id), GetSkillMaxRank(Node.Id)), 1);
            Sum += GetNodeRankCost(Node.Id, Rank);
        }
    }
    return static_cast<int32>(std::min<int64>(Sum, BwSkillPlanningPrivate::MaxPoints));
}

int32 UBwGameRules::GetPointsSpentOnSpoke(const TArray<FBwSkillRank>& Ranks, const FName Spoke) const
{
    int64 Sum = 0;
    for (const FBwSkillRank& Rank : Ranks)
    {
        const FBwSkillNode* const Node = FindSkillNode(Rank.Node);
        if (Node && Node->Spoke == Spoke)
        {
            Sum += GetNodeRankCost(Rank.Node, std::min(Rank.Rank, GetSkillMaxRank(Rank.Node)));
        }
    }
    return static_cast<int32>(std::min<int64>(Sum, BwSkillPlanningPrivate::MaxPoints));
}

bool UBwGameRules::IsSkillNodeOpen(const FName NodeId, const TFunction<int32(FName)>& RankOf) const
{
    const FBwSkillNode* Node = FindSkillNode(NodeId);
    // A loop of links is closed once it has followed more links than the two trees have nodes.
    const size_t MaxLinks = SkillNodes.size() + EnemySkillNodes.size();
    for (size_t Links = 0; Node && Links <= MaxLinks; ++Links)
    {
        if (Node->SpokePointsToOpen > 0 && GetSpokePointsSpent(Node->Spoke, RankOf) < Node->SpokePointsToOpen)
        {
            return false;
        }
        const int32 Need = GetLinkRankToOpen(*Node);
        if (Need <= 1)
        {
            return true;
        }
        if (RankOf(Node->LinkedFrom) < Need)
        {
            return false;
        }
        Node = FindSkillNode(Node->LinkedFrom);
    }
    return false;
}

int32 UBwGameRules::GetSkillRankPrice(const FName NodeId, const int32 Rank) const
{
    return GetNodeRankCost(NodeId, Rank + 1) - GetNodeRankCost(NodeId, Rank);
}

TArray<FBwSkillRank> UBwGameRules::PlanSkillRanks(const int32 Points, const int32 Tree,
                                                  const TArray<FBwAISkillStep>* const Plan,
                                                  const TArray<FBwSkillRank>* const Wanted) const
{
    using namespace BwSkillPlanningPrivate;
    const bool bTowers = Tree == 0;
    FPlan Planner(*this, bTowers ? SkillNodes : EnemySkillNodes, Points);
    if (bTowers && Plan)
    {
        BuyPlanSteps(Planner, *Plan, Points);
    }
    if (bTowers && Wanted && !Wanted->empty())
    {
        BuyWantedRanks(Planner, *Wanted);
    }
    if (bTowers && Plan)
    {
        SpreadOverPlan(Planner, *Plan, Points);
    }
    TArray<int32> Everything(Planner.Nodes.size());
    for (size_t Index = 0; Index < Everything.size(); ++Index)
    {
        Everything[Index] = static_cast<int32>(Index);
    }
    Planner.PlanBuyLowestRank(Everything);
    return Planner.GetRankList();
}

FBwEnemySkillScales UBwGameRules::MakeEnemySkillScales(const TFunction<int32(FName)>& RankOf) const
{
    FBwEnemySkillScales Scales;
    for (const FBwSkillNode& Node : EnemySkillNodes)
    {
        if (Node.EnemySkill == EBwEnemySkill::None)
        {
            continue;
        }
        int32 Rank = 1;
        if (IsSkillNodeOpen(Node.Id, RankOf))
        {
            Rank = std::max(1, std::min(RankOf(Node.Id), GetSkillMaxRank(Node.Id)));
        }
        const FName Kind = Node.EnemySkill == EBwEnemySkill::Frequency ? Node.EnemyKind : FName();
        Scales.SetScale(FBwEnemySkillKey{Node.EnemySkill, Kind}, GetSkillRankScale(Node.Id, Rank));
        Scales.bHasSkills = Scales.bHasSkills || Rank > 1;
    }
    return Scales;
}

bool UBwGameRules::CanAffordAnyRank(const int32 Points, const TFunction<int32(FName)>& RankOf) const
{
    if (Points <= 0)
    {
        return false;
    }
    for (const FBwSkillNode& Node : SkillNodes)
    {
        const int32 Rank = std::max(RankOf(Node.Id), 1);
        if (Rank >= GetSkillMaxRank(Node.Id))
        {
            continue;
        }
        const int64 Price = static_cast<int64>(GetNodeRankCost(Node.Id, Rank + 1)) - GetNodeRankCost(Node.Id, Rank);
        if (Price <= Points && IsSkillNodeOpen(Node.Id, RankOf))
        {
            return true;
        }
    }
    return false;
}
