/*
 * Checks how UEnum converts between an entry's index, value and name, and how enums themselves are
 * found. Most tests use EBwTestTrait, a scoped enum with a gap in its values and a hidden entry;
 * EBwTestPlain covers the unscoped form. A lookup that fails gives INDEX_NONE, an empty text, a
 * None name or null, depending on what it returns.
 */
#include "UObject/Enum.h"
#include "Fixtures/BwTestTypes.h"

#include <gtest/gtest.h>

namespace BwEnumTest
{
// What the lookups must give for one entry. Index is the place in declaration order and differs
// from Value once there is a gap: Chain has index 2 and value 5.
struct FEntryCase
{
    int32 Index;
    const char* FullName;
    const char* ShortName;
    int64 Value;
};
} // namespace BwEnumTest

TEST(EnumTest, EntriesKeepDeclarationOrderAndGainAHiddenMax)
{
    const UEnum* Enum = StaticEnum<EBwTestTrait>();
    ASSERT_NE(Enum, nullptr);
    const BwEnumTest::FEntryCase Cases[] = {
        {0, "EBwTestTrait::None", "None", 0},
        {1, "EBwTestTrait::Splash", "Splash", 1},
        {2, "EBwTestTrait::Chain", "Chain", 5},
        {3, "EBwTestTrait::Secret", "Secret", 6},
        {4, "EBwTestTrait::EBwTestTrait_MAX", "EBwTestTrait_MAX", 7},
    };
    EXPECT_EQ(Enum->NumEnums(), 5);
    for (const BwEnumTest::FEntryCase& Case : Cases)
    {
        SCOPED_TRACE(Case.ShortName);
        EXPECT_EQ(Enum->GetNameByIndex(Case.Index), FName(Case.FullName));
        // Comparing FNames ignores case, so the text is compared as well to fix the spelling.
        EXPECT_STREQ(*Enum->GetNameByIndex(Case.Index).ToString(), Case.FullName);
        EXPECT_STREQ(*Enum->GetNameStringByIndex(Case.Index), Case.ShortName);
        EXPECT_EQ(Enum->GetValueByIndex(Case.Index), Case.Value);
        EXPECT_EQ(Enum->GetIndexByValue(Case.Value), Case.Index);
        EXPECT_STREQ(*Enum->GetNameStringByValue(Case.Value), Case.ShortName);
    }
    EXPECT_EQ(Enum->GetMaxEnumValue(), 7);
    EXPECT_FALSE(Enum->ContainsExistingMax());
    EXPECT_EQ(Enum->GetCppForm(), UEnum::ECppForm::EnumClass);
    EXPECT_STREQ(*Enum->GetUnderlyingTypeName(), "uint8");
}

TEST(EnumTest, NamesReadBackAsValues)
{
    const UEnum* Enum = StaticEnum<EBwTestTrait>();
    // A name is accepted with or without its type in front and in any case. A bare prefix, another
    // enum's prefix and a number written as text are refused.
    const std::pair<const char*, int64> Cases[] = {
        {"Splash", 1},
        {"splash", 1},
        {"EBwTestTrait::Chain", 5},
        {"ebwtesttrait::CHAIN", 5},
        {"EBwTestTrait_MAX", 7},
        {"Secret", 6},
        {"Missing", INDEX_NONE},
        {"", INDEX_NONE},
        {"EBwTestTrait::", INDEX_NONE},
        {"EBwOther::Splash", INDEX_NONE},
        {"1", INDEX_NONE},
    };
    for (const auto& [Name, Value] : Cases)
    {
        SCOPED_TRACE(Name);
        EXPECT_EQ(Enum->GetValueByNameString(Name), Value);
    }
    EXPECT_EQ(Enum->GetValueByName(FName("EBwTestTrait::Splash")), 1);
    EXPECT_EQ(Enum->GetValueByName(FName("Chain")), 5);
    EXPECT_EQ(Enum->GetValueByName(FName()), INDEX_NONE);
}

TEST(EnumTest, NumbersWithoutAnEntryHaveNoName)
{
    const UEnum* Enum = StaticEnum<EBwTestTrait>();
    // 2 lies in the gap between Splash (1) and Chain (5), -1 is below the first value, 8 is just
    // past the MAX entry's 7, and 255 is the largest uint8.
    for (const int64 Value : {int64(2), int64(-1), int64(8), int64(255)})
    {
        EXPECT_EQ(Enum->GetIndexByValue(Value), INDEX_NONE);
        EXPECT_TRUE(Enum->GetNameStringByValue(Value).IsEmpty());
        EXPECT_TRUE(Enum->GetNameByValue(Value).IsNone());
        EXPECT_FALSE(Enum->IsValidEnumValue(Value));
    }
    EXPECT_TRUE(Enum->GetNameStringByIndex(5).IsEmpty());
    EXPECT_EQ(Enum->GetValueByIndex(-1), INDEX_NONE);
}

TEST(EnumTest, DisplayNamesAndHiddenEntries)
{
    const UEnum* Enum = StaticEnum<EBwTestTrait>();
    // Splash has its own display name, Chain falls back to its short name, and 2 has no entry and
    // so no text.
    EXPECT_STREQ(*Enum->GetDisplayNameTextByValue(1).ToString(), "Big Splash");
    EXPECT_STREQ(*Enum->GetDisplayNameTextByValue(5).ToString(), "Chain");
    EXPECT_TRUE(Enum->GetDisplayNameTextByValue(2).IsEmpty());
    EXPECT_STREQ(*Enum->GetMetaData("DisplayName", 1), "Big Splash");
    // By index: Secret at 3 and the added MAX entry at 4 are the hidden ones.
    const bool Hidden[] = {false, false, false, true, true};
    for (int32 Index = 0; Index < Enum->NumEnums(); ++Index)
    {
        EXPECT_EQ(Enum->HasMetaData("Hidden", Index), Hidden[Index]) << Index;
    }
    // Without an index the question is about the enum itself, not an entry.
    EXPECT_TRUE(Enum->HasMetaData("BlueprintType"));
}

TEST(EnumTest, PlainEnumsAreNamedWithoutTheirType)
{
    const UEnum* Enum = StaticEnum<EBwTestPlain>();
    EXPECT_EQ(Enum->GetCppForm(), UEnum::ECppForm::Regular);
    EXPECT_EQ(Enum->NumEnums(), 3);
    EXPECT_STREQ(*Enum->GetNameByIndex(0).ToString(), "PlainFirst");
    // A declared value of -1, read back with its sign.
    EXPECT_EQ(Enum->GetValueByNameString("PlainSecond"), -1);
    EXPECT_STREQ(*Enum->GetNameStringByIndex(2), "EBwTestPlain_MAX");
    EXPECT_EQ(Enum->GetMaxEnumValue(), 0);
}

TEST(EnumTest, FoundByNameWithOrWithoutPrefixAndByPath)
{
    const UEnum* Enum = StaticEnum<EBwTestTrait>();
    EXPECT_STREQ(*Enum->GetName(), "EBwTestTrait");
    EXPECT_STREQ(*Enum->GetPathName(), "/Script/BwTestObject.EBwTestTrait");
    for (const char* Name : {"EBwTestTrait", "BwTestTrait", "ebwtesttrait", "/Script/BwTestObject.EBwTestTrait"})
    {
        EXPECT_EQ(UEnum::FindEnum(Name), Enum) << Name;
    }
    EXPECT_EQ(UEnum::FindEnum("EBwNoSuchEnum"), nullptr);
    // With a path the package has to match too; the right enum name alone isn't enough.
    EXPECT_EQ(UEnum::FindEnum("/Script/Elsewhere.EBwTestTrait"), nullptr);
}
