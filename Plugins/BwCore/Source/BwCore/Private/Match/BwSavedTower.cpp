/*
 * Copies a standing tower into a plain record and spawns a tower from such a record. Saving reads
 * the actor only; building goes through the game mode, which needs its rules loaded. Building
 * passes on just the spec, class, place, owner, level, branch and gold spent, so figures such as
 * training, kills and targeting aren't applied by it. The players who merged into the tower are
 * matched in a separate step, once the tower exists.
 */
#include "Match/BwSavedTower.h"

#include "BwLog.h"
#include "Match/BwGameMode.h"
#include "Match/BwMatchSave.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwBoundedSerialize.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwLevelRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Serialization/Archive.h"
#include "WorldActors/BwTowerBase.h"

// One function serves both directions, so this order is the record's layout and a moved line
// misreads records already written. OwnerPlace is the caller's to fill before writing and is
// filled from the archive when reading.
void FBwSavedTower::SerializeResumeRecord(FArchive& Ar, int32& OwnerPlace)
{
    Ar << SimId;
    Ar << Definition;
    BwSerializeRecord(Ar, Spec);
    Ar << Location;
    Ar << Tier;
    Ar << Branch;
    Ar << OwnerPlace;
    Ar << TotalSpent;
    Ar << GoldEarned;
    BwBoundedSerialize(Ar, MergedByKeys);
    BwBoundedSerializeIntArray(Ar, MergedFromIds);
}

FBwSavedTower BwSaveTower(const UBwGameRules& Rules, const ABwTowerBase& Tower)
{
    FBwSavedTower Saved;
    // With no kind found, the definition's name stays empty, and building falls back on the saved
    // spec.
    if (const UBwTowerDefinition* const Kind = BwFindTowerDefinition(Rules, Tower))
    {
        Saved.Definition = Kind->GetName();
    }
    Saved.Spec = Tower.Spec;
    Saved.Location = Tower.GetRootComponent() ? Tower.GetActorLocation() : FVector(0.0, 0.0, 0.0);
    Saved.Tier = Tower.Tier;
    Saved.Branch = Tower.Branch;
    Saved.Targeting = Tower.TargetingMode;
    Saved.OwnerKey = BwTowerOwnerKey(Tower);
    Saved.OwnerName = Tower.OwnerName;
    Saved.TotalSpent = Tower.TotalSpent;
    Saved.WavesStood = Tower.WavesStood;
    Saved.MasteryRank = Tower.MasteryRank;
    Saved.Training = Tower.Training;
    Saved.DamageByKind = Tower.DamageByKind;
    Saved.GoldEarned = Tower.GoldEarned;
    Saved.Slows = Tower.Slows;
    Saved.Freezes = Tower.Freezes;
    Saved.Kills = Tower.Kills;
    Saved.MergedByKeys = Tower.MergedByKeys;
    Saved.SimId = Tower.SimId;
    Saved.MergedFromIds = Tower.MergedFromIds;
    return Saved;
}

bool BwIsSavedTierValid(const int32 Tier)
{
    return Tier >= 1 && Tier <= BwMostTowerLevel;
}

ABwTowerBase* BwBuildSavedTower(ABwGameMode& GameMode, const FBwSavedTower& Saved, ABwPlayerState* Owner,
                                const EBwSavedSpec SpecFrom)
{
    if (!GameMode.LoadedRules)
    {
        return nullptr;
    }
    const UBwTowerDefinition* const Kind = BwFindTowerDefinitionNamed(*GameMode.LoadedRules, Saved.Definition);
    // Checked before anything is spawned, so a refused record leaves no half-built tower behind.
    if (!BwIsSavedTierValid(Saved.Tier))
    {
        UE_LOG(LogBwCore, Warning, "A saved tower (%s) stands at level %d, outside 1 to %d: it is not built again.",
               *Saved.Spec.DisplayName.ToString(), Saved.Tier, BwMostTowerLevel);
        return nullptr;
    }
    // The kind's spec is used only if the kind was found and the caller asked for it; every other
    // case takes the saved one. Both sides are existing objects, so the reference binds without a
    // copy.
    const FBwTowerSpec& Spec = Kind && SpecFrom == EBwSavedSpec::CurrentKind ? Kind->Spec : Saved.Spec;
    // Levels were paid for before the save: the total spent comes back as it was, whatever they cost now.
    return GameMode.SpawnTower(Spec, Kind ? Kind->TowerClass.Get() : nullptr, Saved.Location, Owner, Saved.Tier,
                               Saved.Branch, Saved.TotalSpent, true);
}

void BwRestoreMergedBy(ABwTowerBase& Tower, const TArray<FString>& Keys, const TArray<ABwPlayerState*>& Players)
{
    TArray<ABwPlayerState*> MergedBy;
    // Players form the outer loop so that the result follows their order, and the break enters a
    // player once even when two of the keys are theirs.
    for (ABwPlayerState* const Player : Players)
    {
        for (const FString& Key : Keys)
        {
            if (Player && Player->HasKey(Key))
            {
                MergedBy.push_back(Player);
                break;
            }
        }
    }
    // All the keys are handed over, also those that no present player has, so the tower's record
    // of absent players isn't cut down to the ones found.
    Tower.SetMergedBy(Keys, MergedBy);
}
