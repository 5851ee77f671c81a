#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "SelfTests/BwKeptGold.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSelfTestWorld.h"
#include "Text/Name.h"
#include "Text/String.h"

class ABwEnemy;
class ABwGameState;
class ABwPlayerState;
class AController;
class UBwEnemyDefinition;
class UBwSimSubsystem;
class UBwTowerDefinition;
struct FBwWave;
struct FBwEnemyStats;

namespace BwEnemySelfTest
{
// A x max(B + 1, 0)^max(Power, 0), or the cap when that is not below it or not finite.
double CappedGrowth(double A, double B, double Power, double Cap);
// 40, 80, ..., 40 x Count, then Radius - 30: Count followers in front of a leader and one just inside Radius.
TArray<float> MakeSpacedDistances(int32 Count, float Radius);
} // namespace BwEnemySelfTest

// One run of the enemy self test on the running match: its checks in groups, in the order they run.
class FBwEnemySelfTest : public FBwSelfTestWorld
{
public:
    using FBwSelfTestWorld::FBwSelfTestWorld;

    bool Run();

    // ---- Shared helpers
    // The first of the rules' endless boss kinds whose display name is the text, ignoring case; null for none.
    UBwEnemyDefinition* FindByName(const FString& Name) const;
    // What the game mode spawns the kind with, resists left empty.
    FBwEnemyStats MakeSpawnStats(const UBwEnemyDefinition* Definition, float HealthScale, bool bBoss,
                                 const TArray<FName>& Affixes) const;
    void Check(bool bPassed, const FString& Text);
    // A killing blow: a burn, not a hit, so armour and guards have no say in it.
    static constexpr float KillingBlow = 1e9f;
    void Kill(ABwEnemy* Enemy);
    // Every enemy actor of the world takes a killing blow.
    void DamageAllEnemies();
    // One of the kind 50 further along the route than the reference, at health scale 1, no affixes.
    ABwEnemy* SpawnEnemy(const ABwEnemy& Reference, UBwEnemyDefinition* Definition, bool bBoss);
    // The live copies a Glutton spat out.
    int32 CountEnemies() const;
    // The Grunt's health as it would spawn now, at scale 1, no boss, no affixes.
    float GetGruntHealth() const;
    // The leader at Distance along the route, then a Grunt at Distance + each offset walking at the leader's
    // speed; all at health scale 1, no boss, no affixes. The leader first.
    TArray<ABwEnemy*> SpawnEnemyAt(UBwEnemyDefinition* Leader, float Distance, const TArray<float>& Offsets);
    // Steps every enemy of the world alone, in 1/60 s steps (the nearest whole number of them) on the
    // simulation clock; towers, links and ground don't run.
    void RunSeconds(double Seconds);
    // The length of the enemy path; 0 without one.
    float GetPathLength() const;
    // How far along its route the enemy is now; 0 for one the simulation doesn't know.
    float GetRouteDistance(const ABwEnemy& Enemy) const;

private:
    // ---- Bosses and rogue bosses, for the match seed, 12345 and 777
    void CheckBossChoice(int32 TestSeed);
    void CheckRogueBosses(int32 TestSeed);
    // ---- Minibosses; puts back the mutators, the endless flag and the seed the rogue bosses left
    void CheckMinibosses();
    // ---- Boss kinds and the lives a leak costs
    void CheckBossKinds();
    // ---- Enemies growing with the players, and watchers; the enemies' skill tree in the game
    void CheckPlayers();
    void CheckEnemyTree();
    // ---- Endless waves: Paladin escorts, twists and the boss's place in a generated boss wave
    FBwWave BuildEndlessWave(int32 Wave) const;
    void CheckEscorts();
    void CheckTwists();
    // ---- Calling the next wave early and the auto-start pay tempo gold; the wave clock is put back
    void CheckWaveCalling();
    // ---- The Glutton
    void CheckGlutton();
    // ---- Armour and sunder
    void CheckArmour();
    // ---- Difficulty presets, mixes and sliders; the match's difficulty values are put back
    void CheckDifficulty();
    // ---- The support kinds and the Splitter
    void CheckSupportKinds();
    void CheckPaladin(UBwEnemyDefinition& Paladin);
    void CheckBerserker(UBwEnemyDefinition& Berserker);
    void CheckPlagueDoctor(UBwEnemyDefinition& Doctor);
    void CheckSplitter();
    // ---- The players' powers: who may use them, watchers seated, the Focus Mark and the Beacon Surge; the
    // surge meter and the host's charge are put back
    void CheckPowers();
    void CheckWhoMayUsePowers(ABwPlayerState& Host, ABwGameState& State);
    void CheckFocusMark(ABwPlayerState& Host, AController& Controller, const UBwTowerDefinition& Marksman,
                        const UBwTowerDefinition& Beacon, ABwGameState& State, UBwSimSubsystem& Sim);
    // ---- Ground built after the theme's water is shown gets the water over it at once; the water is put back
    void CheckWater();
    // ---- The balance log opens with its start line: a log of the run's own, never the match's
    void CheckBalanceLog();
    // ---- Every enemy actor gone, the match's enemy counts 0
    void CleanUp();

    FBwSelfTestTally Tally{"EnemySelfTest"};
    // The purses and score as the run found them: its kills pay bounties, and the clean-up takes them back.
    FBwKeptGold KeptGold;
    // What the rogue-boss group found, for the miniboss group to put back.
    int32 RunSeed = 0;
    bool bRunEndless = false;
    TArray<FName> RunMutators;
    UBwEnemyDefinition* Grunt = nullptr;
    UBwEnemyDefinition* Glutton = nullptr;
    UBwEnemyDefinition* Warlord = nullptr;
};
