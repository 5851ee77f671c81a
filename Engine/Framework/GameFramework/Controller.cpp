/*
 * Ties a controller to its pawn and its player state, and undoes both ties when the controller is
 * destroyed. Possess and UnPossess lead to the virtual OnPossess and OnUnPossess, which tell the
 * pawn and record the change here. The authority makes the player state, and clients receive it
 * and the pawn by replication.
 */
#include "GameFramework/Controller.h"

#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerState.h"
#include "Kismet/GameplayStatics.h"
#include "Net/UnrealNetwork.h"

AController::AController() = default;

void AController::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    if (EndPlayReason == EEndPlayReason::Destroyed)
    {
        if (HasAuthority() && PlayerState)
        {
            // Logout comes before the cleanup, so a game mode that overrides it can still read the
            // leaving player's state.
            if (AGameModeBase* const GameMode = UGameplayStatics::GetGameMode(this))
            {
                GameMode->Logout(this);
            }
            CleanupPlayerState();
        }
        UnPossess();
    }
    Super::EndPlay(EndPlayReason);
}

void AController::InitPlayerState()
{
    UWorld* const World = GetWorld();
    if (!World || World->IsNetMode(NM_Client))
    {
        return;
    }
    const AGameModeBase* const GameMode = UGameplayStatics::GetGameMode(this);
    if (!GameMode)
    {
        return;
    }
    UClass* PlayerStateClass = GameMode->PlayerStateClass.Get();
    if (!PlayerStateClass)
    {
        UE_LOG(LogGameMode, Log, "InitPlayerState: %s names no player state class, so %s gets an APlayerState",
               *GameMode->GetName(), *GetName());
        PlayerStateClass = APlayerState::StaticClass();
    }
    FActorSpawnParameters SpawnParameters;
    SpawnParameters.Owner = this;
    SpawnParameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    PlayerState = World->SpawnActor<APlayerState>(PlayerStateClass, FTransform::Identity, SpawnParameters);
    // A name the player state already has is kept; only an empty one becomes the game mode's
    // default.
    if (PlayerState && PlayerState->GetPlayerName().IsEmpty())
    {
        PlayerState->SetPlayerName(GameMode->DefaultPlayerName);
    }
}

void AController::CleanupPlayerState()
{
    if (PlayerState)
    {
        PlayerState->Destroy();
        PlayerState = nullptr;
    }
}

void AController::Possess(APawn* InPawn)
{
    OnPossess(InPawn);
}

void AController::UnPossess()
{
    if (GetPawn())
    {
        OnUnPossess();
    }
}

void AController::OnPossess(APawn* InPawn)
{
    if (GetPawn() && GetPawn() != InPawn)
    {
        UnPossess();
    }
    if (!InPawn)
    {
        return;
    }
    // The old controller lets go before PossessedBy, or its UnPossessed call would reach the pawn
    // after the new possession. Possessing the pawn already held skips both releases.
    if (AController* const OldController = InPawn->GetController(); OldController && OldController != this)
    {
        OldController->UnPossess();
    }
    InPawn->PossessedBy(this);
    SetPawn(InPawn);
    SetControlRotation(InPawn->GetActorRotation());
}

void AController::OnUnPossess()
{
    if (APawn* const OldPawn = GetPawn())
    {
        // The pawn is told while GetPawn still returns it; the record is cleared afterwards.
        OldPawn->UnPossessed();
        SetPawn(nullptr);
    }
}

bool AController::IsLocalController() const
{
    const ENetMode NetMode = GetNetMode();
    if (NetMode == NM_Standalone)
    {
        return true;
    }
    if (NetMode == NM_Client && GetLocalRole() == ROLE_AutonomousProxy)
    {
        return true;
    }
    // On a host, a joiner's controller has the remote role ROLE_AutonomousProxy and isn't local,
    // while a computer player's isn't driven remotely and is. A client's copy that is neither
    // autonomous nor authority fails too.
    return GetRemoteRole() != ROLE_AutonomousProxy && GetLocalRole() == ROLE_Authority;
}

void AController::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(AController, PlayerState);
    DOREPLIFETIME(AController, Pawn);
}
