/*
 * Decides whether a server sends a cosmetic to its joiners. AllowFor lets everything through where
 * there is nobody to send to, and otherwise asks TryConsume, which first thins each source at
 * raised game speed and then draws on one token bucket for the world.
 */
#include "WorldActors/Effects/BwCosmeticBudget.h"

#include "Engine/NetDriver.h"
#include "Engine/World.h"
#include "GameFramework/WorldSettings.h"
#include "Math/MathUtility.h"
#include "WorldActors/Effects/BwEffectsSubsystem.h"

bool UBwCosmeticBudget::DoesSupportWorldType(const EWorldType::Type WorldType) const
{
    return WorldType == EWorldType::Game || WorldType == EWorldType::PIE;
}

bool UBwCosmeticBudget::AllowFor(const UObject* const Source)
{
    const UWorld* const World = GetWorldFromContextObject(Source);
    if (!World || World->IsNetMode(NM_Client) || World->IsNetMode(NM_Standalone))
    {
        return true;
    }
    const UNetDriver* const Driver = World->GetNetDriver();
    if (!Driver || Driver->ClientConnections.empty())
    {
        return true;
    }
    UBwCosmeticBudget* const Budget = World->GetSubsystem<UBwCosmeticBudget>();
    if (!Budget)
    {
        return true;
    }
    const AWorldSettings* const Settings = World->GetWorldSettings();
    const float Speed = Settings ? Settings->GetEffectiveTimeDilation() : 1.0f;
    return Budget->TryConsume(Source, Speed, World->GetRealTimeSeconds());
}

bool UBwCosmeticBudget::TryConsume(const UObject* const Source, const float Speed, const double Time)
{
    if (Speed > 1.0f)
    {
        // Keeps entries of vanished sources from piling up; after a clear each source starts again
        // at 1.
        if (static_cast<int32>(SourceThrottle.size()) > MaxSources)
        {
            SourceThrottle.clear();
        }
        float& Accumulator = SourceThrottle.try_emplace(FWeakObjectPtr(Source), 1.0f).first->second;
        if (!BwThrottleAtSpeed(Accumulator, Speed))
        {
            ++ThinnedCount;
            return false;
        }
    }
    if (LastTime >= 0.0)
    {
        // With 10 tokens left, 0.05 s adds 12 and gives 22, while a full second stops at 40.
        // Refused requests keep the fraction they gained.
        Tokens = FMath::Min(MaxTokens, Tokens + (Time - LastTime) * TokensPerSecond);
    }
    LastTime = Time;
    if (Tokens < 1.0)
    {
        ++OverBudgetCount;
        return false;
    }
    ++AllowedCount;
    Tokens -= 1.0;
    return true;
}
