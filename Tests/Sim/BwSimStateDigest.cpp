/*
 * Turns the state of a simulation into one running hash, so that two runs can be compared by a
 * single value. AddState walks the state and hands towers, enemies and summons to their own
 * methods, which feed field after field to the shared hasher. The order of the calls is part of
 * the result: moving a line, or adding the same parts in another order, gives another digest for
 * the same state. Lists go in behind their count and optional parts behind a flag, so neighbouring
 * fields cannot run into each other.
 */
#include "BwSimStateDigest.h"

#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "Rules/BwEnemyDefinition.h"
#include "Sim/Movement/BwSimRoute.h"
#include "Sim/State/BwSimState.h"

#include <algorithm>

// Being no template, this overload wins over the generic Add, whose static_assert would refuse a
// class. Going by component also keeps the layout of the struct in memory out of the digest.
void FBwSimStateDigest::Add(const FVector& Value)
{
    Add(Value.X);
    Add(Value.Y);
    Add(Value.Z);
}

void FBwSimStateDigest::Add(const FRotator& Value)
{
    Add(Value.Pitch);
    Add(Value.Yaw);
    Add(Value.Roll);
}

void FBwSimStateDigest::Add(const FString& Value)
{
    // The length goes first to mark where a string ends: without it the lines "ab", "c" and "a",
    // "bc" would feed the same characters to the hasher.
    Add(static_cast<uint64>(Value.Len()));
    Hasher.Update(*Value, Value.Len());
}

void FBwSimStateDigest::Add(const FBwDamageOverTime& Status)
{
    Add(Status.Stacks);
    Add(Status.DamagePerSecond);
    Add(Status.AmpPerStack);
    Add(Status.EndTime);
    Add(Status.Ticks);
    Add(Status.TowerId);
}

void FBwSimStateDigest::AddLines(const TArray<FString>& Lines)
{
    AddArray(Lines);
}

void FBwSimStateDigest::AddBytes(const TArray<uint8>& Bytes)
{
    Add(static_cast<uint64>(Bytes.size()));
    Hasher.Update(Bytes.data(), static_cast<int64>(Bytes.size()));
}

void FBwSimStateDigest::AddState(const FBwSimState& State)
{
    Add(State.SimTime);
    Add(State.bRunningCascades);
    Add(State.bDetonating);
    // Whether an override is set counts, but not which kind it holds. The cascades below likewise
    // count by their number alone.
    Add(State.CreditKindOverride.has_value());
    Add(static_cast<uint64>(State.Cascades.size()));
    Add(State.PackLeaderId);
    Add(State.PackSpeed);
    Add(State.LatestMarkEnd);
    Add(State.SurgeUntil);
    Add(State.SurgeMultiplier);

    // Taken in the order of the list, so a reordering of the same towers changes the digest. The
    // records further down are sorted instead.
    AddArray(State.TowerIds);
    Add(State.NextTowerId);
    TArray<int32> TowerIds;
    for (const auto& Entry : State.Towers)
    {
        TowerIds.push_back(Entry.first);
    }
    // Sorted so that the order in which the map yields its entries cannot reach the digest.
    std::sort(TowerIds.begin(), TowerIds.end());
    for (const int32 TowerId : TowerIds)
    {
        AddTower(*State.Towers.at(TowerId), State.SimTime);
    }

    // Every record until the purge, the dead ones too.
    TArray<int32> EnemyIds;
    for (const FBwSimEnemyMap::FEntry& Entry : State.Enemies)
    {
        EnemyIds.push_back(Entry.Id);
    }
    std::sort(EnemyIds.begin(), EnemyIds.end());
    Add(static_cast<uint64>(EnemyIds.size()));
    for (const int32 EnemyId : EnemyIds)
    {
        // The result is used without a null check because the id was read from this same map just
        // above.
        AddEnemy(*State.Enemies.Find(EnemyId));
    }
    AddArray(State.WalkingIds);
    AddArray(State.HeldIds);
    Add(State.NextEnemyId);

    // Summons and the patches on the ground are not sorted: they go in as their arrays hold them,
    // so their order counts too.
    Add(static_cast<uint64>(State.Summons.size()));
    for (const FBwSimSummon& Summon : State.Summons)
    {
        AddSummon(Summon);
    }
    Add(State.NextSummonId);
    Add(static_cast<uint64>(State.BurningGround.size()));
    for (const FBwBurningPatch& Patch : State.BurningGround)
    {
        Add(Patch.TowerId);
        Add(Patch.Location);
        Add(Patch.Radius);
        Add(Patch.EndTime);
        Add(Patch.NextTickTime);
    }
    Add(static_cast<uint64>(State.ConfettiPatches.size()));
    for (const FBwConfettiPatch& Patch : State.ConfettiPatches)
    {
        Add(Patch.Location);
        Add(Patch.EndTime);
    }
    Add(State.NextConfettiTick);

    Add(State.StampedeBonus);
    Add(State.ArmsRaceCount);
    Add(State.ArmsRaceBonus);
    Add(State.MedicsHealPerSecond);
    Add(State.MedicsNextLook);
    Add(State.LivesEarnedByEating);
    // Removed towers count by their number, removed enemies by their ids and the order of those.
    Add(static_cast<uint64>(State.RemovedTowers.size()));
    AddArray(State.RemovedEnemyIds);
}

void FBwSimStateDigest::AddTower(const FBwSimTower& Tower, const double SimTime)
{
    Add(Tower.Id);
    Add(Tower.Location);
    Add(Tower.Tier);
    Add(Tower.Branch);
    Add(Tower.MasteryRank);
    Add(Tower.TotalSpent);
    Add(Tower.TargetingMode);
    Add(Tower.RampBonus);
    Add(Tower.WavesStood);
    Add(Tower.IncomePaid);
    Add(Tower.bActed);
    AddArray(Tower.DamageByKind);
    Add(Tower.Slows);
    Add(Tower.Freezes);
    Add(Tower.Kills);
    Add(Tower.PlacedTime);
    Add(Tower.Fatigue);
    Add(Tower.AttackCooldown);
    Add(Tower.FireFloorStretch);
    Add(Tower.ScanBackoffUntil);
    Add(Tower.SummonCooldown);
    Add(static_cast<uint64>(Tower.Mouth.size()));
    for (const FBwMouthSlot& Slot : Tower.Mouth)
    {
        Add(Slot.EnemyId);
        Add(Slot.ChewLeft);
        Add(Slot.bCrit);
        Add(Slot.BiteTimer);
    }
    Add(Tower.EatsDone);
    Add(Tower.EatsTowardLife);
    Add(Tower.EatHitCount);
    Add(Tower.ChainHaste);
    Add(Tower.AttackCount);
    Add(Tower.SummonHitCount);
    Add(Tower.NovaCountdown);
    Add(Tower.ChainJumpCount);
    Add(Tower.AuraPulseUntil);
    Add(Tower.LastAttackTime);
    Add(Tower.FocusTargetId);
    Add(Tower.FocusStacks);
    // The end itself still belongs to the orbit: with OrbitUntil at 13.0 the path counts at time
    // 13.0, and from the next later time on just the false flag goes in. What a finished orbit
    // leaves behind in these fields therefore makes no difference. The flag is added in both
    // cases, so a tower with the block cannot be mistaken for one without it.
    const bool bOrbiting = SimTime <= Tower.OrbitUntil;
    Add(bOrbiting);
    if (bOrbiting)
    {
        Add(Tower.OrbitPath.Origin);
        Add(Tower.OrbitPath.Direction);
        Add(Tower.OrbitPath.Side);
        Add(Tower.OrbitPath.Length);
        Add(Tower.OrbitPath.Width);
        Add(Tower.OrbitUntil);
        Add(Tower.NextOrbitHit);
        Add(Tower.OrbitDamage);
    }
}

void FBwSimStateDigest::AddEnemy(const FBwSimEnemy& Enemy)
{
    Add(Enemy.Id);
    Add(Enemy.SpawnNumber);
    // An enemy without a definition adds an empty string, which goes in as length 0, so the field
    // keeps its place.
    Add(Enemy.Definition ? Enemy.Definition->GetPathName() : FString());
    Add(Enemy.Health);
    Add(Enemy.Distance);
    Add(Enemy.Speed);
    Add(Enemy.Location);
    Add(Enemy.Facing);
    // No route goes in as -1, which keeps it apart from a route of length 0.
    Add(Enemy.Route ? Enemy.Route->GetLength() : -1.0f);
    Add(Enemy.Lane);
    Add(Enemy.Travelled);
    Add(Enemy.RouteRevision);
    Add(Enemy.bSlowed);
    Add(Enemy.SlowMultiplier);
    Add(Enemy.SlowEndTime);
    Add(Enemy.bChilled);
    Add(Enemy.ChillMultiplier);
    Add(Enemy.ChillStartTime);
    Add(Enemy.ChillEndTime);
    Add(Enemy.ChillTowerId);
    // Burn and poison go through the overload for damage over time, six fields each, whether or
    // not a stack is present.
    Add(Enemy.Burn);
    Add(Enemy.Poison);
    Add(Enemy.PoisonStartTime);
    Add(Enemy.ColdStacks);
    Add(Enemy.ColdEndTime);
    Add(Enemy.FuseTime);
    Add(Enemy.FuseTowerId);
    Add(Enemy.NextContagionTime);
    AddArray(Enemy.SegmentIds);
    Add(Enemy.SegmentSpacing);
    Add(Enemy.ArmorPerLostSegment);
    Add(Enemy.LostSegmentArmor);
    Add(Enemy.HeadId);
    Add(Enemy.bSegmented);
    Add(Enemy.TowerSunder);
    // The three lists below differ in length from enemy to enemy. Each count tells where its list
    // ends, so the bytes of a last entry cannot pass for the start of what follows.
    Add(static_cast<uint64>(Enemy.TowerSunders.size()));
    for (const FBwTowerSunder& Sunder : Enemy.TowerSunders)
    {
        Add(Sunder.TowerA);
        Add(Sunder.TowerB);
        Add(Sunder.Amount);
        Add(Sunder.EndTime);
    }
    Add(static_cast<uint64>(Enemy.TimedSlows.size()));
    for (const FBwTimedSlow& Slow : Enemy.TimedSlows)
    {
        Add(Slow.Amount);
        Add(Slow.EndTime);
    }
    Add(static_cast<uint64>(Enemy.Strains.size()));
    for (const FBwStrain& Strain : Enemy.Strains)
    {
        Add(Strain.Remaining);
        Add(Strain.PerSecond);
        Add(Strain.TowerId);
    }
    Add(Enemy.bDead);
    Add(Enemy.bHeld);
    Add(Enemy.HolderTowerId);
    Add(Enemy.EatImmuneUntil);
    Add(Enemy.bDigesting);
    Add(Enemy.SwallowedId);
    Add(Enemy.SwallowReadiness);
    Add(Enemy.SwallowsLeft);
    Add(Enemy.GuardianId);
    AddArray(Enemy.WardIds);
    Add(Enemy.SpawnTime);
    Add(Enemy.NextSummonTime);
    Add(Enemy.NextSwallowTime);
    Add(Enemy.DigestEndTime);
    Add(Enemy.NextThrowTime);
    Add(Enemy.NextCureTime);
    Add(Enemy.FlightStartTime);
    Add(Enemy.FlightEndTime);
    Add(Enemy.FlightSpeed);
    Add(Enemy.StunEndTime);
    Add(Enemy.ShotHitUntil);
    Add(Enemy.KillerTowerId);
    Add(Enemy.bKilledByCrit);
    Add(Enemy.bExtraBountyPaid);
    Add(Enemy.Shield);
    Add(Enemy.ShieldRefillTime);
    Add(Enemy.bSecondWindUsed);
    Add(Enemy.ConfettiEndTime);
    Add(Enemy.bInPack);
    Add(Enemy.NextSummonIndex);
    Add(Enemy.MarkEndTime);
    Add(Enemy.MarkBonus);
    Add(Enemy.MarkPlayer);
    Add(Enemy.RendEndTime);
    Add(Enemy.RendBonus);
    Add(Enemy.bGooed);
    Add(Enemy.GooEndTime);
    Add(Enemy.BleedPerMetre);
    Add(Enemy.BleedEndTime);
    Add(Enemy.BleedTowerId);
}

void FBwSimStateDigest::AddSummon(const FBwSimSummon& Summon)
{
    Add(Summon.Id);
    Add(Summon.TowerId);
    Add(Summon.Location);
    Add(Summon.Health);
    Add(Summon.MaxHealth);
    Add(Summon.TargetId);
    Add(Summon.Goal);
    Add(Summon.GoalDistance);
    Add(Summon.LaneDistance);
    Add(Summon.Lane);
    Add(Summon.bArrived);
    Add(Summon.bHeadingToLane);
    Add(Summon.Contacts);
    Add(Summon.Pause);
    // The same four fields, in the same order, as a mouth slot in AddTower.
    Add(Summon.Hold.EnemyId);
    Add(Summon.Hold.ChewLeft);
    Add(Summon.Hold.bCrit);
    Add(Summon.Hold.BiteTimer);
}
