/*
 * Checks the theme data asset on its own, with no world or game instance. The cases build a theme
 * in memory, fill in a few fields and look at what it works out from them: its naming rules, the
 * sound field a text path leads to, and the list of assets it refers to. Another case pins the
 * values a new theme starts with. The asset paths are made up, since these cases compare
 * references and don't load them.
 */
#include "Theme/BwThemeDataAsset.h"

#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

TEST(BwThemeDataAsset, CombinesItsNamingRulesOnceAndKeepsThem)
{
    TStrongObjectPtr<UBwThemeDataAsset> Theme(NewObject<UBwThemeDataAsset>());
    // The spaces around the name are there to be trimmed: the noun below comes out as "Storm
    // Pylon".
    Theme->Voice.Towers[EBwTowerRole::Chain] = " Storm Pylon ";
    const FBwNamingRules& First = Theme->GetNamingRules();
    // An assertion rather than an expectation, because the lines after it read element 0.
    ASSERT_EQ(First.Nouns.size(), 1u);
    EXPECT_EQ(First.Nouns[0].Primary, EBwTrait::Chain);
    EXPECT_EQ(First.Nouns[0].Noun, FString("Storm Pylon"));

    // Later changes are not seen: the kept rules are the ones worked out first.
    Theme->Voice.Towers[EBwTowerRole::Burn] = "Brazier";
    // Differs from the default of 3, so the check for 3 at the end can pass only if the kept rules
    // were not worked out again.
    Theme->Naming.MaxWords = 1;
    const FBwNamingRules& Second = Theme->GetNamingRules();
    // Compares addresses: both calls must hand out the same object, not two equal ones. The first
    // reference therefore stays valid after the second call.
    EXPECT_EQ(&First, &Second);
    EXPECT_EQ(Second.Nouns.size(), 1u);
    EXPECT_EQ(Second.MaxWords, 3);
}

namespace BwThemeDataAssetTestPrivate
{
// Makes a soft reference from text alone, so a case can fill a field without the asset being
// there.
TSoftObjectPtr<UObject> Soft(const char* const Path)
{
    return TSoftObjectPtr<UObject>(FSoftObjectPath(Path));
}
} // namespace BwThemeDataAssetTestPrivate

// Pins what a field holds until someone sets it. A changed default shows up here first, and it
// would alter themes that rely on it.
TEST(BwThemeDataAsset, ANewThemeHasTheDefaultsItsFieldsName)
{
    const TStrongObjectPtr<UBwThemeDataAsset> Theme(NewObject<UBwThemeDataAsset>());
    EXPECT_TRUE(Theme->bBossCrowns);
    EXPECT_FLOAT_EQ(Theme->BeamOpacity, 0.4f);
    EXPECT_EQ(Theme->Naming.MaxWords, 3);
    EXPECT_FLOAT_EQ(Theme->Twist.Difficulty.EnemyHealth, 1.0f);
    EXPECT_FLOAT_EQ(Theme->Twist.Difficulty.GroupSize, 1.0f);
    // A twist left at its defaults changes nothing, with both multipliers at 1, and must not count
    // as usable.
    EXPECT_FALSE(Theme->Twist.IsUsable());
    EXPECT_TRUE(Theme->TowerVisuals.empty() && Theme->EnemyVisuals.empty() && Theme->Sounds.empty() &&
                Theme->SurfaceTextures.empty() && Theme->SurfaceMaterials.empty() && Theme->HatMeshes.empty());
    EXPECT_EQ(Theme->UIAccentColor, FLinearColor(1.0f, 0.8f, 0.3f, 1.0f));
    EXPECT_EQ(Theme->BossCrownColor, FLinearColor(1.0f, 0.8f, 0.2f, 1.0f));
    EXPECT_EQ(Theme->MinibossCrownColor, FLinearColor(0.62f, 0.66f, 0.72f, 1.0f));
    // The asset's id is the fixed type "BwTheme" plus the object's own name, so it follows the
    // name the object is given.
    const FPrimaryAssetId Id = Theme->GetPrimaryAssetId();
    EXPECT_EQ(Id.PrimaryAssetType, FName("BwTheme"));
    EXPECT_EQ(Id.PrimaryAssetName, Theme->GetFName());

    const FBwTowerVisuals Tower;
    EXPECT_FLOAT_EQ(Tower.HatHeight, 1.0f);
    EXPECT_FLOAT_EQ(Tower.EatGirth, 0.4f);
    EXPECT_FALSE(Tower.bFacesTarget);
    EXPECT_EQ(Tower.TetherLook, EBwTetherLook::Rope);
    EXPECT_EQ(Tower.UIAccentColor, FLinearColor(0.5f, 0.5f, 0.5f, 1.0f));
    const FBwEnemyVisuals Enemy;
    EXPECT_EQ(Enemy.Motion, EBwEnemyMotion::Walk);
    EXPECT_FLOAT_EQ(Enemy.MotionAmount, 1.0f);
    // Alpha is 0 here, unlike the tower's opaque grey above, so an enemy colour left unset can be
    // told from one set to solid black.
    EXPECT_EQ(Enemy.UIColor, FLinearColor(0.0f, 0.0f, 0.0f, 0.0f));
}

TEST(BwThemeDataAsset, ASlotPathFindsTheSoundFieldItNamesIgnoringCase)
{
    using namespace BwThemeDataAssetTestPrivate;
    const TStrongObjectPtr<UBwThemeDataAsset> Theme(NewObject<UBwThemeDataAsset>());
    Theme->Sounds[FName("Combat.Crit")] = Soft("/Hedgerow/Audio/Crit.Crit");
    Theme->TowerVisuals[EBwTowerRole::Trapper].ChargeSound = Soft("/Hedgerow/Audio/Charge.Charge");
    Theme->TowerVisuals[EBwTowerRole::Splash].FireSound = Soft("/Hedgerow/Audio/Fire.Fire");
    Theme->EnemyVisuals[FName("Grunt")].DeathSound = Soft("/Hedgerow/Audio/Grunt.Grunt");
    // The index operator adds a missing key, as the lines above rely on. The table below therefore
    // indexes with keys that are already present, so building it adds no entry that a lookup
    // expected to fail could find.
    UBwThemeDataAsset& T = *Theme;
    struct FCase
    {
        const char* Path;
        const FSoftObjectPtr* Expected;
    };
    // Expected holds the address of a field, so an empty one still counts as found: Splash's
    // ImpactSound was never set, yet its slot is returned. Chain is a role with no entry here, and
    // asking for it gives null. The dot after a closing bracket may be left out, but an unclosed
    // bracket or extra text after a Sounds entry finds nothing.
    for (const FCase& Case : {
             FCase{"Sounds[Combat.Crit]", &T.Sounds[FName("Combat.Crit")]},
             FCase{"sounds[combat.crit]", &T.Sounds[FName("Combat.Crit")]},
             FCase{"Sounds[Combat.Nova]", nullptr},
             FCase{"Sounds[Combat.Crit].Extra", nullptr},
             FCase{"towervisuals[splash].firesound", &T.TowerVisuals[EBwTowerRole::Splash].FireSound},
             FCase{"TowerVisuals[Splash].ImpactSound", &T.TowerVisuals[EBwTowerRole::Splash].ImpactSound},
             FCase{"TowerVisuals[Trapper]ChargeSound", &T.TowerVisuals[EBwTowerRole::Trapper].ChargeSound},
             FCase{"TowerVisuals[Trapper].Mesh", nullptr},
             FCase{"TowerVisuals[Chain].FireSound", nullptr},
             FCase{"TowerVisuals[Cannon].FireSound", nullptr},
             FCase{"TowerVisuals[].FireSound", nullptr},
             FCase{"EnemyVisuals[Grunt].DeathSound", &T.EnemyVisuals[FName("Grunt")].DeathSound},
             FCase{"EnemyVisuals[Grunt]", nullptr},
             FCase{"EnemyVisuals[Runner].DeathSound", nullptr},
             FCase{"summonvisuals.deathsound", &T.SummonVisuals.DeathSound},
             FCase{"TrapVisuals.DeathSound", &T.TrapVisuals.DeathSound},
             FCase{"Sounds[Combat.Crit", nullptr},
             FCase{"", nullptr},
         })
    {
        EXPECT_EQ(T.FindSoundSlot(Case.Path), Case.Expected) << Case.Path;
    }
}

TEST(BwThemeDataAsset, ItsAssetListNamesEachAssetOnceInFieldOrder)
{
    using namespace BwThemeDataAssetTestPrivate;
    const TStrongObjectPtr<UBwThemeDataAsset> Theme(NewObject<UBwThemeDataAsset>());
    // The fields are filled in a different order from the one expected: Grunt is set first and
    // listed last, and Path is set before Ground but comes after it. The list can't simply follow
    // the order of assignment.
    Theme->EnemyVisuals[FName("Grunt")].Mesh = Soft("/T/Grunt.Grunt");
    Theme->SurfaceTextures[EBwThemeSurface::Path].Texture = Soft("/T/Path.Path");
    // Set so that the case can show it is left out: the height picture doesn't appear in the
    // expected list.
    Theme->SurfaceTextures[EBwThemeSurface::Path].Height = Soft("/T/PathHeight.PathHeight");
    Theme->SurfaceTextures[EBwThemeSurface::Ground].Texture = Soft("/T/Ground.Ground");
    Theme->TowerVisuals[EBwTowerRole::Splash].FireSound = Soft("/T/Boom.Boom");
    Theme->Sounds[FName("Combat.Crit")] = Soft("/T/Boom.Boom");
    Theme->CrownMesh = Soft("/T/Crown.Crown");
    Theme->DamageNumbers.Font = Soft("/T/Digits.Digits");
    TArray<FSoftObjectPath> Paths;
    Theme->CollectAssetPaths(Paths);
    TArray<FString> Texts;
    for (const FSoftObjectPath& Path : Paths)
    {
        Texts.push_back(Path.ToString());
    }
    // Eight references were set. Dropping the height picture and the second Boom leaves six, and
    // the surface material makes seven. No field names that material; it is listed because
    // surfaces have textures, once for the two of them, right after the first texture.
    const TArray<FString> Expected = {"/T/Digits.Digits",
                                      "/T/Crown.Crown",
                                      "/T/Boom.Boom",
                                      "/T/Ground.Ground",
                                      "/BwCore/Materials/M_Bw_Surface.M_Bw_Surface",
                                      "/T/Path.Path",
                                      "/T/Grunt.Grunt"};
    EXPECT_EQ(Texts, Expected) << "the sound named twice once, the surface material once, no height picture";
}
