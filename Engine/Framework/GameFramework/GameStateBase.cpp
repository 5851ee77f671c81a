#include "GameFramework/GameStateBase.h"

#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerState.h"
#include "GameFramework/WorldGameFramework.h"
#include "Net/UnrealNetwork.h"

#include <algorithm>

AGameStateBase::AGameStateBase()
{
    bReplicates = true;
}

void AGameStateBase::PostInitializeComponents()
{
    Super::PostInitializeComponents();
    BwWorldGameFramework::SetGameState(GetWorld(), this);
    AuthorityGameMode = BwWorldGameFramework::GetGameMode(GetWorld());
    // On a joiner the players' states may arrive before the game state: they join its list now.
    if (const UWorld* const World = GetWorld(); World && !HasAuthority())
    {
        for (const TObjectPtr<AActor>& Actor : World->GetActors())
        {
            if (APlayerState* const PlayerState = Cast<APlayerState>(Actor.Get());
                PlayerState && !PlayerState->IsActorBeingDestroyed())
            {
                AddPlayerState(PlayerState);
            }
        }
    }
}

void AGameStateBase::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    // While its world tears down, the actors that end after the game state still read it (a player's controller
    // records the match it leaves); the world's end takes it with the rest.
    const UWorld* const World = GetWorld();
    if (!World || !World->IsTearingDown())
    {
        BwWorldGameFramework::ClearGameState(World, this);
    }
    Super::EndPlay(EndPlayReason);
}

void AGameStateBase::HandleBeginPlay()
{
    bReplicatedHasBegunPlay = true;
    if (UWorld* const World = GetWorld())
    {
        World->BeginPlay();
    }
}

bool AGameStateBase::HasBegunPlay() const
{
    const UWorld* const World = GetWorld();
    return HasAuthority() && World ? World->HasBegunPlay() : bReplicatedHasBegunPlay;
}

void AGameStateBase::AddPlayerState(APlayerState* PlayerState)
{
    if (PlayerState && std::find(PlayerArray.begin(), PlayerArray.end(), PlayerState) == PlayerArray.end())
    {
        PlayerArray.push_back(PlayerState);
    }
}

void AGameStateBase::RemovePlayerState(APlayerState* PlayerState)
{
    std::erase_if(PlayerArray,
                  [PlayerState](const TObjectPtr<APlayerState>& Entry) { return Entry.Get() == PlayerState; });
}

const AGameModeBase* AGameStateBase::GetDefaultGameMode() const
{
    return GameModeClass ? GameModeClass.GetDefaultObject() : nullptr;
}

void AGameStateBase::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(AGameStateBase, GameModeClass);
    DOREPLIFETIME(AGameStateBase, bReplicatedHasBegunPlay);
}
