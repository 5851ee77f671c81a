#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "Text/Name.h"
#include "UObject/ObjectMacros.h"

#include "BwPlayerSettings.generated.h"

// The player's own choices: damage numbers, volumes, effects at high game speed, AI chatter, lessons,
// interface and text size, colours and contrast, key bindings, muted sounds and benched towers. A speed cap
// of 0 means no cap.
USTRUCT()
struct FBwPlayerSettings
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite) EBwDamageNumbersMode DamageNumbers = EBwDamageNumbersMode::On;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bOnlyMyDamageNumbers = false;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) float MasterVolume = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) float MusicVolume = 0.5f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) float EffectsVolume = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) float AIVoiceVolume = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) EBwEffectsDetail EffectsDetail = EBwEffectsDetail::Full;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) float EffectsSpeedCap = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) EBwAIChatter AIChatter = EBwAIChatter::Normal;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bTutorLessons = true;
    // Details on the upgrade and merge card.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bChangeDetails = false;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 TowerView = 0;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bExtraInfo = false;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) float SoundSpeedCap = 0.0f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) float InterfaceScale = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bColourBlindColours = false;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) float TextScale = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bCalmFlashes = false;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bHighContrast = false;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bStatusSymbols = true;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bTowerPads = true;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bBossCrowns = true;
    // Action name to the name of the key bound to it.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) TMap<FName, FName> KeyBindings;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) TSet<FName> MutedSounds;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) TSet<FName> BenchedTowers;
};
