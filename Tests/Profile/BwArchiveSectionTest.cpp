/*
 * Writes two named sections into a byte array and reads them back, whole and damaged, to pin down
 * how BwArchiveSection frames a body. The same call serves both directions: the archive decides
 * whether the body is saved or loaded, so writer and reader pass the same kind of lambda. A reader
 * that meets a mismatch notes its reason in state that outlives the archive, so each test clears
 * that state before it hands a reader to BwArchiveSection.
 */
#include "Profile/BwArchiveSection.h"

#include "Rules/BwBoundedSerialize.h"
#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"

#include <gtest/gtest.h>

namespace BwArchiveSectionTestPrivate
{
// Two sections, "First" with one int32 and "Second" with a string, as a writer lays them out.
TArray<uint8> WriteTwoSections(int32 First, FString Second)
{
    TArray<uint8> Bytes;
    FMemoryWriter Writer(Bytes);
    BwArchiveSection(Writer, "First", [&First](FArchive& Ar) { Ar << First; });
    BwArchiveSection(Writer, "Second", [&Second](FArchive& Ar) { Ar << Second; });
    return Bytes;
}
} // namespace BwArchiveSectionTestPrivate

TEST(BwArchiveSectionTest, SectionIsItsNameItsLengthAndItsBody)
{
    const TArray<uint8> Bytes = BwArchiveSectionTestPrivate::WriteTwoSections(7, "abc");
    // "First" as a string is 4 + 6 bytes, the length 8, the body 4; "Second" 4 + 7, 8, and 4 + 4.
    ASSERT_EQ(Bytes.size(), 18u + 4u + 19u + 8u);
    FMemoryReader Reader(Bytes);
    FString Name;
    int64 Length = 0;
    // The frame is read by hand here, so the layout itself is checked: Length counts the 4 bytes
    // of the body, not the name or the length field.
    Reader << Name << Length;
    EXPECT_STREQ(*Name, "First");
    EXPECT_EQ(Length, 4);

    BwClearSerialRefusal();
    FMemoryReader Again(Bytes);
    int32 First = 0;
    FString Second;
    // The lower-case name still matches the saved "First": section names compare ignoring case.
    BwArchiveSection(Again, "first", [&First](FArchive& Ar) { Ar << First; });
    BwArchiveSection(Again, "Second", [&Second](FArchive& Ar) { Ar << Second; });
    EXPECT_EQ(First, 7);
    EXPECT_STREQ(*Second, "abc");
    EXPECT_TRUE(Again.AtEnd());
    EXPECT_FALSE(BwWasSerialRefused());
}

TEST(BwArchiveSectionTest, AMisreadSectionIsNotedAndTheNextOneStillReads)
{
    struct FCase
    {
        const char* Name;
        const char* Expected;
        // Bytes the reader's body reads: 4 is the saved body.
        int32 BodyBytes;
        const char* Note;
        int32 First;
    };
    const FCase Cases[] = {
        {"another name", "Other", 4, "section \"First\" where \"Other\" was expected", 0},
        {"a body that reads less", "First", 2, "section \"First\" read 2 bytes of the 4 saved", 7},
        {"a body that reads more", "First", 6, "section \"First\" read 6 bytes of the 4 saved", 7},
    };
    const TArray<uint8> Bytes = BwArchiveSectionTestPrivate::WriteTwoSections(7, "abc");
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        BwClearSerialRefusal();
        FMemoryReader Reader(Bytes);
        int32 First = 0;
        BwArchiveSection(Reader, Case.Expected,
                         [&](FArchive& Ar)
                         {
                             uint8 Byte[6] = {};
                             // A body of 6 bytes runs 2 bytes into the next section. The saved
                             // length, not the body, decides where "Second" starts. A case with
                             // more than 6 bytes would need a larger Byte.
                             Ar.Serialize(Byte, Case.BodyBytes);
                             // The int32 7 is stored low byte first, so its first byte alone gives
                             // 7 even when 2 bytes are read. A First of 0 shows that the body
                             // never ran.
                             First = Byte[0];
                         });
        FString Second;
        BwArchiveSection(Reader, "Second", [&Second](FArchive& Ar) { Ar << Second; });
        EXPECT_EQ(First, Case.First);
        EXPECT_STREQ(*Second, "abc");
        EXPECT_TRUE(BwWasSerialRefused());
        EXPECT_STREQ(*BwGetSerialRefusalReason(), Case.Note);
    }
    BwClearSerialRefusal();
}

TEST(BwArchiveSectionTest, ALengthPastTheEndIsRefusedWithoutRunningTheBody)
{
    TArray<uint8> Bytes = BwArchiveSectionTestPrivate::WriteTwoSections(7, "abc");
    // The first section's length, just after its name, claims two gigabytes.
    Bytes[13] = 0x80;
    BwClearSerialRefusal();
    FMemoryReader Reader(Bytes);
    bool bRan = false;
    BwArchiveSection(Reader, "First", [&bRan](FArchive&) { bRan = true; });
    EXPECT_FALSE(bRan);
    EXPECT_TRUE(Reader.IsError());
    // The length field starts at byte 10, after the 4 + 6 bytes of the name, so byte 13 is its
    // fourth: 0x80 there adds 2147483648 to the saved 4.
    EXPECT_STREQ(*BwGetSerialRefusalReason(), "section \"First\" claims 2147483652 bytes, more than are left");
    BwClearSerialRefusal();
}
