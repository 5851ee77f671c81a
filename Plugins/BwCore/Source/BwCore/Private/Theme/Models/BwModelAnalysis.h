#pragma once

#include "CoreTypes.h"
#include "Math/Vector.h"

struct FBwReadModel;

// Measures of a model made for a theme, which comes with its own idea of up and scale: its box, the tilt at which
// it stands on its widest flat base, and the height at which a hat sits on it. All on the positions and triangles
// of every primitive together, in 32-bit floats; no state, any thread.

// The box of all positions; false (the outputs untouched) for a model without a vertex.
bool BwModelBounds(const FBwReadModel& Model, FVector& OutMin, FVector& OutMax);
// The direction that should become up: (0, 0, 1) unless a base tilted by at least a degree (at most 25 about each
// horizontal axis) is clearly wider, searched coarse to fine.
FVector BwFindModelUp(const FBwReadModel& Model);
// Turns every position and normal so that Up becomes +Z (nothing for a zero or already vertical Up).
void BwStandModelUp(FBwReadModel& Model, const FVector& Up);
// Where a hat sits, as a share of the model's height from its bottom, 0.15 to 1: the height under most of a disc
// at the middle of the model's top view, ignoring a thin spire; 1 for a model with nothing near its middle.
float BwModelHatHeight(const FBwReadModel& Model);
// The area, seen along the direction, of the triangles within the tolerance of the model's lowest plane across it.
float BwReadModelBaseArea(const FBwReadModel& Model, const FVector& Direction, float Tolerance);
