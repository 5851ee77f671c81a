#pragma once

#include "Containers/Containers.h"
#include "Engine/NetConnection.h"
#include "NetActorChannel.h"
#include "NetMessages.h"
#include "NetTransport.h"
#include "NetWire.h"

#include "IpConnection.generated.h"

class UIpNetDriver;
struct FNetNameAllowance;

// One link of the net layer's driver: its place in the login, what it has been sent of each replicated actor,
// the remote calls waiting for the frame's end, and the packets it is filling. Messages are gathered per lane
// into packets that the frame's end (or FlushNet) sends.
UCLASS(Transient)
class UIpConnection : public UNetConnection
{
    GENERATED_BODY()
public:
    // Where a joiner stands in the login, as the server sees it.
    enum class ELoginStage : uint8
    {
        // Linked; its Hello hasn't come.
        AwaitingHello,
        // Welcomed; loading the map, its Join hasn't come.
        AwaitingJoin,
        // In the game: its player controller plays and the world replicates to it.
        Joined,
    };

    void InitConnection(UIpNetDriver* InDriver, uint32 InPeer, const FString& InAddress, int32 InPort,
                        EConnectionState InState);
    void SetConnectionState(EConnectionState InState) { State = InState; }
    uint32 GetPeer() const { return Peer; }

    // Adds the message to the lane's packet; a packet that would pass its size goes first.
    void SendMessage(BwNetProtocol::EMessage Type, const FNetWriter& Payload, ENetDelivery Channel);
    // A remote call made this frame: sent at the frame's end after the actors it may name.
    void QueueCall(uint32 NetId, FNetWriter&& Payload, ENetDelivery Channel);
    // Sends the queued calls whose actors this connection has (the others are dropped: their actors never
    // reached it).
    void SendQueuedCalls();
    // Sends the packets filled so far (the transport puts them on the wire at its next flush).
    void SendPendingPackets();
    void FlushNet() override;
    // Tells the other side (Leave, with the text) and ends the link; the driver lets the connection go.
    void Close() override;
    void CloseWithReason(BwNetProtocol::ELeaveReason Reason, const FString& Text);
    // The transport's count of packets lost on the way out, and its round trip.
    void UpdateLossCount();

    ELoginStage LoginStage = ELoginStage::AwaitingHello;
    // The driver's time when the link opened, and when anything last went out on it.
    double OpenTime = 0.0;
    double LastSendTime = 0.0;
    // What the joiner logged in with ("?Name=Ann").
    FString LoginOptions;
    // Server: its Hello came with a ticket that the online service is checking; the welcome waits for the answer.
    bool bAwaitingTicket = false;
    // The server's record of what each replicated actor has sent here, by net id.
    TMap<uint32, FNetActorChannel> Channels;
    // The new names this link's peer may still make here: its machine's allowance on a host (set once its Hello
    // is taken), the host's on a joiner. Kept by the driver, which outlives the connection.
    FNetNameAllowance* Names = nullptr;
    // Whether the refusal of the peer's names has been logged.
    bool bNamesRefusedLogged = false;

private:
    struct FQueuedCall
    {
        uint32 NetId = 0;
        FNetWriter Payload;
        ENetDelivery Channel = ENetDelivery::Reliable;
    };

    void SendPacket(ENetDelivery Channel);
    INetTransport* GetTransport() const;

    TArray<FQueuedCall> QueuedCalls;
    FNetWriter Packets[NumNetChannels];
    uint32 Peer = 0;
};
