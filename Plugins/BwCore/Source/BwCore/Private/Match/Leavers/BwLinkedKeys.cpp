/*
 * Gathers the keys linked to a player by passing over the groups again and again until a whole
 * pass adds nothing.
 */
#include "Match/Leavers/BwLinkedKeys.h"

#include <algorithm>

namespace BwLinkedKeysPrivate
{
bool Holds(const TArray<FString>& Keys, const FString& Key)
{
    return std::any_of(Keys.begin(), Keys.end(),
                       [&Key](const FString& Known) { return Known.Equals(Key, ESearchCase::IgnoreCase); });
}

// Adds the key unless it is empty or already held; true when it was added.
bool AddKey(TArray<FString>& Keys, const FString& Key)
{
    if (Key.IsEmpty() || Holds(Keys, Key))
    {
        return false;
    }
    Keys.push_back(Key);
    return true;
}
} // namespace BwLinkedKeysPrivate

TArray<FString> BwExpandLinkedKeys(const TArray<FString>& PlayerKeys, const TMap<FString, TArray<FString>>& KeyGroups)
{
    using namespace BwLinkedKeysPrivate;
    TArray<FString> Keys;
    for (const FString& Key : PlayerKeys)
    {
        AddKey(Keys, Key);
    }
    // Without a key to start from no group can be touched, so the loop is skipped.
    bool bGrew = !Keys.empty();
    // Repeated because a group may be touched only by a later one. From key a, with groups b:{c}
    // then c:{a}, the first pass adds c, the second b, and the third nothing: a, c, b.
    while (bGrew)
    {
        bGrew = false;
        for (const auto& [GroupKey, Members] : KeyGroups)
        {
            const bool bTouched =
                Holds(Keys, GroupKey) || std::any_of(Members.begin(), Members.end(),
                                                     [&Keys](const FString& Member) { return Holds(Keys, Member); });
            if (!bTouched)
            {
                continue;
            }
            // AddKey stands left of the ||, so it runs even when bGrew is already true; swapped,
            // later keys would be skipped.
            bGrew = AddKey(Keys, GroupKey) || bGrew;
            for (const FString& Member : Members)
            {
                bGrew = AddKey(Keys, Member) || bGrew;
            }
        }
    }
    return Keys;
}
