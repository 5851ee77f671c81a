/*
 * Turns ledger copies into figures for an interval: Since subtracts an earlier copy from a later
 * one, and ScopeCost estimates from a ledger's sample counts how many seconds the measuring itself
 * took. BwMeasureLedgerCost times updates of a scratch map to get a price per update in
 * nanoseconds, the unit ScopeCost expects for its prices. The two name functions turn a slot
 * number into text and answer "unknown" for a number out of range.
 */
#include "FrameProfile/BwFrameProfile.h"

#include "HAL/PlatformTime.h"

// Readers of the lag ledger: differences of its copies, the names of its slots, and what measuring costs.

namespace BwLagLedgerPrivate
{
// In phase number order.
constexpr const char* PhaseNames[] = {
    "nav",
    "enemies",
    "beams",
    "burningGround",
    "cascades",
    "summons",
    "shotsDrawn",
    "summonsDrawn",
    "statusesDrawn",
    "aiThink",
    "aiMeasure",
    "aiFeed",
    "aiMerges",
    "aiChoices",
    "powers",
    "waveTick",
    "syncViews",
    "effectPlays",
    "hudDraw",
    "hudBars",
    "hudRings",
    "hudLabels",
    "enemyMotion",
    "shotAim",
    "playOut",
    "deepEnemyStatus",
    "deepEnemyAbility",
    "deepEnemyMove",
    "deepDamage",
    "deepListener",
    "deepTargetSearch",
    "deepTowerFire",
    "deepCascadePlay",
    "deepBuffRebuild",
    "deepEnemySpawn",
    "deepLogWrite",
};
// Checks the count only: two names swapped still compile and then label each other's slot.
static_assert(std::size(PhaseNames) == BwFramePhaseCount);

constexpr const char* CounterNames[] = {
    "novas",          "effects", "aiSpotChecks", "aiJudged",      "enemySteps", "towerSteps", "targetSearches",
    "enemiesScanned", "shots",   "damageCalls",  "listenerCalls", "buffHits",   "buffMisses",
};
static_assert(std::size(CounterNames) == BwFrameCounterCount);

// Tied to the factor 50000.0 in BwMeasureLedgerCost, which is 1e9 / 20000; change both together.
constexpr int32 LedgerCostReads = 20000;
} // namespace BwLagLedgerPrivate

FBwLagLedger FBwLagLedger::Since(const FBwLagLedger& Earlier) const
{
    FBwLagLedger Difference;
    for (int32 Phase = 0; Phase < BwFramePhaseCount; ++Phase)
    {
        Difference.PhaseSeconds[Phase] = PhaseSeconds[Phase] - Earlier.PhaseSeconds[Phase];
        Difference.PhaseSamples[Phase] = PhaseSamples[Phase] - Earlier.PhaseSamples[Phase];
    }
    for (int32 Role = 0; Role < BwFrameRoleCount; ++Role)
    {
        Difference.RoleSeconds[Role] = RoleSeconds[Role] - Earlier.RoleSeconds[Role];
        Difference.RoleSamples[Role] = RoleSamples[Role] - Earlier.RoleSamples[Role];
    }
    for (int32 Counter = 0; Counter < BwFrameCounterCount; ++Counter)
    {
        Difference.Counters[Counter] = Counters[Counter] - Earlier.Counters[Counter];
    }
    return Difference;
}

double FBwLagLedger::ScopeCost(const FBwClockCost& Cost) const
{
    int64 Scopes = Cost.UncountedScopes;
    for (const int64 Samples : PhaseSamples)
    {
        Scopes += Samples;
    }
    for (const int64 Samples : RoleSamples)
    {
        Scopes += Samples;
    }
    // Each scope is charged two clock reads. With 1000 updates at 50 ns and 400 scopes at 25 ns
    // that is 50000 + 20000 ns, so 0.00007 s.
    return (static_cast<double>(Cost.SampleUpdates) * Cost.LedgerNs +
            static_cast<double>(Scopes) * 2.0 * Cost.ClockNs) *
           1e-9;
}

const char* BwLagPhaseName(const uint8 Phase)
{
    return Phase < BwFramePhaseCount ? BwLagLedgerPrivate::PhaseNames[Phase] : "unknown";
}

const char* BwLagCounterName(const uint8 Counter)
{
    return Counter < BwFrameCounterCount ? BwLagLedgerPrivate::CounterNames[Counter] : "unknown";
}

double BwMeasureLedgerCost()
{
    std::unordered_map<int32, FBwTowerCost> Scratch;
    // Room for the 200 keys is made before the clock starts, so no rehash is timed.
    Scratch.reserve(256);
    const double Start = FPlatformTime::Seconds();
    for (int32 Update = 0; Update < BwLagLedgerPrivate::LedgerCostReads; ++Update)
    {
        Scratch[Update % 200].StepSeconds += 1e-9;
    }
    const double Elapsed = FPlatformTime::Seconds() - Start;
    // Keeps the updates from being left out as unused work.
    volatile double Sink = Scratch[0].StepSeconds;
    (void)Sink;
    // From seconds for 20000 updates to nanoseconds for one: 0.001 s gives 50.
    return Elapsed * 50000.0;
}
