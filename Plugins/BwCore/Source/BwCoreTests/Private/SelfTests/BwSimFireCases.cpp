/*
 * Checks what burn, poison, cold and sunder do together on towers with several traits: fusions,
 * burning ground, stacks that combust past their cap, and cascades through a crowd. Two measuring
 * routines set up a board and hand back ids or healths, so that one setup can be judged with a
 * single trait or rule changed. The two fusion cases fire once in 10 s, which lets the effects of
 * one shot be counted alone. The last two cases set limits instead of exact figures: they pass
 * when effects in a tight group settle and do not keep feeding each other.
 */
#include "HAL/PlatformTime.h"
#include "Rules/BwFusionRules.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerSpec.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSimCaseChecks.h"
#include "SelfTests/BwSimCases.h"
#include "SelfTests/BwSimTestBoard.h"
#include "Sim/Effects/BwGroundEffects.h"
#include "Sim/State/BwSimEnemy.h"

#include <algorithm>

namespace BwSimFireCasesPrivate
{
int32 BurnStacks(const FBwSimTestBoard& Board, const int32 EnemyId)
{
    const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(EnemyId);
    // -1 marks an enemy that is gone, while 0 is one that is there and not burning.
    return Enemy ? Enemy->Burn.Stacks : -1;
}

const char* YesOrNo(const bool bYes)
{
    return bYes ? "yes" : "no";
}
} // namespace BwSimFireCasesPrivate

void MeasurePlaguefire(FBwSimTestBoard& Board, const bool bWithPoison, int32& OutNear, int32& OutFar)
{
    // Cascades are off so that the burn on the neighbours comes from the fusion and not from a
    // cascade.
    Board.Rules->SignatureFusions.bCascades = false;
    FBwTowerSpec Spec = bWithPoison ? BwMakeTestSpec({EBwTrait::Burn, EBwTrait::Crit, EBwTrait::Poison})
                                    : BwMakeTestSpec({EBwTrait::Burn, EBwTrait::Crit});
    FBwTowerStats& Stats = Spec.Stats;
    Stats.Damage = 1.0f;
    // One shot in 10 s means the 0.5 s run sees no more than one. With an interval of 1 that shot
    // is critical, and the multiplier of 1 leaves its damage as it is.
    Stats.FireInterval = 10.0f;
    Stats.CritInterval = 1;
    Stats.CritMultiplier = 1.0f;
    Stats.BurnDamagePerSecond = 1.0f;
    Stats.BurnDuration = 10.0f;
    Stats.BurnMaxStacks = 4;
    Stats.BurnDamageAmpPerStack = 0.0f;
    // Set in both runs, so that the two specs differ in the Poison trait alone.
    Stats.PoisonDamagePerSecond = 5.0f;
    Stats.PoisonDuration = 10.0f;
    Stats.PoisonMaxStacks = 4;
    Stats.PoisonEffectAmpPerStack = 0.0f;
    Board.AddTower(Spec, FVector(500.0f, 200.0f, 0.0f));
    // This one, at 700, is the target. The other two stand 200 and 500 from it, one inside the
    // reach of the burst and one outside.
    Board.AddEnemy(100000.0f, 0.0f, 700.0f, 0.0f);
    OutNear = Board.AddEnemy(100000.0f, 0.0f, 500.0f, 0.0f);
    OutFar = Board.AddEnemy(100000.0f, 0.0f, 200.0f, 0.0f);
    Board.Advance(0.5f);
}

// Lays three stacks where two are allowed, so the third round is the one past the cap. No time is
// advanced, so health that is missing afterwards was taken at once and not by ticks. OutHealths
// needs room for three floats.
void MeasureCombustion(FBwSimTestBoard& Board, const int32 SourceTowerId, float OutHealths[3])
{
    const int32 Burning = Board.AddEnemy(1000.0f, 0.0f, 500.0f, 0.0f);
    const int32 Poisoned = Board.AddEnemy(1000.0f, 0.0f, 600.0f, 0.0f);
    const int32 OnGround = Board.AddEnemy(1000.0f, 0.0f, 700.0f, 0.0f);
    for (int32 Round = 0; Round < 3; ++Round)
    {
        Board.Sim.ApplyBurn(Burning, 10.0f, 3.0f, 2, 0.0f, SourceTowerId, 1, true, false);
        Board.Sim.ApplyPoison(Poisoned, 5.0f, 4.0f, 2, 0.0f, SourceTowerId, 1);
        // Differs from the first burn only in its enemy and in the next to last argument, which is
        // false for burning ground.
        Board.Sim.ApplyBurn(OnGround, 10.0f, 3.0f, 2, 0.0f, SourceTowerId, 1, false, false);
    }
    OutHealths[0] = Board.HealthOf(Burning);
    OutHealths[1] = Board.HealthOf(Poisoned);
    OutHealths[2] = Board.HealthOf(OnGround);
}

void Plaguefire(FBwSelfTestTally& Tally)
{
    using namespace BwSimFireCasesPrivate;
    FBwSimTestBoard With;
    int32 Near = 0;
    int32 Far = 0;
    MeasurePlaguefire(With, true, Near, Far);
    FBwSimTestBoard Without;
    int32 PlainNear = 0;
    int32 PlainFar = 0;
    MeasurePlaguefire(Without, false, PlainNear, PlainFar);

    const bool bNearBurns = BurnStacks(With, Near) >= 1;
    const bool bFarBurns = BurnStacks(With, Far) > 0;
    // Two seconds of one poison stack at 5 a second make 10. The amplifiers per stack are 0, so
    // nothing scales that figure.
    Tally.Check(With.Events.FusionKinds == TArray<uint8>{4} && BwNear(With.Events.MaxFireHit, 10.0, 0.01) &&
                    bNearBurns && !bFarBurns,
                FString::Printf("a crit on the burning, poisoned target bursts two seconds of its poison: %.2f "
                                "(expected 10; %d fusions); the enemy 200 off catches fire (%s), the one 500 off "
                                "doesn't (%s)",
                                With.Events.MaxFireHit, static_cast<int32>(With.Events.FusionKinds.size()),
                                YesOrNo(bNearBurns), YesOrNo(bFarBurns)));
    Tally.Check(Without.Events.FusionKinds.empty() && BurnStacks(Without, PlainNear) <= 0,
                "Crit and Burn without Poison set off nothing");
}

void Firestorm(FBwSelfTestTally& Tally)
{
    using namespace BwSimFireCasesPrivate;
    FBwSimTestBoard Board;
    FBwTowerSpec Spec = BwMakeTestSpec({EBwTrait::Splash, EBwTrait::Burn});
    Spec.Stats.Damage = 1.0f;
    Spec.Stats.FireInterval = 10.0f;
    Spec.Stats.SplashRadius = 200.0f;
    Spec.Stats.BurnDamagePerSecond = 1.0f;
    Spec.Stats.BurnDuration = 1.0f;
    // The cap is well above the 3 stacks expected, so a tick too many would show and not be cut
    // off.
    Spec.Stats.BurnMaxStacks = 10;
    Spec.Stats.BurnDamageAmpPerStack = 0.0f;
    Board.AddTower(Spec, FVector(500.0f, 200.0f, 0.0f));
    const int32 A = Board.AddEnemy(1000.0f, 0.0f, 700.0f, 0.0f);
    // At 250 from the blast this enemy is outside both the splash of 200 and the patch of 140.
    const int32 B = Board.AddEnemy(1000.0f, 0.0f, 450.0f, 0.0f);
    Board.Advance(1.3f);
    // A reference to the sim's own list, so the check after the second advance sees what is left
    // by then.
    const TArray<FBwBurningPatch>& Patches = Board.Sim.BurningGround;
    // The patch's 140 is 0.7 of the splash radius of 200.
    Tally.Check(Patches.size() == 1 && BwNear(Patches[0].Radius, 140.0, 0.01) &&
                    BwNear(Patches[0].Location.X, 700.0, 0.01) && Board.Events.FusionKinds == TArray<uint8>{2},
                FString::Printf("the blast leaves one patch, 140 wide where it landed (%d patches)",
                                static_cast<int32>(Patches.size())));
    Tally.Check(BurnStacks(Board, A) == 3 && BurnStacks(Board, B) == 0,
                FString::Printf("standing in it a second after the blast (a quarter second in): its stack and two "
                                "ticks' (%d); 250 off, none (%d)",
                                BurnStacks(Board, A), BurnStacks(Board, B)));
    // The run is now 4 s long, still under the 10 s fire interval, so no second shot can light the
    // ground again.
    Board.Advance(2.7f);
    Tally.Check(Patches.empty() && BurnStacks(Board, A) == 0,
                FString::Printf("3 s on it's out, and a second after its last tick the burn is too (%d patches, %d "
                                "stacks)",
                                static_cast<int32>(Patches.size()), BurnStacks(Board, A)));
}

void Combusted(FBwSelfTestTally& Tally)
{
    // Shared by the three runs below; each one overwrites all three values.
    float Healths[3] = {0.0f, 0.0f, 0.0f};
    {
        FBwSimTestBoard Board;
        MeasureCombustion(Board, Board.AddTestTower(100.0f, 1.0f, 10.0f, 1.0f), Healths);
        // The switch isn't touched on this board, so the check also pins its default to off.
        Tally.Check(!Board.Rules->bBurnPoisonCombust && BwNear(Healths[0], 1000.0, 0.01) &&
                        BwNear(Healths[1], 1000.0, 0.01) && BwNear(Healths[2], 1000.0, 0.01),
                    FString::Printf("a plain Blaze's and Poison's stacks past the cap do not combust (the switch is "
                                    "off): the burn leaves %.0f, the poison %.0f, burning ground %.0f (all 1000)",
                                    Healths[0], Healths[1], Healths[2]));
    }
    {
        FBwSimTestBoard Board;
        Board.Rules->bBurnPoisonCombust = true;
        MeasureCombustion(Board, Board.AddTestTower(100.0f, 1.0f, 10.0f, 1.0f), Healths);
        // A fifth of what one stack deals over its time: burn 10 x 3 / 5 = 6 leaves 994, and
        // poison 5 x 4 / 5 = 4 leaves 996. Burning ground takes nothing even with the switch on.
        Tally.Check(BwNear(Healths[0], 994.0, 0.01) && BwNear(Healths[1], 996.0, 0.01) &&
                        BwNear(Healths[2], 1000.0, 0.01),
                    FString::Printf("with the switch on, a stack past the cap combusts for a fifth: the burn leaves "
                                    "%.0f (expected 994), the poison %.0f (expected 996), burning ground %.0f "
                                    "(expected 1000)",
                                    Healths[0], Healths[1], Healths[2]));
    }
    FBwSimTestBoard Board;
    // A fresh board, so the switch is back at its default. This tower only serves as the source of
    // the stacks, since the measuring routine never advances the sim.
    const int32 Signature = Board.AddTowerWithStats(
        {EBwTrait::Pierce, EBwTrait::Burn, EBwTrait::Poison},
        [](FBwTowerStats& Stats)
        {
            Stats.Range = 1.0f;
            Stats.Damage = 0.0f;
            Stats.PierceCount = 2;
            Stats.PierceWidth = 90.0f;
            Stats.BurnDamagePerSecond = 0.001f;
            Stats.BurnDuration = 10.0f;
            Stats.BurnMaxStacks = 5;
            Stats.PoisonDamagePerSecond = 0.001f;
            Stats.PoisonDuration = 10.0f;
            Stats.PoisonMaxStacks = 5;
        },
        FVector(100.0f, 200.0f, 0.0f));
    MeasureCombustion(Board, Signature, Healths);
    // The tolerance of 0.5 is far below the 6 and 4 that combustion costs in the run above.
    Tally.Check(BwNear(Healths[0], 1000.0, 0.5) && BwNear(Healths[1], 1000.0, 0.5),
                FString::Printf("a signature tower does not combust for free either: the burn leaves %.1f, the poison "
                                "%.1f (both 1000)",
                                Healths[0], Healths[1]));
}

void CascadeEnds(FBwSelfTestTally& Tally)
{
    FBwSimTestBoard Board;
    Board.AddTowerWithStats(
        {EBwTrait::Splash, EBwTrait::FrostNova, EBwTrait::Poison, EBwTrait::Slow},
        [](FBwTowerStats& Stats)
        {
            Stats.Damage = 1.0f;
            Stats.Range = 3000.0f;
            Stats.SplashRadius = 2000.0f;
            Stats.PoisonDamagePerSecond = 0.001f;
            Stats.PoisonDuration = 10.0f;
            Stats.PoisonMaxStacks = 5;
            Stats.PoisonSpreadRadius = 2000.0f;
            Stats.SlowMultiplier = 0.95f;
            Stats.SlowDuration = 5.0f;
        },
        FVector(500.0f, 200.0f, 0.0f));
    TArray<int32> Crowd;
    for (int32 Index = 0; Index < 150; ++Index)
    {
        // The 150 enemies stand 2 apart from 400 to 698, so each is well within the 2000 of the
        // splash and of the poison's spread from any other.
        Crowd.push_back(Board.AddEnemy(1000000.0f, 0.0f, 400.0f + 2.0f * Index, 0.0f));
    }
    // Real time, not simulated time. A cascade without an end would keep Advance from returning at
    // all, and the 5 s limit catches one that does end but takes far too much work.
    const double Start = FPlatformTime::Seconds();
    Board.Advance(0.5f);
    const double Elapsed = FPlatformTime::Seconds() - Start;
    float MostLost = 0.0f;
    int32 MostChills = 0;
    for (const int32 Id : Crowd)
    {
        MostLost = std::max(MostLost, 1000000.0f - Board.HealthOf(Id));
        const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(Id);
        MostChills = std::max(MostChills, Enemy ? static_cast<int32>(Enemy->TimedSlows.size()) : 0);
    }
    const int32 Cascades = static_cast<int32>(Board.Events.CascadeKinds.size());
    // The shot deals 1, so a loss above 1.5 shows that the cascade hurt the crowd as well. The
    // upper limits on loss and chills show that it did not go on feeding itself.
    Tally.Check(Cascades == 1 && MostChills <= 2 && MostLost > 1.5f && MostLost <= 451.1f && Elapsed < 5.0,
                FString::Printf("a packed crowd's cascade ends: %d cascades (1), the most chills on one %d (at most "
                                "2), the most any lost %.1f (over 1, at most 451), in %.2f s",
                                Cascades, MostChills, MostLost, Elapsed));
}

void LinksSettle(FBwSelfTestTally& Tally)
{
    FBwSimTestBoard Board;
    FBwTowerSpec Spec =
        BwMakeTestSpec({EBwTrait::Burn, EBwTrait::Sunder, EBwTrait::Poison, EBwTrait::FrostNova, EBwTrait::Slow});
    FBwTowerStats& Stats = Spec.Stats;
    Stats.Damage = 10.0f;
    Stats.FireInterval = 0.5f;
    Stats.Range = 600.0f;
    Stats.NovaSeconds = 2.0f;
    Stats.NovaRadius = 400.0f;
    Stats.BurnDamagePerSecond = 10.0f;
    Stats.BurnDuration = 3.0f;
    Stats.BurnMaxStacks = 4;
    Stats.PoisonDamagePerSecond = 5.0f;
    Stats.PoisonDuration = 4.0f;
    Stats.PoisonMaxStacks = 4;
    Stats.PoisonEffectAmpPerStack = 0.25f;
    Stats.PoisonSpreadRadius = 300.0f;
    Stats.SunderArmor = 5.0f;
    Stats.SunderDuration = 2.0f;
    Stats.SlowMultiplier = 0.8f;
    Stats.SlowDuration = 2.0f;
    Board.AddTower(Spec, FVector(1000.0f, 200.0f, 0.0f));
    TArray<int32> Five;
    // The group spans 200, less than the poison's spread of 300, so effects can pass between any
    // two of them.
    for (const float At : {900.0f, 950.0f, 1000.0f, 1050.0f, 1100.0f})
    {
        // A float this large moves in steps of 64, so a hit of 10 would not show in it. That is
        // why the case reads the effects on the enemies and not their health.
        Five.push_back(Board.AddEnemy(1000000000.0f, 0.0f, At, 0.0f));
    }
    Board.Advance(20.0f);
    float MostBurn = 0.0f;
    float MostSunder = 0.0f;
    int32 MostChills = 0;
    for (const int32 Id : Five)
    {
        // An enemy that is gone is skipped here, and the test for no kills below catches a death.
        if (const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(Id))
        {
            MostBurn = std::max(MostBurn, Enemy->Burn.DamagePerSecond);
            MostSunder = std::max(MostSunder, Enemy->TowerSunder);
            MostChills = std::max(MostChills, static_cast<int32>(Enemy->TimedSlows.size()));
        }
    }
    // The most that poison may amplify an effect: 1 + 4 x 0.25 = 2. That limits a burn stack to 20
    // a second and sunder to 10. Effects that were passed on amplified and then amplified again
    // would climb past it.
    const float Cap = 1.0f + Stats.PoisonMaxStacks * Stats.PoisonEffectAmpPerStack;
    const int32 Cascades = static_cast<int32>(Board.Events.CascadeKinds.size());
    const int32 Killed = static_cast<int32>(Board.Events.Killed.size());
    // Burn above 0 and at least one cascade rule out a run in which nothing happened, which the
    // upper limits alone would let through. The factor 1.001 leaves room for rounding.
    Tally.Check(MostBurn > 0.0f && MostBurn <= 1.001f * Cap * Stats.BurnDamagePerSecond &&
                    MostSunder <= 1.001f * Cap * Stats.SunderArmor && MostChills <= 20 && Cascades >= 1 && Killed == 0,
                FString::Printf("beam links share effects as they stand: after 20 s of %d cascades (%d of the endless "
                                "five killed, none), the most burn a stack %.1f a second (at most %.1f), the most "
                                "sundered %.1f (at most %.1f), the most chills on one %d (at most 20)",
                                Cascades, Killed, MostBurn, Cap * Stats.BurnDamagePerSecond, MostSunder,
                                Cap * Stats.SunderArmor, MostChills));
}
