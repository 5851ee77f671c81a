/*
 * Words what an upgrade changes, comparing a spec or a figure before and after.
 */
#include "Hud/BwUpgradeTexts.h"

#include "Rules/BwTowerSpec.h"
#include "TowerNumbers/BwAttackOverride.h"

#include <cmath>

FString BwAttackOverrideLine(const FBwTowerSpec& Before, const FBwTowerSpec& After)
{
    const int32 Way = After.ChosenBranch;
    // The range checks stand before the lookup because Way indexes Branches there.
    if (Way == Before.ChosenBranch || Way < 0 || Way >= static_cast<int32>(After.Branches.size()) ||
        !BwFindAttackOverride(After.Branches[Way].Changes))
    {
        return FString();
    }
    return "Attack override: Yes";
}

FString BwUpgradeAllChange(const float Now, const float After)
{
    if (Now > 0.0f)
    {
        // Half percents, rounded to the nearest with ties to even.
        const int32 K = static_cast<int32>(std::nearbyint(200.0 * (static_cast<double>(After) / Now - 1.0) + 0.5));
        // From 100 to 100.4 the rounding sees 1.3, so K is 1.
        if (K == 0 || K == 1)
        {
            return " (same)";
        }
        // Flooring pairs the half percents below zero too: K 20 and 21 print +10%, K -20 and -19
        // print -10%.
        return FString::Printf(" (%s%d%%)", K > 1 ? "+" : "", static_cast<int32>(std::floor(K / 2.0)));
    }
    return After > 0.0f ? FString(" (new)") : FString();
}
