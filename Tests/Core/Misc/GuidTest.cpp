/*
 * Checks FGuid's two text forms, strict parsing, generation, ordering and hashing. A GUID is four
 * unsigned 32-bit parts, and Sample is the shared value that the text forms are compared with.
 * Parsing reports success through its return value and writes the GUID to an output argument.
 */
#include "Misc/Guid.h"
#include "Containers/Containers.h"
#include "Text/String.h"

#include <gtest/gtest.h>

namespace GuidTestPrivate
{
// Two parts start with a zero digit, so text that dropped leading zeros would be too short.
constexpr FGuid Sample(0x01234567u, 0x89ABCDEFu, 0x0BADF00Du, 0xDEADBEEFu);
} // namespace GuidTestPrivate

TEST(GuidTest, TextFormsAreTheEngines)
{
    EXPECT_STREQ(*GuidTestPrivate::Sample.ToString(), "0123456789ABCDEF0BADF00DDEADBEEF");
    // The hyphens do not follow the four parts: the second is split 89AB-CDEF, and the third is
    // split so that F00D joins the last group.
    EXPECT_STREQ(*GuidTestPrivate::Sample.ToString(EGuidFormats::DigitsWithHyphens),
                 "01234567-89AB-CDEF-0BAD-F00DDEADBEEF");
    EXPECT_STREQ(*FGuid().ToString(), "00000000000000000000000000000000");
}

TEST(GuidTest, ParseReadsBothFormsInEitherCase)
{
    const char* Texts[] = {
        "0123456789ABCDEF0BADF00DDEADBEEF",
        "0123456789abcdef0badf00ddeadbeef",
        "01234567-89AB-CDEF-0BAD-F00DDEADBEEF",
        "01234567-89ab-cdef-0bad-f00ddeadbeef",
    };
    for (const char* Text : Texts)
    {
        FGuid Guid;
        EXPECT_TRUE(FGuid::Parse(Text, Guid)) << Text;
        EXPECT_EQ(Guid, GuidTestPrivate::Sample) << Text;
    }
    FGuid Exact;
    EXPECT_TRUE(FGuid::ParseExact("01234567-89AB-CDEF-0BAD-F00DDEADBEEF", EGuidFormats::DigitsWithHyphens, Exact));
    EXPECT_EQ(Exact, GuidTestPrivate::Sample);
    // ParseExact accepts only the form it is asked for, even when the digits are otherwise valid.
    EXPECT_FALSE(FGuid::ParseExact("0123456789ABCDEF0BADF00DDEADBEEF", EGuidFormats::DigitsWithHyphens, Exact));
    EXPECT_FALSE(FGuid::ParseExact("01234567-89AB-CDEF-0BAD-F00DDEADBEEF", EGuidFormats::Digits, Exact));
}

TEST(GuidTest, ParseRefusesAnythingElse)
{
    // The near misses include 31 and 33 digits, a G, a space that keeps the length at 32, a plus
    // sign that a lenient number parser would accept, and a hyphen one place too late.
    const char* Texts[] = {
        "",
        "0123456789ABCDEF0BADF00DDEADBEE",
        "0123456789ABCDEF0BADF00DDEADBEEF0",
        "0123456789ABCDEF0BADF00DDEADBEEG",
        "0123456789ABCDEF0BADF00D DEADBEE",
        "+1234567-89AB-CDEF-0BAD-F00DDEADBEEF",
        "01234567-89AB-CDEF-0BADF-00DDEADBEEF",
        "01234567_89AB_CDEF_0BAD_F00DDEADBEEF",
        "{01234567-89AB-CDEF-0BAD-F00DDEADBEEF}",
    };
    for (const char* Text : Texts)
    {
        // Starts out valid, so a Parse that merely returned false without clearing the output
        // would be caught.
        FGuid Guid = GuidTestPrivate::Sample;
        EXPECT_FALSE(FGuid::Parse(Text, Guid)) << Text;
        EXPECT_FALSE(Guid.IsValid()) << "a refused text leaves the invalid GUID: " << Text;
    }
}

TEST(GuidTest, NewGuidsAreValidAndDistinct)
{
    TSet<FGuid> Seen;
    for (int32 Index = 0; Index < 200; ++Index)
    {
        const FGuid Guid = FGuid::NewGuid();
        EXPECT_TRUE(Guid.IsValid());
        Seen.insert(Guid);
    }
    // A set keeps one copy of equal entries, so 200 entries mean no GUID came up twice.
    EXPECT_EQ(Seen.size(), 200u);

    FGuid Guid = FGuid::NewGuid();
    FGuid Copy;
    ASSERT_TRUE(FGuid::Parse(Guid.ToString(), Copy));
    EXPECT_EQ(Copy, Guid);
    // Equal GUIDs must hash alike, or hashed containers would not find them.
    EXPECT_EQ(GetTypeHash(Copy), GetTypeHash(Guid));
    Guid.Invalidate();
    EXPECT_FALSE(Guid.IsValid());
}

TEST(GuidTest, GuidsOrderPartByPart)
{
    // The first differing part decides, so the large second part on the left does not matter.
    EXPECT_LT(FGuid(1, 0xFFFFFFFF, 0, 0), FGuid(2, 0, 0, 0));
    EXPECT_LT(FGuid(1, 2, 3, 4), FGuid(1, 2, 3, 5));
    // Ordered containers need a strict order, in which no value is less than itself.
    EXPECT_FALSE(FGuid(1, 2, 3, 4) < FGuid(1, 2, 3, 4));
    // The same parts in reverse order; a hash that simply combined them with XOR would give the
    // same result for both.
    EXPECT_NE(GetTypeHash(FGuid(1, 2, 3, 4)), GetTypeHash(FGuid(4, 3, 2, 1)));
}
