/*
 * Turns an enemy's definition and stats into the English text a player reads: names, ability and
 * defence lines, health, worth and the captions a theme can reword. The private helpers each
 * append their lines to an array passed in, or leave it alone when the trait is absent, so the
 * public describers fix the order simply by the order of their calls. Names and captions look to
 * the theme first and fall back to the plain wording when it is null or has only white space
 * there. Nothing is kept between calls except the constant caption table.
 */
#include "TowerNumbers/BwEnemyDescriptions.h"

#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwThemeVoice.h"
#include "TowerNumbers/BwNumberText.h"
#include "TowerNumbers/BwShortScaleText.h"

#include <array>
#include <cmath>

namespace BwEnemyDescriptionsPrivate
{
// The leading space belongs to the mark, because it is appended straight onto a finished name.
const char* const MinibossMark = " (miniboss)";

// The theme's word, trimmed, or empty when the theme has none (or only white space).
FString FindThemeWord(const TMap<FName, FString>& Words, const FName Key)
{
    // The iterator has to be checked against end() before it is read. Trimming makes a word of
    // only spaces come out empty, so callers need just one IsEmpty() test for both a missing and a
    // blank word.
    const auto Found = Words.find(Key);
    return Found == Words.end() ? FString() : Found->second.TrimStartAndEnd();
}

// A kind shown as a wave's boss takes a boss name unless it is a boss of its own.
bool NamedAsBoss(const UBwEnemyDefinition& Definition, const bool bAsBoss)
{
    return bAsBoss && !Definition.bIsBoss;
}

// Ignores the theme. The lines about called-in enemies use this name directly, while split lines
// go through BwGetThemedEnemyName.
FString PlainName(const UBwEnemyDefinition& Definition)
{
    return Definition.DisplayName.ToString();
}

// A share as a whole percentage: 0.35 reads "35%".
FString ShareText(const float Share)
{
    // Rounds to a whole number and doesn't clamp: 0.004 reads "0%" and 1.5 reads "150%". The
    // doubled %% prints one percent sign.
    return FString::Printf("%.0f%%", static_cast<double>(Share * 100.0f));
}

// Returns null for a key that isn't in the table, so the caller has to check before reading the
// caption.
const FBwThemeCaption* FindCaption(const FName Key)
{
    for (const FBwThemeCaption& Caption : BwGetThemeCaptions())
    {
        if (Caption.Key == Key)
        {
            // This address outlives the loop because the span views a static array; if the table
            // were built afresh on each call, the pointer would dangle.
            return &Caption;
        }
    }
    return nullptr;
}

// ---- Ability lines, in the card's order

void AddSummoning(TArray<FString>& Lines, const FBwEnemyStats& Stats)
{
    // Both a kind and a positive interval are needed: the kind is dereferenced below, and an
    // interval of 0 means the enemy doesn't summon over time.
    if (!Stats.SummonEnemy || Stats.SummonEvery <= 0.0f)
    {
        return;
    }
    Lines.push_back(FString::Printf("Calls in %d %s at the start of the path every %s.", Stats.SummonCount,
                                    *PlainName(*Stats.SummonEnemy), *BwAbilitySecondsText(Stats.SummonEvery)));
}

void AddSprint(TArray<FString>& Lines, const FBwEnemyStats& Stats)
{
    // An interval of 0 or less stands for no sprint at all, whatever the speed and duration say.
    if (Stats.SprintEvery <= 0.0f)
    {
        return;
    }
    Lines.push_back(FString::Printf(
        "Sprints: every %s it runs %s as fast for %s.", *BwAbilitySecondsText(Stats.SprintEvery),
        *BwAbilityMultiplierText(Stats.SprintSpeedMultiplier), *BwAbilitySecondsText(Stats.SprintSeconds)));
}

void AddSwallow(TArray<FString>& Lines, const FBwSwallow& Swallow)
{
    if (!Swallow.bSwallows)
    {
        return;
    }
    // A limit below 1 drops the sentence about being full. The text starts with its own space
    // because it follows directly on the last full stop of the line below.
    const FString Full = Swallow.MaxSwallows >= 1
                             ? FString::Printf(" After %d it's full and just walks.", Swallow.MaxSwallows)
                             : FString();
    // The arguments must stay in the order of the placeholders, as several are of the same type
    // and a swap would still compile. The strings passed with * point into temporaries, which live
    // until the whole statement ends.
    Lines.push_back(FString::Printf("Swallows a dying ally within %.0f (cm), once every %s; %s later spits out %d "
                                    "copies at full health, worth %s the gold. Not bosses or copies. Killed first, its "
                                    "meal dies too (a Gourmand spills the copies).%s",
                                    static_cast<double>(Swallow.Radius), *BwAbilitySecondsText(Swallow.Cooldown),
                                    *BwAbilitySecondsText(Swallow.DigestSeconds), Swallow.Copies,
                                    *ShareText(Swallow.CopyBountyFraction), *Full));
}

void AddGuard(TArray<FString>& Lines, const FBwGuard& Guard)
{
    if (Guard.bGuards)
    {
        Lines.push_back(FString::Printf("Guards its %d nearest allies within %.0f (cm): takes %s of hits on them, "
                                        "against its armour (burns stay theirs). Kill it first.",
                                        Guard.MaxGuarded, static_cast<double>(Guard.Radius), *ShareText(Guard.Share)));
    }
    // Taking less damage near the spawn comes with the guard's numbers but stands on its own.
    if (Guard.FullDamageAtProgress > 0.0f)
    {
        // With 0.4 at the start and 0.5 for progress this reads "Takes only 40% of damage at the
        // spawn, rising to full by 50% of the way along."
        Lines.push_back(FString::Printf("Takes only %s of damage at the spawn, rising to full by %s of the way along.",
                                        *ShareText(Guard.DamageTakenAtStart), *ShareText(Guard.FullDamageAtProgress)));
    }
}

void AddThrow(TArray<FString>& Lines, const FBwThrow& Throw)
{
    if (!Throw.bThrows)
    {
        return;
    }
    Lines.push_back(FString::Printf("Every %s throws its %d nearest allies within %.0f (cm) %.0f (cm) up the path, "
                                    "stunning them for %s. Not bosses or swallowers.",
                                    *BwAbilitySecondsText(Throw.Cooldown), Throw.MaxThrown,
                                    static_cast<double>(Throw.Radius), static_cast<double>(Throw.Distance),
                                    *BwAbilitySecondsText(Throw.StunSeconds)));
}

void AddCure(TArray<FString>& Lines, const FBwCure& Cure)
{
    if (!Cure.bCures)
    {
        return;
    }
    // Begins with a comma so that the sentence closes properly with or without it: the full stop
    // comes after the placeholder in the line below.
    const FString Heal =
        Cure.HealFraction > 0.0f
            ? FString::Printf(", and heals each %s of its health (statuses cured first)", *ShareText(Cure.HealFraction))
            : FString();
    Lines.push_back(FString::Printf("Every %s cures up to %d allies within %.0f (cm), itself too: burns, slows, deep "
                                    "chills and sunders%s.",
                                    *BwAbilitySecondsText(Cure.Cooldown), Cure.MaxCured,
                                    static_cast<double>(Cure.Radius), *Heal));
}

void AddRegeneration(TArray<FString>& Lines, const FBwEnemyStats& Stats)
{
    if (Stats.RegenPerSecond > 0.0f)
    {
        // The rate is a fraction of health, not an amount: 0.02 reads "Heals 2% of its health a
        // second".
        Lines.push_back(FString::Printf("Heals %s of its health a second (not while burning or poisoned).",
                                        *ShareText(Stats.RegenPerSecond)));
    }
}

// The split kind goes by its name in the active theme, as the player sees it on the field.
void AddSplit(TArray<FString>& Lines, const UBwEnemyDefinition* const SplitKind, const int32 SplitCount,
              const FBwThemeVoice* const ActiveTheme)
{
    // Shared by the ability and the defence lists, which pass the split from the stats and from
    // the definition respectively. Either kind may be null, and it is dereferenced below, so this
    // check has to come first.
    if (!SplitKind || SplitCount <= 0)
    {
        return;
    }
    Lines.push_back(FString::Printf("Killed, it bursts into %d %s where it fell.", SplitCount,
                                    *BwGetThemedEnemyName(ActiveTheme, *SplitKind)));
}

// ---- Defence lines, in the card's order

void AddArmour(TArray<FString>& Lines, const FBwEnemyStats& Stats)
{
    if (Stats.Armor > 0.0f)
    {
        // The armour value is printed twice, once as the rating and once as the amount taken off a
        // hit: 30 armour with a minimum fraction of 0.1 reads "Armour 30: takes 30 off each hit
        // (at least 10% gets through)".
        Lines.push_back(FString::Printf("Armour %.0f: takes %.0f off each hit (at least %s gets through); burn ignores "
                                        "it.",
                                        static_cast<double>(Stats.Armor), static_cast<double>(Stats.Armor),
                                        *ShareText(Stats.MinDamageFraction)));
    }
}

void AddResistances(TArray<FString>& Lines, const FBwEnemyStats& Stats)
{
    if (Stats.SlowResistance > 0.0f)
    {
        // The stat is the part resisted but the text gives the part that still works, hence the
        // subtraction: a resistance of 0.3 reads "they work 70% as well". The deep chill line
        // below does the same for duration.
        Lines.push_back(
            FString::Printf("Resists slows: they work %s as well.", *ShareText(1.0f - Stats.SlowResistance)));
    }
    if (Stats.FreezeResistance > 0.0f)
    {
        Lines.push_back(
            FString::Printf("Resists deep chills: they last %s as long.", *ShareText(1.0f - Stats.FreezeResistance)));
    }
    if (Stats.bPushImmune)
    {
        Lines.push_back("Can't be pushed back by a Summoner's summons.");
    }
}

void AddHealthMarkSummons(TArray<FString>& Lines, const UBwEnemyDefinition& Definition)
{
    for (const FBwEnemySummon& Summon : Definition.Summons)
    {
        // An entry with no enemy set is skipped on its own; the others are still listed, in the
        // definition's order.
        if (Summon.Enemy)
        {
            Lines.push_back(FString::Printf("Calls in %d %s at %s health.", Summon.Count, *PlainName(*Summon.Enemy),
                                            *ShareText(Summon.HealthFraction)));
        }
    }
}

void AddSegments(TArray<FString>& Lines, const UBwEnemyDefinition& Definition, const FBwEnemyStats& Stats)
{
    const FBwEnemySegments& Segments = Definition.Segments;
    const int32 Count = Segments.CountSegments();
    // Also guards the division by Count below.
    if (Count <= 0)
    {
        return;
    }
    // Armour is split evenly over the segments and shown rounded: 60 armour over 4 segments reads
    // 15 each, 50 over 3 reads 17. It is taken from the stats, so it agrees with the figure in the
    // armour line.
    Lines.push_back(FString::Printf("Trailed by %d unarmoured segments: each one broken takes %.0f armour off it. Dies "
                                    "with its chain; if it gets through, it and each segment still on it cost a life.",
                                    Count, static_cast<double>(Stats.Armor / static_cast<float>(Count))));
}
} // namespace BwEnemyDescriptionsPrivate

FString BwGetThemedEnemyName(const FBwThemeVoice* const Theme, const UBwEnemyDefinition& Definition)
{
    using namespace BwEnemyDescriptionsPrivate;
    // The theme's word is looked up by VisualId, not by the display name, so rewording DisplayName
    // doesn't break a theme's entry.
    const FString Word = Theme ? FindThemeWord(Theme->Enemies, Definition.VisualId) : FString();
    return Word.IsEmpty() ? PlainName(Definition) : Word;
}

FString BwGetThemedBossName(const FBwThemeVoice* const Theme, const UBwEnemyDefinition& Definition)
{
    const FString Name = BwGetThemedEnemyName(Theme, Definition);
    // An enemy that is a boss in its own right keeps its name as it is; this has to come before
    // the theme's boss pattern is applied.
    if (Definition.bIsBoss)
    {
        return Name;
    }
    const FString Pattern = Theme ? Theme->Boss.TrimStartAndEnd() : FString();
    if (Pattern.IsEmpty())
    {
        return Name + " boss";
    }
    // The pattern's {0} takes the name already themed above: "Big {0}" with "Crab" gives "Big
    // Crab". Without a pattern the same enemy is "Crab boss".
    return FText::Format(FText::FromString(Pattern), FText::FromString(Name)).ToString();
}

FString BwGetEnemyNamePair(const UBwEnemyDefinition& Definition, const bool bAsBoss,
                           const FBwThemeVoice* const ActiveTheme)
{
    using namespace BwEnemyDescriptionsPrivate;
    const bool bBossName = NamedAsBoss(Definition, bAsBoss);
    const FString Themed =
        bBossName ? BwGetThemedBossName(ActiveTheme, Definition) : BwGetThemedEnemyName(ActiveTheme, Definition);
    // Passing a null theme to the same functions gives the plain name, so both halves of the pair
    // follow the same boss rule.
    const FString Plain =
        bBossName ? BwGetThemedBossName(nullptr, Definition) : BwGetThemedEnemyName(nullptr, Definition);
    // Compared without regard to case, so a theme that changes only the capitals doesn't produce
    // "CRAB (Crab)"; the theme's spelling is the one kept.
    if (Themed.Equals(Plain, ESearchCase::IgnoreCase))
    {
        return Themed;
    }
    return FString::Printf("%s (%s)", *Themed, *Plain);
}

FString BwGetEnemyTitle(const UBwEnemyDefinition& Definition, const bool bAsBoss, const bool bWithPlainName,
                        const FBwThemeVoice* const ActiveTheme)
{
    using namespace BwEnemyDescriptionsPrivate;
    const bool bBossName = NamedAsBoss(Definition, bAsBoss);
    if (bWithPlainName)
    {
        const FString Pair = BwGetEnemyNamePair(Definition, bAsBoss, ActiveTheme);
        // The miniboss mark is left off when the enemy is named as a boss, since the name then
        // already gives its rank.
        return Definition.bMiniboss && !bBossName ? Pair + MinibossMark : Pair;
    }
    if (bBossName)
    {
        return BwGetThemedBossName(ActiveTheme, Definition);
    }
    const FString Name = BwGetThemedEnemyName(ActiveTheme, Definition);
    // No boss check is needed here, as boss names have returned above.
    return Definition.bMiniboss ? Name + MinibossMark : Name;
}

std::span<const FBwThemeCaption> BwGetThemeCaptions()
{
    // Built once, on the first call, and kept for the rest of the program, which is what lets the
    // returned span and FindCaption's pointer stay valid. The array size must follow the number of
    // entries: one too many fails to compile, one too few leaves a default entry at the end.
    static const std::array<FBwThemeCaption, 9> Captions = {{
        {FName("Victory"), "VICTORY", "", "The end panel's title, a quick game won."},
        {FName("Defeat"), "DEFEAT", "", "The end panel's title, a quick game lost."},
        {FName("RunOver"), "WAVE {0}", "{0}: the wave reached", "The end panel's title, an endless run over."},
        {FName("Milestone"), "WAVE {0} BEATEN!", "{0}: the wave", "The fanfare's banner, with the confetti."},
        {FName("Approaches"), "{0} APPROACHES", "{0}: the boss's name, in capitals", "Over a boss as it walks on."},
        {FName("BrokeThrough"), "A {0} broke through {1}.",
         "{0}: the enemy; {1}: what it broke, a player's tower (\"Sam's Mortar\") or a piece of foliage (\"the palm "
         "tree\")",
         "The message when a walled-off enemy breaks through a tower or foliage."},
        {FName("WaveStart"), "WAVE {0}", "{0}: the wave", "The wave banner, as a wave sets off."},
        {FName("WaveCleared"), "CLEARED", "", "The wave banner, as a wave is cleared."},
        {FName("LifeLost"), "LIFE LOST -{0}", "{0}: the lives lost, those close together added up",
         "Under the lives, as enemies get through."},
    }};
    return Captions;
}

FString BwThemeCaption(const FBwThemeVoice* const Theme, const FName Key, const FFormatOrderedArguments& Arguments)
{
    using namespace BwEnemyDescriptionsPrivate;
    const FBwThemeCaption* const Caption = FindCaption(Key);
    // The table decides which keys exist: an unknown key gives an empty string even if the theme
    // has wording for it.
    if (!Caption)
    {
        return FString();
    }
    FString Pattern = Caption->Default;
    if (Theme)
    {
        // A theme's caption counts when it isn't blank, and is then used as the theme wrote it.
        const auto Worded = Theme->Captions.find(Key);
        if (Worded != Theme->Captions.end() && !Worded->second.TrimStartAndEnd().IsEmpty())
        {
            Pattern = Worded->second;
        }
    }
    // Arguments fill the placeholders by position, so they must come in the order the table's
    // notes give: "WAVE {0}" with 12 becomes "WAVE 12". A theme's wording gets the same arguments
    // as the default.
    return FText::Format(FText::FromString(Pattern), Arguments).ToString();
}

// Works from the stats alone. The call order is the order on the card, and an enemy with no
// abilities gives an empty array.
TArray<FString> BwDescribeEnemyAbilities(const FBwEnemyStats& Stats, const FBwThemeVoice* const ActiveTheme)
{
    using namespace BwEnemyDescriptionsPrivate;
    TArray<FString> Lines;
    AddSummoning(Lines, Stats);
    AddSprint(Lines, Stats);
    AddSwallow(Lines, Stats.Swallow);
    AddGuard(Lines, Stats.Guard);
    AddThrow(Lines, Stats.Throw);
    AddCure(Lines, Stats.Cure);
    AddRegeneration(Lines, Stats);
    AddSplit(Lines, Stats.SplitEnemy.Get(), Stats.SplitCount, ActiveTheme);
    if (Stats.bSpatOut)
    {
        Lines.push_back("A copy a Glutton spat out: never swallowed again.");
    }
    return Lines;
}

// Armour and resistances come from the stats, while health-mark summons, the split and the segment
// count come from the definition.
TArray<FString> BwDescribeEnemyDefences(const UBwEnemyDefinition& Definition, const FBwEnemyStats& Stats,
                                        const FBwThemeVoice* const ActiveTheme)
{
    using namespace BwEnemyDescriptionsPrivate;
    TArray<FString> Lines;
    AddArmour(Lines, Stats);
    AddResistances(Lines, Stats);
    AddHealthMarkSummons(Lines, Definition);
    AddSplit(Lines, Definition.SplitsInto.Get(), Definition.SplitCount, ActiveTheme);
    AddSegments(Lines, Definition, Stats);
    return Lines;
}

FString BwEnemyHealthNumber(const float Value)
{
    // From a trillion up the number is shortened, below that it is written out as a whole number.
    // Testing the absolute value treats large negative numbers alike.
    return std::fabs(Value) >= 1e12f ? BwShortScaleText(Value, 3) : FString::Printf("%.0f", Value);
}

FString BwDescribeEnemyHealth(const UBwEnemyDefinition& Definition, const FBwEnemyStats& Stats,
                              const float WaveMultiplier)
{
    // Only an ordinary kind serving as a wave's boss shows the boss multiplier; a boss of its own
    // falls through to the lines below. The total is printed from the stats, not worked out here,
    // so WaveMultiplier must be the one those stats were made with for the breakdown to add up:
    // 100 health, 5 as the boss and 1.20 for the wave go with a total of 600.
    if (Stats.bBoss && !Definition.bIsBoss)
    {
        return FString::Printf("Health %s (%s, x%s as the boss, x%.2f for the wave)",
                               *BwEnemyHealthNumber(Stats.MaxHealth), *BwEnemyHealthNumber(Definition.MaxHealth),
                               *BwFormatNumber(Definition.Boss.HealthMultiplier, 2), WaveMultiplier);
    }
    // The tolerance is smaller than the gap between neighbouring floats at 1, so only a multiplier
    // of exactly 1 takes the short form; 1.001 still prints its breakdown, as "x1.00".
    if (std::fabs(WaveMultiplier - 1.0f) <= 1e-8f)
    {
        return "Health " + BwEnemyHealthNumber(Stats.MaxHealth);
    }
    return FString::Printf("Health %s (%s x%.2f)", *BwEnemyHealthNumber(Stats.MaxHealth),
                           *BwEnemyHealthNumber(Definition.MaxHealth), WaveMultiplier);
}

FString BwDescribeEnemyWorth(const FBwEnemyStats& Stats)
{
    // Only a cost of exactly 1 takes the singular, so 0 reads "0 lives".
    return FString::Printf("Worth %s gold and %d points; costs %d %s if it gets through.",
                           *BwWholeNumberString(static_cast<double>(Stats.Bounty)), Stats.ScoreValue, Stats.LivesCost,
                           Stats.LivesCost == 1 ? "life" : "lives");
}
