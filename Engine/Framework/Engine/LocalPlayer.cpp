/*
 * Logs this machine's player into a world's game mode and starts the player's subsystems on
 * demand. SpawnPlayActor parses the address, adds the nickname through GetLoginOptions, then calls
 * PreLogin, Login and PostLogin in that order, stopping at the first refusal.
 */
#include "Engine/LocalPlayer.h"

#include "Engine/GameViewportClient.h"
#include "Engine/URL.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"

#include <cctype>
#include <unistd.h>

ULocalPlayer::ULocalPlayer() = default;

ULocalPlayer::~ULocalPlayer() = default;

UGameViewportClient* ULocalPlayer::GetViewportClient() const
{
    return ViewportClient.Get();
}

void ULocalPlayer::SetViewportClient(UGameViewportClient* InViewportClient)
{
    ViewportClient = InViewportClient;
}

void ULocalPlayer::EnsureSubsystems() const
{
    // A player already marked as garbage starts no subsystems, so a late GetSubsystem can't bring
    // them up during its destruction.
    if (!SubsystemCollection.IsInitialized() && !IsGarbage())
    {
        SubsystemCollection.Initialize(const_cast<ULocalPlayer*>(this));
    }
}

FString ULocalPlayer::GetNickname() const
{
    char HostName[256] = {};
    // One byte is held back because gethostname may leave a cut-off name unterminated; the
    // zero-filled last byte then ends the loop below.
    if (::gethostname(HostName, sizeof(HostName) - 1) != 0)
    {
        return FString();
    }
    // Only what an address option can carry: the name travels as "?Name=...".
    FString Nickname;
    for (const char* Character = HostName; *Character != '\0'; ++Character)
    {
        // isalnum is undefined for negative values, which a plain char can hold.
        const unsigned char Code = static_cast<unsigned char>(*Character);
        // Dots are dropped too: "my-pc.local" becomes "my-pclocal".
        if (std::isalnum(Code) || *Character == '-' || *Character == '_')
        {
            Nickname.AppendChar(*Character);
        }
    }
    return Nickname;
}

FString ULocalPlayer::GetLoginOptions(const FURL& URL) const
{
    FURL PlayerURL = URL;
    const FString Nickname = GetNickname();
    // A name given in the address wins over the machine's.
    if (!Nickname.IsEmpty() && !PlayerURL.HasOption("Name"))
    {
        PlayerURL.AddOption("Name=" + Nickname);
    }
    return PlayerURL.GetOptionsString();
}

bool ULocalPlayer::SpawnPlayActor(const FString& URL, FString& OutError, UWorld* InWorld)
{
    if (!InWorld || InWorld->IsNetMode(NM_Client))
    {
        OutError = "Only the server makes a player's controller.";
        return false;
    }
    AGameModeBase* const GameMode = UGameplayStatics::GetGameMode(InWorld);
    if (!GameMode)
    {
        OutError = FString::Printf("%s has no game mode to log the player into.", *InWorld->GetMapName());
        return false;
    }
    FURL PlayerURL;
    if (!FURL::Parse(URL, PlayerURL, OutError))
    {
        return false;
    }
    const FString Options = GetLoginOptions(PlayerURL);
    // PreLogin reports a refusal only through this text, so anything left in it from before would
    // read as one.
    OutError.Empty();
    GameMode->PreLogin(Options, FString(), OutError);
    if (!OutError.IsEmpty())
    {
        return false;
    }
    // A simulated proxy on the other side is what marks the controller as this machine's own.
    APlayerController* const Controller = GameMode->Login(this, ROLE_SimulatedProxy, Options, OutError);
    if (!Controller)
    {
        if (OutError.IsEmpty())
        {
            OutError = FString::Printf("%s made no player controller.", *GameMode->GetName());
        }
        return false;
    }
    // The controller gets its player before PostLogin, which can then rely on it.
    Controller->SetPlayer(this);
    GameMode->PostLogin(Controller);
    return true;
}
