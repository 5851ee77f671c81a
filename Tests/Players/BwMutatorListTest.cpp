/*
 * Checks how lists of mutators are put in order, toggled, read from text and written out as names.
 * The tests of clashes pass a small catalogue made here, so their answers don't depend on the
 * game's data. The others call functions that take no catalogue, and so rely on the ids and the
 * order of the game's own.
 */
#include "Players/BwMutatorList.h"

#include <gtest/gtest.h>

namespace BwMutatorListTestPrivate
{
// Three mutators in catalogue order: A excludes C, and C lists nothing back.
TArray<FBwMutatorInfo> MakeCatalogue()
{
    TArray<FBwMutatorInfo> Catalogue(3);
    Catalogue[0].Id = FName("A");
    Catalogue[0].Clashes = {FName("C")};
    Catalogue[1].Id = FName("B");
    Catalogue[2].Id = FName("C");
    return Catalogue;
}

TArray<FName> Names(std::initializer_list<const char*> Texts)
{
    TArray<FName> List;
    for (const char* Text : Texts)
    {
        List.push_back(FName(Text));
    }
    return List;
}
} // namespace BwMutatorListTestPrivate

TEST(BwMutatorList, ListsAreCanonicalAndOfTwoThatConflictTheFirstGivenStays)
{
    using namespace BwMutatorListTestPrivate;
    const TArray<FBwMutatorInfo> Catalogue = MakeCatalogue();
    struct FCase
    {
        TArray<FName> Given;
        TArray<FName> Canonical;
    };
    // The output follows the catalogue's order, but a clash is settled by the given order: A, C
    // keeps A, while C, A keeps C. Unknown ids and repeats drop out, so B, Nope, B, C becomes B,
    // C.
    const FCase Cases[] = {
        {Names({"B", "A"}), Names({"A", "B"})},
        {Names({"A", "C"}), Names({"A"})},
        {Names({"C", "A"}), Names({"C"})},
        {Names({"B", "Nope", "B", "C"}), Names({"B", "C"})},
        {{}, {}},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(BwMutatorEntries(Catalogue, Case.Given), Case.Canonical);
    }
    // C comes first here and its own list of clashes is empty, so the answer can come only from
    // A's list.
    EXPECT_TRUE(BwMutatorsClash(Catalogue[2], Catalogue[0])) << "the relation holds both ways";
    EXPECT_FALSE(BwMutatorsClash(Catalogue[1], Catalogue[0]));
}

TEST(BwMutatorList, TogglingSwitchesOneAndReplacesThoseItConflictsWith)
{
    using namespace BwMutatorListTestPrivate;
    const TArray<FBwMutatorInfo> Catalogue = MakeCatalogue();
    struct FCase
    {
        TArray<FName> Current;
        const char* Id;
        TArray<FName> After;
    };
    // Here the newcomer wins a clash: toggling C on over A leaves C alone, where a given list
    // would have kept A. One switched on takes its catalogue place, not the end, and an unknown id
    // changes nothing.
    const FCase Cases[] = {
        {Names({"A", "B"}), "A", Names({"B"})}, {Names({"B"}), "A", Names({"A", "B"})},
        {Names({"C"}), "A", Names({"A"})},      {Names({"A"}), "C", Names({"C"})},
        {Names({"B"}), "Nope", Names({"B"})},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(BwToggleMutatorIn(Catalogue, Case.Current, FName(Case.Id)), Case.After) << Case.Id;
    }
}

TEST(BwMutatorList, ATextOfIdsReadsAsTheCatalogueSpellsThemInItsOrder)
{
    const TArray<FName> Parsed = BwParseMutators("SecondWind, golddust ,, GOLDDUST, NoSuchMutator");
    ASSERT_EQ(Parsed.size(), 2u);
    // Gold dust comes after second wind in the catalogue.
    EXPECT_EQ(Parsed[0].ToString().ToStdString(), "SecondWind");
    // Compared as text, since FName equality ignores case and would accept any spelling.
    EXPECT_EQ(Parsed[1].ToString().ToStdString(), "GoldDust");
    EXPECT_TRUE(BwParseMutators("").empty());
    EXPECT_TRUE(BwParseMutators(" , ,").empty());
}

TEST(BwMutatorList, OnlyTheTwoRetiredNamesAreCoreNames)
{
    // Case and outer spaces don't matter, but spaces inside the name do.
    EXPECT_TRUE(BwIsCoreMutatorName(" mergebyvalue "));
    EXPECT_TRUE(BwIsCoreMutatorName("TamedScaling"));
    EXPECT_FALSE(BwIsCoreMutatorName("Merge By Value"));
    EXPECT_FALSE(BwIsCoreMutatorName("GoldDust"));
    EXPECT_FALSE(BwIsCoreMutatorName(""));
}

TEST(BwMutatorList, NamesAreJoinedWithAndBeforeTheLast)
{
    const TArray<FName> Three = BwParseMutators("SecondWind,GoldDust,Fatigue");
    ASSERT_EQ(Three.size(), 3u);
    const FString First = BwFindMutator(Three[0])->Name.ToString();
    const FString Second = BwFindMutator(Three[1])->Name.ToString();
    const FString Third = BwFindMutator(Three[2])->Name.ToString();
    EXPECT_EQ(BwMutatorNamesText(Three), First + ", " + Second + " and " + Third);
    EXPECT_EQ(BwMutatorNamesText(std::span<const FName>(Three).first(1)), First);
    EXPECT_TRUE(BwMutatorNamesText({}).IsEmpty());
}
