/*
 * Checks which boss kinds the endless waves bring, what the rogue-boss mutator and affixes do to
 * bosses and minibosses, and how many lives a leak costs. The checks steer the wave maker through
 * shared settings (Seed, Mutators, bEndless), ask the game mode's waves for a wave's groups, then
 * turn the interesting group into spawn stats with MakeSpawnStats and compare. Order matters:
 * CheckMinibosses takes the mutators as it finds them, CheckRogueBosses leaves its mutator
 * switched on, and CheckMinibosses ends by putting the run's own settings back.
 */
#include "Match/BwGameMode.h"
#include "Match/Waves/BwMatchWaves.h"
#include "Rules/BwEndlessRules.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwWaveTypes.h"
#include "SelfTests/BwEnemySelfTestRun.h"
#include "TowerNumbers/BwBossAffixes.h"
#include "Waves/BwWaves.h"

#include <algorithm>
#include <cmath>

namespace BwEnemySelfTestBossesPrivate
{
// Must be at least the number of boss kinds in the rules, or CheckBossChoice could not see each of
// them.
constexpr int32 BossNumbers = 60;
// CheckRogueBosses also reads the waves on either side, so waves 4, 5 and 6 must be free of
// ordinary bosses.
constexpr int32 RogueWave = 5;
constexpr int32 LastMinibossSearch = 400;
constexpr float LateWaveHealth = 400.0f;

// Returns a pointer into Wave.Groups, or null when nothing matches. The wave must outlive the
// pointer, so a temporary wave is fine just for a null test made in the same statement.
const FBwWaveGroup* FindGroup(const FBwWave& Wave, bool (*const Matches)(const FBwWaveGroup&))
{
    const auto Found = std::find_if(Wave.Groups.begin(), Wave.Groups.end(), Matches);
    return Found == Wave.Groups.end() ? nullptr : &*Found;
}

bool IsBossGroup(const FBwWaveGroup& Group)
{
    return Group.IsBossGroup();
}

bool IsMarkedBoss(const FBwWaveGroup& Group)
{
    return Group.bBoss;
}

bool IsMinibossGroup(const FBwWaveGroup& Group)
{
    return !Group.IsBossGroup() && Group.Enemy && Group.Enemy->bMiniboss;
}

FString NameOf(const UBwEnemyDefinition* const Kind)
{
    return Kind ? Kind->DisplayName.ToString() : FString("none");
}
} // namespace BwEnemySelfTestBossesPrivate

// Samples the picks for boss numbers 1 to 60 under one seed, then checks that real waves agree
// with them. Seed keeps TestSeed afterwards.
void FBwEnemySelfTest::CheckBossChoice(const int32 TestSeed)
{
    using namespace BwEnemySelfTestBossesPrivate;
    Seed = TestSeed;
    TArray<UBwEnemyDefinition*> Bosses;
    bool bRepeats = false;
    bool bSteady = true;
    for (int32 Number = 1; Number <= BossNumbers; ++Number)
    {
        UBwEnemyDefinition* const Boss = GameMode->GetWaves().PickBoss(Number);
        // Compared before this pick is added, so back() is still the previous boss number's kind.
        // Two null picks in a row count as a repeat as well.
        bRepeats = bRepeats || (!Bosses.empty() && Bosses.back() == Boss);
        Bosses.push_back(Boss);
        bSteady = bSteady && GameMode->GetWaves().PickBoss(Number) == Boss;
    }
    TArray<FString> FirstFive;
    for (size_t Index = 0; Index < 5 && Index < Bosses.size(); ++Index)
    {
        FirstFive.push_back(NameOf(Bosses[Index]));
    }
    Check(!bRepeats, FString::Printf("seed %d: no kind is the boss twice running (first five: %s)", TestSeed,
                                     *FString::Join(FirstFive, ", ")));
    const TArray<TObjectPtr<UBwEnemyDefinition>>& Kinds = LoadedRules->Endless.Bosses;
    const int32 Seen = static_cast<int32>(std::count_if(
        Kinds.begin(), Kinds.end(),
        [&Bosses](const auto& Kind) { return std::find(Bosses.begin(), Bosses.end(), Kind.Get()) != Bosses.end(); }));
    const int32 KindCount = static_cast<int32>(Kinds.size());
    Check(Seen == KindCount, FString::Printf("seed %d: every kind is a boss in %d boss waves (%d of %d)", TestSeed,
                                             BossNumbers, Seen, KindCount));
    Check(bSteady, FString::Printf("seed %d: the same boss number always gives the same kind", TestSeed));

    const int32 Every = LoadedRules->Endless.BossEvery;
    const bool bEndlessBefore = bEndless;
    // Endless mode is on just while the two waves are made. The later wave is made first, so the
    // outcome can't lean on waves being asked for in order.
    bEndless = true;
    const FBwWave Second = GameMode->GetWaves().GetWaveGroups(2 * Every);
    const FBwWave First = GameMode->GetWaves().GetWaveGroups(Every);
    bEndless = bEndlessBefore;
    const FBwWaveGroup* const SecondBoss = FindGroup(Second, &IsMarkedBoss);
    const FBwWaveGroup* const FirstBoss = FindGroup(First, &IsBossGroup);
    // Bosses starts at boss number 1, so index 0 belongs to wave Every and index 1 to wave 2 *
    // Every: with Every at 10, waves 10 and 20.
    Check(SecondBoss && FirstBoss && Bosses.size() >= 2 && SecondBoss->Enemy.Get() == Bosses[1] &&
              FirstBoss->Enemy.Get() == Bosses[0],
          FString::Printf("seed %d: waves %d and %d bring bosses 1 and 2", TestSeed, Every, 2 * Every));
}

// Compares the same wave without and with the rogue-boss mutator. Returns with Seed changed and
// that mutator as the sole entry in Mutators.
void FBwEnemySelfTest::CheckRogueBosses(const int32 TestSeed)
{
    using namespace BwEnemySelfTestBossesPrivate;
    Seed = TestSeed;
    Mutators.clear();
    const FBwWave Plain = GameMode->GetWaves().GetWaveGroups(RogueWave);
    Mutators.push_back(BwMutatorRogueBosses());
    const FBwWave Rogue = GameMode->GetWaves().GetWaveGroups(RogueWave);
    const FBwWave BossWave = GameMode->GetWaves().GetWaveGroups(LoadedRules->Endless.BossEvery);
    const FBwWaveGroup* const Lighter = FindGroup(Rogue, &IsBossGroup);
    const FBwWaveGroup* const Boss = FindGroup(BossWave, &IsBossGroup);
    const int32 AffixCount = BwBossAffixCount(1);

    const bool bBefore = FindGroup(GameMode->GetWaves().GetWaveGroups(RogueWave - 1), &IsBossGroup) != nullptr;
    const bool bAfter =
        !bBefore && FindGroup(GameMode->GetWaves().GetWaveGroups(RogueWave + 1), &IsBossGroup) != nullptr;
    Check(!FindGroup(Plain, &IsBossGroup) && !bBefore && !bAfter,
          FString::Printf("seed %d: no boss at wave %d without the mutator, nor at the waves either side with it",
                          TestSeed, RogueWave));
    Check(Lighter && Lighter->Enemy && Lighter->Count == 1 &&
              static_cast<int32>(Lighter->Affixes.size()) == AffixCount && Lighter->HealthScale == 0.5f,
          FString::Printf("seed %d: with it, wave %d brings one lighter boss with %d affix", TestSeed, RogueWave,
                          AffixCount));
    // A shared kind is accepted when the rules list two boss kinds or fewer.
    Check(Lighter && Boss && static_cast<int32>(Boss->Affixes.size()) == AffixCount &&
              (LoadedRules->Endless.Bosses.size() <= 2 || Boss->Enemy != Lighter->Enemy),
          FString::Printf("seed %d: wave %d's boss is another kind than wave %d's", TestSeed, RogueWave,
                          LoadedRules->Endless.BossEvery));
    if (Lighter && Lighter->Enemy)
    {
        // A group's health factor is the wave's times its own: a wave at x3 and a scale of 0.5
        // spawn this boss at x1.5.
        const FBwEnemyStats Stats =
            MakeSpawnStats(Lighter->Enemy, Rogue.HealthMultiplier * Lighter->HealthScale, true, Lighter->Affixes);
        // Groups can't be empty here, since Lighter points into it. The boss has to be the last
        // group and start late, which puts it amid the pack.
        const FBwWaveGroup& Last = Rogue.Groups.back();
        Check(Stats.bBoss && Stats.Affixes == Lighter->Affixes && Last.bBoss && Last.StartDelay > 0.0f,
              FString::Printf("seed %d: the wave-%d boss spawns with its affixes, in the middle of its pack", TestSeed,
                              RogueWave));
    }
    const FString Described = GameMode->DescribeWaveGroups(Rogue);
    // Makes the wave afresh and compares the two descriptions, so a difference that
    // DescribeWaveGroups leaves out would pass.
    Check(Described.Equals(GameMode->DescribeWaveGroups(GameMode->GetWaves().GetWaveGroups(RogueWave)),
                           ESearchCase::IgnoreCase),
          FString::Printf("seed %d: the wave-%d boss is the same every time it is made", TestSeed, RogueWave));
}

// Looks for the first endless wave with a miniboss, then compares it with and without mutators.
// Mutators must already hold the affix-giving one on entry, because this method doesn't add it.
void FBwEnemySelfTest::CheckMinibosses()
{
    using namespace BwEnemySelfTestBossesPrivate;
    int32 Found = 0;
    // Starts just past the written waves (with 20 of them, at 21) and stops at the first hit, as a
    // non-zero Found ends the loop.
    for (int32 Wave = static_cast<int32>(LoadedRules->Waves.size()) + 1; Wave <= LastMinibossSearch && !Found; ++Wave)
    {
        Found = FindGroup(GameMode->GetWaves().GetWaveGroups(Wave), &IsMinibossGroup) ? Wave : 0;
    }
    Check(Found > 0, FString::Printf("an endless wave with a miniboss in it is found (wave %d)", Found));
    if (Found > 0)
    {
        const FBwWave With = GameMode->GetWaves().GetWaveGroups(Found);
        Mutators.clear();
        const FBwWave Without = GameMode->GetWaves().GetWaveGroups(Found);
        const FBwWaveGroup* const Worn = FindGroup(With, &IsMinibossGroup);
        const FBwWaveGroup* const Bare = FindGroup(Without, &IsMinibossGroup);
        const int32 AffixCount = BwBossAffixCount(LoadedRules->Endless.BossNumber(Found));
        Check(Worn && static_cast<int32>(Worn->Affixes.size()) == AffixCount && Bare && Bare->Affixes.empty(),
              FString::Printf("wave %d: its miniboss wears affixes with the mutator and none without", Found));
        if (Worn && Worn->Enemy)
        {
            const float Health = With.HealthMultiplier * Worn->HealthScale;
            // Both stats share kind, health and the non-boss flag, so a difference in bounty comes
            // from the affixes alone.
            const FBwEnemyStats Affixed = MakeSpawnStats(Worn->Enemy, Health, false, Worn->Affixes);
            const FBwEnemyStats Plain = MakeSpawnStats(Worn->Enemy, Health, false, {});
            Check(Affixed.bMiniboss && !Affixed.bBoss && Affixed.Affixes == Worn->Affixes && Plain.Affixes.empty() &&
                      Plain.Bounty < Affixed.Bounty,
                  FString::Printf("wave %d: the miniboss spawns with them (%s), and pays more", Found,
                                  *BwJoinAffixNames(Affixed.Affixes)));
        }
    }
    Mutators = RunMutators;
    bEndless = bRunEndless;
    Seed = RunSeed;
}

void FBwEnemySelfTest::CheckBossKinds()
{
    using namespace BwEnemySelfTestBossesPrivate;
    const FBwLifeCosts& Costs = LoadedRules->LifeCosts;
    const FBwEnemyStats GruntBoss = MakeSpawnStats(Grunt, 2.0f, true, {});
    // A boss's health is the kind's own times the wave factor times its boss multiplier: 100
    // health at x2 with a multiplier of 10 gives 2000.
    Check(std::abs(static_cast<double>(GruntBoss.MaxHealth) -
                   static_cast<double>(Grunt->MaxHealth) * 2.0 * Grunt->Boss.HealthMultiplier) <= 1e-8 &&
              GruntBoss.LivesCost == Costs.Boss && GruntBoss.FreezeResistance >= LoadedRules->BossMinFreezeResistance &&
              GruntBoss.Size == Grunt->Boss.SizeMultiplier && GruntBoss.SummonEnemy == Grunt->Boss.SummonEnemy,
          FString::Printf("a Grunt boss at x2: %.0f health, %d lives, size x%.1f, resists %.0f%% of freezes",
                          GruntBoss.MaxHealth, GruntBoss.LivesCost, GruntBoss.Size,
                          GruntBoss.FreezeResistance * 100.0f));
    // Asked for as an ordinary enemy, the Warlord must still come out a boss, without boss
    // multipliers on its health or size.
    const FBwEnemyStats WarlordStats = MakeSpawnStats(Warlord, 1.0f, false, {});
    Check(WarlordStats.bBoss &&
              std::abs(static_cast<double>(WarlordStats.MaxHealth) - static_cast<double>(Warlord->MaxHealth)) <= 1e-8 &&
              WarlordStats.Size == 1.0f,
          "a Warlord is always a boss, with its own numbers");

    UBwEnemyDefinition* const Brute = FindByName("Brute");
    UBwEnemyDefinition* const Paladin = FindByName("Paladin");
    if (!Brute || !Paladin)
    {
        Check(false, "the leak checks need a Brute and a Paladin among the rules' boss kinds");
        return;
    }
    const auto Lives = [this](const UBwEnemyDefinition* const Kind, const float Health, const bool bBoss)
    { return MakeSpawnStats(Kind, Health, bBoss, {}).LivesCost; };
    // The costs are pinned to 1, 3 and 10 as well as compared with the rules, so changing them in
    // the rules means changing this check.
    Check(Lives(Brute, 1.0f, false) == Costs.Enemy && Lives(Grunt, 1.0f, false) == Costs.Enemy &&
              Lives(Paladin, 1.0f, false) == Costs.Miniboss && Lives(Paladin, 1.0f, true) == Costs.Boss &&
              Lives(Warlord, 1.0f, false) == Costs.Boss && Costs.Enemy == 1 && Costs.Miniboss == 3 && Costs.Boss == 10,
          FString::Printf("a leak costs %d lives an enemy, %d a miniboss, %d a boss (the Paladin as a boss too)",
                          Costs.Enemy, Costs.Miniboss, Costs.Boss));
    if (const UBwEnemyDefinition* const Centipede = FindByName("Centipede"))
    {
        // The head is a link too: 9 segments make 10 links, so 10 lives at a cost of 1. Links > 1
        // turns down a Centipede with no segments.
        const int32 Links = 1 + Centipede->Segments.CountSegments();
        const int32 CentipedeLives = Centipede->CountWithSegments(false, Costs);
        Check(Links > 1 && Links * Costs.Enemy == CentipedeLives,
              FString::Printf("a Centipede through unhurt costs %d lives, a life a link (%d)", CentipedeLives, Links));
    }
    else
    {
        Check(false, "the Centipede's leak check needs a Centipede among the rules' boss kinds");
    }
    Check(Lives(Brute, LateWaveHealth, false) == Costs.Enemy &&
              Lives(Paladin, LateWaveHealth, false) == Costs.Miniboss &&
              Lives(Grunt, LateWaveHealth, true) == Costs.Boss,
          "a late wave's health doesn't make an enemy cost more lives");
}
