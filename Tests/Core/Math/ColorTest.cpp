/*
 * Checks FColor's byte order, text forms and plain scaling to floats.
 */
#include "Math/Color.h"

#include "Math/LinearColor.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(ColorTest, BytesSitInMemoryAsBlueGreenRedAlpha)
{
    // Arguments come as red, green, blue, alpha, though memory holds blue first.
    const FColor Color(0x11, 0x22, 0x33, 0x44);
    uint8 Bytes[4] = {};
    static_assert(sizeof(FColor) == 4);
    std::memcpy(Bytes, &Color, sizeof(Bytes));
    EXPECT_EQ(Bytes[0], 0x33);
    EXPECT_EQ(Bytes[1], 0x22);
    EXPECT_EQ(Bytes[2], 0x11);
    EXPECT_EQ(Bytes[3], 0x44);
    EXPECT_EQ(Color.ToPackedARGB(), 0x44112233u);
    EXPECT_EQ(FColor(0x44112233u), Color);
}

TEST(ColorTest, TextForms)
{
    EXPECT_STREQ(*FColor(255, 128, 0, 192).ToString(), "(R=255,G=128,B=0,A=192)");
    // Hex text ends with alpha, while the packed number starts with it.
    EXPECT_STREQ(*FColor(255, 128, 10, 192).ToHex(), "FF800AC0");
    EXPECT_EQ(FColor(1, 2, 3).A, 255);
}

TEST(ColorTest, ReinterpretAsLinearSkipsTheSRGBCurve)
{
    // Each byte is divided by 255: 51 gives 0.2.
    EXPECT_TRUE(FColor(255, 51, 0, 102).ReinterpretAsLinear().Equals(FLinearColor(1.f, 0.2f, 0.f, 0.4f), 1e-7f));
}
