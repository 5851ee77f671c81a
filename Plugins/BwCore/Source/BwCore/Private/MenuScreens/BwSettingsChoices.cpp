/*
 * Turns stored settings values into indexes of fixed step tables and back again, and words the
 * speed caps for the player. One nearest-step search works on whichever table it is given; the
 * speed caps wrap it with the extra "All" index, which has no table entry. A cap stored from an
 * index of 0 to 12 reads back as the same index.
 */
#include "MenuScreens/BwSettingsChoices.h"

#include "Text/NumberFormatting.h"

#include <algorithm>
#include <array>
#include <cmath>

#define LOCTEXT_NAMESPACE "BwSettings"

namespace
{
constexpr std::array<float, 12> SpeedCapSteps = {0.1f, 0.2f, 0.5f, 1.0f, 2.0f, 3.0f,
                                                 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f};
constexpr std::array<float, 5> VolumeSteps = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
constexpr std::array<float, 4> InterfaceSizeSteps = {0.75f, 1.0f, 1.25f, 1.5f};
constexpr std::array<float, 5> TextSizeSteps = {1.0f, 1.25f, 1.5f, 1.75f, 2.0f};
static_assert(SpeedCapSteps.size() == BwSpeedCapAllIndex, "\"All\" follows the last step");

// Halves up, as the hints round.
int32 RoundHalfUp(const double Value)
{
    return static_cast<int32>(std::floor(Value + 0.5));
}
} // namespace

std::span<const float> BwSpeedCapSteps()
{
    // The span points into a constant with static lifetime, so a caller may keep it.
    return SpeedCapSteps;
}

std::span<const float> BwVolumeSteps()
{
    return VolumeSteps;
}

std::span<const float> BwInterfaceSizeSteps()
{
    return InterfaceSizeSteps;
}

std::span<const float> BwTextSizeSteps()
{
    return TextSizeSteps;
}

int32 BwNearestStep(const float Value, const std::span<const float> Steps)
{
    int32 Best = 0;
    for (int32 Index = 1; Index < static_cast<int32>(Steps.size()); ++Index)
    {
        // For 0.6 in the volume steps, 0.5 is 0.1 away and 0.75 is 0.15, so index 2 stays.
        if (std::fabs(Value - Steps[Index]) < std::fabs(Value - Steps[Best]))
        {
            Best = Index;
        }
    }
    return Best;
}

float BwStepValue(const std::span<const float> Steps, const int32 Index)
{
    // Without this, the upper bound below would be -1, under the lower one, which std::clamp
    // doesn't allow.
    if (Steps.empty())
    {
        return 0.0f;
    }
    return Steps[std::clamp(Index, 0, static_cast<int32>(Steps.size()) - 1)];
}

void BwSpeedCapChoiceTexts(TArray<FText>& OutTexts)
{
    FNumberFormattingOptions Options;
    // Keeps the float's tail out of the text: 0.1f is slightly more than 0.1 but still reads
    // "0.1x".
    Options.MaximumFractionalDigits = 3;
    for (const float Step : SpeedCapSteps)
    {
        OutTexts.push_back(FText::Format(LOCTEXT("CapStop", "{0}x"), FText::AsNumber(Step, &Options)));
    }
    OutTexts.push_back(LOCTEXT("CapStopAll", "All"));
}

int32 BwSpeedCapIndex(const float Cap)
{
    // Written as a negation so that NaN also reads as "All". A cap of 9.9 is still index 11.
    if (!(Cap > 0.0f) || Cap >= 10.0f)
    {
        return BwSpeedCapAllIndex;
    }
    return BwNearestStep(Cap, SpeedCapSteps);
}

float BwSpeedCapForIndex(const int32 Index)
{
    if (Index >= BwSpeedCapAllIndex)
    {
        return 0.0f;
    }
    return SpeedCapSteps[std::max(Index, 0)];
}

FText BwSpeedCapHint(const float Cap, const FText& Noun)
{
    if (!(Cap > 0.0f))
    {
        return FText::Format(LOCTEXT("CapHintAll", "Every one of the {0} plays at any speed."), Noun);
    }
    if (Cap < 1.0f)
    {
        // A cap of 0.2 gives 20% at 1x and 2% at 10x.
        return FText::Format(
            LOCTEXT("CapHintLow", "They thin out at every speed: at 1x, {0}% of the {2} play; at 10x, {1}%."),
            RoundHalfUp(100.0 * Cap), RoundHalfUp(10.0 * Cap), Noun);
    }
    // A cap of 3 gives 30% at 10x; a cap of 12 would give 120, so the share stops at 100.
    return FText::Format(LOCTEXT("CapHint", "Past {0}x speed they thin out: at 10x, {1}% of the {2} play."),
                         RoundHalfUp(Cap), std::min(RoundHalfUp(10.0 * Cap), 100), Noun);
}

#undef LOCTEXT_NAMESPACE
