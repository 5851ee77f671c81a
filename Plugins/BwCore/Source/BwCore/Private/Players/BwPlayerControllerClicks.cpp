// The controller's mouse buttons and Escape: who gets a press first, how a held press becomes a drag of the view,
// a box or a row, how a box ends, the tower picker, the right button's cancels, and the message line.

#include "Players/BwPlayerController.h"

#include "BwLog.h"
#include "Engine/HitResult.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Hash/Crc.h"
#include "Players/BwGameState.h"
#include "Players/BwMatchHud.h"
#include "Players/BwMatchScreens.h"
#include "Players/BwPlayerState.h"
#include "Players/BwQuickChat.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "UObject/ObjectGlobals.h"
#include "WorldActors/Audio/BwAudioSubsystem.h"
#include "WorldActors/BwBuildGhost.h"
#include "WorldActors/BwCameraPawn.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwFoliage.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>
#include <cmath>

namespace BwPlayerControllerClicksPrivate
{
// A press that moves further than this (squared pixels) is a drag.
constexpr double DragStartSquared = 64.0;
} // namespace BwPlayerControllerClicksPrivate

void ABwPlayerController::ShowMessage(const FString& Text)
{
    UE_LOG(LogBwCore, Log, "Message: %s", *Text);
    Message = Text;
    const UWorld* const World = GetWorld();
    // The stamp is in game time, which stands still while the game is paused; without a world it
    // is 0.
    MessageTime = World ? static_cast<float>(World->GetTimeSeconds()) : 0.0f;
}

void ABwPlayerController::PlayInterfaceSound(const FName Sound) const
{
    if (UBwAudioSubsystem* const Audio = UBwAudioSubsystem::Get(this))
    {
        Audio->PlaySound(Sound, {}, FBwTowerVolume());
    }
}

// The pointer reads for clicks, drags and boxes go through here, so a forced point steers them all
// in place of the real mouse.
bool ABwPlayerController::GetPointerPosition(FVector2D& OutPosition) const
{
    if (ForcedCursorScreenPoint)
    {
        OutPosition = *ForcedCursorScreenPoint;
        return true;
    }
    return GetMousePosition(OutPosition);
}

// Meets the cursor's ray with a flat plane at the pawn's height, not with the terrain, so the
// result doesn't jump as the pointer crosses towers or slopes.
bool ABwPlayerController::GetCursorGroundPoint(FVector& OutPoint) const
{
    const APawn* const ControlledPawn = GetPawn();
    FVector2D Mouse;
    if (!ControlledPawn || !GetPointerPosition(Mouse))
    {
        return false;
    }
    FVector Origin;
    FVector Direction;
    // A ray almost level with the plane would make the division below blow up, so it counts as no
    // ground.
    if (!DeprojectScreenPositionToWorld(static_cast<float>(Mouse.X), static_cast<float>(Mouse.Y), Origin, Direction) ||
        std::fabs(Direction.Z) <= 1e-8)
    {
        return false;
    }
    // With the ray starting at height 1000, the pawn at 0 and a downward slope of -0.5, Along is
    // 2000. A ray pointing up at 0.5 gives -2000, a point behind the camera, and is refused below.
    const double Along = (ControlledPawn->GetActorLocation().Z - Origin.Z) / Direction.Z;
    if (Along <= 0.0)
    {
        return false;
    }
    OutPoint = Origin + Direction * Along;
    return true;
}

bool ABwPlayerController::GetCursorHitPoint(FVector& OutPoint) const
{
    FHitResult Hit;
    // A simple collision trace against one object type, so unlike GetCursorGroundPoint this gives
    // the height of the surface that was hit.
    if (!GetHitResultUnderCursorForObjects({ObjectTypeQuery1}, false, Hit))
    {
        return false;
    }
    OutPoint = Hit.Location;
    return true;
}

ABwEnemy* ABwPlayerController::FindEnemyNearCursor(float& OutDistance, const float MaxPixels) const
{
    // OutDistance starts as the limit and shrinks with each nearer enemy. It stays at MaxPixels
    // when none is found, so callers must look at the returned pointer first.
    OutDistance = MaxPixels;
    FVector2D Mouse;
    const UWorld* const World = GetWorld();
    if (!World || !GetPointerPosition(Mouse))
    {
        return nullptr;
    }
    ABwEnemy* Best = nullptr;
    for (TActorIterator<ABwEnemy> It(World); It; ++It)
    {
        ABwEnemy* const Enemy = *It;
        if (!Enemy->IsAliveForShow() || Enemy->IsActorBeingDestroyed())
        {
            continue;
        }
        FVector2D Screen;
        // Distance is measured to the middle of the body, not the feet, so pointing at what is
        // seen of a tall enemy finds it.
        const FVector Aim = Enemy->GetActorLocation() + FVector(0.0, 0.0, Enemy->BodyCentreHeight);
        if (!ProjectWorldLocationToScreen(Aim, Screen))
        {
            continue;
        }
        const float Distance = static_cast<float>((Screen - Mouse).Size());
        if (Distance < OutDistance)
        {
            OutDistance = Distance;
            Best = Enemy;
        }
    }
    return Best;
}

// Offers the press to one taker after another, and each that uses it returns. What is left becomes
// a held press, and whether that is a click or a drag is settled later by UpdateDrag and
// OnClickCompleted.
void ABwPlayerController::OnClickStarted()
{
    // The settings panel over the match has the mouse, the HUD beneath it too.
    if (const FBwMatchScreenHooks& Screens = BwMatchScreenHooks();
        Screens.IsSettingsOpen && Screens.IsSettingsOpen(*this))
    {
        return;
    }
    if (bQuickChatOpen)
    {
        // A click over a phrase says it; over none it closes the wheel.
        bQuickChatOpen = GetQuickChatChoice() != BwNoQuickChatPhrase;
        SendQuickChatChoice();
        return;
    }
    FVector2D Mouse;
    const bool bMouse = GetPointerPosition(Mouse);
    if (IBwMatchHud* const Hud = BwMatchHudOf(*this); Hud && bMouse && Hud->HandleClick(Mouse))
    {
        return;
    }
    // Tested after the HUD, so windows still take clicks during a mode while the world beneath
    // gets none.
    if (IsInMode())
    {
        return;
    }
    // While marking, Alt doesn't open the wheel, so the click can still reach the enemy.
    if (IsAltHeld() && !bFocusMarkMode)
    {
        OpenQuickChat();
        return;
    }
    if (bFocusMarkMode)
    {
        float Distance = 0.0f;
        // With no enemy within 70 pixels the mode stays on and the press goes on as an ordinary
        // one, which lets the player pan the view while looking for a target.
        if (ABwEnemy* const Enemy = FindEnemyNearCursor(Distance, 70.0f))
        {
            ServerMarkEnemy(Enemy);
            bFocusMarkMode = false;
            return;
        }
    }
    if (bExtractPickMode)
    {
        if (ABwTowerBase* const Tower = HoveredTower.Get())
        {
            StartExtract(Tower, bMouse ? Mouse : FVector2D::ZeroVector);
            return;
        }
    }
    FVector Ground;
    if (bMouse && GetCursorGroundPoint(Ground))
    {
        // Both points are kept from the moment of the press: the screen point to measure the drag
        // and anchor a box, the ground point to pan against.
        PressScreenPos = Mouse;
        PressGroundPoint = Ground;
        bWorldPressHeld = true;
        bDraggingView = false;
        bDraggingRow = false;
        // A row may start from a spot that can't take a tower: its spots are checked one by one as it is dragged.
        bRowMayStart = BuildTowerIndex != -1 && bCursorOnMap && CursorGroundPoint && !HoveredTower.IsValid() &&
                       !HoveredFoliage.IsValid();
        if (bRowMayStart)
        {
            // Taken at the press and not when the drag is recognised, so the row begins where the
            // button went down and not some pixels further on.
            RowStart = *CursorGroundPoint;
        }
    }
    else
    {
        bWorldPressHeld = false;
        bDraggingView = false;
        bDraggingRow = false;
        bRowMayStart = false;
    }
    // A box needs an empty hand and a row needs a tower in it, so the two are never armed
    // together. With neither armed, a drag pans the view.
    bBoxSelectArmed = bWorldPressHeld && BuildTowerIndex == -1 && !MovingTower.IsValid() &&
                      (IsControlHeld() || IsModifierHeld() || MergeSourceTower.IsValid() || HoveredTower.IsValid());
    bBoxSelecting = false;
    // The release acts only on a held press, so a click with no ground under it has to be handled
    // now or it would be lost.
    if (!bWorldPressHeld)
    {
        HandleWorldClick();
    }
}

void ABwPlayerController::OnClickCompleted()
{
    if (bQuickChatOpen && bQuickChatFromPress)
    {
        // Released over no phrase, the wheel stays open for a click.
        bQuickChatFromPress = false;
        SendQuickChatChoice();
        return;
    }
    if (bDraggingRow)
    {
        FVector2D Mouse;
        const IBwMatchHud* const Hud = BwMatchHudOf(*this);
        // Dragging the row onto a HUD window is a way to call it off, so a release there builds
        // nothing.
        if ((Hud && GetPointerPosition(Mouse) && Hud->IsPointOverWindow(Mouse)) || IsInMode())
        {
            PutAwayRow();
            ShowMessage("Row put away.");
        }
        else
        {
            RequestRowBuild();
        }
        bWorldPressHeld = false;
        bDraggingView = false;
        return;
    }
    // The press never became a drag, so it is a click after all. The flags are cleared before
    // HandleWorldClick, so that it runs with no press pending.
    if (bWorldPressHeld && !bDraggingView && !bBoxSelecting)
    {
        bWorldPressHeld = false;
        bDraggingView = false;
        bRowMayStart = false;
        bBoxSelectArmed = false;
        if (!IsInMode())
        {
            HandleWorldClick();
        }
        return;
    }
    bWorldPressHeld = false;
    bDraggingView = false;
    bRowMayStart = false;
    if (bBoxSelecting)
    {
        FinishBoxSelect();
    }
    bBoxSelectArmed = false;
}

// Follows a held press: picks what kind of drag it is once the pointer has moved far enough, then
// feeds the box or pans the view. The row itself is drawn by UpdateRowPreview.
void ABwPlayerController::UpdateDrag()
{
    ABwCameraPawn* const Camera = Cast<ABwCameraPawn>(GetPawn());
    if (!bWorldPressHeld)
    {
        if (Camera)
        {
            Camera->SetDirectPan(false);
        }
        return;
    }
    FVector2D Mouse;
    if (!GetPointerPosition(Mouse))
    {
        return;
    }
    // The limit is 8 pixels, compared squared: a move of (6, 5) gives 61 and is still a click, (6,
    // 6) gives 72 and is a drag. Once one of the three flags is set the kind no longer changes,
    // even if the pointer comes back.
    if (!bDraggingView && !bDraggingRow && !bBoxSelecting &&
        (Mouse - PressScreenPos).SizeSquared() > BwPlayerControllerClicksPrivate::DragStartSquared)
    {
        if (bRowMayStart)
        {
            bDraggingRow = true;
            RowEnd = RowStart;
            // Forgetting the old hash makes UpdateRowPreview plan afresh for this drag.
            RowHash = 0;
            UE_LOG(LogBwCore, Log, "Dragging a row from (%.0f, %.0f).", RowStart.X, RowStart.Y);
            StopFollowing();
        }
        else if (bBoxSelectArmed)
        {
            bBoxSelecting = true;
            BoxKind = EBwBoxKind::Select;
        }
        else
        {
            bDraggingView = true;
            StopFollowing();
        }
    }
    // Not an else of the block above, so the box has its corner and contents in the same frame it
    // starts.
    if (bBoxSelecting)
    {
        UpdateBoxSelection(Mouse);
    }
    // The camera's lag is off while a drag pans the view (from its first frame), so the ground stays under the
    // pointer.
    if (Camera)
    {
        Camera->SetDirectPan(bDraggingView);
    }
    FVector Ground;
    if (bDraggingView && GetCursorGroundPoint(Ground))
    {
        // Moves the camera by the gap between the pressed ground and the ground now under the
        // pointer. Pressed at X 500 with the pointer now over 530, the offset is -30, which puts
        // 500 under it again. PressGroundPoint therefore stays fixed for the whole drag.
        const FVector2D Offset(PressGroundPoint.X - Ground.X, PressGroundPoint.Y - Ground.Y);
        if (Camera)
        {
            Camera->MoveBy(Offset);
        }
        else if (APawn* const ControlledPawn = GetPawn())
        {
            ControlledPawn->SetActorLocation(ControlledPawn->GetActorLocation() + FVector(Offset.X, Offset.Y, 0.0));
        }
    }
}

// Rebuilds the box's contents from nothing on each update, so towers that appear, go or leave the
// box are followed while it is dragged.
void ABwPlayerController::UpdateBoxSelection(const FVector2D& Mouse)
{
    BoxCorner = Mouse;
    // Read again each time, so pressing or letting go of the modifier mid-drag changes the box's
    // kind. A merge under way outranks the modifier.
    BoxKind =
        MergeSourceTower.IsValid() ? EBwBoxKind::Merge : (IsModifierHeld() ? EBwBoxKind::Pick : EBwBoxKind::Select);
    BoxCandidates.clear();
    TArray<FBwBoxCandidate> Candidates;
    int32 BaseId = -1;
    TArray<int32> AlreadyIds;
    for (ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(this))
    {
        FVector2D Screen;
        if (!Tower->HasSpec() || !ProjectWorldLocationToScreen(Tower->GetActorLocation(), Screen))
        {
            continue;
        }
        // The id is the tower's index in BoxCandidates, which is how TowersInBoxResult finds it
        // again. Both lists must grow together, and a skipped tower must leave before this point:
        // the first one kept is 0, the next 1, with no gaps.
        const int32 Id = static_cast<int32>(BoxCandidates.size());
        BoxCandidates.emplace_back(Tower);
        Candidates.push_back({Id, Screen.X, Screen.Y, IsTowerMineToUse(Tower)});
        // The merge's base and its present partners are passed on apart from the rest, so the
        // selection can tell them from towers new to the merge.
        if (Tower == MergeSourceTower.Get())
        {
            BaseId = Id;
        }
        else if (std::any_of(MergePartners.begin(), MergePartners.end(),
                             [Tower](const TWeakObjectPtr<ABwTowerBase>& Partner) { return Partner.Get() == Tower; }))
        {
            AlreadyIds.push_back(Id);
        }
    }
    BoxResult = BwBoxSelect(Candidates, PressScreenPos, BoxCorner, BoxKind, BaseId, AlreadyIds);
}

bool ABwPlayerController::GetBoxSelectCorners(FVector2D& OutStart, FVector2D& OutCorner) const
{
    if (!bBoxSelecting)
    {
        return false;
    }
    OutStart = PressScreenPos;
    OutCorner = BoxCorner;
    return true;
}

FString ABwPlayerController::GetBoxSelectText() const
{
    return BwBoxSelectCountText(BoxResult, BoxKind);
}

// Turns the ids of the last update back into towers. The pointers are weak, so a tower destroyed
// since then drops out and the list may be shorter than NewIds.
TArray<ABwTowerBase*> ABwPlayerController::TowersInBoxResult() const
{
    TArray<ABwTowerBase*> Towers;
    for (const int32 Id : BoxResult.NewIds)
    {
        if (Id >= 0 && Id < static_cast<int32>(BoxCandidates.size()))
        {
            if (ABwTowerBase* const Tower = BoxCandidates[Id].Get())
            {
                Towers.push_back(Tower);
            }
        }
    }
    return Towers;
}

void ABwPlayerController::FinishBoxSelect()
{
    // Both copies are needed before the reset below: the towers are looked up through BoxResult
    // and BoxCandidates, and an empty box still needs the result to explain itself.
    const FBwBoxSelection Result = BoxResult;
    const TArray<ABwTowerBase*> Towers = TowersInBoxResult();
    bBoxSelecting = false;
    BoxResult = FBwBoxSelection();
    BoxCandidates.clear();
    if (Towers.empty())
    {
        const FString Why = BwCheckBoxMerge(Result, BoxKind);
        ShowMessage(!Why.IsEmpty() ? Why : FString("No towers in the box."));
        return;
    }
    switch (BoxKind)
    {
    case EBwBoxKind::Merge:
        // The kind dates from the last update, and the source tower may have gone since. The box
        // then falls back to a plain selection.
        if (MergeSourceTower.IsValid())
        {
            for (ABwTowerBase* const Tower : Towers)
            {
                MergePartners.emplace_back(Tower);
            }
            bMergeList = true;
            // The partner list has just changed, so a preview made for the old one no longer fits.
            ForgetMergePreview();
            // The total counts partners without the base: two new towers joining three partners
            // reads "Added 2 to the merge (5 in all)".
            ShowMessage(FString::Printf("Added %d to the merge (%d in all): Merge now, or click one to remove it.",
                                        static_cast<int32>(Towers.size()), static_cast<int32>(MergePartners.size())));
            return;
        }
        SelectTowers(Towers, false);
        return;
    case EBwBoxKind::Select:
        SelectTowers(Towers, false);
        return;
    case EBwBoxKind::Pick:
    {
        FVector2D Mouse;
        // Several towers leave the choice to the player. A single one, or a lost pointer with
        // nowhere to open the picker, takes the first tower at once.
        if (Towers.size() > 1 && GetPointerPosition(Mouse))
        {
            OpenTowerPicker(Towers, Mouse);
            return;
        }
        CancelBuild();
        PickedFoliage.Reset();
        LastClickedTower.Reset();
        MultiSelection.clear();
        SelectedTower = Towers.front();
        return;
    }
    }
}

void ABwPlayerController::CancelBoxSelect()
{
    bBoxSelectArmed = false;
    bBoxSelecting = false;
    // Letting go of the press here means the button's later release is neither a world click nor
    // the end of a box.
    bWorldPressHeld = false;
    BoxResult = FBwBoxSelection();
    BoxCandidates.clear();
}

void ABwPlayerController::SelectTowers(const TArray<ABwTowerBase*>& Towers, const bool bAdd)
{
    if (Towers.empty())
    {
        return;
    }
    TArray<TWeakObjectPtr<ABwTowerBase>> Selection;
    if (bAdd)
    {
        Selection = MultiSelection;
        // A single selection lives in SelectedTower alone, so it has to be carried into the list
        // or adding to it would drop it.
        if (Selection.empty() && SelectedTower.IsValid())
        {
            Selection.push_back(SelectedTower);
        }
    }
    for (ABwTowerBase* const Tower : Towers)
    {
        // Keeps each tower once: adding A and B to a selection of A gives A and B.
        const bool bListed =
            std::any_of(Selection.begin(), Selection.end(),
                        [Tower](const TWeakObjectPtr<ABwTowerBase>& Entry) { return Entry.Get() == Tower; });
        if (!bListed)
        {
            Selection.emplace_back(Tower);
        }
    }
    PickedFoliage.Reset();
    LastClickedTower.Reset();
    SelectedTower = Selection.front();
    // MultiSelection is only filled for two towers or more; one tower is held by SelectedTower and
    // the list stays empty.
    if (Selection.size() == 1)
    {
        MultiSelection.clear();
        return;
    }
    MultiSelection = Selection;
    ShowMessage(FString::Printf("Selected %d towers: upgrade, sell or merge them from the panel (M merges).",
                                static_cast<int32>(Selection.size())));
}

void ABwPlayerController::OpenTowerPicker(const TArray<ABwTowerBase*>& Towers, const FVector2D& At)
{
    // The picker is open exactly while this list has entries, so an empty Towers array closes it.
    TowerPicker.assign(Towers.begin(), Towers.end());
    TowerPickerAt = At;
    if (!Towers.empty())
    {
        UE_LOG(LogBwCore, Log, "Tower picker: %d towers to choose from.", static_cast<int32>(Towers.size()));
    }
}

void ABwPlayerController::PickFromTowerPicker(const int32 Index)
{
    // Looked up before the list is cleared. A bad index or a tower that has gone closes the picker
    // and leaves the selection as it was.
    ABwTowerBase* const Tower =
        Index >= 0 && Index < static_cast<int32>(TowerPicker.size()) ? TowerPicker[Index].Get() : nullptr;
    TowerPicker.clear();
    if (!Tower)
    {
        return;
    }
    CancelBuild();
    ClearMergeState();
    PickedFoliage.Reset();
    LastClickedTower.Reset();
    LastCycledTower.Reset();
    MultiSelection.clear();
    SelectedTower = Tower;
}

void ABwPlayerController::PickAllMineFromTowerPicker(const bool bAdd)
{
    TArray<ABwTowerBase*> Mine;
    for (const TWeakObjectPtr<ABwTowerBase>& Entry : TowerPicker)
    {
        const ABwTowerBase* const Tower = Entry.Get();
        // Towers the player may not use are left out, and if none remain the picker closes with
        // the selection untouched.
        if (IsTowerMineToUse(Tower))
        {
            Mine.push_back(Entry.Get());
        }
    }
    TowerPicker.clear();
    if (Mine.empty())
    {
        return;
    }
    CancelBuild();
    LastCycledTower.Reset();
    SelectTowers(Mine, bAdd);
}

void ABwPlayerController::CloseTowerPicker()
{
    TowerPicker.clear();
}

int32 ABwPlayerController::CountPickerTowersOfMine() const
{
    return static_cast<int32>(std::count_if(TowerPicker.begin(), TowerPicker.end(),
                                            [this](const TWeakObjectPtr<ABwTowerBase>& Entry)
                                            { return IsTowerMineToUse(Entry.Get()); }));
}

// Puts away at most one thing and returns true if it did, which tells the right button and Escape
// that the press is spent.
bool ABwPlayerController::PutAwayPickers()
{
    if (!TowerPicker.empty())
    {
        CloseTowerPicker();
        return true;
    }
    if (IsExtractPickerOpen())
    {
        ClearInspected();
        return true;
    }
    if (bBoxSelecting)
    {
        CancelBoxSelect();
        return true;
    }
    return false;
}

// Undoes before it inspects: whatever is open or in hand is put down first, one thing per press,
// and a card opens only when there was nothing to cancel.
void ABwPlayerController::OnSecondaryClickStarted()
{
    if (IsInMode())
    {
        return;
    }
    if (bQuickChatOpen)
    {
        bQuickChatOpen = false;
        return;
    }
    if (bDraggingRow)
    {
        PutAwayRow();
        return;
    }
    if (PutAwayPickers())
    {
        return;
    }
    const bool bAlt = IsAltHeld();
    // With Alt held the modes stay on, so the player can draw or ping without leaving them.
    if ((bFocusMarkMode || bExtractPickMode) && !bAlt)
    {
        bFocusMarkMode = false;
        bExtractPickMode = false;
        return;
    }
    // Alt and the right button draw on the ground; let go at once, it pings.
    if (bAlt && BeginStroke())
    {
        return;
    }
    FVector2D Mouse;
    if (IBwMatchHud* const Hud = BwMatchHudOf(*this);
        Hud && GetPointerPosition(Mouse) && (Hud->BeginWindowDrag(Mouse) || Hud->HandleSecondaryClick(Mouse)))
    {
        return;
    }
    if (MergeSourceTower.IsValid())
    {
        CancelMergeSetup();
        return;
    }
    if (BuildTowerIndex != -1)
    {
        CancelBuild();
        return;
    }
    if (MovingTower.IsValid())
    {
        KeepTowerAsItIs();
        return;
    }
    // Runs even when nothing is under the cursor, so a right click on bare ground closes the card
    // that was open.
    ResetPickState();
    if (ABwTowerBase* const Tower = HoveredTower.Get())
    {
        CardTower = Tower;
        return;
    }
    float Distance = 0.0f;
    ABwEnemy* const Enemy = FindEnemyNearCursor(Distance, 40.0f);
    float SummonDistance = 0.0f;
    ABwTowerBase* SummonTower = nullptr;
    int32 SummonId = 0;
    // The nearer of the two gets the card, and a tie goes to the enemy: a summon at 12 pixels
    // beats an enemy at 20 but not one at 12.
    if (FindSummonNearCursor(SummonDistance, 40.0f, SummonTower, SummonId) && (!Enemy || SummonDistance < Distance))
    {
        PickSummon(SummonTower, SummonId);
    }
    else if (Enemy)
    {
        InspectedEnemy = Enemy;
    }
}

// Ends both a window drag and a stroke without asking which of them the press began.
void ABwPlayerController::OnSecondaryClickCompleted()
{
    if (IBwMatchHud* const Hud = BwMatchHudOf(*this))
    {
        Hud->EndWindowDrag();
    }
    EndStroke();
}

// Peels off one layer per press, from the top window down to the selection. The order decides what
// goes first, and the options open only when nothing else was left to close.
void ABwPlayerController::OnEscape()
{
    if (IBwMatchHud* const Hud = BwMatchHudOf(*this); Hud && Hud->CloseTopWindow())
    {
        return;
    }
    if (bQuickChatOpen)
    {
        bQuickChatOpen = false;
        return;
    }
    if (bDraggingRow)
    {
        PutAwayRow();
        return;
    }
    if (bFocusMarkMode)
    {
        bFocusMarkMode = false;
        return;
    }
    if (bExtractPickMode)
    {
        bExtractPickMode = false;
        return;
    }
    if (PutAwayPickers())
    {
        return;
    }
    if (bSellConfirmOpen)
    {
        CloseSellConfirm();
        return;
    }
    if (bQuitConfirmOpen)
    {
        bQuitConfirmOpen = false;
        return;
    }
    if (bShowControls)
    {
        bShowControls = false;
        return;
    }
    if (bOptionsOpen)
    {
        bOptionsOpen = false;
        return;
    }
    if (MergeSourceTower.IsValid())
    {
        CancelMergeSetup();
    }
    else if (IsCardShown())
    {
        ResetPickState();
    }
    else if (MovingTower.IsValid())
    {
        KeepTowerAsItIs();
    }
    else if (BuildTowerIndex != -1)
    {
        CancelBuild();
    }
    else if (SelectedTower.IsValid() || MultiSelection.size() > 1)
    {
        CancelMergeSetup();
        SelectedTower.Reset();
        MultiSelection.clear();
    }
    else if (PickedFoliage.IsValid())
    {
        PickedFoliage.Reset();
    }
    else
    {
        bOptionsOpen = true;
    }
}

void ABwPlayerController::CloseSellConfirm()
{
    bSellConfirmOpen = false;
    // The towers go with the flag, so the next confirmation doesn't start with those of this one.
    TowersToSell.clear();
}

// While a row is dragged, works out its spots and shows a ghost on each. The plan left in RowPlan
// and RowWallOff is what RequestRowBuild sends on release, so it must match what is on screen.
void ABwPlayerController::UpdateRowPreview()
{
    if (!bDraggingRow)
    {
        // The ghosts are hidden and not destroyed, so the next row can use them again.
        for (ABwBuildGhost* const RowGhost : DragGhosts)
        {
            if (RowGhost)
            {
                RowGhost->SetActorHiddenInGame(true);
            }
        }
        return;
    }
    const ABwGameState* const State = BwGetGameState(GetWorld());
    UBwPlacementSubsystem* const Placement = GetWorld() ? GetWorld()->GetSubsystem<UBwPlacementSubsystem>() : nullptr;
    const bool bDefinition = State && State->Rules && BuildTowerIndex >= 0 &&
                             BuildTowerIndex < static_cast<int32>(State->Rules->Towers.size()) &&
                             State->Rules->Towers[BuildTowerIndex];
    // The hand can empty or a mode can begin in the middle of a drag, and the row then ends
    // without building. Combo parts stand in for a definition.
    if (BuildTowerIndex == -1 || IsInMode() || !Placement || (!bDefinition && BuildComboParts.empty()))
    {
        PutAwayRow();
        return;
    }
    const FBwTowerSpec Spec = GetSpecInHand();
    // With the cursor off the ground the row keeps its last end point instead of collapsing.
    if (CursorGroundPoint)
    {
        RowEnd = *CursorGroundPoint;
    }
    if (Ghost)
    {
        Ghost->SetActorHiddenInGame(true);
    }
    const UWorld* const World = GetWorld();
    uint32 Hash = FCrc::MemCrc32(&RowEnd, sizeof(RowEnd));
    Hash = FCrc::MemCrc32(&RowStart, sizeof(RowStart), Hash);
    // Whatever changes the plan goes into the hash. Index 2, level 3, branch 1 and no parts give 1
    // + 8192 + 48 = 8241. The last entry counts eighths of a second (10.30 s gives 82, 10.40 s
    // gives 83), so changes the other inputs don't show are picked up within that time.
    const int64 Inputs[] = {(BuildComboParts.empty() ? 0 : 1) + BuildBranch + BuildTowerIndex * 4096 + BuildLevel * 16,
                            GetSpendableGold(), static_cast<int64>(UBwTowerRegistry::GetTowers(this).size()),
                            static_cast<int64>(std::floor((World ? World->GetRealTimeSeconds() : 0.0) * 8.0))};
    Hash = FCrc::MemCrc32(Inputs, sizeof(Inputs), Hash);
    // The placement checks run for each spot, so they are repeated only when an input has changed
    // or there is no plan yet.
    if (Hash != RowHash || RowPlan.Spots.empty())
    {
        RowHash = Hash;
        const double Spacing = BwRowSpacing(Spec.FootprintRadius);
        TArray<FBwPlacementCheck> Checks;
        for (const FVector& Spot : BwRowSpots(RowStart, RowEnd, Spacing, BwMostRowSpots))
        {
            FBwPlacementCheck Check = Placement->CheckPlacement(State->Rules, Spec, Spot, nullptr);
            // Only a spot that is otherwise fine is tested against the beam, so an earlier refusal
            // keeps its own reason.
            if (!BuildComboParts.empty() && Check.Result == EBwPlacement::Ok &&
                !Placement->IsSpotInBeaconBeam(State->Rules, Spec, Check.Location))
            {
                Check.Result = EBwPlacement::NotInBeam;
            }
            if (Check.Result == EBwPlacement::OffMap)
            {
                Check.Location = Spot;
            }
            Checks.push_back(Check);
        }
        RowPlan = BwPlanAffordableRow(Checks, GetBuildPrice(), GetSpendableGold());
        // The free spots are tested together, because a row can close a path that no single tower
        // of it would.
        RowWallOff = Placement->CheckWallOff(Spec, BwFreeRowSpots(RowPlan), nullptr);
    }
    UWorld* const SpawnWorld = GetWorld();
    // The pool only grows. A failed spawn still adds an entry, which lets the loop end and is
    // skipped below.
    while (SpawnWorld && DragGhosts.size() < RowPlan.Spots.size())
    {
        DragGhosts.push_back(SpawnWorld->SpawnActor<ABwBuildGhost>());
    }
    const bool bSavingFirst = IsSavingForHand();
    for (int32 Index = 0; Index < static_cast<int32>(DragGhosts.size()); ++Index)
    {
        ABwBuildGhost* const RowGhost = DragGhosts[Index].Get();
        if (!RowGhost)
        {
            continue;
        }
        // Ghosts beyond the plan are left from a longer row: when it shrinks from six spots to
        // four, numbers 4 and 5 are hidden.
        if (Index >= static_cast<int32>(RowPlan.Spots.size()) || RowPlan.Spots[Index].Result == EBwPlacement::OffMap)
        {
            RowGhost->SetActorHiddenInGame(true);
            continue;
        }
        const FBwRowSpot& Spot = RowPlan.Spots[Index];
        const bool bBuild = Spot.State == FBwRowSpot::Build;
        // The first flag needs a spot that will be built, reaches the path and isn't held back by
        // saving. The second is set when the whole row cuts off more than was cut off before it.
        RowGhost->ShowTower(Spec, Spot.Location, bBuild && Spot.bReachesPath && !bSavingFirst,
                            bBuild && RowWallOff.CutOffBefore < RowWallOff.CutOffAfter);
    }
}

void ABwPlayerController::PutAwayRow()
{
    if (bDraggingRow)
    {
        UE_LOG(LogBwCore, Log, "Row put away: %d towers not built.", RowPlan.Affordable);
    }
    EndRowDrag();
}

void ABwPlayerController::EndRowDrag()
{
    // The button is still down when a row is cancelled, and without this its release would count
    // as a click on the world.
    if (bDraggingRow || bRowMayStart)
    {
        bWorldPressHeld = false;
    }
    bRowMayStart = false;
    bDraggingRow = false;
    RowPlan = FBwRowPlan();
    RowWallOff = FBwWallOffCheck();
    RowHash = 0;
    for (ABwBuildGhost* const RowGhost : DragGhosts)
    {
        if (RowGhost)
        {
            RowGhost->SetActorHiddenInGame(true);
        }
    }
}

void ABwPlayerController::RequestRowBuild()
{
    if (IsSavingForHand())
    {
        PutAwayRow();
        ShowSavingsBlock();
        return;
    }
    // EndRowDrag resets the plan and the wall-off check, so both are copied first. The hand is
    // copied with them, so the request uses the values the row was planned with.
    const FBwRowPlan Plan = RowPlan;
    const FBwWallOffCheck WallOff = RowWallOff;
    const int32 TowerIndex = BuildTowerIndex;
    const int32 Level = BuildLevel;
    const int32 Way = HasBranchInHand() ? BuildBranch : -1;
    const TArray<int32> Parts = BuildComboParts;
    // The row goes to the host: its ghosts go, but it is no row put away.
    EndRowDrag();
    if (Plan.Affordable > 0)
    {
        TArray<FVector_NetQuantize> Locations;
        // Only the free spots are sent, as positions that are rounded to whole units on the
        // network.
        for (const FVector& Spot : BwFreeRowSpots(Plan))
        {
            Locations.emplace_back(Spot);
        }
        UE_LOG(LogBwCore, Log, "Asking to build a row of %d (%lld gold), %d spots skipped, %d past the gold.",
               Plan.Affordable, static_cast<long long>(Plan.TotalCost), Plan.Refused, Plan.PastGold);
        // Before the call, so that a listen host's answer is the line that stays.
        if (const FText Warning = BwWallOffWarningText(WallOff); !Warning.IsEmpty())
        {
            ShowMessage(Warning.ToString() + ".");
        }
        ServerBuildRow(Locations, TowerIndex, Level, Way, Parts);
        return;
    }
    // Nothing can be built for one of two reasons. If no spot was past the gold, the ground
    // refused them and the first refusal is shown; otherwise at least one spot lacked only the
    // money.
    if (Plan.PastGold == 0)
    {
        ShowMessage(FString::Printf("Can't build there: %s.", *BwPlacementText(Plan.FirstRefusal).ToString()));
        return;
    }
    ShowMessage("Not enough gold to build any of the row.");
}
