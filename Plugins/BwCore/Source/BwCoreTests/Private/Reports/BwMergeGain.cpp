/*
 * Checks whether merging two towers beats keeping them apart, by comparing the merged tower's
 * damage with the sum of the two. Each ordered pair of kinds is tried at each level, a kind with
 * itself included, so five kinds at two levels make 50 merges. Losing merges are logged as they
 * are found, and the totals, the smallest gain and a pass or fail line follow.
 */
#include "BwLog.h"
#include "HAL/PlatformTime.h"
#include "Reports/BwReportContext.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"

#include <algorithm>
#include <limits>

namespace BwMergeGainPrivate
{
// The opening log message spells these levels out as text, so a change here needs the same change
// there.
constexpr int32 Levels[] = {3, 10};
} // namespace BwMergeGainPrivate

bool FBwReportContext::MergeGain()
{
    using namespace BwMergeGainPrivate;
    const double Started = FPlatformTime::Seconds();
    TArray<const UBwTowerDefinition*> Kinds = FightingKinds({EBwTrait::Income, EBwTrait::Aura});
    Kinds.erase(std::remove_if(Kinds.begin(), Kinds.end(),
                               [](const UBwTowerDefinition* const Kind)
                               { return Kind->Spec.GetPrimaryTrait() == EBwTrait::Slow; }),
                Kinds.end());
    UE_LOG(LogBwCore, Log,
           "MergeGain: %d kinds that deal damage, each two merged at levels 3 and 10, against the two apart (damage a "
           "second against endless waves 11-20's mix).",
           static_cast<int32>(Kinds.size()));
    int32 Merges = 0;
    int32 Losses = 0;
    float Smallest = std::numeric_limits<float>::max();
    FString SmallestLabel;
    for (const int32 Level : Levels)
    {
        for (const UBwTowerDefinition* const Leader : Kinds)
        {
            for (const UBwTowerDefinition* const Feeder : Kinds)
            {
                const FBwLevelledTower A = MakeLevelled(*Leader, Level, 1);
                const FBwLevelledTower B = MakeLevelled(*Feeder, Level, 1);
                const FBwLevelledTower Merged = MergeTwo(A, B, 1, true);
                const float Joined = MixDps(Merged.Spec, Merged.Stats);
                const float Apart = MixDps(B.Spec, B.Stats) + MixDps(A.Spec, A.Stats);
                // A merged 120 against 100 apart gives 0.2, logged as +20%. The floor keeps the
                // division defined when neither tower does damage.
                const float Gain = Joined / std::max(Apart, 0.0001f) - 1.0f;
                const FString Label = FString::Printf("level %d %s + %s (%s)", Level, *BwReportName(A.Spec),
                                                      *BwReportName(B.Spec), *BwReportName(Merged.Spec));
                ++Merges;
                if (Gain < Smallest)
                {
                    Smallest = Gain;
                    SmallestLabel = Label;
                }
                // Compares the damage figures themselves, so an equal result is not a loss and
                // counts among the gains in the summary.
                if (Joined < Apart)
                {
                    ++Losses;
                    UE_LOG(LogBwCore, Log, "MergeGain: loses: %s does %.0f a second, the two apart %.0f (%+.0f%%).",
                           *Label, Joined, Apart, Gain * 100.0f);
                }
            }
        }
    }
    // Must come before the summary: with no merge, Smallest still holds its huge starting value
    // and its label is empty.
    if (Merges == 0)
    {
        UE_LOG(LogBwCore, Log, "MergeGain: fail");
        UE_LOG(LogBwCore, Warning, "MergeGain: nothing measured: the rules have no tower kind that deals damage.");
        return false;
    }
    UE_LOG(LogBwCore, Log, "MergeGain: %d of %d merges are a net gain; the smallest: %s at %+.0f%%.", Merges - Losses,
           Merges, *SmallestLabel, Smallest * 100.0f);
    UE_LOG(LogBwCore, Log, "MergeGain: %s", Losses == 0 ? "pass" : "fail");
    UE_LOG(LogBwCore, Log, "MergeGain: %d merges measured in %.1f s.", Merges, FPlatformTime::Seconds() - Started);
    // True means that merges were measured, even when some lost; the verdict is only in the log.
    return true;
}
