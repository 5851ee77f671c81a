#include "BwMenuTest.h"
#include "Diagnostics/BwCrashReportSubsystem.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Menu/SBwMainMenu.h"
#include "Menu/SBwThemePrompt.h"
#include "MenuScreens/SBwReportPrompt.h"
#include "Profile/BwPlayerSettings.h"
#include "UIGoldenSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace
{
// The menus as the player sees them at 1280 x 720, drawn by the real renderer and compared with the pictures in
// Tests/Menu/Fixtures. The clock is held (FUITest) and the theme list is fixed, so nothing of the machine shows.
class BwMenuPictures : public BwMenuTest::FMenuTest
{
protected:
    void SetUp() override
    {
        FMenuTest::SetUp();
        SetViewportSize(BwUITest::PictureSize.X, BwUITest::PictureSize.Y);
        Start();
        Menu().MainMenu->SetThemes(
            {FBwThemeOption{FSoftObjectPath("/Game/Themes/DA_Moor.DA_Moor"), FText::FromString("Misty Moor"),
                            FText::FromString("Fog and heather.")},
             FBwThemeOption{FSoftObjectPath("/Game/Themes/DA_Coast.DA_Coast"), FText::FromString("Salt Coast"),
                            FText::FromString("Gulls.")}},
            FSoftObjectPath("/Game/Themes/DA_Moor.DA_Moor"));
    }

    testing::AssertionResult Matches(const char* Name)
    {
        // The first frame lays out; the second is the one a player would see.
        Paint();
        Paint();
        return BwUITest::MatchesUIGolden(Name, Elements, "Tests/Menu/Fixtures");
    }
};

TEST_F(BwMenuPictures, TitleScreen)
{
    Menu().MainMenu->SetStatus(FText::FromString("Connecting to 192.168.1.20..."), false);
    EXPECT_TRUE(Matches("TitleScreen"));
}

TEST_F(BwMenuPictures, HostScreenWithSliders)
{
    Menu().MainMenu->SetHostSlidersOpen(true);
    Menu().MainMenu->SetHostPanelShown(true);
    EXPECT_TRUE(Matches("HostScreenSliders"));
}

TEST_F(BwMenuPictures, MutatorWarning)
{
    Menu().ChosenMutators = {FName("Fatigue"), FName("Stampede")};
    Menu().MainMenu->SetHostPanelShown(true);
    Menu().OnHostGameClicked();
    ASSERT_TRUE(Menu().MutatorWarning);
    EXPECT_TRUE(Matches("MutatorWarning"));
}

TEST_F(BwMenuPictures, HostScreenAtTheSmallestAndLargestInterfaceScale)
{
    Menu().MainMenu->SetHostPanelShown(true);
    FSlateApplication::Get().SetApplicationScale(0.75f);
    EXPECT_TRUE(Matches("HostScreenScale75"));
    FSlateApplication::Get().SetApplicationScale(1.5f);
    EXPECT_TRUE(Matches("HostScreenScale150"));
}
TEST_F(BwMenuPictures, CrashNotice)
{
    // The notice reads the crash's time by the player's clock: here the clock of Greenwich.
    const char* const Zone = std::getenv("TZ");
    const FString SavedZone = Zone ? Zone : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    FBwCrashRecord Crash;
    Crash.Name = "Crash-A";
    Crash.Time = FDateTime(2026, 3, 10, 15, 4, 0);
    Crash.Message = "Assertion failed: Towers.IsValidIndex(Index) [File:BwSimTowers.cpp] [Line: 212]";
    UBwCrashReportSubsystem* const CrashReports = GameInstance->GetSubsystem<UBwCrashReportSubsystem>();
    CrashReports->Waiting = {Crash, Crash};
    Menu().ShowCrashNotice();
    ASSERT_TRUE(Menu().CrashNotice);
    EXPECT_TRUE(Matches("CrashNotice"));
    if (Zone)
    {
        ::setenv("TZ", *SavedZone, 1);
    }
    else
    {
        ::unsetenv("TZ");
    }
    ::tzset();
}

TEST_F(BwMenuPictures, ReportPrompt)
{
    Menu().OpenReportPrompt();
    ASSERT_TRUE(Menu().ReportPrompt && Menu().ReportPrompt->Prompt);
    EXPECT_TRUE(Matches("ReportPrompt"));
}

TEST_F(BwMenuPictures, ThemePromptAndLoadingOverlay)
{
    const TSharedRef<SWidget> Prompt = SNew(SBwThemeDownloadPrompt)
                                           .ThemeName(FText::FromString("Salt Coast"))
                                           .DownloadSize(23907532)
                                           .bCanCheckSignature(true)
                                           .bSigned(false);
    Viewport->AddViewportWidgetContent(Prompt, 95);
    EXPECT_TRUE(Matches("ThemePrompt"));
    Viewport->RemoveViewportWidgetContent(Prompt);
    Viewport->AddViewportWidgetContent(SNew(SBwThemeLoading)
                                           .Caption(FText::FromString("Downloading Salt Coast from the host"))
                                           .Percent(0.5f)
                                           .Detail(FText::FromString("11.4 MB of 22.8 MB")),
                                       90);
    EXPECT_TRUE(Matches("ThemeLoading"));
}

// The Watch the AI tooltip on the host screen at text scale 2: the tooltip's texts grow with the player's text
// scale, the rest of the menu doesn't.
class BwMenuPicturesAtTextScale2 : public BwMenuPictures
{
protected:
    void SetUp() override
    {
        FBwPlayerSettings::Get().TextScale = 2.0f;
        BwMenuPictures::SetUp();
    }
    void TearDown() override
    {
        BwMenuPictures::TearDown();
        FBwPlayerSettings::Unload();
    }
};

TEST_F(BwMenuPicturesAtTextScale2, AMenuTooltip)
{
    Menu().MainMenu->SetHostPanelShown(true);
    Paint();
    Paint();
    MoveMouse(CentreOfText("Watch the AI"));
    AdvanceClock(FSlateApplication::ToolTipDelay + 0.05);
    EXPECT_TRUE(Matches("HostScreenTooltipTextScale2"));
}

// The Skills button's glow ring when the player has points to spend, in the colour-blind yellow and with calm
// flashes (a steady ring).
class BwMenuPicturesWithSettings : public BwMenuPictures
{
protected:
    void TearDown() override
    {
        BwMenuPictures::TearDown();
        FBwPlayerSettings::Unload();
    }
};

TEST_F(BwMenuPicturesWithSettings, SkillsGlowInColourBlindColours)
{
    FBwPlayerSettings::Get().bColourBlindColours = true;
    Menu().MainMenu->SetSkillPointsToSpend(true);
    EXPECT_TRUE(Matches("SkillsGlowColourBlind"));
}

TEST_F(BwMenuPicturesWithSettings, SkillsGlowWithCalmFlashesStaysTheSame)
{
    FBwPlayerSettings::Get().bCalmFlashes = true;
    Menu().MainMenu->SetSkillPointsToSpend(true);
    EXPECT_TRUE(Matches("SkillsGlowCalm"));
    // Half a pulse later a pulsing ring would be at another brightness.
    AdvanceClock(1.2);
    EXPECT_TRUE(Matches("SkillsGlowCalm"));
}
} // namespace
