/*
 * Compares BwSortedNameList's joined text exactly with the expected one, for an empty set too;
 * Wave_10 comes before Wave_2, so number suffixes sort as text, not by value.
 */
#include "Profile/BwSortedNameList.h"

#include <gtest/gtest.h>

TEST(BwSortedNameListTest, NamesAreSortedWithoutRegardToCaseAndJoinedByCommas)
{
    struct FCase
    {
        TSet<FName> Names;
        const char* Text;
    };
    const FCase Cases[] = {
        {{"Beta", "alpha", "Gamma"}, "alpha,Beta,Gamma"},
        {{"Combat.Crit"}, "Combat.Crit"},
        {{}, ""},
        {{"Wave_10", "Wave_2", "wave"}, "wave,Wave_10,Wave_2"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(BwSortedNameList(Case.Names), FString(Case.Text)) << Case.Text;
    }
}
