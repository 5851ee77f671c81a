#include "BwLog.h"
#include "Math/MathUtility.h"
#include "Rules/BwFusionRules.h"
#include "Rules/BwGameRules.h"
#include "Sim/Effects/BwSimEffects.h"
#include "Sim/State/BwCombatScratch.h"
#include "Sim/State/BwSimEvents.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Statuses/BwBurnDose.h"
#include "TowerNumbers/BwFusionTable.h"

#include <algorithm>
#include <span>

// Burning ground left by Firestorm shots and the confetti of the Confetti mutator: patches that stay on the ground
// for a while and touch every enemy standing in them.

namespace BwSimGroundEffectsPrivate
{
constexpr float MinBurnTickSeconds = 0.05f;
constexpr double ConfettiTickSeconds = 0.1;
// A patch owes at most this many ticks in one step. Only a patch loaded with a tick time long past reaches it;
// without the bound it would tick for ever.
constexpr int32 MaxCatchUpTicks = 10000;

float BurnTickSeconds(const FBwSignatureFusions& Fusions)
{
    return FMath::Max(Fusions.FirestormTickSeconds, MinBurnTickSeconds);
}

// The first patch from Index on that has something to do this step, or the list's size: a patch is quiet while its
// tower stands, it has not ended and its next tick has not come, or it is another tower's in a filtered walk. Most
// patches are quiet in most steps; the walk over them writes nothing, so the list's bounds stay in registers.
size_t SkipQuietPatches(const FBwSimState& State, size_t Index, const double Now, const int32 OnlyTowerId)
{
    const std::span<const FBwBurningPatch> Patches(State.BurningGround);
    for (; Index < Patches.size(); ++Index)
    {
        const FBwBurningPatch& Patch = Patches[Index];
        const bool bOthers = OnlyTowerId != 0 && Patch.TowerId != OnlyTowerId;
        if (!bOthers && !(!(Now >= Patch.NextTickTime) && Patch.EndTime > Now && State.FindTower(Patch.TowerId)))
        {
            break;
        }
    }
    return Index;
}

// One tick of a patch: the tower's burn on every enemy in it, one stack each.
void BurnPatchOnce(FBwSimState& Sim, FBwSimTower& Tower, const FVector& Location, const float Radius)
{
    const FBwTowerStats& Stats = Tower.GetStats(Sim.Rules);
    // One dose for the whole patch: its numbers are the tower's, which nothing in a tick changes.
    const FBwBurnDose Dose = BwMakeBurnDose(Sim, Stats.BurnDamagePerSecond, Stats.BurnDuration, Stats.BurnMaxStacks,
                                            Stats.BurnDamageAmpPerStack, Tower.Id, 1, false, false);
    FBwBorrowedIds Around(BwCombatScratchOf(Sim).Ids);
    Sim.FindEnemiesInRadius(Location, Radius, *Around);
    BwForEachStruckEnemy(Sim, *Around,
                         [&Sim, &Dose](const int32 EnemyId)
                         {
                             FBwSimEnemy* const Enemy = Sim.FindEnemy(EnemyId);
                             float Burst = 0.0f;
                             if (Enemy && !BwStackBurnDose(Sim, *Enemy, Dose, Burst))
                             {
                                 BwBurnTakesHold(Sim, EnemyId, Dose.SourceTowerId, Burst);
                             }
                         });
}
} // namespace BwSimGroundEffectsPrivate

void AddBurningGround(FBwSimState& State, FBwSimTower& Tower, const FVector& Location)
{
    using namespace BwSimGroundEffectsPrivate;
    const FBwSignatureFusions& Fusions = BwGetSignatureFusions(State.Rules);
    const float Radius = Tower.GetStats(State.Rules).SplashRadius * Fusions.FirestormRadiusShare;
    if (!(Radius > 0.0f))
    {
        return;
    }
    const int32 TowerId = Tower.Id;
    const auto IsTowers = [TowerId](const FBwBurningPatch& Patch) { return Patch.TowerId == TowerId; };
    int32 Count = static_cast<int32>(std::count_if(State.BurningGround.begin(), State.BurningGround.end(), IsTowers));
    for (; Count >= FMath::Max(1, Fusions.FirestormMaxPatches); --Count)
    {
        State.BurningGround.erase(std::find_if(State.BurningGround.begin(), State.BurningGround.end(), IsTowers));
    }

    FBwBurningPatch& Patch = State.BurningGround.emplace_back();
    Patch.TowerId = TowerId;
    Patch.Location = Location;
    Patch.Radius = Radius;
    Patch.EndTime = State.SimTime + Fusions.FirestormSeconds;
    Patch.NextTickTime = State.SimTime + BurnTickSeconds(Fusions);

    UE_LOG(LogBwCore, Verbose, "Tower #%d left burning ground at (%.0f, %.0f), %.0f wide.", TowerId, Location.X,
           Location.Y, static_cast<double>(Radius));
    if (State.Events)
    {
        FBwBorrowedPoints Points(BwCombatScratchOf(State).Points);
        Points->push_back(Location);
        State.Events->OnFusion(Tower, BwFusionId::Firestorm, *Points, Radius);
    }
}

void StepBurningGround(FBwSimState& State, const float /*StepSeconds*/, const int32 OnlyTowerId)
{
    using namespace BwSimGroundEffectsPrivate;
    if (State.BurningGround.empty())
    {
        return;
    }
    const double Now = State.SimTime;
    const double Tick = BurnTickSeconds(BwGetSignatureFusions(State.Rules));
    // By index: a patch that ended is taken out and the walk goes on at the same place.
    size_t Index = 0;
    while (true)
    {
        Index = SkipQuietPatches(State, Index, Now, OnlyTowerId);
        if (Index >= State.BurningGround.size())
        {
            break;
        }
        // Of the filtered tower's, as the skip leaves another's behind.
        const FBwBurningPatch& Patch = State.BurningGround[Index];
        FBwSimTower* const Tower = State.FindTower(Patch.TowerId);
        if (!Tower || Patch.EndTime <= Now)
        {
            State.BurningGround.erase(State.BurningGround.begin() + static_cast<std::ptrdiff_t>(Index));
            continue;
        }
        // A long step catches up every tick that fell due in it.
        const FVector Location = Patch.Location;
        const float Radius = Patch.Radius;
        double NextTick = Patch.NextTickTime;
        for (int32 Ticks = 0; Now >= NextTick; ++Ticks)
        {
            if (Ticks == MaxCatchUpTicks)
            {
                NextTick = Now + Tick;
                break;
            }
            BurnPatchOnce(State, *Tower, Location, Radius);
            NextTick += Tick;
        }
        State.BurningGround[Index].NextTickTime = NextTick;
        ++Index;
    }
}

void AddConfettiPatch(FBwSimState& State, const FVector& Location)
{
    if (!State.Rules)
    {
        return;
    }
    const FBwMutatorRules& Mutators = State.Rules->MutatorRules;
    const double EndTime = State.SimTime + Mutators.ConfettiSeconds;
    const double MergeRadius = Mutators.ConfettiRadius * 0.5;
    // Deaths close together refresh one patch instead of piling up new ones.
    for (FBwConfettiPatch& Patch : State.ConfettiPatches)
    {
        if (Patch.EndTime > State.SimTime &&
            FVector::DistSquared2D(Patch.Location, Location) <= MergeRadius * MergeRadius)
        {
            Patch.EndTime = EndTime;
            return;
        }
    }
    if (!State.ConfettiPatches.empty() &&
        static_cast<int64>(State.ConfettiPatches.size()) >= Mutators.ConfettiMaxPatches)
    {
        // min_element keeps the first of equal end times.
        State.ConfettiPatches.erase(std::min_element(State.ConfettiPatches.begin(), State.ConfettiPatches.end(),
                                                     [](const FBwConfettiPatch& A, const FBwConfettiPatch& B)
                                                     { return A.EndTime < B.EndTime; }));
    }
    State.ConfettiPatches.push_back(FBwConfettiPatch{Location, EndTime});
}

void StepConfetti(FBwSimState& State, const float /*StepSeconds*/)
{
    if (State.ConfettiPatches.empty())
    {
        return;
    }
    const double Now = State.SimTime;
    std::erase_if(State.ConfettiPatches, [Now](const FBwConfettiPatch& Patch) { return Patch.EndTime <= Now; });
    if (State.ConfettiPatches.empty() || Now < State.NextConfettiTick || !State.Rules)
    {
        return;
    }
    State.NextConfettiTick = Now + BwSimGroundEffectsPrivate::ConfettiTickSeconds;

    // The bleed itself is dealt as the enemy walks; here it is only marked.
    const FBwMutatorRules& Mutators = State.Rules->MutatorRules;
    const double BleedEnd = Now + Mutators.ConfettiBleedSeconds;
    FBwBorrowedIds Around(BwCombatScratchOf(State).Ids);
    for (const FBwConfettiPatch& Patch : State.ConfettiPatches)
    {
        Around->clear();
        State.FindEnemiesInRadius(Patch.Location, Mutators.ConfettiRadius, *Around);
        for (const int32 EnemyId : *Around)
        {
            FBwSimEnemy* const Enemy = State.FindEnemy(EnemyId);
            if (Enemy && Enemy->IsAlive())
            {
                Enemy->ConfettiEndTime = BleedEnd;
                Enemy->ForgetWalksPlainly();
            }
        }
    }
}
