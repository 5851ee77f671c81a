// The lines players draw on the ground and the spots they ping, each fading out at the end of its time; a
// player's pen cosmetic colours their lines and their ping cosmetic shapes their pings.

#include "Hud/BwHUD.h"

#include "Engine/Canvas.h"
#include "Engine/World.h"
#include "Hud/BwHudColours.h"
#include "Players/BwDrawingSubsystem.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwCosmetics.h"
#include "Rules/BwGameRules.h"
#include "WorldActors/BwCosmeticsRules.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Looks the player up by id on each call. An id of -1, or one no longer in PlayerArray, gives
// default cosmetics, so drawings stay drawable after their player has left.
FBwCosmetics BwCosmeticsOfPlayer(const ABwGameState& GameState, const int32 PlayerId)
{
    if (PlayerId != -1)
    {
        for (const TObjectPtr<APlayerState>& Entry : GameState.PlayerArray)
        {
            const ABwPlayerState* const Player = Cast<ABwPlayerState>(Entry.Get());
            if (Player && Player->GetPlayerId() == PlayerId)
            {
                return Player->Cosmetics;
            }
        }
    }
    return FBwCosmetics();
}

void ABwHUD::DrawDrawings(const ABwGameState& GameState)
{
    UBwDrawingSubsystem* const Drawing = UWorld::GetSubsystem<UBwDrawingSubsystem>(GetWorld());
    if (!Drawing)
    {
        return;
    }
    const UBwGameRules& Rules = BwGetRulesOrDefaults(GameState.Rules.Get());
    Drawing->Prune(Rules.DrawingSeconds, Rules.PingSeconds);
    const double Now = GetWorld()->GetRealTimeSeconds();
    const float S = UIScale;
    for (const FBwDrawnStroke& Stroke : Drawing->Strokes)
    {
        if (Stroke.Points.size() < 2)
        {
            continue;
        }
        // The pen is looked up when drawing, not stored with the stroke, so a change of cosmetic
        // also recolours lines already on the ground.
        const FName Pen = BwCosmeticsOfPlayer(GameState, Stroke.PlayerId).Pen;
        const bool bRainbow = BwIsRainbow(Pen);
        const FLinearColor Colour = BwPenColour(Pen, Stroke.Colour);
        // Full strength until the last second, then a straight fade: with half a second left Alpha
        // is 0.5.
        const float Alpha = std::clamp(Rules.DrawingSeconds - static_cast<float>(Now - Stroke.Time), 0.0f, 1.0f);
        for (size_t Index = 1; Index < Stroke.Points.size(); ++Index)
        {
            FVector2D From;
            FVector2D To;
            // A segment needs both ends on the canvas projection; one that fails is left out and
            // the rest of the stroke is still drawn.
            if (!ProjectAbove(Stroke.Points[Index - 1], 8.0, From) || !ProjectAbove(Stroke.Points[Index], 8.0, To))
            {
                continue;
            }
            // The hue moves 9 steps a segment and wraps at 256 before the cast: segment 28 has hue
            // 252, segment 29 has 261 - 256 = 5. A full round takes a little over 28 segments.
            const FLinearColor Segment =
                bRainbow ? FLinearColor::MakeFromHSV8(static_cast<uint8>((Index * 9) % 256), 170, 255) : Colour;
            Canvas->K2_DrawLine(From, To, 5.0f * S, WithAlpha(Segment, Alpha));
        }
    }
    for (const FBwDrawnPing& Ping : Drawing->Pings)
    {
        const float Age = static_cast<float>(Now - Ping.Time);
        // Pings fade over their last half second; with 0.25 seconds left Alpha is 0.5.
        const float Alpha = std::clamp(2.0f * (Rules.PingSeconds - Age), 0.0f, 1.0f);
        DrawPingShape(Ping, BwPingShapeOf(BwCosmeticsOfPlayer(GameState, Ping.PlayerId).Ping), Age, Alpha);
    }
}

// Each shape is a steady mark with a ring pulsing outward around it. Shape 0 draws its own rings
// and returns early; the others share the ground marker below, and a value without a case shows
// just that pulse.
void ABwHUD::DrawPingShape(const FBwDrawnPing& Ping, const uint8 Shape, const float Age, const float Alpha)
{
    const float S = UIScale;
    const FVector& L = Ping.Location;
    // The fractional part of 1.25 * Age runs from 0 to 1 every 0.8 seconds. At an age of 1 second
    // P is 0.25, so the ring has radius 105 and three quarters of Alpha; it fades out as it
    // reaches 240 and starts again at 60.
    const float P = 1.25f * Age - std::floor(1.25f * Age);
    const FLinearColor Pulse = WithAlpha(Ping.Colour, (1.0f - P) * Alpha);
    const FLinearColor Steady = WithAlpha(Ping.Colour, Alpha);
    if (Shape == 0)
    {
        DrawWorldRing(L, 180.0f * P + 60.0f, Pulse, 1.0f);
        DrawWorldRing(L, 50.0f, Steady, 1.0f);
        FVector2D Point;
        if (ProjectAbove(L, 180.0, Point))
        {
            DrawLabel("v", static_cast<float>(Point.X) - MeasureLabel("v", 1.6f, 0) / 2.0f, static_cast<float>(Point.Y),
                      Steady, 1.6f, 0, true);
        }
        return;
    }
    DrawGroundMarker(L, 180.0f * P + 60.0f, Pulse, 2.0f, 32);
    const auto Stroke = [&](const double Angle, const double From, const double To)
    {
        FVector2D A;
        FVector2D B;
        const FVector Along(std::cos(Angle), std::sin(Angle), 0.0);
        if (ProjectAbove(L + Along * From, 6.0, A) && ProjectAbove(L + Along * To, 6.0, B))
        {
            Canvas->K2_DrawLine(A, B, 3.0f * S, Steady);
        }
    };
    // A closed outline through points at the angles and distances.
    const auto Outline = [&](const int32 Count, const auto& AngleOf, const auto& DistanceOf)
    {
        for (int32 Index = 0; Index < Count; ++Index)
        {
            // The modulo joins the last point back to the first, which closes the outline.
            const int32 Next = (Index + 1) % Count;
            const FVector A = L + FVector(std::cos(AngleOf(Index)), std::sin(AngleOf(Index)), 0.0) * DistanceOf(Index);
            const FVector B = L + FVector(std::cos(AngleOf(Next)), std::sin(AngleOf(Next)), 0.0) * DistanceOf(Next);
            FVector2D From;
            FVector2D To;
            if (ProjectAbove(A, 6.0, From) && ProjectAbove(B, 6.0, To))
            {
                Canvas->K2_DrawLine(From, To, 3.0f * S, Steady);
            }
        }
    };
    constexpr double Pi = std::numbers::pi;
    switch (Shape)
    {
    case 1:
        // Ten points 36 degrees apart, alternately 80 and 34 from the centre, make a five-pointed
        // star. Adding 0.8 * Age to the angles turns it by 0.8 radians a second.
        Outline(
            10, [Age](const int32 I) { return I * 2.0 * Pi / 10.0 + 0.8 * Age; },
            [](const int32 I) { return I % 2 == 0 ? 80.0 : 34.0; });
        break;
    case 2:
        // Four points on the axes give a diamond, drawn twice, one inside the other.
        for (const double Distance : {70.0, 40.0})
        {
            Outline(
                4, [](const int32 I) { return I * Pi / 2.0; }, [Distance](const int32) { return Distance; });
        }
        break;
    case 3:
        DrawGroundMarker(L, 55.0f, Steady, 3.0f, 32);
        for (int32 J = 0; J < 4; ++J)
        {
            // Four ticks a quarter turn apart run from 90 in to 30, crossing the ring at 55 like a
            // gun sight.
            Stroke(J * Pi / 2.0, 90.0, 30.0);
        }
        break;
    case 4:
        for (int32 J = 0; J < 8; ++J)
        {
            // Eight rays move outward and grow with the pulse: from 20 to 70 at P = 0, from 40 to
            // 100 at P = 0.5, then they jump back with the ring.
            Stroke(J * Pi / 4.0, 20.0 + 40.0 * P, 70.0 + 60.0 * P);
        }
        break;
    case 5:
    {
        DrawGroundMarker(L, 50.0f, Steady, 3.0f, 32);
        FVector2D Point;
        if (ProjectAbove(L, 180.0, Point))
        {
            // These are canvas offsets from the projected point, scaled by S, so the crown keeps
            // its size at any camera distance. Canvas Y grows downward, so the negative values are
            // the tips and the dips between them.
            const FVector2D Crown[] = {{-22.0, 0.0}, {-22.0, -18.0}, {-11.0, -8.1}, {0.0, -21.6},
                                       {11.0, -8.1}, {22.0, -18.0},  {22.0, 0.0}};
            for (int32 Index = 0; Index < 7; ++Index)
            {
                const FVector2D& A = Crown[Index];
                const FVector2D& B = Crown[(Index + 1) % 7];
                Canvas->K2_DrawLine(Point + A * S, Point + B * S, 3.0f * S, Steady);
            }
        }
        break;
    }
    default:
        break;
    }
}
