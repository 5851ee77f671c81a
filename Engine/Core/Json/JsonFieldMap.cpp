/*
 * Keeps a JSON object's fields in an array, found by a scan while they are few and through an
 * index from key to position once they are many. Both look-ups sit in IndexOf, which the other
 * methods go through. The index must match the array, so Add and Remove update the two together.
 */
#include "Json/JsonFieldMap.h"

int32 FJsonFieldMap::IndexOf(const FString& Key) const
{
    if (!IndexByKey.empty())
    {
        const auto Found = IndexByKey.find(Key);
        return Found == IndexByKey.end() ? INDEX_NONE : Found->second;
    }
    // Keys of another length can't match; most fields are told apart by that alone.
    const int32 Length = Key.Len();
    for (int32 Index = 0; Index < Num(); ++Index)
    {
        const FString& FieldKey = Fields[static_cast<size_t>(Index)].Key;
        if (FieldKey.Len() == Length && FieldKey.Equals(Key, ESearchCase::IgnoreCase))
        {
            return Index;
        }
    }
    return INDEX_NONE;
}

// The pointer leads into Fields, so it must not be held across Add, Remove or Empty.
const TSharedPtr<FJsonValue>* FJsonFieldMap::Find(const FString& Key) const
{
    const int32 Index = IndexOf(Key);
    return Index == INDEX_NONE ? nullptr : &Fields[static_cast<size_t>(Index)].Value;
}

TSharedPtr<FJsonValue>* FJsonFieldMap::Find(const FString& Key)
{
    const int32 Index = IndexOf(Key);
    return Index == INDEX_NONE ? nullptr : &Fields[static_cast<size_t>(Index)].Value;
}

void FJsonFieldMap::Add(FString&& Key, TSharedPtr<FJsonValue> Value)
{
    const int32 Index = IndexOf(Key);
    if (Index != INDEX_NONE)
    {
        FField& Field = Fields[static_cast<size_t>(Index)];
        // The index can keep the old spelling as its key, since the two compare equal.
        Field.Key = std::move(Key);
        Field.Value = std::move(Value);
        return;
    }
    if (!IndexByKey.empty())
    {
        // Must come before Key is moved away; Num() is the position the field is about to take.
        IndexByKey.emplace(Key, Num());
    }
    Fields.emplace_back(std::move(Key), std::move(Value));
    // The 65th field sets this off.
    if (IndexByKey.empty() && Num() > MaxScannedFields)
    {
        BuildIndex();
    }
}

int32 FJsonFieldMap::Remove(const FString& Key)
{
    const int32 Removed = IndexOf(Key);
    if (Removed == INDEX_NONE)
    {
        return 0;
    }
    Fields.erase(Fields.begin() + Removed);
    if (IndexByKey.empty())
    {
        return 1;
    }
    IndexByKey.erase(Key);
    // Fields after the removed one have moved down by one: with field 3 gone, 4 becomes 3.
    for (auto& Entry : IndexByKey)
    {
        if (Entry.second > Removed)
        {
            --Entry.second;
        }
    }
    return 1;
}

void FJsonFieldMap::Empty()
{
    Fields.clear();
    IndexByKey.clear();
}

void FJsonFieldMap::BuildIndex()
{
    IndexByKey.clear();
    for (int32 Index = 0; Index < Num(); ++Index)
    {
        IndexByKey.emplace(Fields[static_cast<size_t>(Index)].Key, Index);
    }
}
