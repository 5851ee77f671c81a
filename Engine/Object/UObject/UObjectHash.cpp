/*
 * Finds objects by their outer and name, with ASCII case ignored. Add stores a folded key that
 * owns its text, while Remove and Find go through WithKey, which folds the name into a stack
 * buffer and searches with a view of it. Both ways must fold alike, or a stored object would not
 * be found.
 */
#include "UObject/UObjectHash.h"

#include <algorithm>

namespace BwObjectNameHashPrivate
{
// Names are told apart ignoring ASCII case, as FString::ToLower folds them.
void FoldInto(const std::string& Text, char* Folded)
{
    std::transform(Text.begin(), Text.end(), Folded,
                   [](const char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C; });
}
} // namespace BwObjectNameHashPrivate

namespace BwObjectPrivate
{
FObjectNameHash::FKey FObjectNameHash::MakeKey(const UObject* const Outer, const FString& Name)
{
    FKey Key{Outer, Name.ToStdString()};
    BwObjectNameHashPrivate::FoldInto(Key.Name, Key.Name.data());
    return Key;
}

template <class F>
auto FObjectNameHash::WithKey(const UObject* const Outer, const FString& Name, F&& Use)
{
    const std::string& Text = Name.ToStdString();
    char Folded[128];
    // A name of exactly 128 bytes still fits, as no terminator is written.
    if (Text.size() > sizeof(Folded))
    {
        const FKey Key = MakeKey(Outer, Name);
        return Use(FKeyView{Key.Outer, Key.Name});
    }
    BwObjectNameHashPrivate::FoldInto(Text, Folded);
    return Use(FKeyView{Outer, std::string_view(Folded, Text.size())});
}

FObjectNameHash& FObjectNameHash::Get()
{
    // Made on first use and not deleted, so it still works while other statics are destroyed at
    // exit.
    static FObjectNameHash* const Hash = new FObjectNameHash();
    return *Hash;
}

void FObjectNameHash::Add(UObject* Object, const UObject* Outer, FName Name)
{
    // A second object under the same outer and name takes the first one's entry.
    Objects[MakeKey(Outer, Name.ToString())] = Object;
}

void FObjectNameHash::Remove(const UObject* Outer, FName Name)
{
    WithKey(Outer, Name.ToString(),
            [this](const FKeyView& Key)
            {
                if (const auto Found = Objects.find(Key); Found != Objects.end())
                {
                    Objects.erase(Found);
                }
            });
}

UObject* FObjectNameHash::Find(const UObject* Outer, const FString& Name) const
{
    return WithKey(Outer, Name,
                   [this](const FKeyView& Key) -> UObject*
                   {
                       const auto Found = Objects.find(Key);
                       return Found == Objects.end() ? nullptr : Found->second;
                   });
}
} // namespace BwObjectPrivate
