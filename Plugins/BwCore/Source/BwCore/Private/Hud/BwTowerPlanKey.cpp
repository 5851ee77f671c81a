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

namespace BwTowerPlanKeyPrivate
{
// A run of the stats' bytes that fields fill with no gap between them.
struct FStatsRun
{
    int32 Offset = 0;
    int32 Size = 0;
};

// The stats' number, flag and enumeration fields as runs of bytes, in the fields' order, worked out once: the CRC of
// a run is the CRC of its fields one after another, and the numbers window mixes the stats of every tower a frame.
const TArray<FStatsRun>& GetStatsRuns()
{
    static const TArray<FStatsRun> Runs = []
    {
        TArray<FStatsRun> Made;
        for (const FProperty* const Field : FBwTowerStats::StaticStruct()->GetProperties())
        {
            // The stats are numbers, flags and enumerations: a field's own bytes are its value.
            if (Field->GetKind() > EPropertyKind::Enum || Field->GetSize() <= 0)
            {
                continue;
            }
            if (!Made.empty() && Made.back().Offset + Made.back().Size == Field->GetOffset())
            {
                Made.back().Size += Field->GetSize();
            }
            else
            {
                Made.push_back({Field->GetOffset(), Field->GetSize()});
            }
        }
        return Made;
    }();
    return Runs;
}
} // namespace BwTowerPlanKeyPrivate

uint32 BwMixTowerStats(uint32 Key, const FBwTowerStats& Stats)
{
    const uint8* const Bytes = reinterpret_cast<const uint8*>(&Stats);
    for (const BwTowerPlanKeyPrivate::FStatsRun& Run : BwTowerPlanKeyPrivate::GetStatsRuns())
    {
        Key = FCrc::MemCrc32(Bytes + Run.Offset, Run.Size, Key);
    }
    return Key;
}
