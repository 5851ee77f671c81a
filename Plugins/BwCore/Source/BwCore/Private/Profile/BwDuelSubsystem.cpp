#include "Profile/BwDuelSubsystem.h"

#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "UObject/Casts.h"

UBwDuelSubsystem* UBwDuelSubsystem::Get(const UObject* WorldContextObject)
{
    if (!WorldContextObject)
    {
        return nullptr;
    }
    const UGameInstance* GameInstance = Cast<UGameInstance>(const_cast<UObject*>(WorldContextObject));
    if (!GameInstance)
    {
        const UWorld* const World = GetWorldFromContextObject(WorldContextObject);
        GameInstance = World ? World->GetGameInstance() : nullptr;
    }
    return UGameInstance::GetSubsystem<UBwDuelSubsystem>(GameInstance);
}
