/*
 * Exercises the online log on its real path, so each test first puts the file there into the state
 * it needs. One test fills the log to its size bound and looks at which file the next record lands
 * in; the other makes writing impossible and counts the warnings.
 */
#include "Online/BwOnlineLog.h"

#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

namespace BwOnlineLogTestPrivate
{
FString OldLogPath()
{
    return FPaths::Combine(FPaths::GetPath(BwOnlineLogPath()), "online.old.jsonl");
}

} // namespace BwOnlineLogTestPrivate

using namespace BwOnlineLogTestPrivate;

TEST(BwOnlineLogTest, TheLogMovesAsideOnlyOncePastItsSize)
{
    // The bound itself still counts as fitting: a log of exactly BwOnlineLogMaxBytes is added to,
    // and one byte more moves it aside.
    const struct
    {
        int64 Bytes;
        bool bMoved;
    } Cases[] = {{BwOnlineLogMaxBytes, false}, {BwOnlineLogMaxBytes + 1, true}};
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Bytes);
        IFileManager& Files = IFileManager::Get();
        // These 4 bytes tell an untouched older log from one that was replaced.
        ASSERT_TRUE(FFileHelper::SaveStringToFile("old\n", OldLogPath()));
        ASSERT_TRUE(
            FFileHelper::SaveStringToFile(FString::ChrN(static_cast<int32>(Case.Bytes), 'x'), BwOnlineLogPath()));
        BwAppendOnlineLog("start", "off", nullptr);
        const int64 Size = Files.FileSize(BwOnlineLogPath());
        if (Case.bMoved)
        {
            EXPECT_EQ(Files.FileSize(OldLogPath()), Case.Bytes) << "replaces the older one";
            // After the move the log holds just the one new record.
            EXPECT_LT(Size, 200);
        }
        else
        {
            EXPECT_EQ(Files.FileSize(OldLogPath()), 4);
            EXPECT_GT(Size, Case.Bytes);
        }
        FString Text;
        ASSERT_TRUE(FFileHelper::LoadFileToString(Text, BwOnlineLogPath()));
        EXPECT_TRUE(Text.EndsWith("\"step\":\"start\",\"outcome\":\"off\"}\n"));
    }
}

// A log that can't be written is said once in the run, however many steps follow.
TEST(BwOnlineLogTest, ALogThatCantBeWrittenIsSaidOnce)
{
    IFileManager& Files = IFileManager::Get();
    Files.Delete(BwOnlineLogPath());
    // A folder where the file would be: nothing can write it, whoever runs the test.
    ASSERT_TRUE(Files.MakeDirectory(BwOnlineLogPath(), true));
    const FLogCapture Log;
    for (int32 Step = 0; Step < 3; ++Step)
    {
        BwAppendOnlineLog("start", "off", nullptr);
    }
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "Online log: couldn't write to"), 1);
    // Frees the path again, so later appends can make their file there.
    Files.DeleteDirectory(BwOnlineLogPath(), false, true);
}
