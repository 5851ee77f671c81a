// Resume points: the file a stopped run is taken up from, and the match-wide and per-player fields its payload
// carries. The first byte chooses what the rest is:
//   0  a resume file: a file the reader refuses says why; one it takes, written again, reads back the same
//   1  the game state's fields, read into a fresh game state (the file's checks passed, as a crafted file can)
//   2  one player's fields, read into a fresh player state
// Every count read is bounded, so nothing here may allocate past the harness's limit or read past the bytes.
#include "BwFuzz.h"
#include "Engine/TestWorld.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Match/BwResumeFile.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"
#include "Players/BwResumeFields.h"

namespace BwFuzzResumeFilePrivate
{
void CheckFile(const TArray<uint8>& Bytes)
{
    const FString Path = FPaths::Combine(BwFuzz::GetFuzzContentDir(), "Input.bwresume");
    BW_FUZZ_CHECK(FFileHelper::SaveArrayToFile(Bytes, Path), "couldn't write %s", *Path);
    FBwResumeHeader Header;
    TArray<uint8> Payload;
    FString Error;
    if (!BwReadResumeFile(Path, Header, &Payload, Error))
    {
        BW_FUZZ_CHECK(!Error.IsEmpty(), "a resume file was refused without a reason");
        return;
    }
    // Written again, it reads back to the same head and payload (bytes after the checksum are not the file's).
    const FString Again = FPaths::Combine(BwFuzz::GetFuzzContentDir(), "Again.bwresume");
    BW_FUZZ_CHECK(BwWriteResumeFile(Again, Header, Payload), "a resume file that reads couldn't be written again");
    FBwResumeHeader HeaderAgain;
    TArray<uint8> PayloadAgain;
    BW_FUZZ_CHECK(BwReadResumeFile(Again, HeaderAgain, &PayloadAgain, Error),
                  "a resume file written again is refused: %s", *Error);
    BW_FUZZ_CHECK(
        HeaderAgain.BuildVersion == Header.BuildVersion && HeaderAgain.GameFingerprint == Header.GameFingerprint &&
            HeaderAgain.ResumeWave == Header.ResumeWave && HeaderAgain.BalanceLogPath == Header.BalanceLogPath &&
            HeaderAgain.BalanceLogBytes == Header.BalanceLogBytes && HeaderAgain.MatchId == Header.MatchId &&
            PayloadAgain == Payload,
        "a resume file written again reads back otherwise");
    IFileManager::Get().Delete(Again, false, false, true);
}

template <class TActor, class FSerialize>
void CheckFields(const TArray<uint8>& Bytes, FSerialize Serialize)
{
    FTestWorld World;
    TActor* const Actor = World->SpawnActor<TActor>();
    BW_FUZZ_CHECK(Actor != nullptr, "couldn't spawn the state the fields are read into");
    BwReadFromBytes(Bytes, [&](FArchive& Ar) { Serialize(Ar, *Actor); });
}
} // namespace BwFuzzResumeFilePrivate

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    using namespace BwFuzzResumeFilePrivate;
    BwFuzz::FInput Input(Data, Size);
    const uint8 Choice = Input.TakeByte() % 3;
    const TArray<uint8> Rest = Input.TakeRestBytes();
    if (Choice == 0)
    {
        CheckFile(Rest);
    }
    else if (Choice == 1)
    {
        CheckFields<ABwGameState>(Rest,
                                  [](FArchive& Ar, ABwGameState& State) { BwSerializeResumeStateFields(Ar, State); });
    }
    else
    {
        CheckFields<ABwPlayerState>(Rest, [](FArchive& Ar, ABwPlayerState& Player)
                                    { BwSerializeResumePlayerFields(Ar, Player); });
    }
    BwFuzz::CollectInputGarbage();
    return 0;
}
