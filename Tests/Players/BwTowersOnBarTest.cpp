/*
 * Checks which towers a player's bar shows once the benched ones are taken out, with a minimum of
 * three and a maximum of nine. Each case runs twice, once returning a new list and once changing
 * the given list in place, and the second way must not allocate.
 */
#include "Players/BwTowersOnBar.h"

#include "BwAllocationCount.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace BwTowersOnBarTest
{
// Joins the indices with commas, so that a case can state its expected bar as one string and order
// counts.
FString Text(const TArray<int32>& Indices)
{
    FString Out;
    for (const int32 Index : Indices)
    {
        Out += (Out.IsEmpty() ? "" : ",") + FString::FromInt(Index);
    }
    return Out;
}

TEST(BwTowersOnBar, BenchedTowersLeaveTheBarUnlessItWouldHoldFewerThanThree)
{
    // Twelve kinds, T0 .. T11.
    const TStrongObjectPtr<UBwGameRules> Rules(NewObject<UBwGameRules>());
    for (int32 Index = 0; Index < 12; ++Index)
    {
        Rules->Towers.push_back(NewObject<UBwTowerDefinition>(Rules.Get(), FName(FString::Printf("T%d", Index))));
    }
    struct FCase
    {
        const char* What;
        TArray<int32> Available;
        TSet<FName> Benched;
        const char* Expected;
    };
    // In the topped-up case only 2 is left unbenched, so the first two benched, 0 and 1, come back
    // and the bar reads 0,1,2. Index 40 has no tower whose name could be benched, so it stays, and
    // T1 returns because the bar would otherwise hold one.
    const FCase Cases[] = {
        {"none benched, in index order", {4, 1, 2}, {}, "1,2,4"},
        {"one benched of five", {0, 1, 2, 3, 4}, {FName("T2")}, "0,1,3,4"},
        {"topped up by the first benched", {0, 1, 2, 3}, {FName("T0"), FName("T1"), FName("T3")}, "0,1,2"},
        {"all benched: the first three", {5, 6, 7, 8}, {FName("T5"), FName("T6"), FName("T7"), FName("T8")}, "5,6,7"},
        {"at most nine", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {}, "0,1,2,3,4,5,6,7,8"},
        {"an index outside the rules stays", {1, 40}, {FName("T1")}, "1,40"},
        {"nothing available", {}, {FName("T1")}, ""},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Text(BwTowersOnBar(Case.Available, Rules.Get(), Case.Benched)), FString(Case.Expected)) << Case.What;
        TArray<int32> InPlace = Case.Available;
        // Sixteen is more than the twelve of the longest case. Copying and reserving happen before
        // the count is read, so an allocation counted afterwards comes from the call itself.
        InPlace.reserve(16);
        const int64 Before = BwAllocationCount();
        BwTowersOnBar(InPlace, Rules.Get(), Case.Benched);
        EXPECT_EQ(BwAllocationCount() - Before, 0) << Case.What;
        EXPECT_EQ(Text(InPlace), FString(Case.Expected)) << Case.What;
    }
}
} // namespace BwTowersOnBarTest
