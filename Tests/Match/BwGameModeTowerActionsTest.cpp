/*
 * Checks what players may do with standing towers: sell, upgrade, set targeting and move, singly
 * or in batches. The actions answer with a text that is empty on success and otherwise names the
 * refusal, so the tests compare that text and then look at the purse and the tower. Ownership runs
 * through all of it: Ann and Bo each have a purse, and a tower answers to its builder. Where
 * several refusals could apply, the expected text also fixes which one comes first.
 */
#include "BwEconomyTestWorld.h"
#include "BwSimTestBoard.h"
#include "LogCapture.h"
#include "Players/BwPlayerController.h"
#include "WorldActors/BwTowerRegistry.h"

namespace BwGameModeTowerActionsTest
{
using BwEconomyTest::EconomyWorld;

// Two players with purses of their own on flat ground beside a straight path; Frost branches at level 3 into
// Glacier or Blizzard and lists levels 2 to 6 at 10 gold a level.
class TowerActionsTest : public EconomyWorld
{
protected:
    void SetUp() override
    {
        EconomyWorld::SetUp();
        AddGround();
        AddPath(-5000.0, 5000.0);
        Frost = BwEconomyTest::MakeBranchingKind("Frost", 150);
        Rules->bJoinerSplitsGold = false;
        // The gold rules are set before anyone logs in, and the purses after both are in, so each
        // starts at 10000 whatever joining did to them.
        SetGoldMode(EBwGoldMode::Split);
        AnnController = Cast<ABwPlayerController>(LogIn("Ann", false));
        BoController = Cast<ABwPlayerController>(LogIn("Bo"));
        Ann = BwGetPlayerState(AnnController);
        Bo = BwGetPlayerState(BoController);
        Ann->SetGold(10000);
        Bo->SetGold(10000);
    }

    // Y 1000 keeps the tower clear of the path. Tests with two towers give the second an X of 400
    // so that they don't stand on the same spot.
    ABwTowerBase* Place(ABwPlayerState* Owner, const FBwTowerSpec& Spec, const double X = 0.0)
    {
        ABwTowerBase* const Tower = SpawnTower(Spec, Owner, FVector(X, 1000.0, 0.0));
        return Tower;
    }

    UBwTowerDefinition* Frost = nullptr;
    // The controllers are what the actions take as the one asking; the player states below hold
    // the gold and are named as the towers' owners.
    ABwPlayerController* AnnController = nullptr;
    ABwPlayerController* BoController = nullptr;
    ABwPlayerState* Ann = nullptr;
    ABwPlayerState* Bo = nullptr;
};
} // namespace BwGameModeTowerActionsTest

using BwGameModeTowerActionsTest::TowerActionsTest;

TEST_F(TowerActionsTest, ATowerThatHasNotActedSellsForAllItCostAndTheRefundGoesToItsBuilder)
{
    ABwTowerBase* const Tower = Place(Ann, BwEconomyTest::MakeKind("Marksman", 100)->Spec);
    // Read after the tower is placed, so the differences below come from the sales alone.
    const int64 Before = Ann->Gold;
    const FLogCapture Log;
    EXPECT_EQ(GameMode->TrySellTower(BoController, Tower), "Marksman was built by Ann: only they can sell it.");
    EXPECT_EQ(GameMode->TrySellTower(AnnController, Tower), "");
    EXPECT_EQ(Ann->Gold, Before + 100);
    EXPECT_TRUE(Tower->IsActorBeingDestroyed());
    EXPECT_EQ(
        Log.Count(ELogVerbosity::Log, "Ann sold Marksman (tier 1) for 100 gold (all of it: it hadn't acted yet)."), 1);

    // Once it has acted, the rules' share of it; sold by nobody in particular, still to its builder.
    ABwTowerBase* const Acted = Place(Ann, BwEconomyTest::MakeKind("Marksman", 100)->Spec, 400.0);
    Acted->MarkActed();
    EXPECT_EQ(GameMode->TrySellTower(nullptr, Acted), "");
    // The first sale gave 100 and this one 70, so a tower that has acted returns 70 of its 100
    // gold. With no seller given, the ownership check doesn't stop the sale.
    EXPECT_EQ(Ann->Gold, Before + 170);
}

TEST_F(TowerActionsTest, ABatchSellSellsEachTowerOnceAndOnlyTheSellersOwn)
{
    ABwTowerBase* const Mine = Place(Ann, BwEconomyTest::MakeKind("Marksman", 100)->Spec);
    ABwTowerBase* const Theirs = Place(Bo, BwEconomyTest::MakeKind("Marksman", 100)->Spec, 400.0);
    EXPECT_EQ(GameMode->TrySellBatch(AnnController, {Theirs}), "None of those towers are yours to sell.");
    const int64 Before = Ann->Gold;
    // One tower that can be sold is enough for success: the repeated, foreign and null entries are
    // passed over without a message. The refund is 100 and not 200, as Mine counts once.
    EXPECT_EQ(GameMode->TrySellBatch(AnnController, {Mine, Mine, Theirs, nullptr}), "");
    EXPECT_EQ(Ann->Gold, Before + 100);
    EXPECT_FALSE(Theirs->IsActorBeingDestroyed());
}

TEST_F(TowerActionsTest, UpgradesAreRefusedInTheirOrderAndPaidFromTheOwnersPurse)
{
    ABwTowerBase* const Tower = Place(Ann, Frost->Spec);
    EXPECT_EQ(GameMode->TryUpgradeTower(BoController, Tower, -1), "Frost was built by Ann: only they can upgrade it.");
    EXPECT_EQ(GameMode->TryUpgradeTower(AnnController, nullptr, -1), "There's no tower there.");
    // Frost goes from level 1 to 2 without a choice. The next level is where it branches, so -1,
    // meaning no way picked, is refused from here on.
    ASSERT_EQ(GameMode->TryUpgradeTower(AnnController, Tower, -1), "");
    EXPECT_EQ(Tower->Tier, 2);
    EXPECT_EQ(GameMode->TryUpgradeTower(AnnController, Tower, -1), "Choose which way Frost goes first.");
    Ann->SetGold(5);
    // Level 3 costs 3 x 10 = 30. The way is valid this time, so the purse is what refuses.
    EXPECT_EQ(GameMode->TryUpgradeTower(AnnController, Tower, 0), "Not enough gold: the upgrade costs 30.");
    GameMode->bWatch = true;
    // The purse still holds 5, yet the answer is about watching: that check comes before the
    // price.
    EXPECT_EQ(GameMode->TryUpgradeTower(AnnController, Tower, 0),
              "You're watching the AI play: they build, you watch.");
}

TEST_F(TowerActionsTest, SeveralLevelsAtOnceAreCappedAndStopQuietlyWhenTheGoldRunsOut)
{
    ABwTowerBase* const Tower = Place(Ann, Frost->Spec);
    // A count of 0 still tries once.
    EXPECT_EQ(GameMode->TryUpgradeTowerTimes(AnnController, Tower, -1, 0), "");
    EXPECT_EQ(Tower->Tier, 2);
    EXPECT_EQ(GameMode->TryUpgradeTowerTimes(AnnController, Tower, -1, 2), "Choose which way Frost goes first.");
    // Exactly levels 3 and 4. Of the 40 levels asked for, two are bought and the third finds an
    // empty purse; since something was bought, the call still reports success.
    Ann->SetGold(30 + 40);
    EXPECT_EQ(GameMode->TryUpgradeTowerTimes(AnnController, Tower, 1, 40), "");
    EXPECT_EQ(Tower->Tier, 4);
    EXPECT_EQ(Ann->Gold, 0);
}

TEST_F(TowerActionsTest, AsFarAsThePurseGoesBuysTheWayAndThenGoesOn)
{
    ABwTowerBase* const Tower = Place(Ann, Frost->Spec);
    ASSERT_EQ(GameMode->TryUpgradeTower(AnnController, Tower, -1), "");
    // Levels 3, 4 and 5 cost 120 together, and the 5 left over can't pay the 60 for level 6. The
    // way passed in is used at level 3, and the buying then goes on past it.
    Ann->SetGold(30 + 40 + 50 + 5);
    int32 Levels = 0;
    const FLogCapture Log;
    EXPECT_EQ(GameMode->TryUpgradeTowerBy(AnnController, Tower, 0, &Levels), "");
    EXPECT_EQ(Levels, 3);
    EXPECT_EQ(Tower->Tier, 5);
    EXPECT_EQ(
        Log.Count(ELogVerbosity::Log, "Ann upgraded Frost from level 2 to 5, 3 levels for 120 gold (5 gold left)."), 1);
    // Here not even one level can be paid, so the shortage is reported instead of ending quietly.
    // The way is already chosen, which is why -1 is no obstacle now.
    EXPECT_EQ(GameMode->TryUpgradeTowerBy(AnnController, Tower, -1, &Levels), "Not enough gold: the upgrade costs 60.");
}

// The flag after the list tells the two kinds of batch apart: false buys plain upgrades, true
// picks a way for towers that stand at their branch.
TEST_F(TowerActionsTest, ABatchPlansEachTowerOnceAndReportsTheFirstRefusalWhenNoneIsLeft)
{
    ABwTowerBase* const Mine = Place(Ann, Frost->Spec);
    ABwTowerBase* const Theirs = Place(Bo, Frost->Spec, 400.0);
    EXPECT_EQ(GameMode->TryUpgradeBatch(AnnController, {Theirs}, false, -1),
              "Frost was built by Bo: only they can upgrade it.");
    const int64 Before = Ann->Gold;
    EXPECT_EQ(GameMode->TryUpgradeBatch(AnnController, {Mine, Mine, Theirs}, false, -1), "");
    EXPECT_EQ(Mine->Tier, 2);
    // Level 2 costs 20 and is paid once, although Mine is listed twice. Bo's tower doesn't spoil
    // the batch as long as another can be upgraded.
    EXPECT_EQ(Ann->Gold, Before - 20);
    EXPECT_EQ(GameMode->TryUpgradeBatch(AnnController, {Mine}, true, -1),
              "These towers choose their way: pick one for them.");
    EXPECT_EQ(GameMode->TryUpgradeBatch(AnnController, {Mine}, true, 1), "");
    EXPECT_EQ(Mine->Branch, 1);
    // The same call as before now finds no tower to act on, because the way has been chosen.
    EXPECT_EQ(GameMode->TryUpgradeBatch(AnnController, {Mine}, true, 1), "None of these towers are choosing a way.");
}

TEST_F(TowerActionsTest, TargetingIsOnlyForTowersThatPickTargetsAndWorksAfterTheMatch)
{
    ABwTowerBase* const Shooter = Place(Ann, BwEconomyTest::MakeKind("Marksman", 100)->Spec);
    const FBwTowerSpec PulseSpec = BwMakeTestTowerSpec(EBwDelivery::Pulse, {EBwTrait::Slow}, "Chill");
    ABwTowerBase* const Pulse = Place(Ann, PulseSpec, 400.0);
    EXPECT_EQ(GameMode->TrySetTargeting(AnnController, Pulse, EBwTargetingMode::Last), "Chill doesn't pick targets.");
    EXPECT_EQ(GameMode->TrySetTargeting(BoController, Shooter, EBwTargetingMode::Last),
              "Marksman was built by Ann: only they can change the targeting of it.");
    // The match is won from here on: targeting can still be changed, while the sale at the end is
    // refused.
    State->SetPhaseAndWave(EBwMatchPhase::Won, 10);
    const FLogCapture Log;
    EXPECT_EQ(GameMode->TrySetTargeting(AnnController, Shooter, EBwTargetingMode::BossFirst), "");
    EXPECT_EQ(Shooter->TargetingMode, EBwTargetingMode::BossFirst);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Ann set Marksman to target BossFirst."), 1);
    EXPECT_EQ(GameMode->TrySellTower(AnnController, Shooter), "The match is over.");
}

TEST_F(TowerActionsTest, AMoveIsPaidAndEndsWhereThePlacementPutsIt)
{
    ABwTowerBase* const Tower = Place(Ann, BwEconomyTest::MakeKind("Marksman", 100)->Spec);
    const int64 Before = Ann->Gold;
    EXPECT_EQ(GameMode->TryMoveTower(BoController, Tower, FVector(0.0, 2000.0, 0.0)),
              "Marksman was built by Ann: only they can move it.");
    // The origin lies on the path. Only the start of the text is compared, as the reason after it
    // comes from the placement check.
    EXPECT_TRUE(
        GameMode->TryMoveTower(AnnController, Tower, FVector(0.0, 0.0, 0.0)).StartsWith("Can't move it there: "));
    ASSERT_EQ(GameMode->TryMoveTower(AnnController, Tower, FVector(0.0, 2000.0, 0.0)), "");
    // The move costs 10 gold for this 100 gold tower, and the two refused attempts before it took
    // nothing.
    EXPECT_EQ(Ann->Gold, Before - 10);
    EXPECT_NEAR(Tower->GetActorLocation().Y, 2000.0, 1.0);
    Ann->SetGold(5);
    EXPECT_EQ(GameMode->TryMoveTower(AnnController, Tower, FVector(0.0, 3000.0, 0.0)),
              "Moving Marksman costs 10 gold.");
}
