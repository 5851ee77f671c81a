#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

#include <cstddef>

struct FBwEnemyStats;
struct FBwSimEnemy;

// The room the state's enemy records live in: blocks of slots that each start on a 64-byte cache line, so that
// what every step reads of a record (its first four lines) lies in four lines, not five. A released slot is used
// again, the lowest address first, so that a wave's records lie together in spawn order (the order the step
// walks them in) and a settled board allocates nothing.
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
    // A heap with the lowest address on top.
    TArray<void*> FreeSlots;
};

// What the state's map of records calls to end one: the record goes back to its pool.
struct FBwEnemyRecordRelease
{
    FBwEnemyRecordPool* Pool = nullptr;
    void operator()(FBwSimEnemy* Record) const;
};
