/*
 * Checks the 32-bit hashes that GetTypeHash gives for numbers, enums and texts, and the helpers
 * that combine hashes or mix 64-bit values and pointers. The expected values are pinned, so a
 * change of formula fails here even if it hashes equally well.
 */
#include "Hash/TypeHash.h"
#include "Hash/Crc.h"
#include "Text/Name.h"
#include "Text/String.h"

#include <gtest/gtest.h>

TEST(TypeHashTest, HashCombineIsTheEnginesMix)
{
    struct FCase
    {
        uint32 A;
        uint32 C;
        uint32 Expected;
    };
    // Worked by hand from the nine subtract-and-shift steps.
    const FCase Cases[] = {
        {0u, 0u, 0xBD49D10Du},
        {0u, 0x1A9E5EEDu, 0xDBAF7A06u},
        {12345u, 1592594177u, 0xD567D924u},
        {0xFFFFFFFFu, 1u, 0x8B7E8277u},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(HashCombine(Case.A, Case.C), Case.Expected) << Case.A << ", " << Case.C;
    }
    static_assert(HashCombine(0u, 0u) == 0xBD49D10Du, "usable in constant expressions");
    // The mix isn't symmetric, so fields must be combined in the same order each time.
    EXPECT_NE(HashCombine(1u, 2u), HashCombine(2u, 1u));
}

TEST(TypeHashTest, ScalarsHashAsTheEngineDoes)
{
    EXPECT_EQ(GetTypeHash(int32(-1)), 0xFFFFFFFFu);
    EXPECT_EQ(GetTypeHash(uint8(200)), 200u);
    // 64-bit values: the low half plus 23 times the high half.
    EXPECT_EQ(GetTypeHash(int64(0x0000000500000007)), 7u + 5u * 23u);
    // The sum wraps in 32 bits: -1 - 23 is -24, or 0xFFFFFFE8.
    EXPECT_EQ(GetTypeHash(int64(-1)), 0xFFFFFFFFu + 0xFFFFFFFFu * 23u);
    // The low half is 0 and the high half 1, which leaves 0 + 1 * 23.
    EXPECT_EQ(GetTypeHash(uint64(1) << 32), 23u);
    // A float hashes as its bit pattern, not its value, and a double as the 64-bit integer with
    // the same bits.
    EXPECT_EQ(GetTypeHash(1.0f), 0x3F800000u);
    EXPECT_EQ(GetTypeHash(1.0), GetTypeHash(uint64(0x3FF0000000000000)));
    enum class ETypeHashTestKind : uint8
    {
        First,
        Second,
    };
    EXPECT_EQ(GetTypeHash(ETypeHashTestKind::Second), 1u);
}

TEST(TypeHashTest, MurmurFinaliserSpreadsBits)
{
    // Zero stays zero, since shifts, exclusive ors and multiplications can't set a bit in it.
    EXPECT_EQ(MurmurFinalize64(0), 0u);
    // MurmurHash3's fmix64 of 1, worked out from its two multipliers.
    EXPECT_EQ(MurmurFinalize64(1), 0xB456BCFC34C2CB2Cull);
    int32 Here = 0;
    int32 There = 0;
    EXPECT_NE(PointerHash(&Here), PointerHash(&There));
}

TEST(TypeHashTest, TextsHashIgnoringCase)
{
    EXPECT_EQ(GetTypeHash(FString("Answer")), FCrc::Strihash_DEPRECATED("Answer"));
    EXPECT_EQ(GetTypeHash(FString("answer")), GetTypeHash(FString("ANSWER")));
    EXPECT_EQ(GetTypeHash(FName("Wave_10")), GetTypeHash(FName("wave_10")));
    EXPECT_NE(GetTypeHash(FName("Wave_10")), GetTypeHash(FName("Wave_11")));
}
