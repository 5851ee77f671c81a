/*
 * Checks how endless waves and their bosses are built, and how an enemy's spawn stats come out of
 * the rules, as pass or fail lines on a tally. One case sets up its own rules object with three
 * enemy kinds, then copies a base context or scales and changes one thing per copy, so a failing
 * check points at that setting. The wave checks compare whole waves or picked bosses; the last
 * ones compare spawned stats with those of one plain enemy.
 */
#include "Rules/BwEndlessRules.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwWaveContext.h"
#include "Rules/BwWaveTypes.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSimCaseChecks.h"
#include "SelfTests/BwSimCases.h"
#include "Text/Text.h"
#include "TowerNumbers/BwEnemySpawnStats.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"
#include "Waves/BwWaves.h"

#include <cmath>

namespace BwSimWaveCasesPrivate
{
// The strong pointer keeps the new object from garbage collection, so the caller has to hold it
// for as long as the rules point at the kind. The name matters too: the forced-boss case asks for
// its kind by this text.
TStrongObjectPtr<UBwEnemyDefinition> MakeKind(const char* const Name, const float MaxHealth)
{
    TStrongObjectPtr<UBwEnemyDefinition> Kind(NewObject<UBwEnemyDefinition>());
    Kind->DisplayName = FText::FromString(Name);
    Kind->MaxHealth = MaxHealth;
    Kind->bIsBoss = false;
    return Kind;
}

FBwWave WaveOf(const FBwWaveContext& Context, const int32 WaveNumber)
{
    return BwBuildWaveGroups(Context, nullptr, WaveNumber);
}

// The same wave: group for group the same kind, count, timing, health and boss flag, and the same multipliers.
bool SameWave(const FBwWave& A, const FBwWave& B)
{
    // The sizes are compared first because the loop below indexes both lists by A's length. Floats
    // are compared exactly: two builds from the same input are meant to agree to the last bit.
    if (A.Groups.size() != B.Groups.size() || A.HealthMultiplier != B.HealthMultiplier ||
        A.BountyMultiplier != B.BountyMultiplier || A.Twist != B.Twist)
    {
        return false;
    }
    for (size_t Index = 0; Index < A.Groups.size(); ++Index)
    {
        const FBwWaveGroup& X = A.Groups[Index];
        const FBwWaveGroup& Y = B.Groups[Index];
        if (X.Enemy.Get() != Y.Enemy.Get() || X.Count != Y.Count || X.SpawnInterval != Y.SpawnInterval ||
            X.StartDelay != Y.StartDelay || X.HealthScale != Y.HealthScale || X.bBoss != Y.bBoss)
        {
            return false;
        }
    }
    return true;
}

FBwSpawnScales PlainTerms()
{
    FBwSpawnScales Scales;
    Scales.Wave = 0;
    Scales.Players = 0;
    return Scales;
}
} // namespace BwSimWaveCasesPrivate

void Waves(FBwSelfTestTally& Tally)
{
    using namespace BwSimWaveCasesPrivate;
    const TStrongObjectPtr<UBwGameRules> Rules(NewObject<UBwGameRules>());
    const TStrongObjectPtr<UBwEnemyDefinition> Grunt = MakeKind("Wave grunt", 100.0f);
    const TStrongObjectPtr<UBwEnemyDefinition> Brute = MakeKind("Wave brute", 400.0f);
    const TStrongObjectPtr<UBwEnemyDefinition> Knight = MakeKind("Wave knight", 300.0f);
    // An empty wave list is what puts wave 3 past the end for the quick game further down; with
    // escorts and twists cleared as well, the endless waves draw on Grunt and the two bosses.
    Rules->Waves.clear();
    Rules->Endless.Enemies.clear();
    Rules->Endless.Enemies.push_back(FBwEndlessEnemy());
    Rules->Endless.Enemies.back().Enemy = Grunt.Get();
    Rules->Endless.Escorts.clear();
    Rules->Endless.Twists.clear();
    Rules->Endless.Bosses = {Brute.Get(), Knight.Get()};
    Rules->Endless.BossEvery = 10;

    FBwWaveContext Base;
    Base.Rules = Rules.Get();
    Base.bEndless = true;
    Base.Seed = 12345;
    Base.HealthScale = 1.0f;
    // Below zero, this leaves the rules' own HealthPerExtraPlayer in force, which is the number
    // the four-player check multiplies by.
    Base.HealthPerExtraPlayer = -1.0f;

    const FBwWave Three = WaveOf(Base, 3);
    Tally.Check(!Three.Groups.empty() && !Three.HasBoss(), "an endless wave 3 has enemies and no boss");
    // Built and thrown away: if building wave 7 left state behind, the second wave 3 would differ.
    WaveOf(Base, 7);
    Tally.Check(SameWave(Three, WaveOf(Base, 3)),
                "the same setup and wave number always make the same wave, whatever was made between");

    bool bOtherBoss = false;
    // One other seed may well pick the same of two kinds, so up to 32 are tried and the loop ends
    // at the first that differs.
    for (int32 Seed = 1; Seed <= 32 && !bOtherBoss; ++Seed)
    {
        FBwWaveContext Other = Base;
        Other.Seed = Seed;
        bOtherBoss = PickBoss(Other, 1) != PickBoss(Base, 1);
    }
    Tally.Check(bOtherBoss, "the seed picks the bosses: another seed starts with the other kind");
    Tally.Check(WaveOf(Base, 10).HasBoss() && WaveOf(Base, 20).HasBoss() && !WaveOf(Base, 9).HasBoss(),
                "a boss comes every BossEvery waves and not between");

    bool bChain = true;
    const UBwEnemyDefinition* Before = nullptr;
    for (int32 Level = 1; Level <= 30; ++Level)
    {
        const UBwEnemyDefinition* const Boss = PickBoss(Base, Level);
        // Before starts null, so level 1 has only to give a boss at all; the second call for the
        // same level catches a pick that depends on earlier calls.
        bChain = bChain && Boss && Boss != Before && PickBoss(Base, Level) == Boss;
        Before = Boss;
    }
    Tally.Check(bChain, "the bosses of a seed never repeat the kind before and are the same every time they are "
                        "asked for");

    FBwWaveContext Forced = Base;
    Forced.BossKind = FString("Wave knight");
    bool bForced = true;
    for (int32 Level = 1; Level <= 10; ++Level)
    {
        bForced = bForced && PickBoss(Forced, Level) == Knight.Get();
    }
    Tally.Check(bForced, "a forced boss kind is every boss");

    FBwWaveContext Doubled = Base;
    Doubled.Difficulty.EnemyCount = 2.0f;
    const FBwWave Plain = WaveOf(Base, 10);
    const FBwWave More = WaveOf(Doubled, 10);
    bool bCounts = Plain.Groups.size() == More.Groups.size();
    // bCounts in the condition keeps the index inside More when the two waves have different group
    // counts.
    for (size_t Index = 0; bCounts && Index < Plain.Groups.size(); ++Index)
    {
        // A pack of 7 must become floor(7 * 2.0 + 0.5) = 14, while a boss group stays at 1 under
        // the same factor.
        const int32 Want = Plain.Groups[Index].IsBossGroup()
                               ? 1
                               : std::max(1, static_cast<int32>(std::floor(Plain.Groups[Index].Count * 2.0 + 0.5)));
        bCounts = More.Groups[Index].Count == Want;
    }
    Tally.Check(bCounts, "the difficulty's enemies per wave counts the pack and leaves a boss one");

    FBwWaveContext Halved = Base;
    Halved.HealthScale = 0.5f;
    Tally.Check(BwNear(WaveOf(Halved, 12).HealthMultiplier, WaveOf(Base, 12).HealthMultiplier * 0.5, 1e-8),
                "the map's health scale is on the wave's health");
    FBwWaveContext Quick = Base;
    Quick.bEndless = false;
    Tally.Check(WaveOf(Quick, 3).Groups.empty(), "a quick game past its last wave sends nothing");

    const TArray<FName> NoAffixes;
    const TArray<EBwDamageType> NoResists;
    const FBwEnemyStats Alone =
        BwMakeSpawnEnemyStats(Base, PlainTerms(), Grunt.Get(), 1.0f, false, NoAffixes, NoResists);
    FBwSpawnScales Four = PlainTerms();
    Four.Players = 4;
    const FBwEnemyStats Crowd = BwMakeSpawnEnemyStats(Base, Four, Grunt.Get(), 1.0f, false, NoAffixes, NoResists);
    // Four players are three past the first, so a HealthPerExtraPlayer of 0.5 would ask for 3 *
    // 0.5 + 1 = 2.5 times the lone enemy's health. The tolerance is a ten-thousandth of the lone
    // health.
    Tally.Check(
        Alone.MaxHealth > 0.0f && std::fabs(Crowd.MaxHealth - (3.0f * Rules->HealthPerExtraPlayer + 1.0f) *
                                                                  Alone.MaxHealth) <= 1e-4f * Alone.MaxHealth,
        FString::Printf("each player past the first adds HealthPerExtraPlayer to an enemy's health: %.1f alone, "
                        "%.1f with four",
                        Alone.MaxHealth, Crowd.MaxHealth));
    FBwSpawnScales Twisted = PlainTerms();
    Twisted.BountyScale = 2.0f;
    Twisted.SpeedScale = 1.5f;
    Twisted.ArmorAdd = 3.0f;
    const FBwEnemyStats Twist = BwMakeSpawnEnemyStats(Base, Twisted, Grunt.Get(), 1.0f, false, NoAffixes, NoResists);
    Tally.Check(Twist.Bounty == Alone.Bounty * 2 && BwNear(Twist.Speed, Alone.Speed * 1.5, 1e-8) &&
                    BwNear(Twist.Armor, Alone.Armor + 3.0, 1e-8),
                "the wave's bounty multiplier, speed and armour twist are on the enemy as it spawns");
    Tally.Check(BwMakeSpawnEnemyStats(Base, PlainTerms(), Grunt.Get(), 1.0f, true, NoAffixes, NoResists).bBoss,
                "a boss is made a boss");
}
