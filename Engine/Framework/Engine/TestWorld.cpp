/*
 * Wraps a world, and a player inside it, for code that runs without the full game. FTestWorld
 * creates the world and destroys it at most once, as Destroy clears the pointer and the destructor
 * goes through Destroy too. FTestPlayer needs a live world and ties controller, player and
 * viewport together.
 */
#include "Engine/TestWorld.h"

#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/PlayerController.h"
#include "UObject/ObjectGlobals.h"

FTestWorld::FTestWorld(const FWorldCreationParams& Params, const bool bBeginPlay) : World(UWorld::CreateWorld(Params))
{
    if (World && bBeginPlay)
    {
        World->BeginPlay();
    }
}

FTestWorld::~FTestWorld()
{
    Destroy(EEndPlayReason::LevelTransition);
}

void FTestWorld::TickFrames(const int32 NumFrames, const float DeltaSeconds)
{
    // World is checked before every frame, so a Destroy called during a tick ends the loop.
    for (int32 Frame = 0; World && Frame < NumFrames; ++Frame)
    {
        World->Tick(LEVELTICK_All, DeltaSeconds);
    }
}

void FTestWorld::Destroy(const EEndPlayReason::Type EndPlayReason)
{
    if (World)
    {
        World->DestroyWorld(EndPlayReason);
        World = nullptr;
    }
}

FTestPlayer::FTestPlayer(UWorld& World, const FIntPoint ViewportSize, UClass* ControllerClass)
{
    UClass* const Class = ControllerClass ? ControllerClass : APlayerController::StaticClass();
    Controller = World.SpawnActor<APlayerController>(Class, FTransform::Identity);
    Player = NewObject<ULocalPlayer>();
    if (Controller)
    {
        Controller->SetPlayer(Player);
    }
    // Both sides must be positive; otherwise Viewport stays null and the player gets none.
    if (ViewportSize.X > 0 && ViewportSize.Y > 0)
    {
        Viewport = NewObject<UGameViewportClient>();
        Viewport->SetLocalPlayer(Player);
        Viewport->SetViewportSize(ViewportSize);
        Player->SetViewportClient(Viewport);
    }
}
