/*
 * Answers which towers of the rules are available and which of them stand on the bar, and finds
 * the pending merge a tower takes part in. Towers are given as indices into Rules->Towers, not as
 * pointers. The bar's list starts as the available list, which BwTowersOnBar then adjusts in place
 * using the player's benched towers.
 */
#include "Players/BwGameState.h"

#include "Players/BwPendingMergeView.h"
#include "Players/BwTowersOnBar.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>

TArray<int32> ABwGameState::GetAvailableTowers() const
{
    TArray<int32> Available;
    GetAvailableTowers(Available);
    return Available;
}

// Clears the caller's array first, so without rules the result is empty rather than left over from
// an earlier call. The indices come out in ascending order.
void ABwGameState::GetAvailableTowers(TArray<int32>& OutTowers) const
{
    OutTowers.clear();
    if (!Rules)
    {
        return;
    }
    OutTowers.reserve(Rules->Towers.size());
    for (int32 Index = 0; Index < static_cast<int32>(Rules->Towers.size()); ++Index)
    {
        if (IsTowerAvailable(Rules->Towers[Index]))
        {
            OutTowers.push_back(Index);
        }
    }
}

TArray<int32> ABwGameState::GetTowersOnBar() const
{
    TArray<int32> OnBar;
    GetTowersOnBar(OnBar);
    return OnBar;
}

void ABwGameState::GetTowersOnBar(TArray<int32>& OutTowers) const
{
    GetAvailableTowers(OutTowers);
    if (Rules)
    {
        BwTowersOnBar(OutTowers, Rules, FBwPlayerSettings::Get().BenchedTowers);
    }
}

// The result points into PendingMerges, so it holds only until that array changes. A tower matches
// as the merge's first tower or as one of its partners, and the earliest matching merge wins.
const FBwPendingMergeView* ABwGameState::FindPendingMergeFor(const ABwTowerBase* const Tower) const
{
    if (!Tower)
    {
        return nullptr;
    }
    const auto Found =
        std::find_if(PendingMerges.begin(), PendingMerges.end(),
                     [Tower](const FBwPendingMergeView& Merge)
                     {
                         return Merge.First.Get() == Tower ||
                                std::find(Merge.Partners.begin(), Merge.Partners.end(), Tower) != Merge.Partners.end();
                     });
    return Found != PendingMerges.end() ? &*Found : nullptr;
}
