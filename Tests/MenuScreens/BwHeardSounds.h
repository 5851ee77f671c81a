#pragma once

#include "BwLog.h"
#include "Containers/Containers.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/TestWorld.h"
#include "LogCapture.h"
#include "Profile/BwPlayerSettings.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/Audio/BwSoundSources.h"

// A running game world whose audio subsystem takes the menus' interface sounds. Every sound is switched off for
// it, so each sound it is given shows as a "Held back" line of its log.
class FHeardSounds
{
public:
    FHeardSounds()
    {
        Settings.MutedSounds = {"Interface.Click", "Interface.Denied"};
        FBwSoundSources::Get().PlayerSettings = [this]() -> const FBwPlayerSettings& { return Settings; };
        PreviousVerbosity = LogBwAudio.GetVerbosity();
        LogBwAudio.SetVerbosity(ELogVerbosity::Verbose);
        GameInstance->Init();
        Engine->Init(false);
        PreviousEngine = GEngine;
        GEngine = Engine.Get();
        FWorldCreationParams Params;
        Params.OwningGameInstance = GameInstance.Get();
        World = MakeUnique<FTestWorld>(Params);
        GameInstance->SetCurrentWorld(World->Get());
        Engine->GetGameWorldContext()->SetCurrentWorld(World->Get());
    }
    ~FHeardSounds()
    {
        World.reset();
        GEngine = PreviousEngine;
        Engine->PreExit();
        GameInstance->Shutdown();
        FBwSoundSources::Get().PlayerSettings = Previous;
        LogBwAudio.SetVerbosity(PreviousVerbosity);
    }
    FHeardSounds(const FHeardSounds&) = delete;
    FHeardSounds& operator=(const FHeardSounds&) = delete;

    // How often the sound was played since the last ask.
    int32 Take(const char* Key)
    {
        const int32 Count = Log.Count(ELogVerbosity::Verbose, FString::Printf("Held back %s (switched off).", Key));
        const int32 New = Count - Counted[Key];
        Counted[Key] = Count;
        return New;
    }

private:
    FBwPlayerSettings Settings;
    TFunction<const FBwPlayerSettings&()> Previous = FBwSoundSources::Get().PlayerSettings;
    ELogVerbosity PreviousVerbosity = ELogVerbosity::Log;
    TStrongObjectPtr<UGameInstance> GameInstance{NewObject<UGameInstance>()};
    TStrongObjectPtr<UEngine> Engine{NewObject<UEngine>()};
    UEngine* PreviousEngine = nullptr;
    TUniquePtr<FTestWorld> World;
    FLogCapture Log;
    TMap<FString, int32> Counted;
};
