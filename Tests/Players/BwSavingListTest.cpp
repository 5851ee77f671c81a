/*
 * Checks two rules of the savings list: when one more goal is refused, and how much room on the
 * map a saved entry would need. Both are free functions fed with plain values, so no world or
 * player is set up.
 */
#include "Players/BwSavingList.h"

#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

TEST(BwSavingList, OneMoreGoalIsRefusedOnlyOnceTheListHoldsItsMost)
{
    struct FCase
    {
        int32 Held;
        const char* Refusal;
    };
    // An empty text means the goal is accepted. The limit is tested from both sides: 199 held
    // leaves room for one more, 200 doesn't, and a list already over the limit is refused as well.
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

// What a savings entry would place takes room on the map only when it is a build of a kind the rules have.
TEST(BwSavingList, AnEntrysFootprintIsItsKindsAndNothingForALevelUpOrAnUnknownKind)
{
    TStrongObjectPtr<UBwGameRules> Rules(NewObject<UBwGameRules>());
    UBwTowerDefinition* const Wide = NewObject<UBwTowerDefinition>();
    Wide->Spec.FootprintRadius = 140.0f;
    // The null slot makes index 1 valid but empty, while index 2 is one past the end.
    Rules->Towers = {Wide, nullptr};
    struct FCase
    {
        const char* Name;
        int32 TowerIndex;
        bool bLevelUp;
        bool bRules;
        float Footprint;
    };
    // The level-up and the case without rules use index 0 too, so just the flag or the null rules
    // can turn 140 into 0.
    const FCase Cases[] = {
        {"a build of the first kind", 0, false, true, 140.0f},
        {"a level-up", 0, true, true, 0.0f},
        {"without rules", 0, false, false, 0.0f},
        {"an empty slot", 1, false, true, 0.0f},
        {"past the last kind", 2, false, true, 0.0f},
        {"before the first kind", -1, false, true, 0.0f},
    };
    for (const FCase& Case : Cases)
    {
        FBwSavingFor Entry;
        Entry.TowerIndex = Case.TowerIndex;
        Entry.bLevelUp = Case.bLevelUp;
        EXPECT_EQ(BwSavingForFootprint(Case.bRules ? Rules.Get() : nullptr, Entry), Case.Footprint) << Case.Name;
    }
    FBwSavingFor Combo;
    Combo.ComboParts = {0, 0};
    EXPECT_EQ(BwSavingForFootprint(nullptr, Combo), 0.0f) << "a combo without rules";
}
