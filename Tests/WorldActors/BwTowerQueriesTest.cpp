/*
 * Checks the questions other code asks of a tower: its cost, level and merge weight, who owns or
 * merged it, whether a better trainer is near, and what auras and feeding would add. The fixture
 * logs in two players and places towers along the X axis, and a test changes the tower, its owner
 * or the shared rules and asks again. Answers are worked out from the state at the time of the
 * call, so a change to the rules shows in the next one.
 */
#include "WorldActors/BwTowerQueries.h"

#include "../Match/BwEconomyTestWorld.h"
#include "BwSimTestBoard.h"
#include "GameFramework/PlayerState.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "WorldActors/BwTowerOwner.h"

namespace BwTowerQueriesTest
{
class TowerQueriesTest : public BwEconomyTest::EconomyWorld
{
protected:
    void SetUp() override
    {
        EconomyWorld::SetUp();
        Ann = LogInPlayer("Ann", false);
        Bo = LogInPlayer("Bo");
    }

    ABwTowerBase* Place(ABwPlayerState* Owner, const double X = 0.0)
    {
        // The 100 is the kind's cost, which the effective spec reports below.
        return SpawnTower(BwEconomyTest::MakeKind("Ember", 100)->Spec, Owner, FVector(X, 0.0, 0.0));
    }

    ABwPlayerState* Ann = nullptr;
    ABwPlayerState* Bo = nullptr;
};
} // namespace BwTowerQueriesTest

using BwTowerQueriesTest::TowerQueriesTest;

TEST_F(TowerQueriesTest, TheEffectiveSpecCarriesCostLevelAndTheOwnersMergeWeight)
{
    ABwTowerBase* const Tower = Place(Ann);
    // A copy taken at this moment; the training set later doesn't change it, so the spec is asked
    // for again at the end.
    FBwLevelledTower Levelled = Tower->GetEffectiveSpec();
    EXPECT_EQ(Levelled.Cost, 100);
    EXPECT_EQ(Levelled.Level, 1);
    EXPECT_EQ(Levelled.Weight, 0);
    EXPECT_FALSE(Levelled.bHasBranchStats);

    // The training's rank in the tower's primary trait, less one.
    FBwTraining Training;
    FBwKindWeight Weight;
    // The weight counts because its primary trait is the tower's own; rank 3 less one then gives
    // 2.
    Weight.Primary = EBwTrait::Crit;
    Weight.Rank = 3;
    Training.KindWeights.push_back(Weight);
    Tower->SetMasteryAndTraining(1, Training);
    EXPECT_EQ(Tower->GetEffectiveSpec().Weight, 2);
}

TEST_F(TowerQueriesTest, OrphansAndMergersAreToldApart)
{
    ABwTowerBase* const Tower = Place(Ann);
    EXPECT_FALSE(Tower->IsOrphaned());
    Tower->SetLeftBuilder("Ann", "ann-key");
    EXPECT_TRUE(Tower->IsOrphaned());
    // An empty name and key take the mark of a builder who left off again.
    Tower->SetLeftBuilder(FString(), FString());
    EXPECT_FALSE(Tower->IsOrphaned());

    Bo->PlayerKey = "bo-key";
    EXPECT_FALSE(Tower->IsMergedBy(Bo));
    // The key differs from Bo's in its capitals alone and still matches. The list of players is
    // empty, so the key decides by itself.
    Tower->SetMergedBy({"Bo-Key"}, {});
    EXPECT_TRUE(Tower->IsMergedBy(Bo));
    EXPECT_FALSE(Tower->IsMergedBy(nullptr));
}

TEST_F(TowerQueriesTest, AnOwnerOfTheEnginesPlainClassHoldsTheTowerButLendsItNoKeysOrLooks)
{
    ABwTowerBase* const Tower = Place(Ann);
    EXPECT_EQ(Tower->GetOwningPlayer(), Ann);
    // The cast gives the interface part of the same object, whose address can differ from the
    // player state's own, so the pointers are compared as one type.
    EXPECT_EQ(Tower->GetTowerOwner(), static_cast<IBwTowerOwner*>(Ann));

    APlayerState* const Plain = World->SpawnActor<APlayerState>();
    Plain->SetPlayerName("Cy");
    Tower->SetOwningPlayer(Plain);
    // This getter takes any player state of the engine, while GetOwningPlayer below answers only
    // for the game's own class.
    EXPECT_EQ(Tower->GetOwningPlayerState(), Plain);
    EXPECT_EQ(Tower->OwnerName, "Cy");
    EXPECT_EQ(Tower->GetOwningPlayer(), nullptr) << "not the game's player state";
    EXPECT_EQ(Tower->GetTowerOwner(), nullptr);
    EXPECT_TRUE(Tower->GetOwnerTowerLook().IsNone());
    EXPECT_FALSE(Tower->IsOrphaned());

    // Listed, it merged; by a key alone it can't have, holding none.
    Tower->SetMergedBy({"cy-key"}, TArray<APlayerState*>{});
    EXPECT_FALSE(Tower->IsMergedBy(Plain));
    // The same player is passed twice and must be stored once.
    Tower->SetMergedBy({}, TArray<APlayerState*>{Plain, Plain});
    EXPECT_TRUE(Tower->IsMergedBy(Plain));
    EXPECT_EQ(Tower->MergedByPlayers.size(), 1u);
}

TEST_F(TowerQueriesTest, ABetterTrainerCountsOnlyAmongOtherOwners)
{
    ABwTowerBase* const Mine = Place(Ann);
    // A null entry in the list has to be skipped.
    const TArray<ABwTowerBase*> Towers = {Mine, nullptr};
    // The name is written only when there is a gain, so this text must survive both calls.
    FString Name = "unchanged";
    EXPECT_EQ(BwGetBetterTrainerGain(Mine->Spec, Towers, Ann, Rules.Get(), Name), 0.0f);
    EXPECT_EQ(Name, "unchanged");
    // Bo's tower, trained the same, rates within 1 %.
    const TArray<ABwTowerBase*> Both = {Mine, Place(Bo, 500.0)};
    // Another owner's tower is now in the list, but one that rates no better gives no gain.
    EXPECT_EQ(BwGetBetterTrainerGain(Mine->Spec, Both, Ann, Rules.Get(), Name), 0.0f);
    EXPECT_EQ(Name, "unchanged");
}

TEST_F(TowerQueriesTest, TheRangeBonusIsWhatTheReachTowersAroundItGiveStacked)
{
    Rules->AuraStackFalloff = 0.5f;
    ABwTowerBase* const Tower = Place(Ann);
    EXPECT_FLOAT_EQ(Tower->GetAuraRangeBonus(), 0.0f);
    // The stronger counts whole, the next at the falloff: 0.25 + 0.5 x 0.2. One too far away gives nothing.
    SpawnTower(BwMakeTestReachSpec(0.2f, 500.0f), Bo, FVector(-300.0, 0.0, 0.0));
    // The weaker tower was placed first, so the sum shows that strength sets the order: stacked as
    // placed it would be 0.2 + 0.5 x 0.25 = 0.325.
    SpawnTower(BwMakeTestReachSpec(0.25f, 500.0f), Bo, FVector(300.0, 0.0, 0.0));
    // The strongest of the three, but 3000 away with a reach of 500; if it counted, the sum would
    // be far above 0.35.
    SpawnTower(BwMakeTestReachSpec(0.5f, 500.0f), Bo, FVector(3000.0, 0.0, 0.0));
    EXPECT_FLOAT_EQ(Tower->GetAuraRangeBonus(), 0.35f);
    // The bonus is a share on top of the tower's own range, hence 1 + 0.35.
    EXPECT_FLOAT_EQ(Tower->GetRangeWithAuras(Tower->SimRecord.GetStats(Rules.Get())),
                    1.35f * Tower->SimRecord.GetStats(Rules.Get()).Range);
}

TEST_F(TowerQueriesTest, AFeedAddsLessToAMegaTowerOfHigherRankAndByValueGrowsWithTheGold)
{
    ABwTowerBase* const Tower = Place(Ann);
    ASSERT_NE(Tower, nullptr);
    EXPECT_EQ(Tower->GetFeedGain(500, nullptr), 0.0f) << "nothing to work it out with";
    Rules->Merge.bMegaByValue = false;
    Rules->Merge.MegaPrimaryMultiplier = 1.5f;
    struct FCase
    {
        int32 MegaRank;
        float Gain;
    };
    // A multiplier of 1.5 adds 0.5 / (rank x 0.5 + 1).
    for (const FCase Case : {FCase{0, 0.5f}, FCase{2, 0.25f}, FCase{6, 0.125f}})
    {
        // Rank 2 divides by 2 x 0.5 + 1 = 2 and gives 0.25; rank 6 divides by 4 and gives 0.125.
        Tower->Spec.MegaRank = Case.MegaRank;
        EXPECT_FLOAT_EQ(Tower->GetFeedGain(500, Rules.Get()), Case.Gain) << Case.MegaRank;
    }
    Rules->Merge.MegaPrimaryMultiplier = 0.8f;
    // 0.8 less 1 is negative; the gain stops at zero, so a feed can't weaken the tower.
    EXPECT_FLOAT_EQ(Tower->GetFeedGain(500, Rules.Get()), 0.0f) << "a multiplier below 1 adds nothing";

    Rules->Merge.bMegaByValue = true;
    // The loop above left the rank at 6.
    Tower->Spec.MegaRank = 0;
    const float Small = Tower->GetFeedGain(100, Rules.Get());
    const float Large = Tower->GetFeedGain(1000, Rules.Get());
    // By value the gold decides, so no gold gives no gain. The other two amounts are compared with
    // each other, not with exact figures.
    EXPECT_FLOAT_EQ(Tower->GetFeedGain(0, Rules.Get()), 0.0f);
    EXPECT_GT(Small, 0.0f);
    EXPECT_GT(Large, Small);
}
