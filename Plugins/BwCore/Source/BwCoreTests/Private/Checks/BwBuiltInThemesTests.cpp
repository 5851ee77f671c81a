#include "AutomationTest.h"
#include "Engine/GameInstance.h"
#include "Files/Paths.h"
#include "Theme/BwThemeSubsystem.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/StrongObjectPtr.h"

#include <algorithm>

// The game's own folder theme is offered among the themes and reads its name and lore from its theme.json.

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwBuiltInThemesTest, "Brambleward.Themes.BuiltIn",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

bool FBwBuiltInThemesTest::RunTest(const FString& /*Parameters*/)
{
    // A subsystem of its own, not started: the list and the names come from what is on disk.
    const TStrongObjectPtr<UGameInstance> GameInstance(NewObject<UGameInstance>());
    const TStrongObjectPtr<UBwThemeSubsystem> Themes(NewObject<UBwThemeSubsystem>(GameInstance.Get()));
    const FSoftObjectPath MouthSounds("/Temp/BwFolderThemes/MouthSounds.MouthSounds");

    const TArray<FSoftObjectPath> Available = Themes->GetAvailableThemes();
    TestTrue("Mouth Sounds is in the theme list",
             std::find(Available.begin(), Available.end(), MouthSounds) != Available.end());

    // A player's folder of the same name hides the game's own, so its name and lore are the player's.
    const FString PlayersFolder = FPaths::Combine(FPaths::ProjectPersistentDownloadDir(), "Themes", "MouthSounds");
    if (FPaths::DirectoryExists(PlayersFolder))
    {
        AddInfo(FString::Printf("%s is used in place of the game's own; its name and lore aren't checked.",
                                *PlayersFolder));
        return true;
    }
    TestEqual("Its name is its theme.json's", BwGetThemeDisplayName(MouthSounds).ToString(), FString("Mouth Sounds"));
    TestFalse("Its lore is read", Themes->GetThemeLore(MouthSounds).IsEmpty());
    return true;
}
