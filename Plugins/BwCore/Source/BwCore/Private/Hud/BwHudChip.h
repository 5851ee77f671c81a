#pragma once

#include "Math/LinearColor.h"
#include "Text/Name.h"
#include "Text/String.h"

// One chip of a row of chips (boss affixes, damage resists): its words, its colour and what it stands for (none
// for a chip that stands for nothing, such as "+2").
struct FBwHudChip
{
    FString Text;
    FLinearColor Colour = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    FName Id;
};
