#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

#include <array>

// One part of a damage: the damage kind (an EBwTrait number) it is booked to and its share.
struct FBwDamageKindShare
{
    uint8 Kind = 0;
    float Share = 0.0f;
};

// How the next damage is split over damage kinds for the tower's tallies. The attacks set it and put the old
// value back around every damage call, so the first four entries live inline and saving and restoring it
// allocates nothing in the usual case.
class FBwDamageKindShares
{
public:
    static constexpr int32 InlineCount = 4;

    int32 Num() const { return NumInline + static_cast<int32>(Overflow.size()); }
    // The overflow fills only once the inline entries are full: the inline count alone tells. Every hit asks.
    bool IsEmpty() const { return NumInline == 0; }
    const FBwDamageKindShare& operator[](const int32 Index) const
    {
        return Index < InlineCount ? Inline[static_cast<size_t>(Index)]
                                   : Overflow[static_cast<size_t>(Index - InlineCount)];
    }

    // Inline: a strike run adds its one share as it takes the slots, and a call there costs more than the add.
    [[gnu::always_inline]] void Add(const FBwDamageKindShare& Share)
    {
        if (NumInline < InlineCount)
        {
            Inline[static_cast<size_t>(NumInline++)] = Share;
            return;
        }
        Overflow.push_back(Share);
    }
    // Keeps the room it has.
    void Reset()
    {
        NumInline = 0;
        Overflow.clear();
    }

private:
    std::array<FBwDamageKindShare, InlineCount> Inline{};
    int32 NumInline = 0;
    TArray<FBwDamageKindShare> Overflow;
};
