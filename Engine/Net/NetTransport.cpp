/*
 * Holds one process-wide choice of transport that is read at the moment a transport is created, so
 * a switch leaves those already made as they are.
 */
#include "NetTransport.h"

namespace BwNetTransportPrivate
{
ENetTransportKind GKind = ENetTransportKind::Enet;
} // namespace BwNetTransportPrivate

void BwSetNetTransportKind(const ENetTransportKind Kind)
{
    BwNetTransportPrivate::GKind = Kind;
}

ENetTransportKind BwGetNetTransportKind()
{
    return BwNetTransportPrivate::GKind;
}

TUniquePtr<INetTransport> BwCreateNetTransport()
{
    return BwGetNetTransportKind() == ENetTransportKind::Loopback ? BwCreateLoopbackTransport()
                                                                  : BwCreateEnetTransport();
}
