#pragma once

// Forward declarations of the maths types, for headers that only pass them by reference.
struct FVector;
struct FVector2D;
struct FRotator;
struct FQuat;
struct FTransform;
struct FBox;
struct FBox2D;
struct FIntPoint;
struct FLinearColor;
struct FColor;
