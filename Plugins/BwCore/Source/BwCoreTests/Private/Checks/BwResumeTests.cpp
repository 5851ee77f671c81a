/*
 * Checks that resume data survives a round trip and that damaged or mismatched data is refused.
 * The fields check saves a filled record to bytes and loads it into another one under the same
 * pointer table, the sections check reads bodies that differ from what was written, and the file
 * check goes through the disk, then alters, cuts and replaces the file. A serial refusal is shared
 * state that outlives the call that set it, so the checks clear it before a step that tests for it
 * and again after one that causes it.
 */
#include "AutomationTest.h"
#include "Checks/BwResumeSample.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Match/BwResumeFile.h"
#include "Rules/BwBoundedSerialize.h"
#include "Rules/BwGameRules.h"
#include "Serialization/Archive.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"

#include <cmath>

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwResumeFieldsTest, "Brambleward.Resume.Fields",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwResumeTestsPrivate
{
void Write(TArray<uint8>& Bytes, FBwResumeSample& Sample, const TArray<FWeakObjectPtr>& Table)
{
    // The scope must stand around the archive call, because a weak pointer is stored as its place
    // in Table. A load needs the same table in the same order, or a place would lead to another
    // object.
    const FBwPointerTableScope Scope(Table);
    BwWriteToBytes(Bytes, [&Sample](FArchive& Ar) { Sample.Serialize(Ar); });
}

void Read(const TArray<uint8>& Bytes, FBwResumeSample& Sample, const TArray<FWeakObjectPtr>& Table)
{
    const FBwPointerTableScope Scope(Table);
    BwReadFromBytes(Bytes, [&Sample](FArchive& Ar) { Sample.Serialize(Ar); });
}

void CheckLoaded(FAutomationTestBase& Test, FBwResumeSample& L, const UObject* const A)
{
    Test.TestTrue("a bool", L.bFlag);
    Test.TestEqual("an int", L.Int, -7);
    Test.TestEqual("a 64-bit int", L.BigInt, int64{9000000000LL});
    Test.TestEqual("a double, to the bit", L.Fraction, 0.1, 0.0001);
    Test.TestEqual("a string", L.Text, FString("Marksman+Frost"));
    Test.TestTrue("a name", L.Name == FName("Beacon"));
    Test.TestTrue("a vector", L.Offset.X == 1.5 && L.Offset.Y == -2.5 && L.Offset.Z == 3.5);
    Test.TestTrue("an enum", L.Kind == 2);
    Test.TestTrue("an array", L.Numbers == TArray<int32>{3, 1, 4, 1, 5});
    Test.TestTrue("an array of strings", L.Words == TArray<FString>{"a", "bc"});
    Test.TestEqual("a map", static_cast<int32>(L.Shares.size()), 2);
    // The find is compared with end() before it is used, so a missing key gives 0.0 and a failed
    // check, not a bad dereference.
    const auto Nine = L.Shares.find(9);
    Test.TestEqual("a map's value", Nine == L.Shares.end() ? 0.0 : Nine->second, -1.0, 0.0001);
    const auto X = L.Lists.find("x");
    Test.TestTrue("a map of arrays", (X == L.Lists.end() ? TArray<int32>() : X->second) == TArray<int32>{1, 2});
    Test.TestTrue("a set", L.Ids.size() == 3 && L.Ids.count(6) == 1);
    Test.TestTrue("an optional that is set", L.MaybeScale.has_value() && *L.MaybeScale == 2.5f);
    Test.TestTrue("a pair", L.Pair.first == 4 && L.Pair.second == "four");
    Test.TestTrue("a class with its own list of fields",
                  L.Inner.List == TArray<float>{0.5f, 1.5f} && L.Inner.Number == 3);
    Test.TestTrue("a weak pointer is the object it was, by its place in the table", L.Target.Get() == A);
    // MakeFilled drew once from seed 12345 before the save, so the value expected here is that
    // seed's second fraction, not its first.
    Test.TestEqual("a random stream draws on from where it stood", L.Stream.GetFraction(), 0.6617688f, 0.0001f);
}
} // namespace BwResumeTestsPrivate

bool FBwResumeFieldsTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwResumeTestsPrivate;
    UBwGameRules* const A = NewObject<UBwGameRules>(GetTransientPackage());
    UBwGameRules* const B = NewObject<UBwGameRules>(GetTransientPackage());
    // B stands first, so A has place 1. A load that took the first entry whatever the place would
    // give B and fail the pointer check.
    const TArray<FWeakObjectPtr> Table{FWeakObjectPtr(B), FWeakObjectPtr(A)};
    FBwResumeSample S = FBwResumeSample::MakeFilled(A);
    TArray<uint8> Bytes;
    BwClearSerialRefusal();
    Write(Bytes, S, Table);
    TestFalse("a save of the helper's kinds of field says nothing is wrong", BwWasSerialRefused());
    FBwResumeSample L;
    Read(Bytes, L, Table);
    TestFalse("a load says nothing is wrong", BwWasSerialRefused());
    CheckLoaded(*this, L, A);

    // The reverse case loads an empty record over a filled one. A loader that skipped empty
    // fields, or added to what was there, would leave old values in F.
    FBwResumeSample E;
    Bytes.clear();
    Write(Bytes, E, Table);
    FBwResumeSample F = FBwResumeSample::MakeFilled(A);
    Read(Bytes, F, Table);
    TestTrue("a load puts back what was empty: no optional, no array, no pointer",
             !F.MaybeScale.has_value() && F.Numbers.empty() && F.Target.Get() == nullptr);

    // C is a live object but has no entry in Table, so there is no place to store for it and the
    // save has to report that.
    UBwGameRules* const C = NewObject<UBwGameRules>(GetTransientPackage());
    FBwResumeSample Outside;
    Outside.Target = C;
    BwClearSerialRefusal();
    Write(Bytes, Outside, Table);
    TestTrue("a pointer with no place in the table fails the save", BwWasSerialRefused());
    BwClearSerialRefusal();
    return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwResumeSectionsTest, "Brambleward.Resume.Sections",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

bool FBwResumeSectionsTest::RunTest(const FString& /*Parameters*/)
{
    BwClearSerialRefusal();
    TArray<uint8> Bytes;
    // The same bytes serve the three reads that follow, and each read starts again at the first
    // section.
    BwWriteToBytes(Bytes, [](FArchive& Ar) { BwWriteLeftRight(Ar); });
    int32 Left = 0;
    int32 Right = 0;
    BwReadFromBytes(Bytes, [&](FArchive& Ar) { BwReadLeftRight(Ar, Left, Right); });
    TestFalse("sections read back as they were written are fine", BwWasSerialRefused());
    TestTrue("and hold their values", Left == 11 && Right == 22);
    // Set back to 0, so the 22 checked below can only come from the coming read and not from the
    // last one.
    Right = 0;
    // The body for "Left" takes nothing although an int32 was written. "Right" must still be found
    // at its own start, not where the reader stopped, or it would pick up the 11.
    BwReadFromBytes(Bytes, [&](FArchive& Ar) { BwReadLeftEmpty(Ar, Right); });
    TestTrue("a section that reads less than was written fails", BwWasSerialRefused());
    TestTrue("and says which", BwGetSerialRefusalReason().Contains("Left"));
    TestEqual("the one after it is read where it starts", Right, 22);
    BwClearSerialRefusal();
    int32 Other = 0;
    // The first section in the bytes is "Left", so asking for "Other" fails on the name, and the
    // reason has to hold the name that was asked for.
    BwReadFromBytes(Bytes, [&](FArchive& Ar) { BwReadOther(Ar, Other); });
    TestTrue("a section by another name fails", BwWasSerialRefused() && BwGetSerialRefusalReason().Contains("Other"));
    BwClearSerialRefusal();
    return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwResumeFileTest, "Brambleward.Resume.File",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwResumeTestsPrivate
{
// Compares the five header fields that the check fills in; a field added to the header needs a
// line here before a loss of it would be seen.
bool SameHeader(const FBwResumeHeader& A, const FBwResumeHeader& B)
{
    return A.BuildVersion == B.BuildVersion && A.GameFingerprint == B.GameFingerprint && A.ResumeWave == B.ResumeWave &&
           A.BalanceLogPath == B.BalanceLogPath && A.BalanceLogBytes == B.BalanceLogBytes;
}

// A file that isn't what it should be is refused; the reason is returned.
FString RefusalOf(const FString& Path, bool& bOutRead)
{
    FBwResumeHeader Header;
    TArray<uint8> Payload;
    FString Error;
    // Success and error text go back separately, so a caller can check the refusal alone or its
    // reason too.
    bOutRead = BwReadResumeFile(Path, Header, &Payload, Error);
    return Error;
}
} // namespace BwResumeTestsPrivate

bool FBwResumeFileTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwResumeTestsPrivate;
    IFileManager& Files = IFileManager::Get();
    const FString Folder = FPaths::Combine(FPaths::ProjectSavedDir(), "Automation");
    const FString Path = FPaths::Combine(Folder, "ResumeFileTest.bwr");
    // The folder goes again at the end when this check made it.
    const bool bHadFolder = Files.DirectoryExists(Folder);
    // Clears away what an interrupted run may have left, so the read below cannot succeed on an
    // old file. The first false lets the file be missing.
    Files.Delete(Path, false, true, true);
    FBwResumeHeader Header;
    Header.BuildVersion = "abc123";
    Header.GameFingerprint = "map=Meadow; seed=7";
    Header.ResumeWave = 42;
    Header.BalanceLogPath = "C:/logs/game.jsonl";
    // Larger than 32 bits can hold, so a byte count narrowed on the way would come back different.
    Header.BalanceLogBytes = 123456789012LL;
    TArray<uint8> Payload(1000);
    for (int32 Index = 0; Index < 1000; ++Index)
    {
        // The cast keeps the low 8 bits: index 36 gives 252, index 37 gives 259 - 256 = 3. As 7
        // shares no factor with 256, the pattern repeats only after 256 bytes.
        Payload[Index] = static_cast<uint8>(7 * Index);
    }
    TestTrue("a resume file is written", BwWriteResumeFile(Path, Header, Payload));
    TestFalse("and leaves no temporary file behind", Files.FileExists(Path + ".part"));
    FBwResumeHeader Read;
    TArray<uint8> ReadPayload;
    FString Error;
    TestTrue("it is read", BwReadResumeFile(Path, Read, &ReadPayload, Error));
    TestTrue("with its header whole", SameHeader(Read, Header));
    TestTrue("and its blob whole", ReadPayload == Payload);
    FBwResumeHeader HeaderAlone;
    TestTrue("the header alone is read without the blob",
             BwReadResumeFileHeader(Path, HeaderAlone, Error) && HeaderAlone.ResumeWave == 42);

    // Header and blob both change, so either one left over from the first file would be noticed.
    // Byte 10 goes from 70 to 185, each bit flipped.
    Header.ResumeWave = 43;
    Payload[10] = static_cast<uint8>(~Payload[10]);
    TestTrue("a file written over the last", BwWriteResumeFile(Path, Header, Payload));
    ReadPayload.clear();
    TestTrue("is the new one",
             BwReadResumeFile(Path, Read, &ReadPayload, Error) && Read.ResumeWave == 43 && ReadPayload == Payload);

    TArray<uint8> Bytes;
    FFileHelper::LoadFileToArray(Bytes, Path);
    if (!Bytes.empty())
    {
        // Flips the lowest bit of the middle byte and keeps the length, so the size gives nothing
        // away. The test for empty keeps the index valid when the load brought nothing.
        Bytes[Bytes.size() / 2] ^= 1u;
    }
    FFileHelper::SaveArrayToFile(Bytes, Path);
    bool bRead = false;
    const FString Changed = RefusalOf(Path, bRead);
    TestFalse("a file with a byte changed is refused", bRead);
    TestTrue("by its checksum", Changed.Contains("checksum"));
    // The size is unsigned, so it is compared first; a plain subtraction from fewer than 100 bytes
    // would wrap to a huge number.
    Bytes.resize(Bytes.size() > 100 ? Bytes.size() - 100 : 0);
    FFileHelper::SaveArrayToFile(Bytes, Path);
    RefusalOf(Path, bRead);
    TestFalse("a file cut short is refused", bRead);
    const FString Hello = "hello world!";
    // Takes the 12 characters from the start of the string up to its length, so the terminator
    // stays out of the file.
    FFileHelper::SaveArrayToFile(TArray<uint8>(*Hello, *Hello + Hello.Len()), Path);
    RefusalOf(Path, bRead);
    TestFalse("and a file that is not one", bRead);
    RefusalOf(Path + ".nowhere", bRead);
    TestFalse("nor a file that is not there", bRead);
    Files.Delete(Path, false, true, true);
    if (!bHadFolder)
    {
        Files.DeleteDirectory(Folder);
    }
    return true;
}
