/*
 * Builds packages with BwPakWriter and checks how FPakFile opens, lists, looks up and reads them.
 * Good packages go through Open, Find and Read on a file in a temporary folder; damaged ones go to
 * ReadIndex as a byte array and must fail with an exact message. Most of the damage is patched
 * into a fresh package of TwoEntries at fixed byte positions, so those entries, the helpers and
 * the patches depend on one another.
 */
#include "Files/PakFile.h"

#include "PakWriter.h"
#include "Serialization/MemoryReader.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

// Content packages: a package reads back entry by entry, and every hostile package is refused with its reason
// before anything is served.
namespace BwPakFileTestPrivate
{
// FirstEntryOffsetAt has both path lengths, 20 and 16 bytes, written into its sum, so renaming or
// adding an entry means changing that sum too.
const TArray<std::pair<FString, std::string>> TwoEntries = {
    {"DA_Theme_Forest.json", "{\"Class\": \"x\"}"},
    {"Models/Tree.json", "tree"},
};

bool ReadIndex(const TArray<uint8>& Bytes, TArray<FPakEntry>& OutEntries, FString& OutError)
{
    FMemoryReader Reader(Bytes);
    return FPakFile::ReadIndex(Reader, OutEntries, OutError);
}

void SetU64(TArray<uint8>& Bytes, const size_t At, const uint64 Value)
{
    // Lowest byte first, whatever the byte order of the machine; the eight bytes from At on must
    // already exist.
    for (int32 Index = 0; Index < 8; ++Index)
    {
        Bytes[At + static_cast<size_t>(Index)] = static_cast<uint8>(Value >> (8 * Index));
    }
}

// Where the first entry's offset lies in a package of TwoEntries: its index starts after the data, with a
// 2-byte length and the path.
size_t FirstEntryOffsetAt(const TArray<uint8>& Bytes)
{
    // A record is a 2-byte length, the path, then 8 bytes each of offset and size. The two records
    // take 38 and 34 bytes, so the index starts 72 bytes before the end, and skipping the first
    // length and path lands 50 bytes before it. The size field follows 8 bytes later.
    return Bytes.size() - (2 + 20 + 16) - (2 + 16 + 16) + 2 + 20;
}
} // namespace BwPakFileTestPrivate

using namespace BwPakFileTestPrivate;

TEST(PakFileTest, APackageReadsBackEntryByEntry)
{
    const FTestFolder Folder("PakFile");
    const FString Filename = Folder / "Forest.pak";
    ASSERT_TRUE(BwPakWriter::WritePak(Filename, TwoEntries));
    FString Error;
    const TUniquePtr<FPakFile> Package = FPakFile::Open(Filename, "/Mounted/Here", Error);
    ASSERT_TRUE(Package) << *Error;
    EXPECT_EQ(Package->GetMountPoint(), "/Mounted/Here/");
    ASSERT_EQ(Package->GetEntries().size(), 2u);
    EXPECT_EQ(Package->GetEntries()[0].Offset, FPakFile::HeaderSize);
    const FPakEntry* const Tree = Package->Find("Models/Tree.json");
    ASSERT_TRUE(Tree);
    EXPECT_EQ(Tree->Size, 4);
    EXPECT_FALSE(Package->Find("models/tree.json")) << "paths are found as they are spelled";
    EXPECT_FALSE(Package->Find("Models"));
    TArray<uint8> Bytes;
    // The limit is inclusive: 4 bytes pass a limit of 4, and a limit of 3 refuses them.
    ASSERT_TRUE(Package->Read(*Tree, 4, Bytes, Error)) << *Error;
    EXPECT_EQ(std::string(Bytes.begin(), Bytes.end()), "tree");
    EXPECT_FALSE(Package->Read(*Tree, 3, Bytes, Error));
    EXPECT_EQ(Error, "it is 4 bytes, more than the 3 it may have");

    // A gtest ASSERT can't stand in a lambda that returns a value, so a failed write would only
    // show up as Open returning null.
    const TUniquePtr<FPakFile> Empty = [&Folder, &Error]
    {
        BwPakWriter::WritePak(Folder / "Empty.pak", {});
        return FPakFile::Open(Folder / "Empty.pak", "/x/", Error);
    }();
    ASSERT_TRUE(Empty) << *Error;
    EXPECT_TRUE(Empty->GetEntries().empty());
    EXPECT_FALSE(FPakFile::Open(Folder / "Missing.pak", "/x/", Error));
    EXPECT_EQ(Error, "it can't be opened");
}

TEST(PakFileTest, AHostilePackageIsRefusedWithItsReason)
{
    // A good package of TwoEntries, changed.
    struct FChange
    {
        const char* Name;
        TFunction<void(TArray<uint8>&)> Change;
        const char* Reason;
    };
    // The version starts at byte 8, the count at 12 and the index offset at 16. Setting bytes 12
    // and 14 gives 1 + 65536 = 65537 entries, and the message shows that the count limit is
    // checked before the index size. A size of ~0 added to the entry's offset wraps to offset - 1,
    // so a bounds check on the plain sum would let it through.
    const FChange Changes[] = {
        {"too short", [](TArray<uint8>& B) { B.resize(31); }, "it is too short to be a content package"},
        {"another magic", [](TArray<uint8>& B) { B[0] = 'P'; }, "it isn't one of the game's content packages"},
        {"version 2", [](TArray<uint8>& B) { B[8] = 2; }, "it is a content package of version 2; this build reads 1"},
        {"too many entries", [](TArray<uint8>& B) { B[12] = B[14] = 0x01; },
         "it lists 65537 entries; a package may hold 65536"},
        {"bytes after the index", [](TArray<uint8>& B) { B.push_back(0); },
         "its index doesn't lie where its header says, at the end of the file"},
        {"an index offset past the end", [](TArray<uint8>& B) { SetU64(B, 16, ~0ull); },
         "its index doesn't lie where its header says, at the end of the file"},
        {"an index too small for its count", [](TArray<uint8>& B) { B[12] = 200; },
         "its index doesn't lie where its header says, at the end of the file"},
        {"fewer entries than the index holds", [](TArray<uint8>& B) { B[12] = 1; },
         "its index holds more than its entries"},
        {"an entry before the data", [](TArray<uint8>& B) { SetU64(B, FirstEntryOffsetAt(B), 8); },
         "the entry DA_Theme_Forest.json lies outside the package's data"},
        {"an entry whose size wraps around", [](TArray<uint8>& B) { SetU64(B, FirstEntryOffsetAt(B) + 8, ~0ull); },
         "the entry DA_Theme_Forest.json lies outside the package's data"},
    };
    for (const FChange& Case : Changes)
    {
        TArray<uint8> Bytes = BwPakWriter::MakePak(TwoEntries);
        Case.Change(Bytes);
        TArray<FPakEntry> Entries;
        FString Error;
        EXPECT_FALSE(ReadIndex(Bytes, Entries, Error)) << Case.Name;
        EXPECT_EQ(Error, Case.Reason) << Case.Name;
        EXPECT_TRUE(Entries.empty()) << Case.Name;
    }

    // Packages written whole with entries of their own.
    const std::pair<TArray<std::pair<FString, std::string>>, const char*> Listed[] = {
        {{{"A.json", "a"}, {"a.json", "b"}}, "its index lists a path twice (a.json)"},
        {{{"/etc/passwd", "a"}}, "its index names an entry with an unsafe path (/etc/passwd)"},
        {{{"a/../../b", "a"}}, "its index names an entry with an unsafe path (a/../../b)"},
        {{{"a\\b", "a"}}, "its index names an entry with an unsafe path (a\\b)"},
        {{{"C:x", "a"}}, "its index names an entry with an unsafe path (C:x)"},
        {{{"a//b", "a"}}, "its index names an entry with an unsafe path (a//b)"},
        {{{"a\nb", "a"}}, "its index names an entry with an unsafe path (a?b)"},
        {{{"", "a"}}, "an entry of its index is cut off or has no path"},
    };
    // Duplicates are matched ignoring case, although Find is exact, and the later spelling is
    // reported. The newline is shown as ? in the message.
    for (const auto& [Entries, Reason] : Listed)
    {
        TArray<FPakEntry> Read;
        FString Error;
        EXPECT_FALSE(ReadIndex(BwPakWriter::MakePak(Entries), Read, Error)) << Reason;
        EXPECT_EQ(Error, Reason);
    }
    TArray<FPakEntry> Entries;
    FString Error;
    // The unchanged package passes, so the refusals above come from the changes themselves.
    EXPECT_TRUE(ReadIndex(BwPakWriter::MakePak(TwoEntries), Entries, Error)) << *Error;
}

TEST(PakFileTest, EntryPathsArePlainRelativePaths)
{
    // Dots matter only as a whole segment: ..a passes while .. fails. Control characters fail too,
    // 0x7f among them.
    const std::pair<const char*, bool> Cases[] = {
        {"a.json", true}, {"a/b.json", true}, {"..a", true},   {"a..", true},   {"", false},
        {"/a", false},    {"a/", false},      {"a//b", false}, {"./a", false},  {"a/./b", false},
        {"..", false},    {"a\\b", false},    {"C:x", false},  {"a\tb", false}, {"a\x7f", false},
    };
    for (const auto& [Path, bSafe] : Cases)
    {
        EXPECT_EQ(FPakFile::IsEntryPath(Path), bSafe) << Path;
    }
    EXPECT_TRUE(FPakFile::IsEntryPath(FString::ChrN(FPakFile::MaxPathBytes, 'a')));
    EXPECT_FALSE(FPakFile::IsEntryPath(FString::ChrN(FPakFile::MaxPathBytes + 1, 'a')));
}
