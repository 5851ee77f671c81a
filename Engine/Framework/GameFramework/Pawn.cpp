/*
 * Keeps the pawn's side of its link with a controller. PossessedBy and UnPossessed change the
 * controller, player state and owner together, and the getters and replication read the result.
 * BeginPlay may start the link and EndPlay breaks it on destruction, both by way of the controller
 * so that its side changes too.
 */
#include "GameFramework/Pawn.h"

#include "GameFramework/Controller.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "Net/UnrealNetwork.h"

APawn::APawn()
{
    bReplicates = true;
}

void APawn::BeginPlay()
{
    Super::BeginPlay();
    if (AutoPossessPlayer == EAutoReceiveInput::Player0 && HasAuthority())
    {
        APlayerController* const PlayerController = UGameplayStatics::GetPlayerController(this, 0);
        if (PlayerController && PlayerController->IsLocalController())
        {
            PlayerController->Possess(this);
        }
    }
}

void APawn::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    // A controller that has already moved on to another pawn must keep that one, hence the GetPawn
    // test.
    if (EndPlayReason == EEndPlayReason::Destroyed && Controller && Controller->GetPawn() == this)
    {
        Controller->UnPossess();
    }
    Super::EndPlay(EndPlayReason);
}

void APawn::PossessedBy(AController* NewController)
{
    SetOwner(NewController);
    Controller = NewController;
    // Copied at this moment, so a controller needs its player state before it possesses.
    PlayerState = NewController ? NewController->PlayerState : nullptr;
    ForceNetUpdate();
}

void APawn::UnPossessed()
{
    PlayerState = nullptr;
    SetOwner(nullptr);
    Controller = nullptr;
    ForceNetUpdate();
}

AController* APawn::GetController() const
{
    return Controller.Get();
}

APlayerState* APawn::GetPlayerState() const
{
    return PlayerState.Get();
}

bool APawn::IsPlayerControlled() const
{
    return Controller && Controller->IsPlayerController();
}

bool APawn::IsLocallyControlled() const
{
    return Controller && Controller->IsLocalController();
}

void APawn::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(APawn, Controller);
    DOREPLIFETIME(APawn, PlayerState);
}
