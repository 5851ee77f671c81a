// Content packages of add-on themes, as a host's download or a player's folder brings them: the reader takes or
// refuses any bytes; a package it takes lists only safe, distinct paths whose bytes lie inside it, and written
// again from what it lists, it reads back the same.
#include "BwFuzz.h"
#include "Files/PakFile.h"
#include "PakWriter.h"
#include "Serialization/MemoryReader.h"

#include <set>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const TArray<uint8> Bytes(Data, Data + Size);
    FMemoryReader Reader(Bytes);
    TArray<FPakEntry> Entries;
    FString Error;
    if (!FPakFile::ReadIndex(Reader, Entries, Error))
    {
        BW_FUZZ_CHECK(!Error.IsEmpty(), "a package was refused without a reason");
        BW_FUZZ_CHECK(Entries.empty(), "a refused package left entries");
        return 0;
    }
    TArray<std::pair<FString, std::string>> Again;
    std::set<FString> Seen;
    for (const FPakEntry& Entry : Entries)
    {
        BW_FUZZ_CHECK(FPakFile::IsEntryPath(Entry.Path), "an entry has an unsafe path: %s", *Entry.Path);
        BW_FUZZ_CHECK(Seen.insert(Entry.Path).second, "a path is listed twice: %s", *Entry.Path);
        // Compared without adding the two: a wrapping entry is what this looks for.
        BW_FUZZ_CHECK(Entry.Offset >= FPakFile::HeaderSize && Entry.Offset <= static_cast<int64>(Size) &&
                          Entry.Size >= 0 && Entry.Size <= static_cast<int64>(Size) - Entry.Offset,
                      "the entry %s lies outside the package", *Entry.Path);
        Again.push_back(
            {Entry.Path, std::string(Bytes.begin() + Entry.Offset, Bytes.begin() + Entry.Offset + Entry.Size)});
    }
    const TArray<uint8> Written = BwPakWriter::MakePak(Again);
    FMemoryReader WrittenReader(Written);
    TArray<FPakEntry> Read;
    BW_FUZZ_CHECK(FPakFile::ReadIndex(WrittenReader, Read, Error), "the package written again is refused: %s", *Error);
    BW_FUZZ_CHECK(Read.size() == Entries.size(), "the package written again lists %zu entries, not %zu", Read.size(),
                  Entries.size());
    for (size_t Index = 0; Index < Read.size(); ++Index)
    {
        BW_FUZZ_CHECK(Read[Index].Path.Equals(Entries[Index].Path, ESearchCase::CaseSensitive) &&
                          Read[Index].Size == Entries[Index].Size,
                      "the entry %s reads back otherwise", *Entries[Index].Path);
    }
    return 0;
}
