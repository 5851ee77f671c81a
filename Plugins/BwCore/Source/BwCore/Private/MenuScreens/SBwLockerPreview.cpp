/*
 * Paints one cosmetic item as a small line drawing, afresh on each paint and with nothing kept
 * between frames. OnPaint chooses the drawing by the item's kind, builds its points around the
 * widget's centre with the helpers here, and passes them to BwDrawPolyline. Shapes are laid out on
 * a 56 by 56 design square and scaled by U. Strokes go on LayerId and the filled base box on the
 * layer above.
 */
#include "MenuScreens/SBwLockerPreview.h"

#include "Hud/BwHudColours.h"
#include "Layout/Geometry.h"
#include "MenuScreens/BwDrawPolyline.h"
#include "Rendering/DrawElements.h"
#include "Styling/SlateColor.h"
#include "WorldActors/BwCosmeticsCatalogue.h"
#include "WorldActors/BwCosmeticsRules.h"
#include "WorldActors/BwInterfaceColours.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace BwLockerPreviewLocal
{
using FPoints = TArray<FVector2D>;

// A point at a distance from the centre, at an angle in degrees clockwise from straight up.
FVector2D Polar(const FVector2D& Centre, const double Radius, const double Degrees)
{
    // Y grows downwards, hence the minus before the cosine: radius 10 at 0 degrees lies 10 above
    // the centre, at 90 degrees 10 to its right.
    const double Angle = Degrees * std::numbers::pi / 180.0;
    return FVector2D(Centre.X + Radius * std::sin(Angle), Centre.Y - Radius * std::cos(Angle));
}

// A square standing on a corner: right, down, left, up.
FPoints Diamond(const FVector2D& C, const double R)
{
    // The first corner comes again at the end, because a polyline doesn't close itself.
    return {FVector2D(C.X + R, C.Y), FVector2D(C.X, C.Y + R), FVector2D(C.X - R, C.Y), FVector2D(C.X, C.Y - R),
            FVector2D(C.X + R, C.Y)};
}

// A point of a part's outline turned about the part's centre by Degrees (counter-clockwise on screen).
FVector2D Turned(const FVector2D& Centre, const double X, const double Y, const double Degrees)
{
    // At 90 degrees the offset (10, 0) becomes (0, 10), which is below the centre as Y grows
    // downwards.
    const double Angle = -Degrees * std::numbers::pi / 180.0;
    return FVector2D(Centre.X + X * std::cos(Angle) + Y * std::sin(Angle),
                     Centre.Y - X * std::sin(Angle) + Y * std::cos(Angle));
}
} // namespace BwLockerPreviewLocal

// Returns Count + 1 points, the last closing the outline. A radius that varies with the index
// turns the circle into a star. A Count below 1 or an unset RadiusOf gives an empty list, which
// also keeps the division by Count from meeting zero.
TArray<FVector2D> SBwLockerPreview::MakeCirclePoints(const int32 Count, const double StartAngle,
                                                     const TFunction<double(int32)>& RadiusOf, const FVector2D& Centre,
                                                     const double Scale)
{
    TArray<FVector2D> Points;
    if (Count < 1 || !RadiusOf)
    {
        return Points;
    }
    Points.reserve(static_cast<size_t>(Count) + 1);
    for (int32 Index = 0; Index <= Count; ++Index)
    {
        const double Angle = StartAngle + 2.0 * std::numbers::pi * Index / Count;
        // The modulo gives the closing point the radius of the first: with Count 10, index 10 asks
        // for index 0 again.
        const double Radius = RadiusOf(Index % Count) * Scale;
        Points.push_back(FVector2D(Centre.X + Radius * std::sin(Angle), Centre.Y - Radius * std::cos(Angle)));
    }
    return Points;
}

void SBwLockerPreview::Construct(const FArguments& InArgs)
{
    // Just the pointer is kept, so the item must outlive this widget. With null, OnPaint draws
    // nothing.
    Item = InArgs._Item;
    Colour = InArgs._Colour;
}

FVector2D SBwLockerPreview::ComputeDesiredSize(float) const
{
    return FVector2D(56.0, 56.0);
}

int32 SBwLockerPreview::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&,
                                FSlateWindowElementList& OutDrawElements, const int32 LayerId,
                                const FWidgetStyle& InWidgetStyle, bool) const
{
    using namespace BwLockerPreviewLocal;
    if (!Item)
    {
        return LayerId;
    }
    const FVector2D Size = AllottedGeometry.GetLocalSize();
    // The shorter side sets the scale, so the drawing stays undistorted: 112 by 56 gives U = 1
    // with the centre at (56, 28). Stroke widths aren't multiplied by U.
    const double U = std::min(Size.X, Size.Y) / 56.0;
    const FVector2D C = Size * 0.5;
    const auto Line = [&](const FPoints& Points, const FLinearColor& In, const float Width)
    { BwDrawPolyline(OutDrawElements, LayerId, AllottedGeometry, InWidgetStyle, Points, In, Width); };
    // Takes a radius already multiplied by U and therefore passes a scale of 1.
    const auto Circle = [&](const FVector2D& At, const double Radius, const FLinearColor& In, const float Width)
    {
        Line(MakeCirclePoints(
                 32, 0.0, [Radius](int32) { return Radius; }, At, 1.0),
             In, Width);
    };
    // Unlike Circle, takes design units and scales them itself: Half 9 gives a box 18 units wide.
    const auto Base = [&](const double Half)
    {
        // The brush brings its own white at 55 %; the widget's opacity comes on top.
        const FLinearColor Tint(1.0f, 1.0f, 1.0f, InWidgetStyle.GetColorAndOpacityTint().A);
        FSlateDrawElement::MakeBox(
            OutDrawElements, LayerId + 1,
            AllottedGeometry.ToPaintGeometry(C - FVector2D(Half, Half) * U, FVector2D(2.0 * Half, 2.0 * Half) * U),
            &BaseBrush, ESlateDrawEffect::None, Tint);
    };
    switch (Item->Kind)
    {
    case EBwCosmeticKind::Ping:
        switch (Item->PingShape)
        {
        case 1:
            Circle(C, 26 * U, WithAlpha(Colour, 0.3f), 1.5f);
            // Ten corners alternate between radius 22 and 9, which makes a five-pointed star with
            // its first point straight up.
            Line(MakeCirclePoints(
                     10, 0.0, [](const int32 Index) { return Index % 2 == 0 ? 22.0 : 9.0; }, C, U),
                 Colour, 2.0f);
            break;
        case 2:
            Line(Diamond(C, 22 * U), Colour, 2.0f);
            Line(Diamond(C, 12 * U), Colour, 2.0f);
            break;
        case 3:
            Circle(C, 14 * U, Colour, 2.0f);
            for (const double Degrees : {0.0, 90.0, 180.0, 270.0})
            {
                Line({Polar(C, 8 * U, Degrees), Polar(C, 25 * U, Degrees)}, Colour, 2.0f);
            }
            break;
        case 4:
            for (int32 Step = 0; Step < 8; ++Step)
            {
                Line({Polar(C, 8 * U, 45.0 * Step), Polar(C, 24 * U, 45.0 * Step)}, Colour, 2.0f);
            }
            break;
        case 5:
        {
            const double X = C.X;
            const double Y = C.Y;
            Line({FVector2D(X - 16 * U, Y + 10 * U), FVector2D(X - 16 * U, Y - 6 * U), FVector2D(X - 8 * U, Y + 2 * U),
                  FVector2D(X, Y - 12 * U), FVector2D(X + 8 * U, Y + 2 * U), FVector2D(X + 16 * U, Y - 6 * U),
                  FVector2D(X + 16 * U, Y + 10 * U), FVector2D(X - 16 * U, Y + 10 * U)},
                 Colour, 2.0f);
            break;
        }
        default:
        {
            // The circles sit 6 units low to leave room for the mark above, and the outer one then
            // ends at 6 + 22 = 28, the square's lower edge.
            const FVector2D Below(C.X, C.Y + 6 * U);
            Circle(Below, 22 * U, WithAlpha(Colour, 0.35f), 1.5f);
            Circle(Below, 13 * U, Colour, 2.0f);
            Line({FVector2D(C.X - 6 * U, C.Y - 22 * U), FVector2D(C.X, C.Y - 15 * U),
                  FVector2D(C.X + 6 * U, C.Y - 22 * U)},
                 Colour, 2.0f);
            break;
        }
        }
        break;
    case EBwCosmeticKind::Pen:
    {
        const bool bRainbow = BwIsRainbow(Item->Id);
        const FLinearColor Pen = BwPenColour(Item->Id, Colour);
        const auto At = [&](const int32 I)
        { return FVector2D(C.X + (2.75 * I - 22) * U, C.Y + 9 * U * std::sin(0.605 * I - 4.84)); };
        // Each piece is its own line so that it can have its own hue. The last hue is 16 * 15 =
        // 240, which still fits a uint8.
        for (int32 I = 0; I < 16; ++I)
        {
            Line({At(I), At(I + 1)}, bRainbow ? FLinearColor::MakeFromHSV8(static_cast<uint8>(16 * I), 170, 255) : Pen,
                 4.0f);
        }
        break;
    }
    case EBwCosmeticKind::Ring:
    {
        // The box's corners lie about 12.7 units from the centre, inside the smallest ring's
        // radius of 16. A style without a case shows the box alone.
        Base(9.0);
        const FLinearColor Ring = BwRingColour(Item->Id, Colour);
        switch (Item->RingStyle)
        {
        case 1:
            Circle(C, 18 * U, WithAlpha(Ring, 0.7f), 1.5f);
            break;
        case 2:
            Circle(C, 16 * U, WithAlpha(Ring, 0.75f), 1.5f);
            Circle(C, 21 * U, WithAlpha(Ring, 0.45f), 1.5f);
            break;
        case 3:
            Circle(C, 18 * U, WithAlpha(Ring, 0.25f), 7.0f);
            Circle(C, 18 * U, WithAlpha(Ring, 0.9f), 3.0f);
            break;
        case 4:
            Circle(C, 18 * U, WithAlpha(Ring, 0.85f), 2.5f);
            for (int32 Step = 0; Step < 8; ++Step)
            {
                Line({Polar(C, 18 * U, 45.0 * Step), Polar(C, 24 * U, 45.0 * Step)}, WithAlpha(Ring, 0.85f), 2.5f);
            }
            break;
        default:
            break;
        }
        break;
    }
    case EBwCosmeticKind::Hat:
    {
        const TArray<FBwHatShapeLayer>& Parts = BwHatLook(Item->Id);
        // An item without parts gets just a faint line at the height where a hat would rest.
        if (Parts.empty())
        {
            Line({FVector2D(C.X - 14 * U, C.Y + 16 * U), FVector2D(C.X + 14 * U, C.Y + 16 * U)},
                 WithAlpha(Colour, 0.5f), 2.0f);
            break;
        }
        // One unit of a part's offset or scale is 17 design units. A part with Offset.Z 0.5 and
        // Scale.Z 1 has its centre 8.5 above the resting line and reaches 8.5 down, so it stands
        // on that line.
        const double Hat = 17 * U;
        for (const FBwHatShapeLayer& Part : Parts)
        {
            // The hat seen from the front: across is X, up is Z.
            const FVector2D Centre(C.X + Hat * Part.Offset.X, C.Y + 16 * U - Hat * Part.Offset.Z);
            const double W = Hat * Part.Scale.X / 2.0;
            const double H = Hat * Part.Scale.Z / 2.0;
            const double R = Part.Rotation.Pitch;
            // Parts with a luminance below 0.12 are drawn in grey instead of their own colour.
            const FLinearColor Drawn =
                BwLuminance(Part.Colour) < 0.12f ? FLinearColor(0.42f, 0.42f, 0.45f, 1.0f) : Part.Colour;
            switch (Part.Shape)
            {
            case EBwBasicShape::Sphere:
                // Only the width counts here; the part's height and pitch don't show.
                Circle(Centre, W, Drawn, 2.0f);
                break;
            case EBwBasicShape::Cylinder:
                Line({Turned(Centre, -W, -H, R), Turned(Centre, W, -H, R), Turned(Centre, W, H, R),
                      Turned(Centre, -W, H, R), Turned(Centre, -W, -H, R)},
                     Drawn, 2.0f);
                break;
            default:
                // Any other shape becomes a triangle, tip up before it is turned.
                Line({Turned(Centre, -W, H, R), Turned(Centre, 0.0, -H, R), Turned(Centre, W, H, R),
                      Turned(Centre, -W, H, R)},
                     Drawn, 2.0f);
                break;
            }
        }
        break;
    }
    case EBwCosmeticKind::TowerLook:
        if (BwIsPartyHatTower(Item->Id))
        {
            Line({FVector2D(C.X - 18 * U, C.Y + 22 * U), FVector2D(C.X, C.Y - 16 * U),
                  FVector2D(C.X + 18 * U, C.Y + 22 * U), FVector2D(C.X - 18 * U, C.Y + 22 * U)},
                 Colour, 2.5f);
            // At this height the triangle is about 11.8 units wide to each side, so the band spans
            // it almost exactly.
            Line({FVector2D(C.X - 12 * U, C.Y + 9 * U), FVector2D(C.X + 12 * U, C.Y + 9 * U)},
                 FLinearColor(1.0f, 1.0f, 1.0f, 0.8f), 2.0f);
            Circle(FVector2D(C.X, C.Y - 20 * U), 4.5 * U, FLinearColor::White, 2.0f);
        }
        else
        {
            Base(11.0);
        }
        break;
    default:
        break;
    }
    // The highest layer used by Base, returned even when no box was drawn, so what the caller
    // paints next can go above it.
    return LayerId + 1;
}
