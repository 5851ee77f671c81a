#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "Text/Name.h"

class UBwEnemyDefinition;
class UBwGameRules;
struct FBwForecastWave;

// An enemy kind of the endless lists and the first wave it comes at.
struct FBwBestiaryEntry
{
    // Notable, worth an introduction card: a boss kind, or one the endless lists bring only from wave 10 on.
    bool IsShown() const;

    UBwEnemyDefinition* Enemy = nullptr;
    int32 FirstWave = 0;
};

// The rules' endless enemies and bosses, once each at the earliest wave they come, earliest first (ties keep the
// order they were found in). The authored waves are not looked at.
TArray<FBwBestiaryEntry> BwAllEnemyDefinitions(const UBwGameRules& Rules);

// Kind 0: the forecast's first wave; kind 1: the known wave of that number; null otherwise or when missing.
const FBwForecastWave* BwPickForecastWave(uint8 Kind, int32 WaveNumber, const TArray<FBwForecastWave>& Forecast,
                                          const TMap<int32, FBwForecastWave>& KnownWaves);

// The forecast wave an introduction card looks at: the coming one while building, the remembered one of the
// running wave while it runs; null once the match is over or for a wave never forecast.
const FBwForecastWave* BwPickBestiaryEntry(EBwMatchPhase Phase, int32 WaveNumber,
                                           const TArray<FBwForecastWave>& Forecast,
                                           const TMap<int32, FBwForecastWave>& KnownWaves);

// The last wave that is over: the one before the current while building or running, the current once won or lost.
int32 BwLastFinishedWave(EBwMatchPhase Phase, int32 WaveNumber);

// The first notable enemy of the wave (FBwBestiaryEntry::IsShown) that the player has never met.
UBwEnemyDefinition* BwFindEnemyToIntroduce(const FBwForecastWave& Wave, const TSet<FName>& Seen,
                                           const UBwGameRules& Rules);

// The same, with the kinds of AlsoSeen counted as met too (no union of the two sets to make).
UBwEnemyDefinition* BwFindEnemyToIntroduce(const FBwForecastWave& Wave, const TSet<FName>& Seen,
                                           const TSet<FName>& AlsoSeen, const UBwGameRules& Rules);

// BwFindEnemyToIntroduce asked every frame of the same wave: its last answer is kept while the wave holds the same
// kinds, the rules are the same and neither set has grown. The sets only grow while an answer is kept; one that
// is replaced instead (the met kinds read again from the profile) needs Forget.
class FBwIntroductionSearch
{
public:
    UBwEnemyDefinition* Find(const FBwForecastWave& Wave, const TSet<FName>& Seen, const TSet<FName>& AlsoSeen,
                             const UBwGameRules& Rules);
    void Forget();

private:
    bool IsKept(const FBwForecastWave& Wave, const TSet<FName>& Seen, const TSet<FName>& AlsoSeen,
                const UBwGameRules& Rules) const;

    bool bKept = false;
    const UBwGameRules* KeptRules = nullptr;
    TArray<const UBwEnemyDefinition*> KeptKinds;
    size_t KeptSeen = 0;
    size_t KeptAlsoSeen = 0;
    UBwEnemyDefinition* KeptAnswer = nullptr;
};
