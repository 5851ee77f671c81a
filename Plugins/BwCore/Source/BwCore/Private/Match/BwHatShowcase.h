#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwTowerSpec.h"

class ABwGameMode;
class ABwTowerBase;

// The tower-making steps of the hat showcase: what every tower kind looks like after three merges, with
// partners of its own kind (pure) or of the kinds after it (impure). Towers are made out of sight, below the map.
class BwHatShowcase
{
public:
    // The kinds, by their specs, and the game mode whose rules give the merge and level settings.
    BwHatShowcase(ABwGameMode& InGameMode, TArray<FBwTowerSpec> InKinds);

    // A check run (-BwHatShowcase) that lines up every kind but the earners, merged three times purely and with
    // other kinds, by the middle of the enemy route, and checks their hat stacks once the theme is on. The game
    // mode keeps its state.
    // Lays the towers out at the start of play; nothing without rules, an enemy path or a kind.
    static void Begin(ABwGameMode& GameMode);
    // The game mode's tick while towers wait for their check or the game waits to close.
    static void Step(ABwGameMode& GameMode);

    // A stand of towers the switch -BwHatTowerAt= asks for, each a stack of merged kinds put at its place, to show
    // their hats: entries "x,y,N" (N merges in the kinds' order, every fourth taking the stack's own primary trait)
    // or "x,y,Name+Name+...", joined by ";". Nothing without the switch or rules.
    static void BeginHatTowers(ABwGameMode& GameMode);

    // A tower of the spec at the hidden spot, owned by nobody; null when it can't be spawned.
    ABwTowerBase* SpawnTower(const FBwTowerSpec& Spec) const;
    // The tower three merges of kind KindIndex make; every tower on the way is destroyed but the result.
    ABwTowerBase* MergeThrice(int32 KindIndex, bool bPure) const;
    // The tower a fresh tower of kind KindIndex merged into Current makes, at the hidden spot; both are destroyed.
    // Current when no partner could be spawned.
    ABwTowerBase* MergeInto(ABwTowerBase* Current, int32 KindIndex) const;
    // The kind at place Place (from 0) of a counted stack: the kinds in turn, but every fourth place takes the
    // first kind leading with the same primary trait as Current, the stack merged so far.
    int32 ChooseStackKind(int32 Place, const ABwTowerBase& Current) const;

private:
    ABwGameMode& GameMode;
    TArray<FBwTowerSpec> Kinds;
};
