/*
 * Boils a tower's role rows down to four measures, each in units of its row's HalfPoint. The stats
 * are capped on a copy, BwDescribeTowerRoles turns them into rows, and the rows are matched by
 * name, so their order doesn't matter. Support is worked out last because income has to come off
 * it first.
 */
#include "AI/BwTowerMeasures.h"

#include "FrameProfile/BwFrameProfile.h"
#include "Math/MathUtility.h"
#include "Rules/BwAITypes.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "TowerNumbers/BwRoleWeights.h"

#include <strings.h>

namespace BwTowerMeasuresPrivate
{
constexpr int32 MaxChainJumps = 63;
constexpr int32 MaxShots = 64;
constexpr int32 MaxSummons = 64;
constexpr float MaxMeasure = 1e30f;
// Support below this is none.
constexpr float MinSupport = 0.0001f;

bool IsRow(const FBwRoleWeight& Row, const char* const Name)
{
    return strcasecmp(Row.Name, Name) == 0;
}

// The row's raw value in units of its reference, 0 without a reference.
float InUnits(const float Raw, const float Reference)
{
    return Reference > 0.0f ? FMath::Min(Raw / Reference, MaxMeasure) : 0.0f;
}
} // namespace BwTowerMeasuresPrivate

FBwMeasureMix BwTowerMeasures(const FBwTowerSpec& Spec, const FBwTowerStats& Stats, const UBwGameRules* const Rules)
{
    using namespace BwTowerMeasuresPrivate;
    const FBwScopedPhaseTimer Timer(EBwFramePhase::AIMeasure);
    FBwTowerStats Capped = Stats;
    // Has to happen before the roles are described, as the rows are computed from these counts.
    Capped.ChainJumps = FMath::Min(Capped.ChainJumps, MaxChainJumps);
    Capped.ShotCount = FMath::Min(Capped.ShotCount, MaxShots);
    Capped.SummonMaxCount = FMath::Min(Capped.SummonMaxCount, MaxSummons);

    FBwMeasureMix Mix;
    const FBwRoleWeight* SupportRow = nullptr;
    const TArray<FBwRoleWeight> Rows = BwDescribeTowerRoles(Spec, Capped, Rules, 1.0f);
    for (const FBwRoleWeight& Row : Rows)
    {
        if (IsRow(Row, "Damage"))
        {
            Mix.Damage = InUnits(Row.Value, Row.HalfPoint);
        }
        else if (IsRow(Row, "Crowd"))
        {
            Mix.Crowd = InUnits(Row.Value, Row.HalfPoint);
        }
        else if (IsRow(Row, "Control"))
        {
            Mix.Control = InUnits(Row.Value, Row.HalfPoint);
        }
        else if (IsRow(Row, "Support"))
        {
            // Points into Rows, which must stay alive and unchanged until support is worked out
            // below.
            SupportRow = &Row;
        }
    }
    // Income is the economy's, not support for the team.
    if (SupportRow && SupportRow->Value > MinSupport && SupportRow->HalfPoint > 0.0f)
    {
        // An IncomePerWave of 250 with a leech of 0.1 is 2.6. A support value of 3 then leaves
        // 0.4, which is 0.2 at a HalfPoint of 2.
        const float Income = Spec.HasTrait(EBwTrait::Income)
                                 ? static_cast<float>(Capped.IncomePerWave) * 0.01f + Capped.IncomeLeech
                                 : 0.0f;
        // Income larger than the row's value gives no support, not a negative one.
        Mix.Support = InUnits(FMath::Max(SupportRow->Value - Income, 0.0f), SupportRow->HalfPoint);
    }
    return Mix;
}
