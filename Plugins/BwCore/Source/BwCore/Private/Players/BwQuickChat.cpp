/*
 * Turns a quick chat phrase number into its texts and its place on a five-slot wheel, and back
 * again. The texts come from one table indexed by the phrase number, and a number outside it gives
 * empty text. BwQuickChatDirection and BwQuickChatChoiceFromDirection are counterparts and must
 * agree on the 72-degree slots.
 */
#include "Players/BwQuickChat.h"

#include <array>
#include <cmath>

namespace BwQuickChatLocal
{
struct FPhrase
{
    const char* Name;
    const char* Text;
    // Null for a phrase that never names a subject.
    const char* AboutFormat;
};

// The position in this table is the number that travels, so reordering the rows changes what a
// sent number means.
constexpr std::array<FPhrase, BwNoQuickChatPhrase> Phrases = {{
    {"BuildHere", "Build here", nullptr},
    {"Danger", "Danger!", "Danger: %s!"},
    {"MergeThis", "Merge this?", "Merge this %s?"},
    {"NeedGold", "Need gold", nullptr},
    {"Thanks", "Thanks!", nullptr},
}};

const FPhrase* Find(const uint8 Phrase)
{
    return Phrase < BwNoQuickChatPhrase ? &Phrases[Phrase] : nullptr;
}
} // namespace BwQuickChatLocal

FString BwQuickChatText(const uint8 Phrase)
{
    const BwQuickChatLocal::FPhrase* const Found = BwQuickChatLocal::Find(Phrase);
    return Found ? FString(Found->Text) : FString();
}

FString BwQuickChatLine(const uint8 Phrase, const FString& Subject)
{
    const BwQuickChatLocal::FPhrase* const Found = BwQuickChatLocal::Find(Phrase);
    // Danger with the subject "Boss" gives "Danger: Boss!"; with an empty subject it falls back to
    // "Danger!".
    if (Found && Found->AboutFormat && !Subject.IsEmpty())
    {
        return FString::Printf(Found->AboutFormat, *Subject);
    }
    return BwQuickChatText(Phrase);
}

FString BwQuickChatPhraseName(const uint8 Phrase)
{
    const BwQuickChatLocal::FPhrase* const Found = BwQuickChatLocal::Find(Phrase);
    return Found ? FString(Found->Name) : FString();
}

uint8 BwQuickChatPhraseFromName(const FString& Word)
{
    for (uint8 Phrase = 0; Phrase < BwNoQuickChatPhrase; ++Phrase)
    {
        // Matches the id word, not the wheel's text: "buildhere" is found, "Build here" is not.
        if (!Word.IsEmpty() && Word.Equals(BwQuickChatLocal::Phrases[Phrase].Name, ESearchCase::IgnoreCase))
        {
            return Phrase;
        }
    }
    return BwNoQuickChatPhrase;
}

FVector2D BwQuickChatDirection(const uint8 Phrase)
{
    constexpr double Pi = 3.14159265358979323846;
    // Screen Y grows downwards, so -90 degrees points up and growing angles turn clockwise. Phrase
    // 1 lies at -18 degrees, to the right and slightly up. The number is not range-checked: 5
    // would give 270 degrees, the same direction as phrase 0.
    const double Angle = (static_cast<double>(Phrase) * 72.0 - 90.0) * Pi / 180.0;
    return FVector2D(std::cos(Angle), std::sin(Angle));
}

uint8 BwQuickChatChoiceFromDirection(const FVector2D& Offset, const float DeadZone)
{
    const float X = static_cast<float>(Offset.X);
    const float Y = static_cast<float>(Offset.Y);
    // The second test covers a dead zone of 0, where the exact centre would otherwise get angle 0
    // and pick phrase 1.
    if (std::sqrt(X * X + Y * Y) < DeadZone || (std::abs(X) <= 0.0001f && std::abs(Y) <= 0.0001f))
    {
        return BwNoQuickChatPhrase;
    }
    // Degrees from the start of phrase 0's slice, 126 degrees before the x axis.
    const float Turned = std::fmod(std::atan2(Y, X) * 57.29578f + 126.0f + 720.0f, 360.0f);
    // Numbers the 36-degree half slices from 0, two to a phrase. An offset straight right has
    // angle 0, so Turned is 126, 126 / 36 - 0.5 is 3, and half of that, rounded down, is phrase 1.
    const float Step = std::nearbyint(Turned / 36.0f - 0.5f);
    if (Step <= 1.0f)
    {
        return 0;
    }
    // Steps 8 and 9 are phrase 4; the open upper bound also catches a 10 that rounding can give
    // just below 360 degrees.
    return Step >= 8.0f ? 4 : static_cast<uint8>(static_cast<int32>(Step) / 2);
}
