/*
 * Checks a folder theme of sounds twice, first as files on disk and then as a running theme. The
 * first test looks the theme up and matches each of its wav files to a switchable slot by relative
 * path. The second names the theme on the command line, starts a game instance and pumps tasks and
 * ticks until the theme subsystem reports it active, then inspects the theme and the captured log.
 * Both share one object path and hold a rules object for their whole length.
 */
#include "Async/TaskGraph.h"
#include "BwShippedRulesGameMode.h"
#include "Containers/Ticker.h"
#include "Engine/GameInstance.h"
#include "Files/FileManager.h"
#include "LogCapture.h"
#include "Misc/CommandLine.h"
#include "Theme/BwRuntimeSoundWave.h"
#include "Theme/BwSwitchableSounds.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"
#include "Theme/Folder/BwFolderThemeEntry.h"
#include "Theme/Folder/BwFolderThemePlaces.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>

namespace BwMouthSoundsThemeTestPrivate
{
const FSoftObjectPath MouthSounds("/Temp/BwFolderThemes/MouthSounds.MouthSounds");

FString GamesFolder()
{
    return BwThemeFolder() + "/MouthSounds";
}
} // namespace BwMouthSoundsThemeTestPrivate

using namespace BwMouthSoundsThemeTestPrivate;

// The game's own folder theme reads as a theme on the built-in one, and every sound it speaks is a sound the
// game plays and a player can switch off: at least forty of them, none twice.
TEST(BwMouthSoundsTheme, ItsSoundsAreTheGamesSwitchableSounds)
{
    const FBwShippedRulesGameMode Rules;
    FBwThemeEntry Entry;
    ASSERT_TRUE(BwFindFolderTheme(MouthSounds, Entry));
    EXPECT_EQ(Entry.DisplayName, "Mouth Sounds");
    EXPECT_EQ(Entry.BaseTheme, "Hedgerow");
    // An unset Lore becomes an empty string here, so a missing text fails just as a blank one
    // does.
    EXPECT_FALSE(Entry.Lore.value_or(FString()).IsEmpty());
    TArray<FString> Files;
    IFileManager::Get().FindFilesRecursive(Files, GamesFolder() + "/Audio", "*.wav", true, false);
    const TArray<FBwThemeSlot>& Switchable = BwSwitchableSounds();
    std::set<FString> Ids;
    for (const FString& Path : Files)
    {
        // The extra 1 drops the slash, so a path ending in MouthSounds/Audio/X.wav becomes
        // Audio/X.wav before it is compared with a slot's File.
        const FString Relative = Path.RightChop(GamesFolder().Len() + 1);
        const auto Slot = std::find_if(Switchable.begin(), Switchable.end(),
                                       [&Relative](const FBwThemeSlot& Candidate)
                                       { return Candidate.File.Equals(Relative, ESearchCase::CaseSensitive); });
        // This has to stop the test, since the next check dereferences Slot.
        ASSERT_NE(Slot, Switchable.end()) << *Relative << " is no sound a player can switch off";
        EXPECT_TRUE(Ids.insert(Slot->Id).second) << *Slot->Id << " twice";
    }
    // With no files found the loop checks nothing, so this count is what fails then.
    EXPECT_GE(Ids.size(), 40u);
}

// Chosen with -BwTheme=, it is built on the built-in theme and activated with every one of its sounds in place.
TEST(BwMouthSoundsTheme, ChosenOnTheCommandLineItIsBuiltAndActivated)
{
    const FBwShippedRulesGameMode Rules;
    const FString SavedCommandLine = FCommandLine::Get();
    FCommandLine::Set(SavedCommandLine + " -BwTheme=" + MouthSounds.ToString());
    // Capturing starts before Init so that messages logged during startup are counted too.
    const FLogCapture Log;
    const TStrongObjectPtr<UGameInstance> GameInstance(NewObject<UGameInstance>());
    GameInstance->Init();
    UBwThemeSubsystem* const Themes = GameInstance->GetSubsystem<UBwThemeSubsystem>();
    ASSERT_NE(Themes, nullptr);
    // Gives up after 5000 turns, at least five seconds of sleeping, and ends early once the path
    // matches.
    for (int32 Turn = 0; Turn < 5000 && Themes->ActiveThemePath != MouthSounds; ++Turn)
    {
        FTaskGraph::ProcessGameThreadTasks();
        FTSTicker::GetCoreTicker().Tick(0.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Restored ahead of the next assertion, because a failed ASSERT leaves the test at once.
    FCommandLine::Set(SavedCommandLine);
    ASSERT_EQ(Themes->ActiveThemePath, MouthSounds);
    const UBwThemeDataAsset* const Theme = Themes->ActiveTheme;
    ASSERT_NE(Theme, nullptr);
    EXPECT_EQ(Theme->DisplayName.ToString(), "Mouth Sounds");
    EXPECT_NE(Cast<UBwRuntimeSoundWave>(Theme->Sounds.at(FName("Game.Build")).Get()), nullptr);
    // The count is exact, so a change in the number of files used must be matched here, even while
    // the other test's minimum of forty still holds.
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Built folder theme MouthSounds (\"Mouth Sounds\") on DA_Theme_Hedgerow: "
                                            "50 files used, 0 skipped."),
              1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Active theme: " + MouthSounds.ToString() + " ("), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "Folder theme"), 0);
    GameInstance->Shutdown();
}
