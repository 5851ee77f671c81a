/*
 * Answers whether a combo key is known or a favourite and edits the favourites in memory, by
 * linear searches that lean on FString's == ignoring case, so keys differing only in case count as
 * one.
 */
#include "Profile/BwPlayerProfile.h"

#include <algorithm>

bool UBwPlayerProfile::HasCombo(const FString& Key) const
{
    return std::find(Combos.begin(), Combos.end(), Key) != Combos.end();
}

bool UBwPlayerProfile::IsFavouriteCombo(const FString& Key) const
{
    return std::find(FavouriteCombos.begin(), FavouriteCombos.end(), Key) != FavouriteCombos.end();
}

bool UBwPlayerProfile::AddFavouriteCombo(const FString& Key)
{
    if (Key.IsEmpty() || IsFavouriteCombo(Key))
    {
        return false;
    }
    FavouriteCombos.push_back(Key);
    return true;
}

bool UBwPlayerProfile::ToggleFavouriteCombo(const FString& Key)
{
    // An empty key names no combo: nothing to favour.
    if (Key.IsEmpty())
    {
        return false;
    }
    const auto Found = std::find(FavouriteCombos.begin(), FavouriteCombos.end(), Key);
    if (Found != FavouriteCombos.end())
    {
        // Erasing shifts the later keys down, so the rest keep the order they were added in.
        FavouriteCombos.erase(Found);
        return false;
    }
    FavouriteCombos.push_back(Key);
    return true;
}
