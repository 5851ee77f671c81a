#include "BwMenuTest.h"
#include "Menu/SBwMainMenu.h"
#include "UIGoldenSupport.h"

#include <gtest/gtest.h>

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
} // namespace
