/*
 * Picks the towers for the bar: benched ones are left out, then taken back in the order of
 * Available while fewer than three remain.
 */
#include "Hud/BwTowersOnBar.h"

#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"

#include <algorithm>

namespace BwTowersOnBarPrivate
{
constexpr size_t FewestOnBar = 3;
constexpr size_t MostOnBar = 9;
} // namespace BwTowersOnBarPrivate

TArray<int32> BwTowersOnBar(const TArray<int32>& Available, const UBwGameRules* Rules, const TSet<FName>& Benched)
{
    using namespace BwTowersOnBarPrivate;
    TArray<int32> OnBar;
    TArray<int32> Benches;
    for (const int32 Index : Available)
    {
        // An index outside the rules has no kind to look up among the benched, so it stays on the
        // bar.
        const bool bInList = Rules && Index >= 0 && Index < static_cast<int32>(Rules->Towers.size());
        const UBwTowerDefinition* const Kind = bInList ? Rules->Towers[Index].Get() : nullptr;
        if (Kind && Benched.contains(Kind->GetFName()))
        {
            Benches.push_back(Index);
        }
        else
        {
            OnBar.push_back(Index);
        }
    }
    for (size_t Next = 0; OnBar.size() < FewestOnBar && Next < Benches.size(); ++Next)
    {
        OnBar.push_back(Benches[Next]);
    }
    // Sorting before the cut means the highest indexes are the ones dropped.
    std::sort(OnBar.begin(), OnBar.end());
    if (OnBar.size() > MostOnBar)
    {
        OnBar.resize(MostOnBar);
    }
    return OnBar;
}
