#pragma once

#include "CoreTypes.h"
#include "Text/String.h"

// A non-blocking IPv4 datagram socket, for the game's small broadcasts on the home network. Nothing here waits:
// a send that can't go is lost, a read with nothing pending answers at once.
class FUdpSocket
{
public:
    FUdpSocket() = default;
    ~FUdpSocket();
    FUdpSocket(const FUdpSocket&) = delete;
    FUdpSocket& operator=(const FUdpSocket&) = delete;

    // Makes the socket, non-blocking; false (with the system's reason) when the system gives none.
    bool Create(FString& OutError);
    bool IsOpen() const { return Handle >= 0; }
    void Close();

    bool SetBroadcast(bool bAllow);
    // Lets other sockets of this machine bind the same port.
    bool SetReuseAddress(bool bAllow);
    // Binds to every local address on the port (0: one the system picks); false with the system's reason.
    bool Bind(uint32 Port, FString& OutError);
    // The port bound, 0 when none.
    uint32 GetLocalPort() const;

    // Sends one datagram to the address (most significant byte first) and port; whether the system took it.
    bool SendTo(uint32 Address, uint32 Port, const uint8* Data, int32 Size);
    // Whether a datagram waits to be read.
    bool HasPendingData() const;
    // Reads one waiting datagram into the buffer: its length, or -1 when nothing waits or the read failed. A
    // datagram longer than the buffer is cut to it, and OutTruncated says so.
    int32 RecvFrom(uint8* Buffer, int32 BufferSize, uint32& OutAddress, uint32& OutPort, bool& OutTruncated);

private:
    int Handle = -1;
};

// "192.168.1.20" for 0xC0A80114.
FString BwIpv4ToString(uint32 Address);
// The address of "192.168.1.20", most significant byte first; false for anything else.
bool BwIpv4FromString(const FString& Text, uint32& OutAddress);
