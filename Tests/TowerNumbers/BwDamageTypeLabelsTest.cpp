/*
 * Pins the words, codes, colours and percentages that player-facing text about damage types is
 * built from. The first two tests cover single names and joined lists, the third the resistance
 * formula and its sentence, and the last the short codes and notes. A value outside the
 * enumeration runs through most of them, because lookups must answer it with empty text or white.
 */
#include "TowerNumbers/BwDamageTypeLabels.h"

#include <gtest/gtest.h>

namespace BwDamageTypeLabelsTestPrivate
{
using T = EBwDamageType;
// The cast makes a value with no label of its own, so the fallbacks can be tested.
const T Stray = static_cast<T>(42);
} // namespace BwDamageTypeLabelsTestPrivate

using namespace BwDamageTypeLabelsTestPrivate;

TEST(BwDamageTypeLabels, NamesAndColoursOfEachTypeAndOfAStrayValue)
{
    EXPECT_EQ(BwDamageTypeName(T::Physical).ToStdString(), "Physical");
    EXPECT_EQ(BwDamageTypeName(T::Lightning).ToStdString(), "Lightning");
    EXPECT_EQ(BwDamageTypeName(T::Summon).ToStdString(), "Summon");
    EXPECT_TRUE(BwDamageTypeName(Stray).IsEmpty());
    EXPECT_EQ(BwDamageTypeColor(T::Frost), FLinearColor(0.46f, 0.82f, 0.98f, 1.0f));
    EXPECT_EQ(BwDamageTypeColor(T::Summon), FLinearColor(0.78f, 0.58f, 0.96f, 1.0f));
    EXPECT_EQ(BwDamageTypeColor(Stray), FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));
}

TEST(BwDamageTypeLabels, ListsReadAsTheLogsAndTheCardsWriteThem)
{
    // A stray type adds an empty name but keeps its separator, hence "+Fire" and " and Fire".
    const struct
    {
        TArray<EBwDamageType> Types;
        const char* Compact;
        const char* Listed;
    } Cases[] = {
        {{}, "", ""},
        {{T::Fire}, "Fire", "Fire"},
        {{T::Fire, T::Frost}, "Fire+Frost", "Fire and Frost"},
        {{T::Blast, T::Fire, T::Frost}, "Blast+Fire+Frost", "Blast, Fire and Frost"},
        {{Stray, T::Fire}, "+Fire", " and Fire"},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwDamageTypeNames(Case.Types).ToStdString(), Case.Compact);
        EXPECT_EQ(BwDamageTypeListText(Case.Types).ToStdString(), Case.Listed);
    }
}

TEST(BwDamageTypeLabels, ResistancesGrowWithTheWavesAndAreStatedAsAShareIgnored)
{
    // The numbers fit r / (1 + r) with r = 0.05 + 0.01 per wave: wave 10 gives 0.15 / 1.15, about
    // 0.13. Negative waves count as 0, and the share stays below 1 however late the wave.
    EXPECT_FLOAT_EQ(BwResistShare(0), 0.05f / 1.05f);
    EXPECT_FLOAT_EQ(BwResistShare(-5), BwResistShare(0));
    EXPECT_FLOAT_EQ(BwResistShare(10), 0.15f / 1.15f);
    EXPECT_FLOAT_EQ(BwResistShare(50), 0.55f / 1.55f);
    EXPECT_LT(BwResistShare(100000), 1.0f);
    EXPECT_EQ(BwResistText({T::Poison}, 0.13043f).ToStdString(), "13% less Poison damage");
    EXPECT_EQ(BwResistText({T::Fire, T::Frost}, 0.125f).ToStdString(), "13% less Fire and Frost damage") << "halves up";
    EXPECT_TRUE(BwResistText({T::Poison}, 0.0f).IsEmpty());
    EXPECT_TRUE(BwResistText({}, 0.5f).IsEmpty());
}

TEST(BwDamageTypeLabels, CodesAndWhatDealsEachTypeForTheBossChips)
{
    // The list's end matters too: Summon must stay last.
    EXPECT_EQ(BwAllDamageTypes().size(), 7u);
    EXPECT_EQ(BwAllDamageTypes().back(), T::Summon);
    EXPECT_EQ(BwDamageTypeCode(T::Physical).ToStdString(), "PH");
    EXPECT_EQ(BwDamageTypeCode(T::Frost).ToStdString(), "FR");
    EXPECT_EQ(BwDamageTypeCode(T::Summon).ToStdString(), "SU");
    EXPECT_TRUE(BwDamageTypeCode(Stray).IsEmpty());
    EXPECT_EQ(BwDamageTypeAbout(T::Lightning).ToStdString(), "A chain's jumps.");
    EXPECT_TRUE(BwDamageTypeAbout(Stray).IsEmpty());
}
