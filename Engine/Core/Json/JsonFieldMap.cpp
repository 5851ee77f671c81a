#include "Json/JsonFieldMap.h"

const TSharedPtr<FJsonValue>* FJsonFieldMap::Find(const FString& Key) const
{
    const auto Found = IndexByKey.find(Key);
    return Found == IndexByKey.end() ? nullptr : &Fields[static_cast<size_t>(Found->second)].Value;
}

TSharedPtr<FJsonValue>* FJsonFieldMap::Find(const FString& Key)
{
    const auto Found = IndexByKey.find(Key);
    return Found == IndexByKey.end() ? nullptr : &Fields[static_cast<size_t>(Found->second)].Value;
}

void FJsonFieldMap::Add(const FString& Key, TSharedPtr<FJsonValue> Value)
{
    const auto Found = IndexByKey.find(Key);
    if (Found != IndexByKey.end())
    {
        FField& Field = Fields[static_cast<size_t>(Found->second)];
        Field.Key = Key;
        Field.Value = std::move(Value);
        return;
    }
    IndexByKey.emplace(Key, Num());
    Fields.push_back(FField{Key, std::move(Value)});
}

int32 FJsonFieldMap::Remove(const FString& Key)
{
    const auto Found = IndexByKey.find(Key);
    if (Found == IndexByKey.end())
    {
        return 0;
    }
    const int32 Removed = Found->second;
    IndexByKey.erase(Found);
    Fields.erase(Fields.begin() + Removed);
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
