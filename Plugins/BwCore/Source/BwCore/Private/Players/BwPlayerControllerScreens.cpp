/*
 * Opens and closes the match's screens through one set of hooks shared by all controllers and
 * built on first use. An unset hook opens nothing, though both open calls still close the options.
 */
#include "Players/BwMatchScreens.h"
#include "Players/BwPlayerController.h"

FBwMatchScreenHooks& BwMatchScreenHooks()
{
    static FBwMatchScreenHooks Hooks;
    return Hooks;
}

void ABwPlayerController::OpenSettings(const uint8 StartPage)
{
    bOptionsOpen = false;
    if (BwMatchScreenHooks().OpenSettings)
    {
        BwMatchScreenHooks().OpenSettings(*this, StartPage);
    }
}

void ABwPlayerController::OpenReportPrompt()
{
    bOptionsOpen = false;
    if (BwMatchScreenHooks().OpenReportPrompt)
    {
        BwMatchScreenHooks().OpenReportPrompt(*this);
    }
}

void ABwPlayerController::CloseScreens()
{
    if (BwMatchScreenHooks().CloseScreens)
    {
        BwMatchScreenHooks().CloseScreens(*this);
    }
}
