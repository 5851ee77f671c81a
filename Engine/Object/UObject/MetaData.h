#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/Name.h"
#include "Text/String.h"

namespace BwReflection
{
// One key and value of metadata as the generated tables spell it.
struct FMetaDataPairParams
{
    const char* Key;
    const char* Value;
};

struct FMetaDataParams
{
    const FMetaDataPairParams* Pairs = nullptr;
    int32 Num = 0;
};

template <int32 N>
constexpr FMetaDataParams MakeMetaData(const FMetaDataPairParams (&Pairs)[N])
{
    return {Pairs, N};
}
} // namespace BwReflection

// The metadata of a type, field, function or enumerator: meta = (DisplayName = "...", ClampMin = "0") and
// the specifiers that only describe (Category, BlueprintType). Keys ignore case, as names do.
class FMetaData
{
public:
    FMetaData() = default;
    explicit FMetaData(const BwReflection::FMetaDataParams& Params);

    bool Has(const FName& Key) const { return Find(Key) != nullptr; }
    // Null when the key is absent.
    const FString* Find(const FName& Key) const;
    // Empty when the key is absent.
    const FString& Get(const FName& Key) const;
    bool IsEmpty() const { return Pairs.empty(); }
    const TArray<std::pair<FName, FString>>& GetPairs() const { return Pairs; }

private:
    TArray<std::pair<FName, FString>> Pairs;
};
