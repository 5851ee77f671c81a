/*
 * Runs one automation test that feeds small hand-written inputs to the planning rules and compares
 * the answers with known ones. Many groups keep their cases in a local table of structs, holding a
 * message, the inputs and the expected result, which a single loop runs. The even-handed
 * personality, its mixes and needs, and the rules object are made early and reused down to the
 * end, so changing one moves the expected numbers of later groups. The front group also carries
 * state from call to call, so its order matters. A failed check is recorded and the run goes on,
 * and the return value sums up whether there were errors.
 */
#include "AI/BwAIRules.h"
#include "AI/BwAITeam.h"
#include "AI/BwMergeGain.h"
#include "AI/BwNewcomerPersonality.h"
#include "AI/BwTowerMeasures.h"
#include "AutomationTest.h"
#include "Checks/BwCheckRules.h"
#include "Hud/BwHUD.h"
#include "Players/BwFillBlanks.h"
#include "Rules/BwAITypes.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "TowerNumbers/BwFusionTable.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "UObject/StrongObjectPtr.h"

#include <algorithm>
#include <cmath>
#include <set>

// The small, pure rules an AI teammate plans by: needs and worth, merge judgements, its lines' blanks, a team's
// leans and road shares, whims, the front, investing, saving and funding, signature steps, tower measures and the
// Newcomer.

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwAIPlannerTest, "Brambleward.AI.Planner",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwAIPlannerTestsPrivate
{
// The verdicts of JudgeMergeOffer.
enum EVerdict : uint8
{
    // The numbers matter: the verdict table casts both this enum and JudgeMergeOffer's result to
    // int32 and compares them, so the values here must follow that function's own numbering.
    Yes = 0,
    YesOverPlan = 1,
    Weak = 2,
    Style = 3,
    Saved = 4,
};

// Compares the four measures exactly, with no tolerance. That suits the values used here, such as
// 1.0 and 2.0, which a float holds exactly; results with rounding in them go through Near or a
// TestEqual with a tolerance.
bool MixesEqual(const FBwMeasureMix& A, const FBwMeasureMix& B)
{
    return A.Damage == B.Damage && A.Crowd == B.Crowd && A.Control == B.Control && A.Support == B.Support;
}

FBwMeasureMix Sum(const FBwMeasureMix& A, const FBwMeasureMix& B)
{
    // Works on a copy, so M1 and X stay as they were for the checks that follow.
    FBwMeasureMix Total = A;
    Total += B;
    return Total;
}

// The tolerance is absolute, not relative to the values, so it fits shares between 0 and 1 and
// would be far too strict for large measures. A NaN on either side gives false.
bool Near(const float A, const float B, const float Tolerance = 0.0001f)
{
    return std::fabs(A - B) <= Tolerance;
}

// Builds a tower spec in which each given trait is of the Primary tier, so SpecOf({Crit, Burn})
// has two primaries. The order of the list is kept.
FBwTowerSpec SpecOf(const TArray<EBwTrait>& Traits)
{
    FBwTowerSpec Spec;
    for (const EBwTrait Trait : Traits)
    {
        FBwTowerTrait Added;
        Added.Trait = Trait;
        Added.Tier = EBwTraitTier::Primary;
        Spec.Traits.push_back(Added);
    }
    return Spec;
}

bool GiftsAre(const TArray<FBwSeatGift>& Gifts, const TArray<FBwSeatGift>& Expected)
{
    // The sizes must be compared first: std::equal is given no end for Expected and would read
    // past it if Gifts were longer. The order of the gifts counts too, so the same gifts in
    // another order don't match.
    return Gifts.size() == Expected.size() &&
           std::equal(Gifts.begin(), Gifts.end(), Expected.begin(),
                      [](const FBwSeatGift& A, const FBwSeatGift& B)
                      { return A.From == B.From && A.To == B.To && A.Amount == B.Amount; });
}

int64 GiftsTotal(const TArray<FBwSeatGift>& Gifts)
{
    // Summed in 64 bits because a gift's Amount is gold, and the tests compare the total with an
    // int64.
    int64 Total = 0;
    for (const FBwSeatGift& Gift : Gifts)
    {
        Total += Gift.Amount;
    }
    return Total;
}
} // namespace BwAIPlannerTestsPrivate

bool FBwAIPlannerTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwAIPlannerTestsPrivate;

    // The base personality of the whole test: the four measures weigh the same, so a result can be
    // worked out from the mix alone. Variants are made by copying it and changing a weight or two.
    // Fields not set here keep their defaults, and some later checks rely on that (Economy,
    // Placing and Upgrading).
    FBwAIPersonality P;
    P.Damage = P.Crowd = P.Control = P.Support = 1.0f;
    P.AskGain = 0.25f;
    P.AcceptGain = 0.05f;
    // A mix is written in the order damage, crowd, control, support. M0 is a team with no towers,
    // M1 one that has nothing but damage, and X a tower with 2 of damage and 1 of control.
    const FBwMeasureMix M0{};
    const FBwMeasureMix M1{4.0f, 0.0f, 0.0f, 0.0f};
    const FBwMeasureMix X{2.0f, 0.0f, 1.0f, 0.0f};

    // Needs.
    const FBwMeasureMix N0 = BwAITeamNeeds(P, M0);
    const FBwMeasureMix N1 = BwAITeamNeeds(P, M1);
    TestTrue("no towers: every measure needed alike", MixesEqual(N0, FBwMeasureMix{1.0f, 1.0f, 1.0f, 1.0f}));
    // A need never drops below 1 here, even for the measure the team has plenty of; what is
    // lacking rises to 2 instead.
    TestEqual("all damage: damage isn't needed more", N1.Damage, 1.0f);
    TestEqual("all damage: control is needed twice as much", N1.Control, 2.0f);
    // With the support weight at 0, support stays at a need of 1 although M1 has none of it.
    // Otherwise a team would be pushed towards something this personality gives no value.
    FBwAIPersonality NoSupport = P;
    NoSupport.Support = 0.0f;
    TestEqual("a measure the personality doesn't value is never needed more", BwAITeamNeeds(NoSupport, M1).Support,
              1.0f);

    // Worth.
    FBwAIPersonality P3 = P;
    // Control and Economy are raised together so that one check covers both: the first must change
    // the worth of X, the second must not.
    P3.Control = 3.0f;
    P3.Economy = 6.0f;
    // X is 2 damage and 1 control, and all needs are 1: 2 x 1 + 1 x 3 = 5. The Economy weight of 6
    // adds nothing, since a mix has no income in it.
    TestEqual("worth weighs each measure", P3.Worth(X, N0), 5.0f);
    // Here the weights are all 1 and control is needed twice: 2 x 1 x 1 + 1 x 1 x 2 = 4.
    TestEqual("worth weighs each measure by the team's need too", P.Worth(X, N1), 4.0f);
    TestEqual("plain worth: every measure once", BwMeasureTotal(X), 3.0f);

    // The gauge.
    TestTrue("the gauge is Needs, even-handed, for the team's towers",
             MixesEqual(BwTeamGapWeights({M1, X}), BwAITeamNeeds(P, Sum(M1, X))));
    // An empty team must give plain ones, not a division by a total of zero.
    TestTrue("the gauge: no towers, nothing lacking more than anything else",
             BwTeamGapWeights({}).Control == 1.0f && BwTeamGapWeights({}).Damage == 1.0f);

    // The thin road.
    const TArray<std::pair<int32, int32>> Thin = BwRunsBelow({0, 0, 2, 1, 0, 1, 0, 0, 0}, 1);
    // Both ends of a stretch are included. Of the counts 0, 0, 2, 1, 0, 1, 0, 0, 0 those below 1
    // are at points 0 to 1, 4, and 6 to 8; point 4 stands alone and is left out.
    TestTrue("thin road: the stretches no tower reaches, a lone point not one",
             Thin == TArray<std::pair<int32, int32>>{{0, 1}, {6, 8}});

    // What a merge gains.
    const TStrongObjectPtr<UBwGameRules> Rules(BwMakeTestRules());
    // The two parts are the same tower, 10 damage once a second. Cost is 0 and Level 1 on both the
    // parts and the merged tower, so nothing but the damage differs between them.
    FBwLevelledTower T;
    T.Stats.Damage = 10.0f;
    T.Stats.FireInterval = 1.0f;
    T.Cost = 0;
    T.Level = 1;
    // Copied from T before its damage and name are changed, so any other stat is equal on both
    // sides and can't shift the gain.
    FBwLevelledTower Merged = T;
    Merged.Stats.Damage = 30.0f;
    Merged.Spec.DisplayName = FText::FromString("Mega Test");
    const FBwMeasureGain J = BwMergeMeasureGain(P, N0, Merged, {T, T}, Rules.Get());
    // The gain is measured against the parts together: 30 / (10 + 10) - 1 = 0.5. With equal
    // weights and needs of 1, the weighted gain must come out the same.
    TestEqual("a merge making 30 of two 10s gains half as much again", J.Gain, 0.5f, 0.01f);
    TestEqual("to an even personality with no needs, the same", J.WeightedGain, 0.5f, 0.01f);
    TestEqual("the judgement names what the merge makes", J.Merged.DisplayName.ToString(), FString("Mega Test"));

    // Verdicts and asks.
    struct FVerdictCase
    {
        const char* What;
        float Gain;
        float TasteGain;
        // What the AI's own plan for the tower would gain. The rows that pass -1 are those with no
        // such plan to weigh against the offer.
        float PlanGain;
        EVerdict Expected;
    };
    // The rows pin the order of the judgement. A gain of 0.02 is under the AcceptGain of 0.05, so
    // it is Weak whatever the plan. With a plan, the offer must beat it and also suit the AI's
    // taste, else the answer is Saved. Style is the answer to a poor taste gain when there is no
    // plan, which is why a taste of 0.01 gives Style in one row and Saved in another.
    const FVerdictCase Verdicts[] = {
        {"too little over the two apart: no (weak)", 0.02f, 0.5f, -1.0f, Weak},
        {"weak is the reason, even for a tower it was keeping", 0.02f, 0.5f, 0.3f, Weak},
        {"good to anyone but not what it values: no (style)", 0.4f, 0.01f, -1.0f, Style},
        {"good and to its taste: yes", 0.4f, 0.4f, -1.0f, Yes},
        {"its own plan is worth more: no (saved)", 0.4f, 0.4f, 0.6f, Saved},
        {"the offer beats its plan and it likes it: yes over its plan", 0.4f, 0.4f, 0.3f, YesOverPlan},
        {"an offer beating its plan that it doesn't like: no (saved)", 0.4f, 0.01f, 0.3f, Saved},
    };
    for (const FVerdictCase& Case : Verdicts)
    {
        // Compared as numbers because the function's return type and the test's EVerdict are
        // different types.
        TestEqual(Case.What, static_cast<int32>(P.JudgeMergeOffer(Case.Gain, Case.TasteGain, Case.PlanGain)),
                  static_cast<int32>(Case.Expected));
    }
    // Both gains have to pass the AskGain of 0.25. In the second check the plain gain of 0.3 does,
    // but the taste gain of 0.1 doesn't, and that alone is enough to hold the question back.
    TestTrue("asks for a merge past its ask gain", P.WouldAskMerge(0.3f, 0.3f));
    TestFalse("doesn't ask for one it values less", P.WouldAskMerge(0.3f, 0.1f));

    // Blanks and articles.
    const TMap<FString, FString> E{{"mine", "Frost"}, {"yours", "Blaze"}};
    const TMap<FString, FString> F{{"merged", "Explosive Marksman"}};
    struct FBlankCase
    {
        const char* What;
        const char* Line;
        // Points at one of the two maps above, which therefore have to outlive the table.
        const TMap<FString, FString>* Blanks;
        const char* Expected;
    };
    // An unfilled blank is left as written, braces included: {typo} has no entry, and {mine is
    // known but never closed. The last row guards against a word that merely ends in an a: "Data"
    // must not become "Datan" before a vowel.
    const FBlankCase BlankCases[] = {
        {"blanks filled", "Your {yours} and my {mine}!", &E, "Your Blaze and my Frost!"},
        {"an unknown blank stays", "A {typo} and a {mine", &E, "A {typo} and a {mine"},
        {"a blank starting with a vowel takes an", "Make it a {merged}!", &F, "Make it an Explosive Marksman!"},
        {"and An at the start", "A {merged}!", &F, "An Explosive Marksman!"},
        {"a consonant keeps a", "Make it a {mine}.", &E, "Make it a Frost."},
        {"an article only before its blank", "Data {merged}", &F, "Data Explosive Marksman"},
    };
    for (const FBlankCase& Case : BlankCases)
    {
        TestEqual(Case.What, BwFillBlanks(Case.Line, *Case.Blanks), FString(Case.Expected));
    }
    TestEqual("a name before a vowel: an", BwWithArticle("Ultra Marksman"), FString("an Ultra Marksman"));
    TestEqual("a name before a consonant: a", BwWithArticle("Giga Marksman"), FString("a Giga Marksman"));

    // Leans.
    FBwAIPersonality A = P;
    // Crowd is set second to Damage on purpose. When two copies of A are on a team, the second has
    // to fall back on its next love, and 1.5 makes that crowd.
    A.Damage = 2.0f;
    A.Crowd = 1.5f;
    FBwAIPersonality B = P;
    B.Support = 2.0f;
    const TArray<FBwMeasureMix> L = BwAITeamLeans({&A, &A, &B}, false, false);
    // The size is checked before any index is used, so a wrong count is reported as a failed check
    // and not read out of bounds.
    if (TestEqual("one lean for each AI", L.size(), 3))
    {
        TestEqual("the first damage lover leads on damage", L[0].Damage, 1.25f);
        TestEqual("the second, damage taken, leads on crowd", L[1].Crowd, 1.25f);
        TestEqual("the second doesn't lead on damage too", L[1].Damage, 1.0f);
        TestEqual("the helper leads on support", L[2].Support, 1.25f);
        TestTrue("a lean is only its role", L[2].Damage == 1.0f && L[2].Crowd == 1.0f && L[2].Control == 1.0f);
    }
    const TArray<FBwMeasureMix> Alone = BwAITeamLeans({&A}, false, false);
    // An empty result is read as 0.0, which differs from the expected 1.0 and so fails the check
    // without touching Alone[0].
    TestEqual("alone: no role, it plays as its kind", Alone.empty() ? 0.0f : Alone[0].Damage, 1.0f);
    // The support lover comes first here, so K[0] shows the boss and crowd factors with no damage
    // lead mixed in (1.4 and 1.3). K[1] leads on damage, and the two multiply: 1.25 x 1.4 = 1.75.
    const TArray<FBwMeasureMix> K = BwAITeamLeans({&B, &A}, true, true);
    if (K.size() == 2)
    {
        TestEqual("a boss ahead: damage counts more for everyone", K[0].Damage, 1.4f);
        TestEqual("a boss ahead stacks on the damage lead", K[1].Damage, 1.75f, 0.001f);
        TestEqual("a crowd ahead: crowd counts more for everyone", K[0].Crowd, 1.3f);
    }
    else
    {
        AddError(FString::Printf("Expected two leans for two AIs, got %d.", static_cast<int32>(K.size())));
    }

    // Road shares.
    struct FShareCase
    {
        const char* What;
        int32 Seat;
        int32 Seats;
        int32 Points;
        // First and Last are both included in the share, and seats count from 0.
        int32 First;
        int32 Last;
    };
    // In the uneven row, seat 1 of 3 on 100 points starts at 100 / 3, rounded down to 33, and ends
    // one before 200 / 3, rounded down to 66, so at 65. Neighbouring shares thus neither overlap
    // nor leave a gap. With 2 points for 4 seats such a split would leave some seats nothing, so
    // the whole road is given.
    const FShareCase Shares[] = {
        {"alone: the whole road", 0, 1, 90, 0, 89},
        {"first of three: the first third", 0, 3, 90, 0, 29},
        {"last of three: the last third", 2, 3, 90, 60, 89},
        {"uneven: the middle takes its share", 1, 3, 100, 33, 65},
        {"a road shorter than the team: the whole road", 1, 4, 2, 0, 1},
    };
    for (const FShareCase& Case : Shares)
    {
        // No row expects -1, so a call that failed to write its results can't pass by accident.
        // They are reset for each row, which keeps one row's answer from standing in for the next.
        int32 First = -1;
        int32 Last = -1;
        BwRoadShare(Case.Seat, Case.Seats, Case.Points, First, Last);
        TestTrue(Case.What, First == Case.First && Last == Case.Last);
    }

    // Whims.
    const FString WhimKey("Marksman+Mortar");
    // The whim has to come from the seed and key alone. If it drew on a running random stream, an
    // AI's opinion of the same merge would change each time it was asked.
    TestEqual("a whim is the same each time it's asked", BwAIWhim(7, WhimKey, 0.3f), BwAIWhim(7, WhimKey, 0.3f));
    bool bWithin = true;
    std::set<int32> Rounded;
    for (uint32 Seed = 1; Seed <= 50; ++Seed)
    {
        const float Whim = BwAIWhim(Seed, WhimKey, 0.3f);
        bWithin = bWithin && Whim >= 0.7f && Whim <= 1.3f;
        // Rounded to the nearest hundredth, so tiny differences don't count as different whims.
        // Between 0.70 and 1.30 there are 61 such steps, and 50 seeds have to land on more than 15
        // of them.
        Rounded.insert(static_cast<int32>(std::floor(Whim * 100.0f + 0.5f)));
    }
    TestTrue("a whim stays within its spread", bWithin);
    TestTrue(FString::Printf("whims differ from game to game (%d different in 50 games)",
                             static_cast<int32>(Rounded.size())),
             Rounded.size() > 15);

    // The front.
    TArray<float> Front;
    // A point's value is the greatest health seen there or further on, divided by the greatest of
    // all: at point 2 that is 60 / 100 = 0.6. Front starts empty, so there is nothing older to
    // blend in, and it is kept for the calls below.
    BwSpreadAIFront({100, 80, 60, 40, 20, 0, 0, 0, 0, 0}, 0, 0.6f, Front);
    TestTrue("the front: all of the health at the start, what's left further on, none past where they die",
             Front.size() == 10 && Front[0] == 1.0f && Near(Front[2], 0.6f, 0.001f) && Front[5] == 0.0f &&
                 Front[9] == 0.0f);
    TArray<float> G;
    // The 50 at point 3 is the peak, so points 0 to 2 also read 1, the 10 at the start
    // notwithstanding. The look of 1 carries it one point on, to 4, and no further: point 5 is 0.
    BwSpreadAIFront({10, 0, 0, 50, 0, 0, 0, 0, 0, 0}, 1, 0.6f, G);
    TestTrue("the front: a pile-up further on counts back to the start, and a look for its neighbours",
             G.size() == 10 && G[0] == 1.0f && G[4] == 1.0f && G[5] == 0.0f);
    // Continues from the first call's Front, where point 1 was 0.8 and point 2 was 0.6. The new
    // wave has nothing there, so the old values remain, times 0.6: 0.48 and 0.36. Point 0 was seen
    // at full health again and stays 1.
    BwSpreadAIFront({100, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0.6f, Front);
    TestTrue("the front: an older push fades",
             Front.size() == 10 && Front[0] == 1.0f && Near(Front[1], 0.48f, 0.001f) && Near(Front[2], 0.36f, 0.001f));
    // A copy taken before the call, so the comparison can be exact. A wave with no health seen
    // gives no peak to divide by, and it must not fade the front either.
    const TArray<float> Kept = Front;
    BwSpreadAIFront(TArray<float>(10, 0.0f), 0, 0.6f, Front);
    TestTrue("the front: a wave with nothing seen leaves it as it was", Front == Kept);

    // Still to fight.
    const TArray<FBwFrontSample> W{{FVector::ZeroVector, 100.0f, 8}, {FVector::ZeroVector, 100.0f, 9}};
    struct FFightCase
    {
        const char* What;
        const TArray<FBwFrontSample>* Enemies;
        // The last road point the tower can reach; -1 when it reaches none, or when there is no
        // road.
        int32 LastPoint;
        // The reach squared, as distances are compared without a square root. It has a bearing on
        // the samples that have no road point, not on those in W.
        float ReachSq;
        float Expected;
    };
    const TArray<FBwFrontSample> None;
    // The point of -1 marks enemies with no place on a road, so distance decides. A squared reach
    // of 2500 is a reach of 50: the enemy at 30 is inside it and the one at 500 is not, which
    // leaves 100 of 400 health, or 0.25.
    const TArray<FBwFrontSample> OffRoad{{FVector(30.0, 0.0, 0.0), 100.0f, -1}, {FVector(500.0, 0.0, 0.0), 300.0f, -1}};
    // With a road, an enemy still counts if its point is not beyond the tower's last one. W has
    // 100 health at point 8 and 100 at point 9, so a last point of 8 keeps half. No enemies gives
    // 1 and not 0: there is no fight the tower could be missing.
    const FFightCase Fights[] = {
        {"still to fight: the whole wave is past a tower at the start", &W, 3, 0.0f, 0.0f},
        {"still to fight: all of it is yet to reach a tower at the end", &W, 9, 0.0f, 1.0f},
        {"still to fight: half is past a tower whose reach ends at the first enemy's point", &W, 8, 0.0f, 0.5f},
        {"still to fight: a tower that reaches none of the road fights none of it", &W, -1, 0.0f, 0.0f},
        {"still to fight: with no enemies there is nothing to miss", &None, 3, 0.0f, 1.0f},
        {"still to fight: with no road, the enemies in reach now", &OffRoad, -1, 2500.0f, 0.25f},
    };
    for (const FFightCase& Case : Fights)
    {
        TestEqual(Case.What, BwStillToFight(*Case.Enemies, Case.LastPoint, FVector::ZeroVector, Case.ReachSq),
                  Case.Expected);
    }

    // Where a merge may go.
    struct FSpotCase
    {
        const char* What;
        float StrongestShare;
        float MergedWorth;
        float SpotShare;
        bool bExpected;
    };
    // The strongest part is worth 10, and the merged tower's worth times its share must not fall
    // below the strongest's: 14 x 0.5 = 7 against 10 waits, 14 x 0.8 = 11.2 goes, and 0 against 0
    // goes. In the last row the merged tower is worth just 8; 8 x 0.7 = 5.6 against 7 would hold
    // it back even in the same place, so there the shares alone are compared, 0.7 against 0.7.
    const FSpotCase Spots[] = {
        {"a merge: the strongest from the end of the road to a spot the wave has gone by waits", 1, 14, 0, false},
        {"a merge: ... and to a spot that sees only half of it", 1, 14, 0.5f, false},
        {"a merge: ... but not to one that sees most of it, for the merged tower is worth more", 1, 14, 0.8f, true},
        {"a merge: at the strongest's own spot, it goes", 0.4f, 14, 0.4f, true},
        {"a merge: with the wave still ahead of both, it goes", 1, 14, 1, true},
        {"a merge: with the wave gone by both, there is nothing to miss", 0, 14, 0, true},
        {"a merge worth less than its strongest part is judged by where it stands alone, so equal places don't hold "
         "it",
         0.7f, 8, 0.7f, true},
    };
    for (const FSpotCase& Case : Spots)
    {
        TestEqual(Case.What, BwMergeSpotKeepsFight(10.0f, Case.StrongestShare, Case.MergedWorth, Case.SpotShare),
                  Case.bExpected);
    }

    // Reasons.
    const FBwMeasureMix Slow{0.4f, 0.0f, 1.2f, 0.0f};
    // Slow is mostly control, 1.2 against 0.4 of damage, and Hitter mostly damage. Pairing both
    // with a team that needs control twice as much shows that the shortage is mentioned for the
    // tower that helps with it and not for the other.
    const FBwMeasureMix Hitter{1.5f, 0.3f, 0.0f, 0.0f};
    const FBwMeasureMix LacksControl{1.0f, 1.0f, 2.0f, 1.0f};
    const FBwMeasureMix Even{1.0f, 1.0f, 1.0f, 1.0f};
    const FString SlowShort = BwAIPlannerReason(Slow, LacksControl, true, false);
    // Looks for key words and not the whole sentence, so the lines can be reworded around them.
    // The line itself is put in the message, which shows what was said when the check fails.
    TestTrue(FString::Printf("a reason: a slowing tower while the team lacks control (\"%s\")", *SlowShort),
             SlowShort.Contains("slows") && SlowShort.Contains("short of that"));
    const FString SlowEven = BwAIPlannerReason(Slow, Even, true, false);
    TestTrue(FString::Printf("a reason: the same tower with nothing lacking doesn't say the team is short (\"%s\")",
                             *SlowEven),
             SlowEven.Contains("slows") && !SlowEven.Contains("short"));
    const FString Hits = BwAIPlannerReason(Hitter, LacksControl, true, false);
    TestTrue(FString::Printf("a reason: a hitter is for one enemy, and the team isn't short of that (\"%s\")", *Hits),
             Hits.Contains("one enemy") && !Hits.Contains("short"));
    // Towers that don't fight have no measures to explain, hence the empty mix. The last argument
    // then chooses between the Bank's line and the Beacon's.
    TestTrue("a reason: a Bank pays, and a Beacon speeds towers up and makes beams",
             BwAIPlannerReason(M0, Even, false, true).Contains("gold") &&
                 BwAIPlannerReason(M0, Even, false, false).Contains("beam"));

    // Investments.
    struct FInvestmentCase
    {
        const char* What;
        int64 GoldPerWave;
        int64 Cost;
        int32 WaitWaves;
        int32 WavesAhead;
        float Expected;
    };
    // The return is gold per wave times the waves that pay, over the cost: 25 x 30 / 300 = 2.5,
    // and with a wait of 10 waves 30 x (30 - 10) / 200 = 3. A cost of 0 must give 0 and not a
    // division by zero, and a wait longer than the waves ahead must give 0 and not a negative
    // return. The last row's product is 150,000,000,000, far past 32 bits.
    const FInvestmentCase Investments[] = {
        {"an investment: a level's return over 30 waves", 25, 300, 0, 30, 2.5f},
        {"an investment: a new Bank's, its ten waves' wait taken off", 30, 200, 10, 30, 3.0f},
        {"an investment: a level that adds no gold returns nothing", 0, 250, 0, 30, 0.0f},
        {"an investment: nothing for nothing", 25, 0, 0, 30, 0.0f},
        {"an investment: one that pays only after the waves ahead returns nothing", 30, 200, 10, 8, 0.0f},
        {"an investment: a very dear level", 5000000000LL, 60000000000LL, 0, 30, 2.5f},
    };
    for (const FInvestmentCase& Case : Investments)
    {
        TestEqual(Case.What, BwAIInvestmentReturn(Case.GoldPerWave, Case.Cost, Case.WaitWaves, Case.WavesAhead),
                  Case.Expected, 0.001f);
    }

    // The waves ahead.
    TestEqual("the waves ahead: an endless game's horizon", BwAIWavesAhead(true, 80, 0), 30);
    // In a game with an end, the waves ahead are the last wave less the present one, 10 - 4 = 6.
    // The endless game above gives 30 at wave 80, with a last wave of 0 that plays no part.
    TestEqual("the waves ahead: those left in a game of ten", BwAIWavesAhead(false, 4, 10), 6);
    TestEqual("the waves ahead: none on the last wave", BwAIWavesAhead(false, 10, 10), 0);

    // The income share.
    FBwAIPersonality Economist = P;
    // P itself leaves Economy unset, and the check after the next depends on that default giving a
    // share of 0. Economist is a copy, so P keeps it.
    Economist.Economy = 6.0f;
    TestEqual("the income share: the Economist's is half", Economist.IncomeShare(), 0.5f);
    TestEqual("the income share: none for an AI that doesn't value income", P.IncomeShare(), 0.0f);
    Economist.Economy = 0.3f;
    TestTrue("the income share: a small taste, a small share",
             Economist.IncomeShare() > 0.04f && Economist.IncomeShare() < 0.06f);

    // Hard pressed.
    const TArray<float> F1{1, 0.9f, 0.6f, 0.3f, 0.1f, 0.05f, 0, 0, 0, 0, 0};
    // Both fronts have eleven points, so halfway along the road is index 5. F1 holds 0.05 there
    // and F2 holds 0.2, on either side of the tenth that decides.
    const TArray<float> F2{1, 1, 0.9f, 0.9f, 0.8f, 0.2f, 0.1f, 0, 0, 0, 0};
    const TArray<float> NoFront;
    struct FPressedCase
    {
        const char* What;
        const TArray<float>* Front;
        int32 LivesLost;
        bool bExpected;
    };
    // A life lost is enough by itself, whatever the front says. An empty front has no halfway
    // point to read and must count as no sign of pressure, not as an error.
    const FPressedCase Pressed[] = {
        {"hard pressed: not while the enemies die early and no life is lost", &F1, 0, false},
        {"hard pressed: a life lost lately", &F1, 1, true},
        {"hard pressed: a tenth of the enemies' health still comes halfway", &F2, 0, true},
        {"hard pressed: with no front, only the lives say", &NoFront, 0, false},
        {"hard pressed: with no front, a life lost", &NoFront, 2, true},
    };
    for (const FPressedCase& Case : Pressed)
    {
        TestEqual(Case.What, BwAIHardPressed(*Case.Front, Case.LivesLost), Case.bExpected);
    }

    // Fighters wanted.
    const std::pair<const char*, std::pair<int32, int32>> Fighters[] = {
        {"fighters wanted: one before the first wave", {1, 1}},
        {"fighters wanted: two in wave 2", {2, 2}},
        {"fighters wanted: three in wave 4 (the 10/8 games had one)", {4, 3}},
        {"fighters wanted: the most at wave 6", {6, 4}},
        {"fighters wanted: no more in the last opening wave", {8, 4}},
        {"fighters wanted: none past the opening (late, a tower count says nothing)", {9, 0}},
    };
    for (const auto& [What, Case] : Fighters)
    {
        TestEqual(What, BwAIFightersWanted(Case.first), Case.second);
    }
    bool bGrows = true;
    // Stops at 7, which compares wave 7 with wave 8, the last of the opening. At wave 9 the number
    // wanted falls to 0, so going one further would fail.
    for (int32 Wave = 1; Wave <= 7; ++Wave)
    {
        bGrows = bGrows && BwAIFightersWanted(Wave + 1) >= BwAIFightersWanted(Wave);
    }
    TestTrue("fighters wanted: more as the opening goes on", bGrows);

    // Saving.
    struct FSavingCase
    {
        const char* What;
        bool bHardPressed;
        int32 Wave;
        int32 Standing;
        bool bExpected;
    };
    // Being hard pressed rules out saving before anything else is looked at. After that the towers
    // standing must reach the number BwAIFightersWanted gives for the wave: 1 in wave 1 and 3 in
    // wave 4. From wave 9 it wants 0, so no tower at all is still enough. The wave 4 row calls the
    // function for its count and so follows it if the number changes.
    const FSavingCase Savings[] = {
        {"saving: not in wave 1 with no tower standing", false, 1, 0, false},
        {"saving: in wave 1 with its first tower up", false, 1, 1, true},
        {"saving: not in wave 4 with one tower", false, 4, 1, false},
        {"saving: not in wave 4 with two", false, 4, 2, false},
        {"saving: in wave 4 with three", false, 4, BwAIFightersWanted(4), true},
        {"saving: never while hard pressed, whatever stands", true, 4, 50, false},
        {"saving: nor late", true, 40, 50, false},
        {"saving: late, with the defence holding, whatever stands (a merged tower is a hundred)", false, 40, 1, true},
        {"saving: late with nothing standing counts for no floor", false, 9, 0, true},
    };
    for (const FSavingCase& Case : Savings)
    {
        TestEqual(Case.What, BwAIMaySave(Case.bHardPressed, Case.Wave, Case.Standing), Case.bExpected);
    }

    // Investing.
    struct FInvestCase
    {
        const char* What;
        float Share;
        int64 IncomeGold;
        int64 TowerGold;
        float Return;
        bool bHardPressed;
        bool bExpected;
    };
    // Income gold must be under the share of the tower gold: 200 is under 0.5 x 1000, while 500 is
    // not, as reaching the share already stops it. The same strict rule covers the last two rows,
    // where 0 is not under 0. The returns of 1.4 and 2.5 lie on either side of what counts as
    // good.
    const FInvestCase Invests[] = {
        {"investing: below its share, a good return, the defence holding", 0.5f, 200, 1000, 2.5f, false, true},
        {"investing: not past its share", 0.5f, 500, 1000, 2.5f, false, false},
        {"investing: not for a poor return", 0.5f, 200, 1000, 1.4f, false, false},
        {"investing: not while hard pressed", 0.5f, 200, 1000, 2.5f, true, false},
        {"investing: never with no taste for income", 0.0f, 0, 1000, 2.5f, false, false},
        {"investing: a tower that fights comes first (nothing built yet)", 0.5f, 0, 0, 3.0f, false, false},
    };
    for (const FInvestCase& Case : Invests)
    {
        TestEqual(Case.What, BwAIMayInvest(Case.Share, Case.IncomeGold, Case.TowerGold, Case.Return, Case.bHardPressed),
                  Case.bExpected);
    }

    // Within reach.
    struct FReachCase
    {
        const char* What;
        int64 Price;
        int64 Gold;
        int64 Pay;
        bool bExpected;
    };
    // One wave's pay is added to the gold and the sum compared with the price: 150 + 60 = 210
    // covers 200, but 29 + 35 = 64 doesn't. Gold may be negative when some is held back.
    const FReachCase Reaches[] = {
        {"within reach: the gold is there", 200, 250, 0, true},
        {"within reach: a wave's pay covers what's missing", 200, 150, 60, true},
        {"within reach: not a Bank at 200 with 29 gold and 35 a wave", 200, 29, 35, false},
        {"within reach: gold kept back for a boss doesn't count", 200, -50, 100, false},
    };
    for (const FReachCase& Case : Reaches)
    {
        TestEqual(Case.What, BwWithinReach(Case.Price, Case.Gold, Case.Pay), Case.bExpected);
    }

    // Funding.
    const TArray<FBwSeatFunds> Even3{{120, 50}, {120, 50}, {120, 50}};
    // A seat is written as its gold and how much it is still short of what it saves for. With
    // three equal seats the ties go to the lowest number: seat 0 receives, and seat 1 is the first
    // of the others to give.
    TestEqual("funding: one gift is enough", BwPlanSeatFunding(Even3).size(), 1);
    TestTrue("funding: from the second seat to the first, 50", GiftsAre(BwPlanSeatFunding(Even3), {{1, 0, 50}}));
    TestTrue("funding: the least short seat gets 30 from the richest other",
             GiftsAre(BwPlanSeatFunding({{120, 50}, {140, 30}, {110, 60}}), {{0, 1, 30}}));
    // The nearest seat lacks 32, which goes up to 35, so gifts move in steps of 5.
    TestEqual("funding: rounded up to the step", GiftsTotal(BwPlanSeatFunding({{100, 32}, {100, 70}})),
              static_cast<int64>(35));
    // Seat 0 is nearest its goal, lacking 100. Seat 1 gives all of its 60 and seat 2 the remaining
    // 40 of its 45, so the gifts stop at the shortfall and don't empty the last giver.
    const TArray<FBwSeatFunds> Poor3{{70, 100}, {60, 110}, {45, 125}};
    TestEqual("funding: two gifts", BwPlanSeatFunding(Poor3).size(), 2);
    TestTrue("funding: the richer gives all it can, the other the rest",
             GiftsAre(BwPlanSeatFunding(Poor3), {{1, 0, 60}, {2, 0, 40}}));
    TestEqual("funding: exactly the shortfall", GiftsTotal(BwPlanSeatFunding(Poor3)), static_cast<int64>(100));
    // Seat 0 lacks less, 50, but the other seat has just 47, so no part gift is made towards it.
    // The plan moves on to seat 1, whose 60 seat 0 can pay out of 120.
    TestTrue("funding: the next seat is funded when the nearest can't be",
             GiftsAre(BwPlanSeatFunding({{120, 50}, {47, 60}}), {{0, 1, 60}}));
    struct FNoGiftCase
    {
        const char* What;
        TArray<FBwSeatFunds> Seats;
    };
    // A shortfall of 0 marks a seat that isn't saving, and its 200 gold stays out of the pool. In
    // the third row seat 0's -50 can't help seat 1, and seat 1's 120 can't cover the 300 that seat
    // 0 lacks, so neither direction works.
    const FNoGiftCase NoGifts[] = {
        {"funding: a seat that is not saving gives nothing", {{120, 50}, {200, 0}}},
        {"funding: nothing when the others can't cover the step", {{100, 200}, {100, 200}}},
        {"funding: gold kept back for a boss is not given", {{-50, 300}, {120, 50}}},
        {"funding: no seats", {}},
        {"funding: a lone seat", {{500, 50}}},
    };
    for (const FNoGiftCase& Case : NoGifts)
    {
        TestTrue(Case.What, BwPlanSeatFunding(Case.Seats).empty());
    }

    // Signature steps.
    const FBwTowerSpec C = SpecOf({EBwTrait::Crit});
    const FBwTowerSpec Bu = SpecOf({EBwTrait::Burn});
    // CB and CBP stand for merged towers that carry the traits of their parts, one being the next
    // step after the other.
    const FBwTowerSpec CB = SpecOf({EBwTrait::Crit, EBwTrait::Burn});
    const FBwTowerSpec CBP = SpecOf({EBwTrait::Crit, EBwTrait::Burn, EBwTrait::Poison});
    const FBwTowerSpec Po = SpecOf({EBwTrait::Poison});
    const TArray<EBwTrait> O3{EBwTrait::Crit, EBwTrait::Burn, EBwTrait::Poison};
    const TArray<EBwTrait> O2{EBwTrait::Crit, EBwTrait::Burn};
    // The arguments are the merged tower, its two parts and the traits on offer. A merge counts
    // when the merged tower is nearer a signature than its parts and the rest can still be had:
    // crit with burn needs a poison, so it counts with O3 and not with O2.
    TestEqual("a signature step: crit and burn merged, a Poison offered", BwSignatureStepCount(CB, C, Bu, O3), 1);
    TestEqual("a signature step: and the Poison merged in, the last", BwSignatureStepCount(CBP, CB, Po, O3), 1);
    TestEqual("a signature step: none with no Poison offered", BwSignatureStepCount(CB, C, Bu, O2), 0);
    TestEqual("a signature step: two crits are no nearer", BwSignatureStepCount(C, C, C, O3), 0);
    const TArray<EBwTrait> Offered = BwSignatureTraitsWithin(O3);
    const TArray<EBwTrait> OfferedAgain = BwSignatureTraitsWithin(O3);
    // The size is read from the first call and the poison from the second, so both calls have to
    // give a full answer.
    TestTrue("a signature puzzle's traits: crit, burn and poison make a Plaguefire",
             Offered.size() == 3 &&
                 std::find(OfferedAgain.begin(), OfferedAgain.end(), EBwTrait::Poison) != OfferedAgain.end());

    // Tower measures.
    FBwTowerSpec Chain = SpecOf({EBwTrait::Chain});
    Chain.Delivery = EBwDelivery::Projectile;
    FBwTowerStats ChainStats;
    ChainStats.Damage = 10.0f;
    ChainStats.FireInterval = 1.0f;
    // Takes a fresh copy of the base stats on each call, so the jumps and damage of one
    // measurement don't leak into the next. It refers to Chain, ChainStats and Rules, which live
    // to the end of the test.
    const auto MeasureWith = [&Chain, &ChainStats, &Rules](const int32 Jumps, const float Damage)
    {
        FBwTowerStats Stats = ChainStats;
        Stats.ChainJumps = Jumps;
        Stats.Damage = Damage;
        return BwTowerMeasures(Chain, Stats, Rules.Get());
    };
    const FBwMeasureMix Jumps0 = MeasureWith(0, 10.0f);
    const FBwMeasureMix Jumps63 = MeasureWith(63, 10.0f);
    const FBwMeasureMix Jumps5000 = MeasureWith(5000, 10.0f);
    TestTrue("a chain's jumps are crowd: a tower with jumps weighs more crowd than one with none",
             Jumps63.Crowd > Jumps0.Crowd);
    // Compared exactly: 63 jumps are already at or past the point where counting stops, so 5000
    // must give the very same numbers.
    TestEqual("past the count, a chain's jumps weigh the same", Jumps5000.Crowd, Jumps63.Crowd);
    TestEqual("and its damage", Jumps5000.Damage, Jumps63.Damage);
    // The second tower has 20% more damage than the first, and both are very strong. If the
    // measure levelled off up there, the ratio would fall towards 1 and upgrades would look
    // worthless; the checks hold it between 1.19 and 1.21.
    const FBwMeasureMix MA = MeasureWith(0, 1000000.0f);
    const FBwMeasureMix MB = MeasureWith(0, 1200000.0f);
    const FBwMeasureMix MC = MeasureWith(0, 1e20f);
    TestTrue("a measure keeps counting past a thousand ordinary towers",
             MA.Damage > 1000.0f && MB.Damage > 1.19f * MA.Damage && MB.Damage < 1.21f * MA.Damage);
    TestTrue("and its crowd, by the same reading", MA.Crowd > 1000.0f && MB.Crowd > 1.19f * MA.Crowd);
    // The needs are worked out for each tower's own mix, so the 20% must survive the weighing by
    // need as well.
    TestTrue("a level of a strong tower is worth something (so is gold for it): the worth of 20% more is 20% of what "
             "it was",
             P.Worth(MB, BwAITeamNeeds(P, MB)) > 1.19f * P.Worth(MA, BwAITeamNeeds(P, MA)));
    // The upper bound of 1e30 is well inside what a float can hold, which leaves room to multiply
    // by weights and needs without reaching infinity.
    TestTrue("a far stronger tower counts for far more, and no more than the most",
             MC.Damage > 1e10f * MB.Damage && MC.Damage <= 1e30f);

    // The Newcomer.
    const FBwAIPersonality& Newcomer = BwAIPlanner::NewcomerPersonality();
    TestTrue("the newcomer: never merges or saves, picks spots poorly, rarely upgrades",
             Newcomer.Id == FName("Newcomer") && Newcomer.Merging == 0.0f && Newcomer.Saving == 0.0f &&
                 Newcomer.Placing < 0.5f && Newcomer.Upgrading < 1.0f);
    // P never sets these two fields, so this checks their defaults: a personality that doesn't
    // mention them is not slowed down.
    TestTrue("every other kind places and upgrades as it always has", P.Placing == 1.0f && P.Upgrading == 1.0f);
    // Any check that failed above makes this false, even though the run carried on to the end.
    return !HasAnyErrors();
}
