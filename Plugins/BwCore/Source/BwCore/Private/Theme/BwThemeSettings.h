#pragma once

#include "Config/DeveloperSettings.h"
#include "CoreTypes.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"
#include "UObject/SoftObjectPtr.h"

#include "BwThemeSettings.generated.h"

class UBwThemeDataAsset;

// The project's theme settings (Project Settings > Game > Themes).
UCLASS(Config = Game)
class UBwThemeSettings : public UDeveloperSettings
{
    GENERATED_BODY()
public:
    UBwThemeSettings();

    // The theme tried last, when neither the command line nor the player's saved choice gives one that loads.
    UPROPERTY(EditAnywhere, Config) TSoftObjectPtr<UBwThemeDataAsset> DefaultTheme;
    // The first port the theme share service tries, and how many from it on.
    UPROPERTY(EditAnywhere, Config) int32 ThemeSharePort = 7787;
    UPROPERTY(EditAnywhere, Config) int32 ThemeSharePortCount = 10;
    // The public key theme signatures are checked with, in Base64 (as the signatures are).
    UPROPERTY(EditAnywhere, Config) FString ReleasePublicKey;
    UPROPERTY(EditAnywhere, Config) bool bRequireSignedThemes = false;
    // The most a folder theme build may hold of decoded pictures and sounds, in MB: a small file can hold a huge
    // picture, so a file that would take a build past it is skipped with a reason.
    UPROPERTY(EditAnywhere, Config) int32 FolderThemeDecodeBudgetMB = 1024;
};
