#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector.h"
#include "Text/Name.h"
#include "Text/String.h"

class ABwTowerBase;
class IBwTowerOwner;
class UBwGameRules;
class UObject;
struct FBwBeaconBeam;
struct FBwMergeRules;
struct FBwTowerSpec;
struct FBwTowerStats;
struct FBwTraining;

// The Beacon beams the world's towers form now, from the world's tower list; kept by the tower registry until the
// towers change (UBwTowerRegistry::GetBeaconBeams). Copy it to keep it past a change of the towers.
const TArray<FBwBeaconBeam>& BwGetBeaconBeams(const UObject* WorldContextObject, const FBwMergeRules& Merge);

// The beams a Beacon standing at Location would form with the world's Beacons (TowerA is 0 for the one not yet
// placed), for the build preview. Stats are those of the tower to place when it has the Reach trait, else null:
// the Beacons inside their range then link that much farther.
TArray<FBwBeaconBeam> BwGetAuraBonusesAt(const UObject* WorldContextObject, const FBwMergeRules& Merge,
                                         const FVector& Location, const FBwTowerStats* Stats);

// A spec's damage per second against one unarmoured enemy at tier 3 in the hands of a player with that training
// and those ranks.
float BwRateWithTraining(const FBwTowerSpec& Spec, const FBwTraining& Training, const TFunction<int32(FName)>& RankOf,
                         const UBwGameRules* Rules);

// The share of damage the spec loses in the player's hands compared with the best other owner of the towers
// (0 when nobody rates it more than 1 % better); OutName gets that owner's name.
float BwGetBetterTrainerGain(const FBwTowerSpec& Spec, const TArray<ABwTowerBase*>& Towers, const IBwTowerOwner* Player,
                             const UBwGameRules* Rules, FString& OutName);
