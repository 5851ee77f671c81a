#pragma once

#include "Text/String.h"

// An interned, case-insensitive name. Two names are equal when their texts are equal ignoring ASCII case;
// a name keeps the spelling it was first made with. NAME_None is the empty name and prints as "None"
// ("None" itself, in any case, is NAME_None too). Names may be made and read on any thread.
class FName
{
public:
    FName() = default;
    FName(const char* Text);
    FName(const FString& Text);

    // The name of that text when this process has made it before: true, with OutName set. False, and OutName left
    // alone, for a text never made into a name. Names are never forgotten, so a reader of outside bytes asks this
    // before it lets a text in.
    static bool FindExisting(const FString& Text, FName& OutName);
    // Names this process has made so far, None among them.
    static int32 NumNames();

    FString ToString() const;
    bool IsNone() const { return Index == 0; }
    // The engine's name order: case-insensitive on the text, a trailing "_N" ("Wave_10") compared by value,
    // a name without one before all that have it ("Wave" < "Wave_0" < "Wave_2" < "Wave_10").
    int32 Compare(const FName& Other) const;
    bool LexicalLess(const FName& Other) const { return Compare(Other) < 0; }
    // A stable index of the name in this process, the same for every spelling of the name.
    uint32 GetComparisonIndex() const { return Index; }

    friend bool operator==(const FName& A, const FName& B) { return A.Index == B.Index; }
    // Ordered containers keyed by name sort in the engine's name order.
    friend bool operator<(const FName& A, const FName& B) { return A.Compare(B) < 0; }

private:
    uint32 Index = 0;
};

inline const FName NAME_None;

template <>
struct std::hash<FName>
{
    size_t operator()(const FName& Name) const noexcept { return Name.GetComparisonIndex(); }
};
