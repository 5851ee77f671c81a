#include "Menu/BwMenuPlayerController.h"
#include "MenuScreens/SBwReportsPanel.h"
#include "Rules/BwGameRules.h"

void ABwMenuPlayerController::OpenReports()
{
    if (!ReportsHolder)
    {
        ReportsHolder = MakeShared<FBwReportsHost>();
    }
    // Focus given back to the game viewport reaches no widget of the title screen: it takes the keyboard back.
    ReportsHolder->OnClosed = FSimpleDelegate::CreateWeakLambda(this, [this] { RefocusMainMenu(); });
    SBwReportsPanel::Show(ReportsHolder, GetViewportClient(), GetScreenAccent(), MenuRules);
}

void ABwMenuPlayerController::CloseReports()
{
    SBwReportsPanel::Close(ReportsHolder);
}
