#pragma once

#include "Engine/Engine.h"
#include "Engine/URL.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"

#include "PendingNetGame.generated.h"

class UNetDriver;

// A join under way: the connection to a host, from the engine's Browse to the host's welcome, while the
// current world plays on. The engine ticks it each frame and opens the host's map once it is welcomed (or
// raises the failure and lets it go).
UCLASS(Transient)
class UPendingNetGame : public UObject
{
    GENERATED_BODY()
public:
    // Makes the driver and starts connecting to the address's host, to log in with the options ("?Name=Ann").
    // False, with the reason, when it can't.
    bool Initialize(const FURL& InURL, const FString& InLoginOptions, FString& OutError);
    // Moves the connection on: what arrived, then what waits to be sent.
    void Tick(float DeltaSeconds);
    // Ends the attempt: the connection closes and the driver goes.
    void Cancel();

    UNetDriver* GetNetDriver() const;
    // Gives the driver to the world that opened the host's map; the pending game is done with it.
    UNetDriver* TakeNetDriver();
    // The join address, with the host's map once welcomed.
    const FURL& GetURL() const { return URL; }
    const FString& GetLoginOptions() const { return LoginOptions; }

    // From the driver: the host welcomed this player into the map (a package path).
    void NotifyWelcomed(const FString& MapName);
    // From the driver: the join failed for that reason.
    void NotifyFailed(ENetworkFailure::Type InFailureType, const FString& Error);

    // The host has welcomed this player: its map can be opened.
    bool bSuccessfullyConnected = false;
    // Why the join failed; empty while it goes on.
    FString ConnectionError;
    ENetworkFailure::Type FailureType = ENetworkFailure::PendingConnectionFailure;

private:
    UPROPERTY(Transient) TObjectPtr<UNetDriver> NetDriver;
    FURL URL;
    FString LoginOptions;
};
