/*
 * Reduces the available towers to those shown on the bar. The copying overload wraps the in-place
 * one, which counts the unbenched towers, compacts the array, sorts it and then cuts it.
 */
#include "Players/BwTowersOnBar.h"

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
    TArray<int32> OnBar = Available;
    BwTowersOnBar(OnBar, Rules, Benched);
    return OnBar;
}

void BwTowersOnBar(TArray<int32>& InOutAvailable, const UBwGameRules* Rules, const TSet<FName>& Benched)
{
    using namespace BwTowersOnBarPrivate;
    const auto IsBenched = [Rules, &Benched](const int32 Index)
    {
        const bool bInList = Rules && Index >= 0 && Index < static_cast<int32>(Rules->Towers.size());
        const UBwTowerDefinition* const Kind = bInList ? Rules->Towers[Index].Get() : nullptr;
        // An index outside the rules, an empty slot or missing rules count as not benched, so such
        // an entry stays.
        return Kind && Benched.contains(Kind->GetFName());
    };
    // The benched towers come back, first ones first, only to top the bar up to its fewest.
    const size_t Playing = static_cast<size_t>(std::count_if(InOutAvailable.begin(), InOutAvailable.end(),
                                                             [&](const int32 Index) { return !IsBenched(Index); }));
    // With 4, 1, 7, 2 available and 1, 7, 2 benched, one plays and two return: 4, 1, 7 are kept,
    // then sorted to 1, 4, 7.
    size_t BenchesLeft = Playing < FewestOnBar ? FewestOnBar - Playing : 0;
    size_t Kept = 0;
    for (const int32 Index : InOutAvailable)
    {
        if (!IsBenched(Index))
        {
            // Kept never passes the read position, so writing here can't overwrite an entry still
            // to be read.
            InOutAvailable[Kept++] = Index;
        }
        else if (BenchesLeft > 0)
        {
            --BenchesLeft;
            InOutAvailable[Kept++] = Index;
        }
    }
    InOutAvailable.resize(Kept);
    std::sort(InOutAvailable.begin(), InOutAvailable.end());
    if (InOutAvailable.size() > MostOnBar)
    {
        // Cut after sorting, so the highest indices are the ones dropped.
        InOutAvailable.resize(MostOnBar);
    }
}
