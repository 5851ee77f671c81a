/*
 * Passes names and object references through the inner archive as strings, with one operator for
 * both directions: saving writes the text, loading reads it and turns it back into a name or
 * object.
 */
#include "Serialization/ObjectAndNameAsStringProxyArchive.h"

#include "UObject/ObjectGlobals.h"
#include "UObject/ObjectLog.h"

FObjectAndNameAsStringProxyArchive::FObjectAndNameAsStringProxyArchive(FArchive& InInner, const bool bInLoadIfFindFails)
    : FArchiveProxy(InInner), bLoadIfFindFails(bInLoadIfFindFails)
{
}

FArchive& FObjectAndNameAsStringProxyArchive::operator<<(FName& Value)
{
    // Loading starts from the name it held, so a refused text leaves it as it was.
    FString Text = Value.ToString();
    Inner << Text;
    if (IsLoading() && !IsError())
    {
        Value = FName(Text);
    }
    return *this;
}

FArchive& FObjectAndNameAsStringProxyArchive::operator<<(UObject*& Object)
{
    FString Path = IsSaving() && IsValid(Object) ? Object->GetPathName() : FString();
    Inner << Path;
    // Saving is finished here. After a failed load Object keeps its value, as the empty Path would
    // otherwise clear it below.
    if (IsSaving() || IsError())
    {
        return *this;
    }
    if (Path.IsEmpty())
    {
        Object = nullptr;
        return *this;
    }
    // Memory is searched first, so an object already there isn't loaded again.
    UObject* Found = StaticFindObject(UObject::StaticClass(), nullptr, Path);
    if (!Found && bLoadIfFindFails)
    {
        Found = StaticLoadObject(UObject::StaticClass(), Path);
    }
    if (!Found)
    {
        UE_LOG(LogObj, Warning, "No object %s for a stored reference; it reads as none.", *Path);
    }
    Object = Found;
    return *this;
}
