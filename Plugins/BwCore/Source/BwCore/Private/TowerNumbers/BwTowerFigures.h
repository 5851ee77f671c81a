#pragma once

#include "Containers/Containers.h"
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

// One tower under the cursor: its number, how far the cursor is from it and how big it is on screen.
struct FBwPickCandidate
{
    int32 Tower = 0;
    float Distance = 0.0f;
    float Size = 0.0f;
};

// The towers a click on one spot walks through: First (the tower a plain click took) when it is a candidate, then
// the others nearest first, of two as near the smaller, of two alike the lower number; a repeat stands once.
TArray<int32> BwTowerPickStack(const TArray<FBwPickCandidate>& Candidates, int32 First);
// The tower the next click on the spot takes: the one after Current, the last wrapping to the first; the first
// when Current isn't in the stack; -1 for an empty stack.
int32 BwNextInPickStack(const TArray<int32>& Stack, int32 Current);
