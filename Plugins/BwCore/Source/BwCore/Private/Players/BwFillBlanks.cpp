/*
 * Copies a line from left to right into a new string, swapping known blanks for their text and
 * correcting the article in front of them on the way.
 */
#include "Players/BwFillBlanks.h"

namespace BwFillBlanksLocal
{
bool StartsWithVowel(const FString& Text)
{
    // Goes by the letter, not the sound: "hour" keeps "a", while "unicorn" takes "an".
    static constexpr std::string_view Vowels = "AEIOUaeiou";
    return !Text.IsEmpty() && Vowels.find(Text.ToStdString().front()) != std::string_view::npos;
}

// Whether the text so far ends in the article "a" standing alone: " a " at its end, or nothing but "a ".
bool EndsWithLoneA(const std::string& Result)
{
    const auto IsA = [](const char Character) { return Character == 'a' || Character == 'A'; };
    const size_t Size = Result.size();
    if (Size == 2)
    {
        return IsA(Result[0]) && Result[1] == ' ';
    }
    return Size >= 3 && Result[Size - 3] == ' ' && IsA(Result[Size - 2]) && Result[Size - 1] == ' ';
}
} // namespace BwFillBlanksLocal

FString BwFillBlanks(const FString& Line, const TMap<FString, FString>& Blanks)
{
    using namespace BwFillBlanksLocal;
    const std::string& Text = Line.ToStdString();
    std::string Result;
    Result.reserve(Text.size());
    size_t Index = 0;
    while (Index < Text.size())
    {
        const char Character = Text[Index];
        const size_t Close = Character == '{' ? Text.find('}', Index + 1) : std::string::npos;
        if (Close == std::string::npos)
        {
            Result.push_back(Character);
            ++Index;
            continue;
        }
        const auto Found = Blanks.find(FString(Text.substr(Index + 1, Close - Index - 1)));
        if (Found == Blanks.end())
        {
            // Just the brace is copied and the scan goes on behind it: in "{x{tower}" the name
            // "x{tower" is not found, and "{tower}" is then tried by itself.
            Result.push_back(Character);
            ++Index;
            continue;
        }
        if (StartsWithVowel(Found->second) && EndsWithLoneA(Result))
        {
            // The n goes before the trailing space: "Build a " becomes "Build an ".
            Result.insert(Result.size() - 1, 1, 'n');
        }
        Result += Found->second.ToStdString();
        // Jumping past the closing brace leaves the filled-in text unscanned, so a blank inside it
        // stays as written.
        Index = Close + 1;
    }
    return FString(std::move(Result));
}
