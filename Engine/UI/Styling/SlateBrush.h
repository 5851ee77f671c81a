#pragma once

#include "Math/Vector2D.h"
#include "Math/Vector4.h"
#include "Styling/SlateColor.h"
#include "Types/Margin.h"

class UObject;

namespace ESlateBrushDrawType
{
enum Type : uint8
{
    // Draws nothing ("NoBorder").
    NoDrawType = 0,
    // The image stretched in nine parts by the margin (shares of the image), the middle part too.
    Box = 1,
    // The same without the middle part.
    Border = 2,
    // The image stretched over the whole box.
    Image = 3,
    // A filled box with rounded corners and an outline.
    RoundedBox = 4,
};
} // namespace ESlateBrushDrawType

namespace ESlateBrushRoundingType
{
enum Type : uint8
{
    // Each corner's radius as given.
    FixedRadius = 0,
    // Every corner half the box's height: a pill.
    HalfHeightRadius = 1,
};
} // namespace ESlateBrushRoundingType

// The corners and outline of a rounded box, in layout units: radii top-left, top-right, bottom-right,
// bottom-left.
struct FSlateBrushOutlineSettings
{
    FVector4 CornerRadii = FVector4(0.0, 0.0, 0.0, 0.0);
    FSlateColor Color = FLinearColor::Transparent;
    float Width = 0.0f;
    ESlateBrushRoundingType::Type RoundingType = ESlateBrushRoundingType::FixedRadius;
};

// How to fill a box: with an image (a texture, else white) tinted, in nine parts, or as a rounded box; or not
// at all. The image is the caller's to keep alive.
struct FSlateBrush
{
    FSlateBrush() = default;

    UObject* GetResourceObject() const { return ResourceObject; }
    void SetResourceObject(UObject* InResourceObject) { ResourceObject = InResourceObject; }

    // The size an image asks for, in layout units.
    FVector2D ImageSize = FVector2D(32.0, 32.0);
    // For Box and Border: shares of the image at each edge that keep their size.
    FMargin Margin;
    FSlateColor TintColor = FLinearColor::White;
    FSlateBrushOutlineSettings OutlineSettings;
    ESlateBrushDrawType::Type DrawAs = ESlateBrushDrawType::Image;
    UObject* ResourceObject = nullptr;
};

// A rounded box: its fill, one radius for every corner (or half its height), and an outline.
struct FSlateRoundedBoxBrush : FSlateBrush
{
    FSlateRoundedBoxBrush(const FLinearColor& Fill, const float Radius,
                          const FLinearColor& OutlineColor = FLinearColor::Transparent, const float OutlineWidth = 0.0f)
    {
        DrawAs = ESlateBrushDrawType::RoundedBox;
        TintColor = Fill;
        OutlineSettings.CornerRadii = FVector4(Radius, Radius, Radius, Radius);
        OutlineSettings.Color = OutlineColor;
        OutlineSettings.Width = OutlineWidth;
    }
    // Corners of half the box's height.
    static FSlateRoundedBoxBrush Pill(const FLinearColor& Fill,
                                      const FLinearColor& OutlineColor = FLinearColor::Transparent,
                                      const float OutlineWidth = 0.0f)
    {
        FSlateRoundedBoxBrush Brush(Fill, 0.0f, OutlineColor, OutlineWidth);
        Brush.OutlineSettings.RoundingType = ESlateBrushRoundingType::HalfHeightRadius;
        return Brush;
    }
};

// A plain colour over the whole box.
struct FSlateColorBrush : FSlateBrush
{
    explicit FSlateColorBrush(const FLinearColor& Color) { TintColor = Color; }
};

// A texture over the whole box, asking for its size.
struct FSlateImageBrush : FSlateBrush
{
    FSlateImageBrush(UObject* Resource, const FVector2D& InImageSize, const FLinearColor& Tint = FLinearColor::White)
    {
        ResourceObject = Resource;
        ImageSize = InImageSize;
        TintColor = Tint;
    }
};

// A brush that draws nothing.
struct FSlateNoResource : FSlateBrush
{
    FSlateNoResource() { DrawAs = ESlateBrushDrawType::NoDrawType; }
};
