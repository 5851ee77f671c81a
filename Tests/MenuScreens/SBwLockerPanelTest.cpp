/*
 * Opens the locker panel in a viewport holder and checks what it paints, which choice it reports
 * and what ends up in the player's profile. The fixture's Open shows and paints the panel; the
 * tests then call it directly or send it clicks, keys and wheel turns, and paint again where they
 * need the new picture. Profile and settings are shared by the whole process, so the fixture
 * restores them around each test. A test that needs a certain profile has to write it before Open.
 */
#include "MenuScreens/SBwLockerPanel.h"

#include "MenuScreens/BwViewportWidget.h"
#include "Profile/BwPlayerProfile.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwGameRules.h"
#include "UIGoldenSupport.h"
#include "UITestSupport.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/BwCosmeticsCatalogue.h"

#include <gtest/gtest.h>

namespace
{
// The locker over the game's default rules and this run's profile, which starts with nothing found and nothing
// worn and is put back so afterwards.
class SBwLockerPanelTest : public BwUITest::FUITest
{
protected:
    void SetUp() override
    {
        FUITest::SetUp();
        Rules.Reset(NewObject<UBwGameRules>());
        ResetProfile();
    }
    void TearDown() override
    {
        // This also runs after tests that have already closed the locker themselves.
        SBwLockerPanel::Close(Holder);
        ResetProfile();
        // The picture test switches this on and leaves it on, so without this line later tests in
        // the process would paint in the other colours.
        FBwPlayerSettings::Get().bColourBlindColours = false;
        FUITest::TearDown();
    }
    static void ResetProfile(const int32 ComboFloor = 0)
    {
        UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
        Profile->Cosmetics = FBwCosmetics();
        // The floor unlocks items without any combo being recorded: with 5 here and Combos empty,
        // an item that needs five combos can be worn.
        Profile->ComboUnlockFloor = ComboFloor;
        Profile->Combos.clear();
        // A failed assertion returns from this helper only, so a caller in the middle of a test
        // carries on, with the test marked as failed.
        ASSERT_TRUE(UBwPlayerProfile::Save(Profile));
    }
    SBwLockerPanel& Open()
    {
        BwGetHolder(Holder);
        SBwLockerPanel::Show(Holder, Viewport, FLinearColor(1.0f, 0.8f, 0.3f, 1.0f), Rules.Get());
        Paint();
        Paint();
        // The cast is unchecked and relies on Show having put a locker panel in the holder. The
        // reference doesn't keep the panel alive, so take a new one after each Close and Open.
        return static_cast<SBwLockerPanel&>(*Holder->Widget);
    }
    // Searches the elements of the last paint, so a change shows up here only after another Paint.
    bool Painted(const std::string_view Text) const { return BwUITest::FindTextElement(Elements, Text) != nullptr; }

    // The strong pointer keeps the rules from being garbage collected while a test runs.
    TStrongObjectPtr<UBwGameRules> Rules;
    TSharedPtr<FBwViewportWidget> Holder;
};

TEST_F(SBwLockerPanelTest, ALockedItemIsNotWornAndAnUnlockedOneIsWornAndSaved)
{
    SBwLockerPanel& Locker = Open();
    EXPECT_TRUE(Painted("Locker"));
    EXPECT_TRUE(Painted("0 combos found, 0 of 0 signature towers made"));
    EXPECT_TRUE(Painted("Find 5 combos"));
    EXPECT_TRUE(Painted("Done"));
    // Diamond needs five combos.
    EXPECT_TRUE(Locker.OnItemChosen(EBwCosmeticKind::Ping, FName("Diamond")).IsEventHandled());
    EXPECT_TRUE(Locker.GetChoice().Ping.IsNone());
    EXPECT_TRUE(UBwPlayerProfile::Get()->Cosmetics.Ping.IsNone());
    SBwLockerPanel::Close(Holder);
    ResetProfile(5);
    SBwLockerPanel& Unlocked = Open();
    Unlocked.OnItemChosen(EBwCosmeticKind::Ping, FName("Diamond"));
    EXPECT_EQ(Unlocked.GetChoice().Ping, FName("Diamond"));
    EXPECT_EQ(UBwPlayerProfile::Get()->Cosmetics.Ping, FName("Diamond"));
    Paint();
    Paint();
    // "Wearing" moved to the new ping: the classic ping's line is gone from the first section.
    const TArray<FString> Texts = PaintedTexts();
    // The count compares whole texts, so a longer line that merely contains the word isn't
    // counted.
    EXPECT_EQ(std::count(Texts.begin(), Texts.end(), FString("Wearing")), 6);
}

TEST_F(SBwLockerPanelTest, AChoiceThePlayerCannotWearIsDroppedWhenTheLockerOpens)
{
    // The ids go straight into the profile, past OnItemChosen, so only the check made on opening
    // can drop them.
    UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
    Profile->Cosmetics.Ping = FName("Crown");
    Profile->Cosmetics.Hat = FName("Gilded");
    ASSERT_TRUE(UBwPlayerProfile::Save(Profile));
    const SBwLockerPanel& Locker = Open();
    EXPECT_TRUE(Locker.GetChoice().Ping.IsNone()) << "Crown needs 20 signature towers";
    EXPECT_TRUE(Locker.GetChoice().Hat.IsNone()) << "a ring's id is no hat";
}

TEST_F(SBwLockerPanelTest, AnEmptyCloseLabelReadsBackToCombosAndEscapeCloses)
{
    // Built without a close label and shown without the holder; the Escape part below needs the
    // holder, hence the second opening through Open.
    Show(SNew(SBwLockerPanel).Rules(Rules.Get()));
    Paint();
    Paint();
    EXPECT_TRUE(Painted("Back to combos"));
    Open();
    EXPECT_TRUE(Click(FVector2D(5.0, 5.0)));
    EXPECT_TRUE(Holder->IsOpen());
    EXPECT_TRUE(TapKey(EKeys::Escape));
    EXPECT_FALSE(Holder->IsOpen());
}

TEST_F(SBwLockerPanelTest, TheProgressLineCountsCombosInTheSingularAndThePlural)
{
    const struct
    {
        TArray<FString> Combos;
        const char* Line;
    } Cases[] = {
        {{"Blaze+Frost"}, "1 combo found, 0 of 0 signature towers made"},
        {{"Blaze+Frost", "Mortar+Tempest"}, "2 combos found, 0 of 0 signature towers made"},
    };
    for (const auto& Case : Cases)
    {
        UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
        Profile->Combos = Case.Combos;
        ASSERT_TRUE(UBwPlayerProfile::Save(Profile));
        Open();
        EXPECT_TRUE(Painted(Case.Line)) << Case.Line;
        SBwLockerPanel::Close(Holder);
    }
}

TEST_F(SBwLockerPanelTest, DoneClosesTheLockerAndABackdropClickDoesNot)
{
    Open();
    const FSlateDrawElement* const Done = BwUITest::FindTextElement(Elements, "Done");
    ASSERT_NE(Done, nullptr);
    EXPECT_TRUE(Click(FVector2D(5.0, 5.0))) << "the backdrop takes the click";
    EXPECT_TRUE(Holder->IsOpen());
    // Position is the label's top-left corner, so adding half its size clicks its centre.
    EXPECT_TRUE(Click(Done->Position + Done->Size * 0.5));
    EXPECT_FALSE(Holder->IsOpen());
}

// Every slot's previews at 1280 x 720, with standard and with colour-blind colours.
TEST_F(SBwLockerPanelTest, PicturesOfEverySlot)
{
    SetViewportSize(BwUITest::PictureSize.X, BwUITest::PictureSize.Y);
    Open();
    EXPECT_TRUE(BwUITest::MatchesUIGolden("Locker", Elements, "Tests/MenuScreens/Fixtures"));
    // The pointer is at the centre of the 1280 x 720 picture, over the locker, and the large
    // negative turn scrolls towards the end.
    Wheel(FVector2D(640.0, 360.0), -60.0f);
    Paint();
    Paint();
    EXPECT_TRUE(BwUITest::MatchesUIGolden("LockerEnd", Elements, "Tests/MenuScreens/Fixtures"));
    SBwLockerPanel::Close(Holder);
    FBwPlayerSettings::Get().bColourBlindColours = true;
    Open();
    EXPECT_TRUE(BwUITest::MatchesUIGolden("LockerColourBlind", Elements, "Tests/MenuScreens/Fixtures"));
}
} // namespace
