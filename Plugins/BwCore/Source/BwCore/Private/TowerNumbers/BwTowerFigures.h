#pragma once

#include "CoreTypes.h"

struct FBwTowerStats;
struct FVector2D;

// The weight of the extra enemies one attack reaches: the sum of 1 / sqrt(k) for k = 2 .. Count; 0 below 2.
float BwExtraTargetShare(int32 Count);

// Seconds an eater takes to chew through that much health at a rate; the largest float when it can't.
float BwSecondsToEat(float Health, const FBwTowerStats& Stats, float Rate);

// Two points (x, y) lie within 6 units of each other.
bool BwIsSameSpot(const FVector2D& A, const FVector2D& B);
// Whether a screen point lies on a tower whose screen box has those corners: inside the ellipse inscribed in the
// box with each half-axis widened by the margin (the box's corners are empty air).
bool BwPointInPickBox(const FVector2D& Point, const FVector2D& Min, const FVector2D& Max, float Margin);
