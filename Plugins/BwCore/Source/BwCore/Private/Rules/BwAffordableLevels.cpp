/*
 * Spends a gold budget on a tower level by level, until the gold, the level range or an unchosen
 * way stops it. At a way point the first level is bought on the branched spec, and the same loop
 * then carries on from there.
 */
#include "Rules/BwAffordableLevels.h"

#include "Rules/BwTowerSpec.h"

namespace BwAffordableLevelsPrivate
{
// Buys levels of the tower spec from Level while the gold lasts, stopping before a way point.
void BuyLevels(const FBwTowerSpec& Spec, int32 Level, const int64 Gold, const UBwGameRules* const Rules,
               FBwAffordableLevels& InOut)
{
    while (BwHasNextLevel(Level))
    {
        if (BwIsAtWayPoint(Spec, Level))
        {
            InOut.bNeedsBranch = true;
            return;
        }
        const int64 Cost = Spec.GetLevelCost(Level, Rules);
        // Compared with what is left, so the running sum can't overflow: with 100 gold and 60
        // spent, a level at 50 stops the loop. A cost below 1 stops it too.
        if (Cost < 1 || Cost > Gold - InOut.Cost)
        {
            return;
        }
        InOut.Cost += Cost;
        ++InOut.Levels;
        ++Level;
    }
}
} // namespace BwAffordableLevelsPrivate

bool BwIsAtWayPoint(const FBwTowerSpec& Spec, const int32 Level)
{
    // Widened before adding, as Level may be the int32 maximum.
    return Spec.ChosenBranch == -1 && Spec.BranchTier > 1 && Spec.Branches.size() > 1 &&
           int64(Level) + 1 == int64(Spec.BranchTier);
}

bool BwIsValidWay(const FBwTowerSpec& Spec, const int32 Way)
{
    return Way >= 0 && static_cast<size_t>(Way) < Spec.Branches.size();
}

FBwAffordableLevels FBwTowerSpec::GetAffordableLevels(const int32 Level, const int32 Way, const int64 Gold,
                                                      const UBwGameRules* const Rules) const
{
    using namespace BwAffordableLevelsPrivate;
    FBwAffordableLevels Result;
    if (!BwIsAtWayPoint(*this, Level))
    {
        BuyLevels(*this, Level, Gold, Rules, Result);
        return Result;
    }
    if (!BwIsValidWay(*this, Way))
    {
        Result.bNeedsBranch = true;
        return Result;
    }
    const FBwTowerSpec Branched = WithBranch(Way);
    const int64 Cost = Branched.GetLevelCost(Level, Rules);
    if (Cost < 1 || Cost > Gold)
    {
        // The way was valid and only the gold fell short, so bNeedsBranch stays false.
        return Result;
    }
    Result.Levels = 1;
    Result.Cost = Cost;
    // Takes the whole budget, because Result.Cost already holds the first level.
    BuyLevels(Branched, Level + 1, Gold, Rules, Result);
    return Result;
}
