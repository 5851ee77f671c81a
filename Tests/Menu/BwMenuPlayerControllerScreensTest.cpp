#include "BwMenuTest.h"
#include "Menu/SBwMainMenu.h"
#include "MenuScreens/BwViewportWidget.h"
#include "MenuScreens/SBwSettingsPanel.h"
#include "Rules/BwGameRules.h"
#include "UObject/ObjectGlobals.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using BwMenuPlayerControllerScreens = BwMenuTest::FMenuTest;

// The title screen's Settings button opens the settings screen over it, once; Done closes it, and the same
// holder opens it again. Its end of play takes an open screen off the viewport.
TEST_F(BwMenuPlayerControllerScreens, TheSettingsButtonOpensTheScreenOnceAndDoneClosesIt)
{
    Start();
    Paint();
    Click(CentreOfText("Settings"));
    Paint();
    Paint();
    ASSERT_TRUE(Menu().SettingsHolder && Menu().SettingsHolder->IsOpen());
    const TSharedPtr<FBwViewportWidget> Holder = Menu().SettingsHolder;
    const TSharedPtr<SWidget> First = Holder->Widget;
    Menu().OpenSettings(0);
    EXPECT_EQ(Holder->Widget, First);
    Click(CentreOfText("Done"));
    EXPECT_FALSE(Holder->IsOpen());
    Menu().OpenSettings(SBwSettingsPanel::ControlsPage);
    EXPECT_EQ(Menu().SettingsHolder, Holder);
    ASSERT_TRUE(Holder->IsOpen());
    EXPECT_EQ(static_cast<SBwSettingsPanel&>(*Holder->Widget).GetPage(), SBwSettingsPanel::ControlsPage);
    Menu().EndPlay(EEndPlayReason::Destroyed);
    EXPECT_FALSE(Holder->IsOpen());
}
// The Scores button opens the scores screen with the menu's rules; Escape closes it and the keyboard is back on
// the title screen.
TEST_F(BwMenuPlayerControllerScreens, TheScoresButtonOpensTheScoresAndEscapeClosesThem)
{
    Start();
    Paint();
    Click(CentreOfText("Scores"));
    Paint();
    Paint();
    ASSERT_TRUE(Menu().ScoresHolder && Menu().ScoresHolder->IsOpen());
    EXPECT_NE(BwUITest::FindTextElement(Elements, "YOUR BEST GAMES"), nullptr);
    EXPECT_TRUE(TapKey(EKeys::Escape));
    EXPECT_FALSE(Menu().ScoresHolder->IsOpen());
    EXPECT_EQ(FSlateApplication::Get().GetKeyboardFocusedWidget(), Menu().MainMenu);
}
// The Locker button opens the locker over the title screen with the menu's rules and "Done" as its button.
TEST_F(BwMenuPlayerControllerScreens, TheLockerButtonOpensTheLockerAndDoneClosesIt)
{
    Start();
    Paint();
    Click(CentreOfText("Locker"));
    Paint();
    Paint();
    ASSERT_TRUE(Menu().LockerHolder && Menu().LockerHolder->IsOpen());
    EXPECT_NE(BwUITest::FindTextElement(Elements, "Pings"), nullptr);
    Click(CentreOfText("Done"));
    EXPECT_FALSE(Menu().LockerHolder->IsOpen());
}
// The Skills button opens the skills screen with the menu's rules; the "Skills" key closes it and the keyboard is
// back on the title screen, from where the keyboard alone opens it again.
TEST_F(BwMenuPlayerControllerScreens, TheSkillsButtonOpensTheSkillsAndTheSkillsKeyClosesThem)
{
    Start();
    Paint();
    Click(CentreOfText("Skills"));
    Paint();
    Paint();
    ASSERT_TRUE(Menu().SkillsPanel && Menu().SkillsPanel->IsOpen());
    EXPECT_NE(BwUITest::FindTextElement(Elements, "Reset all (free)"), nullptr);
    EXPECT_NE(BwUITest::FindTextElement(Elements, "The enemies' tree"), nullptr);
    EXPECT_TRUE(TapKey(EKeys::K));
    EXPECT_FALSE(Menu().SkillsPanel->IsOpen());
    EXPECT_EQ(FSlateApplication::Get().GetKeyboardFocusedWidget(), Menu().MainMenu);
    Click(CentreOfText("Skills"));
    Paint();
    EXPECT_TRUE(TapKey(EKeys::Escape));
    EXPECT_FALSE(Menu().SkillsPanel->IsOpen());
}
// An AI teammate's row on the host screen previews the ranks that kind joins with at the chosen difficulty,
// read-only; closing it gives the keyboard back to the host screen.
TEST_F(BwMenuPlayerControllerScreens, AnAITeammatesPreviewShowsItsPlannedRanksReadOnly)
{
    Start();
    Paint();
    Menu().MenuRules = LoadObject<UBwGameRules>(nullptr, "/Game/Data/DA_Rules_Bramble.DA_Rules_Bramble");
    ASSERT_NE(Menu().MenuRules, nullptr);
    Menu().PreviewAITeammate("Builder");
    Paint();
    Paint();
    ASSERT_TRUE(Menu().SkillsPanel && Menu().SkillsPanel->IsOpen());
    EXPECT_NE(BwUITest::FindTextElement(Elements, "Builder AI teammate's skills"), nullptr);
    const TArray<FString> Texts = PaintedTexts();
    EXPECT_NE(std::find_if(Texts.begin(), Texts.end(),
                           [](const FString& Text) {
                               return Text.StartsWith("On Medium this AI teammate joins trained with 25 skill points");
                           }),
              Texts.end());
    EXPECT_EQ(BwUITest::FindTextElement(Elements, "Reset all (free)"), nullptr);
    EXPECT_NE(BwUITest::FindTextElement(Elements, "Close"), nullptr);
    EXPECT_TRUE(TapKey(EKeys::Escape));
    EXPECT_FALSE(Menu().SkillsPanel->IsOpen());
    Menu().PreviewAITeammate("NoSuchKind");
    EXPECT_FALSE(Menu().SkillsPanel->IsOpen());
}

// Closing the skills screen opened for spending works the Skills button's mark out again; closing a preview,
// which spends nothing, leaves the mark as it was.
TEST_F(BwMenuPlayerControllerScreens, OnlyTheSpendingScreenRefreshesTheSkillsMarkOnClosing)
{
    Start();
    Paint();
    Menu().MenuRules = LoadObject<UBwGameRules>(nullptr, "/Game/Data/DA_Rules_Bramble.DA_Rules_Bramble");
    ASSERT_NE(Menu().MenuRules, nullptr);
    ASSERT_TRUE(Menu().MainMenu);
    Menu().RefreshSkillMark();
    const bool bMark = Menu().MainMenu->HasSkillPointsToSpend();

    Menu().MainMenu->SetSkillPointsToSpend(!bMark);
    Menu().PreviewAITeammate("Builder");
    Paint();
    ASSERT_TRUE(Menu().SkillsPanel && Menu().SkillsPanel->IsOpen());
    EXPECT_TRUE(TapKey(EKeys::Escape));
    EXPECT_FALSE(Menu().SkillsPanel->IsOpen());
    EXPECT_EQ(Menu().MainMenu->HasSkillPointsToSpend(), !bMark);

    // A preview asked for while the spending screen is open is dropped, closing action and all.
    Menu().OpenSkills();
    Paint();
    ASSERT_TRUE(Menu().SkillsPanel->IsOpen());
    Menu().PreviewAITeammate("Builder");
    Paint();
    EXPECT_EQ(BwUITest::FindTextElement(Elements, "Builder AI teammate's skills"), nullptr);
    EXPECT_TRUE(TapKey(EKeys::Escape));
    EXPECT_FALSE(Menu().SkillsPanel->IsOpen());
    EXPECT_EQ(Menu().MainMenu->HasSkillPointsToSpend(), bMark);
}
} // namespace
