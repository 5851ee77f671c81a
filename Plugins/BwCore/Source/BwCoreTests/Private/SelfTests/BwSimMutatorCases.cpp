/*
 * Plays out one harder rule at a time and compares the result with numbers worked out beforehand.
 * HarderMutators runs the cases in turn and hands them one shared tally; each case builds its own
 * board or rules object, so nothing carries over from one to the next. Some cases switch a flag in
 * the board's MutatorRules, two set the fields on a single enemy's stats, and GoldDust and
 * HardenedPicks skip the board and pass mutator names through a wave context. The helpers at the
 * top act on a board by enemy or tower id and return a marker value when that id is gone, so a
 * check fails instead of following a null pointer.
 */
#include "Rules/BwEndlessRules.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwWaveContext.h"
#include "Rules/BwWaveTypes.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSimCaseChecks.h"
#include "SelfTests/BwSimCases.h"
#include "SelfTests/BwSimTestBoard.h"
#include "Sim/State/BwSimEnemy.h"
#include "Sim/State/BwSimState.h"
#include "Sim/State/BwSimTower.h"
#include "Sim/Towers/BwSimTowers.h"
#include "Text/Text.h"
#include "TowerNumbers/BwEnemySpawnStats.h"
#include "TowerNumbers/BwMutatorNames.h"
#include "TowerNumbers/BwTowerDps.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"
#include "Waves/BwWaves.h"

#include <algorithm>
#include <cmath>

namespace BwSimMutatorCasesPrivate
{
// Spawns an enemy whose stats start at their defaults and are then changed by the callback, for
// fields such as SecondWindShare or ShieldMax. EnemyCount goes up with each spawn, so every enemy
// gets its own number, and the id returned is what the other helpers take.
int32 SpawnWith(FBwSimTestBoard& Board, const TFunction<void(FBwEnemyStats&)>& SetStats)
{
    FBwEnemyStats Stats;
    SetStats(Stats);
    return Board.Sim.SpawnEnemy(Board.EnemyDefinition.Get(), Stats, 0.0f, Board.EnemyCount++, nullptr, 0);
}

// Returns the damage the simulation says it dealt, which includes what a shield took: 60 into a
// shield of 100 comes back as 60.
float Hit(FBwSimTestBoard& Board, const int32 EnemyId, const float Amount)
{
    return Board.Sim.ApplyDamage(EnemyId, Amount, EBwDamageKind::Hit, 0, false);
}

// Reads the board's record of kill events rather than the enemy itself, so the answer does not
// depend on the simulation still holding a dead enemy.
bool Killed(const FBwSimTestBoard& Board, const int32 EnemyId)
{
    return BwHolds(Board.Events.Killed, EnemyId);
}

// Jumps to a moment without stepping: nothing walks or fires in between. The board's clock and the
// simulation's time have to be set together, or the two would disagree about how long a tower has
// stood.
void SetTime(FBwSimTestBoard& Board, const double Seconds)
{
    Board.Clock = Seconds;
    Board.Sim.SimTime = Seconds;
}

// Gives -1 for a missing tower, a value none of the fatigue checks accepts, since they ask for
// exactly 0 or for something above 0.
float FatigueOf(const FBwSimTestBoard& Board, const int32 TowerId)
{
    const FBwSimTower* const Tower = Board.Sim.FindTower(TowerId);
    return Tower ? Board.Sim.GetFatigue(*Tower) : -1.0f;
}

float ShieldOf(const FBwSimTestBoard& Board, const int32 EnemyId)
{
    const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(EnemyId);
    return Enemy ? Enemy->Shield : -1.0f;
}

// The tower's single-target figure under the board's rules, with the auras that reach it; 0 when it is gone.
float SingleDps(const FBwSimTestBoard& Board, const int32 TowerId)
{
    const FBwSimTower* const Tower = Board.Sim.FindTower(TowerId);
    if (!Tower)
    {
        return 0.0f;
    }
    // The aura bonus is a fraction on top of the tower's own damage, so it is added to 1: a bonus
    // of 0.25 is passed as a factor of 1.25.
    return BwTowerDps(Tower->Spec, Tower->GetStats(Board.Rules.Get()), FBwDpsTarget{0.0f, 0.2f, 0.0f, 1.0f},
                      1.0f + Board.Sim.GetAuraBonus(*Tower), Board.Rules.Get())
        .Single;
}

FBwWaveContext MakeContext(const UBwGameRules* const Rules, const bool bEndless, const int32 Seed,
                           const TArray<FName>& Mutators)
{
    FBwWaveContext Context;
    Context.Rules = Rules;
    Context.bEndless = bEndless;
    Context.Seed = Seed;
    // The context only views the caller's array and does not copy it, so the array must outlive
    // the context. That is why the callers keep None, Dust and Picks as named locals instead of
    // passing temporaries.
    Context.Mutators = std::span<const FName>(Mutators.data(), Mutators.size());
    Context.HealthScale = 1.0f;
    Context.HealthPerExtraPlayer = -1.0f;
    return Context;
}

// Works out an enemy's numbers straight from a wave context with default spawn scales, so a case
// can see what a mutator does to them without spawning anything.
FBwEnemyStats SpawnStatsOf(const FBwWaveContext& Context, const UBwEnemyDefinition* const Definition)
{
    return BwMakeSpawnEnemyStats(Context, FBwSpawnScales(), Definition, 1.0f, false, {}, {});
}

// The strong pointer keeps the new definition from being garbage collected. Callers must hold on
// to it for as long as they pass the raw pointer around.
TStrongObjectPtr<UBwEnemyDefinition> MakeGrunt(const char* const Name, const int32 Bounty)
{
    TStrongObjectPtr<UBwEnemyDefinition> Grunt(NewObject<UBwEnemyDefinition>());
    Grunt->DisplayName = FText::FromString(Name);
    Grunt->MaxHealth = 100.0f;
    Grunt->Bounty = Bounty;
    Grunt->bIsBoss = false;
    return Grunt;
}

// Kills the same enemy twice with blows five times its health, then kills one without the share as
// a control. The first blow must leave 1000 * 0.25 = 250, so the damage left over from it may not
// eat into the restored health.
void SecondWind(FBwSelfTestTally& Tally)
{
    FBwSimTestBoard Board;
    const int32 S = SpawnWith(Board,
                              [](FBwEnemyStats& Stats)
                              {
                                  Stats.MaxHealth = 1000.0f;
                                  Stats.Speed = 10.0f;
                                  Stats.SecondWindShare = 0.25f;
                              });
    Hit(Board, S, 5000.0f);
    const FBwSimEnemy* const Back = Board.Sim.FindEnemy(S);
    const float Health = Back ? Back->Health : -1.0f;
    // Health alone would not be enough here: the enemy must also have spent its one return and
    // must not appear among the kills, or the game would count the same enemy twice.
    Tally.Check(Back && !Back->bDead && Back->bSecondWindUsed && BwNear(Health, 250.0, 0.01) && !Killed(Board, S),
                FString::Printf("a killing blow brings a Second wind enemy back at a quarter of its health, not dead: "
                                "%.1f (expected 250)",
                                Health));
    Hit(Board, S, 5000.0f);
    Tally.Check(Killed(Board, S), "and the next killing blow kills it");
    const int32 P = Board.AddEnemy(1000.0f, 10.0f, 0.0f, 0.0f);
    Hit(Board, P, 5000.0f);
    Tally.Check(Killed(Board, P), "an enemy without it dies the first time");
}

// Reads one tower at 0 fatigue without the rule, then after ten and a thousand minutes with it,
// then after an upgrade. The steps share the tower and its clock, so their order matters.
void Fatigue(FBwSelfTestTally& Tally)
{
    FBwSimTestBoard Board;
    const int32 T = Board.AddTestTower(0.0f, 1.0f, 1.0f, 500.0f);
    SetTime(Board, 600.0);
    Tally.Check(FatigueOf(Board, T) == 0.0f, "without the mutator a tower that has stood ten minutes is not tired");
    // The flag goes on only after the ten minutes have passed and fatigue is read at once, so it
    // must follow from how long the tower has stood and not from when the rule was switched on.
    Board.Rules->MutatorRules.bFatigue = true;
    const float F10 = FatigueOf(Board, T);
    const FBwSimTower* const Tower = Board.Sim.FindTower(T);
    const float Rate = Tower ? Board.Sim.GetTowerSpeedFactor(*Tower) : -1.0f;
    // Ten minutes at 1% a minute is 0.1, and 0.1 / 1.1 = 0.0909 is the loss expected. The speed
    // factor is the rest, 1 - 0.0909 = 0.9091, so the two readings must add up to 1.
    Tally.Check(BwNear(F10, 0.09090911, 5e-4) && BwNear(Rate, 0.9090909, 5e-4),
                FString::Printf("ten minutes in it has lost 1%% a minute, easing off: %.4f of its rate (expected %.4f)",
                                F10, 0.0909091));
    SetTime(Board, 60000.0);
    const float F1000 = FatigueOf(Board, T);
    Tally.Check(F1000 > F10 && F1000 < 1.0f,
                FString::Printf("a thousand minutes in it is slower still (%.3f) and still not stopped", F1000));
    // The clock stays at 60000 seconds, so a fatigue of 0 afterwards can only come from the
    // upgrade restarting the count.
    Board.Sim.LevelUpTower(T, 0, -1, nullptr);
    Tally.Check(FatigueOf(Board, T) == 0.0f, "an upgrade starts it over");
}

// Measures the speed-up from the number of towers twice: by how far an enemy walks with ten of
// them, and by reading the bonus itself with three hundred.
void Stampede(FBwSelfTestTally& Tally)
{
    FBwSimTestBoard Board;
    Board.Rules->MutatorRules.bStampede = true;
    for (int32 Index = 0; Index < 10; ++Index)
    {
        Board.AddTestTower(5000.0f, 0.0f, 1.0f, 1.0f);
    }
    // The walker starts at distance 0, so its Distance after one second is also the length it
    // walked.
    const int32 E = Board.AddEnemy(1e9f, 300.0f, 0.0f, 0.0f);
    Board.Advance(1.0f);
    const FBwSimEnemy* const Walker = Board.Sim.FindEnemy(E);
    const float Progress = Walker ? Walker->Distance : -1.0f;
    // The expected 327.19 is 300 * (1 + 0.5 * (1 - e^-0.2)), a bonus of about 9.06% for ten
    // towers, slightly less than 1% for each.
    Tally.Check(BwNear(Progress, 327.19037, 0.5),
                FString::Printf("ten towers make a 300 cm/s enemy walk %.1f cm in a second (expected %.1f)", Progress,
                                327.19037));
    // The same "Test tower" the board's test towers are, three hundred in all.
    for (int32 Index = 0; Index < 290; ++Index)
    {
        Board.AddTestTower(5000.0f, 0.0f, 1.0f, 1.0f);
    }
    // One step is run before the bonus is read, so the simulation can take the added towers into
    // account.
    Board.Advance(FBwSimTestBoard::StepSeconds);
    const float Bonus = Board.Sim.StampedeBonus;
    Tally.Check(Bonus > 0.49f && Bonus < 0.5f,
                FString::Printf("three hundred towers: %.4f, close to the ceiling of 0.5 and under it", Bonus));
}

// Follows one shield through being drained, refilled, held down and broken for good. Later checks
// build on the health of 980 and the full shield that the earlier ones leave.
void Shields(FBwSelfTestTally& Tally)
{
    FBwSimTestBoard Board;
    const int32 H = SpawnWith(Board,
                              [](FBwEnemyStats& Stats)
                              {
                                  Stats.MaxHealth = 1000.0f;
                                  Stats.Speed = 10.0f;
                                  Stats.ShieldMax = 100.0f;
                                  Stats.ShieldRefillSeconds = 3.0f;
                              });
    const float Dealt = Hit(Board, H, 60.0f);
    Tally.Check(BwNear(Dealt, 60.0, 0.01) && BwNear(ShieldOf(Board, H), 40.0, 0.01) &&
                    BwNear(Board.HealthOf(H), 1000.0, 0.01),
                "a hit of 60 on a shield of 100 takes 60 off the shield, none off the health, and counts as 60 dealt");
    Hit(Board, H, 60.0f);
    Tally.Check(BwNear(ShieldOf(Board, H), 0.0, 0.01) && BwNear(Board.HealthOf(H), 980.0, 0.01),
                "the next takes the last 40 off the shield and 20 off the health");
    // 2.8 seconds falls just short of the 3 second refill, and the further 0.4 brings it to 3.2,
    // so the two checks close in on the moment from both sides.
    Board.Advance(2.8f);
    Tally.Check(ShieldOf(Board, H) == 0.0f, "unhit for less than its seconds, the shield is still gone");
    Board.Advance(0.4f);
    Tally.Check(BwNear(ShieldOf(Board, H), 100.0, 0.01) && BwNear(Board.HealthOf(H), 980.0, 0.01),
                "after three seconds unhit it is whole again, the health as it was");
    // Four seconds pass after the first of these hits but only two after the second. A timer that
    // ran on from the first hit would have refilled the shield by now; one that restarts leaves
    // 100 - 10 - 10 = 80.
    Hit(Board, H, 10.0f);
    Board.Advance(2.0f);
    Hit(Board, H, 10.0f);
    Board.Advance(2.0f);
    Tally.Check(BwNear(ShieldOf(Board, H), 80.0, 0.01),
                "hit again before the three seconds are up, it does not refill");
    // The enemy has 80 shield and 980 health left, 1060 together, so this blow has to pass through
    // the shield and still kill.
    Hit(Board, H, 1000000.0f);
    Tally.Check(Killed(Board, H), "and a blow that takes the shield and the health kills it");
}

// Builds two contexts with the same rules and seed that differ only in the mutator list, so any
// difference in the payouts comes from the mutator.
void GoldDust(FBwSelfTestTally& Tally)
{
    const TStrongObjectPtr<UBwGameRules> Rules(NewObject<UBwGameRules>());
    const TStrongObjectPtr<UBwEnemyDefinition> Grunt = MakeGrunt("Dust grunt", 100);
    // The waves and the endless lists are emptied and a single grunt is put back, so both contexts
    // draw on the same one enemy.
    Rules->Waves.clear();
    Rules->Endless.Enemies.clear();
    Rules->Endless.Enemies.push_back(FBwEndlessEnemy());
    Rules->Endless.Enemies.back().Enemy = Grunt.Get();
    Rules->Endless.Bosses.clear();
    Rules->Endless.Escorts.clear();
    Rules->Endless.Twists.clear();
    const TArray<FName> None;
    const TArray<FName> Dust = {BwMutatorGoldDust()};
    const FBwWaveContext C0 = MakeContext(Rules.Get(), true, 99, None);
    const FBwWaveContext C1 = MakeContext(Rules.Get(), true, 99, Dust);
    const int64 Plain = SpawnStatsOf(C0, Grunt.Get()).Bounty;
    const int64 Dusted = SpawnStatsOf(C1, Grunt.Get()).Bounty;
    // The expected pay is taken from the plain bounty, not from the grunt's 100, because the spawn
    // numbers may already be scaled. Halves round up: 100 would become 75, and 10 would become 7.5
    // and then 8.
    Tally.Check(Plain > 0 && Dusted == static_cast<int64>(std::floor(Plain * 0.75 + 0.5)),
                FString::Printf("a kill pays %lld, 75%% of %lld", static_cast<long long>(Dusted),
                                static_cast<long long>(Plain)));
    const int32 PlainClear = BwBuildWaveGroups(C0, nullptr, 3).ClearBonus;
    // The plain bonus must be at least 1, because twice zero is still zero and would pass without
    // proving anything.
    Tally.Check(PlainClear >= 1 && BwBuildWaveGroups(C1, nullptr, 3).ClearBonus == 2 * PlainClear,
                "a wave clear pays twice as much");
}

// Puts two picks in one mutator list and checks that both reach the enemy's stats, then repeats
// the run with an empty list.
void HardenedPicks(FBwSelfTestTally& Tally)
{
    const TStrongObjectPtr<UBwGameRules> Rules(NewObject<UBwGameRules>());
    const TStrongObjectPtr<UBwEnemyDefinition> Grunt = MakeGrunt("Hardened grunt", 10);
    const TArray<FName> Picks = {BwMutatorSecondWind(), BwHardenedByVictoryId()};
    const TArray<FName> None;
    // The expected numbers are read from the rules object, so retuning the rules does not break
    // this case. The reference is good for as long as Rules is held.
    const FBwMutatorRules& Numbers = Rules->MutatorRules;
    const FBwEnemyStats Hardened = SpawnStatsOf(MakeContext(Rules.Get(), false, 0, Picks), Grunt.Get());
    // The shield is a share of the enemy's final MaxHealth in this context, which need not be the
    // 100 the definition was given.
    Tally.Check(BwNear(Hardened.SecondWindShare, Numbers.SecondWindHealth, 1e-4) &&
                    BwNear(Hardened.ShieldMax, Hardened.MaxHealth * Numbers.ShieldShare, 0.01) &&
                    BwNear(Hardened.ShieldRefillSeconds, Numbers.ShieldRefillSeconds, 1e-4),
                "the picks put a second life and a shield on the enemy's numbers");
    const FBwEnemyStats Plain = SpawnStatsOf(MakeContext(Rules.Get(), false, 0, None), Grunt.Get());
    Tally.Check(Plain.SecondWindShare == 0.0f && Plain.ShieldMax == 0.0f, "and a game without them puts neither");
}

// Makes a patch from two deaths, then sends one enemy through it and another off ahead of it. The
// deaths have to come first, since the walkers need a patch already on the ground.
void Confetti(FBwSelfTestTally& Tally)
{
    FBwSimTestBoard Board;
    Board.Rules->MutatorRules.bConfetti = true;
    const int32 A = Board.AddEnemy(10.0f, 0.0f, 1000.0f, 0.0f);
    Hit(Board, A, 1000000.0f);
    Tally.Check(Board.Sim.ConfettiPatches.size() == 1, "an enemy that dies leaves confetti where it fell");
    // It dies only 30 from the first one. The count must stay at 1, so a nearby death renews the
    // patch instead of laying a second on top.
    const int32 B = Board.AddEnemy(10.0f, 0.0f, 1030.0f, 0.0f);
    Hit(Board, B, 1000000.0f);
    Tally.Check(Board.Sim.ConfettiPatches.size() == 1, "one that dies close by only starts that patch's time over");
    // At 300 a second this one goes from 800 to about 1100 and so crosses the patch at 1000. The
    // other starts at 5000, already past it, and walks further away.
    const int32 W = Board.AddEnemy(1000000.0f, 300.0f, 800.0f, 0.0f);
    const int32 X = Board.AddEnemy(1000000.0f, 300.0f, 5000.0f, 0.0f);
    Board.Advance(1.0f);
    const float Health = Board.HealthOf(W);
    // The bleed has to show but stay under 0.1% of the health. Around a million a float moves in
    // steps of 0.0625, so any loss smaller than that would not be seen.
    Tally.Check(
        Health > 999000.0f && Health < 1000000.0f,
        FString::Printf("walking through confetti it bleeds a little of its current health: %.1f of 1000000", Health));
    const FBwSimEnemy* const Walker = Board.Sim.FindEnemy(W);
    // The walker is inside the patch for many steps. If each one added its own time, the end would
    // lie far beyond one bleed length from now, so this shows that contact renews the bleed and
    // does not pile it up. The 0.001 allows for rounding.
    Tally.Check(Walker &&
                    Walker->ConfettiEndTime <= Board.Clock + Board.Rules->MutatorRules.ConfettiBleedSeconds + 0.001,
                "and the bleed lasts four seconds from the last time in confetti, however many times it was in it");
    // An exact comparison is right here, because nothing should have touched this enemy's health
    // at all.
    Tally.Check(Board.Sim.FindEnemy(X) && Board.HealthOf(X) == 1000000.0f,
                "one that never walked through confetti bleeds nothing");
    Board.Advance(10.0f);
    Tally.Check(Board.Sim.ConfettiPatches.empty(), "the confetti is swept up after its seconds");
    Tally.Check(!Killed(Board, W), "a bleed alone never kills");
}

// Counts improvements without the rule, then switches it on and checks the armour after 50 and
// after 1050 of them. The tower levelled up and the enemy being hit are the same throughout.
void ArmsRace(FBwSelfTestTally& Tally)
{
    FBwSimTestBoard Board;
    const int32 T = Board.AddTestTower(0.0f, 1.0f, 1000.0f, 1.0f);
    // Speed 0 keeps the enemy in place and 1e9 health keeps it alive. At that size neighbouring
    // floats are 64 apart, so the checks use the damage Hit returns and not the change in health.
    const int32 V = Board.AddEnemy(1e9f, 0.0f, 5000.0f, 0.0f);
    Board.Sim.LevelUpTower(T, 0, -1, nullptr);
    // The counter is raised directly in place of 49 real merges. With the one upgrade made through
    // LevelUpTower it comes to 50.
    Board.Sim.ArmsRaceCount += 49;
    // The count goes up whether or not the rule is on; only the bonus depends on the flag. That is
    // why the armour can be right one step after the flag is set below.
    Board.Advance(FBwSimTestBoard::StepSeconds);
    Tally.Check(Board.Sim.ArmsRaceCount == 50 && Board.Sim.ArmsRaceBonus == 0.0f,
                "an upgrade and 49 merges are counted, and without the mutator the armour is none");
    Tally.Check(BwNear(Hit(Board, V, 100.0f), 100.0, 0.01), "so a hit of 100 does 100");
    Board.Rules->MutatorRules.bArmsRace = true;
    Board.Advance(FBwSimTestBoard::StepSeconds);
    const float Knee = Board.Rules->MutatorRules.ArmsRaceKnee;
    // 0.6931472 is ln 2, and the 1.3862944 used further down is twice that, ln 4: the armour is
    // expected to grow like a logarithm scaled by the knee.
    const float Expected = Knee * 0.6931472f;
    const float Armour = Board.Sim.ArmsRaceBonus;
    Tally.Check(BwNear(Armour, Expected, 0.01),
                FString::Printf("fifty improvements are %.2f armour (expected %.2f)", Armour, Expected));
    Tally.Check(BwNear(Hit(Board, V, 100.0f), 100.0 - Expected, 0.05), "and take that much off a hit of 100");
    Board.Sim.ArmsRaceCount += 1000;
    Board.Advance(FBwSimTestBoard::StepSeconds);
    // The upper limit of 1050 is what one armour for each improvement, 50 + 1000, would give.
    Tally.Check(Board.Sim.ArmsRaceBonus > Knee * 1.3862944f && Board.Sim.ArmsRaceBonus < 1050.0f,
                "a thousand more is more armour but far from one each: it eases off and never stops");
    Tally.Check(Hit(Board, V, 100.0f) > 0.0f, "and a hit still does something: nothing is immune");
}

// Compares the healing with a quarter of the strongest tower's damage, first for plain towers and
// then, on a fresh board, for a tower with three traits.
void FieldMedics(FBwSelfTestTally& Tally)
{
    {
        FBwSimTestBoard Board;
        const int32 T1 = Board.AddTestTower(0.0f, 400.0f, 1.0f, 1.0f);
        // The second tower has 40 where the first has 400. It is there to show that healing
        // follows the strongest tower, since a sum or an average of the two would give another
        // figure.
        Board.AddTestTower(0.0f, 40.0f, 1.0f, 1.0f);
        const float D1 = SingleDps(Board, T1);
        const int32 M = Board.AddEnemy(10000.0f, 0.0f, 5000.0f, 0.0f);
        // Half the health is taken away so there is room to heal. The check after a second without
        // the rule also shows that neither tower is shooting this enemy, which would spoil the
        // later measurements.
        Hit(Board, M, 5000.0f);
        Board.Advance(1.0f);
        Tally.Check(Board.Sim.MedicsHealPerSecond == 0.0f && BwNear(Board.HealthOf(M), 5000.0, 0.01),
                    "without the mutator nothing heals");
        Board.Rules->MutatorRules.bFieldMedics = true;
        Board.Advance(FBwSimTestBoard::StepSeconds);
        const float R = Board.Sim.MedicsHealPerSecond;
        Tally.Check(
            D1 > 0.0f && BwNear(R, D1 * 0.25, 0.01),
            FString::Printf("the regeneration is a quarter of the strongest tower's %.1f a second: %.2f", D1, R));
        // Health is read after the step that sets the rate, so any healing done in that step is
        // not counted in the second being measured.
        const float H0 = Board.HealthOf(M);
        Board.Advance(1.0f);
        Tally.Check(std::fabs(Board.HealthOf(M) - H0 - R) <= R * 0.05, "and an enemy heals that much in a second");
        // With 5000 health missing, any rate of 5 a second or more fills it within this time, and
        // the rest of the wait tests the limit.
        Board.Advance(1000.0f);
        Tally.Check(BwNear(Board.HealthOf(M), 10000.0, 0.01), "never past its full health");
    }
    FBwSimTestBoard Board;
    Board.Rules->MutatorRules.bFieldMedics = true;
    FBwTowerSpec Signature = BwMakeTestSpec({EBwTrait::Crit, EBwTrait::Splash, EBwTrait::Burn});
    Signature.Stats.Damage = 100.0f;
    Signature.Stats.FireInterval = 1.0f;
    const int32 F = Board.AddTower(Signature, FVector(400.0f, 200.0f, 0.0f));
    Board.Advance(FBwSimTestBoard::StepSeconds);
    const float DF = SingleDps(Board, F);
    const float Regen = Board.Sim.MedicsHealPerSecond;
    // The tolerance is 1% of the tower's figure but never below 0.01: a figure of 500 expects 125
    // and allows 5 either way.
    Tally.Check(DF > 0.0f && BwNear(Regen, DF * 0.25, std::max(0.01, DF * 0.01)),
                FString::Printf("with a cascade signature tower the medics still follow the strongest tower: a quarter "
                                "of %.1f is %.2f",
                                DF, Regen));
}
} // namespace BwSimMutatorCasesPrivate

// Runs every case above against the same tally. No case leaves anything behind for another, so
// their order is free.
void HarderMutators(FBwSelfTestTally& Tally)
{
    using namespace BwSimMutatorCasesPrivate;
    SecondWind(Tally);
    Fatigue(Tally);
    Stampede(Tally);
    Shields(Tally);
    GoldDust(Tally);
    HardenedPicks(Tally);
    Confetti(Tally);
    ArmsRace(Tally);
    FieldMedics(Tally);
}
