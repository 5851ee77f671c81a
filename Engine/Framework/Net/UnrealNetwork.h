#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

class FProperty;
class UClass;

// One replicated field of a class, as its GetLifetimeReplicatedProps lists it for the net layer.
struct FLifetimeProperty
{
    const FProperty* Property = nullptr;
};

namespace BwNetPrivate
{
// Adds the class's field of that name; a field that is not reflected or not marked Replicated (or
// ReplicatedUsing) is refused with a log line.
void AddLifetimeProperty(const UClass* Class, const char* PropertyName, TArray<FLifetimeProperty>& OutLifetimeProps);
} // namespace BwNetPrivate

// Inside GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps): lists the field v of class c.
// The member is named in code, so a typo fails to compile.
#define DOREPLIFETIME(c, v)                                                                                            \
    do                                                                                                                 \
    {                                                                                                                  \
        static_cast<void>(sizeof(static_cast<const c*>(nullptr)->v));                                                  \
        ::BwNetPrivate::AddLifetimeProperty(c::StaticClass(), #v, OutLifetimeProps);                                   \
    } while (0)
