#pragma once

#include "Containers/Containers.h"
#include "Engine/Engine.h"
#include "Text/String.h"

#include <functional>
#include <utility>

class AActor;
class APlayerController;
class UIpNetDriver;
class UWorld;

// A host and a joiner in one process over the loopback transport: two engines, each with its game instance,
// local player and world context (the host's is GEngine), ticked in turn a frame at a time.
class FNetTestPair
{
public:
    // The host's game: the net test map with the test game mode, listening.
    static constexpr const char* HostURL = "L_NetTest?game=NetTestGameMode?listen";
    // Where a joiner goes back to when its host is gone.
    static constexpr const char* DefaultMap = "/Game/Tests/Maps/L_Test";

    FNetTestPair();
    ~FNetTestPair();
    FNetTestPair(const FNetTestPair&) = delete;
    FNetTestPair& operator=(const FNetTestPair&) = delete;

    // Opens the address on the host; false, with the reason, when it doesn't open or, asked to listen, the host
    // has no net driver (the engine enters the map all the same, as a game does, warning of the failure).
    bool Host(const FString& URL, FString& OutError);
    // Host on a UDP port free when probed ("?Port=" added to the URL), tried again on another should a process
    // take the port between the probe and the host's bind; the port taken in OutPort.
    bool HostOnFreePort(const FString& URL, int32& OutPort, FString& OutError);
    // Starts the joiner's join of the address ("127.0.0.1:7777?Name=Ann").
    bool Join(const FString& Address, FString& OutError);
    // Host and joiner run frames of the step in turn.
    void Tick(int32 Frames = 1, float DeltaSeconds = 1.0f / 30.0f);
    // Frames until the test holds, at most MaxFrames; whether it held.
    bool TickUntil(const std::function<bool()>& Test, int32 MaxFrames = 100);
    // Host (the address, HostURL unless given), then a join that waits until the joiner has its player
    // controller.
    bool HostAndJoin(FString& OutError, const FString& JoinOptions = FString(), const FString& URL = HostURL);
    // A setting of the engine's configuration for the pair's life ([/Script/EngineNet.IpNetDriver] and such).
    void SetConfig(const FString& Section, const FString& Key, const FString& Value);

    UEngine* GetHostEngine() const { return HostEngine; }
    UEngine* GetJoinerEngine() const { return JoinerEngine; }
    FWorldContext& HostContext() const { return *HostEngine->GetGameWorldContext(); }
    FWorldContext& JoinerContext() const { return *JoinerEngine->GetGameWorldContext(); }
    UWorld* HostWorld() const { return HostContext().World(); }
    UWorld* JoinerWorld() const { return JoinerContext().World(); }
    UIpNetDriver* HostDriver() const;
    UIpNetDriver* JoinerDriver() const;
    // The joiner's controller on the host, and the joiner's own copy of it.
    APlayerController* JoinerControllerOnHost() const;
    APlayerController* JoinerController() const;

    // The joiner's copy of a host actor (by its net id); null until it arrives.
    template <class T>
    T* FindOnJoiner(const AActor* HostActor) const
    {
        return static_cast<T*>(FindCopy(HostActor));
    }

private:
    AActor* FindCopy(const AActor* HostActor) const;

    UEngine* HostEngine = nullptr;
    UEngine* JoinerEngine = nullptr;
    TArray<std::pair<FString, FString>> ConfigSet;
};
