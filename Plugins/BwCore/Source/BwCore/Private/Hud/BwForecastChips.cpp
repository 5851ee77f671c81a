/*
 * Prepares coming waves for the forecast display in two separate ways. One folds the waves into a
 * single number that tells whether anything shown has changed, and the other gathers a wave's
 * groups into the icons to draw.
 */
#include "Hud/BwForecastChips.h"

#include "Hash/TypeHash.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwWaveTypes.h"

// Each value is mixed into the key so far, so order counts as well as content. A field that is
// newly shown must be added here, or a window keeping its old result won't notice it change.
uint32 BwForecastKey(const TArray<FBwForecastWave>& Forecast, const uint32 Seed)
{
    uint32 Key = HashCombine(Seed, GetTypeHash(static_cast<int32>(Forecast.size())));
    for (const FBwForecastWave& Entry : Forecast)
    {
        const FBwWave& Wave = Entry.Wave;
        Key = HashCombine(Key, GetTypeHash(Entry.WaveNumber));
        Key = HashCombine(Key, GetTypeHash(Wave.Twist));
        Key = HashCombine(Key, GetTypeHash(Wave.HealthMultiplier));
        Key = HashCombine(Key, GetTypeHash(Wave.BountyMultiplier));
        // List lengths go in before the items, so an item moving from the end of one list to the
        // start of the next doesn't give the same sequence.
        Key = HashCombine(Key, GetTypeHash(static_cast<int32>(Wave.Groups.size())));
        for (const FBwWaveGroup& Group : Wave.Groups)
        {
            Key = HashCombine(Key, GetTypeHash(Group.Enemy ? Group.Enemy->GetUniqueID() : -1));
            Key = HashCombine(Key, GetTypeHash(Group.Count));
            Key = HashCombine(Key, GetTypeHash(Group.HealthScale));
            Key = HashCombine(Key, GetTypeHash(Group.bBoss));
            Key = HashCombine(Key, GetTypeHash(static_cast<int32>(Group.Affixes.size())));
            for (const FName& Affix : Group.Affixes)
            {
                Key = HashCombine(Key, GetTypeHash(Affix));
            }
            Key = HashCombine(Key, GetTypeHash(static_cast<int32>(Group.Resists.size())));
            for (const EBwDamageType Resist : Group.Resists)
            {
                Key = HashCombine(Key, GetTypeHash(static_cast<int32>(Resist)));
            }
        }
    }
    return Key;
}

void BwMergeForecastGroups(const FBwWave& Wave, TArray<FBwForecastChip>& Out)
{
    Out.clear();
    for (const FBwWaveGroup& Group : Wave.Groups)
    {
        // A group whose enemy is gone makes no icon.
        UBwEnemyDefinition* const Kind = Group.Enemy.Get();
        if (!Kind)
        {
            continue;
        }
        const bool bBoss = Group.IsBossGroup();
        FBwForecastChip* Same = nullptr;
        for (FBwForecastChip& Entry : Out)
        {
            // Affixes and resists are compared item by item, so the same ones in another order
            // stay separate entries.
            if (Entry.EnemyKind.Get() == Kind && Entry.bBoss == bBoss && Entry.Affixes == Group.Affixes &&
                Entry.Resists == Group.Resists)
            {
                Same = &Entry;
                break;
            }
        }
        if (Same)
        {
            // Only the count grows: groups of 4 and 6 make one entry of 10, which keeps the health
            // scale of the first.
            Same->Count += Group.Count;
            continue;
        }
        // Adding may move the array's contents, so no pointer or reference to an earlier entry may
        // be used after this.
        FBwForecastChip& Entry = Out.emplace_back();
        Entry.EnemyKind = Kind;
        Entry.bBoss = bBoss;
        Entry.Count = Group.Count;
        Entry.HealthScale = Wave.HealthMultiplier * Group.HealthScale;
        Entry.Affixes = Group.Affixes;
        Entry.Resists = Group.Resists;
    }
}
