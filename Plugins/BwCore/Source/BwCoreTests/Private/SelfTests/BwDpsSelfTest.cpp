/*
 * Measures how much health a second real towers take off test dummies in the simulation and
 * compares it with the figure BwTowerDps puts on the card. Run makes the dummy kind and goes
 * through the case table; for each case RunCase builds the tower by merging, then stands it beside
 * the route for one dummy, for five and, where the card's crowd is large enough, for that crowd.
 * GetDpsWindow picks how long to warm up and count, and MeasureDps steps the targets and the tower
 * by hand. Only the single-target figure decides a pass. Run holds cascades off and puts them and
 * the enemy counts back, so nothing may return early between the two.
 */
#include "SelfTests/BwDpsSelfTest.h"

#include "BwLog.h"
#include "Components/SplineComponent.h"
#include "Engine/World.h"
#include "Match/BwGameMode.h"
#include "Players/BwMergeTowerList.h"
#include "Reports/BwReportProfiles.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSelfTestWorld.h"
#include "Sim/State/BwSimulationClock.h"
#include "TowerNumbers/BwEffectiveDamage.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "TowerNumbers/BwTowerDps.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwEnemyPath.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace BwDpsSelfTestPrivate
{
// One row of the table: the kinds to merge, the tier to raise the result to and how far the
// measurement may stray.
struct FBwDpsCase
{
    const char* Label;
    int32 Level;
    // Display names in merge order. The first starts the tower and each later one is merged into
    // the result so far, so a repeated name means one more merge with that kind.
    std::initializer_list<const char*> Kinds;
    // The largest passing share of difference from the card: 0.05 lets a card of 100 measure from
    // 95 to 105.
    float Tolerance = 0.05f;
};

// A case needs its first kind in the loaded rules; without it the case logs no line and the whole
// test comes out false, since the passes must equal the table's length.
const FBwDpsCase Cases[] = {
    {"Marksman", 1, {"Marksman"}},
    {"Marksman level 6", 6, {"Marksman"}},
    {"Blaze", 1, {"Blaze"}},
    {"Mega Blaze", 1, {"Blaze", "Blaze"}},
    {"Mega Blaze + a 3rd Blaze", 1, {"Blaze", "Blaze", "Blaze"}},
    {"Mega Blaze + a 3rd and 4th Blaze", 1, {"Blaze", "Blaze", "Blaze", "Blaze"}},
    {"Tempest", 1, {"Tempest"}},
    {"Tempest level 3", 3, {"Tempest"}},
    {"Mortar", 1, {"Mortar"}},
    {"Frost", 3, {"Frost"}},
    {"Poison", 3, {"Poison"}},
    {"Summoner", 1, {"Summoner"}},
    {"Summoner level 6", 6, {"Summoner"}},
    {"Summoner + Blaze (its summons burn)", 1, {"Summoner", "Blaze"}},
    {"Summoner + Marksman (its clashes crit)", 1, {"Summoner", "Marksman"}},
    {"Railgun", 1, {"Railgun"}},
    {"Railgun level 6", 6, {"Railgun"}},
    {"Tempest + Frost + Blaze + Marksman", 1, {"Tempest", "Frost", "Blaze", "Marksman"}, 0.1f},
    {"Marksman + Beacon (its hits sunder)", 1, {"Marksman", "Beacon"}},
    {"Marksman + Blaze (critical burn ticks)", 1, {"Marksman", "Blaze"}},
    {"Marksman + Mortar (critical shells)", 1, {"Marksman", "Mortar"}},
    {"Marksman + Tempest (critical jumps and ramp)", 1, {"Marksman", "Tempest"}},
    {"Marksman + Frost (critical novas)", 1, {"Marksman", "Frost"}},
    {"Marksman + Blaze + Tempest", 1, {"Marksman", "Blaze", "Tempest"}},
    {"Blaze + Frost (Thermal Shock)", 1, {"Blaze", "Frost"}},
    {"Tempest + Frost (Chain Nova)", 1, {"Tempest", "Frost"}},
    {"Marksman + Poison (darts at 60%)", 1, {"Marksman", "Poison"}},
    {"Marksman + Blaze + Poison (Plaguefire)", 1, {"Marksman", "Blaze", "Poison"}},
};
// The header's description also gives this count, so a new row means changing both.
static_assert(std::size(Cases) == 28, "the damage-a-second self test has 28 cases");

// Large enough that a dummy should outlast the warm-up and the window; one that died would stop
// taking damage and pull the measured figure down.
constexpr float DummyHealth = 1000000.0f;
// MeasureDps uses this step for the clock, the targets and the tower alike.
constexpr double StepSeconds = 1.0 / 60.0;
// Out of sight, below any map.
const FVector BuildPlace(0.0, 0.0, -100000.0);
constexpr double Beside = 300.0;
// Dummies stand this far apart along the route, so a group of five covers 160 units from the first
// to the last.
constexpr float DummySpacing = 40.0f;
constexpr int32 GroupSize = 5;
// A crowd is measured only when it is larger than the group of five, which has its own measurement
// already.
constexpr int32 LeastCrowd = 6;

// The difference as a share of the card's figure: 48 measured against 50 gives 0.04. The divisor
// is at least 1, so a card of 0 doesn't divide by zero and a tiny figure isn't judged by a huge
// percentage.
float Off(const float Measured, const float Card)
{
    return std::abs(Measured - Card) / std::max(Card, 1.0f);
}

class FBwDpsSelfTest : public FBwSelfTestWorld
{
public:
    using FBwSelfTestWorld::FBwSelfTestWorld;

    bool Run();

private:
    // Passed, or false for a case whose first kind the rules lack (no line, no pass).
    bool RunCase(const FBwDpsCase& Case, bool& bOutPassed);
    ABwTowerBase* SpawnTower(const FBwTowerSpec& Spec, const FVector& Where, int32 Tier);
    // The tower the case's kinds make, built out of sight; null when the first kind is missing.
    ABwTowerBase* BuildTower(const FBwDpsCase& Case);
    TArray<ABwEnemy*> SpawnDummies(int32 Count);
    const UBwTowerDefinition* FindKind(const char* Name) const;

    // One definition shared by all cases. RunCase rewrites its Speed before it spawns, so the
    // stats made from it suit the tower being measured.
    UBwEnemyDefinition* Dummy = nullptr;
    // How far along the route the first dummy stands; the tower's place is worked out from the
    // same distance.
    float Distance = 0.0f;
};

// Pays each level's own cost through LevelUp until the tier is reached. When a level-up leaves the
// tier as it was, the loop gives up, since it would otherwise never end; the tower then stays
// below the tier asked for.
void RaiseTo(ABwTowerBase& Tower, const int32 Tier)
{
    while (Tower.Tier < Tier)
    {
        const int32 Before = Tower.Tier;
        Tower.LevelUp(Tower.GetNextLevelCost(0), 0);
        if (Tower.Tier == Before)
        {
            return;
        }
    }
}

void DestroyAll(const TArray<ABwEnemy*>& Enemies)
{
    for (ABwEnemy* const Enemy : Enemies)
    {
        if (Enemy)
        {
            Enemy->Destroy();
        }
    }
}

// Compares display names without regard to case and returns the first match, or null. Renaming a
// tower in the rules therefore loses the cases that name it.
const UBwTowerDefinition* FBwDpsSelfTest::FindKind(const char* const Name) const
{
    for (const UBwTowerDefinition* const Kind : LoadedRules->Towers)
    {
        if (Kind && Kind->Spec.DisplayName.ToString().Equals(Name, ESearchCase::IgnoreCase))
        {
            return Kind;
        }
    }
    return nullptr;
}

ABwTowerBase* FBwDpsSelfTest::SpawnTower(const FBwTowerSpec& Spec, const FVector& Where, const int32 Tier)
{
    // The spawn is deferred so that Setup hands over the spec before FinishSpawning completes the
    // actor; the tier is raised only after that.
    const FTransform Transform(FRotator::ZeroRotator, Where, FVector::OneVector);
    ABwTowerBase* const Tower = GameMode->GetWorld()->SpawnActorDeferred<ABwTowerBase>(
        ABwTowerBase::StaticClass(), Transform, nullptr, ESpawnActorCollisionHandlingMethod::AlwaysSpawn);
    if (!Tower)
    {
        return nullptr;
    }
    // Paid for as a built tower is: a merge is worth the gold spent on its parts.
    Tower->Setup(Spec, nullptr, Spec.Cost);
    Tower->FinishSpawning(Transform);
    RaiseTo(*Tower, Tier);
    return Tower;
}

ABwTowerBase* FBwDpsSelfTest::BuildTower(const FBwDpsCase& Case)
{
    // Collects each part and each merged tower in between, so that they can all be removed at the
    // end. Three Blazes leave five entries: three parts and two merges.
    TArray<ABwTowerBase*> Spawned;
    ABwTowerBase* Built = nullptr;
    for (const char* const Name : Case.Kinds)
    {
        const UBwTowerDefinition* const Kind = FindKind(Name);
        if (!Kind)
        {
            break;
        }
        ABwTowerBase* const Part = SpawnTower(Kind->Spec, BuildPlace, 1);
        if (!Part)
        {
            break;
        }
        Spawned.push_back(Part);
        if (Built)
        {
            // The merge result is only data, so it is spawned as a tower of its own and becomes
            // the left side of the next merge.
            const FBwLevelledTower Merged = BwMergeTowers(Built, Part, LoadedRules->Merge, LoadedRules->Levels);
            ABwTowerBase* const Next = SpawnTower(Merged.Spec, BuildPlace, 1);
            if (!Next)
            {
                break;
            }
            Spawned.push_back(Next);
            Built = Next;
        }
        else
        {
            Built = Part;
        }
    }
    // Built is itself in Spawned, so its spec has to be used before the loop below destroys it.
    // The tower to measure starts at the origin and RunCase moves it beside the route.
    ABwTowerBase* const Measured = Built ? SpawnTower(Built->Spec, FVector::ZeroVector, Case.Level) : nullptr;
    for (ABwTowerBase* const Tower : Spawned)
    {
        Tower->Destroy();
    }
    return Measured;
}

TArray<ABwEnemy*> FBwDpsSelfTest::SpawnDummies(const int32 Count)
{
    TArray<ABwEnemy*> Dummies;
    const FTransform Transform = EnemyPath->GetActorTransform();
    for (int32 Index = 0; Index < Count; ++Index)
    {
        ABwEnemy* const Enemy = GameMode->GetWorld()->SpawnActorDeferred<ABwEnemy>(
            ABwEnemy::StaticClass(), Transform, nullptr, ESpawnActorCollisionHandlingMethod::AlwaysSpawn);
        if (!Enemy)
        {
            continue;
        }
        Enemy->FinishSpawning(Transform);
        // Setup needs a spawn index, so each dummy takes one from the running count; Run puts the
        // count back afterwards.
        const int32 SpawnIndex = EnemiesSpawned++;
        Enemy->Setup(Dummy, GameMode->MakeSpawnStats(Dummy, 1.0f, false, {}, {}),
                     Distance + DummySpacing * static_cast<float>(Index), SpawnIndex);
        Dummies.push_back(Enemy);
    }
    return Dummies;
}

// Returns whether the case could be built at all, and gives the verdict separately through
// bOutPassed. A false return leaves bOutPassed untouched, so the caller must set it beforehand.
bool FBwDpsSelfTest::RunCase(const FBwDpsCase& Case, bool& bOutPassed)
{
    using namespace BwDpsSelfTest;
    const UBwGameRules* const Rules = LoadedRules.Get();
    ABwTowerBase* const Tower = BuildTower(Case);
    if (!Tower)
    {
        return false;
    }
    // The spec and stats are copied because the tower is destroyed before the group and crowd
    // measurements, which still need them.
    const FBwTowerSpec Spec = Tower->Spec;
    const FBwTowerStats Stats = Tower->GetStats();
    FBwDpsTarget Profile = BwBunchProfile;
    Profile.Health = DummyHealth;
    // This card, figured at full health, supplies the crowd's size and figure. The single and
    // group figures are worked out again below at the health the dummies had while being measured.
    const FBwTowerDps Card = BwTowerDps(Spec, Stats, Profile, 1.0f, Rules);
    // Against a Summon tower a dummy walks one dummy spacing, 40 units, in each summon interval:
    // an interval of 2 s gives a speed of 20. The floor of 0.05 s keeps the division finite. For
    // other towers the dummies all but stand still.
    Dummy->Speed = Spec.HasTrait(EBwTrait::Summon) ? 40.0f / std::max(Stats.SummonInterval, 0.05f) : 1.0f;

    // One dummy, the tower beside the route at its feet.
    const TArray<ABwEnemy*> One = SpawnDummies(1);
    // Turns the local sideways axis by the route's direction to find which way is beside it. A
    // vector too short to normalize becomes zero, which would put the tower on the route itself.
    FVector Right = EnemyPath->GetRotationAtDistance(Distance).RotateVector(FVector(0.0, 1.0, 0.0));
    Right = Right.SizeSquared() > 1e-12 ? Right.GetSafeNormal() : FVector::ZeroVector;
    Tower->SetActorLocation(EnemyPath->GetLocationAtDistance(Distance) + Right * Beside);
    float Health = DummyHealth;
    const float Single = MeasureDps(*Tower, One, &Health);
    DestroyAll(One);
    // The card is asked again at the dummy's mean health over the window, so that both figures
    // describe a target of the same health.
    Profile.Health = Health;
    const float CardSingle = BwTowerDps(Spec, Stats, Profile, 1.0f, Rules).Single;

    // A group of five, against a fresh tower in the same place.
    ABwTowerBase* const GroupTower = SpawnTower(Spec, Tower->GetActorLocation(), Case.Level);
    Tower->Destroy();
    const TArray<ABwEnemy*> Five = SpawnDummies(GroupSize);
    float GroupHealth = DummyHealth;
    const float Group = GroupTower ? MeasureDps(*GroupTower, Five, &GroupHealth) : 0.0f;
    DestroyAll(Five);
    Profile.Health = GroupHealth;
    const float CardGroup = BwTowerDps(Spec, Stats, Profile, 1.0f, Rules).Group;

    FString CrowdText;
    // Uses the group tower's place, so this has to come before that tower is destroyed.
    if (Card.CrowdSize >= LeastCrowd && GroupTower)
    {
        ABwTowerBase* const CrowdTower = SpawnTower(Spec, GroupTower->GetActorLocation(), Case.Level);
        const TArray<ABwEnemy*> Crowd = SpawnDummies(Card.CrowdSize);
        const float Measured = CrowdTower ? MeasureDps(*CrowdTower, Crowd, nullptr) : 0.0f;
        DestroyAll(Crowd);
        if (CrowdTower)
        {
            CrowdTower->Destroy();
        }
        CrowdText = FString::Printf("; crowd of %d %.1f measured, %.1f on its card (%.1f%% off)", Card.CrowdSize,
                                    Measured, Card.Crowd, Off(Measured, Card.Crowd) * 100.0f);
    }
    if (GroupTower)
    {
        GroupTower->Destroy();
    }

    // Group and crowd differences are only logged; a case can pass however far off they are.
    const float SingleOff = Off(Single, CardSingle);
    bOutPassed = SingleOff <= Case.Tolerance;
    BwReportCheckFailure(bOutPassed, Case.Label);
    UE_LOG(LogBwCore, Log,
           "DpsSelfTest: %s %s (%s): single target %.1f measured, %.1f on its card (%.1f%% off); group of %d %.1f "
           "measured, %.1f on its card (%.1f%% off)%s.",
           bOutPassed ? "PASS" : "FAIL", Case.Label, *Spec.DisplayName.ToString(), Single, CardSingle,
           SingleOff * 100.0f, GroupSize, Group, CardGroup, Off(Group, CardGroup) * 100.0f, *CrowdText);
    return true;
}

bool FBwDpsSelfTest::Run()
{
    // Checked before anything is changed, so this return has nothing to put back.
    if (!EnemyPath || !EnemyPath->Spline)
    {
        UE_LOG(LogBwCore, Warning, "DpsSelfTest: the map has no enemy path to stand the dummies on.");
        return false;
    }
    Dummy = NewObject<UBwEnemyDefinition>(GameMode);
    Dummy->DisplayName = FText::FromString("Dummy");
    Dummy->MaxHealth = DummyHealth;
    Dummy->MinDamageFraction = 0.2f;
    Dummy->Speed = 1.0f;
    Distance = 0.35f * EnemyPath->Spline->GetSplineLength();
    // Each dummy spends a spawn index; the match gets its own count back.
    const int32 SpawnedBefore = EnemiesSpawned;
    const int32 AliveBefore = EnemiesAlive;
    // A reference into the loaded rules, not a copy: the change is seen by whoever reads those
    // rules until it is put back after the loop.
    bool& bCascades = LoadedRules->SignatureFusions.bCascades;
    const bool bCascadesBefore = bCascades;
    bCascades = false;
    int32 Passed = 0;
    for (const FBwDpsCase& Case : Cases)
    {
        bool bPassed = false;
        // Both the return value and the verdict must be true, so a case that couldn't be built
        // counts as not passed.
        if (RunCase(Case, bPassed) && bPassed)
        {
            ++Passed;
        }
    }
    bCascades = bCascadesBefore;
    EnemiesSpawned = SpawnedBefore;
    EnemiesAlive = AliveBefore;
    constexpr int32 CaseCount = static_cast<int32>(std::size(Cases));
    UE_LOG(LogBwCore, Log, "DpsSelfTest: %d of %d checks passed.", Passed, CaseCount);
    return Passed == CaseCount;
}
} // namespace BwDpsSelfTestPrivate

// Derives the times from the attack interval: the fire interval when the spec has a delivery, else
// the summon interval for a Summon tower, else 0, which keeps the default 30 s window.
BwDpsSelfTest::FBwDpsWindow BwDpsSelfTest::GetDpsWindow(const FBwTowerSpec& Spec, const FBwTowerStats& Stats)
{
    const double Interval = Spec.Delivery != EBwDelivery::None ? Stats.FireInterval
                            : Spec.HasTrait(EBwTrait::Summon)  ? Stats.SummonInterval
                                                               : 0.0;
    const bool bRamp = Spec.HasTrait(EBwTrait::Ramp);
    // At full ramp the attack rate is RampMaxBonus + 1 times as high: an interval of 1 s with a
    // bonus of 1 becomes 0.5 s.
    const double Cycle = bRamp ? Interval / (static_cast<double>(Stats.RampMaxBonus) + 1.0) : Interval;
    const double CritCycle = Spec.HasTrait(EBwTrait::Crit) ? std::max(Stats.CritInterval, 1) : 1;
    FBwDpsWindow Result;
    // Slow attacks need a window of whole cycles, or one attack more or less would shift the
    // result. Attacks every 0.8 s with a crit cycle of 5 make a 4 s whole; 30 / 4 rounds up to 8,
    // so the window is 32 s. Below 0.5 s the default window holds over 60 attacks and one hardly
    // matters.
    if (Cycle >= 0.5)
    {
        const double Whole = CritCycle * Cycle;
        Result.Window = Whole * std::ceil(30.0 / Whole);
    }
    if (bRamp && Stats.RampPerShot > 0.0f)
    {
        // Shots needed to fill the ramp, plus two to spare, at no less than a second each. A bonus
        // of 2 at 0.125 a shot takes 16 shots, so with an interval of 1 s or less the warm-up is
        // 18 s; it is never under 10 s.
        const double Shots = std::ceil(static_cast<double>(Stats.RampMaxBonus) / Stats.RampPerShot);
        Result.WarmUp = std::max((Shots + 2.0) * std::max(Interval, 1.0), 10.0);
    }
    return Result;
}

float BwDpsSelfTest::MeasureDps(ABwTowerBase& Tower, const TArray<ABwEnemy*>& Targets, float* const HealthOut)
{
    const FBwDpsWindow Window = GetDpsWindow(Tower.Spec, Tower.GetStats());
    UBwSimulationClock* const Clock = UWorld::GetSubsystem<UBwSimulationClock>(Tower.GetWorld());
    constexpr double Step = BwDpsSelfTestPrivate::StepSeconds;
    const auto Advance = [&](const double Seconds)
    {
        // Rounds to the nearest step, so a quotient a hair under 1800 for 30 s doesn't lose one.
        const int64 Steps = static_cast<int64>(std::floor(Seconds / Step + 0.5));
        for (int64 Index = 0; Index < Steps; ++Index)
        {
            double Now = 0.0;
            if (Clock)
            {
                // The clock moves first, then the targets, then the tower, so both are stepped
                // with the same new time.
                Clock->SimTime += Step;
                Now = Clock->SimTime;
            }
            for (ABwEnemy* const Enemy : Targets)
            {
                if (IsValid(Enemy))
                {
                    Enemy->DebugStep(static_cast<float>(Step), Now);
                }
            }
            Tower.SimulateAttack(static_cast<float>(Step), Now);
        }
    };
    // A target that is no longer valid counts as 0 health, so its loss still shows as damage.
    const auto SumHealth = [&Targets]()
    {
        double Sum = 0.0;
        for (const ABwEnemy* const Enemy : Targets)
        {
            Sum += IsValid(Enemy) ? static_cast<double>(Enemy->Health) : 0.0;
        }
        return Sum;
    };
    // The warm-up's damage isn't counted, because the first sum is taken after it.
    Advance(Window.WarmUp);
    const double Before = SumHealth();
    Advance(Window.Window);
    const double After = SumHealth();
    // The mean of the health before and after, per target: one dummy going from 990000 to 970000
    // gives 980000. The divisor of at least 1 covers an empty target list.
    if (HealthOut)
    {
        *HealthOut = static_cast<float>((Before + After) * 0.5 / std::max<size_t>(Targets.size(), 1));
    }
    return static_cast<float>((Before - After) / Window.Window);
}

bool BwRunDpsSelfTest(ABwGameMode& GameMode)
{
    BwDpsSelfTestPrivate::FBwDpsSelfTest Suite(GameMode);
    return Suite.Run();
}
