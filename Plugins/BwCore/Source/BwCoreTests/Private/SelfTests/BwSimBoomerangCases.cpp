/*
 * Checks the Boomerang's throw, from the shape of its path to the enemies it hits, the damage and
 * bleed they take and how both numbers grow with levels. The loop is tested by itself first; the
 * throw cases then place standing enemies on a board, run half a second and read health, bleeds
 * and recorded events. Further cases decide when a merged tower throws and when it fires an
 * ordinary shot instead. The enemies start with 100000 health, a number the damage helper relies
 * on.
 */
#include "Math/MathUtility.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMergeRules.h"
#include "Rules/BwTowerSpec.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSimCaseChecks.h"
#include "SelfTests/BwSimCases.h"
#include "SelfTests/BwSimTestBoard.h"
#include "Sim/Effects/BwThrowPath.h"
#include "Sim/State/BwSimEnemy.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "TowerNumbers/BwTraitTexts.h"

#include <initializer_list>

namespace BwSimBoomerangCasesPrivate
{
// A "Test fusion" of the traits at the road's start: range 1000, 10 a hit every 10 s, bleeding 0.01 a metre.
FBwTowerSpec MakeBoomerangSpec(std::initializer_list<EBwTrait> Traits, const int32 ThrowHits)
{
    FBwTowerSpec Spec = BwMakeTestSpec(Traits);
    Spec.Stats.Range = 1000.0f;
    Spec.Stats.Damage = 10.0f;
    // The boards run for 0.5 s, so a tower acts once and the damage read is that of one throw or
    // one shot.
    Spec.Stats.FireInterval = 10.0f;
    Spec.Stats.BleedPerMetre = 0.01f;
    Spec.Stats.BleedSeconds = 4.0f;
    Spec.Stats.ThrowWidth = 500.0f;
    Spec.Stats.ThrowHits = ThrowHits;
    return Spec;
}

// Holds only for enemies spawned with 100000 health. One that is not found counts as 100001, more
// than a living enemy can have lost, so it cannot pass for a normal hit.
float Damage(const FBwSimTestBoard& Board, const int32 EnemyId)
{
    const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(EnemyId);
    return Enemy ? 100000.0f - Enemy->Health : 100001.0f;
}

// The same helper exists in the bleed cases. Neither is static, so the two differently named
// namespaces are what keeps the definitions from clashing when the program is linked.
float BleedOf(const FBwSimTestBoard& Board, const int32 EnemyId)
{
    const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(EnemyId);
    return Enemy ? Enemy->BleedPerMetre : -1.0f;
}

// What one run of RunThrow showed. Damages follows the order in which the enemies were spawned,
// not the order in which the loop reached them.
struct FThrowRun
{
    TArray<float> Damages;
    int32 Throws = 0;
    int32 Shots = 0;
    int32 Hit = 0;
    float Length = 0.0f;
};

// Throws once at five standing enemies and collects who was hurt and what was recorded. Only the
// number of hits allowed differs between calls, so a change in the pattern comes from that number.
FThrowRun RunThrow(const int32 ThrowHits)
{
    FBwSimTestBoard Board;
    Board.AddTower(MakeBoomerangSpec({EBwTrait::Boomerang}, ThrowHits), FVector::ZeroVector);
    TArray<int32> Enemies;
    // The first is the target at the far end, two stand just short of it, one in the empty middle
    // of the loop and one beside the tower. The patterns in BoomerangThrow list damage in this
    // order.
    for (const float At : {800.0f, 750.0f, 700.0f, 400.0f, 50.0f})
    {
        Enemies.push_back(Board.AddEnemy(100000.0f, 0.0f, At, 0.0f));
    }
    Board.Advance(0.5f);
    FThrowRun Run;
    for (const int32 Id : Enemies)
    {
        Run.Damages.push_back(Damage(Board, Id));
    }
    Run.Throws = Board.Events.Boomerangs;
    Run.Shots = Board.Events.Shots;
    Run.Hit = static_cast<int32>(Board.Events.BoomerangHits.size());
    // The far end of the loop lies its length out from the tower, which stands at the origin.
    Run.Length = static_cast<float>(Board.Events.LastBoomerangEnd.Size2D());
    return Run;
}

// Only for messages. The size is tested before the five entries are read, and any other count
// shows as a question mark.
FString DamageText(const FThrowRun& Run)
{
    const TArray<float>& D = Run.Damages;
    return D.size() == 5 ? FString::Printf("%.0f/%.0f/%.0f/%.0f/%.0f", D[0], D[1], D[2], D[3], D[4]) : FString("?");
}

// Compares entry by entry within 0.01. The sizes are compared first, because the loop below
// indexes Damages by the length of the pattern.
bool Matches(const FThrowRun& Run, std::initializer_list<float> Pattern)
{
    if (Run.Damages.size() != Pattern.size())
    {
        return false;
    }
    size_t Index = 0;
    for (const float Want : Pattern)
    {
        if (!BwNear(Run.Damages[Index++], Want, 0.01))
        {
            return false;
        }
    }
    return true;
}
} // namespace BwSimBoomerangCasesPrivate

void BoomerangLoop(FBwSelfTestTally& Tally)
{
    // The loop rule gives these figures exactly, up to single precision.
    constexpr double Exact = 0.01;
    // Off the origin on all three axes, so a loop that forgot to add the tower's place would show
    // up in the points below.
    const FVector Tower(100.0, 50.0, 20.0);
    const FBwBoomerangLoop Loop = FBwBoomerangLoop::ForThrow(Tower, FVector(900.0, 50.0, 20.0), 800.0f, 500.0f);
    // PointAt takes an angle: 0 is the tower, pi the far end and 2 pi the tower again.
    const FVector FarEnd = Loop.PointAt(UE_DOUBLE_PI);
    Tally.Check(
        FarEnd.Equals(FVector(900.0, 50.0, 20.0), Exact) && BwNear(Loop.Length, 800.0, Exact) &&
            BwNear(Loop.Width, 500.0, Exact),
        FString::Printf("a loop out 800 to a target east of the tower begins and ends at the tower and turns at "
                        "the target (%s, expected 900,50,20), its length %.0f and width %.0f",
                        *FarEnd.ToString(), Loop.Length, Loop.Width));
    // The middle of the loop lies at x = 100 + 800 / 2 = 500, and half the width of 500 puts the
    // point 250 to the side, at y = 50 + 250 = 300.
    const FVector Quarter = Loop.PointAt(UE_DOUBLE_PI / 2.0);
    Tally.Check(Quarter.Equals(FVector(500.0, 300.0, 20.0), Exact),
                FString::Printf("a quarter of the way round it is half out and half its width to the side (%s, "
                                "expected 500 along and 250 across)",
                                *Quarter.ToString()));
    // The width of 5000 asked for is cut to the length of 800.
    const FBwBoomerangLoop Wide = FBwBoomerangLoop::ForThrow(Tower, FVector(900.0, 50.0, 20.0), 800.0f, 5000.0f);
    // Aim and tower are the same point here, so there is no direction to take from them. The loop
    // falls back to +X, and its length to half of the range of 1000.
    const FBwBoomerangLoop AtItsFeet = FBwBoomerangLoop::ForThrow(Tower, Tower, 1000.0f, 500.0f);
    Tally.Check(BwNear(Wide.Width, 800.0, Exact) && BwNear(AtItsFeet.Length, 500.0, Exact) &&
                    AtItsFeet.Direction.Equals(FVector(1.0, 0.0, 0.0), Exact),
                FString::Printf("a loop is never wider than it is long (%.0f of 800), a target at its feet still gets "
                                "half the range (%.0f of 500), and an aim at the tower itself goes ahead (%s)",
                                Wide.Width, AtItsFeet.Length, *AtItsFeet.Direction.ToString()));

    // The reach within which the path counts as touching a place. The middle at x = 500 is 250
    // from the path, so it is missed; x = 850 is only 50 from the turn and is touched. A negative
    // share stands for a miss.
    constexpr float Touch = 130.0f;
    Tally.Check(Loop.TouchShare(FVector(900.0, 50.0, 20.0), Touch) >= 0.0f &&
                    Loop.TouchShare(FVector(850.0, 50.0, 20.0), Touch) >= 0.0f &&
                    Loop.TouchShare(FVector(500.0, 50.0, 20.0), Touch) < 0.0f &&
                    Loop.TouchShare(FVector(100.0, 3050.0, 20.0), Touch) < 0.0f,
                "a loop touches an enemy at its far end and one a step short of it, and misses one in the empty "
                "middle of the road and one far away");
    // This place is 100 short of the turn and the other one 50 short. It has to come later than
    // the other or not be touched at all; that order is why a throw of three hits takes the enemy
    // at 750 before the one at 700.
    const float Short = Loop.TouchShare(FVector(800.0, 50.0, 20.0), Touch);
    Tally.Check(!(Short >= 0.0f && Short <= Loop.TouchShare(FVector(850.0, 50.0, 20.0), Touch)),
                "and the further round it a place is, the larger its share: the outward half comes before the way "
                "home");

    // The points come from the ellipse x = 100 + 400 x (1 - cos t), y = 50 + 250 x sin t. A fifth
    // of the way round, t = 0.4 pi, gives 376.39 and 287.76; four fifths gives the same x on the
    // other side, at y = -187.76.
    const float S1 = Loop.NearestShare(FVector(900.0, 50.0, 20.0));
    const float S2 = Loop.NearestShare(FVector(376.3932189941406, 287.7641296386719, 20.0));
    const float S3 = Loop.NearestShare(FVector(376.3931579589844, -187.7641143798828, 20.0));
    // The point at a fifth, moved 40 outwards. It is off the path, so its share is only near 0.2
    // and gets a wider tolerance.
    const float S4 = Loop.NearestShare(FVector(376.3932189941406, 327.7641296386719, 20.0));
    Tally.Check(BwNear(S1, 0.5, 0.01) && BwNear(S2, 0.2, 0.03) && BwNear(S3, 0.8, 0.03) && BwNear(S4, 0.2, 0.05) &&
                    S2 < S1 && S1 < S3,
                FString::Printf("a hit at the far end is reached at a half of the way round (%.3f), points a fifth "
                                "and four fifths round at those shares (%.3f, %.3f), a place beside the line at its "
                                "neighbour's (%.3f)",
                                S1, S2, S3, S4));
}

void BoomerangThrow(FBwSelfTestTally& Tally)
{
    using namespace BwSimBoomerangCasesPrivate;
    // The limit counts the target too: with 1 nobody else is hit, with 2 and 3 the others join in
    // the order the loop reaches them. Nine is more than the loop can touch, so the path and not
    // the limit decides there.
    const FThrowRun One = RunThrow(1);
    const FThrowRun Two = RunThrow(2);
    const FThrowRun Three = RunThrow(3);
    const FThrowRun Nine = RunThrow(9);
    Tally.Check(Matches(One, {10, 0, 0, 0, 0}),
                FString::Printf("one hit a throw takes only its target (the enemies at 800/750/700/400/50 took %s, "
                                "expected 10/0/0/0/0)",
                                *DamageText(One)));
    Tally.Check(Matches(Two, {10, 0, 0, 0, 10}),
                FString::Printf("two takes the target and the first the loop reaches, the one by the tower (%s, "
                                "expected 10/0/0/0/10)",
                                *DamageText(Two)));
    Tally.Check(
        Matches(Three, {10, 10, 0, 0, 10}),
        FString::Printf("three takes the next along the loop, 750 (%s, expected 10/10/0/0/10)", *DamageText(Three)));
    Tally.Check(Matches(Nine, {10, 10, 10, 0, 10}),
                FString::Printf("and with hits to spare it still misses the enemy in the empty middle (%s, expected "
                                "10/10/10/0/10)",
                                *DamageText(Nine)));
    // Hits of one throw are recorded together under a single event, and no ordinary shot goes with
    // it. Nine allowed hits still give 4, as the enemy at 400 is never touched.
    Tally.Check(One.Throws == 1 && One.Shots == 0 && Three.Throws == 1 && Three.Hit == 3 &&
                    BwNear(Three.Length, 800.0, 0.5) && Nine.Hit == 4,
                FString::Printf("it shows as one throw (%d, and %d ordinary shots) out 800 (%.0f) with the three (%d) "
                                "or four (%d) it hit",
                                One.Throws, One.Shots, Three.Length, Three.Hit, Nine.Hit));
}

// With ArmorPierce first, the tower still throws. The target takes the full 10, the other enemy
// only the secondary trait's share of it, while the bleed is not cut down by that share.
void BoomerangMerged(FBwSelfTestTally& Tally)
{
    using namespace BwSimBoomerangCasesPrivate;
    FBwSimTestBoard Board;
    Board.AddTower(MakeBoomerangSpec({EBwTrait::ArmorPierce, EBwTrait::Boomerang}, 2), FVector::ZeroVector);
    const int32 Target = Board.AddEnemy(100000.0f, 0.0f, 800.0f, 0.0f);
    const int32 Other = Board.AddEnemy(100000.0f, 0.0f, 50.0f, 0.0f);
    Board.Advance(0.5f);
    // Taken from the board's rules, so the expected damage follows a change of the secondary
    // strength.
    const float Share = Board.Rules->Merge.SecondaryStrength * 10.0f;
    Tally.Check(BwNear(Board.HealthOf(Target), 99990.0, 0.01) && BwNear(Damage(Board, Other), Share, 0.01) &&
                    Board.Events.Boomerangs == 1,
                FString::Printf("a Boomerang merged in second throws once: its target took %.2f (expected 10) and the "
                                "other %.2f (expected %.2f, a second trait's share)",
                                Damage(Board, Target), Damage(Board, Other), Share));
    // Read on the second enemy, the one with reduced damage, since a bleed scaled down with the
    // hit would show there.
    const float Bleed = BleedOf(Board, Other);
    Tally.Check(Bleed > 0.0f && BwNear(Bleed, 0.01, 1e-5),
                FString::Printf("and every enemy it hit bleeds at the tower's number (%.4f, expected 0.01)", Bleed));
}

void BoomerangUnderAShot(FBwSelfTestTally& Tally)
{
    using namespace BwSimBoomerangCasesPrivate;
    {
        FBwSimTestBoard Board;
        // Three hits are allowed, enough for a loop to reach the enemy beside the tower as well.
        // That enemy staying unhurt therefore shows that no loop was flown.
        const FBwTowerSpec Spec = MakeBoomerangSpec({EBwTrait::Burn, EBwTrait::Boomerang}, 3);
        Board.AddTower(Spec, FVector::ZeroVector);
        const int32 Target = Board.AddEnemy(100000.0f, 0.0f, 800.0f, 0.0f);
        const int32 Beside = Board.AddEnemy(100000.0f, 0.0f, 50.0f, 0.0f);
        Board.Advance(0.5f);
        Tally.Check(!Spec.BoomerangLeads() && Board.Events.Boomerangs == 0 && Board.Events.Shots == 1,
                    FString::Printf("a Boomerang merged in under a Burn's shot does not throw (%d throws, %d ordinary "
                                    "shots, expected 0 and 1)",
                                    Board.Events.Boomerangs, Board.Events.Shots));
        // The check asks for at least 10 damage rather than exactly 10, which leaves room for harm
        // done after the hit. A target that is no longer found passes too.
        const FBwSimEnemy* const TargetRecord = Board.Sim.FindEnemy(Target);
        Tally.Check(BwNear(Board.HealthOf(Beside), 100000.0, 0.001) &&
                        (!TargetRecord || TargetRecord->Health <= 99990.01f),
                    FString::Printf("and the shot is the tower's own: its target took %.2f (expected 10) and the enemy "
                                    "beside it %.2f (expected 0, the loop catches nobody)",
                                    Damage(Board, Target), Damage(Board, Beside)));
        const float Bleed = BleedOf(Board, Target);
        Tally.Check(Bleed > 0.0f && BwNear(Bleed, 0.01, 1e-5),
                    FString::Printf("yet what the shot hits still bleeds at the Boomerang's number (%.4f, expected "
                                    "0.01)",
                                    Bleed));
    }
    {
        // The same two traits in the other order, which is all it takes to turn the shot into a
        // throw.
        FBwSimTestBoard Board;
        const FBwTowerSpec Spec = MakeBoomerangSpec({EBwTrait::Boomerang, EBwTrait::Burn}, 2);
        Board.AddTower(Spec, FVector::ZeroVector);
        Board.AddEnemy(100000.0f, 0.0f, 800.0f, 0.0f);
        Board.AddEnemy(100000.0f, 0.0f, 50.0f, 0.0f);
        Board.Advance(0.5f);
        Tally.Check(Spec.BoomerangLeads() && Board.Events.Boomerangs == 1 && Board.Events.Shots == 0,
                    FString::Printf("a Boomerang that leads, with a Burn merged in, throws (%d throws, %d ordinary "
                                    "shots, expected 1 and 0)",
                                    Board.Events.Boomerangs, Board.Events.Shots));
    }
    // Pairs a first trait with whether a Boomerang merged in behind it throws. The success message
    // below names the number 11 in words of its own, so it has to be changed along with this
    // table.
    const std::pair<EBwTrait, bool> Primaries[] = {
        {EBwTrait::Crit, false},   {EBwTrait::Splash, false},   {EBwTrait::FrostNova, false},
        {EBwTrait::Chain, false},  {EBwTrait::Burn, false},     {EBwTrait::Poison, false},
        {EBwTrait::Pierce, false}, {EBwTrait::Detonate, false}, {EBwTrait::Boomerang, true},
        {EBwTrait::Aura, true},    {EBwTrait::Income, true},
    };
    // Collects every primary that goes wrong, so one run names them all instead of stopping at the
    // first.
    FString Wrong;
    for (const auto& [Primary, bThrows] : Primaries)
    {
        // A Boomerang as primary is built alone, so the trait is not listed twice in one spec.
        const FBwTowerSpec Spec = Primary == EBwTrait::Boomerang ? BwMakeTestSpec({EBwTrait::Boomerang})
                                                                 : BwMakeTestSpec({Primary, EBwTrait::Boomerang});
        if (Spec.BoomerangLeads() != bThrows)
        {
            Wrong += FString::Printf("%s%s primary %s", Wrong.IsEmpty() ? "" : "; ", *BwTraitDisplayName(Primary),
                                     Spec.BoomerangLeads() ? "throws" : "does not throw");
        }
    }
    // The second condition covers a tower without any Boomerang, which must not count as throwing.
    Tally.Check(
        Wrong.IsEmpty() && !BwMakeTestSpec({EBwTrait::Burn}).BoomerangLeads(),
        FString::Printf("a tower throws only where the Boomerang leads or the primary has no shot of its own: %s",
                        Wrong.IsEmpty() ? "all 11 primaries as expected" : *Wrong));
}

void BoomerangLevels(FBwSelfTestTally& Tally)
{
    using namespace BwSimBoomerangCasesPrivate;
    // The hits have to come out the same with Tamed scaling on and off, so the whole range of
    // levels is checked under both.
    for (const bool bTamed : {false, true})
    {
        FBwSimTestBoard Board;
        Board.Rules->Tamed.bOn = bTamed;
        const FBwTowerSpec Spec = MakeBoomerangSpec({EBwTrait::Boomerang}, 1);
        FString Off;
        // A level is one gained above the first tier: level L is tier L + 1, whose level power is L.
        for (int32 Level = 1; Level <= 30; ++Level)
        {
            // The spec starts from 1 hit and the division drops the remainder: level 2 still gives
            // 1, level 3 gives 2 and level 30 gives 11.
            const int32 Hits = BwGetTowerStats(Spec, Level + 1, 0, Board.Rules.Get()).ThrowHits;
            if (Hits != 1 + Level / 3)
            {
                Off += FString::Printf(" L%d:%d(want %d)", Level, Hits, 1 + Level / 3);
            }
        }
        Tally.Check(Off.IsEmpty(),
                    FString::Printf("%s: a Boomerang of level 1 to 30 hits 1 + level/3 enemies a throw%s",
                                    bTamed ? "Tamed scaling on" : "Tamed scaling off",
                                    Off.IsEmpty() ? "" : *(FString(", but:") + Off)));
    }
    FBwSimTestBoard Board;
    FBwTowerSpec Spec = MakeBoomerangSpec({EBwTrait::Boomerang}, 1);
    // Well below the 0.05 ceiling, so there is room for growth to show. The 0.01 set by
    // MakeBoomerangSpec is replaced for this part.
    Spec.Stats.BleedPerMetre = 0.004f;
    const float A = BwGetTowerStats(Spec, 4 + 1, 0, Board.Rules.Get()).BleedPerMetre;
    const float B = BwGetTowerStats(Spec, 400 + 1, 0, Board.Rules.Get()).BleedPerMetre;
    // Level 4 must not fall below the base value, and level 400 must be strictly higher. The bound
    // of 0.0501 is the ceiling of 0.05 with a little room for rounding.
    Tally.Check(A >= 0.004f && A < B && B < 0.0501f,
                FString::Printf("and its bleed grows with levels (%.4f a metre at level 4, %.4f at 400) but never past "
                                "the %.2f ceiling",
                                A, B, 0.05));
}
