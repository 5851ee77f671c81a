/*
 * Checks how a single JSON value converts to C++ types, with no parsing or writing of documents:
 * values are constructed directly by kind and then read. The TryGet forms tell by their result
 * whether the conversion works, while the As forms give an empty value when the kind doesn't fit.
 * Integer reads get the closest look, as they round first and then have to fit the target type.
 */
#include "Json/JsonValue.h"

#include "Json/JsonObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(JsonValueTest, IntegerReadsRoundHalfAwayFromZeroWithinTheType)
{
    // Each flag says whether the read into that type should succeed. The number beside a false
    // flag is only a filler and isn't compared.
    struct FCase
    {
        double Number;
        bool bInt32;
        int32 Int32;
        bool bUInt32;
        uint32 UInt32;
        bool bInt64;
        int64 Int64;
    };
    // The range applies to the rounded number: 2147483647.5 becomes 2147483648, too big for int32
    // but fine for uint32, and -0.4 becomes 0, which even the unsigned type takes. 2^63 is one
    // past the int64 maximum, while -2^63 is exactly its minimum.
    const FCase Cases[] = {
        {2.5, true, 3, true, 3u, true, 3},
        {-2.5, true, -3, false, 0u, true, -3},
        {2.4999, true, 2, true, 2u, true, 2},
        {-0.4, true, 0, true, 0u, true, 0},
        {2147483647.0, true, 2147483647, true, 2147483647u, true, 2147483647},
        {2147483647.5, false, 0, true, 2147483648u, true, 2147483648},
        {-2147483648.0, true, -2147483647 - 1, false, 0u, true, -2147483648LL},
        {4294967295.0, false, 0, true, 4294967295u, true, 4294967295LL},
        {4294967296.0, false, 0, false, 0u, true, 4294967296LL},
        {9223372036854775808.0, false, 0, false, 0u, false, 0},
        {-9223372036854775808.0, false, 0, false, 0u, true, std::numeric_limits<int64>::min()},
        {std::nan(""), false, 0, false, 0u, false, 0},
    };
    for (const FCase& Case : Cases)
    {
        const FJsonValueNumber Value(Case.Number);
        int32 Int32 = 0;
        uint32 UInt32 = 0;
        int64 Int64 = 0;
        EXPECT_EQ(Value.TryGetNumber(Int32), Case.bInt32) << Case.Number;
        EXPECT_EQ(Value.TryGetNumber(UInt32), Case.bUInt32) << Case.Number;
        EXPECT_EQ(Value.TryGetNumber(Int64), Case.bInt64) << Case.Number;
        if (Case.bInt32)
        {
            EXPECT_EQ(Int32, Case.Int32) << Case.Number;
        }
        if (Case.bUInt32)
        {
            EXPECT_EQ(UInt32, Case.UInt32) << Case.Number;
        }
        if (Case.bInt64)
        {
            EXPECT_EQ(Int64, Case.Int64) << Case.Number;
        }
    }
    uint8 Byte = 0;
    // 255.4 rounds down to 255 and fits, while 255.5 rounds up to 256 and doesn't.
    EXPECT_TRUE(FJsonValueNumber(255.4).TryGetNumber(Byte));
    EXPECT_EQ(Byte, 255);
    EXPECT_FALSE(FJsonValueNumber(255.5).TryGetNumber(Byte));
    uint64 Big = 0;
    // This is 2^64 - 2048, the largest double below 2^64. The next double is 2^64 itself, which
    // must be refused.
    EXPECT_TRUE(FJsonValueNumber(18446744073709549568.0).TryGetNumber(Big));
    EXPECT_EQ(Big, 18446744073709549568ull);
    EXPECT_FALSE(FJsonValueNumber(18446744073709551616.0).TryGetNumber(Big));
}

TEST(JsonValueTest, KindsConvertAsTheEngineDoes)
{
    FString Text;
    double Number = 0.0;
    bool bFlag = false;
    EXPECT_TRUE(FJsonValueNumber(3.0).TryGetString(Text));
    EXPECT_STREQ(*Text, "3");
    EXPECT_TRUE(FJsonValueNumber(0.25).TryGetString(Text));
    EXPECT_STREQ(*Text, "0.25");
    EXPECT_TRUE(FJsonValueBoolean(true).TryGetString(Text));
    EXPECT_STREQ(*Text, "true");
    EXPECT_TRUE(FJsonValueString("-12.5").TryGetNumber(Number));
    EXPECT_EQ(Number, -12.5);
    EXPECT_TRUE(FJsonValueString("+7").TryGetNumber(Number));
    EXPECT_EQ(Number, 7.0);
    int32 Whole = 0;
    // Text is read as a number first and then rounded like one, so "41.5" gives 42.
    EXPECT_TRUE(FJsonValueString("41.5").TryGetNumber(Whole));
    EXPECT_EQ(Whole, 42);

    // The whole text has to be a number; a leading number with words after it isn't enough.
    EXPECT_FALSE(FJsonValueString("12 apples").TryGetNumber(Number));
    EXPECT_FALSE(FJsonValueString("").TryGetNumber(Number));
    // Booleans turn into text, but neither text nor numbers turn into booleans.
    EXPECT_FALSE(FJsonValueString("true").TryGetBool(bFlag));
    EXPECT_FALSE(FJsonValueNumber(1.0).TryGetBool(bFlag));
    EXPECT_FALSE(FJsonValueNull().TryGetString(Text));
    const TArray<TSharedPtr<FJsonValue>>* Array = nullptr;
    // Text that looks like an array isn't parsed into one.
    EXPECT_FALSE(FJsonValueString("[]").TryGetArray(Array));
    const TSharedPtr<FJsonObject>* Object = nullptr;
    EXPECT_FALSE(FJsonValueArray({}).TryGetObject(Object));
}

TEST(JsonValueTest, WrongKindReadsGiveEmptyValues)
{
    const FJsonValueNull Null;
    EXPECT_TRUE(Null.IsNull());
    EXPECT_EQ(Null.AsNumber(), 0.0);
    EXPECT_TRUE(Null.AsString().IsEmpty());
    EXPECT_FALSE(FJsonValueString("yes").AsBool());
    EXPECT_TRUE(FJsonValueNumber(1.0).AsArray().empty());
    EXPECT_FALSE(FJsonValueBoolean(true).AsObject());

    const TSharedPtr<FJsonObject> Inner = MakeShared<FJsonObject>();
    const FJsonValueObject ObjectValue(Inner);
    EXPECT_EQ(ObjectValue.AsObject(), Inner);
    EXPECT_EQ(ObjectValue.Type, EJson::Object);
    EXPECT_STREQ(GetJsonTypeName(ObjectValue.Type), "Object");
}
