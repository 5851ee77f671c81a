/*
 * Forwards names and object references to the wrapped archive, but returns the proxy so chained
 * values still meet its overrides.
 */
#include "Serialization/ArchiveProxy.h"

FArchiveProxy::FArchiveProxy(FArchive& InInner) : FArchive(InInner.IsLoading(), InInner.IsPersistent()), Inner(InInner)
{
}

FArchive& FArchiveProxy::operator<<(FName& Value)
{
    Inner << Value;
    return *this;
}

FArchive& FArchiveProxy::operator<<(UObject*& Value)
{
    Inner << Value;
    return *this;
}
