#pragma once

#include "CoreTypes.h"

// The pointer shapes the game and the interface ask for, with the engine's numbers.
namespace EMouseCursor
{
enum Type : uint8
{
    None = 0,
    Default = 1,
    TextEditBeam = 2,
    ResizeLeftRight = 3,
    ResizeUpDown = 4,
    Hand = 9,
    GrabHand = 10,
    GrabHandClosed = 11,
};
} // namespace EMouseCursor
