#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

#include <cstddef>

struct FBwSimEnemy;

// Every enemy record not yet purged, by id: one flat table of ids and record addresses, open-addressed, so that a
// spawn, a purge and a compaction's walk over every record each touch a line or two of one array instead of a heap
// node per record. It holds the addresses only: the state makes each record in its pool and hands it back there
// once it has taken it out. The table grows to keep half its slots empty and never shrinks, so a settled board's
// spawns and purges allocate nothing. A walk goes in slot order, which follows the ids' hashes, not their order.
class FBwSimEnemyMap
{
public:
    struct FEntry
    {
        int32 Id = 0;
        // Null in an empty slot.
        FBwSimEnemy* Record = nullptr;
    };

    // Walks the filled slots.
    class FIterator
    {
    public:
        FIterator(const FEntry* InAt, const FEntry* InEnd) : At(InAt), End(InEnd) { SkipEmpty(); }
        const FEntry& operator*() const { return *At; }
        const FEntry* operator->() const { return At; }
        FIterator& operator++()
        {
            ++At;
            SkipEmpty();
            return *this;
        }
        bool operator==(const FIterator& Other) const { return At == Other.At; }

    private:
        void SkipEmpty()
        {
            while (At != End && !At->Record)
            {
                ++At;
            }
        }
        const FEntry* At;
        const FEntry* End;
    };

    size_t size() const { return Count; }
    bool empty() const { return Count == 0; }
    FIterator begin() const { return FIterator(Slots.data(), Slots.data() + Slots.size()); }
    FIterator end() const { return FIterator(Slots.data() + Slots.size(), Slots.data() + Slots.size()); }

    // The record filed under the id, or null.
    FBwSimEnemy* Find(int32 Id) const;
    // Asks the memory for the line where the id's probe starts, ahead of a Find, Take or Repoint of it: a loop
    // over ids that follow no order meets a miss in the table at every one. A hint that changes nothing.
    void Prefetch(const int32 Id) const
    {
        if (!Slots.empty())
        {
            __builtin_prefetch(Slots.data() + HomeOf(Id));
        }
    }
    // Files the record under its id; false, filing nothing, when a record is filed under it already.
    bool Add(FBwSimEnemy& Record);
    // Takes the record filed under the id out of the map and returns it; null when there is none.
    FBwSimEnemy* Take(int32 Id);
    // Forgets every record (the caller hands them back first), keeping the room.
    void clear();
    // After the record moved: the entry filed under its id points at its new place (none is added).
    void Repoint(FBwSimEnemy& Record);
    // After the records moved: each one's address replaced by Moved(Id), its new place.
    template <class TMoved>
    void Repoint(const TMoved& Moved)
    {
        for (FEntry& Entry : Slots)
        {
            if (Entry.Record)
            {
                Entry.Record = Moved(Entry.Id);
            }
        }
    }

private:
    static constexpr size_t FirstSlots = 64;

    // Where the id's probe starts.
    size_t HomeOf(int32 Id) const;
    // The slot holding the id, or the empty slot where it would go; the table always has an empty slot.
    size_t SlotOf(int32 Id) const;
    // A power of two of slots, at least the count and FirstSlots, with every record filed again.
    void Grow(size_t MinSlots);

    TArray<FEntry> Slots;
    // The number of slots less one; 0 while there are none.
    size_t SlotMask = 0;
    size_t Count = 0;
};
