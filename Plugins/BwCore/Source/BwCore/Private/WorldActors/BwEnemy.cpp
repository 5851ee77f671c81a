/*
 * Shows one simulated enemy as an actor. On the host InitFromSim ties it to its record, and
 * SyncFromSim or SyncAllFromSim then copy that record into the actor's fields and renew Progress
 * when the last one no longer holds. A joiner receives Progress and Route, and MoveAlongWay works
 * out the enemy's place from them in Tick. ApplyLooks dresses the body and then the crown, and
 * runs again when the theme, the definition or the digesting state changes. JoinRegistry and
 * LeaveRegistry keep the world's list of enemies, which a swallowed one leaves until it is let
 * out.
 */
#include "WorldActors/BwEnemy.h"

#include "BwLog.h"
#include "Components/SceneComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/World.h"
#include "HAL/PlatformTime.h"
#include "Materials/BasicShapes.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Materials/MaterialInterface.h"
#include "Materials/StaticMesh.h"
#include "Math/Box.h"
#include "Misc/AssertionMacros.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Net/UnrealNetwork.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Sim/Movement/BwPointsRoute.h"
#include "Sim/State/BwSimState.h"
#include "Theme/BwEnemyVisuals.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"
#include "WorldActors/BwEnemyPath.h"
#include "WorldActors/BwEnemyRegistry.h"
#include "WorldActors/BwMatchStateView.h"
#include "WorldActors/BwSimActorTable.h"
#include "WorldActors/BwSimSubsystem.h"
#include "WorldActors/Effects/BwEffectsSubsystem.h"

#include <algorithm>

namespace BwEnemyPrivate
{
constexpr float NetUpdatesPerSecond = 30.0f;
const FVector DefaultBodyOffset(0.0, 0.0, 50.0);
const FVector DefaultBodyScale(0.6, 0.6, 0.6);
constexpr float DigestingBodyFactor = 1.3f;
constexpr float ReachedEndLifeSpan = 0.5f;
// A boss that has come further than this along its way has arrived unseen.
constexpr float EntranceMaxDistance = 400.0f;

// The crown's width and height factors.
struct FCrownSize
{
    float Width;
    float Height;
};
constexpr FCrownSize BossCrown{0.5f, 0.3f};
constexpr FCrownSize BossCrownDigesting{0.65f, 0.39f};
constexpr FCrownSize MinibossCrown{0.34f, 0.16f};
constexpr FCrownSize MinibossCrownDigesting{0.442f, 0.208f};
// The crowns' colours without a theme.
const FLinearColor BossCrownColor(1.0f, 0.8f, 0.2f, 1.0f);
const FLinearColor MinibossCrownColor(0.62f, 0.66f, 0.72f, 1.0f);

// The command line is searched once and the answer kept, as OnRep_Progress asks at every update.
bool IsProgressStatsOn()
{
    static const bool bOn = FParse::Param(*FCommandLine::Get(), "BwProgressStats");
    return bOn;
}

// Process-wide, touched on the game thread only.
FBwProgressStats& ProgressStats()
{
    static FBwProgressStats Stats;
    return Stats;
}

// UpdateProgress's rewrite, kept out of its way: most frames the last progress still holds.
[[gnu::noinline]] void RewriteProgress(ABwEnemy& Enemy, const FBwSimEnemy& Record, const double Now,
                                       const bool bInFlight, const uint8 Lane)
{
    FBwEnemyProgress& Progress = Enemy.Progress;
    Progress.Distance = Record.Distance;
    Progress.Speed = Record.Speed;
    // For a flight from 10.0 to 12.0 and a Now of 10.5 this sends 0.5 elapsed out of 2.0 seconds.
    // Sending spans and not sim times means a joiner needs no copy of the host's clock.
    Progress.FlightElapsed = bInFlight ? static_cast<float>(Now - Record.FlightStartTime) : 0.0f;
    Progress.FlightSeconds = bInFlight ? static_cast<float>(Record.FlightEndTime - Record.FlightStartTime) : 0.0f;
    Progress.RouteRevision = Enemy.Route.Revision;
    Progress.Travelled = Record.Travelled;
    Progress.Lane = Lane;
    // Tells this progress from the one before. MoveAlongWay reads a Sequence of 0 as no progress
    // having arrived yet.
    Progress.Sequence = BwNextProgressSequence(Progress.Sequence);
    Enemy.LastProgressTime = Now;
}

// UpdateProgress, written out in the sync too, which asks it of every enemy every frame.
[[gnu::always_inline]] inline void UpdateProgressOf(ABwEnemy& Enemy, const FBwSimEnemy& Record, const double Now)
{
    // A flight that ends exactly at Now has landed.
    const bool bInFlight = Record.FlightEndTime > Now;
    const uint8 Lane = BwProgressLaneOf(Record.Lane);
    // A joiner carries the last progress forward by itself, so nothing new is written while that
    // one still fits. The last argument is its age in sim time.
    if (BwIsProgressCurrent(Enemy.Progress, Record.Distance, Record.Speed, bInFlight, Enemy.Route.Revision, Lane,
                            Now - Enemy.LastProgressTime))
    {
        return;
    }
    RewriteProgress(Enemy, Record, Now, bInFlight, Lane);
}

// The default body, which every enemy is made with and most keep: found by its path once while it lives, as a
// look-up by path costs more than the rest of an enemy's making.
UStaticMesh* GetDefaultBodyMesh()
{
    // A weak pointer doesn't keep the mesh alive: once the mesh has been collected, Get gives null
    // and the path is looked up again.
    static TWeakObjectPtr<UStaticMesh> Kept;
    if (UStaticMesh* const Mesh = Kept.Get())
    {
        return Mesh;
    }
    UStaticMesh* const Mesh = LoadObject<UStaticMesh>(nullptr, FBasicShapes::Sphere);
    Kept = Mesh;
    return Mesh;
}

// Loads on the spot, so the caller waits for it. Gives null for an unset reference, a failed load
// or an asset that isn't a static mesh.
UStaticMesh* LoadMeshFrom(const TSoftObjectPtr<UObject>& Soft)
{
    return Cast<UStaticMesh>(Soft.IsNull() ? nullptr : Soft.LoadSynchronous());
}
} // namespace BwEnemyPrivate

ABwEnemy::ABwEnemy()
{
    using namespace BwEnemyPrivate;
    SetReplicates(true);
    // Joiners move their copies themselves, from Progress.
    SetReplicateMovement(false);
    SetNetUpdateFrequency(NetUpdatesPerSecond);
    // Able to tick but off at first: BeginPlay turns it on where the actor has no authority. On
    // the host the sync does the moving, and a tick would have nothing to do.
    PrimaryActorTick.bCanEverTick = true;
    PrimaryActorTick.bStartWithTickEnabled = false;

    USceneComponent* const Root = CreateDefaultSubobject<USceneComponent>("Root");
    SetRootComponent(Root);
    MeshComponent = CreateDefaultSubobject<UStaticMeshComponent>("Mesh");
    MeshComponent->SetupAttachment(Root);
    MeshComponent->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    MeshComponent->SetStaticMesh(GetDefaultBodyMesh());
    MeshComponent->SetRelativeLocation(DefaultBodyOffset);
    MeshComponent->SetRelativeScale3D(DefaultBodyScale);
}

// ---- The host's side

void ABwEnemy::Setup(UBwEnemyDefinition* InDefinition, const FBwEnemyStats& InStats, const float StartDistance,
                     const int32 InSpawnNumber)
{
    check(HasAuthority() && InDefinition);
    // Sets no field itself; the subsystem is asked to make an enemy for this actor. Without a
    // subsystem nothing happens.
    if (UBwSimSubsystem* const Subsystem = UBwSimSubsystem::Get(this))
    {
        Subsystem->SpawnEnemy(this, InDefinition, InStats, StartDistance, InSpawnNumber, false, nullptr, 0);
    }
}

// The order matters: the sync needs Stats.ShieldMax for the shield, the looks need Definition and
// Stats for the visuals and the size, and the entrance reads the distance and place that the sync
// has set.
void ABwEnemy::InitFromSim(const int32 InSimId, const FBwSimEnemy& Record)
{
    SimId = InSimId;
    Definition = Record.Definition;
    Stats = Record.Stats;
    SyncFromSim(Record);
    ApplyLooks();
    PlayBossEntrance();
}

FBwEnemySyncContext FBwEnemySyncContext::Of(const UObject* WorldContextObject)
{
    // Looked up once per context, so that SyncAllFromSim can share one among all its enemies and
    // not search the world for each.
    FBwEnemySyncContext Context;
    const UWorld* const World = WorldContextObject ? GetWorldFromContextObject(WorldContextObject) : nullptr;
    if (World)
    {
        Context.Subsystem = UBwSimSubsystem::GetForWorld(World);
        // As BwGetSimState: a joiner's copy of the match is the host's to decide.
        Context.bHost = !World->IsNetMode(NM_Client);
        Context.SimTime = Context.Subsystem ? Context.Subsystem->Sim.SimTime : 0.0;
    }
    return Context;
}

void ABwEnemy::SyncFromSim(const FBwSimEnemy& Record)
{
    SyncFromSim(Record, FBwEnemySyncContext::Of(this));
}

// SyncFromSim, written out in SyncAllFromSim too, which asks it of every enemy every frame.
[[gnu::always_inline]] inline void ABwEnemy::CopyRecord(const FBwSimEnemy& Record, const FBwEnemySyncContext& Context)
{
    Health = Record.Health;
    // Most enemies have no shield at all.
    ShieldLeft = Stats.ShieldMax > 0.0f ? BwShieldLeftOf(Record.Shield, Stats.ShieldMax) : uint8{0};
    bRevived = Record.bSecondWindUsed;
    // Slowed by the record's own flag or by any timed slow still in its list.
    bSlowed = Record.bSlowed || !Record.TimedSlows.empty();
    bFrozen = Record.bChilled;
    bGooed = Record.bGooed;
    bBleeding = Record.BleedPerMetre > 0.0f;
    BurnStacks = Record.Burn.Stacks;
    PoisonStacks = Record.Poison.Stacks;
    SwallowReadiness = Record.SwallowReadiness;
    SwallowsLeft = Record.SwallowsLeft;
    Sundered = Record.TowerSunder;
    ArmorLost = Record.LostSegmentArmor;
    ShownDistance = Record.Distance;
    SpawnNumber = Record.SpawnNumber;
    SpawnTime = Record.SpawnTime;
    FlightEndTime = Record.FlightEndTime;
    KilledBy = Record.KillerTowerId;
    bCritKill = Record.bKilledByCrit;
    SpeedFactor = Record.GetSpeedFactor();

    UBwSimSubsystem* const Subsystem = Context.Subsystem;
    // Looked up by id at every sync, so it turns null once the guardian's actor can no longer be
    // found. A GuardianId of 0 means no guardian.
    GuardedBy =
        Subsystem && Record.GuardianId != 0 ? Cast<ABwEnemy>(Subsystem->FindActorBySimId(Record.GuardianId)) : nullptr;
    // -1 means nobody: the mark has run out, or there is no subsystem to ask.
    MarkedBy = Subsystem && Record.MarkEndTime > Context.SimTime ? Record.MarkPlayer : -1;

    // Against what was set, not the world transform: reading that would work out the move, which waits for
    // whoever reads it (a picture, a joiner's update).
    USceneComponent* const Root = GetRootComponent();
    // Comparing the root's relative place with the record's world place works because the two are
    // the same for a root attached to nothing.
    if (!bDied && Root && Root->GetRelativeRotation() != Record.Facing)
    {
        SetActorLocationAndRotation(Record.Location, Record.Facing);
    }
    else if (!bDied && Root && Root->GetRelativeLocation() != Record.Location)
    {
        // Most frames an enemy walks on without turning: its rotation needs no working out again. The root
        // itself, as SetActorLocation would move it.
        Root->SetWorldLocation(Record.Location);
    }
    // The flag is set before ApplyLooks, which reads it to choose the sizes.
    if (bDigesting != Record.bDigesting)
    {
        bDigesting = Record.bDigesting;
        ApplyLooks();
    }
    // Replication calls this notification on the receiving machines only, so the host calls it by
    // hand, and just on a change.
    if (bSwallowed != Record.bHeld)
    {
        bSwallowed = Record.bHeld;
        OnRep_Swallowed();
    }
    // Set after the move above, which tests the old value: the sync that first sees the death
    // still brings the enemy to its last place, and later ones leave it there.
    bDied = Record.bDead;

    // 0 is kept for an enemy without a route of its own, which walks a lane path. Hence the + 1:
    // the sim's first revision, 0, becomes 1.
    const uint16 Revision = Record.Route ? static_cast<uint16>(Record.RouteRevision + 1) : uint16{0};
    // The points are copied only when the revision changes, as this runs for every enemy every
    // frame. A route that has no points to give leaves the list empty.
    if (Revision != Route.Revision)
    {
        Route.Revision = Revision;
        Route.Points.clear();
        if (const TArray<FVector>* const Points = Record.Route ? Record.Route->GetPoints() : nullptr)
        {
            Route.Points.assign(Points->begin(), Points->end());
        }
    }
    TravelledBefore = Record.Travelled;

    // Has to come after the route update: Progress carries Route.Revision, and a joiner doesn't
    // move until the two agree. A dead enemy's progress stays as it was.
    if (Subsystem && Context.bHost && !Record.bDead)
    {
        BwEnemyPrivate::UpdateProgressOf(*this, Record, Context.SimTime);
    }
}

void ABwEnemy::SyncFromSim(const FBwSimEnemy& Record, const FBwEnemySyncContext& Context)
{
    CopyRecord(Record, Context);
}

void ABwEnemy::SyncAllFromSim(TBwSimActorTable<ABwEnemy>& Actors, const FBwSimState& Sim,
                              const FBwEnemySyncContext& Context)
{
    // A copy of its own, which the walk keeps at hand while it writes to the actors.
    const FBwEnemySyncContext Kept = Context;
    Actors.Walk(
        [&Sim, &Kept](const int32 EnemyId, ABwEnemy* const Enemy, FBwNoActorMarks&)
        {
            // An actor and its record can be missing independently, so both are checked before
            // anything is copied.
            const FBwSimEnemy* const Record = Sim.FindEnemy(EnemyId);
            if (!Enemy || !Record)
            {
                return false;
            }
            Enemy->CopyRecord(*Record, Kept);
            return true;
        });
}

void ABwEnemy::UpdateProgress(const FBwSimEnemy& Record, const double Now)
{
    BwEnemyPrivate::UpdateProgressOf(*this, Record, Now);
}

// Joiners learn of this through bDied: OnRep_Died hides their copy, and as an enemy that walked
// out alive still has Health above 0, no death effect plays. The actor stays for half a second
// more, which gives the change time to be sent before the actor goes.
void ABwEnemy::MarkReachedEnd()
{
    bDied = true;
    LeaveRegistry();
    SetActorHiddenInGame(true);
    SetLifeSpan(BwEnemyPrivate::ReachedEndLifeSpan);
}

// ---- Every machine

ABwEnemy* ABwEnemy::GetLiveGuard() const
{
    // GuardedBy can still point at a guard that has died, so being set isn't enough.
    ABwEnemy* const Guard = GuardedBy.Get();
    return Guard && Guard->IsAliveForShow() ? Guard : nullptr;
}

bool ABwEnemy::IsAfflicted() const
{
    // A player's mark and lost segment armour don't count as afflictions.
    return BurnStacks > 0 || PoisonStacks > 0 || bSlowed || bFrozen || Sundered > 0.0f || bGooed || bBleeding;
}

void ABwEnemy::BeginPlay()
{
    Super::BeginPlay();
    JoinRegistry();
    // Dressed by the active theme now and again whenever it changes.
    if (UBwThemeSubsystem* const Themes = UBwThemeSubsystem::Get(this))
    {
        Themes->OnThemeChanged.AddDynamic(this, &ABwEnemy::HandleThemeChanged);
    }
    ApplyLooks();
    SetActorTickEnabled(!HasAuthority());
}

void ABwEnemy::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    LeaveRegistry();
    if (UBwThemeSubsystem* const Themes = UBwThemeSubsystem::Get(this))
    {
        Themes->OnThemeChanged.RemoveDynamic(this, &ABwEnemy::HandleThemeChanged);
    }
    // SimId is 0 until InitFromSim, so an actor that was never tied to a record takes nothing out
    // of the sim. Actor entry and record go together, so that neither is left without the other.
    if (HasAuthority() && SimId != 0)
    {
        if (UBwSimSubsystem* const Subsystem = UBwSimSubsystem::Get(this))
        {
            Subsystem->EnemyActors.erase(SimId);
            Subsystem->Sim.RemoveEnemyById(SimId);
        }
    }
    Super::EndPlay(EndPlayReason);
}

void ABwEnemy::Tick(const float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    if (!HasAuthority())
    {
        // Without a match state the match counts as running and the enemy keeps moving.
        const IBwMatchStateView* const State = BwFindMatchState(this);
        MoveAlongWay(DeltaSeconds, State && State->IsMatchHeld());
    }
}

// Works out where the enemy is now from the last Progress, its age and a fading correction, then
// places it on its own route or on its lane's path. Nothing moves before the first progress has
// arrived, nor once the enemy is dead or swallowed.
void ABwEnemy::MoveAlongWay(const float DeltaSeconds, const bool bMatchHeld)
{
    if (Progress.Sequence == 0 || bDied || bSwallowed)
    {
        return;
    }
    const IBwSimRoute* Shape = nullptr;
    ABwEnemyPath* Path = nullptr;
    if (Progress.RouteRevision != 0)
    {
        // A progress on a route that has not arrived yet waits for it.
        if (Progress.RouteRevision != Route.Revision || !RouteShape)
        {
            return;
        }
        Shape = RouteShape.get();
    }
    else
    {
        // The path is kept between frames and looked up again when it is gone or the lane has
        // changed. A lane number past the end of the list takes the first path; LanePathLane still
        // stores the number asked for, so that the fallback isn't searched for again every frame.
        Path = LanePath.Get();
        if (!Path || LanePathLane != Progress.Lane)
        {
            const TArray<ABwEnemyPath*> Paths = BwGetEnemyPaths(this);
            if (Paths.empty())
            {
                return;
            }
            Path = Progress.Lane < Paths.size() ? Paths[Progress.Lane] : Paths[0];
            LanePath = Path;
            LanePathLane = Progress.Lane;
        }
    }

    // A held match stops the ageing but not the fading below, so an enemy may still slide the last
    // bit to its right place.
    if (!bMatchHeld)
    {
        ProgressAge += DeltaSeconds;
    }
    DistanceCorrection = BwFadeCorrection(DistanceCorrection, DeltaSeconds);
    const float Length = Shape ? Shape->GetLength() : Path->GetLength();
    // The same Length bounds either kind of way, as exactly one of Shape and Path is set by now.
    ShownDistance = BwShownDistanceOf(Progress, ProgressAge, DistanceCorrection, Length);
    const FVector Lift(0.0, 0.0, BwFlightArcHeight(Progress, ProgressAge));
    if (Shape)
    {
        SetActorLocationAndRotation(Shape->GetLocationAtDistance(ShownDistance) + Lift,
                                    Shape->GetRotationAtDistance(ShownDistance));
    }
    else
    {
        SetActorLocationAndRotation(Path->GetLocationAtDistance(ShownDistance) + Lift,
                                    Path->GetRotationAtDistance(ShownDistance));
    }
    // Set only after a real placement: before it, ShownDistance is no place the player has seen,
    // and OnRep_Progress has to know that.
    bPlacedOnce = true;
}

void ABwEnemy::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    // KilledBy, SpawnNumber, SpawnTime, FlightEndTime and SpeedFactor are not in this list, so
    // code that runs on joiners can't count on the host's values for them.
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    // Definition and Stats are set once at spawn and never change after.
    DOREPLIFETIME(ABwEnemy, Definition);
    DOREPLIFETIME(ABwEnemy, Stats);
    DOREPLIFETIME(ABwEnemy, Health);
    DOREPLIFETIME(ABwEnemy, ShieldLeft);
    DOREPLIFETIME(ABwEnemy, bRevived);
    DOREPLIFETIME(ABwEnemy, GuardedBy);
    DOREPLIFETIME(ABwEnemy, bSlowed);
    DOREPLIFETIME(ABwEnemy, bFrozen);
    DOREPLIFETIME(ABwEnemy, bGooed);
    DOREPLIFETIME(ABwEnemy, bBleeding);
    DOREPLIFETIME(ABwEnemy, BurnStacks);
    DOREPLIFETIME(ABwEnemy, PoisonStacks);
    DOREPLIFETIME(ABwEnemy, bDied);
    DOREPLIFETIME(ABwEnemy, bCritKill);
    DOREPLIFETIME(ABwEnemy, MarkedBy);
    DOREPLIFETIME(ABwEnemy, bSwallowed);
    DOREPLIFETIME(ABwEnemy, bDigesting);
    DOREPLIFETIME(ABwEnemy, SwallowReadiness);
    DOREPLIFETIME(ABwEnemy, SwallowsLeft);
    DOREPLIFETIME(ABwEnemy, Sundered);
    DOREPLIFETIME(ABwEnemy, ArmorLost);
    DOREPLIFETIME(ABwEnemy, Progress);
    DOREPLIFETIME(ABwEnemy, Route);
}

// ---- Replication notifications

void ABwEnemy::OnRep_Definition()
{
    // BeginPlay may have dressed the enemy before its definition arrived, so the looks are done
    // again. The entrance needs the definition as well.
    ApplyLooks();
    PlayBossEntrance();
}

void ABwEnemy::OnRep_Died()
{
    LeaveRegistry();
    SetActorHiddenInGame(true);
    // Health above 0 means that the enemy reached the end and wasn't killed.
    if (Health <= 0.0f)
    {
        UBwEffectsSubsystem::SpawnDeathEffect(this);
    }
}

void ABwEnemy::OnRep_Swallowed()
{
    if (bSwallowed)
    {
        LeaveRegistry();
        SetActorHiddenInGame(true);
    }
    else if (Health > 0.0f && !bDied)
    {
        // Reached only by a living enemy, so one that died while swallowed stays hidden and out of
        // the registry.
        JoinRegistry();
        SetActorHiddenInGame(false);
    }
}

void ABwEnemy::OnRep_Digesting()
{
    ApplyLooks();
}

void ABwEnemy::OnRep_Progress()
{
    using namespace BwEnemyPrivate;
    // Has to come first: it compares the distance still shown and the last route revision with the
    // new progress, and both the lines below and the next move overwrite what it reads.
    const float Correction = BwProgressCorrection(ShownDistance, Progress, bPlacedOnce, LastRouteRevision);
    if (IsProgressStatsOn() && bPlacedOnce)
    {
        ProgressStats().Note(Correction, FPlatformTime::Seconds());
    }
    LastRouteRevision = Progress.RouteRevision;
    TravelledBefore = Progress.Travelled;
    DistanceCorrection = Correction;
    // The new progress counts from its arrival, so its age starts again at 0.
    ProgressAge = 0.0f;
}

void ABwEnemy::OnRep_Route()
{
    TArray<FVector> Points(Route.Points.begin(), Route.Points.end());
    // Dropped even if no points came. MoveAlongWay then leaves an enemy on a route of its own
    // where it is until a usable shape arrives.
    RouteShape.reset();
    if (!Points.empty())
    {
        RouteShape = MakeShared<FBwPointsRoute>(std::move(Points));
    }
}

// ---- Looks

void ABwEnemy::HandleThemeChanged(UBwThemeDataAsset* /*NewTheme*/)
{
    ApplyLooks();
}

void ABwEnemy::ApplyLooks()
{
    // The active theme's visuals of the kind, by its definition's VisualId; without a theme or an entry the looks
    // are the default ones.
    const UBwThemeDataAsset* const Theme = BwGetActiveTheme(this);
    const FBwEnemyVisuals* Visuals = nullptr;
    if (Theme && Definition)
    {
        const auto Found = Theme->EnemyVisuals.find(Definition->VisualId);
        Visuals = Found != Theme->EnemyVisuals.end() ? &Found->second : nullptr;
    }
    ApplyLooksWith(Visuals);
}

// Sets everything from the defaults or the visuals and not from the last looks, so it can run any
// number of times. Offset and scale both take the body's scale: at a display scale of 1.5 a
// digesting enemy has 1.5 * 1.3 = 1.95, so the default body sits at 50 * 1.95 = 97.5 and is scaled
// by 0.6 * 1.95 = 1.17.
void ABwEnemy::ApplyLooksWith(const FBwEnemyVisuals* Visuals)
{
    using namespace BwEnemyPrivate;
    const float Scale = GetDisplayScale();
    const float BodyScale = bDigesting ? Scale * DigestingBodyFactor : Scale;
    Motion = EBwEnemyMotion::Walk;
    MotionAmount = 1.0f;
    FVector Offset = DefaultBodyOffset;
    FVector MeshScale = DefaultBodyScale;
    FRotator Rotation = FRotator::ZeroRotator;
    if (Visuals)
    {
        Motion = Visuals->Motion;
        MotionAmount = Visuals->MotionAmount;
        if (UStaticMesh* const Mesh = LoadMeshFrom(Visuals->Mesh))
        {
            MeshComponent->SetStaticMesh(Mesh);
        }
        Offset = Visuals->MeshOffset;
        MeshScale = Visuals->Scale;
        Rotation = Visuals->MeshRotation;
        // Emptied first, so that without a material in the visuals the mesh shows its own and not
        // one left from the last theme. The loop below runs after the mesh is set because the mesh
        // decides how many slots there are.
        MeshComponent->EmptyOverrideMaterials();
        UObject* const Loaded = Visuals->Material.IsNull() ? nullptr : Visuals->Material.LoadSynchronous();
        if (UMaterialInterface* const Material = Cast<UMaterialInterface>(Loaded))
        {
            for (int32 Slot = 0; Slot < MeshComponent->GetNumMaterials(); ++Slot)
            {
                MeshComponent->SetMaterial(Slot, Material);
            }
        }
    }
    else
    {
        // The default body, also after a theme whose visuals it wore.
        MeshComponent->SetStaticMesh(GetDefaultBodyMesh());
        MeshComponent->EmptyOverrideMaterials();
    }
    MeshComponent->SetRelativeLocation(Offset * BodyScale);
    MeshComponent->SetRelativeScale3D(MeshScale * BodyScale);
    MeshComponent->SetRelativeRotation(Rotation);
    BodyOffset = MeshComponent->GetRelativeTransform().GetLocation();
    BodyRotation = Rotation.Quaternion();

    const bool bHasBody = MeshComponent->GetStaticMesh() != nullptr;
    if (bHasBody)
    {
        const FBox Box = MeshComponent->GetLocalMeshBox();
        if (Box.IsValid)
        {
            // Measured in the actor's space after the offset, scale and rotation are set, so a
            // turned mesh gives the height it has as it stands.
            const FBox InActor = Box.TransformBy(MeshComponent->GetRelativeTransform());
            BodyCentreHeight = static_cast<float>(InActor.GetCenter().Z);
            TopHeight = static_cast<float>(InActor.GetCenter().Z + InActor.GetExtent().Z);
        }
    }
    CrownHeight = 0.0f;
    // Comes last, as the crown is placed on TopHeight and then adds its own height to it.
    ApplyCrown(bHasBody);
}

void ABwEnemy::ApplyCrown(const bool bHasBody)
{
    using namespace BwEnemyPrivate;
    const bool bBoss = Stats.bBoss;
    // An enemy that is both counts as a boss and gets the boss's crown.
    const bool bMiniboss = !bBoss && Definition && Definition->bMiniboss;
    const UBwThemeDataAsset* const Theme = BwGetActiveTheme(this);
    if ((!bBoss && !bMiniboss) || !bHasBody || (Theme && !Theme->bBossCrowns))
    {
        if (CrownComponent)
        {
            CrownComponent->SetVisibility(false, true);
        }
        return;
    }
    // The theme's crown when it has one that loads, else the basic cone.
    UStaticMesh* CrownMesh = Theme ? LoadMeshFrom(Theme->CrownMesh) : nullptr;
    if (!CrownMesh)
    {
        CrownMesh = LoadObject<UStaticMesh>(nullptr, FBasicShapes::Cone);
    }
    if (!CrownMesh)
    {
        return;
    }
    UStaticMeshComponent* const Crown = CrownComponent ? CrownComponent.Get() : MakeCrownComponent();
    // The tint is there only if MakeCrownComponent could load the basic material; without it the
    // crown keeps the material it has.
    if (UMaterialInstanceDynamic* const Tint = Cast<UMaterialInstanceDynamic>(Crown->GetMaterial(0)))
    {
        const FLinearColor Colour = Theme ? (bBoss ? Theme->BossCrownColor : Theme->MinibossCrownColor)
                                          : (bBoss ? BossCrownColor : MinibossCrownColor);
        Tint->SetVectorParameterValue(FBasicShapes::ColorParameter, Colour);
    }
    Crown->SetStaticMesh(CrownMesh);
    // Multiplied by the display scale alone, since the digesting sizes already hold the body's
    // factor of 1.3.
    const FCrownSize Size =
        bBoss ? (bDigesting ? BossCrownDigesting : BossCrown) : (bDigesting ? MinibossCrownDigesting : MinibossCrown);
    const float Scale = GetDisplayScale();
    Crown->SetRelativeScale3D(FVector(Size.Width * Scale, Size.Width * Scale, Size.Height * Scale));
    // The mesh's origin may lie anywhere in its box, so the crown is raised by the distance from
    // the box's bottom to the origin. With a box from -50 to 50, a height factor of 0.3, a display
    // scale of 1 and a body top of 80, it goes to 80 + 50 * 0.3 = 95, its bottom is at 80, and
    // TopHeight becomes 110.
    const FBox MeshBox = CrownMesh->GetBoundingBox();
    const double CentreZ = MeshBox.IsValid ? MeshBox.GetCenter().Z : 0.0;
    const double HalfZ = MeshBox.IsValid ? MeshBox.GetExtent().Z : 0.0;
    // The crown's bottom sits on the top of the body.
    Crown->SetRelativeLocation(FVector(0.0, 0.0, TopHeight + (HalfZ - CentreZ) * Size.Height * Scale));
    CrownHeight = static_cast<float>(2.0 * HalfZ * Size.Height * Scale);
    TopHeight += CrownHeight;
    CrownOffset = Crown->GetRelativeTransform().GetLocation();
}

// Made only when an enemy first needs a crown; ApplyCrown reuses it afterwards. The material is an
// instance of this enemy's own, so tinting it doesn't colour the other crowns.
UStaticMeshComponent* ABwEnemy::MakeCrownComponent()
{
    UStaticMeshComponent* const Crown = NewObject<UStaticMeshComponent>(this, "Crown", RF_Transient);
    Crown->AttachToComponent(GetRootComponent(), FAttachmentTransformRules::KeepRelativeTransform);
    Crown->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    Crown->RegisterComponent();
    if (UMaterialInterface* const Base = LoadObject<UMaterialInterface>(nullptr, FBasicShapes::BasicShapeMaterial))
    {
        Crown->SetMaterial(0, UMaterialInstanceDynamic::Create(Base, this));
    }
    CrownComponent = Crown;
    return Crown;
}

// Called whenever the enemy may have become ready for it; a call without a definition leaves
// bEntranceShown unset, so a later one can still play it.
void ABwEnemy::PlayBossEntrance()
{
    using namespace BwEnemyPrivate;
    if (bEntranceShown || !Stats.bBoss || !Definition || IsNetMode(NM_DedicatedServer))
    {
        return;
    }
    // Set before the distance is checked: a boss first seen too far along never plays its
    // entrance, however often this is called.
    bEntranceShown = true;
    // A joiner may not have moved its copy yet, so it takes the distance from Progress. The
    // distance already travelled is added: 150 on the present way after 300 before makes 450, past
    // the limit of 400.
    const float Along = (HasAuthority() ? ShownDistance : Progress.Distance) + TravelledBefore;
    if (Along > EntranceMaxDistance)
    {
        return;
    }
    const FVector Location = GetActorLocation();
    UE_LOG(LogBwCore, Verbose, "%s arrives (a boss) at (%.0f, %.0f).", *Definition->DisplayName.ToString(), Location.X,
           Location.Y);
    PlayBossEntranceCosmetics();
}

float ABwEnemy::GetDisplayScale() const
{
    // The match's rules, as the game state carries them to every machine; the class defaults without a match.
    const IBwMatchStateView* const State = BwFindMatchState(this);
    const UBwGameRules* const MatchRules = State ? State->GetMatchRules() : nullptr;
    const UBwGameRules* const Rules = MatchRules ? MatchRules : GetDefault<UBwGameRules>();
    // Body and crown both take this, so they grow together: a Size of 2 with an EnemyDisplayScale
    // of 0.75 gives 1.5.
    return Stats.Size * Rules->EnemyDisplayScale;
}

// ---- The enemy registry

void ABwEnemy::JoinRegistry()
{
    UBwEnemyRegistry* const Registry = UWorld::GetSubsystem<UBwEnemyRegistry>(GetWorld());
    // BeginPlay and being let out both join, so the enemy is added only if it isn't listed yet.
    if (Registry && std::find(Registry->Enemies.begin(), Registry->Enemies.end(), this) == Registry->Enemies.end())
    {
        Registry->Enemies.push_back(this);
    }
}

void ABwEnemy::LeaveRegistry()
{
    UBwEnemyRegistry* const Registry = UWorld::GetSubsystem<UBwEnemyRegistry>(GetWorld());
    if (!Registry)
    {
        return;
    }
    // Order is not kept: the last entry fills each freed place.
    TArray<TObjectPtr<AActor>>& Enemies = Registry->Enemies;
    for (size_t Index = 0; Index < Enemies.size();)
    {
        // The index stays where it is after a removal, because the entry moved in hasn't been
        // looked at. With A, this, B, this the second place is filled by the last entry, again
        // this one, and then by B, which leaves A, B. An enemy that isn't listed changes nothing.
        if (Enemies[Index].Get() == this)
        {
            Enemies[Index] = Enemies.back();
            Enemies.pop_back();
            continue;
        }
        ++Index;
    }
}
