#pragma once

#include "Serialization/ArchiveProxy.h"

// Object references as their path text ("/Game/Data/DA_Rules.DA_Rules"; empty for none) and names as
// strings, over another archive: the form of save games and resume points, whose bytes outlive the objects
// of the process that wrote them. A reference to an object that is gone or marked for destruction is
// written as none.
class FObjectAndNameAsStringProxyArchive : public FArchiveProxy
{
public:
    // On loading, a path is looked for among the objects in memory and, with bInLoadIfFindFails, loaded
    // when it is not there (LoadObject, through the loader the content system sets with SetObjectLoader).
    // A path that names no object reads as none, with a warning.
    FObjectAndNameAsStringProxyArchive(FArchive& InInner, bool bInLoadIfFindFails);

    FArchive& operator<<(FName& Value) override;
    FArchive& operator<<(UObject*& Object) override;

private:
    const bool bLoadIfFindFails;
};
