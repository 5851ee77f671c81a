#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Match/BwSavedTower.h"
#include "Players/BwLifeLog.h"
#include "Players/BwRunReport.h"
#include "Rules/BwGameTypes.h"
#include "SaveGame/SaveGame.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "Theme/BwThemeTwist.h"
#include "Time/DateTime.h"
#include "UObject/ObjectMacros.h"

#include "BwMatchSave.generated.h"

// A player's purse as the match save keeps it.
USTRUCT()
struct FBwSavedPurse
{
    GENERATED_BODY()

    UPROPERTY(SaveGame) FString PlayerKey;
    UPROPERTY(SaveGame) FString PlayerName;
    UPROPERTY(SaveGame) int64 Gold = 0;
};

// The further keys that belong to one player.
USTRUCT()
struct FBwSavedPlayerKeys
{
    GENERATED_BODY()

    UPROPERTY(SaveGame) FString PlayerKey;
    UPROPERTY(SaveGame) TArray<FString> OtherKeys;
};

// The running match as it is saved at each wave's start (the slot "BwMatchSave"), so that it can be continued.
UCLASS()
class UBwMatchSave : public USaveGame
{
    GENERATED_BODY()
public:
    // "BwMatchSave", or "BwMatchSave_" and the profile-slot switch's value.
    static FString GetSlotName();
    // The slot's save through the profile store; null when there is none or it holds another class.
    static UBwMatchSave* Load();
    // The match save of the profile slot when it can be continued: not finished, with a map and a match, of
    // save version 1; null otherwise.
    static UBwMatchSave* LoadForContinue();
    // Writes the save (as version 1) to the slot; false when the store couldn't, and the slot keeps the save
    // before.
    static bool Save(UBwMatchSave* Save);
    // Marks the stored save finished when it belongs to the match, so that Continue no longer offers it.
    static void MarkFinished(const FString& MatchId);
    // The options the saved match is hosted again with ("listen?Continue" over the internet, else
    // "listen?bIsLanMatch?Continue", then its mode, purse rules, difficulty and teammates), for the map's address.
    // Empty, with OutRefusal saying which saved value and why, when a value pasted into the address (the map, the
    // AI players, the difficulty's name or values) is outside its grammar: the file is outside input, and a "?" or
    // "=" in it would add options of its own.
    FString MakeTravelUrl(bool bOverInternet, FString& OutRefusal) const;
    // The same, empty for a refused value, for callers that only need the address.
    FString MakeTravelUrl(bool bOverInternet) const;

    UPROPERTY() int32 Version = 0;
    // The match has ended or was restarted; never continued.
    UPROPERTY() bool bFinished = false;
    // Short package name of the level.
    UPROPERTY() FString Map;
    UPROPERTY() FString MatchId;
    UPROPERTY() bool bEndless = false;
    UPROPERTY() int32 Seed = 0;
    UPROPERTY() FString DifficultyName;
    UPROPERTY() FString DifficultyValues;
    UPROPERTY() int32 SkillLevel = 0;
    UPROPERTY() bool bThemeTwist = false;
    UPROPERTY() EBwGoldMode GoldMode = EBwGoldMode::Shared;
    UPROPERTY() bool bPure = false;
    UPROPERTY() bool bSandbox = false;
    UPROPERTY() bool bOverInternet = false;
    UPROPERTY() int32 RunTags = 0;
    UPROPERTY() int32 DailyDay = -1;
    UPROPERTY() TArray<FName> Mutators;
    UPROPERTY() TArray<FName> Pacts;
    UPROPERTY() int32 PactOfferedFor = 0;
    UPROPERTY() FName PuzzleId;
    // The duel ghost raced, as text.
    UPROPERTY() FString Ghost;
    UPROPERTY() TArray<int64> WaveScores;
    UPROPERTY() FString AIPlayers;
    // The wave that had just started.
    UPROPERTY() int32 WaveNumber = 1;
    UPROPERTY() int64 Score = 0;
    UPROPERTY() int32 Lives = 0;
    UPROPERTY() int64 Gold = 0;
    UPROPERTY() int64 Leaks = 0;
    UPROPERTY() FBwLifeLog LifeLog;
    UPROPERTY() FBwRunReport RunReport;
    // Every player's own purse, then the purses kept for players who left.
    UPROPERTY() TArray<FBwSavedPurse> Purses;
    UPROPERTY() TArray<FBwSavedPlayerKeys> OtherKeys;
    UPROPERTY() TArray<FBwSavedTower> Towers;
    UPROPERTY() TArray<int32> ClearedFoliage;
    UPROPERTY() FString Theme;
    UPROPERTY() int32 Players = 1;
    // Time of the save, in UTC.
    UPROPERTY() FDateTime When;
};

class ABwPlayerState;
class ABwTowerBase;
class UBwGameRules;
class UWorld;

// The key the save files a player's purse and towers under: their own, or, for an understudy, the key of the
// player it stands in for (what it plays is the leaver's, who takes it back in the continued game, which brings no
// understudies back).
FString BwSaveKeyOf(const ABwPlayerState& Player);
// The key the save files a tower under: its owner's, or the builder's it remembers once the owner has left.
FString BwTowerOwnerKey(const ABwTowerBase& Tower);

// "%d towers, checksum %08x": the towers of the registry in order, by name, place, level, branch, owner key,
// gold spent, waves stood and mastery, through the CRC-32 of the engine's string CRC. The same towers give the
// same line before a save and after its continue.
FString BwTowerChecksumLine(const UWorld* World);
// The name is a theme twist's: not empty, not "Custom", and no preset of the rules.
bool BwIsUnknownDifficultyName(const FString& Name, const UBwGameRules& Rules);
// The theme twist a continued game plays: the one the save was made with; none without a save or a twist.
TOptional<FBwThemeTwist> BwSavedThemeTwist(const UBwMatchSave* Save);
// "with AI", "entered seed", "daily", "duel", "mutators"; empty for another value.
FString BwRunTagWord(EBwRunTag Tag);
class ABwTowerBase;
class UBwTowerDefinition;
// The rules' tower kind an unmerged tower (of generation 0 or less) was built from: the first of the same look
// and display name; null for a merged tower or when none matches.
const UBwTowerDefinition* BwFindTowerDefinition(const UBwGameRules& Rules, const ABwTowerBase& Tower);
// The first of the rules' tower kinds of that object name (ASCII case ignored); null for an empty name or none.
const UBwTowerDefinition* BwFindTowerDefinitionNamed(const UBwGameRules& Rules, const FString& Name);
// The object name of the rules' tower kind at the index, the name a kind is saved under; none out of range.
FName BwTowerKindNameAt(const UBwGameRules& Rules, int32 Index);
