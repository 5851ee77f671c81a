#pragma once

#include "UObject/Object.h"

#include "DataAsset.generated.h"

// An asset that is only data: the rules, tower and enemy definitions, themes. Loaded from Content/.
UCLASS(Abstract)
class UDataAsset : public UObject
{
    GENERATED_BODY()
};

// The type and name by which the asset manager lists a primary data asset.
USTRUCT()
struct FPrimaryAssetId
{
    GENERATED_BODY()

    UPROPERTY() FName PrimaryAssetType;
    UPROPERTY() FName PrimaryAssetName;

    bool IsValid() const { return !PrimaryAssetType.IsNone() && !PrimaryAssetName.IsNone(); }
    // "Type:Name", as the engine prints an asset id.
    FString ToString() const;
};

// A data asset the asset manager can list by type. By default its type is its class's name without the
// prefix and its name the object's own.
UCLASS(Abstract)
class UPrimaryDataAsset : public UDataAsset
{
    GENERATED_BODY()
public:
    virtual FPrimaryAssetId GetPrimaryAssetId() const;
};
