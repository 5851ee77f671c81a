#include "GameFramework/HUD.h"

#include "GameFramework/PlayerController.h"

AHUD::AHUD()
{
    SetActorHiddenInGame(true);
}

void AHUD::PostInitializeComponents()
{
    Super::PostInitializeComponents();
    PlayerOwner = Cast<APlayerController>(GetOwner());
}

void AHUD::PostRender()
{
    if (bShowHUD && Canvas && PlayerOwner)
    {
        DrawHUD();
    }
}

void AHUD::DrawHUD() {}

APlayerController* AHUD::GetOwningPlayerController() const
{
    return PlayerOwner.Get();
}

APawn* AHUD::GetOwningPawn() const
{
    return PlayerOwner ? PlayerOwner->GetPawn() : nullptr;
}
