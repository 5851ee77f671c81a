/*
 * Cases that check how slows, chills, poison, detonation and cascades act on enemies. Chilled and
 * Blightfall each build a board, drive its simulation in steps and read enemy state back through
 * small helpers, while Detonated compares the results of whole runs and CascadeCard compares
 * computed tower figures. Every check hands the tally a condition and a message holding the
 * measured numbers, so a failure can be read from its text. Enemies in one case share a board and
 * its clock, so each Advance also uses up the effects on enemies added earlier.
 */
#include "HAL/PlatformTime.h"
#include "Rules/BwFusionRules.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerSpec.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSimCaseChecks.h"
#include "SelfTests/BwSimCases.h"
#include "SelfTests/BwSimTestBoard.h"
#include "Sim/State/BwSimEnemy.h"
#include "TowerNumbers/BwTowerDps.h"

namespace BwSimStatusCasesPrivate
{
// A missing enemy gives -1, which is far from the expected factors of 0.5 to 1, so its check fails
// instead of reading through a null pointer.
float SpeedFactor(const FBwSimTestBoard& Board, const int32 EnemyId)
{
    const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(EnemyId);
    return Enemy ? Enemy->GetSpeedFactor() : -1.0f;
}

// Counts the entries of the timed slow list, whatever their strength. The -1 for a missing enemy
// keeps it apart from one that has no chills, which Blightfall expects of its third enemy.
int32 Chills(const FBwSimTestBoard& Board, const int32 EnemyId)
{
    const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(EnemyId);
    return Enemy ? static_cast<int32>(Enemy->TimedSlows.size()) : -1;
}

// As with the chills, 0 means present but not poisoned and -1 means gone.
int32 PoisonStacks(const FBwSimTestBoard& Board, const int32 EnemyId)
{
    const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(EnemyId);
    return Enemy ? Enemy->Poison.Stacks : -1;
}

// 1000 health, speed 100, at the start of the route and without armour. Unslowed it covers 50 in
// half a second, the figure Chilled builds on.
int32 Walker(FBwSimTestBoard& Board)
{
    return Board.AddEnemy(1000.0f, 100.0f, 0.0f, 0.0f);
}

// Strength is the share of speed taken away: 0.3 leaves a factor of 0.7. Slow below takes the
// share that is left, so the same number means opposite things in the two helpers.
void Chill(FBwSimTestBoard& Board, const int32 EnemyId, const float Strength, const float Seconds)
{
    Board.Sim.AddTimedSlow(EnemyId, Strength, Seconds, false);
}

// Multiplier is the share of speed kept, so 0.9 is a weak slow and 0.6 a strong one.
void Slow(FBwSimTestBoard& Board, const int32 EnemyId, const float Multiplier, const float Seconds)
{
    Board.Sim.ApplySlow(EnemyId, Multiplier, Seconds, false);
}

// The signature spec of Blightfall and CascadeCard, or its plain Splash-Poison cousin.
void SetCardNumbers(FBwTowerStats& Stats)
{
    // Both specs in CascadeCard get these same numbers, so a difference between their figures
    // comes from their traits.
    Stats.Damage = 10.0f;
    Stats.FireInterval = 1.0f;
    Stats.Range = 400.0f;
    Stats.SplashRadius = 150.0f;
    Stats.NovaSeconds = 0.0f;
    Stats.PoisonDamagePerSecond = 5.0f;
    Stats.PoisonDuration = 4.0f;
    Stats.PoisonMaxStacks = 6;
    Stats.PoisonSpreadRadius = 400.0f;
    Stats.SlowMultiplier = 0.9f;
    Stats.SlowDuration = 2.0f;
}

// Uses the spec's own stats and one fixed scenario, so that two calls differ only in the spec or
// in the state of Rules at the time of the call.
FBwTowerDps CardFigures(const FBwTowerSpec& Spec, const UBwGameRules* Rules)
{
    const FBwDpsTarget Scenario{0.0f, 0.2f, 0.0f, 1.0f};
    return BwTowerDps(Spec, Spec.Stats, Scenario, 1.0f, Rules);
}
} // namespace BwSimStatusCasesPrivate

void Chilled(FBwSelfTestTally& Tally)
{
    using namespace BwSimStatusCasesPrivate;
    FBwSimTestBoard Board;
    const int32 E1 = Walker(Board);
    Board.Sim.ApplyNovaChill(E1, 1.0f);
    // Half of the chill's one second, so the enemy is chilled for the whole walk that is measured.
    Board.Advance(0.5f);
    const FBwSimEnemy* const Frozen = Board.Sim.FindEnemy(E1);
    const float W = Frozen ? Frozen->Distance : -1.0f;

    const int32 E2 = Walker(Board);
    Chill(Board, E2, 0.3f, 1.0f);
    const float S1 = SpeedFactor(Board, E2);
    const int32 E3 = Walker(Board);
    // The short chill goes on first and runs out at 0.2 s, while the later ones last 1 s. This
    // shows that one chill ending doesn't take the others with it.
    Chill(Board, E3, 0.3f, 0.2f);
    Chill(Board, E3, 0.3f, 1.0f);
    const float S2 = SpeedFactor(Board, E3);
    // Three more make five. If chills multiplied, the factor would be about 0.168 (0.7 to the
    // fifth power) instead of 0.7.
    for (int32 Index = 0; Index < 3; ++Index)
    {
        Chill(Board, E3, 0.3f, 1.0f);
    }
    const float S5 = SpeedFactor(Board, E3);
    Board.Advance(0.5f);
    const float SShort = SpeedFactor(Board, E3);
    // 1.2 s in all since the chills went on, past the longest of them, so the full speed must be
    // back.
    Board.Advance(0.7f);
    const float SNone = SpeedFactor(Board, E3);
    const int32 E4 = Walker(Board);
    for (int32 Index = 0; Index < 200; ++Index)
    {
        Chill(Board, E4, 0.3f, 1.0f);
    }
    const float S200 = SpeedFactor(Board, E4);
    // Taken from the board's rules instead of a fixed number, so the expectation follows a change
    // of the chill's strength. A strength of 0.6, for example, would give 0.4 * 50 = 20.
    const float FrozenWalk = (1.0f - Board.Rules->NovaChillStrength) * 50.0f;
    Tally.Check(BwNear(W, FrozenWalk, 1.0) && BwNear(SNone, 1.0, 0.001),
                FString::Printf("frozen, it walks %.1f in half a second at 100 (expected %.0f), and with every chill "
                                "gone it keeps all its speed (%.2f, expected 1.00)",
                                W, FrozenWalk, SNone));
    Tally.Check(
        BwNear(S1, 0.7, 0.001) && BwNear(S2, 0.7, 0.001) && BwNear(S5, 0.7, 0.001) && BwNear(SShort, 0.7, 0.001) &&
            BwNear(S200, 0.7, 0.001),
        FString::Printf("chills of 30%% don't stack: one leaves %.3f of the speed (0.700), two %.3f, five %.3f, "
                        "with the shorter gone %.3f, two hundred %.3f (all 0.700)",
                        S1, S2, S5, SShort, S200));

    const int32 E5 = Walker(Board);
    // The strongest is put in the middle, so neither the first (0.8) nor the last (0.9) can pass
    // for it, nor can the product of all three (0.36).
    Chill(Board, E5, 0.2f, 1.0f);
    Chill(Board, E5, 0.5f, 1.0f);
    Chill(Board, E5, 0.1f, 1.0f);
    const float A = SpeedFactor(Board, E5);
    const int32 E6 = Walker(Board);
    // Mixes the two kinds: the lower remaining share must win. 0.6 beats the 0.7 of a 30% chill,
    // and then loses to the 0.5 of a 50% chill.
    Slow(Board, E6, 0.6f, 1.0f);
    Chill(Board, E6, 0.3f, 1.0f);
    const float C = SpeedFactor(Board, E6);
    Chill(Board, E6, 0.5f, 1.0f);
    const float D = SpeedFactor(Board, E6);
    Tally.Check(BwNear(A, 0.5, 0.001) && BwNear(C, 0.6, 0.001) && BwNear(D, 0.5, 0.001),
                FString::Printf("the strongest holds: chills of 20, 50 and 10%% leave %.3f (0.500); a 40%% slow with a "
                                "30%% chill %.3f (0.600), then a 50%% chill %.3f (0.500)",
                                A, C, D));

    const int32 E7 = Walker(Board);
    Slow(Board, E7, 0.7f, 1.0f);
    // Weaker but longer. If it were kept beside the first slow, 0.9 would show at 1.1 s; if it
    // lengthened the first, 0.7 would. Only a slow that was dropped gives 1.0.
    Slow(Board, E7, 0.9f, 5.0f);
    const float G = SpeedFactor(Board, E7);
    Board.Advance(1.1f);
    const float H = SpeedFactor(Board, E7);
    const int32 E8 = Walker(Board);
    Slow(Board, E8, 0.7f, 1.0f);
    Board.Advance(0.6f);
    // Renewed at 0.6 s, the slow runs until 1.6 s and still holds at the 1.2 s reading. Without
    // the renewal it would have ended at 1.0 s.
    Slow(Board, E8, 0.7f, 1.0f);
    Board.Advance(0.6f);
    const float J = SpeedFactor(Board, E8);
    Tally.Check(BwNear(G, 0.7, 0.001) && BwNear(H, 1.0, 0.001) && BwNear(J, 0.7, 0.001),
                FString::Printf("slows don't stack: a 10%% slow of 5 s on a 30%% slow of 1 s leaves %.3f (0.700) and "
                                "adds no time (%.3f at 1.1 s, expected 1.000); an equal one starts the time again "
                                "(%.3f at 1.2 s, expected 0.700)",
                                G, H, J));
}

void Blightfall(FBwSelfTestTally& Tally)
{
    using namespace BwSimStatusCasesPrivate;
    FBwSimTestBoard Board;
    FBwSignatureFusions& Signatures = Board.Rules->SignatureFusions;
    // Signatures refers into the board's own rules, so writing through these pointers changes what
    // the simulation uses. With each of these strengths at 1, the expected numbers don't hang on
    // the default values.
    for (float* const Strength :
         {&Signatures.MarkedShotStrength, &Signatures.ShellStrength, &Signatures.ArcStrength, &Signatures.LanceStrength,
          &Signatures.SpiritStrength, &Signatures.DetonationStrength, &Signatures.CutStrength})
    {
        *Strength = 1.0f;
    }
    Board.AddTowerWithStats(
        {EBwTrait::Splash, EBwTrait::FrostNova, EBwTrait::Poison, EBwTrait::Slow},
        [](FBwTowerStats& Stats)
        {
            Stats.Range = 300.0f;
            Stats.Damage = 10.0f;
            Stats.SplashRadius = 150.0f;
            // Nearly harmless, so stacks can be counted without blurring the health checks: six
            // stacks over half a second take 0.003, well inside the 0.1 allowed. The health lost
            // is therefore that of the hits.
            Stats.PoisonDamagePerSecond = 0.001f;
            Stats.PoisonDuration = 10.0f;
            Stats.PoisonMaxStacks = 6;
            Stats.PoisonSpreadRadius = 400.0f;
            Stats.SlowMultiplier = 0.9f;
            Stats.SlowDuration = 5.0f;
        },
        FVector(1200.0f, 200.0f, 0.0f));
    // All three stand still. B is 300 from A, outside the splash of 150 but inside the spread
    // radius of 400; C is 500 from B and so beyond both.
    const int32 A = Board.AddEnemy(1000.0f, 0.0f, 1200.0f, 0.0f);
    const int32 B = Board.AddEnemy(1000.0f, 0.0f, 900.0f, 0.0f);
    const int32 C = Board.AddEnemy(1000.0f, 0.0f, 400.0f, 0.0f);
    // Much shorter than the poison (10 s) and the slow (5 s), so whatever landed is still there to
    // be counted.
    Board.Advance(0.5f);
    const FBwSimTestEvents& Events = Board.Events;
    const bool bAllThere = Board.Sim.FindEnemy(A) && Board.Sim.FindEnemy(B) && Board.Sim.FindEnemy(C);
    // A loses two hits of 10 and B one. The list comparison also demands exactly one cascade, so a
    // second one fails the check even if it is of the same kind.
    Tally.Check(bAllThere && BwNear(Board.HealthOf(A), 980.0, 0.1) && BwNear(Board.HealthOf(B), 990.0, 0.1) &&
                    BwNear(Board.HealthOf(C), 1000.0, 0.01) && Chills(Board, A) == 2 && Chills(Board, B) == 2 &&
                    Chills(Board, C) == 0 && PoisonStacks(Board, A) > 2 && PoisonStacks(Board, B) > 1 &&
                    PoisonStacks(Board, C) == 0 && Events.CascadeKinds == TArray<uint8>{5} && Events.CascadeShells == 2,
                FString::Printf("Blightfall: A %.1f (expected 980), B %.1f (990), C %.1f (1000); chills %d, %d, %d (2, "
                                "2, 0); poison %d, %d, %d (3+, 2+, 0); %d cascades, %d shells (1, 2)",
                                Board.HealthOf(A), Board.HealthOf(B), Board.HealthOf(C), Chills(Board, A),
                                Chills(Board, B), Chills(Board, C), PoisonStacks(Board, A), PoisonStacks(Board, B),
                                PoisonStacks(Board, C), static_cast<int32>(Events.CascadeKinds.size()),
                                Events.CascadeShells));
}

void Detonated(FBwSelfTestTally& Tally)
{
    // The first argument chooses the Detonator, the last two are the burn and poison stacks. A
    // plain run with the same stacks serves as the baseline, so the subtraction below leaves only
    // what the detonation adds.
    const FBwDetonationResult P = BwRunDetonation(false, false, 2, 0);
    const FBwDetonationResult D = BwRunDetonation(true, false, 2, 0);
    // The two shots may differ by one sixtieth of a second at most, since the damage comparison
    // below needs both runs to fire at the same moment.
    Tally.Check(BwNear(D.ShotTime, P.ShotTime, 0.016666668) && D.BurnStacks == 0 && P.BurnStacks == 2 && D.bCoated &&
                    !P.bCoated && BwNear(D.CoatLeft, 4.0, 0.1),
                FString::Printf("a Detonator's shot (at %.2f s) uses up the 2 burn stacks (%d left; a plain shot's "
                                "leaves %d) and coats it for 4 s (%.2f left, coated %s)",
                                D.ShotTime, D.BurnStacks, P.BurnStacks, D.CoatLeft, D.bCoated ? "yes" : "no"));
    // The 24 is 2 stacks * 10 a second * 1.2. For a shot at 1 s, 9 s of burn are left and the
    // expected extra is 216.
    const float BurnBeyond = D.DamageDealt - P.DamageDealt;
    Tally.Check(BwNear(BurnBeyond, (10.0f - D.ShotTime) * 24.0f, 1.0),
                FString::Printf("and the burn goes off for what it had left, a fifth more: %.1f beyond a plain shot's "
                                "(expected %.1f: 2 stacks of 10 a second, %.2f s left, times 1.2)",
                                BurnBeyond, (10.0f - D.ShotTime) * 24.0f, 10.0f - D.ShotTime));

    // The same comparison with poison alone. Here the rate is 3 * 5 * 1.2 = 18, so a shot at 1 s
    // would add 162.
    const FBwDetonationResult P3 = BwRunDetonation(false, false, 0, 3);
    const FBwDetonationResult D3 = BwRunDetonation(true, false, 0, 3);
    const float PoisonBeyond = D3.DamageDealt - P3.DamageDealt;
    Tally.Check(D3.PoisonStacks == 0 && P3.PoisonStacks == 3 &&
                    BwNear(PoisonBeyond, (10.0f - D3.ShotTime) * 18.0f, 1.0),
                FString::Printf("and the poison too: %d stacks left (a plain shot's leaves %d), %.1f beyond a plain "
                                "shot's (expected %.1f: 3 stacks of 5 a second, %.2f s left, times 1.2)",
                                D3.PoisonStacks, P3.PoisonStacks, PoisonBeyond, (10.0f - D3.ShotTime) * 18.0f,
                                10.0f - D3.ShotTime));

    const FBwDetonationResult Both = BwRunDetonation(true, false, 2, 2);
    Tally.Check(Both.BurnStacks == 0 && Both.PoisonStacks == 0 && Both.bCoated,
                FString::Printf("one enemy burning and poisoned has both used up (%d, %d left)", Both.BurnStacks,
                                Both.PoisonStacks));
}

void CascadeCard(FBwSelfTestTally& Tally)
{
    using namespace BwSimStatusCasesPrivate;
    FBwSimTestBoard Board;
    FBwTowerSpec Signature = BwMakeTestSpec({EBwTrait::Splash, EBwTrait::FrostNova, EBwTrait::Poison, EBwTrait::Slow});
    SetCardNumbers(Signature.Stats);
    FBwTowerSpec Merge = BwMakeTestSpec({EBwTrait::Splash, EBwTrait::Poison});
    SetCardNumbers(Merge.Stats);
    UBwGameRules* const Rules = Board.Rules.Get();

    // The times only go into the message and are not part of the condition, so a slow machine
    // can't fail the case.
    const double T0 = FPlatformTime::Seconds();
    const FBwTowerDps R1 = CardFigures(Signature, Rules);
    const double T1 = FPlatformTime::Seconds();
    const FBwTowerDps R2 = CardFigures(Signature, Rules);
    const double T2 = FPlatformTime::Seconds();
    // Run while cascades are still switched on, so that its zero cascade figures come from the
    // merge's traits and not from the switch.
    const FBwTowerDps R3 = CardFigures(Merge, Rules);
    // Gives the signature's figures without cascades, then puts the switch back on the board's
    // rules.
    Rules->SignatureFusions.bCascades = false;
    const FBwTowerDps R4 = CardFigures(Signature, Rules);
    Rules->SignatureFusions.bCascades = true;

    const bool bSame = R2.Group == R1.Group;
    // The cascade part and the figure without cascades must add up to the full one: 12 of cascades
    // and 18 without would have to show 30. The repeated call is compared exactly, because the
    // same input must give the same figures to the last bit.
    Tally.Check(R1.CascadeGroup > 1.0f && BwNear(R1.Group, R1.CascadeGroup + R4.Group, 0.01) &&
                    BwNear(R1.Single, R1.CascadeSingle + R4.Single, 0.01) && R4.CascadeGroup == 0.0f &&
                    R3.CascadeSingle == 0.0f && R3.CascadeGroup == 0.0f && R2.Single == R1.Single && bSame,
                FString::Printf("a signature's card counts its cascades: Blightfall %.1f alone, %.1f vs 5 (cascades "
                                "%.1f and %.1f of it; %.1f and %.1f without; played in %.1f ms, asked again in %.3f "
                                "ms, the same: %s); a plain Mortar-Poison merge's cascades %.1f and %.1f (none)",
                                R1.Single, R1.Group, R1.CascadeSingle, R1.CascadeGroup, R4.Single, R4.Group,
                                (T1 - T0) * 1000.0, (T2 - T1) * 1000.0, bSame ? "yes" : "no", R3.CascadeSingle,
                                R3.CascadeGroup));
}
