/*
 * Plays small fights and checks whom the damage is credited to, along with enemy order, target
 * choice and a tower's kills. A credit case builds its own board, adds a tower and enemies,
 * advances the clock and only then reads health and credit, since the sim fills these in as it
 * runs. Each trait's share is held against a sum worked out by hand or against the health the
 * enemies lost. ChainCredit runs the cases in the private namespace, while PierceChain plays the
 * same fight as RailgunChain and looks at health and events instead of credit.
 */
#include "Rules/BwFusionRules.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerSpec.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSimCaseChecks.h"
#include "SelfTests/BwSimCases.h"
#include "SelfTests/BwSimTestBoard.h"
#include "Sim/Towers/BwSimTowers.h"
#include "Text/Text.h"

#include <initializer_list>

namespace BwSimCreditCasesPrivate
{
float Credit(const FBwSimTestBoard& Board, const int32 TowerId, const EBwTrait Kind)
{
    return BwTowerCredit(Board.Sim, TowerId, Kind);
}

// What the enemies took: the sum of their max health less what they have left (a removed enemy reads -1).
float Dealt(const FBwSimTestBoard& Board, std::initializer_list<int32> EnemyIds, const float MaxHealth)
{
    float Sum = 0.0f;
    for (const int32 Id : EnemyIds)
    {
        // A removed enemy would add its max health plus 1, so the sum is exact only while all of
        // them live. The cases that use it give enemies 1000 or 100000 health against a few hits
        // of 50 or less.
        Sum += MaxHealth - Board.HealthOf(Id);
    }
    return Sum;
}

// The Railgun of PierceChain and ChainCredit: a line that chains, at the road's line 100 before its start.
int32 AddRailgun(FBwSimTestBoard& Board, std::initializer_list<EBwTrait> Traits, const float MaxHealthDamage)
{
    // The order of the traits matters to the callers: the one listed first is expected to get the
    // credit for the shot's hit on its target.
    FBwTowerSpec Spec = BwMakeTestSpec(Traits);
    Spec.Stats.Damage = 100.0f;
    // With 10 s between shots, the 0.5 s to 1.8 s that the cases play leave time for one shot, so
    // the expected numbers are those of a single chain.
    Spec.Stats.FireInterval = 10.0f;
    Spec.Stats.Range = 1500.0f;
    Spec.Stats.PierceCount = 3;
    Spec.Stats.PierceWidth = 90.0f;
    Spec.Stats.MaxHealthDamage = MaxHealthDamage;
    Spec.Stats.ChainJumps = 3;
    Spec.Stats.ChainRange = 400.0f;
    return Board.AddTower(Spec, FVector(-100.0f, 0.0f, 0.0f));
}

// A chaining shooter at (500, 200, 0) with damage 10 every 10 s, its jumps falling off by half.
int32 AddChainShooter(FBwSimTestBoard& Board, std::initializer_list<EBwTrait> Traits, const int32 Jumps,
                      const TFunction<void(FBwTowerStats&)>& More = nullptr)
{
    FBwTowerSpec Spec = BwMakeTestSpec(Traits);
    Spec.Stats.Damage = 10.0f;
    Spec.Stats.FireInterval = 10.0f;
    Spec.Stats.ChainJumps = Jumps;
    Spec.Stats.ChainRange = 400.0f;
    Spec.Stats.ChainDamageFalloff = 0.5f;
    // Runs after the defaults are set, so a caller can add to them or override them; a null
    // function leaves them as they are.
    if (More)
    {
        More(Spec.Stats);
    }
    return Board.AddTower(Spec, FVector(500.0f, 200.0f, 0.0f));
}

// One shot of 10 halves on each jump: 10 on the target, then 5, 2.5 and 1.25, so 8.75 for Chain
// and 18.75 in all. The enemies stand 300 apart with a chain range of 400, so a jump reaches the
// next one but not the one 600 away, and with 1000 health none dies and cuts a share short.
void ChainJumps(FBwSelfTestTally& Tally)
{
    FBwSimTestBoard Board;
    const int32 Tower = AddChainShooter(Board, {EBwTrait::ArmorPierce, EBwTrait::Chain}, 3);
    for (const float At : {900.0f, 600.0f, 300.0f, 0.0f})
    {
        Board.AddEnemy(1000.0f, 0.0f, At, 0.0f);
    }
    Board.Advance(0.5f);
    const float Chain = Credit(Board, Tower, EBwTrait::Chain);
    const float Own = Credit(Board, Tower, EBwTrait::ArmorPierce);
    const float Total = Board.TotalCredit(Tower);
    Tally.Check(BwNear(Own, 10.0, 0.01) && BwNear(Chain, 8.75, 0.01) && BwNear(Total, 18.75, 0.01),
                FString::Printf("a shot's 3 jumps are Chain's (%.2f, expected 5 + 2.5 + 1.25) and its hit on the "
                                "target its own (%.2f, expected 10), %.2f in all",
                                Chain, Own, Total));
}

// The damage comes from a summon running into an enemy, not from a shot. The clash must credit
// Summon with 50, the same number as the summon's health. The size of the jumps isn't fixed here:
// they must be above 0, and the two shares together must equal both the health lost and the
// tower's whole credit.
void SummonClash(FBwSelfTestTally& Tally)
{
    FBwSimTestBoard Board;
    Board.Rules->SignatureFusions.bCascades = false;
    FBwTowerSpec Spec;
    Spec.DisplayName = FText::FromString("Test summoner merge");
    Spec.Delivery = EBwDelivery::None;
    Spec.Traits.push_back({EBwTrait::Summon, EBwTraitTier::Primary, {}});
    Spec.Traits.push_back({EBwTrait::Chain, EBwTraitTier::Secondary, {}});
    Spec.Stats.Range = 800.0f;
    Spec.Stats.SummonHealth = 50.0f;
    Spec.Stats.SummonMaxCount = 1;
    Spec.Stats.SummonInterval = 1.0f;
    Spec.Stats.SummonSpeed = 1000.0f;
    Spec.Stats.ChainJumps = 3;
    Spec.Stats.ChainRange = 400.0f;
    Spec.Stats.ChainDamageFalloff = 0.5f;
    const int32 Tower = Board.AddTower(Spec, FVector(500.0f, 200.0f, 0.0f));
    const int32 A = Board.AddEnemy(100000.0f, 0.0f, 500.0f, 0.0f);
    const int32 B = Board.AddEnemy(100000.0f, 0.0f, 700.0f, 0.0f);
    const int32 C = Board.AddEnemy(100000.0f, 0.0f, 900.0f, 0.0f);
    const int32 D = Board.AddEnemy(100000.0f, 0.0f, 1100.0f, 0.0f);
    // Stops at the first clash, so a later summon can't add to the sums. The 300 steps only bound
    // the wait: if nothing clashes by then, the check on Clashes fails.
    for (int32 Step = 0; Step < 300 && Board.Events.Clashes == 0; ++Step)
    {
        Board.Advance(FBwSimTestBoard::StepSeconds);
    }
    const float All = Dealt(Board, {A, B, C, D}, 100000.0f);
    const float Summon = Credit(Board, Tower, EBwTrait::Summon);
    const float Chain = Credit(Board, Tower, EBwTrait::Chain);
    Tally.Check(Board.Events.Clashes == 1 && BwNear(Summon, 50.0, 0.01) && Chain > 0.0f &&
                    BwNear(Summon + Chain, All, 0.01) && BwNear(Board.TotalCredit(Tower), All, 0.01),
                FString::Printf("a summon's clash is the Summon's (%.2f, expected 50) and its jumps Chain's (%.2f, "
                                "more than 0), %.2f of the %.2f it dealt in all",
                                Summon, Chain, Summon + Chain, All));
}

// The chain carries one amount of 100 that each enemy uses up by the health it loses. The first
// takes 30 and leaves 70, the second takes 30 and leaves 40, the third takes the last 40 and the
// fourth gets nothing. Pierce, listed first, is credited with the first 30 and Chain with 30 + 40
// = 70.
void RailgunChain(FBwSelfTestTally& Tally)
{
    FBwSimTestBoard Board;
    const int32 Tower = AddRailgun(Board, {EBwTrait::Pierce, EBwTrait::Chain}, 0.0f);
    Board.AddEnemy(30.0f, 0.0f, 800.0f, 0.0f);
    Board.AddEnemy(30.0f, 0.0f, 700.0f, 0.0f);
    Board.AddEnemy(1000.0f, 0.0f, 600.0f, 0.0f);
    Board.AddEnemy(1000.0f, 0.0f, 500.0f, 0.0f);
    Board.Advance(0.5f);
    const float Pierce = Credit(Board, Tower, EBwTrait::Pierce);
    const float Chain = Credit(Board, Tower, EBwTrait::Chain);
    Tally.Check(BwNear(Pierce, 30.0, 0.01) && BwNear(Chain, 70.0, 0.01),
                FString::Printf("a Railgun's chain: its first link's 30 is its own (%.2f), the 30 and 40 on the jumps "
                                "after it Chain's (%.2f, expected 70)",
                                Pierce, Chain));
}

// Splits a single hit in two: the flat 100 and the extra that comes from the enemy's max health.
// The size of the extra isn't fixed, so Pierce's share is compared with whatever was lost beyond
// 100, and Health < 900 makes sure there was an extra at all.
void MaxHealthOnAChain(FBwSelfTestTally& Tally)
{
    FBwSimTestBoard Board;
    // Chain comes first here, the reverse of RailgunChain, so the flat 100 is Chain's although a
    // lone enemy leaves nothing to jump to.
    const int32 Tower = AddRailgun(Board, {EBwTrait::Chain, EBwTrait::Pierce}, 0.2f);
    const int32 Enemy = Board.AddEnemy(1000.0f, 0.0f, 800.0f, 0.0f);
    Board.Advance(1.8f);
    const float Health = Board.HealthOf(Enemy);
    const float Chain = Credit(Board, Tower, EBwTrait::Chain);
    const float Pierce = Credit(Board, Tower, EBwTrait::Pierce);
    Tally.Check(Health < 900.0f && BwNear(Chain, 100.0, 0.01) && BwNear(Pierce, 900.0f - Health, 0.01),
                FString::Printf("of the %.2f it took the 100 is Chain's (%.2f) and the %.2f of its health on top "
                                "Pierce's (%.2f)",
                                1000.0f - Health, Chain, 900.0f - Health, Pierce));
}

// Overlapping damage must not be counted twice. Each of the three enemies loses 10, for 30 in all,
// though both the splash and the chain reach them, and the traits' shares must add up to that same
// 30.
void SplashAndChain(FBwSelfTestTally& Tally)
{
    FBwSimTestBoard Board;
    const int32 Tower = AddChainShooter(Board, {EBwTrait::ArmorPierce, EBwTrait::Splash, EBwTrait::Chain}, 2,
                                        [](FBwTowerStats& Stats) { Stats.SplashRadius = 500.0f; });
    const int32 A = Board.AddEnemy(1000.0f, 0.0f, 900.0f, 0.0f);
    const int32 B = Board.AddEnemy(1000.0f, 0.0f, 850.0f, 0.0f);
    const int32 C = Board.AddEnemy(1000.0f, 0.0f, 800.0f, 0.0f);
    Board.Advance(0.5f);
    const float All = Dealt(Board, {A, B, C}, 1000.0f);
    const float Own = Credit(Board, Tower, EBwTrait::ArmorPierce);
    const float Splash = Credit(Board, Tower, EBwTrait::Splash);
    const float Chain = Credit(Board, Tower, EBwTrait::Chain);
    // The expected numbers fit a split of each enemy's 10 by the size of the claims on it. A
    // splash of 10 against a jump of 5 gives 6.67 and 3.33, and against a jump of 2.5 gives 8 and
    // 2, so Chain has 5.33. The target's 10 is then 6.67 its own and 3.33 Splash's, which brings
    // Splash to 18.
    Tally.Check(BwNear(All, 30.0, 0.01) && BwNear(Own, 6.6666665, 0.02) && BwNear(Splash, 18.0, 0.02) &&
                    BwNear(Chain, 5.3333335, 0.02),
                FString::Printf("a splash and a chain reaching the same enemies share the credit: %.2f of the %.2f "
                                "dealt its own (expected 6.67), %.2f Splash's (18), %.2f Chain's (5.33)",
                                Own, All, Splash, Chain));
}

// A crit at x2 doubles the damage, so half of all that was dealt is the bonus and belongs to Crit,
// on the jumps as well as on the target. The target loses 20, of which 10 stays with ArmorPierce.
// The jumps are only required to be above 0 and to fill up the other half.
void CritEveryShot(FBwSelfTestTally& Tally)
{
    FBwSimTestBoard Board;
    const int32 Tower = AddChainShooter(Board, {EBwTrait::ArmorPierce, EBwTrait::Chain, EBwTrait::Crit}, 2,
                                        [](FBwTowerStats& Stats)
                                        {
                                            Stats.CritInterval = 1;
                                            Stats.CritMultiplier = 2.0f;
                                        });
    const int32 A = Board.AddEnemy(1000.0f, 0.0f, 900.0f, 0.0f);
    const int32 B = Board.AddEnemy(1000.0f, 0.0f, 600.0f, 0.0f);
    const int32 C = Board.AddEnemy(1000.0f, 0.0f, 300.0f, 0.0f);
    // A fourth enemy is counted although the spec has 2 jumps, so that Dealt misses nothing if the
    // chain runs on this far.
    const int32 D = Board.AddEnemy(1000.0f, 0.0f, 0.0f, 0.0f);
    Board.Advance(0.5f);
    const float All = Dealt(Board, {A, B, C, D}, 1000.0f);
    const float Crit = Credit(Board, Tower, EBwTrait::Crit);
    const float Own = Credit(Board, Tower, EBwTrait::ArmorPierce);
    const float Chain = Credit(Board, Tower, EBwTrait::Chain);
    Tally.Check(All > 0.0f && BwNear(Crit, All * 0.5f, 0.02) && BwNear(Own + Chain, All * 0.5f, 0.02) && Chain > 0.0f &&
                    BwNear(Own, 10.0, 0.02),
                FString::Printf("every shot crits at x2: %.2f of the %.2f dealt is the crit's bonus (expected half), "
                                "the rest the shot's own %.2f (expected 10) and its jumps' %.2f",
                                Crit, All, Own, Chain));
}
} // namespace BwSimCreditCasesPrivate

// Damage is applied by hand with tower id 0, so no tower is needed. The lists are compared element
// by element, which makes the order part of the check.
void Order(FBwSelfTestTally& Tally)
{
    FBwSimTestBoard Board;
    const int32 A = Board.AddEnemy(100.0f, 0.0f, 100.0f, 0.0f);
    const int32 B = Board.AddEnemy(100.0f, 0.0f, 200.0f, 0.0f);
    const int32 C = Board.AddEnemy(100.0f, 0.0f, 300.0f, 0.0f);
    Board.Sim.ApplyDamage(B, 1000.0f, EBwDamageKind::Hit, 0, false);
    // A killed enemy can still be found right after the damage, as CritKill relies on, so a step
    // is run before the list is read and the newcomer added.
    Board.Advance(FBwSimTestBoard::StepSeconds);
    const int32 D = Board.AddEnemy(100.0f, 0.0f, 400.0f, 0.0f);
    Tally.Check(Board.Sim.WalkingIds == TArray<int32>{A, C, D} && Board.Events.Killed == TArray<int32>{B},
                "enemies stay in the order they came: one killed leaves the rest as they were, and a new one goes "
                "last");
    const FVector From(250.0f, 0.0f, 0.0f);
    const FBwTowerSpec NoTraits;
    // From 250 a range of 1000 covers all three that are left, at 100, 300 and 400, so the mode
    // alone decides: First gives the one at 400 and Last the one at 100.
    Tally.Check(PickTarget(Board.Sim, From, 1000.0f, EBwTargetingMode::First, nullptr, NoTraits) == D &&
                    PickTarget(Board.Sim, From, 1000.0f, EBwTargetingMode::Last, nullptr, NoTraits) == A,
                "First targets the one furthest along the route, Last the one furthest back");
}

// At 10 a shot, 25 health lasts three shots. The second enemy, at 5000, is far beyond the tower's
// reach of 800 and stays alive to show that the tower holds its fire.
void TowerKills(FBwSelfTestTally& Tally)
{
    FBwSimTestBoard Board;
    const int32 Tower = Board.AddTestTower(500.0f, 10.0f, 1.0f, 800.0f);
    const int32 B = Board.AddEnemy(25.0f, 0.0f, 500.0f, 0.0f);
    const int32 C = Board.AddEnemy(25.0f, 0.0f, 5000.0f, 0.0f);
    Board.Advance(3.5f);
    const int32 Shots = Board.Events.Shots;
    Tally.Check(Board.Events.Killed == TArray<int32>{B} && Board.Events.KilledBy == TArray<int32>{Tower},
                FString::Printf("a tower doing 10 every second kills a 25-health enemy in reach, credited to it (%d "
                                "shots)",
                                Shots));
    // In 3.5 s at one shot a second there is time for a fourth, so exactly 3 means that the tower
    // stopped once its target was dead.
    Tally.Check(Shots == 3, FString::Printf("in three shots (%d), then waits: the other is out of reach", Shots));
    Tally.Check(Board.Sim.FindEnemy(C) != nullptr && BwNear(Board.HealthOf(C), 25.0, 0.01),
                "the one out of reach is untouched");
}

void PierceChain(FBwSelfTestTally& Tally)
{
    using namespace BwSimCreditCasesPrivate;
    FBwSimTestBoard Board;
    AddRailgun(Board, {EBwTrait::Pierce, EBwTrait::Chain}, 0.0f);
    const int32 E1 = Board.AddEnemy(30.0f, 0.0f, 800.0f, 0.0f);
    const int32 E2 = Board.AddEnemy(30.0f, 0.0f, 700.0f, 0.0f);
    const int32 E3 = Board.AddEnemy(1000.0f, 0.0f, 600.0f, 0.0f);
    const int32 E4 = Board.AddEnemy(1000.0f, 0.0f, 500.0f, 0.0f);
    Board.Advance(0.5f);
    const float H1 = Board.HealthOf(E1);
    const float H2 = Board.HealthOf(E2);
    const float H3 = Board.HealthOf(E3);
    const float H4 = Board.HealthOf(E4);
    // The dead are tested with <= 0 because a removed enemy reads -1, not 0. The third loses the
    // 40 left of the 100 after two enemies of 30, and the fourth is untouched because nothing is
    // left for it.
    Tally.Check(H1 <= 0.0f && H2 <= 0.0f && BwNear(H3, 960.0, 0.01) && BwNear(H4, 1000.0, 0.01),
                FString::Printf("a Railgun's chain at 800, 700, 600, 500 left %.0f, %.0f, %.0f, %.0f (expected dead, "
                                "dead, 960, 1000)",
                                H1, H2, H3, H4));
    Tally.Check(
        Board.Events.Pierces == 0 && Board.Events.Shots == 1,
        FString::Printf("it shows as one chain shot (%d), no line (%d)", Board.Events.Shots, Board.Events.Pierces));
}

// The cases share nothing but the tally, so one can be added, dropped or moved without changing
// the others.
void ChainCredit(FBwSelfTestTally& Tally)
{
    using namespace BwSimCreditCasesPrivate;
    ChainJumps(Tally);
    SummonClash(Tally);
    RailgunChain(Tally);
    MaxHealthOnAChain(Tally);
    SplashAndChain(Tally);
    CritEveryShot(Tally);
}
