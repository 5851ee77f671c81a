#include "Rules/BwBoundedSerialize.h"
#include "Serialization/Archive.h"
#include "Serialization/ArchiveCoreTypes.h"
#include "Serialization/StructSerialization.h"
#include "Sim/State/BwSimState.h"

void FBwMouthSlot::Serialize(FArchive& Ar)
{
    Ar << EnemyId << ChewLeft << bCrit << BiteTimer;
}

void FBwSimSummon::Serialize(FArchive& Ar)
{
    Ar << Id << TowerId << Location << Health << MaxHealth << TargetId << Goal << GoalDistance << LaneDistance << Lane
       << bArrived << bHeadingToLane << Contacts << Pause;
    Hold.Serialize(Ar);
}

void FBwBurningPatch::Serialize(FArchive& Ar)
{
    Ar << TowerId << Location << Radius << EndTime << NextTickTime;
}

void FBwConfettiPatch::Serialize(FArchive& Ar)
{
    Ar << Location << EndTime;
}

void FBwSimTower::Serialize(FArchive& Ar)
{
    Ar << Location;
    SerializeBin(Ar, Spec);
    Ar << Tier << Branch << MasteryRank;
    SerializeBin(Ar, Training);
    Ar << TotalSpent << TargetingMode << RampBonus << WavesStood << IncomePaid << bActed;
    BwBoundedSerializeFloatArray(Ar, DamageByKind);
    Ar << Slows << Freezes << Kills << PlacedTime;
    Ar << AttackCooldown << ScanBackoffUntil << SummonCooldown;
    Ar << EatsDone << EatsTowardLife << EatHitCount << ChainHaste << AttackCount << SummonHitCount << NovaCountdown
       << ChainJumpCount << AuraPulseUntil << LastAttackTime << FocusTargetId << FocusStacks;
    if (!Ar.IsLoading())
    {
        return;
    }
    // The mode indexes tables: one the game doesn't have is refused, and the tower targets the first enemy.
    if (static_cast<uint8>(TargetingMode) > static_cast<uint8>(EBwTargetingMode::GuardedLast))
    {
        BwNoteSerialRefusal(FString::Printf("a targeting mode of %d", static_cast<int32>(TargetingMode)));
        TargetingMode = EBwTargetingMode::First;
    }
    ++SpecRevision;
    CachedTier = -1;
    AuraSourceCache.Empty();
    ReachSourceCache.Empty();
}

void BwSerializeSimSnapshot(FArchive& Ar, FBwSimState& State)
{
    Ar << State.SimTime << State.NextTowerId << State.NextEnemyId << State.NextSummonId << State.ArmsRaceCount
       << State.SurgeUntil << State.SurgeMultiplier << State.MedicsHealPerSecond << State.MedicsNextLook
       << State.NextConfettiTick;
    BwBoundedSerialize(Ar, State.Summons);
    BwBoundedSerialize(Ar, State.BurningGround);
    BwBoundedSerialize(Ar, State.ConfettiPatches);
    // The lives eating has earned price the next one for the rest of the match.
    Ar << State.LivesEarnedByEating;
    if (!Ar.IsLoading())
    {
        return;
    }
    if (State.LivesEarnedByEating < 0)
    {
        BwNoteSerialRefusal(FString::Printf("%d lives earned by eating", State.LivesEarnedByEating));
        State.LivesEarnedByEating = 0;
    }
    ++State.TowerVersion;
}
