#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector.h"
#include "Rules/BwGameTypes.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTraining.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"

#include "BwSavedTower.generated.h"

class ABwGameMode;
class ABwPlayerState;
class ABwTowerBase;
class FArchive;
class UBwGameRules;

// A tower as a saved match keeps it, so that the match builds it again as it stood: the one record of the match
// save and of a resume point. The match save stores its reflected fields; a resume point writes its own layout of
// them (ResumeRecord), with the simulation id and the towers it was merged from besides, and leaves the rest to
// the tower's simulation record.
USTRUCT()
struct FBwSavedTower
{
    GENERATED_BODY()

    // Object name of the rules' tower definition it was built from; empty for a merged tower.
    UPROPERTY(SaveGame) FString Definition;
    UPROPERTY(SaveGame) FBwTowerSpec Spec;
    UPROPERTY(SaveGame) FVector Location = FVector(0.0, 0.0, 0.0);
    UPROPERTY(SaveGame) int32 Tier = 1;
    // -1: no branch taken.
    UPROPERTY(SaveGame) int32 Branch = -1;
    UPROPERTY(SaveGame) EBwTargetingMode Targeting = EBwTargetingMode::First;
    UPROPERTY(SaveGame) FString OwnerKey;
    UPROPERTY(SaveGame) FString OwnerName;
    UPROPERTY(SaveGame) int64 TotalSpent = 0;
    UPROPERTY(SaveGame) int32 WavesStood = 0;
    UPROPERTY(SaveGame) int32 MasteryRank = 1;
    UPROPERTY(SaveGame) FBwTraining Training;
    // By damage kind number.
    UPROPERTY(SaveGame) TArray<float> DamageByKind;
    UPROPERTY(SaveGame) int64 GoldEarned = 0;
    UPROPERTY(SaveGame) int64 Slows = 0;
    UPROPERTY(SaveGame) int64 Freezes = 0;
    UPROPERTY(SaveGame) int64 Kills = 0;
    // Keys of the players who merged towers into it.
    UPROPERTY(SaveGame) TArray<FString> MergedByKeys;

    // A resume point's alone: the match save builds its towers afresh, with new ids.
    BW_NOT_REFLECTED int32 SimId = 0;
    BW_NOT_REFLECTED TArray<int32> MergedFromIds;

    // A resume point's tower record: sim id, definition, spec, location, tier, branch, the owner's place in the
    // point's list of players, total spent, gold earned, merged-by keys, merged-from ids.
    void SerializeResumeRecord(FArchive& Ar, int32& OwnerPlace);
};

// Where a tower built again takes its spec from.
enum class EBwSavedSpec : uint8
{
    // The saved spec, as it was (a resume point: the match plays on exactly).
    Saved,
    // An unmerged tower's current kind, so that a changed kind applies (Continue); a merged one's saved spec.
    CurrentKind,
};

// The tower as it stands now.
FBwSavedTower BwSaveTower(const UBwGameRules& Rules, const ABwTowerBase& Tower);
// A saved level a tower can be built again at: 1 to BwMostTowerLevel (a crafted file's 2^31-1 would be raised one
// level at a time for minutes).
bool BwIsSavedTierValid(int32 Tier);
// Spawns the saved tower again through the game mode, free, at its level, branch and total spent, of its kind's
// class; null, with a warning, when its level is outside BwIsSavedTierValid, else when it couldn't be.
ABwTowerBase* BwBuildSavedTower(ABwGameMode& GameMode, const FBwSavedTower& Saved, ABwPlayerState* Owner,
                                EBwSavedSpec SpecFrom);
// The players present who merged into the tower, by the keys it kept: each player who has one of them, in the
// order given.
void BwRestoreMergedBy(ABwTowerBase& Tower, const TArray<FString>& Keys, const TArray<ABwPlayerState*>& Players);
