#include "Sim/State/BwSimState.h"

#include "FrameProfile/BwFrameProfile.h"
#include "Math/MathUtility.h"
#include "Misc/AssertionMacros.h"
#include "Rules/BwEnemyDefinition.h"
#include "Sim/Movement/BwSimMovement.h"
#include "Sim/Movement/BwSimRoute.h"
#include "Sim/State/BwCombatScratch.h"
#include "Sim/State/BwEnemyQueries.h"
#include "Sim/State/BwSimEvents.h"
#include "Sim/State/BwSortedSearch.h"
#include "Sim/Summons/BwSimSummons.h"
#include "TowerNumbers/BwTowerStatLayers.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace BwSimStatePrivate
{
constexpr int32 CellRoom = 32;
constexpr float FirstAttackDelay = 0.25f;
constexpr float BlockerMargin = 25.0f;
constexpr double EatImmuneSeconds = 3.0;
// The grid window's margin round the occupied region, in cells a side, and the most slots it may have (a region
// larger than any board's, 64 km a side).
constexpr int64 GridWindowMargin = 8;
constexpr int64 GridWindowMaxSlots = 128 * 128;
// A purge's share of a sweep over the enemy records: the most records it moves, a share of the board and at least
// two blocks' worth.
constexpr size_t SweepShare = 8;
constexpr size_t MinSweepMoves = 2 * FBwEnemyRecordPool::SlotsPerBlock;
// The dead lie wherever they stood among the records: the purge asks for each one's lines this many records ahead,
// all of them, as its release reads lists from the first line to the last and its slot's flag after them.
constexpr size_t PurgeLookAhead = 8;
constexpr size_t PurgeLines = sizeof(FBwSimEnemy) / FBwEnemyRecordPool::CacheLine + 1;
// A sweep's repointing asks for the moved records' entries in the map and the grid this many records ahead.
constexpr size_t RepointLookAhead = 8;

int32 GridCellX(const int64 CellKey)
{
    return static_cast<int32>(static_cast<uint64>(CellKey) >> 32);
}

int32 GridCellY(const int64 CellKey)
{
    return static_cast<int32>(static_cast<uint32>(static_cast<uint64>(CellKey)));
}

void AppendCell(const FBwEnemyGridCell& Cell, TArray<int32>& OutIds)
{
    OutIds.insert(OutIds.end(), Cell.Ids.begin(), Cell.Ids.end());
}

// Whether a held enemy is one a radius search finds: held off the grid by a tower, which it can be hit where it is
// held (a swallowed one cannot), and within the radius (heights ignored).
bool IsHeldWithin(const FBwSimState& State, const int32 EnemyId, const FVector& Point, const double RadiusSquared)
{
    const FBwSimEnemy* const Enemy = State.FindEnemy(EnemyId);
    return Enemy && BwIsHeldOffTheGrid(*Enemy) && FVector::DistSquared2D(Enemy->Location, Point) <= RadiusSquared;
}

// Room for Room enemies in each of the cell's lists.
void ReserveCell(FBwEnemyGridCell& Cell, const size_t Room)
{
    Cell.Ids.reserve(Room);
    Cell.Records.reserve(Room);
}

// The first place in the ascending ids not below the id.
TArray<int32>::iterator LowerBoundId(TArray<int32>& Ids, const int32 EnemyId)
{
    int32* const Found = BwPartitionPoint(Ids.data(), Ids.size(), [EnemyId](const int32 Id) { return Id < EnemyId; });
    return Ids.begin() + (Found - Ids.data());
}

// WalkingIds and the grid's cells stay ascending, so the id is found by bisection; in a list someone left
// unsorted it is still found.
TArray<int32>::iterator FindSortedId(TArray<int32>& Ids, const int32 EnemyId)
{
    const auto Sorted = LowerBoundId(Ids, EnemyId);
    return Sorted != Ids.end() && *Sorted == EnemyId ? Sorted : std::find(Ids.begin(), Ids.end(), EnemyId);
}

void EraseSortedId(TArray<int32>& Ids, const int32 EnemyId)
{
    const auto Found = FindSortedId(Ids, EnemyId);
    if (Found != Ids.end())
    {
        Ids.erase(Found);
    }
}

// The records one sweep moves stand in a run of slots, which hold them in id order: those a grid cell files are a
// run of its ascending ids, each most likely the entry after the one moved before it from that cell. The entry after
// the last one found, for the last cells seen (one each by its key: a cell seen after another that took its place
// is searched for again). By key, not by address, so that which cells share a slot is the board's, not the heap's.
struct FSweptCellRuns
{
    // More slots than a long board has cells (some 80 along its 400 m), so that few cells share one.
    static constexpr int SlotBits = 8;
    static constexpr size_t Slots = size_t(1) << SlotBits;
    int64 Keys[Slots];
    size_t Next[Slots];

    FSweptCellRuns() { std::fill(std::begin(Keys), std::end(Keys), BwNoGridCell); }

    // The key mixed by Fibonacci hashing, whose top bits spread neighbouring cells along either axis.
    static size_t SlotOf(const int64 CellKey)
    {
        return static_cast<size_t>((static_cast<uint64>(CellKey) * 0x9E3779B97F4A7C15ull) >> (64 - SlotBits));
    }
    // Where to look first for the cell's next moved id: 0 for a cell not seen.
    size_t NextOf(const int64 CellKey) const
    {
        const size_t Slot = SlotOf(CellKey);
        return Keys[Slot] == CellKey ? Next[Slot] : 0;
    }
    void Note(const int64 CellKey, const size_t InNext)
    {
        const size_t Slot = SlotOf(CellKey);
        Keys[Slot] = CellKey;
        Next[Slot] = InNext;
    }
};

// The id's entry in the cell, tried first at Guess and else found by bisection (or, in a list someone left
// unsorted, by a search); the cell's count when it is not filed there.
size_t FindInSweptCell(FBwEnemyGridCell& Cell, const int32 EnemyId, const size_t Guess)
{
    if (Guess < Cell.Ids.size() && Cell.Ids[Guess] == EnemyId)
    {
        return Guess;
    }
    return static_cast<size_t>(FindSortedId(Cell.Ids, EnemyId) - Cell.Ids.begin());
}
} // namespace BwSimStatePrivate

int64 BwEnemyGridCellKey(const FVector& Location)
{
    return BwMakeGridCellKey(BwGridCellOf(Location.X), BwGridCellOf(Location.Y));
}

FBwTowerStats FBwSimTower::GetBaseStats(const UBwGameRules* InRules) const
{
    if (Spec.Traits.empty())
    {
        return FBwTowerStats();
    }
    return BwGetTowerStats(Spec, Tier, 1, InRules);
}

FBwSimState::FBwSimState()
    : CombatScratch(MakeUnique<FBwCombatScratch>()), EnemyRecords(MakeUnique<FBwEnemyRecordPool>())
{
}

FBwSimState::~FBwSimState()
{
    // The records go back to their pool before it goes.
    for (const FBwSimEnemyMap::FEntry& Entry : Enemies)
    {
        EnemyRecords->Release(Entry.Record);
    }
    Enemies.clear();
}

// ---- Towers

int32 FBwSimState::AddTower(const FBwTowerSpec& Spec, const FVector& Location, const int32 MasteryRank,
                            const FBwTraining& Training, const int64 TotalSpent)
{
    // An id names one tower: a counter set back (a resume point builds each tower under the id it had) never
    // hands out one a standing tower holds.
    while (Towers.contains(NextTowerId))
    {
        ++NextTowerId;
    }
    TUniquePtr<FBwSimTower> Tower = MakeUnique<FBwSimTower>();
    Tower->Id = NextTowerId++;
    Tower->Location = Location;
    Tower->Spec = Spec;
    Tower->MasteryRank = MasteryRank;
    Tower->Training = Training;
    Tower->TotalSpent = TotalSpent;
    Tower->PlacedTime = SimTime;
    Tower->AttackCooldown = BwSimStatePrivate::FirstAttackDelay;
    Tower->NovaCountdown = Tower->GetStats(Rules).NovaSeconds;
    AddTowerBlocker(*this, *Tower);

    const int32 TowerId = Tower->Id;
    IndexTower(*Tower);
    Towers.emplace(TowerId, std::move(Tower));
    TowerIds.push_back(TowerId);
    ++TowerVersion;
    MakeRoomForCascades();
    return TowerId;
}

FBwSimTower* FBwSimState::MoveTower(const int32 TowerId, const FVector& Location)
{
    FBwSimTower* const Tower = FindTower(TowerId);
    if (!Tower)
    {
        return nullptr;
    }
    if (Tower->Location.X == Location.X && Tower->Location.Y == Location.Y && Tower->Location.Z == Location.Z)
    {
        return Tower;
    }
    Tower->Location = Location;
    ++Tower->SpecRevision;
    AddTowerBlocker(*this, *Tower);
    ++TowerVersion;
    return Tower;
}

void FBwSimState::RemoveTower(const int32 TowerId)
{
    const auto Found = Towers.find(TowerId);
    if (Found == Towers.end())
    {
        return;
    }
    // While it is still in the map, so that letting go can name the tower.
    ReleaseTowerHolds(*Found->second);

    TUniquePtr<FBwSimTower> Record = std::move(Found->second);
    Towers.erase(Found);
    UnindexTower(*Record);
    RemoveTowerBlocker(*this, TowerId);
    std::erase(TowerIds, TowerId);
    RemovedTowers.push_back(std::move(Record));
    std::erase_if(BurningGround, [TowerId](const FBwBurningPatch& Patch) { return Patch.TowerId == TowerId; });
    ++TowerVersion;
}

void FBwSimState::IndexTower(FBwSimTower& Tower)
{
    const int64 Slot = Tower.Id;
    if (Slot <= 0 || Slot >= static_cast<int64>(TowerById.size()) + BwMaxIdTableGap)
    {
        ++UnindexedTowers;
        return;
    }
    if (TowerById.size() <= static_cast<size_t>(Slot))
    {
        TowerById.resize(static_cast<size_t>(Slot) + 1, nullptr);
    }
    TowerById[static_cast<size_t>(Slot)] = &Tower;
}

void FBwSimState::UnindexTower(const FBwSimTower& Tower)
{
    const int64 Slot = Tower.Id;
    if (Slot > 0 && Slot < static_cast<int64>(TowerById.size()) && TowerById[static_cast<size_t>(Slot)] == &Tower)
    {
        TowerById[static_cast<size_t>(Slot)] = nullptr;
        return;
    }
    --UnindexedTowers;
}

FBwSimTower* FBwSimState::FindUnindexedTower(const int32 TowerId) const
{
    const auto Found = Towers.find(TowerId);
    return Found != Towers.end() ? Found->second.get() : nullptr;
}

FBwSimEnemy* FBwSimState::FindUnindexedEnemy(const int32 EnemyId) const
{
    return Enemies.Find(EnemyId);
}

void FBwSimState::ReleaseTowerHolds(FBwSimTower& Tower)
{
    for (const FBwMouthSlot& Slot : Tower.Mouth)
    {
        FBwSimEnemy* const Enemy = FindEnemy(Slot.EnemyId);
        if (Enemy && !Enemy->bDead && Enemy->bHeld && Enemy->HolderTowerId == Tower.Id)
        {
            ReleaseHeldEnemy(*Enemy);
        }
    }
    Tower.Mouth.clear();
    for (FBwSimSummon& Summon : Summons)
    {
        if (Summon.TowerId == Tower.Id)
        {
            EndTowerHold(*this, Summon);
        }
    }
}

// ---- Enemies

int32 FBwSimState::SpawnEnemy(UBwEnemyDefinition* Definition, const FBwEnemyStats& Stats, const float StartDistance,
                              const int32 SpawnNumber, TSharedPtr<IBwSimRoute> Route, const int32 Lane)
{
    if (!(Definition && (!Lanes.empty() || Route))) [[unlikely]]
    {
        ::BwAssert::CheckFailed("Definition && (!Lanes.IsEmpty() || Route)", __FILE__, __LINE__);
    }
    // An id names one enemy: a counter set back never hands out one a record not yet purged holds.
    while (Enemies.Find(NextEnemyId))
    {
        ++NextEnemyId;
    }
    FBwSimEnemy* const Enemy = EnemyRecords->Make(Stats);
    Enemy->Id = NextEnemyId++;
    Enemy->Definition = Definition;
    MaxEnemyRadius = FMath::Max(MaxEnemyRadius, Enemy->GetRadius());

    Enemy->SpawnNumber = SpawnNumber;
    Enemy->Health = Enemy->Stats.MaxHealth;
    Enemy->Shield = Enemy->Stats.ShieldMax;
    Enemy->SpawnTime = SimTime;
    Enemy->NextSummonTime = SimTime + Enemy->Stats.SummonEvery;
    Enemy->NextSwallowTime = SimTime;
    Enemy->NextThrowTime = SimTime + Enemy->Stats.Throw.Cooldown;
    Enemy->NextCureTime = SimTime + Enemy->Stats.Cure.Cooldown;
    Enemy->SwallowsLeft = Enemy->Stats.Swallow.MaxSwallows > 0 ? Enemy->Stats.Swallow.MaxSwallows : -1;
    if (!SpareTowerSunders.empty())
    {
        Enemy->TowerSunders = std::move(SpareTowerSunders.back());
        SpareTowerSunders.pop_back();
    }
    Enemy->TowerSunders.reserve(FBwSimEnemy::TowerSunderRoom);

    Enemy->Route = std::move(Route);
    Enemy->Lane = Lane >= 0 && Lane < static_cast<int32>(Lanes.size()) ? Lane : 0;
    const IBwSimRoute* const Walked = GetEnemyRoute(*Enemy);
    const float Length = Walked ? Walked->GetLength() : 0.0f;
    // NaN counts as the start of the route.
    Enemy->Distance = std::isnan(StartDistance) ? 0.0f : FMath::Max(FMath::Min(StartDistance, Length), 0.0f);
    PlaceEnemyOnRoute(*Enemy, FVector::ZeroVector);

    const int32 EnemyId = Enemy->Id;
    bRecordsOutOfIdOrder = bRecordsOutOfIdOrder || EnemyId < NewestRecordId;
    NewestRecordId = EnemyId;
    IndexEnemy(*Enemy);
    Enemies.Add(*Enemy);
    WalkingIds.push_back(EnemyId);
    MakeRoomForEnemies();
    return EnemyId;
}

void FBwSimState::MakeRoomForEnemies()
{
    if (Enemies.size() <= EnemyRoom)
    {
        return;
    }
    // The combat lists hold about an entry per enemy struck. Twice the board, so that a wave coming in grows
    // the lists a few times, not once per enemy.
    EnemyRoom = std::max<size_t>(Enemies.size() * 2, 64);
    FBwCombatScratch& Scratch = BwCombatScratchOf(*this);
    for (TArray<int32>* const Ids : {&WalkingIds, &KilledWhileListed, &Scratch.TargetIds, &Scratch.SummonPlacementIds})
    {
        Ids->reserve(EnemyRoom);
    }
    SpareTowerSunders.reserve(EnemyRoom);
    Scratch.Ids.MakeRoom(EnemyRoom);
    Scratch.Values.MakeRoom(EnemyRoom);
    Scratch.Points.MakeRoom(EnemyRoom);
    Scratch.ShotHits.MakeRoom(EnemyRoom);
    Scratch.ClusterShares.MakeRoom(EnemyRoom);
    Scratch.Ranked.MakeRoom(EnemyRoom);
}

void FBwSimState::MakeRoomForCascades()
{
    if (TowerIds.size() <= Cascades.capacity())
    {
        return;
    }
    // Twice the towers, so that building up a board grows the lists a few times, not once per tower.
    const size_t Room = std::max<size_t>(TowerIds.size() * 2, 16);
    Cascades.reserve(Room);
    BwCombatScratchOf(*this).SpareCascades.Reserve(Room);
}

void FBwSimState::IndexEnemy(FBwSimEnemy& Enemy)
{
    if (EnemyById.empty())
    {
        EnemyIdBase = Enemy.Id;
    }
    const int64 Below = static_cast<int64>(EnemyIdBase) - Enemy.Id;
    const int64 Past = static_cast<int64>(Enemy.Id) - EnemyIdBase - static_cast<int64>(EnemyById.size());
    if (Below > BwMaxIdTableGap || Past > BwMaxIdTableGap)
    {
        ++UnindexedEnemies;
        return;
    }
    if (Below > 0)
    {
        // Only a counter set back (a snapshot) gives an id below the table's first.
        EnemyById.insert(EnemyById.begin(), static_cast<size_t>(Below), nullptr);
        EnemyIdBase = Enemy.Id;
    }
    const size_t Slot = static_cast<size_t>(Enemy.Id - EnemyIdBase);
    if (Slot == EnemyById.size())
    {
        // The usual spawn, the next id: one slot more, without resize's call to fill a run of them.
        EnemyById.push_back(&Enemy);
    }
    else
    {
        if (EnemyById.size() < Slot)
        {
            EnemyById.resize(Slot + 1, nullptr);
        }
        EnemyById[Slot] = &Enemy;
    }
    EnemyByIdLeading = std::min(EnemyByIdLeading, Slot);
}

void FBwSimState::UnindexEnemy(const FBwSimEnemy& Enemy)
{
    const int64 Slot = static_cast<int64>(Enemy.Id) - EnemyIdBase;
    if (Slot < 0 || Slot >= static_cast<int64>(EnemyById.size()) || EnemyById[static_cast<size_t>(Slot)] != &Enemy)
    {
        --UnindexedEnemies;
        return;
    }
    EnemyById[static_cast<size_t>(Slot)] = nullptr;
    // The front moves on only when its own record goes: the slots before it are known to be empty, and one
    // enemy living long at the front no longer makes every death scan the dead behind it.
    if (static_cast<size_t>(Slot) == EnemyByIdLeading)
    {
        while (EnemyByIdLeading < EnemyById.size() && !EnemyById[EnemyByIdLeading])
        {
            ++EnemyByIdLeading;
        }
    }
    // Drop the purged front once it is half the table, so that the room is reused without growing.
    const size_t Leading = EnemyByIdLeading;
    if (Leading == EnemyById.size())
    {
        EnemyById.clear();
        EnemyByIdLeading = 0;
        return;
    }
    if (Leading * 2 >= EnemyById.size())
    {
        EnemyById.erase(EnemyById.begin(), EnemyById.begin() + static_cast<std::ptrdiff_t>(Leading));
        EnemyIdBase += static_cast<int32>(Leading);
        EnemyByIdLeading = 0;
    }
}

bool FBwSimState::IsEnemyAlive(const int32 EnemyId) const
{
    const FBwSimEnemy* const Enemy = FindEnemy(EnemyId);
    return Enemy && Enemy->IsAlive();
}

void FBwSimState::KillEnemy(FBwSimEnemy& Enemy)
{
    const bool bWasDead = Enemy.bDead;
    Enemy.bDead = true;
    ReleaseEnemy(Enemy);

    for (const int32 WardId : Enemy.WardIds)
    {
        FBwSimEnemy* const Ward = FindEnemy(WardId);
        if (Ward && Ward->GuardianId == Enemy.Id)
        {
            Ward->GuardianId = 0;
        }
    }
    Enemy.WardIds.clear();

    const TArray<int32> Segments = std::move(Enemy.SegmentIds);
    Enemy.SegmentIds.clear();
    for (const int32 SegmentId : Segments)
    {
        FBwSimEnemy* const Segment = FindEnemy(SegmentId);
        if (!Segment || !Segment->IsAlive())
        {
            continue;
        }
        if (Events)
        {
            Events->OnEnemyVanished(*Segment);
        }
        KillEnemy(*Segment);
    }

    // A swallower leaving play without a death (removed, a vanishing segment, let go unkilled) takes the enemy
    // it swallowed with it; else that one would stay held for good, never purged.
    if (FBwSimEnemy* const Swallowed = TakeSwallowedEnemy(*this, Enemy))
    {
        if (Events)
        {
            Events->OnEnemyVanished(*Swallowed);
        }
        KillEnemy(*Swallowed);
    }

    UnlistKilledEnemy(Enemy.Id, bWasDead);
    if (!bWasDead || std::find(RemovedEnemyIds.begin(), RemovedEnemyIds.end(), Enemy.Id) == RemovedEnemyIds.end())
    {
        RemovedEnemyIds.push_back(Enemy.Id);
    }
    if (Events)
    {
        Events->OnEnemyRemoved(Enemy);
    }
}

void FBwSimState::UnlistKilledEnemy(const int32 EnemyId, const bool bWasDead)
{
    const auto Sorted = std::lower_bound(WalkingIds.begin(), WalkingIds.end(), EnemyId);
    const bool bListed = Sorted != WalkingIds.end() && *Sorted == EnemyId;
    if (KillBatchDepth == 0 && bListed)
    {
        WalkingIds.erase(Sorted);
        return;
    }
    if (!bListed)
    {
        BwSimStatePrivate::EraseSortedId(WalkingIds, EnemyId);
        return;
    }
    // A second kill of the same record finds it still listed: the batch has it already.
    if (bWasDead && std::find(KilledWhileListed.begin(), KilledWhileListed.end(), EnemyId) != KilledWhileListed.end())
    {
        return;
    }
    KilledWhileListed.push_back(EnemyId);
}

void FBwSimState::UnlistBatchedKills()
{
    if (KilledWhileListed.empty())
    {
        return;
    }
    // Both ascending: each killed id is found by bisection past the one before it, and the run of kept ids
    // between two kills slides down in one move, so that a few kills among many walkers touch no id twice. The
    // list is not scanned for its order first: a kill is taken only where its own id stands, and whatever the
    // bisection misses (in a list someone left out of order) is searched for afterwards.
    std::sort(KilledWhileListed.begin(), KilledWhileListed.end());
    const auto End = WalkingIds.end();
    auto Kept = WalkingIds.begin();
    auto Next = WalkingIds.begin();
    size_t Missed = 0;
    for (const int32 EnemyId : KilledWhileListed)
    {
        const auto Found = std::lower_bound(Next, End, EnemyId);
        if (Found == End || *Found != EnemyId)
        {
            KilledWhileListed[Missed++] = EnemyId;
            continue;
        }
        Kept = std::move(Next, Found, Kept);
        Next = Found + 1;
        while (Next != End && *Next == EnemyId)
        {
            ++Next;
        }
    }
    Kept = std::move(Next, End, Kept);
    WalkingIds.erase(Kept, End);
    for (size_t Index = 0; Index < Missed; ++Index)
    {
        BwSimStatePrivate::EraseSortedId(WalkingIds, KilledWhileListed[Index]);
    }
    KilledWhileListed.clear();
}

FBwSimState::FKillBatch::~FKillBatch()
{
    if (--State.KillBatchDepth == 0)
    {
        State.UnlistBatchedKills();
    }
}

void FBwSimState::RemoveEnemyById(const int32 EnemyId)
{
    FBwSimEnemy* const Enemy = FindEnemy(EnemyId);
    if (Enemy && !Enemy->bDead)
    {
        KillEnemy(*Enemy);
    }
}

void FBwSimState::PurgeRemovedEnemies()
{
    using namespace BwSimStatePrivate;
    for (size_t Index = 0; Index < RemovedEnemyIds.size(); ++Index)
    {
        const int32 EnemyId = RemovedEnemyIds[Index];
        if (Index + PurgeLookAhead < RemovedEnemyIds.size())
        {
            const int32 AheadId = RemovedEnemyIds[Index + PurgeLookAhead];
            Enemies.Prefetch(AheadId);
            if (const FBwSimEnemy* const Ahead = FindEnemy(AheadId))
            {
                FBwEnemyRecordPool::Prefetch(Ahead, PurgeLines);
            }
        }
        FBwSimEnemy* const Enemy = Enemies.Take(EnemyId);
        if (!Enemy)
        {
            continue;
        }
        ReleaseEnemy(*Enemy);
        UnindexEnemy(*Enemy);
        if (SpareTowerSunders.size() < SpareTowerSunders.capacity())
        {
            Enemy->TowerSunders.clear();
            SpareTowerSunders.push_back(std::move(Enemy->TowerSunders));
        }
        EnemyRecords->Release(Enemy);
    }
    RemovedEnemyIds.clear();
    RemovedTowers.clear();
    if (!bRecordsOutOfIdOrder)
    {
        SweepEnemyRecords();
    }
    else if (EnemyRecords->IsWorthCompacting())
    {
        CompactEnemyRecords();
    }
}

void FBwSimState::SweepEnemyRecords()
{
    using namespace BwSimStatePrivate;
    // A sweep moves every record after the first gap once: at an eighth of the board a purge it is over in some
    // ten purges, so that most steps move nothing and none moves them all; a small board closes up in one.
    const size_t MaxMoves = std::max(MinSweepMoves, Enemies.size() / SweepShare);
    SweptRecords.reserve(MaxMoves);
    EnemyRecords->Sweep(MaxMoves, SweptRecords);
    // The moved records were just written, but the map's entries and the grid's cells that hold them lie
    // anywhere: each is asked for a few records ahead, the cell's lists once the cell itself has come in. Each
    // record's cell is found once, when it is first asked for, and kept until its record is repointed.
    const size_t Count = SweptRecords.size();
    if (Count == 0)
    {
        return;
    }
    FBwEnemyGridCell* CellsAhead[RepointLookAhead] = {};
    FSweptCellRuns Runs;
    const auto FindCellOf = [this](const FBwSimEnemy& Enemy)
    { return Enemy.GridCell != BwNoGridCell ? FindGridCellOf(Enemy.GridCell) : nullptr; };
    for (size_t Index = 0; Index < std::min(Count, RepointLookAhead); ++Index)
    {
        CellsAhead[Index] = FindCellOf(*SweptRecords[Index]);
    }
    for (size_t Index = 0; Index < Count; ++Index)
    {
        FBwEnemyGridCell* const Cell = CellsAhead[Index % RepointLookAhead];
        if (Index + RepointLookAhead < Count)
        {
            const FBwSimEnemy& Ahead = *SweptRecords[Index + RepointLookAhead];
            Enemies.Prefetch(Ahead.Id);
            FBwEnemyGridCell* const AheadCell = FindCellOf(Ahead);
            if (AheadCell)
            {
                __builtin_prefetch(AheadCell);
            }
            CellsAhead[Index % RepointLookAhead] = AheadCell;
        }
        if (Index + RepointLookAhead / 2 < Count)
        {
            if (const FBwEnemyGridCell* const AheadCell = CellsAhead[(Index + RepointLookAhead / 2) % RepointLookAhead])
            {
                const size_t Next = Runs.NextOf(SweptRecords[Index + RepointLookAhead / 2]->GridCell);
                __builtin_prefetch(AheadCell->Ids.data() + Next);
                __builtin_prefetch(AheadCell->Records.data() + Next);
            }
        }
        FBwSimEnemy& Enemy = *SweptRecords[Index];
        RepointEnemy(Enemy);
        if (Cell)
        {
            const size_t Found = FindInSweptCell(*Cell, Enemy.Id, Runs.NextOf(Enemy.GridCell));
            if (Found < Cell->Ids.size())
            {
                Cell->Records[Found] = &Enemy;
                Runs.Note(Enemy.GridCell, Found + 1);
            }
        }
    }
}

void FBwSimState::RepointEnemy(FBwSimEnemy& Enemy)
{
    const int64 Slot = static_cast<int64>(Enemy.Id) - EnemyIdBase;
    if (Slot >= 0 && Slot < static_cast<int64>(EnemyById.size()) && EnemyById[static_cast<size_t>(Slot)])
    {
        EnemyById[static_cast<size_t>(Slot)] = &Enemy;
    }
    Enemies.Repoint(Enemy);
}

namespace BwSimStatePrivate
{
// After the records moved: the map's and the grid's pointers replaced by Moved(id), each record's new place.
template <class TMoved>
void RepointEnemyHolders(FBwSimState& State, const TMoved& Moved)
{
    State.Enemies.Repoint(Moved);
    for (auto& [CellKey, Cell] : State.EnemyGrid)
    {
        for (size_t Index = 0; Index < Cell.Ids.size(); ++Index)
        {
            Cell.Records[Index] = Moved(Cell.Ids[Index]);
        }
    }
}
} // namespace BwSimStatePrivate

void FBwSimState::CompactEnemyRecords()
{
    // By id, which is the order the enemy phase walks them in (WalkingIds ascending) and a fresh board's.
    CompactionOrder.clear();
    CompactionOrder.reserve(Enemies.size());
    CompactionIds.reserve(Enemies.size());
    if (UnindexedEnemies == 0)
    {
        for (FBwSimEnemy* const Enemy : EnemyById)
        {
            if (Enemy)
            {
                CompactionOrder.push_back(Enemy);
            }
        }
    }
    else
    {
        for (const FBwSimEnemyMap::FEntry& Entry : Enemies)
        {
            CompactionOrder.push_back(Entry.Record);
        }
        std::sort(CompactionOrder.begin(), CompactionOrder.end(),
                  [](const FBwSimEnemy* const A, const FBwSimEnemy* const B) { return A->Id < B->Id; });
    }
    if (!EnemyRecords->Compact(CompactionOrder))
    {
        return;
    }
    bRecordsOutOfIdOrder = false;
    // Every holder of a record's address learns its new one: the id table, the map and the grid's cells.
    if (UnindexedEnemies == 0)
    {
        // The list was made from the id table in its order: its filled slots take the moved records in turn,
        // and then it answers for the map and the grid, without reading the records just moved.
        size_t Next = 0;
        for (FBwSimEnemy*& Indexed : EnemyById)
        {
            if (Indexed)
            {
                Indexed = CompactionOrder[Next++];
            }
        }
        BwSimStatePrivate::RepointEnemyHolders(*this, [this](const int32 EnemyId) { return FindEnemy(EnemyId); });
        return;
    }
    // The ids are looked up in a list of their own, which the caches hold, not in the records just moved.
    CompactionIds.clear();
    for (const FBwSimEnemy* const Enemy : CompactionOrder)
    {
        CompactionIds.push_back(Enemy->Id);
    }
    const auto Moved = [this](const int32 EnemyId)
    {
        const auto Found = std::lower_bound(CompactionIds.begin(), CompactionIds.end(), EnemyId);
        return CompactionOrder[static_cast<size_t>(Found - CompactionIds.begin())];
    };
    for (size_t Slot = 0; Slot < EnemyById.size(); ++Slot)
    {
        if (EnemyById[Slot])
        {
            EnemyById[Slot] = Moved(EnemyIdBase + static_cast<int32>(Slot));
        }
    }
    BwSimStatePrivate::RepointEnemyHolders(*this, Moved);
}

// ---- The spatial grid

void FBwSimState::ReleaseEnemy(FBwSimEnemy& Enemy)
{
    if (Enemy.GridCell == BwNoGridCell)
    {
        return;
    }
    RemoveFromCell(Enemy.Id, Enemy.GridCell);
    Enemy.GridCell = BwNoGridCell;
}

void FBwSimState::RefileEnemy(FBwSimEnemy& Enemy)
{
    const int64 CellKey = BwEnemyGridCellKey(Enemy.Location);
    if (CellKey == Enemy.GridCell)
    {
        return;
    }
    if (Enemy.GridCell != BwNoGridCell)
    {
        RemoveFromCell(Enemy.Id, Enemy.GridCell);
    }
    FileEnemyInCell(Enemy, CellKey);
}

void FBwSimState::FileEnemyInCell(FBwSimEnemy& Enemy, const int64 CellKey)
{
    using namespace BwSimStatePrivate;
    GridCellRoom = std::max<size_t>(GridCellRoom, CellRoom);
    FBwEnemyGridCell* Found = FindGridCellOf(CellKey);
    if (!Found)
    {
        FBwEnemyGrid::iterator Cell;
        if (SpareGridCells.empty())
        {
            // Room for a crowded cell up front, so that enemies bunching up behind a slow don't regrow it.
            FBwEnemyGridCell Made;
            ReserveCell(Made, GridCellRoom);
            Cell = EnemyGrid.emplace(CellKey, std::move(Made)).first;
            // Every cell made so far may empty at once: the spares' list has room for them all.
            if (SpareGridCells.capacity() < EnemyGrid.size())
            {
                SpareGridCells.reserve(EnemyGrid.size() * 2);
            }
        }
        else
        {
            // A cell that emptied earlier comes back under the new key with its room: no allocation.
            FBwEnemyGrid::node_type Node = std::move(SpareGridCells.back());
            SpareGridCells.pop_back();
            Node.key() = CellKey;
            Node.mapped().Ids.clear();
            Node.mapped().Records.clear();
            ReserveCell(Node.mapped(), GridCellRoom);
            Cell = EnemyGrid.insert(std::move(Node)).position;
        }
        Found = &Cell->second;
        AddCellToWindow(CellKey, *Found);
    }
    TArray<int32>& Ids = Found->Ids;
    TArray<FBwSimEnemy*>& Records = Found->Records;
    if (Ids.size() == Ids.capacity() || Records.size() == Records.capacity())
    {
        // Every cell takes the new room at once, while the board is crowding anyway: a crowd moving on would
        // otherwise regrow one cell after another for a long while.
        GridCellRoom = std::max(GridCellRoom, std::max(Ids.capacity(), Records.capacity()) * 2);
        for (auto& [Key, Occupied] : EnemyGrid)
        {
            ReserveCell(Occupied, GridCellRoom);
        }
        for (FBwEnemyGrid::node_type& Spare : SpareGridCells)
        {
            ReserveCell(Spare.mapped(), GridCellRoom);
        }
    }
    // Ascending, so that a crowded cell finds an id by bisection and its queries rarely need a sort. A walker
    // crossing into a cell mostly comes to one end of it, as a crowd keeps the order it spawned in along its lane:
    // the ends are asked first.
    if (Ids.empty() || Ids.back() < Enemy.Id)
    {
        Records.push_back(&Enemy);
        Ids.push_back(Enemy.Id);
    }
    else
    {
        const auto Place = Enemy.Id < Ids.front() ? Ids.begin() : BwSimStatePrivate::LowerBoundId(Ids, Enemy.Id);
        Records.insert(Records.begin() + (Place - Ids.begin()), &Enemy);
        Ids.insert(Place, Enemy.Id);
    }
    Enemy.GridCell = CellKey;
}

void FBwSimState::RemoveFromCell(const int32 EnemyId, const int64 CellKey)
{
    FBwEnemyGridCell* const Cell = FindGridCellOf(CellKey);
    if (!Cell)
    {
        return;
    }
    TArray<int32>& Ids = Cell->Ids;
    // Its record sits at the same place as its id. A walker leaving a cell mostly leaves from one end of it, as it
    // came (see FileEnemyInCell): the ends are asked first.
    if (!Ids.empty() && Ids.back() == EnemyId)
    {
        Cell->Records.pop_back();
        Ids.pop_back();
    }
    else
    {
        const auto Found =
            !Ids.empty() && Ids.front() == EnemyId ? Ids.begin() : BwSimStatePrivate::FindSortedId(Ids, EnemyId);
        if (Found != Ids.end())
        {
            Cell->Records.erase(Cell->Records.begin() + (Found - Ids.begin()));
            Ids.erase(Found);
        }
    }
    if (Ids.empty())
    {
        RemoveCellFromWindow(CellKey);
        SpareGridCells.push_back(EnemyGrid.extract(CellKey));
    }
}

FBwEnemyGridCell* FBwSimState::FindGridCellOf(const int64 CellKey)
{
    using namespace BwSimStatePrivate;
    // The window's slots point at the map's own (mutable) cells.
    return const_cast<FBwEnemyGridCell*>(FindGridCell(GridCellX(CellKey), GridCellY(CellKey)));
}

FBwEnemyGridCell** FBwSimState::FindGridWindowSlot(const int32 CellX, const int32 CellY)
{
    return const_cast<FBwEnemyGridCell**>(std::as_const(*this).FindGridWindowSlot(CellX, CellY));
}

const FBwEnemyGridCell* FBwSimState::FindGridCellOutsideWindow(const int32 CellX, const int32 CellY) const
{
    const auto Cell = EnemyGrid.find(BwMakeGridCellKey(CellX, CellY));
    return Cell != EnemyGrid.end() ? &Cell->second : nullptr;
}

void FBwSimState::AddCellToWindow(const int64 CellKey, FBwEnemyGridCell& Cell)
{
    using namespace BwSimStatePrivate;
    if (FBwEnemyGridCell** const Slot = FindGridWindowSlot(GridCellX(CellKey), GridCellY(CellKey)))
    {
        *Slot = &Cell;
        return;
    }
    // The region the occupied cells span, the new one among them, with a margin where the int32 cells allow.
    int64 MinX = std::numeric_limits<int64>::max();
    int64 MinY = std::numeric_limits<int64>::max();
    int64 MaxX = std::numeric_limits<int64>::min();
    int64 MaxY = std::numeric_limits<int64>::min();
    for (const auto& [Key, Occupied] : EnemyGrid)
    {
        MinX = std::min<int64>(MinX, GridCellX(Key));
        MaxX = std::max<int64>(MaxX, GridCellX(Key));
        MinY = std::min<int64>(MinY, GridCellY(Key));
        MaxY = std::max<int64>(MaxY, GridCellY(Key));
    }
    constexpr int64 Lowest = std::numeric_limits<int32>::min();
    constexpr int64 Highest = std::numeric_limits<int32>::max();
    MinX = std::max(MinX - GridWindowMargin, Lowest);
    MinY = std::max(MinY - GridWindowMargin, Lowest);
    MaxX = std::min(MaxX + GridWindowMargin, Highest);
    MaxY = std::min(MaxY + GridWindowMargin, Highest);
    const int64 Width = MaxX - MinX + 1;
    const int64 Height = MaxY - MinY + 1;
    if (Width > GridWindowMaxSlots || Height > GridWindowMaxSlots || Width * Height > GridWindowMaxSlots)
    {
        // Too wide a region (a point far off the board): the window stays, and this cell is found by its key.
        ++CellsOutsideWindow;
        return;
    }
    GridWindowX = MinX;
    GridWindowY = MinY;
    GridWindowWidth = static_cast<uint64>(Width);
    GridWindowHeight = static_cast<uint64>(Height);
    GridWindow.assign(static_cast<size_t>(Width * Height), nullptr);
    CellsOutsideWindow = 0;
    for (auto& [Key, Occupied] : EnemyGrid)
    {
        FBwEnemyGridCell** const Slot = FindGridWindowSlot(GridCellX(Key), GridCellY(Key));
        check(Slot);
        *Slot = &Occupied;
    }
}

void FBwSimState::RemoveCellFromWindow(const int64 CellKey)
{
    using namespace BwSimStatePrivate;
    if (FBwEnemyGridCell** const Slot = FindGridWindowSlot(GridCellX(CellKey), GridCellY(CellKey)))
    {
        *Slot = nullptr;
        return;
    }
    --CellsOutsideWindow;
}

namespace BwSimStatePrivate
{
// The merges take each next id by arithmetic instead of a branch: where ids lie in no order of place (a board
// where enemies die and spawn all the time), which of two cells' runs holds the next id is a coin toss.

// Merges the run [MergedEnd, RunEnd) into the ascending ids [Reach, MergedEnd) before it, through a copy of the
// tail of those ids: written forward from Reach, never past the run's next unread id.
void MergeRunForward(int32* const Reach, int32* const MergedEnd, int32* const RunEnd, int32* const Held)
{
    const size_t TailSize = static_cast<size_t>(MergedEnd - Reach);
    std::copy(Reach, MergedEnd, Held);
    int32* Out = Reach;
    const int32* FromTail = Held;
    const int32* const TailEnd = Held + TailSize;
    const int32* FromRun = MergedEnd;
    while (FromTail != TailEnd && FromRun != RunEnd)
    {
        const int32 RunId = *FromRun;
        const int32 TailId = *FromTail;
        const bool bFromRun = RunId < TailId;
        *Out++ = bFromRun ? RunId : TailId;
        FromRun += static_cast<size_t>(bFromRun);
        FromTail += static_cast<size_t>(!bFromRun);
    }
    std::copy(FromTail, TailEnd, Out);
}

// The same through a copy of the run: written backward from RunEnd, never below the tail's next unread id. Once
// the run's copy is used up, the tail's unread ids already stand where they belong.
void MergeRunBackward(int32* const Reach, int32* const MergedEnd, int32* const RunEnd, int32* const Held)
{
    const size_t RunSize = static_cast<size_t>(RunEnd - MergedEnd);
    std::copy(MergedEnd, RunEnd, Held);
    int32* Out = RunEnd;
    int32* FromTail = MergedEnd;
    const int32* FromRun = Held + RunSize;
    while (FromRun != Held)
    {
        // A used-up tail holds nothing below the run's ids.
        const int32 RunId = FromRun[-1];
        const int32 TailId = FromTail != Reach ? FromTail[-1] : std::numeric_limits<int32>::min();
        const bool bFromTail = RunId < TailId;
        *--Out = bFromTail ? TailId : RunId;
        FromTail -= static_cast<size_t>(bFromTail);
        FromRun -= static_cast<size_t>(!bFromTail);
    }
}
} // namespace BwSimStatePrivate

void BwMergeAscendingRuns(TArray<int32>& Ids, const size_t First, const size_t* const RunEnds, const size_t Runs)
{
    using namespace BwSimStatePrivate;
    // Room on the stack for the shorter of a run and the part of the merged runs it reaches back into (a cell's
    // run is short; what it reaches into grows with every cell when ids lie in no order of place); past it, a sort.
    constexpr size_t HeldRoom = BwMergeHeldRoom;
    int32 Held[HeldRoom];
    int32* const Base = Ids.data();
    for (size_t Run = 1; Run < Runs; ++Run)
    {
        int32* const MergedEnd = Base + RunEnds[Run - 1];
        int32* const RunEnd = Base + RunEnds[Run];
        // Everything merged up to the run's first id stays where it is.
        const int32 RunFirst = *MergedEnd;
        int32* const Reach = BwPartitionPoint(Base + First, static_cast<size_t>(MergedEnd - (Base + First)),
                                              [RunFirst](const int32 Id) { return Id <= RunFirst; });
        const size_t TailSize = static_cast<size_t>(MergedEnd - Reach);
        const size_t RunSize = static_cast<size_t>(RunEnd - MergedEnd);
        if (TailSize == 0)
        {
            continue;
        }
        if (RunSize < TailSize && RunSize <= HeldRoom)
        {
            MergeRunBackward(Reach, MergedEnd, RunEnd, Held);
        }
        else if (TailSize <= HeldRoom)
        {
            MergeRunForward(Reach, MergedEnd, RunEnd, Held);
        }
        else
        {
            std::sort(Base + First, Base + RunEnds[Runs - 1]);
            return;
        }
    }
}

void FBwSimState::SetEnemyLocation(const int32 EnemyId, const FVector& Location)
{
    FBwSimEnemy* const Enemy = FindEnemy(EnemyId);
    if (!Enemy)
    {
        return;
    }
    Enemy->Location = Location;
    UpdateEnemyCell(*Enemy);
}

void FBwSimState::QueryEnemies(const FVector& Point, const float Radius, TArray<int32>& OutIds) const
{
    BwVisitGridCells(*this, Point, Radius,
                     [&OutIds](const FBwEnemyGridCell& Cell) { BwSimStatePrivate::AppendCell(Cell, OutIds); });
    // Cells are mostly filed in id order already, so the sort is often not needed.
    if (!std::is_sorted(OutIds.begin(), OutIds.end()))
    {
        std::sort(OutIds.begin(), OutIds.end());
    }
}

void FBwSimState::FindEnemiesInRadius(const FVector& Point, const float Radius, TArray<int32>& OutIds) const
{
    const FBwScopedPhaseTimer Timer(EBwFramePhase::DeepTargetSearch);
    BwFrameProfile::AddCount(EBwFrameCounter::TargetSearches, 1);
    const double RadiusSquared = static_cast<double>(Radius) * static_cast<double>(Radius);
    const int64 Scanned =
        BwGatherGridEnemies(*this, Point, Radius, FBwIsLivingWithinRadius{Point, RadiusSquared}, OutIds);
    BwFrameProfile::AddCount(EBwFrameCounter::EnemiesScanned, Scanned);

    for (const int32 EnemyId : HeldIds)
    {
        if (BwSimStatePrivate::IsHeldWithin(*this, EnemyId, Point, RadiusSquared))
        {
            OutIds.push_back(EnemyId);
        }
    }
}

bool FBwSimState::FindsEnemiesInRadius(const FVector& Point, const float Radius) const
{
    const FBwScopedPhaseTimer Timer(EBwFramePhase::DeepTargetSearch);
    const double RadiusSquared = static_cast<double>(Radius) * static_cast<double>(Radius);
    const FBwIsLivingWithinRadius Near{Point, RadiusSquared};
    bool bFound = false;
    // Cells beyond the circle's square are only counted, as the search's own walk of the square passes them.
    const int64 Scanned = BwVisitGridEnemiesWithin(
        *this, Point, Radius, [&bFound, &Near](int32, const FBwSimEnemy& Enemy) { bFound = bFound || Near(Enemy); });
    for (const int32 EnemyId : HeldIds)
    {
        if (bFound)
        {
            break;
        }
        bFound = BwSimStatePrivate::IsHeldWithin(*this, EnemyId, Point, RadiusSquared);
    }
    if (!bFound)
    {
        BwFrameProfile::AddCount(EBwFrameCounter::TargetSearches, 1);
        BwFrameProfile::AddCount(EBwFrameCounter::EnemiesScanned, Scanned);
    }
    return bFound;
}

// ---- Marks, packs and holds

bool FBwSimState::MarkEnemy(const int32 EnemyId, const float Seconds, const float Bonus, const int32 Player)
{
    FBwSimEnemy* const Enemy = FindEnemy(EnemyId);
    if (!Enemy || !Enemy->IsAlive() || !(Seconds > 0.0f))
    {
        return false;
    }
    Enemy->MarkEndTime = SimTime + Seconds;
    Enemy->MarkBonus = FMath::Max(Bonus, 0.0f);
    Enemy->MarkPlayer = Player;
    LatestMarkEnd = FMath::Max(LatestMarkEnd, Enemy->MarkEndTime);
    return true;
}

FBwSimEnemy* FBwSimState::SetEnemyPackFlag(const int32 EnemyId)
{
    FBwSimEnemy* const Enemy = FindEnemy(EnemyId);
    if (Enemy)
    {
        Enemy->bInPack = true;
        Enemy->ForgetWalksPlainly();
    }
    return Enemy;
}

void FBwSimState::ReleaseHeldEnemy(FBwSimEnemy& Enemy)
{
    Enemy.bHeld = false;
    Enemy.HolderTowerId = 0;
    Enemy.EatImmuneUntil = SimTime + BwSimStatePrivate::EatImmuneSeconds;
    const auto Place = std::lower_bound(WalkingIds.begin(), WalkingIds.end(), Enemy.Id);
    if (Place == WalkingIds.end() || *Place != Enemy.Id)
    {
        WalkingIds.insert(Place, Enemy.Id);
    }
    // Back in play where it was let go: a stunned one would otherwise stay out of the grid until it walks.
    UpdateEnemyCell(Enemy);

    // On open ground the way on from where it was let go may differ from its old route.
    if (!GroundGrid || !Enemy.Route || Enemy.HeadId != 0)
    {
        return;
    }
    if (IsGroundGridChanged(*this))
    {
        RerouteEnemies();
        return;
    }
    const FVector Here = Enemy.Route->GetLocationAtDistance(Enemy.Distance);
    Enemy.Travelled += Enemy.Distance;
    Enemy.Route = FindRouteToGoal(FVector2D(Here.X, Here.Y));
    ++Enemy.RouteRevision;
    Enemy.Distance = 0.0f;
}

// ---- Routes

void FBwSimState::PlaceEnemyOnRoute(FBwSimEnemy& Enemy, const FVector& Offset)
{
    PlaceEnemyOnRoute(Enemy, GetEnemyRoute(Enemy), Offset);
}

float FBwSimState::GetEnemyWayFraction(const FBwSimEnemy& Enemy) const
{
    const float Walked = Enemy.Travelled + Enemy.Distance;
    const float Left = GetDistanceToGoal(Enemy);
    return Left + Walked > 0.0f ? Walked / (Left + Walked) : 0.0f;
}

float FBwSimState::GetDistanceToGoal(const FBwSimEnemy& Enemy) const
{
    const IBwSimRoute* const Route = GetEnemyRoute(Enemy);
    return Route ? FMath::Max(Route->GetLength() - Enemy.Distance, 0.0f) : 0.0f;
}
