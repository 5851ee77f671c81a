#include "Theme/BwThemedNames.h"

#include "Engine/GameInstance.h"
#include "Engine/TestWorld.h"
#include "Rules/BwTowerSpec.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

// What the players read follows the theme active in their game instance, and the game's own words without one.
TEST(BwThemedNames, NamesAndCaptionsFollowTheActiveTheme)
{
    const TStrongObjectPtr<UGameInstance> GameInstance(NewObject<UGameInstance>());
    GameInstance->Init();
    UBwThemeSubsystem* const Themes = GameInstance->GetSubsystem<UBwThemeSubsystem>();
    ASSERT_NE(Themes, nullptr);
    FWorldCreationParams Params;
    Params.OwningGameInstance = GameInstance.Get();
    FTestWorld World(Params);
    const UObject* const Context = World.Get();
    FBwTowerSpec Mortar;
    Mortar.DisplayName = FText::FromString("Mortar");
    Mortar.Look = EBwTowerRole::Splash;
    EXPECT_EQ(BwGetActiveThemeVoice(Context), nullptr);
    EXPECT_STREQ(*BwGetTowerDisplayName(Mortar, Context), "Mortar");
    EXPECT_STREQ(*BwGetCaption("Victory", {}, Context), "VICTORY");

    const TStrongObjectPtr<UBwThemeDataAsset> Theme(NewObject<UBwThemeDataAsset>());
    Theme->Voice.Towers = {{EBwTowerRole::Splash, " Catapult "}};
    Theme->Voice.Captions = {{FName("Victory"), "CITY SAVED"}, {FName("Defeat"), " \t "}, {FName("Cheer"), "HOORAY"}};
    Themes->SetActiveTheme(Theme.Get());
    EXPECT_EQ(BwGetActiveThemeVoice(Context), &Theme->Voice);
    EXPECT_STREQ(*BwGetTowerDisplayName(Mortar, Context), "Catapult");
    EXPECT_STREQ(*BwGetCaption("Victory", {}, Context), "CITY SAVED");
    EXPECT_STREQ(*BwGetCaption("Defeat", {}, Context), "DEFEAT");
    EXPECT_STREQ(*BwGetCaption("LifeLost", {3}, Context), "LIFE LOST -3");
    EXPECT_TRUE(BwGetCaption("Cheer", {}, Context).IsEmpty());
    // Without a context there is no theme to ask.
    EXPECT_STREQ(*BwGetCaption("Victory", {}, nullptr), "VICTORY");
}

// A picture's letter is the name's first whole character, however many bytes it takes.
TEST(BwFirstCharacter, TakesTheFirstWholeCharacter)
{
    const struct
    {
        const char* Text;
        const char* First;
    } Cases[] = {
        {"Bramble", "B"},
        {"\xc3\x89pine", "\xc3\x89"},             // two bytes
        {"\xe2\x98\x85 Star", "\xe2\x98\x85"},    // three bytes
        {"\xf0\x9f\x8c\xb2", "\xf0\x9f\x8c\xb2"}, // four bytes, alone
        {"", ""},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_STREQ(*BwFirstCharacter(Case.Text), Case.First) << Case.Text;
    }
}
