/*
 * Works out which tower levels a sum of gold buys, for one tower or for many; it only reports the
 * result and changes no tower. For a single tower it buys level after level, while the plan for
 * many keeps at most one open offer per tower in a heap and takes the best one each time. Both
 * stop at a way point, the level just below the branch tier. A chosen way is used only for a tower
 * that starts at its way point, and from there on the branched spec sets the prices.
 */
#include "Sim/BwMergePlanningUpgrades.h"

#include "Rules/BwMoneyRounding.h"
#include "Rules/BwTowerSpec.h"

#include <functional>
#include <limits>
#include <queue>
#include <tuple>

namespace BwMergePlanningUpgradesPrivate
{
bool IsValidWay(const FBwTowerSpec& Spec, const int32 Way)
{
    return Way >= 0 && static_cast<size_t>(Way) < Spec.Branches.size();
}

// Levels are int32: a tower at the limit has no next level to buy.
bool HasNextLevel(const int32 Level)
{
    return Level < std::numeric_limits<int32>::max();
}

struct FOfferOrder
{
    // The heap's top is the smallest offer.
    bool operator()(const FBwUpgradeStep& A, const FBwUpgradeStep& B) const
    {
        // The queue puts its largest element on top, so the comparison is reversed. A level 2
        // offer for 90 goes before a level 3 offer for 10; the tower index settles ties, which
        // keeps the plan the same on every run.
        return std::tie(A.Level, A.Cost, A.TowerIndex) > std::tie(B.Level, B.Cost, B.TowerIndex);
    }
};

// The plan's offers and the ways it has chosen, tower by tower.
class FUpgradePlanner
{
public:
    FUpgradePlanner(const TArray<FBwTowerAtLevel>& InTowers, const UBwGameRules* const InRules, const int32 InWay)
        : Towers(InTowers), Rules(InRules), Way(InWay), Branched(InTowers.size())
    {
    }

    void Offer(const int32 TowerIndex, const int32 Level)
    {
        const FBwTowerSpec* const Spec = GetPricingSpec(TowerIndex, Level);
        if (Spec && HasNextLevel(Level))
        {
            Offers.push({Level, Spec->GetLevelCost(Level, Rules), TowerIndex});
        }
    }

    std::priority_queue<FBwUpgradeStep, TArray<FBwUpgradeStep>, FOfferOrder> Offers;

private:
    // The spec that prices the tower's next level, or null when it gets no upgrade.
    const FBwTowerSpec* GetPricingSpec(const int32 TowerIndex, const int32 Level)
    {
        const FBwTowerSpec* const Spec = Towers[TowerIndex].Spec;
        if (!Spec)
        {
            return nullptr;
        }
        if (Way < 0)
        {
            return BwIsAtWayPoint(*Spec, Level) ? nullptr : Spec;
        }
        // With a way given, a tower enters the plan only if it stands at its way point. Its
        // branched spec is kept, so later offers for it skip that test and are priced on the
        // branch.
        TOptional<FBwTowerSpec>& Chosen = Branched[TowerIndex];
        if (!Chosen)
        {
            if (!BwIsAtWayPoint(*Spec, Level) || !IsValidWay(*Spec, Way))
            {
                return nullptr;
            }
            Chosen = Spec->WithBranch(Way);
        }
        return &*Chosen;
    }

    // Held by reference: the caller's array must outlive the planner.
    const TArray<FBwTowerAtLevel>& Towers;
    const UBwGameRules* Rules = nullptr;
    int32 Way = -1;
    TArray<TOptional<FBwTowerSpec>> Branched;
};

// Buys levels of the spec from Level while the gold lasts, stopping before a way point.
void BuyLevels(const FBwTowerSpec& Spec, int32 Level, const int64 Gold, const UBwGameRules* const Rules,
               FBwAffordableLevels& InOut)
{
    while (HasNextLevel(Level))
    {
        if (BwIsAtWayPoint(Spec, Level))
        {
            InOut.bNeedsBranch = true;
            return;
        }
        const int64 Cost = Spec.GetLevelCost(Level, Rules);
        // InOut.Cost may already hold an earlier purchase, so the price is compared with what is
        // left of the gold. A cost below 1 also stops the loop, which could otherwise run up to
        // the level limit without spending anything.
        if (Cost < 1 || Cost > Gold - InOut.Cost)
        {
            return;
        }
        InOut.Cost += Cost;
        ++InOut.Levels;
        ++Level;
    }
}
} // namespace BwMergePlanningUpgradesPrivate

bool BwIsAtWayPoint(const FBwTowerSpec& Spec, const int32 Level)
{
    // A branch tier of 5 puts the way point at level 4. The sum is made in int64 so that the
    // highest int32 level cannot overflow.
    return Spec.ChosenBranch == -1 && Spec.BranchTier > 1 && Spec.Branches.size() > 1 &&
           int64(Level) + 1 == int64(Spec.BranchTier);
}

FBwAffordableLevels BwGetAffordableLevels(const FBwTowerSpec& Spec, const int32 Level, const int32 Way,
                                          const int64 Gold, const UBwGameRules* const Rules)
{
    using namespace BwMergePlanningUpgradesPrivate;
    FBwAffordableLevels Result;
    if (!BwIsAtWayPoint(Spec, Level))
    {
        BuyLevels(Spec, Level, Gold, Rules, Result);
        return Result;
    }
    if (!IsValidWay(Spec, Way))
    {
        Result.bNeedsBranch = true;
        return Result;
    }
    // The step over the way point is bought here on the branched spec, because BuyLevels with the
    // plain one would stop at once.
    const FBwTowerSpec Branched = Spec.WithBranch(Way);
    const int64 Cost = Branched.GetLevelCost(Level, Rules);
    if (Cost < 1 || Cost > Gold)
    {
        return Result;
    }
    Result.Levels = 1;
    Result.Cost = Cost;
    // Gold is passed whole, since BuyLevels takes off the cost already in the result.
    BuyLevels(Branched, Level + 1, Gold, Rules, Result);
    return Result;
}

TArray<int32> BwPlanUpgradeAll(const TArray<FBwTowerAtLevel>& Towers, const int64 Budget, const bool bRepeat,
                               const UBwGameRules* const Rules, int64& OutSpent, const int32 Way)
{
    BwMergePlanningUpgradesPrivate::FUpgradePlanner Planner(Towers, Rules, Way);
    TArray<int32> Bought;
    OutSpent = 0;
    for (size_t Index = 0; Index < Towers.size(); ++Index)
    {
        Planner.Offer(static_cast<int32>(Index), Towers[Index].Level);
    }
    while (!Planner.Offers.empty())
    {
        const FBwUpgradeStep Step = Planner.Offers.top();
        Planner.Offers.pop();
        if (Step.Cost < 1)
        {
            break;
        }
        if (BwSaturatingAdd(Budget, -OutSpent) < Step.Cost)
        {
            // When repeating, the first offer that is too dear ends the plan, so gold is not spent
            // on higher levels past a tower that is next in line. In a single pass it is only
            // skipped: with 100 gold, an offer of 120 is passed over and a later one of 50 is
            // still bought.
            if (bRepeat)
            {
                break;
            }
            continue;
        }
        Bought.push_back(Step.TowerIndex);
        OutSpent += Step.Cost;
        if (bRepeat)
        {
            // The tower's next offer goes in only after this one is bought, so its levels are
            // always bought in order.
            Planner.Offer(Step.TowerIndex, Step.Level + 1);
        }
    }
    return Bought;
}
