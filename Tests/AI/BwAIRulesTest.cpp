/*
 * Pins down the AI's rules as plain functions, with no match or world set up: numbers go in, and
 * the answer is compared with one worked out by hand. The tests run from think times, saving and
 * gifts of gold through the worth of towers and merges to what is learned from a game and the
 * words the AI says. Many are tables of cases, with rows on both sides of a limit so that a
 * shifted comparison shows up. Where a result is a list, its size is asserted before its entries
 * are read.
 */
#include "AI/BwAIRules.h"

#include "AI/BwAIBoard.h"
#include "Rules/BwAITypes.h"
#include "Rules/BwSkillTypes.h"
#include "Rules/BwTowerStats.h"
#include "TowerNumbers/BwMergeReason.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

TEST(BwAIRulesTest, SeatsThinkAQuarterIntervalApartOnTheirGrid)
{
    struct FCase
    {
        int32 Seat;
        double Time;
        double Next;
    };
    // The first step (at 0) always thinks; then seat 1 at 1.5, 3.0 ...; seat 2 at 0.375, 1.875 ...; seat 5 as 1.
    const FCase Cases[] = {
        {1, 0.0, 1.5},
        {1, 1.5, 3.0},
        {2, 0.0, 0.375},
        {2, 0.375, 1.875},
        {2, 1.875, 3.375},
        {3, 0.0, 0.75},
        {3, 0.75, 2.25},
        {4, 0.0, 1.125},
        {4, 1.125, 2.625},
        {5, 0.0, 1.5},
        {5, 1.5, 3.0},
        {2, 0.4, 1.875},
        // A step that jumps past several think times thinks once; the next is the first grid time after it.
        {1, 7.9, 9.0},
        {2, 7.9, 9.375},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_DOUBLE_EQ(BwAINextThinkTime(Case.Time, 1.5, Case.Seat), Case.Next)
            << "seat " << Case.Seat << " at " << Case.Time;
    }
}

TEST(BwAIRulesTest, TheThinkIntervalIsTheRulesButAtLeastATenth)
{
    // The interval comes in by pointer because it may be missing: null gives the default of 1.5,
    // while a value of 0 is raised to 0.1 so that the think grid never has a zero step.
    const float Zero = 0.0f;
    const float Two = 2.0f;
    EXPECT_DOUBLE_EQ(BwAIThinkInterval(&Zero), 0.1);
    EXPECT_DOUBLE_EQ(BwAIThinkInterval(&Two), 2.0);
    EXPECT_DOUBLE_EQ(BwAIThinkInterval(nullptr), 1.5);
}

TEST(BwAIRulesTest, AWhimRepeatsForItsSeedAndKeyAndStaysWithinItsSpread)
{
    const float First = BwAIWhim(77, "2 Marksman", 0.15f);
    // The key's letter case must not matter: the same seed with "marksman" gives exactly the same
    // whim, hence EXPECT_EQ on floats.
    EXPECT_EQ(First, BwAIWhim(77, "2 marksman", 0.15f));
    EXPECT_NE(First, BwAIWhim(78, "2 Marksman", 0.15f));
    // The range is half open: 1 - 0.15 may come up, 1 + 0.15 may not.
    for (uint32 Seed = 0; Seed < 200; ++Seed)
    {
        const float Whim = BwAIWhim(Seed, "1 Frost", 0.15f);
        EXPECT_GE(Whim, 0.85f);
        EXPECT_LT(Whim, 1.15f);
    }
    EXPECT_EQ(BwAIWhim(5, "any", 0.0f), 1.0f);
}

TEST(BwAIRulesTest, EachSeatLooksAfterItsShareOfTheRoad)
{
    struct FCase
    {
        int32 Seat, Seats, Points, First, Last;
    };
    // Shares are cut by whole-number division, so the remainder goes to a later seat instead of
    // being lost. Seat 2 of 3 over 10 points starts at 2 x 10 / 3 = 6 and runs to the last point,
    // 9, which makes four points.
    const FCase Cases[] = {
        {0, 2, 100, 0, 49},
        {1, 2, 100, 50, 99},
        {2, 3, 10, 6, 9},
        {0, 1, 100, 0, 99},
        // A seat without a place, or more seats than points: the whole road.
        {-1, 2, 100, 0, 99},
        {1, 4, 3, 0, 2},
    };
    for (const FCase& Case : Cases)
    {
        // No case expects -5, so a share that left either output unwritten would fail.
        int32 First = -5;
        int32 Last = -5;
        BwRoadShare(Case.Seat, Case.Seats, Case.Points, First, Last);
        EXPECT_EQ(First, Case.First) << Case.Seat << " of " << Case.Seats;
        EXPECT_EQ(Last, Case.Last) << Case.Seat << " of " << Case.Seats;
    }
}

TEST(BwAIRulesTest, SeatFundingCoversTheLeastShortSeatInStepsOfFive)
{
    struct FCase
    {
        const char* Name;
        // A seat is its spare gold, then the gold it is short of for what it saves for; 0 there
        // means it isn't saving. A gift is the giver's index, the receiver's index and the amount.
        TArray<FBwSeatFunds> Seats;
        TArray<FBwSeatGift> Gifts;
    };
    // In "richest first" seat 0 is the least short, by 100: seat 1 gives all its 60 and seat 2
    // only the 40 still missing out of its 45. In "the first can't be covered" seat 0 needs 50 but
    // seat 1's 47 rounds down to 45, so the plan turns to seat 1, whose 60 seat 0 can pay. Spare
    // gold rounds down and a shortfall rounds up, 32 to 35, so a gift neither overdraws its giver
    // nor falls short.
    const FCase Cases[] = {
        {"three alike", {{120, 50}, {120, 50}, {120, 50}}, {{1, 0, 50}}},
        {"the least short", {{120, 50}, {140, 30}, {110, 60}}, {{0, 1, 30}}},
        {"rounded up", {{100, 32}, {100, 70}}, {{1, 0, 35}}},
        {"richest first", {{70, 100}, {60, 110}, {45, 125}}, {{1, 0, 60}, {2, 0, 40}}},
        {"the first can't be covered", {{120, 50}, {47, 60}}, {{0, 1, 60}}},
        {"a seat that doesn't save gives nothing", {{500, 0}, {10, 50}}, {}},
        {"negative spare gives nothing", {{-40, 10}, {0, 20}}, {}},
        {"a lone seat", {{500, 20}}, {}},
        {"no seats", {}, {}},
        // Spare 12, 7 and 9 round to 10, 5 and 5: the two fives keep their seat order.
        {"equal steps keep seat order", {{12, 100}, {7, 100}, {9, 100}, {0, 20}}, {{0, 3, 10}, {1, 3, 5}, {2, 3, 5}}},
    };
    for (const FCase& Case : Cases)
    {
        const TArray<FBwSeatGift> Gifts = BwPlanSeatFunding(Case.Seats);
        ASSERT_EQ(Gifts.size(), Case.Gifts.size()) << Case.Name;
        for (size_t Index = 0; Index < Gifts.size(); ++Index)
        {
            EXPECT_EQ(Gifts[Index].From, Case.Gifts[Index].From) << Case.Name;
            EXPECT_EQ(Gifts[Index].To, Case.Gifts[Index].To) << Case.Name;
            EXPECT_EQ(Gifts[Index].Amount, Case.Gifts[Index].Amount) << Case.Name;
        }
    }
}

TEST(BwAIRulesTest, GiversRankBySpareGoldInStepsOfFiveWhileSaving)
{
    struct FCase
    {
        const char* Name;
        FBwSeatFunds Seat;
        int64 Expected;
    };
    const FCase Cases[] = {
        {"not saving", {1000, 0}, 0},  {"saving", {23, 1}, 20},     {"saving in debt", {-7, 5}, 0},
        {"a whole step", {25, 3}, 25}, {"below a step", {4, 3}, 0}, {"owing counts as not saving", {500, -10}, 0},
    };
    for (const FCase& Case : Cases)
    {
        // The seat under test stands second, behind an empty one, so reading the wrong index would
        // give 0 in the rows that expect gold.
        EXPECT_EQ(BwRoundedSortValue({{0, 0}, Case.Seat}, 1), Case.Expected) << Case.Name;
    }
    // An index past the end or below zero counts as nothing to give and must not read the list.
    EXPECT_EQ(BwRoundedSortValue({{50, 5}}, 1), 0);
    EXPECT_EQ(BwRoundedSortValue({{50, 5}}, -1), 0);
}

TEST(BwAIRulesTest, SavingWaitsForEnoughFightersEarlyAndNeverWhilePressed)
{
    struct FCase
    {
        bool bPressed;
        int32 Wave, Fighters;
        bool bMay;
    };
    // Being pressed forbids saving even with 10 fighters. Otherwise the fighters must reach the
    // number wanted for the wave, and at wave 9 none are wanted, so a seat with 0 may save.
    const FCase Cases[] = {
        {false, 0, 1, true},  {false, 1, 0, false}, {false, 2, 1, false}, {false, 2, 2, true},
        {false, 5, 2, false}, {false, 5, 3, true},  {false, 8, 3, false}, {false, 8, 4, true},
        {false, 9, 0, true},  {true, 9, 10, false}, {true, 3, 10, false},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(BwAIMaySave(Case.bPressed, Case.Wave, Case.Fighters), Case.bMay)
            << "wave " << Case.Wave << ", " << Case.Fighters << " fighters";
    }
    // Up to wave 8 this is 1 + Wave / 2 in whole numbers, held at 4: wave 5 gives 1 + 2 = 3, and
    // wave 8 would give 5 but stays at 4. At wave 9 the demand drops to 0.
    const int32 Wanted[] = {1, 1, 2, 2, 3, 3, 4, 4, 4, 0};
    for (int32 Wave = 0; Wave <= 9; ++Wave)
    {
        EXPECT_EQ(BwAIFightersWanted(Wave), Wanted[Wave]) << "wave " << Wave;
    }
}

TEST(BwAIRulesTest, TheTeamIsHardPressedByLivesOrByTheFrontsHalfway)
{
    // A second argument of 1 is enough by itself, even with an empty list. With 0 and an empty
    // list there is no middle entry to read, and the team isn't pressed.
    EXPECT_TRUE(BwAIHardPressed({}, 1));
    EXPECT_FALSE(BwAIHardPressed({}, 0));
    // Ten entries are read at index 5, nine at index 4.
    TArray<float> Ten(10, 0.0f);
    Ten[5] = 0.1f;
    EXPECT_TRUE(BwAIHardPressed(Ten, 0));
    Ten[5] = 0.09f;
    // A full 1.0 one place before the middle changes nothing, so neither the highest entry nor the
    // average counts. The middle entry alone decides, from 0.1 up.
    Ten[4] = 1.0f;
    EXPECT_FALSE(BwAIHardPressed(Ten, 0));
    TArray<float> Nine(9, 0.0f);
    Nine[4] = 0.5f;
    EXPECT_TRUE(BwAIHardPressed(Nine, 0));
}

TEST(BwAIRulesTest, NeedsRiseForWhatThePersonalityValuesAndTheTeamLacks)
{
    FBwAIPersonality Personality;
    Personality.Damage = 2.0f;
    Personality.Crowd = 1.0f;
    Personality.Control = 1.0f;
    Personality.Support = 0.0f;
    FBwMeasureMix Team;
    Team.Damage = 4.0f;
    // Weights 2, 1, 1, 0 (shares 0.5, 0.25, 0.25) against a team of only damage: crowd and control are short
    // by their whole share, damage not at all; support is not valued.
    const FBwMeasureMix Needs = BwAITeamNeeds(Personality, Team);
    // A need is 1 plus the missing part of the wanted share. Damage is far over its share and
    // stays at 1, since a surplus never lowers a need; crowd is missing all of its 0.25 and
    // doubles.
    EXPECT_FLOAT_EQ(Needs.Damage, 1.0f);
    EXPECT_FLOAT_EQ(Needs.Crowd, 2.0f);
    EXPECT_FLOAT_EQ(Needs.Control, 2.0f);
    // The wanted share is 0 here, so the missing part can't be found by dividing by it; the need
    // has to stay at 1.
    EXPECT_FLOAT_EQ(Needs.Support, 1.0f);
    // Crowd at 1 of 5 (0.2 against a wanted 0.25): short by a fifth of its share.
    Team.Crowd = 1.0f;
    EXPECT_FLOAT_EQ(BwAITeamNeeds(Personality, Team).Crowd, 1.2f);
    // An empty team needs nothing.
    const FBwMeasureMix None = BwAITeamNeeds(Personality, FBwMeasureMix());
    EXPECT_FLOAT_EQ(None.Crowd, 1.0f);
}

TEST(BwAIRulesTest, WorthWeighsEachMeasureByWeightAndNeed)
{
    FBwAIPersonality Personality;
    // Crowd and Control keep their default weights. The sum below needs Crowd's to be 1, while
    // Control's can't matter because the mix holds none of it.
    Personality.Damage = 2.0f;
    Personality.Support = 0.5f;
    const FBwMeasureMix Mix = {3.0f, 1.0f, 0.0f, 4.0f};
    const FBwMeasureMix Needs = {1.5f, 1.0f, 2.0f, 1.0f};
    // 2 x 1.5 x 3 + 1 x 1 x 1 + 0 + 0.5 x 1 x 4
    EXPECT_FLOAT_EQ(Personality.Worth(Mix, Needs), 12.0f);
}

TEST(BwAIRulesTest, ArticlesAndReach)
{
    // The article goes by the first letter of the whole name, in either case: "Ember Tower" and
    // "ooze" both take "an".
    EXPECT_EQ(BwWithArticle("Frost"), "a Frost");
    EXPECT_EQ(BwWithArticle("Ember Tower"), "an Ember Tower");
    EXPECT_EQ(BwWithArticle("ooze"), "an ooze");
    EXPECT_FALSE(BwStartsWithVowel(""));
    // 70 + 30 just reaches 100, and the limit itself counts. A negative third number never brings
    // the target nearer, so 99 with -50 still falls short.
    EXPECT_TRUE(BwWithinReach(100, 70, 30));
    EXPECT_FALSE(BwWithinReach(100, 70, 29));
    EXPECT_FALSE(BwWithinReach(100, 99, -50));
}

TEST(BwAIRulesTest, SpotSynergyAndPull)
{
    FBwSpotSynergy Synergy;
    EXPECT_FLOAT_EQ(Synergy.Score(), 0.0f);
    Synergy.bInBeam = true;
    Synergy.Beacons = 2;
    Synergy.Falloff = 0.5f;
    Synergy.Closeness = 0.4f;
    // 0.25 x (1 - 0.25) + 0.3 + 0.2
    EXPECT_FLOAT_EQ(Synergy.Score(), 0.6875f);
    // The lift is 6 x (1 + 0.5) = 9, given only from six tenths of the second number: 6.0 of 10
    // gets it, while 5.9 comes back unchanged.
    EXPECT_FLOAT_EQ(BwSynergyLift(6.0f, 10.0f, 0.5f), 9.0f);
    EXPECT_FLOAT_EQ(BwSynergyLift(5.9f, 10.0f, 0.5f), 5.9f);
    EXPECT_FLOAT_EQ(BwBeaconPull(2.0f, 0), 0.3f);
    EXPECT_FLOAT_EQ(BwBeaconPull(2.0f, 1), 2.0f * (0.15f + 0.425f));
    // Footprint 100: within 200 cm all close, 900 cm and beyond nothing, halfway between at 550.
    EXPECT_FLOAT_EQ(BwMateCloseness(FVector(0, 0, 0), 100.0f, {FVector(150, 0, 0)}), 1.0f);
    // (900 - 550) / (900 - 200) = 0.5. The mate at 2000 neither adds to this nor pulls it down, so
    // closeness isn't an average over the mates.
    EXPECT_FLOAT_EQ(BwMateCloseness(FVector(0, 0, 0), 100.0f, {FVector(550, 0, 0), FVector(2000, 0, 0)}), 0.5f);
    EXPECT_FLOAT_EQ(BwMateCloseness(FVector(0, 0, 0), 100.0f, {}), 0.0f);
}

TEST(BwAIRulesTest, WavesToAffordCountWholeWavesOfPayUpToTwelve)
{
    struct FCase
    {
        int64 Price, Gold, Pay;
        int32 Waves;
    };
    // The missing gold is divided by the pay and rounded up: 11 at 10 a wave takes 2 waves. Debt
    // counts as no gold, so 100 from -50 at 25 is 100 / 25 = 4 waves and not 6. A price already
    // covered is 0 waves whatever the pay.
    const FCase Cases[] = {
        {100, 100, 10, 0},
        {100, 150, 0, 0},
        {100, 90, 10, 1},
        {100, 89, 10, 2},
        {100, -50, 25, 4},
        // Pay below 2 counts one gold a wave; never more than 12.
        {100, 95, 1, 5},
        {100, 95, -3, 5},
        {1000, 0, 10, 12},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(BwWavesToAfford(Case.Price, Case.Gold, Case.Pay), Case.Waves)
            << Case.Price << " from " << Case.Gold << " at " << Case.Pay;
    }
}

TEST(BwAIRulesTest, InvestmentsReturnTheirGoldOverTheWavesAhead)
{
    // 10 a wave for 100 gold after waiting a wave: 12 waves ahead give 1.1, 30 (endless) 2.9.
    EXPECT_FLOAT_EQ(BwAIInvestmentReturn(10, 100, 1, BwAIWavesAhead(false, 0, 12)), 1.1f);
    // The endless game takes a fixed 30 waves ahead and ignores the 57 and the 10: 10 x (30 - 1) /
    // 100 = 2.9.
    EXPECT_FLOAT_EQ(BwAIInvestmentReturn(10, 100, 1, BwAIWavesAhead(true, 57, 10)), 2.9f);
    EXPECT_EQ(BwAIWavesAhead(false, 10, 10), 0);
    // An investment that pays nothing returns 0, and so does one with a price of 0, which must be
    // caught before the division.
    EXPECT_EQ(BwAIInvestmentReturn(0, 100, 0, 10), 0.0f);
    EXPECT_EQ(BwAIInvestmentReturn(10, 0, 0, 10), 0.0f);
    // Economy 6 wants half its towers' gold in income.
    FBwAIPersonality Economist;
    Economist.Economy = 6.0f;
    EXPECT_FLOAT_EQ(Economist.IncomeShare(), 0.5f);
    // The income gold must stay below the share of the total: 499 is under 0.5 x 1000 and passes,
    // 500 doesn't. The return must be at least 1.5. The last flag refuses even a return of 3, and
    // a share of 0 refuses every investment.
    EXPECT_TRUE(BwAIMayInvest(0.5f, 499, 1000, 1.5f, false));
    EXPECT_FALSE(BwAIMayInvest(0.5f, 500, 1000, 1.5f, false));
    EXPECT_FALSE(BwAIMayInvest(0.5f, 0, 1000, 1.49f, false));
    EXPECT_FALSE(BwAIMayInvest(0.5f, 0, 1000, 3.0f, true));
    EXPECT_FALSE(BwAIMayInvest(0.0f, 0, 1000, 3.0f, false));
}

TEST(BwAIRulesTest, PlanWorthCapsAndWaveSums)
{
    // A worth of 12 is cut to 0.99 x 10 = 9.9, just under the worth it is held against, when 500
    // stands against 100. With 50 against 100 it keeps its 12, and a rival worth of 0 sets no cap.
    EXPECT_FLOAT_EQ(BwAIPlanWorthCap(12.0f, 500, false, 10.0f, 100), 9.9f);
    EXPECT_FLOAT_EQ(BwAIPlanWorthCap(12.0f, 50, true, 10.0f, 100), 12.0f);
    EXPECT_FLOAT_EQ(BwAIPlanWorthCap(12.0f, 500, true, 10.0f, 100), 9.9f);
    EXPECT_FLOAT_EQ(BwAIPlanWorthCap(12.0f, 500, false, 0.0f, 100), 12.0f);
    const TMap<int32, double> ByWave = {{1, 1.0}, {2, 2.0}, {4, 4.0}};
    // Both ends of the range count, and a wave missing from the map adds nothing: 2 for wave 2,
    // nothing for wave 3 and 4 for wave 4 make 6.
    EXPECT_DOUBLE_EQ(BwSumOverWaves(ByWave, 2, 4), 6.0);
    EXPECT_DOUBLE_EQ(BwSumOverWaves(ByWave, 5, 9), 0.0);
    EXPECT_DOUBLE_EQ(BwSumOverWaves({}, 0, 9), 0.0);
}

TEST(BwAIRulesTest, EachSeatLeadsAMeasureNoSeatBeforeItLeads)
{
    const auto Make = [](const float Damage, const float Crowd, const float Control, const float Support)
    {
        FBwAIPersonality Personality;
        Personality.Damage = Damage;
        Personality.Crowd = Crowd;
        Personality.Control = Control;
        Personality.Support = Support;
        return Personality;
    };
    const FBwAIPersonality First = Make(1.0f, 0.5f, 0.2f, 0.0f);
    const FBwAIPersonality Second = Make(1.0f, 0.8f, 0.2f, 0.0f);
    const FBwAIPersonality Third = Make(0.5f, 0.5f, 0.5f, 0.5f);
    const FBwAIPersonality Nothing = Make(0.0f, 0.0f, 0.0f, 0.0f);
    struct FCase
    {
        const char* Name;
        TArray<const FBwAIPersonality*> Team;
        bool bBoss, bCrowd;
        TArray<FBwMeasureMix> Leans;
    };
    // Seats choose in order, and each leads its heaviest measure that is still free, at 1.25.
    // Second weighs damage most, but First has taken it, so crowd at 0.8 is next; Third is even
    // and gets the first one left, control. A seat without weights takes no lead and leaves damage
    // free for the seat after it. A boss multiplies every seat's damage by 1.4 and a crowd
    // multiplies crowd by 1.3, on top of a lead: 1.25 x 1.4 = 1.75. A lone seat gets no lead.
    const FCase Cases[] = {
        {"three leads",
         {&First, &Second, &Third},
         false,
         false,
         {{1.25f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.25f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.25f, 1.0f}}},
        {"a boss ahead",
         {&First, &Second, &Third},
         true,
         false,
         {{1.75f, 1.0f, 1.0f, 1.0f}, {1.4f, 1.25f, 1.0f, 1.0f}, {1.4f, 1.0f, 1.25f, 1.0f}}},
        {"a lone seat", {&First}, false, false, {{1.0f, 1.0f, 1.0f, 1.0f}}},
        {"a lone seat before a boss and a crowd", {&First}, true, true, {{1.4f, 1.3f, 1.0f, 1.0f}}},
        {"no weights, no lead",
         {&Nothing, &First},
         false,
         false,
         {{1.0f, 1.0f, 1.0f, 1.0f}, {1.25f, 1.0f, 1.0f, 1.0f}}},
        {"a fifth seat finds every lead taken",
         {&Third, &Third, &Third, &Third, &Third},
         false,
         false,
         {{1.25f, 1.0f, 1.0f, 1.0f},
          {1.0f, 1.25f, 1.0f, 1.0f},
          {1.0f, 1.0f, 1.25f, 1.0f},
          {1.0f, 1.0f, 1.0f, 1.25f},
          {1.0f, 1.0f, 1.0f, 1.0f}}},
    };
    for (const FCase& Case : Cases)
    {
        const TArray<FBwMeasureMix> Leans = BwAITeamLeans(Case.Team, Case.bBoss, Case.bCrowd);
        ASSERT_EQ(Leans.size(), Case.Leans.size()) << Case.Name;
        for (size_t Index = 0; Index < Leans.size(); ++Index)
        {
            EXPECT_FLOAT_EQ(Leans[Index].Damage, Case.Leans[Index].Damage) << Case.Name << " " << Index;
            EXPECT_FLOAT_EQ(Leans[Index].Crowd, Case.Leans[Index].Crowd) << Case.Name << " " << Index;
            EXPECT_FLOAT_EQ(Leans[Index].Control, Case.Leans[Index].Control) << Case.Name << " " << Index;
            EXPECT_FLOAT_EQ(Leans[Index].Support, Case.Leans[Index].Support) << Case.Name << " " << Index;
        }
    }
}

TEST(BwAIRulesTest, TheLeadingMeasureAndItsWord)
{
    // Share starts at a value no call may return and is then reused, so each call has to write it,
    // also when there is no leading measure.
    float Share = -1.0f;
    EXPECT_EQ(BwLeadingMeasure({0.2f, 0.5f, 0.3f, 0.0f}, Share), "crowd-clearing");
    EXPECT_FLOAT_EQ(Share, 0.5f);
    // On a tie the first in measure order wins, which here is damage.
    EXPECT_EQ(BwLeadingMeasure({0.25f, 0.25f, 0.25f, 0.25f}, Share), "hard-hitting");
    EXPECT_EQ(BwLeadingMeasure({0.0f, 0.0f, 0.0f, 0.0f}, Share), "");
    EXPECT_FLOAT_EQ(Share, 0.0f);
    // The highest of these is still negative, and only a measure above zero can lead, so there is
    // no word and the share is 0.
    EXPECT_EQ(BwLeadingMeasure({-1.0f, -2.0f, -3.0f, -0.5f}, Share), "");
    EXPECT_FLOAT_EQ(Share, 0.0f);
}

TEST(BwAIRulesTest, TheMeasuresPairWithTheirWordsInMeasureOrder)
{
    const std::array<FBwMeasureWord, 4> Words = BwMeasureWords({0.1f, 0.2f, -0.3f, 0.4f});
    const char* const Expected[] = {"hard-hitting", "crowd-clearing", "slowing", "support"};
    const float Values[] = {0.1f, 0.2f, -0.3f, 0.4f};
    for (size_t Index = 0; Index < Words.size(); ++Index)
    {
        // STREQ compares the letters; a plain comparison of two C strings would compare their
        // addresses.
        EXPECT_STREQ(Words[Index].Word, Expected[Index]);
        EXPECT_EQ(Words[Index].Value, Values[Index]) << "kept as given, negatives too";
    }
}

TEST(BwAIRulesTest, AMergeKeepsTheFightWhenTheMergedWorthStillFightsAsMuchAsTheStrongestPart)
{
    struct FCase
    {
        float StrongestWorth;
        float StrongestShare;
        float MergedWorth;
        float MergedShare;
        bool bKeeps;
    };
    // The merged worth times its share is held against the strongest part's share times the
    // smaller of the two worths. In the last row that is 150 x 0.9 = 135 against 150, so the merge
    // loses the fight.
    const FCase Cases[] = {
        {100.0f, 1.0f, 150.0f, 0.7f, true},  // 105 against 100
        {100.0f, 1.0f, 150.0f, 0.6f, false}, // 90 against 100
        {100.0f, 0.5f, 150.0f, 0.4f, true},  // 60 against 50
        {200.0f, 1.0f, 150.0f, 1.0f, true},  // a weaker merge is held to its own worth: 150 against 150
        {200.0f, 1.0f, 150.0f, 0.9f, false},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(BwMergeSpotKeepsFight(Case.StrongestWorth, Case.StrongestShare, Case.MergedWorth, Case.MergedShare),
                  Case.bKeeps)
            << Case.StrongestWorth << " x " << Case.StrongestShare << " against " << Case.MergedWorth << " x "
            << Case.MergedShare;
    }
}

TEST(BwAIRulesTest, AMergeKeepsTheFightWhenTheMergedTowerStillFightsAsMuchAsItsStrongerPart)
{
    struct FCase
    {
        float PartWorth, PartShare, MergedWorth, MergedShare;
        bool bKeeps;
    };
    // b x m >= min(max(c, d), b) x o.
    const FCase Cases[] = {
        {2.0f, 1.0f, 3.0f, 1.0f, true},  // the wave is ahead of both
        {2.0f, 1.0f, 3.0f, 0.5f, false}, // 1.5 < 2
        {2.0f, 0.5f, 3.0f, 0.4f, true},  // 1.2 >= 1
        {4.0f, 1.0f, 3.0f, 0.9f, false}, // the part counts at most the merged worth: 2.7 < 3
        {4.0f, 0.9f, 3.0f, 0.9f, true},  // equal shares: 2.7 >= 2.7
        {2.0f, 0.0f, 3.0f, 0.0f, true},  // the wave has passed both
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(BwMergeSpotKeepsFight(Case.PartWorth, Case.PartShare, Case.MergedWorth, Case.MergedShare),
                  Case.bKeeps)
            << Case.PartWorth << " " << Case.PartShare << " " << Case.MergedWorth << " " << Case.MergedShare;
    }
}

TEST(BwAIRulesTest, ARefusalsReasonInWords)
{
    struct FCase
    {
        EBwMergeReasonKind Kind;
        EBwTrait Trait;
        const char* Stat;
        const char* Words;
    };
    // Kind alone picks the sentence. Trait has to hold some value in these rows, but it must not
    // show up in the words.
    const FCase Cases[] = {
        {EBwMergeReasonKind::Skills, EBwTrait::Splash, "", "my skills are weaker than yours"},
        {EBwMergeReasonKind::Owner, EBwTrait::Splash, "", "the tower would become mine"},
        {EBwMergeReasonKind::Stat, EBwTrait::Splash, "Damage", "it would lower your damage"},
        {EBwMergeReasonKind::None, EBwTrait::Splash, "", ""},
    };
    for (const FCase& Case : Cases)
    {
        FBwMergeReason Reason;
        Reason.Kind = Case.Kind;
        Reason.Trait = Case.Trait;
        Reason.Stat = FName(Case.Stat);
        EXPECT_EQ(BwMergeRefusalWords(Reason), Case.Words);
    }
    FBwMergeReason Trait;
    Trait.Kind = EBwMergeReasonKind::Trait;
    Trait.Trait = EBwTrait::Slow;
    // The trait's own name is left open here; only the opening words and the lower case are fixed,
    // so that the text fits inside a sentence.
    EXPECT_TRUE(BwMergeRefusalWords(Trait).StartsWith("it would cost your "));
    EXPECT_EQ(BwMergeRefusalWords(Trait), BwMergeRefusalWords(Trait).ToLower());
}

TEST(BwAIRulesTest, AnAskNeedsBothGainsAtTheAskGain)
{
    FBwAIPersonality Personality;
    Personality.AskGain = 0.25f;
    EXPECT_TRUE(Personality.WouldAskMerge(0.25f, 0.25f));
    // 0.3 and 0.2 average exactly the ask gain of 0.25 and are still refused: each side has to
    // gain enough by itself.
    EXPECT_FALSE(Personality.WouldAskMerge(0.3f, 0.2f));
    EXPECT_FALSE(Personality.WouldAskMerge(0.2f, 0.3f));
}

// A game of slowing towers only: the even taste moves half way to it, and the weights follow.
TEST(BwAILearning, ATasteLeansHalfWayToWhatThePeopleBuilt)
{
    const FBwMeasureMix Even{0.25f, 0.25f, 0.25f, 0.25f};
    // The build is first turned into shares, so 3 slowing towers count as 1.0 and not 3. Control
    // moves to 0.25 + 0.5 x (1 - 0.25) = 0.625, and the others halve to 0.125.
    const FBwMeasureMix Taste = BwLeanTowardBuild(Even, FBwMeasureMix{0.0f, 0.0f, 3.0f, 0.0f}, 0.5f);
    EXPECT_FLOAT_EQ(Taste.Damage, 0.125f);
    EXPECT_FLOAT_EQ(Taste.Crowd, 0.125f);
    EXPECT_FLOAT_EQ(Taste.Control, 0.625f);
    EXPECT_FLOAT_EQ(Taste.Support, 0.125f);
    const FBwMeasureMix Weights = BwTasteWeights(Taste);
    EXPECT_FLOAT_EQ(Weights.Damage, 0.75f);
    EXPECT_FLOAT_EQ(Weights.Crowd, 0.75f);
    // A taste of 0.125 gives 0.75 and an even 0.25 gives 1. The same slope would reach 1.75 at
    // 0.625, but a weight is held at 1.6.
    EXPECT_FLOAT_EQ(Weights.Control, 1.6f);
    EXPECT_FLOAT_EQ(Weights.Support, 0.75f);
    const FBwMeasureMix EvenWeights = BwTasteWeights(Even);
    EXPECT_FLOAT_EQ(EvenWeights.Damage, 1.0f);
    EXPECT_FLOAT_EQ(EvenWeights.Support, 1.0f);
    // The build's total is below zero, so it has no shares to lean toward, and dividing by it
    // would turn the taste round.
    const FBwMeasureMix Unmoved = BwLeanTowardBuild(Taste, FBwMeasureMix{-1.0f, 0.0f, 0.0f, 0.0f}, 0.5f);
    EXPECT_FLOAT_EQ(Unmoved.Control, 0.625f) << "an empty build leaves the taste";
}

TEST(BwAILearning, LearnedSkillsMoveHalfWayAndFadeNoFurtherThanRankTwo)
{
    const auto Rank = [](const char* const Node, const int32 Value)
    {
        FBwSkillRank Entry;
        Entry.Node = FName(Node);
        Entry.Rank = Value;
        return Entry;
    };
    const TArray<FBwSkillRank> Learned =
        BwLearnApprenticeSkills({Rank("Reach", 4), Rank("Bounty", 2)}, {Rank("Reach", 2), Rank("Volley", 3)}, 0.5f);
    // Reach: 3 and 1 above the first give 2, rank 3. Bounty: 1 and nothing give 0.5, rounded 1, rank 2. Volley:
    // seen only now, 2 above, rank 3.
    ASSERT_EQ(Learned.size(), 3u);
    // The result comes in name order, not in the order of the two inputs, where Reach stood first.
    EXPECT_EQ(Learned[0].Node, FName("Bounty"));
    EXPECT_EQ(Learned[0].Rank, 2);
    EXPECT_EQ(Learned[1].Node, FName("Reach"));
    EXPECT_EQ(Learned[1].Rank, 3);
    EXPECT_EQ(Learned[2].Node, FName("Volley"));
    EXPECT_EQ(Learned[2].Rank, 3);
    // A skill not seen again fades from 1 above the first rank to 0.5, which rounds up to 1 again.
    // Rank 2 is therefore where fading ends, however many games go by.
    const TArray<FBwSkillRank> Again = BwLearnApprenticeSkills({Rank("Bounty", 2)}, {}, 0.5f);
    ASSERT_EQ(Again.size(), 1u);
    EXPECT_EQ(Again[0].Rank, 2);
    // Rank 1 is nothing above the first rank, so there is nothing to learn and no entry is made.
    EXPECT_TRUE(BwLearnApprenticeSkills({}, {Rank("Reach", 1)}, 0.5f).empty());
}

TEST(BwAIRulesTest, TheHalvingWeightHalvesFromTheSecondStepAndStopsAtTheTwelfth)
{
    // The step is held between 1 and 12, and the weight is 1 halved Step - 1 times: step 3 gives
    // 0.25, and step 12 gives 1 / 2048 = 0.00048828125, the same as step 40.
    const std::pair<int32, float> Cases[] = {
        {0, 1.0f}, {1, 1.0f}, {2, 0.5f}, {3, 0.25f}, {12, 0.00048828125f}, {40, 0.00048828125f}, {-5, 1.0f}};
    for (const auto& [Step, Weight] : Cases)
    {
        EXPECT_FLOAT_EQ(BwHalvingWeight(Step), Weight) << Step;
    }
}

TEST(BwAIRulesTest, APurseIsPaidAnEvenShareOfASoloWaveAndNeverNothing)
{
    // 100 is divided in whole numbers, so three purses get 33 each and one percent is left over. A
    // count of 0 or less is treated as one purse, and a huge count still gets 1 instead of
    // rounding down to nothing.
    const std::pair<int32, int64> Cases[] = {{1, 100}, {3, 33}, {4, 25}, {0, 100}, {-2, 100}, {100000, 1}};
    for (const auto& [Count, Share] : Cases)
    {
        EXPECT_EQ(BwEvenPercentShare(Count), Share) << Count;
    }
}

TEST(BwAIRulesTest, AFeederHoldsATenthOfTheLeadsGoldAndNoLessThanTheFloor)
{
    EXPECT_EQ(BwTenPercentAtLeast(1000000, 150), 100000);
    // The tenth rounds down, 199.9 to 199. With a negative amount the tenth would be negative too,
    // so the floor takes over.
    EXPECT_EQ(BwTenPercentAtLeast(1999, 0), 199);
    EXPECT_EQ(BwTenPercentAtLeast(-500, 150), 150);
    EXPECT_FALSE(BwFiresAtFloor(0.0505f));
    EXPECT_TRUE(BwFiresAtFloor(0.05f));
}

TEST(BwAIRulesTest, TowersFitAlongABeamAsTheirFootprintsAllow)
{
    const auto Free = [](const FVector&, float) { return true; };
    const FVector Start(100.0, 200.0, 30.0);
    struct FCase
    {
        double Length;
        int32 Cap;
        int32 Spots;
    };
    // Footprints of 110: the first spot 240 cm from a Beacon, the last 240 cm short of the other, 240 cm apart.
    const FCase Cases[] = {{1200.0, 10, 4}, {1500.0, 10, 5}, {1500.0, 4, 4}, {480.0, 10, 1}, {479.0, 10, 0}};
    // The count is (Length - 480) / 240 rounded down, plus one: 1500 gives 1020 / 240 = 4 and so 5
    // spots, unless the cap stops it at 4. 480 leaves room for exactly one spot and 479 for none.
    for (const FCase& Case : Cases)
    {
        // 0.6 and 0.8 make a unit direction, so the flat distance is Length. The end lies 470
        // higher, which would add spots if height counted.
        const FVector End(Start.X + Case.Length * 0.6, Start.Y - Case.Length * 0.8, 500.0);
        EXPECT_EQ(BwBeamTowerSpots(Start, End, 110.0f, 110.0f, Free, Case.Cap), Case.Spots) << Case.Length;
    }

    // A refused spot moves the next 40 cm on; the spots offered keep the start's height.
    TArray<FVector> Offered;
    const auto RefuseFirstTwo = [&Offered](const FVector& Spot, float Footprint)
    {
        EXPECT_FLOAT_EQ(Footprint, 110.0f);
        Offered.push_back(Spot);
        // The spot is stored before the size is tested, so the first two offers are refused and
        // the third is the first accepted. The spots taken are then at 320, 560 and 800; 1040
        // would pass the last place allowed, 1200 - 240 = 960.
        return Offered.size() > 2;
    };
    EXPECT_EQ(BwBeamTowerSpots(FVector(0.0, 0.0, 30.0), FVector(1200.0, 0.0, 0.0), 110.0f, 110.0f, RefuseFirstTwo, 10),
              3);
    ASSERT_GE(Offered.size(), 4u);
    EXPECT_DOUBLE_EQ(Offered[0].X, 240.0);
    EXPECT_DOUBLE_EQ(Offered[1].X, 280.0);
    EXPECT_DOUBLE_EQ(Offered[2].X, 320.0);
    EXPECT_DOUBLE_EQ(Offered[3].X, 560.0);
    EXPECT_DOUBLE_EQ(Offered[3].Z, 30.0);
    // Both ends are the same point, so the beam has no direction; the answer must be 0 without
    // dividing by its length.
    EXPECT_EQ(BwBeamTowerSpots(FVector(5.0, 5.0, 0.0), FVector(5.0, 5.0, 0.0), 110.0f, 110.0f, Free, 4), 0);
}

TEST(BwAIRulesTest, AFootprintOverlapsOnlyWhenNearerThanBothRadii)
{
    const TArray<FBwAIBoardTower> Towers = {{FVector(0.0, 0.0, 0.0), 100.0f}, {FVector(1000.0, 0.0, 0.0), 50.0f}};
    // 199 is less than 100 + 100, while 200 only touches and doesn't overlap. The height of 900 is
    // ignored.
    EXPECT_TRUE(BwFootprintOverlapsAny(FVector(199.0, 0.0, 900.0), 100.0f, Towers));
    EXPECT_FALSE(BwFootprintOverlapsAny(FVector(200.0, 0.0, 0.0), 100.0f, Towers));
    // Only the second tower is near enough: 100 away against radii of 60 + 50 = 110. Each tower's
    // own radius has to be used.
    EXPECT_TRUE(BwFootprintOverlapsAny(FVector(900.0, 0.0, 0.0), 60.0f, Towers));
    EXPECT_FALSE(BwFootprintOverlapsAny(FVector(500.0, 0.0, 0.0), 60.0f, TArray<FBwAIBoardTower>()));
}

TEST(BwAIRulesTest, APlannersReasonSaysWhatTheKindDoesForTheTeam)
{
    struct FCase
    {
        const char* What;
        FBwMeasureMix Measures;
        FBwMeasureMix Needs;
        bool bAttacks;
        bool bIncome;
        const char* Reason;
    };
    const FBwMeasureMix Even{1.0f, 1.0f, 1.0f, 1.0f};
    // Income and the lack of an attack each bring their own sentence, though the mix in those rows
    // is all damage. Otherwise the largest measure times need picks the sentence, the earlier
    // measure on a tie, and the remark about the team is added when that measure's need is at
    // least 1.25.
    const FCase Cases[] = {
        {"income, whatever the mix",
         {9.0f, 0.0f, 0.0f, 0.0f},
         Even,
         true,
         true,
         "it pays gold every wave, so the sooner it stands the more it earns"},
        {"no attack",
         {9.0f, 0.0f, 0.0f, 0.0f},
         Even,
         false,
         false,
         "it speeds up the towers round it, and two of them make a beam to merge towers across"},
        {"damage and crowd tie: damage", {0.5f, 0.5f, 0.1f, 0.1f}, Even, true, false, "it hits one enemy hard"},
        // 0.4 x 1.5 = 0.6 beats 0.5 x 1: the need weighs in.
        {"the need tips it to crowd",
         {0.5f, 0.4f, 0.0f, 0.0f},
         {1.0f, 1.5f, 1.0f, 1.0f},
         true,
         false,
         "it hits many enemies at once, and the team is short of that"},
        {"a need of 1.25 exactly is short",
         {0.0f, 0.0f, 0.6f, 0.2f},
         {1.0f, 1.0f, 1.25f, 1.0f},
         true,
         false,
         "it slows the enemies down, and the team is short of that"},
        {"just under 1.25 isn't",
         {0.0f, 0.0f, 0.1f, 0.6f},
         {1.0f, 1.0f, 1.0f, 1.24f},
         true,
         false,
         "it helps the towers round it"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(BwAIPlannerReason(Case.Measures, Case.Needs, Case.bAttacks, Case.bIncome), Case.Reason) << Case.What;
    }
}
