#pragma once

#include "Json/JsonObject.h"
#include "Json/JsonReader.h"
#include "Json/JsonValue.h"
#include "Json/JsonWriter.h"

// Turns JSON text into values and values into text, the engine's way: Deserialize reads a whole document from
// a reader (false, with the reader's error message, on bad input or a document of another kind); Serialize
// writes a value tree to a writer and, unless asked not to, closes it.
class FJsonSerializer
{
public:
    static bool Deserialize(const TSharedRef<TJsonReader<>>& Reader, TSharedPtr<FJsonObject>& OutObject);
    static bool Deserialize(const TSharedRef<TJsonReader<>>& Reader, TArray<TSharedPtr<FJsonValue>>& OutArray);
    static bool Deserialize(const TSharedRef<TJsonReader<>>& Reader, TSharedPtr<FJsonValue>& OutValue);

    // False for a null object, a tree deeper than the reader would take back (a cycle, say) or a failed close.
    static bool Serialize(const TSharedPtr<FJsonObject>& Object, const TSharedRef<FJsonWriterBase>& Writer,
                          bool bCloseWriter = true);
    static bool Serialize(const TArray<TSharedPtr<FJsonValue>>& Array, const TSharedRef<FJsonWriterBase>& Writer,
                          bool bCloseWriter = true);
    // An empty identifier writes the value without a name (at the top level or in an array).
    static bool Serialize(const TSharedPtr<FJsonValue>& Value, const FString& Identifier,
                          const TSharedRef<FJsonWriterBase>& Writer, bool bCloseWriter = true);
};
