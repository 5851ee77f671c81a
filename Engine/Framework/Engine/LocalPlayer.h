#pragma once

#include "Engine/Player.h"
#include "Subsystems/LocalPlayerSubsystem.h"
#include "Subsystems/SubsystemCollection.h"
#include "UObject/WeakObjectPtr.h"

#include "LocalPlayer.generated.h"

class UGameViewportClient;
class UWorld;
struct FURL;

// The person at this machine. The engine makes one at start-up and logs it into every world it opens.
UCLASS(Transient)
class ULocalPlayer : public UPlayer
{
    GENERATED_BODY()
public:
    ULocalPlayer();
    ~ULocalPlayer() override;

    // The name the player joins a game with: the machine's name, empty when it has none.
    virtual FString GetNickname() const;
    // The options this player logs into a game with: the address's, with "Name=" the nickname when the address
    // names none and the player has one.
    FString GetLoginOptions(const FURL& URL) const;

    // Logs the player into the world's game mode with GetLoginOptions of the address and
    // gives it the controller the game mode made. False, with the reason, when the world is a network client's
    // or the game mode refuses.
    bool SpawnPlayActor(const FString& URL, FString& OutError, UWorld* InWorld);

    // The player's subsystems, made on the first ask.
    template <class T>
    T* GetSubsystem() const
    {
        EnsureSubsystems();
        return SubsystemCollection.GetSubsystem<T>();
    }
    // As above, for a player that may be null.
    template <class T>
    static T* GetSubsystem(const ULocalPlayer* LocalPlayer)
    {
        return LocalPlayer ? LocalPlayer->GetSubsystem<T>() : nullptr;
    }
    // Ends the player's subsystems (the engine does at exit).
    void DeinitializeSubsystems() { SubsystemCollection.Deinitialize(); }

    // The window the player looks through; null in a run that draws nothing.
    UGameViewportClient* GetViewportClient() const;
    void SetViewportClient(UGameViewportClient* InViewportClient);

private:
    void EnsureSubsystems() const;

    mutable FObjectSubsystemCollection<ULocalPlayerSubsystem> SubsystemCollection;
    TWeakObjectPtr<UGameViewportClient> ViewportClient;
};
