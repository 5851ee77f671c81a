#include "NetFastArray.h"

#include "Engine/NetSerialization.h"
#include "NetLimits.h"
#include "NetPropertySerializer.h"
#include "NetWire.h"
#include "UObject/ContainerProperties.h"
#include "UObject/Property.h"
#include "UObject/ScriptStruct.h"

#include <algorithm>

namespace BwNetFastArrayPrivate
{
FFastArraySerializerItem& ItemAt(const FArrayProperty& Items, void* Array, const int32 Index)
{
    return *static_cast<FFastArraySerializerItem*>(Items.GetElementPtr(Array, Index));
}

int32 FindItem(const FArrayProperty& Items, void* Array, const int32 ReplicationID)
{
    for (int32 Index = 0; Index < Items.Num(Array); ++Index)
    {
        if (ItemAt(Items, Array, Index).ReplicationID == ReplicationID)
        {
            return Index;
        }
    }
    return INDEX_NONE;
}

const UStruct* ItemStruct(const FArrayProperty& Items)
{
    return CastFieldChecked<FStructProperty>(Items.GetInner())->GetStruct();
}
} // namespace BwNetFastArrayPrivate

bool BwNetFastArray::WriteDelta(FNetWriter& Out, const FArrayProperty& Items, void* Serializer,
                                TMap<int32, int32>& SentKeys, INetObjectMap& ObjectMap)
{
    using namespace BwNetFastArrayPrivate;
    FFastArraySerializer& List = *static_cast<FFastArraySerializer*>(Serializer);
    void* const Array = Items.ContainerPtrToValuePtr(Serializer);
    const int32 Count = Items.Num(Array);
    TSet<int32> Present;
    TArray<int32> Changed;
    for (int32 Index = 0; Index < Count; ++Index)
    {
        FFastArraySerializerItem& Item = ItemAt(Items, Array, Index);
        if (Item.ReplicationID == INDEX_NONE)
        {
            List.MarkItemDirty(Item);
        }
        Present.insert(Item.ReplicationID);
        const auto Sent = SentKeys.find(Item.ReplicationID);
        if (Sent == SentKeys.end() || Sent->second != Item.ReplicationKey)
        {
            Changed.push_back(Index);
        }
    }
    TArray<int32> Removed;
    for (const auto& [Id, Key] : SentKeys)
    {
        if (!Present.contains(Id))
        {
            Removed.push_back(Id);
        }
    }
    if (Removed.empty() && Changed.empty())
    {
        return false;
    }
    Out.WriteVarUInt(Removed.size());
    for (const int32 Id : Removed)
    {
        Out.WriteVarUInt(static_cast<uint64>(Id));
        SentKeys.erase(Id);
    }
    Out.WriteVarUInt(Changed.size());
    for (const int32 Index : Changed)
    {
        const FFastArraySerializerItem& Item = ItemAt(Items, Array, Index);
        Out.WriteVarUInt(static_cast<uint64>(Item.ReplicationID));
        Out.WriteVarInt(Item.ReplicationKey);
        BwNetSerialization::WriteStruct(Out, ItemStruct(Items), &Item, ObjectMap);
        SentKeys[Item.ReplicationID] = Item.ReplicationKey;
    }
    return true;
}

bool BwNetFastArray::ReadDelta(FNetReader& In, const FArrayProperty& Items, void* Serializer, FNetReadState& State,
                               bool& bOutChanged)
{
    using namespace BwNetFastArrayPrivate;
    bOutChanged = false;
    FFastArraySerializer& List = *static_cast<FFastArraySerializer*>(Serializer);
    void* const Array = Items.ContainerPtrToValuePtr(Serializer);
    int32 RemovedCount = 0;
    if (!In.ReadCount(RemovedCount, BwNetLimits::MaxFastArrayItems, 1, "a fast array's removals"))
    {
        return false;
    }
    TArray<int32> RemovedIndices;
    for (int32 Read = 0; Read < RemovedCount; ++Read)
    {
        const int32 Id = static_cast<int32>(In.ReadVarUIntInRange(0, INT32_MAX, "an entry id"));
        const int32 Index = FindItem(Items, Array, Id);
        if (Index != INDEX_NONE &&
            std::find(RemovedIndices.begin(), RemovedIndices.end(), Index) == RemovedIndices.end())
        {
            RemovedIndices.push_back(Index);
        }
    }
    int32 ChangedCount = 0;
    if (In.IsError() || !In.ReadCount(ChangedCount, BwNetLimits::MaxFastArrayItems, 2, "a fast array's changes"))
    {
        return false;
    }
    // Each change is read whole before the list is touched, so a bad one leaves the list as it was.
    struct FChange
    {
        int32 Id = 0;
        int32 Key = 0;
        TUniquePtr<FPropertyValueScope> Value;
    };
    TArray<FChange> Changes;
    for (int32 Read = 0; Read < ChangedCount; ++Read)
    {
        FChange Change;
        Change.Id = static_cast<int32>(In.ReadVarUIntInRange(0, INT32_MAX, "an entry id"));
        Change.Key = static_cast<int32>(In.ReadVarIntInRange(INT32_MIN, INT32_MAX, "an entry key"));
        Change.Value = MakeUnique<FPropertyValueScope>(*Items.GetInner());
        if (In.IsError() || !BwNetSerialization::ReadStruct(In, ItemStruct(Items), Change.Value->Get(), State))
        {
            return false;
        }
        Changes.push_back(std::move(Change));
    }
    if (!RemovedIndices.empty())
    {
        const int32 FinalSize = Items.Num(Array) - static_cast<int32>(RemovedIndices.size());
        List.PreReplicatedRemove(RemovedIndices, FinalSize);
        std::sort(RemovedIndices.begin(), RemovedIndices.end(), std::greater<int32>());
        for (const int32 Index : RemovedIndices)
        {
            Items.RemoveAt(Array, Index);
        }
    }
    TArray<int32> Added;
    TArray<int32> ChangedIndices;
    for (FChange& Change : Changes)
    {
        int32 Index = FindItem(Items, Array, Change.Id);
        if (Index == INDEX_NONE)
        {
            Index = Items.AddValue(Array);
            Added.push_back(Index);
        }
        else
        {
            ChangedIndices.push_back(Index);
        }
        Items.GetInner()->CopyValue(Items.GetElementPtr(Array, Index), Change.Value->Get());
        FFastArraySerializerItem& Item = ItemAt(Items, Array, Index);
        Item.ReplicationID = Change.Id;
        Item.ReplicationKey = Change.Key;
    }
    const int32 FinalSize = Items.Num(Array);
    if (!Added.empty())
    {
        List.PostReplicatedAdd(Added, FinalSize);
    }
    if (!ChangedIndices.empty())
    {
        List.PostReplicatedChange(ChangedIndices, FinalSize);
    }
    bOutChanged = !RemovedIndices.empty() || !Added.empty() || !ChangedIndices.empty();
    return true;
}
