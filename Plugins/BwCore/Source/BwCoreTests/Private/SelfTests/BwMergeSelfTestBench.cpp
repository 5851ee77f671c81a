// The merge self test's attacks on the test bench: what a critical hit does to each kind of attack, stepped in
// the simulation beside dummies on the match's path.

#include "Components/SplineComponent.h"
#include "Engine/World.h"
#include "Match/BwGameMode.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwFusionRules.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMergeRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "SelfTests/BwMergeSelfTestRun.h"
#include "Sim/State/BwSimEnemy.h"
#include "Sim/State/BwSimState.h"
#include "Sim/State/BwSimulationClock.h"
#include "Sim/Towers/BwTowerContext.h"
#include "UObject/Object.h"
#include "WorldActors/BwAuraSourceViews.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwEnemyPath.h"
#include "WorldActors/BwSimSubsystem.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace BwMergeSelfTestBenchPrivate
{
// The bench steps time itself in sixtieths of a second, so the counts below convert directly: 30
// steps are half a second, 12 steps are 0.2 s.
constexpr double StepSeconds = 1.0 / 60.0;
// Values for CritInterval. An interval of 1 makes the very first shot critical, while 1000 is far
// more shots than one check fires, so no shot there is critical.
constexpr int32 EveryAttack = 1;
constexpr int32 NoCrit = 1000;

void ChainTweak(FBwTowerStats& Stats)
{
    // One jump per shot means an ordinary shot strikes two dummies. The falloff of 1 lets the jump
    // deal full damage, so expected totals are whole multiples of the shot's damage.
    Stats.ChainJumps = 1;
    Stats.ChainRange = 450.0f;
    Stats.ChainDamageFalloff = 1.0f;
}

void SplashTweak(FBwTowerStats& Stats)
{
    // Dummies stand 40 apart, so three of them span 80 and all lie well inside this radius,
    // whichever one is hit.
    Stats.SplashRadius = 280.0f;
}

void BurnTweak(FBwTowerStats& Stats)
{
    // One stack at 9 per second deals 0.15 per step. The zero amplification keeps the burn from
    // changing other damage, which would spoil the expected sum.
    Stats.BurnDamagePerSecond = 9.0f;
    Stats.BurnDuration = 3.0f;
    Stats.BurnMaxStacks = 4;
    Stats.BurnStacksPerHit = 1;
    Stats.BurnDamageAmpPerStack = 0.0f;
}

std::function<void(FBwTowerStats&)> SlowTweak(const float Multiplier)
{
    // Multiplier is captured by value because the returned function is called after this one has
    // ended. It is the share of speed that is left, so 0.6 means 40% slower.
    return [Multiplier](FBwTowerStats& Stats)
    {
        Stats.SlowMultiplier = Multiplier;
        Stats.SlowDuration = 1.2f;
    };
}

std::function<void(FBwTowerStats&)> NovaTweak(const float Seconds)
{
    // Callers choose whether a nova is due: 1000 s keeps it from coming up during a check, and
    // 0.01 s is shorter than one step, so the first shot carries it.
    return [Seconds](FBwTowerStats& Stats)
    {
        Stats.NovaSeconds = Seconds;
        Stats.NovaRadius = 1400.0f;
        Stats.NovaFreezeDuration = 0.6f;
        Stats.NovaDamage = 20.0f;
    };
}

void NovaChainTweak(FBwTowerStats& Stats)
{
    // The tower stands 300 beside the first dummy. On a straight stretch the second is about 302.7
    // away and the third about 310.5, so 305 takes in exactly two. The nova's interval and damage
    // are not set here and must come from the base spec.
    Stats.NovaRadius = 305.0f;
    Stats.ChainJumps = 0;
    Stats.ChainRange = 150.0f;
    Stats.ChainDamageFalloff = 0.5f;
}

FString Ordinal(const int32 Number)
{
    return Number == 1 ? "st" : Number == 2 ? "nd" : Number == 3 ? "rd" : "th";
}

// Dummies that stand on the path half way along, one test tower beside them, and the simulation stepped by hand.
class FBwCritBench
{
public:
    // Builds two enemy kinds that differ only in armour. With 10000 health they outlast the hits,
    // and with a speed of 1 they barely leave their place, so damage can be read as lost health
    // and the spacing holds. Without a spline the distance falls back to 0.
    FBwCritBench(FBwMergeSelfTest& InSuite, ABwGameMode& InGameMode, ABwEnemyPath& InPath)
        : Suite(InSuite), GameMode(InGameMode), Path(InPath), World(*InGameMode.GetWorld())
    {
        Dummy = NewObject<UBwEnemyDefinition>(&GameMode);
        Dummy->DisplayName = FText::FromString("Dummy");
        Dummy->MaxHealth = 10000.0f;
        Dummy->Speed = 1.0f;
        Armoured = NewObject<UBwEnemyDefinition>(&GameMode);
        Armoured->DisplayName = Dummy->DisplayName;
        Armoured->MaxHealth = Dummy->MaxHealth;
        Armoured->Speed = Dummy->Speed;
        Armoured->Armor = 12.0f;
        Distance = 0.5f * (Path.Spline ? Path.Spline->GetSplineLength() : 0.0f);
    }

    // Copies Base and strips upgrades, mastery and branches so that they can't shift the expected
    // numbers. Traits and stats of Base are kept and the new trait is added as a secondary one, so
    // a result can serve as Base again to combine two traits.
    static FBwTowerSpec MakeSpec(const FBwTowerSpec& Base, const EBwTrait Trait, const int32 CritInterval,
                                 const std::function<void(FBwTowerStats&)>& Tweak)
    {
        FBwTowerSpec Spec = Base;
        Spec.Upgrades.clear();
        Spec.Mastery = FBwTowerMastery();
        Spec.BranchTier = 0;
        Spec.Branches.clear();
        FBwTowerTrait& Added = Spec.Traits.emplace_back();
        Added.Trait = Trait;
        Added.Tier = EBwTraitTier::Secondary;
        Spec.Stats.CritInterval = CritInterval;
        // An empty std::function throws when called, and the Beacon check passes nullptr for no
        // tweak. The tweak runs last, so it can override any stat, CritInterval included.
        if (Tweak)
        {
            Tweak(Spec.Stats);
        }
        return Spec;
    }

    // Clears the bench's own enemies and towers. Pointers returned by an earlier Place are stale
    // afterwards. A tower spawned directly through the suite is not in the list and needs its own
    // DestroyTower.
    void Reset()
    {
        for (ABwEnemy* const Enemy : Enemies)
        {
            if (IsValid(Enemy))
            {
                Enemy->Destroy();
            }
        }
        for (ABwTowerBase* const Tower : Towers)
        {
            Suite.DestroyTower(Tower);
        }
        Enemies.clear();
        Towers.clear();
    }

    // Starts a new scene: clears the old one, lines up Count dummies from the middle of the path,
    // and puts the tower 300 to the path's right. A Count of 0 gives a tower alone. Returns null
    // if the tower didn't spawn, and the dummies stay in that case.
    ABwTowerBase* Place(const FBwTowerSpec& Spec, const int32 Count, UBwEnemyDefinition* Definition = nullptr)
    {
        Reset();
        UBwEnemyDefinition* const Kind = Definition ? Definition : Dummy;
        const FTransform Transform = Path.GetActorTransform();
        for (int32 Index = 0; Index < Count; ++Index)
        {
            ABwEnemy* const Enemy = World.SpawnActorDeferred<ABwEnemy>(ABwEnemy::StaticClass(), Transform, nullptr,
                                                                       ESpawnActorCollisionHandlingMethod::AlwaysSpawn);
            if (!Enemy)
            {
                continue;
            }
            Enemy->FinishSpawning(Transform);
            // The dummies sit at Distance, Distance + 40, Distance + 80 and so on. Each takes the
            // next spawn index from the suite, which is why CheckCritBench puts the counts back at
            // the end.
            Enemy->Setup(Kind, GameMode.MakeSpawnStats(Kind, 1.0f, false, {}, {}), Distance + 40.0f * Index,
                         Suite.EnemiesSpawned++);
            Enemies.push_back(Enemy);
        }
        Step(1, false);
        ABwTowerBase* const Tower = Suite.SpawnSpec(Spec, -1, 1, 0);
        if (Tower)
        {
            FVector Right = Path.GetRotationAtDistance(Distance).RotateVector(FVector(0.0, 1.0, 0.0));
            // A direction too short to normalise becomes zero, which leaves the tower on the path
            // itself rather than at an undefined spot.
            Right = Right.SizeSquared() > 1e-12 ? Right.GetSafeNormal() : FVector::ZeroVector;
            Tower->SetActorLocation(Path.GetLocationAtDistance(Distance) + Right * 300.0);
            Towers.push_back(Tower);
        }
        return Tower;
    }

    // Advances the simulation clock, then the dummies, then the towers, all with the same Now.
    // With bAttack false, burns, slows and freezes run on but no new shot renews them, which the
    // duration checks depend on.
    void Step(const int32 Steps, const bool bAttack)
    {
        UBwSimulationClock* const Clock = UWorld::GetSubsystem<UBwSimulationClock>(&World);
        for (int32 Index = 0; Index < Steps; ++Index)
        {
            double Now = 0.0;
            if (Clock)
            {
                Clock->SimTime += StepSeconds;
                Now = Clock->SimTime;
            }
            for (ABwEnemy* const Enemy : Enemies)
            {
                if (IsValid(Enemy))
                {
                    Enemy->DebugStep(static_cast<float>(StepSeconds), Now);
                }
            }
            for (ABwTowerBase* const Tower : Towers)
            {
                if (bAttack && IsValid(Tower))
                {
                    Tower->SimulateAttack(static_cast<float>(StepSeconds), Now);
                }
            }
        }
    }

    // Gives up after 120 steps, or 2 s of simulated time, without reporting it. The check that
    // follows then fails on the values it measures. The condition is tested before each step, so
    // one that already holds costs no time.
    void StepUntil(const std::function<bool()>& Condition)
    {
        for (int32 Index = 0; Index < 120 && !Condition(); ++Index)
        {
            Step(1, true);
        }
    }

    // Stops at the end of the step in which health is first lost, so everything that lands in that
    // same step, such as chain jumps or a nova, is in the total.
    void StepUntilFirstDamage()
    {
        StepUntil([this] { return TotalDamage() > 0.0f; });
    }

    // Health lost since the dummy was set up. An index past the end or a destroyed dummy counts as
    // 0, so a failed spawn shows up as missing damage instead of a crash.
    float Lost(const int32 Index) const
    {
        const ABwEnemy* const Enemy = Index < static_cast<int32>(Enemies.size()) ? Enemies[Index] : nullptr;
        return IsValid(Enemy) ? Enemy->Stats.MaxHealth - Enemy->Health : 0.0f;
    }

    float TotalDamage() const
    {
        float Sum = 0.0f;
        for (int32 Index = 0; Index < static_cast<int32>(Enemies.size()); ++Index)
        {
            Sum += Lost(Index);
        }
        return Sum;
    }

    int32 CountLosing(const float More) const
    {
        int32 Count = 0;
        for (int32 Index = 0; Index < static_cast<int32>(Enemies.size()); ++Index)
        {
            Count += Lost(Index) > More ? 1 : 0;
        }
        return Count;
    }

    // Four slow poisons on each: their effects, not their damage, are what count.
    void PoisonAll()
    {
        for (ABwEnemy* const Enemy : Enemies)
        {
            for (int32 Dose = 0; IsValid(Enemy) && Dose < 4; ++Dose)
            {
                Enemy->DebugApplyPoison(0.001f, 60.0f, 4, 0.25f, nullptr);
            }
        }
    }

    // Takes a baseline, one entry per dummy in the order of Enemies. Place does not renew it, so
    // it has to be called again after each new scene before CountLosingSinceKept means anything.
    void KeepHealth()
    {
        Kept.clear();
        for (const ABwEnemy* const Enemy : Enemies)
        {
            Kept.push_back(IsValid(Enemy) ? Enemy->Health : 0.0f);
        }
    }

    int32 CountLosingSinceKept(const float More) const
    {
        int32 Count = 0;
        for (size_t Index = 0; Index < Enemies.size() && Index < Kept.size(); ++Index)
        {
            Count += IsValid(Enemies[Index]) && Kept[Index] - Enemies[Index]->Health > More ? 1 : 0;
        }
        return Count;
    }

    ABwEnemy* First() const { return Enemies.empty() ? nullptr : Enemies.front(); }

    // Reads the simulation's record of the first dummy, found by its SimId, and not the actor.
    // Returns 1, full speed, when there is no slow, no record or no dummy.
    float SlowFactor() const
    {
        const ABwEnemy* const Enemy = First();
        const UBwSimSubsystem* const Subsystem = UWorld::GetSubsystem<UBwSimSubsystem>(&World);
        const FBwSimEnemy* const Record = Enemy && Subsystem ? Subsystem->Sim.FindEnemy(Enemy->SimId) : nullptr;
        return Record && Record->bSlowed ? Record->SlowMultiplier : 1.0f;
    }

    // Call it right after the freeze lands. It looks 0.1 s before the expected end and 0.1 s after
    // it: for 1.2 s, it must still be frozen after 66 steps and free after 78. This uses up bench
    // time, with attacks off so that nothing freezes the dummy again.
    bool FrozenFor(const double Seconds)
    {
        Step(StepsFor(Seconds - 0.1), false);
        const bool bThen = First() && First()->bFrozen;
        Step(12, false);
        return bThen && First() && !First()->bFrozen;
    }

    // Places a fresh Bank each time and asks it for 400 payouts in a row without stepping the
    // clock. Two calls with the same arguments can therefore be compared entry by entry. The array
    // is empty if the Bank didn't spawn.
    TArray<int64> BankPayouts(const FBwTowerSpec& Spec, const FVector& Where)
    {
        TArray<int64> Payouts;
        ABwTowerBase* const Bank = Place(Spec, 0);
        if (!Bank)
        {
            return Payouts;
        }
        Bank->SetActorLocation(Where);
        for (int32 Index = 0; Index < 400; ++Index)
        {
            Payouts.push_back(Bank->PayIncome());
        }
        return Payouts;
    }

    static int32 StepsFor(const double Seconds)
    {
        // Rounds to the nearest step, since a quotient just under 66 would otherwise be cut to 65.
        // Negative times give 0 steps, as when FrozenFor is asked about less than 0.1 s.
        return std::max(static_cast<int32>(std::floor(Seconds / StepSeconds + 0.5)), 0);
    }

    UBwEnemyDefinition* Armoured = nullptr;

private:
    // The bench owns none of these and must not outlive them.
    FBwMergeSelfTest& Suite;
    ABwGameMode& GameMode;
    ABwEnemyPath& Path;
    UWorld& World;
    UBwEnemyDefinition* Dummy = nullptr;
    float Distance = 0.0f;
    TArray<ABwEnemy*> Enemies;
    TArray<ABwTowerBase*> Towers;
    TArray<float> Kept;
};
} // namespace BwMergeSelfTestBenchPrivate

// Runs the checks one after another on a single bench: place a scene, step until something lands,
// compare with a figure worked out from the specs and rules. LoadedRules and GameMode must be set
// beforehand. Some checks change the shared rules for a moment and must restore them, or later
// checks and the match would run on altered rules.
void FBwMergeSelfTest::CheckCritBench()
{
    using namespace BwMergeSelfTest;
    using namespace BwMergeSelfTestBenchPrivate;
    const UBwTowerDefinition* const MarksmanKind = FindKind("Marksman");
    const UBwTowerDefinition* const BeaconKind = FindKind("Beacon");
    const UBwTowerDefinition* const BankKind = FindKind("Bank");
    // Anything missing is reported as one failed check, and the rest is skipped because every
    // scene needs the path or one of these kinds.
    if (!MarksmanKind || !BeaconKind || !BankKind || !EnemyPath || !EnemyPath->Spline)
    {
        Check(false, "crit fusions need a Marksman, a Beacon, a Bank and a path");
        return;
    }
    UBwGameRules& Rules = *LoadedRules;
    const FBwCritVariants& Variants = Rules.CritVariants;
    const FBwTowerSpec& Marksman = MarksmanKind->Spec;
    // Damage, crit multiplier and fire interval come from the Marksman's own spec, so most
    // expectations below follow when that tower is rebalanced.
    const float D = Marksman.Stats.Damage;
    const float C = Marksman.Stats.CritMultiplier;
    const float I = Marksman.Stats.FireInterval;
    // Each dummy spends a spawn index; the match gets its own counts back.
    const int32 SpawnedBefore = EnemiesSpawned;
    const int32 AliveBefore = EnemiesAlive;
    FBwCritBench Bench(*this, *GameMode, *EnemyPath);

    Bench.Place(FBwCritBench::MakeSpec(Marksman, EBwTrait::Chain, EveryAttack, ChainTweak), 5);
    Bench.StepUntilFirstDamage();
    // Counted right after the first shot, before a second one could strike further dummies.
    const int32 Struck = Bench.CountLosing(0.0f);
    const float Hit = Bench.TotalDamage();
    Bench.Place(FBwCritBench::MakeSpec(Marksman, EBwTrait::Chain, NoCrit, ChainTweak), 5);
    Bench.StepUntilFirstDamage();
    // Two more intervals let the second and third shots land. The five extra steps absorb rounding
    // and are meant to stay short of a fourth shot.
    Bench.Step(FBwCritBench::StepsFor(2.0 * I) + 5, true);
    const float Three = Bench.TotalDamage();
    const int32 JumpEvery = Variants.ChainJumpEvery;
    // Three shots make three jumps, of which every JumpEvery-th is critical: a value of 3 gives
    // one, a value of 2 also gives one by integer division. The maximum guards against dividing by
    // zero.
    const int32 K = 3 / std::max(JumpEvery, 1);
    // The target, the one ordinary jump and the extra jumps of a crit. With 2 extra jumps that is
    // 4 struck, so five dummies are enough for up to 3 extra.
    const int32 ExpectedStruck = Variants.ChainExtraJumps + 2;
    const float ExpectedHit = ExpectedStruck * D * C;
    // Three shots at two dummies are six hits, of which K deal crit damage. With K at 1 that is 5
    // D + D C.
    const float ExpectedThree = (6 - K) * D + K * D * C;
    Check(Struck == ExpectedStruck && NearlyEqual(Hit, ExpectedHit) && NearlyEqual(Three, ExpectedThree),
          FString::Printf("a critical chain shot (1 jump) strikes %d (expected %d) for %.1f (expected %.1f); three "
                          "ordinary shots deal %.1f (expected %.1f: every %d jump crits)",
                          Struck, ExpectedStruck, Hit, ExpectedHit, Three, ExpectedThree, JumpEvery));

    // The same bench, its enemies poisoned.
    // Counted from the poisoning: what the earlier shots took is not this check's.
    Bench.PoisonAll();
    Bench.KeepHealth();
    // A threshold of 1 leaves out the trickle of the poison and counts only dummies that a shot
    // has struck.
    Bench.StepUntil([&Bench] { return Bench.CountLosingSinceKept(1.0f) > 0; });
    const int32 Poisoned = Bench.CountLosingSinceKept(1.0f);
    const float Before = Bench.TotalDamage();
    // Half an interval plus three steps of slack. A tower firing at its normal rate would not
    // shoot again in this window; one firing twice as fast does.
    Bench.Step(FBwCritBench::StepsFor(0.5 * I + 0.05), true);
    const float Added = Bench.TotalDamage() - Before;
    // Doubling one jump to two makes three struck. The second shot should bring 3 D, and the limit
    // of 2.5 D leaves room for rounding while still ruling out a shot that strikes only two.
    Check(Poisoned == 3 && Added > 2.5f * D,
          FString::Printf("poisoned (x2 effects), a one-jump chain shot strikes %d (expected 3), and %.1f more damage "
                          "lands within half its interval (expected a second shot's %.1f or more)",
                          Poisoned, Added, 3.0f * D));

    Bench.Place(FBwCritBench::MakeSpec(Marksman, EBwTrait::Splash, EveryAttack, SplashTweak), 1);
    Bench.StepUntilFirstDamage();
    const float Shell = Bench.TotalDamage();
    // With a single dummy, the target must lose one critical hit and no more, so a splash that
    // also struck its own target would fail here.
    Check(NearlyEqual(Shell, D * C), FString::Printf("a critical splash shot deals its target %.1f (expected one shell "
                                                     "of %.1f)",
                                                     Shell, D * C));

    Bench.Place(FBwCritBench::MakeSpec(Marksman, EBwTrait::Burn, NoCrit, BurnTweak), 1);
    Bench.StepUntilFirstDamage();
    const float BurnBefore = Bench.TotalDamage();
    // No attacks, so the 30 steps hold burn ticks alone, well within the burn's 3 s.
    Bench.Step(30, false);
    const float Burnt = Bench.TotalDamage() - BurnBefore;
    const int32 TickEvery = Variants.BurnTickEvery;
    // Ordinary ticks give 30 x 0.15 = 4.5, and each critical tick adds (C - 1) x 0.15. With every
    // fifth tick critical and C at 2, six ticks add 0.9, making 5.4.
    const float ExpectedBurn = (30 / std::max(TickEvery, 1)) * (C - 1.0f) * 0.15f + 4.5f;
    Check(NearlyEqual(Burnt, ExpectedBurn),
          FString::Printf("half a second of a one-stack burn (9/s) deals %.2f (expected %.2f: every %d%s tick crits; "
                          "%.2f without)",
                          Burnt, ExpectedBurn, TickEvery, *Ordinal(TickEvery), 4.5f));

    Bench.Place(FBwCritBench::MakeSpec(Marksman, EBwTrait::Slow, EveryAttack, SlowTweak(0.6f)), 1);
    Bench.StepUntilFirstDamage();
    const float Slowed = Bench.SlowFactor();
    // A crit also stretches the slow's 1.2 s by C. The dummy is looked at 0.1 s before that end
    // and again 12 steps later, 0.1 s after it.
    Bench.Step(FBwCritBench::StepsFor(1.2 * C - 0.1), false);
    const bool bStill = Bench.First() && Bench.First()->bSlowed;
    Bench.Step(12, false);
    const bool bOver = Bench.First() && !Bench.First()->bSlowed;
    // The strength applies to the speed taken away, 0.4, and not to what is left. A strength of
    // 1.5 takes 0.6 and leaves 0.4; the cap of 0.9 leaves at least a tenth.
    const float ExpectedSlow = 1.0f - std::min(0.4f * Variants.SlowStrength, 0.9f);
    Check(NearlyEqual(Slowed, ExpectedSlow) && bStill && bOver,
          FString::Printf("a critical slow (to 60%%) slows to %.0f%% (expected %.0f%%), %s at %.1f s, %s at %.1f s",
                          Slowed * 100.0f, ExpectedSlow * 100.0f, bStill ? "still slowed" : "NOT slowed",
                          1.2f * C - 0.1f, bOver ? "not slowed" : "STILL slowed", 1.2f * C + 0.1f));

    // This slow already takes 90%, the most a boosted one may. The crit must leave it as it is,
    // neither deepening nor weakening it.
    Bench.Place(FBwCritBench::MakeSpec(Marksman, EBwTrait::Slow, EveryAttack, SlowTweak(0.1f)), 1);
    Bench.StepUntilFirstDamage();
    const float Deep = Bench.SlowFactor();
    Check(std::abs(Deep - 0.1f) <= 0.01f,
          FString::Printf("a slow to 10%% stays at %.0f%% on a crit (the crit's 90%% cap only limits its boost)",
                          Deep * 100.0f));

    Bench.Place(FBwCritBench::MakeSpec(Marksman, EBwTrait::FrostNova, EveryAttack, NovaTweak(1000.0f)), 1);
    Bench.StepUntilFirstDamage();
    // With no nova due, the crit alone freezes, for a share of the nova's 0.6 s multiplied by C.
    const float Freeze = C * Variants.FreezeShare * 0.6f;
    const bool bFirst = Bench.First() && Bench.First()->bFrozen && Bench.FrozenFor(Freeze);
    Bench.Place(FBwCritBench::MakeSpec(Marksman, EBwTrait::FrostNova, EveryAttack, NovaTweak(0.01f)), 1);
    Bench.StepUntilFirstDamage();
    // The shot and the nova's 20 damage are both multiplied by the crit, giving (D + 20) C, and
    // this freeze lasts the full 0.6 C without the share.
    const float Nova = Bench.TotalDamage();
    const bool bSecond = Bench.First() && Bench.First()->bFrozen && Bench.FrozenFor(C * 0.6f);
    Check(bFirst && NearlyEqual(Nova, (D + 20.0f) * C) && bSecond,
          FString::Printf("a crit between novas freezes for %.2f s (%s); a critical nova shot deals %.1f (expected "
                          "%.1f) and freezes for %.2f s (%s)",
                          Freeze, bFirst ? "yes" : "NO", Nova, (D + 20.0f) * C, C * 0.6f, bSecond ? "yes" : "NO"));

    // A Marksman whose nova is due with its first shot. It is the base for the next two scenes,
    // which add Splash or Chain on top of its nova trait and stats.
    const FBwTowerSpec N = FBwCritBench::MakeSpec(Marksman, EBwTrait::FrostNova, NoCrit, NovaTweak(0.01f));
    const bool bCascades = Rules.SignatureFusions.bCascades;
    // Switched off only while the shot is placed and fired, because the expected sum counts a
    // single shatter per enemy.
    Rules.SignatureFusions.bCascades = false;
    Bench.Place(FBwCritBench::MakeSpec(N, EBwTrait::Splash, NoCrit, SplashTweak), 3);
    Bench.StepUntilFirstDamage();
    // The match gets its own cascades back, whatever they were.
    Rules.SignatureFusions.bCascades = bCascades;
    const float Shatter = Rules.NovaFusions.ShatterDamageShare;
    const float Splashed = Bench.TotalDamage();
    // Each of the three loses D from the splash, 20 from the nova and a shatter share of D. At a
    // share of 0.5 that is 4.5 D + 60 in all.
    const float ExpectedSplashed = (Shatter * D + D) * 3.0f + 60.0f;
    Check(NearlyEqual(Splashed, ExpectedSplashed),
          FString::Printf("a nova shot with Splash: three enemies close together lose %.1f (expected %.1f: the shot's "
                          "splash, the nova and a %.0f%% shatter each)",
                          Splashed, ExpectedSplashed, Shatter * 100.0f));

    const float NovaRadius = Rules.SignatureFusions.ChainNovaRadius;
    // The expected figures rely on the 305 radius set by NovaChainTweak, so this rule is zeroed
    // for the shot and put back before anything is compared.
    Rules.SignatureFusions.ChainNovaRadius = 0.0f;
    Bench.Place(FBwCritBench::MakeSpec(N, EBwTrait::Chain, NoCrit, NovaChainTweak), 5);
    Bench.StepUntilFirstDamage();
    Rules.SignatureFusions.ChainNovaRadius = NovaRadius;
    const float Arc = D * 0.5f;
    // The nova reaches dummies 0 and 1, and each arcs on to one further dummy, so 2 and 3 lose
    // half of D apiece.
    const bool bArcs = NearlyEqual(Bench.Lost(2), Arc) && NearlyEqual(Bench.Lost(3), Arc);
    const float Chained = Bench.TotalDamage();
    // The shot's D, two arcs of half D and two nova hits of 20 make 2 D + 40. The exact total also
    // shows that the fifth dummy was left alone. The loaded rules must have bArc on for this to
    // pass.
    Check(Rules.NovaFusions.bArc && bArcs && NearlyEqual(Chained, 2.0f * D + 40.0f),
          FString::Printf("a nova shot with Chain: the nova's two arc to the next two (%s) for %.1f each; %.1f lost in "
                          "all (expected %.1f)",
                          bArcs ? "yes" : "NO", Arc, Chained, 2.0f * D + 40.0f));

    const auto PierceTweak = [](FBwTowerStats& Stats) { Stats.ArmorPierce = 5.0f; };
    Bench.Place(FBwCritBench::MakeSpec(Marksman, EBwTrait::ArmorPierce, NoCrit, PierceTweak), 1, Bench.Armoured);
    Bench.StepUntilFirstDamage();
    const float Plain = Bench.TotalDamage();
    Bench.Place(FBwCritBench::MakeSpec(Marksman, EBwTrait::ArmorPierce, EveryAttack, PierceTweak), 1, Bench.Armoured);
    Bench.StepUntilFirstDamage();
    const float Critical = Bench.TotalDamage();
    // Piercing 5 of 12 armour leaves 7 to subtract from an ordinary hit, while a critical hit
    // ignores the armour altogether.
    Check(NearlyEqual(Plain, D - 7.0f) && NearlyEqual(Critical, D * C),
          FString::Printf("against 12 armour, a pierce-5 hit deals %.1f (expected %.1f), a critical one %.1f (expected "
                          "%.1f, no armour)",
                          Plain, D - 7.0f, Critical, D * C));

    const auto SunderTweak = [](FBwTowerStats& Stats)
    {
        Stats.SunderArmor = 3.0f;
        Stats.SunderDuration = 0.5f;
    };
    Bench.Place(FBwCritBench::MakeSpec(Marksman, EBwTrait::Sunder, EveryAttack, SunderTweak), 1);
    Bench.StepUntilFirstDamage();
    // Read at once, since the sunder lasts only half a second.
    const float Sundered = Bench.First() ? Bench.First()->Sundered : 0.0f;
    Check(NearlyEqual(Sundered, C * 3.0f),
          FString::Printf("a critical hit sunders %.1f (expected %.1f)", Sundered, C * 3.0f));

    const auto RampTweak = [](FBwTowerStats& Stats)
    {
        Stats.RampPerShot = 0.08f;
        Stats.RampMaxBonus = 0.8f;
        Stats.RampResetDelay = 2.0f;
    };
    ABwTowerBase* const Ramper =
        Bench.Place(FBwCritBench::MakeSpec(Marksman, EBwTrait::Ramp, EveryAttack, RampTweak), 1);
    Bench.StepUntilFirstDamage();
    const float Ramp = Ramper ? Ramper->RampBonus : 0.0f;
    // One ordinary step plus the extra ones, 0.08 each: 2 extra steps give 0.24. The cap of 0.8 is
    // reached at ten steps, so the formula holds for up to 9 extra.
    const float ExpectedRamp = (Variants.RampExtraSteps + 1) * 0.08f;
    Check(NearlyEqual(Ramp, ExpectedRamp), FString::Printf("a critical attack ramps to +%.0f%% (expected +%.0f%%)",
                                                           Ramp * 100.0f, ExpectedRamp * 100.0f));

    ABwTowerBase* const Beacon =
        Bench.Place(FBwCritBench::MakeSpec(BeaconKind->Spec, EBwTrait::Crit, EveryAttack, nullptr), 0);
    // Spawned through the suite and not through Place, which would have removed the Beacon. The
    // bench doesn't know this tower, so Step never makes it attack, and it is destroyed separately
    // below.
    ABwTowerBase* const Hasted = SpawnSpec(Marksman, -1, 1, 0);
    if (Beacon && Hasted)
    {
        Hasted->SetActorLocation(Beacon->GetActorLocation() + FVector(0.0, 300.0, 0.0));
        const float Rate = Beacon->GetStats().FireRateBonus;
        const float Multiplier = Beacon->GetStats().CritMultiplier;
        const float A0 = BwAuraBetweenTowers(*Beacon, Hasted);
        // There are no dummies here, so the wait is for the aura itself to change. The threshold
        // is 1% of the starting value, but never less than 0.01, so rounding noise doesn't end the
        // wait.
        Bench.StepUntil(
            [&] { return std::abs(BwAuraBetweenTowers(*Beacon, Hasted) - A0) > 0.01f * std::max(std::abs(A0), 1.0f); });
        const float A1 = BwAuraBetweenTowers(*Beacon, Hasted);
        // Two steps past the pulse's length, with attacks off so that the Beacon can't start
        // another pulse before the haste is read again.
        Bench.Step(FBwCritBench::StepsFor(Variants.AuraPulseSeconds) + 2, false);
        const float A2 = BwAuraBetweenTowers(*Beacon, Hasted);
        Check(NearlyEqual(A0, Rate) && NearlyEqual(A1, Multiplier * Rate) && NearlyEqual(A2, Rate),
              FString::Printf("a critical Beacon's haste: +%.0f%%, +%.0f%% as it pulses (expected +%.0f%%), +%.0f%% "
                              "%.1f s later",
                              A0 * 100.0f, A1 * 100.0f, Multiplier * Rate * 100.0f, A2 * 100.0f,
                              Variants.AuraPulseSeconds));
    }
    else
    {
        Check(false, "a critical Beacon's haste can't be checked: a Beacon or a Marksman didn't spawn");
    }
    DestroyTower(Hasted);

    // Without a delay the Bank pays from the first call, so all 400 payouts count.
    const auto BankTweak = [](FBwTowerStats& Stats) { Stats.IncomeDelayWaves = 0; };
    const FBwTowerSpec BankSpec = FBwCritBench::MakeSpec(BankKind->Spec, EBwTrait::Crit, EveryAttack, BankTweak);
    // Both runs use the same spot because the sequence of crits is expected to repeat there
    // exactly.
    const FVector BankSpot(100000.0, 90000.0, 0.0);
    const TArray<int64> P = Bench.BankPayouts(BankSpec, BankSpot);
    const TArray<int64> Q = Bench.BankPayouts(BankSpec, BankSpot);
    const int64 Income = BankSpec.Stats.IncomePerWave;
    const int64 CritIncome = RoundGold(static_cast<float>(Income) * BankSpec.Stats.CritMultiplier);
    const int32 Crits =
        static_cast<int32>(std::count_if(P.begin(), P.end(), [Income](const int64 Paid) { return Paid > Income; }));
    // Each payout must be either the plain income or the rounded critical one, so a wrong
    // multiplier is caught even if the number of crits is right.
    const bool bOdd =
        std::any_of(P.begin(), P.end(), [&](const int64 Paid) { return Paid != Income && Paid != CritIncome; });
    // The trait is a secondary one, so its strength scales the chance. The tolerance of 0.05 is 20
    // payouts: at an expected 10%, anything from 21 to 59 crits passes.
    const double Expected = Rules.Merge.SecondaryStrength * Variants.IncomeChance;
    Check(P.size() == 400 && std::abs(Crits / 400.0 - Expected) < 0.05 && !bOdd && Q == P,
          FString::Printf("a Bank with Crit (secondary): %d of 400 payouts crit (expected about %.0f%%), %s, %s", Crits,
                          Expected * 100.0,
                          bOdd ? "SOME PAYING SOMETHING ELSE" : "each paying its income or crit-multiplied",
                          Q == P ? "the same again in the same spot" : "DIFFERENT again in the same spot"));
    // Removes the last Bank, and only then do the match's counts go back, after the final scene
    // has been cleared.
    Bench.Reset();
    EnemiesSpawned = SpawnedBefore;
    EnemiesAlive = AliveBefore;
}
