#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Engine/NetSerialization.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"

#include "BwSavingList.generated.h"

class ABwTowerBase;
class UBwGameRules;
class UObject;
struct FBwTowerSpec;

// The most entries a savings list holds, the most parts a saved combo has and the highest level a build is
// planned at.
inline constexpr int32 BwMostSavings = 200;
inline constexpr int32 BwMostSavedComboParts = 40;
inline constexpr int32 BwMostSavedLevel = 1000;

// One goal of a player's savings list: a tower (or combo) to build at a spot, or a level-up of a tower.
USTRUCT()
struct FBwSavingFor : public FFastArraySerializerItem
{
    GENERATED_BODY()

    // Both plan the same thing: the spot, the Id and the replication ids don't count.
    bool Matches(const FBwSavingFor& Other) const;
    // The same entry: the same plan, the same Id and the spot within 0.01 in each axis.
    bool IsSameEntry(const FBwSavingFor& Other) const;
    // A tower or combo to build (not a level-up).
    bool IsBuild() const { return !bLevelUp && TowerIndex != -1; }
    bool IsCombo() const { return IsSaving() && !ComboParts.empty(); }
    // The entry plans anything at all.
    bool IsSaving() const { return bLevelUp || TowerIndex != -1; }
    // The gold the planned build costs: a level-up its tower's next level; a combo its parts' base costs; a
    // tower its kind bought straight to the planned level and way. 0 for a kind the rules don't have.
    int64 GetBuildPrice(const UBwGameRules* Rules) const;

    UPROPERTY() int32 TowerIndex = -1;
    UPROPERTY() int32 Level = 1;
    UPROPERTY() int32 Branch = -1;
    UPROPERTY() TArray<int32> ComboParts;
    UPROPERTY() FVector_NetQuantize Location;
    // A level-up of Tower rather than a new build.
    UPROPERTY() bool bLevelUp = false;
    UPROPERTY() TObjectPtr<ABwTowerBase> Tower;
    // The entry's number, unique within its list and rising with each entry added: the list's order.
    UPROPERTY() int32 Id = 0;
};

// A player's savings goals. Every reader goes through the entries ordered by Id (GetOrderedItems), so the first
// and the last entry are the same ones on the host and on every client, whatever order replication delivered
// them in; the indices the reads take are indices into that order.
USTRUCT()
struct FBwSavingList : public FFastArraySerializer
{
    GENERATED_BODY()

    // The entries by Id, smallest first (a stable sort of Items), rebuilt after any change.
    const TArray<FBwSavingFor>& GetOrderedItems() const;
    // For a level-up, how many entries before it are level-ups of the same tower; 0 otherwise.
    int32 GetLevelsBefore(int32 Index) const;
    // How many entries are level-ups of the tower; 0 for a tower that is gone.
    int32 CountLevelUpsFor(const ABwTowerBase* Tower) const;
    // The gold one entry still needs; 0 for a bad index or a tower that is gone.
    int64 GetPrice(int32 Index, const UBwGameRules* Rules) const;
    // The entry's label in the active theme; empty for a bad index.
    FString DescribeItem(int32 Index, const UBwGameRules* Rules, const UObject* WorldContextObject) const;

    // Replaces the entries: an entry that is the same as the old entry of its Id keeps its replication ids and
    // isn't sent again; every other one is marked changed.
    void SetItems(const TArray<FBwSavingFor>& NewItems);
    // Removes every entry whose Id is listed, the others kept in order; returns how many went.
    int32 RemoveIds(const TArray<int32>& Ids);

    void PostReplicatedAdd(const TArray<int32>& AddedIndices, int32 FinalSize) override;
    void PostReplicatedChange(const TArray<int32>& ChangedIndices, int32 FinalSize) override;
    void PreReplicatedRemove(const TArray<int32>& RemovedIndices, int32 FinalSize) override;

    UPROPERTY() TArray<FBwSavingFor> Items;

private:
    BW_NOT_REFLECTED mutable TArray<FBwSavingFor> OrderedItems;
    // The replication stamps of the entries OrderedItems was built from, to notice changes made behind the
    // list's back (a replicated property arriving whole, say).
    BW_NOT_REFLECTED mutable TArray<int64> OrderedFrom;
    BW_NOT_REFLECTED mutable bool bOrderedStale = true;
};

// The refusal of one more goal on a list that already holds so many: "Your list is full: 200 at most." once it
// holds BwMostSavings, else empty.
FString BwSavingsFullRefusal(int32 Held);
// A goal buys itself once the purse covers its price.
bool BwSavingsReady(int64 Purse, int64 Price);

// A copy of the entry as a new item of a replicated list: replication ids -1, everything else kept.
FBwSavingFor BwCopySavingForAsNew(const FBwSavingFor& Entry);
// The savings entry of a build: the kind, the level within the cap (a kind that branches and is built without a
// way is planned up to the level before its branch point) and the way. A blank entry for a kind outside the
// rules.
FBwSavingFor BwMakeBuildSavingFor(const UBwGameRules* Rules, int32 TowerIndex, int32 Level, int32 Branch,
                                  int32 LevelCap);
// The savings entry of a tower's next level; the way only when the tower stands at its branch point now.
FBwSavingFor BwMakeUpgradeSavingFor(ABwTowerBase* Tower, int32 Branch);
// The savings entry of a combo: its first part and all its parts; blank with fewer than two parts.
FBwSavingFor BwMakeComboSavingFor(const TArray<int32>& Parts);
// The spec the entry aims at: a level-up's tower as it stands, a build's kind at its level and way, a combo's
// merged spec; an empty spec otherwise.
FBwTowerSpec BwGetSavingForSpec(const FBwSavingFor& Entry, const UBwGameRules* Rules,
                                const UObject* WorldContextObject);
// The label of one entry.
FString BwDescribeSavingFor(const FBwSavingFor& Entry, const UBwGameRules* Rules, const UObject* WorldContextObject);
// The footprint radius of the entry's planned tower: 0 for a level-up, without rules or for a kind the rules don't
// have.
float BwSavingForFootprint(const UBwGameRules* Rules, const FBwSavingFor& Entry);
// The Ids, in list order, of the build and combo entries whose spot lies in the ground plane nearer to the
// point than their footprint plus the radius.
TArray<int32> BwFindSavingsNear(const TArray<FBwSavingFor>& Entries, const FVector& Point, float Radius,
                                const TFunction<float(const FBwSavingFor&)>& Footprint);
// The Ids that crossing off with the value removes from the ordered entries: -1 every entry after the first, 0
// the last entry, another value the entry with that Id (none when it isn't on the list).
TArray<int32> BwSavingIdsToCrossOff(const TArray<FBwSavingFor>& OrderedEntries, int32 Value);
