/*
 * Checks what a summoner gains from merging with other towers, both in the merged numbers and in
 * what its summons do on a board. The number checks build plain specs, merge them under chosen
 * rules and compare the resulting stats. The behaviour checks put a spec with the merged traits
 * straight onto a board, step until a set number of clashes, and read the enemies' health and
 * burns. Most switches are tried both on and off, so that an effect can be tied to its switch.
 */
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwFusionRules.h"
#include "Rules/BwMergeRules.h"
#include "Rules/BwTowerSpec.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSimCaseChecks.h"
#include "SelfTests/BwSimCases.h"
#include "SelfTests/BwSimTestBoard.h"
#include "Sim/State/BwSimEnemy.h"
#include "Text/Text.h"
#include "TowerNumbers/BwFusionTable.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "TowerNumbers/BwMergeTowerSpecs.h"

#include <initializer_list>

namespace BwSimSummonerMergeCasesPrivate
{
// Wraps a spec for the merge, which takes levelled towers. The spec's own stats serve as the
// levelled ones, so the numbers going into the merge are exactly those written in the spec.
FBwLevelledTower Levelled(const FBwTowerSpec& Spec)
{
    FBwLevelledTower Tower;
    Tower.Spec = Spec;
    Tower.Stats = Spec.Stats;
    return Tower;
}

// The partner for the number checks: 60 health and 3 out at once are the values that the expected
// results start from.
FBwTowerSpec MakeSummoner()
{
    FBwTowerSpec Spec;
    Spec.Look = EBwTowerRole::Summoner;
    Spec.Delivery = EBwDelivery::None;
    Spec.Traits.push_back({EBwTrait::Summon, EBwTraitTier::Primary, {}});
    Spec.Stats.Range = 800.0f;
    Spec.Stats.SummonHealth = 60.0f;
    Spec.Stats.SummonMaxCount = 3;
    Spec.Stats.SummonInterval = 2.0f;
    return Spec;
}

// Damage is left to the caller because the cases compare a shooter that hits harder than the
// summons' 60 health with one that hits weaker.
FBwTowerSpec MakeMarksman(const float Damage)
{
    FBwTowerSpec Spec;
    Spec.Delivery = EBwDelivery::Projectile;
    Spec.Traits.push_back({EBwTrait::Crit, EBwTraitTier::Primary, {}});
    Spec.Stats.Range = 900.0f;
    Spec.Stats.Damage = Damage;
    Spec.Stats.FireInterval = 1.0f;
    return Spec;
}

FBwTowerSpec MakePoison()
{
    FBwTowerSpec Spec;
    Spec.Look = EBwTowerRole::Poison;
    Spec.Delivery = EBwDelivery::Projectile;
    Spec.Traits.push_back({EBwTrait::Poison, EBwTraitTier::Primary, {}});
    Spec.Stats.Range = 950.0f;
    Spec.Stats.Damage = 5.0f;
    Spec.Stats.FireInterval = 0.9f;
    // The two darts are what should turn into two more summons when the traits ride along.
    Spec.Stats.ShotCount = 2;
    Spec.Stats.PoisonDamagePerSecond = 2.55f;
    Spec.Stats.PoisonMaxStacks = 4;
    return Spec;
}

// The case's merge rules: the defaults without adding up, and the switch under test set by the caller.
FBwMergeRules CaseRules()
{
    FBwMergeRules Rules;
    Rules.bMergesAddUp = false;
    return Rules;
}

// The order matters: the first spec leads the merge and the second is fed into it, so the cases
// try a pair both ways round.
FBwTowerSpec Merge(const FBwTowerSpec& Leader, const FBwTowerSpec& Feeder, const FBwMergeRules& Rules)
{
    return BwMergeTowerSpecs(Levelled(Leader), Levelled(Feeder), Rules, nullptr, nullptr);
}

// "Test summoner merge": a summoner that delivers nothing, with the trait entries after its Summon.
FBwTowerSpec MakeSummonerMergeSpec(std::initializer_list<FBwTowerTrait> ExtraTraits)
{
    FBwTowerSpec Spec;
    Spec.DisplayName = FText::FromString("Test summoner merge");
    Spec.Delivery = EBwDelivery::None;
    Spec.Traits.push_back({EBwTrait::Summon, EBwTraitTier::Primary, {}});
    for (const FBwTowerTrait& Trait : ExtraTraits)
    {
        Spec.Traits.push_back(Trait);
    }
    Spec.Stats.Range = 800.0f;
    // One summon at a time with 50 health makes each clash easy to count: a plain one takes 50 off
    // its enemy.
    Spec.Stats.SummonHealth = 50.0f;
    Spec.Stats.SummonMaxCount = 1;
    Spec.Stats.SummonInterval = 1.0f;
    Spec.Stats.SummonSpeed = 1000.0f;
    return Spec;
}

// Clashes is the board's total since it was made. Limit bounds the wait, so the caller still has
// to check that the count was reached.
void StepUntilClashes(FBwSimTestBoard& Board, const int32 Clashes, const int32 Limit)
{
    for (int32 Step = 0; Step < Limit && Board.Events.Clashes < Clashes; ++Step)
    {
        Board.Advance(FBwSimTestBoard::StepSeconds);
    }
}

// Gives -1 for an enemy that is gone, which fails both kinds of check used on it: more than 0, and
// near 0.
float Lost(const FBwSimTestBoard& Board, const int32 EnemyId, const float MaxHealth)
{
    const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(EnemyId);
    return Enemy ? MaxHealth - Enemy->Health : -1.0f;
}

// A board without cascades where the spec's summon clashes with the enemy at 500, and one at the distance
// behind it; returns what the one behind lost.
float BehindLoss(const FBwTowerSpec& Spec, const float Behind, const TFunction<void(FBwSimTestBoard&)>& SetRules,
                 bool& bOutClashed, bool* bOutFrontHit = nullptr)
{
    FBwSimTestBoard Board;
    // Cascades are off so that a further fusion effect can't add to the loss being measured.
    Board.Rules->SignatureFusions.bCascades = false;
    // The rules are set before the tower is added and the board stepped, so the switch holds from
    // the first step.
    SetRules(Board);
    Board.AddTower(Spec, FVector(500.0f, 200.0f, 0.0f));
    const int32 Front = Board.AddEnemy(100000.0f, 0.0f, 500.0f, 0.0f);
    const int32 Back = Board.AddEnemy(100000.0f, 0.0f, Behind, 0.0f);
    // Stopping at the first clash keeps later ones out of the result.
    StepUntilClashes(Board, 1, 300);
    bOutClashed = Board.Events.Clashes >= 1;
    if (bOutFrontHit)
    {
        // An enemy that is gone counts as hit.
        const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(Front);
        *bOutFrontHit = !Enemy || Enemy->Health < 100000.0f;
    }
    return Lost(Board, Back, 100000.0f);
}
} // namespace BwSimSummonerMergeCasesPrivate

void SummonerKeepsPartnerHit(FBwSelfTestTally& Tally)
{
    using namespace BwSimSummonerMergeCasesPrivate;
    // With the switch off, the Marksman's 100 damage must leave no trace in the summons' 60
    // health.
    FBwMergeRules Off = CaseRules();
    Off.bSummonKeepsPartnerHit = false;
    const FBwTowerSpec Plain = Merge(MakeSummoner(), MakeMarksman(100.0f), Off);
    Tally.Check(Plain.Delivery == EBwDelivery::None && Plain.HasTrait(EBwTrait::Summon) &&
                    BwNear(Plain.Stats.SummonHealth, 60.0, 1e-8),
                FString::Printf("with the switch off, a Marksman merged into a Summoner leaves the summons' health at "
                                "%.1f (expected 60)",
                                Plain.Stats.SummonHealth));
    FBwMergeRules On = CaseRules();
    On.bSummonKeepsPartnerHit = true;
    const FBwTowerSpec A = Merge(MakeSummoner(), MakeMarksman(100.0f), On);
    const FBwTowerSpec B = Merge(MakeMarksman(100.0f), MakeSummoner(), On);
    // The halfway value of 60 health and 100 damage is 80, raised by the merge bonus. The check
    // takes a range and not that exact number: above 60 whichever tower leads, and below 150 when
    // the Summoner does.
    Tally.Check(A.Delivery == EBwDelivery::None && A.Stats.SummonHealth > 60.0f && A.Stats.SummonHealth < 150.0f &&
                    B.Delivery == EBwDelivery::None && B.Stats.SummonHealth > 60.0f,
                FString::Printf("with it on, the summons' health is %.1f when the Summoner leads and %.1f when the "
                                "Marksman does (blend about %.1f), and it is still only a summoner",
                                A.Stats.SummonHealth, B.Stats.SummonHealth, (1.0f + On.MergeBonus) * 80.0f));
    // With 10 damage the halfway value would be 35 before the bonus, below the 60 the summons
    // already have. The partner's hit may raise their health but must not lower it.
    const FBwTowerSpec Weak = Merge(MakeSummoner(), MakeMarksman(10.0f), On);
    Tally.Check(BwNear(Weak.Stats.SummonHealth, 60.0, 1e-8),
                FString::Printf("a weaker shooter (10 damage) leaves the summons as they were: %.1f (expected 60)",
                                Weak.Stats.SummonHealth));
}

void SummonsCarry(FBwSelfTestTally& Tally)
{
    using namespace BwSimSummonerMergeCasesPrivate;
    {
        // The inner block keeps this board and spec apart from the second pair of the same names
        // below.
        FBwSimTestBoard Board;
        Board.Rules->SignatureFusions.bCascades = false;
        FBwTowerSpec Spec = MakeSummonerMergeSpec(
            {{EBwTrait::Burn, EBwTraitTier::Secondary, {}}, {EBwTrait::Splash, EBwTraitTier::Tertiary, {}}});
        Spec.Stats.BurnDamagePerSecond = 10.0f;
        Spec.Stats.BurnDuration = 3.0f;
        Spec.Stats.BurnMaxStacks = 3;
        Spec.Stats.BurnDamageAmpPerStack = 0.0f;
        // A radius of 300 covers the 200 between the enemies at 500 and 700.
        Spec.Stats.SplashRadius = 300.0f;
        Board.AddTower(Spec, FVector(500.0f, 200.0f, 0.0f));
        const int32 A = Board.AddEnemy(100000.0f, 0.0f, 500.0f, 0.0f);
        const int32 B = Board.AddEnemy(100000.0f, 0.0f, 700.0f, 0.0f);
        StepUntilClashes(Board, 1, 300);
        const FBwSimEnemy* const Front = Board.Sim.FindEnemy(A);
        const FBwSimEnemy* const Back = Board.Sim.FindEnemy(B);
        const bool bBurns = Front && Front->Burn.Stacks > 0;
        // Needs both lost health and a burn stack, so a splash that carries no burn fails.
        const bool bSplashed = Back && Back->Health < 100000.0f && Back->Burn.Stacks > 0;
        Tally.Check(
            Board.Events.Clashes == 1 && bBurns && bSplashed && Board.Events.Shots == 0,
            FString::Printf("a Summoner-led merge's clash burns its enemy (%s) and splashes a burn onto one 200 "
                            "behind (%s), with no shot of its own (%d shots)",
                            bBurns ? "it does" : "NOT", bSplashed ? "it does" : "NOT", Board.Events.Shots));
    }
    FBwSimTestBoard Board;
    FBwTowerSpec Spec = MakeSummonerMergeSpec({{EBwTrait::Crit, EBwTraitTier::Secondary, {}}});
    // With an interval of 2, the first clash is plain and the second crits: 50, then 50 times 3 is
    // 150, and 200 in all.
    Spec.Stats.CritInterval = 2;
    Spec.Stats.CritMultiplier = 3.0f;
    Board.AddTower(Spec, FVector(500.0f, 200.0f, 0.0f));
    const int32 Enemy = Board.AddEnemy(10000.0f, 0.0f, 500.0f, 0.0f);
    // Only one summon can be out, so the second clash needs a second summon; the limit is twice
    // that of the single-clash runs.
    StepUntilClashes(Board, 2, 600);
    const float Taken = Lost(Board, Enemy, 10000.0f);
    Tally.Check(Board.Events.Clashes == 2 && BwNear(Taken, 200.0, 0.01),
                FString::Printf("its second clash crits: two 50-health summons take %.0f off (expected 50 + 150 = 200, "
                                "%d clashes)",
                                Taken, Board.Events.Clashes));
}

void SummonerTraitsRide(FBwSelfTestTally& Tally)
{
    using namespace BwSimSummonerMergeCasesPrivate;
    FBwMergeRules Off = CaseRules();
    Off.bSummonTraitsRide = false;
    FBwMergeRules On = CaseRules();
    On.bSummonTraitsRide = true;
    const FBwTowerSpec Unridden = Merge(MakeSummoner(), MakePoison(), Off);
    const FBwTowerSpec Ridden = Merge(MakeSummoner(), MakePoison(), On);
    const FBwTowerSpec PoisonLed = Merge(MakePoison(), MakeSummoner(), On);
    // The Summoner's 3 plus the Poison's 2 darts gives 5, whichever of them leads; with the switch
    // off it stays at 3.
    Tally.Check(Unridden.Stats.SummonMaxCount == 3 && Ridden.Stats.SummonMaxCount == 5 &&
                    PoisonLed.Stats.SummonMaxCount == 5 && Ridden.Delivery == EBwDelivery::None,
                FString::Printf("a Poison merged into a Summoner puts as many more summons out as its darts: %d out at "
                                "once with the switch on (%d when the Poison leads), %d off (expected 5, 5, 3)",
                                Ridden.Stats.SummonMaxCount, PoisonLed.Stats.SummonMaxCount,
                                Unridden.Stats.SummonMaxCount));
    // The leader here already has the darts counted in its 5, and neither tower brings new ones.
    const FBwTowerSpec Again = Merge(Ridden, MakeSummoner(), On);
    Tally.Check(Again.Stats.SummonMaxCount <= Ridden.Stats.SummonMaxCount + 3,
                FString::Printf("its darts aren't brought again by a merge with no Poison: %d out at once",
                                Again.Stats.SummonMaxCount));

    FBwTowerSpec Firestorm = MakeSummoner();
    Firestorm.Traits.push_back({EBwTrait::Splash, EBwTraitTier::Secondary, {}});
    Firestorm.Traits.push_back({EBwTrait::Burn, EBwTraitTier::Tertiary, {}});
    // This board is never stepped; it only supplies a rules object whose switch can be turned
    // between the two questions.
    FBwSimTestBoard RulesBoard;
    RulesBoard.Rules->Merge.bSummonTraitsRide = true;
    const bool bWith = FusionWorks(Firestorm, BwFusionId::Firestorm, RulesBoard.Rules.Get());
    RulesBoard.Rules->Merge.bSummonTraitsRide = false;
    const bool bWithout = FusionWorks(Firestorm, BwFusionId::Firestorm, RulesBoard.Rules.Get());
    Tally.Check(
        bWith && !bWithout,
        FString::Printf("a Summoner with Splash and Burn has Firestorm with the switch on (%s) and not off (%s)",
                        bWith ? "yes" : "NO", bWithout ? "it does" : "no"));

    FBwTowerSpec CritChain = MakeSummoner();
    CritChain.Traits.push_back({EBwTrait::Crit, EBwTraitTier::Secondary, {}});
    CritChain.Traits.push_back({EBwTrait::Chain, EBwTraitTier::Tertiary, {}});
    // A reference into the spec, so the lines below replace the numbers that MakeSummoner gave:
    // one summon of 50 health every second instead of three of 60 every two.
    FBwTowerStats& Stats = CritChain.Stats;
    Stats.Range = 800.0f;
    Stats.SummonHealth = 50.0f;
    Stats.SummonMaxCount = 1;
    Stats.SummonInterval = 1.0f;
    Stats.SummonSpeed = 1000.0f;
    // An interval of 1 makes every clash a crit, which is needed because BehindLoss stops after
    // the first.
    Stats.CritInterval = 1;
    Stats.CritMultiplier = 2.0f;
    // With no jumps of its own, the chain can reach the second enemy only by a jump that the crit
    // adds. The range of 300 is enough for the gap of 200.
    Stats.ChainJumps = 0;
    Stats.ChainRange = 300.0f;
    Stats.ChainDamageFalloff = 0.5f;
    for (const bool bRide : {true, false})
    {
        bool bClashed = false;
        const float Behind = BehindLoss(
            CritChain, 700.0f, [bRide](FBwSimTestBoard& Board) { Board.Rules->Merge.bSummonTraitsRide = bRide; },
            bClashed);
        Tally.Check(bClashed && (bRide ? Behind > 0.0f : BwNear(Behind, 0.0, 0.001)),
                    FString::Printf("a critical clash with a Chain and no jumps of its own, the switch %s: the enemy "
                                    "200 behind loses %.1f (expected %s)",
                                    bRide ? "on" : "off", Behind,
                                    bRide ? "something: the crit's extra jump" : "nothing"));
    }
}

// Tries a summon's nova together with a Chain, with the fusion switch on and then off, on a fresh
// board each time.
void SummonNovaFusions(FBwSelfTestTally& Tally)
{
    using namespace BwSimSummonerMergeCasesPrivate;
    FBwTowerSpec Spec;
    Spec.DisplayName = FText::FromString("Test summoner nova merge");
    Spec.Delivery = EBwDelivery::None;
    Spec.Traits.push_back({EBwTrait::Summon, EBwTraitTier::Primary, {}});
    Spec.Traits.push_back({EBwTrait::FrostNova, EBwTraitTier::Secondary, {}});
    Spec.Traits.push_back({EBwTrait::Chain, EBwTraitTier::Tertiary, {}});
    FBwTowerStats& Stats = Spec.Stats;
    Stats.Range = 800.0f;
    // The arc is reckoned from this damage and not from the summons' health: 40 times 0.5 is 20,
    // while 50 health would give 25, outside the check's tolerance of 1.
    Stats.Damage = 40.0f;
    Stats.SummonHealth = 50.0f;
    Stats.SummonMaxCount = 1;
    Stats.SummonInterval = 1.0f;
    Stats.SummonSpeed = 1000.0f;
    Stats.NovaSeconds = 0.5f;
    Stats.NovaRadius = 500.0f;
    Stats.NovaFreezeDuration = 1.0f;
    Stats.NovaDamage = 1.0f;
    // No jumps of its own, so an arc to the far enemy has to come from the fusion.
    Stats.ChainJumps = 0;
    Stats.ChainRange = 300.0f;
    Stats.ChainDamageFalloff = 0.5f;
    for (const bool bFuse : {true, false})
    {
        bool bClashed = false;
        bool bFrontHit = false;
        const float Far = BehindLoss(
            Spec, 750.0f, [bFuse](FBwSimTestBoard& Board) { Board.Rules->Merge.bSummonNovaFusions = bFuse; }, bClashed,
            &bFrontHit);
        // The front enemy must be hit in both runs. Without that, the expected 0 with the switch
        // off could also come from a clash that did nothing.
        Tally.Check(bClashed && bFrontHit && (bFuse ? BwNear(Far, 20.0, 1.0) : BwNear(Far, 0.0, 0.001)),
                    FString::Printf("a summon's nova with a Chain, the switch %s: the enemy 250 away outside the nova "
                                    "loses %.1f (expected %s)",
                                    bFuse ? "on" : "off", Far,
                                    bFuse ? "20, the arc's: 40 times the chain's 0.5" : "0"));
    }
}
