#pragma once

#include "Math/LinearColor.h"
#include "Rules/BwGameTypes.h"

// A trait's colour in the HUD's texts, bars and buttons.
FLinearColor BwTraitColour(EBwTrait Trait);
