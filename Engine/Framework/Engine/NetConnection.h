#pragma once

#include "Engine/Player.h"
#include "Text/String.h"
#include "UObject/ObjectPtr.h"

#include "NetConnection.generated.h"

class UNetDriver;

// Where a connection stands. Compared and logged, so the numbers are fixed.
enum EConnectionState : uint8
{
    USOCK_Invalid = 0,
    // Closed, or never opened: nothing more is sent or received.
    USOCK_Closed = 1,
    // Connecting, or logging in: no game yet.
    USOCK_Pending = 2,
    // In the game.
    USOCK_Open = 3,
};

// One link between a server and a joiner, seen from either end: the joiner's player on the server (the
// UPlayer its controller serves), the host on the joiner. The net layer makes it and keeps its figures.
UCLASS(Abstract, Transient)
class UNetConnection : public UPlayer
{
    GENERATED_BODY()
public:
    EConnectionState GetConnectionState() const { return State; }
    UNetDriver* GetDriver() const;

    // The other end's address: "192.168.1.5:7777", or "192.168.1.5" without the port.
    virtual FString LowLevelGetRemoteAddress(bool bAppendPort = false) const;
    // Sends what is waiting at once rather than at the end of the frame (before the process ends, say).
    virtual void FlushNet() = 0;
    // Ends the link: the other side is told, and on a server the joiner's controller logs out.
    virtual void Close() = 0;

    // The driver's time (UNetDriver::GetElapsedTime) when anything last arrived on this link.
    double LastReceiveTime = 0.0;
    // Running totals since the link opened: bytes and packets each way, and packets lost on the way out (as
    // the transport knows them) and on the way in (always 0: nothing tells this end of them).
    int64 InTotalBytes = 0;
    int64 OutTotalBytes = 0;
    int64 InTotalPackets = 0;
    int64 OutTotalPackets = 0;
    int64 InTotalPacketsLost = 0;
    int64 OutTotalPacketsLost = 0;
    // The link's mean round trip, as the transport last measured it; 0 until it has.
    double RoundTripSeconds = 0.0;
    // Who the other end is, as an online service vouched for it: on a host the joiner's id its ticket proved, on
    // a joiner the id of the host it reached by join code. Empty when nothing vouched for it (a game on the home
    // network, or by address).
    FString LinkPeerId;

protected:
    UPROPERTY(Transient) TObjectPtr<UNetDriver> Driver;
    FString RemoteAddress;
    int32 RemotePort = 0;
    EConnectionState State = USOCK_Invalid;
};
