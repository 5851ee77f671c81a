#include "BwMenuTest.h"
#include "Menu/SBwHostPanel.h"
#include "Menu/SBwMainMenu.h"
#include "MenuScreens/BwViewportWidget.h"
#include "Misc/App.h"
#include "OpenGL/OpenGLRenderer.h"
#include "UIGoldenSupport.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SScrollBox.h"

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

namespace
{
// The title screen in the game's window, driven by SDL's events as the platform delivers them: each frame pumps
// them through the window to the game viewport and the interface, ticks the menu world and draws.
class BwMenuKeyboard : public BwMenuTest::FMenuTest
{
protected:
    void SetUp() override
    {
        FMenuTest::SetUp();
        Renderer = BwUITest::GetPictureRenderer();
        ASSERT_NE(Renderer, nullptr);
        SetViewportSize(BwUITest::PictureSize.X, BwUITest::PictureSize.Y);
        Renderer->SetViewportClient(Viewport);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        Start();
        Frame();
    }
    void TearDown() override
    {
        if (Renderer)
        {
            Renderer->SetViewportClient(nullptr);
        }
        FMenuTest::TearDown();
    }

    // A frame of the game, then the same layout painted for the test to find where things are.
    void Frame()
    {
        Renderer->PumpEvents();
        World->TickFrames(1);
        Renderer->DrawFrame();
        Paint();
    }
    static TSharedPtr<SWidget> Focused() { return FSlateApplication::Get().GetKeyboardFocusedWidget(); }
    // The focused widget is a control (not the screen) that holds the text where it was painted.
    bool FocusHolds(const char* Text) const
    {
        const TSharedPtr<SWidget> Widget = Focused();
        if (!Widget || Widget == Menu().MainMenu || !BwUITest::FindTextElement(Elements, Text))
        {
            return false;
        }
        const FGeometry& Geometry = Widget->GetCachedGeometry();
        if (Geometry.GetAbsoluteSize().X > 400.0 || Geometry.GetAbsoluteSize().Y > 100.0)
        {
            return false;
        }
        const FVector2D At = CentreOfText(Text) - Geometry.GetAbsolutePosition();
        return At.X >= 0.0 && At.Y >= 0.0 && At.X <= Geometry.GetAbsoluteSize().X &&
               At.Y <= Geometry.GetAbsoluteSize().Y;
    }

    // Tab until the focus holds the text, at most MostTabs times; whether it does.
    bool TabTo(const char* Text, const int32 MostTabs = 60)
    {
        for (int32 Tabs = 0; !FocusHolds(Text) && Tabs < MostTabs; ++Tabs)
        {
            BwUITest::PushSdlKey(SDLK_TAB);
            Frame();
        }
        return FocusHolds(Text);
    }

    FOpenGLRenderer* Renderer = nullptr;
};

// Keyboard alone: Tab reaches "Host a game", Enter opens the host screen with its Host game button focused, and
// Enter again hosts.
TEST_F(BwMenuKeyboard, TabEnterEnterHosts)
{
    int32 Tabs = 0;
    while (!FocusHolds("Host a game") && Tabs < 40)
    {
        BwUITest::PushSdlKey(SDLK_TAB);
        Frame();
        ++Tabs;
    }
    ASSERT_TRUE(FocusHolds("Host a game")) << "after " << Tabs << " tabs";
    BwUITest::PushSdlKey(SDLK_RETURN);
    Frame();
    EXPECT_TRUE(Menu().MainMenu->IsHostPanelShown());
    EXPECT_EQ(Focused(), Menu().MainMenu->GetHostPanel()->GetHostButton());
    EXPECT_TRUE(Opened.empty());
    BwUITest::PushSdlKey(SDLK_RETURN);
    Frame();
    ASSERT_EQ(Opened.size(), 1u);
    EXPECT_EQ(Opened[0].Address, "/Game/Maps/L_Meadow?listen?bIsLanMatch?Mode=Endless");
}

// Keyboard alone: Tab reaches "Settings", Enter opens the settings screen with the focus on it; a key picked there
// goes no further; Escape closes it and the title screen's buttons are reached by Tab again.
TEST_F(BwMenuKeyboard, TabEnterOpensTheSettingsAndEscapeClosesThem)
{
    ASSERT_TRUE(TabTo("Settings"));
    BwUITest::PushSdlKey(SDLK_RETURN);
    Frame();
    Frame();
    ASSERT_TRUE(Menu().SettingsHolder && Menu().SettingsHolder->IsOpen());
    EXPECT_EQ(Focused(), Menu().SettingsHolder->Widget);
    EXPECT_TRUE(BwUITest::FindTextElement(Elements, "DAMAGE NUMBERS"));
    BwUITest::PushSdlKey(SDLK_ESCAPE);
    Frame();
    EXPECT_FALSE(Menu().SettingsHolder->IsOpen());
    EXPECT_FALSE(BwUITest::FindTextElement(Elements, "DAMAGE NUMBERS"));
    EXPECT_TRUE(TabTo("Settings"));
}

// Keyboard alone: Tab and Enter open the scores and the locker from their buttons, the focus goes into the screen
// (Tab then moves among its own controls), and Escape closes each, the title screen's button reached by Tab again.
TEST_F(BwMenuKeyboard, TabEnterOpensTheScoresAndTheLockerAndEscapeClosesThem)
{
    struct FScreen
    {
        const char* Button;
        TSharedPtr<FBwViewportWidget> ABwMenuPlayerController::*Holder;
        const char* Shown;
    };
    const FScreen Screens[] = {
        {"Scores", &ABwMenuPlayerController::ScoresHolder, "YOUR BEST GAMES"},
        {"Locker", &ABwMenuPlayerController::LockerHolder, "Pings"},
    };
    for (const FScreen& Screen : Screens)
    {
        ASSERT_TRUE(TabTo(Screen.Button)) << Screen.Button;
        BwUITest::PushSdlKey(SDLK_RETURN);
        Frame();
        Frame();
        const TSharedPtr<FBwViewportWidget>& Holder = Menu().*Screen.Holder;
        ASSERT_TRUE(Holder && Holder->IsOpen()) << Screen.Button;
        EXPECT_TRUE(BwUITest::FindTextElement(Elements, Screen.Shown)) << Screen.Button;
        BwUITest::PushSdlKey(SDLK_TAB);
        Frame();
        EXPECT_TRUE(Focused() && Focused() != Holder->Widget && Holder->Widget->HasFocusedDescendants())
            << Screen.Button << ": Tab moves among the screen's own controls";
        BwUITest::PushSdlKey(SDLK_ESCAPE);
        Frame();
        EXPECT_FALSE(Holder->IsOpen()) << Screen.Button;
        EXPECT_FALSE(BwUITest::FindTextElement(Elements, Screen.Shown)) << Screen.Button;
        EXPECT_TRUE(TabTo(Screen.Button)) << Screen.Button;
    }
}

// Keyboard alone on the skills screen: Tab reaches its buttons, Enter on "The enemies' tree" switches trees and
// the "Skills" key closes it, giving the keyboard back to the title screen.
TEST_F(BwMenuKeyboard, TabEnterWorksTheSkillsScreenAndTheSkillsKeyClosesIt)
{
    ASSERT_TRUE(TabTo("Skills", 120));
    BwUITest::PushSdlKey(SDLK_RETURN);
    Frame();
    Frame();
    ASSERT_TRUE(Menu().SkillsPanel && Menu().SkillsPanel->IsOpen());
    ASSERT_TRUE(TabTo("The enemies' tree", 120));
    BwUITest::PushSdlKey(SDLK_RETURN);
    Frame();
    EXPECT_TRUE(BwUITest::FindTextElement(Elements, "Your towers' tree"));
    BwUITest::PushSdlKey(SDLK_k);
    Frame();
    EXPECT_FALSE(Menu().SkillsPanel->IsOpen());
    EXPECT_TRUE(TabTo("Skills", 120));
}

// What a dialog covers stays untouched: clicks on its backdrop, the wheel and Escape go no further than the
// mutator warning, and Escape then closes the host screen.
TEST_F(BwMenuKeyboard, NothingReachesWhatADialogCovers)
{
    Menu().ChosenMutators = {FName("Fatigue")};
    Menu().MainMenu->SetHostPanelShown(true);
    Frame();
    const FVector2D WatchAt = CentreOfText("Watch the AI");
    const FVector2D ScrollAt = CentreOfText("MAP");
    Menu().OnHostGameClicked();
    ASSERT_TRUE(Menu().MutatorWarning);
    Frame();
    BwUITest::PushSdlClick(WatchAt);
    BwUITest::PushSdlWheel(ScrollAt, -3);
    Frame();
    EXPECT_TRUE(Opened.empty());
    EXPECT_TRUE(Menu().MutatorWarning);
    EXPECT_EQ(Menu().MainMenu->GetHostPanel()->GetScrollBox()->GetScrollOffset(), 0.0f);
    BwUITest::PushSdlKey(SDLK_ESCAPE);
    Frame();
    EXPECT_FALSE(Menu().MutatorWarning);
    EXPECT_TRUE(Menu().MainMenu->IsHostPanelShown());
    // Without the dialog the wheel scrolls the host screen, and Escape goes back to the title screen.
    BwUITest::PushSdlWheel(ScrollAt, -3);
    Frame();
    EXPECT_GT(Menu().MainMenu->GetHostPanel()->GetScrollBox()->GetScrollOffset(), 0.0f);
    BwUITest::PushSdlKey(SDLK_ESCAPE);
    Frame();
    EXPECT_FALSE(Menu().MainMenu->IsHostPanelShown());
    EXPECT_TRUE(Opened.empty());
}

// The host screen's backdrop: a press beside the panel doesn't reach the title screen's buttons behind it.
TEST_F(BwMenuKeyboard, TheHostScreensBackdropHoldsClicks)
{
    const FVector2D QuitAt = CentreOfText("Quit");
    Menu().MainMenu->SetHostPanelShown(true);
    Frame();
    BwUITest::PushSdlClick(QuitAt);
    Frame();
    EXPECT_TRUE(Menu().MainMenu->IsHostPanelShown());
    EXPECT_FALSE(IsEngineExitRequested());
}
} // namespace
