#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"

class FJsonValue;

// The fields of a JSON object: kept in the order they were first added, because files the game writes show
// that order; looked up ignoring ASCII case, as the engine's string-keyed maps are. Adding a key that is
// already there replaces the field where it stands (its spelling too).
class FJsonFieldMap
{
public:
    struct FField
    {
        FString Key;
        TSharedPtr<FJsonValue> Value;
    };

    int32 Num() const { return static_cast<int32>(Fields.size()); }
    bool IsEmpty() const { return Fields.empty(); }
    bool Contains(const FString& Key) const { return IndexByKey.find(Key) != IndexByKey.end(); }
    const TSharedPtr<FJsonValue>* Find(const FString& Key) const;
    TSharedPtr<FJsonValue>* Find(const FString& Key);

    void Add(const FString& Key, TSharedPtr<FJsonValue> Value);
    // Returns the number of fields removed (0 or 1).
    int32 Remove(const FString& Key);
    void Empty();

    // Iteration in field order; each element has Key and Value.
    TArray<FField>::const_iterator begin() const { return Fields.begin(); }
    TArray<FField>::const_iterator end() const { return Fields.end(); }

private:
    TArray<FField> Fields;
    // FString's ordering ignores case, so this index does the case-insensitive look-up.
    TMap<FString, int32> IndexByKey;
};
