/*
 * Checks whole-file saving and loading of text and bytes: encodings, size bounds, refusals and
 * reading only a file's end. The tests work in a scratch folder, and saved files are read back to
 * see what was really stored. Values passed in for output start with old content, since some calls
 * must replace it and others must leave it alone when they fail.
 */
#include "Files/FileHelper.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace BwFileHelperTestPrivate
{
// Takes ints so that characters and hex values can be mixed in one list. Values must lie in 0 to
// 255, as the cast keeps only the low eight bits.
TArray<uint8> Bytes(std::initializer_list<int> Values)
{
    TArray<uint8> Result;
    for (const int Value : Values)
    {
        Result.push_back(static_cast<uint8>(Value));
    }
    return Result;
}
} // namespace BwFileHelperTestPrivate

TEST(FileHelperTest, SavesTextAsUtf8WithoutAMarkAndLoadsItBack)
{
    const FTestFolder Folder("FileHelper");
    // Nobody has made the folder "Made", so the save has to create it.
    const FString Path = Folder / "Made/note.txt";
    const FString Text = "caf\xC3\xA9 \xF0\x9F\x98\x80\nline two";
    ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, Path, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM));
    TArray<uint8> Stored;
    ASSERT_TRUE(FFileHelper::LoadFileToArray(Stored, Path));
    // Compares raw bytes, so a mark in front of the text or a changed encoding of its two-byte and
    // four-byte characters would show. Loading it as text could hide a mark.
    EXPECT_EQ(std::string(Stored.begin(), Stored.end()), Text.ToStdString());
    FString Loaded;
    ASSERT_TRUE(FFileHelper::LoadFileToString(Loaded, Path));
    EXPECT_TRUE(Loaded.Equals(Text));

    // With the append flag the new text follows what is there. The next save has no such flag and
    // its empty text cuts the file to 0 bytes, with no mark written.
    ASSERT_TRUE(
        FFileHelper::SaveStringToFile("\nmore", Path, FFileHelper::EEncodingOptions::AutoDetect, FILEWRITE_Append));
    ASSERT_TRUE(FFileHelper::LoadFileToString(Loaded, Path));
    EXPECT_TRUE(Loaded.Equals(Text + "\nmore"));
    ASSERT_TRUE(FFileHelper::SaveStringToFile("", Path));
    EXPECT_EQ(IFileManager::Get().FileSize(Path), 0);
}

TEST(FileHelperTest, DecodesTheTextEncodingsByTheirMarks)
{
    using BwFileHelperTestPrivate::Bytes;
    struct FCase
    {
        const char* Name;
        TArray<uint8> Data;
        const char* Expected;
    };
    // The mark picks the decoder. In little-endian, 3D D8 00 DE are the units D83D and DE00, a
    // pair that makes U+1F600. In big-endian, 20 AC is U+20AC. D800 followed by "x" has no partner
    // and becomes U+FFFD, while "x" itself is kept. The last "b" is half a unit and is dropped.
    const FCase Cases[] = {
        {"plain", Bytes({'h', 'i'}), "hi"},
        {"utf-8 with its mark", Bytes({0xEF, 0xBB, 0xBF, 'h', 0xC3, 0xA9}), "h\xC3\xA9"},
        {"utf-16 little-endian", Bytes({0xFF, 0xFE, 'h', 0, 0xE9, 0, 0x3D, 0xD8, 0x00, 0xDE}),
         "h\xC3\xA9\xF0\x9F\x98\x80"},
        {"utf-16 big-endian", Bytes({0xFE, 0xFF, 0, 'h', 0x20, 0xAC}), "h\xE2\x82\xAC"},
        {"lone surrogate", Bytes({0xFF, 0xFE, 0x00, 0xD8, 'x', 0}), "\xEF\xBF\xBDx"},
        {"odd byte left over", Bytes({0xFF, 0xFE, 'a', 0, 'b'}), "a"},
    };
    for (const FCase& Case : Cases)
    {
        const FString Text = FFileHelper::BytesToString(Case.Data.data(), static_cast<int64>(Case.Data.size()));
        EXPECT_STREQ(*Text, Case.Expected) << Case.Name;
    }
}

TEST(FileHelperTest, LoadsRefuseFilesAboveTheirBoundAndMissingFiles)
{
    const FTestFolder Folder("FileHelper");
    const FString Path = Folder / "hundred.bin";
    ASSERT_TRUE(FFileHelper::SaveArrayToFile(TArray<uint8>(100, 7), Path));
    TArray<uint8> Loaded{1, 2, 3};
    // The file has 100 bytes, so a bound of 99 refuses it and 100 lets it in. A refused load
    // leaves the array empty, not with its old 1, 2, 3.
    EXPECT_FALSE(FFileHelper::LoadFileToArray(Loaded, Path, FILEREAD_None, 99));
    EXPECT_TRUE(Loaded.empty());
    EXPECT_TRUE(FFileHelper::LoadFileToArray(Loaded, Path, FILEREAD_None, 100));
    EXPECT_EQ(Loaded, TArray<uint8>(100, 7));
    FString Text = "untouched";
    // Unlike the array, the text keeps its old value when a load fails, whether through size, a
    // missing file or a folder in place of a file.
    EXPECT_FALSE(FFileHelper::LoadFileToString(Text, Path, FILEREAD_None, 10));
    EXPECT_FALSE(FFileHelper::LoadFileToString(Text, Folder / "missing.txt"));
    EXPECT_FALSE(FFileHelper::LoadFileToString(Text, Folder.Get()));
    EXPECT_STREQ(*Text, "untouched");
}

TEST(FileHelperTest, SavesRefuseFoldersInTheWayAndReadOnlyFilesAndLeaveNoTemporaryFile)
{
    const FTestFolder Folder("FileHelper");
    ASSERT_TRUE(IFileManager::Get().MakeDirectory(Folder / "Taken"));
    EXPECT_FALSE(FFileHelper::SaveStringToFile("x", Folder / "Taken"));
    ASSERT_TRUE(FFileHelper::SaveStringToFile("x", Folder / "file"));
    // "file" is a plain file, so it can't serve as the parent folder of "below.txt".
    EXPECT_FALSE(FFileHelper::SaveStringToFile("x", Folder / "file/below.txt"));

    const FString Locked = Folder / "locked.txt";
    ASSERT_TRUE(FFileHelper::SaveStringToFile("kept", Locked));
    ::chmod(*Locked, 0444);
    // Mode 0444 has no write bit, and the save must respect that and keep the old content. Only
    // the flag used further down overrides it.
    EXPECT_FALSE(FFileHelper::SaveStringToFile("lost", Locked));
    FString Text;
    ASSERT_TRUE(FFileHelper::LoadFileToString(Text, Locked));
    EXPECT_STREQ(*Text, "kept");
    EXPECT_TRUE(FFileHelper::SaveStringToFile("forced", Locked, FFileHelper::EEncodingOptions::AutoDetect,
                                              FILEWRITE_EvenIfReadOnly));
    ASSERT_TRUE(FFileHelper::LoadFileToString(Text, Locked));
    EXPECT_STREQ(*Text, "forced");

    TArray<FString> Names;
    // Lists files and folders alike. The three names are all that should be there after the
    // refused saves, so a leftover temporary file would show as a fourth.
    IFileManager::Get().FindFiles(Names, Folder / "*", true, true);
    EXPECT_STREQ(*FString::Join(Names, ","), "Taken,file,locked.txt");
}

TEST(FileHelperTest, ATailReadKeepsTheLastBytesAndSaysWhenItCut)
{
    const FTestFolder Folder("FileHelperTail");
    const FString Path = Folder / "log.txt";
    ASSERT_TRUE(FFileHelper::SaveStringToFile("first\nsecond\nthird\n", Path));
    struct FCase
    {
        int64 MaxBytes;
        const char* Text;
        bool bCut;
    };
    // The file is 6 + 7 + 6 = 19 bytes, so a limit of 19 still fits it whole. With 9, "third\n"
    // takes 6 and the other 3 are "nd\n": the cut falls by bytes, not at the start of a line. With
    // 0 the text is empty but still counts as cut.
    const FCase Cases[] = {
        {100, "first\nsecond\nthird\n", false},
        {19, "first\nsecond\nthird\n", false},
        {9, "nd\nthird\n", true},
        {0, "", true},
    };
    for (const FCase& Case : Cases)
    {
        FString Text = "stale";
        // Starts as the opposite of the expected answer, so the check below passes only if the
        // call sets it.
        bool bCut = !Case.bCut;
        ASSERT_TRUE(FFileHelper::LoadFileTailToString(Text, Path, Case.MaxBytes, bCut)) << Case.MaxBytes;
        EXPECT_EQ(Text, FString(Case.Text)) << Case.MaxBytes;
        EXPECT_EQ(bCut, Case.bCut) << Case.MaxBytes;
    }
    FString Text;
    bool bCut = false;
    EXPECT_FALSE(FFileHelper::LoadFileTailToString(Text, Folder / "missing.txt", 10, bCut));
    EXPECT_FALSE(FFileHelper::LoadFileTailToString(Text, Folder.Get(), 10, bCut)) << "a folder is no file";
}
