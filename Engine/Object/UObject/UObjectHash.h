#pragma once

#include "Text/Name.h"
#include "Text/String.h"

#include <string>
#include <string_view>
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
    };
    // A key to look for, its name folded into the caller's buffer, so that a lookup makes no copies.
    struct FKeyView
    {
        const UObject* Outer;
        std::string_view Name;
    };
    struct FKeyHash
    {
        using is_transparent = void;
        size_t operator()(const FKeyView& Key) const
        {
            return std::hash<std::string_view>()(Key.Name) ^ (std::hash<const void*>()(Key.Outer) * 31);
        }
        size_t operator()(const FKey& Key) const { return (*this)(FKeyView{Key.Outer, Key.Name}); }
    };
    struct FKeyEqual
    {
        using is_transparent = void;
        static FKeyView View(const FKey& Key) { return {Key.Outer, Key.Name}; }
        static FKeyView View(const FKeyView& Key) { return Key; }
        template <class A, class B>
        bool operator()(const A& Left, const B& Right) const
        {
            return View(Left).Outer == View(Right).Outer && View(Left).Name == View(Right).Name;
        }
    };
    static FKey MakeKey(const UObject* Outer, const FString& Name);
    // Calls Use with the key of the name; names longer than the buffer are folded into a string of their own.
    template <class F>
    static auto WithKey(const UObject* Outer, const FString& Name, F&& Use);

    std::unordered_map<FKey, UObject*, FKeyHash, FKeyEqual> Objects;
};
} // namespace BwObjectPrivate
