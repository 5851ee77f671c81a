/*
 * Checks how the values of a theme.json change a theme copied from a base. Each test passes some
 * JSON members to Apply, which reads them with the real reader, copies the base and puts the
 * values on the copy. The assertions then look for three things: what the JSON names is changed,
 * what it leaves out stays as the base had it, and a name the game doesn't know gives one warning
 * without stopping the rest. The last test covers the name lookups and the sizes of the default
 * naming tables directly.
 */
#include "Theme/Folder/BwFolderThemeApply.h"

#include "LogCapture.h"
#include "Rules/BwAITypes.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/Folder/BwFolderThemeEntry.h"
#include "TowerNumbers/BwDefaultNamingRules.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace BwFolderThemeApplyTestPrivate
{
// A theme built from a base that has crowns, lighting, a home base turned 30 degrees and the game's own naming
// rules, with the theme.json given.
class BwFolderThemeApplyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The base gets values that the assertions can recognise, such as a pitch of -50 and a
        // panel alpha of 0.6, so a value that was kept can be told from one that was reset.
        Base->Lighting.bOverride = true;
        Base->Lighting.SunPitch = -50.0f;
        Base->HomeBase.Rotation = FRotator(0.0, 30.0, 0.0);
        Base->Naming = BwDefaultNamingRules();
        Base->Voice.AILines.Idle = {FText::FromString("Hm."), FText::FromString("Well.")};
        Base->Interface.Panel = FLinearColor(0.1f, 0.1f, 0.1f, 0.6f);
        Base->ComboVisuals[FName("Splash+Slow")] = FBwTowerVisuals();
    }
    // Takes the members that follow "Format", without the braces. Each call starts from the
    // untouched base, so nothing carries over from an earlier call. Built holds only the latest
    // theme, so a reference from one call must not be used after the next.
    UBwThemeDataAsset& Apply(const FString& Members)
    {
        FBwThemeEntry Entry;
        Entry.Name = "Moss";
        FString Reason;
        // The comma is added only when there are members: an empty text gives { "Format": 1 },
        // which is still valid JSON.
        EXPECT_TRUE(BwReadFolderThemeJson("{ \"Format\": 1" + (Members.IsEmpty() ? FString() : ", " + Members) + " }",
                                          Entry, Reason))
            << *Reason;
        Built.Reset(DuplicateObject(Base.Get(), nullptr));
        BwApplyFolderThemeValues(Entry, *Built);
        return *Built;
    }

    TStrongObjectPtr<UBwThemeDataAsset> Base{NewObject<UBwThemeDataAsset>()};
    TStrongObjectPtr<UBwThemeDataAsset> Built;
};
} // namespace BwFolderThemeApplyTestPrivate

using BwFolderThemeApplyTestPrivate::BwFolderThemeApplyTest;

TEST_F(BwFolderThemeApplyTest, OnlyANameChangesOnlyTheName)
{
    const UBwThemeDataAsset& Theme = Apply("\"Name\": \"Moss Land\"");
    EXPECT_EQ(Theme.DisplayName.ToString(), "Moss Land");
    EXPECT_TRUE(Theme.Lighting.bOverride);
    EXPECT_FLOAT_EQ(Theme.Lighting.SunPitch, -50.0f);
    EXPECT_EQ(Theme.Naming.Nouns.size(), Base->Naming.Nouns.size());
    EXPECT_EQ(Theme.Voice.AILines.Idle.size(), 2u);
}

// False only switches the override off; the pitch of -50 stays in place. The second call gives an
// object instead, and changes the numbers it names.
TEST_F(BwFolderThemeApplyTest, LightingOffKeepsItsNumbersAndTheInterfaceItsAlphas)
{
    const UBwThemeDataAsset& Dark = Apply("\"Lighting\": false");
    EXPECT_FALSE(Dark.Lighting.bOverride);
    EXPECT_FLOAT_EQ(Dark.Lighting.SunPitch, -50.0f);
    const UBwThemeDataAsset& Lit = Apply("\"Lighting\": { \"SunPitch\": -20, \"FogColor\": \"ff0000\" }");
    EXPECT_FLOAT_EQ(Lit.Lighting.SunPitch, -20.0f);
    EXPECT_FLOAT_EQ(Lit.Lighting.FogColor.R, 1.0f);
    const UBwThemeDataAsset& Styled = Apply("\"Interface\": { \"Panel\": \"ffffff\" }");
    EXPECT_FLOAT_EQ(Styled.Interface.Panel.R, 1.0f);
    // A six-digit colour says nothing about alpha, so white replaces the 0.1 channels and leaves
    // 0.6 alone. Only PanelOpacity changes the alpha, as the next check shows.
    EXPECT_FLOAT_EQ(Styled.Interface.Panel.A, 0.6f) << "the base's alpha";
    EXPECT_FLOAT_EQ(Apply("\"Interface\": { \"PanelOpacity\": 0.25 }").Interface.Panel.A, 0.25f);
}

// Each group pairs an unknown name with a known one, to show that the unknown one costs nothing
// but itself. "splash" in small letters also shows that looks are found in any case.
TEST_F(BwFolderThemeApplyTest, UnknownTowerSurfaceAndFoliageNamesAreWarnedAboutAndTheRestApply)
{
    const FLogCapture Log;
    const UBwThemeDataAsset& Theme = Apply(
        "\"Towers\": { \"Sniper\": { \"Color\": \"ff0000\" }, \"splash\": { \"Color\": \"00ff00\", \"Tether\": "
        "\"Chain\" } }, \"Surfaces\": { \"Moon\": {}, \"Pad\": { \"Roughness\": 0.2 } }, \"Foliage\": { \"Cactus\": "
        "{ \"Name\": \"Spike\" }, \"Bush\": { \"Name\": \"Gorse\" } }");
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "theme.json's Towers names Sniper, which isn't a tower look"), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "theme.json's Surfaces names Moon, which isn't a surface"), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "theme.json's Foliage names Cactus, which isn't a kind of foliage"), 1);
    const FBwTowerVisuals& Splash = Theme.TowerVisuals.at(EBwTowerRole::Splash);
    EXPECT_FLOAT_EQ(Splash.UIPrimaryColor.G, 1.0f);
    EXPECT_EQ(Splash.TetherLook, EBwTetherLook::Chain);
    const FBwThemeSurfaceTexture& Pad = Theme.SurfaceTextures.at(EBwThemeSurface::Pad);
    // The base has no Pad entry, so one is made: size and bump come from the entry's defaults, and
    // only the roughness of 0.2 comes from the JSON.
    EXPECT_FLOAT_EQ(Pad.TileSize, 150.0f) << "a new pad entry";
    EXPECT_FLOAT_EQ(Pad.Bump, 0.0f);
    EXPECT_FLOAT_EQ(Pad.Roughness, 0.2f);
    // Stops the test before the index below could run past the end. Bush is entry 1 of the list.
    ASSERT_GE(Theme.Foliage.size(), 3u);
    EXPECT_EQ(Theme.Foliage[1].Name.ToString(), "Gorse");
}

// "Summon" stands among the enemies in the JSON but has a look of its own in the theme. Its colour
// goes there, and neither the enemy looks nor the enemy names get an entry for it.
TEST_F(BwFolderThemeApplyTest, EnemyColoursReachTheirLooksAndSummonsKeepTheirOwn)
{
    const UBwThemeDataAsset& Theme =
        Apply("\"Enemies\": { \"Summon\": { \"Color\": \"0000ff\", \"Name\": \"Sprite\" }, \"Beetle\": { \"Color\": "
              "\"ff0000\", \"Name\": \"Bog Beetle\" } }");
    EXPECT_FLOAT_EQ(Theme.SummonVisuals.UIColor.B, 1.0f);
    EXPECT_EQ(Theme.EnemyVisuals.count(FName("Summon")), 0u);
    EXPECT_FLOAT_EQ(Theme.EnemyVisuals.at(FName("Beetle")).UIColor.R, 1.0f);
    EXPECT_EQ(Theme.Voice.Enemies.count(FName("Summon")), 0u) << "a summon's name isn't an enemy's";
    EXPECT_EQ(Theme.Voice.Enemies.at(FName("Beetle")), "Bog Beetle");
}

TEST_F(BwFolderThemeApplyTest, TheHomeBaseTurnsOnFromItsBase)
{
    const UBwThemeDataAsset& Theme = Apply("\"HomeBase\": { \"Yaw\": 90, \"Size\": 700 }");
    // The yaw is added to the base's turn: 30 + 90 = 120. Replacing it would give 90. The size is
    // replaced outright.
    EXPECT_NEAR(Theme.HomeBase.Rotation.Yaw, 120.0, 1e-3);
    EXPECT_FLOAT_EQ(Theme.HomeBase.Size, 700.0f);
}

TEST_F(BwFolderThemeApplyTest, VoiceNamesAndWordsAreCheckedAgainstTheGame)
{
    const FLogCapture Log;
    const UBwThemeDataAsset& Theme = Apply(
        "\"Towers\": { \"railgun\": { \"Name\": \"Reed Lance\" }, \"Sniper\": { \"Name\": \"Nobody\" } }, \"Names\": { "
        "\"Captions\": { \"Victory\": \"\", \"Cheer\": \"Yay\" }, \"Words\": { \"frostnova\": \"Iced\", \"Sparkle\": "
        "\"x\" }, \"Nouns\": { \"Aura\": \"Lantern\" }, \"Signatures\": { \"ChainNova\": \"Bog Storm\", "
        "\"Fusion.ChainNova\": \"Twice\" }, \"MegaWords\": [ \"  \" ] }, \"AILines\": { \"Idle\": [], \"Whistle\": [ "
        "\"Hi\" ] }");
    // The name was given under "railgun" and is kept under the role itself, so the voice lookup
    // doesn't depend on how the JSON spelled it.
    EXPECT_EQ(Theme.Voice.Towers.at(EBwTowerRole::Railgun), "Reed Lance");
    EXPECT_EQ(Theme.Voice.Captions.at(FName("Victory")), "") << "kept: the game's own shows";
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "theme.json's Names.Captions names Cheer, which isn't a caption"), 1);
    EXPECT_EQ(Theme.Naming.Words.at(EBwTrait::FrostNova), "Iced");
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "theme.json's Names.Words names Sparkle, which isn't a trait"), 1);
    // Aura's noun is replaced (its Sunder cover with it); Reach keeps its Beacon.
    const auto NounsOf = [&Theme](const EBwTrait Trait)
    {
        // Counts by primary trait, because a trait can have more than one noun in the list, each
        // with its own covers.
        return std::count_if(Theme.Naming.Nouns.begin(), Theme.Naming.Nouns.end(),
                             [Trait](const FBwTraitNoun& Noun) { return Noun.Primary == Trait; });
    };
    EXPECT_EQ(NounsOf(EBwTrait::Aura), 1);
    // The replacement goes to the end of the list and covers no other trait, so the order of the
    // nouns isn't the base's any more.
    EXPECT_EQ(Theme.Naming.Nouns.back().Noun, "Lantern");
    EXPECT_TRUE(Theme.Naming.Nouns.back().Covers.empty());
    EXPECT_EQ(NounsOf(EBwTrait::Reach), 1);
    // Signatures are keyed by the bare name. The same name with "Fusion." in front is unknown, and
    // gets a warning instead of overwriting this entry with "Twice".
    EXPECT_EQ(Theme.Naming.Signatures.at(FName("ChainNova")), "Bog Storm");
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning,
                        "theme.json's Names.Signatures names Fusion.ChainNova, which isn't a signature tower"),
              1);
    // Blank words are dropped, and a list with none left counts as not given. An AI line list that
    // is empty from the start is different: it replaces the base's two lines with none.
    EXPECT_EQ(Theme.Naming.MegaWords, Base->Naming.MegaWords) << "only spaces leave the base's words";
    EXPECT_TRUE(Theme.Voice.AILines.Idle.empty()) << "an empty list silences the moment";
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "theme.json's AILines names Whistle, which isn't a moment"), 1);
}

TEST(BwFolderThemeNames, TowerLooksAndTraitsAreFoundInAnyCase)
{
    // Starts on a look other than the one searched for, so the check below passes only if the
    // lookup wrote its result. The trait below does the same.
    EBwTowerRole Role = EBwTowerRole::SingleTarget;
    EXPECT_TRUE(BwTowerRoleFromName("railgun", Role));
    EXPECT_EQ(Role, EBwTowerRole::Railgun);
    EXPECT_FALSE(BwTowerRoleFromName("Sniper", Role));
    EBwTrait Trait = EBwTrait::Crit;
    EXPECT_TRUE(BwTraitFromName("FROSTNOVA", Trait));
    EXPECT_EQ(Trait, EBwTrait::FrostNova);
    EXPECT_FALSE(BwTraitFromName("Sparkle", Trait));
    const FBwNamingRules Defaults = BwDefaultNamingRules();
    // These counts pin the game's own tables: adding or removing a default word, noun, fusion or
    // mega word means changing the number here as well.
    EXPECT_EQ(Defaults.Words.size(), 18u);
    EXPECT_EQ(Defaults.Nouns.size(), 18u);
    EXPECT_EQ(Defaults.Fusions.size(), 14u);
    EXPECT_EQ(Defaults.MegaWords.size(), 25u);
    EXPECT_EQ(Defaults.MaxWords, 3);
}
