/*
 * Checks boss affixes from the list up to whole waves: the entries, the rolls, the effect on an
 * enemy's numbers, the groups that receive them and the names shown. RunTest builds one FFixture
 * with a small set of endless rules and passes it to the helpers that need it. Rolls are compared
 * with repeated rolls and with the list, so no particular outcome of a seed is written down.
 * Effects are measured against the fixed numbers of MakeStats, which is where expected values such
 * as 1500 health come from.
 */
#include "AutomationTest.h"
#include "Hud/BwEnemyTexts.h"
#include "Rules/BwDifficulty.h"
#include "Rules/BwEndlessRules.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwWaveTypes.h"
#include "TowerNumbers/BwBossAffixes.h"
#include "TowerNumbers/BwEnemyStatsForWave.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"
#include "Waves/BwWaveLineUp.h"
#include "WorldActors/BwInterfaceColours.h"

#include <algorithm>
#include <set>

// The ten boss affixes: the list itself, how many a boss rolls and which, what each does to a boss, which groups
// of a wave get them, and how they are named.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwBossAffixesTest, "Brambleward.Gameplay.BossAffixes",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwBossAffixesTestsPrivate
{
// An absolute margin. Near 1500 neighbouring floats are about 0.00012 apart, so at that size it
// asks for the exact value.
constexpr float Tolerance = 0.0001f;

struct FAffixCount
{
    const char* What;
    int32 Boss;
    int32 Affixes;
};

// The rows stand on the boss numbers where the count steps up, 3 and 6, and on a huge one that
// shows the count stops at three.
const FAffixCount AffixCounts[] = {
    {"one on the first boss", 1, 1}, {"one on the second", 2, 1}, {"two from the third", 3, 2},
    {"three from the sixth", 6, 3},  {"and no more", 1000, 3},
};

struct FBossNumber
{
    const char* What;
    int32 Wave;
    int32 Boss;
};

// These rest on the fixture's BossEvery of 10: wave 30 gives 30 / 10 = 3. Wave 4 comes before the
// first full ten and must still count as boss 1, not 0.
const FBossNumber BossNumbers[] = {
    {"wave 10's is the first", 10, 1},
    {"wave 30's the third", 30, 3},
    {"an early authored boss is the first", 4, 1},
};

// A thousand health, a hundred speed, ten armour: the numbers every affixed enemy here starts from.
FBwEnemyStats MakeStats(const bool bBoss, const bool bMiniboss)
{
    // The resistances start partway, so a rise to full immunity shows as a change. A bounty of 100
    // and a score of 200 keep each quarter a whole number.
    FBwEnemyStats Stats;
    Stats.MaxHealth = 1000.0f;
    Stats.Speed = 100.0f;
    Stats.Armor = 10.0f;
    Stats.SlowResistance = 0.2f;
    Stats.FreezeResistance = 0.5f;
    Stats.Bounty = 100;
    Stats.ScoreValue = 200;
    Stats.Size = 2.0f;
    Stats.bBoss = bBoss;
    Stats.bMiniboss = bMiniboss;
    return Stats;
}

// Keeps the order and any repeats as given; the checks below depend on both.
TArray<FName> Ids(std::initializer_list<const char*> Names)
{
    TArray<FName> Made;
    for (const char* const Name : Names)
    {
        Made.push_back(FName(Name));
    }
    return Made;
}

// Gives a roll a single text to put in a set. The order is part of it, so the same affixes rolled
// in another order count as a different text.
FString NamesText(const TArray<FName>& AffixIds)
{
    TArray<FString> Texts;
    for (const FName& Id : AffixIds)
    {
        Texts.push_back(Id.ToString());
    }
    return FString::Join(Texts, "+");
}

// A tiny game for the checks: four enemy kinds and the endless rules that refer to them. The
// strong pointers keep the kinds from being garbage collected while Endless points at them, so the
// fixture has to live as long as its rules are used.
struct FFixture
{
    FBwEndlessRules Endless;
    TStrongObjectPtr<UBwEnemyDefinition> Grunt;
    TStrongObjectPtr<UBwEnemyDefinition> Runner;
    TStrongObjectPtr<UBwEnemyDefinition> Miniboss;
    TStrongObjectPtr<UBwEnemyDefinition> Plain;

    FFixture()
    {
        Grunt.Reset(MakeKind("Grunt"));
        Runner.Reset(MakeKind("Runner"));
        Miniboss.Reset(MakeKind("Miniboss"));
        Miniboss->bMiniboss = true;
        Plain.Reset(MakeKind("Plain"));
        // Sets which boss a wave number stands for, and so how many affixes are expected in
        // CheckWaves. The table of boss numbers must change with it.
        Endless.BossEvery = 10;
        FBwEndlessEnemy& Pool = Endless.Enemies.emplace_back();
        // Grunt is the pool's only kind and Runner the only escort. That is why Escorted is
        // expected to call in Grunts and Brood to burst into Runners. Miniboss and Plain are in
        // neither list.
        Pool.Enemy = Grunt.Get();
        Pool.Weight = 1.0f;
        Pool.FirstWave = 1;
        Pool.SpawnInterval = 0.8f;
        Pool.MaxInGroup = 0;
        FBwEndlessEscort& Escort = Endless.Escorts.emplace_back();
        Escort.Enemy = Runner.Get();
        Escort.Chance = 0.25f;
        Escort.FirstWave = 1;
        Escort.Delay = 1.0f;
    }

    // The new object has no owner yet, so the caller should put it into a strong pointer straight
    // away, as the constructor does.
    static UBwEnemyDefinition* MakeKind(const char* const Id)
    {
        UBwEnemyDefinition* const Kind = NewObject<UBwEnemyDefinition>();
        Kind->VisualId = FName(Id);
        Kind->DisplayName = FText::FromString(Id);
        return Kind;
    }

    // Starts from a new boss on each call, so effects never build up between checks. The expected
    // armour for Hardened depends on the default wave, 40.
    FBwEnemyStats StatsWithAffixes(const TArray<FName>& AffixIds, const int32 Wave = 40) const
    {
        FBwEnemyStats Stats = MakeStats(true, false);
        ApplyBossAffixes(Stats, AffixIds, Wave, Endless);
        return Stats;
    }

    // A group of the kind with the defaults otherwise.
    static FBwWaveGroup& AddGroup(FBwWave& Wave, UBwEnemyDefinition* const Kind, const int32 Count,
                                  const bool bBoss = false)
    {
        FBwWaveGroup& Group = Wave.AddGroup();
        Group.Enemy = Kind;
        Group.Count = Count;
        Group.bBoss = bBoss;
        return Group;
    }
};

// Boss 1 rolls a single affix, so this is 200 draws over the seeds. The number of distinct ids
// equals the list's size only once each affix has come up, which would expose an entry that the
// roll can never reach.
bool CountDistinctAffixes()
{
    std::set<FString> Seen;
    for (int32 Seed = 1; Seed <= 200; ++Seed)
    {
        for (const FName& Id : BwPickBossAffixes(Seed, 1, 0))
        {
            Seen.insert(Id.ToString());
        }
    }
    return Seen.size() == BwGetBossAffixes().size();
}

void CheckList(FAutomationTestBase& Test)
{
    const std::span<const FBwBossAffix> Affixes = BwGetBossAffixes();
    Test.TestTrue("about ten affixes", Affixes.size() > 9);
    for (size_t Index = 0; Index < Affixes.size(); ++Index)
    {
        const FBwBossAffix& Affix = Affixes[Index];
        const FString Id = Affix.Id.ToString();
        bool bIdTaken = false;
        bool bCodeTaken = false;
        // Looks only at earlier entries, which still compares each pair once. Ids and codes are
        // tracked apart, so a failure tells which of them is shared.
        for (size_t Earlier = 0; Earlier < Index; ++Earlier)
        {
            bIdTaken = bIdTaken || Affixes[Earlier].Id == Affix.Id;
            bCodeTaken = bCodeTaken || Affixes[Earlier].Code == Affix.Code;
        }
        Test.TestFalse(FString::Printf("%s is its own", *Id), bIdTaken);
        Test.TestFalse(FString::Printf("%s has its own two letters", *Id), Affix.Code.Len() != 2 || bCodeTaken);
        Test.TestFalse(FString::Printf("%s has a name", *Id), Affix.DisplayName.IsEmpty());
        Test.TestFalse(FString::Printf("%s says what it does", *Id), BwEnemyBoostText(Affix).IsEmpty());
        // Compares addresses: the lookup has to return the list's own entry, not an equal copy.
        Test.TestTrue(FString::Printf("%s is found", *Id), BwFindBossAffix(Affix.Id) == &Affix);
        const auto Within = [](const float Value) { return Value >= 0.0f && Value <= 1.0f; };
        // A multiplier of 1 or an addition of 0 leaves a stat alone, so staying at or above those
        // means that no affix can weaken a boss. The resistances are shares and must stay between
        // 0 and 1.
        Test.TestTrue(FString::Printf("%s only toughens", *Id),
                      Affix.HealthMultiplier >= 1.0f && Affix.ArmorAdd >= 0.0f && Affix.ArmorPerWave >= 0.0f &&
                          Affix.SpeedMultiplier >= 1.0f && Affix.SizeMultiplier >= 1.0f &&
                          Within(Affix.SlowResistance) && Within(Affix.FreezeResistance));
        Test.TestTrue(FString::Printf("%s's colour is light enough for dark letters", *Id),
                      BwLuminance(Affix.Colour) > 0.4f);
    }
    // Later checks ask for these by name. As an unknown name is ignored when affixes are applied,
    // a renamed one would otherwise show up only as wrong numbers further down.
    for (const char* const Id : {"Hardened", "Bulky", "Resilient"})
    {
        Test.TestTrue(FString::Printf("%s is there", Id), BwFindBossAffix(FName(Id)) != nullptr);
    }
}

void CheckRolls(FAutomationTestBase& Test)
{
    for (const FAffixCount& Case : AffixCounts)
    {
        Test.TestEqual(Case.What, BwBossAffixCount(Case.Boss), Case.Affixes);
    }
    // The loops below make 400 rolls and gather the outcome in flags, so each rule is reported
    // once. Bosses 1 to 8 take in rolls of one, two and three affixes.
    bool bRepeatable = true;
    bool bNoRepeats = true;
    bool bRightCount = true;
    std::set<FString> Texts;
    for (int32 Seed = 1; Seed <= 50; ++Seed)
    {
        for (int32 Boss = 1; Boss <= 8; ++Boss)
        {
            const TArray<FName> Roll = BwPickBossAffixes(Seed, Boss, 0);
            // Rolls again with the same three arguments at once; a roll that drew on state left by
            // the call before would differ.
            bRepeatable = bRepeatable && Roll == BwPickBossAffixes(Seed, Boss, 0);
            const FString Text = NamesText(Roll);
            std::set<FString> Distinct;
            for (const FName& Id : Roll)
            {
                Distinct.insert(Id.ToString());
            }
            // The set drops repeats, so equal sizes mean that no affix came up twice in the roll.
            bNoRepeats = bNoRepeats && Distinct.size() == Roll.size();
            bRightCount = bRightCount && static_cast<int32>(Roll.size()) == BwBossAffixCount(Boss);
            Texts.insert(Text);
        }
    }
    Test.TestTrue("a seed and a boss always roll the same", bRepeatable);
    Test.TestTrue("each affix once on a boss", bNoRepeats);
    Test.TestTrue("as many as the boss's number brings", bRightCount);
    // With a list of ten, single-affix rolls give at most ten texts, so passing twenty needs the
    // larger rolls to vary as well.
    Test.TestTrue("and they vary with the seed and the boss", Texts.size() > 20);
    // The last argument tells apart bosses in the same wave. Two single-affix rolls can match by
    // chance, so a second seed is tried and one difference is enough.
    const bool bSevenDiffers = BwPickBossAffixes(7, 1, 0) != BwPickBossAffixes(7, 1, 1);
    Test.TestTrue("two bosses in one wave differ",
                  bSevenDiffers || BwPickBossAffixes(8, 1, 0) != BwPickBossAffixes(8, 1, 1));
    Test.TestTrue("every affix comes up in time", CountDistinctAffixes());
}

void CheckKinds(FAutomationTestBase& Test, const FFixture& Fixture)
{
    for (const FBossNumber& Case : BossNumbers)
    {
        Test.TestEqual(Case.What, Fixture.Endless.BossNumber(Case.Wave), Case.Boss);
    }
    // The two finds cover both lists of the rules: Grunt is only in the pool and Runner only among
    // the escorts.
    Test.TestTrue("a kind of the pool is found",
                  Fixture.Endless.FindEnemyByVisualId(FName("Grunt")) == Fixture.Grunt.Get());
    Test.TestTrue("and one of the escorts",
                  Fixture.Endless.FindEnemyByVisualId(FName("Runner")) == Fixture.Runner.Get());
    Test.TestTrue("and none that isn't there", Fixture.Endless.FindEnemyByVisualId(FName("Dragon")) == nullptr);
}

void CheckEachAffix(FAutomationTestBase& Test, const FFixture& Fixture)
{
    const FBwEnemyStats Hardened = Fixture.StatsWithAffixes(Ids({"Hardened"}));
    // From a base of 10, wave 40 has to add 20. Only the total is fixed here; the next check shows
    // that part of it depends on the wave.
    Test.TestEqual("Hardened: armour rises with the wave", Hardened.Armor, 30.0f, Tolerance);
    Test.TestTrue("Hardened: more on a later wave",
                  Fixture.StatsWithAffixes(Ids({"Hardened"}), 80).Armor > Hardened.Armor);
    const FBwEnemyStats Bulky = Fixture.StatsWithAffixes(Ids({"Bulky"}));
    Test.TestEqual("Bulky: half as much health again", Bulky.MaxHealth, 1500.0f, Tolerance);
    Test.TestTrue("Bulky: and looks bigger", Bulky.Size > 2.0f);
    const FBwEnemyStats Resilient = Fixture.StatsWithAffixes(Ids({"Resilient"}));
    // The base resistances of 0.2 and 0.5 both have to reach exactly 1.
    Test.TestTrue("Resilient: immune to slows and freezes",
                  Resilient.SlowResistance == 1.0f && Resilient.FreezeResistance == 1.0f);
    Test.TestEqual("Swift: a third faster, near enough", Fixture.StatsWithAffixes(Ids({"Swift"})).Speed, 130.0f,
                   Tolerance);
    const FBwEnemyStats Charging = Fixture.StatsWithAffixes(Ids({"Charging"}));
    // The time between sprints must be at least as long as a sprint, or the next would be due
    // before the last had ended.
    Test.TestTrue("Charging: sprints", Charging.SprintEvery > 0.0f && Charging.SprintSeconds > 0.0f &&
                                           Charging.SprintEvery >= Charging.SprintSeconds &&
                                           Charging.SprintSpeedMultiplier > 1.0f);
    Test.TestTrue("Regenerating: heals a share a second",
                  Fixture.StatsWithAffixes(Ids({"Regenerating"})).RegenPerSecond > 0.0f);
    const FBwEnemyStats Escorted = Fixture.StatsWithAffixes(Ids({"Escorted"}));
    Test.TestTrue("Escorted: calls in Grunts", Escorted.SummonEnemy == Fixture.Grunt.Get() &&
                                                   Escorted.SummonEvery > 0.0f && Escorted.SummonCount > 0);
    const FBwEnemyStats Brood = Fixture.StatsWithAffixes(Ids({"Brood"}));
    Test.TestTrue("Brood: bursts into Runners", Brood.SplitEnemy == Fixture.Runner.Get() && Brood.SplitCount > 0);
    const FBwGuard Guard = Fixture.StatsWithAffixes(Ids({"Warding"})).Guard;
    Test.TestTrue("Warding: guards its pack",
                  Guard.bGuards && Guard.MaxGuarded > 0 && Guard.Share > 0.0f && Guard.Share <= 1.0f);
    const FBwCure Cure = Fixture.StatsWithAffixes(Ids({"Cleansing"})).Cure;
    Test.TestTrue("Cleansing: cures", Cure.bCures && Cure.Cooldown > 0.0f && Cure.MaxCured > 0);

    // This boss already summons and sprints, to show how an affix meets an ability the boss has of
    // its own.
    FBwEnemyStats Summoner = MakeStats(true, false);
    Summoner.SummonEnemy = Fixture.Grunt.Get();
    Summoner.SummonEvery = 10.0f;
    Summoner.SummonCount = 2;
    Summoner.SprintEvery = 6.0f;
    Summoner.SprintSeconds = 1.5f;
    Summoner.SprintSpeedMultiplier = 2.2f;
    ApplyBossAffixes(Summoner, Ids({"Escorted", "Charging"}), 40, Fixture.Endless);
    // The counts add up, the affix's own plus the 2 it had, while the boss's interval of 10 stays.
    Test.TestTrue("a boss that calls in help calls in more",
                  Summoner.SummonCount == Escorted.SummonCount + 2 && Summoner.SummonEvery == 10.0f);
    // A sprint isn't merged: the boss's interval of 6 and multiplier of 2.2 are left as they were.
    Test.TestTrue("a boss that sprints keeps its own sprint",
                  Summoner.SprintEvery == 6.0f && Summoner.SprintSpeedMultiplier == 2.2f);

    const FBwEnemyStats Three = Fixture.StatsWithAffixes(Ids({"Hardened", "Bulky", "Resilient"}));
    // Each stat is compared with the one from its affix alone, so the three must not disturb one
    // another.
    Test.TestTrue("they all land",
                  Three.Armor == Hardened.Armor && Three.MaxHealth == Bulky.MaxHealth && Three.SlowResistance == 1.0f);
    Test.TestTrue("and are named on it, in the order rolled", Three.Affixes == Ids({"Hardened", "Bulky", "Resilient"}));
    // Three quarters are added to the base, 100 + 3 * 25 = 175, and not compounded, which would
    // give about 195. The score follows the same rule: 200 * 1.75 = 350.
    Test.TestEqual("a boss's gold grows a quarter for each", Three.Bounty, int64{175});
    Test.TestEqual("and its score", Three.ScoreValue, int32{350});
    // Applying it twice would give 2250 instead of 1500.
    Test.TestEqual("one affix counts once however often named",
                   Fixture.StatsWithAffixes(Ids({"Bulky", "Bulky"})).MaxHealth, 1500.0f, Tolerance);
    // Hardened leaves health alone, a factor of 1, so the product is 1.5 * 1.
    Test.TestEqual("health of several multiplies", BwAffixesHealthMultiplier(Ids({"Bulky", "Hardened"})), 1.5f,
                   Tolerance);
    const FBwEnemyStats Unknown = Fixture.StatsWithAffixes(Ids({"NoSuchAffix"}));
    // The unknown name is also left out of the enemy's own affix list, so it can't appear in a
    // text later.
    Test.TestTrue("an unknown affix does nothing", Unknown.MaxHealth == 1000.0f && Unknown.Affixes.empty());

    // With neither the boss nor the miniboss flag set, the call must leave health, armour, bounty
    // and the list as they were, even though the affixes exist.
    FBwEnemyStats Plain = MakeStats(false, false);
    ApplyBossAffixes(Plain, Ids({"Bulky", "Hardened"}), 40, Fixture.Endless);
    FBwEnemyStats Miniboss = MakeStats(false, true);
    ApplyBossAffixes(Miniboss, Ids({"Bulky", "Hardened"}), 40, Fixture.Endless);
    Test.TestTrue("a plain enemy takes none",
                  Plain.MaxHealth == 1000.0f && Plain.Armor == 10.0f && Plain.Affixes.empty() && Plain.Bounty == 100);
    Test.TestTrue("a miniboss takes its affixes",
                  Miniboss.MaxHealth == 1500.0f && Miniboss.Armor == Hardened.Armor && Miniboss.Affixes.size() == 2);
    // Two affixes at a quarter each: 100 + 2 * 25.
    Test.TestEqual("and is worth a quarter more for each", Miniboss.Bounty, int64{150});
}

void CheckWaves(FAutomationTestBase& Test, const FFixture& Fixture)
{
    const FBwEndlessRules& Endless = Fixture.Endless;
    bool bEarlyDiffers = false;
    for (int32 Seed = 1; Seed <= 20; ++Seed)
    {
        FBwWave Early;
        FFixture::AddGroup(Early, Fixture.Runner.Get(), 1, true);
        // Copied before any roll, so both waves start out the same and only the wave number
        // differs.
        FBwWave Later = Early;
        BwAddBossAffixes(Early, 5, Seed, Endless);
        BwAddBossAffixes(Later, Endless.BossEvery, Seed, Endless);
        Test.TestEqual("the early boss has the first boss's one affix",
                       static_cast<int32>(Early.Groups[0].Affixes.size()), BwBossAffixCount(1));
        // Waves 5 and 10 both count as boss 1, so the seed and the boss number alone would give
        // both the same roll; the wave has to play a part. A match by chance is allowed for some
        // seeds, as one difference among the twenty is enough.
        bEarlyDiffers = bEarlyDiffers || Early.Groups[0].Affixes != Later.Groups[0].Affixes;
    }
    Test.TestTrue("the wave-5 boss does not repeat the wave-10 boss's affixes", bEarlyDiffers);

    FBwWave Crowded;
    FFixture::AddGroup(Crowded, Fixture.Grunt.Get(), 10);
    // Neither group is marked as a boss; they qualify through bMiniboss on the enemy kind.
    FFixture::AddGroup(Crowded, Fixture.Miniboss.Get(), 1);
    FFixture::AddGroup(Crowded, Fixture.Miniboss.Get(), 1);
    FFixture::AddGroup(Crowded, Fixture.Runner.Get(), 1, true);
    FBwWave CrowdedCopy = Crowded;
    BwAddBossAffixes(Crowded, 30, 12345, Endless);
    BwAddBossAffixes(CrowdedCopy, 30, 12345, Endless);
    Test.TestTrue("the crowd still has none", Crowded.Groups[0].Affixes.empty());
    // Wave 30 is boss 3, which brings two affixes, and each miniboss group gets that same number.
    Test.TestTrue("each miniboss has as many as wave 30's boss",
                  Crowded.Groups[1].Affixes.size() == 2 && Crowded.Groups[2].Affixes.size() == 2);
    Test.TestTrue("the same wave rolls the same minibosses",
                  Crowded.Groups[1].Affixes == CrowdedCopy.Groups[1].Affixes &&
                      Crowded.Groups[2].Affixes == CrowdedCopy.Groups[2].Affixes);
    // Here the boss is group 0, while in the crowded wave it is group 3 behind two minibosses.
    // Equal rolls mean that neither its place nor the minibosses' rolls affect it, so adding
    // minibosses to a wave leaves its boss unchanged.
    FBwWave BossAlone;
    FFixture::AddGroup(BossAlone, Fixture.Runner.Get(), 1, true);
    BwAddBossAffixes(BossAlone, 30, 12345, Endless);
    Test.TestTrue("and the boss rolls as it did without them",
                  BossAlone.Groups[0].Affixes == Crowded.Groups[3].Affixes);

    FBwWave Wave;
    FFixture::AddGroup(Wave, Fixture.Grunt.Get(), 10);
    FFixture::AddGroup(Wave, Fixture.Runner.Get(), 1, true);
    FBwWave WaveCopy = Wave;
    BwAddBossAffixes(Wave, 30, 12345, Endless);
    BwAddBossAffixes(WaveCopy, 30, 12345, Endless);
    // A reference into the wave, not a copy, so it holds this roll only until the affixes are
    // rolled again below.
    const TArray<FName>& BossAffixes = Wave.Groups[1].Affixes;
    Test.TestTrue("the crowd has none", Wave.Groups[0].Affixes.empty());
    Test.TestEqual("the third boss has two", static_cast<int32>(BossAffixes.size()), 2);
    Test.TestTrue("the same wave rolls the same", BossAffixes == WaveCopy.Groups[1].Affixes);
    // The emptiness test comes first because front() on an empty array is undefined.
    Test.TestTrue("the line-up names them",
                  !BossAffixes.empty() && BwDescribeWaveGroups(Wave.Groups).Contains(BossAffixes.front().ToString()));
    // The group still carries the affixes of the last roll, and Runner isn't a miniboss kind, so
    // the next call has to empty the list and not merely skip the group.
    Wave.Groups[1].bBoss = false;
    BwAddBossAffixes(Wave, 30, 12345, Endless);
    Test.TestTrue("a group that isn't a boss is cleared", Wave.Groups[1].Affixes.empty());
}

void CheckForecast(FAutomationTestBase& Test, const FFixture& Fixture)
{
    const TStrongObjectPtr<UBwGameRules> First(NewObject<UBwGameRules>());
    const TStrongObjectPtr<UBwGameRules> Second(NewObject<UBwGameRules>());
    const FBwDifficulty Difficulty;
    // A const fixture still gives access to the kinds it points to, so this change lasts for the
    // rest of the run. No helper comes after this one.
    Fixture.Miniboss->MaxHealth = 100.0f;
    Fixture.Plain->MaxHealth = 100.0f;
    // All the compared calls share the wave, the difficulty and the third argument, so within a
    // pair only the affixes can change the health.
    const auto Health = [&Difficulty](const UBwGameRules& Rules, const UBwEnemyDefinition& Kind, const bool bBoss,
                                      const TArray<FName>& AffixIds)
    { return BwMakeWaveEnemyStats(Rules, &Kind, 2.0f, bBoss, AffixIds, 30, Difficulty).MaxHealth; };
    // bBoss is false here, so the affix has to apply through the kind's miniboss flag. The next
    // check is the reverse: a plain kind made a boss by the argument.
    Test.TestEqual("the forecast's miniboss is a half bigger with Bulky",
                   Health(*First, *Fixture.Miniboss, false, Ids({"Bulky"})),
                   1.5f * Health(*First, *Fixture.Miniboss, false, {}), Tolerance);
    Test.TestEqual("the forecast's boss is a half bigger with Bulky",
                   Health(*Second, *Fixture.Plain, true, Ids({"Bulky"})),
                   1.5f * Health(*Second, *Fixture.Plain, true, {}), Tolerance);
    // The same plain kind with bBoss false drops the affix, although it is passed in.
    Test.TestTrue(
        "and an enemy that isn't a boss has no affixes",
        BwMakeWaveEnemyStats(*First, Fixture.Plain.Get(), 2.0f, false, Ids({"Bulky"}), 30, Difficulty).Affixes.empty());

    Test.TestEqual("one name", BwJoinAffixNames(Ids({"Bulky"})), FString("Bulky"));
    // Commas separate the names except before the last, which takes "and"; a single name stands
    // alone and an empty list gives an empty text.
    Test.TestEqual("three names", BwJoinAffixNames(Ids({"Hardened", "Bulky", "Resilient"})),
                   FString("Hardened, Bulky and Resilient"));
    Test.TestEqual("none", BwJoinAffixNames({}), FString());
}
} // namespace BwBossAffixesTestsPrivate

bool FBwBossAffixesTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwBossAffixesTestsPrivate;
    const FFixture Fixture;
    CheckList(*this);
    CheckRolls(*this);
    CheckKinds(*this, Fixture);
    CheckEachAffix(*this, Fixture);
    CheckWaves(*this, Fixture);
    CheckForecast(*this, Fixture);
    return true;
}
