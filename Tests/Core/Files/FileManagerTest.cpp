/*
 * Checks the file manager against a real folder on disk: sizes, times, searches, deleting, moving,
 * copying, linking, flushing and the stream-like readers and writers. The fixture gives each test
 * a scratch folder and short helpers that write, read and lock files in it through the file
 * helper. Symbolic links, pipes and modes are set up with system calls. Many tests end by listing
 * the folder or reading files back, since a call's return value alone doesn't show what it left on
 * disk.
 */
#include "Files/FileManager.h"
#include "Files/FileHelper.h"
#include "LogCapture.h"
#include "Serialization/Archive.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace BwFileManagerTestPrivate
{
class FFileManagerTest : public testing::Test
{
protected:
    // Name may contain folders, and the save makes those that are missing. A failed assertion
    // leaves only this helper, and the test goes on after it.
    void Write(const FString& Name, const FString& Text)
    {
        ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, Folder / Name));
    }
    // The load's result is dropped on purpose: a file that can't be read gives empty text, which
    // then fails the comparison in the test.
    FString Read(const FString& Name) const
    {
        FString Text;
        FFileHelper::LoadFileToString(Text, Folder / Name);
        return Text;
    }
    // Takes the write bit from the owner as well, so the file counts as read-only for the tests'
    // own user.
    static void MakeReadOnly(const FString& Path) { ::chmod(*Path, 0444); }

    IFileManager& Files = IFileManager::Get();
    const FTestFolder Folder{"FileManager"};
};

// One joined text lets a single comparison check the names, their number and their order.
FString JoinNames(const TArray<FString>& Names)
{
    return FString::Join(Names, ",");
}
} // namespace BwFileManagerTestPrivate

using BwFileManagerTestPrivate::FFileManagerTest;

TEST_F(FFileManagerTest, SizesAndExistence)
{
    Write("five.txt", "12345");
    ASSERT_TRUE(Files.MakeDirectory(Folder / "Sub"));
    EXPECT_EQ(Files.FileSize(Folder / "five.txt"), 5);
    // A missing file and a folder both give -1, which keeps 0 free to mean an empty file.
    EXPECT_EQ(Files.FileSize(Folder / "missing.txt"), -1);
    EXPECT_EQ(Files.FileSize(Folder / "Sub"), -1);
    EXPECT_TRUE(Files.FileExists(Folder / "five.txt"));
    EXPECT_FALSE(Files.FileExists(Folder / "Sub"));
    EXPECT_TRUE(Files.DirectoryExists(Folder / "Sub"));
    EXPECT_FALSE(Files.DirectoryExists(Folder / "five.txt"));
}

TEST_F(FFileManagerTest, TimeStampsRoundTripToTheMillisecond)
{
    Write("stamped.txt", "x");
    const FDateTime When(2024, 5, 1, 10, 20, 30, 456);
    ASSERT_TRUE(Files.SetTimeStamp(Folder / "stamped.txt", When));
    EXPECT_EQ(Files.GetTimeStamp(Folder / "stamped.txt"), When);
    // This is 500 ms before the epoch. Split into whole seconds and a positive rest it is -1 s and
    // 500 ms, so a conversion that rounds toward zero would come out a second off.
    const FDateTime BeforeTheEpoch(1969, 12, 31, 23, 59, 59, 500);
    ASSERT_TRUE(Files.SetTimeStamp(Folder / "stamped.txt", BeforeTheEpoch));
    EXPECT_EQ(Files.GetTimeStamp(Folder / "stamped.txt"), BeforeTheEpoch);
    // A missing file has the zero date as its time stamp, so callers can tell it from the real
    // stamps above.
    EXPECT_EQ(Files.GetTimeStamp(Folder / "missing.txt"), FDateTime(0));
    EXPECT_FALSE(Files.SetTimeStamp(Folder / "missing.txt", When));
}

TEST_F(FFileManagerTest, MakesFoldersAndRefusesWhereAFileIsInTheWay)
{
    // Without the second argument the parents must exist, and "a/b" doesn't. With it the whole
    // chain is made, and asking again for a folder that is there still succeeds.
    EXPECT_FALSE(Files.MakeDirectory(Folder / "a/b/c"));
    EXPECT_TRUE(Files.MakeDirectory(Folder / "a/b/c", true));
    EXPECT_TRUE(Files.MakeDirectory(Folder / "a/b/c", true));
    Write("file", "x");
    EXPECT_FALSE(Files.MakeDirectory(Folder / "file"));
    // Making the chain of parents doesn't help when one of them is a file.
    EXPECT_FALSE(Files.MakeDirectory(Folder / "file/below", true));
    EXPECT_FALSE(Files.MakeDirectory(""));
}

TEST_F(FFileManagerTest, FindsFilesByWildcardIgnoringCaseInNameOrder)
{
    for (const char* Name : {"b.jsonl", "A.JSONL", "c.txt", "d.jsonl.bak", "noext"})
    {
        Write(Name, "x");
    }
    // A folder whose name fits the pattern, so that only the two flags decide whether it is
    // listed.
    ASSERT_TRUE(Files.MakeDirectory(Folder / "Sub.jsonl"));
    struct FCase
    {
        const char* Pattern;
        bool bFiles;
        bool bDirectories;
        const char* Expected;
    };
    // Case is ignored in matching but not in sorting: capitals come first, so "Sub.jsonl" stands
    // before "b.jsonl". A pattern must fit the whole name, which keeps "d.jsonl.bak" out of
    // "*.jsonl". "*.*" takes "noext" too, though it has no dot, and an empty pattern takes
    // everything.
    const FCase Cases[] = {
        {"*.jsonl", true, false, "A.JSONL,b.jsonl"},
        {"*.jsonl", true, true, "A.JSONL,Sub.jsonl,b.jsonl"},
        {"*.jsonl", false, true, "Sub.jsonl"},
        {"?.txt", true, false, "c.txt"},
        {"d*", true, false, "d.jsonl.bak"},
        {"*.*", true, false, "A.JSONL,b.jsonl,c.txt,d.jsonl.bak,noext"},
        {"", true, false, "A.JSONL,b.jsonl,c.txt,d.jsonl.bak,noext"},
        {"*x*", true, false, "c.txt,noext"},
        {"nothing*", true, true, ""},
    };
    for (const FCase& Case : Cases)
    {
        // Starts with an entry that must be gone afterwards: FindFiles replaces the list and
        // doesn't add to it.
        TArray<FString> Names{"left over"};
        // For the empty pattern the path ends in a slash, so it names the folder's content with no
        // wildcard at all.
        Files.FindFiles(Names, FString(Case.Pattern).IsEmpty() ? Folder.Get() + "/" : Folder / Case.Pattern,
                        Case.bFiles, Case.bDirectories);
        EXPECT_STREQ(*BwFileManagerTestPrivate::JoinNames(Names), Case.Expected) << Case.Pattern;
    }
    TArray<FString> Names;
    Files.FindFiles(Names, Folder / "Missing/*", true, true);
    EXPECT_TRUE(Names.empty());
}

TEST_F(FFileManagerTest, FindsRecursivelyWithoutEnteringLinkedFolders)
{
    Write("top.log", "x");
    Write("B/inner.log", "x");
    Write("A/deep/deeper.log", "x");
    Write("A/skip.txt", "x");
    const FTestFolder Outside("Outside");
    ASSERT_TRUE(FFileHelper::SaveStringToFile("x", Outside / "outside.log"));
    // The linked folder holds a file that fits "*.log", so a search that went through the link
    // would find one name too many.
    ASSERT_EQ(::symlink(*Outside.Get(), *(Folder / "Link")), 0);

    TArray<FString> Found;
    Files.FindFilesRecursive(Found, Folder.Get(), "*.log", true, false);
    // A folder's own files come before those in its subfolders, and the subfolders go by name: A
    // before B, although B was written first.
    const TArray<FString> Expected{Folder / "top.log", Folder / "A/deep/deeper.log", Folder / "B/inner.log"};
    EXPECT_EQ(Found, Expected);

    // The last argument tells the search to keep what Found already holds. The 3 files stay and 4
    // folders join them, 7 in all, with the link counted as a folder but not entered.
    Files.FindFilesRecursive(Found, Folder.Get(), "*", false, true, false);
    EXPECT_EQ(Found.size(), Expected.size() + 4) << "A, A/deep, B and the link itself are added";
}

TEST_F(FFileManagerTest, LinksAreListedAsWhatTheyPointToAndDanglingOnesAsFiles)
{
    Write("plain.txt", "x");
    Write("Sub/inner.txt", "x");
    ASSERT_EQ(::symlink(*(Folder / "plain.txt"), *(Folder / "to-file")), 0);
    ASSERT_EQ(::symlink(*(Folder / "Sub"), *(Folder / "to-folder")), 0);
    // The target was never made, so the link leads nowhere. It is still listed, as a file.
    ASSERT_EQ(::symlink(*(Folder / "gone.txt"), *(Folder / "dangling")), 0);
    // A pipe is neither a regular file nor a folder and is listed with the files. The listing
    // mustn't open it, as opening a pipe to read can wait for a writer without end.
    ASSERT_EQ(::mkfifo(*(Folder / "pipe"), 0600), 0);

    TArray<FString> Names;
    Files.FindFiles(Names, Folder / "*", true, false);
    EXPECT_EQ(BwFileManagerTestPrivate::JoinNames(Names), "dangling,pipe,plain.txt,to-file");
    Files.FindFiles(Names, Folder / "*", false, true);
    EXPECT_EQ(BwFileManagerTestPrivate::JoinNames(Names), "Sub,to-folder");
}

TEST_F(FFileManagerTest, DeletesFilesButNotFoldersOrReadOnlyFilesUnlessAsked)
{
    Write("plain.txt", "x");
    Write("locked.txt", "x");
    MakeReadOnly(Folder / "locked.txt");
    ASSERT_TRUE(Files.MakeDirectory(Folder / "Sub"));
    // Set up before the deletes, so that their warnings are caught and can be counted.
    const FLogCapture Capture;

    EXPECT_TRUE(Files.Delete(Folder / "plain.txt"));
    EXPECT_FALSE(Files.FileExists(Folder / "plain.txt"));
    // Deleting what is already gone counts as success, unless the second argument demands that the
    // file exists.
    EXPECT_TRUE(Files.Delete(Folder / "plain.txt"));
    EXPECT_FALSE(Files.Delete(Folder / "plain.txt", true));
    // A folder is refused by Delete even when empty. The last argument silences the warning, which
    // is why the count for "Sub" below is 0 while the locked file has 1.
    EXPECT_FALSE(Files.Delete(Folder / "Sub", false, false, true));
    EXPECT_FALSE(Files.Delete(Folder / "locked.txt"));
    EXPECT_EQ(Capture.Count(ELogVerbosity::Warning, "locked.txt: it is read-only"), 1);
    EXPECT_EQ(Capture.Count(ELogVerbosity::Warning, "Sub"), 0);
    // The third argument allows read-only files to be deleted.
    EXPECT_TRUE(Files.Delete(Folder / "locked.txt", false, true, true));
    EXPECT_FALSE(Files.FileExists(Folder / "locked.txt"));
}

TEST_F(FFileManagerTest, DeletingATreeRemovesLinksWithoutFollowingThem)
{
    Write("Tree/a.txt", "x");
    Write("Tree/Sub/b.txt", "x");
    const FTestFolder Outside("Outside");
    ASSERT_TRUE(FFileHelper::SaveStringToFile("keep me", Outside / "precious.txt"));
    // The link sits deep inside the tree and leads to a file that must survive. Removing the tree
    // has to remove the link itself and not what lies behind it.
    ASSERT_EQ(::symlink(*Outside.Get(), *(Folder / "Tree/Sub/Link")), 0);

    // Without the third argument a folder that still has content is left alone.
    EXPECT_FALSE(Files.DeleteDirectory(Folder / "Tree"));
    EXPECT_TRUE(Files.DirectoryExists(Folder / "Tree"));
    EXPECT_TRUE(Files.DeleteDirectory(Folder / "Tree", true, true));
    EXPECT_FALSE(Files.DirectoryExists(Folder / "Tree"));
    EXPECT_TRUE(Files.FileExists(Outside / "precious.txt"));
    // The tree is gone by now. As with files, that is a success unless the second argument asks
    // for the folder to exist.
    EXPECT_TRUE(Files.DeleteDirectory(Folder / "Tree"));
    EXPECT_FALSE(Files.DeleteDirectory(Folder / "Tree", true));
}

TEST_F(FFileManagerTest, MovesFilesAndFoldersReplacingOnlyWhenAsked)
{
    Write("from.txt", "new");
    Write("to.txt", "old");
    // The destination comes first and the source second. With the last argument false an existing
    // destination stops the move; left out, it is replaced, as the next call shows.
    EXPECT_FALSE(Files.Move(Folder / "to.txt", Folder / "from.txt", false));
    EXPECT_STREQ(*Read("to.txt"), "old");
    EXPECT_TRUE(Files.Move(Folder / "to.txt", Folder / "from.txt"));
    EXPECT_STREQ(*Read("to.txt"), "new");
    EXPECT_FALSE(Files.FileExists(Folder / "from.txt"));

    // Folders missing on the way to the destination are made.
    EXPECT_TRUE(Files.Move(Folder / "Made/On/The/Way.txt", Folder / "to.txt"));
    EXPECT_STREQ(*Read("Made/On/The/Way.txt"), "new");
    EXPECT_FALSE(Files.Move(Folder / "x.txt", Folder / "missing.txt"));

    Write("Work/theme.json", "{}");
    // A whole folder can be moved while its new name is free. Later "Installed" holds theme.json,
    // and even with replacing allowed a folder with content isn't overwritten.
    EXPECT_TRUE(Files.Move(Folder / "Installed", Folder / "Work"));
    EXPECT_STREQ(*Read("Installed/theme.json"), "{}");
    Write("Other/file", "x");
    EXPECT_FALSE(Files.Move(Folder / "Installed", Folder / "Other")) << "a folder with files in it stays";
}

TEST_F(FFileManagerTest, CopiesWholeFiles)
{
    Write("source.bin", "abc");
    EXPECT_TRUE(Files.Copy(Folder / "New/copy.bin", Folder / "source.bin"));
    EXPECT_STREQ(*Read("New/copy.bin"), "abc");
    // The source gets new content so that a copy that was made and one that was refused leave
    // different text behind.
    Write("source.bin", "changed");
    EXPECT_FALSE(Files.Copy(Folder / "New/copy.bin", Folder / "source.bin", false));
    EXPECT_STREQ(*Read("New/copy.bin"), "abc");
    EXPECT_TRUE(Files.Copy(Folder / "New/copy.bin", Folder / "source.bin"));
    EXPECT_STREQ(*Read("New/copy.bin"), "changed");
    EXPECT_FALSE(Files.Copy(Folder / "New", Folder / "source.bin")) << "a folder is in the way";
    EXPECT_FALSE(Files.Copy(Folder / "x", Folder / "missing"));
    TArray<FString> Names;
    Files.FindFiles(Names, Folder / "New/*", true, true);
    // The copies above replaced or refused this file several ways, and the folder must still hold
    // nothing but the copy.
    EXPECT_STREQ(*BwFileManagerTestPrivate::JoinNames(Names), "copy.bin") << "no temporary file is left behind";
}

TEST_F(FFileManagerTest, ALinkReadsTheSameBytesUntilTheFirstNameIsReplaced)
{
    Write("slot.bin", "old");
    Write("backup.bin", "older");
    // The new name comes first and the existing file second. "backup.bin" exists already, so its
    // old content gives way to the bytes of "slot.bin".
    EXPECT_TRUE(Files.Link(Folder / "backup.bin", Folder / "slot.bin"));
    EXPECT_STREQ(*Read("backup.bin"), "old");
    Write("next.bin", "new");
    // The move hands the name "slot.bin" to another file. "backup.bin" still names the first one,
    // so it keeps "old" while the slot reads "new".
    EXPECT_TRUE(Files.Move(Folder / "slot.bin", Folder / "next.bin"));
    EXPECT_STREQ(*Read("slot.bin"), "new");
    EXPECT_STREQ(*Read("backup.bin"), "old") << "the move parts the two names";
    // Saving must put a new file under the name. Writing into the existing bytes would change a
    // linked backup as well.
    Write("slot.bin", "newer");
    EXPECT_STREQ(*Read("backup.bin"), "old") << "a whole-file write replaces the name, not the bytes";

    EXPECT_TRUE(Files.Link(Folder / "backup.bin", Folder / "slot.bin"));
    // Both names already lead to one file, and linking again must succeed without losing either.
    EXPECT_TRUE(Files.Link(Folder / "backup.bin", Folder / "slot.bin")) << "a name of the same file already";
    EXPECT_STREQ(*Read("backup.bin"), "newer");

    // The source is missing, so the call has to fail before the existing backup is removed.
    EXPECT_FALSE(Files.Link(Folder / "backup.bin", Folder / "missing.bin"));
    EXPECT_STREQ(*Read("backup.bin"), "newer");
    ASSERT_TRUE(Files.MakeDirectory(Folder / "Sub"));
    EXPECT_FALSE(Files.Link(Folder / "Sub", Folder / "slot.bin")) << "a folder is in the way";
    TArray<FString> Names;
    Files.FindFiles(Names, Folder / "*", true, true);
    EXPECT_STREQ(*BwFileManagerTestPrivate::JoinNames(Names), "Sub,backup.bin,slot.bin")
        << "no temporary name is left behind";
}

// Flushing checks the kind of thing it is given: a file and a folder each have their own call, and
// the wrong kind or a missing path gives false.
TEST_F(FFileManagerTest, FlushesFilesAndFoldersThatExist)
{
    Write("kept.bin", "abc");
    EXPECT_TRUE(Files.FlushFile(Folder / "kept.bin"));
    EXPECT_TRUE(Files.FlushDirectory(Folder.Get()));
    EXPECT_FALSE(Files.FlushFile(Folder / "missing.bin"));
    EXPECT_FALSE(Files.FlushFile(Folder.Get())) << "a folder is no file";
    EXPECT_FALSE(Files.FlushDirectory(Folder / "kept.bin")) << "a file is no folder";
    EXPECT_FALSE(Files.FlushDirectory(Folder / "Missing"));
}

TEST_F(FFileManagerTest, ReaderReadsSeeksAndFlagsReadsPastTheEnd)
{
    Write("data.bin", "0123456789");
    const TUniquePtr<FArchive> Reader = Files.CreateFileReader(Folder / "data.bin", FILEREAD_AllowWrite);
    ASSERT_TRUE(Reader);
    EXPECT_TRUE(Reader->IsLoading());
    EXPECT_EQ(Reader->TotalSize(), 10);
    char Bytes[4] = {};
    // From 6, four bytes reach the end of the ten exactly. That sets AtEnd but isn't an error;
    // only the further read below is.
    Reader->Seek(6);
    Reader->Serialize(Bytes, 4);
    EXPECT_EQ(FString(Bytes, 4), FString("6789"));
    EXPECT_TRUE(Reader->AtEnd());
    EXPECT_FALSE(Reader->IsError());
    Reader->Serialize(Bytes, 1);
    EXPECT_TRUE(Reader->IsError());
    // Bytes[0] held "6" from the read before. A failed read must clear what it was asked to fill,
    // so that old data isn't mistaken for new.
    EXPECT_EQ(Bytes[0], 0);

    const TUniquePtr<FArchive> Other = Files.CreateFileReader(Folder / "data.bin");
    // One past the size of 10. Reaching the end is allowed, as above, but seeking beyond it sets
    // the error by itself.
    Other->Seek(11);
    EXPECT_TRUE(Other->IsError());
    EXPECT_FALSE(Files.CreateFileReader(Folder / "missing.bin", FILEREAD_Silent));
}

TEST_F(FFileManagerTest, WriterTruncatesOrAppendsAndWhileItWritesOthersRead)
{
    Write("Out/log.txt", "old ");
    {
        const TUniquePtr<FArchive> Writer =
            Files.CreateFileWriter(Folder / "Out/log.txt", FILEWRITE_Append | FILEWRITE_AllowRead);
        ASSERT_TRUE(Writer);
        // An array and not a literal, because Serialize works both ways and, when reading, writes
        // through the same kind of pointer.
        char Text[] = "more";
        Writer->Serialize(Text, 4);
        EXPECT_FALSE(Writer->IsError());
        // Read while the writer is still open, so the four bytes must be in the file already. The
        // append flag kept "old " in front of them.
        EXPECT_STREQ(*Read("Out/log.txt"), "old more");
    }
    {
        const TUniquePtr<FArchive> Writer = Files.CreateFileWriter(Folder / "Deeper/New/log.txt");
        ASSERT_TRUE(Writer);
        EXPECT_TRUE(Writer->IsSaving());
        // Stored low byte first, the value is 61 62 63 64, the letters "abcd".
        int32 Value = 0x64636261;
        *Writer << Value;
        EXPECT_EQ(Writer->Tell(), 4);
    }
    // The block above has ended and the writer is destroyed, so the file is complete. Its two
    // missing folders were made along the way.
    EXPECT_STREQ(*Read("Deeper/New/log.txt"), "abcd");
    EXPECT_FALSE(Files.CreateFileWriter(Folder / "Out", FILEWRITE_Silent)) << "a folder is in the way";
}
