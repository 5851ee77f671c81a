/*
 * Puts enemy rules and live enemy state into words for the player. Each function collects the
 * parts that apply, in a fixed order, and leaves out those that would say nothing. The boss and
 * affix texts join their parts into one string, while the statuses stay a list.
 */
#include "Hud/BwEnemyTexts.h"

#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "TowerNumbers/BwBossAffixes.h"
#include "TowerNumbers/BwNumberText.h"
#include "WorldActors/BwEnemy.h"

#include <algorithm>
#include <cmath>

namespace BwEnemyTextsPrivate
{
// How far a multiplier may be from 1 and still count as no change. The floats next to 1 are
// further away than this, so in effect only exactly 1 is neutral.
constexpr float Neutral = 1e-8f;

// A share or a percentage, rounded to a whole number with halves up.
int32 RoundHalfUp(const double Value)
{
    return static_cast<int32>(std::floor(Value + 0.5));
}

// Three significant digits without trailing zeros: 2.50 reads "2.5", but 1000 would read "1e+03".
FString General(const double Value)
{
    return FString::Printf("%.3g", Value);
}

FString StacksText(const char* What, const int32 Stacks)
{
    return FString::Printf("%s (%d stack%s)", What, Stacks, Stacks == 1 ? "" : "s");
}
} // namespace BwEnemyTextsPrivate

FString BwDescribeBossVersion(const UBwEnemyDefinition& Definition, const float MinFreezeResistance,
                              const int32 BossLives)
{
    using namespace BwEnemyTextsPrivate;
    if (Definition.bIsBoss)
    {
        return FString();
    }
    const FBwBossVersion& Boss = Definition.Boss;
    TArray<FString> Parts;
    // These first four parts and the chill one at the end are always given; those between appear
    // only when the boss version has them.
    Parts.push_back("health " + BwMultiplierText(Boss.HealthMultiplier));
    Parts.push_back(BwMultiplierText(Boss.SizeMultiplier) + " the size");
    Parts.push_back(FString::Printf("%s gold, %s points", *BwMultiplierText(Boss.BountyMultiplier),
                                    *BwMultiplierText(Boss.ScoreMultiplier)));
    Parts.push_back(FString::Printf("costs %d lives", BossLives));
    if (std::fabs(Boss.SpeedMultiplier - 1.0f) > Neutral)
    {
        Parts.push_back("speed " + BwMultiplierText(Boss.SpeedMultiplier));
    }
    if (Boss.ArmorAdd > 0.0f)
    {
        Parts.push_back(FString::Printf("+%.0f armour", Boss.ArmorAdd));
    }
    // Both are needed: the enemy's name is read below, and an interval of 0 means there are no
    // calls.
    if (Boss.SummonEnemy && Boss.SummonEvery > 0.0f)
    {
        Parts.push_back(FString::Printf("calls in %d %s at the start of the path every %s", Boss.SummonCount,
                                        *Boss.SummonEnemy->DisplayName.ToString(), *BwSecondsText(Boss.SummonEvery)));
    }
    if (Boss.SprintEvery > 0.0f)
    {
        Parts.push_back(FString::Printf("sprints %s for %s every %s", *BwMultiplierText(Boss.SprintSpeedMultiplier),
                                        *BwSecondsText(Boss.SprintSeconds), *BwSecondsText(Boss.SprintEvery)));
    }
    // One changed multiplier is enough to give both results, each worked out from the kind's own
    // value: a cooldown of 8 seconds at 0.5 reads as 4 seconds.
    if (Definition.Swallow.bSwallows && (std::fabs(Boss.SwallowCooldownMultiplier - 1.0f) > Neutral ||
                                         std::fabs(Boss.SwallowRadiusMultiplier - 1.0f) > Neutral))
    {
        Parts.push_back(FString::Printf("swallows every %s from %.0f (cm)",
                                        *BwSecondsText(Boss.SwallowCooldownMultiplier * Definition.Swallow.Cooldown),
                                        Boss.SwallowRadiusMultiplier * Definition.Swallow.Radius));
    }
    // The higher of the boss's own resistance and the given minimum holds: 0.3 against a minimum
    // of 0.5 reads as 50%.
    const float Resistance = std::max(Boss.FreezeResistance, MinFreezeResistance);
    Parts.push_back(FString::Printf("shrugs off at least %.0f%% of any deep chill; never swallowed",
                                    static_cast<double>(Resistance) * 100.0));
    return "Boss: " + FString::Join(Parts, ", ") + ".";
}

TArray<FString> BwListEnemyStatuses(const ABwEnemy& Enemy)
{
    using namespace BwEnemyTextsPrivate;
    TArray<FString> Statuses;
    if (Enemy.BurnStacks > 0)
    {
        Statuses.push_back(StacksText("Burning", Enemy.BurnStacks));
    }
    if (Enemy.PoisonStacks > 0)
    {
        Statuses.push_back(StacksText("Poisoned", Enemy.PoisonStacks));
    }
    // Frozen hides Slowed, so an enemy that is both gets one line.
    if (Enemy.bFrozen)
    {
        Statuses.push_back("Frozen");
    }
    else if (Enemy.bSlowed)
    {
        Statuses.push_back("Slowed");
    }
    if (Enemy.bGooed)
    {
        Statuses.push_back("Goo: thrown short, not swallowed or guarded, cured first");
    }
    if (Enemy.bBleeding)
    {
        Statuses.push_back("Bleeding: loses health as it walks");
    }
    if (Enemy.bDigesting)
    {
        Statuses.push_back("Digesting");
    }
    if (Enemy.Sundered > 0.0f)
    {
        // What is left after both the armour lost and the sunder, and it may go below 0. Armour 10
        // with 4 lost and 8 sundered leaves -2, so hits are said to land 2 harder. The arrow in
        // the text starts from the full 10.
        const float Left = (Enemy.Stats.Armor - Enemy.ArmorLost) - Enemy.Sundered;
        const FString Harder =
            Left < 0.0f ? FString::Printf(" (hits land %s harder)", *BwFormatNumber(-Left, 1)) : FString();
        Statuses.push_back(FString::Printf("Sundered: armour %s -> %s%s", *BwFormatNumber(Enemy.Stats.Armor, 1),
                                           *BwFormatNumber(Left, 1), *Harder));
    }
    // -1 stands for no marker.
    if (Enemy.MarkedBy != -1)
    {
        Statuses.push_back("Marked: towers pick it first and it takes more damage");
    }
    // Keep this block last: a full swallower returns from inside it, so a status added below would
    // be missed for that enemy.
    if (Enemy.Stats.Swallow.bSwallows)
    {
        if (Enemy.SwallowsLeft == 0)
        {
            Statuses.push_back("Full: swallows no more");
            return Statuses;
        }
        // A count below 0 gets no line, but the cooldown is still checked.
        if (Enemy.SwallowsLeft > 0)
        {
            Statuses.push_back(FString::Printf("Swallows left: %d", Enemy.SwallowsLeft));
        }
        // Readiness is a share of 255: 255 is ready, 254 still cooling down. While digesting, the
        // Digesting line above stands alone.
        if (!Enemy.bDigesting && Enemy.SwallowReadiness / 255.0f < 1.0f)
        {
            Statuses.push_back("Swallow cooling down");
        }
    }
    return Statuses;
}

FString BwDescribeEnemySpeed(const FBwEnemyStats& Stats)
{
    // The bounds themselves are steady: exactly 250 and exactly 400 both get that word.
    const char* const Word = Stats.Speed < 250.0f ? "slow" : Stats.Speed > 400.0f ? "fast" : "steady";
    return FString::Printf("Speed %.0f (cm/s): %s", Stats.Speed, Word);
}

// Only gains are worded: a multiplier of 1.25 reads "25% more health", while one of 1 or below
// adds nothing.
FString BwEnemyBoostText(const FBwBossAffix& Affix)
{
    using namespace BwEnemyTextsPrivate;
    TArray<FString> Parts;
    if (Affix.HealthMultiplier > 1.0f)
    {
        Parts.push_back(FString::Printf("%d%% more health", RoundHalfUp((Affix.HealthMultiplier - 1.0) * 100.0)));
    }
    // Armour that grows by the wave gives both numbers in one part, even when its flat amount is
    // 0, so the flat wording is only for affixes without growth.
    if (Affix.ArmorPerWave > 0.0f)
    {
        Parts.push_back(FString::Printf("%s more armour, and %s more for each wave", *General(Affix.ArmorAdd),
                                        *General(Affix.ArmorPerWave)));
    }
    else if (Affix.ArmorAdd > 0.0f)
    {
        Parts.push_back(General(Affix.ArmorAdd) + " more armour");
    }
    if (Affix.SpeedMultiplier > 1.0f)
    {
        Parts.push_back(FString::Printf("%d%% faster", RoundHalfUp((Affix.SpeedMultiplier - 1.0) * 100.0)));
    }
    // The joint wording needs both to be full. Slows at 1 with freezes at 0.5 give two parts
    // instead, of 100% and 50%.
    if (Affix.SlowResistance >= 1.0f && Affix.FreezeResistance >= 1.0f)
    {
        Parts.push_back("immune to slows, chills and freezes");
    }
    else
    {
        if (Affix.SlowResistance > 0.0f)
        {
            Parts.push_back(
                FString::Printf("shrugs off %d%% of slows and chills", RoundHalfUp(Affix.SlowResistance * 100.0)));
        }
        if (Affix.FreezeResistance > 0.0f)
        {
            Parts.push_back(FString::Printf("shrugs off %d%% of freezes", RoundHalfUp(Affix.FreezeResistance * 100.0)));
        }
    }
    if (Affix.RegenPerSecond > 0.0f)
    {
        Parts.push_back(FString::Printf("heals %s%% of its health a second (not while burning or poisoned)",
                                        *General(Affix.RegenPerSecond * 100.0)));
    }
    if (Affix.SummonEvery > 0.0f && Affix.SummonCount > 0)
    {
        // The count is given twice: as the size of a call, and as what is added for an enemy that
        // already calls help.
        Parts.push_back(FString::Printf("calls in %d %s every %s s (+%d if it already calls help)", Affix.SummonCount,
                                        *Affix.SummonEnemyName.ToString(), *General(Affix.SummonEvery),
                                        Affix.SummonCount));
    }
    if (Affix.SprintEvery > 0.0f && Affix.SprintSeconds > 0.0f)
    {
        Parts.push_back(FString::Printf("sprints at x%s for %s seconds every %s seconds",
                                        *General(Affix.SprintSpeedMultiplier), *General(Affix.SprintSeconds),
                                        *General(Affix.SprintEvery)));
    }
    if (Affix.SplitCount > 0)
    {
        Parts.push_back(
            FString::Printf("bursts into %d %s where it falls", Affix.SplitCount, *Affix.SplitEnemyName.ToString()));
    }
    if (Affix.bAddsGuard)
    {
        Parts.push_back(FString::Printf("takes %d%% of the hits meant for its %d nearest allies",
                                        RoundHalfUp(Affix.Guard.Share * 100.0), Affix.Guard.MaxGuarded));
    }
    if (Affix.bAddsCure)
    {
        // MaxCured counts the enemy itself, so 4 reads as 3 allies; the floor of 0 keeps a count
        // of 0 from reading as -1.
        Parts.push_back(FString::Printf(
            "every %s s cleanses burns, poisons, slows and sunders off itself and its %d nearest allies",
            *General(Affix.Cure.Cooldown), std::max(0, Affix.Cure.MaxCured - 1)));
    }
    return FString::Join(Parts, "; ");
}
