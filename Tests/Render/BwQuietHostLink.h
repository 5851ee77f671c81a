#pragma once

#include "Engine/NetConnection.h"
#include "Engine/NetDriver.h"

#include "BwQuietHostLink.generated.h"

// A joiner's open link to a host that last said something QuietSeconds ago, for a picture of what a joiner sees
// then; it sends and receives nothing.
UCLASS(Transient)
class UBwQuietHostConnection : public UNetConnection
{
    GENERATED_BODY()
public:
    UBwQuietHostConnection() { State = USOCK_Open; }
    void FlushNet() override {}
    void Close() override { State = USOCK_Closed; }
};

UCLASS(Transient)
class UBwQuietHostDriver : public UNetDriver
{
    GENERATED_BODY()
public:
    static constexpr double Now = 100.0;
    void HearLast(const double QuietSeconds)
    {
        UBwQuietHostConnection* const Link = NewObject<UBwQuietHostConnection>(this);
        Link->LastReceiveTime = Now - QuietSeconds;
        ServerConnection = Link;
    }
    bool InitListen(UWorld*, const FURL&, FString&) override { return false; }
    bool InitConnect(UPendingNetGame*, const FURL&, FString&) override { return false; }
    void TickDispatch(float) override {}
    void TickFlush(float) override {}
    void ProcessRemoteFunction(AActor*, UFunction*, void*, UObject*) override {}
    void NotifyActorDestroyed(AActor*) override {}
    void Shutdown() override {}
    double GetElapsedTime() const override { return Now; }
};
