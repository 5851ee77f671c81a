/*
 * Loads the project's default theme through the asset system and checks that it is complete enough
 * to play with. Both tests start from the same loader and stop at once if it gives null. The first
 * walks the slot registry built from the shipped rules, follows each required slot to its field in
 * the theme, loads the asset and compares its class with the slot's kind. The second reads theme
 * fields directly, for content that the registry walk doesn't cover.
 */
#include "Fonts/FontFace.h"
#include "GameFeatures/GameFeaturesSubsystem.h"
#include "LogCapture.h"
#include "Materials/StaticMesh.h"
#include "Rules/BwGameRules.h"
#include "Sound/SoundBase.h"
#include "Textures/Texture2D.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSettings.h"
#include "Theme/BwThemeSlotRegistry.h"
#include "Theme/BwThemeSlotTarget.h"
#include "UObject/Casts.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/SoftObjectPtr.h"

#include <gtest/gtest.h>

namespace BwContentThemeTestPrivate
{
// The built-in theme as the game finds it: its game feature plug-in registered, the project's default theme.
UBwThemeDataAsset* LoadBuiltInTheme()
{
    // Comes before the load, and in the loader itself, so that either test can run alone or first.
    UGameFeaturesSubsystem::Get().RegisterBuiltInPlugins();
    // The cast turns an asset of another class into null, so callers need only the one null check.
    return Cast<UBwThemeDataAsset>(GetDefault<UBwThemeSettings>()->DefaultTheme.ToSoftObjectPath().TryLoad());
}

// Asset must not be null, as it is dereferenced unchecked; the caller asserts that first.
bool IsOfItsKind(const EBwThemeSlotKind Kind, const UObject* const Asset)
{
    switch (Kind)
    {
    case EBwThemeSlotKind::Icon:
    case EBwThemeSlotKind::Image:
        return Asset->IsA(UTexture2D::StaticClass());
    case EBwThemeSlotKind::Model:
        return Asset->IsA(UStaticMesh::StaticClass());
    case EBwThemeSlotKind::Font:
        return Asset->IsA(UFontFace::StaticClass());
    // Every kind without a case above counts as a sound, so a new kind of another class needs its
    // own case.
    default:
        return Asset->IsA(USoundBase::StaticClass());
    }
}
} // namespace BwContentThemeTestPrivate

// Every slot the game uses now and can't do without is filled by the built-in theme, and its asset loads as what
// the slot takes.
TEST(BwContentTheme, TheBuiltInThemeFillsEveryRequiredSlotOfTheShippedRules)
{
    using namespace BwContentThemeTestPrivate;
    UBwThemeDataAsset* const Theme = LoadBuiltInTheme();
    ASSERT_NE(Theme, nullptr) << "the project's default theme";
    EXPECT_EQ(Theme->GetPrimaryAssetId().PrimaryAssetType, FName("BwTheme"));
    const UBwGameRules* const Rules = LoadObject<UBwGameRules>(nullptr, "/Game/Data/DA_Rules_Bramble.DA_Rules_Bramble");
    ASSERT_NE(Rules, nullptr);
    // Stands before the loop so that it is alive while the slot assets load; its error count is
    // read after the last one.
    const FLogCapture Log;
    int32 Required = 0;
    for (const FBwThemeSlot& Slot : BwBuildThemeSlotRegistry(*Rules))
    {
        if (!Slot.IsRequiredNow())
        {
            continue;
        }
        ++Required;
        const FSoftObjectPtr* const Field = BwFindThemeSlotField(*Theme, Slot.Target);
        // Ends the test at the first empty slot, because the lines below dereference the field.
        ASSERT_TRUE(Field && !Field->IsNull()) << *Slot.Id << " (" << *Slot.Target << ") is empty";
        const UObject* const Asset = Field->LoadObject();
        ASSERT_NE(Asset, nullptr) << *Slot.Id << ": " << *Field->ToString() << " doesn't load";
        EXPECT_TRUE(IsOfItsKind(Slot.Kind, Asset)) << *Slot.Id << " is a " << *Asset->GetClass()->GetName();
    }
    // Keeps the loop from passing on an empty or shrunken registry: 150 required slots fail, 151
    // pass.
    EXPECT_GT(Required, 150);
    EXPECT_EQ(Log.Count(ELogVerbosity::Error), 0) << "every asset read cleanly";
}

// What the game reads beside the registry: a hat for every trait, the crown, three foliage kinds with names, the
// effects the fights play, lighting.
TEST(BwContentTheme, TheBuiltInThemeHasHatsACrownFoliageEffectsAndItsLight)
{
    using namespace BwContentThemeTestPrivate;
    UBwThemeDataAsset* const Theme = LoadBuiltInTheme();
    ASSERT_NE(Theme, nullptr);
    EXPECT_EQ(Theme->HatMeshes.size(), 18u);
    for (const auto& [Trait, Hat] : Theme->HatMeshes)
    {
        // Null here means either a failed load or an asset that isn't a static mesh.
        EXPECT_NE(Cast<UStaticMesh>(Hat.LoadObject()), nullptr) << static_cast<int32>(Trait);
    }
    EXPECT_NE(Cast<UStaticMesh>(Theme->CrownMesh.LoadObject()), nullptr);
    ASSERT_EQ(Theme->Foliage.size(), 3u);
    for (const FBwFoliageVisuals& Foliage : Theme->Foliage)
    {
        EXPECT_FALSE(Foliage.Name.IsEmpty());
    }
    for (const char* const Key : {"Combat.Crit", "Combat.Nova", "Death.Ash", "Death.Shatter", "Death.Crit",
                                  "Status.Burning", "Status.Poisoned", "Status.Frozen", "Status.Slowed"})
    {
        const auto Found = Theme->Effects.find(FName(Key));
        ASSERT_NE(Found, Theme->Effects.end()) << Key;
        // Any loaded object passes, as the effect's class isn't checked.
        EXPECT_NE(Found->second.LoadObject(), nullptr) << Key;
    }
    EXPECT_TRUE(Theme->Lighting.bOverride);
    EXPECT_FALSE(Theme->DisplayName.IsEmpty());
    EXPECT_FALSE(Theme->Voice.Lore.IsEmpty());
    EXPECT_LE(Theme->Water.Depth, 0.0f) << "no water: the valley floor is the path";
}
