/*
 * Scores how well towers, merges and gold fit an AI teammate. Team gap weights are one possible
 * set of needs for Worth, which multiplies them measure by measure, while the merge verdicts
 * compare plain and weighted gains with the personality's own thresholds.
 */
#include "Rules/BwAITypes.h"

#include <algorithm>

namespace BwAITypesPrivate
{
float GetGapWeight(const float Sum, const float Total)
{
    // A share of 0.1 gives 1 + (0.25 - 0.1) * 4 = 1.6. Total must not be zero; the caller checks
    // that first.
    return 1.0f + std::min(1.0f, std::max(0.0f, (0.25f - Sum / Total) * 4.0f));
}
} // namespace BwAITypesPrivate

FBwMeasureMix BwTeamGapWeights(const TArray<FBwMeasureMix>& Shares)
{
    using namespace BwAITypesPrivate;
    FBwMeasureMix Sums;
    for (const FBwMeasureMix& Entry : Shares)
    {
        Sums += Entry;
    }
    const float Total = Sums.Damage + Sums.Crowd + Sums.Control + Sums.Support;
    // Written so that a NaN total counts as an empty team.
    if (!(Total > 0.0001f))
    {
        return {1.0f, 1.0f, 1.0f, 1.0f};
    }
    return {GetGapWeight(Sums.Damage, Total), GetGapWeight(Sums.Crowd, Total), GetGapWeight(Sums.Control, Total),
            GetGapWeight(Sums.Support, Total)};
}

const TArray<FText>* FBwAILines::ForMoment(const EBwMoment Kind) const
{
    switch (Kind)
    {
    case EBwMoment::LifeLost:
        return &LifeLost;
    case EBwMoment::LowLives:
        return &LowLives;
    case EBwMoment::LastLife:
        return &LastLife;
    case EBwMoment::BossDown:
        return &BossDown;
    case EBwMoment::Milestone:
        return &Milestone;
    case EBwMoment::SignatureMade:
        return &TeammateSignature;
    default:
        return nullptr;
    }
}

float FBwAIPersonality::Worth(const FBwMeasureMix& Mix, const FBwMeasureMix& Needs) const
{
    return Damage * Needs.Damage * Mix.Damage + Crowd * Needs.Crowd * Mix.Crowd +
           Control * Needs.Control * Mix.Control + Support * Needs.Support * Mix.Support;
}

float FBwAIPersonality::IncomeShare() const
{
    // Economy 2 gives 2 / 8 = 0.25.
    return Economy > 0.0f ? Economy / (Economy + 6.0f) : 0.0f;
}

uint8 FBwAIPersonality::JudgeMergeOffer(const float Gain, const float WeightedGain, const float PlanWorth) const
{
    // Negated so that a NaN gain is turned down as too weak.
    if (!(Gain >= AcceptGain))
    {
        return 2;
    }
    if (PlanWorth < 0.0f)
    {
        return WeightedGain >= AcceptGain ? 0 : 3;
    }
    if (WeightedGain < AcceptGain)
    {
        return 4;
    }
    // The plan is compared with the plain gain, and a tie keeps the plan: gain 0.3 beats a plan
    // worth 0.2, not one worth 0.3.
    return Gain > PlanWorth ? 1 : 4;
}

bool FBwAIPersonality::WouldAskMerge(const float Gain, const float WeightedGain) const
{
    return Gain >= AskGain && WeightedGain >= AskGain;
}
