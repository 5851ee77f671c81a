#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

#include <cstddef>

struct FBwEnemyStats;
struct FBwSimEnemy;

// The room the state's enemy records live in: blocks of slots that each start on a 64-byte cache line, so that
// what every step reads of a record (its first four lines) lies in four lines, not five. A new block's slots are
// taken in address order, and a released slot is the first taken again (a plain free list), so that a settled
// board allocates nothing. Taking the lowest free address first instead, to keep records in spawn order, was
// measured on a crowd of 20,000 thinned and refilled: it missed the caches as often and stepped no faster.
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

    // Records made and not yet released, and slots in all blocks.
    size_t GetLiveCount() const { return Blocks.size() * SlotsPerBlock - FreeSlots.size(); }
    size_t GetSlotCount() const { return Blocks.size() * SlotsPerBlock; }
    // A record's slot, in bytes: its size rounded up to whole cache lines.
    static size_t GetSlotBytes();

private:
    void AddBlock();

    TArray<void*> Blocks;
    // The free slots, the next one to take last.
    TArray<void*> FreeSlots;
};

// What the state's map of records calls to end one: the record goes back to its pool.
struct FBwEnemyRecordRelease
{
    FBwEnemyRecordPool* Pool = nullptr;
    void operator()(FBwSimEnemy* Record) const;
};
