/*
 * Holds three default-constructed skill structs to tables of field names and default values
 * written as text, using each struct's reflection data, so that a changed initialiser shows up
 * here.
 */
#include "Rules/BwSkillTypes.h"

#include "BwDefaultsTable.h"
#include "UObject/ScriptStruct.h"

#include <gtest/gtest.h>

TEST(BwSkillTypes, DefaultsAreTheDataModels)
{
    const FBwSkillNode Node;
    // A fresh node has one rank at scale 1 and, with ScalePerRankPast at 0, none beyond it. Stat
    // and Trait start at Damage and Crit although bStatNode and bTraitNode are false, so their
    // values alone don't tell that a node was given a stat or a trait.
    BwExpectDefaults(*FBwSkillNode::StaticStruct(), &Node,
                     {
                         {"Id", "None"},
                         {"DisplayName", ""},
                         {"RankScales", "[1]"},
                         {"ScalePerRankPast", "0"},
                         {"bTraitNode", "false"},
                         {"bStatNode", "false"},
                         {"bKindStat", "false"},
                         {"bAllTowers", "false"},
                         {"Stat", "Damage"},
                         {"AlsoStats", "[]"},
                         {"Trait", "Crit"},
                         {"Description", ""},
                         {"TreeX", "0"},
                         {"TreeY", "0"},
                         {"LinkedFrom", "None"},
                         {"RanksToOpen", "0"},
                         {"PriceTier", "0"},
                         {"FixedPrice", "0"},
                         {"Spoke", "None"},
                         {"bUnique", "false"},
                         {"UniqueSkill", "None"},
                         {"AttackModifier", "None"},
                         {"SpokePointsToOpen", "0"},
                         {"EnemySkill", "None"},
                         {"EnemyKind", "None"},
                     });
    const FBwSkillLegacy Legacy;
    BwExpectDefaults(*FBwSkillLegacy::StaticStruct(), &Legacy,
                     {{"OldNode", "None"}, {"NewNode", "None"}, {"FromTier", "1"}});
    const FBwSkillPointRate Rate;
    // On its own, a default entry makes a flat curve of 0.04 points per score.
    BwExpectDefaults(*FBwSkillPointRate::StaticStruct(), &Rate, {{"Score", "1"}, {"Rate", "0.04"}});
}
