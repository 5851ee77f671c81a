/*
 * Checks how a tower turns towards its target, the angle helper for the smallest turn, and the
 * size of the effect a summon's clash shows. FaceTarget sets a target yaw and switches the actor's
 * tick on; the ticks turn the turntable and switch themselves off when it has arrived, so a test
 * can tick until that happens and count the frames. The theme's looks are set before the world is
 * activated.
 */
#include "BwThemedWorldTest.h"
#include "Components/SceneComponent.h"
#include "Misc/App.h"
#include "Particles/NiagaraComponent.h"
#include "Particles/NiagaraSystem.h"
#include "Rules/BwGameRules.h"
#include "Sim/State/BwSimState.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/BwSimSubsystem.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/Effects/BwEffectsSubsystem.h"

#include <gtest/gtest.h>

namespace BwTowerFacingTestPrivate
{
// A themed world whose single-target look faces its targets and whose splash look doesn't.
class BwTowerFacingTest : public BwThemedWorldTest
{
protected:
    void SetUp() override
    {
        BwThemedWorldTest::SetUp();
        FBwTowerVisuals Facing;
        Facing.bFacesTarget = true;
        Theme->TowerVisuals[EBwTowerRole::SingleTarget] = Facing;
        Theme->TowerVisuals[EBwTowerRole::Splash] = FBwTowerVisuals();
        Activate();
        // The frame time is global to the process, so it is set here to match the 1/60 s frames
        // the turn is ticked with, and TearDown has to put 1/30 back for the tests that follow.
        FApp::SetDeltaTime(1.0 / 60.0);
    }
    void TearDown() override
    {
        FApp::SetDeltaTime(1.0 / 30.0);
        BwThemedWorldTest::TearDown();
    }
    ABwTowerBase* Spawn(const EBwTowerRole Look, const EBwDelivery Delivery) const
    {
        FBwTowerSpec Spec;
        FBwTowerTrait Trait;
        Spec.Traits.push_back(Trait);
        Spec.Look = Look;
        Spec.Delivery = Delivery;
        return SpawnTower(Spec);
    }
    // The turntable's yaw relative to its parent, so a rotation of the actor as a whole wouldn't
    // count as turning.
    double Yaw(const ABwTowerBase& Tower) const { return Tower.Turntable->GetRelativeRotation().Yaw; }
};
} // namespace BwTowerFacingTestPrivate

using BwTowerFacingTestPrivate::BwTowerFacingTest;

TEST(BwFindDeltaAngle, TheSmallestSignedTurn)
{
    // From 170 to -170 the plain difference is -340; a full turn more makes it 20, the short way
    // round. Half turns keep the sign of the difference: 540 comes down to 180 and -540 up to
    // -180. From 10 to 730 is two full turns, so nothing is left.
    const struct
    {
        float From;
        float To;
        float Delta;
    } Cases[] = {{0.0f, 90.0f, 90.0f},   {170.0f, -170.0f, 20.0f}, {-170.0f, 170.0f, -20.0f}, {0.0f, 180.0f, 180.0f},
                 {0.0f, 540.0f, 180.0f}, {0.0f, -540.0f, -180.0f}, {10.0f, 730.0f, 0.0f},     {0.0f, -190.0f, 170.0f}};
    for (const auto& Case : Cases)
    {
        EXPECT_NEAR(BwFindDeltaAngle(Case.From, Case.To), Case.Delta, 1e-3f) << Case.From << " to " << Case.To;
    }
}

TEST_F(BwTowerFacingTest, AHalfTurnTakesHalfASecondAndTheTickStopsAfter)
{
    ABwTowerBase* const Tower = Spawn(EBwTowerRole::SingleTarget, EBwDelivery::Projectile);
    EXPECT_FALSE(Tower->IsActorTickEnabled()) << "idle towers don't tick";
    ASSERT_TRUE(Tower->FaceTarget(FVector(-500.0, 0.0, 0.0)));
    EXPECT_FLOAT_EQ(Tower->TargetYaw, 180.0f);
    int32 Frames = 0;
    // The cap of 100 frames ends the loop if the tower never stops ticking.
    while (Tower->IsActorTickEnabled() && Frames < 100)
    {
        World->TickFrames(1, 1.0f / 60.0f);
        ++Frames;
    }
    // 30 frames of 1/60 s are half a second for 180 degrees, which is 6 degrees a frame.
    EXPECT_EQ(Frames, 30);
    // Compared without its sign, because 180 and -180 are the same heading.
    EXPECT_NEAR(std::abs(Yaw(*Tower)), 180.0, 1e-3);

    // A point straight above gives no heading. The call still returns true, so true means that
    // this tower faces targets, not that a turn began.
    ASSERT_TRUE(Tower->FaceTarget(FVector(0.0, 0.0, 900.0))) << "straight above: nothing to turn";
    EXPECT_FALSE(Tower->IsActorTickEnabled());
}

TEST_F(BwTowerFacingTest, LooksThatDontFaceAndTowersThatDontShootStayPut)
{
    // Each of the two towers lacks one condition: this one shoots but its look doesn't face, the
    // next has a facing look but a pulse for its delivery.
    ABwTowerBase* const Splash = Spawn(EBwTowerRole::Splash, EBwDelivery::Projectile);
    EXPECT_FALSE(Splash->FaceTarget(FVector(0.0, 500.0, 0.0)));
    ABwTowerBase* const Pulse = Spawn(EBwTowerRole::SingleTarget, EBwDelivery::Pulse);
    EXPECT_FALSE(Pulse->FaceTarget(FVector(0.0, 500.0, 0.0)));
    EXPECT_FALSE(Splash->IsActorTickEnabled());
    EXPECT_FALSE(Pulse->IsActorTickEnabled());
}

// The same themed world: a summon's clash shows the theme's summon death effect, smaller when it lives on.
TEST_F(BwTowerFacingTest, ASummonsClashShowsTheThemesSummonDeathEffect)
{
    UNiagaraSystem* const Burst = NewObject<UNiagaraSystem>();
    Burst->Emitters = {FNiagaraEmitterSpec()};
    // The theme refers to the effect through a soft pointer, which doesn't keep it alive; this
    // strong one does until the test ends.
    const TStrongObjectPtr<UNiagaraSystem> Kept(Burst);
    Theme->SummonVisuals.DeathEffect = TSoftObjectPtr<UObject>(Burst);
    const ABwTowerBase* const Tower = Spawn(EBwTowerRole::Summoner, EBwDelivery::None);
    UBwSimSubsystem* const Sim = UBwSimSubsystem::Get(World->Get());
    UBwEffectsSubsystem* const Effects = UBwEffectsSubsystem::Get(World->Get());
    ASSERT_NE(Effects, nullptr);
    // The two calls differ in the last argument alone: 1 shows the effect at the full share, 0 at
    // 0.6 of it. The effects are listed in the order of the calls.
    Sim->OnSummonClash(*Sim->Sim.FindTower(Tower->SimId), FVector(200.0, 0.0, 0.0), 1);
    Sim->OnSummonClash(*Sim->Sim.FindTower(Tower->SimId), FVector(200.0, 0.0, 0.0), 0);
    ASSERT_EQ(Effects->OneOffEffects.size(), 2u);
    const float Share = UBwGameRules::StaticClass()->GetDefaultObject<UBwGameRules>()->ClashFxShare;
    EXPECT_NEAR(Effects->OneOffEffects[0].Component->GetComponentScale().X, Share, 1e-5) << "spent";
    EXPECT_NEAR(Effects->OneOffEffects[1].Component->GetComponentScale().X, Share * 0.6, 1e-5) << "lives on";
}
