#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "Rules/BwNamingRules.h"
#include "UObject/ObjectMacros.h"

#include "BwMergeRules.generated.h"

// What a mega merge adds to one of a trait's multiplier values.
USTRUCT()
struct FBwMultiplierValue
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly) EBwTrait Trait = EBwTrait::Crit;
    // Which of the trait's values.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 ValueIndex = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float MegaAdd = 1.5f;
};

// The rules that shape a merged tower: trait tiers and their strengths, mega merges, merge weight, adding up,
// summoners and eaters, and how the result is named. Distances in centimetres, shares as fractions.
USTRUCT()
struct FBwMergeRules
{
    GENERATED_BODY()

    // Reach and width of a Beacon beam that links towers for merging.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float BeamLinkRange = 1500.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float BeamWidth = 120.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bSummonKeepsPartnerHit = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SecondaryStrength = 0.6f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float TertiaryStrength = 0.3f;
    // Strength lost for each place past the third.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float ExtraTraitFalloff = 0.5f;
    // A trait's strength as a signature trigger follows its place.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bSignatureTriggersFollowPlace = true;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float MegaPrimaryMultiplier = 2.5f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float MegaBaseShare = 0.1f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bMegaByValue = true;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float MegaValueBonus = 0.2f;
    // Merges of towers of equal worth get EqualWorthBonus.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bEqualWorth = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float EqualWorthBonus = 0.0f;
    // Merge weight gained for each step of gold worth, and the most it can bring.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float WeightGoldStep = 0.05f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float WeightMaxBonus = 0.4f;
    // How much higher a weighted trait ranks for its place.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float WeightPlaceStep = 0.125f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bEaterRopes = true;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float EaterSplashSpacing = 100.0f;
    // The share of a mega merge's hit, by the leading trait.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TMap<EBwTrait, float> MegaHitShares = {
        {EBwTrait::Splash, 1.0f},
        {EBwTrait::Chain, 0.6f},
        {EBwTrait::Pierce, 1.0f},
        {EBwTrait::Crit, 1.0f},
    };
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 BurnStacksPerMega = 1;
    // Burn stacks a merge adds when both parents burn.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 BurnStacksFromBothParents = 1;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SunderSecondsPerMerge = 0.1f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float MergeBonus = 0.1f;
    // Falloff for a trait merged in a second time.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float DuplicateFalloff = 0.5f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FBwMultiplierValue> MultiplierValues = {
        {EBwTrait::Crit, 0, 0.0f}, {EBwTrait::Burn, 1, 0.04f}, {EBwTrait::Poison, 1, 0.04f}, {EBwTrait::Ramp, 0, 0.03f},
        {EBwTrait::Ramp, 1, 0.4f}, {EBwTrait::Aura, 0, 0.25f}, {EBwTrait::Reach, 0, 0.1f},
    };
    // The leading tower keeps its primary trait and its hit.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bBaseKeepsPrimary = true;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bBaseKeepsHit = true;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bMegaHoldsPlaces = true;
    // Adding up: merged stats add up, following the traits' places, scaling what counts and pricing the
    // towers fed in.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bMergesAddUp = true;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bAddUpFollowsPlace = true;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bAddUpScalesWhatCounts = true;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bAddUpPricesFeeders = true;
    // Traits keep their full values (FBwTowerTrait::Full).
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bTraitsKeepFull = true;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float AddUpBonus = 0.2f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SignatureAddUpBonus = 0.35f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float AddUpMinShare = 0.05f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float AddUpMinScale = 0.2f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float AddUpMaxScale = 50.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bSummonerLeads = true;
    // An eater takes frost novas.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bEaterNova = true;
    // A summoner's traits ride on its summons, and summons take frost-nova fusions.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bSummonTraitsRide = true;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bSummonNovaFusions = true;
    // A tower with both Summon and Eat has eating summons.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bEatingSummons = true;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwNamingRules Naming;
};
