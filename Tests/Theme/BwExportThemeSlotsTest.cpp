/*
 * Checks the text made from theme slots, as Markdown and as JSON, and the export that puts both on
 * disk. The two writer tests feed in hand-made slots and spell out what must come back. The export
 * tests work on a rules object and a folder of their own, and take the expected text and slot
 * count from the same registry and writers, so a tower added to the rules moves both sides of the
 * comparison. In check-only mode the export compares the document and reports; otherwise it writes
 * the JSON and, when it differs, the document.
 */
#include "Theme/BwExportThemeSlots.h"

#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "TestFolder.h"
#include "Theme/BwThemeSlotRegistry.h"
#include "Time/DateTime.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"
#include "Json/JsonReader.h"
#include "Json/JsonSerializer.h"
#include "Json/JsonValue.h"

#include <gtest/gtest.h>

namespace BwExportThemeSlotsTestPrivate
{
// Most fields follow from the id, so the lines of two slots can't be mistaken for each other: "A"
// gives the name "A name", the file Icons/A.png and the target Icons[A]. An empty UsedFrom is what
// the document shows as "In the game: now".
FBwThemeSlot MakeSlot(const char* const Id, const char* const Category, const char* const UsedFrom = "",
                      const bool bOptional = false)
{
    FBwThemeSlot Slot;
    Slot.Id = Id;
    Slot.Kind = EBwThemeSlotKind::Icon;
    Slot.Category = Category;
    Slot.Name = FString(Id) + " name";
    Slot.Purpose = "Where it shows.";
    Slot.File = "Icons/" + FString(Id) + ".png";
    Slot.Format = "PNG, 256 x 256";
    Slot.Prompt = "A {theme} icon";
    Slot.Generator = "Image generator";
    Slot.UsedFrom = UsedFrom;
    Slot.Optional = bOptional;
    Slot.Target = "Icons[" + FString(Id) + "]";
    return Slot;
}

// Lets a test compare the slot sections without repeating the preamble. The cut comes right after
// the first match of the closing sentence; when that sentence isn't there the result is empty, so
// a reworded preamble fails the comparison until the sentence here is changed too.
FString Body(const FString& Markdown)
{
    // What follows the fixed preamble, which ends with its last sentence.
    const FString End = "count it missing nor make it.\n";
    const int32 At = Markdown.Find(End, ESearchCase::CaseSensitive);
    return At < 0 ? FString() : Markdown.RightChop(At + End.Len());
}

// The load's result isn't looked at, so a file that can't be read shows up only as a text that
// differs in the caller's comparison.
FString ReadFile(const FString& Path)
{
    FString Text;
    FFileHelper::LoadFileToString(Text, Path);
    return Text;
}

class BwExportThemeSlotsTest : public ::testing::Test
{
protected:
    // The tower is created inside the rules object and added to its list, so the next registry
    // built from these rules differs from the one before. A test uses this to make an existing
    // document out of date.
    void AddTower(const char* const Name)
    {
        UBwTowerDefinition* const Tower = NewObject<UBwTowerDefinition>(Rules.Get());
        Tower->Spec.DisplayName = FText::FromString(Name);
        Tower->Spec.Look = EBwTowerRole::Splash;
        Tower->Spec.Delivery = EBwDelivery::Projectile;
        Rules->Towers.push_back(Tower);
    }
    FBwThemeSlotsExport Export(const bool bCheckOnly) const
    {
        return BwExportThemeSlots(*Rules, JsonPath, MarkdownPath, bCheckOnly);
    }
    // Counted afresh from the registry, so the expected reports follow the rules as they stand at
    // the call, towers added by the test included.
    int32 Count() const { return static_cast<int32>(BwBuildThemeSlotRegistry(*Rules).size()); }

    TStrongObjectPtr<UBwGameRules> Rules{NewObject<UBwGameRules>()};
    FTestFolder Folder{"ThemeSlots"};
    // Both paths are built from Folder, which must stay declared above them because members are
    // initialised in the order of their declaration.
    const FString JsonPath = Folder / "Saved/ThemeSlots/theme_slots.json";
    const FString MarkdownPath = Folder / "docs/THEME_ASSETS.md";
};
} // namespace BwExportThemeSlotsTestPrivate

using namespace BwExportThemeSlotsTestPrivate;

// C comes third and spells its category "towers", yet it lands under the first heading: categories
// are matched without regard to case, keep the spelling first met and stand in the order first
// met. So Towers, with A and C, comes before Combat, although B was given before C.
TEST(BwThemeAssetsMarkdown, EachSlotGetsItsFiveLinesUnderItsCategoryInTheOrderFirstMet)
{
    const TArray<FBwThemeSlot> Slots = {MakeSlot("A", "Towers"), MakeSlot("B", "Combat"),
                                        MakeSlot("C", "towers", "boss phases (fun audit #16)", true)};
    const FString Markdown = BwWriteThemeAssetsMarkdown(Slots);
    EXPECT_TRUE(Markdown.StartsWith("# Theme assets\n\n<!-- Written by `Brambleward -run=BwExportThemeSlots`",
                                    ESearchCase::CaseSensitive));
    EXPECT_FALSE(Markdown.Contains("UnrealEditor"));
    // The writer itself ends lines with a bare line feed. Windows line ends enter only through the
    // export, when the file on disk already has them.
    EXPECT_FALSE(Markdown.Contains("\r"));
    const FString Expected = "\n## Towers (2)\n"
                             "\n**A name** (Icon): Where it shows.\n\n"
                             "- File: `Icons/A.png`\n"
                             "- Format: PNG, 256 x 256\n"
                             "- Image generator: A {theme} icon\n"
                             "- In the game: now\n"
                             "\n**C name** (Icon): Where it shows.\n\n"
                             "- File: `Icons/C.png`\n"
                             "- Format: PNG, 256 x 256\n"
                             "- Image generator: A {theme} icon\n"
                             "- In the game: from boss phases (fun audit #16) (optional)\n"
                             "\n## Combat (1)\n"
                             "\n**B name** (Icon): Where it shows.\n\n"
                             "- File: `Icons/B.png`\n"
                             "- Format: PNG, 256 x 256\n"
                             "- Image generator: A {theme} icon\n"
                             "- In the game: now\n"
                             "\n3 slots.\n";
    EXPECT_STREQ(*Body(Markdown), *Expected);
}

TEST(BwThemeSlotsJson, OneObjectPerSlotWithItsMembersInOrderAndAnUnknownKindAsSound)
{
    FBwThemeSlot Odd = MakeSlot("Odd", "Game", "later", true);
    // A value that none of the named kinds has, to reach the writer's fallback.
    Odd.Kind = static_cast<EBwThemeSlotKind>(9);
    Odd.Loops = true;
    const FString Json = BwWriteThemeSlotsJson({MakeSlot("A", "Towers"), Odd});
    TArray<TSharedPtr<FJsonValue>> Values;
    ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Json), Values));
    ASSERT_EQ(Values.size(), 2u);
    const TSharedPtr<FJsonObject> Second = Values[1]->AsObject();
    ASSERT_TRUE(Second);
    TArray<FString> Members;
    // Names are collected as the object holds them and compared as a sequence, so a member that is
    // moved fails the test as surely as one that is missing.
    for (const auto& [Name, Value] : Second->Values)
    {
        Members.push_back(Name);
    }
    const TArray<FString> Order = {"Id",     "Kind",      "Category", "Name",     "Purpose",  "File",  "Format",
                                   "Prompt", "Generator", "Loops",    "Optional", "UsedFrom", "Target"};
    EXPECT_EQ(Members, Order);
    EXPECT_STREQ(*Second->GetStringField("Kind"), "Sound");
    EXPECT_TRUE(Second->GetBoolField("Loops"));
    EXPECT_TRUE(Second->GetBoolField("Optional"));
    EXPECT_STREQ(*Second->GetStringField("UsedFrom"), "later");
    EXPECT_STREQ(*Values[0]->AsObject()->GetStringField("Kind"), "Icon");
}

TEST_F(BwExportThemeSlotsTest, AMissingDocumentFailsTheCheckWritingNothingAndAnExportMakesIt)
{
    AddTower("Pebbler");
    // Neither file exists yet. The check must fail on the document and must not create either file
    // as a side effect.
    const FBwThemeSlotsExport Check = Export(true);
    EXPECT_FALSE(Check.bSucceeded);
    EXPECT_STREQ(*Check.Report, *(MarkdownPath + " isn't what the slot registry makes: export it again "
                                                 "(-run=BwExportThemeSlots) and commit it."));
    EXPECT_FALSE(IFileManager::Get().FileExists(MarkdownPath));
    EXPECT_FALSE(IFileManager::Get().FileExists(JsonPath));

    // The test makes neither the Saved/ThemeSlots nor the docs folder, so the export has to create
    // them on its way.
    const FBwThemeSlotsExport Written = Export(false);
    EXPECT_TRUE(Written.bSucceeded);
    EXPECT_STREQ(*Written.Report,
                 *FString::Printf("Wrote %d theme slots to %s and %s.", Count(), *JsonPath, *MarkdownPath));
    EXPECT_STREQ(*ReadFile(MarkdownPath), *BwWriteThemeAssetsMarkdown(BwBuildThemeSlotRegistry(*Rules)));
    EXPECT_STREQ(*ReadFile(JsonPath), *BwWriteThemeSlotsJson(BwBuildThemeSlotRegistry(*Rules)));
    const FBwThemeSlotsExport Checked = Export(true);
    EXPECT_TRUE(Checked.bSucceeded);
    EXPECT_STREQ(*Checked.Report, *FString::Printf("%s matches the slot registry (%d slots).", *MarkdownPath, Count()));
}

TEST_F(BwExportThemeSlotsTest, ASecondExportLeavesTheMatchingDocumentAloneAndWritesTheJsonAgain)
{
    ASSERT_TRUE(Export(false).bSucceeded);
    // A time long past: if a file still carries it after the second export, that file wasn't
    // written.
    const FDateTime Old(2020, 1, 1);
    ASSERT_TRUE(IFileManager::Get().SetTimeStamp(MarkdownPath, Old));
    ASSERT_TRUE(IFileManager::Get().SetTimeStamp(JsonPath, Old));
    const FBwThemeSlotsExport Again = Export(false);
    EXPECT_TRUE(Again.bSucceeded);
    EXPECT_STREQ(*Again.Report, *FString::Printf("Wrote %d theme slots to %s; %s already matches them.", Count(),
                                                 *JsonPath, *MarkdownPath));
    // The document's time stays because its text already matches, while the JSON is written
    // without such a test, so its time moves on.
    EXPECT_EQ(IFileManager::Get().GetTimeStamp(MarkdownPath).GetTicks(), Old.GetTicks());
    EXPECT_NE(IFileManager::Get().GetTimeStamp(JsonPath).GetTicks(), Old.GetTicks());
}

TEST_F(BwExportThemeSlotsTest, WindowsLineEndsAndLetterCaseDontFailTheCheckAndAChangeKeepsTheLineEnds)
{
    const FString Markdown = BwWriteThemeAssetsMarkdown(BwBuildThemeSlotRegistry(*Rules));
    // Saved in capitals with \r\n, the text differs from the registry's in nearly each line but
    // not in content. It is made before the tower is added, so it matches the rules at this point.
    ASSERT_TRUE(FFileHelper::SaveStringToFile(Markdown.Replace("\n", "\r\n", ESearchCase::CaseSensitive).ToUpper(),
                                              MarkdownPath));
    EXPECT_TRUE(Export(true).bSucceeded);

    // Now the content differs too, which is what makes the check fail and the export write.
    AddTower("Pebbler");
    EXPECT_FALSE(Export(true).bSucceeded);
    const FBwThemeSlotsExport Written = Export(false);
    EXPECT_TRUE(Written.bSucceeded);
    const FString Now = BwWriteThemeAssetsMarkdown(BwBuildThemeSlotRegistry(*Rules));
    // The new text has the writer's own letter case again; only the line ends are taken over from
    // the file it replaced.
    EXPECT_STREQ(*ReadFile(MarkdownPath), *Now.Replace("\n", "\r\n", ESearchCase::CaseSensitive));
    EXPECT_TRUE(Export(true).bSucceeded);
}

TEST_F(BwExportThemeSlotsTest, AJsonFileThatCantBeWrittenIsTheFailureAndTheDocumentIsLeftAlone)
{
    // A folder where the file should be can't be written over.
    IFileManager::Get().MakeDirectory(JsonPath, true);
    // The JSON comes first, so its failure ends the export before the document is made, and the
    // report names the JSON path alone.
    const FBwThemeSlotsExport Failed = Export(false);
    EXPECT_FALSE(Failed.bSucceeded);
    EXPECT_STREQ(*Failed.Report, *("Couldn't write " + JsonPath + "."));
    EXPECT_FALSE(IFileManager::Get().FileExists(MarkdownPath));
}
