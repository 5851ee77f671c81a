/*
 * Builds a rules object and a profile in memory, asks whether the points in hand can buy a rank in
 * different trees, then checks the pulse and colour used to show that they can. The first two
 * steps share one rules object, and the profile step works on the tree that the affording step
 * leaves behind, so their order matters. The look step reads no rules or profile and depends on
 * the process-wide settings alone. A failed expectation is recorded on the test object and the run
 * goes on, so a single run can report several.
 */
#include "AutomationTest.h"
#include "Checks/BwCheckSkillNodes.h"
#include "Containers/Containers.h"
#include "Math/LinearColor.h"
#include "Profile/BwPlayerProfile.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwSkillTypes.h"
#include "Text/Name.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/BwInterfaceColours.h"

#include <algorithm>
#include <cmath>

// When the skills entry glows (points to spend and a rank they buy now), how tiers and rank prices come out under
// growth 1.2, and how the glow looks: its pulse, its colour from the accent, colour-blind and calm forms.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwSkillGlowTest, "Brambleward.Skills.Glow",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwSkillGlowTestsPrivate
{
using FRanks = FBwCheckRanks;

// A free respec: every rank given back.
void ClearRanks(UBwPlayerProfile& Profile)
{
    // Nothing is refunded by hand: points to spend are worked out from the ranks held, so emptying
    // the list is enough to give them back.
    Profile.SkillRanks.clear();
}

// Ranks count from 1, an untrained node, so Switch with a top rank of 1 has nothing to buy. The
// expected prices fit a running total of tier * (1.2^n - 1) / 0.2 after n bought ranks, rounded to
// a whole, with a rank costing the step between two totals. For A in tier 1 the totals 1, 2.2 and
// 3.64 round to 1, 2 and 4, so going from rank 3 to 4 costs 2.
void CheckAffording(FAutomationTestBase& Test, UBwGameRules& Rules)
{
    FRanks Ranks;
    // Ranks is captured by reference, so a set assigned further down is what the next call sees.
    const auto Afford = [&Rules, &Ranks](const int32 Points)
    { return Rules.CanAffordAnyRank(Points, BwCheckRankOf(Ranks)); };
    Rules.SkillNodes.clear();
    Test.TestFalse("no tree, no glow", Afford(10));
    Rules.SkillNodes = {BwMakeCheckSkillNode("A", 4), BwMakeCheckSkillNode("B", 3, "A", 3),
                        BwMakeCheckSkillNode("Switch", 1)};
    Test.TestFalse("no points, no glow", Afford(0));
    Test.TestFalse("a negative count (a profile in debt) is no points", Afford(-3));
    Test.TestTrue("one point buys the first rank of an open node", Afford(1));
    Ranks = {{"A", 3}};
    Test.TestEqual("A's next rank costs 2", Rules.GetSkillRankPrice("A", 3), 2);
    Test.TestFalse("one point can't buy A's next rank, and B is locked: no glow", Afford(1));
    Test.TestTrue("two points buy A's next rank", Afford(2));
    Ranks = {{"A", 4}};
    // Two tiers are packed in one number: 10 * 1 for A plus 2 for B.
    Test.TestEqual("A is tier 1, B tier 2", Rules.GetSkillPriceTier("B") + 10 * Rules.GetSkillPriceTier("A"), 12);
    Test.TestEqual("B's first rank costs its tier", Rules.GetSkillRankPrice("B", 1), 2);
    Test.TestFalse("with A at its top rank, B opens but one point can't buy its first rank", Afford(1));
    Test.TestTrue("two points buy it", Afford(2));
    Rules.SkillNodes.push_back(BwMakeCheckSkillNode("C", 5, "B", 3));
    Test.TestEqual("C hangs from B, so it is tier 3", Rules.GetSkillPriceTier("C"), 3);
    // One digit per price, which works while each stays below 10. C's totals of 3, 6.6, 10.92 and
    // 16.1 round to 3, 7, 11 and 16, and the steps between them are the four prices.
    Test.TestEqual("C's first four ranks cost 3, 4, 4 and 5",
                   1000 * Rules.GetSkillRankPrice("C", 1) + 100 * Rules.GetSkillRankPrice("C", 2) +
                       10 * Rules.GetSkillRankPrice("C", 3) + Rules.GetSkillRankPrice("C", 4),
                   3445);
    Test.TestEqual("a node the rules lack is tier 1", Rules.GetSkillPriceTier("NoSuchNode"), 1);
    // C still has ranks to buy, so it must go before the check that nothing is left.
    Rules.SkillNodes.pop_back();
    Ranks = {{"A", 4}, {"B", 3}};
    // With a million points, price can't be the reason for a no.
    Test.TestFalse("every node at its top rank, the switch included: no glow", Afford(1000000));
    Rules.SkillNodes.push_back(BwMakeCheckSkillNode("Endless", 2, nullptr, 0, 0.1f));
    Ranks = {{"A", 4}, {"B", 3}, {"Endless", 20}};
    // The price is read from the rules instead of written down, so the two checks below fall
    // exactly on either side of it.
    const int32 Past = Rules.GetSkillRankPrice("Endless", 20);
    Test.TestTrue("a rank past the end of the list costs more than a few points", Past > 5);
    Test.TestFalse("too few points for an endless node's next rank: no glow", Afford(Past - 1));
    Test.TestTrue("enough points for it: glow", Afford(Past));
    Rules.SkillNodes = {BwMakeCheckSkillNode("A", 2)};
    Rules.EnemySkillNodes = {BwMakeCheckSkillNode("EnemyOnly", 5)};
    Ranks = {{"A", 2}};
    Test.TestFalse("an enemy node to buy and nothing in the towers' tree: no glow", Afford(100));
    // CheckProfile runs next on these same rules and relies on what is left here: A alone, with a
    // single rank to buy for 1 point.
    Rules.EnemySkillNodes.clear();
    Rules.SkillNodes = {BwMakeCheckSkillNode("A", 2)};
}

void CheckProfile(FAutomationTestBase& Test, const UBwGameRules& Rules, UBwPlayerProfile& Profile)
{
    Profile.SkillScore = 0;
    Test.TestFalse("a new profile has no points: no glow", Profile.CanBuyAnyRank(Rules));
    // Taking the score from the rules' own field makes it exactly one point, whatever a point
    // costs.
    Profile.SkillScore = Rules.ScorePerSkillPoint;
    Test.TestEqual("50,000 score is a point to spend", Profile.GetSkillPointsToSpend(Rules), 1);
    Test.TestTrue("a point and a rank to buy: glow", Profile.CanBuyAnyRank(Rules));
    // SetSkillRank takes no payment itself. The score stays as it was, and the point is gone
    // because the held rank now counts against it.
    Profile.SetSkillRank("A", 2);
    Test.TestEqual("buying the rank spends it", Profile.GetSkillPointsToSpend(Rules), 0);
    Test.TestFalse("spent: the glow stops", Profile.CanBuyAnyRank(Rules));
    ClearRanks(Profile);
    Test.TestTrue("a free respec gives the point back: the glow returns", Profile.CanBuyAnyRank(Rules));
}

void CheckLook(FAutomationTestBase& Test)
{
    FBwPlayerSettings& Settings = FBwPlayerSettings::Get();
    // Both options are set outright, since the settings in memory may have either one on.
    Settings.bCalmFlashes = false;
    Settings.bColourBlindColours = false;
    // Both starting values lie outside the pulse's range, so the first sample replaces them.
    float Lowest = 2.0f;
    float Highest = -1.0f;
    // 240 samples of 0.01 s run from 0 to 2.39 s, one whole period. The turning points may fall
    // between samples, hence the 0.01 tolerance below.
    for (int32 Sample = 0; Sample < 240; ++Sample)
    {
        const float Pulse = BwGlowPulse(0.01 * Sample);
        Lowest = std::min(Lowest, Pulse);
        Highest = std::max(Highest, Pulse);
    }
    Test.TestTrue("the pulse breathes between 0.35 and 1 over its 2.4 s",
                  std::abs(Lowest - 0.35f) <= 0.01f && std::abs(Highest - 1.0f) <= 0.01f);
    Test.TestEqual("the pulse comes round every 2.4 s", BwGlowPulse(0.7), BwGlowPulse(3.1), 0.001f);
    // The accent's alpha of 0.4 shows that the glow sets its own opacity and doesn't copy the
    // accent's.
    const FLinearColor Accent(0.2f, 0.7f, 0.3f, 0.4f);
    const FLinearColor Plain = BwGlowColour(Accent);
    Test.TestTrue("the glow is the theme's accent, fully opaque",
                  std::abs(Plain.R - 0.2f) <= 0.0001f && std::abs(Plain.G - 0.7f) <= 0.0001f &&
                      std::abs(Plain.B - 0.3f) <= 0.0001f && std::abs(Plain.A - 1.0f) <= 0.0001f);
    Settings.bColourBlindColours = true;
    const FLinearColor Yellow = BwGlowColour(Accent);
    Test.TestTrue("with colour-blind colours the glow is yellow (red and green high, blue low), whatever the accent",
                  Yellow.R > 0.8f && Yellow.G > 0.8f && Yellow.B < 0.4f);
    Settings.bCalmFlashes = true;
    bool bSteady = true;
    for (int32 Sample = 0; Sample < 240; ++Sample)
    {
        // Exact comparison is meant here: the held value is a constant, and 0.75 has an exact
        // float form.
        bSteady = bSteady && BwGlowPulse(0.01 * Sample) == 0.75f;
    }
    Test.TestTrue("in photosensitive mode the glow stays, held steady", bSteady);
}
} // namespace BwSkillGlowTestsPrivate

bool FBwSkillGlowTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwSkillGlowTestsPrivate;
    const TStrongObjectPtr<UBwGameRules> Rules(NewObject<UBwGameRules>());
    // The growth is set here because the expected prices are worked out for 1.2.
    Rules->SkillRankCostGrowth = 1.2f;
    const TStrongObjectPtr<UBwPlayerProfile> Profile(NewObject<UBwPlayerProfile>(GetTransientPackage()));
    CheckAffording(*this, *Rules);
    CheckProfile(*this, *Rules, *Profile);
    // The look changes the process-wide settings: a copy goes back whatever the expectations found.
    const FBwPlayerSettings Kept = FBwPlayerSettings::Get();
    CheckLook(*this);
    FBwPlayerSettings::Get() = Kept;
    // Returning true doesn't hide a failure: the expectations have already put their errors on the
    // test.
    return true;
}
