#include "FrameProfile/BwFrameProfile.h"
#include "Math/MathUtility.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Sim/Effects/BwSimEffects.h"
#include "Sim/Enemies/BwSimEnemies.h"
#include "Sim/Fusions/BwSimFusions.h"
#include "Sim/Movement/BwSimMovement.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Summons/BwSimSummons.h"
#include "Sim/Towers/BwSimTowers.h"
#include "Sim/Towers/BwTowerTurn.h"
#include "TowerNumbers/BwTowerDps.h"

#include <algorithm>
#include <cmath>

namespace BwSimStepPrivate
{
// The enemy the Field Medics measure a tower's damage against: no armour, a fifth always getting through.
constexpr FBwDpsTarget MedicsTarget{0.0f, 0.2f, 0.0f, 1.0f};

// The tower turns of a step, in the listed order; returns how many towers took one and books the aura lists they
// reused. Made for each of the run's fatigue and fire floor settings (FBwTurnRules::bFatigues, bFloorOn), whose turns
// then skip the tests of what is off, and for each way the run is timed (StartTurn, called before each turn with the
// tower and its look), so that no turn tests for a timing the run does not use. The run's rules are its own copy,
// which no call outside the turn sees, so that they stay in registers.
template <bool bFatigues, bool bFloorOn, class TStartTurn>
[[gnu::noinline]] int64 RunTurns(FBwSimState& State, const TArray<int32>& TowerIds, const FBwTurnRules& RunRules,
                                 const TStartTurn StartTurn, const float StepSeconds, const double Time)
{
    FBwTurnRules TurnRules = RunRules;
    // The run's rules made the tower context current, so its list holds the records of these ids in their order
    // until a turn adds or removes a tower (FBwTurnRules::ListedTurns); a turn takes its record from there rather
    // than finding it by id. The list is the state's own records, kept read-only for the aura code. The turns after
    // the listed ones find their towers by id.
    const FBwSimTower* const* const Listed = State.TowerContext.Towers.data();
    const size_t Count = TowerIds.size();
    TurnRules.ListedTurns = Count;
    size_t Index = 0;
    while (Index < TurnRules.ListedTurns)
    {
        // Never null: each listed id has its record, which the list was made from.
        FBwSimTower& Tower = *const_cast<FBwSimTower*>(Listed[Index]);
        ++Index;
        StartTurn(Tower, static_cast<uint8>(Tower.Spec.Look));
        BwStepTowerTurnOf<bFatigues, bFloorOn>(State, Tower, TurnRules, StepSeconds, Time);
    }
    // Every listed turn took one.
    int64 Stepped = static_cast<int64>(Index);
    for (; Index < Count; ++Index)
    {
        FBwSimTower* const Tower = State.FindTower(TowerIds[Index]);
        if (!Tower)
        {
            continue;
        }
        ++Stepped;
        StartTurn(*Tower, static_cast<uint8>(Tower->Spec.Look));
        BwStepTowerTurnOf<bFatigues, bFloorOn>(State, *Tower, TurnRules, StepSeconds, Time);
    }
    TurnRules.BookReusedAuraLists(Stepped);
    return Stepped;
}

// RunTurns made for the run's rules.
template <class TStartTurn>
int64 RunTurnsTimedBy(FBwSimState& State, const TArray<int32>& TowerIds, const FBwTurnRules& TurnRules,
                      const TStartTurn& StartTurn, const float StepSeconds, const double Time)
{
    if (TurnRules.bFatigues)
    {
        return TurnRules.bFloorOn ? RunTurns<true, true>(State, TowerIds, TurnRules, StartTurn, StepSeconds, Time)
                                  : RunTurns<true, false>(State, TowerIds, TurnRules, StartTurn, StepSeconds, Time);
    }
    return TurnRules.bFloorOn ? RunTurns<false, true>(State, TowerIds, TurnRules, StartTurn, StepSeconds, Time)
                              : RunTurns<false, false>(State, TowerIds, TurnRules, StartTurn, StepSeconds, Time);
}
} // namespace BwSimStepPrivate

void FBwSimState::Step(const float StepSeconds, const double Time)
{
    SimTime = Time;
    PreStep(StepSeconds);
    CompactHeldIds();
    const FKillBatch Kills(*this);
    // Each phase's wall-clock time goes to its slot of the frame profile while cost sampling is on. A phase whose
    // list is empty books its scope without a clock read, and the phase after it starts from a reading of its own,
    // so that the idle phase's look is booked to no one: but the nav phase's, a flag test, which the enemies keep.
    FBwPhaseRun Phases(BwIsCostSampling());

    const bool bReroute = GroundGrid && IsGroundGridChanged(*this);
    if (bReroute)
    {
        RerouteEnemies();
    }
    Phases.EndPhase(EBwFramePhase::Nav, bReroute);
    {
        const bool bSampled = BwRollSamples(BwCostSampleRoll());
        // The walk reads the list before its first turn: enemies spawned while the phase runs wait for the next step,
        // killed ones are skipped.
        const bool bWalkers = !WalkingIds.empty();
        // On a sampled step the enemies' samples run from the reading that ended the nav phase to the one that
        // ends this phase.
        FBwCostSample Sample(nullptr, 0, false);
        if (bSampled && Phases.IsTiming())
        {
            Sample.StartFrom(Phases.GetLastSeconds());
        }
        const int64 Stepped = StepEnemies(*this, WalkingIds, Sample, bSampled, StepSeconds, SimTime);
        BwFrameProfile::AddCount(EBwFrameCounter::EnemySteps, Stepped);
        if (Sample.bRunning)
        {
            Phases.EndPhaseAt(EBwFramePhase::Enemies, Sample.Finish());
        }
        else
        {
            Phases.EndPhase(EBwFramePhase::Enemies, bWalkers);
        }
        if (!bWalkers)
        {
            Phases.Restart();
        }
    }
    StepTowerLinks(*this, StepSeconds);
    StepSunderPulses(*this, StepSeconds);
    Phases.EndPhase(EBwFramePhase::Beams);
    const bool bGround = !BurningGround.empty() || !ConfettiPatches.empty();
    StepBurningGround(*this, StepSeconds);
    StepConfetti(*this, StepSeconds);
    Phases.EndPhase(EBwFramePhase::BurningGround, bGround);
    const bool bCascades = !Cascades.empty();
    if (bCascades && !bGround)
    {
        Phases.Restart();
    }
    RunCascades(*this);
    Phases.EndPhase(EBwFramePhase::Cascades, bCascades);
    // The tower turns time themselves, tower by tower, from where the cascades ended to where the summons start.
    if (!bCascades)
    {
        Phases.Restart();
    }
    RunTowerTurns(StepSeconds, Time, Phases);
    const bool bSummons = !Summons.empty();
    StepSummons(*this, StepSeconds);
    Phases.EndPhase(EBwFramePhase::Summons, bSummons);
    // The triggers the attacks and the summons raised.
    const bool bRaised = !Cascades.empty();
    if (bRaised && !bSummons)
    {
        Phases.Restart();
    }
    RunCascades(*this);
    Phases.EndPhase(EBwFramePhase::Cascades, bRaised);
}

void FBwSimState::RunTowerTurns(const float StepSeconds, const double Time, FBwPhaseRun& Phases)
{
    const bool bSampled = BwRollSamples(BwStepCostSampleRoll());
    if (TowerStepIdsVersion != TowerVersion)
    {
        TowerStepIds.assign(TowerIds.begin(), TowerIds.end());
        TowerStepIdsVersion = TowerVersion;
    }
    // Every tower's step is timed while cost sampling is on, by a cost sample on sampled steps and straight into
    // its role's slot on the others; one clock read between two towers ends the one and starts the next, the
    // first starts at the reading that ended the phase before, and the phase after starts at the last one's end.
    FBwCostSample Sample(0, 0, EBwCostWeightClass::Step, false);
    FBwTowerKindRun KindRun(BwIsCostSampling() && !bSampled);
    if (Phases.IsTiming() && bSampled)
    {
        Sample.StartFrom(Phases.GetLastSeconds());
    }
    else if (Phases.IsTiming())
    {
        KindRun.StartFrom(Phases.GetLastSeconds());
    }
    using namespace BwSimStepPrivate;
    const FBwTurnRules TurnRules(*this);
    // A sampled step times its towers by cost samples alone, the others by their roles alone: the unused one
    // would do nothing (its sample never starts, its kind run does not time).
    const int64 Stepped =
        bSampled
            ? RunTurnsTimedBy(
                  *this, TowerStepIds, TurnRules,
                  [&Sample](const FBwSimTower& Tower, const uint8 Look) { Sample.StartNextStep(Tower.Id, Look); },
                  StepSeconds, Time)
            : RunTurnsTimedBy(
                  *this, TowerStepIds, TurnRules,
                  [&KindRun](const FBwSimTower&, const uint8 Look) { KindRun.StartNext(Look); }, StepSeconds, Time);
    BwFrameProfile::AddCount(EBwFrameCounter::TowerSteps, Stepped);
    if (Phases.IsTiming())
    {
        Phases.RestartAt(bSampled ? Sample.Finish() : KindRun.Finish());
    }
}

void FBwSimState::CompactHeldIds()
{
    std::erase_if(HeldIds,
                  [this](const int32 EnemyId)
                  {
                      const FBwSimEnemy* const Enemy = FindEnemy(EnemyId);
                      return !Enemy || Enemy->bDead || Enemy->HolderTowerId == 0;
                  });
}

void FBwSimState::StepSingleEnemy(const int32 EnemyId, const float StepSeconds, const double Time)
{
    SimTime = Time;
    PreStep(StepSeconds);
    if (FBwSimEnemy* const Enemy = FindEnemy(EnemyId))
    {
        StepEnemy(*this, *Enemy, StepSeconds, SimTime);
    }
}

void FBwSimState::StepSingleTower(const int32 TowerId, const float StepSeconds, const double Time)
{
    SimTime = Time;
    FBwSimTower* const Tower = FindTower(TowerId);
    if (!Tower)
    {
        return;
    }
    StepBurningGround(*this, StepSeconds, TowerId);
    RunCascades(*this);
    StepTowerAttack(*this, *Tower, StepSeconds, Time);
    StepSummons(*this, StepSeconds, TowerId);
    RunCascades(*this);
}

void FBwSimState::PreStep(const float StepSeconds)
{
    // The healing itself is the per-enemy step's; here only its rate.
    (void)StepSeconds;
    if (!Rules)
    {
        StampedeBonus = 0.0f;
        ArmsRaceBonus = 0.0f;
        MedicsHealPerSecond = 0.0f;
        MedicsNextLook = 0.0;
        return;
    }
    const FBwMutatorRules& Mutators = Rules->MutatorRules;

    StampedeBonus = 0.0f;
    if (Mutators.bStampede && Mutators.StampedeMax > 0.0f)
    {
        const float LiveTowers = static_cast<float>(Towers.size());
        StampedeBonus =
            Mutators.StampedeMax * (1.0f - std::exp(-LiveTowers * Mutators.StampedePerTower / Mutators.StampedeMax));
    }

    ArmsRaceBonus = 0.0f;
    if (Mutators.bArmsRace)
    {
        const float Knee = FMath::Max(Mutators.ArmsRaceKnee, 1.0f);
        const float Count = static_cast<float>(FMath::Max<int64>(ArmsRaceCount, 0));
        ArmsRaceBonus = Knee * std::log(1.0f + Count / Knee);
    }

    if (!Mutators.bFieldMedics || !bSampleTowersForMedics)
    {
        MedicsHealPerSecond = 0.0f;
        MedicsNextLook = 0.0;
        return;
    }
    if (SimTime < MedicsNextLook)
    {
        return;
    }
    MedicsNextLook = SimTime + Mutators.MedicsLookSeconds;
    float Largest = 0.0f;
    for (const int32 TowerId : TowerIds)
    {
        FBwSimTower* const Tower = FindTower(TowerId);
        if (!Tower || Tower->Spec.Traits.empty() || Tower->Spec.Delivery == EBwDelivery::None)
        {
            continue;
        }
        const float AuraBonus = GetTowerContext().GetAuraSources(*Tower).Total;
        const FBwTowerDps Dps =
            BwTowerDps(Tower->Spec, Tower->GetStats(Rules), BwSimStepPrivate::MedicsTarget, 1.0f + AuraBonus, Rules);
        Largest = FMath::Max(Largest, Dps.Single);
    }
    MedicsHealPerSecond = Largest * Mutators.MedicsShare;
}

FString FBwSimState::WhyNotQuiet() const
{
    // Inside a kill batch the killed are still listed, dead.
    const bool bWalking = KillBatchDepth == 0
                              ? !WalkingIds.empty()
                              : std::any_of(WalkingIds.begin(), WalkingIds.end(),
                                            [this](const int32 EnemyId) { return IsEnemyAlive(EnemyId); });
    if (bWalking || !HeldIds.empty())
    {
        return "an enemy is alive";
    }
    for (const int32 TowerId : TowerIds)
    {
        const FBwSimTower* const Tower = FindTower(TowerId);
        if (!Tower)
        {
            continue;
        }
        if (!Tower->Mouth.empty())
        {
            return FString::Printf("%s holds an enemy", *Tower->Spec.DisplayName.ToString());
        }
        if (SimTime <= Tower->OrbitUntil)
        {
            return FString::Printf("%s is still circling", *Tower->Spec.DisplayName.ToString());
        }
    }
    for (const FBwSimSummon& Summon : Summons)
    {
        if (Summon.Hold.EnemyId != 0)
        {
            return "a summon is on an enemy";
        }
    }
    return FString();
}
