#pragma once

// Assets for the content tests; their files are under Content/Tests/Assets/.
#include "Containers/Containers.h"
#include "Engine/DataAsset.h"
#include "Materials/Texture.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"
#include "UObject/SoftObjectPtr.h"

#include "AssetTestTypes.generated.h"

UCLASS()
class UBwAssetTestItem : public UPrimaryDataAsset
{
    GENERATED_BODY()
public:
    UPROPERTY() int32 Count = 3;
    UPROPERTY() FString Label = "default";
    UPROPERTY() float Weight = 1.5f;
    UPROPERTY() TArray<int32> Numbers;
    UPROPERTY() TObjectPtr<UBwAssetTestItem> Next;
    UPROPERTY() TSoftObjectPtr<UBwAssetTestItem> Later;
};

UCLASS()
class UBwAssetTestSpecialItem : public UBwAssetTestItem
{
    GENERATED_BODY()
public:
    UPROPERTY() bool bSpecial = false;
};

// Of another branch of classes: listed and loaded apart from the items.
UCLASS()
class UBwAssetTestOther : public UDataAsset
{
    GENERATED_BODY()
public:
    UPROPERTY() FName Tag;
};

// A texture a material parameter can hold.
UCLASS()
class UBwAssetTestTexture : public UTexture
{
    GENERATED_BODY()
};

// An asset read from a media file of the loader tests' own kinds (".first", ".second"); Source is the file read.
UCLASS()
class UBwAssetTestMedia : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY() FString Source;
};
