/*
 * Tests the ini parser and writer on text alone, without files. Combine lays one text over what
 * the object already holds, so a lower text followed by an upper one shows how plain lines and the
 * + - . ! operations act on earlier values. ToText goes the other way, and its text, combined over
 * a lower layer, has to give back the same values. Section and key names ignore case; values
 * don't.
 */
#include "Config/ConfigFile.h"

#include <gtest/gtest.h>

namespace BwConfigFileTestPrivate
{
// Joins a key's values with | in their order. A missing section or key gives a marker text
// instead, which keeps it apart from a key with one empty value.
FString ValuesOf(const FConfigFile& File, const FString& Section, const FString& Key)
{
    const FConfigSection* const Found = File.FindSection(Section);
    const TArray<FString>* const Values = Found ? Found->Find(Key) : nullptr;
    return Values ? FString::Join(*Values, "|") : FString("<missing>");
}
} // namespace BwConfigFileTestPrivate

TEST(ConfigFileTest, LaysTextsOverEachOtherWithTheIniOperations)
{
    struct FCase
    {
        const char* Name;
        const char* Upper;
        const char* Expected;
    };
    // Each case starts from the values a and b, so a result of a|b means the upper text changed
    // nothing.
    const char* const Lower = "[S]\nKey=a\n+Key=b\n";
    const FCase Cases[] = {
        {"a plain line replaces the lower values", "[S]\nKey=z\n", "z"},
        {"more plain lines make an array", "[S]\nKey=y\nKey=z\n", "y|z"},
        {"+ adds a new value", "[S]\n+Key=c\n", "a|b|c"},
        {"+ skips a value already there", "[S]\n+Key=a\n", "a|b"},
        {"+ compares values exactly", "[S]\n+Key=A\n", "a|b|A"},
        {". adds duplicates too", "[S]\n.Key=a\n", "a|b|a"},
        {"- removes a value", "[S]\n-Key=a\n", "b"},
        {"- of every value removes the key", "[S]\n-Key=a\n-Key=b\n", "<missing>"},
        {"! clears the key", "[S]\n!Key=ClearArray\n", "<missing>"},
        {"! then + starts afresh", "[S]\n!Key=ClearArray\n+Key=n\n", "n"},
        {"keys ignore case", "[s]\nkey=q\n", "q"},
        {"other sections don't touch it", "[T]\nKey=z\n", "a|b"},
    };
    for (const FCase& Case : Cases)
    {
        FConfigFile File;
        File.Combine(Lower);
        File.Combine(Case.Upper);
        EXPECT_STREQ(*BwConfigFileTestPrivate::ValuesOf(File, "S", "Key"), Case.Expected) << Case.Name;
    }
}

TEST(ConfigFileTest, ReadsSectionNamesValuesAndCommentsAsTheEngineWritesThem)
{
    FConfigFile File;
    TArray<FConfigFile::FKeyRef> Touched;
    // Spaces around the name and value are dropped unless quotes keep them, and a ; after the
    // start of a line belongs to the value. A quote that never closes is taken literally.
    File.Combine("; a comment\r\n"
                 "[/Script/BwCore.BwMenuPlayerController]\r\n"
                 "HostMap=/Game/Maps/Meadow.Meadow\r\n"
                 "[BwCore.Settings]\n"
                 "  MasterVolume = 0.5  \n"
                 "# another comment\n"
                 "Quoted=\"  padded \\\"and\\\" escaped\\n\"\n"
                 "Servers=http://a;http://b ; not a comment\n"
                 "Empty=\n"
                 "Unclosed=\"half\n",
                 &Touched);
    using BwConfigFileTestPrivate::ValuesOf;
    EXPECT_STREQ(*ValuesOf(File, "/Script/BwCore.BwMenuPlayerController", "HostMap"), "/Game/Maps/Meadow.Meadow");
    EXPECT_STREQ(*ValuesOf(File, "BwCore.Settings", "MasterVolume"), "0.5");
    EXPECT_STREQ(*ValuesOf(File, "BwCore.Settings", "Quoted"), "  padded \"and\" escaped\n");
    EXPECT_STREQ(*ValuesOf(File, "BwCore.Settings", "Servers"), "http://a;http://b ; not a comment");
    EXPECT_STREQ(*ValuesOf(File, "BwCore.Settings", "Empty"), "");
    EXPECT_STREQ(*ValuesOf(File, "BwCore.Settings", "Unclosed"), "\"half");
    // One per key line: HostMap, MasterVolume, Quoted, Servers, Empty and Unclosed; comments and
    // headers add none.
    EXPECT_EQ(Touched.size(), 6u);
}

TEST(ConfigFileTest, SkipsMalformedLines)
{
    FConfigFile File;
    // A broken or empty header ends the current section, so Lost and AlsoLost are dropped instead
    // of landing in Good. The second Good header continues the first, which ends up with Kept and
    // Later.
    File.Combine("Orphan=before any section\n"
                 "[Good]\n"
                 "no equals sign here\n"
                 "=no key\n"
                 "+=no key either\n"
                 "Kept=1\n"
                 "[Broken\n"
                 "Lost=2\n"
                 "[]\n"
                 "AlsoLost=3\n"
                 "[Good]\n"
                 "Later=4\n");
    using BwConfigFileTestPrivate::ValuesOf;
    ASSERT_EQ(File.GetSections().size(), 1u);
    EXPECT_STREQ(*ValuesOf(File, "Good", "Kept"), "1");
    EXPECT_STREQ(*ValuesOf(File, "Good", "Later"), "4");
    EXPECT_EQ(File.FindSection("Good")->GetEntries().size(), 2u);
}

TEST(ConfigFileTest, KeysThatWouldReadBackAsSomethingElseAreRefused)
{
    // Once written as "[K]=v", the key would come back as a section header taking Other=1 with it.
    FConfigFile File;
    File.Combine("[S]\n+[K]=v\nOther=1\n");
    using BwConfigFileTestPrivate::ValuesOf;
    ASSERT_EQ(File.GetSections().size(), 1u);
    EXPECT_STREQ(*ValuesOf(File, "S", "[K]"), "<missing>");
    EXPECT_STREQ(*ValuesOf(File, "S", "Other"), "1");
    EXPECT_STREQ(*File.ToText(), "[S]\nOther=1\n");

    // The first character is taken as the operation, so +;K=v leaves ;K as the name, which as a
    // plain line would read back as a comment.
    for (const char* const Line : {"+;K=v", "+#K=v", "++K=v", "-.K=v", "!!K=v", ".[K]=v"})
    {
        FConfigFile Refused;
        Refused.Combine(FString("[S]\n") + Line + "\n");
        EXPECT_TRUE(Refused.FindSection("S")->GetEntries().empty()) << Line;
    }
    // A leading mark would be taken as a comment, header or operation, = would end the name early,
    // outer white space would be trimmed and a line break would split it. Brackets, ; and + do no
    // harm further in, as in K[0] or a+b below.
    for (const char* const Key : {"[K]", ";K", "#K", "+K", "-K", ".K", "!K", "a=b", " K", "K\f", "a\nb", ""})
    {
        EXPECT_FALSE(FConfigFile::IsValidKeyName(Key)) << Key;
    }
    for (const char* const Key : {"K", "K[0]", "K]", "a;b", "a+b", "\"K\""})
    {
        EXPECT_TRUE(FConfigFile::IsValidKeyName(Key)) << Key;
    }
}

TEST(ConfigFileTest, WrittenTextReadsBackTheSameValues)
{
    const char* const Values[] = {
        "plain",      "",         " leading",    "trailing\t", "\"starts quoted", "two\nlines", "back\\slash",
        "semi;colon", "=equals=", "form feed\f", "\vtab"};
    FConfigFile File;
    FConfigSection& Section = File.FindOrAddSection("Round.Trip");
    for (int32 Index = 0; Index < static_cast<int32>(std::size(Values)); ++Index)
    {
        Section.FindOrAdd(FString::Printf("Key%d", static_cast<int>(Index))).push_back(Values[Index]);
    }
    Section.FindOrAdd("List") = {"x", "y"};
    // A key without values has to be written as a line that clears it; if it were left out, the
    // lower Removed=old would show through.
    Section.FindOrAdd("Removed");

    FConfigFile Lower;
    Lower.Combine("[Round.Trip]\nList=old\nRemoved=old\n");
    Lower.Combine(File.ToText());
    using BwConfigFileTestPrivate::ValuesOf;
    for (int32 Index = 0; Index < static_cast<int32>(std::size(Values)); ++Index)
    {
        EXPECT_STREQ(*ValuesOf(Lower, "Round.Trip", FString::Printf("Key%d", static_cast<int>(Index))), Values[Index]);
    }
    EXPECT_STREQ(*ValuesOf(Lower, "Round.Trip", "List"), "x|y");
    EXPECT_STREQ(*ValuesOf(Lower, "Round.Trip", "Removed"), "<missing>");
    // Quotes appear only where needed: the plain and the empty value go without, the leading space
    // can't.
    EXPECT_TRUE(File.ToText().StartsWith("[Round.Trip]\nKey0=plain\nKey1=\nKey2=\" leading\"\n"));
}

TEST(ConfigFileTest, HugeFilesStayFastAndArraysAreBounded)
{
    FString Text = "[S]\n";
    for (int32 Index = 0; Index < 100000; ++Index)
    {
        Text += FString::Printf("+Key=v%d\nOther%d=x\n", static_cast<int>(Index), static_cast<int>(Index));
    }
    for (int32 Index = 0; Index < 20000; ++Index)
    {
        Text += FString::Printf("[Section%d]\nKey=%d\n", static_cast<int>(Index), static_cast<int>(Index));
    }
    FConfigFile File;
    File.Combine(Text);
    const TArray<FString>* const Values = File.FindSection("S")->Find("Key");
    ASSERT_NE(Values, nullptr);
    // Each of the 100000 + lines brings a different value, so without the limit the list would
    // hold them all.
    EXPECT_EQ(Values->size(), static_cast<size_t>(FConfigFile::MaxValuesPerKey));
    // Other0 to Other99999, plus Key itself.
    EXPECT_EQ(File.FindSection("S")->GetEntries().size(), 100001u);
    EXPECT_EQ(File.GetSections().size(), 20001u);
    EXPECT_STREQ(*BwConfigFileTestPrivate::ValuesOf(File, "section19999", "key"), "19999");
}
