/*
 * Checks FBlake3 against pinned digests. One table of lengths and digests, with input made by
 * MakeInput, serves the one-shot HashBuffer, the Update and Finalize path in pieces of many sizes,
 * and the test that goes on after Finalize. That last test picks its rows by index, so the order
 * of the table matters.
 */
#include "Hash/Blake3.h"
#include "Text/String.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace Blake3TestPrivate
{
// The input of BLAKE3's own test vectors: byte i is i mod 251.
TArray<uint8> MakeInput(int32 Length)
{
    TArray<uint8> Bytes(static_cast<size_t>(Length));
    for (int32 Index = 0; Index < Length; ++Index)
    {
        // Index 250 gives 250 and index 251 starts again at 0. As 251 shares no factor with 64 or
        // 1024, neighbouring blocks and chunks differ, and a mix-up of their order changes the
        // digest.
        Bytes[static_cast<size_t>(Index)] = static_cast<uint8>(Index % 251);
    }
    return Bytes;
}

struct FBlake3Vector
{
    // In bytes, and never negative, since MakeInput casts it to size_t.
    int32 Length;
    const char* Expected;
};

// From the b3sum command; lengths on both sides of the block (64) and chunk (1024) edges, and inputs of many
// chunks whose trees are unbalanced.
const FBlake3Vector Vectors[] = {
    {0, "af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262"},
    {1, "2d3adedff11b61f14c886e35afa036736dcd87a74d27b5c1510225d0f592e213"},
    {64, "4eed7141ea4a5cd4b788606bd23f46e212af9cacebacdc7d1f4c6dc7f2511b98"},
    {65, "de1e5fa0be70df6d2be8fffd0e99ceaa8eb6e8c93a63f2d8d1c30ecb6b263dee"},
    {1023, "10108970eeda3eb932baac1428c7a2163b0e924c9a9e25b35bba72b28f70bd11"},
    {1024, "42214739f095a406f3fc83deb889744ac00df831c10daa55189b5d121c855af7"},
    {1025, "d00278ae47eb27b34faecf67b4fe263f82d5412916c1ffd97c8cb7fb814b8444"},
    {2048, "e776b6028c7cd22a4d0ba182a8bf62205d2ef576467e838ed6f2529b85fba24a"},
    {2049, "5f4d72f40d7a5f82b15ca2b2e44b1de3c2ef86c426c95c1af0b6879522563030"},
    {3073, "7124b49501012f81cc7f11ca069ec9226cecb8a2c850cfe644e327d22d3e1cd3"},
    {8192, "aae792484c8efe4f19e2ca7d371d8c467ffb10748d8a5a1ae579948f718a2a63"},
    {31745, "5c80ce0c3bbe9a6f432a1c6c2ccbde45923d23249386988a30f512d23919eb98"},
    {102407, "d5c716bfb4648d197ebab9456544537953de7d053547d8a0eff2f637844a0dcb"},
};
} // namespace Blake3TestPrivate

TEST(Blake3Test, HashBufferMatchesB3sum)
{
    for (const Blake3TestPrivate::FBlake3Vector& Vector : Blake3TestPrivate::Vectors)
    {
        const TArray<uint8> Input = Blake3TestPrivate::MakeInput(Vector.Length);
        EXPECT_EQ(FBlake3::HashBuffer(Input.data(), Vector.Length).ToString(), FString(Vector.Expected))
            << Vector.Length << " bytes";
    }
    EXPECT_EQ(FBlake3::HashBuffer("abc", 3).ToString(),
              FString("6437b3ac38465133ffb63b75273a8db548c558465d79db03fd359c6cd5bd9d85"));
}

TEST(Blake3Test, PiecesHashAsTheirConcatenation)
{
    // Cut sizes that straddle block and chunk edges in different places.
    const int32 PieceSizes[] = {1, 63, 64, 65, 1000, 1024, 1025, 4096, 7};
    for (const Blake3TestPrivate::FBlake3Vector& Vector : Blake3TestPrivate::Vectors)
    {
        const TArray<uint8> Input = Blake3TestPrivate::MakeInput(Vector.Length);
        for (const int32 PieceSize : PieceSizes)
        {
            FBlake3 Hasher;
            // For the empty row this loop doesn't run, so a hasher that was never updated must
            // give the digest of nothing.
            for (int32 Offset = 0; Offset < Vector.Length; Offset += PieceSize)
            {
                // The last piece is cut to what is left: 65 bytes in pieces of 64 go in as 64 and
                // then 1.
                Hasher.Update(Input.data() + Offset, std::min(PieceSize, Vector.Length - Offset));
            }
            EXPECT_EQ(Hasher.Finalize().ToString(), FString(Vector.Expected))
                << Vector.Length << " bytes in pieces of " << PieceSize;
        }
    }
}

TEST(Blake3Test, FinalizeLeavesTheHasherGoing)
{
    const TArray<uint8> Input = Blake3TestPrivate::MakeInput(2049);
    FBlake3 Hasher;
    Hasher.Update(Input.data(), 1024);
    // Row 5 is the 1024-byte digest. A row added to the table above the ones used here would shift
    // these indexes.
    EXPECT_EQ(Hasher.Finalize().ToString(), FString(Blake3TestPrivate::Vectors[5].Expected));
    Hasher.Update(Input.data() + 1024, 1025);
    // Row 8 is 2049 bytes, 1024 + 1025, and matches only if the first Finalize left the running
    // state as it was.
    EXPECT_EQ(Hasher.Finalize().ToString(), FString(Blake3TestPrivate::Vectors[8].Expected));

    Hasher.Update(nullptr, 10);
    Hasher.Update(Input.data(), -3);
    // A null pointer or a negative length adds nothing, so the digest is still row 8's.
    EXPECT_EQ(Hasher.Finalize().ToString(), FString(Blake3TestPrivate::Vectors[8].Expected));

    Hasher.Reset();
    // Row 0 is the empty input: Reset must drop all 2049 bytes.
    EXPECT_EQ(Hasher.Finalize().ToString(), FString(Blake3TestPrivate::Vectors[0].Expected));
    EXPECT_EQ(FBlake3::HashBuffer("abc", 3), FBlake3::HashBuffer("abc", 3));
    EXPECT_NE(FBlake3::HashBuffer("abc", 3), FBlake3::HashBuffer("abd", 3));
}
