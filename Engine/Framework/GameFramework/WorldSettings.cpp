/*
 * Starts play for a world's actors and keeps game speed and frame step within limits. The time
 * dilation set here also scales the limits that FixupDeltaSeconds applies.
 */
#include "GameFramework/WorldSettings.h"

#include "Engine/World.h"
#include "Math/MathUtility.h"
#include "Net/UnrealNetwork.h"

AWorldSettings::AWorldSettings()
{
    bReplicates = true;
}

void AWorldSettings::NotifyBeginPlay()
{
    UWorld* const World = GetWorld();
    // A second call does nothing, so play starts once.
    if (!World || World->HasBegunPlay())
    {
        return;
    }
    // By index: actors that begin play may spawn others, which begin in their turn.
    const TArray<TObjectPtr<AActor>>& Actors = World->GetActors();
    // The size is read again on each pass, so actors appended meanwhile are reached.
    for (size_t Index = 0; Index < Actors.size(); ++Index)
    {
        if (AActor* const Actor = Actors[Index].Get())
        {
            Actor->DispatchBeginPlay();
        }
    }
    World->SetBegunPlay(true);
}

float AWorldSettings::SetTimeDilation(const float NewTimeDilation)
{
    if (!FMath::IsNaN(NewTimeDilation))
    {
        // With the default limits, 50 becomes 20 and 0 becomes 0.0001.
        TimeDilation = FMath::Clamp(NewTimeDilation, MinGlobalTimeDilation, MaxGlobalTimeDilation);
    }
    return TimeDilation;
}

float AWorldSettings::FixupDeltaSeconds(const float DeltaSeconds, float) const
{
    const float Dilation = GetEffectiveTimeDilation();
    // DeltaSeconds is expected already dilated: at dilation 2 the default limits become 0.001 and
    // 0.8, so a step of 1.0 returns 0.8.
    return FMath::Clamp(DeltaSeconds, MinUndilatedFrameTime * Dilation, MaxUndilatedFrameTime * Dilation);
}

void AWorldSettings::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(AWorldSettings, TimeDilation);
    DOREPLIFETIME(AWorldSettings, PauserPlayerState);
}
