#include "NetTestPair.h"

#include "Config/ConfigCacheIni.h"
#include "Config/GameMapsSettings.h"
#include "Engine/LocalPlayer.h"
#include "Engine/NetConnection.h"
#include "Engine/PendingNetGame.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "IpNetDriver.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace BwNetTestPairPrivate
{
// A UDP port free on loopback as far as the machine can tell right now; 0 when none can be probed.
int32 FindFreeUdpPort()
{
    const int Handle = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (Handle < 0)
    {
        return 0;
    }
    sockaddr_in Address{};
    Address.sin_family = AF_INET;
    Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t Length = sizeof(Address);
    const bool bProbed = ::bind(Handle, reinterpret_cast<const sockaddr*>(&Address), sizeof(Address)) == 0 &&
                         ::getsockname(Handle, reinterpret_cast<sockaddr*>(&Address), &Length) == 0;
    ::close(Handle);
    return bProbed ? ntohs(Address.sin_port) : 0;
}

UEngine* MakeEngine()
{
    UEngine* const Engine = NewObject<UEngine>(GetTransientPackage());
    Engine->AddToRoot();
    Engine->Init();
    return Engine;
}

void EndEngine(UEngine* Engine)
{
    Engine->PreExit();
    Engine->RemoveFromRoot();
}
} // namespace BwNetTestPairPrivate

FNetTestPair::FNetTestPair()
{
    SetConfig(FGameMapsSettings::SectionName, "GameDefaultMap", DefaultMap);
    HostEngine = BwNetTestPairPrivate::MakeEngine();
    GEngine = HostEngine;
    JoinerEngine = BwNetTestPairPrivate::MakeEngine();
}

FNetTestPair::~FNetTestPair()
{
    BwNetTestPairPrivate::EndEngine(JoinerEngine);
    BwNetTestPairPrivate::EndEngine(HostEngine);
    GEngine = nullptr;
    CollectGarbage();
    for (const auto& [Section, Key] : ConfigSet)
    {
        GConfig->RemoveKey(Section, Key, GEngineIni);
    }
}

void FNetTestPair::SetConfig(const FString& Section, const FString& Key, const FString& Value)
{
    GConfig->SetString(Section, Key, Value, GEngineIni);
    ConfigSet.emplace_back(Section, Key);
}

bool FNetTestPair::Host(const FString& URL, FString& OutError)
{
    FURL Parsed;
    if (!FURL::Parse(URL, Parsed, OutError) || !HostEngine->Browse(HostContext(), Parsed, OutError))
    {
        return false;
    }
    if (Parsed.HasOption("listen") && (!HostWorld() || !HostWorld()->GetNetDriver()))
    {
        OutError = "the host could not listen (is its port taken?)";
        return false;
    }
    return true;
}

bool FNetTestPair::HostOnFreePort(const FString& URL, int32& OutPort, FString& OutError)
{
    using namespace BwNetTestPairPrivate;
    constexpr int32 Tries = 5;
    for (int32 Try = 0; Try < Tries; ++Try)
    {
        OutPort = FindFreeUdpPort();
        if (OutPort > 0 && Host(FString::Printf("%s?Port=%d", *URL, OutPort), OutError))
        {
            return true;
        }
    }
    return false;
}

bool FNetTestPair::Join(const FString& Address, FString& OutError)
{
    FURL Parsed;
    return FURL::Parse(Address, Parsed, OutError) && JoinerEngine->Browse(JoinerContext(), Parsed, OutError);
}

void FNetTestPair::Tick(const int32 Frames, const float DeltaSeconds)
{
    for (int32 Frame = 0; Frame < Frames; ++Frame)
    {
        HostEngine->Tick(DeltaSeconds);
        JoinerEngine->Tick(DeltaSeconds);
        CollectGarbage();
    }
}

bool FNetTestPair::TickUntil(const std::function<bool()>& Test, const int32 MaxFrames)
{
    for (int32 Frame = 0; Frame < MaxFrames; ++Frame)
    {
        if (Test())
        {
            return true;
        }
        Tick();
    }
    return Test();
}

bool FNetTestPair::HostAndJoin(FString& OutError, const FString& JoinOptions, const FString& URL)
{
    if (!Host(URL, OutError) || !Join("127.0.0.1:7777" + JoinOptions, OutError))
    {
        return false;
    }
    if (!TickUntil([this] { return JoinerController() != nullptr && JoinerControllerOnHost() != nullptr; }))
    {
        OutError = "the joiner never got its player controller";
        return false;
    }
    return true;
}

UIpNetDriver* FNetTestPair::HostDriver() const
{
    return HostWorld() ? Cast<UIpNetDriver>(HostWorld()->GetNetDriver()) : nullptr;
}

UIpNetDriver* FNetTestPair::JoinerDriver() const
{
    if (JoinerWorld() && JoinerWorld()->GetNetDriver())
    {
        return Cast<UIpNetDriver>(JoinerWorld()->GetNetDriver());
    }
    const UPendingNetGame* const Pending = JoinerContext().PendingNetGame.Get();
    return Pending ? Cast<UIpNetDriver>(Pending->GetNetDriver()) : nullptr;
}

APlayerController* FNetTestPair::JoinerControllerOnHost() const
{
    const UIpNetDriver* const Driver = HostDriver();
    if (!Driver)
    {
        return nullptr;
    }
    // Links that never logged in (a fuzz test's) have no controller.
    for (const TObjectPtr<UNetConnection>& Connection : Driver->ClientConnections)
    {
        if (APlayerController* const Controller = Connection->GetPlayerController())
        {
            return Controller;
        }
    }
    return nullptr;
}

APlayerController* FNetTestPair::JoinerController() const
{
    const ULocalPlayer* const Player = JoinerEngine->GetFirstGamePlayer();
    APlayerController* const Controller = Player ? Player->GetPlayerController() : nullptr;
    return Controller && Controller->GetWorld() == JoinerWorld() ? Controller : nullptr;
}

AActor* FNetTestPair::FindCopy(const AActor* HostActor) const
{
    const UIpNetDriver* const Host = HostDriver();
    const UIpNetDriver* const Joiner = JoinerDriver();
    return Host && Joiner ? Joiner->FindActorByNetId(Host->GetNetIdOf(HostActor)) : nullptr;
}
