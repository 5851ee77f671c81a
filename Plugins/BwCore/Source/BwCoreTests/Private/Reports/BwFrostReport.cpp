/*
 * Logs how strongly the first tower with both a nova and a slow holds enemies back, at several
 * ranks and levels. For each pair it takes the trained stats and works out the share of time an
 * enemy is iced over and its average speed. Nothing is simulated.
 */
#include "BwLog.h"
#include "Reports/BwReportContext.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTraining.h"
#include "TowerNumbers/BwTowerStatLayers.h"

#include <algorithm>
#include <cmath>

namespace BwFrostReportPrivate
{
constexpr int32 Ranks[] = {1, 3, 6, 10};
constexpr int32 Levels[] = {1, 2, 3, 4, 6, 8, 10, 13, 16, 20};
} // namespace BwFrostReportPrivate

bool FBwReportContext::FrostReport()
{
    using namespace BwFrostReportPrivate;
    const UBwGameRules& Rules = *GetRules();
    const auto Found = std::find_if(Rules.Towers.begin(), Rules.Towers.end(),
                                    [](const TObjectPtr<UBwTowerDefinition>& Definition) {
                                        return Definition && Definition->Spec.HasTrait(EBwTrait::FrostNova) &&
                                               Definition->Spec.HasTrait(EBwTrait::Slow);
                                    });
    if (Found == Rules.Towers.end())
    {
        UE_LOG(LogBwCore, Warning, "FrostReport: no tower with a nova and a slow in the rules.");
        return false;
    }
    const FBwTowerSpec& Frost = (*Found)->Spec;
    for (const int32 Rank : Ranks)
    {
        // The lambda ignores the node's name, so every node is given the same rank.
        const FBwTraining Training = Rules.MakeTraining([Rank](FName) { return Rank; });
        UE_LOG(LogBwCore, Log, "FrostReport: every skill node at rank %d%s", Rank, Rank == 1 ? " (untrained)" : "");
        for (const int32 Level : Levels)
        {
            const FBwTowerStats Stats = BwGetTrainedTowerStats(Frost, Level, Rank, &Rules, &Training);
            // The floor keeps the divisions below finite for a tower whose nova interval is zero.
            const double Interval = std::max(static_cast<double>(Stats.NovaSeconds), 0.01);
            // The smallest whole number of nova intervals that lasts at least twice the freeze. A
            // freeze of 2 s every 3 s gives 4/3, so two intervals, and 2/6 of the time iced. The
            // small subtraction keeps an exact ratio from being rounded up.
            const double Spans =
                std::max(1.0, std::ceil(2.0 * static_cast<double>(Stats.NovaFreezeDuration) / Interval - 0.0001));
            const double Iced = std::clamp(Stats.NovaFreezeDuration / (Spans * Interval), 0.0, 1.0);
            // The stronger of the two slows applies; they aren't multiplied.
            const double Deep =
                std::min(1.0 - static_cast<double>(Rules.NovaChillStrength), static_cast<double>(Stats.SlowMultiplier));
            // With a third of the time iced, a slow to 0.6 and a deep chill to 0.3, this is 0.4 +
            // 0.1 = 0.5.
            const double Overall = (1.0 - Iced) * Stats.SlowMultiplier + Iced * Deep;
            UE_LOG(LogBwCore, Log,
                   "FrostReport:   level %2d: slows to %3.0f%% for %.1f s every %.2f s; nova every %.1f s chills deep "
                   "%.2f s: iced over %3.0f%% of the time, %3.0f%% of its speed overall",
                   Level, Stats.SlowMultiplier * 100.0f, Stats.SlowDuration, Stats.FireInterval, Stats.NovaSeconds,
                   Stats.NovaFreezeDuration, Iced * 100.0, Overall * 100.0);
        }
    }
    return true;
}
