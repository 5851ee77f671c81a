#pragma once

#include "Components/SceneComponent.h"
#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Engine/PostProcessVolume.h"
#include "Math/Transform.h"
#include "UObject/ObjectMacros.h"
#include "UObject/WeakObjectPtr.h"

#include "SceneCaptureComponent2D.generated.h"

class UPrimitiveComponent;
class UTextureRenderTarget2D;
class UWorld;

// A camera that draws into a render target instead of the screen: only the primitives of its show-only list, lit
// only by the visible directional lights of its own actor, graded only by its own post-process settings. Its actor
// is a scene of its own: the player's view draws none of that actor's primitives and takes none of its lights. It
// draws in the frames it is on (every frame, or once after it moved), after the HUD and before the canvas, so a
// HUD drawing the target shows this frame's picture. Off, it costs nothing. Game thread only.
UCLASS()
class USceneCaptureComponent2D : public USceneComponent
{
    GENERATED_BODY()
public:
    USceneCaptureComponent2D();

    void OnRegister() override;
    void OnUnregister() override;

    // Adds a primitive to what the capture draws (once).
    void ShowOnlyComponent(UPrimitiveComponent* Component);
    void ClearShowOnlyComponents() { ShowOnlyComponents.clear(); }

    // Whether the renderer draws it this frame: registered, with a sized target, and on every frame, or moved since
    // its last picture or drawing into a target made or sized since (its old picture is gone).
    bool WantsCapture() const;
    // The renderer's note that the picture was drawn into the present target with the component where it is now.
    void MarkCaptured();

    // The registered captures of the world (none for a null world).
    static void GetCapturesOf(const UWorld* World, TArray<USceneCaptureComponent2D*>& OutCaptures);

    // The horizontal field of view in degrees.
    UPROPERTY() float FOVAngle = 90.0f;
    UPROPERTY() TObjectPtr<UTextureRenderTarget2D> TextureTarget;
    UPROPERTY() bool bCaptureEveryFrame = true;
    UPROPERTY() bool bCaptureOnMovement = true;
    TArray<TWeakObjectPtr<UPrimitiveComponent>> ShowOnlyComponents;
    FPostProcessSettings PostProcessSettings;
    UPROPERTY() float PostProcessBlendWeight = 1.0f;

private:
    bool bCapturedOnce = false;
    FTransform CapturedTransform;
    TWeakObjectPtr<UTextureRenderTarget2D> CapturedTarget;
    uint32 CapturedTargetSerial = 0;
};
