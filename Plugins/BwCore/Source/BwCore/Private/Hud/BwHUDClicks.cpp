// The HUD's click areas: registered by the windows as they draw, hit-tested last first (the window drawn later lies
// on top), and each action handed to the local player controller or to a window's flag.

#include "Hud/BwCardSearchHooks.h"
#include "Hud/BwHUD.h"

#include "Engine/NetConnection.h"
#include "Engine/World.h"
#include "Online/BwPlayerIds.h"
#include "OnlineServices.h"
#include "Platform/PlatformApplicationMisc.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwEnemyDefinition.h"
#include "TowerNumbers/BwMergeReason.h"
#include "WorldActors/Audio/BwAudioSubsystem.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>
#include <utility>

namespace BwHUDClicksPrivate
{

// Walks from the last area to the first and returns the first one around the point, disabled ones
// included, so a disabled button still hides what lies under it. The pointer goes into Areas and
// is good only until that list changes.
const FBwClickArea* FindHit(const TArray<FBwClickArea>& Areas, const FVector2D& Point)
{
    for (auto It = Areas.rbegin(); It != Areas.rend(); ++It)
    {
        if (BwStrictlyInside(It->Box, Point))
        {
            return &*It;
        }
    }
    return nullptr;
}
} // namespace BwHUDClicksPrivate

// Areas lie in drawing order, so a window must register its background before its buttons. While
// bBlockClicks is set nothing is registered, and IsMouseOver answers false to match.
void ABwHUD::AddClickArea(const float X, const float Y, const float W, const float H, const EBwHudAction Action,
                          const int32 Arg, const bool bEnabled)
{
    if (bBlockClicks)
    {
        return;
    }
    ClickAreas.push_back(
        {FBox2D(FVector2D(X, Y), FVector2D(X + W, Y + H)), static_cast<uint8>(Action), Arg, bEnabled, FString()});
}

void ABwHUD::ClearClickAreas()
{
    // The spares' whole room at once: grown a step at a time, the list would allocate in some later frame.
    SpareClickLabels.reserve(MaxSpareClickLabels);
    for (FBwClickArea& Area : ClickAreas)
    {
        // Moves used label strings into the spares, up to MaxSpareClickLabels, so that their
        // memory can be used again; labels beyond that go with the areas.
        if (!Area.Label.IsEmpty() && SpareClickLabels.size() < MaxSpareClickLabels)
        {
            SpareClickLabels.push_back(std::move(Area.Label));
        }
    }
    ClickAreas.clear();
}

bool ABwHUD::IsMouseOver(const float X, const float Y, const float W, const float H) const
{
    // The edges don't count as inside, as in the strict test for clicks, so a control isn't lit
    // where a click would miss it.
    return !bBlockClicks && MousePosition.X > X && MousePosition.X < X + W && MousePosition.Y > Y &&
           MousePosition.Y < Y + H;
}

void ABwHUD::PlayInterfaceSound(const FName Sound) const
{
    if (UBwAudioSubsystem* const Audio = UBwAudioSubsystem::Get(this))
    {
        Audio->PlaySound(Sound, {}, FBwTowerVolume());
    }
}

// Returns true when the click landed on an area of the HUD, even a disabled one or a bare panel,
// and false when nothing was hit or there is no player controller. Closing a pop-up doesn't use up
// the click: it goes on to whatever lies under the pointer.
bool ABwHUD::HandleClick(const FVector2D& Point)
{
    // A click on the game takes the keys from the card's search.
    const FBwCardSearchHooks& Search = BwCardSearchHooks();
    if (Search.HasFocus && Search.HasFocus(CardSearchBox) && Search.ReleaseFocus)
    {
        Search.ReleaseFocus(CardSearchBox);
    }
    // A click outside a pop-up and its button closes it.
    if (bSoundFocusOpen && !BwStrictlyInside(SoundFocusBox, Point) && !BwStrictlyInside(SoundButtonBox, Point))
    {
        CloseSoundFocus();
    }
    // The anchor is spared for the sake of the toggle. Without that test, a click on the button of
    // an open list would close the list here, and the TargetingList action would then find it
    // closed and open it again.
    if (bTargetingListOpen && !BwStrictlyInside(TargetingListRect, Point) &&
        !BwStrictlyInside(TargetingListAnchor, Point))
    {
        bTargetingListOpen = false;
    }
    if (ChoicePopupKind != 0 && !BwStrictlyInside(ChoicePopupRect, Point) &&
        !BwStrictlyInside(ChoicePopupAnchor, Point))
    {
        ChoicePopupKind = 0;
    }
    const FBwClickArea* const Hit = BwHUDClicksPrivate::FindHit(ClickAreas, Point);
    ABwPlayerController* const Controller = Cast<ABwPlayerController>(PlayerOwner.Get());
    if (!Hit || !Controller)
    {
        return false;
    }
    // A plain panel takes the click without a sound, so this stands before the enabled test and
    // the click sound.
    if (Hit->Action == static_cast<uint8>(EBwHudAction::Panel))
    {
        return true;
    }
    if (!Hit->bEnabled)
    {
        PlayInterfaceSound(FName("Interface.Denied"));
        return true;
    }
    PlayInterfaceSound(FName("Interface.Click"));
    // A copy: the action may start a window that changes the areas.
    const FBwClickArea Area = *Hit;
    RunClickAction(Area, *Controller);
    return true;
}

// Carries out one action. Area.Arg means something different for each kind: an index, an id, a
// choice, or nothing. Selected and GameState can be null, so the cases that need them test them
// first and otherwise pass over that part.
void ABwHUD::RunClickAction(const FBwClickArea& Area, ABwPlayerController& Controller)
{
    ABwTowerBase* const Selected = Controller.SelectedTower.Get();
    const bool bModifier = Controller.IsModifierHeld();
    const ABwGameState* const GameState = BwGetGameState(GetWorld());
    switch (static_cast<EBwHudAction>(Area.Action))
    {
    case EBwHudAction::PickTowerToBuild:
        Controller.PickTowerToBuild(Area.Arg);
        break;
    case EBwHudAction::UpgradeSelected:
        if (Selected)
        {
            // The -1 says that no particular way was chosen; the PickTowerWay action makes the
            // same call with the way in Area.Arg.
            Controller.PickTowerWay(Selected, -1, bModifier);
        }
        break;
    case EBwHudAction::SellSelected:
        if (Selected)
        {
            Controller.SellTower(Selected);
        }
        break;
    case EBwHudAction::SetTargeting:
        if (Selected)
        {
            Controller.SetTowerTargeting(Selected, static_cast<EBwTargetingMode>(static_cast<uint8>(Area.Arg)));
        }
        // The list closes even when no tower is selected any more.
        bTargetingListOpen = false;
        break;
    case EBwHudAction::ClearSelection:
        Controller.ClearSelection();
        break;
    case EBwHudAction::CallNextWave:
        Controller.CallNextWave();
        break;
    case EBwHudAction::TogglePause:
        Controller.TogglePause();
        break;
    case EBwHudAction::RestartNewWaves:
        Controller.AskRestart(false);
        break;
    case EBwHudAction::OpenOptions:
        Controller.bOptionsOpen = true;
        break;
    case EBwHudAction::CloseOptions:
        Controller.bOptionsOpen = false;
        break;
    case EBwHudAction::OpenSettings:
        Controller.OpenSettings(0);
        break;
    case EBwHudAction::ToggleSkills:
        // The options window's button: the options give way to the screen.
        Controller.bOptionsOpen = false;
        Controller.ToggleSkills();
        break;
    case EBwHudAction::ToggleCombos:
        Controller.bOptionsOpen = false;
        Controller.ToggleCombos();
        break;
    case EBwHudAction::OpenSkills:
        Controller.OpenSkillsPanel();
        break;
    case EBwHudAction::OpenTowerBook:
        Controller.OpenTowerBook();
        break;
    case EBwHudAction::OpenReportPrompt:
        Controller.OpenReportPrompt();
        break;
    case EBwHudAction::LeaveGame:
        // A won quick game asks for confirmation first; otherwise the leaving is announced at
        // once.
        if (GameState && GameState->IsQuickGameWon())
        {
            Controller.OpenQuitConfirm();
        }
        else
        {
            Controller.AnnounceHostLeaving();
        }
        break;
    case EBwHudAction::RestartFromFirstWave:
        Controller.RestartFromFirstWave();
        break;
    case EBwHudAction::PickSelectedForCard:
        if (Selected)
        {
            Controller.PickObject(Selected);
        }
        break;
    case EBwHudAction::ResetPickState:
        Controller.ResetPickState();
        break;
    case EBwHudAction::MergeButton:
        // One button, three states: with a source tower and partners it confirms the merge,
        // without a source it begins one from the selected tower, and with a source but no
        // partners it puts the tower in hand down.
        if (Controller.MergeSourceTower.IsValid() && !Controller.MergePartners.empty())
        {
            Controller.ConfirmMerge();
        }
        else if (!Controller.MergeSourceTower.IsValid())
        {
            if (Selected)
            {
                Controller.BeginMerge(Selected);
            }
        }
        else
        {
            Controller.DropTowerInHand();
        }
        break;
    case EBwHudAction::DragSpeed:
        // Starts the drag and applies the pointer's place at once, so a single click on the slider
        // sets the speed too.
        bDraggingSpeed = true;
        DragSpeed = 0.0f;
        DragSpeedTo(static_cast<float>(MousePosition.X));
        break;
    case EBwHudAction::VoteYes:
    case EBwHudAction::VoteNo:
        Controller.AnswerVote(Area.Action == static_cast<uint8>(EBwHudAction::VoteYes));
        break;
    case EBwHudAction::BuildLevelDown:
    case EBwHudAction::BuildLevelUp:
        Controller.ChangeBuildLevel(Area.Action == static_cast<uint8>(EBwHudAction::BuildLevelDown) ? -1 : 1);
        break;
    case EBwHudAction::UpgradeSelection:
        Controller.UpgradeSelection(bModifier, -1);
        break;
    case EBwHudAction::UpgradeSelectionMax:
        // Passes true where UpgradeSelection passes the modifier key, so this button does the same
        // as UpgradeSelection with the modifier held.
        Controller.UpgradeSelection(true, -1);
        break;
    case EBwHudAction::UpgradeSelectionWay:
        Controller.UpgradeSelection(bModifier, Area.Arg);
        break;
    case EBwHudAction::SellSelection:
    case EBwHudAction::SellSelectionConfirmed:
        // Both sell buttons end here; the flag is true only for the one that confirms.
        Controller.SellSelection(Area.Action == static_cast<uint8>(EBwHudAction::SellSelectionConfirmed));
        break;
    case EBwHudAction::CancelSellConfirm:
        Controller.CloseSellConfirm();
        break;
    case EBwHudAction::SelectListedTower:
        Controller.PickFromTowerPicker(Area.Arg);
        break;
    case EBwHudAction::SelectOwnListedTowers:
        Controller.PickAllMineFromTowerPicker(Area.Arg == 1);
        break;
    case EBwHudAction::ClearMultiSelection:
        Controller.CloseTowerPicker();
        break;
    case EBwHudAction::MergeSelection:
        Controller.MergeSelection();
        break;
    case EBwHudAction::DropTowerInHand:
        Controller.DropTowerInHand();
        break;
    case EBwHudAction::CancelMerge:
        Controller.CancelMerge(Area.Arg);
        break;
    case EBwHudAction::ApproveMerge:
        Controller.AnswerMerge(true, FBwMergeReason());
        // The picked reason goes back to empty and its merge id to -1, so nothing is left over for
        // the next request.
        DeclineReason = FBwMergeReason();
        DeclineReasonMergeId = -1;
        break;
    case EBwHudAction::DeclineMerge:
    {
        // A reason is sent only if it was picked for the request now at the front. Picked for
        // merge 7 while merge 8 is in front, it is left out and an empty reason goes instead. The
        // empty test has to come first, as front() needs an element.
        const bool bTell =
            !Controller.ApprovalAsks.empty() && DeclineReasonMergeId == Controller.ApprovalAsks.front().MergeId;
        Controller.AnswerMerge(false, bTell ? DeclineReason : FBwMergeReason());
        DeclineReason = FBwMergeReason();
        DeclineReasonMergeId = -1;
        break;
    }
    case EBwHudAction::PickDeclineReason:
        if (!Controller.ApprovalAsks.empty() && Area.Arg >= 0 &&
            Area.Arg < static_cast<int32>(ApprovalLossReasons.size()))
        {
            const int32 MergeId = Controller.ApprovalAsks.front().MergeId;
            const FBwMergeReason& Picked = ApprovalLossReasons[Area.Arg];
            // Picking the same reason again for the same merge takes it back. The reason and its
            // merge id change together, so DeclineMerge can tell whom the reason belongs to.
            const bool bAgain = DeclineReasonMergeId == MergeId && DeclineReason == Picked;
            DeclineReason = bAgain ? FBwMergeReason() : Picked;
            DeclineReasonMergeId = bAgain ? -1 : MergeId;
        }
        break;
    case EBwHudAction::ToggleWaves:
    case EBwHudAction::ToggleWavesToo:
        bShowWaves = !bShowWaves;
        break;
    case EBwHudAction::PickBarEnemy:
        PickBarEnemy(Area.Arg, Controller);
        break;
    case EBwHudAction::OpenEnemyCard:
        OpenForecastEnemyCard(Area.Arg, Controller);
        break;
    case EBwHudAction::CycleBuildWay:
        Controller.CycleBuildBranch();
        break;
    case EBwHudAction::CrossOffSavings:
        Controller.CrossOffSavings(Area.Arg);
        break;
    case EBwHudAction::PickTowerWay:
        if (Selected)
        {
            Controller.PickTowerWay(Selected, Area.Arg, bModifier);
        }
        break;
    case EBwHudAction::KeepPlayingInSandbox:
        Controller.KeepPlayingInSandbox();
        break;
    case EBwHudAction::ContinueAfterVictory:
        Controller.ContinueAfterVictory();
        break;
    case EBwHudAction::ToggleReady:
        Controller.ToggleReady();
        break;
    case EBwHudAction::StartNow:
        Controller.StartNow();
        break;
    case EBwHudAction::OpenQuitConfirm:
        Controller.OpenQuitConfirm();
        break;
    case EBwHudAction::QuitNow:
        Controller.AnnounceHostLeavingIfPending();
        break;
    case EBwHudAction::CloseQuitConfirm:
        Controller.bQuitConfirmOpen = false;
        break;
    case EBwHudAction::ToggleAutoStart:
        Controller.ToggleAutoStartWaves();
        break;
    // An Arg of 0 flips bGraphView, any other value bCardGraphView.
    case EBwHudAction::ToggleGraph:
        (Area.Arg != 0 ? bCardGraphView : bGraphView) = !(Area.Arg != 0 ? bCardGraphView : bGraphView);
        break;
    case EBwHudAction::ToggleCardPart:
        // erase returns how many entries it removed. Zero means the part was closed, so it is put
        // in and counts as open. AddPartHeader reads the same set when the card's lines are built.
        if (OpenCardParts.erase(Area.Arg) == 0)
        {
            OpenCardParts.insert(Area.Arg);
        }
        break;
    case EBwHudAction::ToggleGold:
        bShowGold = !bShowGold;
        // Gold, lives and players share one place in turn: opening one closes the other two, while
        // closing one opens nothing.
        if (bShowGold)
        {
            bShowLives = false;
            bShowPlayers = false;
        }
        break;
    case EBwHudAction::ToggleLives:
        bShowLives = !bShowLives;
        if (bShowLives)
        {
            bShowGold = false;
            bShowPlayers = false;
        }
        break;
    case EBwHudAction::Predict:
        Predict(Area.Arg);
        break;
    case EBwHudAction::ToggleCasterView:
        bCasterView = !bCasterView;
        break;
    case EBwHudAction::ToggleFollowAction:
        Controller.ToggleFollowing();
        break;
    case EBwHudAction::ToggleStats:
        bShowStats = !bShowStats;
        break;
    case EBwHudAction::BeginFocusMark:
        Controller.BeginFocusMark();
        break;
    case EBwHudAction::UseSurge:
        Controller.AskSurge();
        break;
    case EBwHudAction::TryUsePower:
        Controller.TryUsePower();
        break;
    case EBwHudAction::TakeOutPart:
        TakeOutPart(Controller, Area.Arg);
        break;
    case EBwHudAction::CloseInspected:
        Controller.ClearInspected();
        break;
    case EBwHudAction::SetStatsScope:
        StatsScope = Area.Arg;
        break;
    case EBwHudAction::ClearPickedFoliage:
        Controller.ClearPickedFoliage();
        break;
    case EBwHudAction::ForgetPickedFoliage:
        Controller.PickedFoliage.Reset();
        break;
    case EBwHudAction::MoveSelected:
        if (Selected)
        {
            // The button works as a switch: pressed again for the tower already being moved, it
            // ends the move and leaves the tower as it is.
            if (Controller.MovingTower.Get() == Selected)
            {
                Controller.KeepTowerAsItIs();
            }
            else
            {
                Controller.BeginMoveTower(Selected);
            }
        }
        break;
    case EBwHudAction::CopyJoinCode:
        FPlatformApplicationMisc::ClipboardCopy(GetJoinCode());
        // This time is in real seconds, while the run and duel codes below store world seconds.
        // Code that measures the time since a copy must read the matching clock.
        LastCodeCopyTime = GetClock().RealSeconds;
        break;
    case EBwHudAction::CopyRunCode:
        if (GameState)
        {
            FPlatformApplicationMisc::ClipboardCopy(GameState->RunCode);
            RunCodeCopyTime = GetClock().WorldSeconds;
        }
        break;
    case EBwHudAction::CopyDuelCode:
        if (GameState)
        {
            FPlatformApplicationMisc::ClipboardCopy(GameState->DuelCode);
            DuelCodeCopyTime = GetClock().WorldSeconds;
        }
        break;
    case EBwHudAction::GiveGold:
        // Arg packs the player and the amount as player * 3 + amount. Arg 7 is player 7 / 3 = 2
        // and amount 7 % 3 = 1, which is 250. The test for negatives matters because -1 / 3 is 0
        // in C++ and would pass as the first player.
        if (GameState && Area.Arg >= 0 && Area.Arg / 3 < static_cast<int32>(GameState->PlayerArray.size()))
        {
            ABwPlayerState* const To = Cast<ABwPlayerState>(GameState->PlayerArray[Area.Arg / 3].Get());
            const ABwPlayerState* const Own = BwGetPlayerState(&Controller);
            // The third choice is half of the giver's own gold, rounded down, so 101 gives 50.
            // Without a player state it is 0.
            const int64 Amounts[3] = {50, 250, Own ? Own->Gold / 2 : 0};
            Controller.GiveGold(To, Amounts[Area.Arg % 3]);
        }
        break;
    case EBwHudAction::GiveTower:
        if (Selected && GameState)
        {
            // An index outside the list, or an entry of another class, makes the receiver null,
            // and the call is still made with it.
            ABwPlayerState* const To = Area.Arg >= 0 && Area.Arg < static_cast<int32>(GameState->PlayerArray.size())
                                           ? Cast<ABwPlayerState>(GameState->PlayerArray[Area.Arg].Get())
                                           : nullptr;
            Controller.GiveTower(Selected, To);
        }
        ChoicePopupKind = 0;
        break;
    case EBwHudAction::RestartSameWaves:
        Controller.AskRestart(true);
        break;
    case EBwHudAction::PickPact:
        if (GameState && Area.Arg >= 0 && Area.Arg < static_cast<int32>(GameState->PactOffer.size()))
        {
            Controller.PickPact(GameState->PactOffer[Area.Arg]);
        }
        break;
    case EBwHudAction::OpenPrompt:
        OpenAskRecord(Area.Arg);
        break;
    case EBwHudAction::AcceptPrompt:
    case EBwHudAction::DeclinePrompt:
    case EBwHudAction::WithdrawPrompt:
        // The three answers share one method, which gets the action itself to tell them apart.
        AnswerOpenAsk(static_cast<EBwHudAction>(Area.Action), Controller);
        break;
    case EBwHudAction::ToggleConversation:
        ToggleConversation();
        break;
    case EBwHudAction::TogglePlayers:
        bShowPlayers = !bShowPlayers;
        if (bShowPlayers)
        {
            bShowGold = false;
            bShowLives = false;
        }
        Controller.bOptionsOpen = false;
        break;
    case EBwHudAction::ShowAISkills:
    {
        const ABwGameState* const State = BwGetGameState(GetWorld());
        // An index outside the player list is passed on as null.
        const bool bInArray = State && Area.Arg >= 0 && Area.Arg < static_cast<int32>(State->PlayerArray.size());
        Controller.ShowAISkills(bInArray ? State->PlayerArray[Area.Arg].Get() : nullptr);
        break;
    }
    case EBwHudAction::TowerListEntry:
        ClickTowerListEntry(Area.Arg, Controller);
        break;
    case EBwHudAction::TowerWindowRow:
        ClickTowerWindowRow(Area.Arg);
        break;
    case EBwHudAction::TargetingList:
        // Closes the list if it is open for this very tower. If it is open for another one, it
        // moves over, provided the selected tower has a spec and either fires projectiles or has
        // the Eat trait; for other towers nothing changes.
        if (bTargetingListOpen && TargetingListTower.Get() == Selected)
        {
            bTargetingListOpen = false;
        }
        else if (Selected && Selected->HasSpec() &&
                 (Selected->Spec.Delivery == EBwDelivery::Projectile || Selected->Spec.HasTrait(EBwTrait::Eat)))
        {
            bTargetingListOpen = true;
            TargetingListTower = Selected;
            // Opening either drop-down closes the other, here and in the choice pop-up case, so
            // these actions never leave both open.
            ChoicePopupKind = 0;
        }
        break;
    case EBwHudAction::ChoicePopupOne:
    case EBwHudAction::ChoicePopupTwo:
    {
        // ChoicePopupKind holds 1 or 2 for the open pop-up and 0 for none. The same button for the
        // same tower closes it; another kind or another tower switches it over.
        const uint8 Kind = Area.Action == static_cast<uint8>(EBwHudAction::ChoicePopupOne) ? 1 : 2;
        if (ChoicePopupKind == Kind && ChoicePopupTower.Get() == Selected)
        {
            ChoicePopupKind = 0;
        }
        else
        {
            ChoicePopupKind = Kind;
            ChoicePopupTower = Selected;
        }
        bTargetingListOpen = false;
        break;
    }
    case EBwHudAction::SoundFocus:
        // Arg 1 means the tower on the card, any other value the selected tower.
        ToggleSoundFocus(Area.Arg == 1 ? Controller.CardTower.Get() : Selected);
        break;
    case EBwHudAction::CloseSoundFocus:
        CloseSoundFocus();
        break;
    case EBwHudAction::DragVolume:
        // Only the sliders 0 and 1 can be dragged. The number is remembered for the rest of the
        // drag, and the volume is set at once from where the pointer is.
        if (Area.Arg == 0 || Area.Arg == 1)
        {
            SoundSliderDrag = Area.Arg;
            DragVolumeTo(Controller, Area.Arg, static_cast<float>(MousePosition.X));
        }
        break;
    case EBwHudAction::MuteVolume:
        ToggleMute(Controller, Area.Arg);
        break;
    case EBwHudAction::ResetTowerSounds:
        Controller.TowerVolumes.Reset();
        break;
    case EBwHudAction::AskForMore:
        Controller.AskForMore(Area.Arg);
        break;
    case EBwHudAction::SetTowerView:
        ChoicePopupKind = 0;
        // The view is a saved player setting from 0 to 2, so it is written even when the selected
        // tower has no spec yet and nothing can be applied to it.
        if (Selected && Area.Arg >= 0 && Area.Arg <= 2)
        {
            FBwPlayerSettings& Settings = FBwPlayerSettings::Get();
            Settings.TowerView = Area.Arg;
            Settings.Save();
            if (Selected->HasSpec())
            {
                ApplyTowerView(Controller, *Selected, true);
                // Only view 1 with the extra information on keeps the card. In the other cases the
                // card closes, but just when it shows this tower; a card about something else
                // stays.
                const bool bPicks = Area.Arg == 1 && Settings.bExtraInfo;
                if (!bPicks && Controller.CardTower.Get() == Selected)
                {
                    Controller.ResetPickState();
                }
            }
        }
        break;
    case EBwHudAction::ToggleExtraInfo:
    {
        FBwPlayerSettings& Settings = FBwPlayerSettings::Get();
        Settings.bExtraInfo = !Settings.bExtraInfo;
        Settings.Save();
        ChoicePopupKind = 0;
        if (Selected && Selected->HasSpec())
        {
            // Turning the extra information on applies the tower view again. Turning it off hides
            // the statistics and closes the card if it shows the selected tower.
            if (Settings.bExtraInfo)
            {
                ApplyTowerView(Controller, *Selected, false);
            }
            else
            {
                bShowStats = false;
                if (Controller.CardTower.Get() == Selected)
                {
                    Controller.ResetPickState();
                }
            }
        }
        break;
    }
    default:
        // The windows that register the other kinds come with their own windows.
        break;
    }
}

// Offers a second action on a few kinds of areas and returns true for any hit, so the click
// doesn't reach the world behind the HUD. Unlike HandleClick it plays no sound, doesn't look at
// bEnabled, and reports a hit even without a controller.
bool ABwHUD::HandleSecondaryClick(const FVector2D& Point)
{
    const FBwClickArea* const Hit = BwHUDClicksPrivate::FindHit(ClickAreas, Point);
    ABwPlayerController* const Controller = Cast<ABwPlayerController>(PlayerOwner.Get());
    if (!Hit || !Controller)
    {
        return Hit != nullptr;
    }
    if (Hit->Action == static_cast<uint8>(EBwHudAction::PickTowerToBuild))
    {
        // The left button picks this tower to build; the right one hands the same slot number to
        // PickBarSlot.
        Controller->PickBarSlot(Hit->Arg);
    }
    else if (Hit->Action == static_cast<uint8>(EBwHudAction::PickBarEnemy))
    {
        PickBarEnemy(Hit->Arg, *Controller);
    }
    else if (Hit->Action == static_cast<uint8>(EBwHudAction::OpenPrompt))
    {
        OpenAskRecord(Hit->Arg);
    }
    else if (Hit->Action == static_cast<uint8>(EBwHudAction::ToggleConversation))
    {
        ToggleConversation();
    }
    else if (Hit->Action == static_cast<uint8>(EBwHudAction::ToggleWaves) ||
             Hit->Action == static_cast<uint8>(EBwHudAction::OpenEnemyCard))
    {
        // Here Arg is an index into ForecastChips. A left click on ToggleWaves ignores it and only
        // shows or hides the waves.
        OpenForecastEnemyCard(Hit->Arg, *Controller);
    }
    return true;
}

void ABwHUD::OpenForecastEnemyCard(const int32 Index, ABwPlayerController& Controller)
{
    // The kind as its wave sends it, while the kind still exists.
    if (Index < 0 || Index >= static_cast<int32>(ForecastChips.size()))
    {
        return;
    }
    const FBwForecastChip& Chip = ForecastChips[Index];
    if (UBwEnemyDefinition* const Kind = Chip.EnemyKind.Get())
    {
        Controller.PickForecastEnemy(Kind, Chip.HealthScale, Chip.WaveNumber, Chip.bBoss, Chip.Count);
    }
}

// Puts what lies under a point into words, as window and control. The two are looked up
// separately, each from the topmost down: a bare panel on the card gives "Card, panel", and an
// unlabelled button with action 12 and argument 3 on it gives "Card, button 12 (3)".
FString ABwHUD::DescribeClickArea(const FVector2D& Point) const
{
    FString Window;
    for (auto It = WindowRects.rbegin(); It != WindowRects.rend(); ++It)
    {
        if (BwStrictlyInside(It->Box, Point))
        {
            Window = It->Key.ToString();
            break;
        }
    }
    const FBwClickArea* const Hit = BwHUDClicksPrivate::FindHit(ClickAreas, Point);
    if (!Hit)
    {
        // Without a control the window's name stands alone, and it is empty when the point is over
        // neither.
        return Window;
    }
    FString Control;
    if (Hit->Action == static_cast<uint8>(EBwHudAction::Panel))
    {
        Control = "panel";
    }
    else if (!Hit->Label.IsEmpty())
    {
        Control = Hit->Label;
    }
    else
    {
        Control = FString::Printf("button %d (%d)", static_cast<int32>(Hit->Action), Hit->Arg);
    }
    return Window.IsEmpty() ? Control : Window + ", " + Control;
}

void ABwHUD::ClickTowerListEntry(const int32 Index, ABwPlayerController& Controller)
{
    ABwTowerBase* const Tower =
        Index >= 0 && Index < static_cast<int32>(TowerWindowList.size()) ? TowerWindowList[Index].Get() : nullptr;
    // The list holds the towers as drawn; one may have gone since.
    const TArray<ABwTowerBase*> Selected = Controller.GetSelectedTowers();
    // The entry counts only if its tower still exists and is still selected, alone or as one of
    // several. Otherwise the click does nothing.
    if (!Tower || (Tower != Controller.SelectedTower.Get() &&
                   std::find(Selected.begin(), Selected.end(), Tower) == Selected.end()))
    {
        return;
    }
    if (Controller.IsModifierHeld())
    {
        if (TowerWindowOpenTower.Get() == Tower)
        {
            // A tower leaving the selection mustn't stay noted as the open one, so this is cleared
            // before the tower is deselected.
            TowerWindowOpenTower = nullptr;
        }
        Controller.DeselectListedTower(Tower);
    }
    else if (TowerWindowList.size() <= 1)
    {
        // With a single tower there is nothing to choose between, so the click folds or unfolds
        // the window.
        bTowerWindowFolded = !bTowerWindowFolded;
    }
    else if (TowerWindowOpenTower.Get() == Tower && Controller.SelectedTower.Get() == Tower)
    {
        // A second click on the open tower folds its entry and keeps it selected. If the selection
        // has moved to another tower meanwhile, the click falls to the branch below and focuses it
        // again.
        TowerWindowOpenTower = nullptr;
    }
    else
    {
        TowerWindowOpenTower = Tower;
        TowerWindowScrollToTower = Index;
        Controller.FocusListedTower(Tower);
    }
}

// The key's range tells what was clicked: 900 and 901 are two sections with flags of their own,
// the other keys below 2000 are rows of which one is open at a time, and from 2000 on they are
// groups that can be open together. Key 2003 is group 3. A new kind of row needs keys outside
// these ranges.
void ABwHUD::ClickTowerWindowRow(const int32 Key)
{
    if (Key == 900 || Key == 901)
    {
        bool& bOpen = Key == 900 ? bTowerWindowDpsOpen : bTowerWindowWayOpen;
        bOpen = !bOpen;
        // Scrolls to a section just opened; -1 asks for no scrolling after it was closed.
        TowerWindowScrollToRow = bOpen ? Key : -1;
    }
    else if (Key < 2000)
    {
        // Holding a single key makes opening one row close the one before it.
        TowerWindowOpenRow = TowerWindowOpenRow == Key ? -1 : Key;
        TowerWindowScrollToRow = TowerWindowOpenRow == Key ? Key : -1;
    }
    else if (TowerWindowOpenGroups.erase(Key - 2000) == 0)
    {
        TowerWindowOpenGroups.insert(Key - 2000);
        TowerWindowScrollToRow = Key;
    }
}

// Closes at most one thing per call and returns whether it did, so the caller can give the key
// another use once nothing is open. The order of the tests is the order of closing: with the
// statistics and the waves open, the first call closes the statistics and the second the waves.
bool ABwHUD::CloseTopWindow()
{
    // Leaving the caster view comes first, then the drop-down lists, the targeting list before the choices.
    if (bCasterView)
    {
        bCasterView = false;
        return true;
    }
    if (bTargetingListOpen)
    {
        bTargetingListOpen = false;
        return true;
    }
    if (ChoicePopupKind != 0)
    {
        ChoicePopupKind = 0;
        return true;
    }
    // The array holds the flags' addresses, so the loop changes the members themselves. Its order
    // matters too.
    bool* const Flags[] = {&bShowStats, &bShowGold, &bShowLives, &bShowPlayers, &bShowWaves};
    for (bool* const Flag : Flags)
    {
        if (*Flag)
        {
            *Flag = false;
            return true;
        }
    }
    return false;
}

// Switches sections between graph and numbers, trying the window under the pointer, then the merge
// preview, then all sections together. It returns false when there is nothing to flip or while the
// sell confirmation, the options or the quit confirmation is open.
bool ABwHUD::FlipGraphAtPointer(const TOptional<FVector2D>& Point)
{
    const ABwPlayerController* const Controller = Cast<ABwPlayerController>(PlayerOwner.Get());
    const bool bModal =
        Controller && (Controller->bSellConfirmOpen || Controller->bOptionsOpen || Controller->bQuitConfirmOpen);
    if (FlipSections.empty() || bModal)
    {
        return false;
    }
    const auto Flip = [this](const FName Section) { SetGraphView(Section, !IsGraphView(Section)); };
    // A section can flip only while it is listed in FlipSections.
    const auto Flips = [this](const FName Section)
    { return std::find(FlipSections.begin(), FlipSections.end(), Section) != FlipSections.end(); };
    if (Point)
    {
        // The topmost window under the pointer decides; one that doesn't flip ends the search.
        for (auto It = WindowRects.rbegin(); It != WindowRects.rend(); ++It)
        {
            if (!BwStrictlyInside(It->Box, *Point))
            {
                continue;
            }
            if (Flips(It->Key))
            {
                Flip(It->Key);
                return true;
            }
            // Only the search by window ends here. The merge preview or all the sections together
            // may still flip below.
            break;
        }
    }
    // A merge being set up is what the player is looking at.
    if (Flips(FName("MergePreview")))
    {
        Flip(FName("MergePreview"));
        return true;
    }
    // The first section sets the direction for all, so they end up alike. If it shows its graph
    // while another shows numbers, both show numbers afterwards; flipping each by itself would
    // keep them apart.
    const bool bGraph = !IsGraphView(FlipSections.front());
    for (const FName Section : FlipSections)
    {
        SetGraphView(Section, bGraph);
    }
    return true;
}

// Returns the code by which others join this game, or an empty string when the online services
// aren't configured or no user id is known. On a client it is the host's id, read from the
// connection, so that a joiner can pass the code on too.
FString ABwHUD::GetJoinCode() const
{
    const TSharedRef<IOnlineServices> Services = GetOnlineServices();
    if (!Services->IsConfigured())
    {
        return FString();
    }
    const APlayerController* const Controller = PlayerOwner.Get();
    const UNetConnection* const Connection = Controller ? Controller->GetNetConnection() : nullptr;
    const UWorld* const World = GetWorld();
    // A joiner's connection reads as its host's net id only when the host was reached by join code.
    if (World && World->GetNetMode() == NM_Client && Connection)
    {
        return BwEpicIdOfNetId(BwConnectionNetId(*Connection));
    }
    const FString Own = Services->GetLocalUserId();
    // The own id is turned into a net id and back, so the host's code comes out of the same
    // conversion as the one a client shows.
    return Own.IsEmpty() ? FString() : BwEpicIdOfNetId(BwNetIdOfEpicId(Own));
}
