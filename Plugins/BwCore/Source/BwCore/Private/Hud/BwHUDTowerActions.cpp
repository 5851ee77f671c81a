// The open tower's controls under its details: how it aims, what the window shows and handing it to a teammate;
// its upgrade (or its way) and its sale; merging and moving it. And the two drop-down lists they open: the
// targeting modes and the choices (the view, the teammates).

#include "Hud/BwHUD.h"

#include "Engine/Canvas.h"
#include "Hud/BwCellEdges.h"
#include "Hud/BwKeptText.h"
#include "Hud/BwNumberTexts.h"
#include "Hud/BwTowerTexts.h"
#include "Hud/BwTraitColour.h"
#include "Players/BwGameState.h"
#include "Players/BwKeyBindings.h"
#include "Players/BwPermissions.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwDisplayScaling.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwAffordableLevels.h"
#include "Rules/BwGameRules.h"
#include "UObject/Enum.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>

namespace BwHUDTowerActionsPrivate
{
// Tints the merge button, both while merging is on offer and while this tower's merge is being
// picked.
const FLinearColor MergeGreen(0.3f, 0.9f, 0.3f, 1.0f);

// Gold is kept as a whole int64 but printed through the shared count formatter, which is handed a
// double. Doubles hold whole numbers exactly up to 2^53, so amounts above that are rounded before
// they are formatted.
FString GoldText(const int64 Value)
{
    return BwCountText(static_cast<double>(Value));
}

// Decides both whether row 1 offers the mode button and whether DrawTargetingList may stay open,
// so the two can't disagree. Projectile towers aim, and so does a tower with the Eat trait
// whatever its delivery.
bool CanAim(const ABwTowerBase& Tower)
{
    return Tower.Spec.Delivery == EBwDelivery::Projectile || Tower.Spec.HasTrait(EBwTrait::Eat);
}

// A drop-down list's panel: it takes the clicks and the wheel over it.
void DrawListPanel(ABwHUD& Hud, const FBox2D& Rect)
{
    const float X = static_cast<float>(Rect.Min.X);
    const float Y = static_cast<float>(Rect.Min.Y);
    const float W = static_cast<float>(Rect.Max.X - Rect.Min.X);
    const float H = static_cast<float>(Rect.Max.Y - Rect.Min.Y);
    // The panel is painted and registered before the rows, because the callers draw their buttons
    // on top of it afterwards.
    Hud.DrawPanel(X, Y, W, H, Hud.GetPanelColor());
    Hud.AddClickArea(X, Y, W, H, EBwHudAction::Panel, 0, true);
    Hud.AddCoveredArea(Rect, false);
}

// The list's place beside its button: below when it fits or there is more room below, else above; rows shrink to
// fit (never below two thirds of the button) and the list is cut at the room.
FBox2D PlaceList(const FBox2D& Anchor, const int32 Count, const float Width, const float Extra, const float S,
                 const float ScreenW, const float ScreenH, float& OutRowHeight)
{
    // Rows start as tall as the button. With S = 1, a 30 high button and 9 rows, Wanted is 9 * 30
    // + 8 * 3 + 8 = 302: the rows, the gaps between them and a margin of 4 at top and bottom.
    // Extra is room for a footer under the rows.
    float RowHeight = static_cast<float>(Anchor.Max.Y - Anchor.Min.Y);
    const float Wanted = Count * RowHeight + (Count - 1) * 3.0f * S + 8.0f * S + Extra;
    // Both sides leave a gap of 3 to the button and 8 to the screen's edge. On a 1080 high screen
    // with the button at 900 to 930, Below is 1080 - 8 - 930 - 3 = 139 and Above is 900 - 3 - 8 =
    // 889, so a list of 302 opens upwards.
    const float Below = ScreenH - 8.0f * S - static_cast<float>(Anchor.Max.Y) - 3.0f * S;
    const float Above = static_cast<float>(Anchor.Min.Y) - 3.0f * S - 8.0f * S;
    const bool bBelow = Below >= Wanted || Below >= Above;
    // A button at the very edge can make both sides negative; the room then counts as zero and the
    // list keeps one row through the minimum height below.
    const float Room = std::max(bBelow ? Below : Above, 0.0f);
    if (Wanted > Room)
    {
        // Solves the Wanted sum for the row height. With 9 rows of 30 and a room of 250 it gives
        // (250 - 8 - 24) / 9, about 24.2. With a room of 150 it would give 13.1, so the floor of
        // 20.1 holds and the rows no longer all fit. Count must be at least 1, as it is the
        // divisor.
        RowHeight = std::max((Room - 8.0f * S - Extra - (Count - 1) * 3.0f * S) / static_cast<float>(Count),
                             0.67f * static_cast<float>(Anchor.Max.Y - Anchor.Min.Y));
    }
    // Takes the full height of the rows when it fits, otherwise the room, but never less than one
    // row with its margins and footer. In the case of 9 rows at 20.1 in a room of 150, the list is
    // 150 high and the callers draw the 6 rows that end inside it.
    const float H = std::min(Count * RowHeight + (Count - 1) * 3.0f * S + 8.0f * S + Extra,
                             std::max(8.0f * S + RowHeight + Extra, Room));
    const float W = std::min(ScreenW - 16.0f * S, Width);
    // Lines the list up with the button's left edge, pushed left if it would run past the right
    // margin and never further left than the left margin.
    const float X =
        std::max(8.0f * S, std::min(static_cast<float>(Anchor.Min.X), std::max(8.0f * S, ScreenW - W - 8.0f * S)));
    // When the list opens upwards its bottom edge is what sits beside the button, so Y depends on
    // the final H and must be worked out after it.
    const float Y =
        bBelow ? static_cast<float>(Anchor.Max.Y) + 3.0f * S : static_cast<float>(Anchor.Min.Y) - 3.0f * S - H;
    OutRowHeight = RowHeight;
    return FBox2D(FVector2D(X, Y), FVector2D(X + W, Y + H));
}
// A list cut at the room shows only the rows that end inside it (its bottom margin may take a row's last pixels).
bool RowFits(const float RowY, const float RowHeight, const float ListBottom)
{
    return RowY + RowHeight <= ListBottom;
}

// Where the kept labels go: target, view, upgrade, sell, merge, move, then a way's button each.
constexpr int32 ActionWaySlot = 8;
// Slots 0 to 5 hold the fixed labels and 8 to 15 the ways, so eight ways get a string of their
// own. Raise this if a tower can offer more.
constexpr int32 ActionTextSlots = 16;
} // namespace BwHUDTowerActionsPrivate

// One sentence per mode for the tooltips. The callers append further lines to it, so it ends
// without a line break. A mode without a case gives an empty string, and a new mode needs its
// sentence added here.
FString BwTargetingModeAbout(const EBwTargetingMode Mode)
{
    switch (Mode)
    {
    case EBwTargetingMode::First:
        return "The enemy furthest along: closest to getting through.";
    case EBwTargetingMode::Last:
        return "The enemy least far along the path.";
    case EBwTargetingMode::Strongest:
        return "The enemy with the most health left.";
    case EBwTargetingMode::Closest:
        return "The enemy nearest to the tower.";
    case EBwTargetingMode::Unafflicted:
        return "The first enemy without this tower's own effects (burn, poison, slow, sunder), else the first.";
    case EBwTargetingMode::Weakest:
        return "The enemy with the least health left.";
    case EBwTargetingMode::Fastest:
        return "The fastest enemy right now, slows counted.";
    case EBwTargetingMode::BossFirst:
        return "A boss before anything else, else the first.";
    case EBwTargetingMode::GuardedLast:
        return "The first enemy not guarded by a Paladin, else the first.";
    default:
        return FString();
    }
}

// The result bounds indexes into the enum, not its values: callers turn each index from 0 to the
// count less one into a mode with GetValueByIndex.
int32 BwTargetingModeCount()
{
    // Reflection adds an end marker after the values.
    return StaticEnum<EBwTargetingMode>()->NumEnums() - 1;
}

// Returns a reference into a list that lives as long as the program, so callers may hold it
// without copying. The names are those of the language in use at the first call; a later change of
// language doesn't reach them.
const FString& BwTargetingModeName(const EBwTargetingMode Mode)
{
    // Read once: the tower window names the mode every frame.
    static const TArray<FString> Names = []
    {
        TArray<FString> Shown;
        const UEnum* const Modes = StaticEnum<EBwTargetingMode>();
        for (int32 Index = 0; Index < BwTargetingModeCount(); ++Index)
        {
            Shown.push_back(Modes->GetDisplayNameTextByIndex(Index).ToString());
        }
        return Shown;
    }();
    // Static because the function returns a reference: an empty string made on the spot would be
    // gone by the time the caller read it.
    static const FString None;
    // The names are stored by index, so the value is translated first and the enum's values
    // needn't be contiguous. An unknown value gives a negative index, and the end marker gives an
    // index equal to the list's size; both fall through to the empty name.
    const int32 Index = StaticEnum<EBwTargetingMode>()->GetIndexByValue(static_cast<int64>(Mode));
    return Index >= 0 && Index < static_cast<int32>(Names.size()) ? Names[Index] : None;
}

// Draws frame, arrow, key cap and label, then registers the click. The space is shared out from
// the right: the arrow first, then the key cap if there is room, and the label gets what remains.
// An open list keeps its button lit even when the button is disabled or the mouse has moved off
// it.
void ABwHUD::DrawDropDownButton(const FString& Label, const float X, const float Y, const float W, const float H,
                                const EBwHudAction Action, const int32 Arg, const bool bEnabled, const bool bOpen,
                                const FString& KeyText)
{
    const float S = UIScale;
    const bool bHover = bEnabled && IsMouseOver(X, Y, W, H);
    FLinearColor Fill = Palette.Panel;
    if (bHover || bOpen)
    {
        Fill = FLinearColor(Fill.R + 0.02f, Fill.G + 0.02f, Fill.B + 0.02f, std::min(Fill.A + 0.12f, 1.0f));
    }
    FLinearColor Edge = bHover || bOpen ? AccentColor : Palette.PanelEdge;
    if (!bEnabled && !bOpen)
    {
        Edge.A *= 0.5f;
    }
    const FBwCellEdges Edges = BwCellEdges(S, Palette.bHeavyTopEdge);
    const float Side = Edges.Side;
    const float Top = Edges.Top;
    DrawBox(X, Y, W, H, 1.5f * S * Palette.CornerRadius, Fill, Edge, Side, Top, Side);
    const FLinearColor Color = bEnabled ? TextColor : MutedTextColor;
    // With S = 1 and a height of 30 the arrow is 12 wide (0.4 * 30, under the cap of 14) and 6.6
    // high. It points up while the list is open and down while it is closed.
    const float Arrow = std::min(0.4f * H, 14.0f * S);
    const float ArrowRight = X + W - 10.0f * S;
    const float Middle = Y + H / 2.0f;
    const float Half = 0.55f * Arrow / 2.0f;
    if (bOpen)
    {
        FillTriangle(FVector2D(ArrowRight - Arrow, Middle + Half), FVector2D(ArrowRight, Middle + Half),
                     FVector2D(ArrowRight - Arrow / 2.0f, Middle - Half), Color);
    }
    else
    {
        FillTriangle(FVector2D(ArrowRight - Arrow, Middle - Half), FVector2D(ArrowRight, Middle - Half),
                     FVector2D(ArrowRight - Arrow / 2.0f, Middle + Half), Color);
    }
    float Size = std::min(std::max(BwRemoveTextScale(1.1f, TextScale), TextSizeForHeight(H - 4.0f * S)), 1.1f);
    // The label's room runs from 10 inside the left edge to 8 before the arrow. For a button 148
    // wide and an arrow of 12 that is 148 - 10 - 12 - 8 - 10 = 108.
    float Room = ArrowRight - Arrow - 8.0f * S - (X + 10.0f * S);
    const float LabelWidth = MeasureLabel(Label, Size, 0);
    if (!KeyText.IsEmpty())
    {
        const float KeyHeight = std::min(H - 10.0f * S, 24.0f * S);
        // This call, with false at the end, serves to get the cap's width; the cap is placed from
        // the right, so its width must be known before it can be drawn.
        const float KeyWidth = DrawKeyCap(KeyText, 0.0f, 0.0f, KeyHeight, Color, false);
        // The key cap may squeeze the label to about three quarters of its width, no further. With
        // a room of 108, a label of 100 and a cap of 24, 75 + 8 + 24 = 107 fits: the cap is drawn,
        // 76 is left and the label shrinks to it. With a longer label the cap is dropped instead.
        if (Room >= 0.75f * LabelWidth + 8.0f * S + KeyWidth)
        {
            DrawKeyCap(KeyText, ArrowRight - Arrow - 8.0f * S - KeyWidth, Y + (H - KeyHeight) / 2.0f, KeyHeight, Color,
                       true);
            Room -= KeyWidth + 8.0f * S;
        }
    }
    if (LabelWidth > Room)
    {
        // The floor of a tenth keeps the size above zero when a very narrow button leaves no room
        // at all, or a negative one.
        Size = std::max(FitTextSize(Label, Size, Room), 0.1f * Size);
    }
    DrawLabel(Label, X + 10.0f * S, Y + (H - LineHeight(Size)) / 2.0f, Color, Size, 0, false);
    AddClickArea(X, Y, W, H, Action, Arg, bEnabled);
    // The label belongs to the area just registered, which is taken to be the last in the list.
    // While clicks are blocked that isn't assumed, and back() on an empty list would be undefined.
    if (!bBlockClicks && !ClickAreas.empty())
    {
        ClickAreas.back().Label = Label;
    }
}

// Lays out three rows from Top, each 36 * S * ControlsScale below the one before, inside the width
// Inner2. It draws the buttons but not the lists: for an open list it leaves the button's
// rectangle as an anchor, which DrawTargetingList and DrawChoicePopup consume, so it has to run
// before them in a frame.
void ABwHUD::DrawTowerActions(ABwGameState& GameState, ABwPlayerController& Controller, ABwTowerBase& Tower,
                              const float X1, const float Top, const float Inner2, const float ControlsScale)
{
    using namespace BwHUDTowerActionsPrivate;
    const float S = UIScale;
    const float H = 30.0f * S * ControlsScale;
    const float Step = (30.0f * S + 6.0f * S) * ControlsScale;
    const UBwGameRules* const Rules = GameState.Rules.Get();
    const ABwPlayerState* const Player = BwGetPlayerState(&Controller);
    const FBwTowerSpec& Spec = Tower.Spec;
    const int64 Gold = GameState.GetGoldFor(Controller.PlayerState.Get());
    const bool bModifier = Controller.IsModifierHeld();
    // Level-ups this tower is already saving for. They push the upgrade label further ahead, which
    // makes no sense while a way must be picked first, so it is zero then.
    const int32 Queued = Tower.IsChoosingBranch() ? 0 : (Player ? Player->SavingQueue.CountLevelUpsFor(&Tower) : 0);

    // The buttons' labels are printed into strings kept between frames: drawn every frame, they needn't allocate.
    TArray<FString>& Texts = TowerActionTexts;
    // Must stay ahead of every use of Texts: references to single slots are held further down, and
    // a later resize could leave them dangling.
    Texts.resize(ActionTextSlots);

    // Row 1: target, view, give.
    const float TargetWidth = 0.37f * Inner2;
    if (CanAim(Tower))
    {
        const FString& Mode = BwTargetingModeName(Tower.TargetingMode);
        const bool bOpen = bTargetingListOpen && TargetingListTower.Get() == &Tower;
        const bool bRefused = BwPermissions::CheckTowerAction(EBwTowerAction::SetTargeting, &Tower, Player).IsRefusal();
        const FString Key = BwKeyNameFor(FName("CycleTargeting"));
        BwPrintfInto(Texts[0], "Target: %s", *Mode);
        DrawDropDownButton(Texts[0], X1, Top, TargetWidth, H, EBwHudAction::TargetingList, 0, !bRefused, bOpen, Key);
        if (bOpen)
        {
            // Renews the list's lease for this frame. DrawTargetingList clears the flag when it
            // reads it, so once this button is no longer drawn, say because the window closed, the
            // list closes as well.
            bTargetingListAnchored = true;
            TargetingListAnchor = FBox2D(FVector2D(X1, Top), FVector2D(X1 + TargetWidth, Top + H));
        }
        else if (IsMouseOver(X1, Top, TargetWidth, H))
        {
            SetTooltip(Texts[0], BwTargetingModeAbout(Tower.TargetingMode) +
                                     FString::Printf("\nA click opens the list of modes; %s moves to the next.", *Key));
        }
    }
    else
    {
        DrawButton("No aim", X1, Top, TargetWidth, H, EBwHudAction::SetTargeting, 0, false, false);
    }
    // Holds indexes into PlayerArray rather than pointers, since the index is what the give action
    // carries as its argument. Stops at eight names, and stays empty for a tower that isn't the
    // player's or while watching, which removes the Give button and widens View.
    TArray<int32> Teammates;
    if (Tower.GetOwningPlayer() == Player && !GameState.bWatching)
    {
        for (int32 Index = 0; Index < static_cast<int32>(GameState.PlayerArray.size()) && Teammates.size() < 8; ++Index)
        {
            const ABwPlayerState* const Other = Cast<ABwPlayerState>(GameState.PlayerArray[Index].Get());
            if (Other && Other != Player)
            {
                Teammates.push_back(Index);
            }
        }
    }
    const bool bPicked = Controller.CardTower.Get() == &Tower;
    // The stats panel wins over a shown card, and a card over the graph setting. DrawChoicePopup
    // marks its selected row by the same order, so change both together or the button and the list
    // will name different views.
    const FString View = bShowStats ? "Stats" : (bPicked ? "Details" : (bGraphView ? "Graph" : "Details"));
    const float ViewX = X1 + TargetWidth + 6.0f * S;
    // With an Inner2 of 400 and S = 1 the target button takes 148. View then gets 400 - 148 - 6 =
    // 246 alone, or (400 - 148 - 12) / 2 = 120 when Give stands beside it.
    const float ViewWidth =
        Teammates.empty() ? Inner2 - TargetWidth - 6.0f * S : (Inner2 - TargetWidth - 12.0f * S) / 2.0f;
    // The two popups share one kind, one tower and one anchor, so at most one of them can be open:
    // kind 1 is the view list and kind 2 the teammates.
    const bool bViewOpen = ChoicePopupKind == 1 && ChoicePopupTower.Get() == &Tower;
    const FString FlipKey = BwKeyNameFor(FName("FlipGraph"));
    BwPrintfInto(Texts[1], "View: %s", *View);
    DrawDropDownButton(Texts[1], ViewX, Top, ViewWidth, H, EBwHudAction::ChoicePopupOne, 0, true, bViewOpen, FlipKey);
    if (bViewOpen)
    {
        bChoicePopupAnchored = true;
        ChoicePopupAnchor = FBox2D(FVector2D(ViewX, Top), FVector2D(ViewX + ViewWidth, Top + H));
    }
    else if (IsMouseOver(ViewX, Top, ViewWidth, H))
    {
        SetTooltip("View", FBwPlayerSettings::Get().bExtraInfo
                               ? FString::Printf("What a tower shows when you select it: its graph, its details (the "
                                                 "numbers and its card) or the stats panel. A click opens the list and "
                                                 "the choice is kept; %s flips between graph and numbers.",
                                                 *FlipKey)
                               : FString::Printf("What a tower shows when you select it: its graph or its numbers. A "
                                                 "click opens the list and the choice is kept; %s flips between them. "
                                                 "Tick Extra info for the card and the stats panel.",
                                                 *FlipKey));
    }
    if (!Teammates.empty())
    {
        const float GiveX = ViewX + ViewWidth + 6.0f * S;
        const bool bGiveOpen = ChoicePopupKind == 2 && ChoicePopupTower.Get() == &Tower;
        DrawDropDownButton("Give", GiveX, Top, ViewWidth, H, EBwHudAction::ChoicePopupTwo, 0, true, bGiveOpen,
                           FString());
        if (bGiveOpen)
        {
            bChoicePopupAnchored = true;
            ChoicePopupAnchor = FBox2D(FVector2D(GiveX, Top), FVector2D(GiveX + ViewWidth, Top + H));
            // Hands the indexes to DrawChoicePopup, which runs later and checks each of them again
            // before using it.
            GiveCandidates = Teammates;
        }
        else if (IsMouseOver(GiveX, Top, ViewWidth, H))
        {
            SetTooltip("Give", "Hand this tower to a teammate: pick who from the list.");
        }
    }

    // Row 2: upgrade (or the ways) and sell.
    const float Row2 = Top + Step;
    const float UpgradeWidth = 0.6f * Inner2;
    if (Tower.IsChoosingBranch() && Tower.HasNextLevel())
    {
        const int32 Ways = static_cast<int32>(Spec.Branches.size());
        // The ways share the upgrade button's width: 240 with three ways gives (240 - 12) / 3 = 76
        // each. The divisor is kept at 1 or more so that an empty list of ways doesn't divide by
        // zero; the loop then draws nothing.
        const float WayWidth = (UpgradeWidth - 6.0f * S * (Ways - 1)) / static_cast<float>(std::max(Ways, 1));
        const bool bRefused = BwPermissions::CheckTowerAction(EBwTowerAction::ChooseWay, &Tower, Player).IsRefusal();
        for (int32 Way = 0; Way < Ways; ++Way)
        {
            const int64 Cost = Tower.GetNextLevelCost(Way);
            // Without the modifier this stays a default value that nothing reads: the label tests
            // bModifier first and the cost card gets a null pointer.
            const FBwAffordableLevels Afford =
                bModifier ? Spec.GetAffordableLevels(Tower.Tier, Way, Gold, Rules) : FBwAffordableLevels();
            const bool bSaving = Controller.MustSaveForUpgrade(&Tower, Way);
            const FString& Name = Spec.Branches[Way].Name.ToString();
            // Ways beyond the eighth share the last slot rather than writing past the end.
            FString& Label = Texts[ActionWaySlot + std::min(Way, ActionTextSlots - ActionWaySlot - 1)];
            if (bSaving)
            {
                BwPrintfInto(Label, "Save %s: %s", *Name, *GoldText(Cost));
            }
            else if (bModifier && Afford.Levels >= 1)
            {
                BwPrintfInto(Label, "%s +%d: %s", *Name, Afford.Levels, *GoldText(Afford.Cost));
            }
            else
            {
                BwPrintfInto(Label, "%s: %s", *Name, *GoldText(Cost));
            }
            const TOptional<EBwTrait> Primary = Spec.GetBranchPrimaryTrait(Way);
            // Saving is a click that needs no gold yet, so the button stays live below the price;
            // otherwise the full cost must be at hand. A refusal beats both.
            const bool bEnabled = !bRefused && (bSaving || Gold >= Cost);
            const float WayX = X1 + Way * (WayWidth + 6.0f * S);
            DrawButton(Label, WayX, Row2, WayWidth, H, EBwHudAction::PickTowerWay, Way, bEnabled, false,
                       Primary ? BwTraitColour(*Primary) : AccentColor);
            if (IsMouseOver(WayX, Row2, WayWidth, H))
            {
                DrawUpgradeCostCard(GameState, Tower, Way, bModifier ? &Afford : nullptr, 0);
            }
        }
    }
    else if (Tower.HasNextLevel() &&
             BwPermissions::CheckTowerAction(EBwTowerAction::Upgrade, &Tower, Player).IsRefusal())
    {
        // Tested before any price is worked out: a player who may not upgrade this tower sees
        // whose it is instead of a cost.
        BwPrintfInto(Texts[2], "%s's to upgrade", *Tower.OwnerName);
        DrawButton(Texts[2], X1, Row2, UpgradeWidth, H, EBwHudAction::UpgradeSelected, 0, false, false);
    }
    else if (Tower.HasNextLevel())
    {
        const int64 Cost = Tower.GetNextLevelCost(-1);
        // A level gets its own label only while the list of upgrades reaches it. Three upgrades
        // cover levels up to 4: at tier 3 the next level is named by LevelLabel(4), at tier 4 the
        // test 4 < 5 holds and it reads "Level 5". The second test makes a tower with no upgrades
        // listed always use plain numbers.
        const bool bNumbered = static_cast<int32>(Spec.Upgrades.size()) + 1 < Tower.Tier + 1 ||
                               static_cast<int32>(Spec.Upgrades.size()) + 1 < 2;
        const FString LevelLabel =
            bNumbered ? FString::Printf("Level %d", Tower.Tier + 1) : "To " + Spec.LevelLabel(Tower.Tier + 1);
        // The label names the level the next click would save for. At tier 2 with two level-ups
        // queued, 3 and 4 are already waited for, so it shows level 5. Its price is
        // GetLevelCost(4), as that call takes the level being left, not the one reached.
        const int32 QueuedLevel = Tower.Tier + Queued + 1;
        const FString QueuedLabel = bNumbered ? FString::Printf("level %d", QueuedLevel) : Spec.LevelLabel(QueuedLevel);
        const int64 QueuedCost = Queued >= 1 ? Spec.GetLevelCost(Tower.Tier + Queued, Rules) : Cost;
        const FBwAffordableLevels Afford =
            bModifier ? Spec.GetAffordableLevels(Tower.Tier, -1, Gold, Rules) : FBwAffordableLevels();
        const bool bSaving = Controller.MustSaveForUpgrade(&Tower, -1);
        FString& Label = Texts[2];
        bool bEnabled = Gold >= Cost;
        // The order of these cases matters: saving comes before the modifier, so a tower that must
        // be saved for never shows a Max label. With the modifier held but not one level within
        // reach, the button is disabled and names the price of the first.
        if (bSaving)
        {
            BwPrintfInto(Label, "Save for %s: %s", *QueuedLabel, *GoldText(QueuedCost));
            bEnabled = true;
        }
        else if (bModifier && Afford.Levels >= 1)
        {
            BwPrintfInto(Label, "Max +%d to %s: %s", Afford.Levels, *Spec.LevelLabel(Tower.Tier + Afford.Levels),
                         *GoldText(Afford.Cost));
            bEnabled = true;
        }
        else if (bModifier)
        {
            BwPrintfInto(Label, "Max: needs %s", *GoldText(Cost));
            bEnabled = false;
        }
        else
        {
            BwPrintfInto(Label, "%s: %s", *LevelLabel, *GoldText(Cost));
        }
        DrawButton(Label, X1, Row2, UpgradeWidth, H, EBwHudAction::UpgradeSelected, 0, bEnabled, bEnabled && !bSaving,
                   {}, BwKeyNameFor(FName("Upgrade")));
        if (bShowUpgradePreview || IsMouseOver(X1, Row2, UpgradeWidth, H))
        {
            // The card gets the several-level total only when the button itself shows it; while
            // saving it gets the number of queued level-ups to go by.
            DrawUpgradeCostCard(GameState, Tower, -1, bModifier && !bSaving ? &Afford : nullptr, Queued);
        }
    }
    else
    {
        BwPrintfInto(Texts[2], "Can't upgrade yet");
        DrawButton(Texts[2], X1, Row2, UpgradeWidth, H, EBwHudAction::UpgradeSelected, 0, false, false);
    }
    const float SellX = X1 + UpgradeWidth + 6.0f * S;
    const float SellWidth = Inner2 - UpgradeWidth - 6.0f * S;
    if (BwPermissions::MaySell(&Tower, Player))
    {
        BwPrintfInto(Texts[3], "Sell +%s", *GoldText(Tower.GetSellValue()));
        DrawButton(Texts[3], SellX, Row2, SellWidth, H, EBwHudAction::SellSelected, 0, true, false, {},
                   BwKeyNameFor(FName("Sell")));
    }
    else
    {
        // No owning player but a name still kept means the owner isn't in the game at the moment,
        // and the label says so.
        const bool bAway = !Tower.GetOwningPlayer() && !Tower.OwnerName.IsEmpty();
        BwPrintfInto(Texts[3], "%s's%s", *Tower.OwnerName, bAway ? " (away)" : "");
        DrawButton(Texts[3], SellX, Row2, SellWidth, H, EBwHudAction::SellSelected, 0, false, false);
    }

    // Row 3: merge and move.
    const float Row3 = Row2 + Step;
    const float MoveWidth = 0.35f * Inner2;
    const float MergeWidth = Inner2 - MoveWidth - 6.0f * S;
    // The button has four faces: disabled without a beam, "Merge" before picking, "Cancel merge"
    // while picking with no partner, and "Merge all" once there is one. The beam is tested only
    // before picking, so a merge already started can still be cancelled.
    const bool bMergePick = Controller.MergeSourceTower.Get() == &Tower;
    FString& MergeLabel = Texts[4];
    BwPrintfInto(MergeLabel, "Merge");
    bool bMergeEnabled = true;
    bool bMergeKey = true;
    if (!bMergePick)
    {
        if (!Controller.IsTowerInBeam(&Tower))
        {
            BwPrintfInto(MergeLabel, "Merge: needs a beam");
            bMergeEnabled = false;
        }
    }
    else
    {
        const int32 Partners = static_cast<int32>(Controller.MergePartners.size());
        if (Partners >= 1)
        {
            // In list mode the partners don't include this tower, so it is counted on top: three
            // partners read "Merge all 4 now". Otherwise the number is that of the partners alone.
            // The key cap is hidden in this state.
            BwPrintfInto(MergeLabel, "Merge all %d now", Controller.bMergeList ? Partners + 1 : Partners);
            bMergeKey = false;
        }
        else
        {
            BwPrintfInto(MergeLabel, "Cancel merge");
        }
    }
    DrawButton(MergeLabel, X1, Row3, MergeWidth, H, EBwHudAction::MergeButton, 0, bMergeEnabled, bMergePick, MergeGreen,
               bMergeEnabled && bMergeKey ? BwKeyNameFor(FName("Merge")) : FString());
    const float MoveX = X1 + MergeWidth + 6.0f * S;
    // While this tower is being moved, the same button and action serve to cancel. That asks for
    // neither gold nor permission, so the player can't get stuck in the move.
    if (Controller.MovingTower.Get() == &Tower)
    {
        DrawButton(Controller.bTakingApart ? "Cancel" : "Cancel move", MoveX, Row3, MoveWidth, H,
                   EBwHudAction::MoveSelected, 0, true, true);
    }
    else
    {
        const int64 MoveCost = Tower.GetMoveCost();
        // Needs both the right to move the tower and its price in gold; either one missing greys
        // the button, while the cost stays readable.
        const bool bEnabled =
            !BwPermissions::CheckTowerAction(EBwTowerAction::Move, &Tower, Player).IsRefusal() && Gold >= MoveCost;
        BwPrintfInto(Texts[5], "Move: %s", *GoldText(MoveCost));
        DrawButton(Texts[5], MoveX, Row3, MoveWidth, H, EBwHudAction::MoveSelected, 0, bEnabled, false);
    }
}

// Draws the open list of modes, or closes it. The conditions are checked anew each frame, because
// the tower can vanish or change hands while the list is open.
void ABwHUD::DrawTargetingList(ABwPlayerController& Controller)
{
    using namespace BwHUDTowerActionsPrivate;
    const bool bAnchored = bTargetingListAnchored;
    // Read and cleared in one go, before any early return, so that an anchor from an earlier frame
    // can never keep the list open.
    bTargetingListAnchored = false;
    ABwTowerBase* const Tower = TargetingListTower.Get();
    // The order protects the later tests: the pointer first, then that a spec is there, and only
    // then what the spec says.
    const bool bMay =
        Tower && Tower->HasSpec() && CanAim(*Tower) &&
        !BwPermissions::CheckTowerAction(EBwTowerAction::SetTargeting, Tower, BwGetPlayerState(&Controller))
             .IsRefusal();
    if (!bTargetingListOpen || !bAnchored || !bMay)
    {
        bTargetingListOpen = false;
        // An empty rectangle stops a closed list from still being taken to cover its old place.
        TargetingListRect = FBox2D();
        return;
    }
    const float S = UIScale;
    const FBwTowerStats& Stats = Tower->GetStats();
    // How many targets one attack picks. Poison is looked at first, so a tower with both traits
    // goes by its shots. Anything else counts as 1, which leaves out the footer and the extra
    // tooltip line.
    const int32 Many = Tower->Spec.HasTrait(EBwTrait::Poison)
                           ? Stats.ShotCount
                           : (Tower->Spec.HasTrait(EBwTrait::Eat) ? Stats.EatCount : 1);
    const FString Foot = Tower->Spec.HasTrait(EBwTrait::Poison) ? FString::Printf("%d darts an attack", Many)
                                                                : FString::Printf("%d mouths at once", Many);
    // The footer's height is passed to PlaceList as Extra, so it is reserved before the rows are
    // sized and survives when rows are cut.
    const float Band = Many >= 2 ? ScaleWithText(22.0f, 0.9f) : 0.0f;
    const UEnum* const Modes = StaticEnum<EBwTargetingMode>();
    const int32 Count = BwTargetingModeCount();
    float Widest = static_cast<float>(TargetingListAnchor.Max.X - TargetingListAnchor.Min.X);
    for (int32 Index = 0; Index < Count; ++Index)
    {
        const EBwTargetingMode Value = static_cast<EBwTargetingMode>(Modes->GetValueByIndex(Index));
        // The list is at least as wide as its button and grows for the longest name. The 24 covers
        // the row's inset of 4 on both sides and 16 of space around the text.
        Widest = std::max(Widest, 24.0f * S + MeasureLabel(BwTargetingModeName(Value), 1.1f, 0));
    }
    float RowHeight = 0.0f;
    const FBox2D Rect = PlaceList(TargetingListAnchor, Count, Widest, Band, S, Canvas->ClipX, Canvas->ClipY, RowHeight);
    TargetingListRect = Rect;
    DrawListPanel(*this, Rect);
    const float X = static_cast<float>(Rect.Min.X);
    const float Y = static_cast<float>(Rect.Min.Y);
    const float W = static_cast<float>(Rect.Max.X - Rect.Min.X);
    const float H = static_cast<float>(Rect.Max.Y - Rect.Min.Y);
    for (int32 Index = 0; Index < Count; ++Index)
    {
        const float RowY = Y + 4.0f * S + Index * (RowHeight + 3.0f * S);
        if (!RowFits(RowY, RowHeight, Y + H - Band))
        {
            break;
        }
        // The button carries the mode's enum value, not its row number; the two may differ, and
        // the click has nothing else to tell the mode by.
        const int32 Mode = static_cast<int32>(Modes->GetValueByIndex(Index));
        const EBwTargetingMode Value = static_cast<EBwTargetingMode>(Mode);
        const FString& Name = BwTargetingModeName(Value);
        DrawButton(Name, X + 4.0f * S, RowY, W - 8.0f * S, RowHeight, EBwHudAction::SetTargeting, Mode, true,
                   Tower->TargetingMode == Value);
        if (IsMouseOver(X + 4.0f * S, RowY, W - 8.0f * S, RowHeight))
        {
            FString Body = BwTargetingModeAbout(Value);
            if (Many >= 2)
            {
                // With three shots this reads "3 darts an attack: this one first, then the next 2
                // it prefers."
                Body += FString::Printf("\n%s: this one first, then the next %d it prefers.", *Foot, Many - 1);
            }
            SetTooltip("Target: " + Name, Body);
        }
    }
    if (Many >= 2)
    {
        const float Size = FitTextSize(Foot, 0.9f, W - 16.0f * S);
        // Centres the footer in its band, which sits just above the bottom margin of 4.
        DrawLabel(Foot, X + 8.0f * S, Y + H - 4.0f * S - Band + (Band - LineHeight(Size)) / 2.0f, MutedTextColor, Size,
                  0, true);
    }
}

// Builds the entries first and draws afterwards, so that every reason not to show the list ends in
// the same place: no entries. It uses up its anchor as DrawTargetingList does.
void ABwHUD::DrawChoicePopup(ABwGameState& GameState, ABwPlayerController& Controller)
{
    using namespace BwHUDTowerActionsPrivate;
    const bool bAnchored = bChoicePopupAnchored;
    bChoicePopupAnchored = false;
    ABwTowerBase* const Tower = ChoicePopupTower.Get();
    // One entry of the list, built anew each frame.
    struct FBwPopupChoice
    {
        FString Label;
        EBwHudAction Action = EBwHudAction::Panel;
        int32 Arg = 0;
        bool bSelected = false;
        FString Tooltip;
    };
    TArray<FBwPopupChoice> Choices;
    if (ChoicePopupKind != 0 && bAnchored && Tower && Tower->HasSpec())
    {
        // 0 is the graph, 1 the details and 2 the stats. The same numbers go out as the argument
        // of SetTowerView, so they must match what that action expects.
        const int32 View = bShowStats ? 2 : (Controller.CardTower.Get() == Tower || !bGraphView ? 1 : 0);
        if (ChoicePopupKind == 1)
        {
            Choices.push_back({"Graph", EBwHudAction::SetTowerView, 0, View == 0,
                               "The tower's stat graph in its window, with what the next level changes."});
            if (FBwPlayerSettings::Get().bExtraInfo)
            {
                Choices.push_back({"Details", EBwHudAction::SetTowerView, 1, View == 1,
                                   "Its numbers in the window and its card beside it: every effect, its attack and "
                                   "what it has dealt."});
                Choices.push_back({"Stats", EBwHudAction::SetTowerView, 2, View == 2,
                                   FString::Printf("The stats panel (%s): each number of the tower, and your towers by "
                                                   "damage.",
                                                   *BwKeyNameFor(FName("Stats")))});
            }
            else
            {
                Choices.push_back({"Details", EBwHudAction::SetTowerView, 1, View == 1,
                                   "Its numbers in the window: every effect, its attack and what it has dealt. Tick "
                                   "Extra info for the card and the stats panel beside it."});
            }
        }
        else
        {
            for (const int32 Index : GiveCandidates)
            {
                // The players may have changed since the indexes were gathered, so each is tested
                // against the array as it is now, and an empty entry or the player themselves is
                // skipped.
                if (Index < 0 || Index >= static_cast<int32>(GameState.PlayerArray.size()))
                {
                    continue;
                }
                const APlayerState* const Other = GameState.PlayerArray[Index].Get();
                if (Other && Other != Controller.PlayerState.Get())
                {
                    Choices.push_back({Other->GetPlayerName(), EBwHudAction::GiveTower, Index, false,
                                       "Hand this tower to them: it becomes theirs."});
                }
            }
        }
    }
    // Reached when no popup is open, the button wasn't drawn, the tower is gone or no teammate is
    // left. Resetting the kind closes the popup for good, so it doesn't spring open when the
    // button returns. It also ensures that PlaceList gets at least one row.
    if (Choices.empty())
    {
        ChoicePopupKind = 0;
        ChoicePopupRect = FBox2D();
        return;
    }
    const float S = UIScale;
    float Widest = static_cast<float>(ChoicePopupAnchor.Max.X - ChoicePopupAnchor.Min.X);
    for (const FBwPopupChoice& Choice : Choices)
    {
        Widest = std::max(Widest, 24.0f * S + MeasureLabel(Choice.Label, 1.1f, 0));
    }
    float RowHeight = 0.0f;
    const FBox2D Rect = PlaceList(ChoicePopupAnchor, static_cast<int32>(Choices.size()), Widest, 0.0f, S, Canvas->ClipX,
                                  Canvas->ClipY, RowHeight);
    ChoicePopupRect = Rect;
    DrawListPanel(*this, Rect);
    const float X = static_cast<float>(Rect.Min.X);
    const float Y = static_cast<float>(Rect.Min.Y);
    const float W = static_cast<float>(Rect.Max.X - Rect.Min.X);
    const float H = static_cast<float>(Rect.Max.Y - Rect.Min.Y);
    for (int32 Index = 0; Index < static_cast<int32>(Choices.size()); ++Index)
    {
        const FBwPopupChoice& Choice = Choices[Index];
        // Rows start 4 below the top edge and repeat every row height plus 3: at S = 1 and a
        // height of 30 the third row begins at 4 + 2 * 33 = 70.
        const float RowY = Y + 4.0f * S + Index * (RowHeight + 3.0f * S);
        if (!RowFits(RowY, RowHeight, Y + H))
        {
            break;
        }
        // Each entry brings its own action and argument, so one loop serves both lists: a view
        // number for the view, an index into PlayerArray for a teammate.
        DrawButton(Choice.Label, X + 4.0f * S, RowY, W - 8.0f * S, RowHeight, Choice.Action, Choice.Arg, true,
                   Choice.bSelected);
        if (IsMouseOver(X + 4.0f * S, RowY, W - 8.0f * S, RowHeight))
        {
            SetTooltip(Choice.Label, Choice.Tooltip);
        }
    }
}
