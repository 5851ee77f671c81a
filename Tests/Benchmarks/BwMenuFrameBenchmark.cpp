// One unchanged frame of the game's own menus at 1280 x 720: the title screen, and the host screen over it with the
// difficulty sliders open. Reports the time of the layout and paint alone (headless) and of the whole frame drawn
// by the renderer under SDL's offscreen video, with the elements, draw calls and heap allocations a frame takes.
#include "Application/SlateApplication.h"
#include "BwBenchmarkInterface.h"
#include "Engine/GameViewportClient.h"
#include "Menu/SBwMainMenu.h"
#include "Rules/BwDifficulty.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"
#include "Widgets/Input/SEditableTextBox.h"

#include <benchmark/benchmark.h>

namespace BwMenuFrameBenchmarkPrivate
{
constexpr FIntPoint FrameSize(1280, 720);

// The title screen on a viewport of its own, as the menu player controller makes it, with the host screen shown
// when asked.
struct FMenuScreen
{
    UGameViewportClient* Viewport = nullptr;
    TSharedPtr<SBwMainMenu> Menu;

    explicit FMenuScreen(const bool bHostScreen)
    {
        FSlateApplication::Create();
        Viewport = NewObject<UGameViewportClient>(GetTransientPackage(), NAME_None);
        Viewport->AddToRoot();
        Viewport->SetViewportSize(FrameSize);
        FSlateApplication::Get().RegisterGameViewport(Viewport);
        FSlateApplication::Get().SetFixedCurrentTime(10.0);
        SBwHostPanel::FArguments Host;
        Host.bEndless(true)
            .Map(FName("Valley"))
            .DifficultyPresets(BwDefaultDifficultyPresets())
            .DifficultyScoreWeights(BwDefaultDifficultyScoreWeights())
            .DifficultyName("Medium")
            .SkillLevel(25);
        SAssignNew(Menu, SBwMainMenu)
            .Title(FText::FromString("Brambleward"))
            .LastJoinAddress(FText::FromString("192.168.1.20"))
            .HostPanel(Host);
        Viewport->AddViewportWidgetContent(Menu, 0);
        Menu->SetThemes({FBwThemeOption{FSoftObjectPath("/Game/Themes/DA_Moor.DA_Moor"),
                                        FText::FromString("Misty Moor"), FText::FromString("Fog and heather.")}},
                        FSoftObjectPath("/Game/Themes/DA_Moor.DA_Moor"));
        Menu->BuildGameRows(TArray<FBwHeardGame>(), "1.0", TArray<FString>());
        if (bHostScreen)
        {
            Menu->SetHostSlidersOpen(true);
            Menu->SetHostPanelShown(true);
        }
        else
        {
            FSlateApplication::Get().SetKeyboardFocus(Menu->GetAddressBox(), EFocusCause::SetDirectly);
        }
    }

    ~FMenuScreen()
    {
        Viewport->RemoveAllViewportWidgets();
        Menu.reset();
        FSlateApplication::Shutdown();
        Viewport->RemoveFromRoot();
    }
};
} // namespace BwMenuFrameBenchmarkPrivate

static void BM_MenuFrameHeadless(benchmark::State& Bench)
{
    BwMenuFrameBenchmarkPrivate::FMenuScreen Screen(Bench.range(0) != 0);
    BwBenchmarkInterfaceHeadless(Bench, *Screen.Viewport);
}
BENCHMARK(BM_MenuFrameHeadless)->ArgName("host")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

static void BM_MenuFrameDrawn(benchmark::State& Bench)
{
    FBwBenchmarkScreen Window;
    if (!Window.Open(Bench, BwMenuFrameBenchmarkPrivate::FrameSize))
    {
        return;
    }
    BwMenuFrameBenchmarkPrivate::FMenuScreen Screen(Bench.range(0) != 0);
    BwBenchmarkInterfaceDrawn(Bench, Window, *Screen.Viewport);
}
BENCHMARK(BM_MenuFrameDrawn)->ArgName("host")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
