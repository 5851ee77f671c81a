/*
 * Checks the status plumes that the effects subsystem attaches to enemies. The fixture fills a
 * theme with small test plumes, activates it and spawns one enemy; tests set status flags on that
 * enemy, tick frames, and look up the result in the subsystem's EnemyPlumes map. An entry there
 * can exist without a component or with a resting one, so Shows asks for all the conditions at
 * once, while PlumeOf gives the bare entry. Theme effects have to be in place before the plume
 * that uses them is first spawned.
 */
#include "BwThemedWorldTest.h"
#include "Components/SceneComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Misc/App.h"
#include "Particles/NiagaraComponent.h"
#include "Particles/NiagaraSystem.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwStatusFxSizing.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/Effects/BwEffectsSubsystem.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace BwStatusPlumesTestPrivate
{
// A looping plume of particles of the size given, standing still where they are born.
UNiagaraSystem* MakePlume(const float ParticleSize)
{
    UNiagaraSystem* const System = NewObject<UNiagaraSystem>();
    FNiagaraEmitterSpec Spec;
    Spec.BurstCount = 4;
    Spec.bLoop = true;
    Spec.Duration = 1.0f;
    Spec.LifetimeMin = Spec.LifetimeMax = 5.0f;
    Spec.SizeStart = Spec.SizeEnd = ParticleSize;
    System->Emitters = {Spec};
    return System;
}

// A themed world with plumes for burning, poison, frost and slows (no bleeding plume), one living enemy 80 tall,
// and frames of a tenth of a second.
class BwStatusPlumesTest : public BwThemedWorldTest
{
protected:
    void SetUp() override
    {
        Saved = FBwPlayerSettings::Get();
        // Matches the 0.1 s that Frames ticks, so lifetimes count the same on the app's clock and
        // the world's.
        FApp::SetDeltaTime(0.1);
        BwThemedWorldTest::SetUp();
        // The base SetUp has to run first, as it provides Theme, and Activate comes after the
        // entries so that the theme goes live with them.
        Theme->Effects[FName("Status.Burning")] = TSoftObjectPtr<UObject>(Small.Get());
        Theme->Effects[FName("Status.Poisoned")] = TSoftObjectPtr<UObject>(Small.Get());
        Theme->Effects[FName("Status.Frozen")] = TSoftObjectPtr<UObject>(Frost.Get());
        Theme->Effects[FName("Status.Slowed")] = TSoftObjectPtr<UObject>(Slow.Get());
        Activate();
        Effects = UBwEffectsSubsystem::Get(World->Get());
        ASSERT_NE(Effects, nullptr);
        Enemy = SpawnEnemy(FVector(500.0, 0.0, 0.0));
    }
    void TearDown() override
    {
        FBwPlayerSettings::Get() = Saved;
        FApp::SetDeltaTime(1.0 / 30.0);
        BwThemedWorldTest::TearDown();
    }
    ABwEnemy* SpawnEnemy(const FVector& Where)
    {
        ABwEnemy* const Spawned = (*World)->SpawnActor<ABwEnemy>();
        Spawned->SetActorLocation(Where);
        Spawned->Definition = Definition.Get();
        // Plume scales are worked out from this height: 80 x share / 100.
        Spawned->TopHeight = 80.0f;
        return Spawned;
    }
    void Frames(const int32 Count) { World->TickFrames(Count, 0.1f); }
    const FBwStatusPlume* PlumeOf(const ABwEnemy* Of, const char* Status) const
    {
        // Uses find and not the index operator, so that looking never adds an entry and the checks
        // for an empty map stay true.
        const auto Found = Effects->EnemyPlumes.find(FWeakObjectPtr(Of));
        if (Found == Effects->EnemyPlumes.end())
        {
            return nullptr;
        }
        const auto Plume = Found->second.find(FName(Status));
        return Plume != Found->second.end() ? &Plume->second : nullptr;
    }
    bool Shows(const ABwEnemy* Of, const char* Status) const
    {
        const FBwStatusPlume* const Plume = PlumeOf(Of, Status);
        // The entry's own flag and the component must agree; a resting plume keeps a valid
        // component but fails here.
        return Plume && Plume->bActive && Plume->Component.IsValid() && Plume->Component->IsActive();
    }

    FBwPlayerSettings Saved;
    TStrongObjectPtr<UNiagaraSystem> Small{MakePlume(1.0f)};
    TStrongObjectPtr<UNiagaraSystem> Frost{MakePlume(1.0f)};
    TStrongObjectPtr<UNiagaraSystem> Slow{MakePlume(1.0f)};
    TStrongObjectPtr<UNiagaraSystem> Big{MakePlume(400.0f)};
    TStrongObjectPtr<UBwEnemyDefinition> Definition{NewObject<UBwEnemyDefinition>()};
    UBwEffectsSubsystem* Effects = nullptr;
    ABwEnemy* Enemy = nullptr;
};
} // namespace BwStatusPlumesTestPrivate

using namespace BwStatusPlumesTestPrivate;

// From a share of 1 up there is no cap, given as the largest int32. Below that it is 600 x share,
// so 0.25 gives 150, while 0.05 would give 30 and is raised to 60, as are zero and negative
// shares.
TEST(BwStatusVisualLimit, AboutSixHundredTimesTheShareAndNeverBelowSixty)
{
    const struct
    {
        float Share;
        int32 Cap;
    } Cases[] = {{1.0f, std::numeric_limits<int32>::max()},
                 {1.5f, std::numeric_limits<int32>::max()},
                 {0.5f, 300},
                 {0.25f, 150},
                 {0.9f, 540},
                 {0.05f, 60},
                 {0.0f, 60},
                 {-1.0f, 60}};
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwStatusVisualLimit(Case.Share), Case.Cap) << Case.Share;
    }
}

TEST_F(BwStatusPlumesTest, ABurnsPlumeIsAttachedToTheEnemyAndGrowsWithItsStacks)
{
    Enemy->BurnStacks = 1;
    Frames(1);
    ASSERT_TRUE(Shows(Enemy, "Status.Burning"));
    const UNiagaraComponent* const Plume = PlumeOf(Enemy, "Status.Burning")->Component.Get();
    EXPECT_EQ(Plume->GetAttachParent(), Enemy->GetRootComponent());
    EXPECT_EQ(Plume->GetAsset(), Small.Get());
    // The default rules: 0.35 at one stack, towards 1.1 over 8 stacks; the unit is 80 tall, the plume 100.
    EXPECT_NEAR(Plume->GetRelativeScale3D().X, 80.0 * 0.35 / 100.0, 1e-5);
    EXPECT_EQ(Effects->ActivePlumes, 1);

    Enemy->BurnStacks = 5;
    Frames(1);
    EXPECT_EQ(PlumeOf(Enemy, "Status.Burning")->Component.Get(), Plume) << "the same plume, resized";
    // Four stacks above the first, over 8, give the exponent -0.5. The share becomes 0.35 + 0.75 x
    // 0.393 = 0.645 and the scale about 0.52, up from 0.28.
    EXPECT_NEAR(Plume->GetRelativeScale3D().X, 80.0 * (0.35 + 0.75 * (1.0 - std::exp(-0.5))) / 100.0, 1e-5);
    EXPECT_FALSE(Shows(Enemy, "Status.Poisoned"));
}

TEST_F(BwStatusPlumesTest, AFrozenEnemyShowsTheFrostAndNotTheSlow)
{
    Enemy->bFrozen = true;
    Enemy->bSlowed = true;
    Frames(1);
    EXPECT_TRUE(Shows(Enemy, "Status.Frozen"));
    EXPECT_FALSE(Shows(Enemy, "Status.Slowed"));
    // Frost has no stacks to grow with, so it takes the top share of 1.1 at once: a scale of 0.88.
    EXPECT_NEAR(PlumeOf(Enemy, "Status.Frozen")->Scale, 80.0 * 1.1 / 100.0, 1e-5) << "the full share";
    Enemy->bFrozen = false;
    Frames(1);
    // The slow doesn't wait for the frost's plume to finish lingering; it depends on the frozen
    // flag alone.
    EXPECT_TRUE(Shows(Enemy, "Status.Slowed")) << "the slow shows once the frost is gone";
}

TEST_F(BwStatusPlumesTest, AStatusOfOneFrameShowsForFourTenthsAndItsPlumeRestsForReuse)
{
    Enemy->bFrozen = true;
    Frames(1);
    Enemy->bFrozen = false;
    const UNiagaraComponent* const Plume = PlumeOf(Enemy, "Status.Frozen")->Component.Get();
    // The status was last seen on the frame before these, so the three frames reach 0.3 s and the
    // next one reaches the 0.4 s limit.
    Frames(3);
    EXPECT_TRUE(Shows(Enemy, "Status.Frozen")) << "0.3 s after";
    Frames(1);
    ASSERT_NE(PlumeOf(Enemy, "Status.Frozen"), nullptr);
    EXPECT_FALSE(PlumeOf(Enemy, "Status.Frozen")->bActive) << "0.4 s after";
    EXPECT_FALSE(Plume->IsActive());
    // Only showing plumes count towards the cap; a resting one keeps its component but gives up
    // its place.
    EXPECT_EQ(Effects->ActivePlumes, 0);
    Enemy->bFrozen = true;
    Frames(1);
    EXPECT_TRUE(Shows(Enemy, "Status.Frozen"));
    EXPECT_EQ(PlumeOf(Enemy, "Status.Frozen")->Component.Get(), Plume) << "woken, not spawned again";
}

TEST_F(BwStatusPlumesTest, AStatusWithoutAThemeEffectShowsNothingAndCountsNothing)
{
    Enemy->bBleeding = true;
    Frames(2);
    // The entry is made even though the theme has no effect for it, so code that reads EnemyPlumes
    // must check the component.
    ASSERT_NE(PlumeOf(Enemy, "Status.Bleed"), nullptr);
    EXPECT_FALSE(PlumeOf(Enemy, "Status.Bleed")->Component.IsValid());
    EXPECT_EQ(Effects->ActivePlumes, 0);
}

TEST_F(BwStatusPlumesTest, AtTheCapOnlyPlumesAlreadyShowingKeepShowing)
{
    // Indexing creates the enemy's entry. From here the test calls UpdateStatusPlume itself and
    // ticks no frames, so the cap and shares it passes are the ones that decide.
    TMap<FName, FBwStatusPlume>& Plumes = Effects->EnemyPlumes[FWeakObjectPtr(Enemy)];
    Effects->UpdateStatusPlume(Enemy, Plumes, FName("Status.Frozen"), true, 80.0f, 1.0f);
    ASSERT_EQ(Effects->ActivePlumes, 1);
    Effects->PlumeCap = 1;
    Effects->UpdateStatusPlume(Enemy, Plumes, FName("Status.Burning"), true, 80.0f, 1.0f);
    EXPECT_FALSE(Plumes[FName("Status.Burning")].Component.IsValid()) << "no room for a new one";
    Effects->UpdateStatusPlume(Enemy, Plumes, FName("Status.Frozen"), true, 80.0f, 0.5f);
    EXPECT_TRUE(Plumes[FName("Status.Frozen")].bActive);
    // 80 x 0.5 / 100 = 0.4. The cap holds back new plumes only; one that already counts goes on
    // being updated.
    EXPECT_FLOAT_EQ(Plumes[FName("Status.Frozen")].Scale, 0.4f) << "the showing one is still sized";
    EXPECT_EQ(Effects->ActivePlumes, 1);
}

TEST_F(BwStatusPlumesTest, AKilledEnemysPlumesRestUntilItsActorGoesThenTheyAreDestroyed)
{
    Enemy->BurnStacks = 2;
    Enemy->bGooed = true;
    Enemy->bFrozen = true;
    Frames(5);
    const UNiagaraComponent* const Burn = PlumeOf(Enemy, "Status.Burning")->Component.Get();
    const UNiagaraComponent* const Frozen = PlumeOf(Enemy, "Status.Frozen")->Component.Get();
    ASSERT_TRUE(Burn && Frozen);
    Enemy->bDied = true;
    // Called by hand, as there is no replication here to call it. The flag is set first so that
    // the handler finds the enemy dead.
    Enemy->OnRep_Died();
    Frames(1);
    // One frame is enough: death skips the 0.4 s that a status normally lingers.
    EXPECT_FALSE(PlumeOf(Enemy, "Status.Burning")->bActive) << "every status goes off at once";
    EXPECT_FALSE(PlumeOf(Enemy, "Status.Frozen")->bActive);
    EXPECT_TRUE(IsValid(Burn)) << "kept while the actor stands";
    // Taken while the component is alive, because the raw pointer can't be used once the component
    // may be gone.
    const FWeakObjectPtr WeakBurn(Burn);
    Enemy->Destroy();
    Frames(2);
    EXPECT_TRUE(Effects->EnemyPlumes.empty());
    EXPECT_FALSE(WeakBurn.IsValid()) << "destroyed with its enemy";
}

TEST_F(BwStatusPlumesTest, MinimalEffectsLetEveryPlumeGo)
{
    Enemy->bFrozen = true;
    Frames(1);
    const FWeakObjectPtr Plume(PlumeOf(Enemy, "Status.Frozen")->Component.Get());
    ASSERT_TRUE(Plume.IsValid());
    FBwPlayerSettings::Get().EffectsDetail = EBwEffectsDetail::Minimal;
    Frames(2);
    // The entries themselves are removed, not put to rest as when a status ends, and their
    // components are destroyed with them.
    EXPECT_TRUE(Effects->EnemyPlumes.empty());
    EXPECT_FALSE(Plume.IsValid());
}

TEST_F(BwStatusPlumesTest, APlumeThatDrawsLargerThanAssumedIsShrunkToFitAndLoggedOnce)
{
    // Swapped after Activate but before the enemy first freezes, so the first frost plume is
    // spawned from the big system.
    Theme->Effects[FName("Status.Frozen")] = TSoftObjectPtr<UObject>(Big.Get());
    Enemy->bFrozen = true;
    Frames(1);
    const float First = PlumeOf(Enemy, "Status.Frozen")->Scale;
    // The first size assumes a reach of 100, before any particle has been measured: 80 x 1.1 /
    // 100.
    EXPECT_NEAR(First, 0.88f, 1e-5);
    Frames(4);
    // A reference into the map, so the check after the later frames reads the updated record.
    const FBwPlumeReach& Reach = Effects->PlumeReach[FWeakObjectPtr(Big.Get())];
    EXPECT_GT(Reach.Reach, 100.0f) << "its particles reach further than 100 at scale 1";
    EXPECT_LT(PlumeOf(Enemy, "Status.Frozen")->Scale, First);
    EXPECT_FALSE(Reach.bLogged);
    // Brings the total to 35 frames, 3.5 s, which is past the three seconds after which it is
    // logged.
    Frames(30);
    EXPECT_TRUE(Reach.bLogged) << "after three seconds";
}

TEST_F(BwStatusPlumesTest, ARunThatNeverDrawsShowsNoPlumesAndMovesNoModels)
{
    Enemy->bFrozen = true;
    Enemy->Motion = EBwEnemyMotion::Hop;
    // Puts the enemy at a point of its hop where the body is moved, so that the last check can
    // tell hopping from standing still.
    Enemy->ShownDistance = 22.5f * Enemy->GetDisplayScale();
    const FVector Body = Enemy->MeshComponent->GetRelativeLocation();
    FApp::SetCanEverRender(false);
    Frames(3);
    // Put back before the checks, since the flag belongs to the whole process and the last frame
    // needs drawing on.
    FApp::SetCanEverRender(true);
    EXPECT_TRUE(Effects->EnemyPlumes.empty());
    EXPECT_EQ(Enemy->MeshComponent->GetRelativeLocation(), Body);
    Frames(1);
    EXPECT_TRUE(Shows(Enemy, "Status.Frozen"));
    EXPECT_NE(Enemy->MeshComponent->GetRelativeLocation(), Body) << "a drawing run hops";
}
