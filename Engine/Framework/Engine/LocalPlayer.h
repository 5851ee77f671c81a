#pragma once

#include "Engine/Player.h"

#include "LocalPlayer.generated.h"

class UWorld;
struct FURL;

// The person at this machine. The engine makes one at start-up and logs it into every world it opens.
UCLASS(Transient)
class ULocalPlayer : public UPlayer
{
    GENERATED_BODY()
public:
    // The name the player joins a game with: the machine's name, empty when it has none.
    virtual FString GetNickname() const;
    // The options this player logs into a game with: the address's, with "Name=" the nickname when the address
    // names none and the player has one.
    FString GetLoginOptions(const FURL& URL) const;

    // Logs the player into the world's game mode with GetLoginOptions of the address and
    // gives it the controller the game mode made. False, with the reason, when the world is a network client's
    // or the game mode refuses.
    bool SpawnPlayActor(const FString& URL, FString& OutError, UWorld* InWorld);
};
