#pragma once

#include "Containers/Containers.h"
#include "Engine/DataAsset.h"
#include "Rules/BwNamingRules.h"
#include "Theme/BwFoliageVisuals.h"
#include "Theme/BwThemeVoice.h"
#include "UObject/ObjectMacros.h"
#include "UObject/SoftObjectPtr.h"

#include "BwThemeDataAsset.generated.h"

// A theme: what it calls things and says, how it names merged towers, its foliage and its effects.
UCLASS()
class UBwThemeDataAsset : public UPrimaryDataAsset
{
    GENERATED_BODY()

public:
    // The theme's naming rules with its voice's tower names as nouns, worked out on the first call and kept for
    // as long as the asset is loaded (later changes to Naming or Voice are not seen). Game thread only.
    const FBwNamingRules& GetNamingRules();

    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwThemeVoice Voice;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwNamingRules Naming;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FBwFoliageVisuals> Foliage;
    // One-off particle effects by key ("EnemyDeath", "Confetti"): Niagara systems.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TMap<FName, TSoftObjectPtr<UObject>> Effects;

private:
    // Not saved with the asset.
    TOptional<FBwNamingRules> CombinedNaming;
};
