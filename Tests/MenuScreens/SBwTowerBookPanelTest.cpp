#include "MenuScreens/SBwTowerBookPanel.h"

#include "Match/BwMatchSave.h"
#include "MenuScreens/BwViewportWidget.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwGameRules.h"
#include "UIGoldenSupport.h"
#include "UITestSupport.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace
{
// The tower book over the shipped rules with twelve of their towers listed and nothing benched; the benched set
// is emptied again afterwards.
class SBwTowerBookPanelTest : public BwUITest::FUITest
{
protected:
    void SetUp() override
    {
        FUITest::SetUp();
        Rules.Reset(LoadObject<UBwGameRules>(nullptr, "/Game/Data/DA_Rules_Bramble.DA_Rules_Bramble"));
        ASSERT_TRUE(Rules);
        ASSERT_GE(Rules->Towers.size(), 12u);
        FBwPlayerSettings::Get().BenchedTowers.clear();
    }
    void TearDown() override
    {
        SBwTowerBookPanel::Close(Holder);
        FBwPlayerSettings::Get().BenchedTowers.clear();
        FBwPlayerSettings::Get().Save();
        FUITest::TearDown();
    }
    SBwTowerBookPanel& Open()
    {
        BwGetHolder(Holder);
        FBwTowerBookHooks Hooks;
        Hooks.SendBench = [this] { ++Sent; };
        SBwTowerBookPanel::Show(Holder, Viewport,
                                SBwTowerBookPanel::FArguments()
                                    .Rules(Rules.Get())
                                    .TowerIndices({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})
                                    .Hooks(std::move(Hooks)));
        Paint();
        Paint();
        return static_cast<SBwTowerBookPanel&>(*Holder->Widget);
    }

    TStrongObjectPtr<UBwGameRules> Rules;
    TSharedPtr<FBwViewportWidget> Holder;
    int32 Sent = 0;
};

// Nine of twelve fit on the bar; a tenth is refused; a tower comes off and is benched, saved and sent; three
// always stay.
TEST_F(SBwTowerBookPanelTest, TheBarKeepsThreeToNineTowers)
{
    SBwTowerBookPanel& Book = Open();
    EXPECT_EQ(Book.CountBarTowers(), 9);
    EXPECT_TRUE(Book.IsOnBar(8));
    EXPECT_FALSE(Book.IsOnBar(9));
    Book.ToggleOnBar(9);
    EXPECT_EQ(Book.GetMessage().ToString(), "At most 9 towers fit on your bar: take one off first.");
    EXPECT_FALSE(Book.IsOnBar(9));
    EXPECT_EQ(Sent, 0);

    Book.ToggleOnBar(0);
    EXPECT_TRUE(Book.GetMessage().IsEmpty());
    EXPECT_FALSE(Book.IsOnBar(0));
    EXPECT_TRUE(FBwPlayerSettings::Get().BenchedTowers.contains(BwTowerKindNameAt(*Rules, 0)));
    EXPECT_EQ(Sent, 1);
    // With one benched, the next listed tower comes up onto the bar.
    EXPECT_TRUE(Book.IsOnBar(9));
    for (int32 Index = 1; Index < 12; ++Index)
    {
        Book.ToggleOnBar(Index);
    }
    EXPECT_EQ(Book.CountBarTowers(), 3);
    EXPECT_EQ(Book.GetMessage().ToString(), "At least 3 towers stay on your bar.");
    Paint();
    EXPECT_NE(
        BwUITest::FindTextElement(Elements, "3 towers on your bar. Click a card to put a tower on it or take it off."),
        nullptr);
    EXPECT_TRUE(TapKey(EKeys::Escape));
    EXPECT_FALSE(Holder->IsOpen());
}
} // namespace
