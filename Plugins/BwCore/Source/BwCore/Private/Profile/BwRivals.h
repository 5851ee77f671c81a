#pragma once

#include "Containers/Containers.h"
#include "Profile/BwRival.h"
#include "Text/String.h"
#include "Time/DateTime.h"

// The most map bests a player brings, and the most rivals a profile keeps.
inline constexpr int32 BwMaxMapBests = 32;
inline constexpr int32 BwMaxRivals = 50;

// A player's best endless score on each map, from the best scores' titles ("L_Meadow (Endless) [Hard]"): only
// endless games count, across difficulties and pure games, and not games with run tags. Highest first, at most 32.
TArray<FBwMapBest> BwMakeMapBests(const TMap<FString, int64>& Bests);
// The same list under the name the rival-row readers (BwRivalRowBest) know it by.
inline TArray<FBwMapBest> BwMakeRivalRows(const TMap<FString, int64>& Bests)
{
    return BwMakeMapBests(Bests);
}

// The first best of the map in the list; 0 when the list has none.
int64 BwRivalRowBest(const TArray<FBwMapBest>& Bests, FName Map);

// One line comparing a rival's map bests with the player's own, in the order of the list of maps.
FString BwDescribeRivalBests(const FBwRival& Rival, const TArray<FBwMapBest>& OwnBests);

// Notes a player of a finished match in the rival list: a match counts once per rival (one without an id every
// time), the bests they brought replace the ones kept, and the list stays latest first, at most 50.
void BwRecordRival(TArray<FBwRival>& Rivals, const FString& PlayerName, const FString& MatchId,
                   const FDateTime& RecordedAt, const TArray<FBwMapBest>& MapBests);
