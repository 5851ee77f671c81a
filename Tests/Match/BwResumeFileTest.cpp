/*
 * Writes resume files to a test folder and reads them back, whole, in an older format and damaged
 * in one way at a time. A file is laid out as magic, format, header fields, payload length,
 * payload and a four-byte checksum, and the tests patch bytes at offsets worked out from that
 * layout. The reader reports failure by its return value and puts the reason in an error string,
 * which is compared word for word. Two further tests cover the switch names the fingerprint
 * ignores and the helpers that run an archive over a byte array.
 */
#include "Match/BwResumeFile.h"

#include "Files/FileHelper.h"
#include "Files/Paths.h"
#include "Hash/Crc.h"
#include "Serialization/Archive.h"
#include "TestFolder.h"
#include "Text/Name.h"

#include <gtest/gtest.h>

#include <cstring>

namespace BwResumeFileTestPrivate
{
// The two leading strings fix the offset below: 8 + 10 + 25 puts the wave at byte 43. Changing the
// length of either string means changing HeaderWaveAt too.
FBwResumeHeader Header()
{
    FBwResumeHeader Head;
    Head.BuildVersion = "1.2.3";
    Head.GameFingerprint = "map=L_Meadow; seed=1";
    Head.ResumeWave = 5;
    Head.BalanceLogPath = "/tmp/log.jsonl";
    Head.BalanceLogBytes = 12759;
    Head.MatchId = "0f3c";
    return Head;
}

// Where Header()'s wave sits: the magic and format, then "1.2.3" and the fingerprint as length, text and zero.
constexpr size_t HeaderWaveAt = 8 + (4 + 6) + (4 + 21);

TArray<uint8> Bytes(const FString& Path)
{
    TArray<uint8> Read;
    FFileHelper::LoadFileToArray(Read, Path);
    return Read;
}

// ASSERT_TRUE needs a function that returns void, and a failure leaves only this helper: the
// calling test runs on with the failure recorded.
void Put(const FString& Path, const TArray<uint8>& Data)
{
    ASSERT_TRUE(FFileHelper::SaveArrayToFile(Data, Path));
}
} // namespace BwResumeFileTestPrivate

TEST(BwResumeFile, APointReadsBackWholeAndReplacesTheOneBefore)
{
    using namespace BwResumeFileTestPrivate;
    const FTestFolder Folder("Resume");
    const FString Path = Folder / "Deep/Down/point.res";
    // Written first with another payload, so that the second write has something to replace; bytes
    // left over from this one would show up in the payload compared below.
    ASSERT_TRUE(BwWriteResumeFile(Path, Header(), TArray<uint8>{9, 9, 9}));
    const TArray<uint8> Payload{1, 2, 3, 4, 5};
    ASSERT_TRUE(BwWriteResumeFile(Path, Header(), Payload));
    EXPECT_FALSE(FPaths::FileExists(Path + ".part"));

    FBwResumeHeader Read;
    TArray<uint8> ReadPayload;
    FString Error;
    ASSERT_TRUE(BwReadFileBytesForResume(Path, Read, ReadPayload, Error)) << *Error;
    EXPECT_EQ(Read.BuildVersion, "1.2.3");
    EXPECT_EQ(Read.GameFingerprint, "map=L_Meadow; seed=1");
    EXPECT_EQ(Read.ResumeWave, 5);
    EXPECT_EQ(Read.BalanceLogPath, "/tmp/log.jsonl");
    EXPECT_EQ(Read.BalanceLogBytes, 12759);
    EXPECT_EQ(Read.MatchId, "0f3c");
    EXPECT_EQ(ReadPayload, Payload);

    // An empty payload is a point too.
    ASSERT_TRUE(BwWriteResumeFile(Folder / "empty.res", Header(), TArray<uint8>()));
    // Starts with one byte so that an empty result shows the reader emptied it.
    TArray<uint8> EmptyPayload{1};
    EXPECT_TRUE(BwReadFileBytesForResume(Folder / "empty.res", Read, EmptyPayload, Error)) << *Error;
    EXPECT_TRUE(EmptyPayload.empty());

    // The layout: magic, format 3, then the header's first string as an engine archive string.
    const TArray<uint8> File = Bytes(Path);
    ASSERT_GE(File.size(), 12u);
    EXPECT_EQ(FString(std::string(File.begin(), File.begin() + 4)), "BwRS");
    EXPECT_EQ(File[4], 3);
    EXPECT_EQ(File[8], 6); // "1.2.3" and its terminating zero
    // The wave is stored least significant byte first, so its first byte alone holds the 5.
    EXPECT_EQ(File[HeaderWaveAt], 5);

    // A format 2 point, whose checksum covers the payload alone, still reads.
    TArray<uint8> Old = File;
    // Only the low byte of the format needs changing, as the other three are zero.
    Old[4] = 2;
    const uint32 PayloadCrc = FCrc::MemCrc32(Payload.data(), static_cast<int64>(Payload.size()), 0);
    // The checksum is the last four bytes. The one in the file also covers the header, so it has
    // to be replaced by one over the five payload bytes before the file is a valid format 2 point.
    std::memcpy(Old.data() + Old.size() - 4, &PayloadCrc, 4);
    Put(Folder / "format2.res", Old);
    ASSERT_TRUE(BwReadFileBytesForResume(Folder / "format2.res", Read, ReadPayload, Error)) << *Error;
    EXPECT_EQ(Read.ResumeWave, 5);
    EXPECT_EQ(ReadPayload, Payload);
}

TEST(BwResumeFile, DamagedFilesAreRefusedWithTheirReason)
{
    using namespace BwResumeFileTestPrivate;
    const FTestFolder Folder("Resume");
    const FString Good = Folder / "good.res";
    ASSERT_TRUE(BwWriteResumeFile(Good, Header(), TArray<uint8>(300, 7)));
    const TArray<uint8> Whole = Bytes(Good);
    // Four bytes of checksum end the file, so this is the offset just past the 300 payload bytes.
    // The length field and the payload's last byte are found by counting back from it.
    const size_t PayloadEnd = Whole.size() - 4;

    struct FCase
    {
        const char* Name;
        // Takes the bytes by value, so each case damages its own copy and the whole file stays as
        // it was for the next.
        TFunction<TArray<uint8>(TArray<uint8>)> Damage;
        const char* Reason;
    };
    // Length must not exceed the size of the data, since the iterator is moved without a check.
    // Cut(10) keeps the magic, the format and two of the four bytes of the first string's length,
    // so the header can't be completed.
    const auto Cut = [](const size_t Length)
    { return [Length](TArray<uint8> Data) { return TArray<uint8>(Data.begin(), Data.begin() + Length); }; };
    // The order counts: the head-only read at the end takes Cases[8], the changed payload byte, by
    // its index. A case inserted before it must move that index.
    const FCase Cases[] = {
        {"empty", [](TArray<uint8>) { return TArray<uint8>(); }, "it is not a resume file"},
        {"other magic",
         [](TArray<uint8> Data)
         {
             Data[0] = 'X';
             return Data;
         },
         "it is not a resume file"},
        // A point written before the header carried the match id.
        {"format 1",
         [](TArray<uint8> Data)
         {
             Data[4] = 1;
             return Data;
         },
         "it is format 1, this build reads 2 to 3"},
        {"format 4",
         [](TArray<uint8> Data)
         {
             Data[4] = 4;
             return Data;
         },
         "it is format 4, this build reads 2 to 3"},
        {"cut in the header", Cut(10), "its header can't be read"},
        // The header is checksummed too: a changed wave (the 4 bytes after the two strings) is refused.
        {"a header byte changed",
         [](TArray<uint8> Data)
         {
             // Turns wave 5 into 122 (0x05 ^ 0x7f = 0x7a), still a well-formed number, so it is
             // the checksum that gives the change away.
             Data[HeaderWaveAt] ^= 0x7f;
             return Data;
         },
         "its checksum fails"},
        {"cut in the payload", Cut(PayloadEnd - 100), "it is cut short"},
        {"without its checksum", Cut(PayloadEnd), "it is cut short"},
        {"a payload byte changed",
         [PayloadEnd](TArray<uint8> Data)
         {
             // The last payload byte goes from 0x07 to 0x52 while the lengths still agree, so the
             // file isn't taken for a short one.
             Data[PayloadEnd - 1] ^= 0x55;
             return Data;
         },
         "its checksum fails"},
        {"a huge length",
         [PayloadEnd](TArray<uint8> Data)
         {
             // The payload length sits just before the payload: claim 2^62 bytes.
             const size_t LengthAt = PayloadEnd - 300 - 8;
             for (size_t Byte = 0; Byte < 8; ++Byte)
             {
                 // Byte 7 is the most significant of the eight: 0x40 shifted left by 56 bits is
                 // 2^62. The others are zeroed to clear the real length of 300.
                 Data[LengthAt + Byte] = Byte == 7 ? 0x40 : 0;
             }
             return Data;
         },
         "it is cut short"},
        {"a negative length",
         [PayloadEnd](TArray<uint8> Data)
         {
             // This is the length's most significant byte; 0xff sets its sign bit, so the signed
             // length is below zero. It must get the same answer as a length that is too long.
             Data[PayloadEnd - 300 - 1] = 0xff;
             return Data;
         },
         "it is cut short"},
    };
    for (const FCase& Case : Cases)
    {
        // The slash binds tighter than the plus, so the extension is added to the finished path.
        const FString Path = Folder / FString(Case.Name) + ".res";
        Put(Path, Case.Damage(Whole));
        FBwResumeHeader Read;
        TArray<uint8> Payload;
        FString Error;
        EXPECT_FALSE(BwReadFileBytesForResume(Path, Read, Payload, Error)) << Case.Name;
        EXPECT_EQ(Error, Case.Reason) << Case.Name;
    }

    FBwResumeHeader Read;
    FString Error;
    EXPECT_FALSE(BwReadResumeFileHeader(Folder / "missing.res", Read, Error));
    EXPECT_EQ(Error, (Folder / "missing.res") + " can't be read");
    // Without a payload wanted only the head is read: a damaged payload goes unnoticed.
    Put(Folder / "head.res", Cases[8].Damage(Whole));
    EXPECT_TRUE(BwReadResumeFileHeader(Folder / "head.res", Read, Error));
    EXPECT_EQ(Read.ResumeWave, 5);
}

TEST(BwResumeFile, TheFingerprintLeavesOutOnlyItsEightSwitches)
{
    // The all-lower-case and all-upper-case spellings show that case doesn't matter.
    for (const char* const Name : {"BwResumeSave", "bwresumefrom", "BwResumeStopAt", "BwBalanceLogDir", "BwEndAtWave",
                                   "BwRunTag", "BwProfileSlot", "BWTIMESCALE"})
    {
        EXPECT_TRUE(BwIsFingerprintSwitchIgnored(Name)) << Name;
    }
    // "BwResume" begins several of the ignored names but is none of them: a whole name has to
    // match, not its start.
    for (const char* const Name : {"BwAutoPlay", "BwAutoMerge", "BwRulesPatch", "BwResume", ""})
    {
        EXPECT_FALSE(BwIsFingerprintSwitchIgnored(Name)) << Name;
    }
}

TEST(BwResumeFile, BytesCarryNamesAndNumbersBothWays)
{
    // The three bytes already here must be gone after the write: the size expected below is 26,
    // where appending would give 29.
    TArray<uint8> Bytes{1, 2, 3};
    FName Name("Grunt");
    int64 Number = -5;
    double Fraction = 0.1;
    BwWriteToBytes(Bytes, [&](FArchive& Ar) { Ar << Name << Number << Fraction; });
    // The name takes a four-byte length and "Grunt" with its terminating zero; the integer and the
    // double take eight bytes each.
    EXPECT_EQ(Bytes.size(), 4u + 6u + 8u + 8u);
    FName ReadName;
    int64 ReadNumber = 0;
    double ReadFraction = 0.0;
    // Nothing in the bytes tells the fields apart, so they must be read in the order they were
    // written.
    BwReadFromBytes(Bytes, [&](FArchive& Ar) { Ar << ReadName << ReadNumber << ReadFraction; });
    EXPECT_EQ(ReadName, Name);
    EXPECT_EQ(ReadNumber, -5);
    // Exact equality holds although 0.1 has no exact binary form, because the double's eight bytes
    // are carried unchanged.
    EXPECT_EQ(ReadFraction, 0.1);
}
