#include "MenuScreens/BwMatchScreenOpeners.h"

#include "Hud/BwInterfacePalette.h"
#include "MenuScreens/BwViewportWidget.h"
#include "MenuScreens/SBwSettingsPanel.h"
#include "Players/BwMatchScreens.h"
#include "Players/BwPlayerController.h"

void BwInstallMatchScreenHooks()
{
    FBwMatchScreenHooks& Hooks = BwMatchScreenHooks();
    Hooks.OpenSettings = [](ABwPlayerController& Controller, const uint8 StartPage)
    {
        BwGetHolder(Controller.SettingsHolder);
        SBwSettingsPanel::Show(Controller.SettingsHolder, Controller.GetViewportClient(),
                               BwPaletteForTheme(&Controller).UIAccentColor, StartPage);
    };
    Hooks.CloseScreens = [](ABwPlayerController& Controller) { SBwSettingsPanel::Close(Controller.SettingsHolder); };
}
