#include "MenuScreens/BwDrawPolyline.h"

#include "Layout/Geometry.h"
#include "Rendering/DrawElements.h"
#include "Styling/SlateColor.h"

#include <cmath>
#include <numbers>

void BwDrawPolyline(FSlateWindowElementList& OutDrawElements, const int32 Layer, const FGeometry& Geometry,
                    const FWidgetStyle& Style, const TArray<FVector2D>& Points, const FLinearColor& Colour,
                    const float Thickness)
{
    FLinearColor Drawn = Colour;
    Drawn.A *= Style.GetColorAndOpacityTint().A;
    FSlateDrawElement::MakeLines(OutDrawElements, Layer + 1, Geometry.ToPaintGeometry(), Points, ESlateDrawEffect::None,
                                 Drawn, true, Thickness);
}

TArray<FVector2D> BwCirclePoints(const FVector2D& Centre, const double Radius, const int32 Segments)
{
    TArray<FVector2D> Points;
    Points.reserve(static_cast<size_t>(Segments) + 1);
    for (int32 Index = 0; Index <= Segments; ++Index)
    {
        const double Angle = 2.0 * std::numbers::pi * Index / Segments;
        Points.push_back(FVector2D(Centre.X + Radius * std::sin(Angle), Centre.Y - Radius * std::cos(Angle)));
    }
    return Points;
}
