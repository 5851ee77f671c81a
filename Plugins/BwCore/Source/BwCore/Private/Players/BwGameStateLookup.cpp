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
};
TKeptWhileNothingFreed<FKeptCast> GKeptCast;
} // namespace BwGameStateLookupPrivate

ABwGameState* BwGetGameState(const UWorld* World)
{
    using namespace BwGameStateLookupPrivate;
    AGameStateBase* const Base = World ? BwWorldGameFramework::GetGameState(World) : nullptr;
    TKeptWhileNothingFreed<FKeptCast>& Kept = GKeptCast;
    if (!Kept.IsKept() || Kept.GetKept().Base != Base)
    {
        Kept.Keep({Base, Cast<ABwGameState>(Base)});
    }
    return Kept.GetKept().State;
}
