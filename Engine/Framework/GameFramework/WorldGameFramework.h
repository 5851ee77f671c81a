#pragma once

class AGameModeBase;
class AGameStateBase;
class UWorld;

// Which game mode and game state each world has: they enter when they are initialised and leave when their
// play ends. An entry whose actor is gone, or now belongs to another world, reads null.
namespace BwWorldGameFramework
{
void SetGameMode(const UWorld* World, AGameModeBase* GameMode);
void SetGameState(const UWorld* World, AGameStateBase* GameState);
// Take the entry out only while it is still that actor's.
void ClearGameMode(const UWorld* World, const AGameModeBase* GameMode);
void ClearGameState(const UWorld* World, const AGameStateBase* GameState);
AGameModeBase* GetGameMode(const UWorld* World);
AGameStateBase* GetGameState(const UWorld* World);
} // namespace BwWorldGameFramework
