/*
 * Opens and closes the combos screen through a shared table of hooks, and drives it from
 * command-line switches for scripted runs. The switches are read into CombosSwitches first, then
 * acted on by game time, with each request cleared as it is taken up.
 */
#include "BwLog.h"
#include "Engine/World.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Players/BwGameState.h"
#include "Players/BwMatchScreens.h"
#include "Players/BwNumberSwitch.h"
#include "Players/BwPlayerController.h"

namespace BwPlayerControllerCombosPrivate
{
// The scripted combos screen opens past this much game time, and its hover waits a second more.
constexpr double OpenAfterSeconds = 3.0;
constexpr double HoverAfterSeconds = 4.0;
} // namespace BwPlayerControllerCombosPrivate

bool ABwPlayerController::IsCombosOpen() const
{
    // An unset hook reads as a closed screen.
    const FBwMatchScreenHooks& Hooks = BwMatchScreenHooks();
    return Hooks.IsCombosOpen && Hooks.IsCombosOpen(*this);
}

void ABwPlayerController::ToggleCombos()
{
    FBwMatchScreenHooks& Hooks = BwMatchScreenHooks();
    // The key closes the screen whatever mode is on.
    if (IsCombosOpen())
    {
        if (Hooks.CloseCombos)
        {
            Hooks.CloseCombos(*this);
        }
        return;
    }
    const ABwGameState* const State = BwGetGameState(GetWorld());
    if (IsInMode() || !State || !State->Rules || !Hooks.OpenCombos)
    {
        return;
    }
    Hooks.OpenCombos(*this);
}

void ABwPlayerController::ReadCombosSwitches()
{
    const FString CommandLine = FCommandLine::Get();
    // The bare switch opens the screen and leaves CardKey alone; the form with "=" also fills in
    // the card to show.
    CombosSwitches.bOpen = FParse::Param(*CommandLine, "BwOpenCombos") ||
                           FParse::Value(*CommandLine, "BwOpenCombos=", CombosSwitches.CardKey);
    BwReadWholeNumberSwitch(*CommandLine, "BwFavouriteCombos=", CombosSwitches.Favourites);
    CombosSwitches.bHover = FParse::Param(*CommandLine, "BwComboHover");
}

void ABwPlayerController::RunCombosSwitches()
{
    using namespace BwPlayerControllerCombosPrivate;
    const UWorld* const World = GetWorld();
    const double Now = World ? World->GetTimeSeconds() : 0.0;
    FBwMatchScreenHooks& Hooks = BwMatchScreenHooks();
    if (CombosSwitches.bOpen && Now > OpenAfterSeconds)
    {
        // Cleared before the checks below, so the request gets one try: if another screen is up or
        // opening is refused, it isn't repeated.
        CombosSwitches.bOpen = false;
        if (IsCombosOpen())
        {
            Hooks.CloseCombos(*this);
            return;
        }
        if (bOptionsOpen || bSkillsScreenOpen)
        {
            return;
        }
        ToggleCombos();
        // ToggleCombos reports nothing and can decline, for example while a mode is on, so the
        // screen is asked again before the card and favourites are applied.
        if (!IsCombosOpen())
        {
            return;
        }
        UE_LOG(LogBwCore, Log, "CombosTest: the combos screen is open over the match.");
        if (!CombosSwitches.CardKey.IsEmpty() && Hooks.OpenComboCard)
        {
            Hooks.OpenComboCard(*this, CombosSwitches.CardKey);
        }
        if (CombosSwitches.Favourites > 0 && Hooks.FavouriteCombos)
        {
            Hooks.FavouriteCombos(*this, CombosSwitches.Favourites);
        }
    }
    // Stays armed until the screen is open, however it was opened. At 4.5 seconds with the screen
    // closed nothing happens, and the first later call that finds it open shows the hover once.
    if (CombosSwitches.bHover && Now > HoverAfterSeconds && IsCombosOpen() && Hooks.ShowComboHover)
    {
        CombosSwitches.bHover = false;
        Hooks.ShowComboHover(*this);
    }
}
