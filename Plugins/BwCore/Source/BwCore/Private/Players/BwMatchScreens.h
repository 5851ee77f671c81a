#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

class ABwPlayerController;
class ABwPlayerState;

// How the match's player controller opens the full-screen menu screens over the match and closes them at its end
// of play. The menu screens' code installs these at start-up (it lies above the controller); until it does,
// nothing opens. Game thread only.
struct FBwMatchScreenHooks
{
    // The settings screen on its page (0 Settings, 1 Controls, 2 Advanced), in the controller's holder.
    TFunction<void(ABwPlayerController&, uint8 StartPage)> OpenSettings;
    // The skills screen in the controller's holder: editing, or a view of the seat's ranks (null: the player's own).
    TFunction<void(ABwPlayerController&, bool bSeatView, ABwPlayerState* Seat)> ShowSkills;
    // The tower book, in the controller's holder.
    TFunction<void(ABwPlayerController&)> OpenTowerBook;
    // On the open tower book: the card of the listed tower of that display name.
    TFunction<void(ABwPlayerController&, const FString& Name)> ShowTowerCardByName;
    // Whether the tower book is open over the match; closes it.
    TFunction<bool(const ABwPlayerController&)> IsTowerBookOpen;
    TFunction<void(ABwPlayerController&)> CloseTowerBook;
    // Whether the open tower book is the start gate's (opened while the gate held the match).
    TFunction<bool(const ABwPlayerController&)> IsGateTowerBookOpen;
    // Closes the skills screen; whether one was open.
    TFunction<bool(ABwPlayerController&)> CloseSkills;
    // "Send a report" over the match, with a picture of the game.
    TFunction<void(ABwPlayerController&)> OpenReportPrompt;
    // Closes every screen the controller holds.
    TFunction<void(ABwPlayerController&)> CloseScreens;

    // ---- The combos screen (CombosOverlay)
    TFunction<bool(const ABwPlayerController&)> IsCombosOpen;
    // Over the match, docked beside the HUD's windows: a made combo clicked there is picked to build.
    TFunction<void(ABwPlayerController&)> OpenCombos;
    TFunction<void(ABwPlayerController&)> CloseCombos;
    // On the open screen: the card of a combo key; up to that many more favourites from the end of the list; the
    // hint of the first part badge.
    TFunction<void(ABwPlayerController&, const FString& Key)> OpenComboCard;
    TFunction<void(ABwPlayerController&, int32 Count)> FavouriteCombos;
    TFunction<void(ABwPlayerController&)> ShowComboHover;

    // ---- What keeps the player busy over the match (IsInMode, ReportOpenPrompts)
    // One of the panels over the match is open: settings, combos, tower book or skills.
    TFunction<bool(const ABwPlayerController&)> IsPanelOpen;
    // The settings panel alone: while it is open it has the mouse.
    TFunction<bool(const ABwPlayerController&)> IsSettingsOpen;
    TFunction<bool(const ABwPlayerController&)> IsReportPromptOpen;
};

FBwMatchScreenHooks& BwMatchScreenHooks();
