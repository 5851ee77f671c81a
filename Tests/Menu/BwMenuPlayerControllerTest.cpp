/*
 * These tests follow the remembered host choices in both directions: strings stored in the menu's
 * config section become the controller's state at the start, and choices made on the controller
 * become strings in that section. The rest check what the title screen does with a remembered join
 * address, the host panel's network note, and when the screen's widgets enter and leave the
 * viewport. Stored values have to be in place before Start(), which is when the controller picks
 * them up. The fixture empties the section around each test, so every test begins with nothing
 * remembered.
 */
#include "BwMenuTest.h"
#include "Config/ConfigCacheIni.h"
#include "Menu/BwLocalLanAddress.h"
#include "Menu/SBwMainMenu.h"
#include "Widgets/Input/SEditableTextBox.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using BwMenuTest::FMenuTest;

// What "BwCore.Menu" holds when the menu starts and the choices the controller reads back from it.
struct FRememberedCase
{
    const char* Name;
    // Raw strings as the file would hold them, including out-of-range or misspelt values that a
    // hand-edited file could contain.
    TArray<std::pair<const char*, FString>> Stored;
    std::function<void(const ABwMenuPlayerController&)> Expect;
};

// Bad input is brought into range or dropped rather than refused: a gold mode of 7 becomes 2 and
// -3 becomes 0. In MutatorsAreCanonical, " fatigue , nonsense,,Fatigue" is trimmed, loses the
// unknown and the empty entry, takes the proper spelling and keeps one Fatigue of the two.
const FRememberedCase RememberedCases[] = {
    {"Nothing",
     {},
     [](const ABwMenuPlayerController& M)
     {
         EXPECT_EQ(M.MapKey, FName("Valley"));
         EXPECT_TRUE(M.bEndless);
         EXPECT_FALSE(M.bSandbox);
         EXPECT_EQ(M.GoldMode, 0);
         EXPECT_EQ(M.DifficultyName, "Medium");
         EXPECT_EQ(M.SkillLevel, 25);
         EXPECT_TRUE(M.ChosenMutators.empty());
     }},
    {"EveryChoice",
     {{"Map", "Spiral"},
      {"Endless", "False"},
      {"Sandbox", "True"},
      {"Pure", "True"},
      {"Internet", "True"},
      {"GoldMode", "2"},
      {"Mutators", "Fatigue"}},
     [](const ABwMenuPlayerController& M)
     {
         EXPECT_EQ(M.MapKey, FName("Spiral"));
         EXPECT_FALSE(M.bEndless);
         EXPECT_TRUE(M.bSandbox);
         EXPECT_TRUE(M.bPure);
         EXPECT_TRUE(M.bInternet);
         EXPECT_EQ(M.GoldMode, 2);
         EXPECT_EQ(M.ChosenMutators, TArray<FName>{FName("Fatigue")});
     }},
    {"AnUnknownMapIsTheFirst",
     {{"Map", "Nowhere"}},
     [](const ABwMenuPlayerController& M) { EXPECT_EQ(M.MapKey, FName("Valley")); }},
    {"GoldAboveTheModes", {{"GoldMode", "7"}}, [](const ABwMenuPlayerController& M) { EXPECT_EQ(M.GoldMode, 2); }},
    {"GoldBelowTheModes", {{"GoldMode", "-3"}}, [](const ABwMenuPlayerController& M) { EXPECT_EQ(M.GoldMode, 0); }},
    {"APreset",
     {{"Difficulty", "hard"}},
     [](const ABwMenuPlayerController& M)
     {
         // Stored as "hard": the name is matched in any case and comes back in the preset's
         // spelling, with the preset's 100 points although no level was stored.
         EXPECT_EQ(M.DifficultyName, "Hard");
         EXPECT_EQ(M.SkillLevel, 100);
     }},
    {"CustomValuesAndLevel",
     {{"Difficulty", "Custom"}, {"DifficultyValues", "EnemyHealth:1.5"}, {"SkillLevel", "40"}},
     [](const ABwMenuPlayerController& M)
     {
         EXPECT_EQ(M.DifficultyName, "Custom");
         // The values are kept as text in the form name:value.
         EXPECT_FLOAT_EQ(M.DifficultyValues.EnemyHealth, 1.5f);
         EXPECT_EQ(M.SkillLevel, 40);
     }},
    {"ACustomLevelIsClamped",
     {{"Difficulty", "Custom"}, {"SkillLevel", "20000"}},
     [](const ABwMenuPlayerController& M) { EXPECT_EQ(M.SkillLevel, 10000); }},
    {"ANegativeCustomLevelIsZero",
     {{"Difficulty", "Custom"}, {"SkillLevel", "-4"}},
     [](const ABwMenuPlayerController& M) { EXPECT_EQ(M.SkillLevel, 0); }},
    {"AThemeTwistHasNoLevel",
     {{"Difficulty", "ThemeTwist"}, {"SkillLevel", "40"}},
     [](const ABwMenuPlayerController& M)
     {
         EXPECT_EQ(M.DifficultyName, "ThemeTwist");
         // The stored 40 is ignored here, whereas with Custom it is taken.
         EXPECT_EQ(M.SkillLevel, 0);
     }},
    {"AnUnknownDifficultyIsMedium",
     {{"Difficulty", "Impossible"}, {"SkillLevel", "40"}},
     [](const ABwMenuPlayerController& M)
     {
         // Not the Medium preset's points: an unknown name is the plain difficulty at level 0.
         EXPECT_EQ(M.DifficultyName, "Medium");
         EXPECT_EQ(M.SkillLevel, 0);
     }},
    {"MutatorsAreCanonical",
     {{"Mutators", " fatigue , nonsense,,Fatigue"}},
     [](const ABwMenuPlayerController& M) { EXPECT_EQ(M.ChosenMutators, TArray<FName>{FName("Fatigue")}); }},
};

class BwMenuRemembered : public FMenuTest, public testing::WithParamInterface<FRememberedCase>
{
};

TEST_P(BwMenuRemembered, TheMenuStartsWithTheRememberedChoices)
{
    for (const auto& [Key, Value] : GetParam().Stored)
    {
        // Keys that the case doesn't list stay absent, so their choices fall back to the defaults.
        GConfig->SetString(BwMenuConfigSection, Key, Value, GGameUserSettingsIni);
    }
    Start();
    GetParam().Expect(Menu());
}

INSTANTIATE_TEST_SUITE_P(Stored, BwMenuRemembered, testing::ValuesIn(RememberedCases),
                         [](const testing::TestParamInfo<FRememberedCase>& Info)
                         { return std::string(Info.param.Name); });

using BwMenuChoices = FMenuTest;

TEST_F(BwMenuChoices, EveryChoiceIsRememberedAsItIsMade)
{
    Start();
    Menu().SetMap(FName("Switchbacks"));
    Menu().SetEndless(false);
    Menu().SetGoldMode(1);
    Menu().SetPure(true);
    Menu().SetInternet(true);
    Menu().ToggleMutator(FName("Fatigue"));
    // Thorn is switched on and then off again around Bramble, so only Bramble may be left in the
    // stored list.
    Menu().ToggleAITeammate(FName("Thorn"));
    Menu().ToggleAITeammate(FName("Bramble"));
    Menu().ToggleAITeammate(FName("Thorn"));
    FBwDifficulty Values;
    // Only this value is changed, and the stored text is expected to name it alone, as
    // "EnemyHealth:2".
    Values.EnemyHealth = 2.0f;
    Menu().SetDifficulty("Custom", Values, 55);
    // Sandbox is expected as "False" although no call above chooses it, so the key is written
    // along with the other choices.
    const struct
    {
        const char* Key;
        const char* Value;
    } Expected[] = {
        {"Map", "Switchbacks"},   {"Endless", "False"},
        {"Sandbox", "False"},     {"GoldMode", "1"},
        {"Pure", "True"},         {"Internet", "True"},
        {"Mutators", "Fatigue"},  {"AIPlayers", "Bramble"},
        {"Difficulty", "Custom"}, {"DifficultyValues", "EnemyHealth:2"},
        {"SkillLevel", "55"},
    };
    for (const auto& Entry : Expected)
    {
        EXPECT_EQ(Remembered(Entry.Key), Entry.Value) << Entry.Key;
    }
    Menu().ChooseSandbox();
    EXPECT_EQ(Remembered("Sandbox"), "True");
    // The empty name clears the whole list instead of toggling one teammate: Bramble was still in
    // it.
    Menu().ToggleAITeammate(NAME_None);
    EXPECT_EQ(Remembered("AIPlayers"), "");
}

TEST_F(BwMenuChoices, TheRememberedJoinAddressComesBackIntoTheBox)
{
    GConfig->SetString(BwMenuConfigSection, "LastJoinAddress", "192.168.1.20:7777", GGameUserSettingsIni);
    Start();
    EXPECT_EQ(Menu().MainMenu->GetAddressBox()->GetText().ToString(), "192.168.1.20:7777");
}

// The file is the player's and may have been edited: only what fits the box comes back.
TEST_F(BwMenuChoices, AnOverlongRememberedAddressIsCut)
{
    // 400 characters are stored and 255 are expected back, so the start of the address is what is
    // kept.
    GConfig->SetString(BwMenuConfigSection, "LastJoinAddress", FString::ChrN(400, 'x'), GGameUserSettingsIni);
    Start();
    EXPECT_EQ(Menu().MainMenu->GetAddressBox()->GetText().ToString(), FString::ChrN(255, 'x'));
}

// The host screen tells friends on the network this PC's own address, or says to use it when it has none: the
// controller hands it the machine's lookup, which runs when the screen opens.
TEST_F(BwMenuChoices, TheHostScreenNamesThisPCsNetworkAddress)
{
    Start();
    ASSERT_TRUE(Menu().MainMenu && Menu().MainMenu->GetHostPanel());
    Menu().MainMenu->SetHostPanelShown(true);
    // The test asks the same lookup as the menu, so the expected note follows the machine it runs
    // on, with or without a network address.
    const FString Address = BwFindLocalLanAddress();
    EXPECT_EQ(Menu().MainMenu->GetHostPanel()->GetJoinCodeNote().ToString(),
              Address.IsEmpty() ? FString("Friends on your network join with your PC's address.")
                                : "Friends on your network join with: " + Address);
}

TEST_F(BwMenuChoices, WithoutAViewportThereIsNoTitleScreen)
{
    // Without a viewport there is nowhere to put the title screen, so MainMenu stays null and code
    // that uses it has to check.
    Start(false);
    EXPECT_FALSE(Menu().MainMenu);
    EXPECT_TRUE(Viewport->GetViewportWidgetContent().empty());
}

TEST_F(BwMenuChoices, TheTitleScreenHasTheFocusAndGoesAtTheEndOfPlay)
{
    Start();
    ASSERT_TRUE(Menu().MainMenu);
    EXPECT_EQ(Viewport->GetViewportWidgetContent().size(), 1u);
    EXPECT_EQ(FSlateApplication::Get().GetKeyboardFocusedWidget(), Menu().MainMenu);
    // With a mutator chosen, hosting asks first, and that question is the second widget in the
    // viewport.
    Menu().ChosenMutators = {FName("Fatigue")};
    Menu().OnHostGameClicked();
    EXPECT_EQ(Viewport->GetViewportWidgetContent().size(), 2u);
    // Destroying the world ends play for the controller, which has to take both the title screen
    // and the open question away. Menu() must not be used after this.
    World.reset();
    EXPECT_TRUE(Viewport->GetViewportWidgetContent().empty());
}
} // namespace
