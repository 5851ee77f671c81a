/*
 * Carries a join around one net driver: Initialize creates and connects it, Tick receives before
 * it sends, and the two Notify methods record the outcome in plain fields without touching the
 * driver. The driver leaves either through Cancel, which shuts it down, or through TakeNetDriver,
 * which hands it over with no shutdown.
 */
#include "Engine/PendingNetGame.h"

#include "Engine/NetDriver.h"

bool UPendingNetGame::Initialize(const FURL& InURL, const FString& InLoginOptions, FString& OutError)
{
    URL = InURL;
    LoginOptions = InLoginOptions;
    NetDriver = UNetDriver::CreateNetDriver(this, OutError);
    if (!NetDriver)
    {
        return false;
    }
    if (!NetDriver->InitConnect(this, URL, OutError))
    {
        NetDriver->Shutdown();
        NetDriver = nullptr;
        return false;
    }
    return true;
}

void UPendingNetGame::Tick(const float DeltaSeconds)
{
    if (NetDriver)
    {
        NetDriver->TickDispatch(DeltaSeconds);
    }
    // The dispatch may have ended the attempt.
    if (NetDriver)
    {
        NetDriver->TickFlush(DeltaSeconds);
    }
}

void UPendingNetGame::Cancel()
{
    if (NetDriver)
    {
        NetDriver->Shutdown();
        NetDriver = nullptr;
    }
}

UNetDriver* UPendingNetGame::GetNetDriver() const
{
    return NetDriver.Get();
}

UNetDriver* UPendingNetGame::TakeNetDriver()
{
    UNetDriver* const Driver = NetDriver.Get();
    NetDriver = nullptr;
    return Driver;
}

void UPendingNetGame::NotifyWelcomed(const FString& MapName)
{
    URL.Map = MapName;
    bSuccessfullyConnected = true;
}

void UPendingNetGame::NotifyFailed(const ENetworkFailure::Type InFailureType, const FString& Error)
{
    // The first failure stands: a later report changes neither the type nor the text.
    if (!ConnectionError.IsEmpty())
    {
        return;
    }
    FailureType = InFailureType;
    // ConnectionError doubles as the failure flag, so an empty reason is replaced by a text.
    ConnectionError = Error.IsEmpty() ? FString("The connection to the host failed.") : Error;
}
