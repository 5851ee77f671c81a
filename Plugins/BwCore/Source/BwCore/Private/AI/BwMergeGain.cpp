/*
 * Works out how much better a new tower or merge is than what it replaces, as a fraction where 0.3
 * means 30% more. Each gain is taken twice, from plain measure totals and from the personality's
 * own worth, and BwGainWords turns one into text.
 */
#include "AI/BwMergeGain.h"

#include "AI/BwAIRules.h"
#include "AI/BwTowerMeasures.h"
#include "Math/MathUtility.h"
#include "TowerNumbers/BwLevelledTower.h"

#include <cmath>

namespace BwMergeGainPrivate
{
// Totals at or below this count as zero, which keeps GainOver from dividing by nothing.
constexpr float Nothing = 0.0001f;

float Weighted(const FBwAIPersonality& Personality, const FBwMeasureMix& Needs, const FBwMeasureMix& Mix)
{
    return Personality.Worth(Mix, Needs);
}

float GainOver(const float New, const float Old)
{
    if (Old > Nothing)
    {
        return New / Old - 1.0f;
    }
    return New > Nothing ? 1.0f : 0.0f;
}
} // namespace BwMergeGainPrivate

// Sums the earlier mixes before comparing: earlier totals of 4 and 6 against a new 13 give 0.3.
// Merged stays at its default here.
FBwMeasureGain BwMeasureGain(const FBwAIPersonality& Personality, const FBwMeasureMix& Needs,
                             const FBwMeasureMix& NewMix, const TArray<FBwMeasureMix>& Earlier)
{
    using namespace BwMergeGainPrivate;
    float Sum = 0.0f;
    float Total = 0.0f;
    for (const FBwMeasureMix& Mix : Earlier)
    {
        Sum += BwMeasureTotal(Mix);
        Total += Weighted(Personality, Needs, Mix);
    }
    FBwMeasureGain Result;
    Result.Gain = GainOver(BwMeasureTotal(NewMix), Sum);
    Result.WeightedGain = GainOver(Weighted(Personality, Needs, NewMix), Total);
    return Result;
}

FBwMeasureGain BwMergeMeasureGain(const FBwAIPersonality& Personality, const FBwMeasureMix& Needs,
                                  const FBwLevelledTower& Merged, const TArray<FBwLevelledTower>& Parts,
                                  const UBwGameRules* const Rules)
{
    TArray<FBwMeasureMix> Earlier;
    for (const FBwLevelledTower& Part : Parts)
    {
        Earlier.push_back(BwTowerMeasures(Part.Spec, Part.Stats, Rules));
    }
    FBwMeasureGain Result =
        BwMeasureGain(Personality, Needs, BwTowerMeasures(Merged.Spec, Merged.Stats, Rules), Earlier);
    Result.Merged = Merged.Spec;
    return Result;
}

FString BwGainWords(const float Gain)
{
    // Rounds to the nearest whole percent, halves upward: 0.125 reads as 13% better, -0.125 as 12%
    // worse and -0.004 as no better.
    const int32 Percent = static_cast<int32>(std::floor(static_cast<double>(Gain) * 100.0 + 0.5));
    if (Percent >= 1)
    {
        return FString::Printf("%d%% better", Percent);
    }
    return Percent == 0 ? FString("no better") : FString::Printf("%d%% worse", -Percent);
}
