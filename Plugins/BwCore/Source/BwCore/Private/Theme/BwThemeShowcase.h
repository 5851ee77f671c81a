#pragma once

#include "Containers/Containers.h"
#include "GameFramework/Actor.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"

#include "BwThemeShowcase.generated.h"

class UBwThemeDataAsset;
class UCameraComponent;
class USceneComponent;
class UStaticMeshComponent;

// A turning ring of the active theme's tower models with a camera of its own, for a level that shows the theme
// off (the menu's backdrop). The ring is made again whenever the theme changes.
UCLASS()
class ABwThemeShowcase : public AActor
{
    GENERATED_BODY()
public:
    ABwThemeShowcase();

    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;
    void Tick(float DeltaSeconds) override;

    UFUNCTION() void HandleThemeChanged(UBwThemeDataAsset* NewTheme);

    UPROPERTY(VisibleAnywhere) TObjectPtr<USceneComponent> Turntable;
    UPROPERTY(VisibleAnywhere) TObjectPtr<UCameraComponent> Camera;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float RingRadius = 380.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float DegreesPerSecond = 12.0f;
    // The ring's models, one for each tower look the theme has a model for, in the looks' order.
    UPROPERTY(Transient) TArray<TObjectPtr<UStaticMeshComponent>> TowerMeshes;

private:
    void BuildRing(const UBwThemeDataAsset* Theme);
};
