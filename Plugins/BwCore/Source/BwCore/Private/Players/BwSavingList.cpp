/*
 * Keeps a list of things gold is being saved for: a single tower, a combination of towers, or a
 * level of a standing tower. Items holds the replicated entries, while reads go through
 * GetOrderedItems, a cached copy sorted by Id. An Index passed to GetPrice, DescribeItem or
 * GetLevelsBefore is therefore a position in that copy, not in Items. SetItems, RemoveIds and the
 * replication callbacks mark the copy stale, and the next read rebuilds it. The free functions
 * build entries, turn them into specs and choose ids to remove.
 */
#include "Players/BwSavingList.h"

#include "Players/BwBuildCosts.h"
#include "Players/BwMergeTowerList.h"
#include "Profile/BwComboSpec.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Theme/BwThemedNames.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>
#include <cmath>

namespace BwSavingListPrivate
{
const UBwTowerDefinition* FindKind(const UBwGameRules* Rules, const int32 Index)
{
    if (!Rules || Index < 0 || Index >= static_cast<int32>(Rules->Towers.size()))
    {
        return nullptr;
    }
    return Rules->Towers[static_cast<size_t>(Index)].Get();
}

// The tower of a level-up while it stands and has a spec.
const ABwTowerBase* LiveTower(const FBwSavingFor& Entry)
{
    const ABwTowerBase* const Tower = Entry.Tower.Get();
    return IsValid(Tower) && !Tower->IsActorBeingDestroyed() && Tower->HasSpec() ? Tower : nullptr;
}

// The spec still has to choose its way: no way chosen, a branch tier of 2 or more and two ways at least.
bool HasBranchPoint(const FBwTowerSpec& Spec)
{
    return Spec.ChosenBranch == -1 && Spec.BranchTier >= 2 && Spec.Branches.size() >= 2;
}

bool NearlyEqual(const FVector& A, const FVector& B)
{
    // Compared axis by axis, so a shift of up to a hundredth on each axis still counts as the same
    // place.
    return std::abs(A.X - B.X) <= 0.01 && std::abs(A.Y - B.Y) <= 0.01 && std::abs(A.Z - B.Z) <= 0.01;
}

// What a stored entry's replication stamp is made of: enough to notice an entry added, changed or gone.
int64 Stamp(const FBwSavingFor& Entry)
{
    // Only these three numbers are covered, not the entry's content. Code that edits an entry in
    // place must change its ReplicationKey or set bOrderedStale, or readers keep the old copy.
    return (static_cast<int64>(Entry.Id) << 32) ^ (static_cast<int64>(Entry.ReplicationID) << 16) ^
           static_cast<int64>(Entry.ReplicationKey);
}
} // namespace BwSavingListPrivate

bool FBwSavingFor::Matches(const FBwSavingFor& Other) const
{
    // The Id and the location are left out, so two builds of the same tower on different spots
    // match. Towers are compared as resolved pointers: two level-ups whose towers are both gone
    // compare equal on that part.
    return TowerIndex == Other.TowerIndex && Level == Other.Level && Branch == Other.Branch &&
           ComboParts == Other.ComboParts && bLevelUp == Other.bLevelUp && Tower.Get() == Other.Tower.Get();
}

bool FBwSavingFor::IsSameEntry(const FBwSavingFor& Other) const
{
    return Matches(Other) && Id == Other.Id && BwSavingListPrivate::NearlyEqual(Location, Other.Location);
}

int64 FBwSavingFor::GetBuildPrice(const UBwGameRules* Rules) const
{
    if (bLevelUp)
    {
        // Borrows the list's pricing through a list of one. With no entry before it, the level-up
        // is priced as the tower's next level, whatever else is queued for that tower. GetPrice
        // comes back here only for entries that aren't level-ups, so the two can't call each other
        // endlessly.
        FBwSavingList One;
        One.Items.push_back(BwCopySavingForAsNew(*this));
        return One.GetPrice(0, Rules);
    }
    const UBwTowerDefinition* const Kind = BwSavingListPrivate::FindKind(Rules, TowerIndex);
    if (!Kind)
    {
        return 0;
    }
    // A combination costs the sum of its parts, without regard to Level or Branch. TowerIndex must
    // still name a known tower, or the price was already 0 above.
    if (!ComboParts.empty())
    {
        return BwSumTowerCosts(ComboParts, Rules);
    }
    return Kind->Spec.AtTier(Level, Branch).GetCostToTier(Level, Rules);
}

const TArray<FBwSavingFor>& FBwSavingList::GetOrderedItems() const
{
    // The size test comes first because the loop below reads OrderedFrom at each index of Items.
    // The returned reference shows new content after a later rebuild, so callers shouldn't hold it
    // across a change of the list.
    bool bChanged = bOrderedStale || OrderedFrom.size() != Items.size();
    for (size_t Index = 0; !bChanged && Index < Items.size(); ++Index)
    {
        bChanged = OrderedFrom[Index] != BwSavingListPrivate::Stamp(Items[Index]);
    }
    if (bChanged)
    {
        OrderedItems = Items;
        // Stable, so entries with equal ids keep their order in Items.
        std::stable_sort(OrderedItems.begin(), OrderedItems.end(),
                         [](const FBwSavingFor& A, const FBwSavingFor& B) { return A.Id < B.Id; });
        OrderedFrom.clear();
        // Stamps are taken in the order of Items, not the sorted order, because the check above
        // walks Items.
        for (const FBwSavingFor& Entry : Items)
        {
            OrderedFrom.push_back(BwSavingListPrivate::Stamp(Entry));
        }
        bOrderedStale = false;
    }
    return OrderedItems;
}

int32 FBwSavingList::GetLevelsBefore(const int32 Index) const
{
    const TArray<FBwSavingFor>& Entries = GetOrderedItems();
    if (Index < 0 || Index >= static_cast<int32>(Entries.size()) || !Entries[static_cast<size_t>(Index)].bLevelUp)
    {
        return 0;
    }
    const ABwTowerBase* const Tower = Entries[static_cast<size_t>(Index)].Tower.Get();
    // With level-ups of one tower at positions 0 and 2 and a build at 1, position 2 gives 1: only
    // earlier level-ups of the same tower count.
    return static_cast<int32>(std::count_if(Entries.begin(), Entries.begin() + Index,
                                            [Tower](const FBwSavingFor& E)
                                            { return E.bLevelUp && E.Tower.Get() == Tower; }));
}

int32 FBwSavingList::CountLevelUpsFor(const ABwTowerBase* const Tower) const
{
    // Without this test a null Tower would match the level-ups whose own tower is gone.
    if (!IsValid(Tower) || Tower->IsActorBeingDestroyed())
    {
        return 0;
    }
    const TArray<FBwSavingFor>& Entries = GetOrderedItems();
    return static_cast<int32>(std::count_if(Entries.begin(), Entries.end(),
                                            [Tower](const FBwSavingFor& E)
                                            { return E.bLevelUp && E.Tower.Get() == Tower; }));
}

int64 FBwSavingList::GetPrice(const int32 Index, const UBwGameRules* const Rules) const
{
    using namespace BwSavingListPrivate;
    const TArray<FBwSavingFor>& Entries = GetOrderedItems();
    if (Index < 0 || Index >= static_cast<int32>(Entries.size()))
    {
        return 0;
    }
    const FBwSavingFor& Entry = Entries[static_cast<size_t>(Index)];
    if (!Entry.bLevelUp)
    {
        return Entry.GetBuildPrice(Rules);
    }
    const ABwTowerBase* const Tower = LiveTower(Entry);
    // A level-up whose tower is gone costs 0, so a price of 0 alone doesn't mean the entry can
    // still be carried out.
    if (!Tower)
    {
        return 0;
    }
    const int32 Before = GetLevelsBefore(Index);
    if (Before == 0)
    {
        // The first queued level is priced by the tower itself; a negative answer becomes 0.
        return std::max<int64>(Tower->GetNextLevelCost(Entry.Branch), 0);
    }
    // A later level of the same tower: priced at the level the earlier entries will have raised it to.
    const int32 Level = Tower->Tier + Before;
    const FBwTowerSpec& Spec = Tower->Spec;
    if (Spec.IsBranchPointAt(Level))
    {
        // An entry without a chosen way is priced as the first way. BwMakeUpgradeSavingFor records
        // a way only for a tower already at its branch point, so a level queued ahead of that
        // point can arrive here without one.
        return Spec.GetBranchLevelCost(std::max(Entry.Branch, 0), Level, Rules);
    }
    return Spec.GetLevelCost(Level, Rules);
}

FString FBwSavingList::DescribeItem(const int32 Index, const UBwGameRules* const Rules,
                                    const UObject* const WorldContextObject) const
{
    const TArray<FBwSavingFor>& Entries = GetOrderedItems();
    if (Index < 0 || Index >= static_cast<int32>(Entries.size()))
    {
        return FString();
    }
    const FBwSavingFor& Entry = Entries[static_cast<size_t>(Index)];
    const FBwTowerSpec Spec = BwGetSavingForSpec(Entry, Rules, WorldContextObject);
    const FString Name = BwGetTowerDisplayName(Spec, WorldContextObject);
    if (Entry.bLevelUp)
    {
        const ABwTowerBase* const Tower = BwSavingListPrivate::LiveTower(Entry);
        const int32 Tier = Tower ? Tower->Tier : 1;
        // Names the level reached, not the one left: a tower at tier 2 with one earlier level-up
        // queued gives 2 + 1 + 1 = 4.
        return FString::Printf("%s to %s", *Name, *Spec.LevelLabel(Tier + GetLevelsBefore(Index) + 1));
    }
    const UBwTowerDefinition* const Kind = BwSavingListPrivate::FindKind(Rules, Entry.TowerIndex);
    // Level 1 and combinations show the bare name.
    if (Entry.ComboParts.empty() && Entry.Level >= 2 && Kind)
    {
        return FString::Printf("%s (%s)", *Name, *Kind->Spec.LevelLabel(Entry.Level));
    }
    return Name;
}

void FBwSavingList::SetItems(const TArray<FBwSavingFor>& NewItems)
{
    TArray<FBwSavingFor> Replaced;
    Replaced.reserve(NewItems.size());
    // Builds the new list aside, because each entry is looked up in the old Items by Id; Items may
    // be replaced only after the loop.
    for (const FBwSavingFor& New : NewItems)
    {
        FBwSavingFor Copy = BwCopySavingForAsNew(New);
        const auto Old =
            std::find_if(Items.begin(), Items.end(), [&New](const FBwSavingFor& E) { return E.Id == New.Id; });
        if (Old != Items.end())
        {
            // The old replication ids are carried over before the entry can be marked dirty, so a
            // changed entry stays the same replicated item instead of appearing as a new one.
            Copy.ReplicationID = Old->ReplicationID;
            Copy.ReplicationKey = Old->ReplicationKey;
        }
        // An unchanged entry that already has a replication id isn't marked, so it isn't sent
        // again. New, changed or never replicated entries are.
        const bool bSame = Old != Items.end() && Old->IsSameEntry(New) && Old->ReplicationID != INDEX_NONE;
        if (!bSame)
        {
            MarkItemDirty(Copy);
        }
        Replaced.push_back(std::move(Copy));
    }
    Items = std::move(Replaced);
    // Entries that were dropped have no item left to mark, so the array itself is marked.
    MarkArrayDirty();
    bOrderedStale = true;
}

int32 FBwSavingList::RemoveIds(const TArray<int32>& Ids)
{
    const size_t Before = Items.size();
    std::erase_if(Items,
                  [&Ids](const FBwSavingFor& E) { return std::find(Ids.begin(), Ids.end(), E.Id) != Ids.end(); });
    MarkArrayDirty();
    bOrderedStale = true;
    // Ids that aren't in the list are ignored and don't count.
    return static_cast<int32>(Before - Items.size());
}

void FBwSavingList::PostReplicatedAdd(const TArray<int32>&, int32)
{
    bOrderedStale = true;
}

void FBwSavingList::PostReplicatedChange(const TArray<int32>&, int32)
{
    bOrderedStale = true;
}

void FBwSavingList::PreReplicatedRemove(const TArray<int32>&, int32)
{
    // Runs before the entries leave Items, so it only sets the flag. Should something read the
    // list in between, the size and stamp comparison in GetOrderedItems still notices the removal.
    bOrderedStale = true;
}

FString BwSavingsFullRefusal(const int32 Held)
{
    // An empty text means there is room for another entry.
    return Held >= BwMostSavings ? FString::Printf("Your list is full: %d at most.", BwMostSavings) : FString();
}

bool BwSavingsReady(const int64 Purse, const int64 Price)
{
    return Purse >= Price;
}

FBwSavingFor BwCopySavingForAsNew(const FBwSavingFor& Entry)
{
    FBwSavingFor Copy = Entry;
    // Replication ids belong to one item of one list, so a copy starts without them. The entry's
    // own Id is kept, which lets SetItems find its predecessor.
    Copy.ReplicationID = INDEX_NONE;
    Copy.ReplicationKey = INDEX_NONE;
    return Copy;
}

FBwSavingFor BwMakeBuildSavingFor(const UBwGameRules* Rules, const int32 TowerIndex, const int32 Level,
                                  const int32 Branch, int32 LevelCap)
{
    FBwSavingFor Entry;
    const UBwTowerDefinition* const Kind = BwSavingListPrivate::FindKind(Rules, TowerIndex);
    if (!Kind)
    {
        return Entry;
    }
    Entry.TowerIndex = TowerIndex;
    const FBwTowerSpec& Spec = Kind->Spec;
    // With a valid way chosen the level may pass the branch point. For a branch tier of 3, a cap
    // of 5 and a wanted level of 4, way 0 gives level 4, while no way gives level 2, the last one
    // before the choice.
    if (Branch >= 0 && Branch < static_cast<int32>(Spec.Branches.size()))
    {
        // The lower bound is applied last, so a cap of 0 or less still gives level 1.
        Entry.Level = std::max(std::min(Level, LevelCap), 1);
        Entry.Branch = Branch;
        return Entry;
    }
    if (BwSavingListPrivate::HasBranchPoint(Spec))
    {
        LevelCap = std::min(LevelCap, Spec.BranchTier - 1);
    }
    Entry.Level = std::max(std::min(Level, LevelCap), 1);
    return Entry;
}

FBwSavingFor BwMakeUpgradeSavingFor(ABwTowerBase* const Tower, const int32 Branch)
{
    FBwSavingFor Entry;
    if (!IsValid(Tower) || Tower->IsActorBeingDestroyed() || !Tower->HasSpec())
    {
        return Entry;
    }
    Entry.bLevelUp = true;
    Entry.Tower = Tower;
    const FBwTowerSpec& Spec = Tower->Spec;
    // A way is kept only when the tower has to choose now; otherwise the argument is dropped and
    // the entry's default stays.
    const bool bAtBranchPoint = Spec.IsBranchPointAt(Tower->Tier);
    if (bAtBranchPoint && Branch >= 0 && Branch < static_cast<int32>(Spec.Branches.size()))
    {
        Entry.Branch = Branch;
    }
    return Entry;
}

FBwSavingFor BwMakeComboSavingFor(const TArray<int32>& Parts)
{
    FBwSavingFor Entry;
    // Fewer than two parts make no combination, and a blank entry comes back.
    if (Parts.size() >= 2)
    {
        // The first part doubles as TowerIndex, which GetBuildPrice must find before it sums the
        // parts.
        Entry.TowerIndex = Parts.front();
        Entry.ComboParts = Parts;
    }
    return Entry;
}

FBwTowerSpec BwGetSavingForSpec(const FBwSavingFor& Entry, const UBwGameRules* const Rules,
                                const UObject* const WorldContextObject)
{
    if (Entry.bLevelUp)
    {
        const ABwTowerBase* const Tower = BwSavingListPrivate::LiveTower(Entry);
        // This is the tower's spec as it stands, not as it will be after the level-up;
        // DescribeItem works out the level label separately.
        return Tower ? Tower->Spec : FBwTowerSpec();
    }
    if (!Entry.ComboParts.empty())
    {
        return Rules ? BwComboSpec(Entry.ComboParts, *Rules, BwGetActiveThemeNamingRules(WorldContextObject)).Spec
                     : FBwTowerSpec();
    }
    const UBwTowerDefinition* const Kind = BwSavingListPrivate::FindKind(Rules, Entry.TowerIndex);
    return Kind ? Kind->Spec.AtTier(Entry.Level, Entry.Branch) : FBwTowerSpec();
}

FString BwDescribeSavingFor(const FBwSavingFor& Entry, const UBwGameRules* const Rules,
                            const UObject* const WorldContextObject)
{
    // In a list of one nothing comes before the entry, so a level-up is described as the tower's
    // next level even when others are queued.
    FBwSavingList One;
    One.Items.push_back(Entry);
    return One.DescribeItem(0, Rules, WorldContextObject);
}

float BwSavingForFootprint(const UBwGameRules* const Rules, const FBwSavingFor& Entry)
{
    if (Entry.bLevelUp || !Rules)
    {
        // A level-up takes no new ground.
        return 0.0f;
    }
    if (!Entry.ComboParts.empty())
    {
        // The size of a combination is known only from its combined spec, so that is built here; a
        // single tower's is read straight from its base spec.
        return BwGetSavingForSpec(Entry, Rules, nullptr).FootprintRadius;
    }
    const UBwTowerDefinition* const Kind = BwSavingListPrivate::FindKind(Rules, Entry.TowerIndex);
    return Kind ? Kind->Spec.FootprintRadius : 0.0f;
}

TArray<int32> BwFindSavingsNear(const TArray<FBwSavingFor>& Entries, const FVector& Point, const float Radius,
                                const TFunction<float(const FBwSavingFor&)>& Footprint)
{
    TArray<int32> Ids;
    for (const FBwSavingFor& Entry : Entries)
    {
        if (!Entry.IsBuild())
        {
            continue;
        }
        const double Reach = static_cast<double>(Footprint ? Footprint(Entry) : 0.0f) + Radius;
        const double DX = Entry.Location.X - Point.X;
        const double DY = Entry.Location.Y - Point.Y;
        // Height is ignored, and mere touching doesn't count: a footprint of 50 and a Radius of 30
        // find an entry 79 away but not one 80 away. The test for a positive Reach is needed
        // because squaring would turn a negative one into a match.
        if (DX * DX + DY * DY < Reach * Reach && Reach > 0.0)
        {
            Ids.push_back(Entry.Id);
        }
    }
    return Ids;
}

TArray<int32> BwSavingIdsToCrossOff(const TArray<FBwSavingFor>& OrderedEntries, const int32 Value)
{
    TArray<int32> Ids;
    if (OrderedEntries.empty())
    {
        return Ids;
    }
    // Value picks the mode. With ids 4, 7 and 9 in order, -1 gives 7 and 9 (all but the first), 0
    // gives 9 (the last), 7 gives 7, and 5 gives nothing. The entries must come sorted, as from
    // GetOrderedItems, for first and last to mean anything.
    if (Value == -1)
    {
        for (size_t Index = 1; Index < OrderedEntries.size(); ++Index)
        {
            Ids.push_back(OrderedEntries[Index].Id);
        }
    }
    else if (Value == 0)
    {
        Ids.push_back(OrderedEntries.back().Id);
    }
    else if (std::any_of(OrderedEntries.begin(), OrderedEntries.end(),
                         [Value](const FBwSavingFor& E) { return E.Id == Value; }))
    {
        Ids.push_back(Value);
    }
    return Ids;
}
