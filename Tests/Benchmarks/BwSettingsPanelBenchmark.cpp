// The settings screen at 1280 x 720: one unchanged frame of each page (layout and paint, headless, with its
// elements and allocations) and the rebuild of a page's list that every choice button's click makes, with the frame
// after it.
#include "Application/SlateApplication.h"
#include "BwBenchmarkInterface.h"
#include "BwBenchmarkMain.h"
#include "Config/ConfigCacheIni.h"
#include "Config/GameMapsSettings.h"
#include "Engine/GameViewportClient.h"
#include "Match/BwGameMode.h"
#include "MenuScreens/SBwSettingsPanel.h"
#include "Players/BwKeyBindings.h"
#include "Rendering/DrawElements.h"
#include "Rules/BwGameRules.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"
#include "WorldActors/Audio/BwThemeSoundSources.h"

#include <benchmark/benchmark.h>

namespace BwSettingsPanelBenchmarkPrivate
{
constexpr FIntPoint FrameSize(1280, 720);

// As the game does at start-up, so the Advanced page lists every sound that can be switched off: the program holds
// no game module, so the default game mode (whose rules give that list) is the plug-in's with the shipped rules.
void ListTheGamesSounds()
{
    GConfig->SetString(FGameMapsSettings::SectionName, "GlobalDefaultGameMode", "/Script/BwCore.BwGameMode",
                       GEngineIni);
    GetMutableDefault<ABwGameMode>()->Rules =
        TSoftObjectPtr<UBwGameRules>(FSoftObjectPath("/Game/Data/DA_Rules_Bramble.DA_Rules_Bramble"));
    BwInstallThemeSoundSources();
}

struct FSettingsScreen
{
    UGameViewportClient* Viewport = nullptr;
    TSharedPtr<SBwSettingsPanel> Panel;

    explicit FSettingsScreen(const uint8 Page)
    {
        BwInstallKeyBindingHooks();
        ListTheGamesSounds();
        FSlateApplication::Create();
        Viewport = NewObject<UGameViewportClient>(GetTransientPackage(), NAME_None);
        Viewport->AddToRoot();
        Viewport->SetViewportSize(FrameSize);
        FSlateApplication::Get().RegisterGameViewport(Viewport);
        FSlateApplication::Get().SetFixedCurrentTime(10.0);
        SAssignNew(Panel, SBwSettingsPanel).StartPage(Page);
        Viewport->AddViewportWidgetContent(Panel, 50);
    }

    ~FSettingsScreen()
    {
        Viewport->RemoveAllViewportWidgets();
        Panel.reset();
        FSlateApplication::Shutdown();
        Viewport->RemoveFromRoot();
    }
};
} // namespace BwSettingsPanelBenchmarkPrivate

static void BM_SettingsFrameHeadless(benchmark::State& Bench)
{
    BwSettingsPanelBenchmarkPrivate::FSettingsScreen Screen(static_cast<uint8>(Bench.range(0)));
    BwBenchmarkInterfaceHeadless(Bench, *Screen.Viewport);
}
BENCHMARK(BM_SettingsFrameHeadless)->ArgName("page")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

static void BM_SettingsPageRebuild(benchmark::State& Bench)
{
    BwSettingsPanelBenchmarkPrivate::FSettingsScreen Screen(static_cast<uint8>(Bench.range(0)));
    FSlateWindowElementList Elements;
    FSlateApplication::Get().PaintViewport(*Screen.Viewport, Elements);
    // A click's rebuild, and the frame that lays the new list out and paints it.
    for (auto _ : Bench)
    {
        Screen.Panel->RebuildSliders();
        FSlateApplication::Get().PaintViewport(*Screen.Viewport, Elements);
    }
}
BENCHMARK(BM_SettingsPageRebuild)->ArgName("page")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

int main(int ArgC, char** ArgV)
{
    return BwRunBenchmarksWithOwnSavedFolder(ArgC, ArgV, "BwSettingsPanelBenchmark");
}
