/*
 * Sends tower cosmetics from a host to a joiner in a second world and checks what leaves the host
 * and what arrives. A test calls one of a tower's Send functions on the host, then compares counts
 * taken before and after: the budget's own counters, or the shots held by each world's shot
 * visuals. The budget refills as frames pass, so a test that needs a refusal empties it right
 * before the send, with no tick in between. Ticks between sends refill it and give earlier shots
 * time to end.
 */
#include "BwSimTestBoard.h"
#include "Engine/World.h"
#include "NetTestPair.h"
#include "Sim/Effects/BwThrowPath.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/Effects/BwCosmeticBudget.h"
#include "WorldActors/Effects/BwEffectsSubsystem.h"
#include "WorldActors/Effects/BwShotVisuals.h"

#include <gtest/gtest.h>

// The host's tower cosmetics on their way to a joiner over loopback: which the quiet period of towers that don't
// shoot holds back, and which the cosmetic budget keeps on the host.
namespace BwTowerCosmeticSendersTestPrivate
{
class BwTowerCosmeticSendersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FString Error;
        // A plain map: the tower actor needs no game mode of its own to travel.
        ASSERT_TRUE(Pair.HostAndJoin(Error, FString(), "L_Test?listen")) << *Error;
        // The budget of the host's world, where the sends are made; the joiner's world isn't asked
        // for one.
        Budget = Pair.HostWorld()->GetSubsystem<UBwCosmeticBudget>();
        ASSERT_NE(Budget, nullptr);
    }
    // Spawns deferred, because the tower must have its spec from Setup before FinishSpawning runs.
    // It then ticks both worlds until the joiner has its own copy of the tower, so that a cosmetic
    // sent later has an actor to arrive on. The wait is an EXPECT because gtest's ASSERT macros
    // can't be used in a function that returns a value.
    ABwTowerBase* Spawn(const EBwTrait Trait, const EBwDelivery Delivery)
    {
        const FBwTowerSpec Spec = BwMakeTestTowerSpec(Delivery, {Trait});
        const FTransform Where(FVector::ZeroVector);
        ABwTowerBase* const Tower =
            Pair.HostWorld()->SpawnActorDeferred<ABwTowerBase>(ABwTowerBase::StaticClass(), Where);
        Tower->Setup(Spec, nullptr, 0);
        Tower->FinishSpawning(Where);
        EXPECT_TRUE(Pair.TickUntil([&] { return Pair.FindOnJoiner<ABwTowerBase>(Tower) != nullptr; }));
        return Tower;
    }
    // How many cosmetics asked the budget.
    int64 Asked() const { return Budget->AllowedCount + Budget->ThinnedCount + Budget->OverBudgetCount; }
    // Nothing left in the budget until the next frame's refill.
    void Exhaust() const
    {
        Budget->Tokens = 0.0;
        // Without the fresh time stamp, the time since the last refill would count at the next
        // request and could hand tokens back within this same frame.
        Budget->LastTime = Pair.HostWorld()->GetRealTimeSeconds();
    }
    // A throw towards +Y, 600 out and 150 across.
    static FBwThrowPath Flight()
    {
        FBwThrowPath Path;
        Path.Direction = FVector(0.0, 1.0, 0.0);
        // A unit vector square to the direction, so length and width are measured along separate
        // axes.
        Path.Side = FVector(-1.0, 0.0, 0.0);
        Path.Length = 600.0f;
        Path.Width = 150.0f;
        return Path;
    }
    static ABwShotVisuals& Shots(UWorld* const World) { return *UBwEffectsSubsystem::Get(World)->GetShotVisuals(); }
    // Adds up the three kinds of shot, so one number rises whether a send shows as a projectile, a
    // segment or a boomerang.
    static size_t Seen(const ABwShotVisuals& Shots)
    {
        return Shots.Projectiles.size() + Shots.Segments.size() + Shots.Boomerangs.size();
    }

    FNetTestPair Pair;
    UBwCosmeticBudget* Budget = nullptr;
};
} // namespace BwTowerCosmeticSendersTestPrivate

using BwTowerCosmeticSendersTestPrivate::BwTowerCosmeticSendersTest;

TEST_F(BwTowerCosmeticSendersTest, ATowerThatDoesntShootShowsOneShotEveryThreeSecondsOthersEveryShot)
{
    // A trait with no delivery makes this the tower that doesn't shoot; the shooter below is the
    // contrast, with a projectile delivery.
    ABwTowerBase* const Aura = Spawn(EBwTrait::Slow, EBwDelivery::None);
    ABwTowerBase* const Shooter = Spawn(EBwTrait::Crit, EBwDelivery::Projectile);
    const FVector Enemy(500.0, 0.0, 0.0);
    struct FStep
    {
        const char* What;
        ABwTowerBase* Tower;
        TArray<FVector> Hits;
        // How far the tower's last cosmetic time is moved into the past before the send, in place
        // of waiting. The rows run in order on the same two towers and a shift isn't undone, so
        // each row starts from the time the rows above left behind.
        double SecondsBack;
        // How many requests the send must add to the budget's counters: one for a report that
        // passes with hits, none for one that is dropped or has no hits.
        int64 MoreAsked;
    };
    const FStep Steps[] = {
        {"the first report after the tower is made passes", Aura, {Enemy}, 0.0, 1},
        {"a report every step within 3 s is dropped", Aura, {Enemy}, 0.0, 0},
        {"... however many", Aura, {Enemy, Enemy}, 2.5, 0},
        {"3 s after the last one shown, the next passes", Aura, {Enemy}, 3.0, 1},
        {"a report without hits takes the quiet period and raises nothing", Aura, {}, 3.0, 0},
        {"... so the next within 3 s is dropped", Aura, {Enemy}, 0.0, 0},
        {"a tower with a delivery is never held back", Shooter, {Enemy}, 0.0, 1},
        {"... not on its next shot either", Shooter, {Enemy}, 0.0, 1},
        {"... and a shot without hits raises nothing", Shooter, {}, 0.0, 0},
    };
    for (const FStep& Step : Steps)
    {
        // The loop never ticks the worlds, so this shift is what makes time pass for the tower.
        Step.Tower->LastFireCosmeticTime -= Step.SecondsBack;
        // Requests count whether they were allowed, thinned or over budget, so the result shows
        // that the tower asked and doesn't depend on the answer it got.
        const int64 Before = Asked();
        Step.Tower->SendFireCosmetics(Step.Hits, 0);
        EXPECT_EQ(Asked() - Before, Step.MoreAsked) << Step.What;
    }
}

TEST_F(BwTowerCosmeticSendersTest, WhatTheBudgetRefusesPlaysOnTheHostAndReachesNoJoiner)
{
    ABwTowerBase* const Chain = Spawn(EBwTrait::Chain, EBwDelivery::Projectile);
    ABwTowerBase* const Thrower = Spawn(EBwTrait::Crit, EBwDelivery::Projectile);
    // Two hits 300 apart, so the chain has a second target to go on to.
    const TArray<FVector> Hits = {FVector(500.0, 0.0, 0.0), FVector(800.0, 0.0, 0.0)};
    ABwShotVisuals& OnHost = Shots(Pair.HostWorld());
    ABwShotVisuals& OnJoiner = Shots(Pair.JoinerWorld());
    using FSend = void (*)(ABwTowerBase&, const TArray<FVector>&);
    struct FCase
    {
        const char* What;
        ABwTowerBase* Tower;
        // A plain function pointer: the lambdas below convert to it because they capture nothing,
        // which is why the tower and the hits are passed in.
        FSend Send;
    };
    const FCase Cases[] = {
        {"a chain's shot", Chain,
         [](ABwTowerBase& Tower, const TArray<FVector>& At) { Tower.SendFireCosmetics(At, 0); }},
        {"a boomerang", Thrower,
         [](ABwTowerBase& Tower, const TArray<FVector>& At) { Tower.SendBoomerangCosmetics(Flight(), At, 0); }},
    };
    for (const FCase& Case : Cases)
    {
        for (const bool bRefused : {true, false})
        {
            // Gives shots from the pass before time to end, since one that vanished between the
            // two counts could hide a new one. It also refills the budget that a refused pass
            // emptied, which the allowed pass after it needs.
            Pair.Tick(40);
            const size_t HostBefore = Seen(OnHost);
            const size_t JoinerBefore = Seen(OnJoiner);
            if (bRefused)
            {
                // After the ticks above, not before them, or their refill would undo it.
                Exhaust();
            }
            Case.Send(*Case.Tower, Hits);
            // Checked with no tick after the send: the host shows its own shot within the call,
            // refused or not.
            EXPECT_GT(Seen(OnHost), HostBefore) << Case.What << (bRefused ? ", refused" : ", allowed");
            if (bRefused)
            {
                // That nothing arrives can't be waited for, so a fixed few frames give a wrongly
                // sent shot the time to show up.
                Pair.Tick(6);
                EXPECT_EQ(Seen(OnJoiner), JoinerBefore) << Case.What << " reached the joiner past the budget";
            }
            else
            {
                EXPECT_TRUE(Pair.TickUntil([&] { return Seen(OnJoiner) > JoinerBefore; }, 30))
                    << Case.What << " allowed never reached the joiner";
            }
        }
    }
}

TEST_F(BwTowerCosmeticSendersTest, ABoomerangFliesTheSimulationsLoopOnEveryMachine)
{
    ABwTowerBase* const Thrower = Spawn(EBwTrait::Crit, EBwDelivery::Projectile);
    // The hit lies 300 out, half way along the 600 of the flight, so a reach taken from the hit
    // instead of the path would show below.
    Thrower->SendBoomerangCosmetics(Flight(), {FVector(0.0, 300.0, 0.0)}, 0);
    const ABwShotVisuals& OnJoiner = Shots(Pair.JoinerWorld());
    // An ASSERT, because the loop below reads the first boomerang of both machines.
    ASSERT_TRUE(Pair.TickUntil([&] { return !OnJoiner.Boomerangs.empty(); }, 30));
    const ABwShotVisuals& OnHost = Shots(Pair.HostWorld());
    for (const ABwShotVisuals* const Machine : {&OnHost, &OnJoiner})
    {
        ASSERT_EQ(Machine->Boomerangs.size(), 1u);
        const FBwShotArcFrame& Frame = Machine->Boomerangs[0].Frame;
        EXPECT_NEAR(Frame.Reach, 600.0f, 0.01f) << "it turns where the flight does";
        // The flight's direction, +Y, has to survive the trip to the joiner as well.
        EXPECT_NEAR(Frame.Forward.Y, 1.0, 1e-6);
        EXPECT_FLOAT_EQ(Frame.Width, 150.0f) << "the flight's own width across, not one worked out again";
    }
}

TEST_F(BwTowerCosmeticSendersTest, OfACascadeOnlyTheShellsAskTheBudgetAndRefusedTheyFlyOnTheHostAlone)
{
    ABwTowerBase* const Tower = Spawn(EBwTrait::Crit, EBwDelivery::Projectile);
    const FVector Origin(0.0, 0.0, 0.0);
    const TArray<FVector> Elsewhere = {FVector(700.0, 200.0, 0.0)};
    const ABwShotVisuals& OnHost = Shots(Pair.HostWorld());
    const ABwShotVisuals& OnJoiner = Shots(Pair.JoinerWorld());

    int64 Before = Asked();
    // The third argument holds the shells' targets and the last two the arcs' and links', so this
    // cascade has no shells.
    Tower->SendCascadeCosmetics(5, Origin, {}, Elsewhere, Elsewhere);
    EXPECT_EQ(Asked(), Before) << "arcs and links are always sent";
    Tower->SendCascadeCosmetics(5, Origin, {}, {}, {});
    EXPECT_EQ(Asked(), Before) << "a bare cascade raises only its fusion look";

    Pair.Tick(40);
    // Shells count as projectiles, so this test looks at that list alone and not at the sum from
    // Seen.
    const size_t HostShells = OnHost.Projectiles.size();
    const size_t JoinerShells = OnJoiner.Projectiles.size();
    Exhaust();
    Before = Asked();
    Tower->SendCascadeCosmetics(5, Origin, Elsewhere, {}, {});
    // One shell target makes one request. It counts although the budget is empty, because refusals
    // are part of Asked.
    EXPECT_EQ(Asked() - Before, 1) << "the shells ask";
    // The shells leave a moment after the cascade's own look.
    Pair.Tick(6);
    EXPECT_GT(OnHost.Projectiles.size(), HostShells) << "refused, the shells still fly on the host";
    EXPECT_EQ(OnJoiner.Projectiles.size(), JoinerShells) << "and reach no joiner";

    // Refills the budget emptied above; without these frames the last cascade would be refused
    // too.
    Pair.Tick(40);
    const size_t Allowed = OnJoiner.Projectiles.size();
    Tower->SendCascadeCosmetics(5, Origin, Elsewhere, {}, {});
    EXPECT_TRUE(Pair.TickUntil([&] { return OnJoiner.Projectiles.size() > Allowed; }, 30))
        << "allowed, the shells fly on the joiner too";
}
