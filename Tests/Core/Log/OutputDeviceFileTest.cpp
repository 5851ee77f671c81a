/*
 * Runs FOutputDeviceFile on real files in a test folder and reads them back. Open makes the
 * folder, keeps an earlier file as a backup, trims old backups and takes another name if the
 * wanted one is in use; Serialize then writes formatted lines. Because the name can change,
 * GetFilename and not the path passed in tells where the lines went.
 */
#include "Log/OutputDeviceFile.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <regex>

namespace BwOutputDeviceFileTestPrivate
{
FString ReadText(const FString& Path)
{
    FString Text;
    // The load's result is dropped, so a failed read shows only in the caller's comparison.
    FFileHelper::LoadFileToString(Text, Path);
    return Text;
}

// Gives bare file names, which callers join to the folder again before reading.
TArray<FString> Backups(const FTestFolder& Folder)
{
    TArray<FString> Names;
    IFileManager::Get().FindFiles(Names, Folder / "Brambleward-backup-*.log", true, false);
    return Names;
}
} // namespace BwOutputDeviceFileTestPrivate

TEST(OutputDeviceFileTest, MakesItsFolderAndWritesEachLine)
{
    const FTestFolder Folder("LogFile");
    const FString Path = Folder / "Logs/Brambleward.log";
    FOutputDeviceFile Device(Path);
    ASSERT_TRUE(Device.Open());
    EXPECT_STREQ(*Device.GetFilename(), *Path);
    Device.Serialize("started", ELogVerbosity::Display, "LogInit");
    Device.Serialize("odd", ELogVerbosity::Warning, "LogBwCore");
    // Read while the device is still open, so a line must reach the file without waiting for a
    // close.
    EXPECT_STREQ(*BwOutputDeviceFileTestPrivate::ReadText(Path), "LogInit: started\nLogBwCore: Warning: odd\n");
}

TEST(OutputDeviceFileTest, KeepsThePreviousFileAsABackup)
{
    using namespace BwOutputDeviceFileTestPrivate;
    const FTestFolder Folder("LogFile");
    const FString Path = Folder / "Brambleward.log";
    ASSERT_TRUE(FFileHelper::SaveStringToFile("the last run\n", Path));
    {
        // The inner scope ends the device's life before the files are read.
        FOutputDeviceFile Device(Path);
        ASSERT_TRUE(Device.Open());
        Device.Serialize("this run", ELogVerbosity::Log, "LogCore");
    }
    EXPECT_STREQ(*ReadText(Path), "LogCore: this run\n");
    const TArray<FString> Names = Backups(Folder);
    ASSERT_EQ(Names.size(), 1u);
    EXPECT_TRUE(std::regex_match(Names[0].ToStdString(),
                                 std::regex(R"(Brambleward-backup-\d{4}\.\d{2}\.\d{2}-\d{2}\.\d{2}\.\d{2}\.log)")))
        << *Names[0];
    EXPECT_STREQ(*ReadText(Folder / Names[0]), "the last run\n");
}

TEST(OutputDeviceFileTest, KeepsOnlyTheNewestBackups)
{
    using namespace BwOutputDeviceFileTestPrivate;
    const FTestFolder Folder("LogFile");
    for (int32 Index = 0; Index < 12; ++Index)
    {
        // Two padded digits make the order of names the order of age: 03 sorts before 11.
        const FString Name = FString::Printf("Brambleward-backup-2020.01.01-00.00.%02d.log", static_cast<int>(Index));
        ASSERT_TRUE(FFileHelper::SaveStringToFile("old", Folder / Name));
    }
    ASSERT_TRUE(FFileHelper::SaveStringToFile("previous", Folder / "Brambleward.log"));
    FOutputDeviceFile Device(Folder / "Brambleward.log");
    ASSERT_TRUE(Device.Open());

    // Open alone does the trimming; no line has been logged yet.
    const TArray<FString> Names = Backups(Folder);
    ASSERT_EQ(Names.size(), static_cast<size_t>(FOutputDeviceFile::MaxBackups));
    // The three oldest stamps went: 00, 01, 02 (twelve old ones and the new backup make thirteen).
    EXPECT_STREQ(*Names[0], "Brambleward-backup-2020.01.01-00.00.03.log");
}

TEST(OutputDeviceFileTest, FileInUseByAnotherLogIsLeftToIt)
{
    const FTestFolder Folder("LogFile");
    const FString Path = Folder / "Brambleward.log";
    FOutputDeviceFile First(Path);
    ASSERT_TRUE(First.Open());
    First.Serialize("first", ELogVerbosity::Log, "LogCore");
    FOutputDeviceFile Second(Path);
    // First still holds the file, so Second must neither fail nor move the live file into a
    // backup.
    ASSERT_TRUE(Second.Open());
    Second.Serialize("second", ELogVerbosity::Log, "LogCore");

    EXPECT_STREQ(*Second.GetFilename(), *(Folder / "Brambleward_2.log"));
    EXPECT_STREQ(*BwOutputDeviceFileTestPrivate::ReadText(Path), "LogCore: first\n");
    EXPECT_STREQ(*BwOutputDeviceFileTestPrivate::ReadText(Second.GetFilename()), "LogCore: second\n");
}

TEST(OutputDeviceFileTest, FileUnderAFileFailsToOpenAndWritesNothing)
{
    const FTestFolder Folder("LogFile");
    // A plain file called Logs stands where the folder would have to be made, so Open cannot
    // succeed.
    ASSERT_TRUE(FFileHelper::SaveStringToFile("not a folder", Folder / "Logs"));
    FOutputDeviceFile Device(Folder / "Logs/Brambleward.log");
    EXPECT_FALSE(Device.Open());
    EXPECT_FALSE(Device.IsOpen());
    EXPECT_TRUE(Device.GetFilename().IsEmpty());
    // With no file open the line is dropped; the call only has to return.
    Device.Serialize("dropped", ELogVerbosity::Log, "LogCore");
}
