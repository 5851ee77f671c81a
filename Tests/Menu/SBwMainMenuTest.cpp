#include "Menu/SBwMainMenu.h"

#include "UITestSupport.h"

#include <gtest/gtest.h>

namespace
{
// The title screen with a host screen whose address lookup is counted: the machine's adapters are read only when
// the host screen opens, and again at each opening.
class SBwMainMenuLanAddress : public BwUITest::FUITest
{
protected:
    void SetUp() override
    {
        FUITest::SetUp();
        SBwHostPanel::FArguments Host;
        Host.FindLanAddress(
            [this]
            {
                ++Lookups;
                return Address;
            });
        SAssignNew(Menu, SBwMainMenu).Title(FText::FromString("Brambleward")).HostPanel(Host);
        Show(Menu);
    }

    void TearDown() override
    {
        Menu.reset();
        FUITest::TearDown();
    }

    FString Note() const { return Menu->GetHostPanel()->GetJoinCodeNote().ToString(); }

    TSharedPtr<SBwMainMenu> Menu;
    FString Address = "192.168.1.20";
    int32 Lookups = 0;
};

TEST_F(SBwMainMenuLanAddress, TheTitleScreenReadsNoAdapters)
{
    Paint();
    Paint();
    EXPECT_EQ(Lookups, 0);
}

TEST_F(SBwMainMenuLanAddress, OpeningTheHostScreenLooksTheAddressUpOnce)
{
    Menu->SetHostPanelShown(true);
    Paint();
    Paint();
    EXPECT_EQ(Lookups, 1);
    EXPECT_EQ(Note(), "Friends on your network join with: 192.168.1.20");
    // Opening it when it is open already is no new opening.
    Menu->SetHostPanelShown(true);
    EXPECT_EQ(Lookups, 1);
}

// A PC that moved to another network since the last opening names its new address, or says it has none.
TEST_F(SBwMainMenuLanAddress, EachOpeningReadsTheAddressAgain)
{
    const struct
    {
        const char* Address;
        const char* Note;
    } Openings[] = {{"192.168.1.20", "Friends on your network join with: 192.168.1.20"},
                    {"10.0.0.7", "Friends on your network join with: 10.0.0.7"},
                    {"", "Friends on your network join with your PC's address."}};
    int32 Expected = 0;
    for (const auto& Opening : Openings)
    {
        Address = Opening.Address;
        Menu->SetHostPanelShown(true);
        Paint();
        EXPECT_EQ(Lookups, ++Expected) << Opening.Address;
        EXPECT_EQ(Note(), Opening.Note);
        Menu->SetHostPanelShown(false);
    }
}
} // namespace
