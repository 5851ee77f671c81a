#pragma once

#include "CoreTypes.h"

// Names what a tick's time is counted under: the tickable's own name in a stat group ("Tickables").
class TStatId
{
public:
    constexpr TStatId() = default;
    constexpr TStatId(const char* InName, const char* InGroup) : Name(InName), Group(InGroup) {}

    bool IsValidStat() const { return Name != nullptr; }
    const char* GetName() const { return Name ? Name : ""; }
    // The group without its "STATGROUP_" prefix.
    const char* GetGroup() const;

private:
    const char* Name = nullptr;
    const char* Group = nullptr;
};

// The engine's way for a tickable to name its stat: return RETURN_QUICK_DECLARE_CYCLE_STAT(UBwThing,
// STATGROUP_Tickables).
#define RETURN_QUICK_DECLARE_CYCLE_STAT(StatName, GroupName) return TStatId(#StatName, #GroupName)
