#pragma once

#include "Text/Name.h"
#include "Text/String.h"

#include <string>
#include <unordered_map>

class UObject;

namespace BwObjectPrivate
{
// Objects by outer and name (case ignored), so a name is found, and checked for being taken, at once.
// Lookups by text never make names, so text from outside can't grow the name table.
class FObjectNameHash
{
public:
    static FObjectNameHash& Get();

    void Add(UObject* Object, const UObject* Outer, FName Name);
    void Remove(const UObject* Outer, FName Name);
    UObject* Find(const UObject* Outer, const FString& Name) const;

private:
    struct FKey
    {
        const UObject* Outer;
        std::string Name;
        bool operator==(const FKey& Other) const { return Outer == Other.Outer && Name == Other.Name; }
    };
    struct FKeyHash
    {
        size_t operator()(const FKey& Key) const
        {
            return std::hash<std::string>()(Key.Name) ^ (std::hash<const void*>()(Key.Outer) * 31);
        }
    };
    static FKey MakeKey(const UObject* Outer, const FString& Name) { return {Outer, Name.ToLower().ToStdString()}; }

    std::unordered_map<FKey, UObject*, FKeyHash> Objects;
};
} // namespace BwObjectPrivate
