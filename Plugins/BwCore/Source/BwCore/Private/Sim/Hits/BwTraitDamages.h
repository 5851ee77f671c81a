#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"

#include <array>

// One trait's contribution to a hit.
struct FBwTraitDamage
{
    EBwTrait Trait = EBwTrait::Crit;
    float Damage = 0.0f;
};

// The trait shares of a hit: which traits touched the enemy and how much each brought. The first three entries
// live inline, so that a shot building one per enemy allocates nothing in the usual case. A cascade hit may carry
// its own crit share.
class FBwTraitDamages
{
public:
    static constexpr int32 InlineCount = 3;

    int32 Num() const { return NumInline + static_cast<int32>(Overflow.size()); }
    bool IsEmpty() const { return Num() == 0; }
    FBwTraitDamage& operator[](const int32 Index)
    {
        return Index < InlineCount ? Inline[static_cast<size_t>(Index)]
                                   : Overflow[static_cast<size_t>(Index - InlineCount)];
    }
    const FBwTraitDamage& operator[](const int32 Index) const
    {
        return Index < InlineCount ? Inline[static_cast<size_t>(Index)]
                                   : Overflow[static_cast<size_t>(Index - InlineCount)];
    }

    void Add(const FBwTraitDamage& Entry)
    {
        if (NumInline < InlineCount)
        {
            Inline[static_cast<size_t>(NumInline++)] = Entry;
            return;
        }
        Overflow.push_back(Entry);
    }
    // The entry of the trait, or null.
    FBwTraitDamage* Find(const EBwTrait Trait)
    {
        for (int32 Index = 0; Index < Num(); ++Index)
        {
            if ((*this)[Index].Trait == Trait)
            {
                return &(*this)[Index];
            }
        }
        return nullptr;
    }
    // The trait's entry keeps the larger of its damage and this one (a new entry when the trait had none).
    void KeepLarger(const EBwTrait Trait, const float Damage)
    {
        if (FBwTraitDamage* const Entry = Find(Trait))
        {
            Entry->Damage = Damage > Entry->Damage ? Damage : Entry->Damage;
            return;
        }
        Add({Trait, Damage});
    }
    // Keeps the room it has.
    void Reset()
    {
        NumInline = 0;
        Overflow.clear();
        CritShare = 0.0f;
        bHasCritShare = false;
    }

    // The share of the damage booked to Crit, when bHasCritShare is set.
    float CritShare = 0.0f;
    bool bHasCritShare = false;

private:
    std::array<FBwTraitDamage, InlineCount> Inline{};
    int32 NumInline = 0;
    TArray<FBwTraitDamage> Overflow;
};
