#pragma once

#include "Math/Vector.h"
#include "UObject/ObjectMacros.h"

#include "NetSerialization.generated.h"

// Vectors that the net layer sends rounded: to whole units, or to a tenth of a unit. In memory they are plain
// vectors, so the sender keeps its exact values; only the wire form is rounded.
USTRUCT()
struct FVector_NetQuantize : public FVector
{
    GENERATED_BODY()

    FVector_NetQuantize() = default;
    FVector_NetQuantize(const FVector& InVector) : FVector(InVector) {}
    FVector_NetQuantize(const double InX, const double InY, const double InZ) : FVector(InX, InY, InZ) {}
};

USTRUCT()
struct FVector_NetQuantize10 : public FVector
{
    GENERATED_BODY()

    FVector_NetQuantize10() = default;
    FVector_NetQuantize10(const FVector& InVector) : FVector(InVector) {}
    FVector_NetQuantize10(const double InX, const double InY, const double InZ) : FVector(InX, InY, InZ) {}
};
