/*
 * Collects timings into two stores: a process-wide table of seconds and samples per phase and
 * role, and hash maps of sampled costs per tower, enemy object and AI player. Scoped timers and
 * cost samples form two separate stacks through their Outer pointers; one that ends passes its
 * elapsed time to the one around it, which later subtracts it. Back-to-back work shares a single
 * clock reading between one end and the next start. Overhead counters grow alongside until
 * BwMeasureClockCost returns and zeroes them. The shared state has no locks, so it must stay on
 * one thread.
 */
#include "FrameProfile/BwFrameProfile.h"

#include "HAL/PlatformTime.h"
#include "Math/MathUtility.h"

#include <algorithm>
#include <iterator>

namespace BwFrameProfilePrivate
{
// The enemy samples stand for eight passes each.
constexpr double ObjectSampleWeight = 8.0;
// Sizes to reserve, not limits: a map that outgrows its room still takes new entries, at the price
// of a rehash.
constexpr int32 TowerCostRoom = 256;
constexpr int32 EnemyCostRoom = 64;
constexpr int32 AICostRoom = 8;
constexpr size_t PausePhase = static_cast<size_t>(EBwFramePhase::PlayOut);

struct FProfileState
{
    // Grows with every finished sample that is booked outside the role slots, so CostSamples minus
    // this leaves the tower step samples. Unlike UncountedScopes it is not reset when the overhead
    // is read.
    int64 SideSamples = 0;
    // Top of the stack of running phase timers, null while none runs. Start pushes and Stop pops,
    // which is why timers must end in reverse order.
    FBwScopedPhaseTimer* CurrentPhaseTimer = nullptr;
    std::unordered_map<int32, FBwTowerCost> TowerCosts;
    std::unordered_map<const UObject*, FBwEnemyCost> EnemyCosts;
    std::unordered_map<int32, FBwAICost> AICosts;
    // The overhead counter that BwMeasureClockCost reads and starts again, beside FSampleTally::SampleUpdates.
    int64 UncountedScopes = 0;
};

FProfileSwitches GSwitches;
FBwLagLedger GTable;
constinit FSampleTally GTally;
// The seed must not be zero: xorshift maps zero to zero, so every later draw would be the same.
constinit uint32 GRollState = 0x92d68ca2u;

[[gnu::always_inline]] inline FProfileState& GetState()
{
    // Built on the first call. The switches, table and tally stay outside it so that the inline
    // hooks can reach them directly.
    static FProfileState State;
    return State;
}

bool IsPaused()
{
    return GSwitches.PauseDepth > 0;
}

// Hands a map's entries over and leaves it empty with its room, so that recording goes on without allocating.
template <class TMapType>
void TakeMap(TMapType& From, TMapType& To, const int32 Room)
{
    // A moved-from map has no guaranteed content, so it is replaced by a fresh one before the room
    // is reserved again.
    To = std::move(From);
    From = TMapType();
    From.reserve(Room);
}

// The tower's entry in the tower-cost map, made when it has none.
FBwTowerCost& FindTowerCost(FProfileState& State, const int32 TowerId)
{
    // Ids outside the index, negative ones included, pay for a hash look-up each time; 1023 is the
    // last id with an index slot.
    if (TowerId < 0 || TowerId >= TowerIndexRoom)
    {
        return State.TowerCosts[TowerId];
    }
    // A reference to the index slot itself, so that the assignment below fills the index and later
    // calls skip the map.
    FBwTowerCost*& Entry = GTally.TowerCostIndex[static_cast<size_t>(TowerId)];
    if (!Entry)
    {
        Entry = &State.TowerCosts[TowerId];
    }
    return *Entry;
}
} // namespace BwFrameProfilePrivate

const std::unordered_map<int32, FBwTowerCost>& BwGetTowerCosts()
{
    // This is the live map, not a copy: finishing samples change it and BwTakeTowerCosts empties
    // it.
    return BwFrameProfilePrivate::GetState().TowerCosts;
}

const std::unordered_map<const UObject*, FBwEnemyCost>& BwGetEnemyCosts()
{
    return BwFrameProfilePrivate::GetState().EnemyCosts;
}

void BwSetCostSampling(const bool bOn)
{
    BwFrameProfilePrivate::FProfileState& State = BwFrameProfilePrivate::GetState();
    BwFrameProfilePrivate::GSwitches.bCostSampling = bOn;
    State.TowerCosts.reserve(BwFrameProfilePrivate::TowerCostRoom);
    State.EnemyCosts.reserve(BwFrameProfilePrivate::EnemyCostRoom);
    State.AICosts.reserve(BwFrameProfilePrivate::AICostRoom);
}

void BwTakeTowerCosts(std::unordered_map<int32, FBwTowerCost>& Out)
{
    BwFrameProfilePrivate::FProfileState& State = BwFrameProfilePrivate::GetState();
    BwFrameProfilePrivate::TakeMap(State.TowerCosts, Out, BwFrameProfilePrivate::TowerCostRoom);
    // The indexed entries now belong to the caller's map. Without this reset, later samples would
    // write into that map, or through dangling pointers once it is destroyed, and the new map
    // would miss those towers.
    std::fill(std::begin(BwFrameProfilePrivate::GTally.TowerCostIndex),
              std::end(BwFrameProfilePrivate::GTally.TowerCostIndex), nullptr);
}

void BwTakeEnemyCosts(std::unordered_map<const UObject*, FBwEnemyCost>& Out)
{
    BwFrameProfilePrivate::TakeMap(BwFrameProfilePrivate::GetState().EnemyCosts, Out,
                                   BwFrameProfilePrivate::EnemyCostRoom);
}

void BwTakeAICosts(std::unordered_map<int32, FBwAICost>& Out)
{
    BwFrameProfilePrivate::TakeMap(BwFrameProfilePrivate::GetState().AICosts, Out, BwFrameProfilePrivate::AICostRoom);
}

namespace BwLagLedger
{
void Record(const int32 Number, const FString& Name, const double Seconds)
{
    BwFrameProfilePrivate::FProfileState& State = BwFrameProfilePrivate::GetState();
    // Thinks during a pause are dropped altogether, so neither the count nor the mean time per
    // think shows them.
    if (!BwFrameProfilePrivate::GSwitches.bCostSampling || BwFrameProfilePrivate::GSwitches.PauseDepth > 0)
    {
        return;
    }
    // The look-up makes a zeroed entry for a player not seen since the map was last taken.
    FBwAICost& Cost = State.AICosts[Number];
    Cost.Name = Name;
    Cost.ThinkSeconds += Seconds;
    ++Cost.Thinks;
    ++BwFrameProfilePrivate::GTally.SampleUpdates;
}
} // namespace BwLagLedger

namespace BwFrameProfile
{
void SetOn(const bool bOn)
{
    BwFrameProfilePrivate::GSwitches.bDeepProfile = bOn;
}

void AddPhase(const EBwFramePhase Phase, const double Seconds)
{
    const size_t Slot = static_cast<size_t>(Phase);
    // The bounds test also keeps out Count, which is a valid enum value but one past the last
    // slot.
    if (Slot >= BwFramePhaseCount || BwFrameProfilePrivate::IsPaused())
    {
        return;
    }
    FBwLagLedger& Table = BwGetLagLedger();
    Table.PhaseSeconds[Slot] += Seconds;
    Table.PhaseSamples[Slot] += 1;
}

void AddTowerKind(const uint8 Role, const double Seconds)
{
    BwFrameProfilePrivate::AddRoleSeconds(Role, Seconds, 1);
}

double BeginPause()
{
    // A depth rather than a flag, so that a nested pause that ends doesn't resume the accounting
    // while the outer one is still open.
    ++BwFrameProfilePrivate::GSwitches.PauseDepth;
    return FPlatformTime::Seconds();
}

void EndPause(const double StartSeconds)
{
    BwFrameProfilePrivate::FProfileState& State = BwFrameProfilePrivate::GetState();
    int32& PauseDepth = BwFrameProfilePrivate::GSwitches.PauseDepth;
    // An end without a matching begin is ignored; a negative depth would make the next BeginPause
    // fail to suspend anything.
    if (PauseDepth <= 0)
    {
        return;
    }
    --PauseDepth;
    const double Paused = FPlatformTime::Seconds() - StartSeconds;
    // Only the outermost end books. With a 4 ms pause inside a 10 ms one, the slot gains 10 ms and
    // one sample, not 14 ms and two.
    if (PauseDepth == 0)
    {
        FBwLagLedger& Table = BwGetLagLedger();
        Table.PhaseSeconds[BwFrameProfilePrivate::PausePhase] += Paused;
        Table.PhaseSamples[BwFrameProfilePrivate::PausePhase] += 1;
    }
    // The paused work is nobody's cost: keep it out of whatever was running around the pause.
    if (State.CurrentPhaseTimer)
    {
        State.CurrentPhaseTimer->ChildSeconds += Paused;
    }
    if (FBwCostSample* const Sample = BwFrameProfilePrivate::GTally.CurrentCostSample)
    {
        Sample->ChildSeconds += Paused;
    }
}

int64 GetCostSamples()
{
    return BwFrameProfilePrivate::GTally.CostSamples;
}

int64 GetSideSamples()
{
    return BwFrameProfilePrivate::GetState().SideSamples;
}
} // namespace BwFrameProfile

void FBwScopedPhaseTimer::Start()
{
    BwFrameProfilePrivate::FProfileState& State = BwFrameProfilePrivate::GetState();
    // Returning here leaves bRunning false, so the destructor doesn't call Stop and the timer
    // stack stays untouched.
    if (BwFrameProfilePrivate::IsPaused() || static_cast<size_t>(Phase) >= BwFramePhaseCount)
    {
        return;
    }
    bRunning = true;
    Outer = State.CurrentPhaseTimer;
    State.CurrentPhaseTimer = this;
    StartSeconds = FPlatformTime::Seconds();
}

void FBwScopedPhaseTimer::Stop()
{
    BwFrameProfilePrivate::FProfileState& State = BwFrameProfilePrivate::GetState();
    const double Elapsed = FPlatformTime::Seconds() - StartSeconds;
    State.CurrentPhaseTimer = Outer;
    // The outer timer gets the full elapsed time, children included, even when a pause keeps this
    // timer from booking. If a 10 ms timer holds a 4 ms one, the inner books 4 ms and the outer 10
    // - 4 = 6 ms.
    if (Outer)
    {
        Outer->ChildSeconds += Elapsed;
    }
    if (!BwFrameProfilePrivate::IsPaused())
    {
        const size_t Slot = static_cast<size_t>(Phase);
        FBwLagLedger& Table = BwGetLagLedger();
        Table.PhaseSeconds[Slot] += FMath::Max(Elapsed - ChildSeconds, 0.0);
        Table.PhaseSamples[Slot] += 1;
    }
}

void FBwCostSample::Start()
{
    if (BwFrameProfilePrivate::IsPaused())
    {
        return;
    }
    StartAt(FPlatformTime::Seconds());
}

namespace BwFrameProfilePrivate
{
// FBwCostSample::StartAt, StopAt and StopForNext, inline where a tower's sample hands over to the next; the sample
// maps' state comes from the caller, which looks it up once.
[[gnu::always_inline]] inline void StartSampleAt(FBwCostSample& Sample, const double Now)
{
    // The sample stays stopped and unlinked, so no stop will book it.
    if (BwFrameProfilePrivate::IsPaused())
    {
        return;
    }
    Sample.bRunning = true;
    // Must be read before RestartSampleAt makes this sample the current one, or the sample would
    // become its own outer.
    Sample.Outer = GTally.CurrentCostSample;
    RestartSampleAt(Sample, Now);
}

[[gnu::always_inline]] inline void StopSampleAt(FProfileState& State, FBwCostSample& Sample, const double Now)
{
    const double Elapsed = EndSampleTime(Sample, Now);
    Sample.bRunning = false;
    GTally.CurrentCostSample = Sample.Outer;
    // Clamped so that child time larger than the elapsed time can't book a negative cost.
    const double Own = FMath::Max(Elapsed - Sample.ChildSeconds, 0.0);
    if (Sample.bObject)
    {
        FBwEnemyCost& Cost = State.EnemyCosts[Sample.Object];
        // Only the seconds are scaled up: 3 µs of own time books 24 µs, while Calls grows by the
        // passes actually measured. Slot 0 goes to steps, 1 to syncs and any other value to
        // motion.
        const double Weighted = Own * BwFrameProfilePrivate::ObjectSampleWeight;
        (Sample.Slot == 0 ? Cost.StepSeconds : Sample.Slot == 1 ? Cost.SyncSeconds : Cost.MotionSeconds) += Weighted;
        Cost.Calls += Sample.Passes;
        State.SideSamples += Sample.Passes;
        State.UncountedScopes += Sample.Passes;
        return;
    }
    FBwTowerCost& Cost = BwFrameProfilePrivate::FindTowerCost(State, Sample.TowerId);
    Cost.Role = Sample.Role;
    // Cascades are booked at their measured time without a weight, while a summon pass below
    // counts four times. Both return before the role slots, hence the two side counters.
    if (Sample.WeightClass == EBwCostWeightClass::Cascade)
    {
        Cost.CascadeSeconds += Own;
        ++State.SideSamples;
        ++State.UncountedScopes;
        return;
    }
    if (Sample.WeightClass == EBwCostWeightClass::SummonPass)
    {
        Cost.SummonSeconds += Own * TowerSampleWeight;
        ++State.SideSamples;
        ++State.UncountedScopes;
        return;
    }
    // The entry gets weighted own time, the role slot unweighted elapsed time. A 10 µs step with 4
    // µs nested in it adds 6 * 4 = 24 µs and 4 steps to the entry, but 10 µs and one sample to the
    // role.
    BookTowerStepSample(Cost, Sample, Elapsed, Own);
}

[[gnu::always_inline]] inline double StopSampleForNext(FProfileState& State, FBwCostSample& Sample)
{
    const double Now = Sample.bHandedReading ? Sample.HandedSeconds : FPlatformTime::Seconds();
    // A handed reading is good for one use; left set, it would later pass for the current time.
    Sample.bHandedReading = false;
    if (Sample.bRunning)
    {
        StopSampleAt(State, Sample, Now);
    }
    return Now;
}
} // namespace BwFrameProfilePrivate

void FBwCostSample::StartAt(const double Now)
{
    BwFrameProfilePrivate::StartSampleAt(*this, Now);
}

void FBwCostSample::Stop()
{
    StopAt(FPlatformTime::Seconds());
}

double FBwCostSample::StopForNext()
{
    return BwFrameProfilePrivate::StopSampleForNext(BwFrameProfilePrivate::GetState(), *this);
}

namespace BwFrameProfilePrivate
{
// FBwCostSample::HandOverToTower, inline in both its forms, so that the step form's fixed weight class and sampled
// flag fold away.
[[gnu::always_inline]] inline void HandOverSampleToTower(FBwCostSample& Sample, const int32 TowerId, const uint8 Role,
                                                         const EBwCostWeightClass WeightClass, const bool bSampled)
{
    const bool bNext = bSampled && GSwitches.bCostSampling;
    // Leaves before the clock is read. A sample still running after sampling was switched off
    // passes this test, so that it gets ended and booked.
    if (!Sample.bRunning && !bNext)
    {
        return;
    }
    FProfileState& State = GetState();
    // Has to come before the assignments below: the stop books to the tower, role and weight class
    // that the sample still holds.
    const double Now = StopSampleForNext(State, Sample);
    Sample.TowerId = TowerId;
    Sample.Role = Role;
    Sample.WeightClass = WeightClass;
    Sample.bObject = false;
    if (bNext)
    {
        // The stop has put the outer sample back as the current one, so this start links to the
        // same outer again.
        StartSampleAt(Sample, Now);
    }
}
} // namespace BwFrameProfilePrivate

void FBwCostSample::HandOverToTower(const int32 InTowerId, const uint8 InRole, const EBwCostWeightClass InWeightClass,
                                    const bool bSampled)
{
    BwFrameProfilePrivate::HandOverSampleToTower(*this, InTowerId, InRole, InWeightClass, bSampled);
}

void FBwCostSample::HandOverToTowerStep(const int32 InTowerId, const uint8 InRole)
{
    using namespace BwFrameProfilePrivate;
    // Every tower but a run's first hands over from the step sample of the tower before; here that tower may still
    // need its entry, made after the reading.
    if (IsRunningStep()) [[likely]]
    {
        // HandOverStep calls this before it changes TowerId, so the look-up finds the tower whose
        // step just ended, not the next one.
        HandOverStep(InTowerId, InRole, [this]() -> FBwTowerCost& { return FindTowerCost(GetState(), TowerId); });
        return;
    }
    HandOverSampleToTower(*this, InTowerId, InRole, EBwCostWeightClass::Step, true);
}

double FBwCostSample::Finish()
{
    // The flag is copied, then cleared, so that StopForNext reads the clock instead of reusing the
    // old reading. Only a sample that never started returns the handed reading.
    const bool bHanded = bHandedReading;
    bHandedReading = false;
    return !bRunning && bHanded ? HandedSeconds : StopForNext();
}

void FBwCostSample::StopAt(const double Now)
{
    BwFrameProfilePrivate::StopSampleAt(BwFrameProfilePrivate::GetState(), *this, Now);
}

void FBwPhaseRun::Restart()
{
    if (bTiming)
    {
        LastSeconds = FPlatformTime::Seconds();
    }
}

void FBwPhaseRun::Book(const EBwFramePhase Phase)
{
    BookAt(Phase, FPlatformTime::Seconds());
}

void FBwPhaseRun::BookAt(const EBwFramePhase Phase, const double Now)
{
    // AddPhase drops the time while a pause is open, but the reading below still moves on, so the
    // dropped stretch doesn't land in the next phase.
    BwFrameProfile::AddPhase(Phase, Now - LastSeconds);
    LastSeconds = Now;
}

double FBwTowerKindRun::Finish()
{
    const bool bHanded = bHandedReading;
    bHandedReading = false;
    if (!bTiming)
    {
        return 0.0;
    }
    // No step has begun since StartFrom, so the handed reading still marks the end of the earlier
    // work and no clock read is needed.
    if (OpenRole == NoRole && bHanded)
    {
        return StartSeconds;
    }
    const double Now = FPlatformTime::Seconds();
    if (OpenRole != NoRole)
    {
        // Steps of one role in a row are booked together: three steps of role 2 over 9 µs add 9 µs
        // and 3 samples to slot 2.
        BwFrameProfilePrivate::AddRoleSeconds(static_cast<uint8>(OpenRole), Now - StartSeconds, Steps);
        // Marks the stretch as closed, so that the destructor doesn't book it a second time.
        OpenRole = NoRole;
    }
    return Now;
}

FBwClockCost BwMeasureClockCost()
{
    // Measured once per process: 20,000 reads of the clock, each turned into seconds so that none is dropped.
    // The clock settles on its source first, so that these are the reads the profile makes.
    static const double ClockNs = []
    {
        FPlatformTime::FinishCalibration();
        const double Start = FPlatformTime::Seconds();
        // Volatile, so that the additions can't be optimized away.
        volatile double Sink = 0.0;
        for (int32 Read = 0; Read < 20000; ++Read)
        {
            Sink = Sink + FPlatformTime::Seconds();
        }
        // Seconds for the whole loop to nanoseconds per read, as 1e9 / 20000 = 50000: a loop of
        // 0.0005 s gives 25 ns.
        return (FPlatformTime::Seconds() - Start) * 50000.0;
    }();
    static const double LedgerNs = BwMeasureLedgerCost();
    BwFrameProfilePrivate::FProfileState& State = BwFrameProfilePrivate::GetState();
    FBwClockCost Cost;
    Cost.ClockNs = ClockNs;
    Cost.LedgerNs = LedgerNs;
    Cost.UncountedScopes = State.UncountedScopes;
    Cost.SampleUpdates = BwFrameProfilePrivate::GTally.SampleUpdates;
    // Each call starts the counters over, so a result covers only the time since the previous
    // call, whoever made it. The two costs above are kept for the life of the process.
    State.UncountedScopes = 0;
    BwFrameProfilePrivate::GTally.SampleUpdates = 0;
    return Cost;
}
