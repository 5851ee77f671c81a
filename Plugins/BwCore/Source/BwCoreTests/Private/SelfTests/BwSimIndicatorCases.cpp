/*
 * Compares the damage figures a tower's card shows with the damage the simulation really deals,
 * for dart volleys, chains, single shots and a merged tower. Each trial builds a fresh board,
 * works out the card from the placed tower, then runs the board and adds up the health its enemies
 * lost. The base specs fire every 10 seconds and a trial lasts 30 steps, so the damage dealt
 * stands for a single attack. DamageIndicator runs the checks in turn and hands the extra darts'
 * share to those that need it. The AI's damage measure is compared by ratio, without a simulated
 * fight.
 */
#include "AI/BwTowerMeasures.h"
#include "Rules/BwAITypes.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerSpec.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSimCaseChecks.h"
#include "SelfTests/BwSimCases.h"
#include "SelfTests/BwSimTestBoard.h"
#include "Sim/State/BwSimTower.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "TowerNumbers/BwMergeTowerSpecs.h"
#include "TowerNumbers/BwTowerDps.h"
#include "TowerNumbers/BwTowerFigures.h"

#include <cmath>
#include <initializer_list>

namespace BwSimIndicatorCasesPrivate
{
// The options the tower card measures its damage figures with.
constexpr FBwDpsTarget CardTarget{0.0f, 0.2f, 0.0f, 1.0f};

// What one attack of a tower really dealt beside what its card says, per second and per attack.
struct FIndicatorTrial
{
    FBwTowerDps Card;
    float FireInterval = 1.0f;
    float Dealt = 0.0f;

    // The card's figures are per second, so multiplying by the interval gives one attack: 2 a
    // second at a 10 second interval is 20 an attack.
    float OnePerAttack() const { return Card.Single * FireInterval; }
    float BunchPerAttack() const { return Card.Group * FireInterval; }
};

// The tower at (500, 200, 0) and an enemy of 1000 standing at each distance, for 30 steps.
FIndicatorTrial RunIndicatorTrial(const FBwTowerSpec& Spec, const std::initializer_list<float> Distances,
                                  const bool bMergesAddUp = true)
{
    FBwSimTestBoard Board;
    // Set before the tower is placed, because the same rules object is read again below for its
    // stats and its card.
    Board.Rules->Merge.bMergesAddUp = bMergesAddUp;
    const int32 TowerId = Board.AddTower(Spec, FVector(500.0f, 200.0f, 0.0f));
    TArray<int32> Enemies;
    for (const float Distance : Distances)
    {
        Enemies.push_back(Board.AddEnemy(1000.0f, 0.0f, Distance, 0.0f));
    }
    FIndicatorTrial Trial;
    if (const FBwSimTower* const Tower = Board.Sim.FindTower(TowerId))
    {
        // Stats and card are taken before the board advances, so they describe the tower as placed
        // and not after a fight.
        const FBwTowerStats& Stats = Tower->GetStats(Board.Rules.Get());
        Trial.Card = BwTowerDps(Tower->Spec, Stats, CardTarget, 1.0f, Board.Rules.Get());
        Trial.FireInterval = Stats.FireInterval;
    }
    Board.Advance(30.0f * FBwSimTestBoard::StepSeconds);
    for (const int32 Enemy : Enemies)
    {
        // The 1000 has to match the health given to AddEnemy above, or the sum is off by the
        // difference for each enemy.
        Trial.Dealt += 1000.0f - Board.HealthOf(Enemy);
    }
    return Trial;
}

// Poison damage is zero, so the health lost comes from the three dart hits of 10 alone and can be
// compared with exact sums.
FBwTowerSpec MakeDarts()
{
    FBwTowerSpec Spec = BwMakeTestSpec({EBwTrait::Poison});
    Spec.Stats.Damage = 10.0f;
    Spec.Stats.FireInterval = 10.0f;
    Spec.Stats.ShotCount = 3;
    Spec.Stats.PoisonDamagePerSecond = 0.0f;
    Spec.Stats.PoisonDuration = 10.0f;
    Spec.Stats.PoisonMaxStacks = 4;
    return Spec;
}

// With a falloff of 0.5 and three jumps, a full chain deals 10 + 5 + 2.5 + 1.25 = 18.75.
FBwTowerSpec MakeChain()
{
    FBwTowerSpec Spec = BwMakeTestSpec({EBwTrait::Chain});
    Spec.Stats.Damage = 10.0f;
    Spec.Stats.FireInterval = 10.0f;
    Spec.Stats.ChainJumps = 3;
    Spec.Stats.ChainRange = 400.0f;
    Spec.Stats.ChainDamageFalloff = 0.5f;
    return Spec;
}

FBwTowerSpec MakeShot()
{
    FBwTowerSpec Spec = BwMakeTestSpec({EBwTrait::ArmorPierce});
    Spec.Stats.Damage = 20.0f;
    Spec.Stats.FireInterval = 10.0f;
    return Spec;
}

// Wraps a plain spec as a merge input. Both inputs get the same cost of 100, so neither goes into
// the merge as the dearer one.
FBwLevelledTower AsBoughtTower(const FBwTowerSpec& Spec)
{
    FBwLevelledTower Tower = BwAsLevelled(Spec);
    Tower.Cost = 100;
    return Tower;
}

// Three enemies take one dart each, 30 in all. With two enemies the third dart is a second hit on
// one of them and counts 10 / sqrt(2), giving 27.07. A lone enemy takes 10 + 10 * E3, about 22.85.
// The card's single figure must equal that last sum and must not exceed what the volley deals to
// two or three enemies.
void DartChecks(FBwSelfTestTally& Tally, const double E3)
{
    const FBwTowerSpec Darts = MakeDarts();
    const FIndicatorTrial T3 = RunIndicatorTrial(Darts, {800.0f, 600.0f, 400.0f});
    const FIndicatorTrial T2 = RunIndicatorTrial(Darts, {800.0f, 600.0f});
    const FIndicatorTrial T1 = RunIndicatorTrial(Darts, {800.0f});
    const double OneEnemy = 10.0 * E3 + 10.0;
    Tally.Check(BwNear(T3.Dealt, 30.0, 0.01) && BwNear(T2.Dealt, 20.0 + 10.0 / std::sqrt(2.0), 0.01) &&
                    BwNear(T1.Dealt, OneEnemy, 0.01) && BwNear(10.0 * E3, 12.85, 0.01) &&
                    BwNear(T1.OnePerAttack(), OneEnemy, 0.01) && BwNear(T3.BunchPerAttack(), 30.0, 0.01) &&
                    T3.OnePerAttack() <= T3.Dealt && T2.OnePerAttack() <= T2.Dealt,
                FString::Printf("three darts deal %.2f to three enemies, %.2f to two, %.2f to one, and the card says "
                                "%.2f an attack for one (and %.2f for a bunch)",
                                T3.Dealt, T2.Dealt, T1.Dealt, T1.OnePerAttack(), T3.BunchPerAttack()));
}

// The trial enemies stand 200 apart, within the chain's range of 400, so all three jumps find a
// target. The single figure has to stay at 10 even with four enemies present, since bounces belong
// to the bunch figure alone.
void ChainAndShotChecks(FBwSelfTestTally& Tally)
{
    const FBwTowerSpec Chain = MakeChain();
    const FIndicatorTrial C4 = RunIndicatorTrial(Chain, {900.0f, 700.0f, 500.0f, 300.0f});
    const FIndicatorTrial C1 = RunIndicatorTrial(Chain, {900.0f});
    Tally.Check(BwNear(C4.Dealt, 18.75, 0.01) && BwNear(C4.BunchPerAttack(), 18.75, 0.01) &&
                    BwNear(C1.Dealt, 10.0, 0.01) && BwNear(C4.OnePerAttack(), 10.0, 0.01) &&
                    BwNear(C1.OnePerAttack(), 10.0, 0.01),
                FString::Printf("a chain's bounces are the bunch figure's: %.2f dealt down a line of four (%.2f on the "
                                "bunch figure), %.2f to one enemy; the card says %.2f",
                                C4.Dealt, C4.BunchPerAttack(), C1.Dealt, C4.OnePerAttack()));

    const FIndicatorTrial Shot = RunIndicatorTrial(MakeShot(), {800.0f, 600.0f, 400.0f});
    Tally.Check(BwNear(Shot.Dealt, 20.0, 0.01) && BwNear(Shot.OnePerAttack(), 20.0, 0.01),
                FString::Printf("a one-enemy shot deals %.2f an attack to three enemies, and the card says %.2f (20)",
                                Shot.Dealt, Shot.OnePerAttack()));
}

void MeasureChecks(FBwSelfTestTally& Tally, const double E3)
{
    // This board is never advanced; it only supplies the rules for the measure.
    const FBwSimTestBoard Board;
    const UBwGameRules* const Rules = Board.Rules.Get();
    const auto DamageMeasure = [Rules](const FBwTowerSpec& Spec)
    { return BwTowerMeasures(Spec, Spec.Stats, Rules).Damage; };
    const FBwTowerSpec Darts = MakeDarts();
    FBwTowerSpec OneDart = Darts;
    OneDart.Stats.ShotCount = 1;
    const FBwTowerSpec Chain = MakeChain();
    FBwTowerSpec NoBounce = Chain;
    NoBounce.Stats.ChainJumps = 0;
    const float M3 = DamageMeasure(Darts);
    const float M1 = DamageMeasure(OneDart);
    const float Mc = DamageMeasure(Chain);
    const float M0 = DamageMeasure(NoBounce);
    // Only ratios are compared, so the measure's own scale does not matter: three darts must come
    // to E3 + 1, about 2.28, times one dart, and removing the bounces must change nothing, each
    // within 2 percent. M1 > 0 keeps an all-zero measure from passing.
    Tally.Check(M1 > 0.0f && std::fabs(M3 - (E3 + 1.0) * M1) <= 0.02 * M1 && std::fabs(Mc - M0) <= 0.02f * M0,
                FString::Printf("the AI's damage measure counts darts as the card does and not bounces: three darts "
                                "%.2f against one %.2f (x2.28), a chain's bounces %.2f against none %.2f (the same)",
                                M3, M1, Mc, M0));
}

// Merges the 20 damage shot with the 10 damage darts and asks for a gain of more than 5 percent on
// the single figure. One dart of the result alone may not fall more than 1 percent below the plain
// shot, so the gain cannot hide a weaker hit.
void MergeGainCheck(FBwSelfTestTally& Tally)
{
    const FBwTowerSpec Shot = MakeShot();
    FBwTowerSpec Merged;
    float G0 = 0.0f;
    float G1 = 0.0f;
    {
        FBwSimTestBoard Board;
        Board.Rules->Merge.bMergesAddUp = false;
        const UBwGameRules* const Rules = Board.Rules.Get();
        Merged = BwMergeTowerSpecs(AsBoughtTower(Shot), AsBoughtTower(MakeDarts()), Rules->Merge, nullptr, nullptr);
        G0 = BwTowerDps(Shot, Shot.Stats, CardTarget, 1.0f, Rules).Single;
        FBwTowerStats OneDart = Merged.Stats;
        OneDart.ShotCount = 1;
        G1 = BwTowerDps(Merged, OneDart, CardTarget, 1.0f, Rules).Single;
    }
    // Passes false again because the trial builds its own board, which must follow the same merge
    // setting as the one the spec was merged under.
    const FIndicatorTrial Tm = RunIndicatorTrial(Merged, {800.0f}, false);
    Tally.Check(Tm.Card.Single > 1.05f * G0 && G1 >= 0.99f * G0 &&
                    std::fabs(Tm.Dealt - Tm.OnePerAttack()) <= FMath::Max(0.01f * Tm.Dealt, 0.05f),
                FString::Printf("a merge with a half-damage poison tower shows a gain: %.1f -> %.1f a second (one dart "
                                "of it alone %.1f); %.2f dealt in an attack to the %.2f on its card",
                                G0, Tm.Card.Single, G1, Tm.Dealt, Tm.OnePerAttack()));
}
} // namespace BwSimIndicatorCasesPrivate

void DamageIndicator(FBwSelfTestTally& Tally)
{
    using namespace BwSimIndicatorCasesPrivate;
    // The share of a first hit that the second and third darts add together on one enemy; 1 /
    // sqrt(2) + 1 / sqrt(3) = 1.2845 agrees with the 12.85 checked for 10 damage.
    const double E3 = BwExtraTargetShare(3);
    DartChecks(Tally, E3);
    ChainAndShotChecks(Tally);
    MeasureChecks(Tally, E3);
    MergeGainCheck(Tally);
}
