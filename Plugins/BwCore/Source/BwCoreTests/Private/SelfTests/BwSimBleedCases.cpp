/*
 * Checks how much health enemies lose to bleeding, to the cut a Gangrene cascade adds and to line
 * shots that take a share of health. The Measure functions build a fresh board, set up an enemy
 * and an effect or a tower, advance the clock and return a health figure; the case functions
 * compare such figures with fixed numbers and report to the tally. A bleed takes a share of the
 * health left for every metre walked, so speed, run time and bleed time together decide the
 * result. Setup has to be finished before Advance, the call that moves the simulation on.
 */
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwFusionRules.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerSpec.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSimCaseChecks.h"
#include "SelfTests/BwSimCases.h"
#include "SelfTests/BwSimTestBoard.h"
#include "Sim/State/BwSimEnemy.h"
#include "Sim/State/BwSimTower.h"
#include "TowerNumbers/BwDpsTarget.h"
#include "TowerNumbers/BwStatusCurve.h"
#include "TowerNumbers/BwTowerDps.h"

namespace BwSimBleedCasesPrivate
{
// Starts the enemy at distance 0 with 1000 health, so a figure for the health left reads directly
// as thousandths: 886.9 left means about 11.3 % was bled away. The board's enemy count goes up
// with the spawn, so the next enemy gets a different number.
int32 SpawnBleeder(FBwSimTestBoard& Board, const float Speed, const float Armor, const bool bBoss)
{
    FBwEnemyStats Stats;
    Stats.MaxHealth = 1000.0f;
    Stats.Speed = Speed;
    Stats.Armor = Armor;
    Stats.bBoss = bBoss;
    return Board.Sim.SpawnEnemy(Board.EnemyDefinition.Get(), Stats, 0.0f, Board.EnemyCount++, nullptr, 0);
}

// A "Test fusion" Boomerang at the road's start that bleeds what it hits 0.01 a metre for 4 s.
FBwTowerSpec MakeBleedingBoomerang()
{
    FBwTowerSpec Spec = BwMakeTestSpec({EBwTrait::Boomerang});
    Spec.Stats.Range = 1000.0f;
    Spec.Stats.Damage = 10.0f;
    // Far longer than the 1.5 s a board with this tower is run at most, so the figures come from a
    // single throw.
    Spec.Stats.FireInterval = 10.0f;
    Spec.Stats.BleedPerMetre = 0.01f;
    Spec.Stats.BleedSeconds = 4.0f;
    Spec.Stats.ThrowHits = 1;
    Spec.Stats.ThrowWidth = 500.0f;
    return Spec;
}

// Gives -1 for an enemy that is not found, which no real strength can be, so a check for a
// strength above 0 fails on it.
float BleedOf(const FBwSimTestBoard& Board, const int32 EnemyId)
{
    const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(EnemyId);
    return Enemy ? Enemy->BleedPerMetre : -1.0f;
}

// Follows one enemy through four bleeds, with tower ids 7 to 10 telling which of them is in force.
// Strength, end time and credit are checked together, because the three do not change by the same
// rule.
void BleedsRestartAndTakeOver(FBwSelfTestTally& Tally)
{
    FBwSimTestBoard Board;
    const int32 Id = Board.AddEnemy(1000.0f, 300.0f, 0.0f, 0.0f);
    // Applied at 0 s, so on its own it would end at 4 s.
    Board.Sim.ApplyBleed(Id, 0.01f, 4.0f, 7);
    Board.Advance(1.0f);
    // Applied at 1 s, so the end moves to 1 + 4 = 5 s. The credit stays with tower 7: equal
    // strength renews the time but does not change the owner.
    Board.Sim.ApplyBleed(Id, 0.01f, 4.0f, 8);
    // Would end at 11 s if its time counted. As it is weaker than the 0.01 in force, the end, the
    // strength and the tower must all stay as they are.
    Board.Sim.ApplyBleed(Id, 0.005f, 10.0f, 9);
    const FBwSimEnemy* Enemy = Board.Sim.FindEnemy(Id);
    const float End = Enemy ? static_cast<float>(Enemy->BleedEndTime) : -1.0f;
    const float Strength = Enemy ? Enemy->BleedPerMetre : -1.0f;
    Tally.Check(Enemy && BwNear(Strength, 0.01, 1e-5) && BwNear(End, 5.0, 0.05) && Enemy->BleedTowerId == 7,
                FString::Printf("a second bleed of the same strength starts the time again (ends at %.2f, expected 5) "
                                "without adding to it (%.4f a metre, expected 0.01), and a weaker one with a longer "
                                "time does nothing",
                                End, Strength));
    // By its own time this one would end at 2 s. Strength and credit pass to tower 10, while the
    // end stays at 5 s, the later of the two.
    Board.Sim.ApplyBleed(Id, 0.02f, 1.0f, 10);
    Enemy = Board.Sim.FindEnemy(Id);
    Tally.Check(Enemy && BwNear(Enemy->BleedPerMetre, 0.02, 1e-5) && Enemy->BleedTowerId == 10 &&
                    BwNear(Enemy->BleedEndTime, 5.0, 0.05) && BwEnemyHasStatus(*Enemy),
                "a stronger one takes over, and the time never gets shorter");
    // Runs from 1 s to 6 s, a second beyond the bleed's end.
    Board.Advance(5.0f);
    Tally.Check(BleedOf(Board, Id) <= 0.0f, "and when its time is up it bleeds no more");
}
} // namespace BwSimBleedCasesPrivate

// Returns the health left of 1000 after a bleed of 0.01 a metre on a walking enemy. At 300 cm/s
// for 4 s it covers 12 m, so without armour the result is close to 1000 x exp(-0.12) = 886.9; a
// factor from armour multiplies the 0.12.
float MeasureBleedOnArmour(const bool bBoss, const float Armor, const float BleedArmorBonus, const float Sunder)
{
    using namespace BwSimBleedCasesPrivate;
    FBwSimTestBoard Board;
    // Only the bonus is set here. The armour at which half of it is won stays at the board's
    // default, so the expected figures in BleedArmor hold only while that default is 20.
    Board.Rules->BleedArmorBonus = BleedArmorBonus;
    const int32 Id = SpawnBleeder(Board, 300.0f, Armor, bBoss);
    if (Sunder > 0.0f)
    {
        Board.Sim.ApplyTowerSunder(Id, 1, 0, Sunder, 100.0, false);
    }
    Board.Sim.ApplyBleed(Id, 0.01f, 4.0f, 0);
    // Two seconds more than the bleed lasts, so it has run out and the result no longer depends on
    // the exact moment of reading.
    Board.Advance(6.0f);
    return Board.HealthOf(Id);
}

// Returns the health left of 1000 after a bleed chosen by the caller. A run shorter than the bleed
// reads it midway; a longer one also shows that the metres walked after its end cost nothing.
float MeasureWalkingBleed(const bool bBoss, const float Armor, const float Speed, const float BleedPerMetre,
                          const float BleedSeconds, const float RunSeconds)
{
    using namespace BwSimBleedCasesPrivate;
    FBwSimTestBoard Board;
    const int32 Id = SpawnBleeder(Board, Speed, Armor, bBoss);
    Board.Sim.ApplyBleed(Id, BleedPerMetre, BleedSeconds, 0);
    Board.Advance(RunSeconds);
    return Board.HealthOf(Id);
}

// Returns what enemy B lost in half a second. Both enemies stand still, so a bleed on B costs it
// no health and can only be seen through bOutBleeding; the loss itself comes from direct hits and
// poison. Running it with CutStrength at 1 and at 0 and subtracting leaves the cut alone.
float MeasureGangreneCut(const float CutStrength, bool& bOutBleeding, TArray<uint8>& OutCascadeKinds,
                         float& OutBoomerangShare)
{
    FBwSimTestBoard Board;
    FBwSignatureFusions& Signatures = Board.Rules->SignatureFusions;
    // Sets all seven signature strengths to the same value, so the figures do not depend on the
    // rules' defaults. CutStrength is in the list too, so the caller's value has to be written
    // after the loop.
    for (float* const Strength :
         {&Signatures.MarkedShotStrength, &Signatures.ShellStrength, &Signatures.ArcStrength, &Signatures.LanceStrength,
          &Signatures.SpiritStrength, &Signatures.DetonationStrength, &Signatures.CutStrength})
    {
        *Strength = 1.0f;
    }
    Signatures.CutStrength = CutStrength;
    const int32 Tower = Board.AddTowerWithStats(
        {EBwTrait::Poison, EBwTrait::Boomerang, EBwTrait::Crit},
        [](FBwTowerStats& Stats)
        {
            Stats.Damage = 100.0f;
            Stats.Range = 300.0f;
            Stats.CritInterval = 100;
            Stats.CritMultiplier = 2.0f;
            // Next to nothing, so the poison's own damage does not blur a cut of up to 100.
            Stats.PoisonDamagePerSecond = 0.001f;
            Stats.PoisonDuration = 10.0f;
            Stats.PoisonMaxStacks = 5;
            // With no boost per stack the poison cannot make the cut larger, and the cut stays at
            // the tower's damage times its Boomerang share.
            Stats.PoisonEffectAmpPerStack = 0.0f;
            Stats.PoisonSpreadRadius = 300.0f;
            Stats.BleedPerMetre = 0.01f;
            Stats.BleedSeconds = 5.0f;
        },
        FVector(1200.0f, 200.0f, 0.0f));
    Board.AddEnemy(100000.0f, 0.0f, 1200.0f, 0.0f);
    // Stands 200 behind the first enemy, within the poison's spread radius of 300.
    const int32 B = Board.AddEnemy(100000.0f, 0.0f, 1000.0f, 0.0f);
    Board.Advance(0.5f);
    const FBwSimEnemy* const Far = Board.Sim.FindEnemy(B);
    bOutBleeding = Far && Far->BleedPerMetre > 0.0f;
    OutCascadeKinds = Board.Events.CascadeKinds;
    const FBwSimTower* const Record = Board.Sim.FindTower(Tower);
    // A tower that is not found gives -1, which fails the caller's check for a share above 0.
    OutBoomerangShare = Record ? Record->Spec.GetTraitStrength(EBwTrait::Boomerang, Board.Rules.Get()) : -1.0f;
    return 100000.0f - Board.HealthOf(B);
}

// Returns the health left after one line shot that deals 1 damage plus a tenth of the target's
// health. DamageFirst wounds the enemy beforehand, which tells a share of the health left from a
// share of the full 1000.
float MeasurePierceMaxHealthHit(const bool bBoss, const float DamageFirst)
{
    FBwSimTestBoard Board;
    FBwTowerSpec Spec = BwMakeTestSpec({EBwTrait::Pierce});
    Spec.Stats.Damage = 1.0f;
    Spec.Stats.FireInterval = 10.0f;
    Spec.Stats.Range = 1500.0f;
    Spec.Stats.PierceCount = 3;
    Spec.Stats.PierceWidth = 90.0f;
    Spec.Stats.MaxHealthDamage = 0.1f;
    Board.AddTower(Spec, FVector(-100.0f, 0.0f, 0.0f));
    FBwEnemyStats Stats;
    Stats.MaxHealth = 1000.0f;
    Stats.bBoss = bBoss;
    const int32 Id = Board.Sim.SpawnEnemy(Board.EnemyDefinition.Get(), Stats, 500.0f, Board.EnemyCount++, nullptr, 0);
    if (DamageFirst > 0.0f)
    {
        Board.Sim.ApplyDamage(Id, DamageFirst, EBwDamageKind::Hit, 0, false);
    }
    // Well short of the 10 s between shots, so only one line is counted.
    Board.Advance(1.8f);
    return Board.HealthOf(Id);
}

void Bleeding(FBwSelfTestTally& Tally)
{
    using namespace BwSimBleedCasesPrivate;
    // In 6 s the enemy walks 18 m, but only the 12 m of the first 4 s count. A bleed that did not
    // stop would leave about 1000 x exp(-0.18) = 835, far outside the tolerance of 1.5.
    const float SixSeconds = MeasureWalkingBleed(false, 0.0f, 300.0f, 0.01f, 4.0f, 6.0f);
    const float FourSeconds = MeasureWalkingBleed(false, 0.0f, 300.0f, 0.01f, 4.0f, 4.0f);
    Tally.Check(BwNear(SixSeconds, 886.88885, 1.5),
                FString::Printf("an enemy walking at 300 cm/s bleeds a share of what it has left a metre, for 4 s, and "
                                "then stops: %.1f (expected %.1f), the same at 6 s as at 4 s (%.1f)",
                                SixSeconds, 886.8888549804688, FourSeconds));
    Tally.Check(BwNear(MeasureWalkingBleed(false, 0.0f, 0.0f, 0.01f, 4.0f, 6.0f), 1000.0, 0.001),
                "one standing still takes nothing: a bleed is for the metres walked");
    // A quarter of 0.12 is 0.03, and 1000 x exp(-0.03) is about 970.4.
    const float Boss = MeasureWalkingBleed(true, 0.0f, 300.0f, 0.01f, 4.0f, 6.0f);
    Tally.Check(BwNear(Boss, 970.4458, 1.5),
                FString::Printf("a boss takes a quarter of it (%.1f, expected %.1f)", Boss, 970.44580078125));
    BleedsRestartAndTakeOver(Tally);
}

void BleedArmor(FBwSelfTestTally& Tally)
{
    FBwSimTestBoard Board;
    const UBwGameRules* const R = Board.Rules.Get();
    const float Bonus = R->BleedArmorBonus;
    Tally.Check(BwNear(Bonus, 2.0, 1e-4) && BwNear(R->BleedArmorHalf, 20.0, 1e-4),
                FString::Printf("the rules' defaults are a bonus of %.2f and half won at %.2f armour (expected 2 and "
                                "20)",
                                Bonus, R->BleedArmorHalf));
    // The figures expected of it fit 1 + Bonus x armour / (armour + Half): with 2 and 20, armour
    // 16 gives 1 + 32 / 36 = 1.889 and armour 20 gives exactly 2.
    const auto F = [R](const float Armor) { return BwBleedArmorFactor(Armor, R); };
    Tally.Check(
        BwNear(F(0.0f), 1.0, 1e-5) && BwNear(F(-8.0f), 1.0, 1e-5) && BwNear(F(20.0f), 2.0, 1e-5) && F(16.0f) > 1.8f &&
            F(16.0f) < 2.0f && F(1000000.0f) > Bonus + 0.99f && F(1000000.0f) < Bonus + 1.0f,
        FString::Printf("no armour (or sundered below none) bleeds as before (x%.3f, x%.3f), 20 armour x%.3f, a "
                        "Paladin's 16 x%.3f, and a million never quite reaches x%.1f (x%.4f)",
                        F(0.0f), F(-8.0f), F(20.0f), F(16.0f), Bonus + 1.0f, F(1000000.0f)));
    bool bRising = true;
    float Before = 1.0f;
    // Before starts at 1, the factor for no armour, so the first point has to add something as
    // well. The comparison is strict, and one level step anywhere up to 400 fails the case.
    for (int32 Armor = 1; Armor <= 400; ++Armor)
    {
        const float Factor = F(static_cast<float>(Armor));
        bRising = bRising && Factor > Before && Factor < Bonus + 1.0f;
        Before = Factor;
    }
    // One point gives 2 / 21 = 0.095 and two give 2 / 22 = 0.091 each, both near Bonus / Half =
    // 0.1. The tolerance of 0.01 leaves room for this slight bend.
    const float One = F(1.0f) - 1.0f;
    const float TwoEach = (F(2.0f) - 1.0f) / 2.0f;
    Tally.Check(bRising && BwNear(One, Bonus / R->BleedArmorHalf, 0.01) && BwNear(TwoEach, One, 0.01),
                FString::Printf("every point of armour adds to the bleed and the gain never stops, none of it past "
                                "x%.1f; while armour is small it is proportional (%.4f for 1, %.4f each for 2; K/H "
                                "%.4f)",
                                Bonus + 1.0f, One, TwoEach, Bonus / R->BleedArmorHalf));

    // The factors are 1, 2 and 170 / 70 = 2.4286, so the health left is close to 1000 x
    // exp(-0.12), exp(-0.24) and exp(-0.291): about 887, 787 and 747.
    const float None = MeasureBleedOnArmour(false, 0.0f, 2.0f, 0.0f);
    const float Twenty = MeasureBleedOnArmour(false, 20.0f, 2.0f, 0.0f);
    const float Fifty = MeasureBleedOnArmour(false, 50.0f, 2.0f, 0.0f);
    Tally.Check(BwNear(None, 886.88885, 1.5) && BwNear(Twenty, 786.5359, 1.5) && BwNear(Fifty, 747.06665, 1.5) &&
                    None > Twenty && Twenty > Fifty,
                FString::Printf("an armoured enemy bleeds harder: none %.1f (expected %.1f), 20 armour %.1f (%.1f), 50 "
                                "armour %.1f (%.1f) of 1000",
                                None, 886.8888549804688, Twenty, 786.5359, Fifty, 747.0667));
    Tally.Check(BwNear(MeasureBleedOnArmour(false, 50.0f, 0.0f, 0.0f), None, 0.01),
                "with the bonus at 0 armour makes no difference, as the bleed was before");
    // The quarter and the armour factor multiply: 0.12 x 2 / 4 = 0.06, which leaves about 941.8.
    const float Boss = MeasureBleedOnArmour(true, 20.0f, 2.0f, 0.0f);
    Tally.Check(BwNear(Boss, 941.76154, 1.5),
                FString::Printf("a boss keeps its quarter share, the armour's bonus on top (%.1f, expected %.1f)", Boss,
                                941.7615356445313));
    const float Sundered = MeasureBleedOnArmour(false, 30.0f, 2.0f, 10.0f);
    Tally.Check(BwNear(Sundered, Twenty, 0.5),
                FString::Printf("armour sundered off no longer counts: 30 armour less 10 bleeds as 20 does (%.1f, "
                                "expected %.1f)",
                                Sundered, Twenty));

    // The card's hit is left out: armour cuts a hit down while it raises a bleed, and the ratios pin the bleed.
    FBwTowerSpec Card = BwSimBleedCasesPrivate::MakeBleedingBoomerang();
    Card.Stats.Damage = 0.0f;
    const auto CardFigure = [&Card, R](const float Armor) {
        return BwTowerDps(Card, Card.Stats, FBwDpsTarget{Armor, 0.2f, 0.0f, 1.0f}, 1.0f, R).Single;
    };
    const float J = CardFigure(0.0f);
    // The lower bound keeps the division defined when the bare figure is 0; the check for J above
    // 0 then reports that case as a failure.
    const float K = CardFigure(20.0f) / std::max(J, 0.0001f);
    const float L = CardFigure(50.0f) / std::max(J, 0.0001f);
    Tally.Check(J > 0.0f && BwNear(K, 2.0, 0.001) && BwNear(L, 2.4285714, 0.001),
                FString::Printf("a Boomerang's card counts the armour bonus the sim deals: %.3f bare, x%.3f on 20 "
                                "armour (expected 2), x%.3f on 50 (expected %.3f)",
                                J, K, L, 2.4285714));
}

void BleedCredit(FBwSelfTestTally& Tally)
{
    using namespace BwSimBleedCasesPrivate;
    {
        FBwSimTestBoard Board;
        const int32 Tower = Board.AddTower(MakeBleedingBoomerang(), FVector::ZeroVector);
        // With 100000 health, one metre bleeds away about 1000, so the bleed stands far above the
        // throw's own 10 damage.
        const int32 Enemy = Board.AddEnemy(100000.0f, 300.0f, 800.0f, 0.0f);
        Board.Advance(0.5f);
        const FBwSimEnemy* const Record = Board.Sim.FindEnemy(Enemy);
        const float Strength = BleedOf(Board, Enemy);
        Tally.Check(Strength > 0.0f && BwNear(Strength, 0.01, 1e-5) && Record && Record->BleedTowerId == Tower,
                    FString::Printf("a Boomerang's hit starts a bleed of the tower's number (%.4f a metre), the "
                                    "tower's to credit",
                                    Strength));
        Board.Advance(1.0f);
        const FBwSimTower* const TowerRecord = Board.Sim.FindTower(Tower);
        // Slot 17 is read next, so the list has to hold at least 18 entries; a shorter one gives
        // -1 and fails the check.
        const bool bLong = TowerRecord && TowerRecord->DamageByKind.size() >= 18;
        const float Credit = bLong ? TowerRecord->DamageByKind[17] : -1.0f;
        Tally.Check(bLong && Credit > 10.0f,
                    FString::Printf("and what it bleeds away walking on is credited to the Boomerang (%.1f, more than "
                                    "the throw's own 10)",
                                    Credit));
    }
    FBwSimTestBoard Board;
    Board.AddTower(MakeBleedingBoomerang(), FVector::ZeroVector);
    const int32 Enemy = Board.AddEnemy(100000.0f, 0.0f, 800.0f, 0.0f);
    // The poison goes on before the clock runs, so it is already there when the throw lands and
    // sets the strength of the bleed.
    for (int32 Index = 0; Index < 2; ++Index)
    {
        Board.Sim.ApplyPoison(Enemy, 1.0f, 10.0f, 5, 0.5f, 0, 1);
    }
    const FBwSimEnemy* const Record = Board.Sim.FindEnemy(Enemy);
    // Worked out from the stacks the enemy really carries, through the same curve the rules use,
    // so the expected strength follows a change of the curve.
    const float Boost =
        Record ? BwApplyStatusCurve(Record->Poison.Stacks * Record->Poison.AmpPerStack, BwGetStatusCurveTrial()) : 0.0f;
    Board.Advance(0.5f);
    const float Strength = BleedOf(Board, Enemy);
    Tally.Check(Boost > 0.0f && BwNear(Strength, 0.01f * (1.0f + Boost), 1e-4),
                FString::Printf("a poisoned enemy bleeds harder, as it takes every effect harder: %.4f a metre "
                                "(expected %.4f: 0.01 x the poison's boost of %.2f)",
                                Strength, 0.01f * (1.0f + Boost), 1.0f + Boost));
}

void Gangrene(FBwSelfTestTally& Tally)
{
    bool bBleeding = false;
    bool bBleedingWithout = false;
    TArray<uint8> Kinds;
    TArray<uint8> KindsWithout;
    float Share = 0.0f;
    float ShareWithout = 0.0f;
    const float WithCuts = MeasureGangreneCut(1.0f, bBleeding, Kinds, Share);
    const float WithoutCuts = MeasureGangreneCut(0.0f, bBleedingWithout, KindsWithout, ShareWithout);
    // Whatever else hurt B is the same in both runs and drops out, leaving only the cut.
    const float More = WithCuts - WithoutCuts;
    Tally.Check(Kinds == TArray<uint8>{70} && bBleeding && Share > 0.0f && BwNear(More, 100.0f * Share, 0.5),
                FString::Printf("Gangrene: B, never shot, takes a cut: it lost %.1f with cuts and %.1f without, %.1f "
                                "more (the cut: 100 x its Boomerang share %.2f), bleeding %s; %d cascades (1, "
                                "Gangrene)",
                                WithCuts, WithoutCuts, More, Share, bBleeding ? "yes" : "no",
                                static_cast<int32>(Kinds.size())));
}

void MaxHealthDamaged(FBwSelfTestTally& Tally)
{
    // A plain enemy loses 1 + 100 and keeps 899. A boss takes a quarter of the share, 1 + 25, and
    // keeps 974.
    const float Plain = MeasurePierceMaxHealthHit(false, 0.0f);
    const float Boss = MeasurePierceMaxHealthHit(true, 0.0f);
    Tally.Check(BwNear(Plain, 899.0, 0.01) && BwNear(Boss, 974.0, 0.01),
                FString::Printf("a line's share of health: an enemy left %.0f (expected 899), a boss %.0f (expected "
                                "974)",
                                Plain, Boss));
    // After 600 damage 400 are left, so the line takes 1 + 40 and leaves 359. A share of the full
    // 1000 would leave 299.
    const float Hurt = MeasurePierceMaxHealthHit(false, 600.0f);
    Tally.Check(
        BwNear(Hurt, 359.0, 0.01),
        FString::Printf("a line's share of the health left: an enemy at 400 is left with %.0f (expected 359)", Hurt));
}
