#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector.h"
#include "Text/String.h"

// One thing an AI could do in a think: its worth and price, its words, and the act that carries it out through
// the match flow (a refusal text, empty when done). Options live for one think.
struct FBwAIOption
{
    float Value = 0.0f;
    int64 Cost = 0;
    // The identity of the step ("build Marksman", "upgrade 000000012"): saving compares it between thinks.
    FString Kind;
    FString Description;
    TFunction<FString()> Act;
    bool bTeamStep = false;
    bool bSignatureStep = false;
    FString Announce;
    FString Reason;
    FString Subject;
    FVector Location = FVector::ZeroVector;
    int32 TowerIndex = -1;
    bool bCappedByFeeding = false;
    bool bSignatureTower = false;
    bool bFeeding = false;
};

// Upgrades yield to the best feeding option: capped at 0.99 of it, unless a signature tower's is cheaper.
void BwCapByFeeding(TArray<FBwAIOption>& Options);
// Higher value first; equal values by their descriptions, ignoring case.
void BwSortAIOptions(TArray<FBwAIOption>& Options);

// What the save gate sees of a sorted list for a purse of Gold: the best option, the best affordable one
// (indices, -1 for none), and whether saving for the best is wanted (it is dear, and nothing affordable comes
// within 0.8 of it).
struct FBwSaveChoice
{
    int32 Best = -1;
    int32 Affordable = -1;
    bool bSave = false;
};
FBwSaveChoice BwChooseSaveOrAct(const TArray<FBwAIOption>& Sorted, int64 Gold);
// Whether a short defence may turn the wanted saving into spending: never for a step toward the signature tower, and,
// where teammates fund the seats that save, only while something affordable is there to buy instead (with nothing
// affordable, refusing to save would only hide the seat's target from the funding that could pay for it).
bool BwDefenceCheckApplies(const TArray<FBwAIOption>& Sorted, const FBwSaveChoice& Choice, bool bSeatsFunded);
