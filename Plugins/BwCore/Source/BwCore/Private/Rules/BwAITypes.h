#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "Text/Name.h"
#include "Text/Text.h"
#include "UObject/ObjectMacros.h"

#include "BwAITypes.generated.h"

struct FBwMeasureMix;

// One step of an AI kind's skill plan.
USTRUCT()
struct FBwAISkillStep
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly) FName Node;
    // The rank to buy.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 Rank = 2;
    // The points the AI must have before it takes the step.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 MinPoints = 0;
};

// What an AI teammate says: one list of lines per occasion.
USTRUCT()
struct FBwAILines
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FText> GoodMove;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FText> AsksToMerge;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FText> TheySayNo;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FText> TakesReason;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FText> TheySayYes;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FText> SaysYes;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FText> SaysYesOverPlan;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FText> SaysNoWeak;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FText> SaysNoStyle;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FText> SaysNoSaved;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FText> BossComing;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FText> Idle;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FText> PlanProject;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FText> PlanWithYou;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FText> Sending;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FText> Offer;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FText> OffersBack;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FText> LifeLost;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FText> LowLives;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FText> LastLife;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FText> BossDown;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FText> Milestone;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FText> TeammateSignature;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FText> CrewGreeting;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FText> AsksAgain;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FText> TasteLearned;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FText> NoteSeen;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FText> NoteLearned;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FText> AskedForMore;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FText> PlanAgreed;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FText> PingBuild;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FText> PingBuildNone;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FText> PingDanger;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FText> PingMergeBeam;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FText> PingMergeNone;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FText> PingGold;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FText> PingGoldNone;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FText> PingThanks;

    // The lines for a match moment; null for a moment without lines of its own.
    const TArray<FText>* ForMoment(EBwMoment Kind) const;
};

// One kind of AI teammate: its play style, how it deals with merges and gold, and what it says.
USTRUCT()
struct FBwAIPersonality
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly) FName Id;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FText DisplayName;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FText Description;
    // Names its players take.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FText> CrewNames;
    // The weights of its play style: damage, crowd control, control, support and economy.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float Damage = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float Crowd = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float Control = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float Support = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float Economy = 0.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FBwAISkillStep> SkillPlan;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float Merging = 1.0f;
    // Its weight for saving gold.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float Saving = 0.0f;
    // The least gain at which it asks for a merge, and at which it accepts one.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float AskGain = 0.25f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float AcceptGain = 0.05f;
    // Seconds between its lines.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float LineGap = 12.0f;
    // It explains its choices, and learns the player's tastes.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bExplains = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bLearns = false;
    // Kept with the kind but not in its assets: how strictly it keeps to its best-scored build spot (below 1
    // blends a whim into the spot scores), and a multiplier of the worth of upgrades.
    BW_NOT_REFLECTED float Placing = 1.0f;
    BW_NOT_REFLECTED float Upgrading = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwAILines Lines;

    // What a measure mix is worth to this personality, given its needs: each measure times its weight and need.
    float Worth(const FBwMeasureMix& Mix, const FBwMeasureMix& Needs) const;
    // Its verdict on a merge with plain gain G and weighted gain W, against the worth of its own plan (negative for
    // none): 0 yes, 1 yes over its plan, 2 no (too weak), 3 no (not to its taste), 4 no (it keeps its plan).
    uint8 JudgeMergeOffer(float Gain, float WeightedGain, float PlanWorth) const;
    // Both gains reach AskGain: worth asking another player for.
    bool WouldAskMerge(float Gain, float WeightedGain) const;
    // The share of its towers' gold it wants in income: Economy / (Economy + 6), none without Economy.
    float IncomeShare() const;
};

// Four measures in a fixed order (damage, crowd, control, support): a tower's or a team's measures, a
// taste, an AI's needs or its weights.
struct FBwMeasureMix
{
    FBwMeasureMix& operator+=(const FBwMeasureMix& Other)
    {
        Damage += Other.Damage;
        Crowd += Other.Crowd;
        Control += Other.Control;
        Support += Other.Support;
        return *this;
    }

    float Damage = 0.0f;
    float Crowd = 0.0f;
    float Control = 0.0f;
    float Support = 0.0f;
};

// How much the team wants each of the four styles, given each teammate's style shares: 1 for a style with a
// quarter or more of the team's total, 2 for a style nobody plays, linear between; all 1 for an empty team.
FBwMeasureMix BwTeamGapWeights(const TArray<FBwMeasureMix>& Shares);
