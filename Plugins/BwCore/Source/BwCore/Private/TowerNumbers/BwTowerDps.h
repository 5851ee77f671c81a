#pragma once

#include "TowerNumbers/BwDpsTarget.h"
#include "TowerNumbers/BwEffectiveDamage.h"

struct FBwTowerSpec;
struct FBwTowerStats;
class UBwGameRules;

// The effective damage figures that the tower card, the tower book, the combos screen, the AI, the reports and
// the simulation's sampling use: the model's estimate with the measured share of signature cascades added.
FBwTowerDps BwTowerDps(const FBwTowerSpec& Spec, const FBwTowerStats& Stats, FBwDpsTarget Target, float RateScale,
                       const UBwGameRules* Rules);

// The estimate with a cascade estimate added: Start grows in proportion to Single (by all of the cascade's
// Single when Single is 0 or less), and the cascade parts are kept. Unchanged, with no cascade parts, when the
// cascade has nothing.
FBwTowerDps BwAddCascadeDps(const FBwTowerDps& Estimate, const FBwTowerDps& Cascade);

// How a tower's card pays out a damage-over-time stack.
enum class EBwStackPay : uint8
{
    Whole = 0,
    Half = 1,
    // Set off by a Detonator: a quarter while it waits, then the rest raised by the burst.
    Detonated = 2,
};

// The share of a damage-over-time stack that a tower's card counts: 1 whole, 0.5 half, and detonated 0.25 + 0.75
// x (1 + c x b), c the tower's Detonate strength (0..1) and b its softened DetonateBonus; without the Detonate
// trait c is 1 and b the default stats' softened DetonateBonus.
float BwCardStackPayShare(EBwStackPay Pay, const FBwTowerSpec& Spec, const FBwTowerStats& Stats,
                          const UBwGameRules* Rules);
