/*
 * Provides the small world the simulation tests run in: a straight lane, a recorder for the
 * simulation's events, ready-made towers and enemies, and a fixed-step clock. A test builds a
 * board, adds towers and enemies, calls Advance, and then reads the recorder or looks things up by
 * id. The board turns tamed scaling and the status curve override off when it is made, so tests
 * start from plain numbers. Two larger helpers at the end run a whole detonation or a timed walk
 * on a board of their own.
 */
#include "SelfTests/BwSimTestBoard.h"

#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTraining.h"
#include "Sim/Effects/BwThrowPath.h"
#include "Sim/State/BwSimEnemy.h"
#include "Sim/State/BwSimSettings.h"
#include "Sim/State/BwSimTower.h"
#include "Text/Text.h"
#include "TowerNumbers/BwStatusCurve.h"
#include "UObject/ObjectGlobals.h"

#include <algorithm>
#include <cmath>

// ---- Lanes

FVector FBwSimTestRoute::GetLocationAtDistance(const float Distance) const
{
    return FVector(std::clamp(Distance, 0.0f, Length), 0.0f, 0.0f);
}

FRotator FBwSimTestRoute::GetRotationAtDistance(float /*Distance*/) const
{
    return FRotator::ZeroRotator;
}

FVector FBwSimTestLaneRoute::GetLocationAtDistance(const float Distance) const
{
    // The inner max keeps the upper bound from falling below the lower one, since std::clamp is
    // undefined for a negative Length.
    return FVector(std::clamp(Distance, 0.0f, std::max(Length, 0.0f)), LateralOffset, 0.0f);
}

FRotator FBwSimTestLaneRoute::GetRotationAtDistance(float /*Distance*/) const
{
    return FRotator::ZeroRotator;
}

// ---- The recorder

void FBwSimTestEvents::OnEnemyKilled(const FBwSimEnemy& Enemy)
{
    Killed.push_back(Enemy.Id);
    KilledBy.push_back(Enemy.KillerTowerId);
}

void FBwSimTestEvents::OnEnemyReachedEnd(const FBwSimEnemy& Enemy)
{
    GotThrough.push_back(Enemy.Id);
}

void FBwSimTestEvents::OnEnemyVanished(const FBwSimEnemy& Enemy)
{
    Gone.push_back(Enemy.Id);
}

// The count adds up over all calls, while the definition and the timed flag describe the latest
// release alone.
void FBwSimTestEvents::OnEnemySpawnsEnemies(const FBwSimEnemy& /*Enemy*/, UBwEnemyDefinition* const Definition,
                                            const int32 Count, const bool bPeriodic)
{
    EnemiesReleased += Count;
    LastReleasedDefinition = Definition;
    LastReleaseTimed = bPeriodic;
}

void FBwSimTestEvents::OnEnemyDigested(const FBwSimEnemy& Swallower, const FBwSimEnemy* /*Victim*/,
                                       const int32 VictimId)
{
    Released.emplace_back(Swallower.Id, VictimId);
    HeldReleases.emplace_back(Swallower.Id, VictimId);
}

// Keeps the largest single burn report, not a sum. Other kinds of damage are ignored.
void FBwSimTestEvents::OnEnemyDamaged(const FBwSimEnemy& /*Enemy*/, int32 /*TowerId*/, const float Amount,
                                      const uint8 DamageKind)
{
    if (DamageKind == static_cast<uint8>(EBwDamageReport::Burn))
    {
        MaxFireHit = std::max(MaxFireHit, Amount);
    }
}

// Counts this one event. Pierces and boomerangs arrive through their own handlers and have their
// own counters, so Shots alone does not cover them.
void FBwSimTestEvents::OnTowerFired(const FBwSimTower& /*Tower*/, const TArray<FVector>& /*HitPoints*/, uint8 /*Flags*/)
{
    ++Shots;
}

// The hit points and the end of the line are overwritten by each pierce, so read them before the
// next one if an earlier line matters.
void FBwSimTestEvents::OnTowerPierce(const FBwSimTower& /*Tower*/, const FVector& LineEnd,
                                     const TArray<FVector>& HitPoints, uint8 /*Flags*/)
{
    ++Pierces;
    PierceHits = HitPoints;
    LastPierceEnd = LineEnd;
}

void FBwSimTestEvents::OnTowerBoomerang(const FBwSimTower& /*Tower*/, const FBwThrowPath& Flight,
                                        const TArray<FVector>& HitPoints, uint8 /*Flags*/)
{
    ++Boomerangs;
    BoomerangHits = HitPoints;
    // The far end of the throw is worked out from its start, direction and length; for example, a
    // start at X 100 and a length of 300 along X end at 400.
    LastBoomerangEnd = Flight.Origin + Flight.Direction * Flight.Length;
}

void FBwSimTestEvents::OnTowerSummoned(const FBwSimTower& /*Tower*/, const FVector& /*Location*/)
{
    ++Summoned;
}

void FBwSimTestEvents::OnTowerEat(const FBwSimTower& /*Tower*/, const int32 EnemyId, const FVector& /*Location*/,
                                  const uint8 Kind)
{
    // Kinds from 4 up are left out of the tally, which keeps the index inside the counters. The
    // test for LetGo below is separate, so the enemy's id is noted whether or not its kind was
    // counted.
    if (Kind < 4)
    {
        ++EatCounts[Kind];
    }
    if (Kind == static_cast<uint8>(EBwEatEvent::LetGo))
    {
        Returned.push_back(EnemyId);
    }
}

void FBwSimTestEvents::OnTowerEarnedLives(const FBwSimTower& /*Tower*/, const int32 Lives)
{
    LivesFromEating += Lives;
}

void FBwSimTestEvents::OnSummonEat(const FBwSimTower& /*Tower*/, const FVector& /*SummonLocation*/, const int32 EnemyId,
                                   const FVector& /*EnemyLocation*/, const uint8 Kind)
{
    if (Kind < 4)
    {
        ++SummonEatCounts[Kind];
    }
    if (Kind == static_cast<uint8>(EBwEatEvent::LetGo))
    {
        LetGo.push_back(EnemyId);
    }
}

void FBwSimTestEvents::OnSummonClash(const FBwSimTower& /*Tower*/, const FVector& /*Location*/, uint8 /*Kind*/)
{
    ++Clashes;
}

// Places and times share an index. With no simulation attached the time is written as 0, so that
// the lists stay the same length.
void FBwSimTestEvents::OnSummonBump(const FBwSimTower& /*Tower*/, const FVector& Location)
{
    Bumps.push_back(Location);
    BumpTimes.push_back(Sim ? Sim->SimTime : 0.0);
}

void FBwSimTestEvents::OnFusion(const FBwSimTower& /*Tower*/, const int32 FusionId, const TArray<FVector>& /*Points*/,
                                float /*Value*/)
{
    // The id is cut down to one byte, so ids above 255 would wrap round and could be mistaken for
    // others.
    FusionKinds.push_back(static_cast<uint8>(FusionId));
}

void FBwSimTestEvents::OnCascadeLink(const FBwSimTower& /*Tower*/, const int32 FusionId, const FVector& /*Centre*/,
                                     const TArray<FVector>& Shells, const TArray<FVector>& /*Arcs*/,
                                     const TArray<FVector>& /*Points*/)
{
    CascadeKinds.push_back(static_cast<uint8>(FusionId));
    // Adds the number of shells in each link, giving a total over the whole run and not the size
    // of the last link.
    CascadeShells += static_cast<int32>(Shells.size());
}

void FBwSimTestEvents::OnEnemyExtraBounty(const FBwSimTower& /*Tower*/, const FBwSimEnemy& Enemy, float /*Amount*/)
{
    LeechedEnemies.push_back(Enemy.Id);
}

// ---- Specs

FBwTowerSpec BwMakeTestSpec(const std::initializer_list<EBwTrait> Traits)
{
    FBwTowerSpec Spec;
    Spec.DisplayName = FText::FromString("Test fusion");
    Spec.Delivery = EBwDelivery::Projectile;
    for (const EBwTrait Trait : Traits)
    {
        FBwTowerTrait Entry;
        Entry.Trait = Trait;
        Entry.Tier = Spec.Traits.empty() ? EBwTraitTier::Primary : EBwTraitTier::Secondary;
        Spec.Traits.push_back(Entry);
    }
    Spec.Stats.Range = 800.0f;
    return Spec;
}

// ---- The board

FBwSimTestBoard::FBwSimTestBoard() : Events(Sim)
{
    // The override has to be off before the settings are fetched again below, or the simulation
    // would keep the curve of a running match. Clearing it reaches beyond this board, as the
    // override is not part of it.
    FBwStatusCurveOverride Off = BwGetStatusCurveOverride();
    Off.bSet = false;
    BwSetStatusCurveOverride(Off);
    // The simulation took its settings when it was made, under the override of the match it may run inside.
    Sim.Settings = BwGetProcessSimSettings();
    Rules.Reset(NewObject<UBwGameRules>());
    check(Rules.IsValid());
    // Tests that want tamed scaling must turn it on themselves after the board is made.
    Rules->Tamed.bOn = false;
    EnemyDefinition.Reset(NewObject<UBwEnemyDefinition>());
    check(EnemyDefinition.IsValid());
    EnemyDefinition->DisplayName = FText::FromString("Test enemy");
    ++Sim.TowerVersion;
    Sim.Rules = Rules.Get();
    // Replaces whatever lanes the simulation started with by a single straight one, so that
    // distances along it are known.
    Sim.Lanes.clear();
    Sim.Lanes.push_back(MakeShared<FBwSimTestRoute>());
    Sim.Events = &Events;
}

FBwSimTestBoard::~FBwSimTestBoard()
{
    // The simulation goes before the objects it points at.
    Sim.Events = nullptr;
}

// Runs whole steps of a sixtieth of a second. Clock is the board's own time and is written over
// SimTime at each step, so a change made to SimTime by hand is lost at the next step.
void FBwSimTestBoard::Advance(const float Seconds)
{
    // Twice the steps, rounded to even, then halved: exact half steps round down.
    const int64 Doubled = std::llrint(static_cast<double>(Seconds * 119.99999f + 0.5f));
    // For 0.05 seconds the sum is about 6.5, which rounds to 6 and gives 3 steps; 1 second gives
    // 120 and then 60. A time of 0 gives no steps, and just the final purge runs.
    const int64 Steps = Doubled >> 1;
    for (int64 Index = 0; Index < Steps; ++Index)
    {
        Sim.PurgeRemovedEnemies();
        Clock += 1.0 / 60.0;
        Sim.SimTime = Clock;
        Sim.Step(StepSeconds, Clock);
    }
    // The purge in the loop comes before each step, so enemies removed by the last step need one
    // more. Tests that look an enemy up after Advance depend on this to find it gone.
    Sim.PurgeRemovedEnemies();
}

// Each enemy takes the next number from EnemyCount, which is raised even if the caller ignores the
// returned id.
int32 FBwSimTestBoard::AddEnemy(const float MaxHealth, const float Speed, const float Distance, const float Armor)
{
    FBwEnemyStats Stats;
    Stats.MaxHealth = MaxHealth;
    Stats.Speed = Speed;
    Stats.Armor = Armor;
    const int32 SpawnNumber = EnemyCount++;
    return Sim.SpawnEnemy(EnemyDefinition.Get(), Stats, Distance, SpawnNumber, nullptr, 0);
}

int32 FBwSimTestBoard::AddTower(const FBwTowerSpec& Spec, const FVector& Location)
{
    return Sim.AddTower(Spec, Location, 0, FBwTraining(), Spec.Cost);
}

// A plain shooter set 200 to the side of the lane. Its distance to an enemy level with it is
// therefore 200, not 0, which counts when a test picks a short range.
int32 FBwSimTestBoard::AddTestTower(const float X, const float Damage, const float FireInterval, const float Range)
{
    FBwTowerSpec Spec;
    Spec.DisplayName = FText::FromString("Test tower");
    Spec.Traits.push_back({EBwTrait::ArmorPierce, EBwTraitTier::Primary, {}});
    Spec.Stats.Damage = Damage;
    Spec.Stats.FireInterval = FireInterval;
    Spec.Stats.Range = Range;
    return AddTower(Spec, FVector(X, 200.0f, 0.0f));
}

int32 FBwSimTestBoard::AddTowerWithStats(const std::initializer_list<EBwTrait> Traits,
                                         const TFunction<void(FBwTowerStats&)>& SetStats, const FVector& Location)
{
    FBwTowerSpec Spec = BwMakeTestSpec(Traits);
    // The slow fire and the zero NovaSeconds are set before SetStats runs, so a test can replace
    // them. An empty SetStats is allowed and leaves these values in place.
    Spec.Stats.FireInterval = 10.0f;
    Spec.Stats.NovaSeconds = 0.0f;
    if (SetStats)
    {
        SetStats(Spec.Stats);
    }
    return AddTower(Spec, Location);
}

// With no delivery and Eat as its one trait, this tower is set up to act on enemies by eating. The
// tests vary the slots, the times and the damage, while the range stays at 800.
int32 FBwSimTestBoard::AddGourmand(const int32 EatCount, const float EatSeconds, const float EatDamagePerSecond,
                                   const int32 EatsPerLife, const float X)
{
    FBwTowerSpec Spec;
    Spec.DisplayName = FText::FromString("Test gourmand");
    Spec.Delivery = EBwDelivery::None;
    Spec.Traits.push_back({EBwTrait::Eat, EBwTraitTier::Primary, {}});
    Spec.Stats.Range = 800.0f;
    Spec.Stats.EatCount = EatCount;
    Spec.Stats.EatSeconds = EatSeconds;
    Spec.Stats.EatDamagePerSecond = EatDamagePerSecond;
    Spec.Stats.EatsPerLife = EatsPerLife;
    return AddTower(Spec, FVector(X, 200.0f, 0.0f));
}

int32 FBwSimTestBoard::AddRopeGourmand(const int32 EatCount, const std::initializer_list<EBwTrait> ExtraTraits,
                                       const int32 PierceCount, const int32 ChainJumps, const float MaxHealthDamage,
                                       const float SplashRadius, const float ArmorPierce)
{
    // The numbers fixed below give the extra traits something to work with, such as a width for
    // piercing and a reach for chains. The ones passed in decide whether an effect has any
    // strength. The tower stands at the lane's start, on the line itself and not beside it.
    FBwTowerSpec Spec;
    Spec.DisplayName = FText::FromString("Test rope gourmand");
    Spec.Look = EBwTowerRole::Gourmand;
    Spec.Delivery = EBwDelivery::None;
    Spec.Traits.push_back({EBwTrait::Eat, EBwTraitTier::Primary, {}});
    for (const EBwTrait Trait : ExtraTraits)
    {
        Spec.Traits.push_back({Trait, EBwTraitTier::Secondary, {}});
    }
    FBwTowerStats& Stats = Spec.Stats;
    Stats.Range = 800.0f;
    Stats.EatSeconds = 4.0f;
    Stats.EatDamagePerSecond = 10.0f;
    Stats.EatsPerLife = 12;
    Stats.PierceWidth = 100.0f;
    Stats.ChainRange = 450.0f;
    Stats.RampPerShot = 0.1f;
    Stats.RampMaxBonus = 0.5f;
    Stats.RampResetDelay = 2.0f;
    Stats.EatCount = EatCount;
    Stats.PierceCount = PierceCount;
    Stats.ChainJumps = ChainJumps;
    Stats.MaxHealthDamage = MaxHealthDamage;
    Stats.SplashRadius = SplashRadius;
    Stats.ArmorPierce = ArmorPierce;
    return AddTower(Spec, FVector::ZeroVector);
}

// Builds a tower that both eats and summons. bSummonFirst swaps which of the two traits is Primary
// and which is Secondary, so a test can compare both orders with equal stats; extra traits are
// always Tertiary.
int32 FBwSimTestBoard::AddEatingSummoner(const float SummonHealth, const float EatDamagePerSecond,
                                         const float EatSeconds, const int32 SummonMaxCount, const int32 EatCount,
                                         const bool bSummonFirst, const std::initializer_list<EBwTrait> ExtraTraits,
                                         const float SplashRadius)
{
    FBwTowerSpec Spec;
    Spec.DisplayName = FText::FromString("Test eating summoner");
    Spec.Look = EBwTowerRole::Gourmand;
    Spec.Delivery = EBwDelivery::None;
    Spec.Traits.push_back({bSummonFirst ? EBwTrait::Summon : EBwTrait::Eat, EBwTraitTier::Primary, {}});
    Spec.Traits.push_back({bSummonFirst ? EBwTrait::Eat : EBwTrait::Summon, EBwTraitTier::Secondary, {}});
    for (const EBwTrait Trait : ExtraTraits)
    {
        Spec.Traits.push_back({Trait, EBwTraitTier::Tertiary, {}});
    }
    FBwTowerStats& Stats = Spec.Stats;
    Stats.Range = 400.0f;
    Stats.EatsPerLife = 12;
    Stats.SummonInterval = 1.0f;
    Stats.SummonSpeed = 1000.0f;
    Stats.SummonHealth = SummonHealth;
    Stats.EatDamagePerSecond = EatDamagePerSecond;
    Stats.EatSeconds = EatSeconds;
    Stats.SummonMaxCount = SummonMaxCount;
    Stats.EatCount = EatCount;
    Stats.SplashRadius = SplashRadius;
    return AddTower(Spec, FVector(500.0f, 200.0f, 0.0f));
}

// Sums the damage credited to a tower over all kinds. A tower that does not exist gives 0, the
// same as one that has done nothing, so a test that expects 0 should know that the tower is there.
float FBwSimTestBoard::TotalCredit(const int32 TowerId) const
{
    const FBwSimTower* const Tower = Sim.FindTower(TowerId);
    if (Tower == nullptr)
    {
        return 0.0f;
    }
    float Total = 0.0f;
    for (const float Amount : Tower->DamageByKind)
    {
        Total += Amount;
    }
    return Total;
}

// A missing enemy gives -1. A test that subtracts two readings should be sure the enemy outlives
// both, or the difference comes out 1 too high.
float FBwSimTestBoard::HealthOf(const int32 EnemyId) const
{
    const FBwSimEnemy* const Enemy = Sim.FindEnemy(EnemyId);
    return Enemy ? Enemy->Health : -1.0f;
}

float BwTowerCredit(const FBwSimState& Sim, const int32 TowerId, const EBwTrait Kind)
{
    const FBwSimTower* const Tower = Sim.FindTower(TowerId);
    const size_t Index = static_cast<size_t>(Kind);
    // The trait's number serves as the index into the credits. A kind past the end of the array
    // gives 0, just as a missing tower does.
    return Tower && Index < Tower->DamageByKind.size() ? Tower->DamageByKind[Index] : 0.0f;
}

// True as soon as one listed effect is present, including a timed slow that is merely on the list.
// A mark is not among the effects tested.
bool BwEnemyHasStatus(const FBwSimEnemy& Enemy)
{
    return Enemy.Burn.Stacks > 0 || Enemy.Poison.Stacks > 0 || Enemy.bSlowed || Enemy.bChilled ||
           Enemy.TowerSunder > 0.0f || !Enemy.TimedSlows.empty() || Enemy.bGooed || Enemy.BleedPerMetre > 0.0f;
}

// Puts burn and poison on a still enemy, lets one tower fire and reports what is left on the
// enemy. Without bDetonator the tower is a plain ArmorPierce one and bWithArmorPierce has no
// effect, which gives a baseline to compare with.
FBwDetonationResult BwRunDetonation(const bool bDetonator, const bool bWithArmorPierce, const int32 BurnApplications,
                                    const int32 PoisonApplications)
{
    FBwSimTestBoard Board;
    FBwTowerSpec Spec = !bDetonator        ? BwMakeTestSpec({EBwTrait::ArmorPierce})
                        : bWithArmorPierce ? BwMakeTestSpec({EBwTrait::ArmorPierce, EBwTrait::Detonate})
                                           : BwMakeTestSpec({EBwTrait::Detonate});
    Spec.Stats.Damage = 5.0f;
    Spec.Stats.FireInterval = 10.0f;
    Spec.Stats.DetonateBonus = 0.2f;
    Spec.Stats.GooSeconds = 4.0f;
    Board.AddTower(Spec, FVector(500.0f, 200.0f, 0.0f));
    const int32 EnemyId = Board.AddEnemy(100000.0f, 0.0f, 500.0f, 0.0f);
    for (int32 Index = 0; Index < BurnApplications; ++Index)
    {
        Board.Sim.ApplyBurn(EnemyId, 10.0f, 10.0f, 5, 0.0f, 0, 1, true, false);
    }
    for (int32 Index = 0; Index < PoisonApplications; ++Index)
    {
        Board.Sim.ApplyPoison(EnemyId, 5.0f, 10.0f, 5, 0.0f, 0, 1);
    }
    // Goes one step at a time and stops at the first shot, so the result shows the enemy right
    // after it. The 10 second interval leaves no room for a second shot within the limit of 120
    // steps, or 2 seconds. Without a shot the state at the end of that time is reported.
    for (int32 Step = 0; Step < 120 && Board.Events.Shots == 0; ++Step)
    {
        Board.Advance(FBwSimTestBoard::StepSeconds);
    }
    FBwDetonationResult Result;
    const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(EnemyId);
    if (Enemy == nullptr)
    {
        return Result;
    }
    // This is all the health lost since the start, so it includes burn and poison damage dealt
    // before the shot as well as the shot itself.
    Result.DamageDealt = 100000.0f - Enemy->Health;
    Result.ShotTime = static_cast<float>(Board.Clock);
    Result.BurnStacks = Enemy->Burn.Stacks;
    Result.PoisonStacks = Enemy->Poison.Stacks;
    Result.bCoated = Enemy->bGooed;
    // The time left is counted from the board's clock, and only for an effect still present;
    // otherwise it is 0 and not a stale end time.
    Result.CoatLeft = Enemy->bGooed ? static_cast<float>(Enemy->GooEndTime - Board.Clock) : 0.0f;
    Result.BurnLeft = Enemy->Burn.Stacks > 0 ? static_cast<float>(Enemy->Burn.EndTime - Board.Clock) : 0.0f;
    return Result;
}

// Measures how long an enemy lasts on the lane while slows are renewed on it all the time. Its
// health is far beyond what the poison can take, 50 * 0.01 * 600 = 300 at face value, so it is
// meant to leave by walking to the end. Without OverrideRules the board's own rules apply, with
// tamed scaling off.
float BwTimeHunt(const UBwGameRules* const OverrideRules,
                 TFunction<void(FBwSimState& Sim, int32 EnemyId)> PerTickAction)
{
    FBwSimTestBoard Board;
    if (OverrideRules)
    {
        // The rules are swapped before the enemy is spawned, so its whole walk falls under them.
        // The board does not take them over, so they must stay alive for the length of the call.
        Board.Sim.Rules = OverrideRules;
        ++Board.Sim.TowerVersion;
    }
    const int32 EnemyId = Board.AddEnemy(1e12f, 300.0f, 0.0f, 0.0f);
    for (int32 Index = 0; Index < 50; ++Index)
    {
        Board.Sim.ApplyPoison(EnemyId, 0.01f, 600.0f, 50, 1.0f, 0, 1);
    }
    for (int32 Tick = 0; Tick < 6000; ++Tick)
    {
        if (Board.Sim.FindEnemy(EnemyId) == nullptr)
        {
            // The enemy is looked up before each tick, so a find at tick 25 means 25 advances of
            // 0.1 seconds, or 2.5 seconds. The result is therefore exact to a tenth of a second.
            return static_cast<float>(Tick) * 0.1f;
        }
        // The slows and the chill are put on again before every advance, so none has a chance to
        // lapse during the walk. PerTickAction comes after them and can add to or change that
        // state.
        Board.Sim.ApplySlow(EnemyId, 0.0f, 1.0f, false);
        Board.Sim.AddTimedSlow(EnemyId, 1.0f, 1.0f, false);
        Board.Sim.ApplyNovaChill(EnemyId, 600.0f);
        if (PerTickAction)
        {
            PerTickAction(Board.Sim, EnemyId);
        }
        Board.Advance(0.1f);
    }
    // The loop looks before it advances, so the last advance needs its own look: an enemy gone by
    // then took 600 seconds, and one still walking gives -1.
    return Board.Sim.FindEnemy(EnemyId) ? -1.0f : 600.0f;
}
