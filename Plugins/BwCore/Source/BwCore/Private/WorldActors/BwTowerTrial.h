#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

struct FBwTrialTower;
class UBwGameRules;

// The tower trial: plays towers out in a private simulation against a row of dummies that never die and gives
// the damage a second it measured. It touches no world; its time is kept out of the frame profile and added to
// the trial counters. The tower numbers call it through their trial hook, installed at module start-up.

// The damage a second of the towers against EnemyCount dummies of that armour and least damage share, with
// crediting (signature cascades) on or off: 3 seconds of warm-up, then 10 measured seconds, at the rules' steps
// a second kept within 1 and 30.
double BwRunTowerTrial(const TArray<FBwTrialTower>& Towers, float Armor, float MinDamageFraction,
                       const UBwGameRules* Rules, int32 EnemyCount, bool bCrediting);

// The trials run since the last call and their milliseconds in all; both counters start again at 0.
void BwTakeTrialTiming(int32& OutCount, double& OutMilliseconds);

// Installs BwRunTowerTrial as the tower numbers' trial.
void BwInstallTowerTrial();
