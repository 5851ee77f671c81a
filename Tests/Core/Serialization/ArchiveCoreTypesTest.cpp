/*
 * Pins the stored bytes of the maths, colour and identifier types. The helper saves a value and
 * compares it with hand-written bytes, then loads those same bytes, so a mistake shared by saving
 * and loading cannot cancel out. The array test checks a stored count against the bytes that
 * follow it.
 */
#include "Serialization/ArchiveCoreTypes.h"

#include "ArchiveTestBytes.h"
#include "Math/Color.h"
#include "Math/IntPoint.h"
#include "Math/LinearColor.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "Misc/Guid.h"

#include <gtest/gtest.h>

using BwArchiveTest::Concat;
using BwArchiveTest::LoadBytes;
using BwArchiveTest::SaveBytes;

namespace BwArchiveCoreTypesTestPrivate
{
template <class T>
void ExpectStoredAs(T Value, const TArray<uint8>& Expected)
{
    EXPECT_EQ(SaveBytes(Value), Expected);
    T Loaded;
    EXPECT_TRUE(LoadBytes(Expected, Loaded));
    EXPECT_TRUE(Loaded == Value);
}
} // namespace BwArchiveCoreTypesTestPrivate

using BwArchiveCoreTypesTestPrivate::ExpectStoredAs;

TEST(ArchiveCoreTypesTest, ComponentsInOrder)
{
    const TArray<uint8> OnePointFive{0, 0, 0, 0, 0, 0, 0xF8, 0x3F};
    const TArray<uint8> MinusTwoPointFive{0, 0, 0, 0, 0, 0, 0x04, 0xC0};
    const TArray<uint8> ThreePointFive{0, 0, 0, 0, 0, 0, 0x0C, 0x40};
    ExpectStoredAs(FVector(1.5, -2.5, 3.5), Concat({OnePointFive, MinusTwoPointFive, ThreePointFive}));
    ExpectStoredAs(FVector2D(1.5, -2.5), Concat({OnePointFive, MinusTwoPointFive}));
    ExpectStoredAs(FRotator(1.5, -2.5, 3.5), Concat({OnePointFive, MinusTwoPointFive, ThreePointFive}));
    ExpectStoredAs(FLinearColor(1.5f, -2.5f, 0.f, 1.f),
                   {0, 0, 0xC0, 0x3F, 0, 0, 0x20, 0xC0, 0, 0, 0, 0, 0, 0, 0x80, 0x3F});
    // The first and third arguments change places in the stored bytes, so 1, 2, 3, 4 goes out as
    // 3, 2, 1, 4.
    ExpectStoredAs(FColor(1, 2, 3, 4), {3, 2, 1, 4});
    ExpectStoredAs(FIntPoint(-1, 2), {0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0});
    ExpectStoredAs(FGuid(1, 2, 3, 0xA0B0C0D0), {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0xD0, 0xC0, 0xB0, 0xA0});
}

TEST(ArchiveCoreTypesTest, ArraysOfVectorsAreBoundedByTheirWidth)
{
    TArray<FVector> Vectors{FVector(1.0, 2.0, 3.0)};
    TArray<uint8> Stored{2, 0, 0, 0};
    // A vector takes three doubles, 24 bytes, so these zeros hold one vector and not the two
    // counted; the load is refused and the old vector stays.
    Stored.resize(4 + 24, 0);
    EXPECT_FALSE(LoadBytes(Stored, Vectors));
    EXPECT_EQ(Vectors.size(), 1u);

    Stored[0] = 1;
    EXPECT_TRUE(LoadBytes(Stored, Vectors));
    EXPECT_EQ(Vectors, (TArray<FVector>{FVector::ZeroVector}));
}
