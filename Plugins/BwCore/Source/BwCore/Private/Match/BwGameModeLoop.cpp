/*
 * Advances the match in simulation steps of fixed length, whatever the frame rate. Tick does the
 * once-a-frame work, adds the frame's time to an accumulator and spends it through FixedStep until
 * less than a step is left, the match is held, or a limit on steps or wall-clock time is reached.
 * FixedStep moves the clock, lets the AI seats think, runs the building countdown or the wave, and
 * then steps the simulation. The actors are synced once, after the frame's last step.
 */
#include "AI/BwAIPlayer.h"
#include "BwLog.h"
#include "Engine/World.h"
#include "FrameProfile/BwFrameProfile.h"
#include "GameFramework/WorldSettings.h"
#include "HAL/PlatformTime.h"
#include "Match/AutoPlay/BwAutoPlayer.h"
#include "Match/BwGameMode.h"
#include "Match/BwHatShowcase.h"
#include "Match/BwStartGate.h"
#include "Match/Merges/BwMerges.h"
#include "Match/Purses/BwPurses.h"
#include "Match/Saves/BwMatchSaves.h"
#include "Match/Savings/BwSavings.h"
#include "Match/Votes/BwVotes.h"
#include "Match/Waves/BwMatchWaves.h"
#include "Misc/App.h"
#include "Players/BwGameState.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwWaveTypes.h"
#include "Sim/Movement/BwSimRoute.h"
#include "Sim/State/BwSimState.h"
#include "Sim/State/BwSimulationClock.h"
#include "TimerManager.h"
#include "TowerNumbers/BwBossAffixes.h"
#include "Waves/BwWaves.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwEnemyPath.h"
#include "WorldActors/BwMapLayout.h"
#include "WorldActors/BwSimSubsystem.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>
#include <cmath>

namespace BwGameModeLoop
{
// The steps one frame may run, and the wall-clock time it may spend on them when it renders.
constexpr int32 StepCap = 240;
constexpr double StepBudgetSeconds = 0.05;

// The frame profile's phases this loop times.

} // namespace BwGameModeLoop

void ABwGameMode::Tick(const float DeltaSeconds)
{
    using namespace BwGameModeLoop;
    Super::Tick(DeltaSeconds);
    GetVotes().UpdateVotes();
    if (!HatShowcaseRecords.empty() || QuitTime > 0.0)
    {
        BwHatShowcase::Step(*this);
    }
    SpawnBossAtTime();
    GetVotes().UpdatePactVote();
    // The holds are updated before the held check below. No step runs while the match is held, so
    // a hold that only the step loop updated could not end.
    const FBwOpenPrompts Prompts = ReadOpenPrompts();
    UpdateStartHolds(Prompts);
    GetSavings().WorkSavingLists();
    GetMerges().TimeOutMergeRequests();
    // Returns before the frame's time is added, so time spent held is not owed afterwards. CanStep
    // also vouches for LoadedRules and the game state, which the code below uses unchecked.
    if (!CanStep() || IsHeld())
    {
        return;
    }

    // The world's delta already carries its time dilation: a faster game gets more steps a frame.
    StepAccumulator += DeltaSeconds;
    // The lower bound of 1 prevents a division by zero; 20 steps a second give a step of 0.05 s.
    const float Step = 1.0f / static_cast<float>(std::max(1, LoadedRules->SimulationStepsPerSecond));
    bool bBudget = false;
    const int32 Cap = GetStepCap(Step, bBudget);
    // Only a budget reads the wall clock: a process that never renders steps without one.
    const double Started = bBudget ? FPlatformTime::Seconds() : 0.0;
    int32 Steps = 0;
    bool bDropOwed = false;
    while (StepAccumulator >= Step && Steps < Cap)
    {
        StepAccumulator -= Step;
        FixedStep(Step);
        // A step can bring up a reason to hold, so this is checked after each one and not just
        // once a frame.
        UpdateStartHolds(Prompts);
        ++Steps;
        if (IsHeld())
        {
            bDropOwed = true;
            break;
        }
        // The wall clock is read only when another step is due, so a frame that has caught up is
        // not reported as behind.
        if (!bBudget || StepAccumulator < Step)
        {
            continue;
        }
        const double Spent = FPlatformTime::Seconds() - Started;
        if (Spent >= StepBudgetSeconds)
        {
            UE_LOG(LogBwCore, Verbose, "The match fell %.2f s behind: %d steps took %.0f ms.", StepAccumulator, Steps,
                   Spent * 1000.0);
            bDropOwed = true;
            break;
        }
    }
    if (!bDropOwed && StepAccumulator >= Step)
    {
        UE_LOG(LogBwCore, Verbose, "The match fell %.2f s behind: a frame owed more than %d steps.", StepAccumulator,
               Cap);
        bDropOwed = true;
    }
    // Owed time is dropped, not carried over, or one slow frame would make the next ones slower
    // still. With 0.05 s steps and 20 s owed, a cap of 240 runs 12 s and drops 8 s, if the time
    // budget allows that many.
    if (bDropOwed)
    {
        StepAccumulator = 0.0f;
    }
    if (Steps > 0)
    {
        if (UBwSimSubsystem* const Simulation = GetSimulation())
        {
            const FBwScopedPhaseTimer Timer(EBwFramePhase::SyncViews);
            Simulation->SyncActors();
        }
    }
}

// There must be a way for enemies to walk: a path, or, on a map that is not a Valley, a ground
// grid in the simulation state.
bool ABwGameMode::CanStep() const
{
    if (!LoadedRules || !GetBwGameState())
    {
        return false;
    }
    if (EnemyPath)
    {
        return true;
    }
    const FBwSimState* const Sim = BwGetSimState(this);
    return MapLayout && MapLayout->MapType != EBwMapType::Valley && Sim && Sim->GroundGrid;
}

bool ABwGameMode::IsHeld() const
{
    const ABwGameState* const State = GetBwGameState();
    return State && (State->bGamePaused || State->PromptHolds != 0);
}

int32 ABwGameMode::GetStepCap(const float StepSeconds, bool& bOutBudget) const
{
    bOutBudget = FApp::CanEverRender();
    if (bOutBudget)
    {
        return BwGameModeLoop::StepCap;
    }
    // A run that never draws has no budget: it may owe as many steps as its largest frame can bring.
    const AWorldSettings* const Settings = GetWorld() ? GetWorld()->GetWorldSettings() : nullptr;
    // Gives the steps in the longest frame the engine lets through. At 0.4 s, dilation 50 and 60
    // steps a second that is 1200, so the cap is 1201; the extra step covers the fraction left in
    // the accumulator. Without world settings the result falls back to StepCap.
    const double Owed = Settings ? static_cast<double>(Settings->MaxUndilatedFrameTime) *
                                       static_cast<double>(Settings->GetEffectiveTimeDilation()) / StepSeconds
                                 : 0.0;
    return std::max(BwGameModeLoop::StepCap, static_cast<int32>(std::ceil(Owed)) + 1);
}

// A negative SpawnBossAt means no boss is asked for. The time is compared with the world's clock,
// not the simulation's, and maps without an enemy path are passed over.
void ABwGameMode::SpawnBossAtTime()
{
    const UWorld* const World = GetWorld();
    if (SpawnBossAt < 0.0f || !World || World->GetTimeSeconds() < SpawnBossAt || !LoadedRules || !EnemyPath)
    {
        return;
    }
    // Cleared before the boss is picked, so this is tried once even when no boss is found.
    SpawnBossAt = -1.0f;
    UBwEnemyDefinition* const Boss = GetWaves().PickBoss(0);
    if (!Boss)
    {
        return;
    }
    const auto HasMutator = [this](const FName& Id)
    { return std::find(Mutators.begin(), Mutators.end(), Id) != Mutators.end(); };
    const TArray<FName> Affixes = HasMutator(BwMutatorRogueBosses()) ? BwPickBossAffixes(Seed, 1, 0) : TArray<FName>();
    const TArray<EBwDamageType> Resists =
        HasMutator(BwMutatorAdvancedInvaders()) ? BwRollGroupResists(Seed, 1, 0) : TArray<EBwDamageType>();
    const FBwEnemyStats Stats = MakeSpawnStats(Boss, 1.0f, true, Affixes, Resists);
    TSharedPtr<IBwSimRoute> Route;
    SpawnEnemy(Boss, Stats, 0.0f, Route, -1);
    const FVector Start = EnemyPath->GetLocationAtDistance(0.0f);
    UE_LOG(LogBwCore, Log, "SpawnBossAt: %s walks on at (%.0f, %.0f).", *Boss->DisplayName.ToString(), Start.X,
           Start.Y);
}

// Runs one step. Tick calls it only after CanStep, which is why the game state is used here
// without a check.
void ABwGameMode::FixedStep(const float StepSeconds)
{
    using namespace BwGameModeLoop;
    UBwSimulationClock* const Clock = UWorld::GetSubsystem<UBwSimulationClock>(GetWorld());
    UBwSimSubsystem* const Simulation = GetSimulation();
    if (!Clock || !Simulation)
    {
        return;
    }
    FBwSimState& Sim = Simulation->Sim;
    Sim.PurgeRemovedEnemies();
    // When this returns true the step ends here, before the clock has moved or anything has acted.
    if (GetSaves().CheckResumePoint(StepSeconds))
    {
        return;
    }
    // The clock and the simulation's copy are set to the same time before anything in the step
    // reads it.
    Clock->SimTime += static_cast<double>(StepSeconds);
    Sim.SimTime = Clock->SimTime;
    const double Time = Clock->SimTime;
    {
        const FBwScopedPhaseTimer Timer(EBwFramePhase::Powers);
        UpdateSurgeTimer(Time);
    }
    if (bAutoPlay)
    {
        GetAutoPlayer().StepAutoPlay(Time);
    }
    // AI seats and waves act before Sim.Step, so what they build or spawn is part of this same
    // step.
    StepAISeats(Time);
    switch (GetBwGameState()->Phase)
    {
    case EBwMatchPhase::Building:
        StepBuilding(Time, StepSeconds);
        break;
    case EBwMatchPhase::WaveInProgress:
    {
        const FBwScopedPhaseTimer Timer(EBwFramePhase::WaveTick);
        GetWaves().StepWave(Time);
        break;
    }
    default:
        break;
    }
    Sim.Step(StepSeconds, Time);
}

void ABwGameMode::StepAISeats(const double Time)
{
    // A seat may leave while another thinks: the list holds weak references and skips the gone.
    const TArray<TWeakObjectPtr<ABwAIPlayer>> Seats = AIPlayerSeats;
    // Walks a copy, so seats that join or leave meanwhile do not upset the loop; a seat that joins
    // now first thinks in the next step.
    for (const TWeakObjectPtr<ABwAIPlayer>& Seat : Seats)
    {
        if (ABwAIPlayer* const AI = Seat.Get())
        {
            AI->StepThink(Time);
        }
    }
}

void ABwGameMode::StepBuilding(const double Time, const float StepSeconds)
{
    ABwGameState* const State = GetBwGameState();
    // SimTime has already moved on by StepSeconds, so moving NextWaveTime by as much keeps the gap
    // the same: with 30 s to go, 30 s remain. The wait ends for good once a tower stands or no
    // purse can buy one.
    if (bWaitingForFirstTower)
    {
        FString WhyNot;
        if (!UBwTowerRegistry::GetTowers(this).empty())
        {
            bWaitingForFirstTower = false;
            UE_LOG(LogBwCore, Log, "The first tower is built: the first wave's countdown runs.");
        }
        else if (!GetPurses().CanAnyPurseBuyATower(WhyNot))
        {
            // Waiting for a tower no one can buy would hold the match for ever.
            bWaitingForFirstTower = false;
            UE_LOG(LogBwCore, Warning, "%s: the first wave's countdown runs.", *WhyNot);
        }
        else
        {
            // The countdown stands still until the first tower stands.
            NextWaveTime += static_cast<double>(StepSeconds);
        }
    }
    State->bWaitingForFirstTower = bWaitingForFirstTower;
    State->SetWaveCountdown(static_cast<float>(NextWaveTime - Time));
    if (Time >= NextWaveTime)
    {
        const FBwScopedPhaseTimer Timer(EBwFramePhase::WaveTick);
        GetWaves().StartWave();
    }
}

// Multiplies both factors, so a TimeScale of 2 at a GameSpeed of 1.5 runs the world at 3. The game
// state is told GameSpeed alone.
void ABwGameMode::ApplyGameSpeed()
{
    const float Dilation = TimeScale * GameSpeed;
    if (AWorldSettings* const Settings = GetWorld() ? GetWorld()->GetWorldSettings() : nullptr)
    {
        // Raised first because SetTimeDilation clamps to this limit. It is never lowered here.
        Settings->MaxGlobalTimeDilation = std::max(Settings->MaxGlobalTimeDilation, Dilation);
        Settings->SetTimeDilation(Dilation);
    }
    if (ABwGameState* const State = GetBwGameState())
    {
        State->SetGameSpeed(GameSpeed);
    }
}

// Timers count dilated time, so the delay is scaled up: 3 real seconds at dilation 2 are set as 6.
// The dilation is read once, so a later change of speed changes the real wait. The callback runs
// once, or not at all without a world, and callers get no handle to cancel it.
void ABwGameMode::SetRealTimer(const float RealSeconds, TFunction<void()> Callback)
{
    UWorld* const World = GetWorld();
    if (!World)
    {
        return;
    }
    const AWorldSettings* const Settings = World->GetWorldSettings();
    const float Dilation = Settings ? Settings->GetEffectiveTimeDilation() : 1.0f;
    FTimerHandle Handle;
    World->GetTimerManager().SetTimer(Handle, std::move(Callback), RealSeconds * Dilation, false);
}
