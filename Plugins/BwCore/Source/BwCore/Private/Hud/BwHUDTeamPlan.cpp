// The AI team's plan on the map: a pulsing ring around the tower it builds on and one around the part once it
// stands, a dashed line from the part to it, and a label naming the plan and the local player's share.
#include "Hud/BwHUD.h"

#include "AI/BwAIRules.h"
#include "Engine/Canvas.h"
#include "GameFramework/PlayerController.h"
#include "Hud/BwHudColours.h"
#include "Hud/BwKeptText.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwInterfaceSettings.h"
#include "Rules/BwGameRules.h"
#include "Theme/BwThemedNames.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>
#include <cmath>

namespace BwHUDTeamPlanPrivate
{
constexpr double DashEvery = 160.0;
constexpr double DashLength = 80.0;
constexpr double LineHeightAbove = 60.0;

bool IsLive(const ABwTowerBase* const Tower)
{
    // Covers a null pointer as well as an actor already on its way out, so callers may read the
    // tower after it.
    return Tower && !Tower->IsActorBeingDestroyed();
}

// The article BwWithArticle puts before a word.
const char* Article(const FString& Word)
{
    // Returns a string literal, so the pointer stays valid and goes straight into the printf
    // arguments.
    return BwStartsWithVowel(Word) ? "an" : "a";
}

} // namespace BwHUDTeamPlanPrivate

// Draws from GameState.TeamProject in world order first (anchor ring, part ring, dashes) and the
// label last, on top. Whether the part stands, and whether the local player is its contributor,
// picks one of four wordings for the line.
void ABwHUD::DrawTeamPlan(const ABwGameState& GameState)
{
    using namespace BwHUDTeamPlanPrivate;
    const FBwTeamProjectView& Plan = GameState.TeamProject;
    const ABwTowerBase* const Anchor = Plan.Anchor.Get();
    // Everything below reads the anchor, so a plan without a live one draws nothing at all.
    if (!Canvas || !GameState.Rules || !IsLive(Anchor))
    {
        return;
    }
    const float S = UIScale;
    const TArray<FLinearColor>& Colours = GameState.Rules->PlayerColors;
    const ABwPlayerState* const Owner = Cast<ABwPlayerState>(Plan.Owner.Get());
    const ABwPlayerState* const Contributor = Cast<ABwPlayerState>(Plan.Contributor.Get());
    // A plan may have no owner or contributor state to read; the accent colour then stands in and
    // the name is left empty.
    const FLinearColor OwnerColour = Owner ? BwPlayerColour(Colours, Owner->ColorIndex) : AccentColor;
    const FLinearColor PartColour = Contributor ? BwPlayerColour(Colours, Contributor->ColorIndex) : AccentColor;
    // The opacity swings between 0.25 and 0.65, once in about 3.1 seconds.
    const float Pulse = 0.45f + 0.2f * static_cast<float>(std::sin(2.0 * Clock.RealSeconds));
    const APlayerController* const Local = GetOwningPlayerController();
    const bool bMine = Contributor && Local && Local->PlayerState.Get() == Contributor;
    const FString OwnerName = Owner ? Owner->GetPlayerName() : FString();
    const FString AnchorName = BwGetTowerDisplayName(Anchor->Spec, this);
    DrawWorldRing(Anchor->GetActorLocation(), Anchor->Spec.FootprintRadius + 50.0f, WithAlpha(OwnerColour, Pulse),
                  1.0f);
    // Printed into kept strings: the plan stands on the map for many frames.
    FString& Line = TeamPlanLineKept;
    const ABwTowerBase* const Part = Plan.Part.Get();
    // No live part means it is still to be built, so the text names the planned kind. Once it
    // stands, the tower's own display name is used.
    if (!IsLive(Part))
    {
        if (bMine)
        {
            BwPrintfInto(Line, "Your part: build %s %s, for %s's %s", Article(Plan.PartKind), *Plan.PartKind,
                         *OwnerName, *AnchorName);
        }
        else
        {
            BwPrintfInto(Line, "%s builds %s %s for %s's %s", Contributor ? *Contributor->GetPlayerName() : "",
                         Article(Plan.PartKind), *Plan.PartKind, *OwnerName, *AnchorName);
        }
    }
    else
    {
        DrawWorldRing(Part->GetActorLocation(), Part->Spec.FootprintRadius + 50.0f, WithAlpha(PartColour, Pulse), 1.0f);
        const FVector From = Part->GetActorLocation() + FVector(0.0, 0.0, LineHeightAbove);
        const FVector To = Anchor->GetActorLocation() + FVector(0.0, 0.0, LineHeightAbove);
        const double Length = FVector::Distance(From, To);
        // The length test comes before any division by Length and skips the line when the two
        // towers practically share a spot.
        for (double Start = 0.0; Length > 1.0 && Start < Length; Start += DashEvery)
        {
            // Cuts the last dash at the anchor so that it doesn't run past it.
            const double End = std::min(Start + DashLength, Length);
            // Runs from 0 at the part towards 1 at the anchor, blending the contributor's colour
            // into the owner's. A dash starting at 160 on a line of 320 has 0.5, an even mix; each
            // dash has a single colour.
            const float Share = static_cast<float>(Start / Length);
            FVector2D A;
            FVector2D B;
            // Each dash is projected by itself, so one with an end that can't be projected is
            // dropped while the others still appear.
            if (ProjectAbove(From + (To - From) * (Start / Length), 0.0, A) &&
                ProjectAbove(From + (To - From) * (End / Length), 0.0, B))
            {
                const FLinearColor Colour = WithAlpha(PartColour + (OwnerColour - PartColour) * Share, 0.75f);
                Canvas->K2_DrawLine(A, B, 3.0f * S, Colour);
            }
        }
        const FString PartName = BwGetTowerDisplayName(Part->Spec, this);
        if (bMine)
        {
            BwPrintfInto(Line, "%s's %s + your %s: say yes when %s asks", *OwnerName, *AnchorName, *PartName,
                         *OwnerName);
        }
        else
        {
            BwPrintfInto(Line, "%s's %s + %s's %s", *OwnerName, *AnchorName,
                         Contributor ? *Contributor->GetPlayerName() : "", *PartName);
        }
    }
    FVector2D Point;
    // Only the label needs the anchor's screen point; the rings and dashes are already drawn by
    // now.
    if (!ProjectAbove(Anchor->GetActorLocation(), 0.0, Point))
    {
        return;
    }
    FString& Title = TeamPlanTitleKept;
    BwPrintfInto(Title, "Team plan: %s %s", Article(Plan.Merged), *Plan.Merged);
    const float W = std::max(MeasureLabel(Line, 1.0f, 0), MeasureLabel(Title, 1.15f, 1)) + 12.0f * S;
    // The 14 units are 6 above the title, 2 between the lines and 6 below, matching the offsets of
    // the two labels.
    const float H = LineHeight(1.15f) + LineHeight(1.0f) + 14.0f * S;
    // Centred on the anchor, then kept on the canvas: with 1000 wide, a label of 300 and the
    // anchor at 950, X is min(700, 800) = 700. A label wider than the canvas starts at 0.
    const float X = std::max(std::min(std::max(Canvas->ClipX - W, 0.0f), static_cast<float>(Point.X) - W / 2.0f), 0.0f);
    const float Y = std::min(std::max(Canvas->ClipY - H, 0.0f), static_cast<float>(Point.Y) + 40.0f * S);
    DrawPanel(X, Y, W, H, WithAlpha(GetPanelColor(), 0.8f), WithAlpha(OwnerColour, 0.7f));
    DrawLabel(Title, X + 6.0f * S, Y + 6.0f * S, OwnerColour, 1.15f, 1, false);
    DrawLabel(Line, X + 6.0f * S, Y + 6.0f * S + LineHeight(1.15f) + 2.0f * S, TextColor, 1.0f, 0, false);
}
