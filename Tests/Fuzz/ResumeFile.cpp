// A resume file as a run started with -BwResumeFrom= finds it: the reader checks the magic, the format, the
// header, the payload's length and its checksum, and what it takes writes again to a file that reads back the same.
#include "BwFuzz.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Match/BwResumeFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const FString Path = FPaths::Combine(FPaths::ProjectSavedDir(), "FuzzResume", "point.res");
    const FString Again = Path + ".again";
    BW_FUZZ_CHECK(FFileHelper::SaveArrayToFile(TArray<uint8>(Data, Data + Size), Path), "couldn't write %s", *Path);
    FBwResumeHeader Header;
    TArray<uint8> Payload;
    FString Error;
    if (BwReadFileBytesForResume(Path, Header, Payload, Error))
    {
        BW_FUZZ_CHECK(BwWriteResumeFile(Again, Header, Payload), "a resume file read won't write again");
        FBwResumeHeader ReadHeader;
        TArray<uint8> ReadPayload;
        BW_FUZZ_CHECK(BwReadFileBytesForResume(Again, ReadHeader, ReadPayload, Error), "it reads back refused: %s",
                      *Error);
        BW_FUZZ_CHECK(ReadPayload == Payload && ReadHeader.GameFingerprint == Header.GameFingerprint &&
                          ReadHeader.BalanceLogBytes == Header.BalanceLogBytes,
                      "it reads back another point");
    }
    else
    {
        BW_FUZZ_CHECK(!Error.IsEmpty(), "a refused file gave no reason");
    }
    IFileManager::Get().DeleteDirectory(FPaths::GetPath(Path), false, true);
    return 0;
}
