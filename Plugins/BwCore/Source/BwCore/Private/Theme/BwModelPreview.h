#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "GameFramework/Actor.h"
#include "Math/Rotator.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"
#include "UObject/WeakObjectPtr.h"

#include "BwModelPreview.generated.h"

class UDirectionalLightComponent;
class UMaterialInterface;
class USceneCaptureComponent2D;
class USceneComponent;
class UStaticMesh;
class UStaticMeshComponent;
class UTextureRenderTarget2D;

// Makes a directional light one that lights only a picture of its own: movable, without shadows, not the sky's
// sun, no glow in fog, at that intensity and turned so, hidden (with what hangs on it) until it is wanted.
void BwSetUpPreviewLight(UDirectionalLightComponent& Light, float Intensity, const FRotator& RelativeRotation);

// One model turning slowly between two lights of its own, drawn into a small picture (Picture) that the HUD's cards
// show. It stands far below the level and its capture draws nothing but the model; the match's view takes none of
// its model or lights (a capture's actor is a scene of its own). Idle, it draws nothing and doesn't tick.
UCLASS()
class ABwModelPreview : public AActor
{
    GENERATED_BODY()
public:
    // The picture's side in pixels, the turn in degrees a second of real time, where it stands.
    static constexpr int32 PictureSize = 256;
    static constexpr double DegreesPerSecond = 40.0;
    static constexpr double StandHeight = -60000.0;
    // The capture sits this many bounds radii from the model (a 30 degree lens frames it with a margin) and looks
    // down at it from this pitch.
    static constexpr double DistancePerRadius = 4.443259;
    static constexpr double CapturePitch = -18.0;
    // Tests hold the turntable at this yaw, so a picture of a card with its preview holds still.
    static TOptional<double> FrozenYaw;

    ABwModelPreview();

    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;

    // Shows the mesh with the material on every slot (or its own without one), turned by the rotation and centred
    // on the turntable, and switches the picture on; without a mesh or a picture, the same as Hide.
    void ShowModel(UStaticMesh* Mesh, UMaterialInterface* Material, const FRotator& Rotation);
    // Stops the picture: the capture, both lights and the tick off.
    void Hide();

    // Whether the picture is on (a model shown since the last Hide).
    bool IsShowing() const;
    // The turntable's yaw in degrees, 0 to 360.
    double GetYaw() const { return Yaw; }

    UPROPERTY(VisibleAnywhere) TObjectPtr<USceneComponent> Stand;
    UPROPERTY(VisibleAnywhere) TObjectPtr<USceneComponent> Turntable;
    UPROPERTY(VisibleAnywhere) TObjectPtr<UStaticMeshComponent> Model;
    UPROPERTY(VisibleAnywhere) TObjectPtr<UDirectionalLightComponent> Key;
    UPROPERTY(VisibleAnywhere) TObjectPtr<UDirectionalLightComponent> Fill;
    UPROPERTY(VisibleAnywhere) TObjectPtr<USceneCaptureComponent2D> Capture;
    UPROPERTY(Transient) TObjectPtr<UTextureRenderTarget2D> Picture;

private:
    TWeakObjectPtr<UStaticMesh> ShownMesh;
    TWeakObjectPtr<UMaterialInterface> ShownMaterial;
    FRotator ShownRotation = FRotator::ZeroRotator;
    double Yaw = 0.0;
};
