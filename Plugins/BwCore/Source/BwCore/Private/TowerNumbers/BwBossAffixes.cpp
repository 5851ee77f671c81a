/*
 * Holds the table of boss affixes, draws them for a wave's groups and works them into an enemy's
 * stats. BwAddBossAffixes turns the wave number into a level and stores ids drawn by
 * BwPickBossAffixes on each boss or miniboss group; ApplyBossAffixes later takes such ids, looks
 * each up in the table and changes the numbers, abilities, bounty and score. Ids are the only link
 * between the two steps, so the table can be searched again at any time. The draws depend on seed,
 * level and salt, but also on the table's order and length.
 */
#include "TowerNumbers/BwBossAffixes.h"

#include "Hash/TypeHash.h"
#include "Math/RandomStream.h"
#include "Rules/BwEndlessRules.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwMoneyRounding.h"
#include "Rules/BwWaveTypes.h"
#include "TowerNumbers/BwScoreRounding.h"

#include <algorithm>

namespace BwBossAffixesPrivate
{
// What each affix on an enemy adds to its bounty and score.
constexpr double WorthPerAffix = 0.25;
// Mixed into the seed of every affix draw, so it draws apart from the waves' other rolls.
constexpr uint32 PickSalt = 45041;
// A wave's boss groups draw with salts from 1000 before the first boss wave (from 0 after it), its miniboss
// groups from 2000, so no two groups of a wave share a draw.
constexpr int32 EarlyBossSaltStart = 1000;
constexpr int32 MinibossSaltStart = 2000;

FBwBossAffix MakeAffix(const char* Id, const char* Code, const float R, const float G, const float B)
{
    FBwBossAffix Affix;
    Affix.Id = FName(Id);
    Affix.DisplayName = FText::AsLocalizable("BwBossAffixes", Id, Id);
    Affix.Code = Code;
    Affix.Colour = FLinearColor(R, G, B, 1.0f);
    return Affix;
}

// Each reference is used up before the next emplace_back, which may move the array and leave older
// references dangling. Adding, removing or reordering entries can change what an existing seed
// draws, because BwPickBossAffixes picks by position.
TArray<FBwBossAffix> MakeBossAffixes()
{
    TArray<FBwBossAffix> Affixes;

    FBwBossAffix& Hardened = Affixes.emplace_back(MakeAffix("Hardened", "HA", 0.70f, 0.76f, 0.88f));
    Hardened.ArmorAdd = 8.0f;
    Hardened.ArmorPerWave = 0.3f;

    FBwBossAffix& Bulky = Affixes.emplace_back(MakeAffix("Bulky", "BU", 0.96f, 0.56f, 0.34f));
    Bulky.HealthMultiplier = 1.5f;
    Bulky.SizeMultiplier = 1.15f;

    // No slow, chill or freeze holds.
    FBwBossAffix& Resilient = Affixes.emplace_back(MakeAffix("Resilient", "RE", 0.42f, 0.86f, 0.96f));
    Resilient.SlowResistance = 1.0f;
    Resilient.FreezeResistance = 1.0f;

    FBwBossAffix& Swift = Affixes.emplace_back(MakeAffix("Swift", "SW", 1.0f, 0.90f, 0.34f));
    Swift.SpeedMultiplier = 1.3f;

    FBwBossAffix& Charging = Affixes.emplace_back(MakeAffix("Charging", "CH", 1.0f, 0.64f, 0.18f));
    Charging.SprintEvery = 7.0f;
    Charging.SprintSeconds = 1.5f;
    Charging.SprintSpeedMultiplier = 2.0f;

    FBwBossAffix& Regenerating = Affixes.emplace_back(MakeAffix("Regenerating", "RG", 0.46f, 0.90f, 0.50f));
    Regenerating.RegenPerSecond = 0.01f;

    FBwBossAffix& Escorted = Affixes.emplace_back(MakeAffix("Escorted", "ES", 0.80f, 0.62f, 0.96f));
    Escorted.SummonEnemyName = FName("Grunt");
    Escorted.SummonEvery = 10.0f;
    Escorted.SummonCount = 2;

    FBwBossAffix& Brood = Affixes.emplace_back(MakeAffix("Brood", "BR", 0.92f, 0.46f, 0.72f));
    Brood.SplitEnemyName = FName("Runner");
    Brood.SplitCount = 4;

    FBwBossAffix& Warding = Affixes.emplace_back(MakeAffix("Warding", "WA", 0.96f, 0.82f, 0.50f));
    Warding.bAddsGuard = true;
    Warding.Guard.Radius = 450.0f;
    Warding.Guard.MaxGuarded = 3;
    Warding.Guard.Share = 0.5f;

    FBwBossAffix& Cleansing = Affixes.emplace_back(MakeAffix("Cleansing", "CL", 0.60f, 0.96f, 0.84f));
    Cleansing.bAddsCure = true;
    Cleansing.Cure.Radius = 450.0f;
    Cleansing.Cure.Cooldown = 6.0f;
    Cleansing.Cure.MaxCured = 3;
    Cleansing.Cure.HealFraction = 0.0f;

    return Affixes;
}

// Does nothing for an affix without a period or count.
void AddSummons(const FBwBossAffix& Affix, const FBwEndlessRules& Endless, FBwEnemyStats& Stats)
{
    if (!(Affix.SummonEvery > 0.0f) || Affix.SummonCount <= 0)
    {
        return;
    }
    if (Stats.SummonEnemy && Stats.SummonEvery > 0.0f)
    {
        // It summons already: its own kind and period stay, with more of them.
        Stats.SummonCount += Affix.SummonCount;
        return;
    }
    // The three fields are set together and only once the kind is found, so a failed lookup leaves
    // no half-made summoner.
    if (UBwEnemyDefinition* const Kind = Endless.FindEnemyByVisualId(Affix.SummonEnemyName))
    {
        Stats.SummonEnemy = Kind;
        Stats.SummonEvery = Affix.SummonEvery;
        Stats.SummonCount = Affix.SummonCount;
    }
}

// An enemy that sprints already keeps its own sprint untouched, unlike a summoner, which gains
// more summons.
void AddSprint(const FBwBossAffix& Affix, FBwEnemyStats& Stats)
{
    if (!(Affix.SprintEvery > 0.0f) || !(Affix.SprintSeconds > 0.0f) || Stats.SprintEvery > 0.0f)
    {
        return;
    }
    Stats.SprintEvery = Affix.SprintEvery;
    // A sprint can't outlast its own period, or the next would fall due before it ended.
    Stats.SprintSeconds = std::min(Affix.SprintSeconds, Affix.SprintEvery);
    Stats.SprintSpeedMultiplier = Affix.SprintSpeedMultiplier;
}

void AddSplit(const FBwBossAffix& Affix, const FBwEndlessRules& Endless, FBwEnemyStats& Stats)
{
    if (Affix.SplitCount <= 0)
    {
        return;
    }
    if (!Stats.SplitEnemy)
    {
        if (UBwEnemyDefinition* const Kind = Endless.FindEnemyByVisualId(Affix.SplitEnemyName))
        {
            Stats.SplitEnemy = Kind;
            Stats.SplitCount = Affix.SplitCount;
        }
        return;
    }
    // An enemy that splits already gains more pieces only if they are of the affix's kind: one
    // that splits into 3 Runners makes 7 with Brood. With another kind its split stays as it was,
    // since there is one kind and one count.
    if (Stats.SplitEnemy->VisualId == Affix.SplitEnemyName)
    {
        Stats.SplitCount += Affix.SplitCount;
    }
}

// Multipliers compound across affixes and armour and regeneration add up, while resistances take
// the larger value, so they never sum past what one source gives.
void ApplyAffix(const FBwBossAffix& Affix, const int32 Wave, const FBwEndlessRules& Endless, FBwEnemyStats& Stats)
{
    Stats.MaxHealth *= Affix.HealthMultiplier;
    Stats.Size *= Affix.SizeMultiplier;
    // Hardened on wave 20 adds 8 + 20 × 0.3 = 14 armour. A negative wave counts as 0, so it can't
    // take armour away.
    Stats.Armor += Affix.ArmorAdd + static_cast<float>(std::max(Wave, 0)) * Affix.ArmorPerWave;
    Stats.Speed *= Affix.SpeedMultiplier;
    Stats.SlowResistance = std::max(Stats.SlowResistance, Affix.SlowResistance);
    Stats.FreezeResistance = std::max(Stats.FreezeResistance, Affix.FreezeResistance);
    Stats.RegenPerSecond += Affix.RegenPerSecond;
    AddSummons(Affix, Endless, Stats);
    AddSprint(Affix, Stats);
    AddSplit(Affix, Endless, Stats);
    // An enemy's own guard or cure is kept whole rather than mixed with the affix's.
    if (Affix.bAddsGuard && !Stats.Guard.bGuards)
    {
        Stats.Guard = Affix.Guard;
        Stats.Guard.bGuards = true;
    }
    if (Affix.bAddsCure && !Stats.Cure.bCures)
    {
        Stats.Cure = Affix.Cure;
        Stats.Cure.bCures = true;
    }
}
} // namespace BwBossAffixesPrivate

// The list is a function-local static that is never changed afterwards, so the span and the
// pointers from BwFindBossAffix stay valid while the program runs normally.
std::span<const FBwBossAffix> BwGetBossAffixes()
{
    static const TArray<FBwBossAffix> Affixes = BwBossAffixesPrivate::MakeBossAffixes();
    return Affixes;
}

const FBwBossAffix* BwFindBossAffix(const FName Id)
{
    for (const FBwBossAffix& Affix : BwGetBossAffixes())
    {
        if (Affix.Id == Id)
        {
            return &Affix;
        }
    }
    return nullptr;
}

// Meant for stats that haven't had affixes applied yet: clearing the list doesn't undo earlier
// changes, so a second call would multiply health, bounty and score again.
void ApplyBossAffixes(FBwEnemyStats& Stats, const TArray<FName>& AffixIds, const int32 Wave,
                      const FBwEndlessRules& Endless)
{
    using namespace BwBossAffixesPrivate;
    // The ids may be the stats' own list, which is rebuilt here.
    const TArray<FName> Wanted = AffixIds;
    // Cleared before the boss check, so an ordinary enemy also loses any ids it carried.
    Stats.Affixes.clear();
    if (!Stats.bBoss && !Stats.bMiniboss)
    {
        return;
    }
    for (const FName& Id : Wanted)
    {
        const FBwBossAffix* const Affix = BwFindBossAffix(Id);
        const bool bApplied = std::find(Stats.Affixes.begin(), Stats.Affixes.end(), Id) != Stats.Affixes.end();
        if (!Affix || bApplied)
        {
            continue;
        }
        // Recorded as it is applied; the list serves both to catch repeats and to count the
        // affixes for the worth below.
        Stats.Affixes.push_back(Id);
        ApplyAffix(*Affix, Wave, Endless, Stats);
    }
    // Counts only affixes really applied. Three give 1.75, so a bounty of 200 becomes 350.
    const double Worth = 1.0 + WorthPerAffix * static_cast<double>(Stats.Affixes.size());
    Stats.Bounty = BwRoundToInt64(static_cast<double>(Stats.Bounty) * Worth);
    Stats.ScoreValue = BwRoundScore(static_cast<double>(Stats.ScoreValue) * Worth);
}

int32 BwBossAffixCount(const int32 Level)
{
    const int32 Count = 1 + (Level > 2 ? 1 : 0) + (Level > 5 ? 1 : 0);
    return std::min(Count, static_cast<int32>(BwGetBossAffixes().size()));
}

// A level below 1 seeds and counts as level 1.
TArray<FName> BwPickBossAffixes(const int32 Seed, const int32 Level, const int32 Salt)
{
    const int32 AtLeastOne = std::max(Level, 1);
    const uint32 Mixed = HashCombine(
        HashCombine(HashCombine(static_cast<uint32>(Seed), static_cast<uint32>(AtLeastOne)), static_cast<uint32>(Salt)),
        BwBossAffixesPrivate::PickSalt);
    const FRandomStream Stream(static_cast<int32>(Mixed));
    TArray<FName> Pool;
    for (const FBwBossAffix& Affix : BwGetBossAffixes())
    {
        Pool.push_back(Affix.Id);
    }
    TArray<FName> Picked;
    for (int32 Draw = BwBossAffixCount(Level); Draw > 0 && !Pool.empty(); --Draw)
    {
        const int32 Index = Stream.RandHelper(static_cast<int32>(Pool.size()));
        Picked.push_back(Pool[static_cast<size_t>(Index)]);
        // Taking the drawn id out of the pool is what prevents repeats; the next draw ranges over
        // the smaller pool.
        Pool.erase(Pool.begin() + Index);
    }
    return Picked;
}

void BwAddBossAffixes(FBwWave& Wave, const int32 WaveNumber, const int32 Seed, const FBwEndlessRules& Endless)
{
    using namespace BwBossAffixesPrivate;
    // With a boss every 10 waves, wave 35 is level 3 and wave 7 is raised from 0 to 1. The inner
    // max guards the division against a period of 0.
    const int32 Level = std::max(WaveNumber / std::max(Endless.BossEvery, 1), 1);
    // Waves before the first boss wave share level 1 with that wave, so without a separate start
    // their bosses would draw the very same affixes.
    int32 BossSalt = WaveNumber < Endless.BossEvery ? EarlyBossSaltStart : 0;
    int32 MinibossSalt = MinibossSaltStart;
    for (FBwWaveGroup& Group : Wave.Groups)
    {
        // Old ids go first, so calling this again replaces a group's affixes rather than adding to
        // them.
        Group.Affixes.clear();
        if (!Group.Enemy)
        {
            continue;
        }
        if (Group.IsBossGroup())
        {
            // The salt moves on with each group, so two boss groups of one wave are seeded
            // differently.
            Group.Affixes = BwPickBossAffixes(Seed, Level, BossSalt++);
        }
        else if (Group.Enemy->bMiniboss)
        {
            Group.Affixes = BwPickBossAffixes(Seed, Level, MinibossSalt++);
        }
    }
}

// Multiplies once per entry, so for a list without repeats, such as BwPickBossAffixes gives, it
// matches what ApplyBossAffixes does to a boss's health.
float BwAffixesHealthMultiplier(const TArray<FName>& AffixIds)
{
    float Multiplier = 1.0f;
    for (const FName& Id : AffixIds)
    {
        if (const FBwBossAffix* const Affix = BwFindBossAffix(Id))
        {
            Multiplier *= Affix->HealthMultiplier;
        }
    }
    return Multiplier;
}

FString BwJoinAffixNames(const TArray<FName>& AffixIds)
{
    FString Joined;
    for (size_t Index = 0; Index < AffixIds.size(); ++Index)
    {
        if (Index > 0)
        {
            // Only the last gap gets "and", so two names read "A and B" with no comma.
            Joined += Index + 1 == AffixIds.size() ? " and " : ", ";
        }
        const FBwBossAffix* const Affix = BwFindBossAffix(AffixIds[Index]);
        Joined += Affix ? Affix->DisplayName.ToString() : AffixIds[Index].ToString();
    }
    return Joined;
}
