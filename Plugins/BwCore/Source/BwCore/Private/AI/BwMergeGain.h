#pragma once

#include "Containers/Containers.h"
#include "Rules/BwAITypes.h"
#include "Rules/BwTowerSpec.h"
#include "Text/String.h"

class UBwGameRules;
struct FBwLevelledTower;

// What a merge or a new tower adds over what it replaces: plainly, and as a personality weighs it with its needs.
struct FBwMeasureGain
{
    float Gain = 0.0f;
    float WeightedGain = 0.0f;
    FBwTowerSpec Merged;
};

// The gain of a new mix over the earlier ones: 1 over nothing when the new mix has anything, else 0.
FBwMeasureGain BwMeasureGain(const FBwAIPersonality& Personality, const FBwMeasureMix& Needs,
                             const FBwMeasureMix& NewMix, const TArray<FBwMeasureMix>& Earlier);
// The gain of the merged tower over its parts, with the merged spec.
FBwMeasureGain BwMergeMeasureGain(const FBwAIPersonality& Personality, const FBwMeasureMix& Needs,
                                  const FBwLevelledTower& Merged, const TArray<FBwLevelledTower>& Parts,
                                  const UBwGameRules* Rules);
// A gain in words for a line: "13% better", "no better", "20% worse".
FString BwGainWords(float Gain);
