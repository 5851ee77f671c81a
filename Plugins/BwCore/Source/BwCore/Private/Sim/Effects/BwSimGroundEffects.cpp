#include "BwLog.h"
#include "Math/MathUtility.h"
#include "Rules/BwFusionRules.h"
#include "Rules/BwGameRules.h"
#include "Sim/Effects/BwSimEffects.h"
#include "Sim/State/BwCombatScratch.h"
#include "Sim/State/BwEnemyQueries.h"
#include "Sim/State/BwSimEvents.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Statuses/BwBurnDose.h"
#include "TowerNumbers/BwFusionTable.h"

#include <algorithm>
#include <optional>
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
// tower stands, it has not ended and its next tick has not come, or it is another tower's in a filtered walk
// (bFiltered). Most patches are quiet in most steps; the walk over them writes nothing, so the list's bounds and the
// tower table stay in registers, and only a tower missing from the table asks FindTower.
template <bool bFiltered>
[[gnu::noinline]] size_t SkipQuietPatches(const FBwSimState& State, const size_t Index, const double Now,
                                          const int32 OnlyTowerId)
{
    const std::span<const FBwBurningPatch> Patches(State.BurningGround);
    const std::span<FBwSimTower* const> TowerTable(State.TowerById);
    const FBwBurningPatch* Patch = Patches.data() + Index;
    const FBwBurningPatch* const End = Patches.data() + Patches.size();
    for (; Patch != End; ++Patch)
    {
        if (bFiltered && Patch->TowerId != OnlyTowerId)
        {
            continue;
        }
        if (Now >= Patch->NextTickTime || !(Patch->EndTime > Now))
        {
            break;
        }
        // FindTower's own unsigned test: a negative id lands past the table's end.
        const size_t Slot = static_cast<uint32>(Patch->TowerId);
        if (!(Slot < TowerTable.size() && TowerTable[Slot]) && !State.FindTower(Patch->TowerId))
        {
            break;
        }
    }
    return static_cast<size_t>(Patch - Patches.data());
}

// Asks for what a dose reads of the records a few victims ahead, and for the table's entry of one further on, as
// PrefetchStruckEnemies does for a hit (which reads more of them).
[[gnu::always_inline]] inline void AskAhead(const FBwSimState& Sim, const FBwEnemyLookup& Enemies,
                                            const std::span<const int32> Ids, const size_t Index)
{
    constexpr size_t RecordAhead = 4;
    constexpr size_t IndexAhead = 2 * RecordAhead;
    if (Index + IndexAhead < Ids.size())
    {
        Sim.PrefetchEnemyIndex(Ids[Index + IndexAhead]);
    }
    if (Index + RecordAhead < Ids.size())
    {
        if (const FBwSimEnemy* const Ahead = Enemies.Find(Ids[Index + RecordAhead]))
        {
            __builtin_prefetch(&Ahead->StatusFlags);
            __builtin_prefetch(&Ahead->Burn);
            __builtin_prefetch(&Ahead->Poison);
        }
    }
}

// One tick of a patch: the tower's burn on every enemy in it, one stack each. Around is the step's list for the
// gather, borrowed once for all the patches that burn in it.
void BurnPatchOnce(FBwSimState& Sim, FBwSimTower& Tower, const FVector& Location, const float Radius,
                   TArray<int32>& Around)
{
    const FBwTowerStats& Stats = Tower.GetStats(Sim.Rules);
    // One dose for the whole patch: its numbers are the tower's, which nothing in a tick changes.
    const FBwBurnDose Dose = BwMakeBurnDose(Sim, Stats.BurnDamagePerSecond, Stats.BurnDuration, Stats.BurnMaxStacks,
                                            Stats.BurnDamageAmpPerStack, Tower.Id, 1, false, false);
    Around.clear();
    Sim.FindEnemiesInRadius(Location, Radius, Around);
    if (!Dose.bDoses)
    {
        return;
    }
    // The enemy table is read once for a run of doses, which touch nothing but the records; a burn that takes hold
    // may add or free records, so it ends the run and the next one reads the table again.
    const std::span<const int32> Ids(Around);
    size_t Index = 0;
    while (Index < Ids.size())
    {
        const FBwEnemyLookup Enemies(Sim);
        for (; Index < Ids.size(); ++Index)
        {
            AskAhead(Sim, Enemies, Ids, Index);
            const int32 EnemyId = Ids[Index];
            // The state's own record, found through its table.
            FBwSimEnemy* const Enemy = const_cast<FBwSimEnemy*>(Enemies.Find(EnemyId));
            float Burst = 0.0f;
            if (Enemy && !BwStackBurnDose(Sim, *Enemy, Dose, Burst))
            {
                BwBurnTakesHold(Sim, EnemyId, Dose.SourceTowerId, Burst);
                ++Index;
                break;
            }
        }
    }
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
    // Borrowed at the first burn: most steps burn nothing.
    std::optional<FBwBorrowedIds> Around;
    // By index: a patch that ended is taken out and the walk goes on at the same place.
    size_t Index = 0;
    while (true)
    {
        Index = OnlyTowerId == 0 ? SkipQuietPatches<false>(State, Index, Now, OnlyTowerId)
                                 : SkipQuietPatches<true>(State, Index, Now, OnlyTowerId);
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
            if (!Around)
            {
                Around.emplace(BwCombatScratchOf(State).Ids);
            }
            BurnPatchOnce(State, *Tower, Location, Radius, **Around);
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
