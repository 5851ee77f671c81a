/*
 * Pins the wording of stat bonuses. A table feeds single stats and amounts to the phrase function;
 * a second test gives a spec two mastery modifiers and checks the comma-separated line, which
 * depends on the rank scale and on the stats the tower already has.
 */
#include "TowerNumbers/BwMasteryTexts.h"

#include "BwTowerNumbersTestSupport.h"

#include <gtest/gtest.h>

namespace BwMasteryTextsTestPrivate
{
using namespace BwTowerNumbersTest;
using S = EBwStat;

TEST(BwMasteryTexts, OnePhrasePerStat)
{
    // The wording follows the effect, not the raw sign: a crit interval of -1 reads "1 attacks
    // sooner" and a slow multiplier of -0.1 reads "10% harder". Nouns are singular at both 1 and
    // -1. A stat without wording gives an empty phrase.
    const struct
    {
        EBwStat Stat;
        float Amount;
        const char* Expected;
    } Cases[] = {
        {S::Damage, 5.0f, "damage +5"},
        {S::Damage, -2.0f, "damage -2"},
        {S::Damage, 0.0f, "damage +0"},
        {S::FireRateBonus, 0.1f, "aura +10%"},
        {S::RangeBonus, -0.05f, "reach -5%"},
        {S::CritInterval, -1.0f, "crits 1 attacks sooner"},
        {S::SummonMaxCount, 1.0f, "+1 summon at a time"},
        {S::SummonMaxCount, 2.0f, "+2 summons at a time"},
        {S::SlowMultiplier, -0.1f, "slows 10% harder"},
        {S::Range, 50.0f, "range +50 (cm)"},
        {S::ThrowHits, 1.0f, "+1 enemy a throw"},
        {S::ThrowHits, -1.0f, "-1 enemy a throw"},
        {S::ThrowHits, 3.0f, "+3 enemies a throw"},
        {S::ChainDamageKept, 0.05f, "each jump keeps 5% more damage"},
        {S::IncomeShareFromWave, 12.0f, "pays its share from wave 12"},
        {S::AuraGlobal, 1.0f, "aura reaches every tower on the map"},
        {S::PierceCount, 1.0f, ""},
        {S::PierceWidth, 10.0f, ""},
        {static_cast<EBwStat>(57), 1.0f, ""},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwStatBonusPhrase(Case.Stat, Case.Amount), FString(Case.Expected)) << Case.Expected;
    }
}

TEST(BwMasteryTexts, AMasteryIsMeasuredOnItsLevelsStats)
{
    FBwTowerSpec Spec = MakeSpec(EBwTrait::FrostNova);
    // Left at its defaults a modifier raises damage and scales with rank: 10 x 0.5 gives the +5
    // below.
    FBwStatModifier Damage;
    Damage.Amount = 10.0f;
    FBwStatModifier Chill;
    Chill.Stat = S::NovaFreezeDuration;
    Chill.Amount = 0.5f;
    Chill.bScalesWithRank = false;
    Spec.Mastery.Modifiers = {Damage, Chill};
    // A chill already at its cap can't grow: the phrase shows the change that happens, not the amount.
    Spec.Stats.NovaFreezeDuration = 0.96f;
    EXPECT_EQ(BwDescribeMastery(Spec, 0.5f), FString("damage +5, deep chill +0 s"));
    Spec.Mastery.Modifiers.clear();
    EXPECT_EQ(BwDescribeMastery(Spec, 1.0f), FString());
}
} // namespace BwMasteryTextsTestPrivate
