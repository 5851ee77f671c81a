#pragma once

#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "TowerNumbers/BwTraitKeyNumbers.h"

#include <array>

struct FBwLevelledTower;
struct FBwMergeRules;
struct FBwTowerSpec;
struct FBwTowerStats;
struct FBwTowerTrait;

// Which traits a merged tower keeps in which place, and the numbers each trait gets: a trait both parts have is
// strengthened, a trait on a later place weakened, and each remembers its full-strength numbers.

// One trait competing for a place in the merged tower; a working record, never stored.
struct FBwTraitCandidate
{
    EBwTrait Trait = EBwTrait::Splash;
    float Score = 0.0f;
    // 0 + list index for the leader's traits, 1000 + list index for the feeder's: breaks ties.
    int32 Order = 0;
};

// The candidates of one merge, each trait once: room for every value a trait byte can hold, so that listing
// them never allocates.
struct FBwTraitCandidates
{
    std::array<FBwTraitCandidate, 256> Items;
    int32 Num = 0;

    FBwTraitCandidate* Find(EBwTrait Trait);
    void Add(EBwTrait Trait, float Score, int32 Order);
    // By score, highest first; equal scores by Order.
    void Sort();
};

// The order base of the feeder's traits.
inline constexpr int32 BwFeederOrderBase = 1000;

// Lists a part's traits weighted by its merge weight: a trait already listed gains its tier points (3, 2, 1)
// times 1 + Weight × WeightPlaceStep; a new one is appended with that score.
void BwAddWeightedTraitCandidates(FBwTraitCandidates& List, const FBwMergeRules& Rules, const FBwTowerSpec& Tower,
                                  int32 OrderBase, int32 Weight);

// Appends a part's traits not yet listed with their tier points, plus Bonus when bWithBonus.
void BwAddBaseTraitCandidates(FBwTraitCandidates& List, float Bonus, const FBwTowerSpec& Tower, int32 OrderBase,
                              bool bWithBonus);

// A trait's numbers at full strength: an unmerged tower's key numbers; a merged tower's stored Full grown with
// its level (or its numbers with its place's weakening taken out).
FBwTraitKeyNumbers BwTraitFullNumbers(EBwTrait Trait, const FBwLevelledTower& Tower, const FBwTowerStats& Stats,
                                      const FBwMergeRules& Rules);

// The strength of a trait entry at its place in the spec: its tier's strength, weakened by ExtraTraitFalloff
// for each place past the third.
float BwTraitPlaceFactor(const FBwTowerSpec& Spec, const FBwTowerTrait& Entry, const FBwMergeRules& Rules);

// The same for a place index and tier.
float BwTraitPlaceFactorAt(int32 Place, EBwTraitTier Tier, const FBwMergeRules& Rules);

// A trait's companion values (its numbers that are not key numbers, as its row of the trait table lists them)
// copied from one stats block, or combined from both parts' when both have the trait.
void BwCopyTraitCompanions(EBwTrait Trait, FBwTowerStats& Into, const FBwTowerStats& From);
void BwCombineTraitCompanions(EBwTrait Trait, FBwTowerStats& Into, const FBwTowerStats& Leader,
                              const FBwTowerStats& Feeder);
