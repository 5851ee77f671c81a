// The tower bar along the bottom of the screen: a slot per tower kind the player can build, with its picture,
// name, price and key; the tower in hand shows its build level with "-" and "+" and its way. One hint line above.

#include "Hud/BwHUD.h"

#include "Engine/Canvas.h"
#include "Hud/BwNumberTexts.h"
#include "Hud/BwTopBarTexts.h"
#include "Hud/BwTowerTexts.h"
#include "Hud/BwTraitColour.h"
#include "Players/BwGameState.h"
#include "Players/BwKeyBindings.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTraining.h"
#include "Textures/Texture2D.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemedNames.h"
#include "Theme/BwTowerVisuals.h"
#include "TowerNumbers/BwBranchTexts.h"
#include "TowerNumbers/BwTowerAttackText.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "TowerNumbers/BwTraitTexts.h"
#include "UObject/Casts.h"

#include <algorithm>

namespace BwHUDTowerBarPrivate
{
// Fully transparent, passed as the edge colour where a box should show no frame.
const FLinearColor None(0.0f, 0.0f, 0.0f, 0.0f);

// Scales alpha along with the colour, so a factor below 1 both darkens and fades: (1, 0.8, 0.2, 1)
// times 0.5 gives (0.5, 0.4, 0.1, 0.5).
FLinearColor Times(const FLinearColor& Color, const float Factor)
{
    return FLinearColor(Color.R * Factor, Color.G * Factor, Color.B * Factor, Color.A * Factor);
}

// The stats a tower kind has in the local player's hands at a level: their skill rank for its mastery and their
// training, or rank 1 and no training without a player state.
FBwTowerStats StatsInHand(const FBwTowerSpec& Spec, const int32 Level, const ABwPlayerController& Controller,
                          const UBwGameRules* Rules)
{
    const ABwPlayerState* const Player = BwGetPlayerState(&Controller);
    if (!Player)
    {
        return BwGetTrainedTowerStats(Spec, Level, 1, Rules, nullptr);
    }
    // Kept in a local because the stats call takes the training by pointer, with null on the path
    // without a player state.
    const FBwTraining Training = Player->GetTraining();
    return BwGetTrainedTowerStats(Spec, Level, Player->GetSkillRank(Spec.Mastery.SkillNode), Rules, &Training);
}
} // namespace BwHUDTowerBarPrivate

// Takes the measurements from GetTowerBarLayout, draws the panel, then each slot with its click
// areas, and the hint last. Without rules or with no towers to show, it returns before drawing
// anything, the hint included.
void ABwHUD::DrawTowerBar(ABwGameState& GameState, ABwPlayerController& Controller, const UBwThemeDataAsset* Theme)
{
    using namespace BwHUDTowerBarPrivate;
    const UBwGameRules* const Rules = GameState.Rules.Get();
    TArray<int32>& Towers = TowersOnBarScratch;
    GameState.GetTowersOnBar(Towers);
    if (!Rules || Towers.empty())
    {
        return;
    }
    const float S = UIScale;
    const FBwTowerBarLayout Layout = GetTowerBarLayout(static_cast<int32>(Towers.size()));
    const float D = Layout.SlotWidth;
    const float K = Layout.SlotScale;
    // Distances inside a slot use E, the UI scale times the slot scale, so a slot shrinks as a
    // whole. Text sizes are multiplied by K alone.
    const float E = S * K;
    const float SlotHeight = Layout.SlotHeight;
    const float Y0 = Layout.Top;
    const float X0 = (Canvas->ClipX - Layout.TotalWidth) / 2.0f;
    const float P = Layout.Margin;
    // The text scale is held at 1 while the slots are drawn, because their rows have fixed heights
    // and widths. It is put back before the hint line, and any return added in between would have
    // to restore it too.
    const float SavedTextScale = TextScale;
    TextScale = 1.0f;
    DrawPanel(X0 - P, Y0 - P, Layout.TotalWidth + 2.0f * P, SlotHeight + 2.0f * P);
    // Covers the margins and the gaps between slots as well, so a click there still lands on the
    // panel. The slots add their own areas afterwards.
    AddClickArea(X0 - P, Y0 - P, Layout.TotalWidth + 2.0f * P, SlotHeight + 2.0f * P, EBwHudAction::Panel, 0, true);
    AddCoveredArea(FBox2D(FVector2D(X0 - P, Y0 - P), FVector2D(X0 + Layout.TotalWidth + P, Y0 + SlotHeight + P)),
                   false);
    const int64 Gold = GameState.GetGoldFor(Controller.PlayerState.Get());
    // The clamp turns a negative corner radius from the palette into square corners. A palette
    // radius of 10 at UI scale 1 gives 0.8 * 15 = 12.
    const float Radius = 0.8f * std::max(0.0f, 1.5f * S * Palette.CornerRadius);
    for (int32 Slot = 0; Slot < static_cast<int32>(Towers.size()); ++Slot)
    {
        const int32 Index = Towers[Slot];
        // The bar's list holds indices into Rules->Towers. A bad index or an empty entry leaves
        // its slot blank, and the others keep their place because X is worked out from the slot
        // number.
        const UBwTowerDefinition* const Definition =
            Index >= 0 && Index < static_cast<int32>(Rules->Towers.size()) ? Rules->Towers[Index].Get() : nullptr;
        if (!Definition)
        {
            continue;
        }
        const FBwTowerSpec& Spec = Definition->Spec;
        const float X = X0 + Slot * (D + Layout.Gap);
        // While combo parts are held, no slot counts as in hand, even if the build index matches
        // one.
        const bool bInHand = Controller.BuildTowerIndex == Index && Controller.BuildComboParts.empty();
        // Compares gold with the base cost and dims name, picture and price. The "+" button makes
        // its own check for the next level.
        const bool bAffordable = Gold >= Spec.Cost;
        const bool bHovered = IsMouseOver(X, Y0, D, SlotHeight);
        const FBwTowerVisuals* const Visuals = Theme ? Theme->FindTowerVisuals(Spec.Look) : nullptr;
        const FLinearColor LookColor = Visuals ? Visuals->UIPrimaryColor : TextColor;

        // Frame and click.
        const float Edge = std::max(2.0f, std::floor(2.0f * S + 0.5f));
        // Being in hand wins over hovering for the edge colour, while both give the same brighter
        // fill. The edge is rounded to whole units and is at least 2: a UI scale of 1.3 gives 3,
        // and 0.5 still gives 2.
        DrawBox(X, Y0, D, SlotHeight, Radius, FLinearColor(1.0f, 1.0f, 1.0f, bInHand || bHovered ? 0.1f : 0.05f),
                bInHand ? AccentColor : (bHovered ? Palette.PanelEdge : None), Edge, Edge, Edge);
        AddClickArea(X, Y0, D, SlotHeight, EBwHudAction::PickTowerToBuild, Index, true);

        // Key cap.
        const FString Key = BwKeyNameFor(FName(FString::Printf("SelectTower%d", Slot + 1)));
        // The key belongs to the position on the bar, not to the tower's index in the rules: the
        // first slot looks up "SelectTower1", whichever tower it holds.
        const float CapHeight = 20.0f * E;
        // Turns a height on screen back into a text size, so that a line of text takes 80% of the
        // cap. The lower bound of 1 keeps the division away from zero.
        const float CapSize = CapHeight * 0.8f / std::max(LineUnitHeight * S, 1.0f);
        // The cap is at least as wide as it is high and grows for longer key names. It is
        // right-aligned, so it grows toward the name, which is why the name is fitted only after
        // this.
        const float CapWidth = std::max(CapHeight, 10.0f * S + MeasureLabel(Key, CapSize, 1));
        DrawKeyCap(Key, X + D - 4.8f * E - CapWidth, Y0 + 4.8f * E, CapHeight, MutedTextColor, true);

        // Name.
        const FString Name = BwGetTowerDisplayName(Spec, this);
        // The name gets what the cap leaves over. It starts 8 units in and ends at least 12 units
        // plus the cap's width before the slot's right edge, which keeps 7.2 units between the
        // two.
        const float NameSize = FitTextSize(Name, 1.61f * K, D - 16.0f * E - CapWidth - 4.0f * E, true);
        DrawLabel(Name, X + 8.0f * E, Y0 + 8.0f * E, bAffordable ? TextColor : MutedTextColor, NameSize, 1, false);

        // Tooltip.
        if (bHovered && !bInHand)
        {
            // Describes the tower at level 1 with the player's own skill rank and training. The
            // tower in hand gets no such tooltip, so this one can't compete with the tooltip of
            // its way button.
            const FBwTowerStats Stats = StatsInHand(Spec, 1, Controller, Rules);
            TArray<FString> Lines = {BwDescribeTowerAttack(Spec, Stats, Rules)};
            for (const FBwTowerTrait& Trait : Spec.GetSortedTraits())
            {
                Lines.push_back(FString::Printf("%s (%s): %s", *BwTraitDisplayName(Trait.Trait),
                                                *BwTraitTierName(Trait.Tier),
                                                *BwDescribeTraitShort(Trait.Trait, Stats, Rules)));
            }
            SetTooltip(Name, FString::Join(Lines, "\n"));
        }

        // Picture.
        const float PictureX = X + 8.0f * E;
        const float PictureY = Y0 + 44.0f * E;
        // A missing look, a missing icon or one that is not a texture all give null here, and the
        // slot then shows a coloured box with the name's first character.
        UTexture2D* const Icon = Visuals ? Cast<UTexture2D>(Visuals->Icon.LoadSynchronous()) : nullptr;
        if (Icon)
        {
            Canvas->K2_DrawTexture(Icon, FVector2D(PictureX, PictureY), FVector2D(56.0f * E, 56.0f * E),
                                   FVector2D::ZeroVector, FVector2D(1.0, 1.0),
                                   bAffordable ? FLinearColor::White : FLinearColor(0.4f, 0.4f, 0.4f, 1.0f));
        }
        else
        {
            DrawBox(PictureX, PictureY, 56.0f * E, 56.0f * E, Radius, Times(LookColor, bAffordable ? 0.85f : 0.35f),
                    None, 0.0f, 0.0f, 0.0f);
            const FString Initial = BwFirstCharacter(Name);
            DrawLabel(Initial, PictureX + (56.0f * E - MeasureLabel(Initial, 1.9f * K, 1)) / 2.0f,
                      PictureY + (56.0f * E - LineHeight(1.9f * K)) / 2.0f, FLinearColor(0.05f, 0.05f, 0.05f, 1.0f),
                      1.9f * K, 1, false);
        }

        // Price.
        const int64 Price = bInHand ? Controller.GetBuildPrice() : Spec.Cost;
        // For the tower in hand the amount comes from the controller's GetBuildPrice, for the
        // other slots it is the base cost.
        const FString PriceText = BwCountText(static_cast<double>(Price));
        DrawResourceIcon(X + 70.0f * E, Y0 + 57.0f * E, 30.0f * E);
        // Fitted before it is placed, since centring it on the picture needs the final size. The
        // text starts 104 units in, so taking off 112 leaves 8 at the right edge.
        const float PriceSize = FitTextSize(PriceText, 2.8f * K, D - 112.0f * E, false);
        DrawLabel(PriceText, X + 104.0f * E, PictureY + (56.0f * E - LineHeight(PriceSize)) / 2.0f,
                  bAffordable ? TextColor : MutedTextColor, PriceSize, 0, false);

        // The bottom row.
        const float RowY = Y0 + 104.0f * E;
        const float RowH = 52.0f * E;
        if (bInHand)
        {
            const float Button = 34.0f * E;
            const float ButtonY = RowY + (RowH - Button) / 2.0f;
            const float PlusX = X + D - 8.0f * E - Button;
            // Leaves 52 units between the buttons for the level label. In a slot 200 wide at scale
            // 1, "+" starts at 158, "-" at 72, and the label has 106 to 158.
            const float MinusX = PlusX - Button - 52.0f * E;
            const int32 Level = Controller.BuildLevel;
            DrawButton("-", MinusX, ButtonY, Button, Button, EBwHudAction::BuildLevelDown, 0, Level > 1, false);
            // The cost is asked of the spec one level up with the chosen way applied, not of the
            // plain spec, and "+" is enabled only when gold covers it.
            const int64 NextCost = Spec.AtTier(Level + 1, Controller.BuildBranch).GetCostToTier(Level + 1, Rules);
            DrawButton("+", PlusX, ButtonY, Button, Button, EBwHudAction::BuildLevelUp, 0, Gold >= NextCost, false);
            const FString LevelText = Spec.LevelLabel(Level);
            const float LevelSize = FitTextSize(LevelText, 1.4f * K, 52.0f * E, true);
            DrawLabel(LevelText, MinusX + Button + (52.0f * E - MeasureLabel(LevelText, LevelSize, 1)) / 2.0f,
                      RowY + (RowH - LineHeight(LevelSize)) / 2.0f, AccentColor, LevelSize, 1, false);
            // The way button needs a real choice: at least two branches and a branch tier of 2 or
            // more. ShowBuildWayTooltip tests the same condition, so the two have to stay in step.
            if (Spec.Branches.size() >= 2 && Spec.BranchTier >= 2)
            {
                const int32 Way = Controller.BuildBranch;
                // An index outside the branches, such as a negative one, means no way is chosen
                // yet, and the button then asks for one.
                const bool bWay = Way >= 0 && Way < static_cast<int32>(Spec.Branches.size());
                const FString WayLabel = (bWay ? Spec.Branches[Way].Name.ToString() : FString("Pick a way")) +
                                         FString::Printf(" (%s)", *BwKeyNameFor(FName("BuildBranch")));
                // Read from the spec in hand rather than the slot's own, so the button's colour
                // follows the tower as it would be built. Without a primary trait it uses the
                // normal text colour.
                const TOptional<EBwTrait> Primary = Controller.GetSpecInHand().GetPrimaryTrait();
                const float WayX = X + 8.0f * E;
                const float WayW = MinusX - 4.0f * E - WayX;
                DrawButton(WayLabel, WayX, ButtonY, WayW, Button, EBwHudAction::CycleBuildWay, 0, true, true,
                           Primary ? BwTraitColour(*Primary) : TextColor);
                if (IsMouseOver(WayX, ButtonY, WayW, Button))
                {
                    ShowBuildWayTooltip(GameState, Controller, Spec);
                }
            }
        }
        else if (const TOptional<EBwTrait> Primary = Spec.GetPrimaryTrait())
        {
            // Reached only for a tower not in hand that has a primary trait; without one the
            // bottom row stays empty.
            const FString Trait = BwTraitDisplayName(*Primary);
            const float Size = FitTextSize(Trait, 2.52f * K, D - 16.0f * E, false);
            DrawLabel(Trait, X + 8.0f * E, RowY + (RowH - LineHeight(Size)) / 2.0f,
                      Times(BwTraitColour(*Primary), bAffordable ? 1.0f : 0.5f), Size, 0, false);
        }
    }
    TextScale = SavedTextScale;

    // The hint line.
    // Written again only when the key changes: the bar draws every frame.
    if (const FString Key = BwKeyNameFor(FName("Controls")); Key != TowerBarHintKey || TowerBarHint.IsEmpty())
    {
        // The key is stored together with the text, because the next call compares against it to
        // decide whether the text is still right.
        TowerBarHintKey = Key;
        TowerBarHint =
            FString::Printf("Right-click: details  |  Right-drag: move a window  |  %s: controls", *TowerBarHintKey);
    }
    const FString& Hint = TowerBarHint;
    // Here the restored text scale applies, which is why the line's distance from the bar goes
    // through ScaleWithText. The width limit leaves 24 scaled units on either side.
    const float HintSize = FitTextSize(Hint, 0.8f, Canvas->ClipX - 48.0f * S, false);
    DrawLabel(Hint, (Canvas->ClipX - MeasureLabel(Hint, HintSize, 0)) / 2.0f, Y0 - P - ScaleWithText(26.0f, 0.8f),
              MutedTextColor, HintSize, 0, true);
}

// Shows one of two tooltips. With no way chosen it lists the branches side by side; with one
// chosen it describes that branch and what it changes in this player's hands.
void ABwHUD::ShowBuildWayTooltip(const ABwGameState& GameState, const ABwPlayerController& Controller,
                                 const FBwTowerSpec& Spec)
{
    const UBwGameRules* const Rules = GameState.Rules.Get();
    if (!Rules || Spec.Branches.size() < 2 || Spec.BranchTier < 2)
    {
        return;
    }
    const int32 Way = Controller.BuildBranch;
    if (Way < 0 || Way >= static_cast<int32>(Spec.Branches.size()))
    {
        TArray<FString> Lines;
        for (int32 Branch = 0; Branch < static_cast<int32>(Spec.Branches.size()); ++Branch)
        {
            const TArray<FString> Described = DescribeBranch(Spec, Branch);
            FString Line = Spec.Branches[Branch].Name.ToString();
            if (!Described.empty())
            {
                // Only the first line of a branch's description is used, to keep the list to one
                // line per branch. A branch without a description shows its name alone.
                Line += ": " + Described.front();
            }
            Lines.push_back(Line);
        }
        Lines.push_back("Each press moves to the next; its numbers show here.");
        SetTooltip("Pick a way", FString::Join(Lines, "\n"));
        return;
    }
    // Compares no lower than the tier where the ways part: at build level 1 with a branch tier of
    // 3, both sets of stats are taken at level 3. Using the same level for both leaves the way as
    // the only difference.
    const int32 Level = std::max(Controller.BuildLevel, Spec.BranchTier);
    const FBwTowerSpec WithWay = Spec.WithBranch(Way);
    const FBwTowerStats After = BwHUDTowerBarPrivate::StatsInHand(WithWay, Level, Controller, Rules);
    const FBwTowerStats Before = BwHUDTowerBarPrivate::StatsInHand(Spec, Level, Controller, Rules);
    TArray<FString> Lines = DescribeBranch(Spec, Way);
    for (const FString& Change : BwDescribeBranchChanges(Spec, Before, WithWay, After, Rules))
    {
        // Drops a change that the branch's description already states, or that was just added.
        // Only identical text counts as a repeat, so both sources must word a line the same way
        // for this to work.
        if (std::find(Lines.begin(), Lines.end(), Change) == Lines.end())
        {
            Lines.push_back(Change);
        }
    }
    // A branch with neither a description nor a listed change still gets a body, the fixed
    // sentence.
    SetTooltip(FString::Printf("%s (%s)", *BwGetTowerDisplayName(Spec, this), *Spec.Branches[Way].Name.ToString()),
               Lines.empty() ? FString("The tower as it is.") : FString::Join(Lines, "\n"));
}
