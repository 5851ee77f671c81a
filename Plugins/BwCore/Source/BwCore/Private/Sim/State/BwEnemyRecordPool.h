#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

#include <cstddef>
#include <cstdint>
#include <utility>

struct FBwEnemyStats;
struct FBwSimEnemy;

// The room the state's enemy records live in: blocks of slots that each start on a 64-byte cache line, so that
// what every step reads of a record (its first four lines) lies in four lines, not five. New records take the
// slots after the newest record, in slot order (a new block when none is left); a released slot is not taken
// again. Ids only grow, so the step, which walks its enemies by id, walks the records forward through memory
// with gaps where the dead were, which the hardware prefetcher follows; a released slot handed to the next spawn
// would put the newest id among the oldest. The gaps are closed a little at a time by Sweep, which slides the
// records after the first gap down over it, in their order, a bounded number a step, so that a board where
// enemies die and spawn all the time keeps its records close without a step that moves them all. Compact closes
// every gap at once, in any order asked for.
class FBwEnemyRecordPool
{
public:
    static constexpr size_t CacheLine = 64;
    // Slots per block: about 60 KB a block.
    static constexpr size_t SlotsPerBlock = 64;

    FBwEnemyRecordPool() = default;
    // Frees the blocks: every record made must have been released.
    ~FBwEnemyRecordPool();
    FBwEnemyRecordPool(const FBwEnemyRecordPool&) = delete;
    FBwEnemyRecordPool& operator=(const FBwEnemyRecordPool&) = delete;

    // A new record with these stats in a free slot (a new block when none is free).
    FBwSimEnemy* Make(const FBwEnemyStats& Stats);
    // Ends the record and frees its slot; null, and a slot that holds no record, are ignored. The record must be
    // one this pool made (its slot may have been freed since).
    void Release(FBwSimEnemy* Record);

    // Moves every live record into the pool's first slots in the order listed, replacing each pointer in the
    // list with its record's new place; the free slots after them are taken next, in slot order. Records are
    // moved, never copied field by field, so what they hold is unchanged. A list in slot order (as records made
    // in id order and listed by id stand) slides down in one pass. False, moving nothing, when the list is not
    // every live record exactly once.
    bool Compact(TArray<FBwSimEnemy*>& Records);
    // Whether the gaps among the records (room that is not taken again) are enough to make Compact worth its
    // cost: a block's worth and half the live records.
    bool IsWorthCompacting() const;

    // Slides up to MaxMoves records down over the gaps before them, keeping their order, and lists each moved
    // record at its new place in Moved (emptied first), for the holders of its address to follow. A sweep starts
    // at the first gap once a block's worth of gaps and a SweepStartShare of the live records have been
    // released, and ends when it passes the newest record: its room is then taken by the next records made.
    void Sweep(size_t MaxMoves, TArray<FBwSimEnemy*>& Moved);
    // Gaps against the live records that start a sweep: half, as many as Compact waits for.
    static constexpr size_t SweepStartShare = 2;

    // Asks the memory for a record's first lines ahead of reading them: a hint that changes nothing. Between
    // compactions the gaps the dead left among the records break the strides the hardware prefetcher follows, and
    // the records in one grid cell lie wherever their spawns found room; a loop over either asks a few records
    // ahead, and so does the enemy phase on every board, as it reads several lines a record's length apart. The
    // lines every step reads of a record are its first HotLines; a range query reads only the first.
    static constexpr size_t HotLines = 4;
    static void Prefetch(const FBwSimEnemy* const Record, const size_t Lines)
    {
        const std::byte* const Start = reinterpret_cast<const std::byte*>(Record);
        for (size_t Line = 0; Line < Lines; ++Line)
        {
            __builtin_prefetch(Start + Line * CacheLine);
        }
    }

    // Whether Count records from First to Last, in address order, stand in consecutive slots, as a fresh crowd's
    // records in one grid cell do: the hardware prefetcher follows them unasked.
    static bool AreConsecutive(const FBwSimEnemy* First, const FBwSimEnemy* Last, size_t Count);
    // Whether a released record left a gap not yet closed: without one the records stand at one stride.
    bool HasGaps() const { return GapCount > 0 || SweepTo != SweepFrom; }

    // How many times a record was made or released, or records were moved: while the count stands, each record
    // stands where it stood and none was made or ended, so that records found by their ids are still the ids'.
    uint64 GetChanges() const { return Changes; }

    // Records made and not yet released, and slots in all blocks.
    size_t GetLiveCount() const { return LiveCount; }
    size_t GetSlotCount() const { return Blocks.size() * SlotsPerBlock; }
    // A record's slot, in bytes: its size and its held flag rounded up to whole cache lines.
    static size_t GetSlotBytes();

private:
    void AddBlock();
    std::byte* SlotAt(size_t Slot) const;
    // Whether a slot holds a record: a flag in the slot itself, after the record.
    bool IsHeld(size_t Slot) const;
    void SetHeld(size_t Slot, bool bHeld);
    // The slot index of a record's address, or NoSlot when it is not the start of one of the pool's slots.
    size_t FindSlot(const void* Record) const;
    // The same for an address inside one of the pool's blocks (a record made here, or a slot never made), read
    // from the slot's own number in constant time; an address elsewhere must go to FindSlot.
    size_t NumberedSlotOf(const FBwSimEnemy* Record) const;
    // Ends the record at From after moving it into the empty slot at To.
    static void MoveRecord(std::byte* From, std::byte* To);
    // After the moves: the slots past the records are free in slot order, and the list points at the new places.
    void FinishCompact(TArray<FBwSimEnemy*>& Records);

    static constexpr size_t NoSlot = ~size_t(0);
    TArray<void*> Blocks;
    // The blocks by address, for the slot of a record's address.
    TArray<std::pair<uintptr_t, size_t>> BlocksByAddress;
    size_t LiveCount = 0;
    uint64 Changes = 0;
    // The slots from here on have held no record since the last sweep or Compact ended: the next records made
    // take them in slot order.
    size_t NextFree = 0;
    // Released slots before NextFree that no sweep has passed yet, and the lowest of them (NoSlot when none is
    // known) where the next sweep starts.
    size_t GapCount = 0;
    size_t FirstGap = NoSlot;
    // While a sweep runs, the records before SweepTo are closed up, the slots from there to SweepFrom empty, and
    // the slots from SweepFrom on as the records were made; the two are equal while none runs.
    bool bSweeping = false;
    size_t SweepTo = 0;
    size_t SweepFrom = 0;
    // A sweep's room for the held slots it moves, kept so that a settled board's sweeps allocate nothing.
    TArray<size_t> SweepSlots;
    // Compact's room, kept so that a settled board's compactions allocate nothing: one spare slot to hold a
    // record while a cycle of moves runs, and per slot and per record where each stands.
    void* SpareSlot = nullptr;
    TArray<size_t> TargetOfSlot;
    TArray<size_t> SlotOfRecord;
};
