#include "BwLog.h"
#include "Math/MathUtility.h"
#include "Rules/BwFusionRules.h"
#include "Rules/BwGameRules.h"
#include "Sim/State/BwCombatScratch.h"
#include "Sim/State/BwSimEvents.h"
#include "Sim/State/BwSimState.h"
#include "TowerNumbers/BwFusionTable.h"

#include <algorithm>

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

// One tick of a patch: the tower's burn on every enemy in it, one stack each.
void BurnPatchOnce(FBwSimState& Sim, FBwSimTower& Tower, const FVector& Location, const float Radius)
{
    const FBwTowerStats& Stats = Tower.GetStats(Sim.Rules);
    FBwBorrowedIds Around(BwCombatScratchOf(Sim).Ids);
    Sim.FindEnemiesInRadius(Location, Radius, *Around);
    for (const int32 EnemyId : *Around)
    {
        Sim.ApplyBurn(EnemyId, Stats.BurnDamagePerSecond, Stats.BurnDuration, Stats.BurnMaxStacks,
                      Stats.BurnDamageAmpPerStack, Tower.Id, 1, false, false);
    }
}
} // namespace BwSimGroundEffectsPrivate

void FBwSimState::AddBurningGround(FBwSimTower& Tower, const FVector& Location)
{
    using namespace BwSimGroundEffectsPrivate;
    const FBwSignatureFusions& Fusions = BwGetSignatureFusions(Rules);
    const float Radius = Tower.GetStats(Rules).SplashRadius * Fusions.FirestormRadiusShare;
    if (!(Radius > 0.0f))
    {
        return;
    }
    const int32 TowerId = Tower.Id;
    const auto IsTowers = [TowerId](const FBwBurningPatch& Patch) { return Patch.TowerId == TowerId; };
    int32 Count = static_cast<int32>(std::count_if(BurningGround.begin(), BurningGround.end(), IsTowers));
    for (; Count >= FMath::Max(1, Fusions.FirestormMaxPatches); --Count)
    {
        BurningGround.erase(std::find_if(BurningGround.begin(), BurningGround.end(), IsTowers));
    }

    FBwBurningPatch& Patch = BurningGround.emplace_back();
    Patch.TowerId = TowerId;
    Patch.Location = Location;
    Patch.Radius = Radius;
    Patch.EndTime = SimTime + Fusions.FirestormSeconds;
    Patch.NextTickTime = SimTime + BurnTickSeconds(Fusions);

    UE_LOG(LogBwCore, Verbose, "Tower #%d left burning ground at (%.0f, %.0f), %.0f wide.", TowerId, Location.X,
           Location.Y, static_cast<double>(Radius));
    if (Events)
    {
        FBwBorrowedPoints Points(BwCombatScratchOf(*this).Points);
        Points->push_back(Location);
        Events->OnFusion(Tower, BwFusionId::Firestorm, *Points, Radius);
    }
}

void FBwSimState::StepBurningGround(const float /*StepSeconds*/, const int32 OnlyTowerId)
{
    using namespace BwSimGroundEffectsPrivate;
    if (BurningGround.empty())
    {
        return;
    }
    const double Now = SimTime;
    const double Tick = BurnTickSeconds(BwGetSignatureFusions(Rules));
    // By index: a patch that ended is taken out and the walk goes on at the same place.
    size_t Index = 0;
    while (Index < BurningGround.size())
    {
        const FBwBurningPatch& Patch = BurningGround[Index];
        if (OnlyTowerId != 0 && Patch.TowerId != OnlyTowerId)
        {
            ++Index;
            continue;
        }
        FBwSimTower* const Tower = FindTower(Patch.TowerId);
        if (!Tower || Patch.EndTime <= Now)
        {
            BurningGround.erase(BurningGround.begin() + static_cast<std::ptrdiff_t>(Index));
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
            BurnPatchOnce(*this, *Tower, Location, Radius);
            NextTick += Tick;
        }
        BurningGround[Index].NextTickTime = NextTick;
        ++Index;
    }
}

void FBwSimState::AddConfettiPatch(const FVector& Location)
{
    if (!Rules)
    {
        return;
    }
    const FBwMutatorRules& Mutators = Rules->MutatorRules;
    const double EndTime = SimTime + Mutators.ConfettiSeconds;
    const double MergeRadius = Mutators.ConfettiRadius * 0.5;
    // Deaths close together refresh one patch instead of piling up new ones.
    for (FBwConfettiPatch& Patch : ConfettiPatches)
    {
        if (Patch.EndTime > SimTime && FVector::DistSquared2D(Patch.Location, Location) <= MergeRadius * MergeRadius)
        {
            Patch.EndTime = EndTime;
            return;
        }
    }
    if (!ConfettiPatches.empty() && static_cast<int64>(ConfettiPatches.size()) >= Mutators.ConfettiMaxPatches)
    {
        // min_element keeps the first of equal end times.
        ConfettiPatches.erase(std::min_element(ConfettiPatches.begin(), ConfettiPatches.end(),
                                               [](const FBwConfettiPatch& A, const FBwConfettiPatch& B)
                                               { return A.EndTime < B.EndTime; }));
    }
    ConfettiPatches.push_back(FBwConfettiPatch{Location, EndTime});
}

void FBwSimState::StepConfetti(const float /*StepSeconds*/)
{
    if (ConfettiPatches.empty())
    {
        return;
    }
    const double Now = SimTime;
    std::erase_if(ConfettiPatches, [Now](const FBwConfettiPatch& Patch) { return Patch.EndTime <= Now; });
    if (ConfettiPatches.empty() || Now < NextConfettiTick || !Rules)
    {
        return;
    }
    NextConfettiTick = Now + BwSimGroundEffectsPrivate::ConfettiTickSeconds;

    // The bleed itself is dealt as the enemy walks; here it is only marked.
    const FBwMutatorRules& Mutators = Rules->MutatorRules;
    const double BleedEnd = Now + Mutators.ConfettiBleedSeconds;
    FBwBorrowedIds Around(BwCombatScratchOf(*this).Ids);
    for (const FBwConfettiPatch& Patch : ConfettiPatches)
    {
        Around->clear();
        FindEnemiesInRadius(Patch.Location, Mutators.ConfettiRadius, *Around);
        for (const int32 EnemyId : *Around)
        {
            FBwSimEnemy* const Enemy = FindEnemy(EnemyId);
            if (Enemy && Enemy->IsAlive())
            {
                Enemy->ConfettiEndTime = BleedEnd;
            }
        }
    }
}
