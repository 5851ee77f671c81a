#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

#include <cstddef>
#include <cstdint>
#include <utility>

struct FBwEnemyStats;
struct FBwSimEnemy;

// The room the state's enemy records live in: blocks of slots that each start on a 64-byte cache line, so that
// what every step reads of a record (its first four lines) lies in four lines, not five. A new block's slots are
// taken in address order, and a released slot is the first taken again (a plain free list), so that a settled
// board allocates nothing. Taking the lowest free address first instead, to keep records in spawn order, was
// measured on a crowd of 20,000 thinned and refilled: it missed the caches as often and stepped no faster. What
// does keep them in order is Compact: the step walks its enemies by id, and once deaths and spawns have scattered
// the records, every enemy is a cache miss the hardware prefetcher cannot foresee.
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
    // Ends the record and frees its slot; null is ignored.
    void Release(FBwSimEnemy* Record);

    // Moves every live record into the pool's first slots in the order listed, replacing each pointer in the
    // list with its record's new place; the free slots after them are taken next, in address order. Records are
    // moved, never copied field by field, so what they hold is unchanged. False, moving nothing, when the list is
    // not every live record exactly once.
    bool Compact(TArray<FBwSimEnemy*>& Records);
    // Whether the releases since the last Compact (each a slot that the next record takes out of order) are
    // enough to make it worth its cost: a block's worth and half the live records. Compacting more often was
    // measured on the churned boards of 1,000 to 20,000: it stepped no faster between compactions.
    bool IsWorthCompacting() const;

    // Records made and not yet released, and slots in all blocks.
    size_t GetLiveCount() const { return Blocks.size() * SlotsPerBlock - FreeSlots.size(); }
    size_t GetSlotCount() const { return Blocks.size() * SlotsPerBlock; }
    // A record's slot, in bytes: its size rounded up to whole cache lines.
    static size_t GetSlotBytes();

private:
    void AddBlock();
    std::byte* SlotAt(size_t Slot) const;
    // The slot index of a record's address, or NoSlot when it is not the start of one of the pool's slots.
    size_t FindSlot(const void* Record) const;
    // Ends the record at From after moving it into the empty slot at To.
    static void MoveRecord(std::byte* From, std::byte* To);

    static constexpr size_t NoSlot = ~size_t(0);
    TArray<void*> Blocks;
    // The free slots, the next one to take last.
    TArray<void*> FreeSlots;
    size_t ReleasedSinceCompact = 0;
    // Compact's room, kept so that a settled board's compactions allocate nothing: one spare slot to hold a
    // record while a cycle of moves runs, the blocks by address, and per slot and per record where each stands.
    void* SpareSlot = nullptr;
    TArray<std::pair<uintptr_t, size_t>> BlocksByAddress;
    TArray<size_t> TargetOfSlot;
    TArray<size_t> SlotOfRecord;
};

// What the state's map of records calls to end one: the record goes back to its pool.
struct FBwEnemyRecordRelease
{
    FBwEnemyRecordPool* Pool = nullptr;
    void operator()(FBwSimEnemy* Record) const;
};
