/*
 * Turns JSON text into a tree of values, and walks such a tree to feed a writer. Reading goes
 * through one helper that parses, checks the kind of the top value and hands over the result only
 * on success, so a failed read leaves the caller's out value alone. Writing is a mutual recursion:
 * WriteValue picks the writer call by type and passes containers on to WriteObject or WriteArray,
 * which call it for their children. A refusal travels back up as false, and Finish then settles
 * whether the writer is closed.
 */
#include "Json/JsonSerializer.h"

namespace BwJsonSerializerPrivate
{
// Identifier points at the field's name, or is null for an array element or an unnamed root.
bool WriteValue(FJsonWriterBase& Writer, const FString* Identifier, const TSharedPtr<FJsonValue>& Value, int32 Depth);

// Depth is the level of this object itself, 1 for a root. The children get it unchanged;
// WriteValue adds one when a child is a container.
bool WriteObject(FJsonWriterBase& Writer, const FString* Identifier, const FJsonObject& Object, int32 Depth)
{
    Identifier ? Writer.WriteObjectStart(*Identifier) : Writer.WriteObjectStart();
    for (const FJsonFieldMap::FField& Field : Object.Values)
    {
        if (!WriteValue(Writer, &Field.Key, Field.Value, Depth))
        {
            // Leaves without WriteObjectEnd, so after a refusal the writer still has this object
            // open.
            return false;
        }
    }
    Writer.WriteObjectEnd();
    return true;
}

bool WriteArray(FJsonWriterBase& Writer, const FString* Identifier, const TArray<TSharedPtr<FJsonValue>>& Array,
                int32 Depth)
{
    Identifier ? Writer.WriteArrayStart(*Identifier) : Writer.WriteArrayStart();
    for (const TSharedPtr<FJsonValue>& Element : Array)
    {
        if (!WriteValue(Writer, nullptr, Element, Depth))
        {
            return false;
        }
    }
    Writer.WriteArrayEnd();
    return true;
}

// Depth counts containers, as the reader does; a tree deeper than the reader's limit is refused, which also
// stops a tree that contains itself.
bool WriteValue(FJsonWriterBase& Writer, const FString* Identifier, const TSharedPtr<FJsonValue>& Value, int32 Depth)
{
    // A null pointer counts as a JSON null, so the cases that read through Value never meet one.
    const EJson Type = Value ? Value->Type : EJson::Null;
    // With a limit of 512, a container met at Depth 511 becomes level 512 and is written; one
    // inside it would be level 513 and is refused. Plain values at Depth 512 still pass.
    if ((Type == EJson::Object || Type == EJson::Array) && Depth + 1 > FJsonTextReader::MaxDepth)
    {
        UE_LOG(LogJson, Warning, "Can't write JSON nested deeper than %d levels.", FJsonTextReader::MaxDepth);
        return false;
    }
    switch (Type)
    {
    case EJson::String:
        Identifier ? Writer.WriteValue(*Identifier, Value->AsString()) : Writer.WriteValue(Value->AsString());
        return true;
    case EJson::Number:
        Identifier ? Writer.WriteValue(*Identifier, Value->AsNumber()) : Writer.WriteValue(Value->AsNumber());
        return true;
    case EJson::Boolean:
        Identifier ? Writer.WriteValue(*Identifier, Value->AsBool()) : Writer.WriteValue(Value->AsBool());
        return true;
    case EJson::Array:
        return WriteArray(Writer, Identifier, Value->AsArray(), Depth + 1);
    case EJson::Object:
        if (const TSharedPtr<FJsonObject>& Object = Value->AsObject())
        {
            return WriteObject(Writer, Identifier, *Object, Depth + 1);
        }
        // An object value that holds no object is written as null, under its name if it has one.
        break;
    case EJson::None:
    case EJson::Null:
        break;
    }
    Identifier ? Writer.WriteNull(*Identifier) : Writer.WriteNull();
    return true;
}

// A tree that was refused half way is not closed, so no half-written text reaches the output string.
bool Finish(FJsonWriterBase& Writer, bool bWritten, bool bCloseWriter)
{
    if (!bWritten || !bCloseWriter)
    {
        return bWritten;
    }
    return Writer.Close();
}

bool ReadDocument(FJsonTextReader& Reader, TSharedPtr<FJsonValue>& OutValue, EJson WantedType)
{
    TSharedPtr<FJsonValue> Value;
    if (!Reader.ReadDocument(Value))
    {
        return false;
    }
    // Value can be read here because a successful parse always sets it, even for the text null.
    if (WantedType != EJson::None && Value->Type != WantedType)
    {
        // The parse succeeded and left the message empty, so the reason is set here. Text "[1]"
        // read as an object gives "Expected an object, ...".
        Reader.SetErrorMessage(FString::Printf("Expected %s, but the JSON text holds a value of type %s.",
                                               WantedType == EJson::Array ? "an array" : "an object",
                                               GetJsonTypeName(Value->Type)));
        return false;
    }
    OutValue = std::move(Value);
    return true;
}
} // namespace BwJsonSerializerPrivate

bool FJsonSerializer::Deserialize(const TSharedRef<TJsonReader<>>& Reader, TSharedPtr<FJsonObject>& OutObject)
{
    TSharedPtr<FJsonValue> Value;
    if (!BwJsonSerializerPrivate::ReadDocument(*Reader, Value, EJson::Object))
    {
        return false;
    }
    OutObject = Value->AsObject();
    return true;
}

bool FJsonSerializer::Deserialize(const TSharedRef<TJsonReader<>>& Reader, TArray<TSharedPtr<FJsonValue>>& OutArray)
{
    TSharedPtr<FJsonValue> Value;
    if (!BwJsonSerializerPrivate::ReadDocument(*Reader, Value, EJson::Array))
    {
        return false;
    }
    // The elements are shared pointers, so they outlive Value.
    OutArray = Value->AsArray();
    return true;
}

bool FJsonSerializer::Deserialize(const TSharedRef<TJsonReader<>>& Reader, TSharedPtr<FJsonValue>& OutValue)
{
    return BwJsonSerializerPrivate::ReadDocument(*Reader, OutValue, EJson::None);
}

bool FJsonSerializer::Serialize(const TSharedPtr<FJsonObject>& Object, const TSharedRef<FJsonWriterBase>& Writer,
                                bool bCloseWriter)
{
    // Nothing is written and the writer stays open, whereas a null FJsonValue is written as null.
    if (!Object)
    {
        return false;
    }
    const bool bWritten = BwJsonSerializerPrivate::WriteObject(*Writer, nullptr, *Object, 1);
    return BwJsonSerializerPrivate::Finish(*Writer, bWritten, bCloseWriter);
}

bool FJsonSerializer::Serialize(const TArray<TSharedPtr<FJsonValue>>& Array, const TSharedRef<FJsonWriterBase>& Writer,
                                bool bCloseWriter)
{
    const bool bWritten = BwJsonSerializerPrivate::WriteArray(*Writer, nullptr, Array, 1);
    return BwJsonSerializerPrivate::Finish(*Writer, bWritten, bCloseWriter);
}

bool FJsonSerializer::Serialize(const TSharedPtr<FJsonValue>& Value, const FString& Identifier,
                                const TSharedRef<FJsonWriterBase>& Writer, bool bCloseWriter)
{
    // Starts at 0 because WriteValue adds the root container's own level; the other two overloads
    // skip that step and start at 1.
    const bool bWritten =
        BwJsonSerializerPrivate::WriteValue(*Writer, Identifier.IsEmpty() ? nullptr : &Identifier, Value, 0);
    return BwJsonSerializerPrivate::Finish(*Writer, bWritten, bCloseWriter);
}
