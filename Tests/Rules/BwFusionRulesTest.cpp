/*
 * Checks the default numbers of three fusion structures and where the signature fusions come from.
 * Each structure is compared through its reflected fields with a table of texts, and the lookup is
 * then asked with and without a rules object.
 */
#include "Rules/BwFusionRules.h"

#include "BwDefaultsTable.h"
#include "Rules/BwGameRules.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/ScriptStruct.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

TEST(BwFusionRules, DefaultsAreTheBuiltInOnes)
{
    const FBwCritVariants Crits;
    BwExpectDefaults(*FBwCritVariants::StaticStruct(), &Crits,
                     {
                         {"BurnTickEvery", "3"},
                         {"PoisonTickEvery", "3"},
                         {"ChainExtraJumps", "1"},
                         {"ChainJumpEvery", "3"},
                         {"SplashShells", "3"},
                         {"SplashScatter", "0.6"},
                         {"SlowStrength", "1.5"},
                         {"FreezeShare", "0.3"},
                         {"NovaRadiusScale", "1.25"},
                         {"RampExtraSteps", "2"},
                         {"AuraPulseSeconds", "1"},
                         {"bShotPulsesAura", "true"},
                         {"IncomeChance", "0.25"},
                     });
    const FBwNovaFusions Novas;
    BwExpectDefaults(*FBwNovaFusions::StaticStruct(), &Novas,
                     {{"ShatterRadiusShare", "0.6"}, {"ShatterDamageShare", "0.5"}, {"bArc", "true"}});
    const FBwSignatureFusions Signatures;
    BwExpectDefaults(
        *FBwSignatureFusions::StaticStruct(), &Signatures,
        {
            {"ChainNovaRadius", "400"},      {"ChainNovaDamageShare", "1"}, {"ThermalShockSeconds", "2"},
            {"FirestormRadiusShare", "0.7"}, {"FirestormSeconds", "3"},     {"FirestormTickSeconds", "0.5"},
            {"FirestormMaxPatches", "3"},    {"bArcStrike", "true"},        {"PlaguefireSeconds", "2"},
            {"PlaguefireRadius", "300"},     {"bCascades", "true"},         {"MarkedShotStrength", "0.3"},
            {"ShellStrength", "0.3"},        {"ShellHitsAnEnemy", "0"},     {"ArcStrength", "0.3"},
            {"LanceStrength", "0.3"},        {"SpiritStrength", "0.3"},     {"DetonationStrength", "0.3"},
            {"CutStrength", "0.3"},
        });
}

// Without rules the lookup falls back to built-in values. With rules it returns a reference to
// their own structure, not a copy, so later edits to the rules show through it.
TEST(BwFusionRules, SignatureFusionsComeFromTheRulesOrTheBuiltIns)
{
    EXPECT_EQ(BwGetSignatureFusions(nullptr).ChainNovaRadius, 400.0f);
    // The strong pointer keeps the new object from being garbage collected while the test uses its
    // fields.
    const TStrongObjectPtr<UBwGameRules> Rules(NewObject<UBwGameRules>());
    // Differs from the built-in 400, so the two sources can be told apart.
    Rules->SignatureFusions.ChainNovaRadius = 650.0f;
    EXPECT_EQ(&BwGetSignatureFusions(Rules.Get()), &Rules->SignatureFusions);
    EXPECT_EQ(BwGetSignatureFusions(Rules.Get()).ChainNovaRadius, 650.0f);
    // Asked again after the edit, since the built-in values must not pick up what a rules object
    // holds.
    EXPECT_EQ(BwGetSignatureFusions(nullptr).ChainNovaRadius, 400.0f);
}
