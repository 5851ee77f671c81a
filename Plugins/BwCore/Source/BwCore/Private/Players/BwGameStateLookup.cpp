#include "GameFramework/WorldGameFramework.h"
#include "Players/BwGameState.h"

ABwGameState* BwGetGameState(const UWorld* World)
{
    return World ? Cast<ABwGameState>(BwWorldGameFramework::GetGameState(World)) : nullptr;
}
