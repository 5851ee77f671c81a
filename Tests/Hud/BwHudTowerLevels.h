#pragma once

#include "../Match/BwMatchTestWorld.h"
#include "WorldActors/BwTowerBase.h"

// Upgrades a tower level by level up to the level given, taking its first way at its way point, with the gold for it
// given first; false when a level can't be bought.
inline bool BwRaiseTowerTo(FBwMatchTestWorld& Match, AController* const Controller, ABwTowerBase& Tower,
                           const int32 Level)
{
    Match.State()->SetGold(1000000);
    while (Tower.Tier < Level)
    {
        const int32 Before = Tower.Tier;
        Match.GameMode->TryUpgradeTower(Controller, &Tower, Tower.IsChoosingBranch() ? 0 : -1);
        Match.TickFrames(1);
        if (Tower.Tier == Before)
        {
            return false;
        }
    }
    return true;
}
