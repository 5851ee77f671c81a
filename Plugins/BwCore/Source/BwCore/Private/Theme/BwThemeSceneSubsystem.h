#pragma once

#include "CoreTypes.h"
#include "Subsystems/WorldSubsystem.h"
#include "UObject/ObjectMacros.h"

#include "BwThemeSceneSubsystem.generated.h"

class UBwThemeDataAsset;
class UWorld;

// What the world subsystems that dress a game world in the active theme share: made for game and
// play-in-editor worlds, they apply the theme when the world begins play and again at every theme change, and
// let go of the theme subsystem when the world ends. A world without a theme subsystem is left as it is.
UCLASS(Abstract)
class UBwThemeSceneSubsystem : public UWorldSubsystem
{
    GENERATED_BODY()
public:
    bool ShouldCreateSubsystem(UObject* Outer) const override;
    void Deinitialize() override;
    void OnWorldBeginPlay(UWorld& InWorld) override;

protected:
    bool DoesSupportWorldType(EWorldType::Type WorldType) const override;
    // Applies this subsystem's part of the theme.
    virtual void ApplyTheme(const UBwThemeDataAsset& Theme);

private:
    // Taking the theme away changes nothing: what the last theme brought stays until another comes.
    UFUNCTION() void HandleThemeChanged(UBwThemeDataAsset* NewTheme);
};
