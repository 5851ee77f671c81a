#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector.h"
#include "Misc/AssertionMacros.h"
#include "Sim/Fusions/BwCascadeReport.h"

#include <algorithm>
#include <utility>

// The triggers one cascade queues at the most. The rules bound a cascade only by letting each kind fire once per
// enemy, and over a crowd of enemies standing within a splash of each other that bound is the whole crowd: one
// shot set off a wave across the map in a single step (a Meteor's 2,000 triggers stalled its step for 60 ms).
// This cap mends that stall. The largest cascades of real play queue about half of it; what a cascade would
// reach past it stays untouched (its report shows only 12 shells, arcs and points in any case).
inline constexpr size_t BwCascadeMaxTriggers = 256;

// A fusion trigger: the tower's trait Kind (0..12, the fusion trait numbering) acted on the enemy.
struct FBwCascadeTrigger
{
    uint8 Kind = 0;
    int32 EnemyId = 0;
};

// What happened to one enemy in one cascade (all zero when added).
struct FBwCascadeEnemy
{
    // One bit per trigger kind already raised on this enemy in this cascade.
    uint16 RaisedKinds = 0;
    // Splash shells centred on this enemy, and shells that hit it.
    uint8 ShellsCentred = 0;
    uint16 ShellHits = 0;
    // The once-only effects already applied to it.
    bool bMarked = false;
    bool bLanced = false;
    bool bLinked = false;
    bool bDetonated = false;
    bool bCut = false;
    // Already in the cascade's ArcVisited and LinkVisited lists: asked once per candidate of each search.
    bool bArcVisited = false;
    bool bLinkVisited = false;
};

// The per-enemy records of one cascade by enemy id, in an open-addressed table that is looked up and never walked:
// a long cascade adds a record per enemy it reaches, in constant time each. Cleared, it keeps its room, so a
// settled match adds records without touching the heap. Adding a record may move the others: a reference to one
// holds only until the next add.
class FBwCascadeEnemies
{
public:
    FBwCascadeEnemies() = default;
    FBwCascadeEnemies(const FBwCascadeEnemies&) = default;
    FBwCascadeEnemies& operator=(const FBwCascadeEnemies&) = default;
    // A table moved from is left empty, its mask with it.
    FBwCascadeEnemies(FBwCascadeEnemies&& Other) noexcept
        : Slots(std::move(Other.Slots)), SlotMask(std::exchange(Other.SlotMask, 0)),
          MostRecords(std::exchange(Other.MostRecords, 0)), Used(std::move(Other.Used)),
          NoEnemyRecord(Other.NoEnemyRecord)
    {
        Other.Slots.clear();
        Other.Used.clear();
    }
    FBwCascadeEnemies& operator=(FBwCascadeEnemies&& Other) noexcept
    {
        if (this != &Other)
        {
            Slots = std::move(Other.Slots);
            SlotMask = std::exchange(Other.SlotMask, 0);
            MostRecords = std::exchange(Other.MostRecords, 0);
            Used = std::move(Other.Used);
            NoEnemyRecord = Other.NoEnemyRecord;
            Other.Slots.clear();
            Other.Used.clear();
        }
        return *this;
    }

    // The enemy's record, added zeroed when missing. Only an add may make the table grow: finding a record (most
    // calls) asks nothing of the room.
    FBwCascadeEnemy& FindOrAdd(const int32 EnemyId)
    {
        if (EnemyId == NoEnemy)
        {
            return NoEnemyRecord;
        }
        if (SlotMask != 0) [[likely]]
        {
            FSlot& Slot = Slots[FindSlot(EnemyId)];
            if (Slot.EnemyId == EnemyId)
            {
                return Slot.Record;
            }
        }
        return Add(EnemyId);
    }
    // FindOrAdd where neither the table nor its list of slots in use would have to grow; else null, with nothing
    // changed. Inline: a crowd's cascade asks it for nearly every trigger, and a call would cost as much again.
    [[gnu::always_inline]] FBwCascadeEnemy* FindOrAddInRoom(const int32 EnemyId)
    {
        if (EnemyId == NoEnemy)
        {
            return &NoEnemyRecord;
        }
        if (SlotMask == 0)
        {
            return nullptr;
        }
        const size_t Index = FindSlot(EnemyId);
        FSlot& Slot = Slots[Index];
        if (Slot.EnemyId != EnemyId)
        {
            // The second asked as push_back asks it, so that its growth drops out.
            if (Used.size() >= MostRecords || Used.size() == Used.capacity())
            {
                return nullptr;
            }
            Slot.EnemyId = EnemyId;
            Slot.Record = FBwCascadeEnemy();
            Used.push_back(static_cast<uint32>(Index));
        }
        return &Slot.Record;
    }
    // Null when the enemy has no record.
    const FBwCascadeEnemy* Find(const int32 EnemyId) const
    {
        if (EnemyId == NoEnemy || SlotMask == 0)
        {
            return nullptr;
        }
        const FSlot& Slot = Slots[FindSlot(EnemyId)];
        return Slot.EnemyId == EnemyId ? &Slot.Record : nullptr;
    }
    // Find in a table that has slots, as every table that has taken a record has: without Find's two tests, for the
    // loops that ask it of every enemy of a crowd. The search for id 0 ends at an empty slot, which holds no record.
    const FBwCascadeEnemy* FindInSlots(const int32 EnemyId) const
    {
        const FSlot& Slot = Slots[FindSlot(EnemyId)];
        return Slot.EnemyId != NoEnemy ? &Slot.Record : nullptr;
    }
    // The record of an enemy that has one.
    const FBwCascadeEnemy& at(const int32 EnemyId) const
    {
        const FBwCascadeEnemy* const Record = Find(EnemyId);
        check(Record);
        return *Record;
    }
    size_t size() const { return Used.size(); }
    bool empty() const { return Used.empty(); }
    void clear()
    {
        for (const uint32 Index : Used)
        {
            Slots[Index].EnemyId = NoEnemy;
        }
        Used.clear();
        NoEnemyRecord = FBwCascadeEnemy();
    }
    // Records that fit without the table growing.
    size_t capacity() const { return Slots.size() / 2; }
    void reserve(const size_t Count)
    {
        if (Count * 2 > Slots.size())
        {
            Grow(Count * 2);
        }
    }

private:
    // Enemy ids start at 1: 0 marks an empty slot, and the record of id 0 (which no trigger names) stands apart.
    static constexpr int32 NoEnemy = 0;
    static constexpr size_t FirstSlots = 64;

    struct FSlot
    {
        int32 EnemyId = NoEnemy;
        FBwCascadeEnemy Record;
    };

    // The enemy's slot, or the empty slot where it would go; the table always has an empty slot.
    size_t FindSlot(const int32 EnemyId) const
    {
        size_t Index = (static_cast<uint32>(EnemyId) * 2654435761u) & SlotMask;
        while (Slots[Index].EnemyId != EnemyId && Slots[Index].EnemyId != NoEnemy)
        {
            Index = (Index + 1) & SlotMask;
        }
        return Index;
    }
    // A zeroed record for an enemy that has none, in a table grown first if it is half full (or has no slots).
    // Apart from FindOrAdd, whose finding a record then needs no registers saved for the growth.
    [[gnu::noinline]] FBwCascadeEnemy& Add(const int32 EnemyId)
    {
        if (Used.size() >= MostRecords)
        {
            Grow(Slots.size() * 2);
        }
        const size_t Index = FindSlot(EnemyId);
        FSlot& Slot = Slots[Index];
        Slot.EnemyId = EnemyId;
        Slot.Record = FBwCascadeEnemy();
        Used.push_back(static_cast<uint32>(Index));
        return Slot.Record;
    }
    // A power of two of at least the count and FirstSlots, with every record moved over.
    void Grow(const size_t Count)
    {
        size_t NewSize = FirstSlots;
        while (NewSize < Count)
        {
            NewSize *= 2;
        }
        if (NewSize <= Slots.size())
        {
            return;
        }
        TArray<FSlot> Old = std::move(Slots);
        Slots.assign(NewSize, FSlot());
        SlotMask = NewSize - 1;
        MostRecords = NewSize / 2;
        TArray<uint32> OldUsed = std::move(Used);
        Used.clear();
        Used.reserve(NewSize / 2);
        for (const uint32 OldIndex : OldUsed)
        {
            const size_t Index = FindSlot(Old[OldIndex].EnemyId);
            Slots[Index] = Old[OldIndex];
            Used.push_back(static_cast<uint32>(Index));
        }
    }

    TArray<FSlot> Slots;
    // The number of slots less one (a power of two less one), 0 while there are none: asked on every look-up.
    size_t SlotMask = 0;
    // Half the slots, 0 while there are none: a record more than that and the table grows. Kept rather than worked
    // out of the mask, as every add asks it.
    size_t MostRecords = 0;
    // The slots in use, in the order added, so that clearing touches only them.
    TArray<uint32> Used;
    FBwCascadeEnemy NoEnemyRecord;
};

// One tower's cascade: the triggers its hits raised and what their effects have done so far.
struct FBwCascade
{
    // The tower whose fusions act.
    int32 TowerId = 0;
    // In the order raised.
    TArray<FBwCascadeTrigger> Triggers;
    // How many triggers have been handled.
    int32 Processed = 0;
    FBwCascadeEnemies Enemies;
    // Enemies already reached by the Chain effect's arcs.
    TArray<int32> ArcVisited;
    // Arcs the Chain effect may still make; -1 until first set.
    int32 ChainJumpsLeft = -1;
    // Hits made by the Summon effect.
    int32 SpiritsSent = 0;
    // Enemies already reached by the Sunder effect's links.
    TArray<int32> LinkVisited;
    // Where the cascade began: the enemy of its first handled trigger.
    TOptional<FVector> Centre;
    // Centres of the Splash effect's shells, at most 12.
    TArray<FVector> Shells;
    // Arcs, lances, links and Income jumps as pairs of points, at most 24 points.
    TArray<FVector> Arcs;
    // Locations of the triggers handled after the first batch, at most 12.
    TArray<FVector> Points;

    bool HasPendingTriggers() const { return Processed < static_cast<int32>(Triggers.size()); }
    // The enemy's record, added zeroed when missing; see FBwCascadeEnemies for how long the reference holds.
    FBwCascadeEnemy& FindOrAddEnemy(const int32 EnemyId) { return Enemies.FindOrAdd(EnemyId); }
    // Makes this a new cascade of the tower; its lists keep their room.
    void Reset(const int32 InTowerId)
    {
        TowerId = InTowerId;
        Triggers.clear();
        Processed = 0;
        Enemies.clear();
        ArcVisited.clear();
        ChainJumpsLeft = -1;
        SpiritsSent = 0;
        LinkVisited.clear();
        Centre.reset();
        Shells.clear();
        Arcs.clear();
        Points.clear();
    }
};

// Finished cascades kept for the next drains. Each is lent with room for a capped cascade's triggers and
// enemies, or what the fullest cascade given back so far needed if more, whichever tower it served. Once all
// are back and the spares have less than half again the most ever lent at once (and a few) to spare, they are
// topped up to twice that and a few more: a match whose towers fire together more and more often makes its
// cascades' room a few times, and then starting one allocates nothing.
class FBwSpareCascades
{
public:
    // A new cascade of the tower at the end of the running list. A spare moves straight in, rather than through a
    // cascade made only to be moved again.
    FBwCascade& TakeInto(TArray<FBwCascade>& Running, const int32 TowerId)
    {
        if (Spares.empty())
        {
            Running.emplace_back();
        }
        else
        {
            Running.push_back(std::move(Spares.back()));
            Spares.pop_back();
        }
        FBwCascade& Cascade = Running.back();
        Cascade.Reset(TowerId);
        MakeRoom(Cascade);
        ++Lent;
        MostLent = std::max(MostLent, Lent);
        return Cascade;
    }
    void GiveBack(FBwCascade&& Cascade)
    {
        TriggerRoom = std::max(TriggerRoom, Cascade.Triggers.capacity());
        EnemyRoom = std::max(EnemyRoom, Cascade.Enemies.capacity());
        VisitedRoom = std::max({VisitedRoom, Cascade.ArcVisited.capacity(), Cascade.LinkVisited.capacity()});
        Spares.push_back(std::move(Cascade));
        Lent = Lent > 0 ? Lent - 1 : 0;
    }
    // With every cascade given back and the spares running short: spares up to twice the most lent at once and
    // a few more, each with its room.
    void TopUp()
    {
        if (Lent != 0 || MostLent == 0 || Spares.size() >= MostLent + MostLent / 2 + FewSpares / 2)
        {
            return;
        }
        while (Spares.size() < 2 * MostLent + FewSpares)
        {
            FBwCascade Spare;
            MakeRoom(Spare);
            Spares.push_back(std::move(Spare));
        }
    }
    // Room for that many cascades kept at once.
    void Reserve(const size_t Count) { Spares.reserve(Count); }
    size_t NumSpares() const { return Spares.size(); }

private:
    void MakeRoom(FBwCascade& Cascade) const
    {
        Cascade.Triggers.reserve(std::max(TriggerRoom, BwCascadeMaxTriggers));
        Cascade.Enemies.reserve(std::max(EnemyRoom, BwCascadeMaxTriggers));
        Cascade.ArcVisited.reserve(std::max(VisitedRoom, BwCascadeMaxTriggers));
        Cascade.LinkVisited.reserve(std::max(VisitedRoom, BwCascadeMaxTriggers));
        Cascade.Shells.reserve(BwCascadeMaxPoints);
        Cascade.Arcs.reserve(BwCascadeMaxSegmentPoints);
        Cascade.Points.reserve(BwCascadeMaxPoints);
    }

    static constexpr size_t FewSpares = 8;

    TArray<FBwCascade> Spares;
    size_t Lent = 0;
    size_t MostLent = 0;
    size_t TriggerRoom = 0;
    size_t EnemyRoom = 0;
    size_t VisitedRoom = 0;
};
