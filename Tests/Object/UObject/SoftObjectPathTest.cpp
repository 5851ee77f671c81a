/*
 * Checks how written object paths are cleaned, split and judged valid, and how soft pointers turn
 * a path into a living object. The first test runs a table of spellings through FSoftObjectPath;
 * the second makes an object, finds it by path, then collects it and looks again.
 */
#include "UObject/SoftObjectPath.h"
#include "Fixtures/BwTestTypes.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/SoftObjectPtr.h"

#include <gtest/gtest.h>

namespace BwSoftObjectPathTest
{
// Written is the input and the rest is the expected outcome. An invalid path still keeps its text
// and its parts, so those are checked for bad rows too.
struct FPathCase
{
    const char* Written;
    bool bValid;
    const char* Path;
    const char* PackageName;
    const char* AssetName;
};
} // namespace BwSoftObjectPathTest

TEST(SoftObjectPathTest, PathsAreReadAndChecked)
{
    const BwSoftObjectPathTest::FPathCase Cases[] = {
        {"/Game/Data/Towers/DA_Tower_Frost.DA_Tower_Frost", true, "/Game/Data/Towers/DA_Tower_Frost.DA_Tower_Frost",
         "/Game/Data/Towers/DA_Tower_Frost", "DA_Tower_Frost"},
        {"/Script/BwCore.BwTowerBase", true, "/Script/BwCore.BwTowerBase", "/Script/BwCore", "BwTowerBase"},
        {"/Game/Map.Map:PersistentLevel.Tower_1", true, "/Game/Map.Map:PersistentLevel.Tower_1", "/Game/Map", "Map"},
        {"  /Game/X.X  ", true, "/Game/X.X", "/Game/X", "X"},
        {"BwTowerDefinition'/Game/X.X'", true, "/Game/X.X", "/Game/X", "X"},
        {"", false, "", "", ""},
        {"/Game/X", false, "/Game/X", "/Game/X", ""},
        {"Game/X.X", false, "Game/X.X", "Game/X", "X"},
        {"/Game/../X.X", false, "/Game/../X.X", "/Game/", ""},
        {"/Game//X.X", false, "/Game//X.X", "/Game//X", "X"},
        {"/Game/X.", false, "/Game/X.", "/Game/X", ""},
        {"/Game/X.X:", false, "/Game/X.X:", "/Game/X", "X"},
        {"/Game/X.X..Y", false, "/Game/X.X..Y", "/Game/X", "X"},
        {"/Game/X.X/Y", false, "/Game/X.X/Y", "/Game/X", "X/Y"},
        {"/Game/A B.X", false, "/Game/A B.X", "/Game/A B", "X"},
        {"/Game\\X.X", false, "/Game\\X.X", "/Game\\X", "X"},
    };
    for (const BwSoftObjectPathTest::FPathCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Written);
        // The package name ends at the first dot and the asset name at the next dot or colon. So
        // /Game/../X.X splits into "/Game/" and an empty asset name.
        const FSoftObjectPath Path(Case.Written);
        EXPECT_EQ(Path.IsValid(), Case.bValid);
        EXPECT_STREQ(*Path.ToString(), Case.Path);
        EXPECT_STREQ(*Path.GetLongPackageName(), Case.PackageName);
        EXPECT_STREQ(*Path.GetAssetName(), Case.AssetName);
    }
    EXPECT_TRUE(FSoftObjectPath().IsNull());
    EXPECT_EQ(FSoftObjectPath("/Game/X.X"), FSoftObjectPath("/game/x.X"));
}

TEST(SoftObjectPathTest, SoftPointersFindTheirObjectWhileItLives)
{
    UPackage* Package = CreatePackage("/Game/Soft/Target");
    UBwTestObject* Target = NewObject<UBwTestObject>(Package, FName("Target"));
    const FSoftObjectPath Path(Target);
    EXPECT_STREQ(*Path.ToString(), "/Game/Soft/Target.Target");
    EXPECT_EQ(Path.ResolveObject(), Target);

    const TSoftObjectPtr<UBwTestObject> Soft(Path);
    EXPECT_EQ(Soft.Get(), Target);
    // Target is a plain UBwTestObject, so a pointer to the derived type gives null for the same
    // path.
    EXPECT_EQ(TSoftObjectPtr<UBwTestDerivedObject>(Path).Get(), nullptr);
    // Neither the path nor the soft pointer keeps Target alive. Soft still holds its path
    // afterwards, so it finds nothing and yet is not null.
    CollectGarbage();
    EXPECT_EQ(Soft.Get(), nullptr);
    EXPECT_EQ(Path.ResolveObject(), nullptr);
    EXPECT_FALSE(Soft.IsNull());
}
