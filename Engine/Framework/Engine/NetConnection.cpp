#include "Engine/NetConnection.h"

FString UNetConnection::LowLevelGetRemoteAddress(const bool bAppendPort) const
{
    return bAppendPort ? FString::Printf("%s:%d", *RemoteAddress, RemotePort) : RemoteAddress;
}
