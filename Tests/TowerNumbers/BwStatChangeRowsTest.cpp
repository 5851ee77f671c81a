/*
 * Checks the rows that list what changes between two sets of a tower's stats. Each test goes
 * through one helper, which copies the spec's stats, applies a change and collects the rows as
 * text. The spec decides which rows can appear and in what order, while the two sets of stats
 * decide which of them do. The last test moves the numbers of all traits at once and expects each
 * trait to show only its own.
 */
#include "TowerNumbers/BwStatChangeRows.h"

#include "BwTowerNumbersTestSupport.h"
#include "TowerNumbers/BwTraitTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>

namespace BwStatChangeRowsTestPrivate
{
using namespace BwTowerNumbersTest;
using T = EBwTrait;

// Change edits a copy, so the spec's own stats remain the "before" side. Any stat that Change
// leaves alone is equal on both sides and should give no row.
TArray<FString> Rows(const FBwTowerSpec& Spec, const std::function<void(FBwTowerStats&)>& Change,
                     const bool bShowChange = true)
{
    FBwTowerStats After = Spec.Stats;
    Change(After);
    TArray<FString> Result;
    BwTowerStatRows(Result, Spec, Spec.Stats, After, bShowChange, nullptr);
    return Result;
}

TEST(BwStatChangeRows, OnlyTheNumbersThatChange)
{
    // Four traits on one tower make their rows available together, so each check below also shows
    // that the unchanged ones stay out.
    const FBwTowerSpec Shooter =
        MakeSpec({{T::Crit, Primary}, {T::Sunder, Secondary}, {T::Aura, Tertiary}, {T::Income, Tertiary}});
    EXPECT_EQ(Rows(Shooter, [](FBwTowerStats& S) { S.Damage = 12.0f; }), (TArray<FString>{"damage 10 > 12 (+2)"}));
    // Without bShowChange the bracketed difference is dropped and the two values remain.
    EXPECT_EQ(Rows(
                  Shooter, [](FBwTowerStats& S) { S.Damage = 12.0f; }, false),
              (TArray<FString>{"damage 10 > 12"}));
    FBwTowerSpec Slow = Shooter;
    // A shorter interval is a faster tower, yet the difference keeps its plain sign: 1 - 1.2 =
    // -0.2 s.
    Slow.Stats.FireInterval = 1.2f;
    EXPECT_EQ(Rows(Slow, [](FBwTowerStats& S) { S.FireInterval = 1.0f; }),
              (TArray<FString>{"every 1.2 s > 1 s (-0.2 s)"}));
    FBwTowerSpec Soft = Shooter;
    // Starts from a whole number to show that it is written "x2", without a decimal.
    Soft.Stats.CritMultiplier = 2.0f;
    EXPECT_EQ(Rows(Soft, [](FBwTowerStats& S) { S.CritMultiplier = 2.5f; }),
              (TArray<FString>{"crit x2 > x2.5 (+0.5)"}));
    // Sunder is stored as a positive amount and shown with a minus. The difference is taken from
    // the stored amounts, 5 - 3 = +2, so a stronger sunder reads as a gain.
    EXPECT_EQ(Rows(Shooter, [](FBwTowerStats& S) { S.SunderArmor = 5.0f; }), (TArray<FString>{"sunder -3 > -5 (+2)"}));
    FBwTowerSpec Rich = Shooter;
    // Amounts above a thousand get a separator, and income carries a plus on both sides.
    Rich.Stats.IncomePerWave = 1500;
    EXPECT_EQ(Rows(Rich, [](FBwTowerStats& S) { S.IncomePerWave = 2000; }),
              (TArray<FString>{"income +1,500 > +2,000 (+500)"}));
    // A switch that turns on has no numbers to compare, so its row is a bare sentence after the
    // trait's numbers.
    EXPECT_EQ(Rows(Shooter, [](FBwTowerStats& S) { S.FireRateBonus = 0.3f, S.bAuraGlobal = true; }),
              (TArray<FString>{"aura +25% > +30% (+5%)", "reaches every tower on the map"}));
    FBwTowerSpec Global = Shooter;
    // The sentence appears only when the switch goes from off to on; turning it off gives no row.
    Global.Stats.bAuraGlobal = true;
    EXPECT_TRUE(Rows(Global, [](FBwTowerStats& S) { S.bAuraGlobal = false; }).empty());
    EXPECT_TRUE(Rows(Shooter, [](FBwTowerStats& S) { S.Range += 1e-9f, S.Damage += 1e-9f; }).empty());
    EXPECT_TRUE(Rows(Shooter, [](FBwTowerStats&) {}).empty());
}

TEST(BwStatChangeRows, ATowerThatDoesNotAttackHasNoAttackRows)
{
    const FBwTowerSpec Bank = MakeSpec(T::Income, EBwDelivery::None);
    // Damage and interval also change here, but without a delivery their rows are left out. Range
    // is not an attack row and still shows.
    EXPECT_EQ(Rows(Bank, [](FBwTowerStats& S) { S.Damage = 50.0f, S.FireInterval = 2.0f, S.Range = 900.0f; }),
              (TArray<FString>{"range (cm) 800 > 900 (+100)"}));
}

TEST(BwStatChangeRows, TraitsInTierOrder)
{
    // The secondary trait is listed first on purpose: rows follow the tier, so burn, the primary,
    // must come before slow.
    const FBwTowerSpec Spec = MakeSpec({{T::Slow, Secondary}, {T::Burn, Primary}});
    // Slow is stored as the speed an enemy keeps and shown as the speed it loses: 0.5 reads as
    // 50%, 0.4 as 60%.
    EXPECT_EQ(Rows(Spec, [](FBwTowerStats& S) { S.SlowMultiplier = 0.4f, S.BurnDamagePerSecond = 10.0f; }),
              (TArray<FString>{"burn 8/s > 10/s (+2/s)", "slow 50% > 60% (+10%)"}));
}
// Every number of every trait moved, and both switches turned on.
void ChangeEveryTraitNumber(FBwTowerStats& S)
{
    // Each number must differ from the default that MakeSpec gives, or its row would vanish from
    // the expected lists below. Damage, FireInterval and Range are left alone because their rows
    // belong to no single trait.
    S.SplashRadius = 300.0f;
    S.ChainJumps = 5;
    S.ChainRange = 500.0f;
    // Shown as the share a jump keeps, 80% to 90%, unlike slow, which shows what is taken away.
    S.ChainDamageFalloff = 0.9f;
    S.BurnDamagePerSecond = 10.0f;
    S.BurnDuration = 4.0f;
    S.BurnMaxStacks = 4;
    S.BurnStacksPerHit = 2;
    S.BurnDamageAmpPerStack = 0.05f;
    S.SlowMultiplier = 0.4f;
    S.SlowDuration = 2.0f;
    S.NovaSeconds = 10.0f;
    S.NovaRadius = 1500.0f;
    // Below its default of 1 s, so this row covers a negative difference with a unit.
    S.NovaFreezeDuration = 0.5f;
    S.NovaDamage = 30.0f;
    S.BrittleHit = 5.0f;
    S.CritInterval = 4;
    S.CritMultiplier = 3.0f;
    S.RampPerShot = 0.1f;
    S.RampMaxBonus = 1.5f;
    S.ArmorPierce = 15.0f;
    S.FireRateBonus = 0.3f;
    // One switch serves two traits: both Aura and Reach end with the sentence about every tower on
    // the map.
    S.bAuraGlobal = true;
    S.IncomePerWave = 30;
    S.IncomeDelayWaves = 8;
    S.IncomeLeech = 0.1f;
    S.IncomeGoldShare = 0.02f;
    S.RangeBonus = 0.25f;
    S.SunderArmor = 4.0f;
    S.SunderDuration = 1.0f;
    // The second switch; it adds a sentence to Sunder's rows alone.
    S.bSunderInRange = true;
    S.PoisonDamagePerSecond = 6.0f;
    S.PoisonMaxStacks = 5;
    S.PoisonEffectAmpPerStack = 0.05f;
    S.PoisonSpreadRadius = 200.0f;
    S.PoisonContagion = 0.1f;
    S.ShotCount = 2;
    S.PoisonStacksPerHit = 2;
    S.SummonHealth = 80.0f;
    S.SummonMaxCount = 4;
    S.SummonInterval = 1.5f;
    S.PierceCount = 4;
    S.PierceWidth = 100.0f;
    S.MaxHealthDamage = 0.05f;
    S.EatCount = 2;
    S.EatDamagePerSecond = 40.0f;
    S.EatSeconds = 5.0f;
    // Lowered from 12 to 10, so the change reads -2.
    S.EatsPerLife = 10;
    S.GooSeconds = 5.0f;
    S.DetonateBonus = 0.5f;
    S.ThrowHits = 2;
    // The default of 0.005 reads 0.5%, so this percentage needs a decimal where 0.01 reads a plain
    // 1%.
    S.BleedPerMetre = 0.01f;
    S.BleedSeconds = 5.0f;
    S.ThrowWidth = 550.0f;
}

// Each trait's rows in the order, with the labels, prefixes, suffixes and scales that the stat change list gives
// them (from the default stats to ChangeEveryTraitNumber's).
TEST(BwStatChangeRows, EveryTraitsRowsInOrder)
{
    struct FCase
    {
        EBwTrait Trait;
        TArray<FString> Expected;
    };
    // The order inside each list matters, as whole arrays are compared. Similar labels differ by
    // trait: "stacks" appears under both Burn and Poison, each with its own numbers. Units are
    // repeated in the difference, as in "8/s > 10/s (+2/s)", except where the label itself holds
    // them, as in "splash (cm)".
    const FCase Cases[] = {
        {T::Splash, {"splash (cm) 250 > 300 (+50)"}},
        {T::Chain, {"jumps 4 > 5 (+1)", "jump reach (cm) 450 > 500 (+50)", "keeps a jump 80% > 90% (+10%)"}},
        {T::Burn,
         {"burn 8/s > 10/s (+2/s)", "burns for 3 s > 4 s (+1 s)", "stacks 3 > 4 (+1)", "stacks per hit 1 > 2 (+1)",
          "amp +0% > +5% (+5%)"}},
        {T::Slow, {"slow 50% > 60% (+10%)", "slow lasts 1.5 s > 2 s (+0.5 s)"}},
        {T::FrostNova,
         {"nova every (s) 12 > 10 (-2)", "nova size (cm) 1400 > 1500 (+100)", "deep chill 1 s > 0.5 s (-0.5 s)",
          "nova damage 20 > 30 (+10)", "brittle hit 0 > 5 (+5)"}},
        {T::Crit, {"crit every 3 > 4 (+1)", "crit x2.5 > x3 (+0.5)"}},
        {T::Ramp, {"ramp +8% > +10% (+2%)", "ramp cap +100% > +150% (+50%)"}},
        {T::ArmorPierce, {"pierce 10 > 15 (+5)"}},
        {T::Aura, {"aura +25% > +30% (+5%)", "reaches every tower on the map"}},
        {T::Income,
         {"income +25 > +30 (+5)", "waits 10 waves > 8 waves (-2 waves)", "leech 0% > 10% (+10%)",
          "share of your gold 0% > 2% (+2%)"}},
        {T::Reach, {"reach +20% > +25% (+5%)", "reaches every tower on the map"}},
        {T::Sunder, {"sunder -3 > -4 (+1)", "sunder lasts 0.5 s > 1 s (+0.5 s)", "sunders every enemy in range"}},
        {T::Poison,
         {"poison 5/s > 6/s (+1/s)", "stacks 4 > 5 (+1)", "effects +0% > +5% (+5%)", "spread (cm) 0 > 200 (+200)",
          "passes on 0% a second > 10% a second (+10% a second)", "darts 1 > 2 (+1)", "stacks per hit 1 > 2 (+1)"}},
        {T::Summon, {"summon health 60 > 80 (+20)", "at a time 3 > 4 (+1)", "every 2 s > 1.5 s (-0.5 s)"}},
        {T::Pierce, {"pierces 3 > 4 (+1)", "line width (cm) 90 > 100 (+10)", "health bite 0% > 5% (+5%)"}},
        {T::Eat,
         {"eats at once 1 > 2 (+1)", "chew 30/s > 40/s (+10/s)", "chews for 4 s > 5 s (+1 s)",
          "eaten per life 12 > 10 (-2)"}},
        {T::Detonate, {"goo lasts 4 s > 5 s (+1 s)", "burst +20% > +50% (+30%)"}},
        {T::Boomerang,
         {"hits a throw 1 > 2 (+1)", "bleed a metre 0.5% > 1% (+0.5%)", "bleeds for 4 s > 5 s (+1 s)",
          "throw width (cm) 500 > 550 (+50)"}},
    };
    // Stops the build when the number of traits and the number of cases part, so a new trait needs
    // its expected rows here.
    static_assert(std::size(Cases) == BwTraitCount, "one case per trait");
    for (const FCase& Case : Cases)
    {
        // Without a delivery and with its range kept, the tower's rows are its trait's alone.
        EXPECT_EQ(Rows(MakeSpec(Case.Trait, EBwDelivery::None), ChangeEveryTraitNumber), Case.Expected)
            << static_cast<int>(Case.Trait);
    }
    // The table above holds 18 traits, so 18, counting from 0, is just past the last one. Such a
    // value must give no rows, even though every trait number has changed.
    EXPECT_TRUE(Rows(MakeSpec(static_cast<EBwTrait>(18), EBwDelivery::None), ChangeEveryTraitNumber).empty());
}
} // namespace BwStatChangeRowsTestPrivate
