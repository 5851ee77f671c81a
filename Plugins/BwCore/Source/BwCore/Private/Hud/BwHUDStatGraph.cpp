// The stat graph: a radar chart of a tower's role weights in a small panel, with a ghost shape for its next level
// or a merge; and the speaker icon of a tower's sound setting.

#include "Hud/BwHUD.h"

#include "Engine/Canvas.h"
#include "Hud/BwHudColours.h"
#include "Hud/BwWindowLayout.h"
#include "Players/BwKeyBindings.h"
#include "Profile/BwDisplayScaling.h"
#include "TowerNumbers/BwRoleWeights.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Draws a tower's role weights as a radar chart and a small speaker icon, both from single lines
// and filled triangles. Callers take the chart's size from GetStatGraphWidth and
// GetStatGraphHeight, which count the same title and caption lines as DrawStatGraph lays out, so
// the three must change together. DrawStatGraph fills its shapes, and the icon its cone, one
// triangle at a time through FillTriangle. That method reuses one kept array of a single element,
// so its contents last only until the next call.
void ABwHUD::FillTriangle(const FVector2D& A, const FVector2D& B, const FVector2D& C, const FLinearColor& Color)
{
    if (!Canvas)
    {
        return;
    }
    TriangleScratch.resize(1);
    FCanvasUVTri& Triangle = TriangleScratch.front();
    Triangle.V0_Pos = A;
    Triangle.V1_Pos = B;
    Triangle.V2_Pos = C;
    Triangle.V0_Color = Color;
    Triangle.V1_Color = Color;
    Triangle.V2_Color = Color;
    Canvas->K2_DrawTriangle(nullptr, TriangleScratch);
}

// The chart area is a square of the width less 24 units, and the margins of 12 above and below add
// those 24 again. What remains is the width plus the title line, and the caption line when there
// is a ghost. A width of 0 or less means 300 units.
float ABwHUD::GetStatGraphHeight(const bool bWithGhost, const float InWidth) const
{
    const float E = UIScale;
    const float Width = InWidth > 0.0f ? InWidth : 300.0f * E;
    const auto Line = [&](const float Size) { return BwApplyTextScale(Size, TextScale) * LineUnitHeight * E; };
    return Width + Line(0.85f) + (bWithGhost ? Line(0.75f) : 0.0f);
}

float ABwHUD::GetStatGraphWidth(const float Wanted, const float Room, const bool bWithGhost) const
{
    const float E = UIScale;
    const auto Line = [&](const float Size) { return BwApplyTextScale(Size, TextScale) * LineUnitHeight * E; };
    // Passes on the height the graph needs beyond its width, counted as in GetStatGraphHeight.
    return BwRoomForWindow(Wanted, Room, Line(0.85f) + (bWithGhost ? Line(0.75f) : 0.0f), 300.0f * E);
}

// Draws nothing with fewer than three roles, which make no area, or when the ghost has another
// number of roles. Roles are matched by index, so both arrays must be in the same order.
void ABwHUD::DrawStatGraph(const float X, const float Y, const FString& Title, const TArray<FBwRoleWeight>& Now,
                           const TArray<FBwRoleWeight>* Ghost, const FString& GhostCaption, const FString& Hint,
                           const float InWidth)
{
    const int32 Count = static_cast<int32>(Now.size());
    if (!Canvas || Count < 3 || (Ghost && static_cast<int32>(Ghost->size()) != Count))
    {
        return;
    }
    const float E = UIScale;
    const float W = InWidth > 0.0f ? InWidth : 300.0f * E;
    const float D = W - 24.0f * E;
    const float L85 = BwApplyTextScale(0.85f, TextScale) * LineUnitHeight * E;
    const float H = GetStatGraphHeight(Ghost != nullptr, W);
    DrawPanel(X, Y, W, H, GetPanelColor());
    float TitleRoom = D;
    if (!Hint.IsEmpty())
    {
        const FString Key = BwKeyNameFor(FName("FlipGraph"));
        const float KeySize = 0.8f * L85 / std::max(1.0f, LineHeight(1.0f));
        // At least as wide as the line is high, so that a key with a short name gets a square cap.
        const float K = std::max(10.0f * E + MeasureLabel(Key, KeySize, 1), L85);
        const float KeyX = X + W - 12.0f * E - K;
        DrawKeyCap(Key, KeyX, Y + 12.0f * E, L85, MutedTextColor, true);
        const float HintSize = FitTextSize(Hint, 0.75f, W / 2.0f - K - 6.0f * E);
        const float HintWidth = MeasureLabel(Hint, HintSize, 0);
        DrawLabel(Hint, KeyX - 6.0f * E - HintWidth, Y + 12.0f * E + (L85 - LineHeight(HintSize)) / 2.0f,
                  MutedTextColor, HintSize, 0, false);
        // What is left for the title beside the hint. Of the 14 units, 6 lie between hint and key
        // and 8 keep the title off the hint.
        TitleRoom = D - K - HintWidth - 14.0f * E;
    }
    DrawLabel(Title, X + 12.0f * E, Y + 12.0f * E, AccentColor, FitTextSize(Title, 0.85f, TitleRoom, true), 1, false);
    const FVector2D Centre(X + W / 2.0f, Y + 12.0f * E + L85 + D / 2.0f);
    const double Radius = 0.29 * D;
    // Index 0 points straight up and the rest go round clockwise, as Y grows downwards; with four
    // roles, index 1 is on the right. An index equal to Count comes round to corner 0, which lets
    // the loops close the outline with Index + 1.
    const auto Corner = [&](const int32 Index, const double Share)
    {
        const double Angle = Index * 2.0 * std::numbers::pi / Count - std::numbers::pi / 2.0;
        return Centre + FVector2D(std::cos(Angle), std::sin(Angle)) * (Radius * Share);
    };
    const FLinearColor Grid = WithAlpha(MutedTextColor, 0.3f);
    for (const double Ring : {0.25, 0.5, 0.75, 1.0})
    {
        for (int32 Index = 0; Index < Count; ++Index)
        {
            Canvas->K2_DrawLine(Corner(Index, Ring), Corner(Index + 1, Ring), E, Grid);
        }
    }
    for (int32 Index = 0; Index < Count; ++Index)
    {
        Canvas->K2_DrawLine(Centre, Corner(Index, 1.0), E, Grid);
    }
    const auto Shape = [&](const TArray<FBwRoleWeight>& Points, const FLinearColor& Fill, const FLinearColor& Line)
    {
        // The array needs the modulo for the closing point, which Corner doesn't. The least weight
        // of 0.03 keeps a role at 0 a little off the centre, so the shape doesn't collapse into a
        // line there.
        const auto Point = [&](const int32 Index)
        { return Corner(Index, std::max(Points[Index % Count].Weight, 0.03f)); };
        for (int32 Index = 0; Index < Count; ++Index)
        {
            FillTriangle(Centre, Point(Index), Point(Index + 1), Fill);
        }
        for (int32 Index = 0; Index < Count; ++Index)
        {
            Canvas->K2_DrawLine(Point(Index), Point(Index + 1), 2.0f * E, Line);
        }
    };
    // Drawn before the present shape, which therefore stays visible on top.
    if (Ghost)
    {
        Shape(*Ghost, WithAlpha(AccentColor, 0.2f), WithAlpha(AccentColor, 0.75f));
    }
    Shape(Now, WithAlpha(TextColor, 0.3f), WithAlpha(TextColor, 0.9f));
    for (int32 Index = 0; Index < Count; ++Index)
    {
        const FVector2D Anchor = Corner(Index, 1.32);
        FString Change;
        bool bFall = false;
        if (Ghost)
        {
            const float N = Now[Index].Value;
            const float G = (*Ghost)[Index].Value;
            // Compares the values and not the drawn weights, and ignores changes of up to 1%. From
            // 50 to 62 gives "+24%"; from 50 to 50.4 shows nothing. The lower limit on N also
            // keeps the division from a value near 0.
            if (N > 0.0001f && std::fabs(G - N) > 0.01f * N)
            {
                const int32 Percent = static_cast<int32>(std::floor((G - N) / N * 100.0f + 0.5f));
                Change = FString::Printf("%+d%%", Percent);
                bFall = Percent < 0;
            }
            else if (N <= 0.0001f && G > 0.0001f)
            {
                // There is no percentage of nothing, so a role gained from 0 gets a word instead.
                Change = "new";
            }
        }
        const FString& Label = Now[Index].Name;
        // Shrinks a long name to its share of the width, but only down to a floor: below that the
        // name may run wider.
        const float Size = std::max(FitTextSize(Label, 0.9f, 0.36f * D), BwRemoveTextScale(0.9f, TextScale));
        const float Line = LineHeight(Size);
        // The name alone, or the name with the change under it, is centred on the anchor in
        // height.
        const float Top = static_cast<float>(Anchor.Y) - (Change.IsEmpty() ? Line : 2.0f * Line) / 2.0f;
        DrawLabel(Label, static_cast<float>(Anchor.X) - MeasureLabel(Label, Size, 0) / 2.0f, Top, MutedTextColor, Size,
                  0, true);
        if (!Change.IsEmpty())
        {
            DrawLabel(Change, static_cast<float>(Anchor.X) - MeasureLabel(Change, Size, 1) / 2.0f, Top + Line,
                      bFall ? FLinearColor(1.0f, 0.45f, 0.35f, 1.0f) : AccentColor, Size, 1, false);
        }
    }
    if (Ghost)
    {
        // Made in a kept string, so that drawing the chart every frame needn't allocate.
        FString& Caption = StatGraphCaption;
        Caption.Reset();
        Caption += "Solid: now  |  ghost: ";
        Caption += GhostCaption;
        const float Size = FitTextSize(Caption, 0.75f, D);
        DrawLabel(Caption, X + (W - MeasureLabel(Caption, Size, 0)) / 2.0f, Y + H - 12.0f * E - LineHeight(Size),
                  MutedTextColor, Size, 0, true);
    }
}

// Draws the icon inside a square of the given size, with more waves the louder the sound and a
// stroke across it when muted.
void ABwHUD::DrawSpeakerIcon(const float X, const float Y, const float Size, const FLinearColor& Color,
                             const float Volume)
{
    if (!Canvas)
    {
        return;
    }
    const float E = UIScale;
    const float S = Size;
    Canvas->K2_DrawBox(FVector2D(X, Y + 0.35f * S), FVector2D(0.22f * S, 0.3f * S), Color);
    FillTriangle(FVector2D(X + 0.22f * S, Y + 0.35f * S), FVector2D(X + 0.5f * S, Y + 0.1f * S),
                 FVector2D(X + 0.5f * S, Y + 0.9f * S), Color);
    // The second half of the cone; the two triangles share the slanting edge from the box's upper
    // corner to the cone's lower one.
    FillTriangle(FVector2D(X + 0.22f * S, Y + 0.35f * S), FVector2D(X + 0.22f * S, Y + 0.65f * S),
                 FVector2D(X + 0.5f * S, Y + 0.9f * S), Color);
    if (Volume < 0.001f)
    {
        Canvas->K2_DrawLine(FVector2D(X, Y + S), FVector2D(X + S, Y), std::max(2.0f * E, 1.5f),
                            FLinearColor(1.0f, 0.55f, 0.35f, 1.0f));
        return;
    }
    // The limits belong to the quieter step: 0.4 gives one wave, 0.75 gives two and 0.8 gives
    // three.
    const int32 Waves = Volume > 0.75f ? 3 : (Volume > 0.4f ? 2 : 1);
    const FVector2D Centre(X + 0.5f * S, Y + 0.5f * S);
    for (int32 Wave = 0; Wave < Waves; ++Wave)
    {
        // The radii are 0.18, 0.33 and 0.48 of the size, so the outermost wave, drawn from the
        // middle, still ends inside the square.
        const double Radius = (0.18 + 0.15 * Wave) * S;
        const auto At = [&](const double Degrees)
        {
            const double Angle = Degrees * std::numbers::pi / 180.0;
            return Centre + FVector2D(std::cos(Angle), std::sin(Angle)) * Radius;
        };
        // Each wave is an arc from -40 to 40 degrees made of four straight pieces.
        for (double From = -40.0; From < 40.0; From += 20.0)
        {
            Canvas->K2_DrawLine(At(From), At(From + 20.0), std::max(1.5f * E, 1.0f), Color);
        }
    }
}
