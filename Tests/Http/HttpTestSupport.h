#pragma once

#include "Containers/Ticker.h"
#include "HAL/PlatformTime.h"
#include "HttpClient.h"
#include "HttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

// Client and server meet on loopback, both moved on by the core ticker as a frame would.
namespace BwHttpTest
{
// A TCP port nothing listens on right now.
inline uint32 FindFreePort()
{
    const int Handle = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in Address{};
    Address.sin_family = AF_INET;
    Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t Length = sizeof(Address);
    ::bind(Handle, reinterpret_cast<const sockaddr*>(&Address), sizeof(Address));
    ::getsockname(Handle, reinterpret_cast<sockaddr*>(&Address), &Length);
    ::close(Handle);
    return ntohs(Address.sin_port);
}

// Ticks the core ticker as frames do until the test holds or the time is up; whether it held.
template <class FTest>
bool PumpUntil(const FTest& Test, const double Seconds = 5.0)
{
    const double End = FPlatformTime::Seconds() + Seconds;
    while (FPlatformTime::Seconds() < End)
    {
        FTSTicker::GetCoreTicker().Tick(0.001f);
        if (Test())
        {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

// Sends the request and pumps until its completion ran; the response it got.
inline FHttpResponse SendAndWait(FHttpRequest Request, const double Seconds = 5.0)
{
    FHttpResponse Got;
    bool bDone = false;
    FHttpClient::Get().Send(std::move(Request),
                            [&](const FHttpResponse& Response)
                            {
                                Got = Response;
                                bDone = true;
                            });
    PumpUntil([&] { return bDone; }, Seconds);
    return Got;
}

// A socket that listens on every address (or loopback only) and never accepts: what connects waits in its
// backlog. Its port goes to OutPort; the caller closes it.
inline int ListenRaw(uint32& OutPort, const bool bLoopbackOnly = true)
{
    const int Handle = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in Address{};
    Address.sin_family = AF_INET;
    Address.sin_addr.s_addr = htonl(bLoopbackOnly ? INADDR_LOOPBACK : INADDR_ANY);
    socklen_t Length = sizeof(Address);
    if (::bind(Handle, reinterpret_cast<const sockaddr*>(&Address), sizeof(Address)) != 0 || ::listen(Handle, 4) != 0)
    {
        ::close(Handle);
        return -1;
    }
    ::getsockname(Handle, reinterpret_cast<sockaddr*>(&Address), &Length);
    OutPort = ntohs(Address.sin_port);
    return Handle;
}

// A plain TCP connection to a loopback port, for peers that misbehave.
inline int ConnectRaw(const uint32 Port)
{
    const int Handle = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in Address{};
    Address.sin_family = AF_INET;
    Address.sin_port = htons(static_cast<uint16_t>(Port));
    Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(Handle, reinterpret_cast<const sockaddr*>(&Address), sizeof(Address)) != 0)
    {
        ::close(Handle);
        return -1;
    }
    return Handle;
}

// Whether the server has closed the raw connection (it reads the end of the stream).
inline bool IsClosedByPeer(const int Handle)
{
    char Byte = 0;
    return ::recv(Handle, &Byte, 1, MSG_DONTWAIT) == 0;
}

// A router on a free port with these limits; the module's limits are put back afterwards.
inline TSharedPtr<FHttpRouter> MakeRouter(const FHttpServerLimits& Limits = FHttpServerLimits())
{
    FHttpServerModule& Module = FHttpServerModule::Get();
    const FHttpServerLimits Before = Module.GetLimits();
    Module.SetLimits(Limits);
    TSharedPtr<FHttpRouter> Router = Module.GetHttpRouter(FindFreePort());
    Module.SetLimits(Before);
    return Router;
}
} // namespace BwHttpTest
