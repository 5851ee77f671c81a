#pragma once

#include "Math/Vector.h"

class UObject;

// How deep the point lies under the active theme's water: 0 without a world, without theme water or above the
// surface.
float BwWaterDepthAt(const UObject* WorldContextObject, const FVector& Point);
