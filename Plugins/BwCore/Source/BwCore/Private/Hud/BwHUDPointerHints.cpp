// The lines beside the pointer that say what a click will do, with the rings on the ground they speak of: merging,
// moving, dragging a row, pointing at a tower, building with a tower in hand.

#include "Hud/BwHUD.h"

#include "Engine/Canvas.h"
#include "Engine/World.h"
#include "Hud/BwDpsTexts.h"
#include "Hud/BwNumberTexts.h"
#include "Players/BwGameState.h"
#include "Players/BwKeyBindings.h"
#include "Players/BwPlacementSubsystem.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Players/BwTakeOutOption.h"
#include "Profile/BwInterfaceSettings.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTraining.h"
#include "Theme/BwThemedNames.h"
#include "TowerNumbers/BwTowerDps.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "WorldActors/BwInterfaceColours.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>

namespace BwHUDPointerHintsPrivate
{
const FLinearColor SourceGreen(0.3f, 0.9f, 0.3f, 1.0f);
const FLinearColor WarningOrange(1.0f, 0.55f, 0.35f, 1.0f);
const FLinearColor SpotGood(0.4f, 1.0f, 0.4f, 0.6f);
const FLinearColor SpotBad(1.0f, 0.4f, 0.4f, 0.6f);
const FLinearColor HoverRing(1.0f, 1.0f, 1.0f, 0.6f);
const FLinearColor RowGood(0.4f, 1.0f, 0.4f, 0.7f);
const FLinearColor RowBad(1.0f, 0.4f, 0.4f, 0.7f);

// Compares with the state before, so spots already cut off don't warn: 2 before and 2 after is
// quiet, 2 before and 3 after warns.
bool Warns(const FBwWallOffCheck& Check)
{
    return Check.CutOffAfter > Check.CutOffBefore;
}

// A tower that counts in these modes: live, with traits.
ABwTowerBase* Present(const TWeakObjectPtr<ABwTowerBase>& Tower)
{
    // Gives null for a tower that is gone as well as for one whose spec has no traits, so callers
    // need a single null test.
    ABwTowerBase* const Resolved = Tower.Get();
    return Resolved && !Resolved->Spec.Traits.empty() ? Resolved : nullptr;
}

// The rings' colour at a spot for a tower being moved or taken apart: the warning's when the spot walls off more,
// else good for a usable spot that reaches the path and bad for any other.
FLinearColor SpotColour(const FBwPlacementCheck& Spot, const bool bWarn)
{
    // The warning is tested first and hides the other two colours. Callers raise it only for a
    // spot whose result is Ok, so a refused spot still turns red.
    if (bWarn)
    {
        return FLinearColor(BwHighlightColour().R, BwHighlightColour().G, BwHighlightColour().B, 0.7f);
    }
    return Spot.Result == EBwPlacement::Ok && Spot.bReachesPath ? SpotGood : SpotBad;
}

// One decimal below 10 and none from 10 up: 3.2 stays "3.2" and 12.4 becomes "12".
FString FigureText(const float Value)
{
    return FString::Printf(Value >= 10.0f ? "%.0f" : "%.1f", static_cast<double>(Value));
}
} // namespace BwHUDPointerHintsPrivate

// OutPoint is written either way, but means something on screen only when this returns true. A Z
// of zero or less marks a point that isn't in front of the camera, and callers then leave out what
// they would have drawn there.
bool ABwHUD::ProjectAbove(const FVector& Location, const double Height, FVector2D& OutPoint) const
{
    const FVector Projected = Canvas->Project(Location + FVector(0.0, 0.0, Height));
    OutPoint = FVector2D(Projected.X, Projected.Y);
    return Projected.Z > 0.0;
}

// Draws one line at HintAnchorX, which DrawPointerHints sets before any line is drawn. The text is
// first fitted to the canvas less 10 units at either side, then shifted left if it would run over
// the right edge.
void ABwHUD::DrawPointerHintLine(const FString& Text, const float Y, const FLinearColor& Color)
{
    const float S = UIScale;
    const float Size = FitTextSize(Text, 1.0f, Canvas->ClipX - 20.0f * S);
    const float Width = MeasureLabel(Text, Size, 0);
    // With a canvas 1920 wide, a scale of 1 and a text 300 wide, an anchor at 1800 is pulled back
    // to 1610. The left margin is applied last, so it wins if both can't be kept.
    const float X = std::max(std::min(HintAnchorX, Canvas->ClipX - Width - 10.0f * S), 10.0f * S);
    DrawLabel(Text, X, Y, Color, Size, 0, true);
}

// Hints for placing a piece taken out of Moving. Y is a copy that moves down with the lines drawn
// here; the caller returns straight after, so it doesn't need the new value.
void ABwHUD::DrawTakeApartHint(const ABwGameState& GameState, const ABwPlayerController& Controller,
                               ABwTowerBase& Moving, float Y)
{
    using namespace BwHUDPointerHintsPrivate;
    const float Step = ScaleWithText(26.0f, 1.0f);
    const auto Line = [&](const FString& Text, const FLinearColor& Color)
    {
        DrawPointerHintLine(Text, Y, Color);
        Y += Step;
    };
    const FBwTakeOutOption& Plan = Controller.TakeApartPlan;
    const FString Piece = BwGetTowerDisplayName(Plan.Part, this);
    DrawWorldRing(Moving.GetActorLocation(), Moving.Spec.FootprintRadius + 30.0f, SourceGreen, 1.0f);
    // Pointing at the tower itself means leaving it whole, so this is settled before the ground
    // spot is looked at. Pointing at another tower falls through to the spot's own verdict.
    if (Present(Controller.HoveredTower) == &Moving)
    {
        Line(FString::Printf("Click to leave %s as it is  |  right-click or Esc too",
                             *BwGetTowerDisplayName(Moving.Spec, this)),
             TextColor);
        return;
    }
    if (!Controller.PointerSpot)
    {
        Line(FString::Printf("Taking %s out: point at the ground  |  right-click or Esc leaves it", *Piece),
             MutedTextColor);
        return;
    }
    const FBwPlacementCheck& Spot = *Controller.PointerSpot;
    // A refused spot shows its reason alone; what a tower there would wall off matters only where
    // it can stand.
    const bool bWarn = Spot.Result == EBwPlacement::Ok && Warns(Controller.WallOffCheck);
    const FLinearColor Colour = SpotColour(Spot, bWarn);
    const float Reach = GetReachBonusAt(Spot.Location, &Moving);
    // The part stands as the player's own tower, with their rank and training.
    const ABwPlayerState* const Player = BwGetPlayerState(&Controller);
    const FBwTraining Training = Player ? Player->GetTraining() : FBwTraining();
    // Without a player state the part is reckoned at rank 1 and a null training pointer is passed.
    // Training is a local of its own because its address is handed over below.
    const int32 Rank = Player ? Player->GetSkillRank(Plan.Part.Mastery.SkillNode) : 1;
    const float Range =
        BwGetTrainedTowerStats(Plan.Part, Plan.PartLevel, Rank, GameState.Rules.Get(), Player ? &Training : nullptr)
            .Range;
    // Reach is a fraction added to the range: 0.2 on a range of 500 draws a ring of 600. The
    // second ring, at the footprint's radius, shows the ground the part takes up.
    DrawWorldRing(Spot.Location, (1.0f + Reach) * Range, Colour, 1.0f);
    DrawWorldRing(Spot.Location, Plan.Part.FootprintRadius, Colour, 1.0f);
    if (Spot.Result != EBwPlacement::Ok)
    {
        Line(BwPlacementText(Spot.Result).ToString(), WarningOrange);
    }
    else
    {
        // The total is the piece plus what stays behind: a PartCount of 2 and a RestCount of 3
        // read "2 of its 5".
        Line(FString::Printf("Click to place %s here (%d of its %d)  |  right-click or Esc leaves it", *Piece,
                             Plan.PartCount, Plan.PartCount + Plan.RestCount),
             TextColor);
    }
    if (bWarn)
    {
        Line(BwWallOffWarningText(Controller.WallOffCheck).ToString(), BwHighlightColour());
    }
}

// Picks one mode and draws its rings and lines, in this order: merging, taking apart, moving,
// dragging a row, pointing at a tower, building. A mode that applies returns at its end, so the
// order decides which one speaks when several conditions hold.
void ABwHUD::DrawPointerHints(ABwGameState& GameState, ABwPlayerController& Controller)
{
    using namespace BwHUDPointerHintsPrivate;
    const float S = UIScale;
    const float Step = ScaleWithText(26.0f, 1.0f);

    // The anchor: the pointer, else the spot or the tower it points at.
    FVector2D Anchor = MousePosition;
    // A negative X stands for no pointer position, so the lines hang on the place in the world
    // that is pointed at. If that place can't be projected, nothing is drawn this frame, rings
    // included.
    if (MousePosition.X < 0.0)
    {
        const FVector Where = Controller.PointerSpot              ? Controller.PointerSpot->Location
                              : Controller.HoveredTower.IsValid() ? Controller.HoveredTower->GetActorLocation()
                                                                  : FVector::ZeroVector;
        if (!ProjectAbove(Where, 0.0, Anchor))
        {
            return;
        }
    }
    // Set before any branch, since DrawPointerHintLine reads it as a member instead of taking it
    // as an argument. The offsets put the text to the right of and below the pointer.
    HintAnchorX = static_cast<float>(Anchor.X) + 20.0f * S;
    float Y = static_cast<float>(Anchor.Y) + 12.0f * S;
    const auto Line = [&](const FString& Text, const FLinearColor& Color)
    {
        DrawPointerHintLine(Text, Y, Color);
        Y += Step;
    };
    // Used by the move and pointing modes. Merging below reads HoveredTower directly and so
    // doesn't ask for traits.
    ABwTowerBase* const Hovered = Present(Controller.HoveredTower);
    const auto Name = [this](const ABwTowerBase& Tower) { return BwGetTowerDisplayName(Tower.Spec, this); };

    // Merging.
    if (const ABwTowerBase* const Source = Controller.MergeSourceTower.Get())
    {
        DrawWorldRing(Source->GetActorLocation(), Source->Spec.FootprintRadius + 30.0f, SourceGreen, 1.0f);
        FVector2D SourcePoint;
        // Kept for the loop and the hovered tower below. With the source out of view the joining
        // lines are dropped, while rings and numbers at the partners are still drawn.
        const bool bSourcePoint = ProjectAbove(Source->GetActorLocation(), 60.0, SourcePoint);
        int32 Number = 0;
        for (const TWeakObjectPtr<ABwTowerBase>& Entry : Controller.MergePartners)
        {
            // A partner gone keeps its number: the others keep their places in the list.
            ++Number;
            const ABwTowerBase* const Partner = Entry.Get();
            if (!Partner)
            {
                continue;
            }
            DrawGroundMarker(Partner->GetActorLocation(), Partner->Spec.FootprintRadius + 30.0f, AccentColor, 2.0f, 24);
            FVector2D PartnerPoint;
            if (bSourcePoint && ProjectAbove(Partner->GetActorLocation(), 60.0, PartnerPoint))
            {
                Canvas->K2_DrawLine(SourcePoint, PartnerPoint, 2.0f * S,
                                    FLinearColor(AccentColor.R, AccentColor.G, AccentColor.B, 0.7f));
            }
            FVector2D LabelPoint;
            if (ProjectAbove(Partner->GetActorLocation(), 260.0, LabelPoint))
            {
                const FString Text = FString::Printf("%d", Number);
                // Half the measured width is taken off to centre the number over the tower.
                DrawLabel(Text, static_cast<float>(LabelPoint.X) - MeasureLabel(Text, 1.5f, 0) / 2.0f,
                          static_cast<float>(LabelPoint.Y), AccentColor, 1.5f, 0, true);
            }
        }
        // Counts the entries of partners that are gone too, in step with the numbering above. With
        // three entries, one of them gone, the next tower is announced as number 4.
        const int32 Count = static_cast<int32>(Controller.MergePartners.size());
        const ABwTowerBase* const Other = Controller.HoveredTower.Get();
        const bool bInList = Other && std::find(Controller.MergePartners.begin(), Controller.MergePartners.end(),
                                                Controller.HoveredTower) != Controller.MergePartners.end();
        // In list mode a plain click adds or removes a tower, so pointing at the source or at
        // nothing shows the standing instructions. Outside it, the same change takes a
        // Shift-click.
        if (Controller.bMergeList)
        {
            if (Other && Other != Source)
            {
                Line(bInList ? FString::Printf("Click to take %s out of the merge", *Name(*Other))
                             : FString::Printf("Click to put %s into the merge as number %d", *Name(*Other), Count + 1),
                     AccentColor);
            }
            else
            {
                // The source counts as one of the merged towers, so two partners read "Merging 3".
                Line(FString::Printf("Merging %d into %s: Merge %d now  |  click a tower to add or remove  |  Esc or "
                                     "right-click cancels",
                                     Count + 1, *Name(*Source), Count + 1),
                     MutedTextColor);
            }
        }
        else if (Other && bInList)
        {
            Line(FString::Printf("Shift-click to take %s out of the merge", *Name(*Other)), AccentColor);
        }
        else if (Other)
        {
            // Both must hold: a preview of the merged tower and no refusal. The result colours the
            // ring, the joining line and the text alike.
            const bool bJoins = Controller.MergePreviewSpec.has_value() && Controller.MergeRefusal.IsEmpty();
            const FLinearColor Verdict = bJoins ? BwGoodColour() : BwBadColour();
            DrawWorldRing(Other->GetActorLocation(), Other->Spec.FootprintRadius + 30.0f, Verdict, 1.0f);
            FVector2D OtherPoint;
            if (bSourcePoint && ProjectAbove(Other->GetActorLocation(), 60.0, OtherPoint))
            {
                Canvas->K2_DrawLine(SourcePoint, OtherPoint, 3.0f * S, Verdict);
            }
            if (!bJoins)
            {
                Line(FString::Printf("Can't merge: %s", *Controller.MergeRefusal), Verdict);
            }
            else
            {
                // Once something is queued the plain-click offer goes and the text names the
                // tower's place in the queue: with two queued, number 3.
                Line(Count >= 1 ? FString::Printf("Shift-click to queue %s as number %d", *Name(*Other), Count + 1)
                                : FString::Printf("Click to merge with %s  |  Shift-click to queue it", *Name(*Other)),
                     Verdict);
            }
        }
        else
        {
            Line(Count >= 1 ? FString::Printf("Merging %s with %d queued: release Shift to merge all  |  Esc or "
                                              "right-click cancels",
                                              *Name(*Source), Count)
                            : FString::Printf("Merging %s: click a partner, Shift-click to queue more  |  Esc or "
                                              "right-click cancels",
                                              *Name(*Source)),
                 MutedTextColor);
        }
        return;
    }

    // Taking a piece out of a merged tower.
    if (ABwTowerBase* const Moving = Present(Controller.MovingTower); Moving && Controller.bTakingApart)
    {
        DrawTakeApartHint(GameState, Controller, *Moving, Y);
        return;
    }

    // Moving.
    if (ABwTowerBase* const Moving = Present(Controller.MovingTower))
    {
        DrawWorldRing(Moving->GetActorLocation(), Moving->Spec.FootprintRadius + 30.0f, SourceGreen, 1.0f);
        if (Hovered == Moving)
        {
            Line(FString::Printf("Click to keep %s where it is  |  right-click or Esc too", *Name(*Moving)), TextColor);
            return;
        }
        if (!Controller.PointerSpot)
        {
            Line(FString::Printf("Moving %s: point at the ground  |  Esc or right-click keeps it", *Name(*Moving)),
                 MutedTextColor);
            return;
        }
        const FBwPlacementCheck& Spot = *Controller.PointerSpot;
        // A move can be held back by what the player is saving for, even on a good spot. The
        // wall-off warning is then left out, as the move can't happen anyway.
        const bool bHeld = Controller.IsMoveBlockedBySavings(Moving);
        const bool bWarn = Spot.Result == EBwPlacement::Ok && !bHeld && Warns(Controller.WallOffCheck);
        const FLinearColor Colour = SpotColour(Spot, bWarn);
        const float Reach = GetReachBonusAt(Spot.Location, Moving);
        // A standing tower supplies its own stats, whereas the part in DrawTakeApartHint and the
        // tower in hand have theirs worked out from a spec.
        DrawWorldRing(Spot.Location, (1.0f + Reach) * Moving->GetStats().Range, Colour, 1.0f);
        DrawWorldRing(Spot.Location, Moving->Spec.FootprintRadius, Colour, 1.0f);
        // The spot's refusal goes before the savings: a spot that is both bad and held shows why
        // it can't be built on.
        if (bHeld && Spot.Result == EBwPlacement::Ok)
        {
            Line(Controller.GetSavingGoalText() + "  |  Esc or right-click keeps it", BwBadColour());
        }
        else if (Spot.Result != EBwPlacement::Ok)
        {
            Line(BwPlacementText(Spot.Result).ToString(), WarningOrange);
        }
        else
        {
            const int64 Cost = Moving->GetMoveCost();
            // The line turns orange when the gold falls short of the cost; gold equal to the cost
            // is enough.
            Line(FString::Printf("Click to move %s here (%s gold)  |  Esc or right-click keeps it", *Name(*Moving),
                                 *BwCountText(static_cast<double>(Cost))),
                 GameState.GetGoldFor(Controller.PlayerState.Get()) >= Cost ? TextColor : WarningOrange);
        }
        if (bWarn)
        {
            Line(BwWallOffWarningText(Controller.WallOffCheck).ToString(), BwHighlightColour());
        }
        return;
    }

    const UBwGameRules* const Rules = GameState.Rules.Get();
    const int32 Index = Controller.BuildTowerIndex;
    // The tests run left to right, so the list is read only with rules present and the index in
    // range. The row and building modes rely on this when they use the spec in hand, and so does
    // the lookup of Rules->Towers[Index] further down.
    const bool bInHand = Rules && Index >= 0 && Index < static_cast<int32>(Rules->Towers.size()) &&
                         Rules->Towers[Index].Get() != nullptr;

    // A row being dragged.
    if (Controller.bDraggingRow && bInHand)
    {
        const FBwRowPlan& Row = Controller.RowPlan;
        const int32 Count = Row.Affordable;
        const bool bSaving = Controller.IsSavingForHand();
        FVector2D First;
        FVector2D Last;
        // The line needs both ends in view; if either fails, the texts still appear beside the
        // pointer.
        if (ProjectAbove(Controller.RowStart, 40.0, First) && ProjectAbove(Controller.RowEnd, 40.0, Last))
        {
            // Green means that at least one tower of the row would be built on release. Saving
            // turns it red whatever the count.
            Canvas->K2_DrawLine(First, Last, 2.0f * S, Count >= 1 && !bSaving ? RowGood : RowBad);
        }
        const FBwTowerSpec Spec = Controller.GetSpecInHand();
        const FString TowerName = BwGetTowerDisplayName(Spec, this);
        if (bSaving)
        {
            Line(Controller.GetSavingGoalText() + "  |  Esc or right-click cancels", BwBadColour());
            Line("A single click adds a tower to your list; a row can't be", WarningOrange);
            return;
        }
        if (Count >= 1)
        {
            // Level 1 is left unsaid; the label is added from level 2 up.
            const FString At = Controller.BuildLevel >= 2 ? " at " + Spec.LevelLabel(Controller.BuildLevel) : FString();
            Line(FString::Printf("Release to build %d x %s%s (%s gold)  |  Esc or right-click cancels", Count,
                                 *TowerName, *At, *BwCountText(static_cast<double>(Row.TotalCost))),
                 TextColor);
        }
        else
        {
            // Nothing would be built, so this line carries the one main reason: gold if any spot
            // was given up for it, otherwise the first refusal.
            Line(Row.PastGold >= 1 ? FString("Not enough gold to build any of the row")
                                   : BwPlacementText(Row.FirstRefusal).ToString(),
                 WarningOrange);
        }
        if (Count >= 1 && Warns(Controller.RowWallOff))
        {
            Line(BwWallOffWarningText(Controller.RowWallOff).ToString(), BwHighlightColour());
        }
        // This and the skipped spots below are asked for only with Count at 1 or more, since at
        // zero the reason has just been given. The line on spots that can't reach the path has no
        // such condition.
        if (Row.PastGold >= 1 && Count >= 1)
        {
            Line(FString::Printf("The gold ends the row: %d more %s not paid for", Row.PastGold,
                                 Row.PastGold == 1 ? "spot is" : "spots are"),
                 WarningOrange);
        }
        if (Row.Refused >= 1 && Count >= 1)
        {
            Line(FString::Printf("%d %s skipped: %s", Row.Refused, Row.Refused == 1 ? "spot" : "spots",
                                 *BwPlacementText(Row.FirstRefusal).ToString()),
                 WarningOrange);
        }
        if (Row.NotReaching >= 1)
        {
            Line(FString::Printf("%d can't reach the path from there", Row.NotReaching), WarningOrange);
        }
        return;
    }

    // Pointing at a tower.
    if (Hovered)
    {
        // The selected tower gets no hint or hover ring from here.
        if (Hovered == Controller.SelectedTower.Get())
        {
            return;
        }
        DrawWorldRing(Hovered->GetActorLocation(), Hovered->GetEffectiveRange(), HoverRing, 1.0f);
        Line(FString::Printf("%s %s  -  click to select, right-click for details", *Name(*Hovered),
                             *Hovered->Spec.LevelLabel(Hovered->Tier)),
             TextColor);
        if (ABwTowerBase* const Selected = Present(Controller.SelectedTower))
        {
            TArray<FString> Lines;
            TArray<FLinearColor> Colours;
            GetSupportLinesAt(*Hovered, *Selected, Lines, Colours);
            const float Gap = ScaleWithText(24.0f, 1.0f);
            // The line above moved Y on by Step, but the support lines are set closer. The
            // difference puts the first of them one Gap below it: at steps of 26 and 24, Y goes
            // back by 2.
            Y += Gap - Step;
            // Lines and Colours are filled as a pair and read by the same index, so they must be
            // equally long.
            for (size_t Index = 0; Index < Lines.size(); ++Index)
            {
                DrawPointerHintLine(Lines[Index], Y, Colours[Index]);
                Y += Gap;
            }
        }
        return;
    }

    // Building.
    if (!bInHand)
    {
        return;
    }
    const FBwTowerSpec Spec = Controller.GetSpecInHand();
    const FString TowerName = BwGetTowerDisplayName(Spec, this);
    if (!Controller.PointerSpot)
    {
        Line(FString::Printf("Building %s: point at the ground  |  Esc or right-click stops", *TowerName),
             MutedTextColor);
        return;
    }
    const FBwPlacementCheck& Spot = *Controller.PointerSpot;
    const int32 Level = Controller.BuildLevel;
    const int64 Price = Controller.GetBuildPrice();
    const int64 Gold = GameState.GetGoldFor(Controller.PlayerState.Get());
    const ABwPlayerState* const Player = BwGetPlayerState(&Controller);
    const FBwTraining Training = Player ? Player->GetTraining() : FBwTraining();
    const int32 Rank = Player ? Player->GetSkillRank(Spec.Mastery.SkillNode) : 1;
    // Rank and training go into the stats, so the ring, the damage and the income shown below are
    // those of this player's tower at the chosen level.
    const FBwTowerStats Stats = BwGetTrainedTowerStats(Spec, Level, Rank, Rules, Player ? &Training : nullptr);
    const bool bWarn = Spot.Result == EBwPlacement::Ok && Warns(Controller.WallOffCheck);
    const FLinearColor Colour = SpotColour(Spot, bWarn);
    const float Reach = GetReachBonusAt(Spot.Location);
    DrawWorldRing(Spot.Location, (1.0f + Reach) * Stats.Range, Colour, 1.0f);
    DrawWorldRing(Spot.Location, Spec.FootprintRadius, Colour, 1.0f);
    // Worked out just for towers with one of these two traits; others get an empty list and the
    // loop at the end draws nothing.
    const TArray<FString> AuraLines = Spec.HasTrait(EBwTrait::Aura) || Spec.HasTrait(EBwTrait::Reach)
                                          ? GetPlacementAuraLines(GameState, Spec, Stats, Spot.Location)
                                          : TArray<FString>();

    // Needs both a list with something in it and a tower that has to be saved for. With an empty
    // list, a lack of gold shows up as the plain "Not enough gold" line instead.
    const bool bNotBuilt = !Controller.GetSavingQueue().empty() && Controller.MustSaveForHand();
    const FString PriceText = BwCountText(static_cast<double>(Price));
    const FLinearColor ByGold = Gold >= Price ? TextColor : WarningOrange;
    // One line comes out of this chain, the strongest condition first: a refused spot, then
    // saving, then the combo list, then the level. Dragging a row is offered at level 1 alone.
    if (Spot.Result != EBwPlacement::Ok)
    {
        Line(BwPlacementText(Spot.Result).ToString(), WarningOrange);
    }
    else if (bNotBuilt)
    {
        Line(FString::Printf("Not built: click adds %s (%s gold) to your list  |  Esc or right-click stops", *TowerName,
                             *PriceText),
             BwHighlightColour());
    }
    else if (!Controller.BuildComboParts.empty())
    {
        Line(FString::Printf("Click to place %s from the combo list (%s gold)  |  Esc or right-click stops", *TowerName,
                             *PriceText),
             ByGold);
    }
    else if (Level < 2)
    {
        Line(FString::Printf("Click to build %s (%s gold)  |  drag: a row  |  wheel or +/-: level", *TowerName,
                             *PriceText),
             ByGold);
    }
    else
    {
        const FBwTowerSpec& Kind = Rules->Towers[Index]->Spec;
        const FString Way = Spec.BranchSuffix();
        // The key for switching ways is offered only if the definition has at least two branches,
        // its BranchTier is 2 or more and the spec in hand has one chosen; -1 stands for none.
        const bool bWays = Kind.Branches.size() >= 2 && Kind.BranchTier >= 2 && Spec.ChosenBranch != -1;
        Line(FString::Printf("Click to build %s at %s%s (%s gold)  |  wheel or +/-: level%s", *TowerName,
                             *Spec.LevelLabel(Level), *Way, *PriceText, bWays ? "  |  B: its way" : ""),
             ByGold);
    }
    if (bWarn)
    {
        Line(BwWallOffWarningText(Controller.WallOffCheck).ToString(), BwHighlightColour());
    }
    if (Spec.HasTrait(EBwTrait::Income))
    {
        Line(BwBreakEvenText(GameState, Stats, Price, 0, 0), AccentColor);
    }
    if (Spec.IsFighter())
    {
        // Single is the figure against one target and Group the one shown as "vs 5". The level 1
        // figure below uses an identical target, so the two can be compared.
        const FBwTowerDps Dps = BwTowerDps(Spec, Stats, FBwDpsTarget{0.0f, 0.2f, 0.0f, 1.0f}, 1.0f, Rules);
        FString Damage = FString::Printf("Effective DPS %s alone  |  %s vs %d%s", *FigureText(Dps.Single),
                                         *FigureText(Dps.Group), 5, *BwDpsDetailText(Dps));
        if (Level >= 2)
        {
            // Same spec, rank and training, with just the level set to 1, so the change shown
            // comes from the levels alone.
            const FBwTowerStats First = BwGetTrainedTowerStats(Spec, 1, Rank, Rules, Player ? &Training : nullptr);
            const FBwTowerDps Base = BwTowerDps(Spec, First, FBwDpsTarget{0.0f, 0.2f, 0.0f, 1.0f}, 1.0f, Rules);
            Damage += FString::Printf("  |  %s on level 1%s", *FigureText(Base.Single),
                                      *BwChangeText(Base.Single, Dps.Single));
        }
        Line(Damage, AccentColor);
    }
    // Separate from the refusal above, as such a spot may still be built on. It is skipped for a
    // refused spot, where reach doesn't matter yet.
    if (Spot.Result == EBwPlacement::Ok && !Spot.bReachesPath)
    {
        Line("Can't reach the path from here", WarningOrange);
    }
    if (bNotBuilt)
    {
        Line(Controller.GetSavingProgressText() + "  |  a row can't be built", WarningOrange);
    }
    else if (Gold < Price)
    {
        // The key's name is looked up by its action instead of being written into the text, so the
        // hint takes its wording from the key bindings.
        Line(FString::Printf("Not enough gold  |  click or %s: save for it", *BwKeyNameFor(FName("SaveFor"))),
             WarningOrange);
    }
    // Drawn last, so a long list of supported towers doesn't push price and warnings away from the
    // pointer.
    for (const FString& Text : AuraLines)
    {
        Line(Text, SourceGreen);
    }
}
