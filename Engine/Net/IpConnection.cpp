/*
 * Gathers outgoing messages into one packet per delivery lane and hands finished packets to the
 * driver's transport. SendMessage appends to a lane and sends what was there first when the new
 * message would overfill it; remote calls wait in a queue until SendQueuedCalls turns them into
 * messages. FlushNet sends the calls and then the packets at once. The transport is looked up
 * through the driver at each use, so a link keeps working when the driver replaces its transport.
 */
#include "IpConnection.h"

#include "IpNetDriver.h"
#include "NetLogs.h"

namespace BwIpConnectionPrivate
{
// Packets are filled to about this: reliable ones large (the transport splits them), unreliable ones within
// one datagram, so that a lost piece loses no more than itself.
constexpr int32 ReliablePacketBytes = 64 * 1024;
constexpr int32 UnreliablePacketBytes = 1100;
// A message's type and length take at most this.
constexpr int32 MessageHeaderBytes = 11;
} // namespace BwIpConnectionPrivate

// Also called on a link already in use when the driver reconnects: half-filled packets meant for
// the old peer are thrown away, while the login stage, queued calls and times stay as they are.
void UIpConnection::InitConnection(UIpNetDriver* InDriver, const uint32 InPeer, const FString& InAddress,
                                   const int32 InPort, const EConnectionState InState)
{
    Driver = InDriver;
    Peer = InPeer;
    RemoteAddress = InAddress;
    RemotePort = InPort;
    State = InState;
    for (FNetWriter& Packet : Packets)
    {
        Packet.Reset();
    }
}

// Null once the driver is gone or has shut down, so callers test it.
INetTransport* UIpConnection::GetTransport() const
{
    const UIpNetDriver* const IpDriver = Cast<UIpNetDriver>(Driver.Get());
    return IpDriver ? IpDriver->GetTransport() : nullptr;
}

void UIpConnection::SendMessage(const BwNetProtocol::EMessage Type, const FNetWriter& Payload,
                                const ENetDelivery Channel)
{
    using namespace BwIpConnectionPrivate;
    if (State == USOCK_Closed)
    {
        return;
    }
    if (Payload.Num() > INetTransport::MaxPacketBytes - MessageHeaderBytes)
    {
        UE_LOG(LogNet, Error, "A message of %d bytes to %s is larger than a packet may be: it is not sent",
               Payload.Num(), *LowLevelGetRemoteAddress(true));
        return;
    }
    const int32 Target = Channel == ENetDelivery::Reliable ? ReliablePacketBytes : UnreliablePacketBytes;
    FNetWriter& Packet = Packets[static_cast<int32>(Channel)];
    // With 600 bytes waiting in the unreliable lane, a 500-byte payload gives 600 + 500 + 11 =
    // 1111, over 1100, so the 600 go first. An empty packet takes its message whatever the size: a
    // payload above the target travels as one packet of its own.
    if (!Packet.IsEmpty() && Packet.Num() + Payload.Num() + MessageHeaderBytes > Target)
    {
        SendPacket(Channel);
    }
    BwNetProtocol::WriteMessage(Packet, Type, Payload);
}

void UIpConnection::QueueCall(const uint32 NetId, FNetWriter&& Payload, const ENetDelivery Channel)
{
    QueuedCalls.push_back(FQueuedCall{NetId, std::move(Payload), Channel});
}

void UIpConnection::SendQueuedCalls()
{
    const UIpNetDriver* const IpDriver = Cast<UIpNetDriver>(Driver.Get());
    const bool bServer = IpDriver && IpDriver->IsServer();
    for (const FQueuedCall& Call : QueuedCalls)
    {
        // On a server, only actors this joiner has been sent can take calls there.
        if (!bServer || Channels.contains(Call.NetId))
        {
            SendMessage(BwNetProtocol::EMessage::RemoteCall, Call.Payload, Call.Channel);
        }
    }
    // Calls skipped above go too; they are not kept for a later frame.
    QueuedCalls.clear();
}

void UIpConnection::SendPacket(const ENetDelivery Channel)
{
    FNetWriter& Packet = Packets[static_cast<int32>(Channel)];
    INetTransport* const Transport = GetTransport();
    // Without a transport the packet's contents are discarded, so they can't pile up.
    if (Packet.IsEmpty() || !Transport)
    {
        Packet.Reset();
        return;
    }
    if (Transport->Send(Peer, Channel, Packet.GetData(), Packet.Num()))
    {
        OutTotalBytes += Packet.Num();
        ++OutTotalPackets;
    }
    // SendKeepAlives measures the link's quiet time from here.
    if (const UIpNetDriver* const IpDriver = Cast<UIpNetDriver>(Driver.Get()))
    {
        LastSendTime = IpDriver->GetElapsedTime();
    }
    Packet.Reset();
}

void UIpConnection::SendPendingPackets()
{
    SendPacket(ENetDelivery::Reliable);
    SendPacket(ENetDelivery::Unreliable);
    UpdateLossCount();
}

void UIpConnection::FlushNet()
{
    SendQueuedCalls();
    SendPendingPackets();
    if (INetTransport* const Transport = GetTransport())
    {
        Transport->Flush();
    }
}

void UIpConnection::UpdateLossCount()
{
    // A closed link keeps the last figures it had.
    if (INetTransport* const Transport = GetTransport(); Transport && State != USOCK_Closed)
    {
        OutTotalPacketsLost = Transport->GetPacketsLost(Peer);
        RoundTripSeconds = Transport->GetRoundTripSeconds(Peer);
    }
}

void UIpConnection::Close()
{
    CloseWithReason(BwNetProtocol::ELeaveReason::Left, "The connection was closed.");
}

void UIpConnection::CloseWithReason(const BwNetProtocol::ELeaveReason Reason, const FString& Text)
{
    if (State == USOCK_Closed)
    {
        return;
    }
    FNetWriter Payload;
    Payload.WriteByte(static_cast<uint8>(Reason));
    // ReceiveLeave reads the text with the same limit of 1024.
    Payload.WriteString(Text.Left(1024));
    // The order matters: SendMessage ignores a closed link, so Leave has to be written and flushed
    // before the link is disconnected and marked closed.
    SendMessage(BwNetProtocol::EMessage::Leave, Payload, ENetDelivery::Reliable);
    SendPendingPackets();
    if (INetTransport* const Transport = GetTransport())
    {
        Transport->Flush();
        Transport->Disconnect(Peer);
    }
    State = USOCK_Closed;
}
