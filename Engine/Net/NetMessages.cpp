#include "NetMessages.h"

#include "NetWire.h"

void BwNetProtocol::WriteMessage(FNetWriter& Packet, const EMessage Type, const FNetWriter& Payload)
{
    Packet.WriteByte(static_cast<uint8>(Type));
    Packet.WriteVarUInt(static_cast<uint64>(Payload.Num()));
    Packet.Append(Payload);
}
