#include "NetAdapters.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <bit>
#include <cerrno>
#include <cstring>

bool BwListNetAdapters(TArray<FNetAdapterAddress>& OutAddresses, FString& OutError)
{
    OutAddresses.clear();
    ifaddrs* List = nullptr;
    if (::getifaddrs(&List) != 0)
    {
        OutError = std::strerror(errno);
        return false;
    }
    for (const ifaddrs* Entry = List; Entry; Entry = Entry->ifa_next)
    {
        if (!Entry->ifa_addr || Entry->ifa_addr->sa_family != AF_INET)
        {
            continue;
        }
        FNetAdapterAddress Address;
        Address.Address = ntohl(reinterpret_cast<const sockaddr_in*>(Entry->ifa_addr)->sin_addr.s_addr);
        const uint32 Mask =
            Entry->ifa_netmask ? ntohl(reinterpret_cast<const sockaddr_in*>(Entry->ifa_netmask)->sin_addr.s_addr) : 0;
        // A netmask is its prefix's ones followed by zeros.
        Address.PrefixLength = std::popcount(Mask);
        Address.bUp = (Entry->ifa_flags & IFF_UP) != 0 && (Entry->ifa_flags & IFF_RUNNING) != 0;
        Address.bLoopback = (Entry->ifa_flags & IFF_LOOPBACK) != 0;
        OutAddresses.push_back(Address);
    }
    ::freeifaddrs(List);
    return true;
}
