#include "Players/BwSavingList.h"

#include <gtest/gtest.h>

TEST(BwSavingList, OneMoreGoalIsRefusedOnlyOnceTheListHoldsItsMost)
{
    struct FCase
    {
        int32 Held;
        const char* Refusal;
    };
    const FCase Cases[] = {
        {0, ""},
        {199, ""},
        {200, "Your list is full: 200 at most."},
        {201, "Your list is full: 200 at most."},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_STREQ(*BwSavingsFullRefusal(Case.Held), Case.Refusal) << Case.Held;
    }
}
