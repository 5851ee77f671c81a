/*
 * Kills an enemy in various states and checks which effects its death leaves behind. The fixture
 * builds a theme with a separate particle system for each kind of death and makes it active before
 * the world exists. SpawnDeathEffect reads the enemy's state, the theme and the player's settings;
 * its results show up as tracked one-off effects and as flashes, segments and rings on the shot
 * visuals actor. A case therefore sets the enemy's fields first, spawns the effect and then
 * inspects both places.
 */
#include "Engine/GameInstance.h"
#include "Engine/TestWorld.h"
#include "GameFramework/WorldSettings.h"
#include "Misc/App.h"
#include "Particles/NiagaraComponent.h"
#include "Particles/NiagaraSystem.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwEnemyDefinition.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/Effects/BwEffectsSubsystem.h"
#include "WorldActors/Effects/BwShotVisuals.h"

#include <gtest/gtest.h>

namespace BwDeathEffectsTestPrivate
{
// Each call returns a new object, which lets Playing tell the effects apart by asset pointer even
// though their contents are the same.
UNiagaraSystem* MakeSystem()
{
    UNiagaraSystem* const System = NewObject<UNiagaraSystem>();
    FNiagaraEmitterSpec Spec;
    Spec.BurstCount = 1;
    System->Emitters = {Spec};
    return System;
}

// A themed world where grunts have a death effect and the keyed deaths have theirs.
class BwDeathEffectsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Saved = FBwPlayerSettings::Get();
        // Must come before the theme subsystem is fetched below, because a game instance creates
        // its subsystems in Init.
        GameInstance->Init();
        FBwEnemyVisuals Visuals;
        Visuals.DeathEffect = TSoftObjectPtr<UObject>(Death.Get());
        Theme->EnemyVisuals[FName("Grunt")] = Visuals;
        Theme->Effects[FName("Death.Shatter")] = TSoftObjectPtr<UObject>(Shatter.Get());
        Theme->Effects[FName("Death.Ash")] = TSoftObjectPtr<UObject>(Ash.Get());
        Theme->Effects[FName("Death.Crit")] = TSoftObjectPtr<UObject>(Crit.Get());
        GameInstance->GetSubsystem<UBwThemeSubsystem>()->SetActiveTheme(Theme.Get());
        // The world is created last and is given the game instance as its owner, so the effects
        // code can reach the active theme from the world.
        World = MakeUnique<FTestWorld>(Params());
        Definition->VisualId = FName("Grunt");
        Enemy = (*World)->SpawnActor<ABwEnemy>();
        Enemy->Definition = Definition.Get();
        Effects = UBwEffectsSubsystem::Get(World->Get());
        ASSERT_NE(Effects, nullptr);
    }
    void TearDown() override
    {
        FBwPlayerSettings::Get() = Saved;
        World->Destroy(EEndPlayReason::LevelTransition);
        World.reset();
        CollectGarbage();
    }
    FWorldCreationParams Params() const
    {
        FWorldCreationParams Result;
        Result.OwningGameInstance = GameInstance.Get();
        return Result;
    }
    // How many tracked effects play the system, and the scale of the last.
    int32 Playing(const UNiagaraSystem* System, double* OutScale = nullptr) const
    {
        int32 Count = 0;
        for (const FBwTrackedEffect& Tracked : Effects->OneOffEffects)
        {
            // The component is checked first because a tracked entry may outlast the component it
            // points to.
            if (Tracked.Component.IsValid() && Tracked.Component->GetAsset() == System)
            {
                ++Count;
                if (OutScale)
                {
                    *OutScale = Tracked.Component->GetComponentScale().X;
                }
            }
        }
        return Count;
    }

    FBwPlayerSettings Saved;
    // Strong pointers hold the objects that no world owns, so that garbage collection cannot take
    // them during a case.
    TStrongObjectPtr<UGameInstance> GameInstance{NewObject<UGameInstance>()};
    TStrongObjectPtr<UBwThemeDataAsset> Theme{NewObject<UBwThemeDataAsset>()};
    TStrongObjectPtr<UBwEnemyDefinition> Definition{NewObject<UBwEnemyDefinition>()};
    TStrongObjectPtr<UNiagaraSystem> Death{MakeSystem()};
    TStrongObjectPtr<UNiagaraSystem> Shatter{MakeSystem()};
    TStrongObjectPtr<UNiagaraSystem> Ash{MakeSystem()};
    TStrongObjectPtr<UNiagaraSystem> Crit{MakeSystem()};
    // Held by pointer because the world can be built only once SetUp has prepared the game
    // instance and the theme.
    TUniquePtr<FTestWorld> World;
    ABwEnemy* Enemy = nullptr;
    UBwEffectsSubsystem* Effects = nullptr;
};
} // namespace BwDeathEffectsTestPrivate

using BwDeathEffectsTestPrivate::BwDeathEffectsTest;

// Both states are set at once to test their precedence: the kind's own effect plays, plus the one
// for being frozen. Eight shards of two segments each give the 16.
TEST_F(BwDeathEffectsTest, AFrozenEnemyThatBurnedShattersWithShards)
{
    Enemy->bFrozen = true;
    Enemy->BurnStacks = 3;
    UBwEffectsSubsystem::SpawnDeathEffect(Enemy);
    EXPECT_EQ(Playing(Death.Get()), 1);
    EXPECT_EQ(Playing(Shatter.Get()), 1);
    EXPECT_EQ(Playing(Ash.Get()), 0) << "frozen wins over burning";
    const ABwShotVisuals* const Shots = Effects->GetShotVisuals();
    EXPECT_EQ(Shots->Flashes.size(), 1u) << "the ice flash, no embers";
    EXPECT_EQ(Shots->Segments.size(), 16u) << "eight shards of a glow and a core each";
}

TEST_F(BwDeathEffectsTest, ACriticalKillShowsEvenWhenItsKindIsThinned)
{
    FBwPlayerSettings::Get().EffectsDetail = EBwEffectsDetail::Full;
    // With full detail and a cap of 1, speed 4 leaves a share of 1/4. The first death plays and
    // the second is thinned.
    FBwPlayerSettings::Get().EffectsSpeedCap = 1.0f;
    (*World)->GetWorldSettings()->SetTimeDilation(4.0f);
    UBwEffectsSubsystem::SpawnDeathEffect(Enemy);
    UBwEffectsSubsystem::SpawnDeathEffect(Enemy);
    EXPECT_EQ(Playing(Death.Get()), 1) << "a quarter of the kind's ordinary deaths show";
    // The third death would still fall in the thinned part of four, so a count of 2 below shows
    // that critical kills skip the thinning.
    Enemy->bCritKill = true;
    double Scale = 0.0;
    UBwEffectsSubsystem::SpawnDeathEffect(Enemy);
    EXPECT_EQ(Playing(Death.Get(), &Scale), 2);
    // With a display scale of 3 this comes to 1.5 x 3 x 0.3 = 1.35.
    EXPECT_NEAR(Scale, 1.5 * Enemy->GetDisplayScale() * 0.3, 1e-4) << "1.5 times the size";
    EXPECT_EQ(Playing(Crit.Get()), 1);
    const ABwShotVisuals* const Shots = Effects->GetShotVisuals();
    // Two ordinary deaths came before, so a single ring means that they drew none.
    ASSERT_EQ(Shots->Rings.size(), 1u);
    EXPECT_FLOAT_EQ(Shots->Rings[0].Radius, 100.0f * Enemy->GetDisplayScale());
}

TEST_F(BwDeathEffectsTest, ABossRingIsTwelveHundredAcrossWhateverItsSize)
{
    Enemy->Stats.bBoss = true;
    // A size of 4 would show in the radius if the boss ring were scaled like the ring of a
    // critical kill.
    Enemy->Stats.Size = 4.0f;
    UBwEffectsSubsystem::SpawnDeathEffect(Enemy);
    const ABwShotVisuals* const Shots = Effects->GetShotVisuals();
    ASSERT_EQ(Shots->Rings.size(), 1u);
    EXPECT_FLOAT_EQ(Shots->Rings[0].Radius, 1200.0f);
}

TEST_F(BwDeathEffectsTest, AKindWithoutVisualsDiesUnseen)
{
    // The theme has no entry for this id. Even a critical kill, which otherwise adds its own
    // effect, must then spawn nothing, and a null enemy is accepted and ignored.
    Definition->VisualId = FName("Ghost");
    Enemy->bCritKill = true;
    UBwEffectsSubsystem::SpawnDeathEffect(Enemy);
    UBwEffectsSubsystem::SpawnDeathEffect(nullptr);
    EXPECT_TRUE(Effects->OneOffEffects.empty());
    EXPECT_TRUE(Effects->GetShotVisuals()->Flashes.empty());
}
