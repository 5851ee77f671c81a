#include "GameFramework/WorldGameFramework.h"
#include "Players/BwGameState.h"
#include "UObject/WeakObjectPtr.h"

namespace BwGameStateLookupPrivate
{
// The last cast: the players' and actors' every-frame code asks for the game state many times a frame, and the
// same actor casts the same. While no object has been freed since, the same address is still the same actor.
struct FKeptCast
{
    const AGameStateBase* Base = nullptr;
    ABwGameState* State = nullptr;
    uint64 WeakReferenceChanges = 0;
};
FKeptCast GKeptCast;
} // namespace BwGameStateLookupPrivate

ABwGameState* BwGetGameState(const UWorld* World)
{
    using namespace BwGameStateLookupPrivate;
    AGameStateBase* const Base = World ? BwWorldGameFramework::GetGameState(World) : nullptr;
    FKeptCast& Kept = GKeptCast;
    if (Base != Kept.Base || Kept.WeakReferenceChanges != GetWeakReferenceChanges())
    {
        Kept = {Base, Cast<ABwGameState>(Base), GetWeakReferenceChanges()};
    }
    return Kept.State;
}
