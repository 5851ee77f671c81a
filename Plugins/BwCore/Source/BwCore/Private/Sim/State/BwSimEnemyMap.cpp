#include "Sim/State/BwSimEnemyMap.h"

#include "Sim/State/BwSimEnemy.h"

#include <utility>

size_t FBwSimEnemyMap::HomeOf(const int32 Id) const
{
    // A run of consecutive ids, as spawns make them, fills distinct slots.
    return static_cast<size_t>(static_cast<uint32>(Id) * 2654435761u) & SlotMask;
}

size_t FBwSimEnemyMap::SlotOf(const int32 Id) const
{
    size_t Slot = HomeOf(Id);
    while (Slots[Slot].Record && Slots[Slot].Id != Id)
    {
        Slot = (Slot + 1) & SlotMask;
    }
    return Slot;
}

FBwSimEnemy* FBwSimEnemyMap::Find(const int32 Id) const
{
    if (Count == 0)
    {
        return nullptr;
    }
    return Slots[SlotOf(Id)].Record;
}

bool FBwSimEnemyMap::Add(FBwSimEnemy& Record)
{
    if ((Count + 1) * 2 > Slots.size())
    {
        Grow(Slots.size() * 2);
    }
    FEntry& Entry = Slots[SlotOf(Record.Id)];
    if (Entry.Record)
    {
        return false;
    }
    Entry = FEntry{Record.Id, &Record};
    ++Count;
    return true;
}

void FBwSimEnemyMap::Repoint(FBwSimEnemy& Record)
{
    if (Count == 0)
    {
        return;
    }
    FEntry& Entry = Slots[SlotOf(Record.Id)];
    if (Entry.Record)
    {
        Entry.Record = &Record;
    }
}

FBwSimEnemy* FBwSimEnemyMap::Take(const int32 Id)
{
    if (Count == 0)
    {
        return nullptr;
    }
    size_t Hole = SlotOf(Id);
    FBwSimEnemy* const Taken = Slots[Hole].Record;
    if (!Taken)
    {
        return nullptr;
    }
    // The entries after it in its run move back into the hole whenever their probe starts at or before it, so
    // that every probe still meets its entry before an empty slot.
    for (size_t Next = (Hole + 1) & SlotMask; Slots[Next].Record; Next = (Next + 1) & SlotMask)
    {
        const size_t Home = HomeOf(Slots[Next].Id);
        if (((Next - Home) & SlotMask) >= ((Next - Hole) & SlotMask))
        {
            Slots[Hole] = Slots[Next];
            Hole = Next;
        }
    }
    Slots[Hole] = FEntry();
    --Count;
    return Taken;
}

void FBwSimEnemyMap::clear()
{
    Slots.assign(Slots.size(), FEntry());
    Count = 0;
}

void FBwSimEnemyMap::Grow(const size_t MinSlots)
{
    size_t NewSize = FirstSlots;
    while (NewSize < MinSlots)
    {
        NewSize *= 2;
    }
    TArray<FEntry> Old = std::exchange(Slots, TArray<FEntry>(NewSize));
    SlotMask = NewSize - 1;
    for (const FEntry& Entry : Old)
    {
        if (Entry.Record)
        {
            Slots[SlotOf(Entry.Id)] = Entry;
        }
    }
}
