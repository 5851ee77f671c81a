/*
 * Turns a set of names into one text and back; sorting frees the text from the set's own order.
 */
#include "Profile/BwNameLists.h"

#include <algorithm>

FString BwSortedNameList(const TSet<FName>& Names)
{
    TArray<FString> Texts;
    for (const FName& Name : Names)
    {
        Texts.push_back(Name.ToString());
    }
    std::sort(Texts.begin(), Texts.end());
    return FString::Join(Texts, ",");
}

TSet<FName> BwReadNameList(const FString& Text)
{
    TArray<FString> Pieces;
    Text.ParseIntoArray(Pieces, ",", true);
    TSet<FName> Names;
    for (const FString& Piece : Pieces)
    {
        const FString Name = Piece.TrimStartAndEnd();
        // A piece of blanks gets past the split and is empty only after trimming.
        if (!Name.IsEmpty())
        {
            Names.insert(FName(Name));
        }
    }
    return Names;
}
