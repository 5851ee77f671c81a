#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector.h"
#include "Text/Name.h"
#include "Text/String.h"

#include <array>

struct FBwAIBoardTower;
struct FBwAIPersonality;
struct FBwMeasureMix;
struct FBwMergeReason;
struct FBwSkillRank;

// The AI teammates' small rules: pure arithmetic the planners, the AI team and the menu screens share.

// From this generation on a merged tower is a great tower: known by its owner and primary trait, not its recipe.
inline constexpr int32 BwAIGreatGeneration = 12;
// What one step towards the seat's signature is worth to a merge's score, beside its weighted gain.
inline constexpr float BwAISignatureStepScore = 700.0f;

// The think interval of the rules' AIThinkSeconds: at least 0.1 s, 1.5 s when there is no value to read.
double BwAIThinkInterval(const float* AIThinkSeconds);
// When a seat that thinks at Time thinks next: on its grid of Interval seconds, shifted by a quarter interval per
// seat (seats 1 to 4, then again from seat 5), always the first grid time after Time.
double BwAINextThinkTime(double Time, double Interval, int32 Seat);

// A repeatable random factor in [1 - Spread, 1 + Spread): the same seed and key give the same whim.
float BwAIWhim(uint32 Seed, const FString& Key, float Spread);

// The stretch of a road of N points that a seat (from 0) of Seats looks after; the whole road for one seat or a
// seat out of range.
void BwRoadShare(int32 Seat, int32 Seats, int32 N, int32& OutFirst, int32& OutLast);

// One AI seat's gold for funding: what it has over its boss reserve, and how far it falls short of its saving.
struct FBwSeatFunds
{
    int64 Spare = 0;
    int64 Shortfall = 0;
};
struct FBwSeatGift
{
    int32 From = 0;
    int32 To = 0;
    int64 Amount = 0;
};
// The gifts that fund the least short saving seat the others can cover, in whole steps of 5, richest giver first.
TArray<FBwSeatGift> BwPlanSeatFunding(const TArray<FBwSeatFunds>& Seats);
// The order the givers of a funding plan are taken in, highest first: a saving seat's spare gold rounded down to
// a step of 5 (none counted below 0), and 0 for a seat that isn't saving or an index out of range.
int64 BwRoundedSortValue(const TArray<FBwSeatFunds>& Seats, int32 Index);

// How many fighting towers an AI wants before it saves: 1 to 4 by wave up to wave 8, then none.
int32 BwAIFightersWanted(int32 Wave);
// Whether an AI may save up for something dear: never while hard pressed, early only with enough fighters.
bool BwAIMaySave(bool bHardPressed, int32 Wave, int32 Fighters);
// True when lives were lost lately, or a tenth of the wave's health still reaches the road's halfway point.
bool BwAIHardPressed(const TArray<float>& Front, int32 LivesLost);

// A merge keeps the fight where it stands: the merged worth times its share still to fight at its spot is at least
// the smaller of the strongest part's worth and the merged one times the part's share still to fight.
bool BwMergeSpotKeepsFight(float StrongestWorth, float StrongestShare, float MergedWorth, float MergedShare);

// How much a personality needs each measure, given the team's mix of towers: 1 to 2 for what it values.
FBwMeasureMix BwAITeamNeeds(const FBwAIPersonality& Personality, const FBwMeasureMix& TeamMix);

// The sum of the four measures.
float BwMeasureTotal(const FBwMeasureMix& Mix);

bool BwStartsWithVowel(const FString& Text);
// Why an AI thinks a person turned its merge down, as a clause: "it would cost your frost nova".
FString BwMergeRefusalWords(const FBwMergeReason& Reason);

// "a " or "an " and the word.
FString BwWithArticle(const FString& Word);
bool BwWithinReach(int64 Price, int64 Gold, int64 PayAWave);

// An AI switch "<Name>=": -1 when absent or negative, 0 for 0, else 1.
int32 BwReadSwitchValue(const TCHAR* Name);
// An AI switch that stays on unless "<Name>=0" is given; read once per process (Name is a literal: it is kept
// by its address).
bool BwAISwitchOn(const TCHAR* Name);

// ---- Build spots

// What standing in a beam, under Beacons and near teammates adds to a fighter's spot.
struct FBwSpotSynergy
{
    bool bInBeam = false;
    // Beacons whose aura reaches the spot.
    int32 Beacons = 0;
    float Falloff = 0.0f;
    // Closeness to teammates' towers, 0 to 1.
    float Closeness = 0.0f;

    float Score() const;
};
// The closest of the teammates' towers as a share from 1 (next to the spot) to 0 (900 cm off or more).
float BwMateCloseness(const FVector& Spot, float Footprint, const TArray<FVector>& MateTowers);
// A score near the best one grows with its synergy.
float BwSynergyLift(float Score, float BestScore, float Synergy);
// A status tower's pull toward road it shares with damage dealers: the first dealer brings most of it.
float BwBeaconPull(float Share, int32 DamageDealers);
// Some footprint (centre and radius) lies nearer the point, in the ground plane, than the two radii together.
bool BwFootprintOverlapsAny(const FVector& Point, float Radius, const TArray<FBwAIBoardTower>& Footprints);
// How many towers of TowerFootprint fit along the beam from Start to End (Beacons of BeaconFootprint), at most Cap:
// spots are offered to Test in steps along the ground, a taken one moving the next a tower's width and 20 cm on,
// a refused one 40 cm.
int32 BwBeamTowerSpots(const FVector& Start, const FVector& End, float BeaconFootprint, float TowerFootprint,
                       const TFunction<bool(const FVector&, float)>& Test, int32 Cap);

// Why a planner picks a tower kind: its gold for an income tower, its speed-up for one that doesn't attack, else
// the measure its mix times the team's need leads with (the earlier on a tie), saying so when the team needs that
// measure 1.25 or more.
FString BwAIPlannerReason(const FBwMeasureMix& Measures, const FBwMeasureMix& Needs, bool bAttacks, bool bIncome);

// ---- Investing in income

// Gold returned per gold invested over the waves ahead, after the waiting; 0 without a gain or a cost.
float BwAIInvestmentReturn(int64 GainAWave, int64 Cost, int32 WaitingWaves, int32 WavesAhead);
// 30 in an endless game, else the waves still to come.
int32 BwAIWavesAhead(bool bEndless, int32 Wave, int32 Waves);
// Not pressed, investing at all, a return of at least 1.5, and income still under its share of the towers' gold.
bool BwAIMayInvest(float Share, int64 IncomeGold, int64 AllGold, float Return, bool bHardPressed);

// ---- Small formulas of the plans

// Waves of pay until the gold covers the price: 0 when it does, at most 12.
int32 BwWavesToAfford(int64 Price, int64 Gold, int64 PayAWave);
// A purse's even share of a solo wave's 100 gold among Count purses: at least 1, and a count below 1 is one.
int64 BwEvenPercentShare(int32 Count);
// 1 for steps up to 1, halving with each step after, and no lower than at step 12.
float BwHalvingWeight(int32 Step);
// A tenth of the amount (none of a debt), at least Floor: the gold a feeder should hold for a tower's worth.
int64 BwTenPercentAtLeast(int64 Amount, int64 Floor);
// A signature tower firing every 0.05 s or faster is fed no more.
bool BwFiresAtFloor(float FireInterval);
// A plan's worth kept below 0.99 of a positive cap, unless the flag is set and the gold is short of the price.
float BwAIPlanWorthCap(float Worth, int64 Gold, bool bFlag, float Cap, int64 Price);
// The sum of the values of the waves First to Last.
double BwSumOverWaves(const TMap<int32, double>& ByWave, int32 First, int32 Last);

// ---- Team leans

// Each personality's lean, in order: everyone toward damage before a boss and toward crowds before a big wave,
// and each (of two or more) leading the measure it values most that no one before it leads.
TArray<FBwMeasureMix> BwAITeamLeans(const TArray<const FBwAIPersonality*>& Personalities, bool bBossAhead,
                                    bool bCrowdAhead);

// One measure of a mix with the word the AI says for it.
struct FBwMeasureWord
{
    float Value = 0.0f;
    const char* Word = "";
};
// The four measures of a mix, in measure order, with their words: "hard-hitting", "crowd-clearing", "slowing",
// "support".
std::array<FBwMeasureWord, 4> BwMeasureWords(const FBwMeasureMix& Mix);
// The word of a mix's largest measure (the earlier on a tie) and its share, raised to 0; the word is empty when
// the share is not above 0.0001.
FString BwLeadingMeasure(const FBwMeasureMix& Mix, float& OutShare);
// The word a learned taste names: its leading measure's, when that holds at least 0.35 of the taste; else empty.
FString BwLeadingMeasureOfTaste(const FBwMeasureMix& Taste);
// The share of the measure a word names ("hard-hitting" ... "support", any case), at least 0; 0 for another word.
float BwMeasureShare(const FBwMeasureMix& Mix, const FString& Word);
// The mix as shares of its sum (negatives counting 0); all 0 when the sum isn't above 0.0001.
FBwMeasureMix BwMeasureShares(const FBwMeasureMix& Mix);
// A taste moved toward a build's shares by Rate (0 to 1); unchanged for an empty build.
FBwMeasureMix BwLeanTowardBuild(const FBwMeasureMix& Taste, const FBwMeasureMix& Build, float Rate);
// What a learned taste does to a seat's weights: 2 x share + 0.5 for each measure, within 0.6 and 1.6.
FBwMeasureMix BwTasteWeights(const FBwMeasureMix& Taste);
// Learned skills moved toward the ranks seen by Rate, each node's ranks above the first; nodes rounding to none
// drop out. Sorted by node name.
TArray<FBwSkillRank> BwLearnApprenticeSkills(const TArray<FBwSkillRank>& Old, const TArray<FBwSkillRank>& New,
                                             float Rate);
