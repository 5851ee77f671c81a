/*
 * Finds the world behind a context object in order to travel from it or look up its actors, and
 * separately reads values out of travel option strings. The option functions all go through
 * FindOption, which splits the string afresh on each call, so nothing is kept between calls.
 */
#include "Kismet/GameplayStatics.h"

#include "Engine/Engine.h"
#include "Engine/URL.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/WorldGameFramework.h"
#include "Text/CString.h"

namespace BwGameplayStaticsPrivate
{
// The options after each "?", in order; text before the first "?" is no option.
TArray<FString> GetOptions(const FString& Options)
{
    int32 First = INDEX_NONE;
    TArray<FString> Result;
    if (Options.FindChar('?', First))
    {
        Options.RightChop(First + 1).ParseIntoArray(Result, "?", true);
    }
    return Result;
}

// The option of that name, if given.
bool FindOption(const FString& Options, const FString& Key, FString& OutValue)
{
    for (const FString& Option : GetOptions(Options))
    {
        FString Name;
        FURL::SplitOption(Option, Name, OutValue);
        // The first match wins, so "?Lives=1?Lives=2" gives 1. An empty key matches nothing.
        if (!Key.IsEmpty() && Name == Key)
        {
            return true;
        }
    }
    // The loop may have left another option's value here, which a caller would take for the one it
    // asked for.
    OutValue.Empty();
    return false;
}
} // namespace BwGameplayStaticsPrivate

void UGameplayStatics::OpenLevel(const UObject* WorldContextObject, const FName LevelName, const bool bAbsolute,
                                 const FString& Options)
{
    UWorld* const World = GetWorldFromContextObject(WorldContextObject);
    UEngine* const Engine = UEngine::GetEngineForWorld(World);
    if (!World || !Engine)
    {
        UE_LOG(LogEngine, Warning, "OpenLevel %s: there is no world to travel from", *LevelName.ToString());
        return;
    }
    FString Address = LevelName.ToString();
    if (!Options.IsEmpty())
    {
        // "listen" and "?listen" both append "?listen".
        Address += Options.StartsWith("?") ? Options : "?" + Options;
    }
    Engine->SetClientTravel(World, Address, bAbsolute ? TRAVEL_Absolute : TRAVEL_Relative);
}

AGameModeBase* UGameplayStatics::GetGameMode(const UObject* WorldContextObject)
{
    return BwWorldGameFramework::GetGameMode(GetWorldFromContextObject(WorldContextObject));
}

AGameStateBase* UGameplayStatics::GetGameState(const UObject* WorldContextObject)
{
    return BwWorldGameFramework::GetGameState(GetWorldFromContextObject(WorldContextObject));
}

APlayerController* UGameplayStatics::GetPlayerController(const UObject* WorldContextObject, const int32 PlayerIndex)
{
    int32 Index = 0;
    for (TActorIterator<APlayerController> It(GetWorldFromContextObject(WorldContextObject)); It; ++It, ++Index)
    {
        if (Index == PlayerIndex)
        {
            return *It;
        }
    }
    // Reached for a negative index, or for one past the last controller.
    return nullptr;
}

void UGameplayStatics::GetAllActorsOfClass(const UObject* WorldContextObject, const TSubclassOf<AActor> ActorClass,
                                           TArray<AActor*>& OutActors)
{
    // Emptied before the checks, so the caller's old entries are gone even when there is no world
    // or class.
    OutActors.clear();
    const UWorld* const World = GetWorldFromContextObject(WorldContextObject);
    if (!World || !ActorClass)
    {
        return;
    }
    for (TActorIterator<AActor> It(World, ActorClass.Get()); It; ++It)
    {
        OutActors.push_back(*It);
    }
}

FString UGameplayStatics::ParseOption(const FString& Options, const FString& Key)
{
    FString Value;
    // The result can be dropped because a miss leaves Value empty. HasOption tells a missing
    // option from one without a value.
    BwGameplayStaticsPrivate::FindOption(Options, Key, Value);
    return Value;
}

bool UGameplayStatics::HasOption(const FString& Options, const FString& Key)
{
    FString Value;
    return BwGameplayStaticsPrivate::FindOption(Options, Key, Value);
}

int32 UGameplayStatics::GetIntOption(const FString& Options, const FString& Key, const int32 DefaultValue)
{
    const FString Value = ParseOption(Options, Key);
    // Text that is no number isn't replaced by the default: "?Lives=abc" gives 0, while "?Lives="
    // gives DefaultValue.
    return Value.IsEmpty() ? DefaultValue : FCString::Atoi(*Value);
}
