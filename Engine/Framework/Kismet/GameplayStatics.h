#pragma once

#include "Containers/Containers.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "UObject/Object.h"
#include "UObject/SubclassOf.h"

#include "GameplayStatics.generated.h"

class AActor;
class AGameModeBase;
class AGameStateBase;
class APlayerController;

// The engine's helpers for game code: each takes any object of a world (an actor, a component, a world
// subsystem, the world itself) and works on that world; null when there is none.
UCLASS(Abstract)
class UGameplayStatics : public UObject
{
    GENERATED_BODY()
public:
    // Travels to the map with the options ("listen?Mode=Endless", with or without the leading "?") at the start
    // of the next frame. Absolute travel starts from nothing; relative travel keeps the current options.
    static void OpenLevel(const UObject* WorldContextObject, FName LevelName, bool bAbsolute = true,
                          const FString& Options = FString());

    // The world's game mode: only on the authority.
    static AGameModeBase* GetGameMode(const UObject* WorldContextObject);
    static AGameStateBase* GetGameState(const UObject* WorldContextObject);
    // The world's player controllers in the order they were made: index 0 is the first.
    static APlayerController* GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex);
    // Every actor of the class (or derived from it) in spawn order, leaving out those being destroyed.
    static void GetAllActorsOfClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass,
                                    TArray<AActor*>& OutActors);

    // Travel options as InitGame gets them ("?listen?Mode=Endless"): names compare without regard to case.
    // The value after "Key=" up to the next "?"; empty when the option is missing or has no value.
    static FString ParseOption(const FString& Options, const FString& Key);
    // Whether "?Key" or "?Key=..." is given.
    static bool HasOption(const FString& Options, const FString& Key);
    // The value read as a whole number (its leading digits, 0 for none), or the default when it is empty.
    static int32 GetIntOption(const FString& Options, const FString& Key, int32 DefaultValue);
};
