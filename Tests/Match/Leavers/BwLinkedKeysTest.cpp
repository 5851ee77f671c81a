/*
 * Runs BwExpandLinkedKeys over a table of keys and link groups and compares the lists exactly,
 * order included.
 */
#include "Match/Leavers/BwLinkedKeys.h"

#include <gtest/gtest.h>

// The keys a returning player is known by, through the links their earlier visits left.
TEST(BwLinkedKeys, APlayersKeysGrowThroughEveryGroupTheyTouchUntilNothingChanges)
{
    struct FCase
    {
        const char* Name;
        TArray<FString> Keys;
        TMap<FString, TArray<FString>> Groups;
        TArray<FString> Expected;
    };
    const FCase Cases[] = {
        {"no keys, no links", {}, {{"a", {"b"}}}, {}},
        {"empty keys are dropped", {"", "a", ""}, {}, {"a"}},
        {"a group found by its key", {"A"}, {{"a", {"b", "c"}}}, {"A", "b", "c"}},
        {"a group found by a member", {"c"}, {{"a", {"b", "c"}}}, {"c", "a", "b"}},
        {"a chain of groups", {"x"}, {{"a", {"b"}}, {"b", {"x"}}}, {"x", "b", "a"}},
        {"case never doubles a key", {"Ann"}, {{"ann", {"ANN", "bo", ""}}}, {"Ann", "bo"}},
        {"an untouched group stays out", {"a"}, {{"z", {"y"}}}, {"a"}},
        {"the player's own keys listed twice", {"a", "A"}, {}, {"a"}},
    };
    for (const FCase& Case : Cases)
    {
        // In the chain case "x" first matches only the group under "b". That adds "b", which now
        // makes the group under "a" match too, so one pass over the groups isn't enough and the
        // result is x, b, a.
        EXPECT_EQ(BwExpandLinkedKeys(Case.Keys, Case.Groups), Case.Expected) << Case.Name;
    }
}
