#pragma once

#include "CoreTypes.h"
#include "NetLimits.h"

class FNetReader;
class FNetWriter;
class FProperty;
class UObject;
class UStruct;

// How object references travel: the driver's net ids, startup indices and paths (NetObjectMap.h).
class INetObjectMap
{
public:
    virtual ~INetObjectMap() = default;
    virtual void WriteObject(FNetWriter& Writer, UObject* Object) = 0;
    // The object, or null for none and for one this side doesn't know yet (bOutUnresolved then says so, so
    // that the value can be read again once it arrives).
    virtual UObject* ReadObject(FNetReader& Reader, bool& bOutUnresolved) = 0;
};

// The names a peer may still add to this process's name table (BwNetLimits::MaxNewNamesPerJoiner), and how many
// it was refused since the driver last said so.
struct FNetNameAllowance
{
    explicit FNetNameAllowance(const int32 InLeft) : Left(InLeft) {}

    int32 Left = 0;
    int32 Refused = 0;
};

// One message's read: what it may still allocate, how deep it is, and whether a reference stayed unresolved.
struct FNetReadState
{
    FNetReadState(INetObjectMap& InObjectMap, FNetNameAllowance& InNames) : ObjectMap(InObjectMap), Names(InNames) {}
    // A new message: its own allowance of entries.
    void BeginMessage() { EntriesLeft = BwNetLimits::MaxEntriesPerMessage; }

    INetObjectMap& ObjectMap;
    // The peer's allowance of new names: a name is read as text and made a name only when this process knows it
    // already or the allowance has room.
    FNetNameAllowance& Names;
    int32 Depth = 0;
    int64 EntriesLeft = BwNetLimits::MaxEntriesPerMessage;
    bool bUnresolvedReference = false;
};

// The wire form of a reflected value, by its property's kind: bool and the small integers as their bytes,
// larger integers as variable-length numbers, float and double as their bytes, an enumeration as its
// number (only a value the enumeration names is taken), strings, names and texts as UTF-8 (a text as its
// namespace, key and source; a name the read's allowance doesn't let in as None), structures field by field
// (NotReplicated fields left out; the quantised vectors as whole numbers of a unit, a tenth or a hundredth), containers
// as a count then the entries, object references through the object map, soft references and classes as their paths.
namespace BwNetSerialization
{
void WriteValue(FNetWriter& Writer, const FProperty& Property, const void* Value, INetObjectMap& ObjectMap);
// False, with the reader's error set, when the bytes can't be a value of the property's type; the value is
// then partly written and must not be used.
bool ReadValue(FNetReader& Reader, const FProperty& Property, void* Value, FNetReadState& State);

void WriteStruct(FNetWriter& Writer, const UStruct* Struct, const void* Data, INetObjectMap& ObjectMap);
bool ReadStruct(FNetReader& Reader, const UStruct* Struct, void* Data, FNetReadState& State);
} // namespace BwNetSerialization
