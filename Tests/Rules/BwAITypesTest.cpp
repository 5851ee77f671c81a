/*
 * Pins the defaults of the AI's skill step, line lists and personality, the copying of a
 * personality, and the weights BwTeamGapWeights gives to measures a team is short of. The default
 * checks hand a struct's reflection data and a freshly built value to BwExpectDefaults, with a
 * table of field names and values as text. The two personality factors that are no fields can't
 * appear in such a table, so they are compared directly. The weight test runs a table of share
 * lists through one call each and compares four floats.
 */
#include "Rules/BwAITypes.h"

#include "BwDefaultsTable.h"
#include "UObject/ScriptStruct.h"

#include <gtest/gtest.h>

TEST(BwAITypes, DefaultsAreTheDataModels)
{
    const FBwAISkillStep Step;
    BwExpectDefaults(*FBwAISkillStep::StaticStruct(), &Step, {{"Node", "None"}, {"Rank", "2"}, {"MinPoints", "0"}});

    const FBwAILines Lines;
    BwExpectDefaults(
        *FBwAILines::StaticStruct(), &Lines,
        {
            {"GoodMove", "[]"},     {"AsksToMerge", "[]"},   {"TheySayNo", "[]"},         {"TakesReason", "[]"},
            {"TheySayYes", "[]"},   {"SaysYes", "[]"},       {"SaysYesOverPlan", "[]"},   {"SaysNoWeak", "[]"},
            {"SaysNoStyle", "[]"},  {"SaysNoSaved", "[]"},   {"BossComing", "[]"},        {"Idle", "[]"},
            {"PlanProject", "[]"},  {"PlanWithYou", "[]"},   {"Sending", "[]"},           {"Offer", "[]"},
            {"OffersBack", "[]"},   {"LifeLost", "[]"},      {"LowLives", "[]"},          {"LastLife", "[]"},
            {"BossDown", "[]"},     {"Milestone", "[]"},     {"TeammateSignature", "[]"}, {"CrewGreeting", "[]"},
            {"AsksAgain", "[]"},    {"TasteLearned", "[]"},  {"NoteSeen", "[]"},          {"NoteLearned", "[]"},
            {"AskedForMore", "[]"}, {"PlanAgreed", "[]"},    {"PingBuild", "[]"},         {"PingBuildNone", "[]"},
            {"PingDanger", "[]"},   {"PingMergeBeam", "[]"}, {"PingMergeNone", "[]"},     {"PingGold", "[]"},
            {"PingGoldNone", "[]"}, {"PingThanks", "[]"},
        });

    // Placing and Upgrading are kept with the kind but are no fields: the table must not list them.
    const FBwAIPersonality Personality;
    // Lines is written out as one nested text, with the same lists in the same order as the table
    // for FBwAILines above, so a list that is added, renamed or moved has to be changed in both
    // places.
    BwExpectDefaults(*FBwAIPersonality::StaticStruct(), &Personality,
                     {
                         {"Id", "None"},
                         {"DisplayName", ""},
                         {"Description", ""},
                         {"CrewNames", "[]"},
                         {"Damage", "1"},
                         {"Crowd", "1"},
                         {"Control", "1"},
                         {"Support", "1"},
                         {"Economy", "0"},
                         {"SkillPlan", "[]"},
                         {"Merging", "1"},
                         {"Saving", "0"},
                         {"AskGain", "0.25"},
                         {"AcceptGain", "0.05"},
                         {"LineGap", "12"},
                         {"bExplains", "false"},
                         {"bLearns", "false"},
                         {"Lines", "(GoodMove=[], AsksToMerge=[], TheySayNo=[], TakesReason=[], TheySayYes=[], "
                                   "SaysYes=[], SaysYesOverPlan=[], SaysNoWeak=[], SaysNoStyle=[], SaysNoSaved=[], "
                                   "BossComing=[], Idle=[], PlanProject=[], PlanWithYou=[], Sending=[], Offer=[], "
                                   "OffersBack=[], LifeLost=[], LowLives=[], LastLife=[], BossDown=[], "
                                   "Milestone=[], TeammateSignature=[], CrewGreeting=[], AsksAgain=[], "
                                   "TasteLearned=[], NoteSeen=[], NoteLearned=[], AskedForMore=[], "
                                   "PlanAgreed=[], PingBuild=[], PingBuildNone=[], PingDanger=[], "
                                   "PingMergeBeam=[], PingMergeNone=[], PingGold=[], PingGoldNone=[], "
                                   "PingThanks=[])"},
                     });
    EXPECT_EQ(Personality.Placing, 1.0f);
    EXPECT_EQ(Personality.Upgrading, 1.0f);
}

TEST(BwAITypes, CopiesEveryLineListAndTheUnlistedFactors)
{
    FBwAIPersonality Source;
    Source.Lines.PingThanks = {FText::FromString("Cheers!")};
    Source.Lines.GoodMove = {FText::FromString("Nice one.")};
    // 0.7 differs from the default of 1, so a copy that missed this factor would show.
    Source.Placing = 0.7f;

    FBwAIPersonality Copy = Source;
    Copy.Lines.PingThanks.clear();
    EXPECT_EQ(Source.Lines.PingThanks.size(), 1u);
    EXPECT_EQ(Copy.Lines.GoodMove.size(), 1u);
    EXPECT_EQ(Copy.Placing, 0.7f);
}

// The expected weights follow from each measure's share of the summed total: a quarter or more
// gives 1, and below that the weight rises in a straight line to 2 at nothing, or 2 - 4 * share. A
// tenth gives 2 - 0.4 = 1.6 and a fifth 2 - 0.8 = 1.2.
TEST(BwAITypes, TeamGapWeightsFavourStylesNobodyPlays)
{
    const struct
    {
        // The mixes are summed measure by measure before the shares are taken. An empty list or a
        // total of 0 has no shares and gives 1 throughout; the last row's total of 0.00005 counts
        // as 0 too, or its other three weights would be 2.
        TArray<FBwMeasureMix> Shares;
        FBwMeasureMix Expected;
    } Cases[] = {
        {{}, {1.0f, 1.0f, 1.0f, 1.0f}},
        {{{0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}}, {1.0f, 1.0f, 1.0f, 1.0f}},
        {{{1.0f, 0.0f, 0.0f, 0.0f}}, {1.0f, 2.0f, 2.0f, 2.0f}},
        {{{1.0f, 1.0f, 1.0f, 1.0f}}, {1.0f, 1.0f, 1.0f, 1.0f}},
        // Sums 3, 1, 0, 0 of 4: crowd has exactly a quarter; damage more.
        {{{2.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}}, {1.0f, 1.0f, 2.0f, 2.0f}},
        // Sums 6, 1, 1, 2 of 10: crowd and control a tenth each, support a fifth.
        {{{6.0f, 1.0f, 1.0f, 2.0f}}, {1.0f, 1.6f, 1.6f, 1.2f}},
        {{{0.00005f, 0.0f, 0.0f, 0.0f}}, {1.0f, 1.0f, 1.0f, 1.0f}},
    };
    for (const auto& Case : Cases)
    {
        const FBwMeasureMix Weights = BwTeamGapWeights(Case.Shares);
        EXPECT_FLOAT_EQ(Weights.Damage, Case.Expected.Damage);
        EXPECT_FLOAT_EQ(Weights.Crowd, Case.Expected.Crowd);
        EXPECT_FLOAT_EQ(Weights.Control, Case.Expected.Control);
        EXPECT_FLOAT_EQ(Weights.Support, Case.Expected.Support);
    }
}
