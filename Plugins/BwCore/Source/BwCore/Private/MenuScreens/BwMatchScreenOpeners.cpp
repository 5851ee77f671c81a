#include "MenuScreens/BwMatchScreenOpeners.h"

#include "Hud/BwInterfacePalette.h"
#include "Menu/SBwReportPrompt.h"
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
    Hooks.OpenReportPrompt = [](ABwPlayerController& Controller)
    {
        if (!Controller.ReportPrompt)
        {
            Controller.ReportPrompt = MakeShared<FBwReportPromptHost>();
        }
        SBwReportPrompt::Show(Controller.ReportPrompt, Controller.GetViewportClient(), Controller.GetGameInstance(),
                              BwPaletteForTheme(&Controller).UIAccentColor, true);
    };
    Hooks.CloseScreens = [](ABwPlayerController& Controller)
    {
        SBwSettingsPanel::Close(Controller.SettingsHolder);
        if (Controller.ReportPrompt)
        {
            SBwReportPrompt::Close(*Controller.ReportPrompt);
        }
    };
}
