/*
 * Works out how much the enemy skill tree strengthens this match's enemies, from ranks planned out
 * of the command line's points or else from the ranks in the player's profile. It needs the loaded
 * rules and the mutator list to be in place first.
 */
#include "BwLog.h"
#include "Match/BwGameMode.h"
#include "Misc/CommandLine.h"
#include "Players/BwMutatorList.h"
#include "Players/BwNumberSwitch.h"
#include "Profile/BwPlayerProfile.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwSkillPoints.h"

#include <algorithm>

namespace BwEnemySkillTreePrivate
{
// The points of -BwEnemySkillPoints= when it gives a whole number.
bool GetSwitchPoints(int32& OutPoints)
{
    return BwReadWholeNumberSwitch(*FCommandLine::Get(), "BwEnemySkillPoints=", OutPoints);
}
} // namespace BwEnemySkillTreePrivate

void ABwGameMode::SetUpEnemySkillTree()
{
    // Cleared before the check, so a match without the mutator or without rules keeps default
    // scales.
    EnemySkillScales = FBwEnemySkillScales();
    bEnemySkillsRaised = false;
    if (!LoadedRules || std::find(Mutators.begin(), Mutators.end(), BwMutatorEnemySkillTree()) == Mutators.end())
    {
        return;
    }
    int32 Points = 0;
    // The switch wins over the profile; a value that isn't a whole number falls back to the
    // profile's ranks.
    const TArray<FBwSkillRank> Ranks = BwEnemySkillTreePrivate::GetSwitchPoints(Points)
                                           ? LoadedRules->PlanSkillRanks(Points, 1)
                                           : UBwPlayerProfile::Get()->EnemySkillRanks;
    EnemySkillScales =
        LoadedRules->MakeEnemySkillScales([&Ranks](const FName Node) { return BwSkillRankIn(Ranks, Node); });
    bEnemySkillsRaised = EnemySkillScales.bHasSkills;
    UE_LOG(LogBwCore, Log, "Enemy skill tree: %s.", *BwDescribeEnemySkillScales(EnemySkillScales));
}
