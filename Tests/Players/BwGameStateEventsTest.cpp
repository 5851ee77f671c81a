// What every machine hears and sees of the match's one-off events: the theme's sound of a game event, placed or
// flat, its effect, and a milestone's fanfare and burst around the player's view.
#include "AudioDevice.h"
#include "Components/AudioComponent.h"
#include "Engine/GameInstance.h"
#include "Engine/TestWorld.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/WorldSettings.h"
#include "LogCapture.h"
#include "Particles/NiagaraComponent.h"
#include "Particles/NiagaraSystem.h"
#include "Players/BwGameState.h"
#include "Sound/SoundWave.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/Audio/BwSoundSources.h"
#include "WorldActors/Effects/BwEffectsSubsystem.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace BwGameStateEventsTestPrivate
{
// Two different sounds, so that a test can tell which key of the theme was played.
constexpr const char* BeepPath = "/Game/Tests/Audio/S_TestBeep.S_TestBeep";
constexpr const char* LoopPath = "/Game/Tests/Audio/S_TestLoop.S_TestLoop";

// Each call makes a separate system with one emitter that bursts a single particle. Sparks and
// Burst are built alike, but Shown compares addresses and so keeps them apart.
UNiagaraSystem* MakeSystem()
{
    UNiagaraSystem* const System = NewObject<UNiagaraSystem>();
    FNiagaraEmitterSpec Spec;
    Spec.BurstCount = 1;
    System->Emitters = {Spec};
    return System;
}

// A game world with an active theme of the test's own, heard on SDL's dummy driver: the audio subsystem reads the
// theme's sounds from the theme subsystem, as the game's sound sources do.
class BwGameStateEventsTest : public ::testing::Test
{
protected:
    // The order counts: the theme is filled before it is made active, and the game instance is
    // initialised before its subsystem is asked for and before the world that it owns is created.
    void SetUp() override
    {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // SDL picks its driver from the environment when audio starts, so the variable has to be
        // set before this call.
        ASSERT_TRUE(FAudioDevice::StartMainDevice());
        FBwSoundSources& Sources = FBwSoundSources::Get();
        // Both hooks capture this fixture and are called later, during playback, so they must not
        // outlive it; TearDown replaces them.
        Sources.ActiveTheme = [this]() -> const UObject* { return BwGetActiveTheme(GameInstance->GetWorld()); };
        Sources.FindThemeSound = [this](const FName Key) -> const FSoftObjectPtr*
        {
            const auto Found = Theme->Sounds.find(Key);
            // A null answer stands for a key that the theme lacks, as with "Game.Sell" below.
            return Found != Theme->Sounds.end() ? &Found->second : nullptr;
        };
        Beep = LoadObject<USoundWave>(nullptr, BeepPath);
        Loop = LoadObject<USoundWave>(nullptr, LoopPath);
        ASSERT_NE(Beep, nullptr);
        ASSERT_NE(Loop, nullptr);
        Theme->Sounds[FName("Game.Build")] = TSoftObjectPtr<UObject>(Beep);
        Theme->Sounds[FName("Game.Victory")] = TSoftObjectPtr<UObject>(Loop);
        Theme->Effects[FName("Game.Build")] = TSoftObjectPtr<UObject>(Sparks.Get());
        // Victory has an effect too, so when a flat victory shows none, the reason is the flag and
        // not a gap in the theme. "Game.Milestone" gets an effect but no sound, which the
        // milestone test relies on.
        Theme->Effects[FName("Game.Victory")] = TSoftObjectPtr<UObject>(Sparks.Get());
        Theme->Effects[FName("Game.Milestone")] = TSoftObjectPtr<UObject>(Burst.Get());

        GameInstance->Init();
        GameInstance->GetSubsystem<UBwThemeSubsystem>()->SetActiveTheme(Theme.Get());
        FWorldCreationParams Params;
        Params.OwningGameInstance = GameInstance.Get();
        World = MakeUnique<FTestWorld>(Params);
        // The ActiveTheme hook asks the game instance for its world, so the instance has to know
        // the new one.
        GameInstance->SetCurrentWorld(World->Get());
        State = (*World)->SpawnActor<ABwGameState>();
        Effects = UBwEffectsSubsystem::Get(World->Get());
        ASSERT_NE(Effects, nullptr);
    }
    // Takes things down in reverse: the world goes while its game instance still runs, and the
    // sound hooks are reset before the fixture they point to is gone.
    void TearDown() override
    {
        World->Destroy(EEndPlayReason::LevelTransition);
        World.reset();
        GameInstance->Shutdown();
        FBwSoundSources::Get() = FBwSoundSources();
        FAudioDevice::StopMainDevice();
        CollectGarbage();
    }

    // The components playing the sound now.
    TArray<UAudioComponent*> Playing(const USoundBase* Sound) const
    {
        TArray<UObject*> Objects;
        // The search covers direct children of the transient package only, which is where the
        // playing components are expected; nested objects are left out.
        GetObjectsWithOuter(GetTransientPackage(), Objects, false);
        TArray<UAudioComponent*> Found;
        for (UObject* const Object : Objects)
        {
            UAudioComponent* const Component = Cast<UAudioComponent>(Object);
            // The cast gives null for objects of other classes, and IsValid drops those together
            // with components already marked for destruction.
            if (IsValid(Component) && Component->IsPlaying() && Component->Sound.Get() == Sound)
            {
                Found.push_back(Component);
            }
        }
        return Found;
    }
    // The tracked effects that play the system.
    TArray<const FBwTrackedEffect*> Shown(const UNiagaraSystem* System) const
    {
        // The pointers lead into the subsystem's own OneOffEffects, so read them before a later
        // event can change that container.
        TArray<const FBwTrackedEffect*> Found;
        for (const FBwTrackedEffect& Tracked : Effects->OneOffEffects)
        {
            if (Tracked.Component.IsValid() && Tracked.Component->GetAsset() == System)
            {
                Found.push_back(&Tracked);
            }
        }
        return Found;
    }

    TStrongObjectPtr<UGameInstance> GameInstance{NewObject<UGameInstance>()};
    TStrongObjectPtr<UBwThemeDataAsset> Theme{NewObject<UBwThemeDataAsset>()};
    TStrongObjectPtr<UNiagaraSystem> Sparks{MakeSystem()};
    TStrongObjectPtr<UNiagaraSystem> Burst{MakeSystem()};
    USoundWave* Beep = nullptr;
    USoundWave* Loop = nullptr;
    // Held by pointer because the world can only be built in SetUp, once the game instance is
    // ready to own it.
    TUniquePtr<FTestWorld> World;
    ABwGameState* State = nullptr;
    UBwEffectsSubsystem* Effects = nullptr;
};
} // namespace BwGameStateEventsTestPrivate

using BwGameStateEventsTestPrivate::BwGameStateEventsTest;

TEST_F(BwGameStateEventsTest, AGameEventPlaysItsSoundWhereItHappenedAndShowsItsEffect)
{
    const FVector Where(1200.0, -300.0, 40.0);
    // Calls the body of the multicast directly, which is what each machine runs when the event
    // reaches it; no network is needed.
    State->MulticastGameEvent_Implementation("Game.Build", FVector_NetQuantize(Where), false);
    const TArray<UAudioComponent*> Sounds = Playing(Beep);
    ASSERT_EQ(Sounds.size(), 1u);
    EXPECT_FALSE(Sounds[0]->bIsUISound) << "placed in the world";
    EXPECT_NEAR(FVector::Dist(Sounds[0]->GetComponentLocation(), Where), 0.0, 1.0);
    const TArray<const FBwTrackedEffect*> Sparked = Shown(Sparks.Get());
    ASSERT_EQ(Sparked.size(), 1u);
    EXPECT_NEAR(FVector::Dist(Sparked[0]->Component->GetComponentLocation(), Where), 0.0, 1.0);
    EXPECT_NEAR(Sparked[0]->Component->GetComponentScale().X, 1.0, 1e-6);
    // Game time at normal speed; the milestone test shows how time dilation stretches a lifetime.
    EXPECT_FLOAT_EQ(Sparked[0]->Lifetime, 1.5f);

    // On screen: heard flat, and no effect in the world; a key the theme lacks plays nothing.
    State->MulticastGameEvent_Implementation("Game.Victory", FVector_NetQuantize(Where), true);
    const TArray<UAudioComponent*> Flat = Playing(Loop);
    ASSERT_EQ(Flat.size(), 1u);
    EXPECT_TRUE(Flat[0]->bIsUISound);
    // The one effect is still the sparks of "Game.Build".
    EXPECT_EQ(Effects->OneOffEffects.size(), 1u);
    State->MulticastGameEvent_Implementation("Game.Sell", FVector_NetQuantize(Where), false);
    EXPECT_EQ(Effects->OneOffEffects.size(), 1u);
}

TEST_F(BwGameStateEventsTest, AMilestonePlaysItsOwnFanfareOrTheVictoryAndBurstsAroundTheView)
{
    APlayerController* const Player = (*World)->SpawnActor<APlayerController>();
    // The burst is placed around the local player's view, so the spawned controller has to count
    // as local.
    Player->SetAsLocalPlayerController();
    Player->SetActorLocation(FVector(500.0, 600.0, 700.0));
    FVector View;
    FRotator Facing;
    // The expected place is asked of the controller, since a view point need not equal the actor's
    // location.
    Player->GetPlayerViewPoint(View, Facing);
    (*World)->GetWorldSettings()->SetTimeDilation(2.0f);

    // Capturing has to begin before the milestone, or its log line would be missed.
    const FLogCapture Log;
    State->MulticastMilestone_Implementation(20);
    // Without a milestone sound of its own the theme's victory plays, flat.
    const TArray<UAudioComponent*> Victory = Playing(Loop);
    ASSERT_EQ(Victory.size(), 1u);
    EXPECT_TRUE(Victory[0]->bIsUISound);
    const TArray<const FBwTrackedEffect*> Bursts = Shown(Burst.Get());
    ASSERT_EQ(Bursts.size(), 1u);
    EXPECT_NEAR(FVector::Dist(Bursts[0]->Component->GetComponentLocation(), View), 0.0, 1.0);
    EXPECT_NEAR(Bursts[0]->Component->GetComponentScale().X, 4.0, 1e-6);
    EXPECT_FLOAT_EQ(Bursts[0]->Lifetime, 6.0f) << "three real seconds at twice the speed";
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Milestone: wave 20 beaten."), 1);

    // From here the theme has a fanfare of its own, so wave 30 must take it and leave the victory
    // alone.
    Theme->Sounds[FName("Game.Milestone")] = TSoftObjectPtr<UObject>(Beep);
    State->MulticastMilestone_Implementation(30);
    EXPECT_EQ(Playing(Beep).size(), 1u);
    // The one found is still playing from wave 20; a fallback taken by mistake would make it two.
    EXPECT_EQ(Playing(Loop).size(), 1u) << "no second victory";
}
