/*
 * Writes reflected values to a byte stream and reads them back, choosing the wire form by the
 * property's kind. WriteValue and ReadValue are the centre: they switch on the kind and hand
 * containers, structures and references to helpers, which call back into them for each inner
 * value. No field names or type tags are sent, so both sides must walk the same properties in the
 * same order, and a change to a write branch needs the same change in its read branch. Reads
 * report failure by returning false, and share one state that carries the entry allowance, the
 * nesting depth and the unresolved flag.
 */
#include "NetPropertySerializer.h"

#include "Engine/NetSerialization.h"
#include "NetWire.h"
#include "UObject/Class.h"
#include "UObject/ContainerProperties.h"
#include "UObject/Enum.h"
#include "UObject/ObjectProperties.h"
#include "UObject/ScriptStruct.h"
#include "UObject/SoftObjectPath.h"

#include <cmath>

namespace BwNetSerializationPrivate
{
// Quantised coordinates are held to this, far beyond any map, so rounding never overflows.
constexpr double MaxQuantisedMagnitude = 1.0e15;

// The number of wire units in one unit of the vector, or 0 for a structure that is no quantised vector.
double GetQuantisation(const UStruct* Struct)
{
    // Compared by identity, so a structure merely derived from one of these three gets 0 and
    // travels field by field.
    if (Struct == FVector_NetQuantize::StaticStruct())
    {
        return 1.0;
    }
    if (Struct == FVector_NetQuantize10::StaticStruct())
    {
        return 10.0;
    }
    if (Struct == FVector_NetQuantize100::StaticStruct())
    {
        return 100.0;
    }
    return 0.0;
}

int64 Quantise(const double Value, const double Scale)
{
    // NaN passes through a clamp unchanged and has no whole number to round to, so it goes as 0,
    // as do the infinities.
    if (!std::isfinite(Value))
    {
        return 0;
    }
    // The clamp is on the scaled value, so at scale 100 a coordinate is held to 1.0e13 units. With
    // scale 10, 12.34 becomes 123.4, is sent as 123 and reads back as 12.3.
    const double Scaled = std::clamp(Value * Scale, -MaxQuantisedMagnitude, MaxQuantisedMagnitude);
    return static_cast<int64>(std::llround(Scaled));
}

void WriteQuantised(FNetWriter& Writer, const FVector& Vector, const double Scale)
{
    // X, Y, Z with no scale on the wire: the reader takes it from its own property's structure.
    Writer.WriteVarInt(Quantise(Vector.X, Scale));
    Writer.WriteVarInt(Quantise(Vector.Y, Scale));
    Writer.WriteVarInt(Quantise(Vector.Z, Scale));
}

bool ReadQuantised(FNetReader& Reader, FVector& Vector, const double Scale)
{
    // The same bound Quantise clamps to, so a written coordinate is always within it. 1.0e15 is
    // below 2^53, so the conversions between double and int64 are exact.
    const int64 Limit = static_cast<int64>(MaxQuantisedMagnitude);
    const int64 X = Reader.ReadVarIntInRange(-Limit, Limit, "a quantised coordinate");
    const int64 Y = Reader.ReadVarIntInRange(-Limit, Limit, "a quantised coordinate");
    const int64 Z = Reader.ReadVarIntInRange(-Limit, Limit, "a quantised coordinate");
    // Assigned even after a failed read; the return value tells whether the vector may be used.
    Vector = FVector(static_cast<double>(X) / Scale, static_cast<double>(Y) / Scale, static_cast<double>(Z) / Scale);
    return !Reader.IsError();
}

// Whether the enumeration's values are flags, which combine into numbers it doesn't list.
bool IsFlagsEnum(const UEnum* Enum)
{
    return Enum->HasMetaData(FName("Flags")) || Enum->HasMetaData(FName("Bitflags"));
}

// A value the enumeration lists, its generated end marker (EBwTrait_MAX) not counted: no field holds it.
bool IsNamedValue(const UEnum& Enum, const int64 Value)
{
    if (!Enum.IsValidEnumValue(Value))
    {
        return false;
    }
    // The largest value is refused only if its name marks it as the end. With values 0 to 2 and a
    // _MAX entry at 3, 3 is refused; without such an entry, 2 is the largest and is still
    // accepted.
    return Value != Enum.GetMaxEnumValue() || !Enum.GetNameStringByValue(Value).EndsWith("_MAX");
}

void WriteNumber(FNetWriter& Writer, const FNumericProperty& Property, const void* Value)
{
    // Signed and unsigned kinds of one and two bytes share a branch because only the bits travel:
    // an int8 of -1 goes as 255, and ReadNumber stores the same byte back as -1.
    switch (Property.GetKind())
    {
    case EPropertyKind::Int8:
    case EPropertyKind::UInt8:
        Writer.WriteByte(*static_cast<const uint8*>(Value));
        return;
    case EPropertyKind::Int16:
    case EPropertyKind::UInt16:
        Writer.WriteUInt16(*static_cast<const uint16*>(Value));
        return;
    case EPropertyKind::Int32:
    case EPropertyKind::Int64:
        Writer.WriteVarInt(Property.GetSignedIntPropertyValue(Value));
        return;
    case EPropertyKind::UInt32:
    case EPropertyKind::UInt64:
        Writer.WriteVarUInt(Property.GetUnsignedIntPropertyValue(Value));
        return;
    case EPropertyKind::Float:
        Writer.WriteFloat(*static_cast<const float*>(Value));
        return;
    case EPropertyKind::Double:
        Writer.WriteDouble(*static_cast<const double*>(Value));
        return;
    // Nothing is written for another kind, and ReadNumber takes nothing for it, so the two stay in
    // step.
    default:
        return;
    }
}

bool ReadNumber(FNetReader& Reader, const FNumericProperty& Property, void* Value)
{
    // The branches store what they read without looking at it, and the single error check at the
    // end covers them all. On false the value may therefore hold a meaningless number.
    switch (Property.GetKind())
    {
    case EPropertyKind::Int8:
    case EPropertyKind::UInt8:
        *static_cast<uint8*>(Value) = Reader.ReadByte();
        break;
    case EPropertyKind::Int16:
    case EPropertyKind::UInt16:
        *static_cast<uint16*>(Value) = Reader.ReadUInt16();
        break;
    // The range is checked on the 64-bit number, before the cast could wrap it into a
    // valid-looking int32.
    case EPropertyKind::Int32:
        *static_cast<int32*>(Value) = static_cast<int32>(Reader.ReadVarIntInRange(INT32_MIN, INT32_MAX, "an int32"));
        break;
    case EPropertyKind::Int64:
        *static_cast<int64*>(Value) = Reader.ReadVarInt();
        break;
    case EPropertyKind::UInt32:
    {
        // The error is set before the narrowing, so 4294967296, which would be stored as 0, still
        // makes the read fail.
        const uint64 Read = Reader.ReadVarUInt();
        if (Read > UINT32_MAX)
        {
            Reader.SetError("a uint32 is out of range");
        }
        *static_cast<uint32*>(Value) = static_cast<uint32>(Read);
        break;
    }
    case EPropertyKind::UInt64:
        *static_cast<uint64*>(Value) = Reader.ReadVarUInt();
        break;
    case EPropertyKind::Float:
        *static_cast<float*>(Value) = Reader.ReadFloat();
        break;
    case EPropertyKind::Double:
        *static_cast<double*>(Value) = Reader.ReadDouble();
        break;
    default:
        break;
    }
    return !Reader.IsError();
}

bool ReadEnum(FNetReader& Reader, const FEnumProperty& Property, void* Value)
{
    // The number goes into the field first and is judged there, so a refused value stays in the
    // field after false is returned.
    if (!ReadNumber(Reader, *Property.GetUnderlyingProperty(), Value))
    {
        return false;
    }
    const UEnum* const Enum = Property.GetEnum();
    // Flags are let through unchecked: 1 and 4 combine to 5, which the enumeration need not list.
    // A property without an enumeration has nothing to check against.
    if (Enum && !IsFlagsEnum(Enum) && !IsNamedValue(*Enum, Property.GetValue(Value)))
    {
        Reader.SetError(FString::Printf("%lld is no value of %s", static_cast<long long>(Property.GetValue(Value)),
                                        *Enum->GetName()));
        return false;
    }
    return true;
}

void WriteText(FNetWriter& Writer, const FText& Text)
{
    // ReadText expects these three strings in this order.
    Writer.WriteString(Text.GetNamespace());
    Writer.WriteString(Text.GetKey());
    Writer.WriteString(Text.ToString());
}

bool ReadText(FNetReader& Reader, FText& Text)
{
    FString Namespace;
    FString Key;
    FString Source;
    if (!Reader.ReadString(Namespace, BwNetLimits::MaxNameBytes, "a text's namespace") ||
        !Reader.ReadString(Key, BwNetLimits::MaxNameBytes, "a text's key") ||
        !Reader.ReadString(Source, BwNetLimits::MaxStringBytes, "a text"))
    {
        return false;
    }
    // Built only once all three strings have arrived, so a failed read leaves the old text in
    // place.
    Text = FText::AsLocalizable(Namespace, Key, Source);
    return true;
}

// Takes Count entries from the message's allowance.
bool SpendEntries(FNetReader& Reader, FNetReadState& State, const int32 Count)
{
    // The allowance belongs to the message, not to one container, and is not given back. An array
    // of 100 arrays with 1000 entries each costs 100 + 100 * 1000 = 100100, which the limit on a
    // single container would not catch.
    State.EntriesLeft -= Count;
    if (State.EntriesLeft < 0)
    {
        Reader.SetError(FString::Printf("a message holds more than %lld entries",
                                        static_cast<long long>(BwNetLimits::MaxEntriesPerMessage)));
        return false;
    }
    return true;
}

void WriteArray(FNetWriter& Writer, const FArrayProperty& Property, const void* Array, INetObjectMap& Map)
{
    const int32 Count = Property.Num(Array);
    Writer.WriteVarUInt(static_cast<uint64>(Count));
    for (int32 Index = 0; Index < Count; ++Index)
    {
        // GetElementPtr takes a mutable pointer, hence the cast; the element is only read.
        BwNetSerialization::WriteValue(Writer, *Property.GetInner(),
                                       Property.GetElementPtr(const_cast<void*>(Array), Index), Map);
    }
}

bool ReadArray(FNetReader& Reader, const FArrayProperty& Property, void* Array, FNetReadState& State)
{
    int32 Count = 0;
    // The count is read and paid for before the array is emptied, so a refused count leaves the
    // old contents and allocates nothing.
    if (!Reader.ReadCount(Count, BwNetLimits::MaxContainerEntries, 0, "an array") ||
        !SpendEntries(Reader, State, Count))
    {
        return false;
    }
    Property.Empty(Array);
    for (int32 Index = 0; Index < Count; ++Index)
    {
        // Entries are added one by one as their bytes are read, so a count larger than the message
        // can back up fails on the way instead of reserving everything first. The element's
        // address is taken anew after each add, since growing can move the storage.
        const int32 Added = Property.AddValue(Array);
        if (!BwNetSerialization::ReadValue(Reader, *Property.GetInner(), Property.GetElementPtr(Array, Added), State))
        {
            // The array keeps the entries read so far, with the last one possibly half written.
            return false;
        }
    }
    return true;
}

void WriteMap(FNetWriter& Writer, const FMapProperty& Property, const void* Map, INetObjectMap& ObjectMap)
{
    // The count goes first because ReadMap loops on it; no end marker follows the pairs.
    Writer.WriteVarUInt(static_cast<uint64>(Property.Num(Map)));
    Property.ForEachPair(Map,
                         [&](const void* Key, const void* Value)
                         {
                             BwNetSerialization::WriteValue(Writer, *Property.GetKeyProperty(), Key, ObjectMap);
                             BwNetSerialization::WriteValue(Writer, *Property.GetValueProperty(), Value, ObjectMap);
                         });
}

bool ReadMap(FNetReader& Reader, const FMapProperty& Property, void* Map, FNetReadState& State)
{
    int32 Count = 0;
    if (!Reader.ReadCount(Count, BwNetLimits::MaxContainerEntries, 0, "a map") || !SpendEntries(Reader, State, Count))
    {
        return false;
    }
    Property.Empty(Map);
    for (int32 Index = 0; Index < Count; ++Index)
    {
        // Key and value are read into temporaries, because the map can find a place for the entry
        // only when the whole key is known. They are made anew for each pair, so nothing carries
        // over from the one before.
        const FPropertyValueScope Key(*Property.GetKeyProperty());
        const FPropertyValueScope Value(*Property.GetValueProperty());
        if (!BwNetSerialization::ReadValue(Reader, *Property.GetKeyProperty(), Key.Get(), State) ||
            !BwNetSerialization::ReadValue(Reader, *Property.GetValueProperty(), Value.Get(), State))
        {
            return false;
        }
        // A key sent twice keeps the value read last.
        Property.GetValueProperty()->MoveValue(Property.FindOrAdd(Map, Key.Get()), Value.Get());
    }
    return true;
}

void WriteSet(FNetWriter& Writer, const FSetProperty& Property, const void* Set, INetObjectMap& ObjectMap)
{
    Writer.WriteVarUInt(static_cast<uint64>(Property.Num(Set)));
    Property.ForEachElement(
        Set, [&](const void* Element)
        { BwNetSerialization::WriteValue(Writer, *Property.GetElementProperty(), Element, ObjectMap); });
}

bool ReadSet(FNetReader& Reader, const FSetProperty& Property, void* Set, FNetReadState& State)
{
    int32 Count = 0;
    if (!Reader.ReadCount(Count, BwNetLimits::MaxContainerEntries, 0, "a set") || !SpendEntries(Reader, State, Count))
    {
        return false;
    }
    Property.Empty(Set);
    for (int32 Index = 0; Index < Count; ++Index)
    {
        // Read outside the set for the same reason as a map's key: an element's place depends on
        // its finished value.
        const FPropertyValueScope Element(*Property.GetElementProperty());
        if (!BwNetSerialization::ReadValue(Reader, *Property.GetElementProperty(), Element.Get(), State))
        {
            return false;
        }
        Property.Add(Set, Element.Get());
    }
    return true;
}

bool ReadObject(FNetReader& Reader, const FObjectPropertyBase& Property, void* Value, FNetReadState& State)
{
    bool bUnresolved = false;
    UObject* const Object = State.ObjectMap.ReadObject(Reader, bUnresolved);
    // A null object can mean none, unknown or a failed read, so only the reader's error tells a
    // failure apart.
    if (Reader.IsError())
    {
        return false;
    }
    // An unresolved reference isn't a failure: the field becomes null, reading goes on, and the
    // flag asks for another try later. It is or-ed in so that a later reference that does resolve
    // can't wipe it out.
    State.bUnresolvedReference |= bUnresolved;
    // An object of another class than the field's reads as none.
    if (!Property.SetObjectPropertyValue(Value, Object))
    {
        Property.SetObjectPropertyValue(Value, nullptr);
    }
    return true;
}

template <class TSoftProperty>
bool ReadSoftPath(FNetReader& Reader, const TSoftProperty& Property, void* Value)
{
    // Shared by soft objects and soft classes. The path is stored as sent, with no lookup of what
    // it names, so a path unknown to this side isn't reported.
    FString Path;
    if (!Reader.ReadString(Path, BwNetLimits::MaxPathBytes, "a path"))
    {
        return false;
    }
    Property.SetSoftObjectPath(Value, FSoftObjectPath(Path));
    return true;
}

void WriteClass(FNetWriter& Writer, const UClass* Class)
{
    // An empty string stands for no class, and ReadClass turns it back into null.
    Writer.WriteString(Class ? Class->GetPathName() : FString());
}

bool ReadClass(FNetReader& Reader, const FClassProperty& Property, void* Value)
{
    FString Path;
    if (!Reader.ReadString(Path, BwNetLimits::MaxPathBytes, "a class path"))
    {
        return false;
    }
    // The string has been consumed by now, so a class that ends up as none doesn't disturb the
    // values after it.
    UClass* const Class = Path.IsEmpty() ? nullptr : UClass::FindClass(Path);
    // A class this build doesn't have, or one outside the field's, reads as none.
    if (!Property.SetClassValue(Value, Class))
    {
        Property.SetClassValue(Value, nullptr);
    }
    return true;
}
} // namespace BwNetSerializationPrivate

namespace BwNetSerialization
{
void WriteStruct(FNetWriter& Writer, const UStruct* Struct, const void* Data, INetObjectMap& ObjectMap)
{
    using namespace BwNetSerializationPrivate;
    // Tested before the field walk, which would send full coordinates instead. The cast relies on
    // the three quantised types having the layout of an FVector.
    if (const double Scale = GetQuantisation(Struct); Scale > 0.0)
    {
        WriteQuantised(Writer, *static_cast<const FVector*>(Data), Scale);
        return;
    }
    for (const FProperty* const Property : Struct->GetProperties())
    {
        // Left out without a trace on the wire, so ReadStruct has to skip by the same flag or
        // every later field would be read from the wrong bytes.
        if (!Property->HasAnyPropertyFlags(CPF_RepSkip))
        {
            WriteValue(Writer, *Property, Property->ContainerPtrToValuePtr(Data), ObjectMap);
        }
    }
}

bool ReadStruct(FNetReader& Reader, const UStruct* Struct, void* Data, FNetReadState& State)
{
    using namespace BwNetSerializationPrivate;
    // Comes before the depth check because a quantised vector contains no further values to
    // descend into.
    if (const double Scale = GetQuantisation(Struct); Scale > 0.0)
    {
        return ReadQuantised(Reader, *static_cast<FVector*>(Data), Scale);
    }
    // Depth is counted here alone, since a type can contain itself only by way of a structure, for
    // example one holding an array of its own type. The outermost structure enters at 0, so
    // MaxDepth levels are allowed and the next is refused.
    if (State.Depth >= BwNetLimits::MaxDepth)
    {
        Reader.SetError(FString::Printf("values nest deeper than %d", BwNetLimits::MaxDepth));
        return false;
    }
    ++State.Depth;
    bool bRead = true;
    for (const FProperty* const Property : Struct->GetProperties())
    {
        // Skipped fields keep what they held before the read.
        if (!Property->HasAnyPropertyFlags(CPF_RepSkip) &&
            !ReadValue(Reader, *Property, Property->ContainerPtrToValuePtr(Data), State))
        {
            bRead = false;
            // Leaves the loop rather than the function, so the depth is lowered again on failure
            // too.
            break;
        }
    }
    --State.Depth;
    return bRead;
}

void WriteValue(FNetWriter& Writer, const FProperty& Property, const void* Value, INetObjectMap& ObjectMap)
{
    using namespace BwNetSerializationPrivate;
    // A kind not named here ends in the default branch, where the checked cast demands a number. A
    // new kind that isn't numeric needs its own case here and in ReadValue.
    switch (Property.GetKind())
    {
    case EPropertyKind::Bool:
        Writer.WriteByte(*static_cast<const bool*>(Value) ? 1 : 0);
        return;
    case EPropertyKind::Enum:
        // The underlying property decides the width, so an enumeration over a byte costs one byte.
        WriteNumber(Writer, *CastFieldChecked<FEnumProperty>(&Property)->GetUnderlyingProperty(), Value);
        return;
    case EPropertyKind::String:
        Writer.WriteString(*static_cast<const FString*>(Value));
        return;
    case EPropertyKind::Name:
        Writer.WriteString(static_cast<const FName*>(Value)->ToString());
        return;
    case EPropertyKind::Text:
        WriteText(Writer, *static_cast<const FText*>(Value));
        return;
    case EPropertyKind::Struct:
        WriteStruct(Writer, CastFieldChecked<FStructProperty>(&Property)->GetStruct(), Value, ObjectMap);
        return;
    case EPropertyKind::Array:
        WriteArray(Writer, *CastFieldChecked<FArrayProperty>(&Property), Value, ObjectMap);
        return;
    case EPropertyKind::FixedArray:
    {
        const FFixedArrayProperty& Fixed = *CastFieldChecked<FFixedArrayProperty>(&Property);
        // No count is sent: it is part of the property, and both sides know it.
        for (int32 Index = 0; Index < Fixed.GetCount(); ++Index)
        {
            WriteValue(Writer, *Fixed.GetInner(), Fixed.GetElementPtr(const_cast<void*>(Value), Index), ObjectMap);
        }
        return;
    }
    case EPropertyKind::Map:
        WriteMap(Writer, *CastFieldChecked<FMapProperty>(&Property), Value, ObjectMap);
        return;
    case EPropertyKind::Set:
        WriteSet(Writer, *CastFieldChecked<FSetProperty>(&Property), Value, ObjectMap);
        return;
    case EPropertyKind::Optional:
    {
        const FOptionalProperty& Optional = *CastFieldChecked<FOptionalProperty>(&Property);
        const bool bSet = Optional.IsSet(Value);
        // An unset optional is this one byte and nothing more.
        Writer.WriteByte(bSet ? 1 : 0);
        if (bSet)
        {
            WriteValue(Writer, *Optional.GetValueProperty(), Optional.GetValuePtr(const_cast<void*>(Value)), ObjectMap);
        }
        return;
    }
    case EPropertyKind::Object:
    // Strong and weak references have the same wire form and differ only in how the property
    // stores them.
    case EPropertyKind::WeakObject:
        ObjectMap.WriteObject(Writer, CastFieldChecked<FObjectPropertyBase>(&Property)->GetObjectPropertyValue(Value));
        return;
    case EPropertyKind::SoftObject:
        Writer.WriteString(CastFieldChecked<FSoftObjectProperty>(&Property)->GetSoftObjectPath(Value).ToString());
        return;
    case EPropertyKind::Class:
        WriteClass(Writer, CastFieldChecked<FClassProperty>(&Property)->GetClassValue(Value));
        return;
    case EPropertyKind::SoftClass:
        Writer.WriteString(CastFieldChecked<FSoftClassProperty>(&Property)->GetSoftObjectPath(Value).ToString());
        return;
    default:
        WriteNumber(Writer, *CastFieldChecked<FNumericProperty>(&Property), Value);
        return;
    }
}

bool ReadValue(FNetReader& Reader, const FProperty& Property, void* Value, FNetReadState& State)
{
    using namespace BwNetSerializationPrivate;
    switch (Property.GetKind())
    {
    case EPropertyKind::Bool:
    {
        const uint8 Byte = Reader.ReadByte();
        // Other bytes are refused rather than taken as true. The comparison below stores a proper
        // bool whatever the byte was.
        if (Byte > 1)
        {
            Reader.SetError("a bool is neither 0 nor 1");
        }
        *static_cast<bool*>(Value) = Byte == 1;
        return !Reader.IsError();
    }
    case EPropertyKind::Enum:
        return ReadEnum(Reader, *CastFieldChecked<FEnumProperty>(&Property), Value);
    case EPropertyKind::String:
        return Reader.ReadString(*static_cast<FString*>(Value), BwNetLimits::MaxStringBytes, "a string");
    case EPropertyKind::Name:
    {
        FString Text;
        if (!Reader.ReadString(Text, BwNetLimits::MaxNameBytes, "a name"))
        {
            return false;
        }
        *static_cast<FName*>(Value) = FName(Text);
        return true;
    }
    case EPropertyKind::Text:
        return ReadText(Reader, *static_cast<FText*>(Value));
    case EPropertyKind::Struct:
        return ReadStruct(Reader, CastFieldChecked<FStructProperty>(&Property)->GetStruct(), Value, State);
    case EPropertyKind::Array:
        return ReadArray(Reader, *CastFieldChecked<FArrayProperty>(&Property), Value, State);
    case EPropertyKind::FixedArray:
    {
        const FFixedArrayProperty& Fixed = *CastFieldChecked<FFixedArrayProperty>(&Property);
        // Elements are overwritten in place, and the entry allowance isn't charged, because the
        // size comes from the type and not from the sender.
        for (int32 Index = 0; Index < Fixed.GetCount(); ++Index)
        {
            if (!ReadValue(Reader, *Fixed.GetInner(), Fixed.GetElementPtr(Value, Index), State))
            {
                return false;
            }
        }
        return true;
    }
    case EPropertyKind::Map:
        return ReadMap(Reader, *CastFieldChecked<FMapProperty>(&Property), Value, State);
    case EPropertyKind::Set:
        return ReadSet(Reader, *CastFieldChecked<FSetProperty>(&Property), Value, State);
    case EPropertyKind::Optional:
    {
        const FOptionalProperty& Optional = *CastFieldChecked<FOptionalProperty>(&Property);
        const uint8 bSet = Reader.ReadByte();
        if (bSet > 1)
        {
            Reader.SetError("an optional is neither set nor unset");
            return false;
        }
        if (!bSet)
        {
            Optional.Reset(Value);
            // The flag byte itself may have failed to read, so an unset optional still depends on
            // the reader's error.
            return !Reader.IsError();
        }
        // Emplace comes first to give the value somewhere to be read into, so after a failure the
        // optional is set but its content may be incomplete.
        return ReadValue(Reader, *Optional.GetValueProperty(), Optional.Emplace(Value), State);
    }
    case EPropertyKind::Object:
    case EPropertyKind::WeakObject:
        return ReadObject(Reader, *CastFieldChecked<FObjectPropertyBase>(&Property), Value, State);
    case EPropertyKind::SoftObject:
        return ReadSoftPath(Reader, *CastFieldChecked<FSoftObjectProperty>(&Property), Value);
    case EPropertyKind::Class:
        return ReadClass(Reader, *CastFieldChecked<FClassProperty>(&Property), Value);
    case EPropertyKind::SoftClass:
        return ReadSoftPath(Reader, *CastFieldChecked<FSoftClassProperty>(&Property), Value);
    default:
        // Mirrors the default in WriteValue: what has no case above must be a number.
        return ReadNumber(Reader, *CastFieldChecked<FNumericProperty>(&Property), Value);
    }
}
} // namespace BwNetSerialization
