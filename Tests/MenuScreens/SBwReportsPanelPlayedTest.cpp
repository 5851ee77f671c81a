#include "Application/SlateApplication.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "LaunchEngineLoop.h"
#include "Menu/BwMenuPlayerController.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Modules/ModuleManager.h"
#include "Renderer.h"
#include "Rendering/DrawElements.h"
#include "Rules/BwGameRules.h"
#include "Theme/BwThemeSubsystem.h"
#include "UITestSupport.h"
#include "UObject/ObjectGlobals.h"
#include "Json/JsonObject.h"
#include "Json/JsonReader.h"
#include "Json/JsonSerializer.h"

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace SBwReportsPanelPlayedTestPrivate
{
// The game as the launcher starts it (its modules, then the engine on the menu map) in a window under SDL's
// offscreen video, played by clicks and keys pushed onto SDL's queue as a person's would arrive. The harness
// finds a button where the interface last painted its label. The game's start-up installs process-wide hooks
// and settings, so it runs in a process of its own (a re-run of this program), whose exit code is the verdict.
class FPlayedMenu
{
public:
    void Start()
    {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        SavedCommandLine = FCommandLine::Get();
        FCommandLine::Set(SavedCommandLine + " -ResX=1280 -ResY=720");
        FModuleManager::Get().StartupModules();
        FApp::SetUseFixedTimeStep(true);
        FApp::SetFixedDeltaTime(1.0 / 30.0);
        EngineLoop.Init();
        FString Error;
        Renderer = BwCreateRenderer(Error);
        ASSERT_NE(Renderer, nullptr) << *Error;
        EngineLoop.SetRenderer(Renderer.get());
        // The interface runs where there is a window for it, as the launcher starts it.
        FSlateApplication::Create();
        FSlateApplication::Get().RegisterGameViewport(GEngine->GameViewport.Get());
        for (const FString& File : {TowerCurves(), HealthCurve()})
        {
            IFileManager::Get().Delete(File);
        }
        ASSERT_TRUE(EngineLoop.OpenStartMap("/Game/Maps/L_Menu", Error)) << *Error;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void Stop()
    {
        if (FSlateApplication::IsInitialized())
        {
            FSlateApplication::Shutdown();
        }
        EngineLoop.SetRenderer(nullptr);
        Renderer.reset();
        EngineLoop.Exit();
        FApp::SetUseFixedTimeStep(false);
        ClearEngineExitRequest();
        FModuleManager::Get().ShutdownModules();
        FCommandLine::Set(SavedCommandLine);
    }

    static FString TowerCurves() { return FPaths::Combine(FPaths::ProjectSavedDir(), "Curves/tower_curves_game.json"); }
    static FString HealthCurve() { return FPaths::Combine(FPaths::ProjectSavedDir(), "Curves/health_curve_game.json"); }

    void Frames(const int32 Count)
    {
        for (int32 Frame = 0; Frame < Count; ++Frame)
        {
            EngineLoop.Tick();
        }
    }
    // The interface as the last frame left it, painted again into the test's own list.
    const FSlateDrawElement* FindText(const std::string_view Text)
    {
        FSlateApplication::Get().PaintViewport(*GEngine->GameViewport, Elements);
        return BwUITest::FindTextElement(Elements, Text);
    }
    // Frames until the text is painted; false when it isn't within the frames.
    bool FramesUntil(const std::string_view Text, const int32 Most)
    {
        for (int32 Frame = 0; Frame < Most; ++Frame)
        {
            if (FindText(Text))
            {
                return true;
            }
            Frames(1);
        }
        return FindText(Text) != nullptr;
    }
    // The painted text that starts with the words, or empty.
    FString PaintedStartingWith(const std::string_view Start)
    {
        FSlateApplication::Get().PaintViewport(*GEngine->GameViewport, Elements);
        for (const FSlateDrawElement& Element : Elements.GetElements())
        {
            if (Element.Type == ESlateDrawElementType::Text && Elements.GetText(Element).starts_with(Start))
            {
                return FString(Elements.GetText(Element));
            }
        }
        return FString();
    }

    void ClickText(const std::string_view Text)
    {
        const FSlateDrawElement* const Label = FindText(Text);
        ASSERT_NE(Label, nullptr) << Text;
        const FVector2D At = Label->Position + Label->Size * 0.5;
        // The pointer arrives first, as a person's would, then presses where it rests.
        BwUITest::PushSdlMotion(At);
        Frames(2);
        BwUITest::PushSdlClick(At);
        Frames(3);
    }
    void Key(const int32 SdlKeycode)
    {
        BwUITest::PushSdlKey(SdlKeycode);
        Frames(3);
    }

private:
    FEngineLoop EngineLoop;
    TUniquePtr<IRenderer> Renderer;
    FString SavedCommandLine;
    FSlateWindowElementList Elements;
};

bool ParsesAsJson(const FString& Path)
{
    FString Text;
    TSharedPtr<FJsonObject> Root;
    return FFileHelper::LoadFileToString(Text, *Path) &&
           FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Root) && Root;
}

// From the title screen by mouse: Reports opens, works the rules out while the screen keeps drawing, "Save file"
// writes both curve files, and Escape closes it again.
void PlayReportsFromTheTitleScreen(FPlayedMenu& Game)
{
    ASSERT_TRUE(Game.FramesUntil("Host a game", 300));
    // The menu reports on the rules of the game mode hosted maps run, which the game's own module declares and
    // this program doesn't link: the menu is handed the same rules.
    ABwMenuPlayerController* const Menu = Cast<ABwMenuPlayerController>(GEngine->GameViewport->GetPlayerController());
    ASSERT_NE(Menu, nullptr);
    if (!Menu->MenuRules)
    {
        Menu->MenuRules = LoadObject<UBwGameRules>(nullptr, "/Game/Data/DA_Rules_Bramble.DA_Rules_Bramble");
    }
    ASSERT_TRUE(Menu->MenuRules);
    // The theme's loading overlay catches clicks until the theme is in.
    const UBwThemeSubsystem* const Themes = UBwThemeSubsystem::Get(Menu);
    ASSERT_NE(Themes, nullptr);
    for (int32 Frame = 0; Frame < 3000 && !Themes->GetActiveTheme(); ++Frame)
    {
        Game.Frames(1);
    }
    Game.Frames(2);
    ASSERT_TRUE(Themes->GetActiveTheme());
    ASSERT_TRUE(Game.PaintedStartingWith("Loading").IsEmpty());
    Game.ClickText("Reports");
    ASSERT_TRUE(Game.FramesUntil("Save file", 30)) << "the reports screen opened";
    int32 Frame = 0;
    while (Game.PaintedStartingWith("Worked out in").IsEmpty() && Frame < 3000)
    {
        Game.Frames(1);
        ++Frame;
    }
    ASSERT_LT(Frame, 3000) << "the calculation finished inside the screen: " << *Game.PaintedStartingWith("Work");
    Game.ClickText("Save file");
    const FString Status = Game.PaintedStartingWith("Saved ");
    EXPECT_NE(Status.Find("tower_curves_game.json"), INDEX_NONE) << *Status;
    EXPECT_NE(Status.Find("health_curve_game.json"), INDEX_NONE) << *Status;
    EXPECT_TRUE(ParsesAsJson(Game.TowerCurves())) << *Game.TowerCurves();
    EXPECT_TRUE(ParsesAsJson(Game.HealthCurve())) << *Game.HealthCurve();

    Game.Key(SDLK_ESCAPE);
    EXPECT_EQ(Game.FindText("Save file"), nullptr) << "Escape closed the screen";
    EXPECT_NE(Game.FindText("Host a game"), nullptr);
}

TEST(SBwReportsPanelPlayedTest, SaveFileWritesBothCurveFilesFromTheTitleScreen)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            FPlayedMenu Game;
            Game.Start();
            if (!testing::Test::HasFatalFailure())
            {
                PlayReportsFromTheTitleScreen(Game);
            }
            Game.Stop();
            std::_Exit(testing::Test::HasFailure() ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
}
} // namespace SBwReportsPanelPlayedTestPrivate
