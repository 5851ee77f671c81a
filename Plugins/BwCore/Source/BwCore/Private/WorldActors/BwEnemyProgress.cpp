/*
 * Turns an enemy's last sent progress into what joiners show. BwProgressCorrection measures the
 * jump a new update would cause, BwFadeCorrection shrinks it over time, and BwShownDistanceOf adds
 * the rest to the extrapolated distance. These functions keep no state, so the caller holds the
 * correction and the progress age; only FBwProgressStats accumulates.
 */
#include "WorldActors/BwEnemyProgress.h"

#include "BwLog.h"
#include "Math/MathUtility.h"

#include <cmath>

namespace BwEnemyProgressPrivate
{
// A correction shrinks to e^(-12 t) of itself after t seconds: 5% after a quarter second.
constexpr float CorrectionFadeRate = 12.0f;
constexpr float FlightArcPeak = 260.0f;
} // namespace BwEnemyProgressPrivate

uint8 BwShieldLeftOf(const float Shield, const float ShieldMax)
{
    if (!(ShieldMax > 0.0f))
    {
        return 0;
    }
    // Rounding up keeps a nearly spent shield visible: 1 of 1000 is 0.255, which becomes 1 and not
    // 0.
    const float Fill = std::ceil(Shield * 255.0f / ShieldMax);
    // NaN fills nothing.
    if (!(Fill > 0.0f))
    {
        return 0;
    }
    return Fill >= 255.0f ? uint8{255} : static_cast<uint8>(Fill);
}

uint8 BwNextProgressSequence(const uint8 Sequence)
{
    return Sequence == 255 ? uint8{1} : static_cast<uint8>(Sequence + 1);
}

float BwProgressCorrection(const float ShownDistance, const FBwEnemyProgress& Progress, const bool bPlacedOnce,
                           const uint16 LastRouteRevision)
{
    // A new route starts where its first progress says, without fading from the old one.
    return bPlacedOnce && LastRouteRevision == Progress.RouteRevision ? ShownDistance - Progress.Distance : 0.0f;
}

float BwFadeCorrection(const float Correction, const float DeltaSeconds)
{
    return Correction * std::exp(-BwEnemyProgressPrivate::CorrectionFadeRate * DeltaSeconds);
}

float BwShownDistanceOf(const FBwEnemyProgress& Progress, const float ProgressAge, const float Correction,
                        const float Length)
{
    const float Top = FMath::Max(Length, 0.0f);
    // Clamped before the correction is added, so overshoot can't swallow it: at 1050 of 1000 with
    // a correction of -30 this shows 970, not 1000.
    const float Extrapolated = FMath::Clamp(ProgressAge * Progress.Speed + Progress.Distance, 0.0f, Top);
    return FMath::Clamp(Extrapolated + Correction, 0.0f, Top);
}

float BwFlightArcHeight(const FBwEnemyProgress& Progress, const float ProgressAge)
{
    if (!(Progress.FlightSeconds > 0.0f))
    {
        return 0.0f;
    }
    // Halfway through, say 0.5 s old plus 0.5 s elapsed of 2 s, the share is 0.5 and the height
    // the full peak; past the end it stays 1, back on the ground.
    const float Share = FMath::Clamp((ProgressAge + Progress.FlightElapsed) / Progress.FlightSeconds, 0.0f, 1.0f);
    return BwEnemyProgressPrivate::FlightArcPeak * std::sin(UE_PI * Share);
}

bool FBwProgressStats::Note(const float Correction, const double NowSeconds)
{
    // Counted before the due check, so a report includes the update that triggers it.
    ++Count;
    Sum += std::fabs(Correction);
    Largest = FMath::Max(Largest, std::fabs(Correction));
    if (NowSeconds < NextReportTime)
    {
        return false;
    }
    UE_LOG(LogBwCore, Log,
           "ProgressStats: %d updates, would have jumped %.1f cm on average and %.1f at most (faded in instead).",
           Count, Count >= 1 ? Sum / Count : 0.0, static_cast<double>(Largest));
    Count = 0;
    Sum = 0.0;
    Largest = 0.0f;
    NextReportTime = NowSeconds + ReportEverySeconds;
    return true;
}
