/*
 * Streams each maths or id type as its bare components through the scalar operators, so one chain
 * both saves and loads it, and its order is the stored layout.
 */
#include "Serialization/ArchiveCoreTypes.h"

#include "Math/Color.h"
#include "Math/IntPoint.h"
#include "Math/LinearColor.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "Misc/Guid.h"

FArchive& operator<<(FArchive& Ar, FVector& Value)
{
    return Ar << Value.X << Value.Y << Value.Z;
}

FArchive& operator<<(FArchive& Ar, FVector2D& Value)
{
    return Ar << Value.X << Value.Y;
}

FArchive& operator<<(FArchive& Ar, FRotator& Value)
{
    return Ar << Value.Pitch << Value.Yaw << Value.Roll;
}

FArchive& operator<<(FArchive& Ar, FLinearColor& Value)
{
    return Ar << Value.R << Value.G << Value.B << Value.A;
}

FArchive& operator<<(FArchive& Ar, FColor& Value)
{
    // Blue goes first: R=1, G=2, B=3, A=4 is stored as 03 02 01 04. Reordering the chain would
    // swap channels in colours already saved.
    return Ar << Value.B << Value.G << Value.R << Value.A;
}

FArchive& operator<<(FArchive& Ar, FIntPoint& Value)
{
    return Ar << Value.X << Value.Y;
}

FArchive& operator<<(FArchive& Ar, FGuid& Value)
{
    return Ar << Value.A << Value.B << Value.C << Value.D;
}
