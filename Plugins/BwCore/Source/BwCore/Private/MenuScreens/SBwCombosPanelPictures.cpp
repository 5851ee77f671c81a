/*
 * Builds the pictures of the combos panel: a recipe's tower badges joined by plus signs, then an
 * equals sign and the result, as well as the star and heart shapes. MakeRecipePicture puts a row
 * together from the badge and result methods, which attach their own hover hints. Brushes are made
 * on first use and cached in the panel, with their textures held in KeptTextures. The image
 * widgets get bare brush pointers, so a cached brush must live as long as the widgets that show
 * it.
 */
#include "MenuScreens/BwMenuControls.h"
#include "MenuScreens/BwMenuStyle.h"
#include "MenuScreens/SBwCombosPanel.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Styling/CoreStyle.h"
#include "Textures/Texture2D.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemedNames.h"
#include "UObject/Casts.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBoxPanel.h"
#include "Widgets/Layout/SOverlay.h"
#include "Widgets/Text/STextBlock.h"

#include <array>
#include <cmath>

namespace BwCombosPanelPicturesPrivate
{
// MakeShapeTexture divides by literal 64, 256 and 512 when it places its samples, so those have to
// change together with this size.
constexpr int32 ShapeSize = 64;
// Up to this many parts keep the full size; more shrink so that together they stay about four wide.
constexpr int32 FullSizeParts = 4;
const FLinearColor LetterColour(0.05f, 0.05f, 0.05f, 1.0f);
const FLinearColor HatBackground(0.0f, 0.0f, 0.0f, 0.65f);

struct FShapePoint
{
    float X = 0.0f;
    float Y = 0.0f;
};

// The star's ten points, the top one first, anticlockwise, alternately on the outer and the inner circle.
std::array<FShapePoint, 10> StarPoints()
{
    std::array<FShapePoint, 10> Points;
    for (int32 I = 0; I < 10; ++I)
    {
        // Starts at a quarter turn (pi / 2) and goes on by a tenth of a turn (pi / 5). Point 0 is
        // (0, 1) on the outer circle; point 1 lies at 126 degrees on the inner one, about (-0.24,
        // 0.32).
        const float Angle = 1.5707964f + static_cast<float>(I) * 0.62831855f;
        const float Radius = I % 2 == 0 ? 1.0f : 0.4f;
        Points[static_cast<size_t>(I)] = FShapePoint{Radius * std::cos(Angle), Radius * std::sin(Angle)};
    }
    return Points;
}

// Even-odd test: counts the edges that a ray from the point towards larger X crosses, and an odd
// count means inside. From the centre (0, 0) the ray meets just the edge between points 7 and 8,
// so the centre is inside.
bool InsideStar(const std::array<FShapePoint, 10>& Points, const float X, const float Y)
{
    bool bInside = false;
    for (size_t I = 0, J = 9; I < 10; J = I++)
    {
        const FShapePoint& A = Points[I];
        const FShapePoint& B = Points[J];
        // The first half is true only when the edge's ends lie on different sides of Y. That skips
        // level edges, which would divide by zero, and counts a corner shared by two edges
        // consistently.
        if ((A.Y > Y) != (B.Y > Y) && X < (B.X - A.X) * (Y - A.Y) / (B.Y - A.Y) + A.X)
        {
            bInside = !bInside;
        }
    }
    return bInside;
}

bool InsideHeart(const float X, const float Y)
{
    const float H = X * X + Y * Y - 1.0f;
    return H * H * H - X * X * Y * Y * Y <= 0.0f;
}

// The caller owns the returned brush; both callers hand it straight to a shared pointer. Texture
// must not be null, as its size is read here.
FSlateBrush* MakeImageBrush(UTexture2D* Texture)
{
    FSlateBrush* const Brush = new FSlateBrush();
    Brush->SetResourceObject(Texture);
    Brush->ImageSize = FVector2D(Texture->GetSizeX(), Texture->GetSizeY());
    Brush->DrawAs = ESlateBrushDrawType::Image;
    return Brush;
}
} // namespace BwCombosPanelPicturesPrivate

// Makes a white texture with the shape only in its alpha, so a tint can give it its colour. Clear
// pixels are white as well, which keeps bilinear filtering from mixing a dark fringe into the
// edge.
UTexture2D* BwCombosPanelLocal::MakeShapeTexture(const bool bStar)
{
    using namespace BwCombosPanelPicturesPrivate;
    // Scale is the height of the sampled window in shape units and Offset shifts it to centre the
    // shape. The star runs from about -0.81 to 1 and its window from -1 to 1.2, which leaves a
    // margin of about 0.2 above and below.
    const float Scale = bStar ? 2.2f : 2.6f;
    const float Offset = bStar ? 0.1f : 0.12f;
    UTexture2D* const Texture = UTexture2D::CreateTransient(ShapeSize, ShapeSize, PF_B8G8R8A8);
    Texture->Filter = TF_Bilinear;
    Texture->LODGroup = TEXTUREGROUP_UI;
    const std::array<FShapePoint, 10> Star = StarPoints();
    TArray<FColor>& Pixels = Texture->GetMutablePixels();
    for (int32 Y = 0; Y < ShapeSize; ++Y)
    {
        for (int32 X = 0; X < ShapeSize; ++X)
        {
            int32 Inside = 0;
            for (int32 J = 0; J < 4; ++J)
            {
                for (int32 K = 0; K < 4; ++K)
                {
                    // Samples sit in the middle of a 4 by 4 grid within the pixel, so V runs from
                    // 1/512 to 511/512 over the texture. V grows downwards and ShapeY upwards,
                    // hence the swapped subtraction below.
                    const float V = static_cast<float>(Y) / 64.0f + static_cast<float>(J) / 256.0f + 1.0f / 512.0f;
                    const float U = static_cast<float>(X) / 64.0f + static_cast<float>(K) / 256.0f + 1.0f / 512.0f;
                    const float ShapeY = (0.5f - V) * Scale + Offset;
                    const float ShapeX = (U - 0.5f) * Scale;
                    Inside += (bStar ? InsideStar(Star, ShapeX, ShapeY) : InsideHeart(ShapeX, ShapeY)) ? 1 : 0;
                }
            }
            // Coverage becomes alpha: 8 of 16 samples give 255 * 8 / 16 = 127, and all 16 give
            // 255, which still fits a uint8.
            Pixels[static_cast<size_t>(ShapeSize * Y + X)] =
                FColor(255, 255, 255, static_cast<uint8>((255 * Inside) / 16));
        }
    }
    // Has to come after the pixel writes, as this is the step that passes them on for rendering.
    Texture->UpdateResource();
    return Texture;
}

TSharedPtr<FSlateBrush> SBwCombosPanel::GetShapeBrush(const bool bStar)
{
    using namespace BwCombosPanelPicturesPrivate;
    // Slot is a reference into the cache, so filling it below stores the brush for later calls.
    TSharedPtr<FSlateBrush>& Slot = ShapeBrushes[bStar ? 0 : 1];
    if (!Slot)
    {
        UTexture2D* const Texture = BwCombosPanelLocal::MakeShapeTexture(bStar);
        Slot.reset(MakeImageBrush(Texture));
        KeptTextures.emplace_back(Texture);
    }
    return Slot;
}

// Returns null for a role without a usable icon, and callers must handle that. The null is cached
// too, so the blocking load is tried once per role. Entries are keyed by role alone: after a
// change of theme, the old icons stay until IconBrushes is emptied.
TSharedPtr<FSlateBrush> SBwCombosPanel::GetTowerIconBrush(const EBwTowerRole Role)
{
    using namespace BwCombosPanelPicturesPrivate;
    if (const auto Found = IconBrushes.find(Role); Found != IconBrushes.end())
    {
        return Found->second;
    }
    TSharedPtr<FSlateBrush> Brush;
    const FBwTowerVisuals* const Visuals = Theme ? Theme->FindTowerVisuals(Role) : nullptr;
    UTexture2D* const Texture = Visuals ? Cast<UTexture2D>(Visuals->Icon.LoadSynchronous()) : nullptr;
    if (Texture && IsValid(Texture))
    {
        Brush.reset(MakeImageBrush(Texture));
        KeptTextures.emplace_back(Texture);
    }
    IconBrushes.emplace(Role, Brush);
    return Brush;
}

TSharedRef<SWidget> SBwCombosPanel::MakeRecipePicture(const FRow& Row, const float Size, const bool bRememberFirst)
{
    using namespace BwCombosPanelPicturesPrivate;
    const int32 Parts = static_cast<int32>(Row.Towers.size());
    // With Size 40 and 6 parts this is floor(160 / 6 + 0.5) = 27, so the badges take 162 units,
    // close to four of full size. The symbols between them keep the size they get from Size.
    const float PartSize = Parts <= FullSizeParts ? Size : std::floor(4.0f * Size / static_cast<float>(Parts) + 0.5f);
    const TSharedRef<SHorizontalBox> Picture = SNew(SHorizontalBox);
    const auto AddSymbol = [&Picture, Size](const char* Symbol)
    {
        Picture->AddSlot()
            .AutoWidth()
            .VAlign(VAlign_Center)
            .Padding(5, 0, 5, 0)[SNew(STextBlock)
                                     .Text(FText::FromString(Symbol))
                                     .Font(FBwMenuStyle::FontAttribute(0.55f * Size, false))
                                     .ColorAndOpacity(FBwMenuStyle::MutedTextColorAttribute())];
    };
    const FBwThemeVoice* const Voice = Theme ? &Theme->Voice : nullptr;
    for (int32 Part = 0; Part < Parts; ++Part)
    {
        if (Part > 0)
        {
            AddSymbol("+");
        }
        const int32 Index = Row.Towers[static_cast<size_t>(Part)];
        const UBwTowerDefinition* const Tower = Rules && Index >= 0 && Index < static_cast<int32>(Rules->Towers.size())
                                                    ? Rules->Towers[static_cast<size_t>(Index)].Get()
                                                    : nullptr;
        // An unmade combo hides its towers but still shows how many there are. An index that leads
        // to no tower gets the same badge.
        if (!Row.bMade || !Tower)
        {
            Picture->AddSlot().AutoWidth().VAlign(VAlign_Center)[MakeNotMadeBadge(PartSize)];
            continue;
        }
        const FString Name = BwGetThemedTowerName(Voice, Tower->Spec);
        const TSharedRef<SWidget> Badge = MakeNamedTowerBadge(Tower->Spec.Look, Name, PartSize);
        // FirstBadge is weak: a live badge is kept, and once it is gone the next picture built
        // with bRememberFirst can take its place. The name is stored with it because
        // ShowFirstBadgeHint needs both.
        if (bRememberFirst && Part == 0 && !FirstBadge.lock())
        {
            FirstBadge = Badge;
            FirstBadgeName = Name;
        }
        Picture->AddSlot().AutoWidth().VAlign(VAlign_Center)[Badge];
    }
    AddSymbol("=");
    // The result keeps the full Size even where the parts were shrunk.
    Picture->AddSlot().AutoWidth().VAlign(
        VAlign_Center)[Row.bMade ? MakeResultPicture(Row, Size) : MakeNotMadeBadge(Size)];
    return Picture;
}

TSharedRef<SWidget> SBwCombosPanel::MakeNotMadeBadge(const float Size)
{
    const TSharedRef<SBwCombosHintBox> Box =
        SNew(SBwCombosHintBox)
            .WidthOverride(Size)
            .HeightOverride(
                Size)[SNew(SBorder)
                          .BorderImage(&FBwMenuStyle::GetPanelBrush())
                          .HAlign(HAlign_Center)
                          .VAlign(VAlign_Center)[SNew(STextBlock)
                                                     .Text(FText::FromString("?"))
                                                     .Font(FBwMenuStyle::FontAttribute(0.45f * Size, true))
                                                     .ColorAndOpacity(FBwMenuStyle::MutedTextColorAttribute())]];
    AttachHint(*Box, "Not made yet");
    return Box;
}

// Shows the icon, or the first character of the name on a coloured tile when there is none. It
// attaches no hint itself, so the result picture can nest several of these under one hint.
TSharedRef<SWidget> SBwCombosPanel::MakeTowerBadge(const EBwTowerRole Look, const FString& Name, const float Size)
{
    using namespace BwCombosPanelPicturesPrivate;
    TSharedPtr<SWidget> Content;
    if (const TSharedPtr<FSlateBrush> Icon = GetTowerIconBrush(Look))
    {
        // Icon ends with this block, but the image keeps its bare pointer; the copy in IconBrushes
        // is what keeps the brush alive.
        Content = SNew(SImage).Image(Icon.get());
    }
    else
    {
        const FBwTowerVisuals* const Visuals = Theme ? Theme->FindTowerVisuals(Look) : nullptr;
        const FLinearColor Colour = (Visuals ? Visuals->UIPrimaryColor : AccentColor) * 0.85f;
        Content = SNew(SBorder)
                      .BorderImage(FCoreStyle::Get().GetBrush("WhiteBrush"))
                      .BorderBackgroundColor(Colour)
                      .HAlign(HAlign_Center)
                      .VAlign(VAlign_Center)[SNew(STextBlock)
                                                 .Text(FText::FromString(BwFirstCharacter(Name)))
                                                 .Font(FBwMenuStyle::FontAttribute(0.5f * Size, true))
                                                 .ColorAndOpacity(LetterColour)];
    }
    return SNew(SBox).WidthOverride(Size).HeightOverride(Size)[Content];
}

TSharedRef<SWidget> SBwCombosPanel::MakeNamedTowerBadge(const EBwTowerRole Look, const FString& Name, const float Size)
{
    const TSharedRef<SBwCombosHintBox> Box = SNew(SBwCombosHintBox)[MakeTowerBadge(Look, Name, Size)];
    AttachHint(*Box, Name);
    return Box;
}

TSharedRef<SWidget> SBwCombosPanel::MakeResultPicture(const FRow& Row, const float Size)
{
    using namespace BwCombosPanelPicturesPrivate;
    const int32 Hats = static_cast<int32>(Row.Spec.Hats.size());
    // Up to two hats take 0.44 of Size each; more share 0.9 of it. For Size 40 that is 18 for one
    // or two hats and 12 for three.
    const float HatSize =
        Hats > 2 ? std::floor(0.9f * Size / static_cast<float>(Hats) + 0.5f) : std::floor(0.44f * Size + 0.5f);
    const TSharedRef<SVerticalBox> HatColumn = SNew(SVerticalBox);
    for (const FBwHatLayer& Hat : Row.Spec.Hats)
    {
        HatColumn->AddSlot().AutoHeight().Padding(
            0, 0, 0, 1)[SNew(SBorder)
                            .BorderImage(FCoreStyle::Get().GetBrush("WhiteBrush"))
                            .BorderBackgroundColor(HatBackground)
                            .Padding(FMargin(1.0f))[MakeTowerBadge(Hat.Look, GetRoleTowerName(Hat.Look), HatSize)]];
    }
    // The box is wider than the tower badge by 0.6 of a hat, so the hats at the top right stick
    // out but still overlap the badge. With Size 40 and HatSize 18 it is 50.8 wide. The hat column
    // is the later overlay slot and so is drawn on top.
    const TSharedRef<SBwCombosHintBox> Box =
        SNew(SBwCombosHintBox)
            .WidthOverride(0.6f * HatSize + Size)
            .HeightOverride(
                Size)[SNew(SOverlay) +
                      SOverlay::Slot()
                          .HAlign(HAlign_Left)
                          .VAlign(VAlign_Center)[MakeTowerBadge(Row.Spec.Look, Row.Spec.DisplayName.ToString(), Size)] +
                      SOverlay::Slot().HAlign(HAlign_Right).VAlign(VAlign_Top)[HatColumn]];
    // This hint spells out the combo's name and towers. MakeRecipePicture asks for this picture
    // only when the row is made, which keeps unmade combos unnamed.
    AttachHint(*Box, FString::Printf("%s (%s)", *Row.Spec.DisplayName.ToString(), *Row.TowerNames));
    return Box;
}
