/*
 * Sizes status effects: how many may show, how large a plume is drawn and what share a stack count
 * earns.
 */
#include "Rules/BwStatusFxSizing.h"

#include "Rules/BwGameRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

int32 BwStatusVisualLimit(const float Share)
{
    if (Share >= 1.0f)
    {
        return std::numeric_limits<int32>::max();
    }
    return std::max(60, static_cast<int32>(std::floor(600.0f * std::max(0.0f, Share) + 0.5f)));
}

float BwPlumeScale(const float UnitHeight, const float Share, const float TemplateReach)
{
    return std::max(UnitHeight, 1.0f) * Share / std::max(TemplateReach, 100.0f);
}

float UBwGameRules::GetStatusFxShare(const int32 Stacks) const
{
    const float Start = StatusFxStartShare;
    const float Top = std::max(StatusFxMaxShare, Start);
    const float Growth = std::max(StatusFxStacksToGrow, 1.0f);
    const float Past = Stacks >= 2 ? static_cast<float>(Stacks - 1) : 0.0f;
    // One stack gives Start, and further stacks close the gap to Top without passing it: with
    // Growth 4, five stacks cover about 63 percent.
    return Start + (Top - Start) * (1.0f - std::exp(-(Past / Growth)));
}
