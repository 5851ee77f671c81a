#pragma once

#include "Input/InputCoreTypes.h"

#include <SDL2/SDL_keycode.h>

// The engine's key for an SDL key or mouse button; EKeys::Invalid for one the engine doesn't name. Letters and
// digits follow the keyboard's layout, as the engine's keys do.
FKey BwKeyFromSdlKeycode(SDL_Keycode Keycode);
FKey BwKeyFromSdlMouseButton(uint8 Button);
