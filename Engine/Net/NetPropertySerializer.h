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

// One message's read: what it may still allocate, how deep it is, and whether a reference stayed unresolved.
struct FNetReadState
{
    explicit FNetReadState(INetObjectMap& InObjectMap) : ObjectMap(InObjectMap) {}
    // A new message: its own allowance of entries.
    void BeginMessage() { EntriesLeft = BwNetLimits::MaxEntriesPerMessage; }

    INetObjectMap& ObjectMap;
    int32 Depth = 0;
    int64 EntriesLeft = BwNetLimits::MaxEntriesPerMessage;
    bool bUnresolvedReference = false;
};

// The wire form of a reflected value, by its property's kind: bool and the small integers as their bytes,
// larger integers as variable-length numbers, float and double as their bytes, an enumeration as its
// number (only a value the enumeration names is taken), strings, names and texts as UTF-8 (a text as its
// namespace, key and source), structures field by field (NotReplicated fields left out; the quantised
// vectors as whole numbers of a unit, a tenth or a hundredth), containers as a count then the entries,
// object references through the object map, soft references and classes as their paths.
namespace BwNetSerialization
{
void WriteValue(FNetWriter& Writer, const FProperty& Property, const void* Value, INetObjectMap& ObjectMap);
// False, with the reader's error set, when the bytes can't be a value of the property's type; the value is
// then partly written and must not be used.
bool ReadValue(FNetReader& Reader, const FProperty& Property, void* Value, FNetReadState& State);

void WriteStruct(FNetWriter& Writer, const UStruct* Struct, const void* Data, INetObjectMap& ObjectMap);
bool ReadStruct(FNetReader& Reader, const UStruct* Struct, void* Data, FNetReadState& State);
} // namespace BwNetSerialization
