#include "AI/BwAISignaturePlans.h"

#include "Rules/BwAITypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

namespace BwAISignaturePlansTestPrivate
{
constexpr uint8 Meteor = 15;
constexpr uint8 Sunforge = 20;
constexpr uint8 Shatterpoint = 8;
constexpr uint8 Pyreblight = 23;

FBwAIPersonality Merger()
{
    FBwAIPersonality Personality;
    Personality.Id = "Merger";
    Personality.Damage = 1.2f;
    Personality.Crowd = 1.0f;
    Personality.Control = 0.8f;
    Personality.Support = 0.8f;
    return Personality;
}

FBwAIOffer Offer(const int32 DefIndex, const uint8 Role, const int64 Cost, const bool bFighter = false)
{
    FBwAIOffer Kind;
    Kind.DefIndex = DefIndex;
    Kind.Role = Role;
    Kind.Cost = Cost;
    Kind.Measures = {1.0f, 0.5f, 0.0f, 0.0f};
    Kind.bFighter = bFighter;
    return Kind;
}

// A Marksman, a Mortar, a Frost, a Blaze and a Beacon on the valley, 420 gold at wave 1 of a solo start.
FBwAIPlanContext SmallBoard()
{
    FBwAIPlanContext Context;
    Context.Kinds = {Offer(0, 0, 100), Offer(1, 1, 150), Offer(2, 2, 110), Offer(3, 4, 140), Offer(4, 8, 160)};
    Context.Gold = 420;
    Context.Wave = 1;
    Context.MatchSeed = 1;
    Context.MapKey = "Valley";
    return Context;
}

const FBwSignaturePlan* Find(const TArray<FBwSignaturePlan>& Plans, const int32 Fusion)
{
    const auto Found = std::find_if(Plans.begin(), Plans.end(),
                                    [Fusion](const FBwSignaturePlan& Plan) { return Plan.Fusion == Fusion; });
    return Found != Plans.end() ? &*Found : nullptr;
}

// The candidate for a fusion, copied out of the list, or unset.
TOptional<FBwSignaturePlan> Candidate(const FBwAIPlanContext& Context, const int32 Fusion)
{
    const TArray<FBwSignaturePlan> Plans = BwAIBuildPlanCandidates(Merger(), Context);
    const FBwSignaturePlan* const Plan = Find(Plans, Fusion);
    return Plan ? TOptional<FBwSignaturePlan>(*Plan) : TOptional<FBwSignaturePlan>();
}

TArray<int32> Ids(const TArray<FBwSignaturePlan>& Plans)
{
    TArray<int32> Result;
    for (const FBwSignaturePlan& Plan : Plans)
    {
        Result.push_back(Plan.Fusion);
    }
    return Result;
}
} // namespace BwAISignaturePlansTestPrivate

TEST(BwAISignaturePlansTest, TheStyleAndItsFavouritesComeFromTheIdOrTheNearestWeights)
{
    using namespace BwAISignaturePlansTestPrivate;
    const TArray<FBwAIFavorite> Switchbacks = BwFindAIStyle(Merger(), "Switchbacks");
    ASSERT_EQ(Switchbacks.size(), 3u);
    const std::pair<int32, float> Expected[] = {{15, 3.0f}, {6, 2.4f}, {14, 1.9f}};
    for (size_t Index = 0; Index < 3; ++Index)
    {
        EXPECT_EQ(Switchbacks[Index].Fusion, Expected[Index].first);
        EXPECT_FLOAT_EQ(Switchbacks[Index].Factor, Expected[Index].second);
    }
    // A key the game's list doesn't know takes the type of the list's first map, the valley.
    EXPECT_EQ(BwFindAIStyle(Merger(), "NoSuchMap").front().Fusion, 9);

    FBwAIPersonality Medic;
    Medic.Id = "Medic";
    Medic.Damage = 0.6f;
    Medic.Crowd = 0.8f;
    Medic.Control = 1.4f;
    Medic.Support = 1.6f;
    EXPECT_EQ(BwNearestAIRole(Medic), FName("Support"));
    EXPECT_EQ(BwFindAIStyle(Medic, "Spiral").front().Fusion, 27);
    // A named style wins over nearer weights.
    FBwAIPersonality Builder = Medic;
    Builder.Id = "Builder";
    EXPECT_EQ(BwNearestAIRole(Builder), FName("Builder"));
}

TEST(BwAISignaturePlansTest, TheCheapestKindOfARoleGivesItAndTheLowerIndexOnEqualCosts)
{
    using namespace BwAISignaturePlansTestPrivate;
    FBwAIPlanContext Context = SmallBoard();
    Context.Kinds.push_back(Offer(7, 0, 100));
    Context.Kinds.push_back(Offer(8, 1, 149));
    const TOptional<FBwSignaturePlan> Plan = Candidate(Context, Meteor);
    ASSERT_TRUE(Plan.has_value());
    ASSERT_EQ(Plan->Towers.size(), 3u);
    EXPECT_EQ(Plan->Towers[0], 0) << "the Marksman of index 0, not 7, at the same cost";
    EXPECT_EQ(Plan->Towers[1], 8) << "the cheaper Mortar";
    EXPECT_EQ(Plan->Towers[2], 3);
    EXPECT_EQ(Plan->Roles[0], 0);
    EXPECT_EQ(Plan->Roles[1], 1);
    EXPECT_EQ(Plan->Roles[2], 4);
}

TEST(BwAISignaturePlansTest, BeaconsNeededCountTheStandingOnesAndAPlansOwnBeacon)
{
    using namespace BwAISignaturePlansTestPrivate;
    struct FCase
    {
        int32 Beacons;
        bool bOwnBeacon;
        int32 Fusion;
        int32 Needed;
        int64 Cost;
    };
    const FCase Cases[] = {
        {0, false, Meteor, 2, 390 + 320},
        {1, false, Meteor, 1, 390 + 160},
        {2, false, Meteor, 0, 390},
        {5, false, Meteor, 0, 390},
        // Sunforge's Beacon is one of the two: a Beacon, a Mortar and a Blaze to build, and one more.
        {0, false, Sunforge, 1, 450 + 160},
        // One standing and the recipe's Beacon still to build: none more.
        {1, false, Sunforge, 0, 450},
        // Its own Beacon standing is the part, not one of the two.
        {1, true, Sunforge, 1, 290 + 160},
    };
    for (const FCase& Case : Cases)
    {
        FBwAIPlanContext Context = SmallBoard();
        Context.Beacons = Case.Beacons;
        if (Case.bOwnBeacon)
        {
            Context.OwnTowers.push_back({static_cast<uint16>(1u << 8), false});
        }
        const TOptional<FBwSignaturePlan> Plan = Candidate(Context, Case.Fusion);
        ASSERT_TRUE(Plan.has_value()) << Case.Fusion << " with " << Case.Beacons;
        EXPECT_EQ(Plan->BeaconsNeeded, Case.Needed) << Case.Fusion << " with " << Case.Beacons;
        EXPECT_EQ(Plan->BuildCost, Case.Cost) << Case.Fusion << " with " << Case.Beacons;
    }
    // Without a Beacon kind a plan that still needs one is no plan; with two standing it needs none.
    FBwAIPlanContext NoBeaconKind = SmallBoard();
    NoBeaconKind.Kinds.pop_back();
    EXPECT_TRUE(BwAIBuildPlanCandidates(Merger(), NoBeaconKind).empty());
    NoBeaconKind.Beacons = 2;
    EXPECT_TRUE(Candidate(NoBeaconKind, Meteor).has_value());
}

TEST(BwAISignaturePlansTest, AStartWavesOffCountsForLessWhenTheStartIsFitted)
{
    using namespace BwAISignaturePlansTestPrivate;
    // No fighters and no gold; the Meteor's fighters cost 100 and 150, and a wave pays 100.
    FBwAIPlanContext Context;
    Context.Kinds = {Offer(0, 0, 100, true), Offer(1, 1, 150, true), Offer(3, 4, 140), Offer(4, 8, 160)};
    Context.Gold = 0;
    Context.EarnedLastWave = 100;
    Context.Wave = 2;
    Context.MapKey = "Valley";
    const TOptional<FBwSignaturePlan> Fitted = Candidate(Context, Meteor);
    Context.bFitStart = false;
    const TOptional<FBwSignaturePlan> Unfitted = Candidate(Context, Meteor);
    ASSERT_TRUE(Fitted.has_value());
    ASSERT_TRUE(Unfitted.has_value());
    EXPECT_EQ(Fitted->FirstFightersCost, 250);
    EXPECT_EQ(Fitted->WavesToAfford, 3);
    EXPECT_FLOAT_EQ(Fitted->Score / Unfitted->Score, 0.25f);
    // Before its first wave's pay the purse counts its even share: four purses earn 25 a wave.
    Context.EarnedLastWave = 0;
    Context.Purses = 4;
    EXPECT_EQ(Candidate(Context, Meteor)->WavesToAfford, 10);
}

TEST(BwAISignaturePlansTest, OthersPlansHalveADroppedOneCountsThreeTenthsAndAMadeOneIsNoPlan)
{
    using namespace BwAISignaturePlansTestPrivate;
    const float Alone = Candidate(SmallBoard(), Meteor)->Score;
    FBwAIPlanContext Others = SmallBoard();
    Others.OthersSignatures = {Meteor};
    EXPECT_FLOAT_EQ(Candidate(Others, Meteor)->Score / Alone, 0.5f);
    FBwAIPlanContext Dropped = SmallBoard();
    Dropped.DroppedSignatures = {Meteor};
    EXPECT_FLOAT_EQ(Candidate(Dropped, Meteor)->Score / Alone, 0.3f);
    FBwAIPlanContext Made = SmallBoard();
    Made.OwnSignatures = {Meteor};
    EXPECT_FALSE(Candidate(Made, Meteor).has_value());
    // Each role its towers hold multiplies the score by 1.3.
    FBwAIPlanContext Held = SmallBoard();
    Held.OwnTowers = {{static_cast<uint16>(1u << 0), false}};
    const TOptional<FBwSignaturePlan> OneHeld = Candidate(Held, Meteor);
    ASSERT_TRUE(OneHeld.has_value());
    EXPECT_EQ(OneHeld->ToBuild.size(), 2u);
    EXPECT_EQ(OneHeld->BuildCost, 290 + 320);
}

TEST(BwAISignaturePlansTest, PlansLeavingTwoFightersAndADamageDealerPushOutTheRestWhateverTheirScore)
{
    using namespace BwAISignaturePlansTestPrivate;
    // On the pit the Merger's first favourite is Shatterpoint (a Marksman, a Mortar and a Frost).
    FBwAIPlanContext Context = SmallBoard();
    Context.MapKey = "ChaosPit";
    EXPECT_EQ(Ids(BwAIBuildPlanCandidates(Merger(), Context)), (TArray<int32>{Shatterpoint, Meteor, Sunforge}));
    // Marksman and Blaze fight: only Meteor leaves two fighters.
    Context.Kinds[0].bFighter = true;
    Context.Kinds[3].bFighter = true;
    EXPECT_EQ(Ids(BwAIBuildPlanCandidates(Merger(), Context)), TArray<int32>{Meteor});
    // Mortar and Frost fight instead: every plan has two, and only those with a Marksman or a Blaze keep a damage
    // dealer.
    Context.Kinds[0].bFighter = false;
    Context.Kinds[3].bFighter = false;
    Context.Kinds[1].bFighter = true;
    Context.Kinds[2].bFighter = true;
    Context.OwnTowers = {{static_cast<uint16>(1u << 6), true}};
    const TArray<FBwSignaturePlan> Plans = BwAIBuildPlanCandidates(Merger(), Context);
    EXPECT_EQ(Ids(Plans), (TArray<int32>{Shatterpoint, Meteor, Sunforge}))
        << "a Railgun of its own standing holds none of their roles and deals damage for all three";
    EXPECT_EQ(Find(Plans, Shatterpoint)->Fighters, 3);
    EXPECT_EQ(Find(Plans, Shatterpoint)->DamageFighters, 1);
}

TEST(BwAISignaturePlansTest, NoKindsNoPlanAndPyreblightNeverOne)
{
    using namespace BwAISignaturePlansTestPrivate;
    FBwAIPlanContext Empty = SmallBoard();
    Empty.Kinds.clear();
    EXPECT_TRUE(BwAIBuildPlanCandidates(Merger(), Empty).empty());
    EXPECT_FALSE(BwAIPickPlan(Merger(), Empty).has_value());
    FBwAIPlanContext Everything = SmallBoard();
    for (uint8 Role = 0; Role < 13; ++Role)
    {
        Everything.Kinds.push_back(Offer(10 + Role, Role, 120));
    }
    const TArray<FBwSignaturePlan> Plans = BwAIBuildPlanCandidates(Merger(), Everything);
    EXPECT_EQ(Find(Plans, Pyreblight), nullptr);
    EXPECT_EQ(BwSignatureRolesOf(Pyreblight).size(), 3u) << "its three first traits are roles; its fourth rules it out";
    EXPECT_TRUE(
        std::none_of(Plans.begin(), Plans.end(), [](const FBwSignaturePlan& Plan) { return Plan.Roles.Contains(9); }))
        << "no plan merges a Bank away";
}

TEST(BwAISignaturePlansTest, APickIsTheSameForTheSameSeedSeatAndContext)
{
    using namespace BwAISignaturePlansTestPrivate;
    const TOptional<FBwSignaturePlan> First = BwAIPickPlan(Merger(), SmallBoard());
    const TOptional<FBwSignaturePlan> Again = BwAIPickPlan(Merger(), SmallBoard());
    ASSERT_TRUE(First.has_value());
    ASSERT_TRUE(Again.has_value());
    EXPECT_EQ(First->Fusion, Again->Fusion);
    EXPECT_EQ(First->Reason, Again->Reason);
    // Only candidates within 0.45 of the best are looked at: with one far ahead, no seed picks another.
    FBwAIPlanContext Lopsided = SmallBoard();
    Lopsided.OwnTowers = {{static_cast<uint16>((1u << 0) | (1u << 1)), false}, {static_cast<uint16>(1u << 4), false}};
    Lopsided.DroppedSignatures = {Shatterpoint, Sunforge};
    for (int32 Seed = 0; Seed < 12; ++Seed)
    {
        Lopsided.MatchSeed = Seed;
        EXPECT_EQ(BwAIPickPlan(Merger(), Lopsided)->Fusion, Meteor) << Seed;
    }
}

TEST(BwAISignaturePlansTest, TheReasonNamesTheRolesTheGoldAndTheBeacons)
{
    FBwSignaturePlan Plan;
    Plan.Fusion = 8;
    for (const uint8 Role : {0, 1, 2})
    {
        Plan.Roles.push_back(Role);
    }
    Plan.BuildCost = 600;
    Plan.BeaconsNeeded = 1;
    EXPECT_EQ(BwSignaturePlanReason(Plan, 300, false),
              "Shatterpoint: a Marksman, a Mortar and a Frost, 600 gold to build (300 of it for the Beacon its "
              "merging needs)");
    Plan.BeaconsNeeded = 2;
    EXPECT_EQ(BwSignaturePlanReason(Plan, 160, true),
              "Shatterpoint: a Marksman, a Mortar and a Frost, 600 gold to build (320 of it for the Beacons its "
              "merging needs), one of its favorites on this map");
    Plan.BuildCost = 0;
    Plan.BeaconsNeeded = 0;
    EXPECT_EQ(BwSignaturePlanReason(Plan, 160, false),
              "Shatterpoint: a Marksman, a Mortar and a Frost, all of it standing, so it only needs merging");
}
