/*
 * Drives the host's player controller through its tower server calls and its merge setup, then
 * checks which towers are being destroyed and which controller fields were cleared. The tests
 * place towers with Fighter, then either call the Server functions directly or fill
 * MergeSourceTower and MergePartners and confirm the merge. The Server calls do their work before
 * they return, so the checks follow at once without ticking the world.
 */
#include "../Match/BwEconomyTestWorld.h"
#include "BwSimTestBoard.h"
#include "Players/BwPlayerController.h"
#include "WorldActors/BwTowerRegistry.h"

namespace BwPlayerControllerTowerCallsTest
{
// The host's own player, whose server calls run at once, beside a Beacon beam along the x axis.
class TowerCallsTest : public BwEconomyTest::EconomyWorld
{
protected:
    void SetUp() override
    {
        // The base goes first: the login, State and SpawnTower calls below work on the world it
        // sets up.
        EconomyWorld::SetUp();
        Host = Cast<ABwPlayerController>(LogIn("Ann", false));
        Ann = BwGetPlayerState(Host);
        State->SetGold(10000);
        const FBwTowerSpec Beacon = BwMakeTestTowerSpec(EBwDelivery::None, {EBwTrait::Aura}, "Beacon");
        // The two beacons have no owner and stand 1,000 apart. A merge leader at (300, 0) is on
        // the line between them, while the partners at Y 900 and beyond are well off it.
        SpawnTower(Beacon, nullptr, FVector(0.0, 0.0, 0.0));
        SpawnTower(Beacon, nullptr, FVector(1000.0, 0.0, 0.0));
    }

    // Every fighter belongs to Ann and has the same name and delivery; only the trait and the spot
    // differ.
    ABwTowerBase* Fighter(const double X, const double Y, const EBwTrait Trait = EBwTrait::Crit)
    {
        return SpawnTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {Trait}, "Spark"), Ann, FVector(X, Y, 0.0));
    }

    ABwPlayerController* Host = nullptr;
    ABwPlayerState* Ann = nullptr;
};
} // namespace BwPlayerControllerTowerCallsTest

using BwPlayerControllerTowerCallsTest::TowerCallsTest;

TEST_F(TowerCallsTest, AMergeSentInSlicesIsCarriedOutOnceTheLastSliceIsIn)
{
    ABwTowerBase* const Leader = Fighter(300.0, 0.0);
    ABwTowerBase* const A = Fighter(300.0, 900.0, EBwTrait::Slow);
    ABwTowerBase* const B = Fighter(600.0, 900.0, EBwTrait::Splash);
    // The numbers are the slice's index, counted from 0, and the number of slices. With 0 of 2 in,
    // nothing may be merged yet.
    Host->ServerMergeBatch(Leader, {A}, 0, 2);
    EXPECT_FALSE(Leader->IsActorBeingDestroyed());
    // A slice that doesn't follow on is refused and the batch starts over.
    Host->ServerMergeBatch(Leader, {B}, 5, 2);
    EXPECT_FALSE(Leader->IsActorBeingDestroyed());
    // A has to be sent again because the refusal dropped it. Index 1 is the last of 2, so the
    // merge runs inside the second call.
    Host->ServerMergeBatch(Leader, {A}, 0, 2);
    Host->ServerMergeBatch(Leader, {B}, 1, 2);
    EXPECT_TRUE(Leader->IsActorBeingDestroyed());
    EXPECT_TRUE(A->IsActorBeingDestroyed());
    EXPECT_TRUE(B->IsActorBeingDestroyed());
}

TEST_F(TowerCallsTest, OversizedBatchesAreDroppedAndTheOthersReachTheirHandlers)
{
    ABwTowerBase* const Tower = Fighter(300.0, 2000.0);
    // All 501 entries name one tower, and the batch is still dropped whole: the limit counts
    // entries, not different towers.
    Host->ServerSellBatch(TArray<ABwTowerBase*>(501, Tower));
    EXPECT_FALSE(Tower->IsActorBeingDestroyed());
    Host->ServerSetTargeting(Tower, EBwTargetingMode::Strongest);
    EXPECT_EQ(Tower->TargetingMode, EBwTargetingMode::Strongest);
    // A tower listed twice doesn't spoil a batch of allowed size; it is still sold.
    Host->ServerSellBatch({Tower, Tower});
    EXPECT_TRUE(Tower->IsActorBeingDestroyed());
}

TEST_F(TowerCallsTest, AMergeOfMoreThanOneSliceIsSentWholeAndLeavesNothingPicked)
{
    // 1,200 partners make three slices; the host carries the merge out only once all three are in.
    ABwTowerBase* const Leader = Fighter(300.0, 0.0);
    TArray<ABwTowerBase*> Partners;
    for (int32 Index = 0; Index < 1200; ++Index)
    {
        // Rows of 40 towers, 100 apart: index 1199 is column 39 of row 29, at (3900, 4900).
        Partners.push_back(Fighter(100.0 * (Index % 40), 2000.0 + 100.0 * (Index / 40)));
    }
    Host->MergeSourceTower = Leader;
    for (ABwTowerBase* const Partner : Partners)
    {
        Host->MergePartners.emplace_back(Partner);
    }
    Host->SelectedTower = Leader;
    Host->MultiSelection.emplace_back(Leader);
    // A partner from the middle of the list, so the card is cleared only if the whole list is
    // looked through.
    Host->CardTower = Partners[700];

    Host->ConfirmMerge();

    EXPECT_TRUE(Leader->IsActorBeingDestroyed());
    EXPECT_TRUE(Partners.front()->IsActorBeingDestroyed());
    EXPECT_TRUE(Partners.back()->IsActorBeingDestroyed());
    // The slices gathered on the receiving side are gone too, so the next merge starts from an
    // empty batch.
    EXPECT_TRUE(Host->PendingMergeBatch.Feeders.empty());
    EXPECT_FALSE(Host->MergeSourceTower.IsValid());
    EXPECT_TRUE(Host->MergePartners.empty());
    EXPECT_FALSE(Host->SelectedTower.IsValid());
    EXPECT_TRUE(Host->MultiSelection.empty());
    EXPECT_FALSE(Host->CardTower.IsValid()) << "the card showed a partner of the merge";
}

// The Merge key sends a setup of listed partners (a selection or a box) and leaves a hand-picked one, a setup
// without partners and a setup whose source is gone as they are.
TEST_F(TowerCallsTest, TheSelectionMergeSendsOnlyAListOfPartnersWithItsSource)
{
    const struct
    {
        const char* What;
        bool bList;
        bool bPartner;
        bool bSourceGone;
        bool bSent;
    } Cases[] = {
        {"a listed partner", true, true, false, true},
        {"a partner picked by hand", false, true, false, false},
        {"a list without partners", true, false, false, false},
        {"a list whose source was sold", true, true, true, false},
    };
    for (const auto& Case : Cases)
    {
        // Towers of an unsent case stay standing on these same spots, so each round checks only
        // the partner it placed itself.
        ABwTowerBase* const Leader = Fighter(300.0, 0.0);
        ABwTowerBase* const Partner = Fighter(300.0, 900.0, EBwTrait::Slow);
        Host->CancelMergeSetup();
        Host->MergeSourceTower = Leader;
        Host->bMergeList = Case.bList;
        if (Case.bPartner)
        {
            Host->MergePartners.emplace_back(Partner);
        }
        if (Case.bSourceGone)
        {
            // Only the reference is emptied. Leader still stands, but the setup no longer has a
            // source.
            Host->MergeSourceTower.Reset();
        }
        Host->ConfirmSelectionMerge();
        EXPECT_EQ(Partner->IsActorBeingDestroyed(), Case.bSent) << Case.What;
        // The list is empty after a sent merge, and also where no partner was ever added, as in
        // the third case.
        EXPECT_EQ(Host->MergePartners.empty(), Case.bSent || !Case.bPartner) << "an unsent setup stays: " << Case.What;
        Host->CancelMergeSetup();
    }
}

TEST_F(TowerCallsTest, AMergeLeavesTheCardOfATowerOutsideIt)
{
    ABwTowerBase* const Leader = Fighter(300.0, 0.0);
    ABwTowerBase* const Partner = Fighter(300.0, 900.0, EBwTrait::Slow);
    ABwTowerBase* const Other = Fighter(600.0, 900.0, EBwTrait::Splash);
    Host->MergeSourceTower = Leader;
    Host->MergePartners.emplace_back(Partner);
    // Other takes no part in the merge, so unlike the card of a partner, this one must survive
    // ConfirmMerge.
    Host->CardTower = Other;
    Host->ConfirmMerge();
    EXPECT_TRUE(Partner->IsActorBeingDestroyed());
    EXPECT_EQ(Host->CardTower.Get(), Other);
}
