/*
 * Lets a caller damage, burn, poison, slow, step or move one enemy by hand, by acting on the
 * simulation's record of it. Each command looks up the host's simulation, leaves it out when there
 * is none, and passes this enemy's SimId to name the record. Apart from PlaceAt, the commands then
 * have the simulation subsystem sync the actors, which must come after the change so that the sync
 * can pick it up.
 */
#include "Sim/State/BwSimState.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwSimSubsystem.h"
#include "WorldActors/BwTowerBase.h"

namespace BwEnemyDebugPrivate
{
// The simulation the commands act on: only the host's, and only while there is one.
FBwSimState* HostSim(const ABwEnemy& Enemy)
{
    return Enemy.HasAuthority() ? BwGetSimState(&Enemy) : nullptr;
}

// Zero stands for no source tower, so the commands accept a null Source.
int32 SourceId(const ABwTowerBase* Source)
{
    return Source ? Source->SimId : 0;
}

void SyncActors(const ABwEnemy& Enemy)
{
    if (UBwSimSubsystem* const Simulation = UBwSimSubsystem::Get(&Enemy))
    {
        Simulation->SyncActors();
    }
}
} // namespace BwEnemyDebugPrivate

// A result of 0 can also mean that this machine has no host simulation. Only the lowest bit of
// Flags is read: 3 counts as a critical hit, 2 doesn't.
float ABwEnemy::DebugApplyDamage(const float Amount, const EBwDamageKind Kind, const ABwTowerBase* Source,
                                 const uint8 Flags)
{
    using namespace BwEnemyDebugPrivate;
    FBwSimState* const Sim = HostSim(*this);
    if (!Sim)
    {
        return 0.0f;
    }
    // Bit 0 of the flags is a critical hit.
    const float Dealt = Sim->ApplyDamage(SimId, Amount, Kind, SourceId(Source), (Flags & 1u) != 0);
    SyncActors(*this);
    return Dealt;
}

void ABwEnemy::DebugApplyBurn(const float DamagePerSecond, const float Seconds, const int32 MaxStacks,
                              const float IncreasePerStack, const ABwTowerBase* Source, const int32 StacksPerHit)
{
    using namespace BwEnemyDebugPrivate;
    if (FBwSimState* const Sim = HostSim(*this))
    {
        // A burn as a tower's: it may combust, and its amounts are scaled.
        Sim->ApplyBurn(SimId, DamagePerSecond, Seconds, MaxStacks, IncreasePerStack, SourceId(Source), StacksPerHit,
                       true, false);
        SyncActors(*this);
    }
}

// The stacks per hit aren't the caller's choice here, unlike for a burn: the last argument is
// fixed at 1.
void ABwEnemy::DebugApplyPoison(const float DamagePerSecond, const float Seconds, const int32 MaxStacks,
                                const float IncreasePerStack, const ABwTowerBase* Source)
{
    using namespace BwEnemyDebugPrivate;
    if (FBwSimState* const Sim = HostSim(*this))
    {
        Sim->ApplyPoison(SimId, DamagePerSecond, Seconds, MaxStacks, IncreasePerStack, SourceId(Source), 1);
        SyncActors(*this);
    }
}

void ABwEnemy::DebugApplySlow(const float SpeedMultiplier, const float Seconds)
{
    using namespace BwEnemyDebugPrivate;
    if (FBwSimState* const Sim = HostSim(*this))
    {
        Sim->ApplySlow(SimId, SpeedMultiplier, Seconds, false);
        SyncActors(*this);
    }
}

void ABwEnemy::DebugApplyPairSlow(const int32 FirstTowerId, const int32 SecondTowerId, const float Strength,
                                  const double EndTime)
{
    using namespace BwEnemyDebugPrivate;
    if (FBwSimState* const Sim = HostSim(*this))
    {
        Sim->ApplyTowerSunder(SimId, FirstTowerId, SecondTowerId, Strength, EndTime, false);
        SyncActors(*this);
    }
}

void ABwEnemy::DebugApplyNovaChill(const float Strength)
{
    using namespace BwEnemyDebugPrivate;
    if (FBwSimState* const Sim = HostSim(*this))
    {
        Sim->ApplyNovaChill(SimId, Strength);
        SyncActors(*this);
    }
}

// The step length and the clock time are passed on separately and nothing here remembers either,
// so a caller taking several steps has to advance SimTime itself.
void ABwEnemy::DebugStep(const float Seconds, const double SimTime)
{
    using namespace BwEnemyDebugPrivate;
    if (FBwSimState* const Sim = HostSim(*this))
    {
        Sim->StepSingleEnemy(SimId, Seconds, SimTime);
        SyncActors(*this);
    }
}

// Moves the actor directly and then writes the same point into the simulation's record, so the two
// agree without a sync. Without a host simulation only the actor moves.
void ABwEnemy::PlaceAt(const FVector& Point)
{
    using namespace BwEnemyDebugPrivate;
    SetActorLocation(Point);
    if (FBwSimState* const Sim = HostSim(*this))
    {
        Sim->SetEnemyLocation(SimId, Point);
    }
}
