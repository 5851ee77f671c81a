/*
 * Hashes a byte stream with BLAKE3, one 64-byte block at a time. Update gathers input into a
 * block; full blocks are chained into the chaining value of a 1024-byte chunk, and finished chunks
 * are merged into a binary tree whose open left subtrees wait on a stack. The newest block is held
 * back until more input arrives, because the last block and the topmost node are compressed with
 * flags that the others don't carry. Finalize therefore works on local values, from the held block
 * up through the stack, and leaves the hasher unchanged.
 */
#include "Hash/Blake3.h"

#include "Hash/HexText.h"
#include "Text/String.h"

#include <algorithm>
#include <cstring>

namespace BwBlake3Private
{
using FWords8 = std::array<uint32, 8>;
using FWords16 = std::array<uint32, 16>;

// The same eight words as SHA-256's initial state. They start each chunk's chaining value, stand
// in for the key in each parent node, and fill the third row of the compression state.
constexpr FWords8 InitialValue = {0x6A09E667u, 0xBB67AE85u, 0x3C6EF372u, 0xA54FF53Au,
                                  0x510E527Fu, 0x9B05688Cu, 0x1F83D9ABu, 0x5BE0CD19u};
// Read as "take from": word 0 of the next round is word 2 of this one, word 1 is word 6, and so
// on.
constexpr uint8 MessagePermutation[16] = {2, 6, 3, 10, 7, 0, 4, 13, 1, 11, 12, 5, 9, 14, 15, 8};

// These bits enter the compression state, so that the same 64 bytes give different results as part
// of a chunk, as a parent node or as the root.
constexpr uint32 FlagChunkStart = 1u << 0;
constexpr uint32 FlagChunkEnd = 1u << 1;
constexpr uint32 FlagParent = 1u << 2;
constexpr uint32 FlagRoot = 1u << 3;

// Shift must be from 1 to 31: at 0 the left shift would be by 32, which is undefined for a 32-bit
// value. Mix uses 16, 12, 8 and 7.
constexpr uint32 RotateRight(uint32 Value, int32 Shift)
{
    return (Value >> Shift) | (Value << (32 - Shift));
}

// The quarter-round G on four words of the state with two message words.
void Mix(FWords16& State, int32 A, int32 B, int32 C, int32 D, uint32 X, uint32 Y)
{
    // The sums are meant to wrap modulo 2^32, and each line reads what the line before it wrote,
    // so the order is fixed.
    State[A] = State[A] + State[B] + X;
    State[D] = RotateRight(State[D] ^ State[A], 16);
    State[C] = State[C] + State[D];
    State[B] = RotateRight(State[B] ^ State[C], 12);
    State[A] = State[A] + State[B] + Y;
    State[D] = RotateRight(State[D] ^ State[A], 8);
    State[C] = State[C] + State[D];
    State[B] = RotateRight(State[B] ^ State[C], 7);
}

// Treats the state as a 4 by 4 matrix, mixing its four columns and then its four diagonals, so a
// change in one column reaches the others. Each message word is used once.
void Round(FWords16& State, const FWords16& Message)
{
    Mix(State, 0, 4, 8, 12, Message[0], Message[1]);
    Mix(State, 1, 5, 9, 13, Message[2], Message[3]);
    Mix(State, 2, 6, 10, 14, Message[4], Message[5]);
    Mix(State, 3, 7, 11, 15, Message[6], Message[7]);
    Mix(State, 0, 5, 10, 15, Message[8], Message[9]);
    Mix(State, 1, 6, 11, 12, Message[10], Message[11]);
    Mix(State, 2, 7, 8, 13, Message[12], Message[13]);
    Mix(State, 3, 4, 9, 14, Message[14], Message[15]);
}

// BlockLength is the number of input bytes in the block, not counting its zero padding. It goes
// into the state, so a short block and the same block with real trailing zeros hash differently.
FWords16 Compress(const FWords8& ChainingValue, const FWords16& BlockWords, uint64 Counter, uint32 BlockLength,
                  uint32 Flags)
{
    FWords16 State = {ChainingValue[0],
                      ChainingValue[1],
                      ChainingValue[2],
                      ChainingValue[3],
                      ChainingValue[4],
                      ChainingValue[5],
                      ChainingValue[6],
                      ChainingValue[7],
                      InitialValue[0],
                      InitialValue[1],
                      InitialValue[2],
                      InitialValue[3],
                      static_cast<uint32>(Counter),
                      static_cast<uint32>(Counter >> 32),
                      BlockLength,
                      Flags};
    FWords16 Message = BlockWords;
    for (int32 RoundIndex = 0; RoundIndex < 7; ++RoundIndex)
    {
        Round(State, Message);
        // There are seven rounds but six permutations: nothing reads the message after the last
        // round.
        if (RoundIndex < 6)
        {
            FWords16 Permuted;
            for (int32 Index = 0; Index < 16; ++Index)
            {
                Permuted[Index] = Message[MessagePermutation[Index]];
            }
            Message = Permuted;
        }
    }
    for (int32 Index = 0; Index < 8; ++Index)
    {
        // The upper half must be read here before the next line changes it. The lower half becomes
        // the chaining value or digest; the callers in this file don't use the upper half.
        State[Index] ^= State[Index + 8];
        State[Index + 8] ^= ChainingValue[Index];
    }
    return State;
}

// Reads exactly 64 bytes. Building each word by shifts makes the result independent of the host's
// byte order and of alignment: bytes 01 02 03 04 give 0x04030201.
FWords16 LoadWords(const uint8* Bytes)
{
    FWords16 Words;
    for (int32 Index = 0; Index < 16; ++Index)
    {
        const uint8* Word = Bytes + Index * 4;
        Words[Index] = static_cast<uint32>(Word[0]) | (static_cast<uint32>(Word[1]) << 8) |
                       (static_cast<uint32>(Word[2]) << 16) | (static_cast<uint32>(Word[3]) << 24);
    }
    return Words;
}

FWords8 FirstEight(const FWords16& Words)
{
    FWords8 Result;
    std::copy_n(Words.begin(), 8, Result.begin());
    return Result;
}

// A compression not yet run: a chunk's last block or a parent node. Run without the root flag it gives a
// chaining value for the node above; run with it, the digest.
struct FNodeOutput
{
    FWords8 ChainingValue;
    FWords16 BlockWords;
    uint64 Counter = 0;
    uint32 BlockLength = 0;
    uint32 Flags = 0;

    FWords8 GetChainingValue() const
    {
        return FirstEight(Compress(ChainingValue, BlockWords, Counter, BlockLength, Flags));
    }

    FBlake3Hash GetRootHash() const
    {
        // For the root the counter numbers blocks of output rather than chunks, and a 32-byte
        // digest needs only block 0.
        const FWords16 Words = Compress(ChainingValue, BlockWords, 0, BlockLength, Flags | FlagRoot);
        FBlake3Hash Hash;
        for (int32 Index = 0; Index < 8; ++Index)
        {
            for (int32 Byte = 0; Byte < 4; ++Byte)
            {
                Hash.Bytes[static_cast<size_t>(Index * 4 + Byte)] = static_cast<uint8>(Words[Index] >> (8 * Byte));
            }
        }
        return Hash;
    }
};

// The last block of a chunk, zero-padded past its fill.
FNodeOutput MakeChunkOutput(const FWords8& ChainingValue, const uint8* Block, uint64 ChunkCounter, int32 BlockFill,
                            int32 BlocksCompressed)
{
    FNodeOutput Output;
    Output.ChainingValue = ChainingValue;
    Output.BlockWords = LoadWords(Block);
    Output.Counter = ChunkCounter;
    Output.BlockLength = static_cast<uint32>(BlockFill);
    // A chunk of at most 64 bytes has a single block, which is both first and last and carries
    // both flags: 1 | 2 = 3.
    Output.Flags = (BlocksCompressed == 0 ? FlagChunkStart : 0) | FlagChunkEnd;
    return Output;
}

// Left and Right aren't interchangeable: Left must cover the earlier input. The counter stays 0,
// as a parent has no chunk number.
FNodeOutput MakeParentOutput(const FWords8& Left, const FWords8& Right)
{
    FNodeOutput Output;
    Output.ChainingValue = InitialValue;
    std::copy(Left.begin(), Left.end(), Output.BlockWords.begin());
    std::copy(Right.begin(), Right.end(), Output.BlockWords.begin() + 8);
    Output.BlockLength = FBlake3::BlockLength;
    Output.Flags = FlagParent;
    return Output;
}
} // namespace BwBlake3Private

FString FBlake3Hash::ToString() const
{
    return BytesToHexLower(Bytes.data(), Size);
}

FBlake3::FBlake3()
{
    Reset();
}

FBlake3Hash FBlake3::HashBuffer(const void* Data, int64 Length)
{
    FBlake3 Hasher;
    Hasher.Update(Data, Length);
    return Hasher.Finalize();
}

void FBlake3::Reset()
{
    // Stack keeps its old contents, which nothing reads while StackDepth is 0.
    ChunkChainingValue = BwBlake3Private::InitialValue;
    ChunkCounter = 0;
    Block.fill(0);
    BlockFill = 0;
    BlocksCompressed = 0;
    StackDepth = 0;
}

void FBlake3::Update(const void* Data, int64 Length)
{
    const uint8* Bytes = static_cast<const uint8*>(Data);
    // Null data feeds nothing, whatever the length, so HashBuffer then returns the digest of empty
    // input.
    if (Bytes == nullptr)
    {
        return;
    }
    while (Length > 0)
    {
        // A full chunk or block is only closed once more input arrives: the last one must be finished with
        // the end and root flags instead.
        if (BlocksCompressed * BlockLength + BlockFill == ChunkLength)
        {
            // This case has to be tested first, since a full chunk also has a full block (15 * 64
            // + 64 = 1024). CompressFullBlock would run that sixteenth block without the end flag.
            FinishChunk();
        }
        else if (BlockFill == BlockLength)
        {
            CompressFullBlock();
        }
        // At least one byte is taken, because a full block was emptied just above. With 60 bytes
        // buffered and 10 more given, this pass takes 4 and the next takes 6.
        const int64 Take = std::min<int64>(BlockLength - BlockFill, Length);
        std::memcpy(Block.data() + BlockFill, Bytes, static_cast<size_t>(Take));
        BlockFill += static_cast<int32>(Take);
        Bytes += Take;
        Length -= Take;
    }
}

FBlake3Hash FBlake3::Finalize() const
{
    using namespace BwBlake3Private;
    FNodeOutput Output = MakeChunkOutput(ChunkChainingValue, Block.data(), ChunkCounter, BlockFill, BlocksCompressed);
    // The top of the stack is the nearest and smallest left sibling, so the walk goes downwards.
    // After 2,500 bytes the stack holds the parent of chunks 0 and 1, and chunk 2 becomes its
    // right child. Only the node left at the end gets the root flag.
    for (int32 Level = StackDepth - 1; Level >= 0; --Level)
    {
        Output = MakeParentOutput(Stack[static_cast<size_t>(Level)], Output.GetChainingValue());
    }
    return Output.GetRootHash();
}

void FBlake3::CompressFullBlock()
{
    using namespace BwBlake3Private;
    const uint32 Flags = BlocksCompressed == 0 ? FlagChunkStart : 0;
    ChunkChainingValue =
        FirstEight(Compress(ChunkChainingValue, LoadWords(Block.data()), ChunkCounter, BlockLength, Flags));
    ++BlocksCompressed;
    // The zeros are needed later: a short last block is loaded as all 64 bytes, and its padding
    // must be zero.
    Block.fill(0);
    BlockFill = 0;
}

void FBlake3::FinishChunk()
{
    using namespace BwBlake3Private;
    const FNodeOutput Output =
        MakeChunkOutput(ChunkChainingValue, Block.data(), ChunkCounter, BlockFill, BlocksCompressed);
    // The count includes the chunk just finished. More input is waiting at this point, so none of
    // the nodes merged now can be the root.
    PushChunkChainingValue(Output.GetChainingValue(), ChunkCounter + 1);

    ++ChunkCounter;
    ChunkChainingValue = InitialValue;
    Block.fill(0);
    BlockFill = 0;
    BlocksCompressed = 0;
}

// Keeps one stack entry for each set bit of the chunk count, the largest subtree at the bottom. On
// the fourth chunk (binary 100) the stack holds the pair 0-1 and chunk 2: chunk 3 merges with 2,
// that result with 0-1, and one entry remains.
void FBlake3::PushChunkChainingValue(const std::array<uint32, 8>& ChainingValue, uint64 TotalChunks)
{
    // Each trailing zero bit of the chunk count closes one complete subtree.
    std::array<uint32, 8> Merged = ChainingValue;
    while ((TotalChunks & 1) == 0 && StackDepth > 0)
    {
        --StackDepth;
        Merged = BwBlake3Private::MakeParentOutput(Stack[static_cast<size_t>(StackDepth)], Merged).GetChainingValue();
        TotalChunks >>= 1;
    }
    Stack[static_cast<size_t>(StackDepth)] = Merged;
    ++StackDepth;
}
