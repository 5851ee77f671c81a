#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"

#include "BwNamingRules.generated.h"

// A noun for a merged tower led by a trait, standing for the traits it covers.
USTRUCT()
struct FBwTraitNoun
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly) EBwTrait Primary = EBwTrait::Crit;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FString Noun;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<EBwTrait> Covers;
};

// A word for a merged tower that carries a set of traits together.
USTRUCT()
struct FBwFusionWord
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<EBwTrait> Traits;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FString Word;
};

// The words a merged tower's name is made of. A theme's own naming rules come before these.
USTRUCT()
struct FBwNamingRules
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly) TMap<EBwTrait, FString> Words;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FBwTraitNoun> Nouns;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FBwFusionWord> Fusions;
    // Words of mega merges, the word of mega rank 1 first.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FString> MegaWords;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 MaxWords = 3;
    // Names of the signature fusions, keyed "Fusion." and the fusion's id.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TMap<FName, FString> Signatures;
};
