/*
 * Measures towers' damage a second by building a throwaway simulation with one straight lane, a
 * row of standing dummies and the towers beside it, then stepping it at a fixed rate. During each
 * step the simulation reports hits to FBwTrialEvents, which sums them once the warm-up is over,
 * and after it FDummyRow fills the slots that lost their dummy. The sum over the measured seconds
 * is the result. The run count and time outlive a trial and are shared, so they are touched only
 * while BwTrialLock is held.
 */
#include "WorldActors/BwTowerTrial.h"

#include "FrameProfile/BwFrameProfile.h"
#include "HAL/CriticalSection.h"
#include "HAL/PlatformTime.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTraining.h"
#include "Sim/Movement/BwSimRoute.h"
#include "Sim/State/BwSimEvents.h"
#include "Sim/State/BwSimState.h"
#include "TowerNumbers/BwCascadeDps.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <algorithm>

namespace BwTowerTrialPrivate
{
constexpr float RouteLength = 10000.0f;
// The dummies stand in a row 50 apart, centred this far along the route; the towers stand beside its middle.
constexpr float RowCentre = 2000.0f;
constexpr float RowSpacing = 50.0f;
constexpr double TowerSide = 150.0;
constexpr int32 WarmUpSeconds = 3;
constexpr int32 MeasuredSeconds = 10;
// Dummies never die.
constexpr float DummyHealth = 1e9f;

int32 TrialCount = 0;
double TrialSeconds = 0.0;

// A straight line along +X from the origin.
class FBwTrialRoute final : public IBwSimRoute
{
public:
    float GetLength() const override { return RouteLength; }
    FVector GetLocationAtDistance(const float Distance) const override
    {
        // Distances beyond the lane are held at its ends: -20 gives X 0 and 12000 gives X 10000.
        return FVector(std::clamp(Distance, 0.0f, RouteLength), 0.0, 0.0);
    }
    FRotator GetRotationAtDistance(float) const override { return FRotator::ZeroRotator; }
};

// Counts the damage the trial's own towers deal while the measured part runs; every other event is ignored.
class FBwTrialEvents final : public IBwSimEvents
{
public:
    void OnEnemyDamaged(const FBwSimEnemy&, const int32 TowerId, const float Amount, uint8) override
    {
        if (bCounting && std::find(WatchedTowers.begin(), WatchedTowers.end(), TowerId) != WatchedTowers.end())
        {
            TotalDamage += Amount;
        }
    }
    void OnCascadeLink(const FBwSimTower&, int32, const FVector&, const TArray<FVector>&, const TArray<FVector>&,
                       const TArray<FVector>&) override
    {
    }

    // AddTrialTower fills this with the ids the simulation gives out; damage credited to another
    // id isn't counted.
    TArray<int32> WatchedTowers;
    bool bCounting = false;
    // A double, since a long sum of float amounts would start to lose small hits as it grew.
    double TotalDamage = 0.0;
};

// The dummies' row: each slot keeps its distance and the id of the dummy standing there.
struct FDummyRow
{
    UBwEnemyDefinition* Definition = nullptr;
    FBwEnemyStats Stats;
    // Runs parallel to Ids: a slot needs its entry in both before Fill is called for it.
    TArray<float> Distances;
    TArray<int32> Ids;

    void Fill(FBwSimState& State, const int32 Slot)
    {
        Ids[Slot] = State.SpawnEnemy(Definition, Stats, Distances[Slot], Slot, nullptr, 0);
    }

    // Puts a new dummy in every slot whose dummy is gone, dead, held or through.
    void Refill(FBwSimState& State)
    {
        for (size_t Slot = 0; Slot < Ids.size(); ++Slot)
        {
            // Looked up by id after every step, so no enemy pointer is kept while the simulation
            // changes its enemies.
            const FBwSimEnemy* const Enemy = State.FindEnemy(Ids[Slot]);
            if (!Enemy || !Enemy->IsAlive())
            {
                Fill(State, static_cast<int32>(Slot));
            }
        }
    }
};

void AddTrialTower(FBwSimState& State, const FBwTrialTower& Tower)
{
    // Works on a copy, so the caller's tower keeps its upgrades, masteries and rates.
    FBwTowerSpec Spec = Tower.Spec;
    Spec.Stats = Tower.Stats;
    Spec.Upgrades.clear();
    Spec.MergedMasteries.clear();
    Spec.Mastery = FBwTowerMastery();
    Spec.Mastery.Level = 3;
    Spec.Generation = 0;
    // Both take a share of what an enemy has left, which against a dummy that never dies is millions a second;
    // the card counts them itself against an ordinary enemy.
    Spec.Stats.MaxHealthDamage = 0.0f;
    Spec.Stats.BleedPerMetre = 0.0f;
    const float Rate = std::max(Tower.RateScale, 0.0001f);
    // A rate of 2 turns an interval of 1 s into 0.5 s. The floor on Rate keeps a scale of 0 or
    // less from dividing by zero or turning the interval negative.
    Spec.Stats.FireInterval /= Rate;
    Spec.Stats.SummonInterval /= Rate;
    const FVector Location(Tower.OffsetX + RowCentre, Tower.OffsetY + TowerSide, 0.0);
    // The cast holds only because BwRunTowerTrial points State.Events at an FBwTrialEvents before
    // it adds towers.
    static_cast<FBwTrialEvents*>(State.Events)
        ->WatchedTowers.push_back(State.AddTower(Spec, Location, 1, FBwTraining(), Spec.Cost));
}

int32 StepsPerSecond(const UBwGameRules* const Rules)
{
    return std::clamp(Rules ? Rules->SimulationStepsPerSecond : 1, 1, 30);
}
} // namespace BwTowerTrialPrivate

double BwRunTowerTrial(const TArray<FBwTrialTower>& Towers, const float Armor, const float MinDamageFraction,
                       const UBwGameRules* const Rules, const int32 EnemyCount, const bool bCrediting)
{
    using namespace BwTowerTrialPrivate;
    const double PauseStart = BwFrameProfile::BeginPause();
    const double Start = FPlatformTime::Seconds();

    // The strong pointer keeps the garbage collector from taking the definition, which nothing
    // else here protects, while the row spawns from it.
    const TStrongObjectPtr<UBwEnemyDefinition> Dummy(NewObject<UBwEnemyDefinition>());
    Dummy->DisplayName = FText::FromString("Dummy");
    double Result = 0.0;
    {
        // Declared before State, which points at it, so it is destroyed after State.
        FBwTrialEvents Events;
        FBwSimState State;
        State.Rules = Rules;
        State.Events = &Events;
        State.bCreditTowers = bCrediting;
        State.bSampleTowersForMedics = false;
        State.Lanes.push_back(MakeShared<FBwTrialRoute>());

        FDummyRow Row;
        Row.Definition = Dummy.Get();
        Row.Stats.MaxHealth = DummyHealth;
        Row.Stats.Speed = 0.0f;
        Row.Stats.Armor = Armor;
        Row.Stats.MinDamageFraction = MinDamageFraction;
        const int32 Count = std::max(EnemyCount, 0);
        Row.Ids.assign(static_cast<size_t>(Count), 0);
        for (int32 Slot = 0; Slot < Count; ++Slot)
        {
            // Centres the row for odd and even counts alike: 4 dummies stand at 1925, 1975, 2025
            // and 2075, 5 at 1900 to 2100.
            Row.Distances.push_back((static_cast<float>(Slot) - static_cast<float>(Count - 1) / 2.0f) * RowSpacing +
                                    RowCentre);
            Row.Fill(State, Slot);
        }
        for (const FBwTrialTower& Tower : Towers)
        {
            AddTrialTower(State, Tower);
        }

        const int32 PerSecond = StepsPerSecond(Rules);
        const int32 WarmUp = WarmUpSeconds * PerSecond;
        const int32 Measured = MeasuredSeconds * PerSecond;
        const float StepSeconds = 1.0f / static_cast<float>(PerSecond);
        // At 10 steps a second this is 30 warm-up steps and 100 measured ones of 0.1 s each.
        for (int32 Step = 0; Step < WarmUp + Measured; ++Step)
        {
            Events.bCounting = Step >= WarmUp;
            State.PurgeRemovedEnemies();
            // The time passed is that of the step's end, worked out from the step number so that
            // rounding doesn't pile up over the run.
            State.Step(StepSeconds, static_cast<double>(Step + 1) * StepSeconds);
            Row.Refill(State);
        }
        // Divides by simulated seconds, not by steps or real time: 5000 damage over 100 steps at
        // 10 a second gives 500.
        Result = Events.TotalDamage / (static_cast<double>(Measured) / static_cast<double>(PerSecond));
    }
    {
        FScopeLock Guard(&BwTrialLock());
        ++TrialCount;
        // Read after the block above has closed, so the time includes tearing the simulation down.
        TrialSeconds += FPlatformTime::Seconds() - Start;
    }
    BwFrameProfile::EndPause(PauseStart);
    return Result;
}

void BwTakeTrialTiming(int32& OutCount, double& OutMilliseconds)
{
    using namespace BwTowerTrialPrivate;
    FScopeLock Guard(&BwTrialLock());
    OutCount = TrialCount;
    OutMilliseconds = TrialSeconds * 1000.0;
    TrialCount = 0;
    TrialSeconds = 0.0;
}

void BwInstallTowerTrial()
{
    BwSetTowerTrialRunner(BwRunTowerTrial);
}
