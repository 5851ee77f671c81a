#pragma once

#include "GameFramework/Actor.h"
#include "Materials/MaterialTypes.h"
#include "Math/LinearColor.h"
#include "Math/Vector2D.h"

#include "HUD.generated.h"

class APawn;
class APlayerController;
class UCanvas;
class UFont;
class UTexture;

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

    // Drawing on the frame's canvas (nothing between frames), in canvas pixels. With bScalePosition the place
    // is multiplied by Scale too. A font of null is the engine's default.
    void DrawRect(FLinearColor RectColor, float ScreenX, float ScreenY, float ScreenW, float ScreenH);
    void DrawLine(float StartScreenX, float StartScreenY, float EndScreenX, float EndScreenY, FLinearColor LineColor,
                  float LineThickness = 0.0f);
    void DrawText(const FString& Text, FLinearColor TextColor, float ScreenX, float ScreenY,
                  const UFont* Font = nullptr, float Scale = 1.0f, bool bScalePosition = false);
    // The texture's part from (TextureU, TextureV) over (TextureUWidth, TextureVHeight), shares of its size.
    void DrawTexture(UTexture* Texture, float ScreenX, float ScreenY, float ScreenW, float ScreenH, float TextureU,
                     float TextureV, float TextureUWidth, float TextureVHeight,
                     FLinearColor TintColor = FLinearColor::White, EBlendMode BlendMode = BLEND_Translucent,
                     float Scale = 1.0f, bool bScalePosition = false, float Rotation = 0.0f,
                     FVector2D RotPivot = FVector2D::ZeroVector);
    // Zero between frames.
    void GetTextSize(const FString& Text, float& OutWidth, float& OutHeight, const UFont* Font = nullptr,
                     float Scale = 1.0f) const;
    // The world point on the canvas with its depth (UCanvas::Project); zero between frames.
    FVector Project(const FVector& Location) const;

    UPROPERTY(Transient) TObjectPtr<APlayerController> PlayerOwner;
    UPROPERTY() bool bShowHUD = true;
    // Only set while a frame draws.
    UCanvas* Canvas = nullptr;
};
