/*
 * Checks the rows of numbers shown for a tower. BwTowerNumberRows builds them from the spec, the
 * stats, a pace factor and optional rules: with a delivery it starts with damage, attack rate and
 * range, and the rows of the traits follow. Order and labels are both pinned, since the tests pick
 * rows by position as well as by label. Find looks up a single row, and Shown turns a whole list
 * into text that can be compared at once.
 */
#include "TowerNumbers/BwTowerNumberRows.h"

#include "BwTowerNumbersTestSupport.h"
#include "TowerNumbers/BwTraitTable.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>

namespace BwTowerNumberRowsTestPrivate
{
using namespace BwTowerNumbersTest;
using T = EBwTrait;

// Gives the Nth row with this label, counting from 0, or null. Nth is needed because labels can
// repeat, as they do for Burn and Poison on one tower. The pointer leads into Rows, so it must not
// be used after Rows is assigned again.
const FBwTowerNumberRow* Find(const TArray<FBwTowerNumberRow>& Rows, const char* const Label, const int32 Nth = 0)
{
    int32 Seen = 0;
    for (const FBwTowerNumberRow& Row : Rows)
    {
        // Seen goes up only on a matching label, because && skips its right side otherwise.
        if (Row.Label == FString(Label) && Seen++ == Nth)
        {
            return &Row;
        }
    }
    return nullptr;
}

TEST(BwTowerNumberRows, AValueReadsAsItsPrefixNumberAndSuffix)
{
    struct FCase
    {
        const char* Prefix;
        float Value;
        int32 Decimals;
        const char* Suffix;
        const char* Expected;
    };
    // 2.75 is exact in binary, so the 2.8 shows how a true tie is rounded.
    const FCase Cases[] = {
        {"", 880.0f, 0, " (cm)", "880 (cm)"}, {"", 1.25f, 2, "", "1.25"}, {"+", 30.0f, 0, "%", "+30%"},
        {"", 2.75f, 1, " s", "2.8 s"},        {"x", 2.0f, 1, "", "x2.0"},
    };
    for (const FCase& Case : Cases)
    {
        FBwTowerNumberRow Row;
        Row.Prefix = Case.Prefix;
        Row.Value = Case.Value;
        Row.Decimals = Case.Decimals;
        Row.Suffix = Case.Suffix;
        EXPECT_EQ(Row.ValueText().ToStdString(), Case.Expected);
    }
}

TEST(BwTowerNumberRows, AttackRowsFollowTheFireFloor)
{
    FBwTowerSpec Spec = MakeSpec(T::Splash);
    // Without rules no floor applies, and an interval of 0.5 s reads as 2 attacks a second.
    Spec.Stats.FireInterval = 0.5f;
    Spec.Stats.Damage = 20.0f;
    TArray<FBwTowerNumberRow> Rows = BwTowerNumberRows(Spec, Spec.Stats, 1.0f, nullptr);
    ASSERT_GE(Rows.size(), 4u);
    EXPECT_EQ(Rows[0].Label, FString("Damage per hit"));
    EXPECT_FLOAT_EQ(Rows[0].Value, 20.0f);
    EXPECT_EQ(Rows[0].Decimals, 1);
    EXPECT_EQ(Rows[1].Label, FString("Attacks a second"));
    EXPECT_FLOAT_EQ(Rows[1].Value, 2.0f);
    EXPECT_EQ(Rows[2].Label, FString("Range"));
    EXPECT_EQ(Rows[2].Suffix, FString(" (cm)"));
    EXPECT_EQ(Rows[3].Label, FString("Splash radius"));

    const TStrongObjectPtr<UBwGameRules> Rules = MakeRules();
    // The floor is twice the interval of 0.5 s, so the rate halves to 1 and the damage doubles to
    // 40. Damage a second stays at 40 either way.
    Rules->Tamed.FireFloorSeconds = 1.0f;
    Rows = BwTowerNumberRows(Spec, Spec.Stats, 1.0f, Rules.Get());
    EXPECT_FLOAT_EQ(Rows[0].Value, 40.0f);
    EXPECT_FLOAT_EQ(Rows[1].Value, 1.0f);

    Spec.Stats.FireInterval = 0.0f;
    // An interval of 0 can't be divided by; the rate shown stops at 10000 a second.
    EXPECT_FLOAT_EQ(BwTowerNumberRows(Spec, Spec.Stats, 1.0f, nullptr)[1].Value, 10000.0f);
    // Without a delivery there are no attack rows, so the trait's first row leads the list.
    EXPECT_EQ(BwTowerNumberRows(MakeSpec(T::Aura, EBwDelivery::None), FBwTowerStats(), 1.0f, nullptr)[0].Label,
              FString("Haste"));
}

TEST(BwTowerNumberRows, TraitRows)
{
    FBwTowerSpec Burner = MakeSpec({{T::Burn, Primary}, {T::Crit, Secondary}});
    // 5 stacks at 2 a hit take 2.5 hits, rounded up to 3. At 8 a stack, 5 stacks burn for 40 a
    // second.
    Burner.Stats.BurnMaxStacks = 5;
    Burner.Stats.BurnStacksPerHit = 2;
    TArray<FBwTowerNumberRow> Rows = BwTowerNumberRows(Burner, Burner.Stats, 1.0f, nullptr);
    EXPECT_FLOAT_EQ(Find(Rows, "Hits to max stacks")->Value, 3.0f);
    EXPECT_FALSE(Find(Rows, "Hits to max stacks")->bHigherIsBetter);
    EXPECT_FLOAT_EQ(Find(Rows, "Burn at max stacks")->Value, 40.0f);
    EXPECT_EQ(Find(Rows, "Crits every")->Decimals, 0);
    EXPECT_EQ(Find(Rows, "Crits every")->Suffix, FString(" attacks"));
    EXPECT_EQ(Find(Rows, "Crit multiplier")->Prefix, FString("x"));
    // Even a maximum of 0 stacks shows one hit. The crit rate of 1.5 reads as 2 but with one
    // decimal, where the default of 3 has none.
    Burner.Stats.BurnMaxStacks = 0;
    Burner.Stats.CritRate = 1.5f;
    Rows = BwTowerNumberRows(Burner, Burner.Stats, 1.0f, nullptr);
    EXPECT_FLOAT_EQ(Find(Rows, "Hits to max stacks")->Value, 1.0f);
    EXPECT_EQ(Find(Rows, "Crits every")->Decimals, 1);
    EXPECT_FLOAT_EQ(Find(Rows, "Crits every")->Value, 2.0f);

    FBwTowerSpec Eater = MakeSpec(T::Eat, EBwDelivery::None);
    // 30 a second for 3 s is only 90 health, so 100 can't be eaten in one hold and that row is
    // left out. The pace of 2 halves the hold to 1.5 s and doubles the chewing, so it doesn't
    // change whether 100 health fits.
    Eater.Stats.EatSeconds = 3.0f;
    Rows = BwTowerNumberRows(Eater, Eater.Stats, 2.0f, nullptr);
    EXPECT_EQ(Find(Rows, "Eats 100 health in"), nullptr);
    EXPECT_FLOAT_EQ(Find(Rows, "Holds each up to")->Value, 1.5f);
    EXPECT_EQ(Find(Rows, "Range")->Suffix, FString());
    // 4 s of chewing make 120 health, so the row appears, with 100 / (30 x 2) = 1.6667 s.
    Eater.Stats.EatSeconds = 4.0f;
    Rows = BwTowerNumberRows(Eater, Eater.Stats, 2.0f, nullptr);
    ASSERT_NE(Find(Rows, "Eats 100 health in"), nullptr);
    EXPECT_NEAR(Find(Rows, "Eats 100 health in")->Value, 1.6667f, 1e-4f);
    // 100 a second for 2 s is enough for the row to be shown, but at a pace of 0 eating never
    // ends: the value is the largest float, not the result of a division by 0.
    Eater.Stats.EatDamagePerSecond = 100.0f;
    Eater.Stats.EatSeconds = 2.0f;
    Rows = BwTowerNumberRows(Eater, Eater.Stats, 0.0f, nullptr);
    EXPECT_EQ(Find(Rows, "Eats 100 health in")->Value, std::numeric_limits<float>::max());
}

TEST(BwTowerNumberRows, RowsThatOnlySomeTowersHave)
{
    FBwTowerSpec Global = MakeSpec({{T::Aura, Primary}, {T::Reach, Secondary}}, EBwDelivery::None);
    // A tower with both Aura and Reach shows one radius, the aura's. The reach radius has a row
    // when Reach stands alone.
    TArray<FBwTowerNumberRow> Rows = BwTowerNumberRows(Global, Global.Stats, 1.0f, nullptr);
    EXPECT_NE(Find(Rows, "Aura radius"), nullptr);
    EXPECT_EQ(Find(Rows, "Reach radius"), nullptr);
    // A global aura has no edge, so its radius row goes while Haste stays.
    Global.Stats.bAuraGlobal = true;
    Rows = BwTowerNumberRows(Global, Global.Stats, 1.0f, nullptr);
    EXPECT_NE(Find(Rows, "Haste"), nullptr);
    EXPECT_EQ(Find(Rows, "Aura radius"), nullptr);

    const FBwTowerSpec Shooting = MakeSpec({{T::Crit, Primary}, {T::Summon, Secondary}});
    // The attack rows already contain Range, so a summoner that shoots must not show it twice. The
    // one below has no delivery and needs a Range row of its own.
    Rows = BwTowerNumberRows(Shooting, Shooting.Stats, 1.0f, nullptr);
    EXPECT_EQ(Find(Rows, "Range", 1), nullptr);
    const FBwTowerSpec Summoner = MakeSpec(T::Summon, EBwDelivery::None);
    EXPECT_NE(Find(BwTowerNumberRows(Summoner, Summoner.Stats, 1.0f, nullptr), "Range"), nullptr);

    // Burn and poison both have stack rows of the same labels.
    FBwTowerSpec Both = MakeSpec({{T::Burn, Primary}, {T::Poison, Secondary}});
    Both.Stats.PoisonStacksPerHit = 2;
    Rows = BwTowerNumberRows(Both, Both.Stats, 1.0f, nullptr);
    EXPECT_NE(Find(Rows, "Stacks a hit", 1), nullptr);
    EXPECT_NE(Find(Rows, "Max stacks", 1), nullptr);
    // Removes the first three rows, here the attack rows, so that Burn's first row moves to the
    // front.
    BwDestroyTowerNumberRows(Rows, 3);
    EXPECT_EQ(Rows[0].Label, FString("Burn a stack"));
}
// A row as the window shows it: the label, then the prefix, the value with its decimals and the suffix, and a
// mark on the rows where less is better.
TArray<FString> Shown(const TArray<FBwTowerNumberRow>& Rows, const size_t From)
{
    TArray<FString> Lines;
    // A From at or past the end gives an empty list.
    for (size_t Index = From; Index < Rows.size(); ++Index)
    {
        const FBwTowerNumberRow& Row = Rows[Index];
        // Decimals fills the * of %.*f, so it has to come right before the value: prefix x, 2
        // decimals and 2.5 print as x2.50.
        Lines.push_back(FString::Printf("%s: %s%.*f%s%s", *Row.Label, *Row.Prefix, Row.Decimals,
                                        static_cast<double>(Row.Value), *Row.Suffix,
                                        Row.bHigherIsBetter ? "" : " (less is better)"));
    }
    return Lines;
}

// Each trait's rows in stored order, every conditional row present: the default stats with a burn amp, a
// spreading poison of two darts and a leech.
TEST(BwTowerNumberRows, EveryTraitsRowsInOrder)
{
    FBwTowerStats Stats;
    Stats.BurnDamageAmpPerStack = 0.05f;
    Stats.PoisonStacksPerHit = 2;
    Stats.PoisonEffectAmpPerStack = 0.05f;
    Stats.PoisonSpreadRadius = 200.0f;
    Stats.PoisonContagion = 0.1f;
    Stats.ShotCount = 2;
    Stats.IncomeLeech = 0.1f;
    const char* const Worse = " (less is better)";
    struct FCase
    {
        EBwTrait Trait;
        TArray<FString> Expected;
    };
    // Several lines combine stats: 3 stacks of 8 burn for 24 a second and 4 stacks of 5 poison for
    // 20. Chewing 30 a second for 4 s kills up to 120 health, and 100 health take 100 / 30 = 3.33
    // s. A change to one default can therefore alter more than one line.
    const FCase Cases[] = {
        {T::Splash, {"Splash radius: 250 (cm)"}},
        {T::Chain, {"Chain jumps: 4", "Damage kept a jump: 80%"}},
        {T::Burn,
         {"Burn a stack: 8.0/s", "Stacks a hit: 1", "Max stacks: 3", "Burn at max stacks: 24.0/s",
          FString("Hits to max stacks: 3") + Worse, "Hits harder a stack: +5%"}},
        {T::Slow, {"Slows by: 50%", "Slow lasts: 1.5 s"}},
        {T::FrostNova,
         {FString("Nova every: 12.0 s") + Worse, "Nova damage: 20", "Nova radius: 1400 (cm)", "Deep chill: 1.0 s"}},
        {T::Crit, {FString("Crits every: 3 attacks") + Worse, "Crit multiplier: x2.50"}},
        {T::Ramp, {"Top speed: +100% attacks"}},
        {T::ArmorPierce, {"Armour pierce: 10"}},
        {T::Aura, {"Haste: +25% attacks", "Aura radius: 800 (cm)"}},
        {T::Income, {"Pays a wave: 25 gold", FString("Waits: 10 waves") + Worse, "Leeches: 10% of a bounty"}},
        {T::Reach, {"Reach: +20% range", "Reach radius: 800 (cm)"}},
        {T::Sunder, {"Sunders armour: -3.0", "Sunder lasts: 0.50 s"}},
        {T::Poison,
         {"Poison a stack: 5.0/s", "Stacks a hit: 2", "Max stacks: 4", "Poison at max stacks: 20.0/s",
          "Effects stronger a stack: +5%", "Poison spreads: 200 (cm)", "Passes poison on: 10% a second",
          "Darts an attack: 2"}},
        {T::Summon,
         {"Summon health: 60", "Summons at a time: 3", FString("Summons every: 2.00 s") + Worse, "Range: 800 (cm)"}},
        {T::Pierce, {"Enemies a shot goes through: 3", "Its line's width: 90 (cm)"}},
        {T::Eat,
         {"Chews a second: 30", "Eats at a time: 1", "Holds each up to: 4.0 s", "Kills outright up to: 120 health",
          FString("Eats 100 health in: 3.33 s") + Worse, FString("Eats for a life: 12") + Worse, "Range: 800"}},
        {T::Detonate, {"Burst bonus: +20%", "Goo coat: 4.0 s"}},
        {T::Boomerang, {"Bleed a metre: 0.50% of its health", "Bleed lasts: 4.0 s", "Enemies a throw: 1"}},
    };
    // A new trait stops the build until it gets a case here. Only the number of cases is compared,
    // so list each trait once.
    static_assert(std::size(Cases) == BwTraitCount, "one case per trait");
    for (const FCase& Case : Cases)
    {
        // A summoner without a delivery shows its range among its own rows; the others skip the three attack rows.
        const EBwDelivery Delivery = Case.Trait == T::Summon ? EBwDelivery::None : EBwDelivery::Projectile;
        // Eat shows its own Range row even with a delivery, so unlike Summon it needs no exception
        // here.
        const FBwTowerSpec Spec = MakeSpec(Case.Trait, Delivery);
        const size_t AttackRows = Delivery == EBwDelivery::None ? 0 : 3;
        EXPECT_EQ(Shown(BwTowerNumberRows(Spec, Stats, 1.0f, nullptr), AttackRows), Case.Expected)
            << static_cast<int>(Case.Trait);
    }
    // With 18 traits the value 18 names none of them: it adds no rows, and only the three attack
    // rows remain. The number has to move up when a trait is added.
    EXPECT_EQ(BwTowerNumberRows(MakeSpec(static_cast<EBwTrait>(18)), Stats, 1.0f, nullptr).size(), 3u);
}
} // namespace BwTowerNumberRowsTestPrivate
