#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector2D.h"

struct FGeometry;
class FSlateWindowElementList;
class FWidgetStyle;
struct FLinearColor;

// One antialiased line through the points (layout units from the geometry's top-left) on the layer after Layer,
// its colour's alpha times the widget's opacity: the line drawing of the charts and previews.
void BwDrawPolyline(FSlateWindowElementList& OutDrawElements, int32 Layer, const FGeometry& Geometry,
                    const FWidgetStyle& Style, const TArray<FVector2D>& Points, const FLinearColor& Colour,
                    float Thickness);
