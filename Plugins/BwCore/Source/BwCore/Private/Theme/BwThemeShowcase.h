#pragma once

#include "Containers/Containers.h"
#include "GameFramework/Actor.h"
#include "Rules/BwGameTypes.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"

#include "BwThemeShowcase.generated.h"

class UBwGameRules;
class UBwThemeDataAsset;
class UCameraComponent;
class USceneComponent;
class UStaticMeshComponent;

// A turning ring of the active theme's tower models with a camera of its own, standing in the main menu's level
// (the menu looks through its camera). The ring is made again whenever the theme changes. Game thread only.
UCLASS()
class ABwThemeShowcase : public AActor
{
    GENERATED_BODY()
public:
    ABwThemeShowcase();

    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;
    // Turns the ring: its yaw grows by DegreesPerSecond a second, never wrapped.
    void Tick(float DeltaSeconds) override;

    // Makes the ring again for the theme (empty without one): one model for each look CollectRingLooks gives,
    // evenly round the ring by their count, using only meshes and materials the theme's activation has loaded.
    void BuildTowerRing(const UBwThemeDataAsset* Theme);
    // The theme's tower looks that the rules' towers wear (every look the theme has without rules), in the order
    // EBwTowerRole declares them.
    static TArray<EBwTowerRole> CollectRingLooks(const UBwThemeDataAsset* Theme, const UBwGameRules* Rules);

    UPROPERTY(VisibleAnywhere, BlueprintReadOnly) TObjectPtr<USceneComponent> Turntable;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly) TObjectPtr<UCameraComponent> Camera;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float RingRadius = 380.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float DegreesPerSecond = 12.0f;
    // The ring's models, in the looks' order; a look without a loaded model has none.
    UPROPERTY(Transient) TArray<TObjectPtr<UStaticMeshComponent>> TowerMeshes;

private:
    UFUNCTION() void HandleThemeChanged(UBwThemeDataAsset* Theme);
};
