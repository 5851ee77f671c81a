/*
 * Checks the pads that towers stand on: their height under the player's setting, their colour and
 * picture in a theme, and the slot through which a theme supplies that picture. One theme with an
 * accent colour is changed step by step, from no pad entry to an untinted entry to a tinted one,
 * so the order of its checks matters. A second theme is left empty to show what is used when
 * nothing is set.
 */
#include "AutomationTest.h"
#include "Checks/BwCheckRules.h"
#include "Checks/BwSettingsKept.h"
#include "Math/LinearColor.h"
#include "Profile/BwInterfaceSettings.h"
#include "Profile/BwPlayerSettings.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSlot.h"
#include "Theme/BwThemeSlotRegistry.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <algorithm>
#include <cmath>

// Towers stand on pads: their height follows the player's setting, their colour the theme's accent or the pad's own
// tint, and a theme that says nothing of them still gets a pad material and an optional picture slot.

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwTowerPadTest, "Brambleward.Themes.TowerPad",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

bool FBwTowerPadTest::RunTest(const FString& /*Parameters*/)
{
    // Asks a freshly constructed settings object, so the player's current choice has no effect on
    // the answer.
    TestTrue("As the game comes, towers stand on their pads", FBwPlayerSettings().bTowerPads);
    {
        // Kept lives exactly as long as this block, which encloses both writes to the shared
        // settings that BwTowerPadHeight reads.
        const FBwSettingsKept Kept;
        FBwPlayerSettings::Get().bTowerPads = true;
        TestEqual("With pads, a model stands on one", BwTowerPadHeight(), 10.0f);
        FBwPlayerSettings::Get().bTowerPads = false;
        TestEqual("Without them it stands on the ground", BwTowerPadHeight(), 0.0f);
    }

    const TStrongObjectPtr<UBwThemeDataAsset> Accented(NewObject<UBwThemeDataAsset>());
    // Red is the largest part at 1.0 and green the smallest, so the accent has a value of 1, a
    // saturation of about 0.81 and a hue near 340 degrees. That leaves room for the pad to be both
    // darker and less saturated.
    Accented->UIAccentColor = FLinearColor(1.0f, 0.19461782f, 0.4677838f, 1.0f);
    const TStrongObjectPtr<UBwThemeDataAsset> Empty(NewObject<UBwThemeDataAsset>());

    // Taken before the theme has a pad entry, so this is the purely derived colour that a later
    // check compares against.
    const FLinearColor Pad = Accented->GetPadColour();
    // After the conversion R holds the hue in degrees, G the saturation and B the value, which is
    // why the checks below compare those channels.
    const FLinearColor PadHsv = Pad.LinearRGBToHSV();
    const FLinearColor AccentHsv = Accented->UIAccentColor.LinearRGBToHSV();
    TestEqual("A derived pad is opaque", Pad.A, 1.0f);
    TestTrue("A derived pad is darker than its accent", AccentHsv.B > PadHsv.B);
    // The lower bound rules out a plain grey, which would have no hue left to compare.
    TestTrue("A derived pad keeps less of the accent's colour", PadHsv.G > 0.0f && PadHsv.G < AccentHsv.G);
    TestEqual("A derived pad keeps the accent's hue", PadHsv.R, AccentHsv.R, 0.5f);

    // The reference points at the theme's own entry, so the tint written through it below is what
    // GetPadColour then finds.
    FBwThemeSurfaceTexture& PadPicture = Accented->FindOrAddSurfaceTexture(EBwThemeSurface::Pad);
    TestEqual("A pad's picture covers about a tower's footprint", PadPicture.TileSize, 150.0f);
    TestEqual("A pad's picture has no bumps", PadPicture.Bump, 0.0f);
    TestEqual("A pad with an entry but no tint of its own is still the derived colour", Accented->GetPadColour().R,
              Pad.R);
    // The alpha of 0.5 is there to show that it is replaced by 1 while the three colour parts pass
    // through unchanged.
    PadPicture.Tint = FLinearColor(0.2f, 0.3f, 0.4f, 0.5f);
    TestTrue("A set tint is the pad's colour, opaque",
             Accented->GetPadColour().Equals(FLinearColor(0.2f, 0.3f, 0.4f, 1.0f), 0.00000001f));
    TestEqual("Another surface's picture keeps its default size",
              Accented->FindOrAddSurfaceTexture(EBwThemeSurface::Ground).TileSize, 400.0f);

    const FString PadMaterial("A theme with nothing for the pad still has its pad's material");
    if (!Empty->GetSurfaceMaterial(EBwThemeSurface::Pad))
    {
        AddError(FString::Printf("Expected '%s' to be not null.", *PadMaterial));
    }
    // Unlike the pad, these surfaces have no fallback material: null means the level's own
    // material stays.
    TestNull("The ground with nothing keeps the level's own", Empty->GetSurfaceMaterial(EBwThemeSurface::Ground));
    TestNull("The route's signs with nothing keep the level's own", Empty->GetSurfaceMaterial(EBwThemeSurface::Marker));

    // The slot registry is built from the rules, so without them the remaining checks are skipped.
    const UBwGameRules* const Rules = BwLoadShippedRulesForCheck(*this);
    if (!Rules)
    {
        return true;
    }
    const TArray<FBwThemeSlot> Registry = BwBuildThemeSlotRegistry(*Rules);
    const auto Slot = std::find_if(Registry.begin(), Registry.end(),
                                   [](const FBwThemeSlot& Each)
                                   { return Each.Id.Equals("Surface.Pad.Texture", ESearchCase::IgnoreCase); });
    // Returning here keeps the end iterator from being dereferenced by the checks below.
    if (Slot == Registry.end())
    {
        AddError(FString::Printf("Expected '%s' to be not null.", "The pad's picture has a slot"));
        return true;
    }
    TestTrue("The pad's picture is optional", Slot->Optional);
    TestEqual("Its file", Slot->File, FString("Images/Pad.png"));
    TestEqual("It fills the pad's surface picture", Slot->Target, FString("SurfaceTextures[Pad].Texture"));
    return true;
}
