#include "Hud/BwForecastChips.h"

#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwWaveTypes.h"

void BwMergeForecastGroups(const FBwWave& Wave, TArray<FBwForecastChip>& Out)
{
    Out.clear();
    for (const FBwWaveGroup& Group : Wave.Groups)
    {
        UBwEnemyDefinition* const Kind = Group.Enemy.Get();
        if (!Kind)
        {
            continue;
        }
        const bool bBoss = Group.IsBossGroup();
        FBwForecastChip* Same = nullptr;
        for (FBwForecastChip& Entry : Out)
        {
            if (Entry.EnemyKind.Get() == Kind && Entry.bBoss == bBoss && Entry.Affixes == Group.Affixes &&
                Entry.Resists == Group.Resists)
            {
                Same = &Entry;
                break;
            }
        }
        if (Same)
        {
            Same->Count += Group.Count;
            continue;
        }
        FBwForecastChip& Entry = Out.emplace_back();
        Entry.EnemyKind = Kind;
        Entry.bBoss = bBoss;
        Entry.Count = Group.Count;
        Entry.HealthScale = Wave.HealthMultiplier * Group.HealthScale;
        Entry.Affixes = Group.Affixes;
        Entry.Resists = Group.Resists;
    }
}
