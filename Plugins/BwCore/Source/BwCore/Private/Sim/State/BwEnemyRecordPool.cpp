#include "Sim/State/BwEnemyRecordPool.h"

#include "Sim/State/BwSimEnemy.h"
#include "Sim/State/BwSortedSearch.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace BwEnemyRecordPoolPrivate
{
// A slot holds its record and, in the byte after it, whether it holds one: a release reads the flag close by the
// record's last lists, which ending the record reads anyway, where a table of flags apart has gone cold by then.
// After the flag, in the slack before the next line, the slot's own number, written once when its block is made:
// a release finds the slot from the record's address without searching the blocks.
constexpr size_t HeldOffset = sizeof(FBwSimEnemy);
using FSlotNumber = uint32_t;
constexpr size_t NumberOffset =
    (HeldOffset + 1 + alignof(FSlotNumber) - 1) / alignof(FSlotNumber) * alignof(FSlotNumber);
constexpr size_t SlotBytes = (NumberOffset + sizeof(FSlotNumber) + FBwEnemyRecordPool::CacheLine - 1) /
                             FBwEnemyRecordPool::CacheLine * FBwEnemyRecordPool::CacheLine;
static_assert(alignof(FBwSimEnemy) <= FBwEnemyRecordPool::CacheLine);
constexpr std::align_val_t BlockAlignment{FBwEnemyRecordPool::CacheLine};
} // namespace BwEnemyRecordPoolPrivate

FBwEnemyRecordPool::~FBwEnemyRecordPool()
{
    using namespace BwEnemyRecordPoolPrivate;
    for (void* const Block : Blocks)
    {
        ::operator delete(Block, BlockAlignment);
    }
    if (SpareSlot)
    {
        ::operator delete(SpareSlot, BlockAlignment);
    }
}

size_t FBwEnemyRecordPool::GetSlotBytes()
{
    return BwEnemyRecordPoolPrivate::SlotBytes;
}

bool FBwEnemyRecordPool::AreConsecutive(const FBwSimEnemy* const First, const FBwSimEnemy* const Last,
                                        const size_t Count)
{
    const uintptr_t Span = reinterpret_cast<uintptr_t>(Last) - reinterpret_cast<uintptr_t>(First);
    return Count > 0 && Span == (Count - 1) * BwEnemyRecordPoolPrivate::SlotBytes;
}

void FBwEnemyRecordPool::AddBlock()
{
    using namespace BwEnemyRecordPoolPrivate;
    std::byte* const Block = static_cast<std::byte*>(::operator new(SlotBytes* SlotsPerBlock, BlockAlignment));
    const std::pair<uintptr_t, size_t> ByAddress(reinterpret_cast<uintptr_t>(Block), Blocks.size());
    Blocks.push_back(Block);
    BlocksByAddress.insert(std::upper_bound(BlocksByAddress.begin(), BlocksByAddress.end(), ByAddress), ByAddress);
    const size_t FirstSlot = (Blocks.size() - 1) * SlotsPerBlock;
    for (size_t Slot = 0; Slot < SlotsPerBlock; ++Slot)
    {
        Block[Slot * SlotBytes + HeldOffset] = std::byte{0};
        const FSlotNumber Number = static_cast<FSlotNumber>(FirstSlot + Slot);
        std::memcpy(Block + Slot * SlotBytes + NumberOffset, &Number, sizeof(Number));
    }
}

FBwSimEnemy* FBwEnemyRecordPool::Make(const FBwEnemyStats& Stats)
{
    using namespace BwEnemyRecordPoolPrivate;
    if (NextFree == GetSlotCount())
    {
        AddBlock();
    }
    const size_t Slot = NextFree++;
    FBwSimEnemy* const Record = ::new (SlotAt(Slot)) FBwSimEnemy(Stats);
    SetHeld(Slot, true);
    ++LiveCount;
    ++Changes;
    return Record;
}

void FBwEnemyRecordPool::Release(FBwSimEnemy* const Record)
{
    using namespace BwEnemyRecordPoolPrivate;
    const size_t Slot = Record ? NumberedSlotOf(Record) : NoSlot;
    if (Slot == NoSlot || !IsHeld(Slot))
    {
        return;
    }
    std::destroy_at(Record);
    SetHeld(Slot, false);
    --LiveCount;
    ++GapCount;
    ++Changes;
    // A gap ahead of a running sweep is closed by it; one behind waits for the next.
    if (!bSweeping || Slot < SweepTo)
    {
        FirstGap = std::min(FirstGap, Slot);
    }
}

bool FBwEnemyRecordPool::IsWorthCompacting() const
{
    const size_t Gaps = GapCount + (SweepFrom - SweepTo);
    return Gaps >= SlotsPerBlock && Gaps * 2 >= GetLiveCount();
}

void FBwEnemyRecordPool::Sweep(const size_t MaxMoves, TArray<FBwSimEnemy*>& Moved)
{
    using namespace BwEnemyRecordPoolPrivate;
    Moved.clear();
    if (!bSweeping)
    {
        if (GapCount < SlotsPerBlock || GapCount * SweepStartShare < LiveCount || FirstGap == NoSlot)
        {
            return;
        }
        bSweeping = true;
        SweepTo = FirstGap;
        SweepFrom = FirstGap;
        FirstGap = NoSlot;
    }
    // First the held slots among those ahead, up to MaxMoves of them: each slot is listed and the list goes on
    // past it only when it holds a record, so that the dead scattered among the living cost no mispredicted
    // branch. The flags lie a slot apart and are asked for a few slots ahead.
    constexpr size_t FlagLookAhead = 8;
    SweepSlots.resize(MaxMoves + 1);
    size_t* const Listed = SweepSlots.data();
    size_t Found = 0;
    const size_t ScanFrom = SweepFrom;
    while (SweepFrom < NextFree && Found < MaxMoves)
    {
        if (SweepFrom + FlagLookAhead < NextFree)
        {
            __builtin_prefetch(SlotAt(SweepFrom + FlagLookAhead) + HeldOffset);
        }
        Listed[Found] = SweepFrom;
        Found += IsHeld(SweepFrom) ? 1 : 0;
        ++SweepFrom;
    }
    GapCount -= (SweepFrom - ScanFrom) - Found;
    // Then the moves, each record asked for a few moves before its own, as the full slide does. The slots moved
    // into follow one another, a block at a time.
    constexpr size_t MoveLookAhead = 4;
    const size_t SlotLines = SlotBytes / CacheLine;
    Moved.resize(Found);
    FBwSimEnemy** const MovedTo = Moved.data();
    size_t MovedCount = 0;
    std::byte* To = nullptr;
    for (size_t Index = 0; Index < Found; ++Index)
    {
        // SweepTo stands at or before the slot moved from, so within the blocks.
        To = Index != 0 && SweepTo % SlotsPerBlock != 0 ? To + SlotBytes : SlotAt(SweepTo);
        if (Index + MoveLookAhead < Found)
        {
            Prefetch(reinterpret_cast<const FBwSimEnemy*>(SlotAt(Listed[Index + MoveLookAhead])), SlotLines);
        }
        const size_t From = Listed[Index];
        if (From != SweepTo)
        {
            std::byte* const FromSlot = SlotAt(From);
            MoveRecord(FromSlot, To);
            FromSlot[HeldOffset] = std::byte{0};
            To[HeldOffset] = std::byte{1};
            MovedTo[MovedCount++] = std::launder(reinterpret_cast<FBwSimEnemy*>(To));
        }
        ++SweepTo;
    }
    Moved.resize(MovedCount);
    Changes += MovedCount != 0 ? 1 : 0;
    if (SweepFrom == NextFree)
    {
        // Past the newest record: the emptied slots are the next ones made.
        NextFree = SweepTo;
        SweepFrom = SweepTo;
        bSweeping = false;
    }
}

bool FBwEnemyRecordPool::IsHeld(const size_t Slot) const
{
    return SlotAt(Slot)[BwEnemyRecordPoolPrivate::HeldOffset] != std::byte{0};
}

void FBwEnemyRecordPool::SetHeld(const size_t Slot, const bool bHeld)
{
    SlotAt(Slot)[BwEnemyRecordPoolPrivate::HeldOffset] = std::byte{bHeld};
}

std::byte* FBwEnemyRecordPool::SlotAt(const size_t Slot) const
{
    return static_cast<std::byte*>(Blocks[Slot / SlotsPerBlock]) +
           Slot % SlotsPerBlock * BwEnemyRecordPoolPrivate::SlotBytes;
}

size_t FBwEnemyRecordPool::NumberedSlotOf(const FBwSimEnemy* const Record) const
{
    using namespace BwEnemyRecordPoolPrivate;
    FSlotNumber Number = 0;
    std::memcpy(&Number, reinterpret_cast<const std::byte*>(Record) + NumberOffset, sizeof(Number));
    // The number is the slot's only if the slot it names starts at this address: anything else is no slot's.
    if (Number >= GetSlotCount() || SlotAt(Number) != reinterpret_cast<const std::byte*>(Record))
    {
        return NoSlot;
    }
    return Number;
}

size_t FBwEnemyRecordPool::FindSlot(const void* const Record) const
{
    using namespace BwEnemyRecordPoolPrivate;
    const uintptr_t Address = reinterpret_cast<uintptr_t>(Record);
    // The last block starting at or before the address.
    const std::pair<uintptr_t, size_t>* const First = BlocksByAddress.data();
    const std::pair<uintptr_t, size_t>* const After =
        BwPartitionPoint(First, BlocksByAddress.size(),
                         [Address](const std::pair<uintptr_t, size_t>& Block) { return Block.first <= Address; });
    if (After == First)
    {
        return NoSlot;
    }
    const auto& [Start, Block] = *(After - 1);
    const uintptr_t Into = Address - Start;
    if (Into >= SlotBytes * SlotsPerBlock || Into % SlotBytes != 0)
    {
        return NoSlot;
    }
    return Block * SlotsPerBlock + Into / SlotBytes;
}

void FBwEnemyRecordPool::MoveRecord(std::byte* const From, std::byte* const To)
{
    FBwSimEnemy* const Record = std::launder(reinterpret_cast<FBwSimEnemy*>(From));
    ::new (To) FBwSimEnemy(std::move(*Record));
    std::destroy_at(Record);
}

bool FBwEnemyRecordPool::Compact(TArray<FBwSimEnemy*>& Records)
{
    using namespace BwEnemyRecordPoolPrivate;
    const size_t Count = Records.size();
    const size_t SlotCount = GetSlotCount();
    if (Count != GetLiveCount())
    {
        return false;
    }
    // Every slot free until a listed record is found in it; a record listed twice, or a slot holding none
    // listed, is refused before anything moves.
    constexpr size_t Free = NoSlot;
    constexpr size_t InSpare = NoSlot - 1;
    TargetOfSlot.assign(SlotCount, Free);
    SlotOfRecord.resize(Count);
    for (size_t Index = 0; Index < Count; ++Index)
    {
        const size_t Slot = FindSlot(Records[Index]);
        if (Slot == NoSlot || !IsHeld(Slot) || TargetOfSlot[Slot] != Free)
        {
            return false;
        }
        TargetOfSlot[Slot] = Index;
        SlotOfRecord[Index] = Slot;
    }
    if (std::is_sorted(SlotOfRecord.begin(), SlotOfRecord.end()))
    {
        // Each record's slot is at or past its target, and every record before it has left its own: a slide down.
        // The gaps between the records to move break the stride the hardware prefetcher would follow, so the
        // slide asks for each record a few moves ahead.
        constexpr size_t MoveLookAhead = 2;
        const size_t SlotLines = SlotBytes / CacheLine;
        for (size_t Target = 0; Target < Count; ++Target)
        {
            if (Target + MoveLookAhead < Count)
            {
                Prefetch(reinterpret_cast<const FBwSimEnemy*>(SlotAt(SlotOfRecord[Target + MoveLookAhead])), SlotLines);
            }
            if (SlotOfRecord[Target] != Target)
            {
                MoveRecord(SlotAt(SlotOfRecord[Target]), SlotAt(Target));
            }
        }
        FinishCompact(Records);
        return true;
    }
    if (!SpareSlot)
    {
        SpareSlot = ::operator new(SlotBytes, BlockAlignment);
    }
    std::byte* const Spare = static_cast<std::byte*>(SpareSlot);
    // Slot by slot from the first, each takes its record: the record there before waits in the spare slot, and
    // the slot each record leaves takes its own record next, until a slot past the records is left empty or the
    // record waiting in the spare slot is the one wanted. Every record moves once, and once more per cycle.
    for (size_t Target = 0; Target < Count; ++Target)
    {
        if (SlotOfRecord[Target] == Target)
        {
            continue;
        }
        size_t Waiting = Free;
        if (TargetOfSlot[Target] != Free)
        {
            Waiting = TargetOfSlot[Target];
            MoveRecord(SlotAt(Target), Spare);
            SlotOfRecord[Waiting] = InSpare;
        }
        size_t Hole = Target;
        while (Hole < Count)
        {
            const size_t From = SlotOfRecord[Hole];
            if (From == InSpare)
            {
                MoveRecord(Spare, SlotAt(Hole));
                Waiting = Free;
            }
            else
            {
                MoveRecord(SlotAt(From), SlotAt(Hole));
                TargetOfSlot[From] = Free;
            }
            SlotOfRecord[Hole] = Hole;
            TargetOfSlot[Hole] = Hole;
            if (From == InSpare)
            {
                break;
            }
            Hole = From;
        }
        if (Waiting != Free)
        {
            // The moves ended in a slot past the records: the waiting one stands there until its own turn, which
            // is still to come (every slot before this one already holds its record).
            MoveRecord(Spare, SlotAt(Hole));
            SlotOfRecord[Waiting] = Hole;
            TargetOfSlot[Hole] = Waiting;
        }
    }
    FinishCompact(Records);
    return true;
}

void FBwEnemyRecordPool::FinishCompact(TArray<FBwSimEnemy*>& Records)
{
    ++Changes;
    const size_t Count = Records.size();
    // Every record stood before NextFree, and stands before Count now.
    for (size_t Slot = 0; Slot < NextFree; ++Slot)
    {
        SetHeld(Slot, Slot < Count);
    }
    NextFree = Count;
    GapCount = 0;
    FirstGap = NoSlot;
    bSweeping = false;
    SweepTo = 0;
    SweepFrom = 0;
    for (size_t Index = 0; Index < Count; ++Index)
    {
        Records[Index] = std::launder(reinterpret_cast<FBwSimEnemy*>(SlotAt(Index)));
    }
}
