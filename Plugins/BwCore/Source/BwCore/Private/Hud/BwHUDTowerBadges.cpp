// The small badges over every tower: its level, veteran chevrons, a star for a signature fusion, the crown of the
// tower with the most kills, a speaker when it is turned down, and for eaters the count toward the next life and
// the enemies in its mouth. Each has its tooltip.

#include "Hud/BwHUD.h"

#include "Engine/Canvas.h"
#include "FrameProfile/BwFrameProfile.h"
#include "HAL/PlatformTime.h"
#include "Hud/BwBadgeTexts.h"
#include "Hud/BwEnemyKindColour.h"
#include "Hud/BwMatchTexts.h"
#include "Players/BwPlayerController.h"
#include "Rules/BwEnemyDefinition.h"
#include "Sim/Eaters/BwMouthKind.h"
#include "Textures/Texture2D.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemedNames.h"
#include "TowerNumbers/BwSignatureFusion.h"
#include "TowerNumbers/BwSignatureTexts.h"
#include "WorldActors/Audio/BwTowerVolumes.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace BwHUDTowerBadgesPrivate
{
const FLinearColor BadgeGold(1.0f, 0.78f, 0.2f, 1.0f);
const FLinearColor White(1.0f, 1.0f, 1.0f, 1.0f);
constexpr float LevelSize = 0.923077f;
// Height above the tower's location that is projected to the screen as the badges' anchor. The
// mouth row and the life count use height 0 instead, so they sit at the foot.
constexpr double AnchorHeight = 330.0;

// Builds the star's tooltip body with one line per fusion line that BwDescribeSignatureFusions
// returns for the tower's current spec and stats. A line reads "Name (made of Sources):
// Sentence.", and the full stop comes from the format string.
FString SignatureBody(ABwTowerBase& Tower, const UBwGameRules* Rules)
{
    TArray<FString> Lines;
    for (const FBwSignatureLine& Line : BwDescribeSignatureFusions(Tower.Spec, Tower.GetStats(), Rules))
    {
        FString Sentence = Line.Sentence;
        // The empty check must come first, since index 0 is read right after it. Only plain a to z
        // is raised, so "slows enemies" becomes "Slows enemies", while a digit or an accented
        // letter stays as it is.
        if (!Sentence.IsEmpty() && Sentence[0] >= 'a' && Sentence[0] <= 'z')
        {
            Sentence[0] = static_cast<char>(Sentence[0] - 'a' + 'A');
        }
        Lines.push_back(FString::Printf("%s (made of %s): %s.", *Line.Name, *Line.Sources, *Sentence));
    }
    return FString::Join(Lines, "\n");
}
} // namespace BwHUDTowerBadgesPrivate

// Fills an upward-pointing band from four triangles, two for each arm, which meet along the line
// from the tip P2 to the notch P5. With H = 10 the tip is at 0, the notch at 4, and the outer ends
// run from 6 to 10, so the band is 4 thick measured vertically.
void ABwHUD::DrawChevron(const float X, const float Y, const float W, const float H, const FLinearColor& Colour)
{
    const FVector2D P1(X, Y + 0.6f * H);
    const FVector2D P2(X + W / 2.0f, Y);
    const FVector2D P3(X + W, Y + 0.6f * H);
    const FVector2D P4(X + W, Y + H);
    const FVector2D P5(X + W / 2.0f, Y + 0.4f * H);
    const FVector2D P6(X, Y + H);
    FillTriangle(P1, P2, P5, Colour);
    FillTriangle(P1, P5, P6, Colour);
    FillTriangle(P2, P3, P4, Colour);
    FillTriangle(P2, P4, P5, Colour);
}

void ABwHUD::DrawStar(const float X, const float Y, const float Size, const FLinearColor& Colour)
{
    // The centre sits slightly below the middle because a five-pointed star reaches further up
    // than down. With Size 100 the top tip lands at 2 and the two lowest tips at about 92.
    const FVector2D Centre(X + 0.5f * Size, Y + 0.52f * Size);
    // Gives corner K of the outline in steps of 36 degrees. The -90 puts corner 0 straight up, as
    // screen Y grows downward. Even corners are tips at half of Size and odd corners are the inner
    // notches at a fifth of it.
    const auto Point = [&](const int32 K)
    {
        const double Angle = (K * 36.0 - 90.0) * std::numbers::pi / 180.0;
        const double Radius = (K % 2 == 0 ? 0.5 : 0.2) * Size;
        return Centre + FVector2D(std::cos(Angle), std::sin(Angle)) * Radius;
    };
    for (int32 K = 0; K < 10; ++K)
    {
        FillTriangle(Centre, Point(K), Point((K + 1) % 10), Colour);
    }
}

// Draws the themed icon, or a coloured square with the first character of the name when there is
// none. A boss crown is drawn above Y, outside the square: with Size 100 it reaches about 24 above
// it, so callers have to leave that room.
void ABwHUD::DrawEnemyIcon(const UBwThemeDataAsset* const Theme, const UBwEnemyDefinition& Definition, const bool bBoss,
                           const float X, const float Y, const float Size, const float Alpha)
{
    if (!Canvas)
    {
        return;
    }
    // Stays null without a theme and also when the theme has no entry for the visual id. Both
    // cases end in the coloured square below.
    const FBwEnemyVisuals* Visuals = nullptr;
    if (Theme)
    {
        const auto Found = Theme->EnemyVisuals.find(Definition.VisualId);
        Visuals = Found != Theme->EnemyVisuals.end() ? &Found->second : nullptr;
    }
    UTexture2D* const Icon = Visuals ? Cast<UTexture2D>(Visuals->Icon.Get()) : nullptr;
    if (Icon)
    {
        Canvas->K2_DrawTexture(Icon, FVector2D(X, Y), FVector2D(Size, Size), FVector2D::ZeroVector, FVector2D(1.0, 1.0),
                               FLinearColor(1.0f, 1.0f, 1.0f, Alpha));
    }
    else
    {
        FLinearColor Kind = BwEnemyKindColour(Theme, Definition);
        Kind.A = 0.9f * Alpha;
        FillRect(X, Y, Size, Size, Kind);
        const FString Name = BwGetEnemyDisplayName(Definition, this);
        if (!Name.IsEmpty())
        {
            // Size is a length on screen, so the division takes the UI scale back out of the text
            // size derived from it.
            DrawLabel(BwFirstCharacter(Name), X + 0.12f * Size, Y, FLinearColor(1.0f, 1.0f, 1.0f, Alpha),
                      Size * 0.0326923f / UIScale, 0, true);
        }
    }
    if (bBoss)
    {
        const FLinearColor Crown(1.0f, 0.8f, 0.2f, Alpha);
        const float BarY = Y - 0.084f * Size;
        FillRect(X + 0.18f * Size, BarY, 0.64f * Size, 0.14f * Size, Crown);
        // Share spreads the spikes over the bar's width less one spike, which keeps the last one
        // flush with its end. With Size 100 the bar runs from 18 to 82 and the spikes start at 18,
        // 45.2 and 72.4.
        for (const float Share : {0.0f, 0.5f, 1.0f})
        {
            const float SpikeX = X + 0.18f * Size + Share * (0.64f * Size - 0.096f * Size);
            FillRect(SpikeX, BarY - 0.16f * Size, 0.096f * Size, 0.16f * Size, Crown);
        }
    }
}

// Measures first and draws second, because a centred row needs its full width before the first
// icon is placed. X is the left edge, or the middle when bCentred is set. A MaxWidth of 0 or less
// means no limit. Entries that don't fit are summed into a "+N" label, and the returned width
// includes that label.
float ABwHUD::DrawMouthRow(const UBwThemeDataAsset* const Theme, const TArray<FBwMouthKind>& Mouth, const float X,
                           const float Y, const float IconSize, const float TextSize, const float MaxWidth,
                           const bool bCentred, const FLinearColor& Colour)
{
    const float Gap = std::max(1.0f, 0.1f * IconSize);
    const float Spacing = std::max(2.0f, 0.2f * IconSize);
    const auto LabelOf = [](const FBwMouthKind& Kind)
    { return Kind.Count >= 2 ? FString::Printf("x%d", static_cast<int32>(Kind.Count)) : FString(); };
    // An entry's width includes the spacing after it, so sums of widths carry one trailing spacing
    // that the code below either removes or uses. A single enemy has no "x" label and takes just
    // icon and spacing.
    const auto WidthOf = [&](const FBwMouthKind& Kind)
    {
        const FString Label = LabelOf(Kind);
        return IconSize + Spacing + (Label.IsEmpty() ? 0.0f : MeasureLabel(Label, TextSize, 1) + Gap);
    };
    int32 Kept = static_cast<int32>(Mouth.size());
    float Sum = 0.0f;
    int32 Overflow = 0;
    bool bOverflow = false;
    for (int32 Index = 0; Index < static_cast<int32>(Mouth.size()); ++Index)
    {
        const float Width = WidthOf(Mouth[Index]);
        // The trailing spacing is left out of the test, as the last entry needs none. With
        // IconSize 20 an unlabelled entry is 24 wide, so two need 24 + 24 - 4 = 44 and just fit a
        // MaxWidth of 44.
        if (MaxWidth > 0.0f && Sum + Width - Spacing > MaxWidth)
        {
            bOverflow = true;
            Kept = Index;
            for (int32 Rest = Index; Rest < static_cast<int32>(Mouth.size()); ++Rest)
            {
                // Adds up enemies rather than kinds, so "+N" counts heads like the "x" labels do.
                Overflow += Mouth[Rest].Count;
            }
            break;
        }
        Sum += Width;
    }
    FString OverflowLabel = bOverflow && Overflow >= 1 ? FString::Printf("+%d", Overflow) : FString();
    // Gives up entries from the end until the label fits too, measuring again each time because a
    // larger number can be wider. Continuing the example with a third entry and a label 12 wide:
    // 48 + 12 is over 44, one more entry goes, and 24 + 12 fits. At zero entries the label is kept
    // even if it is too wide.
    while (bOverflow && Kept > 0 && Sum + MeasureLabel(OverflowLabel, TextSize, 1) > MaxWidth)
    {
        --Kept;
        Sum -= WidthOf(Mouth[Kept]);
        Overflow += Mouth[Kept].Count;
        OverflowLabel = FString::Printf("+%d", Overflow);
    }
    // With an overflow label the trailing spacing stays, as the gap before it. Otherwise it is
    // taken off, and an empty row must not end up with a negative width.
    const float Total =
        std::max(bOverflow || Kept == 0 ? Sum + MeasureLabel(OverflowLabel, TextSize, 1) : Sum - Spacing, 0.0f);
    float At = bCentred ? X - Total / 2.0f : X;
    const float LabelY = Y + (IconSize - LineHeight(TextSize)) / 2.0f;
    for (int32 Index = 0; Index < Kept; ++Index)
    {
        const FBwMouthKind& Kind = Mouth[Index];
        // An entry without a definition draws no icon but keeps its place and its count, so the
        // row still matches the measured width.
        if (Kind.Definition)
        {
            DrawEnemyIcon(Theme, *Kind.Definition, Kind.bBoss, At, Y, IconSize, 1.0f);
        }
        const FString Label = LabelOf(Kind);
        if (!Label.IsEmpty())
        {
            DrawLabel(Label, At + IconSize + Gap, LabelY, Colour, TextSize, 1, true);
        }
        At += WidthOf(Kind);
    }
    if (!OverflowLabel.IsEmpty())
    {
        DrawLabel(OverflowLabel, At, LabelY, Colour, TextSize, 1, true);
    }
    return Total;
}

// Tests the mouse against a screen rectangle given by its top left corner and size. It is false
// whenever bBlockClicks is set, so no badge tooltip appears then.
bool ABwHUD::IsOverBadge(const float X, const float Y, const float W, const float H) const
{
    return !bBlockClicks && BwStrictlyInside(FBox2D(FVector2D(X, Y), FVector2D(X + W, Y + H)), MousePosition);
}

// Runs over the towers twice: the crown's owner must be known before any tower is drawn. Level and
// speaker share the anchor's row, chevrons, star and crown stack upward from it, and the mouth row
// and life count hang below the foot. A badge's hover test uses the position it was drawn at, so
// the two must change together.
void ABwHUD::DrawTowerBadges()
{
    using namespace BwHUDTowerBadgesPrivate;
    if (!Canvas)
    {
        return;
    }
    const bool bTimed = BwIsCostSampling();
    const double Started = bTimed ? FPlatformTime::Seconds() : 0.0;
    TArray<ABwTowerBase*>& Towers = BadgeTowersScratch;
    UBwTowerRegistry::GetTowers(this, Towers);
    ABwTowerBase* Mvp = nullptr;
    for (ABwTowerBase* const Tower : Towers)
    {
        // The strict comparison leaves a tie with the tower that comes first in the list: kills of
        // 5, 9 and 9 crown the second. A tower needs at least one kill, so there may be no crown
        // at all.
        if (Tower->HasSpec() && Tower->Kills >= 1 && (!Mvp || Tower->Kills > Mvp->Kills))
        {
            Mvp = Tower;
        }
    }
    ABwPlayerController* const Controller = Cast<ABwPlayerController>(PlayerOwner.Get());
    // Stands in when the owner is not an ABwPlayerController. It is declared outside the loop
    // because the reference below may bind to it for the rest of the call.
    FBwTowerVolumes NoVolumes;
    FBwTowerVolumes& Volumes = Controller ? Controller->TowerVolumes : NoVolumes;
    const UBwThemeDataAsset* const Theme = GetActiveTheme();
    const UBwGameRules* const Rules = BwGetRules(this);
    const float S = UIScale;
    for (ABwTowerBase* const Tower : Towers)
    {
        if (!Tower->HasSpec())
        {
            continue;
        }
        const bool bLevel = Tower->Tier > 1 || Tower->Spec.ValueLevels > 0.0f;
        // Kills are capped at 1 << 30, about 1.07 billion, before the cast, so a larger 64-bit
        // count can't overflow int32.
        const int32 Chevrons = BwVeteranRank(static_cast<int32>(std::min<int64>(Tower->Kills, 1 << 30)));
        const bool bStar = BwFindFusion(Tower->Spec) != nullptr;
        const bool bCrown = Tower == Mvp;
        const float Loudness = BwTowerSoundFactor(Volumes, *Tower);
        const bool bEater = Tower->EatsForLife > 0;
        const bool bMouth = !Tower->Mouth.empty();
        // Leaves plain towers before the projection work. A new kind of badge needs its condition
        // here as well, or it won't show on a tower that has no other badge.
        if (!bLevel && Chevrons == 0 && !bStar && !bCrown && Loudness >= 1.0f && !bEater && !bMouth)
        {
            continue;
        }
        FVector2D Anchor;
        // The margin of 300 scaled units keeps towers whose anchor is just off screen, since their
        // badges can still reach into view. This test also decides over the badges at the foot.
        if (!ProjectAbove(Tower->GetActorLocation(), AnchorHeight, Anchor) || Anchor.X < -300.0f * S ||
            Anchor.Y < -300.0f * S || Anchor.X > Canvas->ClipX + 300.0f * S || Anchor.Y > Canvas->ClipY + 300.0f * S)
        {
            continue;
        }
        const float SX = static_cast<float>(Anchor.X);
        const float SY = static_cast<float>(Anchor.Y);
        FVector2D Foot;
        const bool bFoot = ProjectAbove(Tower->GetActorLocation(), 0.0, Foot);
        if (bMouth && bFoot)
        {
            DrawMouthRow(Theme, Tower->Mouth, static_cast<float>(Foot.X), static_cast<float>(Foot.Y) + 4.0f * S,
                         14.4f * S, 0.6f, 0.0f, true, White);
        }
        if (bEater && bFoot)
        {
            const FString Count = FString::Printf("%d/%d", Tower->EatenTowardLife, Tower->EatsForLife);
            const float Width = MeasureLabel(Count, LevelSize, 1);
            // Moves the count below the mouth row when there is one: 4 + 2 + 14.4 = 20.4 scaled
            // units under the foot instead of 4.
            const float CountY = static_cast<float>(Foot.Y) + 4.0f * S + (bMouth ? 2.0f * S + 14.4f * S : 0.0f);
            DrawLabel(Count, static_cast<float>(Foot.X) - Width / 2.0f, CountY, AccentColor, LevelSize, 1, true);
            if (IsOverBadge(static_cast<float>(Foot.X) - Width / 2.0f, CountY, Width, LineHeight(LevelSize)))
            {
                SetTooltipColored("Eaten toward a life", BwEaterLivesText(Tower->EatenTowardLife, Tower->EatsForLife),
                                  AccentColor);
            }
        }
        float LevelWidth = 0.0f;
        if (bLevel)
        {
            const FString Level = Tower->Spec.LevelLabel(Tower->Tier);
            LevelWidth = MeasureLabel(Level, LevelSize, 0);
            DrawLabel(Level, SX - LevelWidth / 2.0f, SY, AccentColor, LevelSize, 0, true);
        }
        // Top is the upper edge of what is stacked so far. Chevrons and star each move it up by
        // their height, so the next badge closes the gap when one is absent.
        float Top = SY - 2.0f * S;
        if (Chevrons > 0)
        {
            const float Step = 5.44f * S;
            // Upper edge of the whole chevron stack. Three chevrons take 2 * 5.44 + 8.8 = 19.68
            // scaled units; the step is smaller than a chevron's height, so they nest into each
            // other.
            const float R = Top - (static_cast<float>(Chevrons - 1) * Step + 8.8f * S);
            for (int32 Index = 0; Index < Chevrons; ++Index)
            {
                DrawChevron(SX - 8.0f * S, R + static_cast<float>(Chevrons - 1 - Index) * Step, 16.0f * S, 8.8f * S,
                            BadgeGold);
            }
            if (IsOverBadge(SX - 8.0f * S, R, 16.0f * S, Top - R))
            {
                SetTooltipColored("Veteran",
                                  BwVeteranRankText(static_cast<int32>(std::min<int64>(Tower->Kills, 1 << 30))),
                                  BadgeGold);
            }
            Top = R;
        }
        if (bStar)
        {
            DrawStar(SX - 8.0f * S, Top - 16.0f * S, 16.0f * S, AccentColor);
            if (IsOverBadge(SX - 8.0f * S, Top - 16.0f * S, 16.0f * S, 16.0f * S))
            {
                SetTooltipColored("Signature tower", SignatureBody(*Tower, Rules), AccentColor);
            }
            Top -= 16.0f * S;
        }
        if (bCrown)
        {
            const float X0 = SX - 8.0f * S;
            const float C = Top - 16.0f * S;
            // The spikes start one unit below the bar's upper edge, so they overlap it and no seam
            // shows between them.
            const float Base = Top - 4.48f * S + 1.0f;
            FillRect(X0, Top - 4.48f * S, 16.0f * S, 4.48f * S, BadgeGold);
            FillTriangle(FVector2D(X0, Base), FVector2D(X0 + 6.4f * S, Base), FVector2D(X0 + 1.28f * S, C + 3.2f * S),
                         BadgeGold);
            FillTriangle(FVector2D(X0 + 4.48f * S, Base), FVector2D(X0 + 11.52f * S, Base), FVector2D(X0 + 8.0f * S, C),
                         BadgeGold);
            FillTriangle(FVector2D(X0 + 9.6f * S, Base), FVector2D(X0 + 16.0f * S, Base),
                         FVector2D(X0 + 14.72f * S, C + 3.2f * S), BadgeGold);
            DrawLabel("MVP", SX + 8.0f * S + 3.0f * S, C + 1.6f * S, BadgeGold, 0.7f, 1, true);
            if (IsOverBadge(X0, C, 16.0f * S, Top - C))
            {
                SetTooltipColored("Most kills",
                                  BwTopKillerCrownText(static_cast<int32>(std::min<int64>(Tower->Kills, 1 << 30))),
                                  BadgeGold);
            }
        }
        if (Loudness < 1.0f)
        {
            // Beside a level label the speaker starts 4 scaled units after the text. Without one
            // it is centred on the anchor, 7.2 being half of its 14.4 width.
            const float SpeakerX = bLevel ? SX + LevelWidth / 2.0f + 4.0f * S : SX - 7.2f * S;
            DrawSpeakerIcon(SpeakerX, SY, 14.4f * S, MutedTextColor, Loudness);
            if (IsOverBadge(SpeakerX, SY, 14.4f * S, 14.4f * S))
            {
                SetTooltipColored("Quiet tower",
                                  BwTowerSoundNote(Loudness) + "\nIts speaker in the tower window sets it.",
                                  MutedTextColor);
            }
        }
    }
    if (bTimed)
    {
        // Runs only if sampling was on when the call began. The flag is read once, so a start time
        // of 0 is never subtracted here.
        BwFrameProfile::AddPhase(EBwFramePhase::HudLabels, FPlatformTime::Seconds() - Started);
    }
}
