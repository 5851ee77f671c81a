#include "GameFramework/PlayerState.h"
#include "Players/BwGameState.h"

void ABwGameState::MulticastSay_Implementation(APlayerState* const Speaker, const FString& Line,
                                               const FVector_NetQuantize Where, const bool bOverTower,
                                               const bool bAside)
{
    if (!Speaker || Line.IsEmpty())
    {
        return;
    }
    OnAISaid.Broadcast(Speaker, Line, bOverTower ? FVector(Where) : FVector::ZeroVector, bAside);
}
