/*
 * Wraps one IPv4 UDP descriptor, held in Handle, with -1 standing for closed. Create comes first,
 * then the options and Bind, then sending and receiving; on a closed socket these calls report
 * failure instead of reaching the system. Addresses and ports are in host byte order at the
 * interface and are swapped only where a sockaddr_in is filled or read.
 */
#include "UdpSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

FUdpSocket::~FUdpSocket()
{
    Close();
}

bool FUdpSocket::Create(FString& OutError)
{
    // An already open socket is closed first, so its descriptor doesn't leak; its options and
    // binding go with it and must be set again.
    Close();
    Handle = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (Handle < 0)
    {
        OutError = std::strerror(errno);
        return false;
    }
    return true;
}

void FUdpSocket::Close()
{
    if (Handle >= 0)
    {
        ::close(Handle);
        // Makes a second Close, such as the destructor's, do nothing. The system may already have
        // given the old number to another descriptor.
        Handle = -1;
    }
}

bool FUdpSocket::SetBroadcast(const bool bAllow)
{
    const int Value = bAllow ? 1 : 0;
    return Handle >= 0 && ::setsockopt(Handle, SOL_SOCKET, SO_BROADCAST, &Value, sizeof(Value)) == 0;
}

bool FUdpSocket::SetReuseAddress(const bool bAllow)
{
    const int Value = bAllow ? 1 : 0;
    // This has to be set before Bind, which is when the system checks for a port conflict.
    return Handle >= 0 && ::setsockopt(Handle, SOL_SOCKET, SO_REUSEADDR, &Value, sizeof(Value)) == 0;
}

bool FUdpSocket::Bind(const uint32 Port, FString& OutError)
{
    sockaddr_in Address{};
    Address.sin_family = AF_INET;
    Address.sin_port = htons(static_cast<uint16_t>(Port));
    Address.sin_addr.s_addr = htonl(INADDR_ANY);
    // The port is checked before ::bind runs, because the narrowing above would turn 65536 into 0
    // and bind a port of the system's choosing.
    if (Handle < 0 || Port > 65535 || ::bind(Handle, reinterpret_cast<const sockaddr*>(&Address), sizeof(Address)) != 0)
    {
        // Follows the order of the condition above, so errno is read only when ::bind itself
        // failed.
        OutError = Handle < 0 ? "the socket is closed" : Port > 65535 ? "no such port" : std::strerror(errno);
        return false;
    }
    return true;
}

uint32 FUdpSocket::GetLocalPort() const
{
    sockaddr_in Address{};
    socklen_t Length = sizeof(Address);
    if (Handle < 0 || ::getsockname(Handle, reinterpret_cast<sockaddr*>(&Address), &Length) != 0)
    {
        return 0;
    }
    // After a Bind to port 0 this is how the caller learns which port the system picked.
    return ntohs(Address.sin_port);
}

bool FUdpSocket::SendTo(const uint32 Address, const uint32 Port, const uint8* Data, const int32 Size)
{
    sockaddr_in To{};
    To.sin_family = AF_INET;
    To.sin_port = htons(static_cast<uint16_t>(Port));
    To.sin_addr.s_addr = htonl(Address);
    // A datagram of no bytes is valid and counts as sent when the system returns 0.
    return Handle >= 0 && Size >= 0 &&
           ::sendto(Handle, Data, static_cast<size_t>(Size), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&To),
                    sizeof(To)) == Size;
}

bool FUdpSocket::HasPendingData() const
{
    int Pending = 0;
    if (Handle < 0)
    {
        return false;
    }
    // FIONREAD says 0 for a waiting datagram of no bytes; a peek tells them apart from nothing at all.
    if (::ioctl(Handle, FIONREAD, &Pending) == 0 && Pending > 0)
    {
        return true;
    }
    char Byte = 0;
    // The peek leaves the datagram queued for RecvFrom.
    return ::recv(Handle, &Byte, 1, MSG_PEEK | MSG_DONTWAIT) >= 0;
}

int32 FUdpSocket::RecvFrom(uint8* Buffer, const int32 BufferSize, uint32& OutAddress, uint32& OutPort,
                           bool& OutTruncated)
{
    OutTruncated = false;
    if (Handle < 0 || BufferSize <= 0)
    {
        return -1;
    }
    sockaddr_in From{};
    socklen_t Length = sizeof(From);
    // MSG_TRUNC gives the datagram's real length, so one longer than the buffer is known for what it is.
    const ssize_t Read = ::recvfrom(Handle, Buffer, static_cast<size_t>(BufferSize), MSG_DONTWAIT | MSG_TRUNC,
                                    reinterpret_cast<sockaddr*>(&From), &Length);
    if (Read < 0)
    {
        return -1;
    }
    // The sender is filled in only on success; after -1 both outputs keep what they held.
    OutAddress = ntohl(From.sin_addr.s_addr);
    OutPort = ntohs(From.sin_port);
    OutTruncated = Read > BufferSize;
    // With a 1200-byte buffer, a 1500-byte datagram gives 1200 and OutTruncated; the other 300
    // bytes are gone. A result of 0 is an empty datagram, so a draining loop must stop at -1, not
    // at 0.
    return static_cast<int32>(Read > BufferSize ? BufferSize : Read);
}

FString BwIpv4ToString(const uint32 Address)
{
    return FString::Printf("%u.%u.%u.%u", (Address >> 24) & 0xFF, (Address >> 16) & 0xFF, (Address >> 8) & 0xFF,
                           Address & 0xFF);
}

bool BwIpv4FromString(const FString& Text, uint32& OutAddress)
{
    in_addr Parsed{};
    if (inet_pton(AF_INET, *Text, &Parsed) != 1)
    {
        return false;
    }
    OutAddress = ntohl(Parsed.s_addr);
    return true;
}
