// The next-waves window's texts: a wave's header and summary, and a line per kind of enemy it sends.

#include "Hud/BwWaveForecastTexts.h"

#include "Hud/BwForecastChips.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "TowerNumbers/BwDamageTypeLabels.h"
#include "TowerNumbers/BwNumberText.h"

#include <cmath>

// The opening and the ending are chosen independently: wave 10, listed first and with a boss,
// reads "Next: wave 10, a boss".
FString BwWaveBlockHeader(const int32 WaveNumber, const bool bFirst, const bool bBoss)
{
    return FString::Printf("%s%d%s", bFirst ? "Next: wave " : "Wave ", WaveNumber, bBoss ? ", a boss" : "");
}

FString BwWaveBlockSummary(const FBwForecastSummary& Summary)
{
    // Only a count of exactly one takes the singular, so none reads "0 enemies".
    return FString::Printf("%d enem%s, %s health", Summary.Enemies, Summary.Enemies == 1 ? "y" : "ies",
                           *BwWholeNumberString(Summary.Health));
}

FString BwWaveEnemyLine(const UBwGameRules& Rules, const FBwForecastChip& Row, const FBwDifficulty& Difficulty,
                        const FBwThemeVoice* Voice)
{
    const UBwEnemyDefinition* const Kind = Row.EnemyKind.Get();
    if (!Kind)
    {
        return FString();
    }
    // Stats and name are both worked out from this row, so two rows of one kind can show different
    // figures.
    const FBwEnemyStats Stats = BwForecastChipStats(Rules, Row, Difficulty);
    const FString Name = BwForecastChipName(*Kind, Row, Voice);
    const FString ResistText = BwResistText(Row.Resists, BwResistShare(Row.WaveNumber));
    // The comma travels with the resist text: both formats below put it straight after the armour,
    // and a row without resists ends there with nothing trailing.
    const FString Resists = ResistText.IsEmpty() ? FString() : ", " + ResistText;
    const FString Health = BwWholeNumberString(Stats.MaxHealth);
    const FString Speed = BwWholeNumberString(Stats.Speed);
    const FString Armour = BwWholeNumberString(Stats.Armor);
    // A count below two drops both the number and "each", so a count of 0 reads like a single
    // enemy.
    if (Row.Count < 2)
    {
        return FString::Printf("%s, %s health, speed %s, armour %s%s", *Name, *Health, *Speed, *Armour, *Resists);
    }
    return FString::Printf("%d %s, %s health each, speed %s, armour %s%s", Row.Count, *Name, *Health, *Speed, *Armour,
                           *Resists);
}
