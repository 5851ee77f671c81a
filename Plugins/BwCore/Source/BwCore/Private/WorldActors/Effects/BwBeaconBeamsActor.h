#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "GameFramework/Actor.h"
#include "Math/LinearColor.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"

#include "BwBeaconBeamsActor.generated.h"

class UInstancedStaticMeshComponent;
class UMaterialInstanceDynamic;
class UMaterialInterface;

// Draws the beams between Beacon towers on this machine: one thin translucent cylinder per beam, coloured like
// the Beacon's look, pulsing while a surge is on. The local player's controller keeps one; it isn't replicated, and
// in a run that can never draw it never ticks.
UCLASS()
class ABwBeaconBeams : public AActor
{
    GENERATED_BODY()
public:
    static constexpr float RefreshSeconds = 0.25f;

    ABwBeaconBeams();

    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;
    // Lays the beams out again when they changed, and takes their colour from the theme.
    void RebuildBeams();
    // The colour and opacity now: steady, or pulsing during a surge.
    void UpdateBeamLook();

    UPROPERTY() TObjectPtr<UInstancedStaticMeshComponent> Bars;
    UPROPERTY(Transient) TObjectPtr<UMaterialInterface> BasicMaterial;
    UPROPERTY(Transient) TObjectPtr<UMaterialInstanceDynamic> Material;
    float RefreshSecondsLeft = 0.0f;
    TOptional<uint32> LayoutHash;
    TOptional<FLinearColor> ThemeColor;
    TOptional<float> ThemeOpacity;
    bool bWasSurging = false;
};
