#include "Match/BwGameMode.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwWaveTypes.h"

FString ABwGameMode::DescribeGold() const
{
    const ABwGameState* const State = GetBwGameState();
    if (!State)
    {
        return FString();
    }
    if (State->GoldMode == EBwGoldMode::Shared)
    {
        return FString::Printf("%lld gold", static_cast<long long>(State->Gold));
    }
    TArray<FString> Purses;
    for (APlayerState* const Entry : State->PlayerArray)
    {
        if (const ABwPlayerState* const Player = Cast<ABwPlayerState>(Entry))
        {
            Purses.push_back(
                FString::Printf("%s %lld", *Player->GetPlayerName(), static_cast<long long>(Player->Gold)));
        }
    }
    return FString::Printf("gold: %s", *FString::Join(Purses, ", "));
}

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
