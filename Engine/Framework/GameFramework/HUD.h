#pragma once

#include "GameFramework/Actor.h"

#include "HUD.generated.h"

class APawn;
class APlayerController;
class UCanvas;

// What a local player sees drawn over the world. Spawned by its player controller (ClientSetHUD); each rendered
// frame the renderer hands it the frame's canvas and calls PostRender. A run that never renders never draws.
UCLASS()
class AHUD : public AActor
{
    GENERATED_BODY()
public:
    AHUD();

    // Learns its player controller from its owner.
    void PostInitializeComponents() override;

    // The frame: DrawHUD while the HUD is shown and there is a canvas.
    virtual void PostRender();
    // The frame's drawing, on Canvas.
    virtual void DrawHUD();
    // The renderer sets the canvas for the frame and clears it afterwards.
    void SetCanvas(UCanvas* InCanvas) { Canvas = InCanvas; }

    APlayerController* GetOwningPlayerController() const;
    APawn* GetOwningPawn() const;
    // Shows or hides the whole HUD.
    virtual void ShowHUD() { bShowHUD = !bShowHUD; }

    UPROPERTY(Transient) TObjectPtr<APlayerController> PlayerOwner;
    UPROPERTY() bool bShowHUD = true;
    // Only set while a frame draws.
    UCanvas* Canvas = nullptr;
};
