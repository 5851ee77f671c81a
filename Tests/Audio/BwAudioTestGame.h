#pragma once

#include "AudioTestTypes.h"
#include "BwLog.h"
#include "BwThemeStartupWait.h"
#include "Components/AudioComponent.h"
#include "Containers/Containers.h"
#include "Engine/GameInstance.h"
#include "Engine/TestWorld.h"
#include "Profile/BwPlayerSettings.h"
#include "Theme/BwRuntimeSoundWave.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/Audio/BwAudioSubsystem.h"
#include "WorldActors/Audio/BwSoundSources.h"

// A game instance with its audio subsystem and a world it plays, over a stand-in theme and settings of the
// test's own, installed as the audio subsystem's sources. Verbose audio lines are logged while it lives.
class FBwAudioTestGame
{
public:
    explicit FBwAudioTestGame(const FWorldCreationParams& WorldParams = FWorldCreationParams())
    {
        FBwSoundSources& Sources = FBwSoundSources::Get();
        Sources.ActiveTheme = [this]() -> const UObject* { return bThemeActive ? Theme.Get() : nullptr; };
        Sources.FindThemeSound = [this](const FName Key) -> const FSoftObjectPtr*
        {
            const auto Found = Theme->Sounds.find(Key);
            return Found != Theme->Sounds.end() ? &Found->second : nullptr;
        };
        Sources.FindSoundSlot = [this](const FString& SlotPath) -> const FSoftObjectPtr*
        {
            const auto Found = Theme->Slots.find(SlotPath);
            return Found != Theme->Slots.end() ? &Found->second : nullptr;
        };
        Sources.SwitchableSounds = [this]() -> const TArray<FBwSwitchableSound>& { return Switchable; };
        Sources.PlayerSettings = [this]() -> const FBwPlayerSettings& { return Settings; };
        PreviousVerbosity = LogBwAudio.GetVerbosity();
        LogBwAudio.SetVerbosity(ELogVerbosity::Verbose);

        GameInstance->Init();
        FWorldCreationParams Params = WorldParams;
        Params.OwningGameInstance = GameInstance.Get();
        World = MakeUnique<FTestWorld>(Params);
        GameInstance->SetCurrentWorld(World->Get());
        Audio = GameInstance->GetSubsystem<UBwAudioSubsystem>();
        // The game's own theme is in force before a test plays: its announcement restarts the music.
        BwWaitForStartUpTheme(*GameInstance);
    }

    ~FBwAudioTestGame()
    {
        World.reset();
        GameInstance->Shutdown();
        FBwSoundSources::Get() = FBwSoundSources();
        LogBwAudio.SetVerbosity(PreviousVerbosity);
        CollectGarbage();
    }

    FBwAudioTestGame(const FBwAudioTestGame&) = delete;
    FBwAudioTestGame& operator=(const FBwAudioTestGame&) = delete;

    // The theme gives the sound for the key, or for the slot path.
    void AddThemeSound(const FName Key, const UObject* Sound) { Theme->Sounds[Key] = FSoftObjectPtr(Sound); }
    void AddSlotSound(const FString& SlotPath, const UObject* Sound) { Theme->Slots[SlotPath] = FSoftObjectPtr(Sound); }

    // The components that play the sound now (for a decoded sound, the copies over its clip).
    TArray<UAudioComponent*> FindPlaying(const USoundBase* Sound) const
    {
        TArray<UObject*> Objects;
        GetObjectsWithOuter(GetTransientPackage(), Objects, false);
        const UBwRuntimeSoundWave* const Decoded = Cast<UBwRuntimeSoundWave>(Sound);
        TArray<UAudioComponent*> Playing;
        for (UObject* const Object : Objects)
        {
            UAudioComponent* const Component = Cast<UAudioComponent>(Object);
            if (!IsValid(Component) || !Component->IsPlaying())
            {
                continue;
            }
            const UBwRuntimeSoundWave* const Copy = Cast<UBwRuntimeSoundWave>(Component->Sound.Get());
            if (Component->Sound.Get() == Sound || (Decoded && Copy && Copy->Clip == Decoded->Clip))
            {
                Playing.push_back(Component);
            }
        }
        return Playing;
    }

    UWorld* GetWorld() const { return World->Get(); }

    FBwPlayerSettings Settings;
    TArray<FBwSwitchableSound> Switchable;
    bool bThemeActive = true;
    TStrongObjectPtr<UAudioTestTheme> Theme{NewObject<UAudioTestTheme>()};
    TStrongObjectPtr<UGameInstance> GameInstance{NewObject<UGameInstance>()};
    TUniquePtr<FTestWorld> World;
    UBwAudioSubsystem* Audio = nullptr;

private:
    ELogVerbosity PreviousVerbosity = ELogVerbosity::Log;
};
