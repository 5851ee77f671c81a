#pragma once

#include "Containers/Containers.h"
#include "Text/Text.h"

#include <span>

// The stepped choices of the settings screen: speed caps, volumes and sizes, read back from stored values and
// described for the player. Texts "BwSettings".

// The twelve speed-cap steps; index 12 ("All") stands for no cap, stored as 0.
std::span<const float> BwSpeedCapSteps();
inline constexpr int32 BwSpeedCapAllIndex = 12;

// The index of the step nearest the value: a later step only when strictly closer, so a value half-way between
// two steps reads as the lower one. 0 for no steps.
int32 BwNearestStep(float Value, std::span<const float> Steps);

// Appends "0.1x" ... "9x" and "All".
void BwSpeedCapChoiceTexts(TArray<FText>& OutTexts);
// The step of a stored cap: "All" for no cap (0 or less) and for caps of 10 and more, else the nearest step.
int32 BwSpeedCapIndex(float Cap);
// The cap a step index stores: the step's value (an index below 0 counts as 0), 0 for "All" and beyond.
float BwSpeedCapForIndex(int32 Index);
// What a cap does to the sounds or effects (the noun), in words.
FText BwSpeedCapHint(float Cap, const FText& Noun);

// The volume steps 0, 25, 50, 75 and 100 %.
std::span<const float> BwVolumeSteps();
// The interface sizes 75 % to 150 % and the in-game text sizes 100 % to 200 %.
std::span<const float> BwInterfaceSizeSteps();
std::span<const float> BwTextSizeSteps();
// The step's value for an index clamped into the steps.
float BwStepValue(std::span<const float> Steps, int32 Index);
