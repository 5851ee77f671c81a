/*
 * Puts statuses on enemies and works out what follows from them. An Apply call finds the enemy by
 * id, turns away one that cannot take the status, scales the numbers by poison amplifier,
 * resistance or goo where they count, merges them with what is running and sets the status's bit
 * in StatusFlags. Triggers and burst damage follow once the record is written, as they can reach
 * back into the state. The other functions turn the recorded statuses into effects: bleeding on a
 * walk, thermal shock, spreading contagion and the growth of festering poison.
 */
#include "Sim/Statuses/BwSimStatuses.h"

#include "BwLog.h"
#include "Hash/TypeHash.h"
#include "Math/MathUtility.h"
#include "Math/RandomStream.h"
#include "Rules/BwFusionRules.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerKinds.h"
#include "Sim/Fusions/BwSimFusions.h"
#include "Sim/Hits/BwCombatRules.h"
#include "Sim/Hits/BwSimHits.h"
#include "Sim/State/BwCombatScratch.h"
#include "Sim/State/BwSimEvents.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Statuses/BwBurnDose.h"
#include "Sim/Towers/BwTowerContext.h"
#include "TowerNumbers/BwDpsTarget.h"
#include "TowerNumbers/BwFusionTable.h"

#include <algorithm>
#include <cmath>
#include <span>

// The statuses towers put on enemies: burn, poison, slows, chill, goo, bleed and tower sunder.

namespace BwSimStatusesPrivate
{
constexpr int32 MaxContagionJumps = 64;
constexpr double ContagionSeconds = 1.0;
// Slow multipliers no further apart than this count as equal, so a rounding difference does not
// decide whether a slow is renewed.
constexpr float SameStrength = 0.0001f;
// An Unreal unit is a centimetre, so this turns the units walked into metres; a boss bleeds at a
// quarter of it.
constexpr float BleedPerUnit = 0.01f;
constexpr float BossBleedPerUnit = 0.0025f;

// How much longer a gooed enemy keeps a new burn or poison.
float GooSeal(const FBwSimEnemy& Enemy, const UBwGameRules* const Rules)
{
    // Asked when a dose lands: goo that arrives later does not lengthen a poison already running.
    return Enemy.bGooed ? BwGooSealFactor(Rules) : 1.0f;
}

// The spread itself, once the second since the last has run: apart from the checks before it, so that the many
// steps between two spreads return through a short call.
void SpreadContagionNow(FBwSimState& State, FBwSimEnemy& Enemy, const FBwSimTower& Tower, const FBwTowerStats& Stats,
                        double Now);
} // namespace BwSimStatusesPrivate

// Rebuilds the whole word, so it also drops the bits of statuses that are gone, where the Apply
// calls only add theirs. Code that writes status fields directly has to call it afterwards.
void FBwSimEnemy::NoteStatuses()
{
    namespace Bit = BwStatusBit;
    // Each test is the one the status step makes of the field, so a word of 0 means the step has nothing to do.
    uint32 Flags = 0;
    Flags |= bSlowed ? Bit::Slow : 0u;
    Flags |= bGooed ? Bit::Goo : 0u;
    Flags |= BleedPerMetre > 0.0f ? Bit::Bleed : 0u;
    Flags |= !TimedSlows.empty() ? Bit::TimedSlow : 0u;
    Flags |= bChilled ? Bit::Chill : 0u;
    Flags |= !TowerSunders.empty() ? Bit::TowerSunder : 0u;
    Flags |= FuseTime > 0.0 ? Bit::Fuse : 0u;
    Flags |= Burn.Stacks > 0 ? Bit::Burn : 0u;
    Flags |= Poison.Stacks > 0 ? Bit::Poison : 0u;
    Flags |= !Strains.empty() ? Bit::Strain : 0u;
    StatusFlags = static_cast<uint16>(Flags);
}

// The bit is set together with the push, so an entry cannot be added without it. The reference
// holds only until the list changes again; the caller fills in the towers, amount and end.
FBwTowerSunder& FBwSimEnemy::AddTowerSunderEntry()
{
    StatusFlags |= BwStatusBit::TowerSunder;
    TowerSunders.push_back(FBwTowerSunder());
    return TowerSunders.back();
}

// Takes a dose already made, so a caller with many victims asks the rules about caps and
// combustion once.
bool ApplyBurnToHeld(FBwSimState& State, FBwSimEnemy& Enemy, const int32 EnemyId, const FBwBurnDose& Dose)
{
    return BwApplyBurnDose(State, Enemy, EnemyId, Dose);
}

float BwGooSealFactor(const UBwGameRules* const Rules)
{
    // A GooSealShare of 0.5 makes a burn of 4 seconds last 6.
    return 1.0f + BwGetRulesOrDefaults(Rules).GooSealShare;
}

// A fresh burn raises the tower's Burn trigger, and combusting stacks burst: apart from the dose, which most hits
// of a burning tower only stack into a burn already running.
[[gnu::noinline]] void BwBurnTakesHold(FBwSimState& State, const int32 EnemyId, const int32 SourceTowerId,
                                       const float Burst)
{
    // This runs for a fresh burn and for a burst alike, so a combusting dose raises the trigger
    // too. If the tower is gone there is no trigger, but the burst is still dealt under its id.
    if (FBwSimTower* const Tower = State.FindTower(SourceTowerId))
    {
        RaiseFusionTrigger(State, *Tower, BwFusionKind::Burn, EnemyId);
    }
    if (Burst > 0.0f)
    {
        State.ApplyDamage(EnemyId, Burst, EBwDamageKind::Burn, SourceTowerId, false);
    }
}

bool ApplyBurnToHeld(FBwSimState& State, FBwSimEnemy& Enemy, const int32 EnemyId, const float DamagePerSecond,
                     const float Seconds, const int32 MaxStacks, const float AmpPerStack, const int32 SourceTowerId,
                     const int32 StacksPerHit, const bool bOverflowMayCombust, const bool bRaw)
{
    using namespace BwSimStatusesPrivate;
    // Where combustion is allowed, the stacks that do not fit burst: 4 per hit onto 8 of 10 leave
    // 2 over, and at 10 damage per second for 3 seconds with an amplifier of 1 that is 2 × 10 × 3
    // × 0.2 = 12.
    return BwApplyBurnDose(State, Enemy, EnemyId,
                           BwMakeBurnDose(State, DamagePerSecond, Seconds, MaxStacks, AmpPerStack, SourceTowerId,
                                          StacksPerHit, bOverflowMayCombust, bRaw));
}

void FBwSimState::ApplyBurn(const int32 EnemyId, const float DamagePerSecond, const float Seconds,
                            const int32 MaxStacks, const float AmpPerStack, const int32 SourceTowerId,
                            const int32 StacksPerHit, const bool bOverflowMayCombust, const bool bRaw)
{
    using namespace BwSimStatusesPrivate;
    // An unknown id does nothing; a dead enemy or a dose without damage is turned away further in,
    // by BwStackBurnDose.
    if (FBwSimEnemy* const Enemy = FindEnemy(EnemyId))
    {
        BwApplyBurnDose(*this, *Enemy, EnemyId,
                        BwMakeBurnDose(*this, DamagePerSecond, Seconds, MaxStacks, AmpPerStack, SourceTowerId,
                                       StacksPerHit, bOverflowMayCombust, bRaw));
    }
}

void FBwSimState::ApplyPoison(const int32 EnemyId, float DamagePerSecond, const float Seconds, int32 MaxStacks,
                              const float AmpPerStack, const int32 SourceTowerId, const int32 StacksPerHit)
{
    using namespace BwSimStatusesPrivate;
    FBwSimEnemy* const Enemy = FindEnemy(EnemyId);
    // Written as a negated comparison so that a NaN rate is turned away as well.
    if (!Enemy || !Enemy->IsAlive() || !(DamagePerSecond > 0.0f))
    {
        return;
    }
    // Poison is not amplified by itself.
    MaxStacks = BwCapTamedStacks(Rules, MaxStacks, DamagePerSecond);
    // The tamed cap may have changed both the stack cap and, through its reference, the rate; from
    // here on the changed numbers count.
    const int32 OldStacks = Enemy->Poison.AddDose(DamagePerSecond, AmpPerStack, StacksPerHit, MaxStacks, SourceTowerId,
                                                  SimTime + GooSeal(*Enemy, Rules) * Seconds);
    Enemy->StatusFlags |= BwStatusBit::Poison;
    // A poison that is only topped up keeps its start, from which festering is measured.
    if (OldStacks <= 0)
    {
        Enemy->PoisonStartTime = SimTime;
    }
    // A dose into a full poison combusts.
    float Burst = 0.0f;
    // The stacks before the dose decide: with a cap of 5, the dose from 4 to 5 does not burst and
    // the next one does. It bursts for one stack however many the hit brings: 10 per second for 4
    // seconds gives 10 × 4 × 0.2 = 8.
    if (OldStacks >= FMath::Max(MaxStacks, 1) && BwBurnPoisonCombusts(Rules))
    {
        Burst = Enemy->Poison.DamagePerSecond * Seconds * BwCombustShare;
    }
    if (Burst > 0.0f)
    {
        // Damage comes last because it can kill the enemy; the record is not touched after it.
        ApplyDamage(EnemyId, Burst, EBwDamageKind::Poison, SourceTowerId, false);
    }
}

void FBwSimState::ApplySlow(const int32 EnemyId, const float SpeedMultiplier, const float Seconds, const bool bRaw)
{
    using namespace BwSimStatusesPrivate;
    FBwSimEnemy* const Enemy = FindEnemy(EnemyId);
    if (!Enemy || !Enemy->IsAlive())
    {
        return;
    }
    const float Amplifier = bRaw ? 1.0f : Enemy->GetPoisonAmp(Settings.StatusCurve);
    // The cap comes before the resistance. A multiplier of 0.6 is a slow of 0.4; an amplifier of
    // 1.5 makes it 0.6, if the cap allows that much, and a resistance of 0.5 leaves 0.3, so the
    // enemy walks at 0.7.
    const float Taken = FMath::Min((1.0f - SpeedMultiplier) * Amplifier, BwMaxSlowShare);
    const float Multiplier = 1.0f - (1.0f - Enemy->Stats.SlowResistance) * Taken;
    const double EndTime = SimTime + Seconds;
    // A slow that has run out is replaced whole. Against a running one, a stronger slow takes over
    // and keeps the later end, an equal one only moves the end, and a weaker one changes neither:
    // 0.7 against a running 0.5 is lost, however long it would last.
    if (!Enemy->bSlowed || SimTime >= Enemy->SlowEndTime)
    {
        Enemy->SetSlowMultiplier(Multiplier);
        Enemy->SlowEndTime = EndTime;
    }
    else if (Multiplier < Enemy->SlowMultiplier - SameStrength)
    {
        Enemy->SetSlowMultiplier(Multiplier);
        Enemy->SlowEndTime = FMath::Max(Enemy->SlowEndTime, EndTime);
    }
    else if (Multiplier <= Enemy->SlowMultiplier + SameStrength)
    {
        Enemy->SlowEndTime = FMath::Max(Enemy->SlowEndTime, EndTime);
    }
    Enemy->bSlowed = true;
    Enemy->StatusFlags |= BwStatusBit::Slow;
}

void FBwSimState::AddTimedSlow(const int32 EnemyId, const float Strength, const float Seconds, const bool bRaw)
{
    using namespace BwSimStatusesPrivate;
    FBwSimEnemy* const Enemy = FindEnemy(EnemyId);
    if (!Enemy || !Enemy->IsAlive() || !(Strength > 0.0f) || !(Seconds > 0.0f))
    {
        return;
    }
    const float Amplifier = bRaw ? 1.0f : Enemy->GetPoisonAmp(Settings.StatusCurve);
    FBwTimedSlow Slow;
    Slow.Amount = (1.0f - Enemy->Stats.SlowResistance) * FMath::Min(Amplifier * Strength, BwMaxSlowShare);
    Slow.EndTime = SimTime + Seconds;
    // Timed slows are not merged as in ApplySlow: each call adds an entry with its own end.
    Enemy->TimedSlows.push_back(Slow);
    Enemy->StatusFlags |= BwStatusBit::TimedSlow;
}

void FBwSimState::ApplyNovaChill(const int32 EnemyId, const float Seconds)
{
    using namespace BwSimStatusesPrivate;
    FBwSimEnemy* const Enemy = FindEnemy(EnemyId);
    if (!Enemy || !Enemy->IsAlive())
    {
        return;
    }
    // Freeze resistance shortens the chill, while slow resistance weakens it below. 2 seconds with
    // an amplifier of 1.5 and a freeze resistance of 0.5 come to 1.5 seconds.
    const double Length = Enemy->GetPoisonAmp(Settings.StatusCurve) * (1.0f - Enemy->Stats.FreezeResistance) * Seconds;
    if (Length <= 0.0)
    {
        return;
    }
    const float Strength = BwGetRulesOrDefaults(Rules).NovaChillStrength;
    Enemy->ChillMultiplier = 1.0f - (1.0f - Enemy->Stats.SlowResistance) * Strength;
    if (Enemy->ChillEndTime <= SimTime)
    {
        // After a chill the enemy rests as long as it was chilled.
        const double RestEnd = Enemy->ChillEndTime + (Enemy->ChillEndTime - Enemy->ChillStartTime);
        // A chill from second 10 to 12 is followed by rest until 14: a nova at 13 starts no chill,
        // one at 14 does.
        if (SimTime >= RestEnd)
        {
            Enemy->ChillStartTime = SimTime;
            Enemy->bChilled = true;
            Enemy->StatusFlags |= BwStatusBit::Chill;
            Enemy->ChillEndTime = SimTime + Length;
        }
        return;
    }
    // A running chill stretches to its own full length from its start, never beyond.
    Enemy->ChillEndTime = FMath::Max(Enemy->ChillStartTime + Length, Enemy->ChillEndTime);
}

void FBwSimState::ApplyGoo(const int32 EnemyId, const float Seconds)
{
    FBwSimEnemy* const Enemy = FindEnemy(EnemyId);
    // Goo reaches an enemy being chewed.
    if (!Enemy || !IsEnemyHittable(*Enemy) || !(Seconds > 0.0f))
    {
        return;
    }
    const double EndTime = SimTime + Seconds;
    // Goo has no strength to compare, so a new one can only move the end later, never earlier.
    Enemy->GooEndTime = Enemy->bGooed && Enemy->GooEndTime > EndTime ? Enemy->GooEndTime : EndTime;
    Enemy->bGooed = true;
    Enemy->StatusFlags |= BwStatusBit::Goo;
}

void FBwSimState::ApplyBleed(const int32 EnemyId, const float PerMetre, const float Seconds, const int32 SourceTowerId)
{
    FBwSimEnemy* const Enemy = FindEnemy(EnemyId);
    // A bleed reaches an enemy being chewed.
    if (!Enemy || !IsEnemyHittable(*Enemy) || !(PerMetre > 0.0f) || !(Seconds > 0.0f))
    {
        return;
    }
    const double EndTime = SimTime + Seconds;
    Enemy->ForgetWalksPlainly();
    // While a bleed runs, a weaker one is dropped whole, even if it would last longer; an equal
    // one can only move the end; a stronger one also takes over the rate and the tower. ShareBleed
    // differs: there a weaker bleed can still lend its later end.
    if (Enemy->BleedPerMetre > 0.0f && SimTime < Enemy->BleedEndTime)
    {
        if (PerMetre < Enemy->BleedPerMetre)
        {
            return;
        }
        if (PerMetre > Enemy->BleedPerMetre)
        {
            Enemy->BleedPerMetre = PerMetre;
            Enemy->BleedTowerId = SourceTowerId;
        }
        Enemy->BleedEndTime = FMath::Max(Enemy->BleedEndTime, EndTime);
        return;
    }
    Enemy->BleedPerMetre = PerMetre;
    Enemy->BleedEndTime = EndTime;
    Enemy->StatusFlags |= BwStatusBit::Bleed;
    Enemy->BleedTowerId = SourceTowerId;
}

void BleedOnWalk(FBwSimState& State, FBwSimEnemy& Enemy, const float Walked)
{
    using namespace BwSimStatusesPrivate;
    // Only the rate is tested, not the end: a bleed counts here until its rate is cleared.
    if (Enemy.BleedPerMetre <= 0.0f || Walked <= 0.0f)
    {
        return;
    }
    // Armour makes bleeding worse, up to 1 + the bonus.
    const float ArmorFactor = BwBleedArmorFactor(GetArmorInForce(State, Enemy), State.Rules);
    const float PerUnit = Enemy.Stats.bBoss ? BossBleedPerUnit : BleedPerUnit;
    // A share of the health left, so each step costs less as health falls, and at most all of it.
    // 200 units at 0.05 per metre with an armour factor of 1 take 200 × 0.01 × 0.05 = 0.1 of it,
    // and 0.025 from a boss.
    const float Share = FMath::Min(Walked * PerUnit * Enemy.BleedPerMetre * ArmorFactor, 1.0f);
    State.ApplyDamage(Enemy.Id, Share * Enemy.Health, EBwDamageKind::Bleed, Enemy.BleedTowerId, false);
}

void FBwSimState::ApplyTowerSunder(const int32 EnemyId, const int32 TowerA, const int32 TowerB, const float Amount,
                                   const double EndTime, const bool bRaw)
{
    FBwSimEnemy* const Enemy = FindEnemy(EnemyId);
    if (!Enemy || !Enemy->IsAlive() || !(Amount > 0.0f))
    {
        return;
    }
    // An enemy holds one entry per tower pair, and the order of the two counts: A with B is not B
    // with A.
    auto Found = std::find_if(Enemy->TowerSunders.begin(), Enemy->TowerSunders.end(),
                              [TowerA, TowerB](const FBwTowerSunder& Entry)
                              { return Entry.TowerA == TowerA && Entry.TowerB == TowerB; });
    const bool bNew = Found == Enemy->TowerSunders.end();
    FBwTowerSunder& Entry = bNew ? Enemy->AddTowerSunderEntry() : *Found;
    if (bNew)
    {
        Entry.TowerA = TowerA;
        Entry.TowerB = TowerB;
    }
    if (!bRaw)
    {
        // A direct hit sets the amount anew, even to a lower one: 0.2 lands as 0.3 under an
        // amplifier of 1.5, and as 0.2 again once the poison is gone. A raw amount can only raise
        // an entry that is there.
        Entry.Amount = Enemy->GetPoisonAmp(Settings.StatusCurve) * Amount;
    }
    else
    {
        Entry.Amount = bNew ? Amount : FMath::Max(Entry.Amount, Amount);
    }
    Entry.EndTime = FMath::Max(Entry.EndTime, EndTime);
    // TowerSunder is worked out from the list, so it must follow each change, and before the
    // triggers below run.
    RecomputeTowerSunder(*this, *Enemy);
    // Renewing an entry raises no trigger; only a pair new to this enemy does.
    if (!bNew)
    {
        return;
    }
    if (FBwSimTower* const First = FindTower(TowerA))
    {
        RaiseFusionTrigger(*this, *First, BwFusionKind::Sunder, EnemyId);
    }
    // Looked up only now, so that the first tower's trigger cannot leave an outdated pointer
    // behind.
    if (FBwSimTower* const Second = FindTower(TowerB))
    {
        RaiseFusionTrigger(*this, *Second, BwFusionKind::Sunder, EnemyId);
    }
}

void RecomputeTowerSunder(FBwSimState& State, FBwSimEnemy& Enemy)
{
    // An enemy carries a sunder or two from a few tower pairs, and a cascade's links and the sundering hits
    // recompute it on most enemies they reach: a few amounts are stacked from the stack rather than a borrowed list.
    constexpr size_t FewSunders = 8;
    if (Enemy.TowerSunders.size() <= FewSunders)
    {
        float Few[FewSunders];
        size_t Count = 0;
        for (const FBwTowerSunder& Entry : Enemy.TowerSunders)
        {
            Few[Count++] = Entry.Amount;
        }
        // The span covers only the filled part of the array; an empty list comes this way too,
        // with a span of length 0.
        Enemy.TowerSunder =
            BwStackWithFalloff(std::span<float>(Few, Count), State.GetTowerContext().GetAuraStackFalloff());
        return;
    }
    // The stacking gets a writable list, so it is handed copies of the amounts and not the entries
    // themselves.
    FBwBorrowedValues Amounts(BwCombatScratchOf(State).Values);
    for (const FBwTowerSunder& Entry : Enemy.TowerSunders)
    {
        Amounts->push_back(Entry.Amount);
    }
    Enemy.TowerSunder = BwStackWithFalloff(*Amounts, State.GetTowerContext().GetAuraStackFalloff());
}

void ExpireTowerSunders(FBwSimState& State, FBwSimEnemy& Enemy, const double Now)
{
    // An entry is over at its end time itself, not just after it.
    const size_t Erased =
        std::erase_if(Enemy.TowerSunders, [Now](const FBwTowerSunder& Entry) { return Now >= Entry.EndTime; });
    if (Erased > 0)
    {
        // The list's bit in StatusFlags stays set even when the last entry goes; NoteStatuses is
        // what clears it.
        RecomputeTowerSunder(State, Enemy);
    }
}

void ThermalShock(FBwSimState& State, FBwSimEnemy& Enemy)
{
    const int32 TowerId = Enemy.ChillTowerId;
    // Taken out before any check, so the chill's claim to a shock is used up even when the tower
    // is gone or the enemy no longer burns.
    Enemy.ChillTowerId = 0;
    FBwSimTower* const Tower = State.FindTower(TowerId);
    if (!Tower || Enemy.Burn.Stacks <= 0 || Enemy.Burn.EndTime <= State.SimTime)
    {
        return;
    }
    if (State.Events)
    {
        FBwBorrowedPoints Points(BwCombatScratchOf(State).Points);
        Points->push_back(Enemy.Location);
        State.Events->OnFusion(*Tower, BwFusionId::ThermalShock, *Points, 0.0f);
    }
    // Some seconds of the whole burn at once: 2 seconds of 5 stacks at 10 each are 100, times the
    // tower's trigger strength. Nothing is taken from the burn for it.
    const float Damage = BwGetSignatureFusions(State.Rules).ThermalShockSeconds *
                         static_cast<float>(Enemy.Burn.Stacks) * Enemy.Burn.DamagePerSecond *
                         Tower->Spec.GetSignatureTriggerStrength(EBwTrait::FrostNova, State.Rules);
    UE_LOG(LogBwCore, Verbose, "Tower #%d's thermal shock burst enemy #%d for %.1f.", Tower->Id, Enemy.Id,
           static_cast<double>(Damage));
    State.ApplyDamage(Enemy.Id, Damage, EBwDamageKind::Burn, Tower->Id, false);
}

void SpreadContagion(FBwSimState& State, FBwSimEnemy& Enemy, const double Now)
{
    SpreadContagion(State, Enemy, nullptr, Now);
}

// PoisonTower only saves a lookup: it is used when its id is the poison's, and otherwise, or when
// null, the tower is found by id.
void SpreadContagion(FBwSimState& State, FBwSimEnemy& Enemy, const FBwSimTower* const PoisonTower, const double Now)
{
    using namespace BwSimStatusesPrivate;
    // Most steps fall between two spreads: that is known before any lookup.
    if (Enemy.Poison.Stacks <= 0 || (Enemy.NextContagionTime > 0.0 && Now < Enemy.NextContagionTime))
    {
        return;
    }
    // A poison whose tower spreads nothing (nearly every one) gets here on every tick.
    const FBwSimTower* const Tower =
        PoisonTower && PoisonTower->Id == Enemy.Poison.TowerId ? PoisonTower : State.FindTower(Enemy.Poison.TowerId);
    if (!Tower)
    {
        return;
    }
    const FBwTowerStats& Stats = Tower->GetStats(State.Rules);
    if (!BwSpreadsContagion(Stats))
    {
        return;
    }
    // A time of 0 or less means that no spread has been set yet.
    if (Enemy.NextContagionTime <= 0.0)
    {
        // The first spread comes a second after the poison.
        Enemy.NextContagionTime = Now + ContagionSeconds;
        return;
    }
    // Counted from now and not from when the spread was due, so a late step does not bring two
    // close together: due at 5.0 and run at 5.1, the next comes at 6.1.
    Enemy.NextContagionTime = Now + ContagionSeconds;
    SpreadContagionNow(State, Enemy, *Tower, Stats, Now);
}

namespace BwSimStatusesPrivate
{
void SpreadContagionNow(FBwSimState& State, FBwSimEnemy& Enemy, const FBwSimTower& Tower, const FBwTowerStats& Stats,
                        const double Now)
{
    const float Contagion = Stats.PoisonContagion;
    // The roll depends only on the enemy's id and the time in hundredths of a second, so the same
    // state gives the same roll and no shared random stream moves on.
    const uint32 Seed =
        HashCombine(static_cast<uint32>(Enemy.Id), static_cast<uint32>(static_cast<int64>(Now * 100.0)));
    const FRandomStream Stream(static_cast<int32>(Seed));
    const float Roll = Stream.GetFraction();
    const float Whole = std::floor(Contagion);
    // Capped while still a float, because a float too large for int32 has no defined conversion.
    int32 Jumps = static_cast<int32>(FMath::Min(Whole, static_cast<float>(MaxContagionJumps)));
    // The fraction is the chance of one more jump: 2.3 gives 2 jumps, and a third when the roll is
    // below 0.3.
    if (Contagion - Whole > Roll)
    {
        ++Jumps;
    }
    // The extra jump can pass the cap: 64.5 may have come to 65.
    Jumps = FMath::Min(Jumps, MaxContagionJumps);
    if (Jumps < 1)
    {
        return;
    }

    // The neighbours are gathered once, but their stacks are read again for each jump, so a dose
    // just given counts in the next choice. With neighbours at 0 and 2 stacks, two jumps both go
    // to the first.
    FBwBorrowedIds Around(BwCombatScratchOf(State).Ids);
    State.FindEnemiesInRadius(Enemy.Location, Stats.PoisonSpreadRadius, *Around);
    for (int32 Jump = 0; Jump < Jumps; ++Jump)
    {
        // The least poisoned neighbour below the tower's stacks; then the nearest; then the first found.
        const FBwSimEnemy* Best = nullptr;
        double BestDistance = 0.0;
        for (const int32 OtherId : *Around)
        {
            const FBwSimEnemy* const Other = State.FindEnemy(OtherId);
            if (!Other || Other == &Enemy || !Other->IsAlive() || Other->Poison.Stacks >= Stats.PoisonMaxStacks)
            {
                continue;
            }
            const double Distance = FVector::DistSquared2D(Other->Location, Enemy.Location);
            if (!Best || Other->Poison.Stacks < Best->Poison.Stacks ||
                (Other->Poison.Stacks == Best->Poison.Stacks && Distance < BestDistance))
            {
                Best = Other;
                BestDistance = Distance;
            }
        }
        if (!Best)
        {
            // Without a dose nothing changes between jumps, so the remaining ones would find
            // nobody either.
            return;
        }
        State.ApplyPoison(Best->Id, Stats.PoisonDamagePerSecond, Stats.PoisonDuration, Stats.PoisonMaxStacks,
                          Stats.PoisonEffectAmpPerStack, Tower.Id, 1);
    }
}
} // namespace BwSimStatusesPrivate

float GetFesterMultiplier(const FBwSimState& State, const FBwSimEnemy& Enemy)
{
    return GetFesterMultiplier(State, Enemy, State.FindTower(Enemy.Poison.TowerId));
}

float GetFesterMultiplier(const FBwSimState& State, const FBwSimEnemy& Enemy, const FBwSimTower* const Tower)
{
    // Without rules, poison, tower or the Festering modifier the factor is 1, which leaves a
    // product as it is.
    if (!State.Rules || Enemy.Poison.Stacks <= 0 || !Tower ||
        !Tower->Training.HasAttackModifier(Tower->Spec, EBwAttackModifier::Festering))
    {
        return 1.0f;
    }
    const FBwModifierRules& Modifiers = State.Rules->Modifiers;
    const float Most =
        Tower->GetModifierFactor(EBwAttackModifier::Festering, Modifiers.FesterMaxMultiplier, State.Rules);
    // The lower bound of 0.1 keeps the division away from zero.
    const double Grown = (State.SimTime - Enemy.PoisonStartTime) / FMath::Max(Modifiers.FesterSeconds, 0.1f);
    // Grows in a straight line and then holds: with a most of 3 over 4 seconds, a poison 2 seconds
    // old gives 1 + 2 × 0.5 = 2, and from 4 seconds on it stays at 3.
    return 1.0f + (Most - 1.0f) * static_cast<float>(FMath::Clamp(Grown, 0.0, 1.0));
}
