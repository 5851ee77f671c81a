#include "UObject/TypeRegistry.h"

#include "UObject/Class.h"
#include "UObject/Enum.h"
#include "UObject/ScriptStruct.h"

#include <algorithm>

namespace BwTypeRegistryPrivate
{
std::string LowerKey(const FString& Text)
{
    return Text.ToLower().ToStdString();
}

bool PathLess(const UField* A, const UField* B)
{
    return LowerKey(A->GetPathName()) < LowerKey(B->GetPathName());
}
} // namespace BwTypeRegistryPrivate

namespace BwReflection
{
FTypeRegistry& FTypeRegistry::Get()
{
    static FTypeRegistry* const Registry = new FTypeRegistry();
    return *Registry;
}

template <class T>
void FTypeRegistry::TKindTable<T>::Add(T* Type, const char* Prefix)
{
    using namespace BwTypeRegistryPrivate;
    const auto Insert = [](TArray<T*>& List, T* Item)
    { List.insert(std::upper_bound(List.begin(), List.end(), Item, PathLess), Item); };
    const FString& Name = Type->GetName();
    TArray<std::string> Keys{LowerKey(Name), LowerKey(Type->GetPathName())};
    if (Prefix)
    {
        Keys.push_back(LowerKey(FString(Prefix) + Name));
    }
    else if (Name.Len() > 1)
    {
        Keys.push_back(LowerKey(Name.RightChop(1)));
    }
    for (const std::string& Key : Keys)
    {
        Insert(ByKey[Key], Type);
    }
    Insert(Sorted, Type);
}

template <class T>
T* FTypeRegistry::TKindTable<T>::Find(const FString& NameOrPath) const
{
    const auto Found = ByKey.find(BwTypeRegistryPrivate::LowerKey(NameOrPath.TrimStartAndEnd()));
    return Found == ByKey.end() ? nullptr : Found->second.front();
}

void FTypeRegistry::Add(UClass* Class)
{
    Classes.Add(Class, Class->GetPrefixCPP());
}

void FTypeRegistry::Add(UScriptStruct* Struct)
{
    Structs.Add(Struct, "F");
}

void FTypeRegistry::Add(UEnum* Enum)
{
    Enums.Add(Enum, nullptr);
}

UClass* FTypeRegistry::FindClass(const FString& NameOrPath) const
{
    return Classes.Find(NameOrPath);
}

UScriptStruct* FTypeRegistry::FindStruct(const FString& NameOrPath) const
{
    return Structs.Find(NameOrPath);
}

UEnum* FTypeRegistry::FindEnum(const FString& NameOrPath) const
{
    return Enums.Find(NameOrPath);
}
} // namespace BwReflection
