/*
 * Picks one IPv4 address of this machine to show to others. BwFindLocalLanAddress turns the
 * adapters that are up into text, and BwPickLocalLanAddress chooses among them by text alone, so
 * the choice can be run without real adapters.
 */
#include "Menu/BwLocalLanAddress.h"

#include "BwLog.h"
#include "NetAdapters.h"
#include "Text/CString.h"

namespace BwLocalLanAddressLocal
{
// Parts must hold at least two entries; the caller's test for four ensures it.
bool IsPrivate(const TArray<FString>& Parts)
{
    if (Parts[0] == "10" || (Parts[0] == "192" && Parts[1] == "168"))
    {
        return true;
    }
    if (Parts[0] != "172")
    {
        return false;
    }
    const int32 Second = FCString::Atoi(*Parts[1]);
    // Both ends count: 16 and 31 are private, 15 and 32 aren't.
    return Second >= 16 && Second <= 31;
}

// Expects the first part in the highest byte: a top byte of 0x0A writes "10." first.
FString WriteAddress(const uint32 Address)
{
    return FString::Printf("%u.%u.%u.%u", (Address >> 24) & 0xFFu, (Address >> 16) & 0xFFu, (Address >> 8) & 0xFFu,
                           Address & 0xFFu);
}
} // namespace BwLocalLanAddressLocal

FString BwPickLocalLanAddress(const TArray<FString>& Addresses)
{
    using namespace BwLocalLanAddressLocal;
    const FString* FirstOther = nullptr;
    for (const FString& Address : Addresses)
    {
        TArray<FString> Parts;
        Address.ParseIntoArray(Parts, ".", false);
        if (Parts.size() != 4 || Address.StartsWith("127.") || Address.StartsWith("169.254."))
        {
            continue;
        }
        if (IsPrivate(Parts))
        {
            return Address;
        }
        if (!FirstOther)
        {
            // Only remembered, since a private address later in the list still wins.
            FirstOther = &Address;
        }
    }
    return FirstOther ? *FirstOther : FString();
}

FString BwFindLocalLanAddress()
{
    TArray<FNetAdapterAddress> Adapters;
    FString Error;
    if (!BwListNetAdapters(Adapters, Error))
    {
        UE_LOG(LogBwCore, Warning, "This PC's network addresses couldn't be read (%s).", *Error);
        return FString();
    }
    TArray<FString> Addresses;
    for (const FNetAdapterAddress& Adapter : Adapters)
    {
        // An adapter that is down carries no game a friend could join.
        if (Adapter.bUp && !Adapter.bLoopback)
        {
            Addresses.push_back(BwLocalLanAddressLocal::WriteAddress(Adapter.Address));
        }
    }
    return BwPickLocalLanAddress(Addresses);
}
