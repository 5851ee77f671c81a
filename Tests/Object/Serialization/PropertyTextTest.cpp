/*
 * Pins down the text form of reflected properties: what ExportText writes, what ImportText takes,
 * and the exact words of its refusals. Tables of field name and text drive the simple cases
 * through the fixture's Field, Export and Import helpers, which work on FBwTestAllKinds. The later
 * tests call ExportText and ImportText directly on other structures, for nested paths, core types,
 * optionals, object lookup and size limits. Tests that make objects or set a loader rely on
 * TearDown to undo both.
 */
#include "Serialization/PropertyText.h"
#include "Fixtures/BwTestTypes.h"
#include "Fixtures/BwTextTestTypes.h"
#include "Fixtures/BwTextTestValues.h"
#include "Serialization/PropertyReadLimits.h"
#include "UObject/CoreStructs.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"

#include "BwAllocationCount.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace BwPropertyTextTest
{
// One field of FBwTestAllKinds and the text its export must equal. The value itself comes from the
// test, so the same type serves the default table and the changed one.
struct FTextCase
{
    const char* Field;
    const char* Text;
};

// Every field of FBwTestAllKinds with its defaults, as ExportText writes it at the top level.
const FTextCase DefaultExports[] = {
    {"bFlag", "True"},
    {"Int8Value", "-8"},
    {"Int16Value", "-16"},
    {"Int32Value", "-32"},
    {"Int64Value", "-64"},
    {"UInt8Value", "8"},
    {"UInt16Value", "16"},
    {"UInt32Value", "32"},
    {"UInt64Value", "64"},
    {"FloatValue", "0.250000"},
    {"DoubleValue", "0.125000"},
    {"StringValue", "text"},
    {"NameValue", "Name"},
    {"TextValue", "NSLOCTEXT(\"Ns\", \"Key\", \"Shown\")"},
    {"EnumValue", "Chain"},
    {"StructValue", "(Count=3,Label=\"inner\")"},
    {"VectorValue", "(X=1.000000,Y=2.000000,Z=3.000000)"},
    {"GuidValue", "(A=1,B=2,C=3,D=4)"},
    {"ArrayValue", "(1,2,3)"},
    {"StructArrayValue", "((Count=3,Label=\"inner\"))"},
    {"FixedValue", "(7,8,9)"},
    {"MapValue", "((One,1),(Two,2))"},
    {"NestedMapValue", "((Splash,(\"a\",\"b\")))"},
    {"SetValue", "(\"x\",\"y\")"},
    {"OptionalValue", "(Count=3,Label=\"inner\")"},
    {"ObjectValue", "None"},
    {"RawObjectValue", "None"},
    {"WeakValue", "None"},
    {"SoftValue", "/Game/Test/Thing.Thing"},
    {"PathValue", "/Game/Test/Other.Other"},
    {"ClassValue", "None"},
    {"SoftClassValue", "/Script/BwTestObject.BwTestObject"},
};

// The changed values (MakeChangedAllKinds) where their text shows a rule: escapes, quoting, 64-bit numbers.
const FTextCase ChangedExports[] = {
    {"Int64Value", "-9007199254740993"},
    {"UInt64Value", "18446744073709551615"},
    {"DoubleValue", "10000000000.000000"},
    {"StringValue", "say \"hi\", \\ (ok)\n\ttab"},
    {"NameValue", "Two Words"},
    {"TextValue", "INVTEXT(\"Plain, \\\"quoted\\\"\")"},
    {"StructValue", "(Count=7,Label=\"x,y)\")"},
    {"ArrayValue", "()"},
    {"StructArrayValue", "((Count=3,Label=\"inner\"),(Count=-2,Label=\"\"))"},
    {"MapValue", "((\"a,b\",3))"},
    {"NestedMapValue", "((None,()),(Chain,(\"q\",\"\")))"},
    {"OptionalValue", ""},
    {"PathValue", "None"},
    {"ClassValue", "/Script/BwTestObject.BwTestObject"},
};

// An import case starts from a default value, so the expected text also shows what the import left
// alone: "(Z=9)" gives X=1 and Y=2 from the defaults, and "(1)" on the fixed array gives (1,8,9).
struct FImportCase
{
    const char* Field;
    const char* Text;
    // What ExportText writes after the import.
    const char* Exported;
};

// Forms the export doesn't write that the import takes, as the engine's does.
const FImportCase AcceptedForms[] = {
    {"bFlag", " yes ", "True"},
    {"bFlag", "FALSE", "False"},
    {"bFlag", "1", "True"},
    {"Int32Value", " +12 ", "12"},
    {"Int32Value", "1e3", "1000"},
    {"UInt64Value", "18446744073709551615", "18446744073709551615"},
    {"FloatValue", "1.5f", "1.500000"},
    {"FloatValue", "-2", "-2.000000"},
    {"FloatValue", "inf", "inf"},
    {"DoubleValue", "-inf", "-inf"},
    {"EnumValue", "EBwTestTrait::Splash", "Splash"},
    {"EnumValue", "chain", "Chain"},
    {"EnumValue", "5", "Chain"},
    {"EnumValue", "3", "3"},
    {"StringValue", "  spaced \"as is\"", "  spaced \"as is\""},
    {"TextValue", "Just words", "INVTEXT(\"Just words\")"},
    {"TextValue", " INVTEXT ( \"x\" ) ", "INVTEXT(\"x\")"},
    {"TextValue", "NSLOCTEXT(\"A\",\"B\",\"C\")", "NSLOCTEXT(\"A\", \"B\", \"C\")"},
    {"StructValue", " ( count = 4 , LABEL = bare words ) ", "(Count=4,Label=\"bare words\")"},
    {"StructValue", "(Label=\"only\")", "(Count=3,Label=\"only\")"},
    {"StructValue", "()", "(Count=3,Label=\"inner\")"},
    {"VectorValue", "(Z=9)", "(X=1.000000,Y=2.000000,Z=9.000000)"},
    {"ArrayValue", "( 4 , 5 )", "(4,5)"},
    {"FixedValue", "(1)", "(1,8,9)"},
    {"SetValue", "(b, a)", "(\"a\",\"b\")"},
    {"MapValue", "( ( \"x y\" , 1 ) )", "((x y,1))"},
    {"NestedMapValue", "((EBwTestTrait::Chain,(z)))", "((Chain,(\"z\")))"},
    {"OptionalValue", "   ", ""},
    {"SoftValue", "  /Game/A/B.B  ", "/Game/A/B.B"},
    {"SoftValue", "none", "None"},
    {"SoftClassValue", "BwTestDerivedObject", "/Script/BwTestObject.BwTestDerivedObject"},
    {"ClassValue", "/Script/BwTestObject.BwTestObject", "/Script/BwTestObject.BwTestObject"},
};

// A text the import must refuse. Error is compared as a whole, so a change to the wording or to
// the path in front of it fails the test.
struct FRefusalCase
{
    const char* Field;
    const char* Text;
    const char* Error;
};

// A path stands before the reason when the bad value lies inside another: "[1].Count: " is the
// Count of the second entry, since indexes start at 0. A fault in the outermost value has no path.
// Duplicates are judged as the field compares them, so "a" and "A" clash in the set, and One and
// one in the map.
const FRefusalCase Refusals[] = {
    {"bFlag", "maybe", "\"maybe\" is neither True nor False"},
    {"Int32Value", "2.5", "the value 2.5 is no whole number"},
    {"Int32Value", "12abc", "\"12abc\" is no number"},
    {"Int32Value", "", "\"\" is no number"},
    {"Int32Value", "99999999999", "the value 99999999999 is out of range for int32"},
    {"UInt8Value", "256", "the value 256 is out of range for uint8"},
    {"UInt8Value", "-1", "the value -1 is out of range for uint8"},
    {"UInt64Value", "18446744073709551616", "the value 18446744073709551616 is out of range for uint64"},
    {"FloatValue", "1e39", "the value 1e+39 is out of range for float"},
    {"DoubleValue", "1e400", "the value 1e400 is out of range for double"},
    {"EnumValue", "Sploosh", "EBwTestTrait has no entry called \"Sploosh\""},
    {"EnumValue", "300", "the value 300 is out of range for uint8"},
    {"TextValue", "NSLOCTEXT(\"A\", \"B\")", "\",\" was expected, not \")\""},
    {"TextValue", "INVTEXT(\"open)", "the quoted text has no closing quote"},
    {"StructValue", "Count=1", "\"(\" was expected, not \"Count=1\""},
    {"StructValue", "(Count=x)", "Count: \"x\" is no number"},
    {"StructValue", "(Count 1)", "\"=\" was expected, not \"1)\""},
    {"StructValue", "(Nope=1)", "unknown field Nope in BwTestInner"},
    {"StructValue", "(Count=1", "\",\" or \")\" was expected, not the end of the text"},
    {"StructValue", "(Count=1) (Count=2)", "the text goes on after the value: \"(Count=2)\""},
    {"StructValue", "(Label=\"unclosed)", "Label: the quoted text has no closing quote"},
    {"StructArrayValue", "((Count=1),(Count=2.5))", "[1].Count: the value 2.5 is no whole number"},
    {"ArrayValue", "(1,,2)", "[1]: \"\" is no number"},
    {"ArrayValue", "1,2", "\"(\" was expected, not \"1,2\""},
    {"FixedValue", "(1,2,3,4)", "[3]: this field holds 3 entries, and the text has more"},
    {"SetValue", "(a,A)", "[1]: the entry is given twice"},
    {"MapValue", "((One,1),(one,2))", "[1]: the key is given twice"},
    {"MapValue", "((One 1))", "[0]: \",\" was expected, not \"))\""},
    {"NestedMapValue", "((Splash,(\"a\"),(x)))", "[0]: \")\" was expected, not \",(x)))\""},
    {"OptionalValue", "(Count=1),", "the text goes on after the value: \",\""},
    {"ObjectValue", "/Game/Test/Missing.Missing", "no BwTestObject called \"/Game/Test/Missing.Missing\""},
    {"ObjectValue", "not a path", "\"not a path\" is no object path"},
    {"ObjectValue", "NoSuchClass'/Game/Test/Missing.Missing'", "no class called \"NoSuchClass\""},
    {"SoftValue", "Game/NoSlash.NoSlash", "\"Game/NoSlash.NoSlash\" is no object path"},
    {"ClassValue", "NoSuchClass", "no class called \"NoSuchClass\""},
    {"SoftClassValue", "Object", "the class Object is no BwTestObject"},
};

// Gives the tests short access to the fields of FBwTestAllKinds by name and puts the global object
// state back after each of them.
class PropertyTextTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The loader is global, and one test installs a lambda that refers to a local counter.
        // Dropping it here keeps it from being called after that counter is gone. It goes before
        // the collection, so nothing can load through it while objects are freed.
        SetObjectLoader(nullptr);
        CollectGarbage();
    }

    // Looks the property up by name in the reflected structure, so a case table can name its field
    // as plain text.
    static const FProperty& Field(const char* Name)
    {
        return BwTextTestValues::FindTestField(*FBwTestAllKinds::StaticStruct(), Name);
    }
    static FString Export(const FBwTestAllKinds& Value, const char* Name, uint32 PortFlags = PPF_None)
    {
        const FProperty& Property = Field(Name);
        // ExportText wants the address of the value, not of the structure around it, so the
        // property turns one into the other. Import does the same.
        return ExportText(Property, Property.ContainerPtrToValuePtr(&Value), PortFlags);
    }
    // Writes straight into Value and returns whether the text was taken. It passes no port flags,
    // so it reads the top-level form, where a string needs no quotes.
    static bool Import(FBwTestAllKinds& Value, const char* Name, const FString& Text, FString& OutError)
    {
        const FProperty& Property = Field(Name);
        return ImportText(Property, Text, Property.ContainerPtrToValuePtr(&Value), OutError);
    }
};
} // namespace BwPropertyTextTest

using BwPropertyTextTest::PropertyTextTest;

TEST_F(PropertyTextTest, ExportsEveryFieldKindInTheEnginesForm)
{
    // At the top level a string or name stands bare, as in StringValue's text, while the same
    // kinds of value inside a list or structure are quoted where the form asks for it, as in
    // (Count=3,Label="inner").
    const FBwTestAllKinds Defaults;
    for (const BwPropertyTextTest::FTextCase& Case : BwPropertyTextTest::DefaultExports)
    {
        SCOPED_TRACE(Case.Field);
        EXPECT_STREQ(*Export(Defaults, Case.Field), Case.Text);
    }
    // An unset optional exports as empty text here, whereas an empty array still exports as "()".
    const FBwTestAllKinds Changed = BwTextTestValues::MakeChangedAllKinds();
    for (const BwPropertyTextTest::FTextCase& Case : BwPropertyTextTest::ChangedExports)
    {
        SCOPED_TRACE(Case.Field);
        EXPECT_STREQ(*Export(Changed, Case.Field), Case.Text);
    }
}

TEST_F(PropertyTextTest, EveryFieldReadsBackWhatItWrote)
{
    const FBwTestAllKinds Defaults;
    const FBwTestAllKinds Changed = BwTextTestValues::MakeChangedAllKinds();
    // Walks the reflected property list rather than a table, so a field added to FBwTestAllKinds
    // is covered without a change here.
    for (const FProperty* Property : FBwTestAllKinds::StaticStruct()->GetProperties())
    {
        SCOPED_TRACE(*Property->GetName());
        // Each way, at the top level and as inside a structure, so that the import has something to change.
        for (const uint32 PortFlags : {uint32(PPF_None), uint32(PPF_Delimited)})
        {
            for (const bool bToChanged : {true, false})
            {
                const FBwTestAllKinds& Source = bToChanged ? Changed : Defaults;
                // The target starts from the opposite value. Were it equal to the source, an
                // import that did nothing would pass; going both ways also covers shrinking a list
                // and clearing an optional.
                FBwTestAllKinds Target = bToChanged ? Defaults : Changed;
                const FString Text = ExportText(*Property, Property->ContainerPtrToValuePtr(&Source), PortFlags);
                FString Error;
                // The import gets the same flags as the export. With PPF_Delimited a string is
                // written in quotes with escapes, and a top-level read would take those quotes as
                // part of the string.
                ASSERT_TRUE(ImportText(*Property, Text, Property->ContainerPtrToValuePtr(&Target), Error, PortFlags))
                    << *Text << ": " << *Error;
                // Compares through the property rather than by text, so a loss that two exports
                // would share still shows.
                EXPECT_TRUE(Property->Identical(Property->ContainerPtrToValuePtr(&Source),
                                                Property->ContainerPtrToValuePtr(&Target)))
                    << *Text;
            }
        }
    }
    // The whole structure as one value too, as a field of a class.
    const FProperty& Kinds = BwTextTestValues::FindTestField(*UBwTestObject::StaticClass(), "Kinds");
    FBwTestAllKinds Read;
    FString Error;
    // Read and Changed are themselves values of the type of Kinds, so their addresses go in
    // directly, with no step from a container to its field.
    ASSERT_TRUE(ImportText(Kinds, ExportText(Kinds, &Changed), &Read, Error)) << *Error;
    EXPECT_TRUE(Kinds.Identical(&Read, &Changed));
}

TEST_F(PropertyTextTest, DelimitedTextsAreQuotedAndNamesOnlyWhenTheyMustBe)
{
    FBwTestAllKinds Value = BwTextTestValues::MakeChangedAllKinds();
    // The export puts a backslash before the inner quotes and the backslash, and writes the line
    // break and tab as \n and \t. The top-level export of the same value leaves them raw.
    EXPECT_STREQ(*Export(Value, "StringValue", PPF_Delimited), "\"say \\\"hi\\\", \\\\ (ok)\\n\\ttab\"");
    EXPECT_STREQ(*Export(Value, "NameValue", PPF_Delimited), "Two Words");
    // Each of these but the last holds something that would be misread in a list or structure: a
    // separator, a closing bracket, an equals sign, a quote or a leading space. A space in the
    // middle doesn't count, as "Two Words" shows above.
    for (const char* Name : {"a,b", "a)b", "x=y", "it's", " lead", ""})
    {
        SCOPED_TRACE(Name);
        Value.NameValue = Name;
        const FString Text = Export(Value, "NameValue", PPF_Delimited);
        // The empty name has no characters to quote; it is written as None, hence the N.
        EXPECT_EQ(Text[0], Name[0] ? '"' : 'N');
        FBwTestAllKinds Read;
        FString Error;
        // Reads into a fresh value, whose NameValue is the default "Name", so the comparison below
        // can't pass on what was there before.
        ASSERT_TRUE(ImportText(Field("NameValue"), Text, &Read.NameValue, Error, PPF_Delimited)) << *Error;
        EXPECT_TRUE(Read.NameValue == Value.NameValue);
    }
}

TEST_F(PropertyTextTest, ReadsTheVariantsTheEngineAccepts)
{
    for (const BwPropertyTextTest::FImportCase& Case : BwPropertyTextTest::AcceptedForms)
    {
        SCOPED_TRACE(*(FString(Case.Field) + " <- " + Case.Text));
        // A new value for each case keeps one import from leaking into the next and gives the
        // partial texts their known defaults. StructValue with "()" therefore still exports
        // Count=3 and Label="inner".
        FBwTestAllKinds Value;
        FString Error;
        ASSERT_TRUE(Import(Value, Case.Field, Case.Text, Error)) << *Error;
        // The result is checked by exporting it, so the table shows the normal form of each
        // variant: "1e3" becomes 1000, the set (b, a) comes back in order as ("a","b"), and the
        // enum value 5 is written as Chain while 3, which has no entry name, stays a number.
        EXPECT_STREQ(*Export(Value, Case.Field), Case.Exported);
    }
}

TEST_F(PropertyTextTest, RefusesBadTextWithWhereAndWhyAndKeepsTheValue)
{
    const FBwTestAllKinds Defaults;
    for (const BwPropertyTextTest::FRefusalCase& Case : BwPropertyTextTest::Refusals)
    {
        SCOPED_TRACE(*(FString(Case.Field) + " <- " + Case.Text));
        // Starts equal to Defaults, which the last check of the loop depends on.
        FBwTestAllKinds Value;
        FString Error;
        EXPECT_FALSE(Import(Value, Case.Field, Case.Text, Error));
        EXPECT_STREQ(*Error, Case.Error);
        // Compares the whole structure, not just the field. In "((Count=1),(Count=2.5))" the first
        // entry is good and the second isn't, and even so the array must not have taken the first
        // one.
        EXPECT_TRUE(FBwTestAllKinds::StaticStruct()->CompareScriptStruct(&Value, &Defaults));
    }
}

TEST_F(PropertyTextTest, NamesTheWholePathOfABadValueInNestedLists)
{
    const FProperty& Waves = BwTextTestValues::FindTestField(*FBwTextTestRules::StaticStruct(), "Waves");
    FBwTextTestRules Rules;
    FString Error;
    // The first wave is good, and so is the first group of the second; the fault is in the second
    // group of the second wave. Counting from 0 that gives [1].Groups[1].Count.
    EXPECT_FALSE(ImportText(Waves, "((Groups=((Count=1)),Delay=1),(Groups=((Count=1),(Enemy=Big,Count=2.5))))",
                            &Rules.Waves, Error));
    EXPECT_STREQ(*Error, "[1].Groups[1].Count: the value 2.5 is no whole number");

    // An unquoted name may contain a space and ends at the bracket, so Enemy becomes "Big One".
    // The second group is written as "()" and takes the defaults of a new group, Count 1 and Enemy
    // Grunt, which the export below then spells out.
    ASSERT_TRUE(ImportText(Waves, "((Groups=((Count=4,Enemy=Big One),()),Delay=0.5))", &Rules.Waves, Error)) << *Error;
    ASSERT_EQ(Rules.Waves.size(), 1u);
    ASSERT_EQ(Rules.Waves[0].Groups.size(), 2u);
    EXPECT_EQ(Rules.Waves[0].Groups[0].Count, 4);
    EXPECT_STREQ(*Rules.Waves[0].Groups[0].Enemy.ToString(), "Big One");
    EXPECT_STREQ(*Rules.Waves[0].Groups[1].Enemy.ToString(), "Grunt");
    EXPECT_STREQ(*ExportText(Waves, &Rules.Waves),
                 "((Groups=((Count=4,Enemy=Big One),(Count=1,Enemy=Grunt)),Delay=0.500000))");
}

TEST_F(PropertyTextTest, CoreStructuresUseTheEnginesFieldNames)
{
    const FBwTextTestRules Rules;
    const UScriptStruct& Struct = *FBwTextTestRules::StaticStruct();
    // Takes the property by name from the rules structure, since the fixture's Export knows only
    // FBwTestAllKinds.
    const auto ExportField = [&](const char* Name)
    {
        const FProperty& Property = BwTextTestValues::FindTestField(Struct, Name);
        return ExportText(Property, Property.ContainerPtrToValuePtr(&Rules));
    };
    EXPECT_STREQ(*ExportField("Tint"), "(R=1.000000,G=0.500000,B=0.250000,A=1.000000)");
    // The byte colour lists its channels as B, G, R, A, unlike the float colour above. A reader
    // that goes by position instead of by name would swap red and blue.
    EXPECT_STREQ(*ExportField("Badge"), "(B=30,G=20,R=10,A=255)");
    EXPECT_STREQ(*ExportField("Facing"), "(Pitch=10.000000,Yaw=20.000000,Roll=30.000000)");
    EXPECT_STREQ(*ExportField("Placement"),
                 "(Rotation=(X=0.000000,Y=0.000000,Z=0.000000,W=1.000000),"
                 "Translation=(X=0.000000,Y=0.000000,Z=0.000000),Scale3D=(X=1.000000,Y=1.000000,Z=1.000000))");

    FBwTextTestRules Read;
    FString Error;
    const FProperty& Placement = BwTextTestValues::FindTestField(Struct, "Placement");
    // Rotation is left out and whole numbers stand in for decimals; both are allowed. The check is
    // on the parts that were given.
    ASSERT_TRUE(ImportText(Placement, "(Translation=(X=5,Y=-6,Z=7.5),Scale3D=(X=2,Y=2,Z=2))", &Read.Placement, Error))
        << *Error;
    EXPECT_EQ(Read.Placement.GetTranslation(), FVector(5.0, -6.0, 7.5));
    EXPECT_EQ(Read.Placement.GetScale3D(), FVector(2.0, 2.0, 2.0));
}

TEST_F(PropertyTextTest, KeysAndOptionalsThatLookEmptyStayApart)
{
    const UScriptStruct& Struct = *FBwTextTestRules::StaticStruct();
    FBwTextTestRules Rules;
    // An optional that is set to an empty string, as opposed to one that isn't set. The two must
    // not share a text.
    Rules.MaybeName = FString();
    // Unset, zero, unset: an entry that holds 0 must not be taken for one that holds nothing.
    Rules.MaybeCounts = {std::nullopt, 0, std::nullopt};
    // Keys that aren't names or strings: a negative and a fractional float, and below them a
    // structure, which brings its own brackets and commas into the key.
    Rules.FloatKeys = {{0.5f, 1}, {-2.0f, 2}};
    Rules.PointKeys = {{FIntPoint(1, 2), "a"}};
    for (const char* Name : {"MaybeName", "MaybeCounts", "FloatKeys", "PointKeys"})
    {
        SCOPED_TRACE(Name);
        const FProperty& Property = BwTextTestValues::FindTestField(Struct, Name);
        const FString Text = ExportText(Property, Property.ContainerPtrToValuePtr(&Rules));
        // A fresh structure, so what it holds after the import comes from the text or from the
        // defaults, not from Rules.
        FBwTextTestRules Read;
        FString Error;
        ASSERT_TRUE(ImportText(Property, Text, Property.ContainerPtrToValuePtr(&Read), Error)) << *Error;
        EXPECT_TRUE(Property.Identical(Property.ContainerPtrToValuePtr(&Rules), Property.ContainerPtrToValuePtr(&Read)))
            << *Text;
    }
    const FProperty& MaybeName = BwTextTestValues::FindTestField(Struct, "MaybeName");
    // The quotes are kept even at the top level, where a plain string has none. Without them the
    // text would be empty, which is how an unset optional is written.
    EXPECT_STREQ(*ExportText(MaybeName, &Rules.MaybeName), "\"\"");
    const FProperty& MaybeCounts = BwTextTestValues::FindTestField(Struct, "MaybeCounts");
    // Commas separate entries and an unset one has no text, so two commas make three entries.
    EXPECT_STREQ(*ExportText(MaybeCounts, &Rules.MaybeCounts), "(,0,)");
    EXPECT_STREQ(*ExportText(BwTextTestValues::FindTestField(Struct, "PointKeys"), &Rules.PointKeys),
                 "(((X=1,Y=2),\"a\"))");
}

TEST_F(PropertyTextTest, ObjectReferencesAreFoundOrLoadedAndMustBeOfTheFieldsClass)
{
    UPackage* const Package = CreatePackage("/Game/TextTest/Here");
    // This object exists before any import, so a lookup by its path can succeed without the
    // loader. Nothing but local variables refers to it, so a collection in the middle of the test
    // could free it.
    UBwTestObject* const Here = NewObject<UBwTestObject>(Package, FName("Here"));
    int32 LoaderCalls = 0;
    SetObjectLoader(
        [&LoaderCalls](const FString& Path) -> UObject*
        {
            ++LoaderCalls;
            // The loader answers to one path and returns null for others. The import below gives
            // the path with a class in front, and the comparison here matches because the loader
            // is handed the path alone.
            if (!Path.Equals("/Game/TextTest/Loaded.Loaded", ESearchCase::IgnoreCase))
            {
                return nullptr;
            }
            // Made on demand and of the derived class, so it suits both the class named in the
            // text and the base class that the field asks for.
            return NewObject<UBwTestDerivedObject>(CreatePackage("/Game/TextTest/Loaded"), FName("Loaded"));
        });

    FBwTestAllKinds Value;
    FString Error;
    ASSERT_TRUE(Import(Value, "ObjectValue", "/Game/TextTest/Here.Here", Error)) << *Error;
    EXPECT_EQ(Value.ObjectValue, Here);
    // An object already in memory is found without asking the loader.
    EXPECT_EQ(LoaderCalls, 0);
    EXPECT_STREQ(*Export(Value, "ObjectValue"), "/Script/BwTestObject.BwTestObject'/Game/TextTest/Here.Here'");

    ASSERT_TRUE(
        Import(Value, "WeakValue", "/Script/BwTestObject.BwTestDerivedObject'/Game/TextTest/Loaded.Loaded'", Error))
        << *Error;
    // Counted once for the load. This also holds the lookup to a single attempt for a path that
    // succeeds.
    EXPECT_EQ(LoaderCalls, 1);
    ASSERT_NE(Value.WeakValue.Get(), nullptr);
    EXPECT_STREQ(*Value.WeakValue.Get()->GetPathName(), "/Game/TextTest/Loaded.Loaded");

    // Inside a structure the export form stands unquoted and reads back.
    const FString Delimited = Export(Value, "ObjectValue", PPF_Delimited);
    // The delimited text holds quotes of its own around the path, yet has to read back to the same
    // object.
    FBwTestAllKinds Read;
    ASSERT_TRUE(ImportText(Field("ObjectValue"), Delimited, &Read.ObjectValue, Error, PPF_Delimited)) << *Error;
    EXPECT_EQ(Read.ObjectValue, Here);

    // The object exists and would suit the field, but the text names a derived class that it
    // doesn't have. The class in the text is checked as well as that of the field.
    EXPECT_FALSE(
        Import(Value, "ObjectValue", "/Script/BwTestObject.BwTestDerivedObject'/Game/TextTest/Here.Here'", Error));
    EXPECT_STREQ(*Error, "\"/Game/TextTest/Here.Here\" is a BwTestObject, not a BwTestDerivedObject");
    // A package path without an object name after a dot is refused as no path at all, while the
    // next one is well formed and merely names nothing.
    EXPECT_FALSE(Import(Value, "ObjectValue", "/Game/TextTest", Error));
    EXPECT_STREQ(*Error, "\"/Game/TextTest\" is no object path");
    EXPECT_FALSE(Import(Value, "ObjectValue", "/Engine/Transient.Nothing", Error));
    EXPECT_STREQ(*Error, "no BwTestObject called \"/Engine/Transient.Nothing\"");
    // Three refusals in a row have left the earlier reference in place.
    EXPECT_EQ(Value.ObjectValue, Here);

    // None is a value, not a failure: the import succeeds and clears the reference.
    ASSERT_TRUE(Import(Value, "ObjectValue", "None", Error));
    EXPECT_EQ(Value.ObjectValue, nullptr);
}

TEST_F(PropertyTextTest, NestingAndListLengthAreBounded)
{
    const FProperty& Children = BwTextTestValues::FindTestField(*FBwTextTestNode::StaticStruct(), "Children");
    // Nested(1) is "()", an empty list, and Nested(2) is "((Children=()))", a list of one node
    // whose own list is empty.
    const auto Nested = [](int32 Depth)
    {
        FString Text = "()";
        for (int32 Level = 1; Level < Depth; ++Level)
        {
            Text = "((Children=" + Text + "))";
        }
        return Text;
    };
    FBwTextTestNode Node;
    FString Error;
    // Each level is a list and a structure: two steps of nesting.
    EXPECT_TRUE(ImportText(Children, Nested(BwPropertyReadLimits::MaxDepth / 2), &Node.Children, Error)) << *Error;
    EXPECT_FALSE(ImportText(Children, Nested(BwPropertyReadLimits::MaxDepth), &Node.Children, Error));
    // Searched for rather than compared whole, because a long path of Children steps comes before
    // it. The leading colon makes sure that such a path is there.
    EXPECT_NE(Error.Find(FString::Printf(": the value is nested more than %d deep", BwPropertyReadLimits::MaxDepth)),
              INDEX_NONE)
        << *Error;

    const FProperty& MaybeCounts = BwTextTestValues::FindTestField(*FBwTextTestRules::StaticStruct(), "MaybeCounts");
    FBwTextTestRules Rules;
    // MaxEntries commas separate MaxEntries + 1 unset entries, one too many: three commas in
    // "(,,,)" would make four. Unset optionals keep the text at one character per entry.
    const FString Unset = "(" + FString::ChrN(BwPropertyReadLimits::MaxEntries, ',') + ")";
    EXPECT_FALSE(ImportText(MaybeCounts, Unset, &Rules.MaybeCounts, Error));
    EXPECT_STREQ(*Error, *FString::Printf("the list has more than %d entries", BwPropertyReadLimits::MaxEntries));
    EXPECT_TRUE(Rules.MaybeCounts.empty());
}

TEST_F(PropertyTextTest, AStructureIsRefusedWhereItsFieldsWouldBeTooDeepToWrite)
{
    // Levels of a node holding one child, the last written as "()": its fields are left out but would be written.
    const auto Nodes = [](int32 Levels)
    {
        FString Text = "()";
        for (int32 Level = 0; Level < Levels; ++Level)
        {
            Text = "(Children=(" + Text + "))";
        }
        return Text;
    };
    const FProperty& Root = BwTextTestValues::FindTestField(*UBwTextTestForest::StaticClass(), "Root");
    FBwTextTestNode Node;
    FString Error;
    // The last node lies at depth 62, its field at 63.
    ASSERT_TRUE(ImportText(Root, Nodes(31), &Node, Error)) << *Error;
    FBwTextTestNode Again;
    // The export writes the Children of the last node, which the first text left out. That makes
    // the text one step deeper, and it must still be within the limit to be read back.
    EXPECT_TRUE(ImportText(Root, ExportText(Root, &Node), &Again, Error)) << *Error;
    // One more level puts the last node at depth 64 and the field it would export at 65.
    EXPECT_FALSE(ImportText(Root, Nodes(32), &Node, Error));
    EXPECT_NE(Error.Find(FString::Printf("the value is nested more than %d deep", BwPropertyReadLimits::MaxDepth)),
              INDEX_NONE)
        << *Error;
}

TEST_F(PropertyTextTest, AnOversizedListIsRefusedBeforeAnyEntryIsMade)
{
    // Entries of half a kilobyte, one more than the bound holds. A list grown entry by entry would have made a
    // block of 256 MiB on the way (and held it with the half it grew from).
    const FProperty& Entries = BwTextTestValues::FindTestField(*FBwTextTestBulkList::StaticStruct(), "Entries");
    // The smallest count past the byte limit. With entries of 512 bytes, 256 MiB holds 524,288 of
    // them, so the count is 524,289.
    const int64 Count = BwPropertyReadLimits::MaxEntryBytes / static_cast<int64>(sizeof(FBwTextTestBulk)) + 1;
    // Were the count above MaxEntries too, the limit on entries could refuse the text first and
    // the byte limit would go untested.
    ASSERT_LE(Count, BwPropertyReadLimits::MaxEntries);
    // Holds the first entry already, so the loop starts at 1 and the text ends up with exactly
    // Count entries.
    FString Text = "(()";
    for (int64 Index = 1; Index < Count; ++Index)
    {
        Text += ",()";
    }
    Text += ")";
    FBwTextTestBulkList List;
    FString Error;
    // Reset after the text is built, so that the growth of the text itself isn't measured.
    BwResetLargestAllocation();
    EXPECT_FALSE(ImportText(Entries, Text, &List.Entries, Error));
    EXPECT_STREQ(*Error, "the value's entries would take more than 256 MiB");
    // The bound is 16 MiB, a sixteenth of the limit. It leaves room for small working memory but
    // not for a block that holds the entries.
    EXPECT_LT(BwLargestAllocation(), int64(16) << 20);
    EXPECT_TRUE(List.Entries.empty());

    // A list that fits is made in one block of its size.
    BwResetLargestAllocation();
    // Reuses the list that the refusal left empty, so it has no earlier capacity that could hide
    // the allocation.
    ASSERT_TRUE(ImportText(Entries, "((),(),())", &List.Entries, Error)) << *Error;
    EXPECT_EQ(List.Entries.size(), 3u);
    // Equality pins down two things: the entries are sized in one go, not grown, and nothing
    // larger is allocated on the way.
    EXPECT_EQ(BwLargestAllocation(), static_cast<int64>(3 * sizeof(FBwTextTestBulk)));
}
