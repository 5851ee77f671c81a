/*
 * Registers classes, structures and enums in one table per kind and finds them by name or path,
 * ignoring case. Add files a type under several lower-cased keys, and Find lowers its text the
 * same way, so a lookup is a single map access.
 */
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
} // namespace BwTypeRegistryPrivate

namespace BwReflection
{
FTypeRegistry& FTypeRegistry::Get()
{
    // Never deleted, so the registry stays usable while other static objects are destroyed at
    // exit.
    static FTypeRegistry* const Registry = new FTypeRegistry();
    return *Registry;
}

template <class T>
void FTypeRegistry::TKindTable<T>::Add(T* Type, const char* Prefix)
{
    using namespace BwTypeRegistryPrivate;
    // Every list is ordered by lower-cased path. The new type's path is lowered once, and the sorted list keeps
    // its types' lowered paths beside it: a path is worked out from the outers, and every library's types arrive
    // here at start.
    const std::string PathKey = LowerKey(Type->GetPathName());
    const auto Insert = [&PathKey, Type](TArray<T*>& List)
    {
        const auto Before = [](const std::string& Key, const T* Listed)
        { return Key < LowerKey(Listed->GetPathName()); };
        // Types that share a key are kept in path order, so which one comes first does not depend
        // on the order of registration.
        List.insert(std::upper_bound(List.begin(), List.end(), PathKey, Before), Type);
    };
    const FString& Name = Type->GetName();
    // A structure BwTowerStats in /Script/BwCore gets the keys "bwtowerstats",
    // "/script/bwcore.bwtowerstats" and, with its prefix, "fbwtowerstats".
    TArray<std::string> Keys{LowerKey(Name), PathKey};
    if (Prefix)
    {
        Keys.push_back(LowerKey(FString(Prefix) + Name));
    }
    else if (Name.Len() > 1)
    {
        // Without a given prefix the name's own first letter is dropped for the extra key; a
        // one-letter name would leave an empty key.
        Keys.push_back(LowerKey(Name.RightChop(1)));
    }
    for (const std::string& Key : Keys)
    {
        Insert(ByKey[Key]);
    }
    // Sorted and SortedPathKeys must stay parallel: one position, taken before either list grows,
    // serves both.
    const auto SortedAt = std::upper_bound(SortedPathKeys.begin(), SortedPathKeys.end(), PathKey);
    Sorted.insert(Sorted.begin() + (SortedAt - SortedPathKeys.begin()), Type);
    SortedPathKeys.insert(SortedAt, PathKey);
}

template <class T>
T* FTypeRegistry::TKindTable<T>::Find(const FString& NameOrPath) const
{
    const auto Found = ByKey.find(BwTypeRegistryPrivate::LowerKey(NameOrPath.TrimStartAndEnd()));
    // The list is never empty here, since Add inserts a type into each list it creates. With
    // several matches the lowest path wins.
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
