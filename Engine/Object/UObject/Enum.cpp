/*
 * Builds a reflected enumeration from static parameters and answers lookups between index, number
 * and name. The constructor fills Entries once, bringing each name to a short and a full form and
 * adding a maximum entry where none is declared; the lookups only read that array. They scan it
 * from the front, so the earliest match wins, and the helpers that go from number or name to
 * another property pass through an index, with INDEX_NONE marking a miss.
 */
#include "UObject/Enum.h"

#include "UObject/TypeRegistry.h"

#include <algorithm>

namespace BwEnumPrivate
{
// Goes on the added "_MAX" entry alone; declared entries bring their own metadata.
const BwReflection::FMetaDataPairParams HiddenMeta[] = {{"Hidden", ""}};
} // namespace BwEnumPrivate

UEnum::UEnum(const BwReflection::FEnumParams& Params)
    : UField(Params.Name, Params.PackageName, Params.MetaData), CppForm(Params.CppForm),
      UnderlyingType(Params.UnderlyingType)
{
    // Stays empty for a plain enum, whose full and short names are then the same.
    const FString Prefix = CppForm == ECppForm::EnumClass ? GetName() + "::" : FString();
    const auto AddEntry =
        [this, &Prefix](const FString& ShortName, int64 Value, const BwReflection::FMetaDataParams& MetaData)
    {
        FEntry Entry;
        Entry.ShortName = ShortName;
        Entry.FullName = Prefix + ShortName;
        // The FName is made from the full form, so an enum class entry is "EBwTrait::Splash" here
        // and GetIndexByName needs a second step for "Splash".
        Entry.Name = FName(Entry.FullName);
        Entry.Value = Value;
        Entry.MetaData = FMetaData(MetaData);
        Entries.push_back(std::move(Entry));
    };
    for (int32 Index = 0; Index < Params.NumEntries; ++Index)
    {
        const BwReflection::FEnumEntryParams& Entry = Params.Entries[Index];
        const FString Written(Entry.Name);
        // Cuts at the last "::" so that AddEntry can put the prefix back in one form. In
        // "EBwTrait::Splash" it is at 8, and chopping 10 characters leaves "Splash".
        const int32 Separator = Written.Find("::", ESearchCase::CaseSensitive, ESearchDir::FromEnd);
        AddEntry(Separator == INDEX_NONE ? Written : Written.RightChop(Separator + 2), Entry.Value, Entry.MetaData);
    }
    // The engine's "<Name>_MAX": one more than the largest number, hidden; an enumeration that ends with its
    // own MAX keeps that instead.
    const FString MaxName = GetName() + "_MAX";
    // Only the last declared entry is tested; a MAX placed earlier does not count. The reference
    // points into Entries, and AddEntry may move that storage, so it must not be read after the
    // call below.
    const FString& LastName = Entries.back().ShortName;
    bExistingMax = LastName.Equals("MAX", ESearchCase::IgnoreCase) || LastName.Equals(MaxName, ESearchCase::IgnoreCase);
    if (!bExistingMax)
    {
        // Starting from a real entry rather than 0 keeps negative enumerations right: -5 and -3
        // give a "_MAX" of -2, while 0, 1 and 4 give 5.
        int64 Largest = Entries.front().Value;
        for (const FEntry& Entry : Entries)
        {
            Largest = std::max(Largest, Entry.Value);
        }
        AddEntry(MaxName, Largest + 1, BwReflection::MakeMetaData(BwEnumPrivate::HiddenMeta));
    }
}

FName UEnum::GetNameByIndex(int32 Index) const
{
    return IsValidIndex(Index) ? Entries[static_cast<size_t>(Index)].Name : FName();
}

FString UEnum::GetNameStringByIndex(int32 Index) const
{
    return IsValidIndex(Index) ? Entries[static_cast<size_t>(Index)].ShortName : FString();
}

int64 UEnum::GetValueByIndex(int32 Index) const
{
    // An entry may itself hold this number, so a caller that must tell the two apart checks
    // IsValidIndex first.
    return IsValidIndex(Index) ? Entries[static_cast<size_t>(Index)].Value : INDEX_NONE;
}

int32 UEnum::GetIndexByValue(int64 Value) const
{
    // Two entries may share a number; the one declared first is then found, and its name is what
    // GetNameByValue returns.
    for (size_t Index = 0; Index < Entries.size(); ++Index)
    {
        if (Entries[Index].Value == Value)
        {
            return static_cast<int32>(Index);
        }
    }
    return INDEX_NONE;
}

int32 UEnum::GetIndexByNameString(const FString& Name) const
{
    for (size_t Index = 0; Index < Entries.size(); ++Index)
    {
        const FEntry& Entry = Entries[Index];
        if (Entry.ShortName.Equals(Name, ESearchCase::IgnoreCase) ||
            Entry.FullName.Equals(Name, ESearchCase::IgnoreCase))
        {
            return static_cast<int32>(Index);
        }
    }
    return INDEX_NONE;
}

int32 UEnum::GetIndexByName(FName Name) const
{
    for (size_t Index = 0; Index < Entries.size(); ++Index)
    {
        if (Entries[Index].Name == Name)
        {
            return static_cast<int32>(Index);
        }
    }
    // A short name ("Splash") of an enum class.
    return Name.IsNone() ? INDEX_NONE : GetIndexByNameString(Name.ToString());
}

FText UEnum::GetDisplayNameTextByIndex(int32 Index) const
{
    if (!IsValidIndex(Index))
    {
        return FText();
    }
    const FEntry& Entry = Entries[static_cast<size_t>(Index)];
    const FString* DisplayName = Entry.MetaData.Find("DisplayName");
    return FText::FromString(DisplayName ? *DisplayName : Entry.ShortName);
}

bool UEnum::HasMetaData(const FName& Key, int32 Index) const
{
    return IsValidIndex(Index) && Entries[static_cast<size_t>(Index)].MetaData.Has(Key);
}

const FString& UEnum::GetMetaData(const FName& Key, int32 Index) const
{
    // Static because the function returns a reference, which must outlive the call.
    static const FString Empty;
    return IsValidIndex(Index) ? Entries[static_cast<size_t>(Index)].MetaData.Get(Key) : Empty;
}

UEnum* UEnum::FindEnum(const FString& NameOrPath)
{
    return BwReflection::FTypeRegistry::Get().FindEnum(NameOrPath);
}
