/*
 * Pins the numbers and lookups that shape endless waves: which enemy, twist or pact an id finds,
 * which waves have bosses or offer pacts, how large clumps are and how chosen pacts add up. Each
 * test builds its own FBwEndlessRules, which starts with the built-in values and six pacts, and
 * changes just the fields it needs. Several expectations therefore rest on those defaults, and a
 * change to them shows up in more than the defaults test.
 */
#include "Rules/BwEndlessRules.h"

#include "BwReflectedFieldText.h"
#include "Rules/BwEnemyDefinition.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/ScriptStruct.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
const FBwFieldText BwEndlessEnemyDefaults[] = {
    {"Enemy", "None"}, {"Weight", "1"}, {"FirstWave", "1"}, {"SpawnInterval", "0.8"}, {"MaxInGroup", "0"},
};

const FBwFieldText BwEndlessEscortDefaults[] = {
    {"Enemy", "None"},
    {"Chance", "0.25"},
    {"FirstWave", "1"},
    {"Delay", "1"},
};

// Pacts has no text here because its entries are long; the test checks them one by one with
// BwDefaultPactTexts.
const FBwFieldText BwEndlessRulesDefaults[] = {
    {"Enemies", "[]"},
    {"Escorts", "[]"},
    {"Bosses", "[]"},
    {"BossEvery", "10"},
    {"BossRushWave", "100"},
    {"BossStartHealthMultiplier", "2.8"},
    {"BossHealthGrowth", "0.06"},
    {"BossLeastShareOfWave", "0.5"},
    {"BaseCount", "30"},
    {"CountPerWave", "3"},
    {"GroupsPerWave", "3"},
    {"GroupStagger", "4"},
    {"ClumpSizeStart", "2"},
    {"ClumpSizeGrowth", "0.8"},
    {"ClumpGapFraction", "0.3"},
    {"ClumpMinGap", "0.15"},
    {"StartHealthMultiplier", "4.5"},
    {"HealthGrowth", "0.12"},
    {"WaveHealthStart", "0.3"},
    {"WaveHealthGrowth", "0.025"},
    {"BountyGrowth", "0.08"},
    {"ClearBonusBase", "20"},
    {"ClearBonusPerWave", "5"},
    {"Twists", "[]"},
    {"TwistEvery", "5"},
    {"Pacts", nullptr},
    {"PactFirstWave", "100"},
    {"PactEvery", "10"},
    {"PactChoices", "3"},
    {"PactMinCountShare", "0.25"},
    {"PactMaxSpeed", "2"},
    {"PactSeconds", "30"},
    {"ScoreMultiplierPerWave", "0.1"},
};

// The six built-in pacts in order; every one has ArmorPerWave 0 and the other two multipliers 1.
const FBwFieldText BwDefaultPactTexts[] = {
    {"Pacts[0]", "(Id=Pact.IronHides, DisplayName=Iron Hides, Description=A fifth fewer enemies, every one wearing 20 "
                 "more armour., CountMultiplier=0.8, HealthMultiplier=1, SpeedMultiplier=1, ArmorAdd=20, "
                 "ArmorPerWave=0, SpawnIntervalMultiplier=1, BountyMultiplier=1)"},
    {"Pacts[1]", "(Id=Pact.FastAndFew, DisplayName=Fast and Few, Description=A quarter fewer enemies, every one 30% "
                 "faster., CountMultiplier=0.75, HealthMultiplier=1, SpeedMultiplier=1.3, ArmorAdd=0, "
                 "ArmorPerWave=0, SpawnIntervalMultiplier=1, BountyMultiplier=1)"},
    {"Pacts[2]", "(Id=Pact.Giants, DisplayName=Giants, Description=30% fewer enemies, every one with 60% more "
                 "health., CountMultiplier=0.7, HealthMultiplier=1.6, SpeedMultiplier=1, ArmorAdd=0, "
                 "ArmorPerWave=0, SpawnIntervalMultiplier=1, BountyMultiplier=1)"},
    {"Pacts[3]", "(Id=Pact.ThickBlood, DisplayName=Thick Blood, Description=15% fewer enemies, every one with twice "
                 "the health., CountMultiplier=0.85, HealthMultiplier=2, SpeedMultiplier=1, ArmorAdd=0, "
                 "ArmorPerWave=0, SpawnIntervalMultiplier=1, BountyMultiplier=1)"},
    {"Pacts[4]", "(Id=Pact.ArmouredPack, DisplayName=Armoured Pack, Description=A quarter fewer enemies, each with 10 "
                 "more armour and 25% more health., CountMultiplier=0.75, HealthMultiplier=1.25, "
                 "SpeedMultiplier=1, ArmorAdd=10, ArmorPerWave=0, SpawnIntervalMultiplier=1, BountyMultiplier=1)"},
    {"Pacts[5]", "(Id=Pact.FewAndHasty, DisplayName=Few and Hasty, Description=35% fewer enemies, each 50% faster "
                 "with 25% more health., CountMultiplier=0.65, HealthMultiplier=1.25, SpeedMultiplier=1.5, "
                 "ArmorAdd=0, ArmorPerWave=0, SpawnIntervalMultiplier=1, BountyMultiplier=1)"},
};

// The strong pointer keeps the new object from being garbage collected. Tests hand the rules the
// bare pointer from Get(), so they must hold on to the strong one for as long as the rules are
// used.
TStrongObjectPtr<UBwEnemyDefinition> MakeEndlessTestKind(const char* VisualId)
{
    TStrongObjectPtr<UBwEnemyDefinition> Kind(NewObject<UBwEnemyDefinition>());
    Kind->VisualId = FName(VisualId);
    return Kind;
}
} // namespace

TEST(BwEndlessRules, DefaultsWithTheSixBuiltInPacts)
{
    const FBwEndlessEnemy Enemy;
    BwExpectDefaultsTable(*StaticStruct<FBwEndlessEnemy>(), &Enemy, BwEndlessEnemyDefaults);
    const FBwEndlessEscort Escort;
    BwExpectDefaultsTable(*StaticStruct<FBwEndlessEscort>(), &Escort, BwEndlessEscortDefaults);
    const FBwEndlessRules Rules;
    BwExpectDefaultsTable(*StaticStruct<FBwEndlessRules>(), &Rules, BwEndlessRulesDefaults);
    // The texts below cover indexes 0 to 5, so a seventh pact would go unnoticed without this
    // count.
    EXPECT_EQ(Rules.Pacts.size(), 6u);
    BwExpectFieldTexts(*StaticStruct<FBwEndlessRules>(), &Rules, BwDefaultPactTexts);
}

TEST(BwEndlessRules, FindsTwistsAndPactsById)
{
    FBwEndlessRules Rules;
    Rules.Twists.resize(2);
    Rules.Twists[0].Id = FName("Twist.Swarm");
    Rules.Twists[1].Id = FName("Twist.Swarm");
    // FName compares without case, so "twist.swarm" finds "Twist.Swarm", and of two entries with
    // the same id the first is returned. Twists and pacts are looked up separately: a twist's id
    // finds no pact.
    EXPECT_EQ(Rules.FindTwist(FName("twist.swarm")), &Rules.Twists[0]);
    EXPECT_EQ(Rules.FindTwist(FName("Twist.Other")), nullptr);
    EXPECT_EQ(Rules.FindPact(FName("Pact.Giants")), &Rules.Pacts[2]);
    EXPECT_EQ(Rules.FindPact(FName("Twist.Swarm")), nullptr);

    // A none id is never found, not even where an entry has none.
    Rules.Twists.emplace_back();
    EXPECT_EQ(Rules.FindTwist(FName()), nullptr);
}

// Two kinds share the id Runner, one as an escort and one as a boss, and the escort must win
// because escorts are searched first. The first mix entry and the first boss are left null, so the
// search also has to step over empty entries, and a none id must not match them.
TEST(BwEndlessRules, FindsEnemyKindsInMixThenEscortsThenBosses)
{
    const TStrongObjectPtr<UBwEnemyDefinition> Grunt = MakeEndlessTestKind("Grunt");
    const TStrongObjectPtr<UBwEnemyDefinition> EscortRunner = MakeEndlessTestKind("Runner");
    const TStrongObjectPtr<UBwEnemyDefinition> BossRunner = MakeEndlessTestKind("Runner");
    const TStrongObjectPtr<UBwEnemyDefinition> Dragon = MakeEndlessTestKind("Dragon");
    FBwEndlessRules Rules;
    Rules.Enemies.resize(2);
    Rules.Enemies[1].Enemy = Grunt.Get();
    Rules.Escorts.resize(1);
    Rules.Escorts[0].Enemy = EscortRunner.Get();
    Rules.Bosses = {nullptr, BossRunner.Get(), Dragon.Get()};
    EXPECT_EQ(Rules.FindEnemyByVisualId(FName("Grunt")), Grunt.Get());
    EXPECT_EQ(Rules.FindEnemyByVisualId(FName("Runner")), EscortRunner.Get());
    EXPECT_EQ(Rules.FindEnemyByVisualId(FName("Dragon")), Dragon.Get());
    EXPECT_EQ(Rules.FindEnemyByVisualId(FName("Wyrm")), nullptr);
    EXPECT_EQ(Rules.FindEnemyByVisualId(FName()), nullptr);
}

TEST(BwEndlessRules, BossNumbersAndPactWaves)
{
    FBwEndlessRules Rules;
    // The number is the wave divided by BossEvery, rounded down and at least 1: 19 / 10 gives 1,
    // 30 / 10 gives 3, and 4 / 10 is raised from 0 to 1. A BossEvery of 0 counts as 1, so wave 7
    // below gives 7.
    const int32 BossCases[][2] = {{-3, 1}, {4, 1}, {10, 1}, {19, 1}, {30, 3}};
    for (const auto& [Wave, Boss] : BossCases)
    {
        EXPECT_EQ(Rules.BossNumber(Wave), Boss) << Wave;
    }
    Rules.BossEvery = 0;
    EXPECT_EQ(Rules.BossNumber(7), 7);

    // With the defaults the breaks before waves 101, 111, 121 offer pacts.
    for (const int32 Wave : {100, 101, 102, 110, 111, 121, INT32_MIN, INT32_MAX})
    {
        // The rule looks at the wave just finished: for 111 that is 110, ten past PactFirstWave
        // and so a multiple of PactEvery. The extremes are included because taking 1 from
        // INT32_MIN doesn't fit an int32.
        const bool bOffer = Wave == 101 || Wave == 111 || Wave == 121;
        EXPECT_EQ(Rules.IsPactWave(Wave), bOffer) << Wave;
    }
    // Breaks now follow waves 5, 8 and 11, so wave 9 offers pacts and wave 10 does not. A
    // PactEvery of 0 offers them before every wave from there on, while a PactFirstWave of 0 turns
    // them off.
    Rules.PactFirstWave = 5;
    Rules.PactEvery = 3;
    EXPECT_TRUE(Rules.IsPactWave(9));
    EXPECT_FALSE(Rules.IsPactWave(10));
    Rules.PactEvery = 0;
    EXPECT_TRUE(Rules.IsPactWave(10));
    Rules.PactFirstWave = 0;
    EXPECT_FALSE(Rules.IsPactWave(10));
    // The first wave is set back to 5 so that the empty pact list is the one reason left for no
    // offer.
    Rules.PactFirstWave = 5;
    Rules.Pacts.clear();
    EXPECT_FALSE(Rules.IsPactWave(10));
}

// With the defaults (start 2, growth 0.8) wave 1 comes in pairs, 10 in sixes, 100 in nines and 5000 in sixteens;
// a slider of 0 (or below) sends them one at a time, and a huge slider stops at 100000.
TEST(BwEndlessRules, ClumpSizesGrowWithTheWaveAndTheSlider)
{
    FBwEndlessRules Rules;
    struct FCase
    {
        int32 Wave;
        float Slider;
        int32 Size;
    };
    // The slider multiplies the size: wave 1 gives 2 x 2 = 4 at slider 2, and 2 x 0.4 = 0.8 at
    // slider 0.4, which is held at 1. Waves of 0 and below count as wave 1.
    const FCase Cases[] = {
        {1, 1.0f, 2},  {10, 1.0f, 6}, {100, 1.0f, 9},    {5000, 1.0f, 16}, {0, 1.0f, 2},
        {-5, 1.0f, 2}, {1, 0.0f, 1},  {700, 0.0f, 1},    {700, -2.0f, 1},  {1, 0.4f, 1},
        {1, 2.0f, 4},  {10, 0.5f, 3}, {1, 1e9f, 100000},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Rules.BwClumpSize(Case.Wave, Case.Slider).Size, Case.Size) << Case.Wave << " at " << Case.Slider;
    }
    Rules.ClumpGapFraction = 0.25f;
    Rules.ClumpMinGap = 0.1f;
    const FBwClumpShape Shape = Rules.BwClumpSize(3, 1.0f);
    EXPECT_EQ(Shape.GapFraction, 0.25f);
    EXPECT_EQ(Shape.MinGap, 0.1f);
}

// An offer depends on the seed, the wave and the rules alone, so the same call gives the same
// pacts in the same order. The expected names change with the hash, the stream or the built-in
// pact list.
TEST(BwEndlessRules, PactOffersReplayFromTheSeedAndTheWave)
{
    FBwEndlessRules Rules;
    // Worked out by hand from the hash combine and the random stream.
    const TArray<FName> Offer = Rules.RollPactOffer(42, 101);
    EXPECT_EQ(Offer, (TArray<FName>{FName("Pact.FewAndHasty"), FName("Pact.IronHides"), FName("Pact.FastAndFew")}));
    EXPECT_EQ(Rules.RollPactOffer(42, 101), Offer);
    EXPECT_EQ(Rules.RollPactOffer(42, 111),
              (TArray<FName>{FName("Pact.FewAndHasty"), FName("Pact.IronHides"), FName("Pact.ArmouredPack")}));
    EXPECT_TRUE(Rules.RollPactOffer(42, 102).empty()) << "not a pact wave";

    // More choices than pacts: every pact with an id once.
    Rules.PactChoices = 10;
    // Without its id this pact can't be offered, which leaves five of the six.
    Rules.Pacts[2].Id = FName();
    EXPECT_EQ(Rules.RollPactOffer(7, 101).size(), 5u);
    Rules.PactChoices = 0;
    EXPECT_TRUE(Rules.RollPactOffer(7, 101).empty());
}

// Multipliers of the chosen pacts are multiplied together and armour is added up, and the products
// are then held to bounds. An id listed twice counts twice, which the tests use to reach those
// bounds with few pacts.
TEST(BwEndlessRules, CombinedPactsStayWithinTheirBounds)
{
    FBwEndlessRules Rules;
    Rules.Pacts.clear();
    const auto AddPact =
        [&Rules](const char* const Id, const float Count, const float Health, const float Speed, const float Armor)
    {
        // The reference is good only until the next pact is added, since growing the array may
        // move its entries.
        FBwWaveTwist& Pact = Rules.Pacts.emplace_back();
        Pact.Id = FName(Id);
        Pact.CountMultiplier = Count;
        Pact.HealthMultiplier = Health;
        Pact.SpeedMultiplier = Speed;
        Pact.ArmorAdd = Armor;
    };
    AddPact("Half", 0.5f, 2.0f, 1.0f, 5.0f);
    AddPact("More", 1.5f, 1.0f, 1.5f, 0.0f);
    AddPact("Huge", 1.0f, 1e20f, 1.0f, 0.0f);
    Rules.PactMinCountShare = 0.3f;
    Rules.PactMaxSpeed = 2.0f;

    // An unknown id is skipped, which leaves the neutral scales.
    const FBwPactScales None = Rules.CombinePacts({FName("Nonesuch")});
    EXPECT_EQ(None.CountMultiplier, 1.0f);
    EXPECT_EQ(None.HealthMultiplier, 1.0f);
    EXPECT_EQ(None.SpeedMultiplier, 1.0f);
    EXPECT_EQ(None.ArmorAdd, 0.0f);

    const FBwPactScales Halves = Rules.CombinePacts({FName("Half"), FName("Half")});
    EXPECT_FLOAT_EQ(Halves.CountMultiplier, 0.3f) << "0.25 held at the least share";
    EXPECT_FLOAT_EQ(Halves.HealthMultiplier, 4.0f);
    EXPECT_FLOAT_EQ(Halves.ArmorAdd, 10.0f);

    // Both products are 1.5 x 1.5 = 2.25: the count is held at 1 and the speed at PactMaxSpeed.
    const FBwPactScales Mores = Rules.CombinePacts({FName("More"), FName("More")});
    EXPECT_FLOAT_EQ(Mores.CountMultiplier, 1.0f) << "pacts never add enemies";
    EXPECT_FLOAT_EQ(Mores.SpeedMultiplier, 2.0f);
    Rules.PactMaxSpeed = 0.5f;
    EXPECT_FLOAT_EQ(Rules.CombinePacts({FName("More")}).SpeedMultiplier, 1.0f) << "the cap is at least 1";

    // 1e20 x 1e20 = 1e40 is beyond a float's range and would become infinity, so the health is
    // held at 1e30.
    EXPECT_FLOAT_EQ(Rules.CombinePacts({FName("Huge"), FName("Huge")}).HealthMultiplier, 1e30f);
}
