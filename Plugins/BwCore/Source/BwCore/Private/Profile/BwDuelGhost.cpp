#include "Profile/BwDuels.h"

// The ghost of a finished run, written for the duel code that shares it.

namespace BwDuelGhostPrivate
{
constexpr int32 MaxNameCharacters = 24;

bool IsBlank(const char Character)
{
    return Character == ' ' || (Character >= '\t' && Character <= '\r');
}

// The name as the ghost text can carry it: the characters that separate a game address's options and the
// ghost's fields left out, blanks as "_", cut after 24 characters (never inside one).
FString CleanName(const FString& Name)
{
    FString Clean;
    int32 Characters = 0;
    for (int32 Index = 0; Index < Name.Len(); ++Index)
    {
        const char Byte = Name[Index];
        if (Byte == '=' || Byte == '?' || Byte == '~')
        {
            continue;
        }
        // A byte that continues a UTF-8 character belongs to the one before it.
        const bool bStartsCharacter = (static_cast<unsigned char>(Byte) & 0xC0u) != 0x80u;
        if (bStartsCharacter && ++Characters > MaxNameCharacters)
        {
            break;
        }
        Clean.AppendChar(IsBlank(Byte) ? '_' : Byte);
    }
    return Clean;
}
} // namespace BwDuelGhostPrivate

FString FBwDuelGhost::ToText() const
{
    TArray<FString> Scores;
    Scores.reserve(WaveScores.size());
    for (const int64 WaveScore : WaveScores)
    {
        Scores.push_back(BwBase36Text(WaveScore));
    }
    return FString::Printf("%s~%c%d~%s~%s", *BwDuelGhostPrivate::CleanName(Name), bFell ? 'L' : 'W', Wave,
                           *BwBase36Text(Score), *FString::Join(Scores, "."));
}
