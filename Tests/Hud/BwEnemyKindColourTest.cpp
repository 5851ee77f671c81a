/*
 * Checks the order in which an enemy kind's colour is looked up: the theme's own colour for its
 * visual, then the colour parameter of the visual's material, then grey. One theme holds an entry
 * for each stage, and the cases add a kind without an entry and a missing theme.
 */
#include "Hud/BwEnemyKindColour.h"

#include "Materials/Material.h"
#include "Rules/BwEnemyDefinition.h"
#include "Theme/BwThemeDataAsset.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace BwEnemyKindColourTest
{
TEST(BwEnemyKindColour, TheVisualsColourThenTheirMaterialsThenGrey)
{
    const TStrongObjectPtr<UBwThemeDataAsset> Theme(NewObject<UBwThemeDataAsset>());
    const TStrongObjectPtr<UMaterial> Tinted(NewObject<UMaterial>());
    Tinted->Parameters.Vectors[FName("Color")] = FLinearColor(0.1f, 0.6f, 0.2f, 1.0f);
    // Has no colour parameter, so the lookup must go on to grey.
    const TStrongObjectPtr<UMaterial> Plain(NewObject<UMaterial>());
    Theme->EnemyVisuals[FName("Grunt")].UIColor = FLinearColor(0.9f, 0.3f, 0.1f, 1.0f);
    // Leaves the entry's colour at its default, which therefore has to count as no colour.
    Theme->EnemyVisuals[FName("Runner")].Material = Tinted.Get();
    // A colour of alpha 0 is no colour: the material's stands.
    Theme->EnemyVisuals[FName("Brute")].UIColor = FLinearColor(1.0f, 1.0f, 1.0f, 0.0f);
    Theme->EnemyVisuals[FName("Brute")].Material = Tinted.Get();
    Theme->EnemyVisuals[FName("Ghost")].Material = Plain.Get();
    // The subscript alone adds the entry, which then has neither a colour nor a material.
    Theme->EnemyVisuals[FName("Bare")];
    const FLinearColor Grey(0.5f, 0.5f, 0.5f, 1.0f);
    const struct
    {
        const char* Kind;
        const UBwThemeDataAsset* Theme;
        FLinearColor Expected;
    } Cases[] = {
        {"Grunt", Theme.Get(), FLinearColor(0.9f, 0.3f, 0.1f, 1.0f)},
        {"Runner", Theme.Get(), FLinearColor(0.1f, 0.6f, 0.2f, 1.0f)},
        {"Brute", Theme.Get(), FLinearColor(0.1f, 0.6f, 0.2f, 1.0f)},
        {"Ghost", Theme.Get(), Grey},
        {"Bare", Theme.Get(), Grey},
        {"Unknown", Theme.Get(), Grey},
        {"Grunt", nullptr, Grey},
    };
    for (const auto& Case : Cases)
    {
        const TStrongObjectPtr<UBwEnemyDefinition> Kind(NewObject<UBwEnemyDefinition>());
        // The theme is searched by this id, so the definition needs nothing else set.
        Kind->VisualId = FName(Case.Kind);
        const FLinearColor Colour = BwEnemyKindColour(Case.Theme, *Kind);
        EXPECT_EQ(Colour, Case.Expected) << Case.Kind << (Case.Theme ? "" : " without a theme");
    }
}
} // namespace BwEnemyKindColourTest
