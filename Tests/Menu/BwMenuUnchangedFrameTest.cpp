/*
 * Each case opens one menu screen, draws it until its caches have settled and then counts heap
 * allocations over two more frames, which must add none. A frame here is the whole path from
 * Paint() through the canvas renderer to the canvas.
 */
#include "BwAllocationCount.h"
#include "BwMenuTest.h"
#include "Canvas/RenderCanvas.h"
#include "Diagnostics/BwCrashReportSubsystem.h"
#include "Engine/GameViewportClient.h"
#include "Engine/SceneView.h"
#include "Menu/SBwMainMenu.h"
#include "Menu/SBwThemePrompt.h"
#include "MenuScreens/SBwReportPrompt.h"
#include "Rendering/SlateCanvasRenderer.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// A frame of the menus in which nothing changed lays out, paints and draws on the canvas without a heap
// allocation: every text the screens show is made when what it says changes, not each frame.
struct FUnchangedCase
{
    const char* Name;
    // Runs after Start() with the viewport, so the title screen already exists and may be used.
    std::function<void(ABwMenuPlayerController&)> Open;
};

const FUnchangedCase UnchangedCases[] = {
    {"TitleScreen", [](ABwMenuPlayerController&) {}},
    {"HostScreen", [](ABwMenuPlayerController& M) { M.MainMenu->SetHostPanelShown(true); }},
    {"HostScreenWithSliders",
     [](ABwMenuPlayerController& M)
     {
         M.MainMenu->SetHostSlidersOpen(true);
         M.MainMenu->SetHostPanelShown(true);
     }},
    {"MutatorWarning",
     [](ABwMenuPlayerController& M)
     {
         M.ChosenMutators = {FName("Fatigue")};
         M.MainMenu->SetHostPanelShown(true);
         M.OnHostGameClicked();
     }},
    {"CrashNotice",
     [](ABwMenuPlayerController& M)
     {
         FBwCrashRecord Crash;
         Crash.Name = "Crash-A";
         Crash.Message = "Boom";
         // The record is put straight into the waiting list, so the notice appears without a real
         // crash.
         UBwCrashReportSubsystem::Get(&M)->Waiting = {Crash};
         M.ShowCrashNotice();
     }},
    {"ReportPrompt", [](ABwMenuPlayerController& M) { M.OpenReportPrompt(); }},
    {"ReportPromptWithItsOutcome",
     [](ABwMenuPlayerController& M)
     {
         M.OpenReportPrompt();
         // The dialog's state is set by hand to show the outcome's layout without writing a
         // report.
         M.ReportPrompt->Prompt->bBusy = true;
         M.ReportPrompt->Prompt->bDone = true;
         M.ReportPrompt->Prompt->StatusText = FText::FromString(
             "Saved. There's no build server to send it to, so it's kept in /home/player/Saved/Reports/x.");
     }},
    {"ThemePrompt",
     [](ABwMenuPlayerController& M)
     {
         // Added to the viewport directly rather than through the controller, as only its drawing
         // matters here.
         M.GetViewportClient()->AddViewportWidgetContent(
             SNew(SBwThemeDownloadPrompt).ThemeName(FText::FromString("Salt Coast")).DownloadSize(4096), 95);
     }},
};

class BwMenuUnchangedFrame : public BwMenuTest::FMenuTest, public testing::WithParamInterface<FUnchangedCase>
{
};

TEST_P(BwMenuUnchangedFrame, AllocatesNothing)
{
    SetViewportSize(1280, 720);
    Start();
    GetParam().Open(Menu());
    // The pointer is placed in the middle of the 1280 by 720 viewport before the warm-up, so hover
    // changes fall outside the measured frames.
    MoveMouse(FVector2D(640.0, 360.0));
    // The strong pointer keeps the canvas from being garbage collected while the test draws on it.
    const TStrongObjectPtr<URenderCanvas> Canvas(NewObject<URenderCanvas>(GetTransientPackage()));
    FSlateCanvasRenderer Back;
    auto Frame = [&]
    {
        Canvas->BeginFrame(1280, 720, FSceneView());
        Back.DrawElements(Paint(), *Canvas);
    };
    // The first frames fill the caches and grow the buffers.
    for (int32 Warm = 0; Warm < 3; ++Warm)
    {
        Frame();
    }
    // Taken only after the three warm-up frames, so their allocations don't count.
    const int64 Before = BwAllocationCount();
    Frame();
    Frame();
    EXPECT_EQ(BwAllocationCount() - Before, 0);
    // Guards against passing on a blank screen, which would allocate nothing either.
    EXPECT_GT(Elements.Num(), 20);
}

INSTANTIATE_TEST_SUITE_P(Screens, BwMenuUnchangedFrame, testing::ValuesIn(UnchangedCases),
                         [](const testing::TestParamInfo<FUnchangedCase>& Info)
                         { return std::string(Info.param.Name); });
} // namespace
