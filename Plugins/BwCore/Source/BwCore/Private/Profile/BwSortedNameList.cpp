/*
 * Copies the names out as text, since a set can't be sorted in place, then sorts and joins them.
 */
#include "Profile/BwSortedNameList.h"

#include <algorithm>

FString BwSortedNameList(const TSet<FName>& Names)
{
    TArray<FString> Texts;
    Texts.reserve(Names.size());
    for (const FName& Name : Names)
    {
        Texts.push_back(Name.ToString());
    }
    // FString's own order ignores letter case.
    std::sort(Texts.begin(), Texts.end());
    return FString::Join(Texts, ",");
}
