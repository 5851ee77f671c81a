/*
 * Reads a link's stored driver and remote address, adding the port only when asked.
 */
#include "Engine/NetConnection.h"

#include "Engine/NetDriver.h"

UNetDriver* UNetConnection::GetDriver() const
{
    return Driver.Get();
}

FString UNetConnection::LowLevelGetRemoteAddress(const bool bAppendPort) const
{
    return bAppendPort ? FString::Printf("%s:%d", *RemoteAddress, RemotePort) : RemoteAddress;
}
