#pragma once

#include "Containers/Containers.h"
#include "Engine/SceneView.h"
#include "Materials/MaterialTypes.h"
#include "Math/LinearColor.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "Text/String.h"
#include "UObject/Object.h"

#include "Canvas.generated.h"

class UFont;
class UTexture;

// One corner of a triangle drawn on the canvas.
struct FCanvasUVTri
{
    FVector2D V0_Pos = FVector2D::ZeroVector;
    FVector2D V0_UV = FVector2D::ZeroVector;
    FLinearColor V0_Color = FLinearColor::White;
    FVector2D V1_Pos = FVector2D::ZeroVector;
    FVector2D V1_UV = FVector2D::ZeroVector;
    FLinearColor V1_Color = FLinearColor::White;
    FVector2D V2_Pos = FVector2D::ZeroVector;
    FVector2D V2_UV = FVector2D::ZeroVector;
    FLinearColor V2_Color = FLinearColor::White;
};

// What the HUD draws on over the rendered world each frame, in pixels from the top-left corner (ClipX by ClipY).
// Colours are linear; textures are tinted by multiplying. Texture coordinates run 0 to 1 across a texture.
// Text is one line in a font at a scale (the engine's default font when none is given): its top-left corner is
// the place given, its width is its advance with kerning, its height the font's line height; the baseline lies
// GetBaseline below the top. Clip rectangles nest: drawing only shows inside all of them. The renderer
// provides the canvas of each frame; the world's points reach it through the frame's view.
UCLASS(Abstract, Transient)
class UCanvas : public UObject
{
    GENERATED_BODY()
public:
    // A filled rectangle.
    virtual void K2_DrawBox(FVector2D ScreenPosition, FVector2D ScreenSize, FLinearColor RenderColor) = 0;
    // A line of that thickness in pixels, as a quad along it (1 pixel at least).
    virtual void K2_DrawLine(FVector2D ScreenPositionA, FVector2D ScreenPositionB, float Thickness,
                             FLinearColor RenderColor) = 0;
    // A texture (a white fill without one) over the rectangle, its part from CoordinatePosition over
    // CoordinateSize, turned by Rotation degrees about PivotPoint (a share of the rectangle: 0.5, 0.5 is its
    // centre).
    virtual void K2_DrawTexture(UTexture* RenderTexture, FVector2D ScreenPosition, FVector2D ScreenSize,
                                FVector2D CoordinatePosition, FVector2D CoordinateSize = FVector2D(1.0, 1.0),
                                FLinearColor RenderColor = FLinearColor::White,
                                EBlendMode BlendMode = BLEND_Translucent, float Rotation = 0.0f,
                                FVector2D PivotPoint = FVector2D(0.5, 0.5)) = 0;
    virtual void K2_DrawTriangle(UTexture* RenderTexture, const TArray<FCanvasUVTri>& Triangles,
                                 EBlendMode BlendMode = BLEND_Translucent) = 0;
    // A regular polygon (a disc, with enough sides) around the position.
    virtual void K2_DrawPolygon(UTexture* RenderTexture, FVector2D ScreenPosition, FVector2D Radius,
                                int32 NumberOfSides, FLinearColor RenderColor) = 0;

    // One line of text in DrawColor; returns its width.
    virtual float DrawText(const UFont* Font, const FString& Text, float X, float Y, float XScale = 1.0f,
                           float YScale = 1.0f) = 0;
    // The width and height DrawText would give.
    virtual void TextSize(const UFont* Font, const FString& Text, float& XL, float& YL, float ScaleX = 1.0f,
                          float ScaleY = 1.0f) const = 0;
    // The distance from a line's top to its baseline at the scale.
    virtual float GetBaseline(const UFont* Font, float Scale = 1.0f) const = 0;

    // Drawing shows only inside the rectangle (and the ones pushed before it) until it is popped.
    virtual void PushClipRect(float X, float Y, float Width, float Height) = 0;
    virtual void PopClipRect() = 0;

    // The world point on the canvas, with its depth in front of the eye as Z (0 or less behind it, when X and
    // Y mean nothing).
    FVector Project(const FVector& Location) const { return SceneView.ProjectWithDepth(Location); }
    // The ray under a canvas point; zero vectors without a view.
    void Deproject(const FVector2D& ScreenPosition, FVector& WorldOrigin, FVector& WorldDirection) const;

    void SetDrawColor(const FLinearColor& Color) { DrawColor = Color; }

    // The canvas size in pixels.
    UPROPERTY() float ClipX = 0.0f;
    UPROPERTY() float ClipY = 0.0f;
    UPROPERTY() FLinearColor DrawColor = FLinearColor::White;
    // The frame's view of the world; without one nothing projects.
    FSceneView SceneView;
};
