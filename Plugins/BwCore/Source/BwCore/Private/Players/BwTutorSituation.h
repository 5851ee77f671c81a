#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/Name.h"

class ABwPlayerController;
class ABwTowerBase;
class UObject;
class UWorld;

// A snapshot of the local player's situation from which the tutor picks the lesson that is due; taken on that
// player's machine, host or joiner. Everything zero or false until filled.
struct FBwTutorSituation
{
    double Time = 0.0;
    int32 WaveNumber = 0;
    // What the local player can spend now.
    int64 SpendableGold = 0;
    // The cheapest positive price among the fighting towers on the bar; 0 when none.
    int64 CheapestAttackerCost = 0;
    // The price of the first tower on the bar that doesn't fight and lends an aura; 0 when none.
    int64 AuraTowerCost = 0;
    // The player's towers (with traits), those that fight, those that lend an aura, the merged ones.
    int32 Towers = 0;
    int32 AttackingTowers = 0;
    int32 AuraTowers = 0;
    int32 MergedTowers = 0;
    int32 HighestTier = 0;
    // One of the player's fighting towers stands in a Beacon beam, and another tower of theirs could merge into it.
    bool bTowerInBeam = false;
    bool bCanMergeInBeam = false;
    // Between waves, with a boss in the first forecast wave.
    bool bBossNext = false;
    // Filled by the tutor, which keeps the clocks: seconds the player has held gold without spending, and the team
    // lives lost since the tutor first looked in this map.
    double BankedFor = 0.0;
    int32 LivesLost = 0;
};

// Takes the snapshot; false (with the situation cleared and no focus) without the match's game state and rules
// or a local player, while watching, or once the match is won or lost. The focus tower is the player's tower in
// a beam, else their fighting tower of the highest tier (the first found), else null.
bool BwTutorReadSituation(const UObject* WorldContextObject, FBwTutorSituation& OutSituation, ABwTowerBase*& OutFocus);

// The world's first player controller when it is a local one of the game's with the game's player state: the
// player the tutor teaches on this machine.
ABwPlayerController* BwTutorLocalPlayer(const UWorld& World);

// The lessons in order: 0 "FirstTower", 1 "BankedGold", 2 "BeaconBeam", 3 "Merge". The tutor reads the lists
// every second: each is built once.
const TArray<int32>& BwTutorLessonKinds();
// The lesson's name; None for a kind that is no lesson.
FName BwTutorLessonName(int32 LessonKind);
// The field note kinds: 0 and 1.
const TArray<int32>& BwFieldNoteKinds();
