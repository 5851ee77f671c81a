// The controller's input: the actions it makes at run time, their key mappings (the player's bindings or the
// defaults), the handlers that only forward a key, and the gathered upgrade clicks.

#include "Players/BwPlayerController.h"

#include "BwLog.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "GameFramework/PlayerInputMode.h"
#include "Input/EnhancedInputComponent.h"
#include "Input/EnhancedInputSubsystems.h"
#include "Input/InputAction.h"
#include "Input/InputMappingContext.h"
#include "Input/InputModifiers.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Players/BwGameState.h"
#include "Players/BwKeyBindings.h"
#include "Players/BwMatchHud.h"
#include "Players/BwMatchScreens.h"
#include "Players/BwPermissions.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "UObject/ObjectGlobals.h"
#include "WorldActors/BwCameraPawn.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>
#include <cmath>

namespace BwPlayerControllerInputPrivate
{
// The bindings mapped onto their actions, after the pan axes, in this order.
struct FPlainBinding
{
    // The name under which the player's keys are looked up in BwGetKeyBinding.
    const char* Name;
    // A pointer to the member and not to an action, so one constant table serves each controller;
    // RebuildKeyMappings applies it to its own object.
    TObjectPtr<UInputAction> ABwPlayerController::*Action;
};
// Click, SecondaryClick, Zoom and Escape are left out because RebuildKeyMappings gives them fixed
// keys. An entry here also needs one in Actions: without it the action is null and MapBoundKeys
// skips it.
const FPlainBinding PlainBindings[] = {
    {"Sell", &ABwPlayerController::SellAction},
    {"Upgrade", &ABwPlayerController::UpgradeAction},
    {"Merge", &ABwPlayerController::MergeAction},
    {"BuildLevelUp", &ABwPlayerController::BuildLevelUpAction},
    {"BuildLevelDown", &ABwPlayerController::BuildLevelDownAction},
    {"BuildBranch", &ABwPlayerController::BuildBranchAction},
    {"SaveFor", &ABwPlayerController::SaveForAction},
    {"CycleTargeting", &ABwPlayerController::TargetingAction},
    {"NextWave", &ABwPlayerController::NextWaveAction},
    {"ToggleSpeed", &ABwPlayerController::SpeedAction},
    {"SpeedDown", &ABwPlayerController::SpeedDownAction},
    {"SpeedUp", &ABwPlayerController::SpeedUpAction},
    {"TogglePause", &ABwPlayerController::PauseAction},
    {"Restart", &ABwPlayerController::RestartAction},
    {"Controls", &ABwPlayerController::ControlsAction},
    {"Stats", &ABwPlayerController::StatsAction},
    {"FlipGraph", &ABwPlayerController::FlipGraphAction},
    {"Combos", &ABwPlayerController::CombosAction},
    {"Skills", &ABwPlayerController::SkillsAction},
    {"FocusMark", &ABwPlayerController::FocusAction},
    {"BeaconSurge", &ABwPlayerController::SurgeAction},
    {"ExtractTower", &ABwPlayerController::ExtractAction},
    {"PhotoMode", &ABwPlayerController::PhotoModeAction},
    {"PhotoShot", &ABwPlayerController::PhotoShotAction},
};

// The actions in the order they are made, with their names; the pan axes and the wheel are one-dimensional.
struct FActionEntry
{
    // Becomes the name of the action object that CreateInputAction makes.
    const char* Name;
    // The controller's member that receives the new action.
    TObjectPtr<UInputAction> ABwPlayerController::*Field;
    EInputActionValueType ValueType;
};
// SetupInputComponent binds handlers to what this table makes, so an action bound there needs a
// row here first. The nine tower keys are made apart, in a loop.
const FActionEntry Actions[] = {
    {"PanForward", &ABwPlayerController::PanForwardAction, EInputActionValueType::Axis1D},
    {"PanRight", &ABwPlayerController::PanRightAction, EInputActionValueType::Axis1D},
    {"Zoom", &ABwPlayerController::ZoomAction, EInputActionValueType::Axis1D},
    {"Click", &ABwPlayerController::ClickAction, EInputActionValueType::Boolean},
    {"Sell", &ABwPlayerController::SellAction, EInputActionValueType::Boolean},
    {"SecondaryClick", &ABwPlayerController::SecondaryClickAction, EInputActionValueType::Boolean},
    {"Upgrade", &ABwPlayerController::UpgradeAction, EInputActionValueType::Boolean},
    {"Merge", &ABwPlayerController::MergeAction, EInputActionValueType::Boolean},
    {"BuildLevelUp", &ABwPlayerController::BuildLevelUpAction, EInputActionValueType::Boolean},
    {"BuildLevelDown", &ABwPlayerController::BuildLevelDownAction, EInputActionValueType::Boolean},
    {"BuildBranch", &ABwPlayerController::BuildBranchAction, EInputActionValueType::Boolean},
    {"SaveFor", &ABwPlayerController::SaveForAction, EInputActionValueType::Boolean},
    {"CycleTargeting", &ABwPlayerController::TargetingAction, EInputActionValueType::Boolean},
    {"NextWave", &ABwPlayerController::NextWaveAction, EInputActionValueType::Boolean},
    {"ToggleSpeed", &ABwPlayerController::SpeedAction, EInputActionValueType::Boolean},
    {"SpeedDown", &ABwPlayerController::SpeedDownAction, EInputActionValueType::Boolean},
    {"SpeedUp", &ABwPlayerController::SpeedUpAction, EInputActionValueType::Boolean},
    {"TogglePause", &ABwPlayerController::PauseAction, EInputActionValueType::Boolean},
    {"Restart", &ABwPlayerController::RestartAction, EInputActionValueType::Boolean},
    {"Escape", &ABwPlayerController::EscapeAction, EInputActionValueType::Boolean},
    {"Controls", &ABwPlayerController::ControlsAction, EInputActionValueType::Boolean},
    {"Stats", &ABwPlayerController::StatsAction, EInputActionValueType::Boolean},
    {"FlipGraph", &ABwPlayerController::FlipGraphAction, EInputActionValueType::Boolean},
    {"Combos", &ABwPlayerController::CombosAction, EInputActionValueType::Boolean},
    {"Skills", &ABwPlayerController::SkillsAction, EInputActionValueType::Boolean},
    {"FocusMark", &ABwPlayerController::FocusAction, EInputActionValueType::Boolean},
    {"BeaconSurge", &ABwPlayerController::SurgeAction, EInputActionValueType::Boolean},
    {"ExtractTower", &ABwPlayerController::ExtractAction, EInputActionValueType::Boolean},
    {"PhotoMode", &ABwPlayerController::PhotoModeAction, EInputActionValueType::Boolean},
    {"PhotoShot", &ABwPlayerController::PhotoShotAction, EInputActionValueType::Boolean},
};

// The targeting modes a tower cycles through, its enumeration less the end marker.
constexpr int32 TargetingModeCount = 9;
// Gathered upgrade clicks go out at most this often, and an idle entry is dropped after this long.
constexpr double UpgradeSendSeconds = 0.1;
// Counted from an entry's last send, and only while it has no clicks waiting.
constexpr double UpgradeIdleSeconds = 2.0;
} // namespace BwPlayerControllerInputPrivate

// Makes the actions before binding them, as each binding takes the action's pointer. Without the
// Enhanced Input component the actions and mappings exist but no key reaches a handler.
void ABwPlayerController::SetupInputComponent()
{
    Super::SetupInputComponent();
    CreateInputActions();
    UEnhancedInputComponent* const Input = Cast<UEnhancedInputComponent>(InputComponent.Get());
    if (!Input)
    {
        UE_LOG(LogBwCore, Error,
               "Input needs the Enhanced Input component (Project Settings > Input > Default Input Component Class).");
        return;
    }
    using ThisClass = ABwPlayerController;
    // Triggered fires on each frame the key is held, which panning needs; Started fires once per
    // press, so holding a key doesn't repeat a sale or a toggle.
    Input->BindAction(PanForwardAction.Get(), ETriggerEvent::Triggered, this, &ThisClass::OnPanForward);
    Input->BindAction(PanRightAction.Get(), ETriggerEvent::Triggered, this, &ThisClass::OnPanRight);
    Input->BindAction(ZoomAction.Get(), ETriggerEvent::Triggered, this, &ThisClass::OnZoom);
    Input->BindAction(ClickAction.Get(), ETriggerEvent::Started, this, &ThisClass::OnClickStarted);
    // The button's release is bound as well as its press, so a drag can be told from a click.
    Input->BindAction(ClickAction.Get(), ETriggerEvent::Completed, this, &ThisClass::OnClickCompleted);
    Input->BindAction(SellAction.Get(), ETriggerEvent::Started, this, &ThisClass::OnSellPressed);
    Input->BindAction(SecondaryClickAction.Get(), ETriggerEvent::Started, this, &ThisClass::OnSecondaryClickStarted);
    Input->BindAction(SecondaryClickAction.Get(), ETriggerEvent::Completed, this,
                      &ThisClass::OnSecondaryClickCompleted);
    Input->BindAction(UpgradeAction.Get(), ETriggerEvent::Started, this, &ThisClass::OnUpgradePressed);
    Input->BindAction(MergeAction.Get(), ETriggerEvent::Started, this, &ThisClass::OnMergePressed);
    Input->BindAction(SkillsAction.Get(), ETriggerEvent::Started, this, &ThisClass::ToggleSkills);
    Input->BindAction(CombosAction.Get(), ETriggerEvent::Started, this, &ThisClass::ToggleCombos);
    // The trailing value is passed on to the handler, so one method serves both the up and the
    // down key.
    Input->BindAction(BuildLevelUpAction.Get(), ETriggerEvent::Started, this, &ThisClass::ChangeBuildLevel, 1);
    Input->BindAction(BuildLevelDownAction.Get(), ETriggerEvent::Started, this, &ThisClass::ChangeBuildLevel, -1);
    Input->BindAction(BuildBranchAction.Get(), ETriggerEvent::Started, this, &ThisClass::CycleBuildBranch);
    Input->BindAction(SaveForAction.Get(), ETriggerEvent::Started, this, &ThisClass::OnSaveForPressed);
    Input->BindAction(TargetingAction.Get(), ETriggerEvent::Started, this, &ThisClass::OnCycleTargeting);
    Input->BindAction(NextWaveAction.Get(), ETriggerEvent::Started, this, &ThisClass::CallNextWave);
    Input->BindAction(SpeedAction.Get(), ETriggerEvent::Started, this, &ThisClass::ToggleSpeed);
    Input->BindAction(SpeedDownAction.Get(), ETriggerEvent::Started, this, &ThisClass::StepGameSpeed, -1);
    Input->BindAction(SpeedUpAction.Get(), ETriggerEvent::Started, this, &ThisClass::StepGameSpeed, 1);
    Input->BindAction(PauseAction.Get(), ETriggerEvent::Started, this, &ThisClass::TogglePause);
    Input->BindAction(RestartAction.Get(), ETriggerEvent::Started, this, &ThisClass::RestartWithNewWaves);
    Input->BindAction(EscapeAction.Get(), ETriggerEvent::Started, this, &ThisClass::OnEscape);
    Input->BindAction(ControlsAction.Get(), ETriggerEvent::Started, this, &ThisClass::ToggleControlsHelp);
    Input->BindAction(StatsAction.Get(), ETriggerEvent::Started, this, &ThisClass::ToggleStats);
    Input->BindAction(FlipGraphAction.Get(), ETriggerEvent::Started, this, &ThisClass::OnFlipGraph);
    Input->BindAction(SurgeAction.Get(), ETriggerEvent::Started, this, &ThisClass::AskSurge);
    Input->BindAction(FocusAction.Get(), ETriggerEvent::Started, this, &ThisClass::BeginFocusMark);
    Input->BindAction(ExtractAction.Get(), ETriggerEvent::Started, this, &ThisClass::TryUsePower);
    // The photo keys call no feature directly: the press is noted by name, and BwWasActionPressed
    // answers whoever asks for it.
    Input->BindAction(PhotoModeAction.Get(), ETriggerEvent::Started, this, &ThisClass::NoteActionPressed,
                      FName("PhotoMode"));
    Input->BindAction(PhotoShotAction.Get(), ETriggerEvent::Started, this, &ThisClass::NoteActionPressed,
                      FName("PhotoShot"));
    for (int32 Index = 0; Index < static_cast<int32>(SelectTowerActions.size()); ++Index)
    {
        // Index counts from 0 while the action names count from 1, so the action SelectTower1
        // passes 0.
        Input->BindAction(SelectTowerActions[Index].Get(), ETriggerEvent::Started, this, &ThisClass::OnSelectTower,
                          Index);
    }
}

// The mapping context and all the actions have to exist before the closing RebuildKeyMappings,
// which skips or maps by what it finds.
void ABwPlayerController::CreateInputActions()
{
    using namespace BwPlayerControllerInputPrivate;
    InputMapping = NewObject<UInputMappingContext>(this, FName("BwInput"));
    for (const FActionEntry& Entry : Actions)
    {
        // Stores the new action in the member the row points at, on this controller.
        this->*Entry.Field = CreateInputAction(FName(Entry.Name), Entry.ValueType);
    }
    // Emptied first, so a second call doesn't leave eighteen actions where OnSelectTower expects
    // nine.
    SelectTowerActions.clear();
    for (int32 Place = 1; Place <= 9; ++Place)
    {
        SelectTowerActions.push_back(
            CreateInputAction(FName(FString::Printf("SelectTower%d", Place)), EInputActionValueType::Boolean));
    }
    RebuildKeyMappings();
}

// The controller is the outer object of the action, and the caller keeps the pointer in one of its
// members.
UInputAction* ABwPlayerController::CreateInputAction(const FName Name, const EInputActionValueType ValueType)
{
    UInputAction* const Action = NewObject<UInputAction>(this, Name);
    Action->ValueType = ValueType;
    return Action;
}

// Runs once when the actions are made and again after each settings change, always building the
// whole context anew from the current bindings.
void ABwPlayerController::RebuildKeyMappings()
{
    using namespace BwPlayerControllerInputPrivate;
    // A settings change can come while no context has been made yet; there is then nothing to map.
    if (!InputMapping)
    {
        return;
    }
    // Without this a rebound key would be added beside the old one, and both would work.
    InputMapping->UnmapAll();
    MapBoundKeys(PanForwardAction.Get(), FName("PanForward"), false);
    // Forward and back share one axis action. A PanForward key gives 1, and a PanBack key is
    // negated to -1, so OnPanForward needs no second handler.
    MapBoundKeys(PanForwardAction.Get(), FName("PanBack"), true);
    MapBoundKeys(PanRightAction.Get(), FName("PanRight"), false);
    MapBoundKeys(PanRightAction.Get(), FName("PanLeft"), true);
    for (const FPlainBinding& Binding : PlainBindings)
    {
        MapBoundKeys((this->*Binding.Action).Get(), FName(Binding.Name), false);
    }
    for (int32 Index = 0; Index < static_cast<int32>(SelectTowerActions.size()); ++Index)
    {
        // Place 0 in the list takes the keys bound to SelectTower1, matching the names given in
        // CreateInputActions.
        MapBoundKeys(SelectTowerActions[Index].Get(), FName(FString::Printf("SelectTower%d", Index + 1)), false);
    }
    // The wheel, the two mouse buttons and Escape are mapped directly, so no binding of the
    // player's can take them away.
    InputMapping->MapKey(ZoomAction.Get(), EKeys::MouseWheelAxis);
    InputMapping->MapKey(ClickAction.Get(), EKeys::LeftMouseButton);
    InputMapping->MapKey(SecondaryClickAction.Get(), EKeys::RightMouseButton);
    InputMapping->MapKey(EscapeAction.Get(), EKeys::Escape);
    // Only a local controller has a local player whose input would need refreshing; on the host, a
    // remote player's controller stops here.
    if (!IsLocalController())
    {
        return;
    }
    if (UEnhancedInputLocalPlayerSubsystem* const Input =
            ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(GetLocalPlayer()))
    {
        // The input subsystem works from mappings it has already put together, so edits to the
        // context count only after it is asked to rebuild them.
        Input->RequestRebuildControlMappings();
    }
}

// Maps each key of a binding to the action. A binding without keys maps nothing, which leaves the
// action without a way to fire.
void ABwPlayerController::MapBoundKeys(UInputAction* const Action, const FName BindingName, const bool bNegate)
{
    if (!Action || !InputMapping)
    {
        return;
    }
    for (const FKey& Key : BwGetKeyBinding(BindingName))
    {
        FEnhancedActionKeyMapping& Mapping = InputMapping->MapKey(Action, Key);
        if (bNegate)
        {
            // The modifier sits on this one key mapping and not on the action, so keys of the
            // opposite direction on the same action keep their sign.
            Mapping.Modifiers.push_back(NewObject<UInputModifierNegate>(this));
        }
    }
}

// Either Shift key counts. OnUpgradePressed takes it as a wish for the maximum, and TickInput
// confirms a queued merge when it is let go.
bool ABwPlayerController::IsModifierHeld() const
{
    return IsInputKeyDown(EKeys::LeftShift) || IsInputKeyDown(EKeys::RightShift);
}

bool ABwPlayerController::IsAltHeld() const
{
    return IsInputKeyDown(EKeys::LeftAlt) || IsInputKeyDown(EKeys::RightAlt);
}

bool ABwPlayerController::IsControlHeld() const
{
    return IsInputKeyDown(EKeys::LeftControl) || IsInputKeyDown(EKeys::RightControl);
}

// True while a dialog or panel holds the screen; most key handlers here give up then, so a key
// meant for the panel doesn't also act on the match. The hook may be unset, so it is tested before
// it is called.
bool ABwPlayerController::IsInMode() const
{
    const FBwMatchScreenHooks& Screens = BwMatchScreenHooks();
    return bOptionsOpen || bSellConfirmOpen || bQuitConfirmOpen || (Screens.IsPanelOpen && Screens.IsPanelOpen(*this));
}

// The wider test, used for the pointer's view of the world. Key handlers ask IsInMode, which
// leaves the report prompt out.
bool ABwPlayerController::IsInModeOrReportOpen() const
{
    const FBwMatchScreenHooks& Screens = BwMatchScreenHooks();
    return IsInMode() || (Screens.IsReportPromptOpen && Screens.IsReportPromptOpen(*this));
}

// Called on each frame the key is held, so the pan is scaled by the frame time to keep its speed
// independent of the frame rate.
void ABwPlayerController::OnPanForward(const FInputActionValue& Value)
{
    if (ABwCameraPawn* const Pawn = Cast<ABwCameraPawn>(GetPawn()))
    {
        Pawn->Pan(Value.Get<float>(), 0.0f, static_cast<float>(FApp::GetDeltaTime()));
    }
    // A real push takes the camera away from whatever it follows; a value within rounding of zero
    // doesn't. This holds even when the pawn isn't a camera pawn.
    if (std::fabs(Value.Get<float>()) > 1e-8f)
    {
        StopFollowing();
    }
}

// Works as OnPanForward does, with the value in the sideways argument of Pan.
void ABwPlayerController::OnPanRight(const FInputActionValue& Value)
{
    if (ABwCameraPawn* const Pawn = Cast<ABwCameraPawn>(GetPawn()))
    {
        Pawn->Pan(0.0f, Value.Get<float>(), static_cast<float>(FApp::GetDeltaTime()));
    }
    if (std::fabs(Value.Get<float>()) > 1e-8f)
    {
        StopFollowing();
    }
}

// The wheel has three takers, tried in order: a HUD element under the mouse that scrolls, the
// level of the tower in hand, and last the camera's zoom.
void ABwPlayerController::OnZoom(const FInputActionValue& Value)
{
    const float Notches = Value.Get<float>();
    FVector2D Mouse;
    // ScrollAt returning true means the HUD used the turn. Without a HUD or a mouse position the
    // wheel falls through to the match.
    if (IBwMatchHud* const Hud = BwMatchHudOf(*this); Hud && GetMousePosition(Mouse) && Hud->ScrollAt(Mouse, Notches))
    {
        return;
    }
    if (BuildTowerIndex != -1)
    {
        // Only the direction counts: a turn of 3 notches in one event still asks for a single
        // level. ChangeBuildLevel applies the gold and way checks.
        ChangeBuildLevel(Notches > 0.0f ? 1 : -1);
        return;
    }
    if (ABwCameraPawn* const Pawn = Cast<ABwCameraPawn>(GetPawn()))
    {
        Pawn->Zoom(Notches);
    }
}

void ABwPlayerController::OnSellPressed()
{
    if (IsInMode())
    {
        return;
    }
    // Two or more selected towers are handled as a group. A selection of one falls through to the
    // single tower below.
    if (MultiSelection.size() > 1)
    {
        SellSelection(false);
        return;
    }
    // The selected tower goes before the hovered one, so the key acts on the player's choice
    // wherever the pointer happens to be.
    if (ABwTowerBase* const Tower = SelectedTower.IsValid() ? SelectedTower.Get() : HoveredTower.Get())
    {
        BwPermissions::CheckSell(this, Tower);
    }
}

// Follows the order of the sell key: the group, then the selected tower, then the hovered one.
// Shift asks for the maximum in place of one step.
void ABwPlayerController::OnUpgradePressed()
{
    if (IsInMode())
    {
        return;
    }
    const bool bMax = IsModifierHeld();
    if (MultiSelection.size() > 1)
    {
        // The -1 names no way, here and for a single tower below.
        UpgradeSelection(bMax, -1);
        return;
    }
    if (ABwTowerBase* const Tower = SelectedTower.IsValid() ? SelectedTower.Get() : HoveredTower.Get())
    {
        UpgradeTower(Tower, -1, bMax);
    }
}

void ABwPlayerController::OnMergePressed()
{
    if (IsInMode())
    {
        return;
    }
    // During a merge the key works as a toggle and puts the setup away. This goes before the
    // selection, so a second press can't start another merge.
    if (MergeSourceTower.IsValid())
    {
        CancelMergeSetup();
        return;
    }
    if (MultiSelection.size() > 1)
    {
        MergeSelection();
        return;
    }
    if (ABwTowerBase* const Tower = SelectedTower.IsValid() ? SelectedTower.Get() : HoveredTower.Get())
    {
        BeginMerge(Tower);
        return;
    }
    // Reached only when no tower is selected or hovered; the message names the key as it is bound
    // now.
    ShowMessage(FString::Printf("Select a tower standing in a Beacon beam, then press Merge (%s).",
                                *BwKeyNameFor(FName("Merge"))));
}

void ABwPlayerController::OnCycleTargeting()
{
    if (IsInMode())
    {
        return;
    }
    ABwTowerBase* const Tower = SelectedTower.IsValid() ? SelectedTower.Get() : HoveredTower.Get();
    if (!Tower || !Tower->HasSpec())
    {
        return;
    }
    // Targeting applies to towers that fire projectiles or have the Eat trait; for others the key
    // does nothing.
    if (Tower->Spec.Delivery != EBwDelivery::Projectile && !Tower->Spec.HasTrait(EBwTrait::Eat))
    {
        return;
    }
    // With nine modes, mode 3 goes to 4 and mode 8 wraps round to 0. The count has to match the
    // enumeration, or modes are left out or values past its end are sent.
    const int32 Next =
        (static_cast<int32>(Tower->TargetingMode) + 1) % BwPlayerControllerInputPrivate::TargetingModeCount;
    // The tower isn't changed here: the host is asked, and the next press starts from whatever
    // TargetingMode then holds.
    ServerSetTargeting(Tower, static_cast<EBwTargetingMode>(Next));
}

void ABwPlayerController::OnFlipGraph()
{
    if (IsInMode())
    {
        return;
    }
    if (IBwMatchHud* const Hud = BwMatchHudOf(*this))
    {
        FVector2D Mouse;
        // Without a mouse position the HUD is still asked, with an empty point, and decides for
        // itself which graph is meant.
        Hud->FlipGraphAtPointer(GetMousePosition(Mouse) ? TOptional<FVector2D>(Mouse) : TOptional<FVector2D>());
    }
}

// The number is a place on the bar, which isn't the tower's index in the rules. With {4, 7, 9} on
// the bar, the second key passes Index 1 and picks tower 7.
void ABwPlayerController::OnSelectTower(const int32 Index)
{
    if (IsInMode())
    {
        return;
    }
    const ABwGameState* const State = BwGetGameState(GetWorld());
    const TArray<int32> Bar = State ? State->GetTowersOnBar() : TArray<int32>();
    // A key beyond the end of the bar does nothing, and so does each of them before the game state
    // has arrived.
    if (Index >= 0 && Index < static_cast<int32>(Bar.size()))
    {
        PickTowerToBuild(Bar[Index]);
    }
}

void ABwPlayerController::CallNextWave()
{
    if (!IsInMode())
    {
        ServerCallNextWave();
    }
}

// Switches between normal speed and the last other one. At speed 2 a press remembers 2 and asks
// for 1, and the next press asks for 2 again. Without a game state the speed counts as 1.
void ABwPlayerController::ToggleSpeed()
{
    const ABwGameState* const State = BwGetGameState(GetWorld());
    const float Speed = State ? State->GameSpeed : 1.0f;
    if (std::fabs(Speed - 1.0f) > 1e-8f)
    {
        // Written only when leaving a speed other than 1, so normal speed never overwrites the one
        // to return to.
        LastGameSpeed = Speed;
        ServerSetGameSpeed(1.0f);
        return;
    }
    ServerSetGameSpeed(LastGameSpeed);
}

void ABwPlayerController::SetGameSpeed(const float Speed)
{
    ServerSetGameSpeed(Speed);
}

// Finds the nearest speed step above or below the present one. With steps 0.5, 1, 2 and 4 at speed
// 1, up gives 2 and down gives 0.5. The whole list is looked through, so it needn't be sorted.
void ABwPlayerController::StepGameSpeed(const int32 Direction)
{
    const ABwGameState* const State = BwGetGameState(GetWorld());
    if (!State || !State->Rules || State->Rules->GameSpeedSteps.empty())
    {
        return;
    }
    const float Speed = State->GameSpeed;
    TOptional<float> Step;
    for (const float Candidate : State->Rules->GameSpeedSteps)
    {
        // The margin of a thousandth keeps a step that equals the present speed but for rounding
        // from being taken as the next one. Of the steps above, the smallest wins.
        if (Direction > 0 && Candidate > Speed * 1.001f && (!Step || Candidate < *Step))
        {
            Step = Candidate;
        }
        // The mirror case: of the steps below the present speed, the largest wins.
        if (Direction < 0 && Candidate < Speed * 0.999f && (!Step || Candidate > *Step))
        {
            Step = Candidate;
        }
    }
    // At the fastest or slowest step nothing was found, and no request goes out.
    if (Step)
    {
        ServerSetGameSpeed(*Step);
    }
}

// Keeps each name once however often the key is pressed, so the list tells that an action was
// pressed but not how many times.
void ABwPlayerController::NoteActionPressed(const FName Action)
{
    if (std::find(ActionsPressed.begin(), ActionsPressed.end(), Action) == ActionsPressed.end())
    {
        ActionsPressed.push_back(Action);
    }
}

// Only looks: the note stays in the list, so asking twice gives the same answer.
bool BwWasActionPressed(const ABwPlayerController& Controller, const FName Action)
{
    return std::find(Controller.ActionsPressed.begin(), Controller.ActionsPressed.end(), Action) !=
           Controller.ActionsPressed.end();
}

// Doesn't ask IsInMode, so the match can be paused or resumed with a panel or dialog open.
void ABwPlayerController::TogglePause()
{
    ServerTogglePause();
}

// Asks for a restart only once the match is won or lost, and only once: bRestartAsked turns
// further presses away while the first is under way.
void ABwPlayerController::AskRestart(const bool bSameWaves)
{
    const ABwGameState* const State = BwGetGameState(GetWorld());
    if (IsInMode() || !State || bRestartAsked ||
        (State->Phase != EBwMatchPhase::Won && State->Phase != EBwMatchPhase::Lost))
    {
        return;
    }
    // Both flags are set before the request, because on a listen host the call runs at once and
    // anything it touches should already see them.
    bRestartAsked = true;
    bRestartSameWaves = bSameWaves;
    ServerRestart(bSameWaves);
}

void ABwPlayerController::AskSurge()
{
    if (!IsInMode())
    {
        ServerSurge();
    }
}

// Turns on the mode in which the next click marks an enemy; a second press turns it off.
// Permission is asked before the charge, so a player who may not use the power isn't told to wait
// for it.
void ABwPlayerController::BeginFocusMark()
{
    if (IsInMode())
    {
        return;
    }
    if (bFocusMarkMode)
    {
        bFocusMarkMode = false;
        return;
    }
    const ABwGameState* const GameState = BwGetGameState(GetWorld());
    const ABwPlayerState* const Player = GetPlayerState<ABwPlayerState>();
    if (!GameState || !GameState->Rules || !Player)
    {
        return;
    }
    if (const FBwPermission Verdict = BwPermissions::CheckPower(EBwPower::MarkEnemies, Player);
        !Verdict.Message.IsEmpty())
    {
        ShowMessage(Verdict.Message);
        return;
    }
    // At 1 the text reads "1 more kill", at 2 "2 more kills", and at 0 the power is ready.
    if (Player->FocusKillsToGo >= 1)
    {
        ShowMessage(FString::Printf("Focus Mark is charging: %d more kill%s by your towers.", Player->FocusKillsToGo,
                                    Player->FocusKillsToGo == 1 ? "" : "s"));
        return;
    }
    // The pointer can serve only one purpose, so the hand, the merge and the extractor's mode are
    // put down before a click is awaited.
    CancelBuild();
    ClearMergeState();
    bFocusMarkMode = true;
    bExtractPickMode = false;
    const FBwPlayerPowers& Powers = GameState->Rules->Powers;
    // Adding 0.5 before floor rounds to the nearest whole: a bonus of 0.29 can come out just under
    // 29 after the multiplication, and a plain cast would show 28.
    ShowMessage(FString::Printf("Focus Mark: click an enemy. Towers pick it first; it takes %d%% more damage for %g s.",
                                static_cast<int32>(std::floor(Powers.FocusDamageBonus * 100.0 + 0.5)),
                                static_cast<double>(Powers.FocusSeconds)));
}

void ABwPlayerController::ContinueAfterVictory()
{
    if (!IsInMode())
    {
        ServerContinueAfterVictory();
    }
}

void ABwPlayerController::KeepPlayingInSandbox()
{
    if (!IsInMode())
    {
        ServerKeepPlayingInSandbox();
    }
}

// Works with a panel or dialog open too, as IsInMode isn't asked.
void ABwPlayerController::ToggleControlsHelp()
{
    bShowControls = !bShowControls;
}

void ABwPlayerController::ToggleStats()
{
    if (IBwMatchHud* const Hud = BwMatchHudOf(*this))
    {
        Hud->ToggleStats();
    }
}

void ABwPlayerController::FlushQueuedUpgrades(const double Now)
{
    using namespace BwPlayerControllerInputPrivate;
    // Goes from the back because removal moves the last entry into the gap. Of three entries,
    // removing number 0 puts number 2 there, which this pass has already handled; going forwards
    // would skip it.
    for (int32 Index = static_cast<int32>(UpgradeQueue.size()) - 1; Index >= 0; --Index)
    {
        FBwQueuedUpgrade& Entry = UpgradeQueue[Index];
        // A tower that is gone takes its waiting clicks with it.
        bool bRemove = !Entry.Tower.IsValid();
        if (!bRemove && Entry.Pending > 0)
        {
            if (Now - Entry.LastSent >= UpgradeSendSeconds)
            {
                ServerUpgradeTowerBy(Entry.Tower.Get(), Entry.Way, Entry.Pending);
                Entry.LastSent = Now;
                // Cleared after the send, as the request reads it; left standing, the same clicks
                // would go out again a tenth of a second later.
                Entry.Pending = 0;
            }
        }
        else if (!bRemove)
        {
            // The entry outlives its send for a while, so LastSent can still hold back clicks that
            // follow soon after.
            bRemove = Now - Entry.LastSent > UpgradeIdleSeconds;
        }
        if (bRemove)
        {
            // Swapping in the last entry avoids shifting the rest but doesn't keep their order.
            // Entry must not be used after the pop, as it may refer to the element just removed.
            Entry = UpgradeQueue.back();
            UpgradeQueue.pop_back();
        }
    }
}

// Sets up the mouse, the key context and the settings listener for the player at this machine; a
// controller that isn't local has none of these.
void ABwPlayerController::BeginPlayInput()
{
    if (!IsLocalController())
    {
        return;
    }
    // Clicks have to reach both the interface and the world, and the cursor must stay visible
    // while a button is held, since drags and placement go by its position.
    FInputModeGameAndUI Mode;
    Mode.SetLockMouseToViewportBehavior(EMouseLockMode::DoNotLock);
    Mode.SetHideCursorDuringCapture(false);
    SetInputMode(Mode);
    GiveInputContextOnce();
    // The handle is kept so that EndPlayInput can take this listener off again.
    SettingsChangedHandle = BwSettingsChangedEvent().AddUObject(this, &ABwPlayerController::RebuildKeyMappings);
    // Starting with -BwShowControls opens the controls help straight away.
    if (FParse::Param(FCommandLine::Get(), "BwShowControls"))
    {
        bShowControls = true;
    }
}

void ABwPlayerController::GiveInputContextOnce()
{
    // A joiner's controller begins play before it is handed its local player (and makes its actions only then):
    // its context waits for its first frame as the player's own.
    if (bGaveInputContext)
    {
        return;
    }
    UEnhancedInputLocalPlayerSubsystem* const Input =
        ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(GetLocalPlayer());
    // Either one can still be missing at this point. Returning with the flag unset lets TickInput
    // try again on the next frame.
    if (!Input || !InputMapping)
    {
        return;
    }
    bGaveInputContext = true;
    Input->AddMappingContext(InputMapping.Get(), 0);
}

// Undoes BeginPlayInput. A controller that never listened has an empty handle, and removing that
// does nothing.
void ABwPlayerController::EndPlayInput()
{
    BwSettingsChangedEvent().Remove(SettingsChangedHandle);
    SettingsChangedHandle = FDelegateHandle();
    // The local player outlives this controller (travel, shut-down): a context left in its input would keep this
    // controller, and through it the world and the engine, from ever being freed.
    if (UEnhancedInputLocalPlayerSubsystem* const Input =
            ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(GetLocalPlayer());
        Input && InputMapping)
    {
        Input->RemoveMappingContext(InputMapping.Get());
    }
}

// Runs the frame's input work in a fixed order: the hover update renews the hovered tower and
// PointerSpot, and the row, merge and ghost updates follow so that they work with this frame's
// values.
void ABwPlayerController::TickInput(const ABwGameState* const State, const float DeltaTime)
{
    // Costs almost nothing once the context has been given, as the flag returns at once.
    GiveInputContextOnce();
    UpdateDrag();
    UpdateHoverAndPlacement(State);
    UpdateRowPreview();
    UpdateMergeState();
    // Shift let go confirms the partners it queued for a merge.
    const bool bShift = IsModifierHeld();
    // True only on the frame in which Shift is let go. A merge made through the list isn't
    // confirmed this way, nor is one without partners.
    if (bShiftWasHeld && !bShift && MergeSourceTower.IsValid() && !bMergeList && !MergePartners.empty())
    {
        ConfirmMerge();
    }
    // Stored after the test above; stored before it, the two values would be equal and the release
    // would never be seen.
    bShiftWasHeld = bShift;
    UpdateIntentAndGhosts(State, DeltaTime);
    UpdateSavingMarkers();
}
