#include "MenuScreens/BwPlayerColours.h"

#include "Profile/BwPlayerSettings.h"

namespace BwPlayerColoursPrivate
{
// Orange, sky blue, bluish green, reddish purple: told apart with any of the common colour blindnesses.
const FLinearColor ColourBlind[4] = {FLinearColor(0.9f, 0.62f, 0.0f, 1.0f), FLinearColor(0.34f, 0.71f, 0.91f, 1.0f),
                                     FLinearColor(0.0f, 0.62f, 0.45f, 1.0f), FLinearColor(0.8f, 0.47f, 0.65f, 1.0f)};
} // namespace BwPlayerColoursPrivate

FLinearColor BwPlayerColour(const TArray<FLinearColor>& Colours, const int32 Index)
{
    // The magnitude as unsigned, so that the most negative index has one too.
    const uint32 I = Index < 0 ? 0u - static_cast<uint32>(Index) : static_cast<uint32>(Index);
    if (FBwPlayerSettings::Get().bColourBlindColours)
    {
        return BwPlayerColoursPrivate::ColourBlind[I % 4];
    }
    if (Colours.empty())
    {
        return FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    }
    return Colours[I % static_cast<uint32>(Colours.size())];
}
