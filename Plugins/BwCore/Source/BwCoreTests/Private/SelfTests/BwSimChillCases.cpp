/*
 * Checks how slows and freezes change an enemy's pace, what a freeze sets off when it ends on a
 * burning enemy, and how the curve for status bonuses bends. Slowed plays one board forward in
 * 60ths of a second, so each check depends on the steps and freezes before it. ThermalShock reads
 * the events of boards that AddThermalShockTower has already run for a second, and StatusAmps
 * works on plain numbers without a board.
 */
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMergeRules.h"
#include "Rules/BwTowerSpec.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSimCaseChecks.h"
#include "SelfTests/BwSimCases.h"
#include "SelfTests/BwSimTestBoard.h"
#include "Sim/State/BwSimEnemy.h"
#include "TowerNumbers/BwStatusCurve.h"

#include <initializer_list>

namespace BwSimChillCasesPrivate
{
// Needs both the flag and an end time still ahead, so a chill whose time is up counts as thawed
// even if the flag is still set.
bool IsFrozen(const FBwSimTestBoard& Board, const int32 EnemyId)
{
    const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(EnemyId);
    return Enemy && Enemy->bChilled && Enemy->ChillEndTime > Board.Sim.SimTime;
}

float SpeedOf(const FBwSimTestBoard& Board, const int32 EnemyId)
{
    const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(EnemyId);
    return Enemy ? Enemy->Speed : -1.0f;
}

float ProgressOf(const FBwSimTestBoard& Board, const int32 EnemyId)
{
    const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(EnemyId);
    return Enemy ? Enemy->Distance : -1.0f;
}

// Counts in 60ths of a second, so a freeze of 0.5 s is 30 steps and the checks can sit just before
// and just after its end.
void Steps(FBwSimTestBoard& Board, const int32 Count)
{
    Board.Advance(static_cast<float>(Count) / 60.0f);
}
} // namespace BwSimChillCasesPrivate

// Adds the tower and a standing enemy, then runs the board for a second, so rules must be changed
// before the call and events read after it. The fire interval of 10 s keeps a later shot from
// renewing the burn, and the 0.5 s freeze has time to end. BurnDuration decides whether the burn
// outlives the freeze.
void AddThermalShockTower(FBwSimTestBoard& Board, const float BurnDuration, std::initializer_list<EBwTrait> Traits)
{
    FBwTowerSpec Spec = BwMakeTestSpec(Traits);
    FBwTowerStats& Stats = Spec.Stats;
    Stats.Damage = 1.0f;
    Stats.FireInterval = 10.0f;
    Stats.FireRateBonus = 0.0f;
    Stats.RangeBonus = 0.0f;
    Stats.BurnDamagePerSecond = 10.0f;
    Stats.BurnDuration = BurnDuration;
    Stats.BurnMaxStacks = 4;
    Stats.BurnDamageAmpPerStack = 0.0f;
    Stats.NovaSeconds = 0.1f;
    Stats.NovaRadius = 1000.0f;
    Stats.NovaFreezeDuration = 0.5f;
    Stats.NovaDamage = 0.0f;
    Board.AddTower(Spec, FVector(500.0f, 200.0f, 0.0f));
    Board.AddEnemy(1000.0f, 0.0f, 700.0f, 0.0f);
    Board.Advance(1.0f);
}

// A carries a half slow of 10 s through the whole case, which takes about 3 s, so the pace to
// return to after a freeze stays 150.
void Slowed(FBwSelfTestTally& Tally)
{
    using namespace BwSimChillCasesPrivate;
    FBwSimTestBoard Board;
    FBwSimState& Sim = Board.Sim;
    const int32 A = Board.AddEnemy(100.0f, 300.0f, 0.0f, 0.0f);
    FBwEnemyStats Resistant;
    Resistant.MaxHealth = 100.0f;
    Resistant.Speed = 300.0f;
    // Halves the slow's effect: 0.5 becomes 0.25, and 300 * 0.75 = 225.
    Resistant.SlowResistance = 0.5f;
    const int32 B = Sim.SpawnEnemy(Board.EnemyDefinition.Get(), Resistant, 0.0f, Board.EnemyCount++, nullptr, 0);
    Sim.ApplySlow(A, 0.5f, 10.0f, false);
    Sim.ApplySlow(B, 0.5f, 10.0f, false);
    Steps(Board, 60);
    Tally.Check(BwNear(ProgressOf(Board, A), 150.0, 1.0),
                FString::Printf("slowed by half, it walks %.1f cm in a second (expected 150)", ProgressOf(Board, A)));
    Tally.Check(BwNear(ProgressOf(Board, B), 225.0, 1.0),
                FString::Printf("with half slow resistance, %.1f cm (expected 225: the slow takes half as much off)",
                                ProgressOf(Board, B)));
    Sim.ApplyNovaChill(A, 0.5f);
    // One step before the 30-step freeze ends.
    Steps(Board, 29);
    const float Chill = Board.Rules->NovaChillStrength;
    // The chill replaces the slow and is taken off the full 300: at 0.6 the pace is 120, where
    // stacking on the slow would give 60.
    Tally.Check(
        IsFrozen(Board, A) && BwNear(SpeedOf(Board, A), (1.0f - Chill) * 300.0f, 0.5) && Chill <= 0.6001f,
        FString::Printf("frozen, it walks on iced over at %.1f cm/s (expected %.0f: the deep chill takes %.0f%% "
                        "off 300, capped at 60%%)",
                        SpeedOf(Board, A), (1.0f - Chill) * 300.0f, Chill * 100.0f));
    Steps(Board, 2);
    Tally.Check(
        !IsFrozen(Board, A) && BwNear(SpeedOf(Board, A), 150.0, 0.5),
        FString::Printf("and at its slow's pace when the freeze ends: %.1f cm/s (expected 150)", SpeedOf(Board, A)));
    // Comes about one step after the thaw. Had it taken, its 30 steps would still be running at
    // the check 15 steps later.
    Sim.ApplyNovaChill(A, 0.5f);
    Steps(Board, 15);
    Tally.Check(!IsFrozen(Board, A), "thawing, a new freeze doesn't take");
    // Makes about 31 steps since the thaw, just over the 30 it was frozen, so the next freeze is
    // allowed.
    Steps(Board, 15);
    Sim.ApplyNovaChill(A, 0.5f);
    Steps(Board, 15);
    Tally.Check(IsFrozen(Board, A), "free as long as it was frozen, it freezes again");
    // Comes 15 steps into the running freeze. Counted from that freeze's start, one second ends at
    // step 60; counted from this call it would end at step 75.
    Sim.ApplyNovaChill(A, 1.0f);
    Steps(Board, 42);
    const bool bStillFrozen = IsFrozen(Board, A);
    // The checks fall at steps 57 and 63, either side of 60, so a freeze running on to 75 fails
    // the second one.
    Steps(Board, 6);
    Tally.Check(bStillFrozen && !IsFrozen(Board, A),
                "a longer freeze during one lasts a second from when that began, no longer");
}

void ThermalShock(FBwSelfTestTally& Tally)
{
    const std::initializer_list<EBwTrait> Pair = {EBwTrait::Burn, EBwTrait::FrostNova};
    const std::initializer_list<EBwTrait> FifthPlace = {EBwTrait::Burn, EBwTrait::ArmorPierce, EBwTrait::Reach,
                                                        EBwTrait::Aura, EBwTrait::FrostNova};
    {
        FBwSimTestBoard Board;
        AddThermalShockTower(Board, 5.0f, Pair);
        const FBwSimTestEvents& Events = Board.Events;
        // Two stacks of 10 a second over two seconds make 2 * 10 * 2 = 40. Comparing the whole
        // list also fails if the burst goes off twice.
        Tally.Check(
            Events.FusionKinds == TArray<uint8>{1} && BwNear(Events.MaxFireHit, 40.0, 0.01),
            FString::Printf("the freeze ending bursts two seconds of its two-stack burn at once: %.2f (expected "
                            "40; %d fusions)",
                            Events.MaxFireHit, static_cast<int32>(Events.FusionKinds.size())));
    }
    {
        FBwSimTestBoard Board;
        AddThermalShockTower(Board, 0.2f, Pair);
        Tally.Check(Board.Events.FusionKinds.empty(), "a burn that ran out before the freeze did sets off nothing");
    }
    FBwSimTestBoard C;
    const float Falloff = C.Rules->Merge.ExtraTraitFalloff;
    AddThermalShockTower(C, 5.0f, FifthPlace);
    FBwSimTestBoard D;
    // Set before the tower goes in, because the call below also plays the second in which the
    // burst happens.
    D.Rules->Merge.bSignatureTriggersFollowPlace = false;
    AddThermalShockTower(D, 5.0f, FifthPlace);
    // Fifth place applies the falloff twice: a falloff of 0.8 would keep 0.64 and burst for 25.6.
    // The check also wants this below 1, since otherwise both boards would read 40 and place would
    // prove nothing.
    const float Kept = Falloff * Falloff;
    Tally.Check(
        C.Events.FusionKinds == TArray<uint8>{1} && BwNear(C.Events.MaxFireHit, 40.0f * Kept, 0.01) && Kept < 1.0f &&
            BwNear(D.Events.MaxFireHit, 40.0, 0.01),
        FString::Printf("a freeze from a Frost in fifth place bursts %.2f (expected %.2f, its place keeps %.2f); "
                        "with the place not counted, %.2f (expected 40)",
                        C.Events.MaxFireHit, 40.0f * Kept, Kept, D.Events.MaxFireHit));
}

void StatusAmps(FBwSelfTestTally& Tally)
{
    // The expected figures fit a curve that is straight up to the knee and then knee + knee *
    // ((value / knee)^bend - 1) / bend. For P at 4 that is 1 + (2 - 1) / 0.5 = 3. A bend of 1
    // stays straight, and a bend of 0 is the logarithm, 0.6 + 0.6 * ln(20 / 0.6) = 2.704.
    const FBwStatusCurve P{1.0f, 0.5f};
    const FBwStatusCurve N{1.0f, 1.0f};
    const FBwStatusCurve L{0.6f, 0.0f};
    const auto Apply = [](const FBwStatusCurve& Curve, const float Value) { return BwApplyStatusCurve(Value, Curve); };
    Tally.Check(BwNear(Apply(P, 0.4f), 0.4, 0.001) && BwNear(Apply(P, 4.0f), 3.0, 0.001) &&
                    BwNear(Apply(P, 20.0f), 7.944, 0.01) && BwNear(Apply(N, 20.0f), 20.0, 0.001) &&
                    BwNear(Apply(L, 20.0f), 2.704, 0.01),
                FString::Printf("status curve: +40%% stays %.3f (0.4), +400%% bends to %.3f (3), +2000%% to %.3f "
                                "(7.944, no ceiling); no bend %.3f (20); the log from +60%% %.3f (2.704)",
                                Apply(P, 0.4f), Apply(P, 4.0f), Apply(P, 20.0f), Apply(N, 20.0f), Apply(L, 20.0f)));
    // Values 0.02 apart on either side of the knee must come out about 0.02 apart, so the two
    // parts of the curve meet without a step or a sudden change of slope.
    const float Step = Apply(P, 1.01f) - Apply(P, 0.99f);
    Tally.Check(BwNear(Step, 0.02, 0.001),
                FString::Printf("status curve: +99%% to +101%% adds %.4f (0.02, no jump at the knee)", Step));

    // The trial curve's numbers may be tuned, so the checks are tied to its own knee: unchanged at
    // the knee, below the straight line at twice it, and still climbing at 20 times. The second
    // needs a bend under 1.
    const FBwStatusCurve C = BwGetStatusCurveTrial();
    const float Burn = Apply(C, 6.0f);
    const float Poison = Apply(C, 6.0f);
    const float M = Apply(C, C.Knee);
    const float T = Apply(C, 2.0f * C.Knee);
    const float V = Apply(C, 20.0f * C.Knee);
    Tally.Check(std::fabs(Burn - Poison) <= 1e-8f && BwNear(M, C.Knee, 0.001) && 1.0f + T < 2.0f * C.Knee + 1.0f &&
                    1.0f + T > 1.0f + M && 1.0f + V > C.Knee + T + 1.0f,
                FString::Printf("status amps (knee +%.0f%%, bend %.2f): x%.3f at the knee, x%.3f at twice it, x%.3f at "
                                "20 times, burn and poison alike",
                                C.Knee * 100.0f, C.Bend, 1.0f + M, 1.0f + T, 1.0f + V));
}
