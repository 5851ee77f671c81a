#include "Match/BwGameMode.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwWaveTypes.h"

FString ABwGameMode::DescribeWaveGroups(const FBwWave& Wave) const
{
    TArray<FString> Groups;
    for (const FBwWaveGroup& Group : Wave.Groups)
    {
        const UBwEnemyDefinition* const Enemy = Group.Enemy.Get();
        const bool bBoss = Group.bBoss || (Enemy && Enemy->bIsBoss);
        Groups.push_back(FString::Printf("%d %s%s x%.3f", Group.Count, Enemy ? *Enemy->DisplayName.ToString() : "?",
                                         bBoss ? " boss" : "",
                                         static_cast<double>(Group.HealthScale * Wave.HealthMultiplier)));
    }
    return FString::Join(Groups, ", ");
}
