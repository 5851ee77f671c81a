/*
 * Checks the low-level file writer's promises about permissions and about not replacing files. The
 * helpers write a short text with or without the owner-only option and read a file's permission
 * bits back from the system. Tests compare those bits after new, replacing and refused writes, and
 * look in the folder for leftovers.
 */
#include "Files/FileIo.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace BwFileIoTestPrivate
{
// The mask drops the file type bits from st_mode and leaves the permissions. A failed stat gives
// 0, which the tests also use as the sign that no file exists.
mode_t ModeOf(const FString& Path)
{
    struct stat Info = {};
    return ::stat(*Path, &Info) == 0 ? (Info.st_mode & 07777) : 0;
}

// Writes the six bytes of "secret", replacing what is there, and tells only whether it worked.
// Tests that need the error text call WriteFile themselves.
bool Write(const FString& Path, const bool bOwnerOnly)
{
    BwFileIo::FWriteOptions Options;
    Options.bOwnerOnly = bOwnerOnly;
    FString Error;
    return BwFileIo::WriteFile(Path, "secret", 6, Options, Error);
}
} // namespace BwFileIoTestPrivate

using namespace BwFileIoTestPrivate;

TEST(FileIoTest, AFileForItsOwnerAloneIsMadeSoAndAReplacedOneLosesOthersAccess)
{
    const FTestFolder Folder("FileIo");
    const FString Shared = Folder / "shared.txt";
    ASSERT_TRUE(Write(Shared, false));
    EXPECT_EQ(ModeOf(Shared), 0644u);
    EXPECT_TRUE(BwFileIo::IsOpenToOthers(Shared));
    ASSERT_TRUE(Write(Shared, true));
    EXPECT_EQ(ModeOf(Shared), 0600u) << "a secret written over an open file closes it";
    EXPECT_FALSE(BwFileIo::IsOpenToOthers(Shared));

    const FString Key = Folder / "key.json";
    ASSERT_TRUE(Write(Key, true));
    EXPECT_EQ(ModeOf(Key), 0600u);
    // The option can tighten a file but leaving it out doesn't loosen one: 0644 became 0600 above,
    // and here 0600 must not go back to 0644.
    ASSERT_TRUE(Write(Key, false));
    EXPECT_EQ(ModeOf(Key), 0600u) << "an ordinary write keeps the file's permissions";

    // An append opens whatever stands there, so it can't keep that promise: refused, and nothing is made.
    BwFileIo::FWriteOptions Append;
    Append.bAppend = true;
    Append.bOwnerOnly = true;
    FString Error;
    const FString Log = Folder / "appended.txt";
    EXPECT_FALSE(BwFileIo::WriteFile(Log, "secret", 6, Append, Error));
    EXPECT_EQ(Error, "an owner-only file can't be appended to");
    EXPECT_EQ(ModeOf(Log), 0u) << "no file was made";
}

TEST(FileIoTest, AnyGroupOrOtherBitOpensAFileToOthers)
{
    const FTestFolder Folder("FileIo");
    const FString Path = Folder / "key.json";
    ASSERT_TRUE(Write(Path, true));
    struct FCase
    {
        mode_t Mode;
        bool bOpen;
    };
    // A file is open when one of the low six bits is set. 0700 has only owner bits and is closed,
    // while 0610 gives the group no more than execute and still counts as open.
    const FCase Cases[] = {{0600, false}, {0400, false}, {0700, false}, {0640, true},
                           {0604, true},  {0620, true},  {0602, true},  {0610, true}};
    for (const FCase& Case : Cases)
    {
        // Fatal, since the answer checked next means nothing if the mode wasn't set.
        ASSERT_EQ(::chmod(*Path, Case.Mode), 0);
        EXPECT_EQ(BwFileIo::IsOpenToOthers(Path), Case.bOpen) << std::oct << Case.Mode;
    }
    // A missing file also gives false, so false alone doesn't prove that the file is there.
    EXPECT_FALSE(BwFileIo::IsOpenToOthers(Folder / "missing.json"));
}

// A write that must never replace a file fails however late the file appeared, leaves it as it was and no
// temporary file behind; a new name is written whole, for its owner alone when asked.
TEST(FileIoTest, AWriteThatNeverReplacesLeavesAFileMadeMeanwhileAsItWas)
{
    const FTestFolder Folder("FileIo");
    BwFileIo::FWriteOptions Options;
    Options.bOwnerOnly = true;
    Options.bNeverReplace = true;
    FString Error;
    const FString Fresh = Folder / "fresh.json";
    ASSERT_TRUE(BwFileIo::WriteFile(Fresh, "first", 5, Options, Error)) << *Error;
    EXPECT_EQ(ModeOf(Fresh), 0600u);

    // Another writer's file, there by the time the name is taken.
    const FString Taken = Folder / "taken.json";
    ASSERT_TRUE(Write(Taken, false));
    EXPECT_FALSE(BwFileIo::WriteFile(Taken, "second", 6, Options, Error));
    EXPECT_EQ(Error, "it is there already");
    TArray<uint8> Bytes;
    ASSERT_TRUE(BwFileIo::ReadFile(Taken, Bytes, 64, Error));
    // The earlier content and, below, the earlier mode must both survive: the refused write asked
    // for owner-only, and even that may not reach the file.
    EXPECT_EQ(FString(reinterpret_cast<const char*>(Bytes.data()), static_cast<int32>(Bytes.size())), "secret");
    EXPECT_EQ(ModeOf(Taken), 0644u);
    // Counts regular files: fresh.json and taken.json make 2, and a temporary file from the
    // refused write would be a third.
    int32 Files = 0;
    for (const auto& Entry : std::filesystem::directory_iterator(*Folder.Get()))
    {
        Files += Entry.is_regular_file() ? 1 : 0;
    }
    EXPECT_EQ(Files, 2) << "no temporary file is left";

    BwFileIo::FWriteOptions Append;
    Append.bAppend = true;
    Append.bNeverReplace = true;
    // Appending to a file and never touching an existing one don't go together, so the pair is
    // refused even though log.txt isn't there yet.
    EXPECT_FALSE(BwFileIo::WriteFile(Folder / "log.txt", "x", 1, Append, Error));
}
