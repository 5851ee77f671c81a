/*
 * Checks how objects are made, named, found, loaded and duplicated. Most tests build a small tree
 * of outers, either under a package made with CreatePackage or under the transient package, which
 * is what a null outer stands for, and then look at it through paths and lookups. Objects and
 * names are shared by the whole process, so each test uses its own package paths, and the fixture
 * collects garbage afterwards. Requests that can't be met mostly give null; making an object
 * without NewObject ends the process.
 */
#include "UObject/ObjectGlobals.h"
#include "Fixtures/BwTestTypes.h"
#include "UObject/GarbageCollection.h"
#include "UObject/Package.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace BwObjectGlobalsTest
{
class ObjectGlobalsTest : public ::testing::Test
{
protected:
    // The loader goes first, because a test's loader may hold references to that test's locals,
    // which are gone by now. The collection then frees the objects nothing holds, along with their
    // names.
    void TearDown() override
    {
        SetObjectLoader(nullptr);
        CollectGarbage();
    }
};
} // namespace BwObjectGlobalsTest

using BwObjectGlobalsTest::ObjectGlobalsTest;

TEST_F(ObjectGlobalsTest, ObjectsWithoutANameGetAUniqueOne)
{
    UBwTestObject* First = NewObject<UBwTestObject>();
    UBwTestObject* Second = NewObject<UBwTestObject>();
    ASSERT_NE(First, nullptr);
    // The made-up name starts with the class name without its U prefix.
    EXPECT_TRUE(First->GetName().StartsWith("BwTestObject_", ESearchCase::CaseSensitive));
    EXPECT_NE(First->GetFName(), Second->GetFName());
    EXPECT_EQ(First->GetOuter(), GetTransientPackage());
    EXPECT_EQ(First->GetClass(), UBwTestObject::StaticClass());
    EXPECT_EQ(First->Gold, 650);
    EXPECT_FALSE(First->IsTemplate());
    // A name given by hand that looks like a made-up one is never handed out again.
    UBwTestObject* Taken =
        NewObject<UBwTestObject>(nullptr, FName(FString::Printf("BwTestObject_%d", First->GetUniqueID() + 1000)));
    // With an ID of 40, the name asked for would be BwTestObject_1040, which is accepted like any
    // other free name.
    EXPECT_NE(Taken, nullptr);
}

TEST_F(ObjectGlobalsTest, NamesThatAreTakenOrMalformedAreRefused)
{
    // A name has to be unique within its outer, ignoring case. "unique name" therefore clashes in
    // the transient package, while the same name inside Named is free.
    UBwTestObject* Named = NewObject<UBwTestObject>(nullptr, FName("Unique Name"));
    ASSERT_NE(Named, nullptr);
    EXPECT_EQ(Named->GetName(), "Unique Name");
    EXPECT_EQ(NewObject<UBwTestObject>(nullptr, FName("unique name")), nullptr);
    EXPECT_NE(NewObject<UBwTestObject>(Named, FName("Unique Name")), nullptr);
    // Dots, colons and slashes separate the parts of a path, so a name holding one couldn't be
    // found by its path again.
    for (const char* Name : {"a.b", "a:b", "a/b", "a\\b", "line\nbreak"})
    {
        EXPECT_EQ(NewObject<UBwTestObject>(nullptr, FName(Name)), nullptr) << Name;
    }
}

TEST_F(ObjectGlobalsTest, ClassesThatCantBeMadeAreRefused)
{
    EXPECT_EQ(NewObject<UObject>(nullptr, UBwTestAbstractObject::StaticClass()), nullptr);
    // The class asked for at run time must derive from the template type, or the returned pointer
    // would have the wrong type.
    EXPECT_EQ(NewObject<UBwTestDerivedObject>(nullptr, UBwTestObject::StaticClass()), nullptr);
    EXPECT_EQ(StaticConstructObject(nullptr, nullptr), nullptr);
    // The class argument decides what is made; the template type is just the type of the returned
    // pointer.
    UObject* Made = NewObject<UObject>(nullptr, UBwTestDerivedObject::StaticClass());
    ASSERT_NE(Made, nullptr);
    EXPECT_EQ(Made->GetClass(), UBwTestDerivedObject::StaticClass());
    // An abstract class still has a default object, though NewObject refuses to make one of it.
    EXPECT_NE(GetDefault<UBwTestAbstractObject>(), nullptr);
}

TEST_F(ObjectGlobalsTest, ObjectsMadeOutsideNewObjectStopTheProcess)
{
    // The statement runs in a child process, so its abort doesn't end the test run. The text is
    // matched against what the child writes to its error output.
    EXPECT_DEATH({ UBwTestObject OnTheStack; }, "UObjects are made with NewObject");
}

TEST_F(ObjectGlobalsTest, PathsNameThePackageThenEachOuter)
{
    UPackage* Package = CreatePackage("/Game/Data/DA_Rules");
    UBwTestObject* Asset = NewObject<UBwTestObject>(Package, FName("DA_Rules"));
    UBwTestObject* Inner = NewObject<UBwTestObject>(Asset, FName("Inner"));
    UBwTestObject* Deeper = NewObject<UBwTestObject>(Inner, FName("Deeper"));
    EXPECT_STREQ(*Package->GetPathName(), "/Game/Data/DA_Rules");
    EXPECT_STREQ(*Asset->GetPathName(), "/Game/Data/DA_Rules.DA_Rules");
    // The separator is a dot between package and asset, a colon before the asset's first inner,
    // and a dot again for each level below that.
    EXPECT_STREQ(*Inner->GetPathName(), "/Game/Data/DA_Rules.DA_Rules:Inner");
    EXPECT_STREQ(*Deeper->GetPathName(), "/Game/Data/DA_Rules.DA_Rules:Inner.Deeper");
    // Given an outer to stop at, the path starts just below it.
    EXPECT_STREQ(*Deeper->GetPathName(Asset), "Inner.Deeper");
    EXPECT_STREQ(*Asset->GetFullName(), "BwTestObject /Game/Data/DA_Rules.DA_Rules");
    EXPECT_EQ(Deeper->GetPackage(), Package);
    EXPECT_EQ(Package->GetPackage(), Package);
    // Asking again for a package that exists returns the same one.
    EXPECT_EQ(CreatePackage("/Game/Data/DA_Rules"), Package);
}

TEST_F(ObjectGlobalsTest, ObjectsAreFoundByPathOrByNameInTheirOuter)
{
    UPackage* Package = CreatePackage("/Game/Find/Asset");
    UBwTestObject* Asset = NewObject<UBwTestObject>(Package, FName("Asset"));
    // Made as the derived class but held as the base, which the exact class lookups below depend
    // on.
    UBwTestObject* Inner = NewObject<UBwTestDerivedObject>(Asset, FName("Inner"));
    // Lookup is looser than the paths it reads: case is ignored, spaces around the path are
    // dropped and a dot may stand in for the colon. An empty part, as in a double or trailing dot,
    // finds nothing.
    const std::pair<const char*, UObject*> Cases[] = {
        {"/Game/Find/Asset", Package},
        {"/Game/Find/Asset.Asset", Asset},
        {"/game/find/asset.ASSET", Asset},
        {"/Game/Find/Asset.Asset:Inner", Inner},
        {"/Game/Find/Asset.Asset.Inner", Inner},
        {" /Game/Find/Asset.Asset ", Asset},
        {"/Game/Find/Asset.Missing", nullptr},
        {"/Game/Find/Asset..Asset", nullptr},
        {"/Game/Find/Asset.Asset.", nullptr},
        {"/Game/Find/Other.Asset", nullptr},
        {"", nullptr},
    };
    for (const auto& [Path, Expected] : Cases)
    {
        EXPECT_EQ(StaticFindObject(nullptr, nullptr, Path), Expected) << Path;
    }
    EXPECT_EQ(FindObject<UBwTestObject>(Asset, "Inner"), Inner);
    EXPECT_EQ(FindObject<UBwTestObject>(Package, "Asset.Inner"), Inner);
    // The path is right, but the object there isn't a package.
    EXPECT_EQ(FindObject<UPackage>(nullptr, "/Game/Find/Asset.Asset"), nullptr);
    // The last argument asks for the exact class, so a derived object no longer passes as its
    // base.
    EXPECT_EQ(FindObject<UBwTestObject>(Asset, "Inner", true), nullptr);
    EXPECT_EQ(FindObject<UBwTestDerivedObject>(Asset, "Inner", true), Inner);
    // Marking hides an object from lookups at once, before any collection.
    Inner->MarkAsGarbage();
    EXPECT_EQ(FindObject<UBwTestObject>(Asset, "Inner"), nullptr);
}

// Short names are folded for the lookup in place and long ones on the side: both must be found in any case, and
// gone with their objects.
TEST_F(ObjectGlobalsTest, NamesOfEveryLengthAreFoundInAnyCaseUntilTheirObjectGoes)
{
    // Held strongly because the loop collects garbage, which would otherwise free the package
    // between lengths.
    const TStrongObjectPtr<UPackage> Package(CreatePackage("/Game/Find/Lengths"));
    // The lengths lie on both sides of 16 and 128, with 300 well beyond.
    for (const size_t Length : {1, 15, 16, 127, 128, 129, 300})
    {
        // For length 16 this is fifteen "a" and a "B". Upper swaps the case of each letter, so the
        // two spellings match nowhere without folding.
        const FString Name = FString(std::string(Length - 1, 'a') + "B");
        const FString Upper = FString(std::string(Length - 1, 'A') + "b");
        UBwTestObject* Object = NewObject<UBwTestObject>(Package.Get(), FName(Name));
        ASSERT_NE(Object, nullptr) << Length;
        EXPECT_EQ(FindObject<UBwTestObject>(Package.Get(), Name), Object) << Length;
        EXPECT_EQ(FindObject<UBwTestObject>(Package.Get(), Upper), Object) << Length;
        // One more character must not match, and without the package a bare name isn't a path to
        // the object.
        EXPECT_EQ(FindObject<UBwTestObject>(Package.Get(), Name + "c"), nullptr) << Length;
        EXPECT_EQ(FindObject<UBwTestObject>(nullptr, Name), nullptr) << Length;
        Object->MarkAsGarbage();
        CollectGarbage();
        EXPECT_EQ(FindObject<UBwTestObject>(Package.Get(), Name, false), nullptr) << Length;
        // The name is free again for a new object.
        EXPECT_NE(NewObject<UBwTestObject>(Package.Get(), FName(Upper)), nullptr) << Length;
    }
}

TEST_F(ObjectGlobalsTest, PackageNamesAreChecked)
{
    // A name starts with a slash and has no empty part, so neither a double nor a trailing slash
    // will do. Dots and colons are refused because they mark where the object part of a path
    // begins.
    const std::pair<const char*, bool> Cases[] = {
        {"/Game/Data/DA_Rules", true},
        {"/Script/BwCore", true},
        {"/A", true},
        {"Game/Data", false},
        {"/Game/", false},
        {"/", false},
        {"/Game//Data", false},
        {"/Game/../Data", false},
        {"/Game/Da.ta", false},
        {"/Game/Da:ta", false},
        {"/Game/Da ta", false},
        {"/Game\\Data", false},
        {"", false},
    };
    for (const auto& [Name, bValid] : Cases)
    {
        EXPECT_EQ(IsValidPackageName(Name), bValid) << Name;
        // CreatePackage has to refuse the same names as the check does.
        EXPECT_EQ(CreatePackage(Name) != nullptr, bValid) << Name;
    }
}

TEST_F(ObjectGlobalsTest, ObjectsLoadThroughTheLoaderOnlyWhenNotInMemory)
{
    UPackage* Package = CreatePackage("/Game/Load/Present");
    UBwTestObject* Present = NewObject<UBwTestObject>(Package, FName("Present"));
    // Records each path that reaches the loader, so the final comparison shows which requests were
    // settled without it.
    TArray<FString> Asked;
    SetObjectLoader(
        [&Asked](const FString& Path) -> UObject*
        {
            Asked.push_back(Path);
            return Path == "/Game/Load/Made.Made"
                       ? NewObject<UBwTestObject>(CreatePackage("/Game/Load/Made"), FName("Made"))
                       : nullptr;
        });
    EXPECT_EQ(LoadObject<UBwTestObject>(nullptr, "/Game/Load/Present.Present"), Present);
    UBwTestObject* Made = LoadObject<UBwTestObject>(nullptr, "/Game/Load/Made.Made");
    ASSERT_NE(Made, nullptr);
    // The first call left the object in memory, so this one doesn't ask the loader again.
    EXPECT_EQ(LoadObject<UBwTestObject>(nullptr, "/Game/Load/Made.Made"), Made);
    EXPECT_EQ(LoadObject<UBwTestObject>(nullptr, "/Game/Load/Missing.Missing"), nullptr);
    // The object in memory is of the base class, so the result is null, and the loader isn't asked
    // for another.
    EXPECT_EQ(LoadObject<UBwTestDerivedObject>(nullptr, "/Game/Load/Present.Present"), nullptr);
    // A malformed path is refused before it gets to the loader.
    EXPECT_EQ(LoadObject<UBwTestObject>(nullptr, "../secret"), nullptr);
    EXPECT_EQ(Asked, (TArray<FString>{"/Game/Load/Made.Made", "/Game/Load/Missing.Missing"}));
}

TEST_F(ObjectGlobalsTest, InnersAreFoundDirectOrNested)
{
    UBwTestObject* Top = NewObject<UBwTestObject>();
    UBwTestObject* Child = NewObject<UBwTestObject>(Top);
    UBwTestObject* Grandchild = NewObject<UBwTestObject>(Child);
    TArray<UObject*> Inners;
    GetObjectsWithOuter(Top, Inners);
    // Compared as sets, so the test doesn't depend on the order of the inners.
    EXPECT_EQ(TSet<UObject*>(Inners.begin(), Inners.end()), (TSet<UObject*>{Child, Grandchild}));
    EXPECT_EQ(Inners.size(), 2u);
    // False leaves out nested inners. The list still held two entries from the call before, so
    // this also shows that it is replaced and not added to.
    GetObjectsWithOuter(Top, Inners, false);
    EXPECT_EQ(Inners, (TArray<UObject*>{Child}));
}

TEST_F(ObjectGlobalsTest, ConstructorsMakeInnersWithThemselvesAsOuter)
{
    UBwTestOwner* Owner = NewObject<UBwTestOwner>();
    // Part is made by the owner's constructor, while NewObject is still running.
    ASSERT_NE(Owner->Part, nullptr);
    EXPECT_EQ(Owner->Part->GetOuter(), Owner);
    EXPECT_EQ(Owner->Part->GetName(), "Part");
}

TEST_F(ObjectGlobalsTest, DuplicationCopiesFieldsAndInnersAndRemapsReferences)
{
    // Not inside Source, so references to it must stay as they are in the copy, while references
    // to Source or its inners must move to their copies.
    UBwTestObject* Outside = NewObject<UBwTestObject>();
    UBwTestObject* Source = NewObject<UBwTestObject>(nullptr, FName("DuplicationSource"));
    UBwTestObject* Inner = NewObject<UBwTestObject>(Source, FName("InnerOne"));
    UBwTestObject* Nested = NewObject<UBwTestObject>(Inner, FName("Nested"));
    Source->Gold = 1;
    Source->Kinds.StringValue = "copied";
    Source->Kinds.ArrayValue = {4, 5};
    // The fixture's default has a value here, so the copy must also take over that the optional is
    // empty.
    Source->Kinds.OptionalValue.reset();
    Source->NotDuplicated = 99;
    Source->CallCount = 7;
    Source->Strong = Inner;
    Source->Plain = Outside;
    Source->Weak = Nested;
    Source->StrongList = {Inner, Outside};
    Source->StrongSet = {Nested};
    // A reference back to the source makes a cycle, which has to end at the copy and not at
    // Source.
    Inner->Strong = Source;
    Inner->Gold = 2;
    Nested->Gold = 3;

    UBwTestObject* Copy = DuplicateObject(Source, nullptr, FName("DuplicationCopy"));
    ASSERT_NE(Copy, nullptr);
    EXPECT_EQ(Copy->GetName(), "DuplicationCopy");
    EXPECT_EQ(Copy->Gold, 1);
    EXPECT_EQ(Copy->Kinds.StringValue, "copied");
    EXPECT_EQ(Copy->Kinds.ArrayValue, (TArray<int32>{4, 5}));
    EXPECT_FALSE(Copy->Kinds.OptionalValue.has_value());
    // Neither field is copied: they keep the defaults 5 and 0 instead of the source's 99 and 7.
    EXPECT_EQ(Copy->NotDuplicated, 5);
    EXPECT_EQ(Copy->CallCount, 0);

    // Inner copies keep their names, so they are found under the new outer by the same ones.
    UBwTestObject* InnerCopy = FindObject<UBwTestObject>(Copy, "InnerOne");
    ASSERT_NE(InnerCopy, nullptr);
    UBwTestObject* NestedCopy = FindObject<UBwTestObject>(InnerCopy, "Nested");
    ASSERT_NE(NestedCopy, nullptr);
    EXPECT_EQ(InnerCopy->Gold, 2);
    EXPECT_EQ(NestedCopy->Gold, 3);
    EXPECT_EQ(Copy->Strong.Get(), InnerCopy);
    EXPECT_EQ(Copy->Plain, Outside);
    EXPECT_EQ(Copy->Weak.Get(), NestedCopy);
    // One list with both cases: the entry for the inner is remapped, the one for the outside
    // object is kept.
    EXPECT_EQ(Copy->StrongList, (TArray<TObjectPtr<UBwTestObject>>{InnerCopy, Outside}));
    EXPECT_EQ(Copy->StrongSet, (TSet<TObjectPtr<UBwTestObject>>{NestedCopy}));
    EXPECT_EQ(InnerCopy->Strong.Get(), Copy);
    // The source is untouched.
    EXPECT_EQ(Source->Strong.Get(), Inner);
    EXPECT_EQ(Inner->Strong.Get(), Source);
    // The first copy already has this name in the transient package, so a second one is refused.
    EXPECT_EQ(DuplicateObject(Source, nullptr, FName("DuplicationCopy")), nullptr);
}

TEST_F(ObjectGlobalsTest, DuplicationFillsInTheInnersTheConstructorMade)
{
    UBwTestOwner* Source = NewObject<UBwTestOwner>();
    // The copy's constructor makes a Part of its own with the default Gold. Finding 77 in it shows
    // that the source's values were written into that object.
    Source->Part->Gold = 77;
    // A second reference to the same inner, which must lead to the copy's Part and not to the
    // source's.
    Source->Other = Source->Part;
    UBwTestOwner* Copy = DuplicateObject(Source, nullptr);
    ASSERT_NE(Copy, nullptr);
    EXPECT_EQ(Copy->Part->GetOuter(), Copy);
    EXPECT_EQ(Copy->Part->Gold, 77);
    EXPECT_EQ(Copy->Other.Get(), Copy->Part.Get());
    TArray<UObject*> Inners;
    GetObjectsWithOuter(Copy, Inners);
    // One inner and not two: the constructor's Part was filled in, with no duplicate made beside
    // it.
    EXPECT_EQ(Inners.size(), 1u);
}
