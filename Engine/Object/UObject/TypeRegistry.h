#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"

#include <string>

class UClass;
class UEnum;
class UField;
class UScriptStruct;

namespace BwReflection
{
// Every reflected type, registered as its library loads, found by name or path. Game thread after load.
class FTypeRegistry
{
public:
    static FTypeRegistry& Get();

    void Add(UClass* Class);
    void Add(UScriptStruct* Struct);
    void Add(UEnum* Enum);

    UClass* FindClass(const FString& NameOrPath) const;
    UScriptStruct* FindStruct(const FString& NameOrPath) const;
    UEnum* FindEnum(const FString& NameOrPath) const;
    // Ordered by path.
    const TArray<UClass*>& GetClasses() const { return Classes.GetSorted(); }

private:
    // One kind of type: lower-cased keys (the name without and with its prefix, and the path) to the types
    // that answer to them, each list ordered by path so that the answer never depends on load order.
    template <class T>
    class TKindTable
    {
    public:
        // A prefix is the letter a name is also known with; enumerations are also known without their "E".
        void Add(T* Type, const char* Prefix);
        T* Find(const FString& NameOrPath) const;
        const TArray<T*>& GetSorted() const { return Sorted; }

    private:
        TMap<std::string, TArray<T*>> ByKey;
        TArray<T*> Sorted;
        // Sorted's lower-cased paths, in its order.
        TArray<std::string> SortedPathKeys;
    };

    TKindTable<UClass> Classes;
    TKindTable<UScriptStruct> Structs;
    TKindTable<UEnum> Enums;
};
} // namespace BwReflection
