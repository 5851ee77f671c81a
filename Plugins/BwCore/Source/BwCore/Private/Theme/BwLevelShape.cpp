/*
 * Tests each actor with dynamic_cast, as the arena interface is a plain C++ class, and stops at
 * the first match.
 */
#include "Theme/BwLevelShape.h"

#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/Actor.h"

const IBwArenaCore* BwFindArenaCore(const UWorld& World)
{
    for (TActorIterator<AActor> It(&World); It; ++It)
    {
        if (const IBwArenaCore* const Core = dynamic_cast<const IBwArenaCore*>(*It))
        {
            return Core;
        }
    }
    return nullptr;
}
