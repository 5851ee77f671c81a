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
        FField(FString&& InKey, TSharedPtr<FJsonValue>&& InValue) : Key(std::move(InKey)), Value(std::move(InValue)) {}

        FString Key;
        TSharedPtr<FJsonValue> Value;
    };

    int32 Num() const { return static_cast<int32>(Fields.size()); }
    bool IsEmpty() const { return Fields.empty(); }
    bool Contains(const FString& Key) const { return IndexOf(Key) != INDEX_NONE; }
    const TSharedPtr<FJsonValue>* Find(const FString& Key) const;
    TSharedPtr<FJsonValue>* Find(const FString& Key);

    void Add(FString&& Key, TSharedPtr<FJsonValue> Value);
    void Add(const FString& Key, TSharedPtr<FJsonValue> Value) { Add(FString(Key), std::move(Value)); }
    // Returns the number of fields removed (0 or 1).
    int32 Remove(const FString& Key);
    void Empty();

    // Iteration in field order; each element has Key and Value.
    TArray<FField>::const_iterator begin() const { return Fields.begin(); }
    TArray<FField>::const_iterator end() const { return Fields.end(); }

private:
    // Most objects have a handful of fields and the biggest the game reads a few dozen, which a scan that
    // compares lengths first finds sooner than a tree; a bigger one gets an index, so that an object of very
    // many fields is still read in n log n.
    static constexpr int32 MaxScannedFields = 64;

    int32 IndexOf(const FString& Key) const;
    void BuildIndex();

    TArray<FField> Fields;
    // Empty until the object outgrows a scan. FString's ordering ignores case, so this index does the
    // case-insensitive look-up.
    TMap<FString, int32> IndexByKey;
};
