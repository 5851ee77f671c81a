#include "Engine/TestWorld.h"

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
