#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

class FArrayProperty;
class FNetReader;
class FNetWriter;
class INetObjectMap;
struct FNetReadState;

// A fast array (FFastArraySerializer) travels as its changes for one connection: the ids of the entries
// removed since the connection last had it, then each entry added or marked changed, with its id and key.
// Entries that were never marked get an id here, so that a list filled without MarkItemDirty still arrives;
// an entry changed without MarkItemDirty is not seen (its key tells the change).
namespace BwNetFastArray
{
// Writes what the connection hasn't seen of the list at Serializer (a value of the field's structure) and
// notes it in SentKeys (entry id to key). False when there is nothing to send.
bool WriteDelta(FNetWriter& Out, const FArrayProperty& Items, void* Serializer, TMap<int32, int32>& SentKeys,
                INetObjectMap& ObjectMap);
// Applies a change to the list, telling the list's PreReplicatedRemove, PostReplicatedAdd and
// PostReplicatedChange. bOutChanged says whether anything changed. False when the bytes are no such change.
bool ReadDelta(FNetReader& In, const FArrayProperty& Items, void* Serializer, FNetReadState& State, bool& bOutChanged);
} // namespace BwNetFastArray
