#include "GameFramework/WorldGameFramework.h"

#include "Containers/Containers.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/GameStateBase.h"
#include "UObject/WeakObjectPtr.h"

namespace BwWorldGameFrameworkPrivate
{
struct FWorldEntry
{
    TWeakObjectPtr<AGameModeBase> GameMode;
    TWeakObjectPtr<AGameStateBase> GameState;
};

// Keyed by address only: an entry outlives its world at most until a new world takes its place and sets its own,
// and every read checks that the actor still belongs to the world asked about.
TMap<const UWorld*, FWorldEntry>& GetEntries()
{
    static TMap<const UWorld*, FWorldEntry> Entries;
    return Entries;
}

// Bumped by every change of the entries, so a kept answer knows when it may be out of date.
uint64 GEntryChanges = 0;

// The last world's game state as GetGameState found it: every-frame code of the players and actors asks for it
// hundreds of thousands of times a match, and while no entry and no weak reference has changed, the entry still
// reads the same actor. Only its being destroyed can change without either, so that is checked at each read.
struct FKeptGameState
{
    const UWorld* World = nullptr;
    AGameStateBase* GameState = nullptr;
    uint64 EntryChanges = 0;
};
TKeptWhileNothingFreed<FKeptGameState> GKeptGameState;

void DropEmptyEntries()
{
    ++GEntryChanges;
    std::erase_if(GetEntries(),
                  [](const auto& Pair) { return !Pair.second.GameMode.IsValid() && !Pair.second.GameState.IsValid(); });
}

template <class T>
T* GetIfInWorld(const TWeakObjectPtr<T>& Actor, const UWorld* World)
{
    T* const Found = Actor.Get();
    return Found && !Found->IsActorBeingDestroyed() && Found->GetWorld() == World ? Found : nullptr;
}
} // namespace BwWorldGameFrameworkPrivate

void BwWorldGameFramework::SetGameMode(const UWorld* World, AGameModeBase* GameMode)
{
    using namespace BwWorldGameFrameworkPrivate;
    if (World)
    {
        DropEmptyEntries();
        GetEntries()[World].GameMode = GameMode;
    }
}

void BwWorldGameFramework::SetGameState(const UWorld* World, AGameStateBase* GameState)
{
    using namespace BwWorldGameFrameworkPrivate;
    if (World)
    {
        DropEmptyEntries();
        GetEntries()[World].GameState = GameState;
    }
}

void BwWorldGameFramework::ClearGameMode(const UWorld* World, const AGameModeBase* GameMode)
{
    using namespace BwWorldGameFrameworkPrivate;
    const auto Found = GetEntries().find(World);
    if (Found != GetEntries().end() && Found->second.GameMode.Get() == GameMode)
    {
        Found->second.GameMode.Reset();
        ++GEntryChanges;
    }
}

void BwWorldGameFramework::ClearGameState(const UWorld* World, const AGameStateBase* GameState)
{
    using namespace BwWorldGameFrameworkPrivate;
    const auto Found = GetEntries().find(World);
    if (Found != GetEntries().end() && Found->second.GameState.Get() == GameState)
    {
        Found->second.GameState.Reset();
        ++GEntryChanges;
    }
}

AGameModeBase* BwWorldGameFramework::GetGameMode(const UWorld* World)
{
    using namespace BwWorldGameFrameworkPrivate;
    const auto Found = GetEntries().find(World);
    return Found == GetEntries().end() ? nullptr : GetIfInWorld(Found->second.GameMode, World);
}

AGameStateBase* BwWorldGameFramework::GetGameState(const UWorld* World)
{
    using namespace BwWorldGameFrameworkPrivate;
    TKeptWhileNothingFreed<FKeptGameState>& Kept = GKeptGameState;
    if (!Kept.IsKept() || Kept.GetKept().World != World || Kept.GetKept().EntryChanges != GEntryChanges)
    {
        const auto Found = GetEntries().find(World);
        Kept.Keep({World, Found == GetEntries().end() ? nullptr : GetIfInWorld(Found->second.GameState, World),
                   GEntryChanges});
    }
    AGameStateBase* const GameState = Kept.GetKept().GameState;
    return GameState && !GameState->IsActorBeingDestroyed() ? GameState : nullptr;
}
