/*
 * Checks how waves are composed from the rules, the seed and the context of a match. GetWave
 * returns an authored wave or an endless one, MakeEndlessWave composes an endless wave directly,
 * and BwBuildWaveGroups goes on to apply the health overrides, difficulty, mutators, skills,
 * twists and pacts. Many tests compare the plain result with the built one to single out one such
 * step. The first fixture makes small rules in memory that each test adjusts before composing, and
 * the second loads the shipped rules. Both fix the seed, so the random draws repeat from run to
 * run.
 */
#include "Waves/BwWaves.h"

#include "LogCapture.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemySkillScales.h"
#include "Rules/BwGameRules.h"
#include "TowerNumbers/BwBossAffixes.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

// Not in an anonymous namespace: a unity build warns about tests derived from one.
// Rules with one authored wave, a mix of two kinds, an escort and two bosses, and no health overrides.
class BwWavesTest : public ::testing::Test
{
protected:
    // The rules hold a single authored wave, so wave 2 is the first endless one and growth counts
    // from there. Tests that need other numbers change the rules or the context before they
    // compose a wave.
    void SetUp() override
    {
        Rules.Reset(NewObject<UBwGameRules>());
        Grunt = AddKind("Grunt");
        Runner = AddKind("Runner");
        Ogre = AddKind("Ogre");
        Wyrm = AddKind("Wyrm");
        Wyrm->bIsBoss = true;
        FBwWave& Authored = Rules->Waves.emplace_back();
        Authored.AddGroup().Enemy = Grunt;
        // This group gets no kind, which leaves it open: a boss has to be picked for it when the
        // wave is read.
        Authored.AddGroup().bBoss = true;
        FBwEndlessRules& Endless = Rules->Endless;
        // Cleared before resizing, so both entries start from their defaults and nothing else is
        // in the mix.
        Endless.Enemies.clear();
        Endless.Enemies.resize(2);
        Endless.Enemies[0].Enemy = Grunt;
        Endless.Enemies[1].Enemy = Runner;
        Endless.Enemies[1].SpawnInterval = 0.5f;
        Endless.Escorts.resize(1);
        Endless.Escorts[0].Enemy = Runner;
        Endless.Escorts[0].Chance = 0.5f;
        Endless.Bosses = {Ogre, Wyrm};
        // A start of 1 with no growth makes the override factor 1 on every wave, so the built
        // health isn't changed by it unless a test sets other values.
        Endless.WaveHealthStart = 1.0f;
        Endless.WaveHealthGrowth = 0.0f;
        FBwWaveTwist& Twist = Endless.Twists.emplace_back();
        Twist.Id = FName("Twist.Swarm");
        Twist.CountMultiplier = 2.0f;
        Context.Rules = Rules.Get();
        Context.bEndless = true;
        Context.Seed = 1234;
    }

    // The returned raw pointer stays valid because Kinds holds a strong pointer to the object. The
    // local reference points into that array and must not be kept, since the next call may move
    // its elements.
    UBwEnemyDefinition* AddKind(const char* const Name)
    {
        TStrongObjectPtr<UBwEnemyDefinition>& Kind = Kinds.emplace_back(NewObject<UBwEnemyDefinition>());
        Kind->DisplayName = FText::FromString(Name);
        Kind->VisualId = FName(Name);
        return Kind.Get();
    }

    // The groups drawn from the mix, before escorts and bosses.
    static TArray<int32> DrawnCounts(const FBwWave& Wave, const int32 Drawn)
    {
        // Drawn is an upper limit: with fewer groups in the wave the result is shorter, so a large
        // number such as 10 also shows when there are too few or too many groups.
        TArray<int32> Counts;
        for (int32 Index = 0; Index < Drawn && Index < static_cast<int32>(Wave.Groups.size()); ++Index)
        {
            Counts.push_back(Wave.Groups[static_cast<size_t>(Index)].Count);
        }
        return Counts;
    }

    // Returns the first boss group, or null without one. The pointer leads into the given wave, so
    // the wave must be kept in a variable for as long as the result is used.
    static const FBwWaveGroup* FindBossGroup(const FBwWave& Wave)
    {
        for (const FBwWaveGroup& Group : Wave.Groups)
        {
            if (Group.bBoss)
            {
                return &Group;
            }
        }
        return nullptr;
    }

    TStrongObjectPtr<UBwGameRules> Rules;
    TArray<TStrongObjectPtr<UBwEnemyDefinition>> Kinds;
    UBwEnemyDefinition* Grunt = nullptr;
    UBwEnemyDefinition* Runner = nullptr;
    UBwEnemyDefinition* Ogre = nullptr;
    UBwEnemyDefinition* Wyrm = nullptr;
    FBwWaveContext Context;
};

// The first endless wave has a growth power of 0, so its health is the start value and its bounty
// factor 1. The stagger sets each group's start: 0, one stagger, two staggers.
TEST_F(BwWavesTest, TheFirstEndlessWaveStartsTheGrowth)
{
    const FBwEndlessRules& Endless = Rules->Endless;
    const FBwWave Wave = MakeEndlessWave(Context, 2);
    EXPECT_FLOAT_EQ(Wave.HealthMultiplier, Endless.StartHealthMultiplier);
    EXPECT_FLOAT_EQ(Wave.BountyMultiplier, 1.0f);
    EXPECT_EQ(Wave.ClearBonus, 2 * Endless.ClearBonusPerWave + Endless.ClearBonusBase);
    // T = BaseCount 30 over three groups.
    EXPECT_EQ(DrawnCounts(Wave, 3), (TArray<int32>{10, 10, 10}));
    for (int32 Index = 0; Index < 3; ++Index)
    {
        const FBwWaveGroup& Group = Wave.Groups[static_cast<size_t>(Index)];
        EXPECT_FLOAT_EQ(Group.StartDelay, static_cast<float>(Index) * Endless.GroupStagger);
        // The set-up gives 0.5 to Runner alone; 0.8 is what an entry has when nothing is set.
        EXPECT_FLOAT_EQ(Group.SpawnInterval, Group.Enemy.Get() == Runner ? 0.5f : 0.8f);
    }

    // Three waves on: growth to the third power, in double precision: 4.5 × (1 + 0.12 × 1.5)^3 = 4.5 × 1.643032.
    Context.Difficulty.HealthGrowth = 1.5f;
    EXPECT_FLOAT_EQ(MakeEndlessWave(Context, 5).HealthMultiplier, 7.393644f);
}

// 7 over three groups is 3, 2, 2, the remainder going to the first. With at most 2 in a group the
// seventh enemy is dropped, not moved elsewhere. A total of 2 makes just two groups, and a total
// of 0 still leaves one group, with a count of 0.
TEST_F(BwWavesTest, TheTotalCountSpreadsOverTheGroups)
{
    FBwEndlessRules& Endless = Rules->Endless;
    Endless.Escorts.clear();
    // Without growth per wave the total for wave 3 is exactly BaseCount.
    Endless.CountPerWave = 0.0f;
    const struct
    {
        int32 Total;
        int32 MaxInGroup;
        TArray<int32> Counts;
    } Cases[] = {{7, 0, {3, 2, 2}}, {7, 2, {2, 2, 2}}, {2, 0, {1, 1}}, {0, 0, {0}}};
    for (const auto& Case : Cases)
    {
        Endless.BaseCount = Case.Total;
        Endless.Enemies[0].MaxInGroup = Case.MaxInGroup;
        // Both entries get the limit because the draw may pick either kind for a group.
        Endless.Enemies[1].MaxInGroup = Case.MaxInGroup;
        const FBwWave Wave = MakeEndlessWave(Context, 3);
        EXPECT_EQ(DrawnCounts(Wave, 10), Case.Counts) << Case.Total << " at most " << Case.MaxInGroup;
    }
}

// The power p is the wave number less 2, as wave 2 is the first endless one. The later wave of
// 2000000001 checks that a power this large still ends at the cap and not at infinity.
TEST_F(BwWavesTest, GrowthStopsAtItsCaps)
{
    FBwEndlessRules& Endless = Rules->Endless;
    Endless.BountyGrowth = 0.5f;
    Endless.HealthGrowth = 5.0f;
    // p = 40: 1.5^40 is past a million, 6^40 past 1e12.
    const FBwWave Wave = MakeEndlessWave(Context, 42);
    EXPECT_FLOAT_EQ(Wave.BountyMultiplier, 1000000.0f);
    EXPECT_FLOAT_EQ(Wave.HealthMultiplier, 1e12f);
    EXPECT_FLOAT_EQ(MakeEndlessWave(Context, 2000000001).HealthMultiplier, 1e12f);

    // The overrides go on past the endless cap but stop at 1e30.
    Endless.WaveHealthStart = 2.0f;
    Endless.WaveHealthGrowth = 3.0f;
    // The factor is 2 × 4^41, about 9.7e24; times the capped 1e12 it would be near 1e37, so the
    // second cap decides.
    EXPECT_FLOAT_EQ(BwBuildWaveGroups(Context, nullptr, 42).HealthMultiplier, 1e30f);
    // Wave 3 is two steps past wave 1, hence 4^2 = 16 on top of the start of 2.
    EXPECT_FLOAT_EQ(BwBuildWaveGroups(Context, nullptr, 3).HealthMultiplier,
                    MakeEndlessWave(Context, 3).HealthMultiplier * 2.0f * 16.0f);
}

// Multiples of 10 are also multiples of 5, so on these waves a boss and a twist both fall due and
// the boss must win. Five waves earlier only the twist is due.
TEST_F(BwWavesTest, BossWavesBringADifferentBossEachTimeAndNoTwist)
{
    FBwEndlessRules& Endless = Rules->Endless;
    Endless.TwistEvery = 5;
    // The boss rush would replace the usual pick on its wave and break the comparison with
    // PickBoss, so 0 turns it off.
    Endless.BossRushWave = 0;
    // Null before the first round, so the first boss has nothing to differ from.
    const UBwEnemyDefinition* Previous = nullptr;
    for (int32 Wave = 10; Wave <= 300; Wave += 10)
    {
        const FBwWave Made = MakeEndlessWave(Context, Wave);
        const FBwWaveGroup* const Boss = FindBossGroup(Made);
        ASSERT_NE(Boss, nullptr) << Wave;
        // PickBoss takes the number of the boss wave, not of the wave: wave 30 asks for boss 3.
        EXPECT_EQ(Boss->Enemy.Get(), PickBoss(Context, Wave / 10)) << Wave;
        EXPECT_NE(Boss->Enemy.Get(), Previous) << Wave;
        EXPECT_TRUE(Made.Twist.IsNone()) << Wave;
        EXPECT_EQ(Boss->Count, 1);
        Previous = Boss->Enemy;

        const FBwWave Fifth = MakeEndlessWave(Context, Wave - 5);
        EXPECT_EQ(Fifth.Twist, FName("Twist.Swarm")) << Wave - 5;
        EXPECT_EQ(FindBossGroup(Fifth), nullptr);
    }
    // A single boss may follow itself.
    Endless.Bosses = {Ogre};
    EXPECT_EQ(PickBoss(Context, 7), Ogre);
}

TEST_F(BwWavesTest, TheBossComesHalfwayWithItsOwnHealthGrowth)
{
    FBwEndlessRules& Endless = Rules->Endless;
    Endless.Escorts.clear();
    Endless.BossRushWave = 0;
    const FBwWave Wave = MakeEndlessWave(Context, 30);
    const FBwWaveGroup* const Boss = FindBossGroup(Wave);
    ASSERT_NE(Boss, nullptr);
    // The moment the last ordinary enemy appears: a group's delay plus one interval for each enemy
    // after its first, and the latest of these over the groups. The boss group is left out, as its
    // own delay is what gets derived from this.
    float LastSpawn = 0.0f;
    for (const FBwWaveGroup& Group : Wave.Groups)
    {
        if (&Group != Boss)
        {
            LastSpawn =
                std::max(LastSpawn, static_cast<float>(Group.Count - 1) * Group.SpawnInterval + Group.StartDelay);
        }
    }
    EXPECT_FLOAT_EQ(Boss->StartDelay, LastSpawn * 0.5f);
    // (0.06 × 20 + 1) × 2.8 against the wave's health, never below half of it.
    const double Own = (0.06f * 20.0 + 1.0) * 2.8f;
    // On wave 30 the boss's own growth gives 2.2 × 2.8 = 6.16. The wave stands at about 4.5 ×
    // 1.12^28, some 107, so the ratio is far under a half and the floor of 0.5 applies.
    const double Share = std::max(0.5, Own / Wave.HealthMultiplier);
    EXPECT_FLOAT_EQ(Boss->HealthScale, static_cast<float>(Share));
    // With neither escorts nor a rush the boss is the last group added, so back() finds it.
    EXPECT_FLOAT_EQ(MakeEndlessWave(Context, 300).Groups.back().HealthScale, 0.5f);
}

// Captain stands in the mix twice, once with a first wave of 1000, yet the count at the end allows
// exactly one group of it on the rush wave: a kind listed twice isn't sent twice.
TEST_F(BwWavesTest, TheBossRushBringsTheRealBossAndEveryMiniboss)
{
    UBwEnemyDefinition* const Captain = AddKind("Captain");
    Captain->bMiniboss = true;
    FBwEndlessRules& Endless = Rules->Endless;
    Endless.Escorts.clear();
    Endless.Enemies.resize(4);
    Endless.Enemies[2].Enemy = Captain;
    Endless.Enemies[2].FirstWave = 1000;
    Endless.Enemies[3].Enemy = Captain;
    Endless.BossRushWave = 20;
    const FBwWave Wave = MakeEndlessWave(Context, 20);
    const FBwWaveGroup* const Boss = FindBossGroup(Wave);
    ASSERT_NE(Boss, nullptr);
    // Wyrm is marked as a boss by its own kind, whereas Ogre is merely listed among the bosses;
    // the rush has to prefer the former.
    EXPECT_EQ(Boss->Enemy.Get(), Wyrm);
    EXPECT_EQ(Wave.Groups.back().Enemy.Get(), Captain);
    // The miniboss comes in together with the boss, not after it.
    EXPECT_FLOAT_EQ(Wave.Groups.back().StartDelay, Boss->StartDelay);
    EXPECT_EQ(std::count_if(Wave.Groups.begin(), Wave.Groups.end(),
                            [Captain](const FBwWaveGroup& Group) { return Group.Enemy.Get() == Captain; }),
              1);
}

TEST_F(BwWavesTest, TheSameSeedComposesTheSameWave)
{
    Context.Mutators = {};
    const FName Rogue[] = {BwMutatorRogueBosses()};
    Context.Mutators = Rogue;
    // A spread of cases: wave 5 gains a rogue boss through the mutator and wave 20 has a regular
    // one, so the affix rolls are compared too.
    for (const int32 Wave : {3, 5, 15, 20, 57})
    {
        const FBwWave First = BwBuildWaveGroups(Context, nullptr, Wave);
        const FBwWave Second = BwBuildWaveGroups(Context, nullptr, Wave);
        // An ASSERT, because the loop below indexes both waves by the length of the first.
        ASSERT_EQ(First.Groups.size(), Second.Groups.size()) << Wave;
        for (size_t Index = 0; Index < First.Groups.size(); ++Index)
        {
            EXPECT_EQ(First.Groups[Index].Enemy, Second.Groups[Index].Enemy) << Wave;
            EXPECT_EQ(First.Groups[Index].Count, Second.Groups[Index].Count) << Wave;
            EXPECT_EQ(First.Groups[Index].StartDelay, Second.Groups[Index].StartDelay) << Wave;
            EXPECT_EQ(First.Groups[Index].Affixes, Second.Groups[Index].Affixes) << Wave;
        }
        EXPECT_EQ(First.Twist, Second.Twist) << Wave;
    }
    // Another seed draws another mix somewhere along the way.
    FBwWaveContext Other = Context;
    Other.Seed = 99;
    // Two seeds may well agree on a single wave with just two kinds to draw from, so one
    // difference among waves 2 to 39 is enough, and the loop stops there.
    bool bDiffers = false;
    for (int32 Wave = 2; Wave < 40 && !bDiffers; ++Wave)
    {
        const FBwWave A = MakeEndlessWave(Context, Wave);
        const FBwWave B = MakeEndlessWave(Other, Wave);
        bDiffers = A.Groups.size() != B.Groups.size() || A.Groups[0].Enemy != B.Groups[0].Enemy;
    }
    EXPECT_TRUE(bDiffers);
}

TEST_F(BwWavesTest, EscortsNeverEscortTheirOwnKind)
{
    FBwEndlessRules& Endless = Rules->Endless;
    // A chance of 1 takes the roll out of it: a drawn group that isn't of the escort's kind must
    // get one.
    Endless.Escorts[0].Chance = 1.0f;
    Endless.Escorts[0].Delay = 1.5f;
    const FBwWave Wave = MakeEndlessWave(Context, 7);
    int32 Escorts = 0;
    for (size_t Index = 0; Index < 3; ++Index)
    {
        const FBwWaveGroup& Group = Wave.Groups[Index];
        if (Group.Enemy.Get() != Runner)
        {
            // Groups 0 to 2 are the drawn ones and escorts follow from 3 in the order of the
            // groups they go with. Escorts counts those found so far and so gives the next index.
            const FBwWaveGroup& Escort = Wave.Groups[3 + static_cast<size_t>(Escorts++)];
            EXPECT_EQ(Escort.Enemy.Get(), Runner);
            EXPECT_EQ(Escort.Count, 1);
            EXPECT_FLOAT_EQ(Escort.StartDelay, Group.StartDelay + 1.5f);
        }
    }
    // Runner groups were skipped in the loop; the total shows that no escort was added for them.
    EXPECT_EQ(Wave.Groups.size(), 3u + static_cast<size_t>(Escorts));
    Endless.Escorts[0].FirstWave = 8;
    EXPECT_EQ(MakeEndlessWave(Context, 7).Groups.size(), 3u);
}

TEST_F(BwWavesTest, AnEmptyMixSendsNothingAndSaysWhy)
{
    // Two ways for an entry to drop out: a weight of 0 can't be drawn, and a first wave of 50 is
    // still ahead at wave 10. The list holds two entries, but none of them is usable.
    Rules->Endless.Enemies[0].Weight = 0.0f;
    Rules->Endless.Enemies[1].FirstWave = 50;
    FLogCapture Log;
    EXPECT_TRUE(MakeEndlessWave(Context, 10).Groups.empty());
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning,
                        "Endless wave 10 has no enemies to send: the rules' Endless enemy list is empty."),
              1);
    // Without rules there is nothing to compose from, and the result must be an empty wave.
    Context.Rules = nullptr;
    EXPECT_TRUE(BwBuildWaveGroups(Context, nullptr, 10).Groups.empty());
}

TEST_F(BwWavesTest, AuthoredWavesFillTheirOpenBossGroups)
{
    const FBwWave Wave = GetWave(Context, 1);
    ASSERT_EQ(Wave.Groups.size(), 2u);
    EXPECT_EQ(Wave.Groups[0].Enemy.Get(), Grunt);
    EXPECT_EQ(Wave.Groups[1].Enemy.Get(), PickBoss(Context, 1));
    EXPECT_NE(Wave.Groups[1].Enemy.Get(), nullptr);
    // Past the authored waves of a match that isn't endless there are no groups, though the wave
    // still carries the bonus of 25 that wave 1 also starts from.
    Context.bEndless = false;
    EXPECT_TRUE(GetWave(Context, 2).Groups.empty());
    EXPECT_EQ(GetWave(Context, 2).ClearBonus, 25);
    // Waves are numbered from 1, so 0 is out of range and gives an empty wave.
    EXPECT_TRUE(GetWave(Context, 0).Groups.empty());
}

TEST_F(BwWavesTest, TheContextsHealthSwitchesReplaceTheRulesStartAndGrowth)
{
    Rules->Endless.WaveHealthStart = 2.0f;
    Rules->Endless.WaveHealthGrowth = 3.0f;
    // MakeEndlessWave leaves the health overrides out, which makes this the base that the built
    // waves are measured against.
    const float Plain = MakeEndlessWave(Context, 3).HealthMultiplier;
    Context.HealthSwitches = FBwHealthSwitches{};
    // Start 2 and growth 3 over two waves: × 2 × 4².
    EXPECT_FLOAT_EQ(BwBuildWaveGroups(Context, nullptr, 3).HealthMultiplier, Plain * 32.0f);
    Context.HealthSwitches.Start = 0.5f;
    // A growth of 0 is a real setting that switches growth off, giving 0.5 × 1^2, while a start of
    // 0 below counts as not set.
    Context.HealthSwitches.ExtraGrowth = 0.0f;
    EXPECT_FLOAT_EQ(BwBuildWaveGroups(Context, nullptr, 3).HealthMultiplier, Plain * 0.5f);
    // A start of 0 or less and a negative growth leave the rules' own.
    Context.HealthSwitches.Start = 0.0f;
    Context.HealthSwitches.ExtraGrowth = -1.0f;
    EXPECT_FLOAT_EQ(BwBuildWaveGroups(Context, nullptr, 3).HealthMultiplier, Plain * 32.0f);
}

// Converting a float that is not a number or out of range to an integer is undefined in C++, so
// both cases must be settled before the conversion: the first as 0, the second as the largest
// int32.
TEST_F(BwWavesTest, ANotANumberClearBonusMultiplierGivesNoBonus)
{
    Context.Difficulty.WaveBonus = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(BwBuildWaveGroups(Context, nullptr, 1).ClearBonus, 0);
    Context.Difficulty.WaveBonus = 1.0e30f;
    EXPECT_EQ(BwBuildWaveGroups(Context, nullptr, 1).ClearBonus, std::numeric_limits<int32>::max());
}

// The name is matched without regard to case. RUNNER isn't among the bosses and is found in the
// mix, and the same forced name also decides the rogue boss.
TEST_F(BwWavesTest, AForcedBossKindWinsWhereItExists)
{
    Context.BossKind = FString("wyrm");
    EXPECT_EQ(PickBoss(Context, 4), Wyrm);
    Context.BossKind = FString("RUNNER");
    EXPECT_EQ(PickBoss(Context, 4), Runner) << "the endless mix is searched after the bosses";
    EXPECT_EQ(PickRogueBoss(Context), Runner);
    Context.BossKind = FString("Dragon");
    // The same context without a forced name, to get the pick that the usual chain would make.
    FBwWaveContext Chained = Context;
    Chained.BossKind.reset();
    EXPECT_EQ(PickBoss(Context, 4), PickBoss(Chained, 4)) << "an unknown kind falls back to the chain";
}

TEST_F(BwWavesTest, RogueBossesBringAHalfHealthBossToWaveFive)
{
    const FName Rogue[] = {BwMutatorRogueBosses()};
    Context.Mutators = Rogue;
    Rules->Endless.Escorts.clear();
    // No twist may fall on wave 5 here, so that the built wave differs from the plain one by the
    // rogue group alone.
    Rules->Endless.TwistEvery = 0;
    const FBwWave Plain = GetWave(Context, 5);
    const FBwWave Wave = BwBuildWaveGroups(Context, nullptr, 5);
    ASSERT_EQ(Wave.Groups.size(), Plain.Groups.size() + 1);
    const FBwWaveGroup& Boss = Wave.Groups.back();
    // The boss that is a boss by its own kind is never the rogue.
    EXPECT_EQ(Boss.Enemy.Get(), Ogre);
    EXPECT_TRUE(Boss.bBoss);
    EXPECT_FLOAT_EQ(Boss.HealthScale, 0.5f);
    // Measured on the plain wave, so the rogue group doesn't enter into its own start time.
    EXPECT_FLOAT_EQ(Boss.StartDelay, BwWaveLastSpawnTime(Plain) * 0.5f);
    EXPECT_EQ(Boss.Affixes, BwPickBossAffixes(Context.Seed, 1, 1000));
    EXPECT_FALSE(BwBuildWaveGroups(Context, nullptr, 6).HasBoss());
}

TEST_F(BwWavesTest, DifficultyMutatorsSkillsTwistsAndPactsApplyInOrder)
{
    FBwWaveGroup& Single = Rules->Waves[0].Groups[0];
    Single.Count = 1;
    Rules->Waves[0].Groups[1].Count = 4;
    // Single refers into this array and mustn't be used once it has grown, so the next line goes
    // through back(). The wave now has one Grunt, a boss group of 4 and a Grunt group of 5.
    Rules->Waves[0].Groups.push_back(Single);
    Rules->Waves[0].Groups.back().Count = 5;
    Context.Difficulty.EnemyCount = 0.5f;
    Context.Difficulty.WaveBonus = 1.5f;
    const FName GoldDust[] = {FName("GoldDust")};
    Context.Mutators = GoldDust;
    const FBwWave Wave = BwBuildWaveGroups(Context, nullptr, 1);
    EXPECT_EQ(Wave.Groups[0].Count, 1) << "one enemy stays one";
    EXPECT_EQ(Wave.Groups[1].Count, 4) << "boss groups keep their count";
    EXPECT_EQ(Wave.Groups[2].Count, 3) << "2.5 rounds up";
    // 25 × 1.5 = 37.5 rounds to 38, then × 2 for Gold Dust.
    EXPECT_EQ(Wave.ClearBonus, 76);

    // A twist on a wave without a boss, then the pacts, then the context's health scale.
    Context.Mutators = {};
    Context.Difficulty = FBwDifficulty();
    Context.HealthScale = 3.0f;
    // Takes out the boss group, because a twist isn't applied to a wave with a boss. Groups of 1
    // and 5 remain.
    Rules->Waves[0].Groups.erase(Rules->Waves[0].Groups.begin() + 1);
    Rules->Waves[0].Twist = FName("Twist.Swarm");
    Rules->Endless.Twists[0].HealthMultiplier = 2.0f;
    const TArray<FName> Pacts = {FName("Pact.Giants")};
    const FBwWave Twisted = BwBuildWaveGroups(Context, &Pacts, 1);
    // 1 × 2 = 2, then × 0.7 = 1.4 → 1; 5 × 2 = 10 → 7.
    EXPECT_EQ(Twisted.Groups[0].Count, 1);
    EXPECT_EQ(Twisted.Groups[1].Count, 7);
    // Twist 2, pact 1.6 and context scale 3 multiply to 9.6; the override factor is 1 in this
    // fixture.
    EXPECT_FLOAT_EQ(Twisted.HealthMultiplier, 2.0f * 1.6f * 3.0f);
    EXPECT_FLOAT_EQ(Twisted.BountyMultiplier, 12.0f / 8.0f);

    // A wave with a boss keeps its twist unapplied.
    Rules->Waves[0].Groups[0].bBoss = true;
    // Just the context's scale of 3 remains: the twist's factor of 2 is held back by the boss, and
    // no pacts are passed.
    EXPECT_FLOAT_EQ(BwBuildWaveGroups(Context, nullptr, 1).HealthMultiplier, 3.0f);
}

// The roll depends on the seed, the wave number and the group's index in the finished wave, so
// adding or reordering groups changes what they resist. The boss group rolls like the others.
TEST_F(BwWavesTest, AdvancedInvadersResistWhatTheirGroupRolled)
{
    const FName Invaders[] = {BwMutatorAdvancedInvaders()};
    Context.Mutators = Invaders;
    const FBwWave Wave = BwBuildWaveGroups(Context, nullptr, 30);
    ASSERT_GE(Wave.Groups.size(), 4u);
    for (size_t Index = 0; Index < Wave.Groups.size(); ++Index)
    {
        EXPECT_EQ(Wave.Groups[Index].Resists, BwRollGroupResists(Context.Seed, 30, static_cast<int32>(Index)));
    }
    Context.Mutators = {};
    EXPECT_TRUE(BwBuildWaveGroups(Context, nullptr, 30).Groups[0].Resists.empty());
}

TEST_F(BwWavesTest, EnemySkillsScaleTheHorde)
{
    FBwEnemySkillScales Skills;
    Skills.bHasSkills = true;
    Skills.SetScale({EBwEnemySkill::Horde, FName()}, 2.0f);
    // The context gets the address, so Skills has to live until the last wave is built with it.
    Context.EnemySkills = &Skills;
    const FBwWave Wave = BwBuildWaveGroups(Context, nullptr, 1);
    // The default count of 5 is doubled.
    EXPECT_EQ(Wave.Groups[0].Count, 10);
    EXPECT_EQ(Wave.Groups[1].Count, 5) << "the boss group is left as it is";
}

// The shipped rules, composed the way a match composes them.
class BwShippedWavesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Rules = LoadObject<UBwGameRules>(nullptr, "/Game/Data/DA_Rules_Bramble.DA_Rules_Bramble");
        // A fatal failure in SetUp keeps the test body from running, so the body may use Rules
        // without checking it.
        ASSERT_NE(Rules, nullptr) << "the shipped rules didn't load";
        Context.Rules = Rules;
        Context.bEndless = true;
        Context.Seed = 20261219;
    }

    UBwGameRules* Rules = nullptr;
    FBwWaveContext Context;
};

TEST_F(BwShippedWavesTest, TheTenWavesAndTheEndlessOnesAreSane)
{
    const FBwEndlessRules& Endless = Rules->Endless;
    ASSERT_EQ(Rules->Waves.size(), 10u);
    // The health of each wave, worked by hand: the authored wave's multiplier (1, 1.15, 1.3, 1.5, 1.7, 1.9, 2.2,
    // 2.6, 3, 3.8), or past them 4.5 × 1.16^(n - 11); the Stampede's 0.7 on wave 5; then the overrides
    // 0.3 × 1.025^(n - 1) on every wave.
    const struct
    {
        int32 Number;
        double Health;
    } Cases[] = {
        {1, 0.3},         // 1 × 0.3
        {2, 0.353625},    // 1.15 × 0.3 × 1.025
        {3, 0.40974375},  // 1.3 × 0.3 × 1.025^2
        {4, 0.48460078},  // 1.5 × 0.3 × 1.025^3
        {5, 0.39406120},  // 1.7 × 0.7 × 0.3 × 1.025^4
        {6, 0.64490268},  // 1.9 × 0.3 × 1.025^5
        {7, 0.76539766},  // 2.2 × 0.3 × 1.025^6
        {8, 0.92717489},  // 2.6 × 0.3 × 1.025^7
        {9, 1.0965626},   // 3 × 0.3 × 1.025^8
        {10, 1.4237038},  // 3.8 × 0.3 × 1.025^9
        {11, 1.7281141},  // 4.5 × 0.3 × 1.025^10
        {20, 8.2074664},  // 4.5 × 1.16^9 × 0.3 × 1.025^19
        {100, 8487064.1}, // 4.5 × 1.16^89 × 0.3 × 1.025^99
    };
    for (const auto& Case : Cases)
    {
        const int32 Number = Case.Number;
        const FBwWave Wave = BwBuildWaveGroups(Context, nullptr, Number);
        ASSERT_FALSE(Wave.Groups.empty()) << Number;
        for (const FBwWaveGroup& Group : Wave.Groups)
        {
            EXPECT_NE(Group.Enemy.Get(), nullptr) << Number;
            EXPECT_GE(Group.Count, 1) << Number;
        }
        // Holds for the authored waves as well: a boss belongs on each multiple of BossEvery and
        // nowhere else.
        EXPECT_EQ(Wave.HasBoss(), Number % Endless.BossEvery == 0) << Number;
        // The tolerance is relative, one millionth of the value, since the cases run from 0.3 to
        // over eight million; a fixed one would suit only one end.
        EXPECT_NEAR(Wave.HealthMultiplier, Case.Health, Case.Health * 1e-6) << Number;
    }
    // Wave 5 carries the stampede.
    const FBwWave Authored = GetWave(Context, 5);
    const FBwWave Fifth = BwBuildWaveGroups(Context, nullptr, 5);
    const FBwWaveTwist* const Stampede = Endless.FindTwist(FName("Twist.Stampede"));
    ASSERT_NE(Stampede, nullptr);
    EXPECT_EQ(Fifth.Twist, FName("Twist.Stampede"));
    for (size_t Index = 0; Index < Fifth.Groups.size(); ++Index)
    {
        // With default difficulty and no mutators, skills or pacts, the twist is all that changes
        // the counts. The expected number goes through the same scaling function, so rounding
        // agrees.
        EXPECT_EQ(Fifth.Groups[Index].Count,
                  BwScaleGroupCount(Authored.Groups[Index].Count, Stampede->CountMultiplier));
    }
    const FBwWave Eleventh = MakeEndlessWave(Context, 11);
    // Composed without the overrides, so this is the bare start value and not the 1.728 listed for
    // wave 11 above.
    EXPECT_FLOAT_EQ(Eleventh.HealthMultiplier, Endless.StartHealthMultiplier);
    int32 Drawn = 0;
    // Each group needs at least one enemy, so a total smaller than GroupsPerWave makes fewer
    // groups. Escorts and bosses come after these and stay out of the sum.
    for (int32 Index = 0; Index < std::min(Endless.GroupsPerWave, Endless.BaseCount); ++Index)
    {
        Drawn += Eleventh.Groups[static_cast<size_t>(Index)].Count;
    }
    // Less is allowed, because a kind's limit per group can drop part of the total.
    EXPECT_LE(Drawn, Endless.BaseCount);
}
