#pragma once

#include "Math/MathFwd.h"
#include "Serialization/Archive.h"

struct FGuid;

// The stored forms of the maths and id types, component by component in the order listed:
// FVector X, Y, Z and FVector2D X, Y as doubles; FRotator Pitch, Yaw, Roll as doubles; FLinearColor R, G, B, A
// as floats; FColor as the bytes B, G, R, A; FIntPoint X, Y as int32; FGuid A, B, C, D as uint32.
FArchive& operator<<(FArchive& Ar, FVector& Value);
FArchive& operator<<(FArchive& Ar, FVector2D& Value);
FArchive& operator<<(FArchive& Ar, FRotator& Value);
FArchive& operator<<(FArchive& Ar, FLinearColor& Value);
FArchive& operator<<(FArchive& Ar, FColor& Value);
FArchive& operator<<(FArchive& Ar, FIntPoint& Value);
FArchive& operator<<(FArchive& Ar, FGuid& Value);

template <>
inline constexpr int64 ArchiveMinBytes<FVector> = 24;
template <>
inline constexpr int64 ArchiveMinBytes<FVector2D> = 16;
template <>
inline constexpr int64 ArchiveMinBytes<FRotator> = 24;
template <>
inline constexpr int64 ArchiveMinBytes<FLinearColor> = 16;
template <>
inline constexpr int64 ArchiveMinBytes<FColor> = 4;
template <>
inline constexpr int64 ArchiveMinBytes<FIntPoint> = 8;
template <>
inline constexpr int64 ArchiveMinBytes<FGuid> = 16;
