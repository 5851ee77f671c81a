#pragma once

#include "CoreTypes.h"

#include <array>

class FString;

// A 256-bit BLAKE3 digest.
struct FBlake3Hash
{
    static constexpr int32 Size = 32;

    std::array<uint8, Size> Bytes{};

    // 64 lower-case hexadecimal digits, high nibble first: the form file hashes and fingerprints are written in.
    FString ToString() const;

    friend bool operator==(const FBlake3Hash& A, const FBlake3Hash& B) { return A.Bytes == B.Bytes; }
    friend bool operator!=(const FBlake3Hash& A, const FBlake3Hash& B) { return A.Bytes != B.Bytes; }
};

// BLAKE3 in its plain hash mode with a 32-byte output, fed piece by piece: the digest of the pieces is the
// digest of their concatenation, however the input is cut.
class FBlake3
{
public:
    FBlake3();

    static FBlake3Hash HashBuffer(const void* Data, int64 Length);

    // A negative length feeds no bytes.
    void Update(const void* Data, int64 Length);
    // The digest of everything fed so far. The hasher is left as it was, so more input may follow.
    FBlake3Hash Finalize() const;
    void Reset();

    static constexpr int32 BlockLength = 64;
    static constexpr int32 ChunkLength = 1024;

private:
    void CompressFullBlock();
    void FinishChunk();
    void PushChunkChainingValue(const std::array<uint32, 8>& ChainingValue, uint64 TotalChunks);

    // The chunk being read: its chaining value, number, buffered block and how many blocks it has compressed.
    std::array<uint32, 8> ChunkChainingValue{};
    uint64 ChunkCounter = 0;
    std::array<uint8, BlockLength> Block{};
    int32 BlockFill = 0;
    int32 BlocksCompressed = 0;

    // Chaining values of complete subtrees waiting for their right-hand sibling; 54 levels cover 2^64 bytes.
    std::array<std::array<uint32, 8>, 54> Stack{};
    int32 StackDepth = 0;
};
