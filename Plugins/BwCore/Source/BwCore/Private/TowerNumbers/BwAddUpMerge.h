#pragma once

#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"

struct FBwMergeRules;
struct FBwTowerDps;
struct FBwTowerSpec;
struct FBwTowerStats;

// Merges that add up: the merged tower's damage numbers are scaled so that its effective damage reaches that of
// its parts, with a bonus on the smaller part.

// The damage numbers a scaling may touch, as bits: Damage, then the numbers of Burn, Poison, Summon, Eat and
// FrostNova.
namespace BwDamageNumber
{
inline constexpr uint8 Damage = 1;
inline constexpr uint8 Burn = 2;
inline constexpr uint8 Poison = 4;
inline constexpr uint8 Summon = 8;
inline constexpr uint8 Eat = 16;
inline constexpr uint8 FrostNova = 32;
inline constexpr uint8 All = 255;
} // namespace BwDamageNumber

// A trait's damage number in a stats block (Burn, Poison, Summon, Eat and FrostNova have one, as their rows of
// the trait table say) and its bit; null and bit 0 for another trait.
float* BwDamageNumberOf(FBwTowerStats& Stats, EBwTrait Trait, uint8& OutBit);

// The factor that brings the merged spec's measure to (1 + bonus) × the smaller part's + the larger part's,
// 1 when nothing needs or allows scaling. bOutFollowPlace tells the scaling to weaken by place; OutMask names
// the numbers to scale.
float BwAddUpScale(const FBwTowerSpec& Leader, const FBwTowerStats& LeaderStats, int64 LeaderCost,
                   const FBwTowerSpec& Feeder, const FBwTowerStats& FeederStats, int64 FeederCost,
                   const FBwTowerSpec& Merged, const FBwMergeRules& Rules, bool& bOutFollowPlace, uint8& OutMask);

// The damage numbers whose doubling raises the spec's measure above the base figures (all of them unless the
// rules scale only what counts).
uint8 BwFindDamageNumbersThatCount(const FBwTowerSpec& Spec, const FBwTowerDps& Base, const FBwMergeRules& Rules);

// Multiplies the masked damage numbers by X; with rules, a growth of a trait's number weakens by its place.
void BwScaleDamageNumbers(FBwTowerStats& Stats, const FBwTowerSpec& Spec, float X, const FBwMergeRules* Rules,
                          uint8 Mask);
