#include "BwLog.h"
#include "Match/BwGameMode.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Players/BwMutatorList.h"
#include "Profile/BwPlayerProfile.h"
#include "Rules/BwGameRules.h"

#include <algorithm>

namespace BwEnemySkillTreePrivate
{
// The points of -BwEnemySkillPoints= when it gives a whole number.
bool GetSwitchPoints(int32& OutPoints)
{
    const FString CommandLine = FCommandLine::Get();
    FString Text;
    if (!FParse::Value(*CommandLine, "BwEnemySkillPoints=", Text) || !Text.IsNumeric() || Text.Contains("."))
    {
        return false;
    }
    return FParse::Value(*CommandLine, "BwEnemySkillPoints=", OutPoints);
}

int32 RankInList(const TArray<FBwSkillRank>& Ranks, const FName Node)
{
    const auto Found =
        std::find_if(Ranks.begin(), Ranks.end(), [Node](const FBwSkillRank& Rank) { return Rank.Node == Node; });
    return Found == Ranks.end() ? 1 : Found->Rank;
}
} // namespace BwEnemySkillTreePrivate

void ABwGameMode::SetUpEnemySkillTree()
{
    EnemySkillScales = FBwEnemySkillScales();
    bEnemySkillsRaised = false;
    if (!LoadedRules || std::find(Mutators.begin(), Mutators.end(), BwMutatorEnemySkillTree()) == Mutators.end())
    {
        return;
    }
    int32 Points = 0;
    const TArray<FBwSkillRank> Ranks = BwEnemySkillTreePrivate::GetSwitchPoints(Points)
                                           ? LoadedRules->PlanSkillRanks(Points, 1)
                                           : UBwPlayerProfile::Get()->EnemySkillRanks;
    EnemySkillScales = LoadedRules->MakeEnemySkillScales([&Ranks](const FName Node)
                                                         { return BwEnemySkillTreePrivate::RankInList(Ranks, Node); });
    bEnemySkillsRaised = EnemySkillScales.bHasSkills;
    UE_LOG(LogBwCore, Log, "Enemy skill tree: %s.", *BwDescribeEnemySkillScales(EnemySkillScales));
}
