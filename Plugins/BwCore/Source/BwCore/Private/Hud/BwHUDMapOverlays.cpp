// What the HUD draws onto the map itself rather than into a window: the floating damage numbers, and while the
// numbers window shows the team, the stretches of the enemies' path that no tower reaches.

#include "Hud/BwHUD.h"

#include "Engine/Canvas.h"
#include "Engine/World.h"
#include "Fonts/EngineFonts.h"
#include "Fonts/Font.h"
#include "Players/BwPlacementSubsystem.h"
#include "Rules/BwTowerSpec.h"
#include "Theme/BwDamageNumberStyle.h"
#include "Theme/BwThemeDataAsset.h"
#include "TowerNumbers/BwShortScaleText.h"
#include "UObject/Casts.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"
#include "WorldActors/Effects/BwDamageNumbersSubsystem.h"

#include <algorithm>
#include <utility>

namespace BwHUDMapOverlaysPrivate
{
// A number rises 90 units over its life of 0.8 s.
constexpr double NumberLifeRate = 1.25;
constexpr double NumberRise = 90.0;
const FLinearColor PoisonGreen(0.55f, 0.95f, 0.25f, 1.0f);
const FLinearColor UncoveredOrange(1.0f, 0.55f, 0.35f, 0.85f);

// What a tower covers.
constexpr uint8 CoversNone = 0;
constexpr uint8 CoversAll = 1;
// The only kind for which CountCover looks at Range.
constexpr uint8 CoversInReach = 2;

// A tower covers the path points within its range; one that delivers nothing covers all of it when it summons
// or eats (its creatures walk the path), else none.
ABwHUD::FBwCoverSource GetCoverSource(ABwTowerBase& Tower)
{
    // For a tower that delivers nothing, position and range keep their defaults, so moving it
    // doesn't make its source differ and causes no new count.
    ABwHUD::FBwCoverSource Source;
    const FBwTowerSpec& Spec = Tower.Spec;
    if (Spec.Delivery == EBwDelivery::None)
    {
        Source.Covers = Spec.HasTrait(EBwTrait::Summon) || Spec.HasTrait(EBwTrait::Eat) ? CoversAll : CoversNone;
        return Source;
    }
    const FVector Where = Tower.GetActorLocation();
    Source.Covers = CoversInReach;
    Source.X = Where.X;
    Source.Y = Where.Y;
    // The effective range is part of the source, so a change of range also makes DrawUncoveredPath
    // count again.
    Source.Range = Tower.GetEffectiveRange();
    return Source;
}

// Adds one to the count of each point the source covers. Counts must already be as long as Points,
// and it is never cleared here, so that several towers add up.
void CountCover(const ABwHUD::FBwCoverSource& Source, const TArray<FVector>& Points, TArray<int32>& Counts)
{
    if (Source.Covers == CoversNone)
    {
        return;
    }
    // The height can stay 0 because Dist2D compares X and Y only; a tower on high ground reaches
    // as far as one on the flat.
    const FVector Where(Source.X, Source.Y, 0.0);
    for (size_t Index = 0; Index < Points.size(); ++Index)
    {
        if (Source.Covers == CoversAll || FVector::Dist2D(Where, Points[Index]) <= Source.Range)
        {
            ++Counts[Index];
        }
    }
}
} // namespace BwHUDMapOverlaysPrivate

// Returns the stretches of Values under Threshold as pairs of first and last index, both included.
// With threshold 1, {0, 0, 1, 0, 1, 0, 0} gives (0, 1) and (5, 6); the single 0 at index 3 is
// dropped. Start is -1 while no run is open.
TArray<std::pair<int32, int32>> BwRunsBelow(const TArray<int32>& Values, const int32 Threshold)
{
    TArray<std::pair<int32, int32>> Runs;
    int32 Start = -1;
    const int32 Count = static_cast<int32>(Values.size());
    // One step past the end closes a run still open.
    for (int32 Index = 0; Index <= Count; ++Index)
    {
        // The bounds test must come first, as the last pass has Index equal to Count and may not
        // read Values.
        const bool bBelow = Index < Count && Values[Index] < Threshold;
        if (bBelow && Start < 0)
        {
            Start = Index;
        }
        else if (!bBelow && Start >= 0)
        {
            // A run of one point has no segment to draw, so only runs of two or more are handed
            // on.
            if (Start < Index - 1)
            {
                Runs.emplace_back(Start, Index - 1);
            }
            Start = -1;
        }
    }
    return Runs;
}

// Draws each recent number at a height, size and opacity worked out from its age alone; nothing
// about the animation is stored between frames.
void ABwHUD::DrawDamageNumbers(const UBwThemeDataAsset* const Theme)
{
    using namespace BwHUDMapOverlaysPrivate;
    UBwDamageNumbersSubsystem* const Numbers = UWorld::GetSubsystem<UBwDamageNumbersSubsystem>(GetWorld());
    if (!Numbers || !Canvas)
    {
        return;
    }
    static const FBwDamageNumberStyle Unthemed;
    const FBwDamageNumberStyle& Style = Theme ? Theme->DamageNumbers : Unthemed;
    // The font is loaded synchronously, so it is fetched only when there is none yet or the theme
    // has changed. The theme is noted even when its font fails to load, and the HUD font then
    // serves until the next change instead of a new load every frame.
    if (!DamageNumberFont || DamageNumberFontTheme.Get() != Theme)
    {
        UFont* const Loaded = Cast<UFont>(Style.Font.LoadSynchronous());
        DamageNumberFont = Loaded ? Loaded : FEngineFonts::GetHudFont();
        DamageNumberFontTheme = Theme;
    }
    const float S = UIScale;
    const double Now = Clock.RealSeconds;
    for (const FBwShownDamageNumber& Number : Numbers->GetRecentNumbers())
    {
        // A is the age as a share of the life: 0 at the start, 0.5 after 0.4 s (45 units up), 1
        // after 0.8 s. SpawnTime must come from the same real-time clock as Now, or numbers would
        // start partly risen or faded.
        const double A = (Now - Number.SpawnTime) * NumberLifeRate;
        FVector2D Point;
        if (!ProjectAbove(Number.Location, NumberRise * A, Point))
        {
            continue;
        }
        FString Text = BwDamageAmountText(Number.Amount);
        float Factor = 1.0f;
        FLinearColor Colour = Style.HitColor;
        switch (Number.Kind)
        {
        case EBwDamageNumberKind::Crit:
            Text += "!";
            Factor = 1.35f;
            Colour = Style.CritColor;
            break;
        case EBwDamageNumberKind::Burn:
            Factor = 0.8f;
            Colour = Style.BurnColor;
            break;
        case EBwDamageNumberKind::Armoured:
            Factor = 0.9f;
            Colour = Style.ArmouredColor;
            break;
        // Unlike the other kinds, poison takes its colour from the constant above and not from the
        // style, so a theme doesn't change it.
        case EBwDamageNumberKind::Poison:
            Factor = 0.8f;
            Colour = PoisonGreen;
            break;
        default:
            break;
        }
        // Full opacity for the first half of the life, then a straight fade: A = 0.75 gives 0.5,
        // and from A = 1 on it is 0. The clamp also covers numbers that are still listed past
        // their life.
        const float Alpha = std::clamp(2.0f * (1.0f - static_cast<float>(A)), 0.0f, 1.0f);
        const float Scale = Style.Scale * S * Factor;
        float Width = 0.0f;
        float Height = 0.0f;
        // Measured at the scale it is drawn with, Factor and "!" included, since the size is used
        // to centre the number on its point.
        Canvas->TextSize(DamageNumberFont, Text, Width, Height, Scale, Scale);
        const float X = static_cast<float>(Point.X) + S * Number.Offset - Width / 2.0f;
        const float Y = static_cast<float>(Point.Y) - Height / 2.0f;
        // The shadow goes first so that the number lies over it, and it fades along with it.
        Canvas->SetDrawColor(FLinearColor(0.0f, 0.0f, 0.0f, 0.8f * Alpha));
        Canvas->DrawText(DamageNumberFont, Text, X + 1.5f * S, Y + 1.5f * S, Scale, Scale);
        // Replaces whatever alpha the style's colour had. Colour is a copy, so the theme itself
        // stays as it was.
        Colour.A = Alpha;
        Canvas->SetDrawColor(Colour);
        Canvas->DrawText(DamageNumberFont, Text, X, Y, Scale, Scale);
    }
}

// Works in three steps, each redone only when its input differs: towers become cover sources,
// sources and points become a count per point, and counts become runs of points with no cover.
void ABwHUD::DrawUncoveredPath()
{
    using namespace BwHUDMapOverlaysPrivate;
    const UBwPlacementSubsystem* const Placement = UWorld::GetSubsystem<UBwPlacementSubsystem>(GetWorld());
    if (!Placement || !Canvas)
    {
        return;
    }
    const TArray<FVector>& Points = Placement->GetPathPoints();
    UBwTowerRegistry::GetTowers(this, PathCoverTowers);
    PathCoverSources.clear();
    for (ABwTowerBase* const Tower : PathCoverTowers)
    {
        // GetCoverSource reads the tower's spec, so towers that have none yet are left out.
        if (Tower && Tower->HasSpec())
        {
            PathCoverSources.push_back(GetCoverSource(*Tower));
        }
    }
    // Every tower against every point is the window's dearest sum: made again only when a tower or the path moves.
    if (PathCoverSources != PathCoverSourcesKept || Points != PathCoverPointsKept ||
        PathCoverCounts.size() != Points.size())
    {
        PathCoverSourcesKept = PathCoverSources;
        PathCoverPointsKept = Points;
        // CountCover only adds, so the counts start again from 0 and get the length of the path it
        // indexes by.
        PathCoverCounts.assign(Points.size(), 0);
        for (const FBwCoverSource& Source : PathCoverSources)
        {
            CountCover(Source, Points, PathCoverCounts);
        }
    }
    // The runs are found again only when a count changes; the camera may move, so they are projected every frame.
    if (PathCoverCounts != PathCoverCountsKept)
    {
        // Runs hold indices and not positions, so if the path moves but the counts stay equal, the
        // old runs still fit and the new points are used below.
        PathCoverCountsKept = PathCoverCounts;
        PathCoverRuns = BwRunsBelow(PathCoverCounts, 1);
    }
    const float Thickness = 7.0f * UIScale;
    for (const auto& [First, Last] : PathCoverRuns)
    {
        // Stops before Last because each pass draws from a point to the next: a run (2, 5) gives
        // the segments 2-3, 3-4 and 4-5.
        for (int32 Index = First; Index < Last; ++Index)
        {
            FVector2D From;
            FVector2D To;
            // Both ends are lifted 25 units above the path. If either can't be projected, the
            // whole segment is left out for this frame.
            if (ProjectAbove(Points[Index], 25.0, From) && ProjectAbove(Points[Index + 1], 25.0, To))
            {
                Canvas->K2_DrawLine(From, To, Thickness, UncoveredOrange);
            }
        }
    }
}
