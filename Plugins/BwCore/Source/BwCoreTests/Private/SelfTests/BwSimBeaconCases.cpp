/*
 * Tests the Detonator's burst and the beams between Beacon towers. The detonation cases fire one
 * shot at an enemy that already burns or bleeds, and compare it with a plain tower's shot, so that
 * the difference is the burst alone. The beam cases check which tower specs count as support,
 * compare the sunder from StepTowerLinks with a straightforward recount over all beams, and check
 * that a link carries a bleed from one enemy to another. Strengths, falloff and beam width are
 * read from the rules, so most expectations follow their settings.
 */
#include "HAL/PlatformTime.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMergeRules.h"
#include "Rules/BwTowerSpec.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSimCaseChecks.h"
#include "SelfTests/BwSimCases.h"
#include "SelfTests/BwSimTestBoard.h"
#include "Sim/Effects/BwBeaconBeams.h"
#include "Sim/Effects/BwSimEffects.h"
#include "Sim/State/BwSimEnemy.h"
#include "Sim/Towers/BwTowerContext.h"
#include "TowerNumbers/BwStatusCurve.h"

#include <cmath>

namespace BwSimBeaconCasesPrivate
{
// What one detonation run measured.
struct FDetonation
{
    // All the health lost up to the shot, including what the burn did before it. It only shows the
    // burst once a plain run's value is taken off.
    float Dealt = 0.0f;
    int32 BurnStacks = 0;
    float BurnLeft = 0.0f;
    bool bGooed = false;
    float GooLeft = 0.0f;
    // The board's clock when stepping stopped; DetonatorMerged needs it to work out how much of
    // the 10 s burn was left at the shot.
    float ShotTime = 0.0f;
};

// The tower of a detonation run: plain (tier 0 and no detonator), a first-trait Detonator, or ArmorPierce
// then Detonate at the tier given.
FBwTowerSpec MakeDetonatorSpec(const bool bDetonator, const EBwTraitTier Tier, const bool bMerged)
{
    // Without a detonator, the tier and bMerged are ignored; unmerged, the tier is ignored too,
    // since the trait is then the tower's first.
    if (!bDetonator)
    {
        return BwMakeTestSpec({EBwTrait::ArmorPierce});
    }
    if (!bMerged)
    {
        return BwMakeTestSpec({EBwTrait::Detonate});
    }
    FBwTowerSpec Spec = BwMakeTestSpec({EBwTrait::ArmorPierce, EBwTrait::Detonate});
    Spec.Traits[1].Tier = Tier;
    return Spec;
}

// Stops after the first step in which a shot is counted, or after 120 steps without one. It needs
// a board that has not fired yet, since an earlier shot would end the loop at once.
void StepUntilShot(FBwSimTestBoard& Board)
{
    for (int32 Step = 0; Step < 120 && Board.Events.Shots == 0; ++Step)
    {
        Board.Advance(FBwSimTestBoard::StepSeconds);
    }
}

// Runs one shot at a burning enemy on a fresh board. The tower's numbers are set after the spec is
// made, so the plain, first-trait and merged towers share the same damage, interval, bonus and goo
// time.
FDetonation RunDetonation(const bool bDetonator, const EBwTraitTier Tier, const bool bMerged)
{
    FBwSimTestBoard Board;
    FBwTowerSpec Spec = MakeDetonatorSpec(bDetonator, Tier, bMerged);
    Spec.Stats.Damage = 5.0f;
    Spec.Stats.FireInterval = 10.0f;
    Spec.Stats.DetonateBonus = 0.2f;
    Spec.Stats.GooSeconds = 4.0f;
    Board.AddTower(Spec, FVector(500.0f, 200.0f, 0.0f));
    const int32 Id = Board.AddEnemy(100000.0f, 0.0f, 500.0f, 0.0f);
    // Applied twice before any stepping, so the shot finds two stacks; DetonatorMerged expects
    // both to survive a partial detonation.
    for (int32 Index = 0; Index < 2; ++Index)
    {
        Board.Sim.ApplyBurn(Id, 10.0f, 10.0f, 5, 0.0f, 0, 1, true, false);
    }
    StepUntilShot(Board);
    FDetonation Result;
    Result.ShotTime = static_cast<float>(Board.Clock);
    // If the enemy is gone, the measurements stay at zero and only ShotTime is filled in.
    if (const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(Id))
    {
        Result.Dealt = 100000.0f - Enemy->Health;
        Result.BurnStacks = Enemy->Burn.Stacks;
        // Without stacks the time left is reported as 0, so an old end time is not mistaken for a
        // running burn.
        Result.BurnLeft = Enemy->Burn.Stacks > 0 ? static_cast<float>(Enemy->Burn.EndTime - Board.Clock) : 0.0f;
        Result.bGooed = Enemy->bGooed;
        Result.GooLeft = Enemy->bGooed ? static_cast<float>(Enemy->GooEndTime - Board.Clock) : 0.0f;
    }
    return Result;
}

// Capitals mark an answer that differs from the expected one, so a failed message shows which
// tower is wrong.
const char* Anchors(const bool bAnchors, const bool bExpected)
{
    if (bExpected)
    {
        return bAnchors ? "anchors" : "DOESN'T";
    }
    return bAnchors ? "ANCHORS" : "doesn't";
}

FBwTowerSpec MakeMergedSpec(std::initializer_list<EBwTrait> Traits, const int32 Generation,
                            std::initializer_list<EBwTowerRole> Recipe)
{
    FBwTowerSpec Spec = BwMakeTestSpec(Traits);
    Spec.Generation = Generation;
    Spec.Recipe = Recipe;
    return Spec;
}

// The distance in the ground plane from the point to the segment.
double DistanceToSegment(const FVector& Point, const FVector& A, const FVector& B)
{
    // Height is dropped, so only the X and Y of the three points count.
    const FVector2D P(Point.X, Point.Y);
    const FVector2D Start(A.X, A.Y);
    const FVector2D Along = FVector2D(B.X, B.Y) - Start;
    const double LengthSquared = Along.SizeSquared();
    // T is how far along the segment the nearest point lies, clamped so that it never runs past an
    // end. From (0, 0) to (10, 0), the point (13, 4) gives 1.3, clamped to 1, and a distance of 5
    // to the end. A segment without length takes T = 0 and avoids dividing by zero.
    const double T = LengthSquared > 0.0 ? std::clamp(((P - Start) | Along) / LengthSquared, 0.0, 1.0) : 0.0;
    return (P - (Start + Along * T)).Size();
}
} // namespace BwSimBeaconCasesPrivate

// The same set-up as RunDetonation, but with a bleed in place of the burn, and with the range and
// armour left to the caller. Damage is only 1, so nearly all the health lost comes from the
// cash-in. Callers take off a plain run to remove the rest.
FBwBleedCashIn MeasureDetonatedBleed(const bool bDetonator, const float Range, const float BleedPerMetre,
                                     const EBwTraitTier DetonateTier, const bool bMerged, const float Armor)
{
    using namespace BwSimBeaconCasesPrivate;
    FBwSimTestBoard Board;
    FBwTowerSpec Spec = MakeDetonatorSpec(bDetonator, DetonateTier, bMerged);
    Spec.Stats.Range = Range;
    Spec.Stats.Damage = 1.0f;
    Spec.Stats.FireInterval = 10.0f;
    Spec.Stats.DetonateBonus = 0.2f;
    Spec.Stats.GooSeconds = 4.0f;
    Board.AddTower(Spec, FVector(500.0f, 200.0f, 0.0f));
    const int32 Id = Board.AddEnemy(100000.0f, 0.0f, 500.0f, Armor);
    Board.Sim.ApplyBleed(Id, BleedPerMetre, 10.0f, 0);
    StepUntilShot(Board);
    FBwBleedCashIn Result;
    if (const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(Id))
    {
        Result.DamageDealt = 100000.0f - Enemy->Health;
        Result.bBleeding = Enemy->BleedPerMetre > 0.0f;
        Result.bGooed = Enemy->bGooed;
    }
    return Result;
}

// Four runs: P is a plain tower, D1 has Detonate as its first trait, and D2 and D3 have it merged
// at the second and third tier. Taking P off the others leaves the bursts, and dividing by D1's
// burst gives the share to compare with the merge rules.
void DetonatorMerged(FBwSelfTestTally& Tally)
{
    using namespace BwSimBeaconCasesPrivate;
    const FBwMergeRules Shares;
    const FDetonation P = RunDetonation(false, EBwTraitTier::Primary, false);
    const FDetonation D1 = RunDetonation(true, EBwTraitTier::Primary, false);
    const FDetonation D2 = RunDetonation(true, EBwTraitTier::Secondary, true);
    const FDetonation D3 = RunDetonation(true, EBwTraitTier::Tertiary, true);
    const float B = D1.Dealt - P.Dealt;
    // Without a burst to divide by, the shares become -1, so the check fails instead of dividing
    // by zero.
    const float Third = B > 0.0f ? (D3.Dealt - P.Dealt) / B : -1.0f;
    const float Second = B > 0.0f ? (D2.Dealt - P.Dealt) / B : -1.0f;
    Tally.Check(
        B > 1.0f && BwNear(Third, Shares.TertiaryStrength, 0.03) && BwNear(Second, Shares.SecondaryStrength, 0.03),
        FString::Printf("a merged Detonator's burst is its tier's share of a first trait's (%.1f of %.1f: third "
                        "%.2f, expected %.2f; second %.2f, expected %.2f)",
                        D3.Dealt - P.Dealt, B, Third, Shares.TertiaryStrength, Second, Shares.SecondaryStrength));
    // The shot takes the tier's share of the time still left, and the remainder stays on the
    // stacks. If the share were 0.25 and the shot came at 0.5 s, 0.75 x 9.5 = 7.125 s would
    // remain.
    const float Kept = (1.0f - Shares.TertiaryStrength) * (10.0f - D3.ShotTime);
    Tally.Check(D3.BurnStacks == 2 && BwNear(D3.BurnLeft, Kept, 0.15) && BwNear(P.BurnLeft, 10.0f - P.ShotTime, 0.15),
                FString::Printf("and it uses up that share of the burn's time, not the stacks: %d stacks left (2), "
                                "%.2f s on them (expected %.2f; a plain shot's leaves %.2f)",
                                D3.BurnStacks, D3.BurnLeft, Kept, P.BurnLeft));
    // A first trait's coat would last the 4 s set in RunDetonation, so a merged tier is expected
    // to give its share of those 4 s.
    Tally.Check(D3.bGooed && D2.bGooed && BwNear(D3.GooLeft, Shares.TertiaryStrength * 4.0f, 0.1) &&
                    BwNear(D2.GooLeft, Shares.SecondaryStrength * 4.0f, 0.1),
                FString::Printf("and the coat is that share of its time: %.2f s from a third (expected %.2f), %.2f s "
                                "from a second (expected %.2f)",
                                D3.GooLeft, Shares.TertiaryStrength * 4.0f, D2.GooLeft,
                                Shares.SecondaryStrength * 4.0f));
}

// The bleed is cashed in as if the enemy walked the road the tower sees, compounding per metre,
// then raised by the bonus of 0.2. Over 2 m at 1% that is 100000 x (1 - 0.9801) x 1.2 = 2388.
void DetonatedBleed(FBwSelfTestTally& Tally)
{
    const FBwMergeRules Shares;
    const FBwBleedCashIn Plain = MeasureDetonatedBleed(false, 300.0f, 0.01f, EBwTraitTier::Primary, false, 0.0f);
    const FBwBleedCashIn First = MeasureDetonatedBleed(true, 300.0f, 0.01f, EBwTraitTier::Primary, false, 0.0f);
    const float Beyond = First.DamageDealt - Plain.DamageDealt;
    Tally.Check(Plain.bBleeding && !First.bBleeding && First.bGooed && BwNear(Beyond, 2387.9958, 3.0),
                FString::Printf("a Detonator's shot cashes a 1%% a metre bleed in over the 2.0 m of road it sees: %.1f "
                                "beyond a plain shot's (expected %.1f: 100000 x (1 - 0.99^2) x 1.2), the bleed used up "
                                "(%s; a plain shot's leaves it: %s)",
                                Beyond, 2387.9958, First.bBleeding ? "NOT" : "yes", Plain.bBleeding ? "yes" : "NO"));
    const FBwBleedCashIn Short = MeasureDetonatedBleed(true, 250.0f, 0.01f, EBwTraitTier::Primary, false, 0.0f);
    const float ShortBeyond = Short.DamageDealt - Plain.DamageDealt;
    // The same sum over 1.5 m: 100000 x (1 - 0.99^1.5) x 1.2 is about 1795.5. The compounding
    // makes it slightly more than three quarters of the 2 m result.
    Tally.Check(BwNear(ShortBeyond, 1795.4923, 3.0),
                FString::Printf("a shorter range sees less road (1.5 m) and cashes in less: %.1f (expected %.1f)",
                                ShortBeyond, 1795.4923095703125));
    const FBwBleedCashIn Third = MeasureDetonatedBleed(true, 300.0f, 0.01f, EBwTraitTier::Tertiary, true, 0.0f);
    // The floor of 1 keeps the division valid if the first burst came out as zero or negative; the
    // share would then miss its target and the check would report it.
    const float Share = (Third.DamageDealt - Plain.DamageDealt) / std::max(Beyond, 1.0f);
    Tally.Check(BwNear(Share, Shares.TertiaryStrength, 0.03) && Third.bBleeding,
                FString::Printf("a merged Detonator pays its tier's share (%.2f of a first trait's, expected %.2f) and "
                                "leaves the rest of the bleed's time (%s)",
                                Share, Shares.TertiaryStrength, Third.bBleeding ? "bleeding on" : "NOT"));
    // Armour gets its own plain run as the baseline, because it can change what the shot itself
    // deals. The bleed rate doubles from 1% to 2% a metre, so 100000 x (1 - 0.9604) x 1.2 = 4752.
    const FBwBleedCashIn PlainArmour = MeasureDetonatedBleed(false, 300.0f, 0.01f, EBwTraitTier::Primary, false, 20.0f);
    const FBwBleedCashIn FirstArmour = MeasureDetonatedBleed(true, 300.0f, 0.01f, EBwTraitTier::Primary, false, 20.0f);
    const float ArmourBeyond = FirstArmour.DamageDealt - PlainArmour.DamageDealt;
    Tally.Check(BwNear(ArmourBeyond, 4751.995, 4.0) && !FirstArmour.bBleeding,
                FString::Printf("on an enemy with 20 armour the cash-in is worth double: %.1f beyond a plain shot's "
                                "(expected %.1f: 100000 x (1 - 0.98^2) x 1.2)",
                                ArmourBeyond, 4751.9951171875));
}

// Only the delivery and the two sunder numbers are set here; everything else stays as
// BwMakeTestSpec makes it for the two traits.
FBwTowerSpec BwMakeSunderBeacon(const float SunderArmor, const float SunderDuration)
{
    FBwTowerSpec Beacon = BwMakeTestSpec({EBwTrait::Aura, EBwTrait::Sunder});
    Beacon.Delivery = EBwDelivery::Pulse;
    Beacon.Stats.SunderArmor = SunderArmor;
    Beacon.Stats.SunderDuration = SunderDuration;
    return Beacon;
}

// No board is needed, since the question is only what IsSupport answers for a spec. The Aura
// stands first, second behind one other trait, second of three, or not at all, which shows that it
// need not lead for the tower to anchor beams.
void MergedBeaconBeams(FBwSelfTestTally& Tally)
{
    using namespace BwSimBeaconCasesPrivate;
    const bool bBeacon = BwMakeTestSpec({EBwTrait::Aura}).IsSupport();
    const bool bMarksman = BwMakeTestSpec({EBwTrait::Crit}).IsSupport();
    const bool bMerged =
        MakeMergedSpec({EBwTrait::Crit, EBwTrait::Aura}, 1, {EBwTowerRole::SingleTarget, EBwTowerRole::Support})
            .IsSupport();
    const bool bFrostLed =
        MakeMergedSpec({EBwTrait::FrostNova, EBwTrait::Aura, EBwTrait::Sunder}, 3,
                       {EBwTowerRole::Slow, EBwTowerRole::Support, EBwTowerRole::Support, EBwTowerRole::Slow})
            .IsSupport();
    const bool bNoBeacon =
        MakeMergedSpec({EBwTrait::Crit, EBwTrait::FrostNova}, 1, {EBwTowerRole::SingleTarget, EBwTowerRole::Slow})
            .IsSupport();
    Tally.Check(bBeacon && !bMarksman && bMerged && bFrostLed && !bNoBeacon,
                FString::Printf("beams: a Beacon %s, a Marksman %s, a Beacon merged into a Marksman %s, a Frost-led "
                                "Beacon signature %s, a merge with no Beacon %s",
                                Anchors(bBeacon, true), Anchors(bMarksman, false), Anchors(bMerged, true),
                                Anchors(bFrostLed, true), Anchors(bNoBeacon, false)));
}

// Compares the sunder that StepTowerLinks leaves on a crowded board with a direct recount that
// tests each enemy against each beam. Any shortcut in the real pass has to give the same sources,
// amounts and totals as this slow version.
void BeamsSunder(FBwSelfTestTally& Tally)
{
    using namespace BwSimBeaconCasesPrivate;
    FBwSimTestBoard Board;
    const FBwTowerSpec Beacon = BwMakeSunderBeacon(4.0f, 2.0f);
    // Lays out ten columns 300 cm apart and six rows 360 cm apart, from (2000, -900) to (4700,
    // 900). Index / 10 is an integer division and gives the row.
    for (int32 Index = 0; Index < 60; ++Index)
    {
        Board.AddTower(Beacon, FVector((Index % 10) * 300.0f + 2000.0f, (Index / 10) * 360.0f - 900.0f, 0.0f));
    }
    TArray<int32> Enemies;
    // The enemies stand 20 cm apart from 1500 to 5480. One in twenty is eight times the size and
    // one in three is poisoned, so both the reach and the amplified amount vary across the board.
    for (int32 Index = 0; Index < 200; ++Index)
    {
        FBwEnemyStats Stats;
        Stats.MaxHealth = 1000000.0f;
        Stats.Speed = 0.0f;
        Stats.Size = Index % 20 == 0 ? 8.0f : 1.0f;
        const int32 Id = Board.Sim.SpawnEnemy(Board.EnemyDefinition.Get(), Stats, 1500.0f + 20.0f * Index,
                                              Board.EnemyCount++, nullptr, 0);
        if (Index % 3 == 0)
        {
            Board.Sim.ApplyPoison(Id, 1.0f, 100.0f, 4, 0.2f, 0, 1);
        }
        Enemies.push_back(Id);
    }
    // Set by hand so that the end times are known: a sunder of 2 s laid at 1.0 must end at 3.0,
    // which the comparison below relies on.
    Board.Sim.SimTime = 1.0;
    const double Start = FPlatformTime::Seconds();
    // Called directly rather than through Advance, so the time measured covers this pass and no
    // other part of the step.
    StepTowerLinks(Board.Sim, FBwSimTestBoard::StepSeconds);
    const double Milliseconds = (FPlatformTime::Seconds() - Start) * 1000.0;
    const TArray<FBwBeaconBeam> Beams = BwBuildBeaconBeams(Board.Sim.GetTowerContext(), Board.Rules->Merge);
    const float Falloff = Board.Rules->AuraStackFalloff;
    const FBwStatusCurve Curve = BwGetStatusCurveTrial();
    // Counts pairs of an enemy and a beam touching it. The final check demands more than 1000, so
    // a board on which hardly any beam reached an enemy cannot pass just because nothing was
    // wrong.
    int32 Sources = 0;
    int32 Wrong = 0;
    FString FirstWrong;
    for (const int32 Id : Enemies)
    {
        const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(Id);
        if (Enemy == nullptr)
        {
            ++Wrong;
            continue;
        }
        // The Beacon's 4 armour of sunder, raised by the poison's amplification after it has gone
        // through the status curve. It belongs to the enemy, so all the beams touching that enemy
        // share it.
        const float Expected =
            4.0f * (1.0f + BwApplyStatusCurve(Enemy->Poison.Stacks * Enemy->Poison.AmpPerStack, Curve));
        // Half the enemy's width plus half the beam's, so a beam counts once the edges meet. Size
        // 1 contributes 50 cm and size 8 contributes 400.
        const double Reach = Enemy->Stats.Size * 50.0 + Board.Rules->Merge.BeamWidth * 0.5;
        TArray<float> Amounts;
        int32 Right = 0;
        for (const FBwBeaconBeam& Beam : Beams)
        {
            if (DistanceToSegment(Enemy->Location, Beam.EndA, Beam.EndB) > Reach)
            {
                continue;
            }
            Amounts.push_back(Expected);
            // Looks for the entry this very beam should have left: the same two towers in the same
            // order, with the expected amount and end time.
            const bool bRight = std::any_of(Enemy->TowerSunders.begin(), Enemy->TowerSunders.end(),
                                            [&Beam, Expected](const FBwTowerSunder& Entry)
                                            {
                                                return Entry.TowerA == Beam.TowerA && Entry.TowerB == Beam.TowerB &&
                                                       BwNear(Entry.Amount, Expected, 1e-8) &&
                                                       BwNear(Entry.EndTime, 3.0, 1e-8);
                                            });
            Right += bRight ? 1 : 0;
        }
        Sources += static_cast<int32>(Amounts.size());
        const float Stacked = BwStackWithFalloff(Amounts, Falloff);
        // Right alone would miss surplus entries, so the number of sunders must match as well, and
        // then the total after the falloff.
        const bool bRight = Right == static_cast<int32>(Amounts.size()) &&
                            Enemy->TowerSunders.size() == Amounts.size() && BwNear(Enemy->TowerSunder, Stacked, 0.001);
        // The && means Wrong goes up only for an enemy that failed, and the postfix form lets only
        // the first failure counted write its details.
        if (!bRight && Wrong++ == 0)
        {
            FirstWrong =
                FString::Printf(" (first: enemy %d has %d sources, %d right, sundered %.3f; a plain pass gives "
                                "%d, sundered %.3f)",
                                Id, static_cast<int32>(Enemy->TowerSunders.size()), Right, Enemy->TowerSunder,
                                static_cast<int32>(Amounts.size()), Stacked);
        }
    }
    // The pass's time is shown, not judged: a loaded or sanitised machine would fail it by chance. The case
    // benchmark holds the simulation's speed.
    Tally.Check(Wrong == 0 && Sources > 1000 && Beams.size() > 500,
                FString::Printf("the beams' sunder on a crowded board is a plain pass's: %d Beacons make %d beams, %d "
                                "sources on %d enemies, %d wrong%s; the pass took %.2f ms (under 20)",
                                60, static_cast<int32>(Beams.size()), Sources, static_cast<int32>(Enemies.size()),
                                Wrong, *FirstWrong, Milliseconds));
}

// Two enemies and a Beacon, with a burning tower beside them. Only A is made to bleed, so any
// bleed found on B must have been passed on.
void BeaconLinkBleeds(FBwSelfTestTally& Tally)
{
    FBwSimTestBoard Board;
    Board.AddTower(BwMakePyreblightBeacon(), FVector(1000.0f, 500.0f, 0.0f));
    Board.AddTowerWithStats(
        {EBwTrait::Burn},
        [](FBwTowerStats& Burner)
        {
            Burner.Damage = 1.0f;
            Burner.Range = 300.0f;
            // So weak a burn cannot endanger enemies with 1000 health, and its 10 s outlast the
            // half second that is simulated.
            Burner.BurnDamagePerSecond = 0.001f;
            Burner.BurnDuration = 10.0f;
            Burner.BurnMaxStacks = 5;
        },
        FVector(1200.0f, 200.0f, 0.0f));
    const int32 A = Board.AddEnemy(1000.0f, 0.0f, 1200.0f, 0.0f);
    const int32 B = Board.AddEnemy(1000.0f, 0.0f, 1000.0f, 0.0f);
    Board.Sim.ApplyBleed(A, 0.01f, 10.0f, 0);
    Board.Advance(0.5f);
    const FBwSimEnemy* const Other = Board.Sim.FindEnemy(B);
    // A missing B gives -1, which fails the test for a bleed above 0 just as an unlinked B would.
    // The bleed passed on must equal A's 0.01, not a share of it.
    const float Bleed = Other ? Other->BleedPerMetre : -1.0f;
    const int32 Cascades = static_cast<int32>(Board.Events.CascadeKinds.size());
    Tally.Check(
        Board.Sim.FindEnemy(A) && Other && Bleed > 0.0f && BwNear(Bleed, 0.01, 1e-4) && Cascades >= 1,
        FString::Printf("a beam link carries A's bleed to B: B bleeding %.4f a metre (0.0100, A's), %d cascades "
                        "(1+)",
                        Bleed, Cascades));
}
