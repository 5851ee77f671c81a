#include "Hud/BwTowerPlanKey.h"

#include "Hash/Crc.h"
#include "Hash/TypeHash.h"
#include "Math/LinearColor.h"
#include "Players/BwMergePlanning.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerStats.h"
#include "UObject/Property.h"
#include "UObject/ScriptStruct.h"
#include "WorldActors/BwTowerBase.h"

uint32 BwTowerPlanKey(const std::span<ABwTowerBase* const> Towers, const UBwGameRules* Rules, const uint32 Seed)
{
    uint32 Key = HashCombine(Seed, GetTypeHash(Rules ? Rules->GetUniqueID() : -1));
    Key = HashCombine(Key, GetTypeHash(Rules ? Rules->SkillTreeVersion : 0));
    for (const ABwTowerBase* const Tower : Towers)
    {
        if (!Tower)
        {
            continue;
        }
        Key = HashCombine(Key, GetTypeHash(Tower->SimId));
        Key = HashCombine(Key, GetTypeHash(Tower->Tier));
        Key = HashCombine(Key, GetTypeHash(Tower->Branch));
    }
    const UWorld* const World = Towers.empty() || !Towers.front() ? nullptr : Towers.front()->GetWorld();
    return HashCombine(Key, GetTypeHash(BwGetTowerRegistryVersion(World)));
}

uint32 BwMixColour(const uint32 Key, const FLinearColor& Colour)
{
    uint32 Mixed = HashCombine(Key, GetTypeHash(Colour.R));
    Mixed = HashCombine(Mixed, GetTypeHash(Colour.G));
    Mixed = HashCombine(Mixed, GetTypeHash(Colour.B));
    return HashCombine(Mixed, GetTypeHash(Colour.A));
}

uint32 BwMixTowerStats(uint32 Key, const FBwTowerStats& Stats)
{
    for (const FProperty* const Field : FBwTowerStats::StaticStruct()->GetProperties())
    {
        // The stats are numbers, flags and enumerations: a field's own bytes are its value.
        if (Field->GetKind() <= EPropertyKind::Enum)
        {
            Key = FCrc::MemCrc32(Field->ContainerPtrToValuePtr(&Stats), Field->GetSize(), Key);
        }
    }
    return Key;
}
