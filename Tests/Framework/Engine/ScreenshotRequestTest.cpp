/*
 * Checks which file name a screenshot request ends up with; no picture is taken. A request is kept
 * in static state that stays until Reset, so the fixture clears it, and the screenshot folder,
 * before and after each test.
 */
#include "Engine/ScreenshotRequest.h"

#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"

#include <gtest/gtest.h>

namespace BwScreenshotRequestTest
{
class ScreenshotRequestTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Numbering depends on the files already there, so leftovers would shift the expected
        // 00000.
        IFileManager::Get().DeleteDirectory(FPaths::ScreenShotDir(), false, true);
        FScreenshotRequest::Reset();
    }
    void TearDown() override { SetUp(); }
};

TEST_F(ScreenshotRequestTest, NamesGoInTheScreenshotFolderWithAPngEnding)
{
    struct FCase
    {
        const char* Filename;
        bool bAddSuffix;
        FString Expected;
    };
    const FString Folder = FPaths::ScreenShotDir();
    const FCase Cases[] = {
        {"Brambleward-2024-05-01-10-00-00-123.png", false, Folder + "Brambleward-2024-05-01-10-00-00-123.png"},
        {"Shot", false, Folder + "Shot.png"},
        {"Shot", true, Folder + "Shot00000.png"},
        {"/tmp/Elsewhere/Card.png", false, "/tmp/Elsewhere/Card.png"},
        {"", false, Folder + "ScreenShot00000.png"},
    };
    for (const FCase& Case : Cases)
    {
        // Each request replaces the one before, so the loop needs no reset. An absolute path stays
        // as given, and an empty name falls back to a numbered ScreenShot.
        FScreenshotRequest::RequestScreenshot(Case.Filename, true, Case.bAddSuffix);
        EXPECT_TRUE(FScreenshotRequest::IsScreenshotRequested());
        EXPECT_TRUE(FScreenshotRequest::ShouldShowUI());
        EXPECT_EQ(FScreenshotRequest::GetFilename().ToStdString(), Case.Expected.ToStdString()) << Case.Filename;
    }
    FScreenshotRequest::Reset();
    EXPECT_FALSE(FScreenshotRequest::IsScreenshotRequested());
    EXPECT_TRUE(FScreenshotRequest::GetFilename().IsEmpty());
}

TEST_F(ScreenshotRequestTest, NumberedNamesSkipTheFilesThatExist)
{
    const FString Folder = FPaths::ScreenShotDir();
    // The names 00000 and 00001 are taken, so the next free number is 00002. Only the files'
    // existence counts; their content is no picture.
    ASSERT_TRUE(FFileHelper::SaveStringToFile("taken", Folder + "ScreenShot00000.png"));
    ASSERT_TRUE(FFileHelper::SaveStringToFile("taken", Folder + "ScreenShot00001.png"));
    FScreenshotRequest::RequestScreenshot(false);
    EXPECT_EQ(FScreenshotRequest::GetFilename().ToStdString(), (Folder + "ScreenShot00002.png").ToStdString());
    EXPECT_FALSE(FScreenshotRequest::ShouldShowUI());
}
} // namespace BwScreenshotRequestTest
