/*
 * Looks the object up by path and remembers it in the weak Cached, so later reads skip the lookup
 * while it lives.
 */
#include "UObject/SoftObjectPtr.h"

UObject* FSoftObjectPtr::GetObject() const
{
    if (UObject* Object = Cached.Get())
    {
        return Object;
    }
    UObject* Object = Path.ResolveObject();
    Cached = Object;
    return Object;
}

UObject* FSoftObjectPtr::LoadObject() const
{
    if (UObject* Object = GetObject())
    {
        return Object;
    }
    UObject* Object = Path.TryLoad();
    Cached = Object;
    return Object;
}
