#pragma once

#include "CoreTypes.h"
#include "HAL/PlatformTime.h"
#include "Math/MathUtility.h"
#include "Text/String.h"

#include <unordered_map>

class UObject;
struct FBwCostSample;

// The frame profile: a process-wide table of where the game's time goes (seconds and samples per numbered
// phase and per tower role, counters of work done) and, beside it, the sampled costs of single towers and
// enemy kinds. Subsystems feed it; the busy meter and the reports read it. Game thread only, nothing locked.
//
// Two switches: cost sampling (on at start; off with -BwNoProfile) lets the callers time their coarse phases
// and the cost samples run; deep profiling (off at start; on with -BwDeepProfile) lets the scoped phase timers
// run. With both off nothing reads the clock.

// The phases of a frame the table books time to, by their fixed numbers: the reports name them by number and
// compare tables across builds. The simulation step's coarse phases come first, the deep ones from 25 on.
enum class EBwFramePhase : uint8
{
    Nav = 0,
    Enemies = 1,
    Beams = 2,
    BurningGround = 3,
    Cascades = 4,
    Summons = 5,
    ShotsDrawn = 6,
    SummonsDrawn = 7,
    StatusesDrawn = 8,
    AIThink = 9,
    AIMeasure = 10,
    AIFeed = 11,
    AIMerges = 12,
    AIChoices = 13,
    Powers = 14,
    WaveTick = 15,
    SyncViews = 16,
    EffectPlays = 17,
    HudDraw = 18,
    HudBars = 19,
    HudRings = 20,
    HudLabels = 21,
    EnemyMotion = 22,
    ShotAim = 23,
    // Time spent while the accounting was suspended.
    PlayOut = 24,
    DeepEnemyStatus = 25,
    DeepEnemyAbility = 26,
    DeepEnemyMove = 27,
    DeepDamage = 28,
    DeepListener = 29,
    DeepTargetSearch = 30,
    DeepTowerFire = 31,
    DeepCascadePlay = 32,
    DeepBuffRebuild = 33,
    DeepEnemySpawn = 34,
    DeepLogWrite = 35,
    Count = 36,
};

// The table's event counters, by their fixed numbers.
enum class EBwFrameCounter : uint8
{
    Novas = 0,
    Effects = 1,
    AISpotChecks = 2,
    AIJudged = 3,
    EnemySteps = 4,
    TowerSteps = 5,
    TargetSearches = 6,
    EnemiesScanned = 7,
    Shots = 8,
    DamageCalls = 9,
    ListenerCalls = 10,
    BuffHits = 11,
    BuffMisses = 12,
    Count = 13,
};

// What a tower's cost sample measures, by its fixed number.
enum class EBwCostWeightClass : uint8
{
    Step = 0,
    SummonPass = 1,
    Cascade = 2,
};

inline constexpr int32 BwFramePhaseCount = static_cast<int32>(EBwFramePhase::Count);
inline constexpr int32 BwFrameRoleCount = 14;
inline constexpr int32 BwFrameCounterCount = static_cast<int32>(EBwFrameCounter::Count);

struct FBwClockCost;

// The table: 113 values that readers copy as one block and compare as differences.
struct FBwLagLedger
{
    // Slot by slot, this table minus an earlier copy.
    FBwLagLedger Since(const FBwLagLedger& Earlier) const;
    // Of a difference: the seconds that measuring cost over that stretch, two clock reads per timed scope and
    // one ledger update per sample-map update.
    double ScopeCost(const FBwClockCost& Cost) const;

    double PhaseSeconds[BwFramePhaseCount] = {};
    int64 PhaseSamples[BwFramePhaseCount] = {};
    // By tower role (EBwTowerRole); roles above 13 share slot 13.
    double RoleSeconds[BwFrameRoleCount] = {};
    int64 RoleSamples[BwFrameRoleCount] = {};
    int64 Counters[BwFrameCounterCount] = {};
};

// The sampled cost of one tower, by weight class: its steps, its summon passes, its cascades.
struct FBwTowerCost
{
    uint8 Role = 0;
    double StepSeconds = 0.0;
    double SummonSeconds = 0.0;
    double CascadeSeconds = 0.0;
    // Steps, counted with the sampling weight, so that it estimates all of them.
    int64 Steps = 0;
};

// The sampled cost of one enemy kind, by slot: 0 its steps, 1 its syncs, 2 its motion.
struct FBwEnemyCost
{
    double StepSeconds = 0.0;
    double SyncSeconds = 0.0;
    double MotionSeconds = 0.0;
    int64 Calls = 0;
};

// The sampled thinking of one AI player.
struct FBwAICost
{
    // The latest name it was given.
    FString Name;
    double ThinkSeconds = 0.0;
    int64 Thinks = 0;
};

// What measuring costs: ns per read of the high-resolution clock and per update of a sample map (measured once
// per process), and the overhead counters since they were last read.
struct FBwClockCost
{
    double ClockNs = 0.0;
    double LedgerNs = 0.0;
    // Timed cost samples that the table's counts don't show.
    int64 UncountedScopes = 0;
    // Updates of the sample maps.
    int64 SampleUpdates = 0;
};

namespace BwFrameProfilePrivate
{
// The switches and the table, where the inline hooks below read them: a hook whose switch is off costs a load
// and a branch, no call.
struct FProfileSwitches
{
    bool bDeepProfile = false;
    bool bCostSampling = true;
    int32 PauseDepth = 0;
};
extern FProfileSwitches GSwitches;
extern FBwLagLedger GTable;

// The slot of a role: roles past the table share its last slot.
inline uint8 RoleSlot(const uint8 Role)
{
    return Role < BwFrameRoleCount ? Role : static_cast<uint8>(BwFrameRoleCount - 1);
}

// AddRoleSeconds where the caller knows no pause is open.
inline void BookRoleSeconds(const uint8 Role, const double Seconds, const int64 Steps)
{
    const uint8 Slot = RoleSlot(Role);
    GTable.RoleSeconds[Slot] += Seconds;
    GTable.RoleSamples[Slot] += Steps;
}

// Seconds of tower steps to their role's slot, with the number of steps they took; nothing while a pause is open.
// Inline: a run of tower turns whose kinds change from tower to tower books one a turn.
inline void AddRoleSeconds(const uint8 Role, const double Seconds, const int64 Steps)
{
    if (GSwitches.PauseDepth > 0)
    {
        return;
    }
    BookRoleSeconds(Role, Seconds, Steps);
}

// The tower and summon samples stand for four passes each.
constexpr double TowerSampleWeight = 4.0;
constexpr int64 TowerSampleSteps = 4;
// Tower ids below this find their entry of the tower-cost map through a flat index instead of a hash look-up.
constexpr int32 TowerIndexRoom = 1024;

// What the cost samples share, where the inline hand-over between two towers' step samples reads it.
struct FSampleTally
{
    // The innermost running sample.
    FBwCostSample* CurrentCostSample = nullptr;
    // Finished samples; updates of the sample maps since BwMeasureClockCost last read them.
    int64 CostSamples = 0;
    int64 SampleUpdates = 0;
    // Each indexed tower's entry in the tower-cost map, once it has one; emptied when the map is taken. The map's
    // entries stay where they are while it grows, so the pointers hold until then.
    FBwTowerCost* TowerCostIndex[TowerIndexRoom] = {};
};
extern FSampleTally GTally;

// The tower's entry in the tower-cost map through the flat index, null when it has none there yet.
inline FBwTowerCost* FindIndexedTowerCost(const int32 TowerId)
{
    return static_cast<uint32>(TowerId) < static_cast<uint32>(TowerIndexRoom)
               ? GTally.TowerCostIndex[static_cast<uint32>(TowerId)]
               : nullptr;
}
// The sampling draws' xorshift32 generator: starts where the process starts and is never reset.
extern uint32 GRollState;

// A draw that samples one in SampleEvery: a power of two, so that the test is a mask. Inline, since the
// simulation step draws three times.
template <uint32 SampleEvery>
inline uint32 DrawRoll()
{
    static_assert(SampleEvery != 0 && (SampleEvery & (SampleEvery - 1)) == 0, "one in a power of two");
    if (!GSwitches.bCostSampling)
    {
        return 0;
    }
    uint32 Value = GRollState;
    Value ^= Value << 13;
    Value ^= Value >> 17;
    Value ^= Value << 5;
    GRollState = Value;
    return (Value & ~0xFFu) + ((Value & (SampleEvery - 1)) == 0 ? 1u : 0u);
}
} // namespace BwFrameProfilePrivate

// The process-wide table.
inline FBwLagLedger& BwGetLagLedger()
{
    return BwFrameProfilePrivate::GTable;
}
// A phase's or counter's name in the table, "unknown" for a number outside it.
const char* BwLagPhaseName(uint8 Phase);
const char* BwLagCounterName(uint8 Counter);
// The sample maps the cost samples write, by tower id and by object (an enemy kind's definition).
const std::unordered_map<int32, FBwTowerCost>& BwGetTowerCosts();
const std::unordered_map<const UObject*, FBwEnemyCost>& BwGetEnemyCosts();

// Hand the recorded costs over to the caller (what its map held is dropped); the process-wide map is left
// empty with its room kept.
void BwTakeTowerCosts(std::unordered_map<int32, FBwTowerCost>& Out);
void BwTakeEnemyCosts(std::unordered_map<const UObject*, FBwEnemyCost>& Out);
void BwTakeAICosts(std::unordered_map<int32, FBwAICost>& Out);

// The clock and ledger costs with the overhead counters, which start again from 0.
FBwClockCost BwMeasureClockCost();
// Ns per update of a sample map, measured on a scratch map.
double BwMeasureLedgerCost();

namespace BwLagLedger
{
// One AI player's think, while cost sampling is on.
void Record(int32 Number, const FString& Name, double Seconds);
} // namespace BwLagLedger

// The cost-sampling switch; switching reserves room in the sample maps so that recording doesn't allocate.
void BwSetCostSampling(bool bOn);
inline bool BwIsCostSampling()
{
    return BwFrameProfilePrivate::GSwitches.bCostSampling;
}

// The shared xorshift32 draws that decide which work is sampled: the new state with its low 8 bits cleared,
// plus 1 when this draw samples (bit 0 is the answer); 0, without a draw, while cost sampling is off.
// One in eight samples an enemy pass, one in four a tower or summon pass.
inline uint32 BwCostSampleRoll()
{
    return BwFrameProfilePrivate::DrawRoll<8>();
}
inline uint32 BwStepCostSampleRoll()
{
    return BwFrameProfilePrivate::DrawRoll<4>();
}
inline bool BwRollSamples(const uint32 Roll)
{
    return (Roll & 1u) != 0;
}

namespace BwFrameProfile
{
// The deep-profiling switch that the scoped timers obey.
void SetOn(bool bOn);
inline bool IsOn()
{
    return BwFrameProfilePrivate::GSwitches.bDeepProfile;
}

// Straight additions, made by callers that time their own phase while cost sampling is on; nothing while a
// pause is open. Numbers outside the table are ignored.
void AddPhase(EBwFramePhase Phase, double Seconds);
// Returns the counter's index.
inline int32 AddCount(const EBwFrameCounter Counter, const int64 Amount)
{
    const size_t Slot = static_cast<size_t>(Counter);
    if (Slot < BwFrameCounterCount && BwFrameProfilePrivate::GSwitches.PauseDepth == 0)
    {
        BwFrameProfilePrivate::GTable.Counters[Slot] += Amount;
    }
    return static_cast<int32>(Slot);
}
void AddTowerKind(uint8 Role, double Seconds);

// Suspends the accounting around work that must not be charged (a tower trial's private simulation): returns
// the start time to hand to EndPause. The paused time is booked to PlayOut once the outermost pause ends, and
// kept out of the running timer and cost sample.
double BeginPause();
void EndPause(double StartSeconds);

// Finished cost samples, and those of them that don't go to the role slots.
int64 GetCostSamples();
int64 GetSideSamples();
} // namespace BwFrameProfile

// Times one phase from construction to destruction while deep profiling is on; a timer nested inside keeps
// its time for itself, so each phase books only its own time. Lives on the stack; ends in reverse order.
struct FBwScopedPhaseTimer
{
    explicit FBwScopedPhaseTimer(const EBwFramePhase InPhase) : Phase(InPhase)
    {
        if (BwFrameProfilePrivate::GSwitches.bDeepProfile)
        {
            Start();
        }
    }
    ~FBwScopedPhaseTimer()
    {
        if (bRunning)
        {
            Stop();
        }
    }
    FBwScopedPhaseTimer(const FBwScopedPhaseTimer&) = delete;
    FBwScopedPhaseTimer& operator=(const FBwScopedPhaseTimer&) = delete;

    EBwFramePhase Phase = EBwFramePhase::Nav;
    bool bRunning = false;
    double StartSeconds = 0.0;
    // Time of the timers nested inside it.
    double ChildSeconds = 0.0;
    FBwScopedPhaseTimer* Outer = nullptr;

private:
    void Start();
    void Stop();
};

// Measures one sampled cost of a tower (by its weight class) or of an object (slot 0 step, 1 sync, 2 motion)
// into the sample maps, when it is sampled, cost sampling is on and no pause is open.
// Nested samples keep their time for themselves. Lives on the stack; ends in reverse order.
struct FBwCostSample
{
    FBwCostSample(const int32 InTowerId, const uint8 InRole, const EBwCostWeightClass InWeightClass,
                  const bool bSampled)
        : TowerId(InTowerId), Role(InRole), WeightClass(InWeightClass)
    {
        if (bSampled && BwFrameProfilePrivate::GSwitches.bCostSampling)
        {
            Start();
        }
    }
    FBwCostSample(const UObject* InObject, const uint8 InSlot, const bool bSampled)
        : Object(InObject), Slot(InSlot), bObject(true)
    {
        if (bSampled && BwFrameProfilePrivate::GSwitches.bCostSampling)
        {
            Start();
        }
    }
    ~FBwCostSample()
    {
        if (bRunning)
        {
            Stop();
        }
    }
    FBwCostSample(const FBwCostSample&) = delete;
    FBwCostSample& operator=(const FBwCostSample&) = delete;

    // Ends this sample and starts the next of a run of back-to-back samples (a phase's towers or enemies) with
    // one clock read, the end of the one being the start of the other; nothing is read while neither runs.
    void StartNext(const int32 InTowerId, const uint8 InRole, const EBwCostWeightClass InWeightClass,
                   const bool bSampled)
    {
        if (bSampled || bRunning)
        {
            HandOverToTower(InTowerId, InRole, InWeightClass, bSampled);
        }
    }
    // StartNext of a sampled step's tower (weight class Step, sampled), as a run of tower turns makes one for each
    // tower: what the general form tests for every call is known here. Inline for the usual turn, which hands over
    // from the step sample of a tower that has its entry in the index.
    void StartNextStep(const int32 InTowerId, const uint8 InRole)
    {
        FBwTowerCost* const Cost = BwFrameProfilePrivate::FindIndexedTowerCost(TowerId);
        if (Cost && IsRunningStep()) [[likely]]
        {
            HandOverStep(InTowerId, InRole, [Cost]() -> FBwTowerCost& { return *Cost; });
            return;
        }
        HandOverToTowerStep(InTowerId, InRole);
    }
    // The run's first sample starts at this reading, which its caller made where the work before the run was
    // booked, instead of reading the clock again.
    void StartFrom(const double Seconds)
    {
        if (!bRunning)
        {
            bHandedReading = true;
            HandedSeconds = Seconds;
        }
    }
    // Ends the sample that runs and returns the reading that ended it, for the work after the run to start from;
    // reads the clock once, also when none runs, unless the run never started: then the reading it was handed
    // still stands.
    double Finish();
    // Back-to-back passes of one object make one stretch of time: it books the same seconds and counts every
    // pass, without a clock read between them.
    void StartNext(const UObject* InObject, const uint8 InSlot, const bool bSampled)
    {
        if (bRunning && bSampled && bObject && Object == InObject && Slot == InSlot &&
            BwFrameProfilePrivate::GSwitches.PauseDepth == 0)
        {
            ++Passes;
            return;
        }
        HandOver(bSampled,
                 [&]()
                 {
                     Object = InObject;
                     Slot = InSlot;
                     bObject = true;
                 });
    }

    int32 TowerId = 0;
    uint8 Role = 0;
    EBwCostWeightClass WeightClass = EBwCostWeightClass::Step;
    const UObject* Object = nullptr;
    uint8 Slot = 0;
    bool bObject = false;
    bool bRunning = false;
    double StartSeconds = 0.0;
    double ChildSeconds = 0.0;
    FBwCostSample* Outer = nullptr;
    // The passes this sample measures: more than one for a run of one object's passes.
    int32 Passes = 1;
    // A reading handed over by StartFrom, for the next start.
    bool bHandedReading = false;
    double HandedSeconds = 0.0;

private:
    void Start();
    void Stop();
    void StartAt(double Now);
    void StopAt(double Now);
    // Reads the clock (or takes the reading handed over) and ends the sample if it runs; returns the reading.
    double StopForNext();
    // StartNext of a tower past its inline test: the end of the one sample and the start of the next in one call.
    void HandOverToTower(int32 InTowerId, uint8 InRole, EBwCostWeightClass InWeightClass, bool bSampled);
    // StartNextStep past its inline test: a run's first tower, a step that ends in a pause or after a switch-off, or
    // one whose tower has no entry in the index yet.
    void HandOverToTowerStep(int32 InTowerId, uint8 InRole);
    // Whether this is a tower's running step sample, with sampling on and no pause open.
    bool IsRunningStep() const
    {
        return bRunning && !bObject && WeightClass == EBwCostWeightClass::Step &&
               BwFrameProfilePrivate::GSwitches.bCostSampling && BwFrameProfilePrivate::GSwitches.PauseDepth == 0;
    }
    // From a running step sample to the next tower's, at one clock read: the step is booked as a stop would book it
    // (to the entry FindCost returns, asked after the read), and the sample starts again over the same outer one,
    // its weight class and kind left as they are. As it runs it holds no handed reading (StartFrom hands one only to
    // a sample that does not), and it is the innermost sample (those nested in a turn have ended with it).
    template <class TFindCost>
    [[gnu::always_inline]] void HandOverStep(int32 InTowerId, uint8 InRole, TFindCost&& FindCost);
    template <class TSetMeasured>
    void HandOver(const bool bSampled, TSetMeasured&& SetMeasured)
    {
        const bool bNext = bSampled && BwFrameProfilePrivate::GSwitches.bCostSampling;
        if (!bRunning && !bNext)
        {
            return;
        }
        const double Now = StopForNext();
        SetMeasured();
        if (bNext)
        {
            StartAt(Now);
        }
    }
};

namespace BwFrameProfilePrivate
{
// The end of a running sample's time, which every stop books alike: its time goes to its outer sample's child time,
// and it counts its passes. Returns the time since its start.
[[gnu::always_inline]] inline double EndSampleTime(const FBwCostSample& Sample, const double Now)
{
    const double Elapsed = Now - Sample.StartSeconds;
    if (Sample.Outer)
    {
        Sample.Outer->ChildSeconds += Elapsed;
    }
    // A run of one object's passes counts as that many samples and updates, as if each had been timed alone.
    GTally.CostSamples += Sample.Passes;
    GTally.SampleUpdates += Sample.Passes;
    return Elapsed;
}

// What a tower's step sample books when it ends, Elapsed after its start, Own of that its own, besides its tower
// cost's role; bUnpaused where the caller has just found no pause open, so that the role's seconds need not ask.
template <bool bUnpaused = false>
[[gnu::always_inline]] inline void BookTowerStepSample(FBwTowerCost& Cost, const FBwCostSample& Sample,
                                                       const double Elapsed, const double Own)
{
    Cost.StepSeconds += Own * TowerSampleWeight;
    Cost.Steps += TowerSampleSteps;
    if constexpr (bUnpaused)
    {
        BookRoleSeconds(Sample.Role, Elapsed, 1);
    }
    else
    {
        AddRoleSeconds(Sample.Role, Elapsed, 1);
    }
}

// A sample's start at the reading, over the outer sample it already has: as the innermost sample, with no child
// time and one pass.
[[gnu::always_inline]] inline void RestartSampleAt(FBwCostSample& Sample, const double Now)
{
    Sample.ChildSeconds = 0.0;
    Sample.Passes = 1;
    GTally.CurrentCostSample = &Sample;
    Sample.StartSeconds = Now;
}
} // namespace BwFrameProfilePrivate

template <class TFindCost>
[[gnu::always_inline]] inline void FBwCostSample::HandOverStep(const int32 InTowerId, const uint8 InRole,
                                                               TFindCost&& FindCost)
{
    using namespace BwFrameProfilePrivate;
    const double Now = FPlatformTime::Seconds();
    const double Elapsed = EndSampleTime(*this, Now);
    FBwTowerCost& Cost = FindCost();
    Cost.Role = Role;
    BookTowerStepSample<true>(Cost, *this, Elapsed, FMath::Max(Elapsed - ChildSeconds, 0.0));
    TowerId = InTowerId;
    Role = InRole;
    RestartSampleAt(*this, Now);
}

// FBwCostSample::StartNext of objects in one slot, for a run that alone hands its sample over (a phase's enemies):
// it keeps what the sample's own test asks that only a hand-over changes, so that the next pass of the same object
// asks only that object and the pause. Nothing between two passes writes those fields: a nested sample or a pause
// only adds to the child time.
class FBwObjectSampleRun
{
public:
    // The first pass asks the sample itself.
    FBwObjectSampleRun(FBwCostSample& InSample, const uint8 InSlot, const bool bInSampled)
        : Sample(InSample), Slot(InSlot), bSampled(bInSampled)
    {
    }

    void StartNext(const UObject* const Object)
    {
        if (bRunsObject && Object == RunObject && BwFrameProfilePrivate::GSwitches.PauseDepth == 0)
        {
            ++Sample.Passes;
            return;
        }
        Sample.StartNext(Object, Slot, bSampled);
        // A sample that a pass of a sampled run leaves running runs for that object in the run's slot.
        bRunsObject = bSampled && Sample.bRunning;
        RunObject = Object;
    }
    // Whether the passes of the object last started would each only count in the sample: a run that walks them
    // may then count them itself and tell the sample at its end (AddPasses), where each would ask StartNext.
    bool CountsPasses() const { return bRunsObject && BwFrameProfilePrivate::GSwitches.PauseDepth == 0; }
    // That many more passes of the object last started, counted by its caller while CountsPasses held.
    void AddPasses(const int32 Count) { Sample.Passes += Count; }

private:
    FBwCostSample& Sample;
    const UObject* RunObject = nullptr;
    const uint8 Slot;
    const bool bSampled;
    // Whether a pass of RunObject only counts in the sample, the pause aside.
    bool bRunsObject = false;
};

// Times a run of back-to-back phases (the simulation step's) with one clock read between two phases, the end of
// the one being the start of the next. Reads nothing unless told to time (cost sampling on). Lives on the stack
// around the run.
class FBwPhaseRun
{
public:
    // Starts timing the first phase.
    explicit FBwPhaseRun(const bool bInTiming) : bTiming(bInTiming)
    {
        if (bTiming)
        {
            Restart();
        }
    }

    // Books the time since the last reading to the phase and starts timing the next. A phase that had nothing
    // to run (its list empty) books a scope of no time without reading the clock: the moment its look took goes
    // to the next phase timed, unless that one starts with Restart.
    void EndPhase(const EBwFramePhase Phase, const bool bRan = true)
    {
        if (bTiming && bRan)
        {
            Book(Phase);
        }
        else if (bTiming)
        {
            BwFrameProfile::AddPhase(Phase, 0.0);
        }
    }
    // The same, up to a reading the caller made where a run of timers inside the phase ended (its enemies').
    void EndPhaseAt(const EBwFramePhase Phase, const double Seconds)
    {
        if (bTiming)
        {
            BookAt(Phase, Seconds);
        }
    }
    // Starts timing the next phase from now: the time since the last reading belongs to no phase (work between
    // two phases that times itself).
    void Restart();

    // Work between two phases that times itself with a run of its own (the tower turns) carries on from the
    // reading that ended the phase before it, and the next phase starts from the reading that ended its run.
    bool IsTiming() const { return bTiming; }
    double GetLastSeconds() const { return LastSeconds; }
    void RestartAt(const double Seconds)
    {
        if (bTiming)
        {
            LastSeconds = Seconds;
        }
    }

private:
    void Book(EBwFramePhase Phase);
    void BookAt(EBwFramePhase Phase, double Now);

    bool bTiming = false;
    double LastSeconds = 0.0;
};

// Times a run of back-to-back tower steps into the role slots (BwFrameProfile::AddTowerKind) with one clock
// read between two steps, the end of the one being the start of the other. Times only when told to (cost
// sampling on and the steps not measured by cost samples). Lives on the stack around the run.
class FBwTowerKindRun
{
public:
    explicit FBwTowerKindRun(const bool bInTiming) : bTiming(bInTiming) {}
    ~FBwTowerKindRun()
    {
        if (OpenRole != NoRole)
        {
            Finish();
        }
    }
    FBwTowerKindRun(const FBwTowerKindRun&) = delete;
    FBwTowerKindRun& operator=(const FBwTowerKindRun&) = delete;

    // The run's first step starts at this reading, which its caller made where the work before the run was
    // booked, instead of reading the clock again.
    void StartFrom(const double Seconds)
    {
        if (bTiming && OpenRole == NoRole)
        {
            bHandedReading = true;
            StartSeconds = Seconds;
        }
    }
    // Books the open stretch and returns the reading that ended it, for the work after the run to start from;
    // reads the clock once, also when nothing is open, unless no step ran since the reading it was handed, which
    // it returns. Reads nothing and returns 0 while not timing.
    double Finish();
    // Books the step that ran until now to its role and starts timing the next, of this role. Steps of one
    // role in a row make one stretch of time, booked as that many steps.
    void StartNext(const uint8 InRole)
    {
        // One test: while no stretch is open, its role matches none.
        if (InRole == OpenRole)
        {
            ++Steps;
            return;
        }
        if (bTiming)
        {
            Next(InRole);
        }
    }

private:
    // Inline, as a run whose kinds change from tower to tower makes one a turn.
    void Next(const uint8 InRole)
    {
        const double Now = bHandedReading ? StartSeconds : FPlatformTime::Seconds();
        bHandedReading = false;
        if (OpenRole != NoRole)
        {
            BwFrameProfilePrivate::AddRoleSeconds(static_cast<uint8>(OpenRole), Now - StartSeconds, Steps);
        }
        OpenRole = InRole;
        Steps = 1;
        StartSeconds = Now;
    }

    // The role of the open stretch, NoRole while none is open.
    static constexpr int32 NoRole = -1;

    bool bTiming = false;
    // StartSeconds holds a reading handed over by StartFrom, for the first step.
    bool bHandedReading = false;
    int32 OpenRole = NoRole;
    int32 Steps = 0;
    double StartSeconds = 0.0;
};
