// What every HUD window draws with: text lines at a size, rounded boxes and panels in the theme's style, buttons
// with their click areas, rings on the ground and a few icons. Lengths are canvas pixels; sizes are text factors
// (1 the normal line) that the player's text scale grows.

#include "Hud/BwHUD.h"
#include "Hud/BwHudColours.h"

#include "Engine/Canvas.h"
#include "Engine/World.h"
#include "Fonts/EngineFonts.h"
#include "Fonts/FontMeasure.h"
#include "FrameProfile/BwFrameProfile.h"
#include "HAL/PlatformTime.h"
#include "Hud/BwTowerTexts.h"
#include "Hud/BwTraitColour.h"
#include "Players/BwPlacementSubsystem.h"
#include "Profile/BwDisplayScaling.h"
#include "Rules/BwTowerSpec.h"
#include "Textures/Texture2D.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemedNames.h"
#include "Theme/BwTowerVisuals.h"
#include "WorldActors/BwInterfaceColours.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace BwHUDPrimitivesPrivate
{
// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2. A plain cast would cut towards
// zero instead.
int32 RoundToInt(const double Value)
{
    return static_cast<int32>(std::floor(Value + 0.5));
}

// The panel style's edges for the frame's scale.
struct FPanelEdges
{
    float Side = 1.0f;
    float Top = 1.0f;
    float Bottom = 1.0f;
};

// Edges are whole pixels and at least 1, so they stay visible at small scales. A heavy top is
// always at least one pixel thicker than the sides: at scale 1 the sides are 2 and the top 4, at
// scale 0.5 they are 1 and 2.
FPanelEdges GetPanelEdges(const float S, const bool bHeavyTopEdge)
{
    FPanelEdges Edges;
    Edges.Side = static_cast<float>(std::max(RoundToInt(1.5 * S), 1));
    Edges.Top = bHeavyTopEdge ? static_cast<float>(std::max(RoundToInt(3.8 * S), static_cast<int32>(Edges.Side) + 1))
                              : Edges.Side;
    Edges.Bottom = Edges.Side;
    return Edges;
}

// The ring segment's angle, 7.5 degrees, and the most segments a full ring has.
constexpr double RingStep = 0.1308997;
// Goes with RingStep: 48 steps of 7.5 degrees make 360, so changing one means changing the other.
constexpr int32 RingSegments = 48;
// Radii and edge widths of corner textures are kept below 1024 pixels: the key packs each in ten bits.
constexpr int32 MaxCornerPixels = 1023;

// A unit circle's points, cosine and sine.
struct FCirclePoint
{
    double Cos = 1.0;
    double Sin = 0.0;
};

// The ring's points, a segment apart, taken once: rings are drawn around many towers and enemies a frame.
const FCirclePoint& GetRingPoint(const int32 Index)
{
    static const TArray<FCirclePoint> Points = []
    {
        TArray<FCirclePoint> Made;
        // Runs up to and including RingSegments: a full ring of 48 segments needs 49 points, the
        // last falling on the first to close it.
        for (int32 Each = 0; Each <= RingSegments; ++Each)
        {
            const double Angle = Each * RingStep;
            Made.push_back({std::cos(Angle), std::sin(Angle)});
        }
        return Made;
    }();
    return Points[static_cast<size_t>(Index)];
}

// Corner Index of a ground marker with that many sides (up to MarkerSides taken once, as for the ring).
constexpr int32 MarkerSides = 64;

// Works for any index and number of sides: pairs within the kept table are looked up, others are
// computed on the spot. Index equal to Sides gives the first corner again, which closes the
// outline.
FCirclePoint GetMarkerCorner(const int32 Index, const int32 Sides)
{
    const auto Work = [](const int32 Corner, const int32 Of)
    {
        const double Angle = 2.0 * UE_DOUBLE_PI * Corner / Of;
        return FCirclePoint{std::cos(Angle), std::sin(Angle)};
    };
    static const TArray<TArray<FCirclePoint>> Kept = [&Work]
    {
        // Indexed by the number of sides itself, hence one more than MarkerSides; entries 0 to 2
        // stay empty and the range test below never reaches them.
        TArray<TArray<FCirclePoint>> Made(MarkerSides + 1);
        for (int32 Of = 3; Of <= MarkerSides; ++Of)
        {
            for (int32 Corner = 0; Corner <= Of; ++Corner)
            {
                Made[static_cast<size_t>(Of)].push_back(Work(Corner, Of));
            }
        }
        return Made;
    }();
    return Sides >= 3 && Sides <= MarkerSides && Index >= 0 && Index <= Sides
               ? Kept[static_cast<size_t>(Sides)][static_cast<size_t>(Index)]
               : Work(Index, Sides);
}
} // namespace BwHUDPrimitivesPrivate

FLinearColor WithAlpha(const FLinearColor& Colour, const float Alpha)
{
    return Colour.CopyWithNewOpacity(Alpha);
}

// Draws one line of text with its top left near X, Y. FontSlot 1 takes the palette's other face
// and any other value the usual one. Size is grown by the player's text scale, then by the HUD's
// scale and the face's own factor; MeasureLabel uses the same factors, so a text can be centred by
// its measured width.
void ABwHUD::DrawLabel(const FString& Text, const float X, const float Y, const FLinearColor& Color, const float Size,
                       const int32 FontSlot, const bool bShadow)
{
    if (!Canvas || Text.IsEmpty())
    {
        return;
    }
    const float S = UIScale;
    const float K = BwApplyTextScale(Size, TextScale);
    const float Top = Y + K * FontBaselineOffset * S;
    const float Scale = S * K * Palette.FaceScale;
    const UFont* const Font = Palette.GetFace(FontSlot == 1);
    if (bShadow)
    {
        // The shadow's opacity follows the text's, so that a fading label doesn't leave a dark
        // copy behind.
        Canvas->SetDrawColor(FLinearColor(0.0f, 0.0f, 0.0f, bHighContrast ? Color.A : 0.8f * Color.A));
        if (bHighContrast)
        {
            // High contrast draws four dark copies, left, right, above and below, which make an
            // outline instead of a shadow to one side. It is at least one pixel wide at any scale.
            const float M = std::max(1.5f * S, 1.0f);
            Canvas->DrawText(Font, Text, X - M, Top, Scale, Scale);
            Canvas->DrawText(Font, Text, X + M, Top, Scale, Scale);
            Canvas->DrawText(Font, Text, X, Top - M, Scale, Scale);
            Canvas->DrawText(Font, Text, X, Top + M, Scale, Scale);
        }
        else
        {
            Canvas->DrawText(Font, Text, X + 2.0f * S, Top + 2.0f * S, Scale, Scale);
        }
    }
    // The text itself comes last, so that it lies over its shadow.
    Canvas->SetDrawColor(Color);
    Canvas->DrawText(Font, Text, X, Top, Scale, Scale);
}

// Without a canvas or text the width is 0, so callers that add it to paddings need no test of
// their own.
float ABwHUD::MeasureLabel(const FString& Text, const float Size, const int32 FontSlot) const
{
    if (!Canvas || Text.IsEmpty())
    {
        return 0.0f;
    }
    float Width = 0.0f;
    float Height = 0.0f;
    Canvas->TextSize(Palette.GetFace(FontSlot == 1), Text, Width, Height);
    return BwApplyTextScale(Size, TextScale) * Width * UIScale * Palette.FaceScale;
}

float ABwHUD::LineHeight(const float Size) const
{
    return BwApplyTextScale(Size, TextScale) * LineUnitHeight * UIScale;
}

// Breaks at spaces only and fills each line as far as it goes. Runs of spaces count as one, a word
// wider than MaxWidth gets a line of its own and isn't split, and an empty text gives no lines.
// Without a canvas each width counts as 0, so everything lands on one line.
TArray<FString> ABwHUD::WrapText(const FString& Text, const float MaxWidth, const float Size) const
{
    TArray<FString> Lines;
    TArray<FString> Words;
    Text.ParseIntoArray(Words, " ", true);
    // The line's width is carried on a word at a time rather than measured again whole for every word tried: the
    // same sums in the same order as MeasureLabel's, so every break falls where it would.
    const UFont* const Face = Palette.GetFace(false) ? Palette.GetFace(false) : FEngineFonts::GetDefaultFont();
    const auto Carry = [Face](const FString& Piece, FLineRun& Run)
    {
        if (Face)
        {
            FFontMeasure::ContinueLine(*Face, *Piece, 1.0f, Run);
        }
    };
    FString Line;
    FLineRun Run;
    for (const FString& Word : Words)
    {
        if (!Line.IsEmpty())
        {
            // The word is tried on a copy of the run, so that a word that doesn't fit leaves the
            // line's own run untouched.
            FLineRun Longer = Run;
            Carry(" ", Longer);
            Carry(Word, Longer);
            // Pen is the width at scale 1; the factors are those of MeasureLabel.
            const float Width =
                Canvas ? BwApplyTextScale(Size, TextScale) * Longer.Pen * UIScale * Palette.FaceScale : 0.0f;
            // A line exactly MaxWidth wide still fits.
            if (!(Width > MaxWidth))
            {
                Line += " " + Word;
                Run = Longer;
                continue;
            }
            Lines.push_back(Line);
        }
        // The word that didn't fit, or the very first one, starts a new line with a fresh run.
        Line = Word;
        Run = FLineRun();
        Carry(Word, Run);
    }
    // The last line is still open when the words run out.
    if (!Line.IsEmpty())
    {
        Lines.push_back(Line);
    }
    return Lines;
}

// WrapText with a memory of 32 results, for texts that come back every frame. The returned lines
// belong to the cache: a later call with a new text may overwrite them once the cache is full, so
// copy them if they must last.
const TArray<FString>& ABwHUD::WrapTextKept(const FString& Text, const float MaxWidth, const float Size)
{
    // More than any frame wraps this way, so the steady frame finds each of its texts.
    constexpr size_t MostKeptWraps = 32;
    const void* const Face = Palette.GetFace(false);
    // A running count that serves as the time of use; the entry with the lowest count was asked
    // for longest ago.
    ++KeptWrapAsks;
    for (FBwKeptWrap& Kept : KeptWraps)
    {
        // Everything that WrapText's result depends on is compared, so a new text scale, theme
        // face or width misses and wraps again. Another input added to WrapText must be added here
        // and to the entry as well. The text comes last, as the numbers are cheaper to compare.
        if (Kept.MaxWidth == MaxWidth && Kept.Size == Size && Kept.TextScale == TextScale && Kept.UIScale == UIScale &&
            Kept.FaceScale == Palette.FaceScale && Kept.Face == Face &&
            Kept.Text.Equals(Text, ESearchCase::CaseSensitive))
        {
            Kept.LastAsked = KeptWrapAsks;
            return Kept.Lines;
        }
    }
    // Room for all from the start: the lines handed out earlier never move.
    if (KeptWraps.empty())
    {
        KeptWraps.reserve(MostKeptWraps);
    }
    if (KeptWraps.size() < MostKeptWraps)
    {
        KeptWraps.emplace_back();
    }
    // With all 32 in use, this picks the entry that has gone unasked for longest and wraps the new
    // text into it.
    FBwKeptWrap& Kept =
        *std::min_element(KeptWraps.begin(), KeptWraps.end(),
                          [](const FBwKeptWrap& A, const FBwKeptWrap& B) { return A.LastAsked < B.LastAsked; });
    Kept = {Text,        MaxWidth, Size, TextScale, UIScale, Palette.FaceScale, Face, WrapText(Text, MaxWidth, Size),
            KeptWrapAsks};
    return Kept.Lines;
}

// Raises the theme's panel to at least 92 % opacity: 0.6 becomes 0.92, while 0.95 stays.
FLinearColor ABwHUD::GetPanelColor() const
{
    FLinearColor Color = Palette.Panel;
    Color.A = std::max(Color.A, 0.92f);
    return Color;
}

void ABwHUD::DrawTowerLookIcon(const UBwThemeDataAsset* const Theme, const FBwTowerSpec& Spec, const float X,
                               const float Y, const float Size)
{
    const FBwTowerVisuals* const Visuals = Theme ? Theme->FindTowerVisuals(Spec.Look) : nullptr;
    if (UTexture2D* const Texture = Visuals ? Cast<UTexture2D>(Visuals->Icon.Get()) : nullptr)
    {
        Canvas->K2_DrawTexture(Texture, FVector2D(X, Y), FVector2D(Size, Size), FVector2D::ZeroVector);
        return;
    }
    // Until the icon is loaded: the look's colour with the name's first letter.
    const FLinearColor Look = Visuals ? Visuals->UIPrimaryColor : TextColor;
    DrawBox(X, Y, Size, Size, 0.4f * GetCornerRadius(),
            FLinearColor(Look.R * 0.85f, Look.G * 0.85f, Look.B * 0.85f, Look.A * 0.85f),
            FLinearColor(0.0f, 0.0f, 0.0f, 0.0f), 0.0f, 0.0f, 0.0f);
    // The letter is centred with the same size and font slot as it is drawn with; changing one of
    // them alone would push it off centre.
    const FString Name = BwGetTowerDisplayName(Spec, this);
    const FString Initial = BwFirstCharacter(Name);
    DrawLabel(Initial, X + (Size - MeasureLabel(Initial, 0.8f, 1)) / 2.0f, Y + (Size - LineHeight(0.8f)) / 2.0f,
              FLinearColor(0.05f, 0.05f, 0.05f, 1.0f), 0.8f, 1, false);
}

// The theme's radius in canvas pixels, never negative.
float ABwHUD::GetCornerRadius() const
{
    return std::max(Palette.CornerRadius * UIScale * 1.5f, 0.0f);
}

// Makes or finds the top-left corner of a rounded box as a white tile of R by R pixels. With both
// edges 0 it is a filled quarter disc, otherwise only the band of the edge. The shape is in the
// alpha, so one tile serves any colour it is tinted with.
UTexture2D* ABwHUD::GetCornerTexture(const int32 InRadius, const int32 InSideEdge, const int32 InEndEdge)
{
    using namespace BwHUDPrimitivesPrivate;
    const int32 R = std::clamp(InRadius, 1, MaxCornerPixels);
    const int32 A = std::clamp(InSideEdge, 0, MaxCornerPixels);
    const int32 B = std::clamp(InEndEdge, 0, MaxCornerPixels);
    // Bits 0 to 9 hold the radius, 10 to 19 the side edge and 20 to 29 the end edge: 8, 2 and 4
    // give 8 + 2048 + 4194304 = 4196360.
    const uint32 Key = static_cast<uint32>(R) + (static_cast<uint32>(A) << 10) + (static_cast<uint32>(B) << 20);
    // An entry whose texture is gone counts as missing and is made again below.
    if (const auto Found = CornerTextures.find(Key); Found != CornerTextures.end() && Found->second)
    {
        return Found->second.Get();
    }
    // Themes and scales can ask for ever new sizes: the cache starts again rather than grow without end.
    if (static_cast<int32>(CornerTextures.size()) >= MaxCornerTextures)
    {
        CornerTextures.clear();
    }
    UTexture2D* const Texture = UTexture2D::CreateTransient(R, R, PF_B8G8R8A8, FName("T_BwPanelCorner"));
    if (!Texture)
    {
        // Nothing is cached on failure, so the next call tries again.
        return nullptr;
    }
    Texture->LODGroup = TEXTUREGROUP_UI;
    // Clamped so that filtering at the tile's rim doesn't mix in pixels from the opposite side.
    Texture->AddressX = TA_Clamp;
    Texture->AddressY = TA_Clamp;
    TArray<FColor>& Pixels = Texture->GetMutablePixels();
    const double Radius = R;
    // The band needs an inner curve with some radius both ways. If an edge is as wide as the
    // corner's radius there is none, the divisions below would be by zero or less, and the tile
    // stays a full quarter disc.
    const bool bRing = (A > 0 || B > 0) && R - A > 0 && R - B > 0;
    // Four by four sample points in each pixel; the share of them inside the shape becomes its
    // opacity, which smooths the curve.
    constexpr double Offsets[4] = {0.125, 0.375, 0.625, 0.875};
    for (int32 Y = 0; Y < R; ++Y)
    {
        for (int32 X = 0; X < R; ++X)
        {
            int32 Inside = 0;
            for (const double OY : Offsets)
            {
                for (const double OX : Offsets)
                {
                    // Distances are taken from the tile's bottom-right corner, where the centre of
                    // the rounding lies.
                    const double DX = Radius - (X + OX);
                    const double DY = Radius - (Y + OY);
                    bool bIn = DX * DX + DY * DY <= Radius * Radius;
                    if (bIn && bRing)
                    {
                        // The inner curve is an ellipse, with radii shortened by the side edge
                        // across and by the end edge down, so a thin side runs smoothly into a
                        // heavy top.
                        const double IX = DX / (Radius - A);
                        const double IY = DY / (Radius - B);
                        bIn = IX * IX + IY * IY >= 1.0;
                    }
                    Inside += bIn ? 1 : 0;
                }
            }
            // With 8 of 16 samples inside, the opacity is 127.5, rounded to 128.
            Pixels[static_cast<size_t>(Y) * R + X] =
                FColor(255, 255, 255, static_cast<uint8>(RoundToInt(Inside * 255.0 / 16.0)));
        }
    }
    // Must come after the pixels are written, as it hands them on for rendering.
    Texture->UpdateResource();
    CornerTextures[Key] = Texture;
    return Texture;
}

// Draws the fill, then the edge over it, both within the given bounds. Corners come from
// GetCornerTexture and the rest is plain rectangles. A fill or edge with no opacity is skipped,
// which is how callers ask for only one of the two.
void ABwHUD::DrawBox(const float X, const float Y, const float W, const float H, const float Radius,
                     const FLinearColor& Fill, const FLinearColor& Edge, const float SideEdge, const float TopEdge,
                     const float BottomEdge)
{
    using namespace BwHUDPrimitivesPrivate;
    if (!Canvas)
    {
        return;
    }
    // Both sides are rounded on their own rather than the width, so boxes that touch share a pixel
    // border without gap or overlap: X 10.4 and W 5.3 give 10 to 16, and a neighbour starting at
    // 15.7 also begins at 16.
    const double Left = std::floor(X + 0.5);
    const double Right = std::floor(static_cast<double>(X) + W + 0.5);
    const double Top = std::floor(Y + 0.5);
    const double Bottom = std::floor(static_cast<double>(Y) + H + 0.5);
    const double Width = Right - Left;
    const double Height = Bottom - Top;
    if (Width <= 0.0 || Height <= 0.0)
    {
        return;
    }
    // The radius is at most half the shorter side, or the corners would run into each other: a
    // radius of 6 on a box 20 by 9 becomes 4.
    const int32 R =
        std::max(std::min(RoundToInt(Radius), static_cast<int32>(std::floor(std::min(Width, Height) / 2.0))), 0);
    const auto Rect = [this](const double RX, const double RY, const double RW, const double RH, const FLinearColor& C)
    {
        // Middle pieces may shrink to nothing when the corners take up the whole side; those are
        // left out.
        if (RW > 0.0 && RH > 0.0)
        {
            Canvas->K2_DrawBox(FVector2D(RX, RY), FVector2D(RW, RH), C);
        }
    };
    // The four corner tiles: top-left as made, the others mirrored by their texture coordinates.
    const auto Corners = [&](UTexture2D* const TopTexture, UTexture2D* const BottomTexture, const FLinearColor& C)
    {
        const FVector2D Size(R, R);
        Canvas->K2_DrawTexture(TopTexture, FVector2D(Left, Top), Size, FVector2D(0.0, 0.0), FVector2D(1.0, 1.0), C);
        // Starting at 1 with an extent of -1 reads the tile backwards, which mirrors it.
        Canvas->K2_DrawTexture(TopTexture, FVector2D(Right - R, Top), Size, FVector2D(1.0, 0.0), FVector2D(-1.0, 1.0),
                               C);
        Canvas->K2_DrawTexture(BottomTexture, FVector2D(Left, Bottom - R), Size, FVector2D(0.0, 1.0),
                               FVector2D(1.0, -1.0), C);
        Canvas->K2_DrawTexture(BottomTexture, FVector2D(Right - R, Bottom - R), Size, FVector2D(1.0, 1.0),
                               FVector2D(-1.0, -1.0), C);
    };
    if (Fill.A > 0.0f)
    {
        if (R == 0)
        {
            Rect(Left, Top, Width, Height, Fill);
        }
        else
        {
            // A full-height middle and two shorter side strips. The pieces and corners don't
            // overlap, because a translucent fill would look darker where two of them met.
            Rect(Left + R, Top, Width - 2.0 * R, Height, Fill);
            Rect(Left, Top + R, R, Height - 2.0 * R, Fill);
            Rect(Right - R, Top + R, R, Height - 2.0 * R, Fill);
            UTexture2D* const Corner = GetCornerTexture(R, 0, 0);
            Corners(Corner, Corner, Fill);
        }
    }
    // SideEdge decides for the whole edge: with 0 here, the top and bottom edges aren't drawn
    // either.
    if (Edge.A > 0.0f && SideEdge > 0.0f)
    {
        if (R == 0)
        {
            Rect(Left, Top, Width, TopEdge, Edge);
            Rect(Left, Bottom - BottomEdge, Width, BottomEdge, Edge);
            // The sides run only between the top and bottom edges, so that translucent corners
            // aren't painted twice.
            Rect(Left, Top + TopEdge, SideEdge, Height - TopEdge - BottomEdge, Edge);
            Rect(Right - SideEdge, Top + TopEdge, SideEdge, Height - TopEdge - BottomEdge, Edge);
        }
        else
        {
            Rect(Left + R, Top, Width - 2.0 * R, TopEdge, Edge);
            Rect(Left + R, Bottom - BottomEdge, Width - 2.0 * R, BottomEdge, Edge);
            Rect(Left, Top + R, SideEdge, Height - 2.0 * R, Edge);
            Rect(Right - SideEdge, Top + R, SideEdge, Height - 2.0 * R, Edge);
            // Top and bottom get a tile each, since their edges may differ: panels can have a
            // heavy top, key caps a heavy bottom.
            Corners(GetCornerTexture(R, RoundToInt(SideEdge), RoundToInt(TopEdge)),
                    GetCornerTexture(R, RoundToInt(SideEdge), RoundToInt(BottomEdge)), Edge);
        }
    }
}

// An unset fill or edge falls back to the theme's, so passing {} means the usual look.
void ABwHUD::DrawPanel(const float X, const float Y, const float W, const float H, const TOptional<FLinearColor>& Fill,
                       const TOptional<FLinearColor>& Edge)
{
    const BwHUDPrimitivesPrivate::FPanelEdges Edges =
        BwHUDPrimitivesPrivate::GetPanelEdges(UIScale, Palette.bHeavyTopEdge);
    DrawBox(X, Y, W, H, GetCornerRadius(), Fill.value_or(Palette.Panel), Edge.value_or(Palette.PanelEdge), Edges.Side,
            Edges.Top, Edges.Bottom);
}

// Draws a button, fits its label and key cap into it and registers the click. Returns the label
// text kept with the newest click area, or null if clicks are blocked or there is no area; the
// pointer is good only as long as that entry stays in place.
const FString* ABwHUD::DrawButton(const FString& Label, const float X, const float Y, const float W, const float H,
                                  const EBwHudAction Action, const int32 Arg, const bool bEnabled, const bool bPrimary,
                                  const TOptional<FLinearColor>& Color, const FString& KeyText)
{
    using namespace BwHUDPrimitivesPrivate;
    const float S = UIScale;
    const FLinearColor Base = Color.value_or(AccentColor);
    // A disabled button doesn't light up under the pointer.
    const bool bHover = bEnabled && IsMouseOver(X, Y, W, H);
    FLinearColor Fill = Palette.Panel;
    if (bPrimary)
    {
        Fill = WithAlpha(Base, 0.92f);
    }
    else if (bHover)
    {
        Fill = FLinearColor(Fill.R + 0.02f, Fill.G + 0.02f, Fill.B + 0.02f, std::min(Fill.A + 0.12f, 1.0f));
    }
    FLinearColor Edge = Palette.PanelEdge;
    // Hover is tested first, so a primary button, otherwise without an edge, still gets one under
    // the pointer.
    if (bHover)
    {
        Edge = Base;
    }
    else if (bPrimary)
    {
        Edge = FLinearColor(0.0f, 0.0f, 0.0f, 0.0f);
    }
    else if (!bEnabled)
    {
        Edge.A *= 0.5f;
    }
    const FPanelEdges Edges = GetPanelEdges(S, Palette.bHeavyTopEdge);
    DrawBox(X, Y, W, H, GetCornerRadius(), Fill, Edge, Edges.Side, Edges.Top, Edges.Bottom);
    FLinearColor LabelColor = TextColor;
    if (!bEnabled)
    {
        LabelColor = MutedTextColor;
    }
    else if (bPrimary)
    {
        // The theme's accent text goes with the accent colour; on a colour given by the caller
        // near-black is used instead.
        LabelColor = Color ? FLinearColor(0.05f, 0.05f, 0.05f, 1.0f) : Palette.AccentText;
    }
    float Size = std::min(std::max(BwRemoveTextScale(1.1f, TextScale), TextSizeForHeight(H - 4.0f * S)), 1.1f);
    float LabelWidth = MeasureLabel(Label, Size, 0);
    const float KeyHeight = std::min(H - 10.0f * S, 24.0f * S);
    // Called with bDraw false, DrawKeyCap only measures, so the place of both texts is known
    // before either is drawn.
    float KeyRoom = KeyText.IsEmpty() ? 0.0f : DrawKeyCap(KeyText, 0.0f, 0.0f, KeyHeight, LabelColor, false);
    const float Room = W - 12.0f * S;
    // The key cap is dropped if the label would have to shrink below three quarters to make room.
    // At scale 1, a label of 100 and a cap of 24 need 75 + 8 + 24 = 107: a button 118 wide has 106
    // and loses the cap, one 120 wide has 108 and keeps it.
    if (KeyRoom > 0.0f && Room < 0.75f * LabelWidth + 8.0f * S + KeyRoom)
    {
        KeyRoom = 0.0f;
    }
    else if (KeyRoom > 0.0f)
    {
        KeyRoom += 8.0f * S;
    }
    if (Room < KeyRoom + LabelWidth && LabelWidth > 0.0f)
    {
        // The size never falls below a tenth of what it was, and the width is then measured again,
        // because the centring below relies on it.
        Size = std::max(FitTextSize(Label, Size, Room - KeyRoom), 0.1f * Size);
        LabelWidth = MeasureLabel(Label, Size, 0);
    }
    // Label, gap and key cap are centred as one group.
    const float LabelX = X + (W - LabelWidth - KeyRoom) / 2.0f;
    DrawLabel(Label, LabelX, Y + (H - LineHeight(Size)) / 2.0f, LabelColor, Size, 0, false);
    if (KeyRoom > 0.0f)
    {
        DrawKeyCap(KeyText, LabelX + LabelWidth + 8.0f * S, Y + (H - KeyHeight) / 2.0f, KeyHeight, LabelColor, true);
    }
    AddClickArea(X, Y, W, H, Action, Arg, bEnabled);
    // With clicks blocked, the last entry can't be taken for this button's, so no label is
    // written.
    if (bBlockClicks || ClickAreas.empty())
    {
        return nullptr;
    }
    FString& Kept = ClickAreas.back().Label;
    if (!SpareClickLabels.empty())
    {
        // Takes over a spare string before assigning, so that its memory can be used again instead
        // of new memory being claimed.
        Kept = std::move(SpareClickLabels.back());
        SpareClickLabels.pop_back();
    }
    Kept = Label;
    return &Kept;
}

// Returns the cap's width and draws it only if bDraw is set; X and Y don't matter when measuring.
float ABwHUD::DrawKeyCap(const FString& KeyText, const float X, const float Y, const float H, const FLinearColor& Color,
                         const bool bDraw)
{
    using namespace BwHUDPrimitivesPrivate;
    const float S = UIScale;
    // Finds the text size whose line fills 80 % of the cap's height: with H 24 and a normal line
    // of 20 it is 19.2 / 20 = 0.96. The divisor is held at 1 or more so that a tiny scale can't
    // make it zero.
    const float Size = H * 0.8f / std::max(BwApplyTextScale(1.0f, TextScale) * LineUnitHeight * S, 1.0f);
    // Never narrower than high, so a single letter gets a square cap.
    const float Width = std::max(MeasureLabel(KeyText, Size, 1) + 10.0f * S, H);
    if (bDraw)
    {
        const float Side = static_cast<float>(std::max(RoundToInt(1.2 * S), 1));
        // Always at least one pixel thicker than the sides, which gives the look of a raised key:
        // 3 against 1 at scale 1, and 2 against 1 at scale 0.5.
        const float Bottom = static_cast<float>(std::max(RoundToInt(2.7 * S), static_cast<int32>(Side) + 1));
        DrawBox(X, Y, Width, H, 4.0f * S, FLinearColor(0.0f, 0.0f, 0.0f, 0.0f), WithAlpha(Color, Color.A * 0.45f), Side,
                Side, Bottom);
        DrawLabel(KeyText, X + (Width - MeasureLabel(KeyText, Size, 1)) / 2.0f,
                  Y + (H - LineHeight(Size)) / 2.0f - 0.5f * S, Color, Size, 1, false);
    }
    return Width;
}

// Draws a ring that follows the ground's height, or the first part of one: it starts on the X axis
// and turns towards Y, so Fraction 0.5 draws 24 of the 48 segments. A fraction that rounds to no
// segment draws nothing.
void ABwHUD::DrawWorldRing(const FVector& Center, const float Radius, const FLinearColor& Color, const float Fraction)
{
    using namespace BwHUDPrimitivesPrivate;
    if (!Canvas)
    {
        return;
    }
    // The clock is read only while costs are sampled, so that ordinary frames don't pay for it.
    const bool bTimed = BwIsCostSampling();
    const double Started = bTimed ? FPlatformTime::Seconds() : 0.0;
    const int32 Segments = RoundToInt(std::clamp(Fraction, 0.0f, 1.0f) * RingSegments);
    const UWorld* const World = GetWorld();
    const UBwPlacementSubsystem* const Placement = World ? World->GetSubsystem<UBwPlacementSubsystem>() : nullptr;
    const auto RingPoint = [&](const int32 Index, FVector& OutScreen)
    {
        const FCirclePoint& Point = GetRingPoint(Index);
        const double PX = Center.X + Radius * Point.Cos;
        const double PY = Center.Y + Radius * Point.Sin;
        // Heights are kept for points rounded to whole units, so a ring that stays in place asks
        // for the ground only the first time. The centre's height is part of the key because the
        // query starts from it.
        const FBwGroundKey Key{RoundToInt(PX), RoundToInt(PY), RoundToInt(Center.Z)};
        auto Found = GroundHeightCache.find(Key);
        if (Found == GroundHeightCache.end())
        {
            // A moving ring brings new points all the time; a full cache is emptied whole to keep
            // it bounded. This must come before the new entry is added, since clearing drops all
            // entries.
            if (static_cast<int32>(GroundHeightCache.size()) >= MaxGroundHeights)
            {
                GroundHeightCache.clear();
            }
            float Height = static_cast<float>(Center.Z);
            // Without a placement subsystem or an answer from it, the point stays at the centre's
            // height, set again in case the failed query wrote to Height.
            if (!Placement || !Placement->GetGroundHeight(FVector(PX, PY, Center.Z), Height))
            {
                Height = static_cast<float>(Center.Z);
            }
            Found = GroundHeightCache.emplace(Key, Height).first;
        }
        // Lifted a little so that the line lies just above the ground.
        OutScreen = Canvas->Project(FVector(PX, PY, Found->second + 5.0));
        return OutScreen.Z > 0.0;
    };
    FVector Previous;
    // The test for segments comes first, so an empty ring projects no point at all.
    bool bPrevious = Segments > 0 && RingPoint(0, Previous);
    for (int32 Index = 1; Index <= Segments; ++Index)
    {
        FVector Next;
        const bool bNext = RingPoint(Index, Next);
        // A segment with an end behind the camera is left out, because such a point has no proper
        // place on the screen and would pull a line across it.
        if (bPrevious && bNext)
        {
            Canvas->K2_DrawLine(FVector2D(Previous.X, Previous.Y), FVector2D(Next.X, Next.Y), 2.0f * UIScale, Color);
        }
        // Carried over even if it isn't in view, so each point is projected once and drawing
        // resumes when two neighbours are in view again.
        Previous = Next;
        bPrevious = bNext;
    }
    if (bTimed)
    {
        BwFrameProfile::AddPhase(EBwFramePhase::HudRings, FPlatformTime::Seconds() - Started);
    }
}

// Unlike DrawWorldRing, this outline is flat: its corners share the location's height and don't
// follow the ground, so it needs no height lookups.
void ABwHUD::DrawGroundMarker(const FVector& Location, const float Radius, const FLinearColor& Color,
                              const float Thickness, const int32 InSides)
{
    if (!Canvas)
    {
        return;
    }
    // Fewer than 4 sides, including zero or negative, means a triangle, so GetMarkerCorner never
    // gets a number it can't divide by.
    const int32 Sides = InSides < 4 ? 3 : InSides;
    const auto Corner = [&](const int32 Index)
    {
        const BwHUDPrimitivesPrivate::FCirclePoint Point = BwHUDPrimitivesPrivate::GetMarkerCorner(Index, Sides);
        return Canvas->Project(Location + FVector(Radius * Point.Cos, Radius * Point.Sin, 5.0));
    };
    FVector Previous = Corner(0);
    // Goes on to Index equal to Sides, which is the first corner again and closes the shape.
    for (int32 Index = 1; Index <= Sides; ++Index)
    {
        const FVector Next = Corner(Index);
        if (Previous.Z > 0.0 && Next.Z > 0.0)
        {
            Canvas->K2_DrawLine(FVector2D(Previous.X, Previous.Y), FVector2D(Next.X, Next.Y), Thickness * UIScale,
                                Color);
        }
        Previous = Next;
    }
}

// Three outlines of falling strength around a box, pulsing together with the world clock.
void ABwHUD::DrawGlow(const float X, const float Y, const float W, const float H)
{
    using namespace BwHUDPrimitivesPrivate;
    const float S = UIScale;
    const FLinearColor Glow = BwGlowColour(AccentColor);
    const float Pulse = BwGlowPulse(Clock.WorldSeconds);
    // Edges are drawn inwards from each offset box, so at scale 1 the bands join up: the first
    // lies on the box's own rim, the second covers 0 to 3 outside it and the third 3 to 7.
    // Changing an offset without its width opens a gap or an overlap.
    const float Offsets[3] = {0.0f, 3.0f, 7.0f};
    const float Widths[3] = {2.0f, 3.0f, 4.0f};
    const float Alphas[3] = {1.0f, 0.35f, 0.14f};
    for (int32 Ring = 0; Ring < 3; ++Ring)
    {
        const float O = Offsets[Ring] * S;
        const float Edge = static_cast<float>(std::max(RoundToInt(Widths[Ring] * S), 1));
        // The radius grows with the offset, which keeps the corners of all three outlines around
        // the same centre.
        DrawBox(X - O, Y - O, W + 2.0f * O, H + 2.0f * O, GetCornerRadius() + O, FLinearColor(0.0f, 0.0f, 0.0f, 0.0f),
                WithAlpha(Glow, Pulse * Alphas[Ring]), Edge, Edge, Edge);
    }
}

// Uses the theme's icon if it has one, otherwise a disc in the accent colour.
void ABwHUD::DrawResourceIcon(const float X, const float Y, const float Size)
{
    if (!Canvas)
    {
        return;
    }
    if (Palette.ResourceIcon)
    {
        Canvas->K2_DrawTexture(Palette.ResourceIcon, FVector2D(X, Y), FVector2D(Size, Size), FVector2D::ZeroVector);
        return;
    }
    const FVector2D Centre(X + Size / 2.0f, Y + Size / 2.0f);
    const FLinearColor Dark(AccentColor.R * 0.45f, AccentColor.G * 0.45f, AccentColor.B * 0.45f, 1.0f);
    // Drawn from back to front: a dark disc, a smaller bright one that leaves the dark as a rim,
    // then a pale glint towards the top left.
    Canvas->K2_DrawPolygon(nullptr, Centre, FVector2D(Size / 2.0f, Size / 2.0f), 24, Dark);
    Canvas->K2_DrawPolygon(nullptr, Centre, FVector2D(0.4f * Size, 0.4f * Size), 24,
                           FLinearColor(AccentColor.R, AccentColor.G, AccentColor.B, 1.0f));
    Canvas->K2_DrawPolygon(nullptr, Centre - FVector2D(0.1f * Size, 0.1f * Size), FVector2D(0.12f * Size, 0.12f * Size),
                           12, FLinearColor(1.0f, 1.0f, 1.0f, 0.55f));
}

// Two discs and a triangle in a square of Size. The discs reach from 0.02 to 0.98 across and
// overlap in the middle, from 0.44 to 0.56, so no gap shows between them.
void ABwHUD::DrawHeart(const float X, const float Y, const float Size, const FLinearColor& Color)
{
    if (!Canvas)
    {
        return;
    }
    const FVector2D Radius(0.27f * Size, 0.27f * Size);
    Canvas->K2_DrawPolygon(nullptr, FVector2D(X + 0.29f * Size, Y + 0.36f * Size), Radius, 24, Color);
    Canvas->K2_DrawPolygon(nullptr, FVector2D(X + 0.71f * Size, Y + 0.36f * Size), Radius, 24, Color);
    // The triangle's upper side lies a little below the discs' centres, so the shapes overlap and
    // the outline runs on down to the tip at 0.93.
    FillTriangle(FVector2D(X + 0.045f * Size, Y + 0.45f * Size), FVector2D(X + 0.955f * Size, Y + 0.45f * Size),
                 FVector2D(X + 0.5f * Size, Y + 0.93f * Size), Color);
}
