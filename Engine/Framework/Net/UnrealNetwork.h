#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

class FProperty;
class UClass;

// To which connections a replicated field goes. Sent in the net layer's class layouts, so the numbers are fixed.
enum ELifetimeCondition : uint8
{
    // Every connection, whenever it changes.
    COND_None = 0,
    // Only with the actor's first replication to a connection; later changes stay on the server.
    COND_InitialOnly = 1,
    // Only the connection that owns the actor (its owner chain ends at that connection's controller).
    COND_OwnerOnly = 2,
    // Every connection but the owner's.
    COND_SkipOwner = 3,
};

// One replicated field of a class, as its GetLifetimeReplicatedProps lists it for the net layer.
struct FLifetimeProperty
{
    const FProperty* Property = nullptr;
    ELifetimeCondition Condition = COND_None;
};

namespace BwNetPrivate
{
// Adds the class's field of that name; a field that is not reflected or not marked Replicated (or
// ReplicatedUsing), or one listed twice, is refused with a log line. (The header tool refuses both at build
// time, and a field marked but not listed, for every GetLifetimeReplicatedProps it can read.)
void AddLifetimeProperty(const UClass* Class, const char* PropertyName, ELifetimeCondition Condition,
                         TArray<FLifetimeProperty>& OutLifetimeProps);
} // namespace BwNetPrivate

// Inside GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps): lists the field v of class c.
// The member is named in code, so a typo fails to compile.
#define DOREPLIFETIME(c, v) DOREPLIFETIME_CONDITION(c, v, COND_None)
// As DOREPLIFETIME, sent only where the condition says.
#define DOREPLIFETIME_CONDITION(c, v, cond)                                                                            \
    do                                                                                                                 \
    {                                                                                                                  \
        static_cast<void>(sizeof(static_cast<const c*>(nullptr)->v));                                                  \
        ::BwNetPrivate::AddLifetimeProperty(c::StaticClass(), #v, cond, OutLifetimeProps);                             \
    } while (0)
