#include "UObject/UObjectHash.h"

namespace BwObjectPrivate
{
FObjectNameHash& FObjectNameHash::Get()
{
    static FObjectNameHash* const Hash = new FObjectNameHash();
    return *Hash;
}

void FObjectNameHash::Add(UObject* Object, const UObject* Outer, FName Name)
{
    Objects[MakeKey(Outer, Name.ToString())] = Object;
}

void FObjectNameHash::Remove(const UObject* Outer, FName Name)
{
    Objects.erase(MakeKey(Outer, Name.ToString()));
}

UObject* FObjectNameHash::Find(const UObject* Outer, const FString& Name) const
{
    const auto Found = Objects.find(MakeKey(Outer, Name));
    return Found == Objects.end() ? nullptr : Found->second;
}
} // namespace BwObjectPrivate
