/*
 * Joins the simulation's records to the actors that show them, through tables keyed by simulation
 * id. Spawning and registering fill the tables, and SyncActors then copies the records onto the
 * enemies and onto those towers that have something new to learn. Between those passes the
 * simulation calls the On... handlers, which bring single enemy actors up to date, send cosmetics
 * to actors and broadcast to the match flow, mostly for tracked enemies only. The handlers are
 * reached through Sim.Events, which is set on the first spawn or registration and cleared in
 * Deinitialize.
 */
#include "WorldActors/BwSimSubsystem.h"

#include "BwLog.h"
#include "Engine/World.h"
#include "FrameProfile/BwFrameProfile.h"
#include "GameFramework/Actor.h"
#include "Math/MathUtility.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Rules/BwEnemyDefinition.h"
#include "Sim/Eaters/BwMouthKind.h"
#include "Sim/Movement/BwSimRoute.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Summons/BwSimSummon.h"
#include "WorldActors/BwBatchRun.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwMatchStateView.h"
#include "WorldActors/BwPathActorRoute.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerOwner.h"
#include "WorldActors/BwTowerViews.h"
#include "WorldActors/Effects/BwDamageNumbersSubsystem.h"
#include "WorldActors/Effects/BwEffectsSubsystem.h"

#include <algorithm>

namespace BwSimSubsystemPrivate
{
// Every handler is timed as the listener's phase and counted once.
struct FHandlerScope
{
    // Timer is a member, so it is built before this body runs and destroyed when the handler
    // returns: it spans the whole handler, the count included.
    FHandlerScope() { BwFrameProfile::AddCount(EBwFrameCounter::ListenerCalls, 1); }
    FBwScopedPhaseTimer Timer{EBwFramePhase::DeepListener};
};

bool IsReachLogOn()
{
    // The command line is parsed on the first call only; later calls return the kept answer.
    static const bool bOn = FParse::Param(*FCommandLine::Get(), "BwReachLog");
    return bOn;
}

// The look of a hit's number; eating shows none.
EBwDamageNumberKind NumberKindOf(const EBwDamageReport Report)
{
    switch (Report)
    {
    case EBwDamageReport::Crit:
        return EBwDamageNumberKind::Crit;
    case EBwDamageReport::Armoured:
        return EBwDamageNumberKind::Armoured;
    case EBwDamageReport::Burn:
        return EBwDamageNumberKind::Burn;
    case EBwDamageReport::Poison:
        return EBwDamageNumberKind::Poison;
    // Eat would land here as well, but OnEnemyDamaged turns it away before asking for a kind.
    default:
        return EBwDamageNumberKind::Hit;
    }
}

// The towers that have summons out, each once. Few towers summon: the summons of the others need no look.
void GatherSummoningTowers(const FBwSimState& Sim, TArray<int32>& OutTowerIds)
{
    // The list is the caller's to reuse from frame to frame, so it is emptied first. Summons of
    // towers 4, 4 and 7 leave 4 and 7 in it.
    OutTowerIds.clear();
    for (const FBwSimSummon& Summon : Sim.Summons)
    {
        if (std::find(OutTowerIds.begin(), OutTowerIds.end(), Summon.TowerId) == OutTowerIds.end())
        {
            OutTowerIds.push_back(Summon.TowerId);
        }
    }
}

// Every id of Ids is in Within too. Both lists are a few towers at most.
bool AreAllIn(const TArray<int32>& Ids, const TArray<int32>& Within)
{
    // True for empty Ids, so a match without summons out passes this test of SyncTowerActors
    // whatever is watched.
    return std::all_of(Ids.begin(), Ids.end(),
                       [&Within](const int32 Id)
                       { return std::find(Within.begin(), Within.end(), Id) != Within.end(); });
}

// The record is still at the revisions its actor copied last.
bool IsCopied(const FBwTowerCopyMarks& Marks, const FBwSimTower& Record)
{
    // bCopied is needed beside the revisions: marks fresh from the table could otherwise match a
    // record that was never copied.
    return Marks.bCopied && Marks.SpecRevision == Record.SpecRevision && Marks.ShownRevision == Record.ShownRevision;
}

// The actor has nothing to learn from its record: copied already, with no summons shown and no mouth. Most towers
// are so most frames, and their actors' memory is seldom at hand.
bool LeavesActorAlone(const FBwTowerCopyMarks& Marks, const FBwSimTower& Record)
{
    // Shown summons keep a tower from being left alone even after its last summon went, so that
    // one more visit can empty the actor's list. An eater is never left alone, as its mouth is
    // refreshed on each visit.
    return IsCopied(Marks, Record) && !Marks.bShowsSummons && !Marks.bEats;
}

// The tower's summons as it shows them, in the simulation's order. Towers have a few summons at most, and most
// have none: a look through the list is cheaper than grouping it.
void GatherSummonViews(const FBwSimState& Sim, const int32 TowerId, TArray<FBwSummonView>& OutViews)
{
    OutViews.clear();
    for (const FBwSimSummon& Summon : Sim.Summons)
    {
        if (Summon.TowerId != TowerId)
        {
            continue;
        }
        FBwSummonView View;
        View.Id = Summon.Id;
        View.Location = Summon.Location;
        // A maximum below 1 counts as 1, so a zero maximum divides nothing by zero, and the clamp
        // holds the share between 0 and 1.
        const float Share = FMath::Clamp(Summon.Health / FMath::Max(Summon.MaxHealth, 1.0f), 0.0f, 1.0f);
        // Packs the share into a byte: a full share gives 510 and then 255, a half gives 255 and
        // then, by whole division, 127. The clamped share keeps the result within 0 to 255.
        View.Health = static_cast<uint8>(static_cast<int32>(std::floor(Share * 510.0f + 0.5f)) / 2);
        // An enemy id of 0 stands for no enemy held.
        View.bChewing = Summon.Hold.EnemyId != 0;
        OutViews.push_back(View);
    }
}
} // namespace BwSimSubsystemPrivate

void UBwSimSubsystem::PlayDeathEffect(const FBwSimEnemy& Enemy) const
{
    if (!BwIsBatchRun())
    {
        UBwEffectsSubsystem::SpawnDeathEffect(Cast<ABwEnemy>(FindActorBySimId(Enemy.Id)));
    }
}

// The tower actor whose cosmetics an event sends; none in a batch run, where nothing is shown.
ABwTowerBase* UBwSimSubsystem::FindCosmeticTower(const FBwSimTower& Tower) const
{
    // Null as well when the actor is gone or isn't an ABwTowerBase, so each handler tests the
    // answer before sending.
    return BwIsBatchRun() ? nullptr : Cast<ABwTowerBase>(FindTowerBySimId(Tower.Id));
}

UBwSimSubsystem* UBwSimSubsystem::Get(const UObject* WorldContextObject)
{
    return WorldContextObject ? GetForWorld(GetWorldFromContextObject(WorldContextObject)) : nullptr;
}

UBwSimSubsystem* UBwSimSubsystem::GetForWorld(const UWorld* World)
{
    return UWorld::GetSubsystem<UBwSimSubsystem>(World);
}

FBwSimState* BwGetSimState(const UObject* WorldContextObject)
{
    const UWorld* const World = WorldContextObject ? GetWorldFromContextObject(WorldContextObject) : nullptr;
    // A joiner's copy of the match is the host's to decide.
    if (!World || World->IsNetMode(NM_Client))
    {
        return nullptr;
    }
    UBwSimSubsystem* const Subsystem = UBwSimSubsystem::GetForWorld(World);
    // This is the subsystem's own state and not a copy: changes made through the pointer are
    // changes to the match, and it must not be kept beyond the subsystem's life.
    return Subsystem ? &Subsystem->Sim : nullptr;
}

FBwSimRecordCounts BwCountSimRecords(const UObject* WorldContextObject)
{
    const FBwSimState* const Sim = BwGetSimState(WorldContextObject);
    if (!Sim)
    {
        // A client's world ends here too, since BwGetSimState gives it no simulation.
        return {};
    }
    return {static_cast<int64>(Sim->Enemies.size()), static_cast<int64>(Sim->Towers.size()),
            static_cast<int64>(Sim->Summons.size())};
}

bool UBwSimSubsystem::DoesSupportWorldType(const EWorldType::Type WorldType) const
{
    // Game worlds and play-in-editor worlds only; in others a look-up finds no subsystem, which
    // the static getters' callers must allow for.
    return WorldType == EWorldType::Game || WorldType == EWorldType::PIE;
}

// Sim is a reference into SimStorage. Members are initialised in the order the class declares
// them, so SimStorage has to stay declared before Sim.
UBwSimSubsystem::UBwSimSubsystem() : SimStorage(MakeUnique<FBwSimState>()), Sim(*SimStorage) {}

// Defined here, where FBwSimState is a complete type, because destroying the owning pointer needs
// its full definition.
UBwSimSubsystem::~UBwSimSubsystem() = default;

void UBwSimSubsystem::Deinitialize()
{
    // The state outlives this call, as SimStorage is freed only with the object; clearing the
    // listener first keeps its events from reaching a subsystem that is shutting down.
    Sim.Events = nullptr;
    Super::Deinitialize();
}

int32 UBwSimSubsystem::SpawnEnemy(AActor* EnemyActor, UBwEnemyDefinition* Definition, const FBwEnemyStats& Stats,
                                  const float StartDistance, const int32 SpawnNumber, const bool bTracked,
                                  TSharedPtr<IBwSimRoute> Route, const int32 Lane)
{
    // Set before the record is made, so that events raised from here on have their listener.
    Sim.Events = this;
    const int32 EnemyId = Sim.SpawnEnemy(Definition, Stats, StartDistance, SpawnNumber, std::move(Route), Lane);
    // The id exists only once the simulation has made the record, so the actor and the tracking
    // are entered after it. An event raised inside that call would find no actor and count as
    // untracked.
    EnemyActors.insert_or_assign(EnemyId, EnemyActor);
    if (bTracked)
    {
        TrackedEnemyIds.insert(EnemyId);
    }
    ABwEnemy* const Enemy = Cast<ABwEnemy>(EnemyActor);
    // The record stands and its id is returned even when the actor is null or no ABwEnemy; only
    // the actor's set-up is skipped then.
    if (const FBwSimEnemy* const Record = Sim.FindEnemy(EnemyId); Enemy && Record)
    {
        Enemy->InitFromSim(EnemyId, *Record);
    }
    return EnemyId;
}

ABwEnemy* UBwSimSubsystem::SpawnEnemyActor(UBwEnemyDefinition* Definition, const FBwEnemyStats& Stats,
                                           const float StartDistance, const int32 SpawnNumber, const bool bTracked,
                                           TSharedPtr<IBwSimRoute> Route, const int32 Lane)
{
    UWorld* const World = GetWorld();
    // Without a route of its own the enemy needs a first lane to exist. All this is tested before
    // the actor is spawned, so a refusal leaves no actor without a record.
    if (!Definition || !World || (!Route && (Sim.Lanes.empty() || !Sim.Lanes[0])))
    {
        return nullptr;
    }
    ABwEnemy* const Enemy = World->SpawnActor<ABwEnemy>();
    if (!Enemy)
    {
        return nullptr;
    }
    SpawnEnemy(Enemy, Definition, Stats, StartDistance, SpawnNumber, bTracked, std::move(Route), Lane);
    return Enemy;
}

void UBwSimSubsystem::SetLanes(const UBwGameRules* Rules, const TArray<ABwEnemyPath*>& Paths)
{
    Sim.Rules = Rules;
    // The match's rules variant is in force by now.
    Sim.Settings = BwGetProcessSimSettings();
    Sim.Lanes.clear();
    Sim.Lanes.reserve(Paths.size());
    for (ABwEnemyPath* const Path : Paths)
    {
        // Each entry of Paths gets exactly one lane, in order, so a path's index is also its
        // lane's index. Leaving one out would shift the lanes behind it.
        Sim.Lanes.push_back(BwMakePathActorRoute(Path));
    }
}

void UBwSimSubsystem::SyncActors()
{
    // Every enemy comes here every frame: the world, its match state and its simulation are looked up once.
    const UWorld* const World = GetWorld();
    if (IBwMatchStateView* const State = BwFindMatchState(World))
    {
        // Handed over on every sync, changed or not, and before the actors are brought up to date.
        State->SetMutatorFigures(Sim.ArmsRaceBonus, Sim.MedicsHealPerSecond);
    }
    // FBwEnemySyncContext::Of(World), without looking up the subsystem that is this one.
    FBwEnemySyncContext Context;
    // The context carries what is the same for all enemies of this pass, so that none of them has
    // to look it up again.
    Context.Subsystem = World ? this : nullptr;
    Context.bHost = World && !World->IsNetMode(NM_Client);
    Context.SimTime = Sim.SimTime;
    ABwEnemy::SyncAllFromSim(EnemyActors, Sim, Context);
    SyncTowerActors();
}

// Brings the tower actors up to date in one of two ways. The short way visits only the watched
// towers, those that showed summons or a mouth after their last visit; the full walk visits every
// registered tower and builds the watched list anew. The short way is right only while nothing
// else can have changed: the same tower set, the same shown revision, no walk due, and no tower
// summoning that isn't watched yet.
void UBwSimSubsystem::SyncTowerActors()
{
    using namespace BwSimSubsystemPrivate;
    // A changed tower set copies every record: a load may have made the records anew, with revisions that prove
    // nothing.
    const bool bSameTowers = SyncedTowerVersion == Sim.TowerVersion;
    // The comparison is already held in bSameTowers, which the rest of this pass goes by; the next
    // pass compares with the version noted here.
    SyncedTowerVersion = Sim.TowerVersion;
    GatherSummoningTowers(Sim, SummoningTowerIds);
    // A visit of the walk's; true when the actor shows summons or a mouth afterwards.
    const auto SyncWatching =
        [this, bSameTowers](const int32 TowerId, ABwTowerBase* const Tower, FBwTowerCopyMarks& Marks)
    {
        FBwSimTower* const Record = Sim.FindTower(TowerId);
        // A tower without a record or a live actor answers false, which also takes it off the
        // watched list.
        if (!Record || !Tower)
        {
            return false;
        }
        const bool bSummoning =
            !SummoningTowerIds.empty() &&
            std::find(SummoningTowerIds.begin(), SummoningTowerIds.end(), TowerId) != SummoningTowerIds.end();
        // Revisions don't cover summons, so a summoning tower is synced even when its marks match
        // its record.
        if (!bSameTowers || bSummoning || !LeavesActorAlone(Marks, *Record))
        {
            SyncTowerActor(*Record, *Tower, Marks, bSameTowers, bSummoning);
        }
        // Read after the sync, which may have changed the marks: a tower whose last summon has
        // just been cleared away stops being watched here, unless it eats.
        return Marks.bShowsSummons || Marks.bEats;
    };
    // No record has changed since the last walk, which left every actor alone but the watched ones: this walk would
    // leave the others alone too. Most frames are so.
    if (bSameTowers && !bTowerWalkDue && SyncedShownRevision == Sim.TowersShownRevision &&
        AreAllIn(SummoningTowerIds, WatchedTowerIds))
    {
        // Closes the gaps in place: Kept never runs ahead of Index, so no id is overwritten before
        // it is read. Of 3, 5 and 8, when 5 is no longer watched, 8 moves to the second slot and
        // the list is cut to two.
        size_t Kept = 0;
        for (size_t Index = 0; Index < WatchedTowerIds.size(); ++Index)
        {
            const int32 TowerId = WatchedTowerIds[Index];
            // Stays false when the table has no entry for the id, so a tower unregistered since
            // the last pass drops out of the list.
            bool bWatched = false;
            TowerActors.VisitOne(
                TowerId,
                [&SyncWatching, &bWatched](const int32 Id, ABwTowerBase* const Tower, FBwTowerCopyMarks& Marks)
                {
                    bWatched = SyncWatching(Id, Tower, Marks);
                    // True keeps the table's entry; whether the tower stays watched is told by
                    // bWatched alone.
                    return true;
                });
            if (bWatched)
            {
                WatchedTowerIds[Kept++] = TowerId;
            }
        }
        WatchedTowerIds.resize(Kept);
        return;
    }
    // Noted before the walk, so a revision that moves while the towers are visited still differs
    // at the next pass and brings another full walk.
    SyncedShownRevision = Sim.TowersShownRevision;
    // Cleared before the walk and not after it: a tower registered during a visit sets the flag
    // again, and clearing it late would lose that.
    bTowerWalkDue = false;
    WatchedTowerIds.clear();
    TowerActors.Walk(
        [this, &SyncWatching](const int32 TowerId, ABwTowerBase* const Tower, FBwTowerCopyMarks& Marks)
        {
            if (SyncWatching(TowerId, Tower, Marks))
            {
                WatchedTowerIds.push_back(TowerId);
            }
            // No visit lets go of an entry: towers leave the table only through UnregisterTower.
            return true;
        });
}

// Does up to three separate things for one tower: copies the record if its revisions moved,
// refreshes the summons shown, and refreshes an eater's mouth and progress. The marks are updated
// along the way, and SyncTowerActors reads them afterwards to decide whether to watch the tower.
void UBwSimSubsystem::SyncTowerActor(FBwSimTower& Record, ABwTowerBase& Tower, FBwTowerCopyMarks& Marks,
                                     const bool bSameTowers, const bool bSummoning)
{
    using namespace BwSimSubsystemPrivate;
    // Equal revisions count only within an unchanged tower set; after a change the record is
    // copied whatever the marks say.
    const bool bMarked = bSameTowers && IsCopied(Marks, Record);
    if (!bMarked)
    {
        // The actor may have copied the record itself since (a level bought, a refresh).
        if (!bSameTowers || !Tower.HasCopied(Record))
        {
            Tower.SyncFromSim(Record);
        }
        // The marks are brought level even when the actor had copied the record by itself, or each
        // later visit would ask it again.
        Marks.SpecRevision = Record.SpecRevision;
        Marks.ShownRevision = Record.ShownRevision;
        Marks.bCopied = true;
        // Worked out only when the marks are renewed, so a trait gained or lost is noticed once
        // one of the record's revisions has moved.
        Marks.bEats = Record.Spec.HasTrait(EBwTrait::Eat) != nullptr;
    }
    // The second test catches the tower whose last summon is gone: it gets an empty list once, and
    // without that the actor would go on showing the old ones.
    if (bSummoning || !Tower.Summons.empty())
    {
        GatherSummonViews(Sim, Record.Id, SummonViews);
        Tower.SetSummons(SummonViews);
    }
    // Taken from the actor after SetSummons, so it tells what is shown now and not what was shown
    // before this visit.
    Marks.bShowsSummons = !Tower.Summons.empty();
    if (Marks.bEats)
    {
        // Joiners see what the eater holds through its replicated mouth.
        Sim.BuildTowerMouth(Record, MouthScratch);
        Tower.SetMouth(MouthScratch);
        const float PerLife = Record.GetStats(Sim.Rules).EatsPerLife;
        // Each life earned makes the next one half as dear again: with 20 eats per life it takes
        // 20 at first and 45 after two lives (20 * 2.25). The exponent stops at 60, and the clamp
        // holds the result to at least 1 and within int32 before the cast, which 1.5 to the 60th
        // alone would overflow.
        const int32 Earned = FMath::Min(Sim.LivesEarnedByEating, 60);
        const int32 EatsForLife =
            PerLife > 0.0f
                ? static_cast<int32>(FMath::Clamp(std::floor(std::pow(1.5, Earned) * PerLife + 0.5), 1.0, 1073741823.0))
                : 0;
        // Without a positive figure per life, both the progress and the goal are sent as 0.
        Tower.SetEatProgress(PerLife > 0.0f ? Record.EatsTowardLife : 0, EatsForLife);
    }
}

// Used by the event handlers to update one actor at once, without waiting for the next SyncActors.
// Nothing happens when the actor is gone.
void UBwSimSubsystem::SyncEnemy(const FBwSimEnemy& Enemy)
{
    if (ABwEnemy* const Actor = Cast<ABwEnemy>(FindActorBySimId(Enemy.Id)))
    {
        Actor->SyncFromSim(Enemy);
    }
}

void UBwSimSubsystem::SyncEnemy(const int32 EnemyId)
{
    // For events that carry only an id: the record may have left the simulation by then, and
    // nothing is synced in that case.
    if (const FBwSimEnemy* const Record = Sim.FindEnemy(EnemyId))
    {
        SyncEnemy(*Record);
    }
}

// Registering moves neither the tower version nor the shown revision, so without the due flag the
// short way of SyncTowerActors could pass the new actor by.
void UBwSimSubsystem::RegisterTower(AActor* TowerActor, const int32 TowerId)
{
    TowerActors.insert_or_assign(TowerId, TowerActor);
    // Its fresh marks say it was never copied.
    bTowerWalkDue = true;
    Sim.Events = this;
}

void UBwSimSubsystem::UnregisterTower(const int32 TowerId)
{
    // WatchedTowerIds may still hold the id; the next sync finds no entry for it and drops it.
    // Erasing during a walk is allowed, as the table only marks the entry until the walk ends.
    TowerActors.erase(TowerId);
}

AActor* UBwSimSubsystem::FindActorBySimId(const int32 EnemyId) const
{
    // An id never entered and an actor since destroyed both give null.
    return EnemyActors.FindLive(EnemyId);
}

AActor* UBwSimSubsystem::FindTowerBySimId(const int32 TowerId) const
{
    return TowerActors.FindLive(TowerId);
}

bool UBwSimSubsystem::IsTracked(const FBwSimEnemy& Enemy) const
{
    // Being tracked decides only whether the match flow hears of an enemy; untracked ones are
    // synced and shown all the same.
    return TrackedEnemyIds.contains(Enemy.Id);
}

// ---- The reach log

void UBwSimSubsystem::LogReach(const FBwSimEnemy& Enemy)
{
    int32 WaveNumber = 0;
    // The switch is tested first, so without it no removal pays for looking up the match state.
    if (!BwSimSubsystemPrivate::IsReachLogOn() || !FindReachWave(WaveNumber))
    {
        return;
    }
    NoteReach(Enemy, WaveNumber);
}

bool UBwSimSubsystem::FindReachWave(int32& OutWaveNumber) const
{
    // The wave number is the match's; a world without the match's game state keeps no reach log.
    const IBwMatchStateView* const State = BwFindMatchState(this);
    OutWaveNumber = State ? State->GetMatchWaveNumber() : 0;
    return State != nullptr;
}

// Gathers how far along its way each kind of enemy got. A wave's tally is written only when an
// enemy is noted under another wave number, which is the number at the enemy's removal and not at
// its spawn.
void UBwSimSubsystem::NoteReach(const FBwSimEnemy& Enemy, const int32 WaveNumber)
{
    if (!Enemy.Definition)
    {
        return;
    }
    if (ReachWave != WaveNumber)
    {
        // Nothing is written on the very first note, as no kind has been gathered yet. Two enemies
        // at 0.4 and 0.8 of the way read as 80% at most, 60% on average (2).
        for (const auto& [Kind, Entry] : ReachByKind)
        {
            UE_LOG(LogBwCore, Log, "Reach wave %d: %s got %.0f%% of the way at most, %.0f%% on average (%d).",
                   ReachWave, *Kind, Entry.Max * 100.0, Entry.Count > 0 ? Entry.Sum * 100.0 / Entry.Count : 0.0,
                   Entry.Count);
        }
        ReachByKind.clear();
        ReachWave = WaveNumber;
    }
    FString Kind = Enemy.Definition->DisplayName.ToString();
    if (Enemy.Stats.bBoss)
    {
        // Gives bosses a key of their own, so they don't mix with ordinary enemies of the same
        // name.
        Kind = Kind + " boss";
    }
    const float Fraction = Sim.GetEnemyWayFraction(Enemy);
    // The first enemy of a kind in a wave creates its entry here.
    FBwReachEntry& Entry = ReachByKind[Kind];
    ++Entry.Count;
    Entry.Max = FMath::Max(Entry.Max, Fraction);
    Entry.Sum += Fraction;
}

// ---- Events: the enemy actors are brought up to date and the match flow hears what concerns it. Deaths, damage
// numbers and cosmetics come with the effects subsystem and the tower actors.

void UBwSimSubsystem::OnEnemyKilled(const FBwSimEnemy& Enemy)
{
    const BwSimSubsystemPrivate::FHandlerScope Scope;
    // The actor gets the record's last state before the listeners and the death effect turn to it.
    SyncEnemy(Enemy);
    if (IsTracked(Enemy))
    {
        EnemyKilled.Broadcast(Enemy);
    }
    PlayDeathEffect(Enemy);
}

void UBwSimSubsystem::OnEnemyReachedEnd(const FBwSimEnemy& Enemy)
{
    const BwSimSubsystemPrivate::FHandlerScope Scope;
    // Only the match flow is told here; the actor is synced and marked in OnEnemyRemoved.
    if (IsTracked(Enemy))
    {
        EnemyReachedEnd.Broadcast(Enemy);
    }
}

void UBwSimSubsystem::OnEnemyVanished(const FBwSimEnemy& Enemy)
{
    const BwSimSubsystemPrivate::FHandlerScope Scope;
    if (IsTracked(Enemy))
    {
        EnemyVanished.Broadcast(Enemy);
    }
}

void UBwSimSubsystem::OnEnemyRemoved(const FBwSimEnemy& Enemy)
{
    const BwSimSubsystemPrivate::FHandlerScope Scope;
    SyncEnemy(Enemy);
    if (ABwEnemy* const Actor = Cast<ABwEnemy>(FindActorBySimId(Enemy.Id)))
    {
        Actor->MarkReachedEnd();
    }
    // From here on the enemy counts as untracked, so a later event for the same id would no longer
    // reach the match flow. LogReach needs only the record, not the tracking.
    TrackedEnemyIds.erase(Enemy.Id);
    LogReach(Enemy);
}

void UBwSimSubsystem::OnEnemySpawnsEnemies(const FBwSimEnemy& Enemy, UBwEnemyDefinition* Definition, const int32 Count,
                                           const bool bPeriodic)
{
    const BwSimSubsystemPrivate::FHandlerScope Scope;
    if (IsTracked(Enemy))
    {
        EnemySpawnsEnemies.Broadcast(Enemy, Definition, Count, bPeriodic);
    }
}

void UBwSimSubsystem::OnEnemyDigested(const FBwSimEnemy& Swallower, const FBwSimEnemy* Victim, int32 /*VictimId*/)
{
    const BwSimSubsystemPrivate::FHandlerScope Scope;
    if (IsTracked(Swallower))
    {
        // Victim is handed on as it came, and as a pointer it may be null, so listeners have to
        // test it.
        EnemyDigested.Broadcast(Swallower, Victim);
    }
    SyncEnemy(Swallower);
}

// One hit serves three takers under different conditions: the owner's damage total, the floating
// number, and the match flow. Each is decided by itself, so a hit without an owner can still show
// a number, and a batch run still books and broadcasts.
void UBwSimSubsystem::OnEnemyDamaged(const FBwSimEnemy& Enemy, const int32 TowerId, const float Amount,
                                     const uint8 DamageKind)
{
    using namespace BwSimSubsystemPrivate;
    const FHandlerScope Scope;
    // Tower id 0 means damage from no tower, so no actor is looked up and no owner is found.
    const ABwTowerBase* const Tower = TowerId != 0 ? Cast<ABwTowerBase>(FindTowerBySimId(TowerId)) : nullptr;
    APlayerState* const Owner = Tower ? Tower->GetOwningPlayerState() : nullptr;
    // Booked only where this machine has authority over the owner, and only for positive amounts.
    // A non-null Owner implies a non-null Tower, which makes the call on Tower valid.
    IBwTowerOwner* const Booked = Owner && Owner->HasAuthority() && Amount > 0.0f ? Tower->GetTowerOwner() : nullptr;
    if (Booked)
    {
        Booked->AddDamageDealt(Amount);
    }
    UBwDamageNumbersSubsystem* const Numbers = UWorld::GetSubsystem<UBwDamageNumbersSubsystem>(GetWorld());
    AActor* const EnemyActor = FindActorBySimId(Enemy.Id);
    if (!BwIsBatchRun() && Numbers && EnemyActor && DamageKind != static_cast<uint8>(EBwDamageReport::Eat))
    {
        Numbers->AddDamage(EnemyActor, Amount, NumberKindOf(static_cast<EBwDamageReport>(DamageKind)),
                           Owner ? Owner->GetPlayerId() : -1, Enemy.Location);
    }
    // Damage without a tower shows a number but is nobody's to book.
    if (TowerId != 0 && IsTracked(Enemy))
    {
        // Goes by the tower's id and not its actor, so damage still counts when the actor is gone.
        EnemyDamaged.Broadcast(Enemy, TowerId, Amount);
    }
}

void UBwSimSubsystem::OnEnemySwallowed(const FBwSimEnemy& Swallower, const FBwSimEnemy& Victim)
{
    const BwSimSubsystemPrivate::FHandlerScope Scope;
    // Both records may have changed, so both actors are updated at once.
    SyncEnemy(Swallower);
    SyncEnemy(Victim);
}

void UBwSimSubsystem::OnEnemyThrew(const FBwSimEnemy& Enemy, const TArray<FVector>& Points)
{
    const BwSimSubsystemPrivate::FHandlerScope Scope;
    // The flag is all that tells a throw from a cure on the way to the actor.
    SendAbilityCosmetics(Enemy, Points, true);
}

void UBwSimSubsystem::OnEnemyCured(const FBwSimEnemy& Enemy, const TArray<FVector>& Points)
{
    const BwSimSubsystemPrivate::FHandlerScope Scope;
    SendAbilityCosmetics(Enemy, Points, false);
}

void UBwSimSubsystem::SendAbilityCosmetics(const FBwSimEnemy& Enemy, const TArray<FVector>& Points,
                                           const bool bThrow) const
{
    if (BwIsBatchRun())
    {
        return;
    }
    if (ABwEnemy* const Actor = Cast<ABwEnemy>(FindActorBySimId(Enemy.Id)))
    {
        Actor->SendAbilityCosmetics(Points, bThrow);
    }
}

void UBwSimSubsystem::OnEnemyBrokeThrough(const FBwSimEnemy& Enemy, const uint64 BlockerKey)
{
    const BwSimSubsystemPrivate::FHandlerScope Scope;
    SyncEnemy(Enemy);
    PlayDeathEffect(Enemy);
    // Broadcast for every enemy, unlike the other enemy events: whether it is tracked goes along
    // as an argument, and the listeners choose.
    EnemyBrokeThrough.Broadcast(Enemy, BlockerKey, IsTracked(Enemy));
}

void UBwSimSubsystem::OnTowerFired(const FBwSimTower& Tower, const TArray<FVector>& HitPoints, const uint8 Flags)
{
    const BwSimSubsystemPrivate::FHandlerScope Scope;
    if (ABwTowerBase* const Actor = FindCosmeticTower(Tower))
    {
        Actor->SendFireCosmetics(HitPoints, Flags);
    }
}

void UBwSimSubsystem::OnTowerPierce(const FBwSimTower& Tower, const FVector& LineEnd, const TArray<FVector>& HitPoints,
                                    const uint8 Flags)
{
    const BwSimSubsystemPrivate::FHandlerScope Scope;
    if (ABwTowerBase* const Actor = FindCosmeticTower(Tower))
    {
        Actor->SendPierceCosmetics(LineEnd, HitPoints, Flags);
    }
}

void UBwSimSubsystem::OnTowerBoomerang(const FBwSimTower& Tower, const FBwThrowPath& Flight,
                                       const TArray<FVector>& HitPoints, const uint8 Flags)
{
    const BwSimSubsystemPrivate::FHandlerScope Scope;
    if (ABwTowerBase* const Actor = FindCosmeticTower(Tower))
    {
        Actor->SendBoomerangCosmetics(Flight, HitPoints, Flags);
    }
}

void UBwSimSubsystem::OnTowerIncome(const FBwSimTower& Tower, const int64 Amount, const bool bCrit)
{
    const BwSimSubsystemPrivate::FHandlerScope Scope;
    if (ABwTowerBase* const Actor = FindCosmeticTower(Tower))
    {
        Actor->SendIncomeCosmetics(Amount, bCrit);
    }
}

void UBwSimSubsystem::OnTowerSummoned(const FBwSimTower& Tower, const FVector& Location)
{
    const BwSimSubsystemPrivate::FHandlerScope Scope;
    if (ABwTowerBase* const Actor = FindCosmeticTower(Tower))
    {
        Actor->SendSummonedCosmetics(Location);
    }
}

void UBwSimSubsystem::OnTowerEat(const FBwSimTower& Tower, const int32 EnemyId, const FVector& Location,
                                 const uint8 Kind)
{
    const BwSimSubsystemPrivate::FHandlerScope Scope;
    // An enemy eaten died in the mouth, and its death was synced already.
    if (Kind != static_cast<uint8>(EBwEatEvent::Eaten))
    {
        SyncEnemy(EnemyId);
    }
    if (ABwTowerBase* const Actor = FindCosmeticTower(Tower))
    {
        Actor->SendEatCosmetics(Location, Kind);
    }
}

void UBwSimSubsystem::OnTowerEarnedLives(const FBwSimTower& Tower, const int32 Lives)
{
    const BwSimSubsystemPrivate::FHandlerScope Scope;
    // Sent before the actor is looked up, so the lives count in a batch run too, where
    // FindCosmeticTower gives null.
    LivesEarned.Broadcast(Tower.Id, Lives);
    if (ABwTowerBase* const Actor = FindCosmeticTower(Tower))
    {
        Actor->SendEatCosmetics(Tower.Location, 3);
    }
}

void UBwSimSubsystem::OnSummonEat(const FBwSimTower& Tower, const FVector& SummonLocation, const int32 EnemyId,
                                  const FVector& EnemyLocation, const uint8 Kind)
{
    const BwSimSubsystemPrivate::FHandlerScope Scope;
    // As in OnTowerEat, an enemy that was eaten has been synced by its death already.
    if (Kind != static_cast<uint8>(EBwEatEvent::Eaten))
    {
        SyncEnemy(EnemyId);
    }
    if (ABwTowerBase* const Actor = FindCosmeticTower(Tower))
    {
        Actor->SendSummonEatCosmetics(SummonLocation, EnemyLocation, Kind);
    }
}

void UBwSimSubsystem::OnSummonClash(const FBwSimTower& Tower, const FVector& Location, const uint8 Kind)
{
    const BwSimSubsystemPrivate::FHandlerScope Scope;
    if (ABwTowerBase* const Actor = FindCosmeticTower(Tower))
    {
        // The actor learns only whether the kind is zero; all other kinds look alike to it.
        Actor->SendSummonClashCosmetics(Location, Kind != 0);
    }
}

void UBwSimSubsystem::OnSummonBump(const FBwSimTower& Tower, const FVector& Location)
{
    const BwSimSubsystemPrivate::FHandlerScope Scope;
    if (ABwTowerBase* const Actor = FindCosmeticTower(Tower))
    {
        Actor->SendSummonBumpCosmetics(Location);
    }
}

void UBwSimSubsystem::OnNovaFusion(const FBwSimTower& Tower, const TArray<FVector>& Centres,
                                   const TArray<FVector>& ArcPoints)
{
    const BwSimSubsystemPrivate::FHandlerScope Scope;
    if (ABwTowerBase* const Actor = FindCosmeticTower(Tower))
    {
        Actor->SendNovaFusionCosmetics(Centres, ArcPoints);
    }
}

void UBwSimSubsystem::OnFusion(const FBwSimTower& Tower, const int32 FusionId, const TArray<FVector>& Points,
                               const float Value)
{
    const BwSimSubsystemPrivate::FHandlerScope Scope;
    if (ABwTowerBase* const Actor = FindCosmeticTower(Tower))
    {
        // The id is narrowed to a byte here and in OnCascadeLink, so only fusion ids from 0 to 255
        // arrive unchanged.
        Actor->SendFusionCosmetics(static_cast<uint8>(FusionId), Points, Value);
    }
}

void UBwSimSubsystem::OnCascadeLink(const FBwSimTower& Tower, const int32 FusionId, const FVector& Centre,
                                    const TArray<FVector>& Shells, const TArray<FVector>& Arcs,
                                    const TArray<FVector>& Points)
{
    const BwSimSubsystemPrivate::FHandlerScope Scope;
    if (ABwTowerBase* const Actor = FindCosmeticTower(Tower))
    {
        Actor->SendCascadeCosmetics(static_cast<uint8>(FusionId), Centre, Shells, Arcs, Points);
    }
}

void UBwSimSubsystem::OnEnemyExtraBounty(const FBwSimTower& Tower, const FBwSimEnemy& Enemy, const float Amount)
{
    const BwSimSubsystemPrivate::FHandlerScope Scope;
    // A bounty concerns the match flow alone: no actor is synced and no cosmetics are sent, and
    // the tower goes along by its id.
    if (IsTracked(Enemy))
    {
        ExtraBounty.Broadcast(Enemy, Tower.Id, Amount);
    }
}
