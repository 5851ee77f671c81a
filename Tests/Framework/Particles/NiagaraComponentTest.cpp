/*
 * Spawns effects in a test world and follows them from birth to destruction or return to the pool.
 * Time passes only through TickFrames, and the systems are built in code with fixed lifetimes and
 * speeds, so particle counts, distances and fades can be worked out by hand. Further tests cover
 * beams driven by parameters, attachment, the cases where a spawn gives null, and the bounds put
 * on an asset's numbers.
 */
#include "Particles/NiagaraComponent.h"

#include "Engine/TestWorld.h"
#include "GameFramework/Actor.h"
#include "Misc/App.h"
#include "Particles/NiagaraComponentPool.h"
#include "Particles/NiagaraFunctionLibrary.h"
#include "Particles/NiagaraSystem.h"
#include "UObject/ObjectGlobals.h"

#include <gtest/gtest.h>

#include <limits>

namespace BwNiagaraComponentTest
{
// Seconds a frame. The short lifetimes are picked against it: 0.1 s is two frames and 0.3 s is
// six.
constexpr float Step = 0.05f;

// Equal minimum and maximum leave no random range, so the particles of a burst share one speed and
// die together.
UNiagaraSystem* MakeBurst(const int32 Count, const float Lifetime)
{
    UNiagaraSystem* const System = NewObject<UNiagaraSystem>();
    FNiagaraEmitterSpec Spec;
    Spec.BurstCount = Count;
    Spec.LifetimeMin = Lifetime;
    Spec.LifetimeMax = Lifetime;
    Spec.SpeedMin = 100.0f;
    Spec.SpeedMax = 100.0f;
    System->Emitters = {Spec};
    return System;
}

UNiagaraSystem* MakeBeam()
{
    UNiagaraSystem* const System = NewObject<UNiagaraSystem>();
    FNiagaraEmitterSpec Spec;
    Spec.Kind = ENiagaraEmitterKind::Beam;
    // Four frames of Step, so two frames after the stop the beam is half faded.
    Spec.FadeSeconds = 0.2f;
    System->Emitters = {Spec};
    return System;
}

// GoogleTest makes a new fixture for each test, so each has its own world and no effect or pool
// carries over.
class NiagaraComponentTest : public ::testing::Test
{
protected:
    // The flag is global to the process. Restoring it here also covers a test that turned it off
    // and then stopped at a failed ASSERT; otherwise later tests would get no effects.
    void TearDown() override { FApp::SetCanEverRender(true); }

    FTestWorld World;
};
} // namespace BwNiagaraComponentTest

using BwNiagaraComponentTest::NiagaraComponentTest;

TEST_F(NiagaraComponentTest, AOneOffBurstPlaysOutAndDestroysItself)
{
    UNiagaraSystem* const System = BwNiagaraComponentTest::MakeBurst(10, 0.3f);
    // Held weakly because the effect destroys itself during the test and may be collected; the
    // pointer then reads as invalid instead of dangling.
    const TWeakObjectPtr<UNiagaraComponent> Effect =
        UNiagaraFunctionLibrary::SpawnSystemAtLocation(World.Get(), System, FVector(100.0, 0.0, 50.0));
    ASSERT_TRUE(Effect.IsValid());
    EXPECT_TRUE(Effect->IsActive());
    World.TickFrames(2, BwNiagaraComponentTest::Step);
    EXPECT_EQ(Effect->GetNumParticles(), 10);
    // Born in the first frame, they spread at 100 cm/s from the spawn point: the bounds hold them all.
    for (const FNiagaraParticle& Particle : Effect->GetEmitterState(0).Particles)
    {
        // Two frames have run but the particles moved in one of them: 100 cm/s x 0.05 s = 5 cm.
        EXPECT_NEAR((Particle.Location - FVector(100.0, 0.0, 50.0)).Size(), 5.0, 1e-3);
        EXPECT_TRUE(Effect->GetBounds().GetBox().IsInside(Particle.Location));
    }
    World.TickFrames(10, BwNiagaraComponentTest::Step);
    // Passes whether the component has already been collected or is only marked for destruction.
    EXPECT_FALSE(Effect.IsValid() && !Effect->IsBeingDestroyed()) << "a finished auto-destroying effect goes";
}

TEST_F(NiagaraComponentTest, APooledEffectWaitsForItsReleaseAndIsUsedAgain)
{
    UNiagaraSystem* const System = BwNiagaraComponentTest::MakeBurst(4, 0.1f);
    // The two flags after the scale are auto-destroy, off here, and auto-activate. ManualRelease
    // leaves it to the caller to hand the component back.
    UNiagaraComponent* const First =
        UNiagaraFunctionLibrary::SpawnSystemAtLocation(World.Get(), System, FVector::ZeroVector, FRotator::ZeroRotator,
                                                       FVector(1.0), false, true, ENCPoolMethod::ManualRelease);
    ASSERT_NE(First, nullptr);
    // Set only so that the reuse below can show it is gone.
    First->SetVariableFloat("BeamWidth", 3.0f);
    World.TickFrames(6, BwNiagaraComponentTest::Step);
    EXPECT_TRUE(First->IsComplete());
    EXPECT_FALSE(First->IsBeingDestroyed()) << "a manually released effect stays until released";
    UNiagaraComponentPool* const Pool = UNiagaraComponentPool::Get(World.Get());
    ASSERT_NE(Pool, nullptr);
    // Finished isn't the same as free: the pool must not hand the component out while its first
    // user may still hold it.
    EXPECT_EQ(Pool->CountFree(*System), 0);

    First->ReleaseToPool();
    EXPECT_EQ(Pool->CountFree(*System), 1);
    EXPECT_FALSE(First->IsVisible());
    UNiagaraComponent* const Second = UNiagaraFunctionLibrary::SpawnSystemAtLocation(
        World.Get(), System, FVector(0.0, 300.0, 0.0), FRotator::ZeroRotator, FVector(1.0), false, true,
        ENCPoolMethod::ManualRelease);
    // The same component comes back, so a pointer kept after ReleaseToPool would now control
    // someone else's effect.
    EXPECT_EQ(Second, First);
    EXPECT_EQ(Pool->CountFree(*System), 0);
    EXPECT_TRUE(Second->IsVisible());
    EXPECT_TRUE(Second->IsActive());
    float Width = 0.0f;
    EXPECT_FALSE(Second->GetVariableFloat("BeamWidth", Width)) << "a reused component starts without parameters";
    EXPECT_TRUE(Second->GetComponentLocation().Equals(FVector(0.0, 300.0, 0.0)));
}

TEST_F(NiagaraComponentTest, AnAutoReleasedEffectGoesBackToThePoolByItself)
{
    UNiagaraSystem* const System = BwNiagaraComponentTest::MakeBurst(2, 0.1f);
    // Auto-destroy is asked for together with AutoRelease, and the pool wins: the component is
    // kept for reuse.
    UNiagaraComponent* const Effect =
        UNiagaraFunctionLibrary::SpawnSystemAtLocation(World.Get(), System, FVector::ZeroVector, FRotator::ZeroRotator,
                                                       FVector(1.0), true, true, ENCPoolMethod::AutoRelease);
    ASSERT_NE(Effect, nullptr);
    // Six frames are 0.3 s, well past the 0.1 s lifetime, and nothing here calls ReleaseToPool.
    World.TickFrames(6, BwNiagaraComponentTest::Step);
    EXPECT_FALSE(Effect->IsBeingDestroyed()) << "pooled effects are never auto-destroyed";
    EXPECT_EQ(UNiagaraComponentPool::Get(World.Get())->CountFree(*System), 1);
}

TEST_F(NiagaraComponentTest, BeamsReadTheirPointsAndWidthFromParametersAndFadeWhenStopped)
{
    UNiagaraComponent* const Beam = UNiagaraFunctionLibrary::SpawnSystemAtLocation(
        World.Get(), BwNiagaraComponentTest::MakeBeam(), FVector::ZeroVector, FRotator::ZeroRotator, FVector(1.0),
        false, true, ENCPoolMethod::ManualRelease);
    ASSERT_NE(Beam, nullptr);
    FVector Start;
    FVector End;
    float Width = 0.0f;
    FLinearColor Color;
    EXPECT_FALSE(Beam->GetBeam(0, Start, End, Width, Color)) << "no end point, no beam";
    Beam->SetVariableVec3("BeamStart", FVector(0.0, 0.0, 100.0));
    // Written with the "User." prefix while the others go without it: both forms must reach the
    // parameter the beam reads.
    Beam->SetVariableVec3("User.BeamEnd", FVector(800.0, 0.0, 100.0));
    Beam->SetVariableFloat("BeamWidth", 24.0f);
    World.TickFrames(1, BwNiagaraComponentTest::Step);
    ASSERT_TRUE(Beam->GetBeam(0, Start, End, Width, Color));
    EXPECT_EQ(Start, FVector(0.0, 0.0, 100.0));
    EXPECT_EQ(End, FVector(800.0, 0.0, 100.0));
    EXPECT_FLOAT_EQ(Width, 24.0f);
    EXPECT_FLOAT_EQ(Color.A, 1.0f);
    // The bounds must stretch to the far end at 800, not just surround the component at the
    // origin.
    EXPECT_TRUE(Beam->GetBounds().GetBox().IsInside(FVector(799.0, 0.0, 100.0)));

    Beam->Deactivate();
    World.TickFrames(2, BwNiagaraComponentTest::Step);
    ASSERT_TRUE(Beam->GetBeam(0, Start, End, Width, Color));
    // Two frames are 0.1 s of the 0.2 s fade, and alpha falls evenly from 1 to 0.5.
    EXPECT_NEAR(Color.A, 0.5f, 1e-4) << "halfway through its 0.2 s fade";
    // Makes 0.25 s since the stop, one frame past the end of the fade, so the result doesn't hang
    // on rounding at exactly 0.2 s.
    World.TickFrames(3, BwNiagaraComponentTest::Step);
    EXPECT_FALSE(Beam->GetBeam(0, Start, End, Width, Color));
    EXPECT_TRUE(Beam->IsComplete());
}

TEST_F(NiagaraComponentTest, AnAttachedEffectKeepsItsOffsetAsItsParentMoves)
{
    AActor* const Tower = World->SpawnActor<AActor>();
    USceneComponent* const Root = NewObject<USceneComponent>(Tower, "Root");
    Tower->SetRootComponent(Root);
    Root->RegisterComponent();
    Root->SetWorldLocation(FVector(500.0, 500.0, 0.0));
    // The location is an offset from Root under KeepRelativeOffset, so the effect starts 120 above
    // it.
    UNiagaraComponent* const Effect = UNiagaraFunctionLibrary::SpawnSystemAttached(
        BwNiagaraComponentTest::MakeBurst(1, 5.0f), Root, NAME_None, FVector(0.0, 0.0, 120.0), FRotator::ZeroRotator,
        EAttachLocation::KeepRelativeOffset, true);
    ASSERT_NE(Effect, nullptr);
    EXPECT_TRUE(Effect->GetComponentLocation().Equals(FVector(500.0, 500.0, 120.0)));
    Root->SetWorldLocation(FVector(-200.0, 0.0, 10.0));
    // No frame is ticked after the move: the world location follows at once, 10 + 120 = 130 in
    // height.
    EXPECT_TRUE(Effect->GetComponentLocation().Equals(FVector(-200.0, 0.0, 130.0)));
}

TEST_F(NiagaraComponentTest, ActivatingWithResetStartsOverAndDeactivatingLetsParticlesLiveOut)
{
    UNiagaraSystem* const System = NewObject<UNiagaraSystem>();
    FNiagaraEmitterSpec Spec;
    // The emitter would go on for 10 s, far longer than the test, so births stop only through
    // Deactivate.
    Spec.Duration = 10.0f;
    Spec.SpawnRate = 100.0f;
    Spec.LifetimeMin = Spec.LifetimeMax = 0.5f;
    System->Emitters = {Spec};
    UNiagaraComponent* const Effect =
        UNiagaraFunctionLibrary::SpawnSystemAtLocation(World.Get(), System, FVector::ZeroVector);
    ASSERT_NE(Effect, nullptr);
    World.TickFrames(2, 0.1f);
    // 100 a second over 0.1 s is 10 a frame, and with a 0.5 s lifetime none has died yet.
    EXPECT_EQ(Effect->GetNumParticles(), 20);
    // The reset empties the effect at once, before another frame. Without it the next count would
    // be 30, not 10.
    Effect->Activate(true);
    EXPECT_EQ(Effect->GetNumParticles(), 0);
    World.TickFrames(1, 0.1f);
    EXPECT_EQ(Effect->GetNumParticles(), 10);
    Effect->Deactivate();
    World.TickFrames(1, 0.1f);
    EXPECT_EQ(Effect->GetNumParticles(), 10) << "no more are born; those alive live on";
    EXPECT_FALSE(Effect->IsComplete());
    // Brings the last particles to 0.6 s, past their 0.5 s. Only then is the effect complete, and
    // since spawning defaults to auto-destroy, it goes.
    World.TickFrames(5, 0.1f);
    EXPECT_TRUE(Effect->IsBeingDestroyed());
}

TEST_F(NiagaraComponentTest, SpawnsAreRefusedWhereNothingIsDrawnAndBeyondTheInstanceCap)
{
    UNiagaraSystem* const System = BwNiagaraComponentTest::MakeBurst(1, 5.0f);
    // No frame is ticked here, so the first effect is still alive and fills the cap when the
    // second is asked for.
    System->MaxSystemInstances = 1;
    EXPECT_NE(UNiagaraFunctionLibrary::SpawnSystemAtLocation(World.Get(), System, FVector::ZeroVector), nullptr);
    EXPECT_EQ(UNiagaraFunctionLibrary::SpawnSystemAtLocation(World.Get(), System, FVector::ZeroVector), nullptr);
    // The last argument, false, turns off the pre-cull check.
    EXPECT_NE(UNiagaraFunctionLibrary::SpawnSystemAtLocation(World.Get(), System, FVector::ZeroVector,
                                                             FRotator::ZeroRotator, FVector(1.0), true, true,
                                                             ENCPoolMethod::None, false),
              nullptr)
        << "without the pre-cull check the cap doesn't count";
    EXPECT_EQ(UNiagaraFunctionLibrary::SpawnSystemAtLocation(World.Get(), nullptr, FVector::ZeroVector), nullptr);
    FApp::SetCanEverRender(false);
    // Uses a new system with no instances, so the null can't come from the cap above and must come
    // from the rendering flag.
    EXPECT_EQ(UNiagaraFunctionLibrary::SpawnSystemAtLocation(World.Get(), BwNiagaraComponentTest::MakeBurst(1, 1.0f),
                                                             FVector::ZeroVector),
              nullptr);
}

// Wild values are set on the asset itself and the bounded copies are read: counts are cut to the
// limit, a NaN lifetime becomes 1, a negative size 0, and a zero direction, which can't be
// normalized, becomes up.
TEST_F(NiagaraComponentTest, AnAssetsNumbersAreBoundedAndItLoadsFromContent)
{
    UNiagaraSystem* const Wild = NewObject<UNiagaraSystem>();
    FNiagaraEmitterSpec Spec;
    Spec.MaxParticles = 1 << 30;
    Spec.BurstCount = 1 << 30;
    Spec.LifetimeMin = std::numeric_limits<float>::quiet_NaN();
    Spec.SizeStart = -5.0f;
    Spec.Direction = FVector::ZeroVector;
    // More emitters than the limit, so the list itself must be cut and not just the numbers in it.
    Wild->Emitters.assign(40, Spec);
    const TArray<FNiagaraEmitterSpec> Bounded = Wild->GetBoundedEmitters();
    ASSERT_EQ(Bounded.size(), static_cast<size_t>(UNiagaraSystem::MaxEmitters));
    EXPECT_EQ(Bounded[0].MaxParticles, UNiagaraSystem::MaxParticlesPerEmitter);
    EXPECT_EQ(Bounded[0].BurstCount, UNiagaraSystem::MaxParticlesPerEmitter);
    EXPECT_FLOAT_EQ(Bounded[0].LifetimeMin, 1.0f);
    EXPECT_FLOAT_EQ(Bounded[0].SizeStart, 0.0f);
    EXPECT_EQ(Bounded[0].Direction, FVector(0.0, 0.0, 1.0));

    // The path names the package and then the object in it. The values checked below live in that
    // content asset, so a change to the asset has to be matched here.
    const UNiagaraSystem* const Sparks =
        LoadObject<UNiagaraSystem>(nullptr, "/Game/Tests/Effects/NS_TestSparks.NS_TestSparks");
    ASSERT_NE(Sparks, nullptr);
    EXPECT_EQ(Sparks->MaxSystemInstances, 8);
    ASSERT_EQ(Sparks->Emitters.size(), 2u);
    EXPECT_EQ(Sparks->Emitters[0].BurstCount, 12);
    EXPECT_EQ(Sparks->Emitters[1].Kind, ENiagaraEmitterKind::Beam);
    EXPECT_FALSE(Sparks->Emitters[1].bAdditive);
}
