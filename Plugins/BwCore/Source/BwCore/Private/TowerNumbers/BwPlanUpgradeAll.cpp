/*
 * Spends a budget on tower upgrades by taking the smallest offer from a heap until the gold or the
 * offers run out. The planner is seeded with one offer per tower that can be upgraded; the loop
 * pops an offer, checks it against the gold left and, when repeating, puts the tower's next level
 * back through the same Offer call. The planner also keeps the branched spec of each tower whose
 * way was chosen, which prices its later levels.
 */
#include "TowerNumbers/BwPlanUpgradeAll.h"

#include "Rules/BwAffordableLevels.h"
#include "Rules/BwMoneyRounding.h"
#include "Rules/BwTowerSpec.h"

#include <functional>
#include <limits>
#include <queue>
#include <tuple>

namespace BwPlanUpgradeAllPrivate
{
struct FOfferOrder
{
    // The heap's top is the smallest offer.
    bool operator()(const FBwUpgradeStep& A, const FBwUpgradeStep& B) const
    {
        return std::tie(A.Level, A.Cost, A.TowerIndex) > std::tie(B.Level, B.Cost, B.TowerIndex);
    }
};

// The plan's offers and the ways it has chosen, tower by tower.
class FUpgradePlanner
{
public:
    // Towers is held by reference and must outlive the planner; Branched has one slot per tower
    // under the same index.
    FUpgradePlanner(const TArray<FBwTowerAtLevel>& InTowers, const UBwGameRules* const InRules, const int32 InWay)
        : Towers(InTowers), Rules(InRules), Way(InWay), Branched(InTowers.size())
    {
    }

    void Offer(const int32 TowerIndex, const int32 Level)
    {
        const FBwTowerSpec* const Spec = GetPricingSpec(TowerIndex, Level);
        if (Spec && BwHasNextLevel(Level))
        {
            Offers.push({Level, Spec->GetLevelCost(Level, Rules), TowerIndex});
        }
    }

    std::priority_queue<FBwUpgradeStep, TArray<FBwUpgradeStep>, FOfferOrder> Offers;

private:
    // The tower spec that prices the tower's next level, or null when it gets no upgrade.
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
        // Once this is filled, the way-point test is no longer asked, so with bRepeat the levels
        // after the way point are priced on the chosen branch.
        TOptional<FBwTowerSpec>& Chosen = Branched[TowerIndex];
        if (!Chosen)
        {
            if (!BwIsAtWayPoint(*Spec, Level) || !BwIsValidWay(*Spec, Way))
            {
                return nullptr;
            }
            Chosen = Spec->WithBranch(Way);
        }
        return &*Chosen;
    }

    const TArray<FBwTowerAtLevel>& Towers;
    const UBwGameRules* Rules = nullptr;
    int32 Way = -1;
    TArray<TOptional<FBwTowerSpec>> Branched;
};

} // namespace BwPlanUpgradeAllPrivate

TArray<int32> BwPlanUpgradeAll(const TArray<FBwTowerAtLevel>& Towers, const int64 Budget, const bool bRepeat,
                               const UBwGameRules* const Rules, int64& OutSpent, const int32 Way)
{
    BwPlanUpgradeAllPrivate::FUpgradePlanner Planner(Towers, Rules, Way);
    TArray<int32> Bought;
    OutSpent = 0;
    for (size_t Index = 0; Index < Towers.size(); ++Index)
    {
        Planner.Offer(static_cast<int32>(Index), Towers[Index].Level);
    }
    while (!Planner.Offers.empty())
    {
        // Copied out, since pop destroys the element that top refers to.
        const FBwUpgradeStep Step = Planner.Offers.top();
        Planner.Offers.pop();
        if (Step.Cost < 1)
        {
            break;
        }
        // A step is bought only when the gold left covers it, so OutSpent never passes a positive
        // Budget. With 100 gold, steps of 30 and 40 leave 30, and a step of 50 fails.
        if (BwSaturatingAdd(Budget, -OutSpent) < Step.Cost)
        {
            if (bRepeat)
            {
                break;
            }
            // Offers come by level before cost, so a higher tower further down the heap may still
            // be affordable.
            continue;
        }
        Bought.push_back(Step.TowerIndex);
        OutSpent += Step.Cost;
        if (bRepeat)
        {
            Planner.Offer(Step.TowerIndex, Step.Level + 1);
        }
    }
    return Bought;
}
