#pragma once

#include "Containers/Ticker.h"
#include "Engine/GameInstance.h"
#include "HAL/PlatformTime.h"
#include "Theme/BwThemeSubsystem.h"

#include <chrono>
#include <thread>

// Ticks until the game instance's own theme, whose load its Init began, is in force (or its start-up found none):
// a test that then sets themes of its own is not overtaken by that load's announcement, which on a slow machine
// would come at any point of the test. Gives up after 20 s, leaving the test to fail on what it checks.
inline void BwWaitForStartUpTheme(const UGameInstance& GameInstance)
{
    const UBwThemeSubsystem* const Themes = GameInstance.GetSubsystem<UBwThemeSubsystem>();
    const double Deadline = FPlatformTime::Seconds() + 20.0;
    while (Themes && (Themes->bStarting || Themes->bLoading) && FPlatformTime::Seconds() < Deadline)
    {
        FTSTicker::GetCoreTicker().Tick(0.001f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
