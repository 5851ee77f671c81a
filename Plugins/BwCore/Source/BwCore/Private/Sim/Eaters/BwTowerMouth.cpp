/*
 * Groups the enemies in a tower's mouth slots by definition and boss flag, counting each kind in
 * the order the slots first show it and passing over slots whose enemy or definition is missing.
 */
#include "Rules/BwEnemyDefinition.h"
#include "Sim/Eaters/BwMouthKind.h"
#include "Sim/State/BwSimState.h"

#include <algorithm>

void FBwSimState::BuildTowerMouth(const FBwSimTower& Tower, TArray<FBwMouthKind>& OutMouth) const
{
    OutMouth.clear();
    for (const FBwMouthSlot& Slot : Tower.Mouth)
    {
        const FBwSimEnemy* const Enemy = FindEnemy(Slot.EnemyId);
        if (!Enemy || !Enemy->Definition)
        {
            continue;
        }
        const bool bBoss = Enemy->Stats.bBoss;
        auto Kind = std::find_if(OutMouth.begin(), OutMouth.end(),
                                 [Enemy, bBoss](const FBwMouthKind& Each)
                                 { return Each.Definition == Enemy->Definition && Each.bBoss == bBoss; });
        if (Kind == OutMouth.end())
        {
            FBwMouthKind Added;
            Added.Definition = Enemy->Definition;
            Added.bBoss = bBoss;
            OutMouth.push_back(Added);
            // push_back may have moved the storage, so the iterator is taken afresh.
            Kind = OutMouth.end() - 1;
        }
        // The sum is an int, so 255 + 1 is held at 255 rather than wrapping to 0.
        Kind->Count = static_cast<uint8>(std::min(Kind->Count + 1, 255));
    }
}
