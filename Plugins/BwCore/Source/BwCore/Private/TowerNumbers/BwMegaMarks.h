#pragma once

#include "CoreTypes.h"
#include "Text/String.h"

#include <array>
#include <string_view>

// The 36 shapes that tell ever bigger mega towers apart once letters and hex numbers run out, in order. None is a
// letter, a digit or a space, and none comes twice.
const std::array<std::string_view, 36>& BwMegaShapes();

// The mark at a place of the mega sequence, from 0: "A" to "Z", then "0x0" to "0xFF", then shapes, pairs of shapes
// (the first changing slowest), triples and so on. Empty for a negative place.
FString BwMegaSequenceMark(int64 Position);
