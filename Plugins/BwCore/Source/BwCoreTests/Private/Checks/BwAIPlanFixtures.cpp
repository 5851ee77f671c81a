/*
 * Builds fixed inputs for checks of the AI's planning: personalities, tower offers and a starting
 * situation. The plan context takes its offers from the same table that BwMakeTestOffers reads, so
 * these inputs stay the same whatever happens to the shipped rules' balance.
 */
#include "Checks/BwAIPlanFixtures.h"

namespace BwAIPlanFixturesPrivate
{
struct FTestOffer
{
    int64 Cost;
    float Damage;
    float Crowd;
    float Control;
    float Support;
};

// Marksman, Mortar, Frost, Tempest, Blaze, Poison, Railgun, Summoner, Beacon, Bank and Gourmand.
constexpr FTestOffer TestOffers[] = {
    {100, 1.4f, 0.2f, 0.0f, 0.0f}, {150, 0.5f, 1.4f, 0.0f, 0.0f}, {110, 0.0f, 0.2f, 1.5f, 0.0f},
    {175, 0.6f, 1.3f, 0.0f, 0.0f}, {140, 1.0f, 0.4f, 0.0f, 0.0f}, {140, 0.5f, 0.7f, 0.3f, 0.0f},
    {170, 1.4f, 0.5f, 0.0f, 0.0f}, {160, 0.8f, 0.3f, 0.0f, 0.0f}, {160, 0.0f, 0.0f, 0.2f, 2.0f},
    {200, 0.0f, 0.0f, 0.0f, 0.0f}, {150, 0.8f, 0.2f, 0.0f, 0.0f},
};
// The place of the row that costs 200 and measures 0 throughout; it must move with that row.
constexpr int32 BankKind = 9;
} // namespace BwAIPlanFixturesPrivate

// The five weights are all floats, so swapping two at a call still compiles. Everything not set
// here keeps its default.
FBwAIPersonality BwMakeTestAIPersonality(const FName Id, const float Damage, const float Crowd, const float Control,
                                         const float Support, const float Economy)
{
    FBwAIPersonality Personality;
    Personality.Id = Id;
    Personality.Damage = Damage;
    Personality.Crowd = Crowd;
    Personality.Control = Control;
    Personality.Support = Support;
    Personality.Economy = Economy;
    return Personality;
}

TArray<FBwAIPersonality> BwMakeTestAIPersonalities()
{
    return {
        BwMakeTestAIPersonality("Merger", 1.2f, 1.0f, 0.8f, 0.8f, 0.0f),
        BwMakeTestAIPersonality("Builder", 1.0f, 1.2f, 1.0f, 0.6f, 0.0f),
        BwMakeTestAIPersonality("Economist", 1.0f, 1.0f, 0.6f, 0.6f, 6.0f),
        BwMakeTestAIPersonality("Support", 0.6f, 0.8f, 1.4f, 1.6f, 0.2f),
        BwMakeTestAIPersonality("Tutor", 0.8f, 1.0f, 1.0f, 1.0f, 0.3f),
        BwMakeTestAIPersonality("Apprentice", 1.0f, 1.0f, 1.0f, 1.0f, 0.0f),
    };
}

TArray<FBwAIOffer> BwMakeTestOffers(const bool bWithBank)
{
    using namespace BwAIPlanFixturesPrivate;
    TArray<FBwAIOffer> Offers;
    for (int32 Kind = 0; Kind < static_cast<int32>(std::size(TestOffers)); ++Kind)
    {
        // The Bank is skipped without renumbering the rest. Without it there are 10 offers, and
        // the last has DefIndex 10 at place 9, so a place in the list can't stand in for DefIndex.
        if (Kind == BankKind && !bWithBank)
        {
            continue;
        }
        const FTestOffer& Row = TestOffers[Kind];
        FBwAIOffer& Offer = Offers.emplace_back();
        Offer.DefIndex = Kind;
        Offer.Role = static_cast<uint8>(Kind);
        Offer.Cost = Row.Cost;
        Offer.Measures.Damage = Row.Damage;
        Offer.Measures.Crowd = Row.Crowd;
        Offer.Measures.Control = Row.Control;
        Offer.Measures.Support = Row.Support;
    }
    return Offers;
}

// An opening at wave 1 with nothing earned yet. The 420 gold covers four of the cheapest offer (4
// x 100) or two Banks (2 x 200), so a plan has to choose. The seed is fixed to keep runs alike,
// and callers get their own copy to change.
FBwAIPlanContext BwMakeTestPlanContext(const FName MapKey, const bool bWithBank)
{
    FBwAIPlanContext Context;
    Context.Kinds = BwMakeTestOffers(bWithBank);
    Context.Gold = 420;
    Context.EarnedLastWave = 0;
    Context.Wave = 1;
    Context.MatchSeed = 1;
    Context.Seat = 0;
    Context.MapKey = MapKey;
    Context.Purses = 1;
    Context.bFitStart = true;
    return Context;
}
