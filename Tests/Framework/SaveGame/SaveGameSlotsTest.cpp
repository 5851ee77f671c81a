/*
 * Saves, loads and deletes through a named slot, against real files in the saved folder. The tests
 * share one slot name, so each relies on the TearDown of the one before to have removed the file.
 * Names that could lead out of the folder, and files that hold no save, must be turned down with a
 * warning.
 */
#include "SaveGame/SaveGameSlots.h"

#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "LogCapture.h"
#include "SaveGame/SaveGameTestTypes.h"
#include "UObject/Casts.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace BwSaveGameSlotsTest
{
constexpr const char* Slot = "BwSaveGameSlotsTest";

class SaveGameSlotsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Runs after a failed assertion too, so a file left half way through a test doesn't reach
        // the next.
        FSaveGameSlots::DeleteGameInSlot(Slot);
        CollectGarbage();
    }
};
} // namespace BwSaveGameSlotsTest

using BwSaveGameSlotsTest::SaveGameSlotsTest;

TEST_F(SaveGameSlotsTest, ASlotIsAFileUnderTheSavedFolderThatSavesLoadsAndDeletes)
{
    const FString Path = FSaveGameSlots::GetSlotPath(BwSaveGameSlotsTest::Slot);
    EXPECT_EQ(Path, FPaths::Combine(FPaths::ProjectSavedDir(), "SaveGames", "BwSaveGameSlotsTest.sav"));
    EXPECT_FALSE(FSaveGameSlots::DoesSaveGameExist(BwSaveGameSlotsTest::Slot));
    EXPECT_EQ(FSaveGameSlots::LoadGameFromSlot(BwSaveGameSlotsTest::Slot), nullptr);

    const TStrongObjectPtr<UBwSaveTestGame> Save(NewObject<UBwSaveTestGame>());
    Save->Score = 77;
    ASSERT_TRUE(FSaveGameSlots::SaveGameToSlot(Save.Get(), BwSaveGameSlotsTest::Slot));
    EXPECT_TRUE(FSaveGameSlots::DoesSaveGameExist(BwSaveGameSlotsTest::Slot));
    EXPECT_TRUE(IFileManager::Get().FileExists(Path));
    // No temporary file may remain beside the slot once saving has succeeded.
    EXPECT_FALSE(IFileManager::Get().FileExists(Path + ".tmp"));

    const UBwSaveTestGame* const Loaded =
        Cast<UBwSaveTestGame>(FSaveGameSlots::LoadGameFromSlot(BwSaveGameSlotsTest::Slot));
    ASSERT_NE(Loaded, nullptr);
    EXPECT_EQ(Loaded->Score, 77);

    // A second save to a slot that exists must replace its file: 78 comes back, not 77.
    Save->Score = 78;
    ASSERT_TRUE(FSaveGameSlots::SaveGameToSlot(Save.Get(), BwSaveGameSlotsTest::Slot));
    EXPECT_EQ(Cast<UBwSaveTestGame>(FSaveGameSlots::LoadGameFromSlot(BwSaveGameSlotsTest::Slot))->Score, 78);

    EXPECT_TRUE(FSaveGameSlots::DeleteGameInSlot(BwSaveGameSlotsTest::Slot));
    EXPECT_FALSE(FSaveGameSlots::DoesSaveGameExist(BwSaveGameSlotsTest::Slot));
}

TEST_F(SaveGameSlotsTest, ANameThatCouldReachAnotherFolderNamesNoSlot)
{
    const TStrongObjectPtr<UBwSaveTestGame> Save(NewObject<UBwSaveTestGame>());
    // One character over the limit, the smallest length that must fail.
    const FString TooLong = FString::ChrN(FSaveGameSlots::MaxSlotNameLength + 1, 'a');
    for (const FString& Name : {FString(""), FString("../Outside"), FString("a/b"), FString("a\\b"), FString(".."),
                                FString("C:Profile"), FString("Line\nBreak"), TooLong})
    {
        SCOPED_TRACE(*Name);
        const FLogCapture Log;
        EXPECT_FALSE(FSaveGameSlots::IsValidSlotName(Name));
        EXPECT_EQ(FSaveGameSlots::GetSlotPath(Name), "");
        EXPECT_FALSE(FSaveGameSlots::SaveGameToSlot(Save.Get(), Name));
        EXPECT_EQ(FSaveGameSlots::LoadGameFromSlot(Name), nullptr);
        EXPECT_FALSE(FSaveGameSlots::DoesSaveGameExist(Name));
        // Five calls took the bad name, yet together they must warn twice, not once each.
        EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "names no save game slot"), 2);
    }
    // From the SaveGames folder, "../Outside" would have come out here.
    EXPECT_FALSE(IFileManager::Get().FileExists(FPaths::Combine(FPaths::ProjectSavedDir(), "Outside.sav")));
    EXPECT_TRUE(FSaveGameSlots::IsValidSlotName("BwScoreLedger_Test.1"));
}

TEST_F(SaveGameSlotsTest, ASlotFileThatIsNoSaveGameIsRefused)
{
    const FString Path = FSaveGameSlots::GetSlotPath(BwSaveGameSlotsTest::Slot);
    // Written straight to the slot's path, past the serializer, so the file exists but begins with
    // "not " in place of the tag.
    ASSERT_TRUE(FFileHelper::SaveStringToFile("not a save", Path));
    const FLogCapture Log;
    EXPECT_EQ(FSaveGameSlots::LoadGameFromSlot(BwSaveGameSlotsTest::Slot), nullptr);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "don't begin with \"GVAS\""), 1);
}
