/*
 * Drives the profile store through real files in a temporary saved folder and checks the bytes,
 * checksum sidecars, backups, set-aside files, log lines and player notices it leaves behind. A
 * typical test saves small numbered values, damages or blocks a file, then loads the slot and
 * tells from the number whether the slot or its backup answered. The expected bytes come from
 * serialising an equal save in memory, so files can be compared whole. The later tests hand file
 * writes to a worker and have to call FinishWrites before they look at the disk directly.
 */
#include "Profile/BwProfileStore.h"

#include "BwProfileTestFolder.h"
#include "BwProfileTestTypes.h"
#include "LogCapture.h"
#include "Misc/App.h"
#include "Profile/BwPlayerNotices.h"
#include "Profile/BwProfileSlots.h"
#include "SaveGame/SaveGameSerializer.h"
#include "Time/Timespan.h"
#include "UObject/Casts.h"
#include "UObject/ObjectGlobals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

namespace BwProfileStoreTestPrivate
{
// The helpers are protected because TEST_F derives a class from the fixture for its test body. The
// base gives that test its own folder, so slot names can repeat between tests without one seeing
// another's files.
class BwProfileStoreTest : public FBwProfileTest
{
protected:
    // Text has one default, so two saves made here with the same Value serialise to the same
    // bytes. The byte comparisons in these tests rest on that: a field that differed from one
    // object to the next would break them.
    static UBwStoreTestSave* MakeSave(const int32 Value, const FString& Text = "kept")
    {
        UBwStoreTestSave* const Save = NewObject<UBwStoreTestSave>();
        Save->Value = Value;
        Save->Text = Text;
        return Save;
    }
    static bool SaveValue(const FString& Slot, const int32 Value)
    {
        // Goes through Get() rather than a store of its own, so a store put in by an override
        // receives the call too. While writes go to the worker, true means only that the save was
        // handed over.
        return FBwProfileStore::Get().Save(MakeSave(Value), Slot);
    }
    // The value the slot loads as, or -1 when nothing of the test's class loads.
    static int32 LoadValue(const FString& Slot)
    {
        const UBwStoreTestSave* const Save =
            Cast<UBwStoreTestSave>(FBwProfileStore::Get().Load(Slot, UBwStoreTestSave::StaticClass()));
        // The tests save no negative values, so -1 can't be mistaken for a loaded one.
        return Save ? Save->Value : -1;
    }
    static TArray<uint8> BytesOf(const USaveGame* Save)
    {
        // Serialises in memory without touching the disk, which gives the expected contents of a
        // slot file independently of the store's own writing.
        TArray<uint8> Bytes;
        FSaveGameSerializer::SaveToMemory(Save, Bytes);
        return Bytes;
    }
    // Whether the bytes are those of a save of one of the values.
    static bool IsOneOf(const TArray<uint8>& Bytes, const std::initializer_list<int32> Values)
    {
        return std::any_of(Values.begin(), Values.end(),
                           [&Bytes](const int32 Value) { return Bytes == BytesOf(MakeSave(Value)); });
    }
    static void WriteBytes(const FString& Path, const TArray<uint8>& Bytes)
    {
        // An ASSERT macro returns from the function it stands in, so this helper has to return
        // void, and a failed write ends the helper rather than the calling test.
        ASSERT_TRUE(FFileHelper::SaveArrayToFile(Bytes, Path));
    }
    // Writes the bytes over the file and gives it back its modification time, as damage on the disk would.
    static void DamageInPlace(const FString& Path, const TArray<uint8>& Bytes)
    {
        // The time has to be read before the write changes it. With a new time the file could be
        // newer than its sidecar, and the store then takes a mismatch for a save by another build
        // and reads the file as it is.
        const FDateTime Stamp = IFileManager::Get().GetTimeStamp(Path);
        WriteBytes(Path, Bytes);
        IFileManager::Get().SetTimeStamp(Path, Stamp);
    }
    // What a damaged slot recovers to: the slot, its sidecar and its backup agree with what was loaded.
    void ExpectWholeSlot(const FString& Slot, const int32 Value)
    {
        const TArray<uint8> SlotBytes = ReadBytes(FBwProfileStore::SavePath(Slot));
        EXPECT_EQ(SlotBytes, BytesOf(MakeSave(Value)));
        // The sidecar is compared with the checksum of the bytes just read from the disk, so it
        // has to describe the file that is really there.
        EXPECT_EQ(ReadText(FBwProfileStore::ChecksumPath(Slot)), FBwProfileStore::ChecksumText(SlotBytes));
        USaveGame* Backup = nullptr;
        // For the backup it is enough that it reads as a save of the right class; its value is not
        // compared.
        EXPECT_EQ(FBwProfileStore::ReadSlotFile(FBwProfileStore::BackupPath(Slot), Slot,
                                                UBwStoreTestSave::StaticClass(), false, Backup),
                  EBwSlotRead::Loaded);
    }
    // The name of the one set-aside file of the slot, or empty.
    FString SetAsideName(const FString& Slot) const
    {
        TArray<FString> Names;
        IFileManager::Get().FindFiles(Names, FPaths::Combine(SaveGamesDir(), Slot + ".unreadable-*.sav"), true, false);
        // Two matches give an empty name as well, so a test that asks for a non-empty name also
        // checks that the slot was set aside once and not twice.
        return Names.size() == 1 ? Names[0] : FString();
    }
};
} // namespace BwProfileStoreTestPrivate

using BwProfileStoreTestPrivate::BwProfileStoreTest;

TEST_F(BwProfileStoreTest, SidecarIsTheCrcAndLengthOfTheBytes)
{
    // The format is the CRC-32 as eight lower-case hex digits, a space and the length in decimal:
    // the three bytes of "abc" give 352441c2 and 3.
    EXPECT_STREQ(*FBwProfileStore::ChecksumText({'a', 'b', 'c'}), "352441c2 3");
    // No bytes give a CRC of zero, which is still padded to eight digits.
    EXPECT_STREQ(*FBwProfileStore::ChecksumText({}), "00000000 0");
}

TEST_F(BwProfileStoreTest, FirstSaveWritesTheSlotItsSidecarAndABackupOfTheSameBytes)
{
    ASSERT_TRUE(SaveValue("Fresh", 7));
    const TArray<uint8> SlotBytes = ReadBytes(SaveGamesFile("Fresh.sav"));
    EXPECT_EQ(SlotBytes, BytesOf(MakeSave(7)));
    // With no earlier file to keep, the first save backs up its own bytes, so a slot has something
    // to fall back on from the start.
    EXPECT_EQ(ReadBytes(SaveGamesFile("Fresh.bak")), SlotBytes);
    EXPECT_EQ(ReadText(SaveGamesFile("Fresh.sav.sum")), FBwProfileStore::ChecksumText(SlotBytes));
    EXPECT_STREQ(*SaveGamesNames(), "Fresh.bak,Fresh.sav,Fresh.sav.sum") << "no temporary file stays";
    EXPECT_EQ(LoadValue("Fresh"), 7);
    // An absent slot is not a damaged one: the load gives null and, as the next check shows, tells
    // the player nothing.
    EXPECT_EQ(FBwProfileStore::Get().Load("Missing", UBwStoreTestSave::StaticClass()), nullptr);
    EXPECT_TRUE(BwPlayerNotices().empty());
}

TEST_F(BwProfileStoreTest, BackupHoldsTheLastGoodSlotBeforeItWasReplaced)
{
    ASSERT_TRUE(SaveValue("Slot", 1));
    ASSERT_TRUE(SaveValue("Slot", 2));
    // Saving 2 moves the 1 that was in the slot to the backup, and saving 3 then moves the 2
    // there. The backup is one save behind.
    EXPECT_EQ(ReadBytes(SaveGamesFile("Slot.bak")), BytesOf(MakeSave(1)));
    ASSERT_TRUE(SaveValue("Slot", 3));
    EXPECT_EQ(ReadBytes(SaveGamesFile("Slot.bak")), BytesOf(MakeSave(2)));

    // Over an unreadable slot the backup is not given the damaged file but the new one.
    WriteBytes(SaveGamesFile("Slot.sav"), {'j', 'u', 'n', 'k', '!', '!', '!', '!'});
    // Copying the junk to the backup would replace the good 2 with a file that can't be read,
    // leaving nothing to recover from if this save were damaged too.
    ASSERT_TRUE(SaveValue("Slot", 4));
    EXPECT_EQ(ReadBytes(SaveGamesFile("Slot.bak")), BytesOf(MakeSave(4)));
    EXPECT_EQ(LoadValue("Slot"), 4);
}

TEST_F(BwProfileStoreTest, SidecarDecidesWithItsTextAndItsAge)
{
    struct FCase
    {
        const char* Name;
        // Null deletes the sidecar. UPPER and NEWLINE are markers, replaced below by a variant of
        // the right checksum; other text is written as it stands.
        const char* Sidecar;
        // Seconds the sidecar is stamped after the slot file (negative: before).
        int32 SidecarAge;
        // True when the slot file itself is accepted, false when the load has to fall back on the
        // backup.
        bool bLoads;
        // How many times the load logs that another build saved the file, which happens when a
        // sidecar that disagrees is older than it.
        int32 AnotherBuildLines;
    };
    // The three "disagrees" rows fix the boundary: five seconds older is ignored, while the same
    // moment or newer condemns the file. The last row claims 2147483648 bytes, one more than an
    // int32 can hold, and must count as a plain mismatch.
    const FCase Cases[] = {
        {"missing sidecar", nullptr, 0, true, 0},
        {"upper-case digits", "UPPER", 5, true, 0},
        {"trailing line end", "NEWLINE", 5, true, 0},
        {"disagrees but older than the file", "0badf00d 1", -5, true, 1},
        {"disagrees and newer", "0badf00d 1", 5, false, 0},
        {"disagrees at the same moment", "0badf00d 1", 0, false, 0},
        {"claims a length of two gigabytes", "0badf00d 2147483648", 5, false, 0},
    };
    int32 Index = 0;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // A slot for each case keeps the set-aside file of one case out of the search made for the
        // next.
        const FString Slot = FString::Printf("Sidecar%d", Index++);
        ASSERT_TRUE(SaveValue(Slot, 10));
        // The second save makes slot and backup differ, so a load of 11 means the slot was read
        // and a load of 10 means the backup was.
        ASSERT_TRUE(SaveValue(Slot, 11));
        const FString SidecarPath = FBwProfileStore::ChecksumPath(Slot);
        const FString Right = FBwProfileStore::ChecksumText(ReadBytes(FBwProfileStore::SavePath(Slot)));
        if (!Case.Sidecar)
        {
            IFileManager::Get().Delete(SidecarPath);
        }
        else
        {
            const FString Text = FString(Case.Sidecar) == "UPPER"     ? Right.ToUpper()
                                 : FString(Case.Sidecar) == "NEWLINE" ? Right + "\r\n"
                                                                      : FString(Case.Sidecar);
            ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, SidecarPath));
            // Writing the sidecar gave it the current time. Stamping it relative to the slot file
            // makes its age exact however fast the test runs: -5 puts it five seconds before the
            // file.
            IFileManager::Get().SetTimeStamp(SidecarPath,
                                             IFileManager::Get().GetTimeStamp(FBwProfileStore::SavePath(Slot)) +
                                                 FTimespan::FromSeconds(Case.SidecarAge));
        }
        // Capturing starts after the two saves, so only lines logged by the load are counted.
        FLogCapture Log;
        EXPECT_EQ(LoadValue(Slot), Case.bLoads ? 11 : 10) << "an unreadable slot falls back on its backup";
        EXPECT_EQ(Log.Count(ELogVerbosity::Log, "was saved by another build after its checksum; reading it as it is."),
                  Case.AnotherBuildLines);
        // A slot that loads leaves no set-aside file, and one that is refused leaves exactly one.
        EXPECT_EQ(SetAsideName(Slot).IsEmpty(), Case.bLoads);
    }
}

TEST_F(BwProfileStoreTest, ASaveStoppedBeforeItsSidecarReadsWhateverTheClockDid)
{
    // The last sidecar carries a time ahead of the clock, as a clock stepped back or one that ticks coarsely
    // leaves it; the next save's file must still read as newer than that sidecar.
    ASSERT_TRUE(SaveValue("Clock", 1));
    const FString SidecarPath = FBwProfileStore::ChecksumPath("Clock");
    // Half a minute is far more than the test needs to run, so the clock can't catch up with this
    // time before the next save.
    const FDateTime Ahead = FDateTime::UtcNow() + FTimespan::FromSeconds(30);
    IFileManager::Get().SetTimeStamp(SidecarPath, Ahead);
    // This is the checksum of value 1, kept so that it can be put back beside the file of value 2.
    const FString OldSidecar = ReadText(SidecarPath);
    ASSERT_TRUE(SaveValue("Clock", 2));
    // The store can't leave the file with the plain clock time here, as that would be some 30
    // seconds older than the sidecar. The file has to be stamped past the old sidecar.
    EXPECT_GT(IFileManager::Get().GetTimeStamp(FBwProfileStore::SavePath("Clock")), Ahead);
    // The new sidecar must be no older than its file, or a mismatch found later would be ignored
    // as another build's save instead of being treated as damage.
    EXPECT_GE(IFileManager::Get().GetTimeStamp(SidecarPath),
              IFileManager::Get().GetTimeStamp(FBwProfileStore::SavePath("Clock")));

    // A stop between the move and the sidecar: the old sidecar, with its time, stands beside the new file.
    ASSERT_TRUE(FFileHelper::SaveStringToFile(OldSidecar, SidecarPath));
    // Rewriting the sidecar gave it the present time, so the time it had before the stop has to be
    // restored as well as its text.
    IFileManager::Get().SetTimeStamp(SidecarPath, Ahead);
    FLogCapture Log;
    // The sidecar describes 1 and the file holds 2, but the file is newer, so it is read as it is
    // and the finished save is not lost.
    EXPECT_EQ(LoadValue("Clock"), 2);
    EXPECT_TRUE(BwPlayerNotices().empty());
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Clock was saved by another build after its checksum"), 1);
}

TEST_F(BwProfileStoreTest, DamagedSlotIsSetAsideAndRecoveredFromItsBackup)
{
    struct FCase
    {
        const char* Name;
        // Gets the bytes of the whole slot file and returns what is to be written over it.
        TFunction<TArray<uint8>(const TArray<uint8>&)> Damage;
        // Without its sidecar the damage must be found by reading the file itself.
        bool bDropSidecar = false;
    };
    // Keeps the first half of the bytes. Run with and without the sidecar, it shows that both the
    // checksum and the reading of the file itself catch the cut.
    const auto CutInHalf = [](const TArray<uint8>& Bytes)
    { return TArray<uint8>(Bytes.begin(), Bytes.begin() + static_cast<int64>(Bytes.size() / 2)); };
    UBwStoreOtherSave* const Other = NewObject<UBwStoreOtherSave>();
    // 99 is neither of the values saved below, so it would stand out if the other class's bytes
    // were ever taken for a test save.
    Other->Value = 99;
    const TArray<uint8> OtherBytes = BytesOf(Other);
    const FCase Cases[] = {
        {"cut in half", CutInHalf},
        {"cut in half, without a sidecar", CutInHalf, true},
        {"a byte flipped",
         [](TArray<uint8> Bytes)
         {
             // Flipping one bit always changes the byte but not the length, so of the sidecar's
             // two numbers only the CRC can disagree.
             Bytes[Bytes.size() - 3] ^= 0x40;
             return Bytes;
         }},
        {"a save of another class", [&OtherBytes](const TArray<uint8>&) { return OtherBytes; }},
        {"an empty file", [](const TArray<uint8>&) { return TArray<uint8>(); }},
        {"not a save game", [](const TArray<uint8>&) { return TArray<uint8>{'P', 'K', 3, 4, 0, 0, 0, 0, 0}; }},
        {"a text that claims two gigabytes",
         [](TArray<uint8> Bytes)
         {
             // The build version's length, just after the tag and the format version.
             Bytes[8] = 0xff;
             Bytes[9] = 0xff;
             Bytes[10] = 0xff;
             // Read low byte first, ff ff ff 7f is 0x7fffffff, or 2147483647, the largest int32.
             // The reader has to refuse such a length by itself, as this case drops the sidecar.
             Bytes[11] = 0x7f;
             return Bytes;
         },
         true},
    };
    int32 Index = 0;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const FString Slot = FString::Printf("Damaged%d", Index++);
        ASSERT_TRUE(SaveValue(Slot, 20));
        // After this the slot holds 21 and the backup 20, so a recovery shows as 20.
        ASSERT_TRUE(SaveValue(Slot, 21));
        const FString SlotPath = FBwProfileStore::SavePath(Slot);
        const TArray<uint8> Damaged = Case.Damage(ReadBytes(SlotPath));
        // The file keeps its time, so in the cases that keep the sidecar it is not older than the
        // file and its mismatch counts.
        DamageInPlace(SlotPath, Damaged);
        if (Case.bDropSidecar)
        {
            IFileManager::Get().Delete(FBwProfileStore::ChecksumPath(Slot));
        }
        // Empties the notices first, so that the single notice expected below can only come from
        // this load.
        BwTakeMenuNotices();

        EXPECT_EQ(LoadValue(Slot), 20) << "the backup holds the save before the last";
        const FString Aside = SetAsideName(Slot);
        ASSERT_FALSE(Aside.IsEmpty());
        EXPECT_EQ(ReadBytes(SaveGamesFile(Aside)), Damaged) << "the damaged file is kept as it was";
        const TArray<FText> Notices = BwTakeMenuNotices();
        ASSERT_EQ(Notices.size(), 1u);
        EXPECT_STREQ(*Notices[0].ToString(),
                     *FString::Printf("Your saved profile (skill tree and lifetime score) couldn't be read, so its "
                                      "last good copy was loaded (the unreadable file is kept as %s).",
                                      *Aside));
        // Recovery does more than return the backup: it writes 20 back to the slot with a matching
        // sidecar, which is why the next load is quiet.
        ExpectWholeSlot(Slot, 20);
        EXPECT_EQ(LoadValue(Slot), 20) << "the slot written back reads without another notice";
        EXPECT_TRUE(BwPlayerNotices().empty());
    }
}

TEST_F(BwProfileStoreTest, SlotLargerThanAnySaveIsRefusedUnread)
{
    ASSERT_TRUE(SaveValue("Huge", 30));
    ASSERT_TRUE(SaveValue("Huge", 31));
    // A sparse file of 2 GB: it takes no room, and reading it whole would take 2 GB of memory.
    const int Handle = ::open(*FBwProfileStore::SavePath("Huge"), O_WRONLY);
    ASSERT_GE(Handle, 0);
    // The LL makes the product 64 bits wide; 2147483648 doesn't fit an int. Lengthening the file
    // this way leaves a hole instead of written data.
    ASSERT_EQ(::ftruncate(Handle, 2LL * 1024 * 1024 * 1024), 0);
    ::close(Handle);
    // The slot held 31 before it was stretched, so 30 shows that the backup answered.
    EXPECT_EQ(LoadValue("Huge"), 30);
    EXPECT_FALSE(SetAsideName("Huge").IsEmpty());
    ExpectWholeSlot("Huge", 30);
}

TEST_F(BwProfileStoreTest, WithoutAGoodBackupTheSlotStartsFresh)
{
    ASSERT_TRUE(SaveValue("Lost", 5));
    WriteBytes(SaveGamesFile("Lost.sav"), {});
    // The first save left a good backup, so it has to be damaged too. These four bytes alone are
    // no complete save.
    WriteBytes(SaveGamesFile("Lost.bak"), {'G', 'V', 'A', 'S'});
    FLogCapture Log;
    EXPECT_EQ(FBwProfileStore::Get().Load("Lost", UBwStoreTestSave::StaticClass()), nullptr);
    const FString Aside = SetAsideName("Lost");
    const FString Notice = FString::Printf("Your saved profile (skill tree and lifetime score) couldn't be read and "
                                           "has no good copy to fall back on, so it starts fresh (the unreadable "
                                           "file is kept as %s).",
                                           *Aside);
    const TArray<FText> Notices = BwTakeMenuNotices();
    ASSERT_EQ(Notices.size(), 1u);
    EXPECT_STREQ(*Notices[0].ToString(), *Notice);
    // The player's notice and the log warning carry the same text.
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, Notice), 1);
    // The unreadable file was moved aside, not copied, so the slot is empty and the second load
    // below finds nothing to complain about.
    EXPECT_FALSE(IFileManager::Get().FileExists(SaveGamesFile("Lost.sav")));
    EXPECT_EQ(FBwProfileStore::Get().Load("Lost", UBwStoreTestSave::StaticClass()), nullptr)
        << "the slot is simply absent now";
    EXPECT_TRUE(BwPlayerNotices().empty());
}

TEST_F(BwProfileStoreTest, NoticeCallsBestScoresScoresAndEverythingElseTheProfile)
{
    EXPECT_STREQ(*FBwProfileStore::DescribeSlot("BwBestScores"), "scores");
    // Neither the letter case nor an added ending keeps a best scores slot from being recognised.
    EXPECT_STREQ(*FBwProfileStore::DescribeSlot("bwbestscores_Test"), "scores");
    EXPECT_STREQ(*FBwProfileStore::DescribeSlot("BwScoreLedger"), "profile (skill tree and lifetime score)");

    ASSERT_TRUE(SaveValue("BwBestScores_X", 1));
    WriteBytes(SaveGamesFile("BwBestScores_X.sav"), {});
    // A single save is enough here: its backup has the same bytes, so the emptied slot recovers to
    // 1.
    EXPECT_EQ(LoadValue("BwBestScores_X"), 1);
    const TArray<FText> Notices = BwTakeMenuNotices();
    ASSERT_EQ(Notices.size(), 1u);
    EXPECT_TRUE(Notices[0].ToString().StartsWith("Your saved scores couldn't be read, so its last good copy"));
}

TEST_F(BwProfileStoreTest, ASetAsideNameTakenLeavesTheFileWhereItWas)
{
    ASSERT_TRUE(SaveValue("Twice", 1));
    WriteBytes(SaveGamesFile("Twice.sav"), {});
    // The names a set-aside file would take this second and the next are both taken already.
    const FDateTime Now = FDateTime::UtcNow();
    // The set-aside name carries the time to the second, and the load may run just after the
    // second changes. Taking both names keeps the test from depending on when it starts.
    for (const FDateTime When : {Now, Now + FTimespan::FromSeconds(1)})
    {
        WriteBytes(SaveGamesFile(FString::Printf("Twice.unreadable-%s.sav", *When.ToString("%Y%m%d-%H%M%S"))),
                   {'o', 'l', 'd'});
    }
    // Having no free name for the unreadable file doesn't stop the recovery: the backup is still
    // loaded.
    EXPECT_EQ(LoadValue("Twice"), 1);
    const TArray<FText> Notices = BwTakeMenuNotices();
    ASSERT_EQ(Notices.size(), 1u);
    EXPECT_TRUE(Notices[0].ToString().EndsWith("(the unreadable file is left where it was)."));
    ExpectWholeSlot("Twice", 1);
}

TEST_F(BwProfileStoreTest, FailedWritesLeaveThePreviousSlot)
{
    ASSERT_TRUE(SaveValue("Blocked", 1));
    const TArray<uint8> Before = ReadBytes(SaveGamesFile("Blocked.sav"));
    // A folder where the temporary file goes: the new bytes can't be written.
    ASSERT_TRUE(IFileManager::Get().MakeDirectory(SaveGamesFile("Blocked.sav.tmp/inside"), true));
    {
        // The inner scope ends this capture before the second half of the test starts its own.
        FLogCapture Log;
        EXPECT_FALSE(SaveValue("Blocked", 2));
        EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "Couldn't write "), 1);
    }
    // New bytes go to the temporary file first, so a failure there happens before the slot is
    // touched. The old file still agrees with its sidecar and loads.
    EXPECT_EQ(ReadBytes(SaveGamesFile("Blocked.sav")), Before);
    EXPECT_EQ(LoadValue("Blocked"), 1);

    // A folder where the slot goes: the new file can't be moved into place and stays as the temporary one.
    ASSERT_TRUE(IFileManager::Get().MakeDirectory(SaveGamesFile("Stuck.sav/inside"), true));
    FLogCapture Log;
    // The folder inside Stuck.sav keeps that folder from being empty, so a file can't simply
    // replace it.
    EXPECT_FALSE(SaveValue("Stuck", 3));
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "Couldn't move the new Stuck into place (it stays as "), 1);
    EXPECT_TRUE(IFileManager::Get().FileExists(SaveGamesFile("Stuck.sav.tmp")));
    // The sidecar is written only after the move succeeds; written earlier, it would describe a
    // file that never reached the slot.
    EXPECT_FALSE(IFileManager::Get().FileExists(SaveGamesFile("Stuck.sav.sum")));
}

TEST_F(BwProfileStoreTest, SlotNamesFollowTheProfileSlotSwitch)
{
    struct FCase
    {
        const char* Switches;
        const char* Profile;
        const char* Ledger;
        const char* BestScores;
        const char* CrewBook;
    };
    // The switch's value replaces the player profile's name entirely but is added to the other
    // names after an underscore. With Test, BwScoreLedger becomes BwScoreLedger_Test. A switch
    // with no value counts as no switch, and quotes let a value contain a space.
    const FCase Cases[] = {
        {"", "BwPlayerProfile", "BwScoreLedger", "BwBestScores", "BwCrewBook"},
        {"-BwProfileSlot=Test", "Test", "BwScoreLedger_Test", "BwBestScores_Test", "BwCrewBook_Test"},
        {"-BwProfileSlot=\"Bot Two\" -BwMute", "Bot Two", "BwScoreLedger_Bot Two", "BwBestScores_Bot Two",
         "BwCrewBook_Bot Two"},
        {"-BwProfileSlot=", "BwPlayerProfile", "BwScoreLedger", "BwBestScores", "BwCrewBook"},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Switches);
        // Sets the whole command line anew, so switches from one case don't carry over to the
        // next.
        UseSwitches(Case.Switches);
        EXPECT_STREQ(*BwPlayerProfileSlotName(), Case.Profile);
        EXPECT_STREQ(*BwScoreLedgerSlotName(), Case.Ledger);
        EXPECT_STREQ(*BwBestScoresSlotName(), Case.BestScores);
        EXPECT_STREQ(*BwSlotNameWithProfileSwitch("BwCrewBook"), Case.CrewBook);
    }
}

TEST_F(BwProfileStoreTest, SlotNameThatCouldLeaveTheFolderIsRefused)
{
    // Two steps up from Saved/SaveGames is the test's own folder, so an accepted name would end up
    // as Escaped there. The last two checks look in that place.
    UseSwitches("-BwProfileSlot=../../Escaped");
    FLogCapture Log;
    EXPECT_FALSE(FBwProfileStore::Get().Save(MakeSave(1), BwPlayerProfileSlotName()));
    EXPECT_EQ(FBwProfileStore::Get().Load(BwPlayerProfileSlotName(), UBwStoreTestSave::StaticClass()), nullptr);
    // One warning comes from the save and one from the load, so neither refusal is silent.
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "names no save slot"), 2);
    EXPECT_TRUE(FBwProfileStore::SavePath(BwPlayerProfileSlotName()).IsEmpty());
    EXPECT_FALSE(IFileManager::Get().DirectoryExists(Folder / "Escaped"));
    EXPECT_FALSE(IFileManager::Get().FileExists(Folder / "Escaped.sav"));
}

TEST_F(BwProfileStoreTest, NamedCopyIsMadeOnceAndKeptForGood)
{
    // With no slot file there is nothing to copy, and the answer is false.
    EXPECT_FALSE(FBwProfileStore::KeepCopy("Copied", "preSkillTree2")) << "no slot to copy";
    ASSERT_TRUE(SaveValue("Copied", 1));
    EXPECT_TRUE(FBwProfileStore::KeepCopy("Copied", "preSkillTree2"));
    ASSERT_TRUE(SaveValue("Copied", 2));
    // True here means that a copy exists, not that one was made now: the slot already holds 2, but
    // the copy below still holds 1.
    EXPECT_TRUE(FBwProfileStore::KeepCopy("Copied", "preSkillTree2"));
    EXPECT_EQ(ReadBytes(SaveGamesFile("Copied.preSkillTree2.sav")), BytesOf(MakeSave(1)));
    // The copy gets a sidecar of its own, so its bytes can be checked like those of a slot.
    EXPECT_EQ(ReadText(SaveGamesFile("Copied.preSkillTree2.sav.sum")),
              FBwProfileStore::ChecksumText(BytesOf(MakeSave(1))));
}

TEST_F(BwProfileStoreTest, LoadOrNewGivesAFreshObjectForNothingOrAnotherClass)
{
    UBwStoreOtherSave* const Other = NewObject<UBwStoreOtherSave>();
    ASSERT_TRUE(FBwProfileStore::Get().Save(Other, "Mixed"));
    // The slot was saved just once, so its backup is of the other class too and there is nothing
    // to fall back on.
    USaveGame* const Fresh = FBwProfileStore::LoadOrNew("Mixed", UBwStoreTestSave::StaticClass());
    ASSERT_NE(Fresh, nullptr);
    EXPECT_TRUE(Fresh->IsA<UBwStoreTestSave>());
    // Zero is the default of Value, so nothing was carried over from the other save.
    EXPECT_EQ(Cast<UBwStoreTestSave>(Fresh)->Value, 0);
    ASSERT_TRUE(SaveValue("Kept", 8));
    EXPECT_EQ(Cast<UBwStoreTestSave>(FBwProfileStore::LoadOrNew("Kept", UBwStoreTestSave::StaticClass()))->Value, 8);
}

namespace BwProfileStoreTestPrivate
{
// A store that keeps nothing and counts what it is asked.
class FCountingStore : public FBwProfileStore
{
public:
    USaveGame* Load(const FString&, UClass*) override
    {
        ++Loads;
        // Null is what an absent slot gives, so LoadValue turns it into -1.
        return nullptr;
    }
    bool Save(USaveGame*, const FString&) override
    {
        ++Saves;
        // The real store would answer true to this save, so false shows the caller which store it
        // reached.
        return false;
    }
    int32 Loads = 0;
    int32 Saves = 0;
};
} // namespace BwProfileStoreTestPrivate

TEST_F(BwProfileStoreTest, AnOverrideStandsInForTheStoreAndPutsThePreviousBack)
{
    // Only the address is kept, to check afterwards that the very same store is back.
    FBwProfileStore* const Before = &FBwProfileStore::Get();
    {
        const auto Counting = MakeShared<BwProfileStoreTestPrivate::FCountingStore>();
        // The override lasts as long as this object. It is declared after the counting store, so
        // at the end of the block it is destroyed first, while the test still holds that store.
        FBwProfileStoreOverride Override(Counting);
        EXPECT_FALSE(SaveValue("Elsewhere", 1));
        EXPECT_EQ(LoadValue("Elsewhere"), -1);
        EXPECT_EQ(Counting->Saves, 1);
        EXPECT_EQ(Counting->Loads, 1);
    }
    EXPECT_EQ(&FBwProfileStore::Get(), Before);
    EXPECT_FALSE(IFileManager::Get().FileExists(SaveGamesFile("Elsewhere.sav")));
}

namespace BwProfileStoreTestPrivate
{
// Saves whose file steps a worker takes, as in the game.
class BwProfileStoreBackgroundTest : public BwProfileStoreTest
{
protected:
    void SetUp() override
    {
        BwProfileStoreTest::SetUp();
        // The list of lost outputs is shared by the whole process, so a note left by an earlier
        // test would fail the checks here that it is empty.
        ClearLostOutputs();
        // Comes after the base SetUp, which points the saved folder at the test's own, so no
        // background save can be made before that.
        FBwProfileStore::SetWritesInBackground(true);
    }
    void TearDown() override
    {
        // The switch is static and outlives the fixture. It goes off before the base puts the
        // command line back, and tests that expect files right after a save rely on it being off.
        FBwProfileStore::SetWritesInBackground(false);
        ClearLostOutputs();
        BwProfileStoreTest::TearDown();
    }
};
} // namespace BwProfileStoreTestPrivate

using BwProfileStoreTestPrivate::BwProfileStoreBackgroundTest;

TEST_F(BwProfileStoreBackgroundTest, SavesLeftToTheWorkerWriteTheFilesOfSavesMadeAtOnce)
{
    // The same values saved one after another, waited for or not, and into a damaged slot.
    const int32 Values[] = {1, 2, 3};
    // Makes the files to compare with by writing these first saves directly.
    FBwProfileStore::SetWritesInBackground(false);
    for (const int32 Value : Values)
    {
        ASSERT_TRUE(SaveValue("AtOnce", Value));
    }
    FBwProfileStore::SetWritesInBackground(true);
    for (const int32 Value : Values)
    {
        ASSERT_TRUE(SaveValue("Queued", Value));
    }
    EXPECT_EQ(LoadValue("Queued"), 3) << "a load reads the newest save, written or not";
    // ReadBytes goes straight to the disk and knows nothing of waiting saves, so the worker has to
    // be done before the files are compared.
    FBwProfileStore::FinishWrites();
    // The backup is left out because it depends on how fast the worker is: writing 1 and then 3
    // leaves 1 in it, while writing only 3 leaves 3.
    const char* const Endings[] = {".sav", ".sav.sum"};
    for (const char* const Ending : Endings)
    {
        SCOPED_TRACE(Ending);
        EXPECT_EQ(ReadBytes(SaveGamesFile(FString("Queued") + Ending)),
                  ReadBytes(SaveGamesFile(FString("AtOnce") + Ending)));
    }
    // A save overtaken by the next one while it waited was never written, so the backup is the save before the
    // last one written, or, where only the last was, its own first backup.
    EXPECT_TRUE(IsOneOf(ReadBytes(SaveGamesFile("Queued.bak")), {1, 2, 3}));
    EXPECT_STREQ(*SaveGamesNames(), "AtOnce.bak,AtOnce.sav,AtOnce.sav.sum,Queued.bak,Queued.sav,Queued.sav.sum");

    // A slot damaged between writes is not backed up: the backup gets new bytes.
    WriteBytes(SaveGamesFile("Queued.sav"), {'j', 'u', 'n', 'k', '!', '!', '!', '!'});
    ASSERT_TRUE(SaveValue("Queued", 4));
    ASSERT_TRUE(SaveValue("Queued", 5));
    FBwProfileStore::FinishWrites();
    // If both saves were written the backup is 4; if 5 overtook 4 it is 5. The 3 from before the
    // damage must not be there either way.
    EXPECT_TRUE(IsOneOf(ReadBytes(SaveGamesFile("Queued.bak")), {4, 5}));
    EXPECT_EQ(ReadBytes(SaveGamesFile("Queued.sav")), BytesOf(MakeSave(5)));
    EXPECT_TRUE(GetLostOutputs().empty());
}

TEST_F(BwProfileStoreBackgroundTest, SavesMadeFasterThanTheDiskTakesThemEndWithTheNewestWhole)
{
    // The slot as a save made outside the worker left it, or as something else on the disk left it.
    struct FCase
    {
        const char* Name;
        bool bDamaged;
    };
    const FCase Cases[] = {{"Whole", false}, {"Damaged", true}};
    constexpr int32 Saves = 200;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const FString Slot = Case.Name;
        // Value 0 is written directly, so the file is on the disk before it is damaged or the
        // worker starts.
        FBwProfileStore::SetWritesInBackground(false);
        ASSERT_TRUE(SaveValue(Slot, 0));
        FBwProfileStore::SetWritesInBackground(true);
        if (Case.bDamaged)
        {
            WriteBytes(FBwProfileStore::SavePath(Slot), {'j', 'u', 'n', 'k', '!', '!', '!', '!'});
        }
        for (int32 Value = 1; Value <= Saves; ++Value)
        {
            ASSERT_TRUE(SaveValue(Slot, Value));
        }
        FBwProfileStore::FinishWrites();
        const TArray<uint8> SlotBytes = ReadBytes(FBwProfileStore::SavePath(Slot));
        EXPECT_EQ(SlotBytes, BytesOf(MakeSave(Saves)));
        EXPECT_EQ(ReadText(FBwProfileStore::ChecksumPath(Slot)), FBwProfileStore::ChecksumText(SlotBytes));
        // Never the damaged file; the whole one before the saves, or one of them.
        const TArray<uint8> Backup = ReadBytes(FBwProfileStore::BackupPath(Slot));
        bool bBackupIsASave = false;
        // A whole slot may still have 0 as its backup. A damaged one starts at 1, because its
        // first write has to replace the old backup of 0 with new bytes.
        for (int32 Value = Case.bDamaged ? 1 : 0; Value <= Saves && !bBackupIsASave; ++Value)
        {
            bBackupIsASave = Backup == BytesOf(MakeSave(Value));
        }
        EXPECT_TRUE(bBackupIsASave);
        if (!Case.bDamaged)
        {
            // The first write over the good file backs up 0, and later ones back up an earlier
            // value. Over a damaged file the worker may write only 200, which then fills both slot
            // and backup, so that case is not checked.
            EXPECT_NE(Backup, SlotBytes) << "a good file before the saves leaves a backup older than the newest";
        }
    }
    EXPECT_STREQ(*SaveGamesNames(), "Damaged.bak,Damaged.sav,Damaged.sav.sum,Whole.bak,Whole.sav,Whole.sav.sum");
    EXPECT_TRUE(GetLostOutputs().empty());
}

TEST_F(BwProfileStoreBackgroundTest, ASaveOfTheBytesTheFileHoldsWritesNothingUnlessTheFileChanged)
{
    // Saved 1 then 2, then 2 again over the file as the worker left it, or over one changed on the disk since.
    struct FCase
    {
        const char* Name;
        bool bFileChanged;
        // Untouched, the backup stays 1, and a needless write of 2 over 2 would show by turning it
        // into 2. Changed, the 9 found on the disk is backed up before 2 replaces it.
        int32 ExpectedBackup;
    };
    const FCase Cases[] = {{"Untouched", false, 1}, {"Changed", true, 9}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const FString Slot = Case.Name;
        for (const int32 Value : {1, 2})
        {
            ASSERT_TRUE(SaveValue(Slot, Value));
            // Waiting after each save keeps 2 from overtaking 1, so the backup is certain to be 1
            // when the third save is made.
            FBwProfileStore::FinishWrites();
        }
        if (Case.bFileChanged)
        {
            // Another whole save of the slot, as another copy of the game would leave it.
            WriteBytes(FBwProfileStore::SavePath(Slot), BytesOf(MakeSave(9)));
            // The sidecar is written after its file and matches it, so the 9 reads as a whole save
            // and not as damage.
            ASSERT_TRUE(FFileHelper::SaveStringToFile(FBwProfileStore::ChecksumText(BytesOf(MakeSave(9))),
                                                      FBwProfileStore::ChecksumPath(Slot)));
        }
        ASSERT_TRUE(SaveValue(Slot, 2));
        FBwProfileStore::FinishWrites();
        const TArray<uint8> SlotBytes = ReadBytes(FBwProfileStore::SavePath(Slot));
        EXPECT_EQ(SlotBytes, BytesOf(MakeSave(2)));
        EXPECT_EQ(ReadText(FBwProfileStore::ChecksumPath(Slot)), FBwProfileStore::ChecksumText(SlotBytes));
        // Untouched, nothing is written and the backup stays the save before; the changed file, read back whole
        // when the save was made, is written over and backed up first.
        EXPECT_EQ(ReadBytes(FBwProfileStore::BackupPath(Slot)), BytesOf(MakeSave(Case.ExpectedBackup)));
    }
    EXPECT_TRUE(GetLostOutputs().empty());
}

TEST_F(BwProfileStoreBackgroundTest, AWriteThatFailsOnTheWorkerIsLoggedAndNotedUntilALaterOneSucceeds)
{
    ASSERT_TRUE(SaveValue("Blocked", 1));
    FBwProfileStore::FinishWrites();
    const TArray<uint8> Before = ReadBytes(SaveGamesFile("Blocked.sav"));
    const FString TempInTheWay = SaveGamesFile("Blocked.sav.tmp/inside");
    // A folder in place of the temporary file makes the worker's writes fail until it is deleted
    // further down.
    ASSERT_TRUE(IFileManager::Get().MakeDirectory(TempInTheWay, true));
    {
        FLogCapture Log;
        EXPECT_TRUE(SaveValue("Blocked", 2)) << "handed over before it is written";
        FBwProfileStore::FinishWrites();
        EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "Couldn't write "), 1);
    }
    EXPECT_EQ(ReadBytes(SaveGamesFile("Blocked.sav")), Before);
    // The caller was told true, so this note is what remains of the failure once the log line has
    // gone by.
    EXPECT_EQ(GetLostOutputs().size(), 1u);

    // A caller that acts on the answer hears of the failure, and later saves still go to the worker.
    {
        FLogCapture Log;
        // Waits for the worker's result, so unlike the plain save it can answer false.
        EXPECT_FALSE(FBwProfileStore::SaveAndWait(MakeSave(2), "Blocked"));
        EXPECT_TRUE(SaveValue("Blocked", 2)) << "handed over again";
        FBwProfileStore::FinishWrites();
        // One warning is from the save that was waited for and one from the save after it. The
        // wait keeps the second from overtaking the first, so both are really tried.
        EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "Couldn't write "), 2);
    }

    ASSERT_TRUE(IFileManager::Get().DeleteDirectory(SaveGamesFile("Blocked.sav.tmp"), false, true));
    ASSERT_TRUE(SaveValue("Blocked", 3));
    FBwProfileStore::FinishWrites();
    EXPECT_EQ(LoadValue("Blocked"), 3);
    // The backup is 1, since the failed saves of 2 never reached the slot and 3 replaced the 1
    // directly.
    EXPECT_EQ(ReadBytes(SaveGamesFile("Blocked.bak")), Before);
    // The write that succeeded took the slot's note off the list again.
    EXPECT_TRUE(GetLostOutputs().empty());
}
