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
