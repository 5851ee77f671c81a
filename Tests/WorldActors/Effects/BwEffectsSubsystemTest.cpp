/*
 * Covers the subsystem that plays visual effects in a world: how many are let through at high game
 * speed, how large they are drawn, how long they live, and how the actors for shots and summons
 * are made and updated. Thinning depends on the player's settings and the world's time dilation,
 * and keeps an accumulator for each source and cue. Spawned effects are tracked in OneOffEffects,
 * which the world's ticks work through. Settings, frame time, rendering and batch mode are
 * process-wide, so TearDown resets them for the next case.
 */
#include "WorldActors/Effects/BwEffectsSubsystem.h"

#include "Components/InstancedStaticMeshComponent.h"
#include "Engine/TestWorld.h"
#include "GameFramework/WorldSettings.h"
#include "Misc/App.h"
#include "Particles/NiagaraComponent.h"
#include "Particles/NiagaraComponentPool.h"
#include "Particles/NiagaraSystem.h"
#include "Profile/BwPlayerSettings.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "WorldActors/BwBatchRun.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/Effects/BwShotVisuals.h"
#include "WorldActors/Effects/BwSummonVisuals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace BwEffectsSubsystemTestPrivate
{
// A game world that draws, with the player's effect settings put back after each case.
class BwEffectsSubsystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Saved = FBwPlayerSettings::Get();
        Effects = UBwEffectsSubsystem::Get(World.Get());
        ASSERT_NE(Effects, nullptr);
        FApp::SetDeltaTime(1.0 / 60.0);
    }
    void TearDown() override
    {
        FBwPlayerSettings::Get() = Saved;
        // These switches are reset here as well as in the case that flips them, so a case that
        // stops early cannot leave later ones without effects.
        FApp::SetCanEverRender(true);
        BwSetBatchRun(false);
        FApp::SetDeltaTime(1.0 / 30.0);
        World.Destroy(EEndPlayReason::LevelTransition);
        CollectGarbage();
    }
    void SetSpeed(const float Speed) { World->GetWorldSettings()->SetTimeDilation(Speed); }
    void SetEffects(const EBwEffectsDetail Detail, const float SpeedCap)
    {
        FBwPlayerSettings::Get().EffectsDetail = Detail;
        FBwPlayerSettings::Get().EffectsSpeedCap = SpeedCap;
    }
    // A looping system never finishes by itself, so when it stops in a case, the subsystem's
    // lifetime handling has stopped it.
    static UNiagaraSystem* MakeLooping()
    {
        UNiagaraSystem* const System = NewObject<UNiagaraSystem>();
        FNiagaraEmitterSpec Spec;
        Spec.bLoop = true;
        Spec.Duration = 1.0f;
        Spec.SpawnRate = 10.0f;
        System->Emitters = {Spec};
        return System;
    }
    // One world frame of real Delta seconds at the world's speed.
    void Frame(const float Delta)
    {
        // The application's frame time and the tick are given the same Delta, so that real time
        // and game time differ by the time dilation alone.
        FApp::SetDeltaTime(Delta);
        World.TickFrames(1, Delta);
    }

    FBwPlayerSettings Saved;
    FTestWorld World;
    UBwEffectsSubsystem* Effects = nullptr;
};
} // namespace BwEffectsSubsystemTestPrivate

using BwEffectsSubsystemTestPrivate::BwEffectsSubsystemTest;

// At full detail the share is cap / speed, at most 1: a cap of 2 at speed 4 gives 0.5. The reduced
// and minimal rows behave as if the cap were 1 despite their 8, so speed 2 gives 1/2 and speed 4
// gives 1/4. A cap of 0 or below turns thinning off, even at speed 20.
TEST_F(BwEffectsSubsystemTest, TheShareAtASpeedFollowsDetailAndCap)
{
    struct FCase
    {
        EBwEffectsDetail Detail;
        float Cap;
        float Speed;
        float Share;
    };
    const FCase Cases[] = {
        {EBwEffectsDetail::Full, 2.0f, 4.0f, 0.5f},    {EBwEffectsDetail::Full, 2.0f, 2.0f, 1.0f},
        {EBwEffectsDetail::Reduced, 8.0f, 2.0f, 0.5f}, {EBwEffectsDetail::Minimal, 8.0f, 4.0f, 0.25f},
        {EBwEffectsDetail::Reduced, 8.0f, 1.0f, 1.0f}, {EBwEffectsDetail::Reduced, 8.0f, 0.5f, 1.0f},
        {EBwEffectsDetail::Full, 0.0f, 20.0f, 1.0f},   {EBwEffectsDetail::Full, -1.0f, 20.0f, 1.0f},
    };
    for (const FCase& Case : Cases)
    {
        SetEffects(Case.Detail, Case.Cap);
        EXPECT_FLOAT_EQ(BwEffectsShareAtSpeed(Case.Speed), Case.Share)
            << static_cast<int32>(Case.Detail) << " cap " << Case.Cap << " speed " << Case.Speed;
    }
}

TEST_F(BwEffectsSubsystemTest, EachSourceAndCueKeepsItsShareStartingWithAPlay)
{
    // A cap of 2 at speed 4 lets every second play through.
    SetEffects(EBwEffectsDetail::Full, 2.0f);
    SetSpeed(4.0f);
    const UObject* const First = NewObject<UNiagaraSystem>();
    const UObject* const Second = NewObject<UNiagaraSystem>();
    TArray<bool> Plays;
    for (int32 Call = 0; Call < 6; ++Call)
    {
        Plays.push_back(Effects->ShouldPlay(First, FName("Fire")));
    }
    EXPECT_EQ(Plays, (TArray<bool>{true, false, true, false, true, false}));
    EXPECT_TRUE(Effects->ShouldPlay(Second, FName("Fire"))) << "another source starts with a play";
    EXPECT_TRUE(Effects->ShouldPlay(First, FName("Impact"))) << "and so does another cue";
    // Without a source there is nothing to keep a share for, and the play is allowed.
    EXPECT_TRUE(Effects->ShouldPlay(nullptr, FName("Fire")));

    // The speed now equals the cap, so the share is 1 and the accumulator left over from the calls
    // above must not block anything.
    SetSpeed(2.0f);
    for (int32 Call = 0; Call < 4; ++Call)
    {
        EXPECT_TRUE(Effects->ShouldPlay(First, FName("Fire"))) << "everything plays up to the cap";
    }
}

TEST_F(BwEffectsSubsystemTest, TheThrottleCarriesItsFraction)
{
    // Starting at 1 lets the first call through at once. Thirty calls at one in three must give
    // exactly 10; a rounding loss in the summed thirds would lower that count.
    float Accumulator = 1.0f;
    int32 Passed = 0;
    for (int32 Call = 0; Call < 30; ++Call)
    {
        Passed += BwThrottleAtSpeed(Accumulator, 3.0f) ? 1 : 0;
    }
    EXPECT_EQ(Passed, 10) << "one in three, the fraction carried, float sums of a third included";
    float Untouched = 0.25f;
    EXPECT_TRUE(BwThrottleAtSpeed(Untouched, 1.0f));
    EXPECT_FLOAT_EQ(Untouched, 0.25f) << "an Every of 1 or less lets through and leaves the accumulator";
}

TEST_F(BwEffectsSubsystemTest, AFullThrottleMapStartsAgain)
{
    SetEffects(EBwEffectsDetail::Full, 1.0f);
    SetSpeed(2.0f);
    TArray<UObject*> Sources;
    // The loop includes its upper bound, so it adds one entry more than MaxCueThrottles. The map
    // is allowed to reach that size and is emptied by the next call.
    for (int32 Index = 0; Index <= UBwEffectsSubsystem::MaxCueThrottles; ++Index)
    {
        Sources.push_back(NewObject<UNiagaraSystem>());
        Effects->ShouldPlay(Sources.back(), FName("Fire"));
    }
    EXPECT_EQ(Effects->CueThrottle.size(), static_cast<size_t>(UBwEffectsSubsystem::MaxCueThrottles + 1));
    // At half share this source's second call would normally be refused, since its first one
    // played. A play here proves that its accumulator was forgotten, and the map then holds just
    // its new entry.
    EXPECT_TRUE(Effects->ShouldPlay(Sources.front(), FName("Fire"))) << "emptied first, so a play again";
    EXPECT_EQ(Effects->CueThrottle.size(), 1u);
}

TEST_F(BwEffectsSubsystemTest, TheTowerCuesAreTheSixShotCues)
{
    for (const char* const Cue : {"Fire", "Impact", "Projectile", "Flash", "Crit", "Nova"})
    {
        EXPECT_TRUE(BwIsTowerCueName(FName(Cue))) << Cue;
    }
    // Tether and Beam are cue names that must not count as shot cues.
    EXPECT_FALSE(BwIsTowerCueName(FName("Tether")));
    EXPECT_FALSE(BwIsTowerCueName(FName("Beam")));
}

TEST_F(BwEffectsSubsystemTest, ScalesAboveFiveAreSoftlyCapped)
{
    EXPECT_FLOAT_EQ(BwSoftEffectSize(5.0f), 5.0f);
    EXPECT_FLOAT_EQ(BwSoftEffectSize(1.5f), 1.5f);
    // Above 5 the size follows 5 + 2 x (1 - exp(-(size - 5) / 2)). For 7 the exponent is -1, which
    // gives 5 + 2 x 0.632 = 6.264; the curve approaches 7.
    EXPECT_NEAR(BwSoftEffectSize(7.0f), 5.0f + 2.0f * (1.0f - std::exp(-1.0f)), 1e-5f);
    EXPECT_NEAR(BwSoftEffectSize(7.0f), 6.264f, 1e-3f);
    EXPECT_LT(BwSoftEffectSize(20.0f), 7.0f);
    // Equality is allowed because at such sizes the exponential term is too small for a float and
    // the result rounds to 7.
    EXPECT_LE(BwSoftEffectSize(1000.0f), 7.0f);
    // The worked values of the curve, and sizes that are never eased.
    const struct
    {
        float Asked;
        float Drawn;
    } Cases[] = {{6.0f, 5.787f}, {8.0f, 6.554f}, {10.0f, 6.836f}, {20.0f, 6.9989f}, {2.0f, 2.0f},
                 {4.0f, 4.0f},   {4.5f, 4.5f},   {0.0f, 0.0f},    {-3.0f, -3.0f}};
    for (const auto& Case : Cases)
    {
        EXPECT_NEAR(BwSoftEffectSize(Case.Asked), Case.Drawn, 0.0005f) << Case.Asked;
    }
    float Previous = BwSoftEffectSize(5.0f);
    for (float Asked = 5.5f; Asked <= 200.0f; Asked += 0.5f)
    {
        // The curve may stay level but never fall, since float results stop growing once they have
        // rounded to 7.
        EXPECT_GE(BwSoftEffectSize(Asked), Previous) << Asked;
        Previous = BwSoftEffectSize(Asked);
    }
    EXPECT_LE(BwSoftEffectSize(80.0f), 7.0f);
    EXPECT_GT(BwSoftEffectSize(80.0f), 6.999f);
    // The size of 7 goes through a real spawn to show that the easing is applied there and not
    // just in the helper.
    UNiagaraComponent* const Spawned =
        Effects->SpawnSystemOnce(MakeLooping(), FVector::ZeroVector, FRotator::ZeroRotator, 7.0f, 1.0f);
    ASSERT_NE(Spawned, nullptr);
    EXPECT_NEAR(Spawned->GetComponentScale().X, 6.264, 1e-3);
}

// An effect ends in two steps: it is deactivated when its lifetime is up, and its entry is
// released 2.5 s later, which leaves particles already in the air time to fade. A pooled component
// goes back to its pool and is not destroyed.
TEST_F(BwEffectsSubsystemTest, AOneOffEffectIsStoppedAtItsLifetimeAndLetGoLater)
{
    UNiagaraSystem* const System = MakeLooping();
    UNiagaraComponent* const Pooled =
        Effects->SpawnSystemPooled(System, FVector::ZeroVector, FRotator::ZeroRotator, 1.0f, 0.0f);
    ASSERT_NE(Pooled, nullptr);
    ASSERT_EQ(Effects->OneOffEffects.size(), 1u);
    EXPECT_TRUE(Effects->OneOffEffects[0].bPooled);
    Frame(0.1f);
    EXPECT_TRUE(Effects->OneOffEffects[0].bDeactivated) << "lifetime 0: stopped at the next tick";
    EXPECT_FALSE(Pooled->IsActive());
    // Together with the frame above, these 23 make 24 frames of 0.1 s, or 2.4 s, just short of the
    // release.
    for (int32 Each = 0; Each < 23; ++Each)
    {
        Frame(0.1f);
    }
    EXPECT_EQ(Effects->OneOffEffects.size(), 1u) << "kept until 2.5 s after its lifetime";
    // Two more frames reach 2.6 s. Stopping at 2.5 s would let the rounding of summed frame times
    // decide the outcome.
    Frame(0.1f);
    Frame(0.1f);
    EXPECT_TRUE(Effects->OneOffEffects.empty());
    EXPECT_EQ(UNiagaraComponentPool::Get(World.Get())->CountFree(*System), 1) << "back in the pool";
    EXPECT_FALSE(Pooled->IsBeingDestroyed());
}

TEST_F(BwEffectsSubsystemTest, LifetimesCountInGameTime)
{
    // At speed 4 a real frame of 0.2 s is 0.8 s of game time, and 0.05 s more brings it to 1.0,
    // the lifetime asked for below.
    SetSpeed(4.0f);
    UNiagaraComponent* const Once =
        Effects->SpawnSystemOnce(MakeLooping(), FVector::ZeroVector, FRotator::ZeroRotator, 1.0f, 1.0f);
    ASSERT_NE(Once, nullptr);
    Frame(0.2f);
    EXPECT_FALSE(Effects->OneOffEffects[0].bDeactivated) << "0.8 game seconds";
    Frame(0.05f);
    EXPECT_TRUE(Effects->OneOffEffects[0].bDeactivated) << "a second of game time after 0.25 real seconds";
    EXPECT_NEAR(Effects->RealClock, 0.25, 1e-6);
    EXPECT_NEAR(Effects->GameClock, 1.0, 1e-5);
}

TEST_F(BwEffectsSubsystemTest, NothingIsGivenWhereNothingIsShown)
{
    EXPECT_EQ(UBwEffectsSubsystem::Get(nullptr), nullptr);
    BwSetBatchRun(true);
    EXPECT_EQ(UBwEffectsSubsystem::Get(World.Get()), nullptr);
    // Put back before rendering is switched off, so that each switch is shown to be enough by
    // itself.
    BwSetBatchRun(false);
    FApp::SetCanEverRender(false);
    EXPECT_EQ(UBwEffectsSubsystem::Get(World.Get()), nullptr);
    FApp::SetCanEverRender(true);
    // Uses the pointer taken in SetUp. The world has no theme, so the cue name leads to no system
    // and nothing is tracked.
    EXPECT_EQ(Effects->SpawnEffect(FName("EnemyDeath"), FVector::ZeroVector, 1.0f, 1.0f), nullptr)
        << "no theme, no effect, nothing else in its place";
    EXPECT_TRUE(Effects->OneOffEffects.empty());
}

// The same pointer from both calls means that the actor is kept; a new one for each shot would
// lose what was drawn before.
TEST_F(BwEffectsSubsystemTest, TheShotVisualsActorIsMadeOnceOnFirstUse)
{
    ABwShotVisuals* const Visuals = Effects->GetShotVisuals();
    ASSERT_NE(Visuals, nullptr);
    EXPECT_EQ(Effects->GetShotVisuals(), Visuals);
}

// A summon's body: sized by its health at the enemies' display scale (3 by default), swelling while it chews
// (pulsing only at full detail), bobbing only at full detail, the built-in sphere's foot 30 up at scale 1.
TEST_F(BwEffectsSubsystemTest, ASummonsSizeFollowsItsHealthAndItsBobTheDetail)
{
    ABwTowerBase* const Tower = World->SpawnActor<ABwTowerBase>();
    ASSERT_NE(Tower, nullptr);
    FBwSummonView Summon;
    Summon.Id = 3;
    // Away from the tower, on nothing the ground trace can hit: it stands at its own height.
    Summon.Location = FVector(5000.0, 5000.0, 0.0);
    Tower->Summons = {Summon};
    // The summon visuals actor does not exist until a tick finds a summon to draw, so this frame
    // must run before the pointer is read.
    Frame(1.0f / 60.0f);
    ABwSummonVisuals* const Visuals = Effects->SummonVisuals;
    ASSERT_NE(Visuals, nullptr);
    struct FCase
    {
        uint8 Health;
        bool bChewing;
        EBwEffectsDetail Detail;
        double Clock;
        double Scale;
        double Height;
    };
    // Worked by hand: size s = (health x 0.3 / 255 + 0.7) x 3; chewing x1.3, at full detail x(1.3 + 0.156 sin(3 +
    // 5 pi t)); bob |sin(3 x 0.37 + 3 pi t)| x 8 x s at full detail; height 30 s + bob; scale 0.6 s.
    const FCase Cases[] = {
        {255, false, EBwEffectsDetail::Reduced, 0.0, 1.8, 90.0},
        {0, false, EBwEffectsDetail::Reduced, 0.0, 1.26, 63.0},
        {255, true, EBwEffectsDetail::Reduced, 0.0, 2.34, 117.0},
        {255, false, EBwEffectsDetail::Full, 0.0, 1.8, 111.4968},
        {255, true, EBwEffectsDetail::Full, 0.0, 2.37963, 147.4004},
    };
    // In the first row full health gives s = (0.3 + 0.7) x 3 = 3, so scale 1.8 and height 90. At
    // health 0, s is 2.1, giving 1.26 and 63. With full detail at clock 0 the bob adds |sin(1.11)|
    // x 8 x 3 = 21.4968 to the 90.
    for (const FCase& Case : Cases)
    {
        FBwPlayerSettings::Get().EffectsDetail = Case.Detail;
        Tower->Summons[0].Health = Case.Health;
        Tower->Summons[0].bChewing = Case.bChewing;
        // Called directly with a chosen clock, because the pulse and the bob depend on time and a
        // ticked frame would not give exact values.
        Visuals->Update(0.0f, Case.Clock);
        ASSERT_EQ(Visuals->Bodies->GetInstanceCount(), 1);
        FTransform Body;
        // The last argument asks for the transform in world space, which is what the expected
        // heights are measured in.
        ASSERT_TRUE(Visuals->Bodies->GetInstanceTransform(0, Body, true));
        EXPECT_NEAR(Body.GetScale3D().X, Case.Scale, 1e-3) << static_cast<int32>(Case.Health);
        EXPECT_NEAR(Body.GetTranslation().Z, Case.Height, 1e-2) << static_cast<int32>(Case.Health);
    }
}

TEST_F(BwEffectsSubsystemTest, SummonsAreDrawnOneBodyEachAndForgottenWhenGone)
{
    ABwTowerBase* const Tower = World->SpawnActor<ABwTowerBase>();
    ASSERT_NE(Tower, nullptr);
    FBwSummonView First;
    First.Id = 3;
    First.Location = FVector(100.0, 0.0, 0.0);
    FBwSummonView Second = First;
    // The copy needs an id of its own, since positions and headings are stored by summon id and
    // equal ids would share one entry.
    Second.Id = 4;
    Second.Location = FVector(-100.0, 50.0, 0.0);
    Tower->Summons = {First, Second};
    Frame(1.0f / 60.0f);
    ASSERT_NE(Effects->SummonVisuals, nullptr) << "made by the first tick";
    EXPECT_EQ(Effects->SummonVisuals->Bodies->GetInstanceCount(), 2);
    EXPECT_EQ(Effects->SummonVisuals->Positions.size(), 2u);

    // A summon that moves is drawn closing on its place and facing its way.
    Tower->Summons[0].Location = FVector(100.0, 300.0, 0.0);
    Frame(1.0f / 60.0f);
    // Index 3 is the first summon's id. One frame after a jump of 300 along Y the body must have
    // set off but not arrived, so movement is eased and not snapped.
    const FVector Drawn = Effects->SummonVisuals->Positions[3];
    EXPECT_GT(Drawn.Y, 0.0);
    EXPECT_LT(Drawn.Y, 300.0);
    // The move is purely along +Y, which is a yaw of 90 degrees.
    EXPECT_NEAR(Effects->SummonVisuals->Headings[3], 90.0f, 1e-3f);

    // With no summons left, the next tick must remove the bodies and also the remembered
    // positions, or a later summon with the same id would start from the old place.
    Tower->Summons.clear();
    Frame(1.0f / 60.0f);
    EXPECT_EQ(Effects->SummonVisuals->Bodies->GetInstanceCount(), 0);
    EXPECT_TRUE(Effects->SummonVisuals->Positions.empty());
}
