/*
 * Carries a summoner's traits into what its summons do when they bite or swallow an enemy. A bite
 * first gathers its hits, best per enemy, and only then delivers them; nova, burning ground, the
 * visual event and a possible swallow by the tower follow in that order. A swallow has no
 * gathering: the enemy is taken first, and nova and burning ground then start from where it was.
 * Both paths draw on the same nova countdown, kept on the tower, borrow their lists from the
 * state's combat scratch, and run the cascades last.
 */
#include "FrameProfile/BwFrameProfile.h"
#include "Math/MathUtility.h"
#include "Rules/BwFusionRules.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerKinds.h"
#include "Sim/Eaters/BwSimEaters.h"
#include "Sim/Effects/BwSimEffects.h"
#include "Sim/Fusions/BwSimFusions.h"
#include "Sim/Hits/BwCombatRules.h"
#include "Sim/Hits/BwShotHit.h"
#include "Sim/Hits/BwSimHits.h"
#include "Sim/State/BwCombatScratch.h"
#include "Sim/State/BwEnemiesAlongLineWithin.h"
#include "Sim/State/BwSimEvents.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Summons/BwSimSummons.h"
#include "Sim/Towers/BwCritRhythm.h"
#include "Sim/Towers/BwSimTowers.h"
#include "TowerNumbers/BwFusionTable.h"

#include <algorithm>

// A summoner's other traits riding on its summons: the bite of a clash and the swallow of an eating summon,
// with the splash, chain, pierce, frost nova and firestorm they carry.

namespace BwSimSummonBitesPrivate
{
// A summon's nova is a small one round its bite.
constexpr float NovaRadiusShare = 0.4f;

// Takes the tower's frost nova when it is ready; counts it.
bool TakeNova(FBwSimState& Sim, FBwSimTower& Tower, const FBwTowerStats& Stats)
{
    if (!IsNovaReady(Sim, Tower))
    {
        return false;
    }
    // Restarting the countdown spends the nova, so a caller that gets true has to let it off. The
    // countdown belongs to the tower, not to one summon, so its summons share it.
    Tower.NovaCountdown = Stats.NovaSeconds;
    BwFrameProfile::AddCount(EBwFrameCounter::Novas, 1);
    return true;
}

// The summon's frost nova round the centre: a trigger and a freezing hit for every enemy in play within it,
// then the nova fusions. The struck enemies are written over Struck.
void SummonNova(FBwSimState& Sim, FBwSimTower& Tower, const FBwTowerStats& Stats, const FVector& Centre,
                const bool bCrit, const bool bRide, TArray<int32>& Struck)
{
    // A crit raises the damage in any case but widens the nova only when traits ride. With
    // NovaRadius 300 and a scale of 1.5, a riding crit reaches 300 * 0.4 * 1.5 = 180, other novas
    // 120.
    const float Scale = bRide && bCrit ? BwGetCritVariants(Sim.Rules).NovaRadiusScale : 1.0f;
    const float Radius = Stats.NovaRadius * NovaRadiusShare * Scale;
    const float Damage = (bCrit ? Stats.CritMultiplier : 1.0f) * Stats.NovaDamage;
    Struck.clear();
    FBwBorrowedIds Around(BwCombatScratchOf(Sim).Ids);
    Sim.FindEnemiesInRadius(Centre, Radius, *Around);
    for (const int32 EnemyId : *Around)
    {
        // The ids were collected before the first hit, and a hit or trigger earlier in this loop
        // may have killed a later enemy.
        if (!Sim.IsEnemyAlive(EnemyId))
        {
            continue;
        }
        // Noted before the hit, so Struck also names enemies that this nova kills; NovaFusion has
        // to cope with ids no longer alive, and with an empty list.
        Struck.push_back(EnemyId);
        RaiseFusionTrigger(Sim, Tower, BwFusionKind::FrostNova, EnemyId);
        HitEnemy(Sim, Tower, EnemyId, Damage, true, bCrit, EBwTrait::FrostNova, EBwDamageKind::Summon, nullptr);
    }
    if (BwGetRulesOrDefaults(Sim.Rules).Merge.bSummonNovaFusions)
    {
        NovaFusion(Sim, Tower, Struck, bCrit);
    }
}

// What one bite gathers before it is delivered.
struct FBwBiteGather
{
    FBwSimState& Sim;
    FBwSimTower& Tower;
    const FBwTowerStats& Stats;
    // Held by reference through all three gathering steps, triggers included, so the record must
    // stay in place until they are done.
    const FBwSimEnemy& Foe;
    // The bite's damage with the crit multiplier already in it; the steps below scale it by trait
    // strength and must not multiply by the crit again.
    const float Damage;
    const bool bCrit;
    const bool bRide;
    TArray<FBwShotHit>& Hits;
    TArray<int32>& Chain;
    TArray<FVector>& SpreadPoints;
    TArray<FVector>& ChainPoints;

    void Splash(const FVector& BiteLocation);
    void ChainJumps();
    void Pierce(const FVector& BiteLocation);
};

void FBwBiteGather::Splash(const FVector& BiteLocation)
{
    if (!Tower.Spec.HasTrait(EBwTrait::Splash))
    {
        return;
    }
    const float Scatter = bRide && bCrit ? 1.0f + BwGetCritVariants(Sim.Rules).SplashScatter : 1.0f;
    const float Strength = Tower.Spec.GetTraitStrength(EBwTrait::Splash, Sim.Rules);
    FBwBorrowedIds Around(BwCombatScratchOf(Sim).Ids);
    // The search is centred on the foe, while the point noted for the event is the bite's. The foe
    // is not left out, so it gets a splash entry as well, which BwAddBestHit weighs against its
    // bite.
    Sim.FindEnemiesInRadius(Foe.Location, Stats.SplashRadius * Scatter, *Around);
    for (const int32 EnemyId : *Around)
    {
        if (Sim.IsEnemyAlive(EnemyId))
        {
            BwAddBestHit(Hits, EnemyId, EBwTrait::Splash, Strength * Damage, bCrit);
            RaiseFusionTrigger(Sim, Tower, BwFusionKind::Splash, EnemyId);
        }
    }
    SpreadPoints.push_back(BiteLocation);
}

void FBwBiteGather::ChainJumps()
{
    if (!Tower.Spec.HasTrait(EBwTrait::Chain))
    {
        return;
    }
    const float Amplifier = Foe.GetPoisonAmp(Sim.Settings.StatusCurve);
    const int32 ExtraJumps = bRide && bCrit ? BwGetCritVariants(Sim.Rules).ChainExtraJumps : 0;
    // Rounds the amplified jumps to the nearest whole number: 3 jumps at an amplifier of 1.2 give
    // 3.6, plus 0.5 is 4.1, so 4. The crit's extra jumps are added afterwards and are not
    // amplified.
    const int32 Jumps = ExtraJumps + FMath::FloorToInt32(static_cast<float>(Stats.ChainJumps) * Amplifier + 0.5f);
    const float Strength = Tower.Spec.GetTraitStrength(EBwTrait::Chain, Sim.Rules);
    // A riding crit with Arc Strike carries the full bite down the chain.
    const bool bNoFalloff = bRide && bCrit && TowerFusionWorks(Tower, BwFusionId::ArcStrike, Sim.Rules);
    float JumpDamage = Strength * Damage;
    for (int32 Jump = 0; Jump < Jumps; ++Jump)
    {
        // Each jump starts from the newest link, so Chain must already hold the foe when this
        // runs. That link's own poison stretches the range, whereas the number of jumps depended
        // on the foe's alone.
        const FBwSimEnemy* const Last = Sim.FindEnemy(Chain.back());
        if (!Last)
        {
            break;
        }
        const FVector From = Last->Location;
        const int32 NextId =
            FindNearestEnemy(Sim, From, Stats.ChainRange * Last->GetPoisonAmp(Sim.Settings.StatusCurve), &Chain);
        const FBwSimEnemy* const Next = NextId != 0 ? Sim.FindEnemy(NextId) : nullptr;
        if (!Next)
        {
            break;
        }
        // The falloff applies from the first jump on: with a bite of 100, strength 0.5 and falloff
        // 0.8 the jumps deal 40, 32 and so on, or 50 each without falloff.
        JumpDamage *= Stats.ChainDamageFalloff;
        Chain.push_back(NextId);
        BwAddBestHit(Hits, NextId, EBwTrait::Chain, bNoFalloff ? Strength * Damage : JumpDamage, bCrit);
        RaiseFusionTrigger(Sim, Tower, BwFusionKind::Chain, NextId);
        // Points go in as pairs, start and end of one arc; Pierce adds its line to the same list
        // in the same way.
        ChainPoints.push_back(From);
        ChainPoints.push_back(Next->Location);
    }
}

void FBwBiteGather::Pierce(const FVector& BiteLocation)
{
    // PierceCount includes the foe, so 3 means two more enemies. Leaving at 1 or less also keeps
    // PierceCount - 1 above 0 before it is cast to an unsigned size.
    if (!Tower.Spec.HasTrait(EBwTrait::Pierce) || Stats.PierceCount <= 1)
    {
        return;
    }
    FVector Direction(Foe.Location.X - BiteLocation.X, Foe.Location.Y - BiteLocation.Y, 0.0);
    const double Length = Direction.Size2D();
    // A bite right on the foe gives no direction to pierce along, and dividing by a length of 0
    // would spoil the strip.
    if (!(Length > 0.0))
    {
        return;
    }
    Direction /= Length;
    const double Reach = Sim.GetTowerRange(Tower);
    const double HalfWidth = Stats.PierceWidth * 0.5f;
    FBwCombatScratch& Scratch = BwCombatScratchOf(Sim);
    FBwBorrowedRanked Ahead(Scratch.Ranked);
    const FBwLineStrip Strip{BiteLocation, Direction, Reach, HalfWidth, EBwLineStart::Ahead};
    const int32 FoeId = Foe.Id;
    // The search radius must cover the strip's far corners and the largest enemy body. With reach
    // 400 and half width 30 a corner lies about 401 away, inside 430 even before MaxEnemyRadius is
    // added.
    BwFindEnemiesAlongLineWithin(
        Sim, Strip, BiteLocation, static_cast<float>(Reach + HalfWidth) + Sim.MaxEnemyRadius,
        [FoeId](const FBwSimEnemy& Enemy) { return Enemy.Id != FoeId && Enemy.IsAlive(); }, *Ahead,
        static_cast<size_t>(Stats.PierceCount - 1));
    const size_t Count = Ahead->size();
    if (Count == 0)
    {
        return;
    }
    const float Strength = Tower.Spec.GetTraitStrength(EBwTrait::Pierce, Sim.Rules);
    for (size_t Taken = 0; Taken < Count; ++Taken)
    {
        BwAddBestHit(Hits, (*Ahead)[Taken].EnemyId, EBwTrait::Pierce, Strength * Damage, bCrit);
        RaiseFusionTrigger(Sim, Tower, BwFusionKind::Pierce, (*Ahead)[Taken].EnemyId);
    }
    ChainPoints.push_back(BiteLocation);
    ChainPoints.push_back(Sim.FindEnemy((*Ahead)[Count - 1].EnemyId)->Location);
}
} // namespace BwSimSummonBitesPrivate

void SummonBite(FBwSimState& State, FBwSimTower& Tower, const int32 FoeId, const float Damage,
                const FVector& BiteLocation)
{
    using namespace BwSimSummonBitesPrivate;
    const FBwSimEnemy* const Foe = State.FindEnemy(FoeId);
    if (!Foe)
    {
        return;
    }
    const FBwTowerStats& Stats = Tower.GetStats(State.Rules);
    // Counted on the tower, so its summons advance one crit rhythm together. A bite whose foe is
    // gone has returned above and does not count.
    ++Tower.SummonHitCount;
    const bool bCrit = BwIsCritInRhythm(Tower.Spec, Stats, Tower.SummonHitCount);
    const bool bNova = TakeNova(State, Tower, Stats);
    const bool bRide = BwGetRulesOrDefaults(State.Rules).Merge.bSummonTraitsRide;
    const float Bite = Damage * (bCrit ? Stats.CritMultiplier : 1.0f);

    FBwCombatScratch& Scratch = BwCombatScratchOf(State);
    TBwBorrowedList<FBwShotHit> Hits(Scratch.ShotHits);
    FBwBorrowedIds Chain(Scratch.Ids);
    FBwBorrowedPoints SpreadPoints(Scratch.Points);
    FBwBorrowedPoints ChainPoints(Scratch.Points);
    BwAddBestHit(*Hits, FoeId, EBwTrait::Summon, Bite, bCrit);
    // The foe is the first link, which ChainJumps starts from; a size above 1 later means that the
    // chain really jumped.
    Chain->push_back(FoeId);
    FBwBiteGather Gather{State, Tower, Stats, *Foe, Bite, bCrit, bRide, *Hits, *Chain, *SpreadPoints, *ChainPoints};
    Gather.Splash(BiteLocation);
    Gather.ChainJumps();
    Gather.Pierce(BiteLocation);

    Tower.bActed = true;
    State.NoteTowerShown(Tower);
    for (const FBwShotHit& Hit : *Hits)
    {
        // Checked at delivery, because an earlier hit in this list may have killed an enemy
        // gathered while it was alive.
        if (State.IsEnemyAlive(Hit.EnemyId))
        {
            HitEnemy(State, Tower, Hit.EnemyId, Hit.Damage, false, Hit.bCrit, Hit.Trait, EBwDamageKind::Summon,
                     &Hit.Shares);
        }
    }

    if (bNova)
    {
        FBwBorrowedIds Struck(Scratch.Ids);
        SummonNova(State, Tower, Stats, BiteLocation, bCrit, bRide, *Struck);
        SpreadPoints->push_back(BiteLocation);
        if (bRide && Chain->size() > 1 && TowerFusionWorks(Tower, BwFusionId::ChainNova, State.Rules))
        {
            ChainNova(State, Tower, *Chain, bCrit);
        }
    }
    if (TowerFusionWorks(Tower, BwFusionId::Firestorm, State.Rules))
    {
        AddBurningGround(State, Tower, BiteLocation);
    }
    if (State.Events && (!SpreadPoints->empty() || !ChainPoints->empty()))
    {
        State.Events->OnNovaFusion(Tower, *SpreadPoints, *ChainPoints);
    }

    // With the eater's ropes the summoner's mouth takes the foe it bit, when there is room.
    FBwSimEnemy* const Bitten = State.FindEnemy(FoeId);
    // The foe is looked up afresh by id, since the hits, nova and fusions above may have killed
    // it. The 0 passed as summon id marks a swallow by the tower's own mouth, where SummonEats
    // passes its summon.
    if (State.Rules && State.Rules->Merge.bEaterRopes && Tower.Spec.HasTrait(EBwTrait::Eat) &&
        static_cast<int32>(Tower.Mouth.size()) < Stats.EatCount && Bitten && Bitten->IsAlive() &&
        CanEat(State, *Bitten, Stats))
    {
        FBwBorrowedIds Visited(Scratch.Ids);
        SwallowWithTraits(State, Tower, *Bitten, Stats, *Visited, 0);
    }
    RunCascades(State);
}

void SummonEats(FBwSimState& State, FBwSimTower& Tower, const int32 SummonId, FBwSimEnemy& Foe,
                const FBwTowerStats& Stats)
{
    using namespace BwSimSummonBitesPrivate;
    RaiseFusionTrigger(State, Tower, BwFusionKind::Summon, Foe.Id);
    FBwCombatScratch& Scratch = BwCombatScratchOf(State);
    if (HitsSpread(State, Tower, Stats))
    {
        FBwBorrowedIds Visited(Scratch.Ids);
        SwallowWithTraits(State, Tower, Foe, Stats, *Visited, SummonId);
    }
    else
    {
        EatOne(State, Tower, Foe, Stats, SummonId);
    }
    const FBwSimSummon* const Summon = BwFindSimSummon(State, SummonId);
    // The crit is read from the summon's hold, so this must come after the swallow. It is false
    // when the summon is gone or holds another enemy. SummonHitCount is not advanced here.
    const bool bCrit = Summon && Summon->Hold.EnemyId == Foe.Id && Summon->Hold.bCrit;
    // Copied, so that the nova and the burning ground share one spot whatever the nova's hits do
    // to the foe's record.
    const FVector Centre = Foe.Location;

    if (TakeNova(State, Tower, Stats))
    {
        FBwBorrowedIds Struck(Scratch.Ids);
        SummonNova(State, Tower, Stats, Centre, bCrit, BwGetRulesOrDefaults(State.Rules).Merge.bSummonTraitsRide,
                   *Struck);
        if (State.Events)
        {
            FBwBorrowedPoints Centres(Scratch.Points);
            FBwBorrowedPoints NoArcs(Scratch.Points);
            Centres->push_back(Centre);
            State.Events->OnNovaFusion(Tower, *Centres, *NoArcs);
        }
    }
    if (TowerFusionWorks(Tower, BwFusionId::Firestorm, State.Rules))
    {
        AddBurningGround(State, Tower, Centre);
    }
    RunCascades(State);
}
