#pragma once

#include "UObject/ScriptStruct.h"

// The engine's core structures, reflected by hand with the engine's field names in package
// "/Script/CoreUObject" ("/Script/CoreUObject.Vector"). Each field is editable and saved, as the engine's are.
struct FVector;
struct FVector2D;
struct FRotator;
struct FQuat;
struct FTransform;
struct FLinearColor;
struct FColor;
struct FIntPoint;
struct FBox;
struct FBox2D;
struct FGuid;
struct FDateTime;
struct FTimespan;

#define BW_DECLARE_BASE_STRUCTURE(Type)                                                                                \
    template <>                                                                                                        \
    struct TBaseStructure<Type>                                                                                        \
    {                                                                                                                  \
        static constexpr bool bAvailable = true;                                                                       \
        static UScriptStruct* Get();                                                                                   \
    };

// X, Y, Z
BW_DECLARE_BASE_STRUCTURE(FVector)
// X, Y
BW_DECLARE_BASE_STRUCTURE(FVector2D)
// Pitch, Yaw, Roll
BW_DECLARE_BASE_STRUCTURE(FRotator)
// X, Y, Z, W
BW_DECLARE_BASE_STRUCTURE(FQuat)
// Rotation, Translation, Scale3D
BW_DECLARE_BASE_STRUCTURE(FTransform)
// R, G, B, A (floats)
BW_DECLARE_BASE_STRUCTURE(FLinearColor)
// B, G, R, A (bytes, in the order they lie in memory)
BW_DECLARE_BASE_STRUCTURE(FColor)
// X, Y
BW_DECLARE_BASE_STRUCTURE(FIntPoint)
// Min, Max, IsValid
BW_DECLARE_BASE_STRUCTURE(FBox)
// Min, Max, bIsValid
BW_DECLARE_BASE_STRUCTURE(FBox2D)
// A, B, C, D
BW_DECLARE_BASE_STRUCTURE(FGuid)
// Ticks
BW_DECLARE_BASE_STRUCTURE(FDateTime)
// Ticks
BW_DECLARE_BASE_STRUCTURE(FTimespan)

#undef BW_DECLARE_BASE_STRUCTURE
