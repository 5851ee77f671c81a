/*
 * Exercises the path parser, the loose field lookup and the function that writes a JSON value at a
 * dotted path and answers with a change line or an error sentence. The parser and the lookup are
 * called directly with tables of cases. The fixture's tests run whole patches, mostly on a new
 * rules object, through one helper for success and one for refusal. Steps within such a test often
 * build on each other: the old value in an expected change line can be what the step before wrote,
 * so their order matters.
 */
#include "Rules/BwPropertyPath.h"

#include "BwPropertyPathTestTypes.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerStats.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"
#include "UObject/Property.h"
#include "UObject/ScriptStruct.h"
#include "UObject/StrongObjectPtr.h"
#include "Json/JsonObject.h"
#include "Json/JsonValue.h"

#include <gtest/gtest.h>

namespace
{
TSharedPtr<FJsonValue> Number(const double Value)
{
    return MakeShared<FJsonValueNumber>(Value);
}

TSharedPtr<FJsonValue> Text(const FString& Value)
{
    return MakeShared<FJsonValueString>(Value);
}

// The default argument is evaluated at each call, so a bare Object() wraps a new empty object and
// tests never share one.
TSharedPtr<FJsonValue> Object(const TSharedPtr<FJsonObject>& Value = MakeShared<FJsonObject>())
{
    return MakeShared<FJsonValueObject>(Value);
}

// An asset made in memory where the content loader would find it: the package, then the object of the same
// name inside it (kept if an earlier test made it).
template <class T>
T* FindOrMakeAsset(const FString& PackageName, const FString& ObjectName)
{
    // A found asset keeps the field values an earlier test wrote to it, so a caller has to read
    // the old values instead of counting on defaults.
    if (T* const Found = FindObject<T>(nullptr, PackageName + "." + ObjectName))
    {
        return Found;
    }
    return NewObject<T>(CreatePackage(PackageName), FName(*ObjectName));
}

// gtest builds a new fixture for each test, so what one test writes to Rules is gone in the next.
// Assets from FindOrMakeAsset aren't covered by this, as they live outside the fixture.
class BwPropertyPathTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Ten waves with two groups in the first, and one tower slot, for the paths that go through lists.
        Rules->Waves.resize(10);
        // The groups stay at their defaults; the tests rely on both starting with a Count of 5.
        Rules->Waves[0].Groups.resize(2);
        Rules->Towers.resize(1);
    }

    // Applies one change, expecting it to succeed with the change line.
    void ExpectChange(UObject& Target, const FString& Path, const TSharedPtr<FJsonValue>& Value,
                      const FString& ExpectedChange)
    {
        FString Change;
        // Starts with text in it, so that the last check proves a success clears an old error and
        // doesn't just leave the string alone.
        FString Error = "untouched";
        EXPECT_TRUE(BwApplyRulesPatchField(Target, Path, Value, Change, Error)) << *Path << ": " << *Error;
        // Compared as C strings because FString's == ignores case, and the change line has to keep
        // the path's case as it was written.
        EXPECT_STREQ(*Change, *ExpectedChange);
        EXPECT_TRUE(Error.IsEmpty()) << *Error;
    }

    // Applies one change, expecting the sentence and no change to the rules.
    void ExpectRefusal(const FString& Path, const TSharedPtr<FJsonValue>& Value, const FString& ExpectedError)
    {
        // The copy must be taken before the call, since it is what the rules are compared with
        // afterwards. The strong pointer keeps it alive until then.
        const TStrongObjectPtr<UBwGameRules> Before(DuplicateObject(Rules.Get(), nullptr));
        // A refusal has to clear the caller's old change line too, so this one starts with text in
        // it.
        FString Change = "untouched";
        FString Error;
        EXPECT_FALSE(BwApplyRulesPatchField(*Rules, Path, Value, Change, Error)) << *Path;
        EXPECT_STREQ(*Error, *ExpectedError);
        EXPECT_TRUE(Change.IsEmpty()) << *Change;
        // Walking the reflected fields instead of naming them means that a field added to the
        // rules later is compared as well.
        for (const FProperty* const Field : UBwGameRules::StaticClass()->GetProperties())
        {
            EXPECT_TRUE(Field->Identical(Field->ContainerPtrToValuePtr(static_cast<const UObject*>(Before.Get())),
                                         Field->ContainerPtrToValuePtr(static_cast<const UObject*>(Rules.Get()))))
                << *Path << " changed " << *Field->GetName();
        }
    }

    // Held by a strong pointer so that a garbage collection during a test can't free it.
    TStrongObjectPtr<UBwGameRules> Rules{NewObject<UBwGameRules>()};
};

TEST(BwParsePropertyPath, SplitsNamesAndPlaces)
{
    // The parser adds to the list it is given. With "Kept" already there, three parsed parts make
    // four entries, and the new ones start at index 1.
    TArray<FBwPropertyPathSegment> Segments = {{"Kept", {}}};
    FString Error;
    // "000012" has six digits, the most a place may have, and reads as 12, so leading zeros are
    // accepted but count towards the limit.
    ASSERT_TRUE(BwParsePropertyPath("Waves[3][000012].Groups[0].Count", Segments, Error)) << *Error;
    ASSERT_EQ(Segments.size(), 4u);
    EXPECT_STREQ(*Segments[1].Name, "Waves");
    EXPECT_EQ(Segments[1].Places, (TArray<int32>{3, 12}));
    EXPECT_STREQ(*Segments[2].Name, "Groups");
    EXPECT_EQ(Segments[2].Places, (TArray<int32>{0}));
    EXPECT_STREQ(*Segments[3].Name, "Count");
    EXPECT_TRUE(Segments[3].Places.empty());

    // The largest place has six digits; a space is part of a name.
    Segments.clear();
    ASSERT_TRUE(BwParsePropertyPath("My Field[999999]", Segments, Error)) << *Error;
    EXPECT_STREQ(*Segments[0].Name, "My Field");
    EXPECT_EQ(Segments[0].Places, (TArray<int32>{999999}));
}

TEST(BwParsePropertyPath, RefusesWhatIsNoPath)
{
    struct FCase
    {
        const char* Path;
        const char* Error;
    };
    // Two kinds of fault around brackets get different sentences. Closed brackets holding anything
    // but one to six digits are quoted with their brackets, so even "+1" is refused. Where a
    // closed bracket pair should follow but doesn't, the rest of that part is quoted: "Waves[0]
    // [1]" reports " [1]" and "Waves[0" reports "[0".
    const FCase Cases[] = {
        {"", "the path is empty"},
        {"Endless..HealthGrowth", "Endless..HealthGrowth: a part of the path has no name"},
        {".Endless", ".Endless: a part of the path has no name"},
        {"Endless.", "Endless.: a part of the path has no name"},
        {"Waves.[0]", "Waves.[0]: a part of the path has no name"},
        {"Waves[-1]", "Waves[-1]: [-1] isn't a place in a list: a list entry is picked by its number, counting from 0"},
        {"Waves[]", "Waves[]: [] isn't a place in a list: a list entry is picked by its number, counting from 0"},
        {"Waves[1234567]",
         "Waves[1234567]: [1234567] isn't a place in a list: a list entry is picked by its number, counting from 0"},
        {"Waves[a]", "Waves[a]: [a] isn't a place in a list: a list entry is picked by its number, counting from 0"},
        {"Waves[+1]", "Waves[+1]: [+1] isn't a place in a list: a list entry is picked by its number, counting from 0"},
        {"Waves[0]x.Count", "Waves[0]x.Count: \"x\" isn't a place in a list (like [3])"},
        {"Waves[0] [1]", "Waves[0] [1]: \" [1]\" isn't a place in a list (like [3])"},
        {"Waves[0", "Waves[0: \"[0\" isn't a place in a list (like [3])"},
    };
    for (const FCase& Case : Cases)
    {
        TArray<FBwPropertyPathSegment> Segments;
        FString Error;
        EXPECT_FALSE(BwParsePropertyPath(Case.Path, Segments, Error)) << Case.Path;
        EXPECT_STREQ(*Error, Case.Error);
        // Parts that were read before the fault aren't handed out: "Endless..HealthGrowth" begins
        // with a good name, yet the list stays empty.
        EXPECT_TRUE(Segments.empty()) << Case.Path;
    }
}

// Underscores are dropped wherever they stand, so "_Health__Growth_" folds to the same text as
// HealthGrowth. A bool answers both with and without its leading "b", which is why "bauraglobal"
// and "aura_global" reach the same field.
TEST(BwFindFieldByLooseName, FoldsUnderscoresCaseAndABoolsB)
{
    struct FCase
    {
        const UStruct* Owner;
        const char* Written;
        const char* Field;
    };
    const FCase Cases[] = {
        {StaticStruct<FBwEndlessRules>(), "HealthGrowth", "HealthGrowth"},
        {StaticStruct<FBwEndlessRules>(), "health_growth", "HealthGrowth"},
        {StaticStruct<FBwEndlessRules>(), "HEALTHGROWTH", "HealthGrowth"},
        {StaticStruct<FBwEndlessRules>(), "_Health__Growth_", "HealthGrowth"},
        {StaticStruct<FBwTowerStats>(), "AuraGlobal", "bAuraGlobal"},
        {StaticStruct<FBwTowerStats>(), "bauraglobal", "bAuraGlobal"},
        {StaticStruct<FBwTowerStats>(), "aura_global", "bAuraGlobal"},
        // Inherited from the data asset's parents too; the class's own first field.
        {UBwGameRules::StaticClass(), "starting_gold", "StartingGold"},
        {UBwGameRules::StaticClass(), "JoinerSplitsGold", "bJoinerSplitsGold"},
    };
    for (const FCase& Case : Cases)
    {
        FString Error;
        // "P" stands in for the whole path, which the lookup puts in front of its error sentence.
        const FProperty* const Field = BwFindFieldByLooseName(*Case.Owner, {Case.Written, {}}, "P", Error);
        // An ASSERT, because the next line reads through Field and must not run when it is null.
        ASSERT_NE(Field, nullptr) << Case.Written << ": " << *Error;
        EXPECT_STREQ(*Field->GetName(), Case.Field);
    }
}

// A space isn't folded away as an underscore is, so "Starting Gold" misses StartingGold. Two
// matches are refused instead of the first declared one winning: "ARMED" fits bArmed without its
// "b" and Armed in another case, and the sentence names both.
TEST(BwFindFieldByLooseName, RefusesNoMatchAndTwoMatches)
{
    struct FCase
    {
        const UStruct* Owner;
        const char* Written;
        const char* Error;
    };
    const FCase Cases[] = {
        {StaticStruct<FBwTowerStats>(), "Rang", "P: BwTowerStats has no field called \"Rang\""},
        // Only a bool drops its "b": BurnDamagePerSecond is a number.
        {StaticStruct<FBwTowerStats>(), "urnDamagePerSecond",
         "P: BwTowerStats has no field called \"urnDamagePerSecond\""},
        {UBwGameRules::StaticClass(), "Starting Gold", "P: BwGameRules has no field called \"Starting Gold\""},
        {StaticStruct<FBwLooseNameClash>(), "ARMED", "P: \"ARMED\" could be bArmed or Armed in BwLooseNameClash"},
    };
    for (const FCase& Case : Cases)
    {
        FString Error;
        EXPECT_EQ(BwFindFieldByLooseName(*Case.Owner, {Case.Written, {}}, "P", Error), nullptr) << Case.Written;
        EXPECT_STREQ(*Error, Case.Error);
    }
}

TEST_F(BwPropertyPathTest, WritesAFieldInsideAStructure)
{
    // Floats appear with six decimals in the change line; 0.120000 is what a new rules object
    // holds here.
    ExpectChange(*Rules, "Endless.HealthGrowth", Number(1.5), "Endless.HealthGrowth: 0.120000 -> 1.500000");
    // 1.5, like 0.25 further down, has an exact float form, so plain equality holds after the
    // conversion from double.
    EXPECT_EQ(Rules->Endless.HealthGrowth, 1.5f);

    // Loosely written, the same field; the change line shows the path as written.
    ExpectChange(*Rules, "endless.health_growth", Number(2), "endless.health_growth: 1.500000 -> 2.000000");
    ExpectChange(*Rules, "ENDLESS.HEALTHGROWTH", Number(0.25), "ENDLESS.HEALTHGROWTH: 2.000000 -> 0.250000");
    EXPECT_EQ(Rules->Endless.HealthGrowth, 0.25f);
}

TEST_F(BwPropertyPathTest, WalksListPlaces)
{
    ExpectChange(*Rules, "Waves[0].Groups[1].Count", Number(12), "Waves[0].Groups[1].Count: 5 -> 12");
    EXPECT_EQ(Rules->Waves[0].Groups[1].Count, 12);
    // The neighbouring group still has its default, so the write reached one entry and no other
    // group in the list's first wave.
    EXPECT_EQ(Rules->Waves[0].Groups[0].Count, 5);

    ExpectRefusal("Waves[99].Groups[0].Count", Number(1),
                  "Waves[99].Groups[0].Count: \"Waves\" has 10 entries, so there is no [99]");
    // Places count from 0, so with two groups [2] is the first place past the end.
    ExpectRefusal("Waves[0].Groups[2].Count", Number(1),
                  "Waves[0].Groups[2].Count: \"Groups\" has 2 entries, so there is no [2]");
    // The first [0] is valid and leads to a structure. The second has no list to pick from, and
    // the sentence still names the field.
    ExpectRefusal("Waves[0][0]", Number(1), "Waves[0][0]: \"Waves\" isn't a list");
    ExpectRefusal("StartingGold[0]", Number(1), "StartingGold[0]: \"StartingGold\" isn't a list");
    // A space before "[" belongs to the name, so no field has it.
    ExpectRefusal("Waves [0].Groups", Number(1), "Waves [0].Groups: BwGameRules has no field called \"Waves \"");
}

TEST_F(BwPropertyPathTest, NumbersMustBeNumbersAndWholeWhereTheFieldIs)
{
    // A fraction is refused, not rounded. The 250 below is passed as a double as well, and is
    // accepted because it is whole.
    ExpectRefusal("StartingGold", Number(2.5), "StartingGold: this field is a whole number, and 2.5 isn't");
    ExpectRefusal("StartingGold", Text("lots"), "StartingGold: this field is a number, and the value isn't");
    ExpectRefusal("SellRefund", Object(), "SellRefund: this field is a number, and the value isn't");
    ExpectChange(*Rules, "StartingGold", Number(250), "StartingGold: 300 -> 250");
    EXPECT_EQ(Rules->StartingGold, 250);
    // A text that holds a number reads as the number.
    ExpectChange(*Rules, "starting_gold", Text("275"), "starting_gold: 250 -> 275");
}

TEST_F(BwPropertyPathTest, OtherKindsGoThroughTheJsonConversion)
{
    // Values in a change line are written as export text, so a bool reads True or False with a
    // capital.
    ExpectChange(*Rules, "JoinerSplitsGold", MakeShared<FJsonValueBoolean>(false), "JoinerSplitsGold: True -> False");
    ExpectChange(*Rules, "SplitGold.TowerIncome", Text("Everyone"), "SplitGold.TowerIncome: Owner -> Everyone");

    // The object names a single field, which is enough: a structure's other fields may be left
    // out.
    const TSharedPtr<FJsonObject> Group = MakeShared<FJsonObject>();
    Group->SetNumberField("Count", 7);
    FString Change;
    FString Error;
    // Called directly because ExpectChange compares the whole line, while here only the start of
    // each structure's text is pinned and the fields after Count may vary.
    ASSERT_TRUE(BwApplyRulesPatchField(*Rules, "Waves[0].Groups[0]", Object(Group), Change, Error)) << *Error;
    // The structure's export text before and after.
    EXPECT_TRUE(Change.StartsWith("Waves[0].Groups[0]: (Enemy=None,Count=5,")) << *Change;
    EXPECT_TRUE(Change.Contains(") -> (Enemy=None,Count=7,")) << *Change;
    EXPECT_EQ(Rules->Waves[0].Groups[0].Count, 7);

    ExpectRefusal("SplitGold.TowerIncome", Text("Nowhere"),
                  "SplitGold.TowerIncome: the value can't be made a EBwIncomeRouting");
    // One good field and one unknown one. The refusal must be complete: if HealthGrowth were set
    // to 3 before the unknown name was noticed, ExpectRefusal's comparison of the fields would
    // fail.
    const TSharedPtr<FJsonObject> BadEndless = MakeShared<FJsonObject>();
    BadEndless->SetNumberField("HealthGrowth", 3);
    BadEndless->SetStringField("NoSuchField", "x");
    ExpectRefusal("Endless", Object(BadEndless), "Endless: the value can't be made a FBwEndlessRules");
}

TEST_F(BwPropertyPathTest, TowerReferencesTakeShortAssetNames)
{
    UBwTowerDefinition* const Frost =
        FindOrMakeAsset<UBwTowerDefinition>("/Game/Data/Towers/DA_Tower_Frost", "DA_Tower_Frost");
    ASSERT_NE(Frost, nullptr);
    // Towers[0] is set to null further down, so the test needs a reference of its own to keep the
    // asset from being collected.
    const TStrongObjectPtr<UBwTowerDefinition> KeepFrost(Frost);

    // "Frost" is expanded to DA_Tower_Frost in the towers' folder, so the asset above has to be
    // made under exactly that path to be found.
    ExpectChange(
        *Rules, "Towers[0]", Text("Frost"),
        "Towers[0]: None -> /Script/BwCore.BwTowerDefinition'/Game/Data/Towers/DA_Tower_Frost.DA_Tower_Frost'");
    EXPECT_EQ(Rules->Towers[0].Get(), Frost);

    // Through the reference, into the asset it names.
    const int64 OldCost = Frost->Spec.Cost;
    ExpectChange(*Rules, "Towers[0].Spec.Cost", Number(500),
                 "Towers[0].Spec.Cost: " + FString::FromInt(OldCost) + " -> 500");
    // The asset itself was changed, not a copy held by the rules, so whatever else refers to it
    // sees 500 too.
    EXPECT_EQ(Frost->Spec.Cost, 500);

    // A whole path is used as it stands.
    Rules->Towers[0] = nullptr;
    ExpectChange(
        *Rules, "Towers[0]", Text("/Game/Data/Towers/DA_Tower_Frost.DA_Tower_Frost"),
        "Towers[0]: None -> /Script/BwCore.BwTowerDefinition'/Game/Data/Towers/DA_Tower_Frost.DA_Tower_Frost'");

    ExpectRefusal("Towers[0]", Text("NoSuchTower"), "Towers[0]: no BwTowerDefinition called \"NoSuchTower\"");
    ExpectRefusal("Towers[0]", Object(), "Towers[0]: this field refers to an asset, so the value is its name");
}

TEST_F(BwPropertyPathTest, AShortNameAsksTheLoaderForTheAssetPath)
{
    TArray<FString> Asked;
    SetObjectLoader(
        [&Asked](const FString& Path) -> UObject*
        {
            Asked.push_back(Path);
            // Handing back no object makes both patches fail; what counts here is the path that
            // was asked for.
            return nullptr;
        });
    const TStrongObjectPtr<UBwEnemyDefinition> Enemy(NewObject<UBwEnemyDefinition>());
    FString Change;
    FString Error;
    EXPECT_FALSE(BwApplyRulesPatchField(*Enemy, "SplitsInto", Text("Grub"), Change, Error));
    EXPECT_STREQ(*Error, "SplitsInto: no BwEnemyDefinition called \"Grub\"");
    EXPECT_FALSE(BwApplyRulesPatchField(*Rules, "Towers[0]", Text("Ember"), Change, Error));
    // The loader refers to the local Asked, so it has to be removed before the test returns. The
    // checks in between are EXPECTs, which carry on after a failure; a failing ASSERT would return
    // with the loader still in place.
    SetObjectLoader(nullptr);
    // The class the field refers to picks the folder and the prefix: the enemy field gives Enemies
    // and DA_Enemy_, the tower list Towers and DA_Tower_. Each patch asks once.
    EXPECT_EQ(Asked, (TArray<FString>{"/Game/Data/Enemies/DA_Enemy_Grub.DA_Enemy_Grub",
                                      "/Game/Data/Towers/DA_Tower_Ember.DA_Tower_Ember"}));
}

TEST_F(BwPropertyPathTest, ReferencesToOtherClassesNeedAWholePath)
{
    const TStrongObjectPtr<UBwPropertyPathTestTarget> Target(NewObject<UBwPropertyPathTestTarget>());
    FString Change;
    FString Error;
    // AnyAsset is declared as a plain UObject, which gives no folder or prefix to expand "Frost"
    // with.
    EXPECT_FALSE(BwApplyRulesPatchField(*Target, "AnyAsset", Text("Frost"), Change, Error));
    EXPECT_STREQ(*Error, "AnyAsset: no Object called \"Frost\"");

    // The rules object was never saved as content; its path name is enough to find it in memory.
    ASSERT_TRUE(BwApplyRulesPatchField(*Target, "AnyAsset", Text(Rules->GetPathName()), Change, Error)) << *Error;
    EXPECT_EQ(Target->AnyAsset.Get(), Rules.Get());
    // And the path goes on into the object it names, by that object's own class.
    ASSERT_TRUE(BwApplyRulesPatchField(*Target, "AnyAsset.StartingGold", Number(10), Change, Error)) << *Error;
    EXPECT_EQ(Rules->StartingGold, 10);

    // The fields that answer to "Armed" sit inside Clash. A lookup covers the fields of the type
    // at hand and doesn't search the structures within it.
    EXPECT_FALSE(BwApplyRulesPatchField(*Target, "Armed", Number(1), Change, Error));
    EXPECT_STREQ(*Error, "Armed: BwPropertyPathTestTarget has no field called \"Armed\"");
    EXPECT_FALSE(BwApplyRulesPatchField(*Target, "Clash.armed", Number(1), Change, Error));
    EXPECT_STREQ(*Error, "Clash.armed: \"armed\" could be bArmed or Armed in BwLooseNameClash");
}

TEST_F(BwPropertyPathTest, APathCantGoPastAFieldWithNothingInside)
{
    ExpectRefusal("StartingGold.Amount", Number(1), "StartingGold.Amount: \"StartingGold\" has no fields inside it");
    // SetUp made this slot but left it null, so the place is in range and the sentence is about
    // the missing object.
    ExpectRefusal("Towers[0].Spec.Cost", Number(1), "Towers[0].Spec.Cost: \"Towers\" is empty");
    ExpectRefusal("Endless.NoSuchField", Number(1),
                  "Endless.NoSuchField: BwEndlessRules has no field called \"NoSuchField\"");
}

TEST_F(BwPropertyPathTest, AnAbsentValueIsRefusedBeforeThePath)
{
    // The path is faulty as well, so the sentence shows which check comes first. With a value, the
    // same path gets its own fault reported.
    ExpectRefusal("Endless..Nothing", nullptr, "Endless..Nothing: no value");
    ExpectRefusal("Endless..Nothing", Number(1), "Endless..Nothing: a part of the path has no name");
}
} // namespace
