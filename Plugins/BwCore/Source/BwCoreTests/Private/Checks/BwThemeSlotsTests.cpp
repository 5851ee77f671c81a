/*
 * Slot registries are built from game rules and then searched by file or id, so the checks see
 * what the registry makes of a given set of enemies. The death sound test builds one from the
 * shipped rules and another from a copy with one more enemy, and compares their prompts. The
 * height map test looks up each picture and its height map in the shipped registry and checks
 * their order and fields.
 */
#include "AutomationTest.h"
#include "Checks/BwCheckRules.h"
#include "Rules/BwEndlessRules.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Theme/BwThemeSlot.h"
#include "Theme/BwThemeSlotRegistry.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"
#include "UObject/StrongObjectPtr.h"

#include <algorithm>

// Which death sound each enemy kind's theme slot asks for, and the optional height maps of the ground and path.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwEnemyDeathSoundsTest, "Brambleward.Themes.EnemyDeathSounds",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwThemeSlotsTestsPrivate
{
// The first slot whose file or id is the key, ignoring case; its place in the registry, or -1.
int32 FindSlot(const TArray<FBwThemeSlot>& Registry, const FString& Key)
{
    const auto Found = std::find_if(Registry.begin(), Registry.end(),
                                    [&Key](const FBwThemeSlot& Slot) {
                                        return Slot.File.Equals(Key, ESearchCase::IgnoreCase) ||
                                               Slot.Id.Equals(Key, ESearchCase::IgnoreCase);
                                    });
    // The distance from the start is the index. Callers have to test for -1 before casting to
    // size_t, where it would turn into a huge index.
    return Found == Registry.end() ? -1 : static_cast<int32>(Found - Registry.begin());
}

FString DeathPrompt(const TArray<FBwThemeSlot>& Registry, const char* VisualId)
{
    // The VisualId becomes part of the file name, so "Brute" looks for
    // Audio/SFX/Enemy_Brute_Death.wav.
    const int32 Index = FindSlot(Registry, FString::Printf("Audio/SFX/Enemy_%s_Death.wav", VisualId));
    // The text for a missing slot matches none of the openings tested below, so a lost slot fails
    // its check and shows as (none) in the message.
    return Index < 0 ? FString("(none)") : Registry[static_cast<size_t>(Index)].Prompt;
}
} // namespace BwThemeSlotsTestsPrivate

bool FBwEnemyDeathSoundsTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwThemeSlotsTestsPrivate;
    UBwGameRules* const Rules = BwLoadShippedRulesForCheck(*this);
    if (!Rules)
    {
        return false;
    }
    const TArray<FBwThemeSlot> Shipped = BwBuildThemeSlotRegistry(*Rules);
    struct FDeathCase
    {
        const char* VisualId;
        const char* LeadIn;
        // LeadIn only words the message; Begins is what the prompt has to start with, whatever its
        // case.
        const char* Begins;
    };
    const FDeathCase Deaths[] = {
        {"Brute", "The Brute dies as a big heavy brute: ", "a big heavy brute defeated"},
        {"Runner", "The Runner dies as a small fast creature: ", "a small fast creature defeated"},
        {"Grunt", "The Grunt dies as a small creature: ", "a small creature defeated"},
        {"Splitter", "The Splitter bursts apart: ", "a lumpy brute defeated"},
    };
    for (const FDeathCase& Case : Deaths)
    {
        const FString Prompt = DeathPrompt(Shipped, Case.VisualId);
        TestTrue(FString::Printf("%s\"%s\"", Case.LeadIn, *Prompt),
                 Prompt.StartsWith(Case.Begins, ESearchCase::IgnoreCase));
    }
    // The extra enemy goes into a copy in the transient package, so the loaded rules keep their
    // own enemy list.
    const TStrongObjectPtr<UBwGameRules> WithJuggernaut(DuplicateObject<UBwGameRules>(Rules, GetTransientPackage()));
    const TStrongObjectPtr<UBwEnemyDefinition> Juggernaut(NewObject<UBwEnemyDefinition>(GetTransientPackage()));
    Juggernaut->DisplayName = FText::FromString("Juggernaut");
    Juggernaut->VisualId = FName("Juggernaut");
    // The kind has 20000 health as well as 10 armour, so the check below also settles which
    // wording wins: the armoured soldier over the big heavy brute.
    Juggernaut->MaxHealth = 20000.0f;
    Juggernaut->Speed = 100.0f;
    Juggernaut->Armor = 10.0f;
    FBwEndlessEnemy Entry;
    Entry.Enemy = Juggernaut.Get();
    Entry.Weight = 1.0f;
    Entry.FirstWave = 1;
    Entry.SpawnInterval = 0.8f;
    Entry.MaxInGroup = 0;
    // The entry has to be in the list before the registry is built, as Grown is a separate array
    // that later changes to the rules' list won't reach.
    WithJuggernaut->Endless.Enemies.push_back(Entry);
    const TArray<FBwThemeSlot> Grown = BwBuildThemeSlotRegistry(*WithJuggernaut);
    const FString Armoured = DeathPrompt(Grown, "Juggernaut");
    TestTrue(FString::Printf("An armoured kind dies as armour: \"%s\"", *Armoured),
             Armoured.StartsWith("an armoured soldier defeated", ESearchCase::IgnoreCase));
    // Both registries are asked for the same file, so a prompt that shifted because a new enemy
    // joined would show as a difference.
    TestEqual("A heavy kind with a death of its own leaves the Brute's", DeathPrompt(Grown, "Brute"),
              DeathPrompt(Shipped, "Brute"));
    TestEqual("... and the Grunt's", DeathPrompt(Grown, "Grunt"), DeathPrompt(Shipped, "Grunt"));
    return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwSurfaceHeightSlotsTest, "Brambleward.Themes.SurfaceHeightSlots",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

bool FBwSurfaceHeightSlotsTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwThemeSlotsTestsPrivate;
    const UBwGameRules* const Rules = BwLoadShippedRulesForCheck(*this);
    if (!Rules)
    {
        return false;
    }
    const TArray<FBwThemeSlot> Registry = BwBuildThemeSlotRegistry(*Rules);
    struct FSurfaceCase
    {
        // Picture and Height are slot ids, used for the lookup; File and Target are the values the
        // height slot must carry.
        const char* Picture;
        const char* Height;
        const char* File;
        const char* Target;
    };
    const FSurfaceCase Surfaces[] = {
        {"Surface.Ground.Texture", "Surface.Ground.Height", "Images/GroundHeight.png",
         "SurfaceTextures[Ground].Height"},
        {"Surface.Path.Texture", "Surface.Path.Height", "Images/PathHeight.png", "SurfaceTextures[Path].Height"},
    };
    for (const FSurfaceCase& Case : Surfaces)
    {
        const int32 PictureIndex = FindSlot(Registry, Case.Picture);
        const int32 HeightIndex = FindSlot(Registry, Case.Height);
        // TestTrue hands back its result, so a missing slot is reported and its case skipped
        // before -1 can be used as an index.
        if (!TestTrue(FString::Printf("%s is a slot", Case.Height), PictureIndex >= 0 && HeightIndex >= 0))
        {
            continue;
        }
        const FBwThemeSlot& Picture = Registry[static_cast<size_t>(PictureIndex)];
        const FBwThemeSlot& Height = Registry[static_cast<size_t>(HeightIndex)];
        TestTrue("The height comes after its picture", HeightIndex > PictureIndex);
        TestTrue("The height is optional", Height.Optional);
        TestFalse("The picture is not", Picture.Optional);
        TestEqual("Its file", Height.File, FString(Case.File));
        TestEqual("Its target", Height.Target, FString(Case.Target));
        TestTrue("It is an image", Height.Kind == EBwThemeSlotKind::Image);
    }
    return true;
}
