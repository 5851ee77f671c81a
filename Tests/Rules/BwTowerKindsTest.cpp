/*
 * Pins which trait each tower kind number stands for, including numbers outside the range.
 */
#include "Rules/BwTowerKinds.h"

#include <gtest/gtest.h>

TEST(BwTowerKinds, EachKindHasItsTrait)
{
    // The order is the kind number, and the table needs an entry for every kind the loop visits.
    const EBwTrait Expected[] = {EBwTrait::Crit,     EBwTrait::Splash, EBwTrait::FrostNova, EBwTrait::Chain,
                                 EBwTrait::Burn,     EBwTrait::Poison, EBwTrait::Pierce,    EBwTrait::Summon,
                                 EBwTrait::Sunder,   EBwTrait::Income, EBwTrait::Eat,       EBwTrait::Detonate,
                                 EBwTrait::Boomerang};
    for (int32 Kind = 0; Kind < BwTowerKindCount; ++Kind)
    {
        EXPECT_EQ(BwTraitOfKind(Kind), Expected[Kind]) << Kind;
    }
    // Numbers past either end fall back to Crit.
    EXPECT_EQ(BwTraitOfKind(13), EBwTrait::Crit);
    EXPECT_EQ(BwTraitOfKind(-1), EBwTrait::Crit);
}
