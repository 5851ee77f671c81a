#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwAITypes.h"
#include "Rules/BwGameTypes.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"

#include "BwThemeVoice.generated.h"

// What a theme calls things and says: names, captions, lore and the AI teammates' lines. An entry whose
// text is empty or only white space counts as no entry.
USTRUCT()
struct FBwThemeVoice
{
    GENERATED_BODY()

    // Each tower look's name, by the spec's Look.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TMap<EBwTowerRole, FString> Towers;
    // Each enemy kind's name, by the definition's VisualId.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TMap<FName, FString> Enemies;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FString Boss;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TMap<FName, FString> Captions;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwAILines AILines;
    // The theme's story.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FString Lore;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TMap<EBwTowerRole, FString> TowerLore;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TMap<FName, FString> EnemyLore;
};

// The text a voice map keyed by tower look holds for the look, trimmed; none when it has no entry or only white
// space.
TOptional<FString> BwFindLookText(const TMap<EBwTowerRole, FString>& Texts, EBwTowerRole Look);
