/*
 * Checks the pact rules in three stages: which breaks offer cards and what a seed rolls, what a
 * set of picks does to a wave, and how votes choose a card. The effect test first combines picks
 * into one FBwPactScales, then applies that to waves built by MakeWaves and compares totals from
 * before and after. The helpers in the private namespace serve the effect and vote tests, while
 * the offer test works from the rules alone.
 */
#include "AutomationTest.h"
#include "Rules/BwEndlessRules.h"
#include "Rules/BwPacts.h"
#include "Rules/BwWaveTypes.h"

#include <cmath>
#include <set>

namespace BwPactsTestsPrivate
{
const FName IronHides = "Pact.IronHides";
const FName FastAndFew = "Pact.FastAndFew";
const FName Giants = "Pact.Giants";
const FName ThickBlood = "Pact.ThickBlood";
const FName FewAndHasty = "Pact.FewAndHasty";
const FName NotOnOffer = "Pact.NotOnOffer";

bool IsNeutral(const FBwPactScales& Scales)
{
    // Exact float comparison is deliberate: a neutral scale has to be the untouched 1 and 0, not a
    // product that lands near them.
    return Scales.CountMultiplier == 1.0f && Scales.HealthMultiplier == 1.0f && Scales.SpeedMultiplier == 1.0f &&
           Scales.ArmorAdd == 0.0f;
}

// N enemies in three groups as even as can be, the first groups taking the remainder; a boss group of one after.
FBwWave MakeWaves(const int32 N, const bool bWithBoss)
{
    FBwWave Wave;
    Wave.ClearBonus = 25;
    // Round, non-default multipliers make a change easy to read: doubled health shows as
    // 2,000,000, and a payout can be worked out from the bounty of 100.
    Wave.HealthMultiplier = 1000000.0f;
    Wave.BountyMultiplier = 100.0f;
    Wave.KillScoreMultiplier = 1.0f;
    // The remainder goes to the front: 61 gives 21, 20, 20 and 62 gives 21, 21, 20. The counts
    // always sum to N.
    for (const int32 Count : {N / 3 + (N % 3 > 0 ? 1 : 0), N / 3 + (N % 3 == 2 ? 1 : 0), N / 3})
    {
        FBwWaveGroup Group;
        Group.Count = Count;
        Group.SpawnInterval = 1.0f;
        Wave.Groups.push_back(Group);
    }
    if (bWithBoss)
    {
        FBwWaveGroup Boss;
        Boss.bBoss = true;
        Boss.Count = 1;
        Wave.Groups.push_back(Boss);
    }
    return Wave;
}

int32 OrdinaryCount(const FBwWave& Wave)
{
    int32 Count = 0;
    for (const FBwWaveGroup& Group : Wave.Groups)
    {
        // Boss groups are left out, so the totals compared before and after a pact cover just the
        // enemies whose number it may cut.
        Count += Group.IsBossGroup() ? 0 : Group.Count;
    }
    return Count;
}

TArray<FName> Times(const int32 Count, const FName Pact)
{
    return TArray<FName>(static_cast<size_t>(Count), Pact);
}
} // namespace BwPactsTestsPrivate

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwPactsOfferTest, "Brambleward.Pacts.Offer",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

bool FBwPactsOfferTest::RunTest(const FString& /*Parameters*/)
{
    // Default-constructed rules, so these checks hold the shipped pact settings to their promises;
    // changing the defaults can fail them.
    const FBwEndlessRules R;
    TestTrue("the rules ship pacts", static_cast<int32>(R.Pacts.size()) >= R.PactChoices);
    TestFalse("none before wave 100", R.IsPactWave(100));
    // The wave passed in is the one the break leads to: 101 means the break after wave 100.
    TestFalse("none in the break before wave 100 either", R.IsPactWave(99));
    TestTrue("the break after wave 100 offers one", R.IsPactWave(101));
    TestFalse("not the next break", R.IsPactWave(102));
    TestTrue("every ten waves after", R.IsPactWave(111) && R.IsPactWave(121));
    int32 Offers = 0;
    for (int32 Wave = 1; Wave <= 100000; ++Wave)
    {
        Offers += R.IsPactWave(Wave) ? 1 : 0;
    }
    // Offers fall on 101, 111 and so on up to 99,991, which is (99,991 - 101) / 10 + 1 = 9,990.
    TestEqual("one offer every ten waves to wave 100,000", Offers, 9990);
    FBwEndlessRules NoFirst;
    NoFirst.PactFirstWave = 0;
    TestFalse("a first wave of 0 means none", NoFirst.IsPactWave(101));

    const TArray<FName> Offer = R.RollPactOffer(1234, 101);
    TestEqual("three cards", static_cast<int32>(Offer.size()), R.PactChoices);
    // A set drops duplicates, so its size matches the offer's only when no card was dealt twice.
    const std::set<FName> Distinct(Offer.begin(), Offer.end());
    TestEqual("all different", static_cast<int32>(Distinct.size()), static_cast<int32>(Offer.size()));
    TestTrue("the same seed and wave offer the same cards", R.RollPactOffer(1234, 101) == Offer);
    bool bOther = false;
    // One other seed could happen to roll the same cards, so up to 39 are tried and the loop stops
    // at the first that differs.
    for (int32 Seed = 1; Seed <= 39 && !bOther; ++Seed)
    {
        bOther = R.RollPactOffer(Seed, 101) != Offer;
    }
    TestTrue("another seed offers other cards", bOther);
    TestTrue("a wave with no offer offers nothing", R.RollPactOffer(1234, 102).empty());
    bool bAllKnown = true;
    for (const FName& Card : Offer)
    {
        bAllKnown = bAllKnown && R.FindPact(Card) != nullptr;
    }
    TestTrue("every card is one of the rules'", bAllKnown);
    return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwPactsEffectTest, "Brambleward.Pacts.Effect",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

bool FBwPactsEffectTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwPactsTestsPrivate;
    const FBwEndlessRules R;
    TestTrue("no picks change nothing", IsNeutral(R.CombinePacts({})));
    // The two picks together give 0.6 of the count, 20 armour and 1.3 times the speed. Armour is a
    // sum starting from 0, the others are products starting from 1.
    const FBwPactScales S2 = R.CombinePacts({IronHides, FastAndFew});
    TestTrue("counts multiply", std::abs(S2.CountMultiplier - 0.6f) <= 0.00001f);
    TestTrue("armour adds and speed multiplies",
             std::abs(S2.ArmorAdd - 20.0f) <= 0.00000001f && std::abs(S2.SpeedMultiplier - 1.3f) <= 0.00001f);
    TestTrue("a pick the rules do not know is skipped", IsNeutral(R.CombinePacts({FName("Pact.Nope")})));
    // Forty repeats push count and speed far past their limits, so the results must equal the
    // limits themselves. Health has no such tight limit and goes on compounding.
    const FBwPactScales S40 = R.CombinePacts(Times(40, FewAndHasty));
    TestEqual("the count never falls below its share", S40.CountMultiplier, R.PactMinCountShare, 0.0001f);
    TestEqual("speed never passes its multiple", S40.SpeedMultiplier, R.PactMaxSpeed, 0.0001f);
    TestTrue("health keeps growing", S40.HealthMultiplier > 1000.0f);
    // Doubling a thousand times is 2^1000, far beyond a float's range of about 3.4e38, so without
    // the ceiling of 1e30 the result would be infinite.
    const FBwPactScales S1000 = R.CombinePacts(Times(1000, ThickBlood));
    TestTrue("a thousand picks of twice the health stay finite",
             std::isfinite(S1000.HealthMultiplier) && S1000.HealthMultiplier <= 1e30f);
    FBwWave W60 = MakeWaves(60, false);
    // The ceiling is needed a second time here: 1e12 times a scale near 1e30 would overflow a
    // float even though both factors are finite.
    W60.HealthMultiplier = 1e12f;
    W60.ApplyPactScales(S1000);
    TestTrue("and so does a wave's health under them",
             std::isfinite(W60.HealthMultiplier) && W60.HealthMultiplier <= 1e30f);

    FBwWave W = MakeWaves(90, true);
    const int32 C = OrdinaryCount(W);
    // The ordinary enemies' total pay, in units of the base bounty: 90 * 100 = 9,000. It is taken
    // before ApplyPactScales, which changes the wave in place.
    const double Before = static_cast<double>(C) * W.BountyMultiplier;
    W.ApplyPactScales(R.CombinePacts({ThickBlood, IronHides}));
    const int32 J = OrdinaryCount(W);
    TestTrue("fewer enemies", J > 0 && J < C);
    TestEqual("the boss stays one", W.Groups.back().Count, 1);
    TestTrue("health is up", std::abs(static_cast<double>(W.HealthMultiplier) - 2000000.0) <= 1.0);
    // Fewer enemies must each pay more to keep the total. If 90 became 45, for example, the bounty
    // multiplier would have to rise from 100 to 200. The comparison allows one part in ten
    // thousand for float rounding, 0.9 on 9,000.
    const double After = static_cast<double>(J) * W.BountyMultiplier;
    TestTrue(FString::Printf("the wave pays what it paid (%.1f before, %.1f after)", Before, After),
             std::abs(After - Before) <= Before * 0.0001);
    // The kill score multiplier started at 1, so the total to keep is simply the old count, C.
    TestTrue("and scores what it scored", std::abs(static_cast<float>(J) * W.KillScoreMultiplier -
                                                   static_cast<float>(C)) <= static_cast<float>(C) * 0.0001f);
    FBwWave V = MakeWaves(90, true);
    // Default scales are the neutral ones, and applying them must not disturb even the last bit of
    // a multiplier.
    V.ApplyPactScales(FBwPactScales());
    TestTrue("no effect leaves a wave as it was",
             OrdinaryCount(V) == 90 && V.HealthMultiplier == 1000000.0f && V.BountyMultiplier == 100.0f);
    TestEqual("their names read as a list", BwJoinPactNames(R, {IronHides, FastAndFew, ThickBlood}),
              FString("Iron Hides, Fast and Few and Thick Blood"));
    return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwPactsVoteTest, "Brambleward.Pacts.Vote",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

bool FBwPactsVoteTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwPactsTestsPrivate;
    const TArray<FName> Offer{IronHides, Giants, ThickBlood};
    // The counts line up with the offer by index, not with the votes, and the vote for a card that
    // isn't on offer adds to none of them.
    TestTrue("two for the second, one for the first, none for the third",
             BwCountPactVotes(Offer, {Giants, Giants, IronHides, NotOnOffer}) == TArray<int32>{1, 2, 0});
    struct FTallyCase
    {
        const char* What;
        TArray<FName> Offer;
        TArray<FName> Votes;
        FName Winner;
    };
    // The tie cases list the later card's vote first, so a tally that favoured the first vote cast
    // instead of the first card offered would fail. With no offer the winner is the empty FName,
    // even though a vote was cast.
    const FTallyCase Cases[] = {
        {"the most votes wins", Offer, {ThickBlood, Giants, ThickBlood}, ThickBlood},
        {"a tie goes to the earlier card", Offer, {ThickBlood, Giants}, Giants},
        {"a tie of the first and last goes to the first", Offer, {ThickBlood, IronHides}, IronHides},
        {"no votes: the first card", Offer, {}, IronHides},
        {"votes for cards off the offer are ignored", Offer, {NotOnOffer, NotOnOffer, ThickBlood}, ThickBlood},
        {"no offer, no card", {}, {IronHides}, FName()},
        {"one voter decides alone", Offer, {ThickBlood}, ThickBlood},
    };
    for (const FTallyCase& Case : Cases)
    {
        TestTrue(Case.What, BwTallyPactVotes(Case.Offer, Case.Votes) == Case.Winner);
    }
    return true;
}
