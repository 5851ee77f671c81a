/*
 * Pins the values that freshly made theme, settings and save structures start with. Each table
 * pairs a field's reflected name with the text its default prints as, and ExpectStructureDefaults
 * makes a structure and hands it to the shared table check. A null text marks a field whose value
 * the table leaves open; the tests then check it another way, as linear colours, list by list, or
 * against a fresh structure of the field's type. A changed default therefore needs its row changed
 * too. The last test covers copying instead: a copy must not share arrays or maps with its source.
 */
#include "BwReflectedFieldText.h"
#include "Match/BwSavedTower.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwThemeVoice.h"
#include "Theme/BwDamageNumberStyle.h"
#include "Theme/BwEnemyVisuals.h"
#include "Theme/BwFoliageVisuals.h"
#include "Theme/BwInterfaceStyle.h"
#include "Theme/BwThemeHomeBase.h"
#include "Theme/BwThemeLighting.h"
#include "Theme/BwThemeSurfaceTexture.h"
#include "Theme/BwTowerVisuals.h"
#include "UObject/ScriptStruct.h"

#include <gtest/gtest.h>

namespace
{
// These spell whole values the way the reflected text prints them, so the spacing and the order of
// the parts matter.
constexpr const char* BwWhite = "(R=1, G=1, B=1, A=1)";
constexpr const char* BwZeroVector = "(X=0, Y=0, Z=0)";
constexpr const char* BwUnitVector = "(X=1, Y=1, Z=1)";
constexpr const char* BwZeroRotator = "(Pitch=0, Yaw=0, Roll=0)";

// An unset asset reference reads None, and an enumeration reads as the name of its entry, such as
// Rope.
const FBwFieldText BwTowerVisualsDefaults[] = {
    {"Mesh", "None"},
    {"Material", "None"},
    {"MeshOffset", BwZeroVector},
    {"Scale", BwUnitVector},
    {"MeshRotation", BwZeroRotator},
    {"EatGirth", "0.4"},
    {"HatHeight", "1"},
    {"bFacesTarget", "false"},
    {"FrontYaw", "0"},
    {"FireEffect", "None"},
    {"ImpactEffect", "None"},
    {"ProjectileEffect", "None"},
    {"ChargeEffect", "None"},
    {"BeamEffect", "None"},
    {"TetherEffect", "None"},
    {"TetherLook", "Rope"},
    {"FireSound", "None"},
    {"ImpactSound", "None"},
    {"ChargeSound", "None"},
    {"Icon", "None"},
    {"UIPrimaryColor", BwWhite},
    {"UIAccentColor", "(R=0.5, G=0.5, B=0.5, A=1)"},
};

// Unlike the tower colours, UIColor starts with zero alpha, so a fresh enemy look holds a fully
// transparent colour and not white.
const FBwFieldText BwEnemyVisualsDefaults[] = {
    {"Mesh", "None"},
    {"Material", "None"},
    {"MeshOffset", BwZeroVector},
    {"Scale", BwUnitVector},
    {"MeshRotation", BwZeroRotator},
    {"Motion", "Walk"},
    {"MotionAmount", "1"},
    {"Icon", "None"},
    {"UIColor", "(R=0, G=0, B=0, A=0)"},
    {"DeathEffect", "None"},
    {"DeathSound", "None"},
};

// Name is text and starts empty, so its row holds an empty string where the references hold None.
const FBwFieldText BwFoliageVisualsDefaults[] = {
    {"Name", ""}, {"Mesh", "None"}, {"Material", "None"}, {"Scale", BwUnitVector}, {"SizeJitter", "0.2"},
};

const FBwFieldText BwThemeHomeBaseDefaults[] = {
    {"Mesh", "None"},
    {"Material", "None"},
    {"Size", "450"},
    {"Rotation", BwZeroRotator},
};

// The override starts off, yet the other fields already hold usable values. The fill light stands
// opposite the sun, 35 + 180 = 215 degrees of yaw, and has no intensity until one is set.
// Saturation, contrast and the three tints start neutral.
const FBwFieldText BwThemeLightingDefaults[] = {
    {"bOverride", "false"},
    {"SunPitch", "-68"},
    {"SunYaw", "35"},
    {"SunIntensity", "10"},
    {"SunColor", BwWhite},
    {"FillIntensity", "0"},
    {"FillColor", "(R=0.6, G=0.7, B=1, A=1)"},
    {"FillPitch", "-35"},
    {"FillYaw", "215"},
    {"SkyIntensity", "1"},
    {"SkyColor", BwWhite},
    {"FogDensity", "0"},
    {"FogColor", "(R=0.45, G=0.55, B=0.7, A=1)"},
    {"FogStart", "0"},
    {"FogFalloff", "0.2"},
    {"Exposure", "0"},
    {"Saturation", "1"},
    {"Contrast", "1"},
    {"Tint", BwWhite},
    {"ShadowTint", BwWhite},
    {"HighlightTint", BwWhite},
    {"Bloom", "0.675"},
    {"Vignette", "0.4"},
};

const FBwFieldText BwThemeSurfaceTextureDefaults[] = {
    {"Texture", "None"},  {"Height", "None"},    {"TileSize", "400"},  {"Tint", BwWhite},
    {"Bump", "1"},        {"Roughness", "0.85"}, {"bTurn", "true"},    {"bPatched", "true"},
    {"PatchSize", "0.3"}, {"DetailAmount", "0"}, {"DetailSize", "40"}, {"EdgeSoftness", "40"},
};

const FBwFieldText BwDamageNumberStyleDefaults[] = {
    {"HitColor", BwWhite},
    {"CritColor", "(R=1, G=0.85, B=0.2, A=1)"},
    {"BurnColor", "(R=1, G=0.55, B=0.15, A=1)"},
    {"ArmouredColor", "(R=0.7, G=0.7, B=0.72, A=1)"},
    {"Scale", "1"},
    {"Font", "None"},
};

// The colours are checked against their linear values below.
const FBwFieldText BwInterfaceStyleDefaults[] = {
    {"Face", "None"},       {"BoldFace", "None"},    {"FaceScale", "1"},         {"Panel", nullptr},
    {"PanelEdge", nullptr}, {"Text", nullptr},       {"MutedText", nullptr},     {"AccentText", nullptr},
    {"Good", nullptr},      {"CornerRadius", "4.5"}, {"bHeavyTopEdge", "false"},
};

// AILines is a structure of many lists, so its row is left open and ThemeVoiceIsEmpty goes through
// the lists one at a time.
const FBwFieldText BwThemeVoiceDefaults[] = {
    {"Towers", "{}"},     {"Enemies", "{}"}, {"Boss", ""},        {"Captions", "{}"},
    {"AILines", nullptr}, {"Lore", ""},      {"TowerLore", "{}"}, {"EnemyLore", "{}"},
};

const FBwFieldText BwPlayerSettingsDefaults[] = {
    {"DamageNumbers", "On"},     {"bOnlyMyDamageNumbers", "false"},
    {"MasterVolume", "1"},       {"MusicVolume", "0.5"},
    {"EffectsVolume", "1"},      {"AIVoiceVolume", "1"},
    {"EffectsDetail", "Full"},   {"EffectsSpeedCap", "1"},
    {"AIChatter", "Normal"},     {"bTutorLessons", "true"},
    {"bChangeDetails", "false"}, {"TowerView", "0"},
    {"bExtraInfo", "false"},     {"SoundSpeedCap", "0"},
    {"InterfaceScale", "1"},     {"bColourBlindColours", "false"},
    {"TextScale", "1"},          {"bCalmFlashes", "false"},
    {"bHighContrast", "false"},  {"bStatusSymbols", "true"},
    {"bTowerPads", "true"},      {"bBossCrowns", "true"},
    {"KeyBindings", "{}"},       {"MutedSounds", "{}"},
    {"BenchedTowers", "{}"},
};

// Branch -1 means that no branch is chosen, since 0 is already the first one. Spec and Training
// are whole structures, compared by ExpectFieldIsStructureDefault.
const FBwFieldText BwSavedTowerDefaults[] = {
    {"Definition", ""},     {"Spec", nullptr},     {"Location", BwZeroVector}, {"Tier", "1"},       {"Branch", "-1"},
    {"Targeting", "First"}, {"OwnerKey", ""},      {"OwnerName", ""},          {"TotalSpent", "0"}, {"WavesStood", "0"},
    {"MasteryRank", "1"},   {"Training", nullptr}, {"DamageByKind", "[]"},     {"GoldEarned", "0"}, {"Slows", "0"},
    {"Freezes", "0"},       {"Kills", "0"},        {"MergedByKeys", "[]"},
};

// T must be a reflected structure, because its fields are found through StaticStruct and read from
// the address of the fresh value.
template <class T>
void ExpectStructureDefaults(const std::span<const FBwFieldText> Rows)
{
    const T Fresh;
    BwExpectDefaultsTable(*StaticStruct<T>(), &Fresh, Rows);
}

// A structure field of a fresh holder equals a freshly made structure of its type.
template <class THolder>
void ExpectFieldIsStructureDefault(const char* const FieldName)
{
    const THolder Holder;
    const FProperty* const Field = StaticStruct<THolder>()->FindPropertyByName(FName(FieldName));
    // A misspelt name ends this helper here, before the null field is used. The assertion returns
    // from the helper only, so the calling test goes on.
    ASSERT_NE(Field, nullptr) << FieldName;
    // The value is made through the property, so the helper needs no C++ type for the field. It
    // must be given back through the same property. The check in between is an EXPECT, because an
    // ASSERT that failed would return early and leak it.
    void* const Fresh = Field->AllocateAndInitializeValue();
    EXPECT_TRUE(Field->Identical(Field->ContainerPtrToValuePtr(&Holder), Fresh)) << FieldName;
    Field->DestroyAndFreeValue(Fresh);
}
} // namespace

TEST(BwStructureDefaults, ThemeLooks)
{
    ExpectStructureDefaults<FBwTowerVisuals>(BwTowerVisualsDefaults);
    ExpectStructureDefaults<FBwEnemyVisuals>(BwEnemyVisualsDefaults);
    ExpectStructureDefaults<FBwFoliageVisuals>(BwFoliageVisualsDefaults);
    ExpectStructureDefaults<FBwThemeHomeBase>(BwThemeHomeBaseDefaults);
    ExpectStructureDefaults<FBwThemeLighting>(BwThemeLightingDefaults);
    ExpectStructureDefaults<FBwThemeSurfaceTexture>(BwThemeSurfaceTextureDefaults);
    ExpectStructureDefaults<FBwDamageNumberStyle>(BwDamageNumberStyleDefaults);
}

TEST(BwStructureDefaults, InterfaceStyleIsANearBlackPanelWithAFaintWhiteEdge)
{
    ExpectStructureDefaults<FBwInterfaceStyle>(BwInterfaceStyleDefaults);
    const FBwInterfaceStyle Style;
    struct FCase
    {
        const char* Name;
        FLinearColor Actual;
        FLinearColor Expected;
    };
    // The colours are compared as numbers with a tolerance of 0.0001 in each channel, as their
    // linear values are rounded here to a few digits. The message prints the actual channels,
    // ready to be compared with the expected ones.
    const FCase Cases[] = {
        {"Panel", Style.Panel, FLinearColor(0.004391f, 0.006049f, 0.008023f, 0.7804f)},
        {"PanelEdge", Style.PanelEdge, FLinearColor(1.0f, 1.0f, 1.0f, 0.1216f)},
        {"Text", Style.Text, FLinearColor(0.9047f, 0.8796f, 0.8070f, 1.0f)},
        {"MutedText", Style.MutedText, FLinearColor(0.4020f, 0.4397f, 0.4851f, 1.0f)},
        {"AccentText", Style.AccentText, FLinearColor(0.01096f, 0.006995f, 0.001518f, 1.0f)},
        {"Good", Style.Good, FLinearColor(0.1470f, 0.6376f, 0.1946f, 1.0f)},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_TRUE(Case.Actual.Equals(Case.Expected, 1e-4f))
            << Case.Name << ": " << Case.Actual.R << ", " << Case.Actual.G << ", " << Case.Actual.B << ", "
            << Case.Actual.A;
    }
}

TEST(BwStructureDefaults, ThemeVoiceIsEmpty)
{
    ExpectStructureDefaults<FBwThemeVoice>(BwThemeVoiceDefaults);
    const FBwThemeVoice Voice;
    // The names come from reflection, so a newly added list is visited without a change to the
    // loop. The count must then be raised; it also keeps the loop from passing by visiting
    // nothing.
    const TArray<FString> Lists = BwReflectedFieldNames(*StaticStruct<FBwAILines>());
    EXPECT_EQ(Lists.size(), 38u);
    for (const FString& List : Lists)
    {
        EXPECT_EQ(BwReflectedFieldText(*StaticStruct<FBwThemeVoice>(), &Voice, "AILines." + List), "[]") << *List;
    }
}

TEST(BwStructureDefaults, PlayerSettingsStartWithMusicAtHalfAndAidsOn)
{
    ExpectStructureDefaults<FBwPlayerSettings>(BwPlayerSettingsDefaults);
}

TEST(BwStructureDefaults, SavedTowerRestoresAtTierOneWithNoBranch)
{
    ExpectStructureDefaults<FBwSavedTower>(BwSavedTowerDefaults);
    // These two calls close the gap left by the null rows: the holder must not start its nested
    // structures with values other than their own defaults.
    ExpectFieldIsStructureDefault<FBwSavedTower>("Spec");
    ExpectFieldIsStructureDefault<FBwSavedTower>("Training");
}

TEST(BwStructureDefaults, CopiesAreDeep)
{
    FBwSavedTower Tower;
    Tower.MergedByKeys = {"Key.A"};
    Tower.Spec.Traits.resize(1);
    // The copy is changed in both directions, one array growing and one emptied, and the source
    // must keep one element in each.
    FBwSavedTower Copy = Tower;
    Copy.MergedByKeys.push_back("Key.B");
    Copy.Spec.Traits.clear();
    EXPECT_EQ(Tower.MergedByKeys.size(), 1u);
    EXPECT_EQ(Tower.Spec.Traits.size(), 1u);

    FBwThemeVoice Voice;
    Voice.Towers[EBwTowerRole::Splash] = "Thornbush";
    FBwThemeVoice VoiceCopy = Voice;
    // Writing through the copy's existing key would show up in the source if the two maps shared
    // their storage.
    VoiceCopy.Towers[EBwTowerRole::Splash] = "Other";
    EXPECT_EQ(Voice.Towers[EBwTowerRole::Splash].ToStdString(), "Thornbush");
}
