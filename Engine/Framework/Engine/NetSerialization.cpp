/*
 * Stamps changed entries of a replicated list with ids and keys.
 */
#include "Engine/NetSerialization.h"

void FFastArraySerializer::MarkItemDirty(FFastArraySerializerItem& Item)
{
    if (Item.ReplicationID == INDEX_NONE)
    {
        // A fresh list's first id is 1; later marks keep an entry's id.
        Item.ReplicationID = ++IDCounter;
    }
    ++Item.ReplicationKey;
    MarkArrayDirty();
}

void FFastArraySerializer::PostReplicatedAdd(const TArray<int32>&, int32) {}
void FFastArraySerializer::PostReplicatedChange(const TArray<int32>&, int32) {}
void FFastArraySerializer::PreReplicatedRemove(const TArray<int32>&, int32) {}
