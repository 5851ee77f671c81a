#include "TowerNumbers/BwTowerNumberRows.h"

#include "BwTowerNumbersTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace BwTowerNumberRowsTestPrivate
{
using namespace BwTowerNumbersTest;
using T = EBwTrait;

const FBwTowerNumberRow* Find(const TArray<FBwTowerNumberRow>& Rows, const char* const Label, const int32 Nth = 0)
{
    int32 Seen = 0;
    for (const FBwTowerNumberRow& Row : Rows)
    {
        if (Row.Label == FString(Label) && Seen++ == Nth)
        {
            return &Row;
        }
    }
    return nullptr;
}

TEST(BwTowerNumberRows, AttackRowsFollowTheFireFloor)
{
    FBwTowerSpec Spec = MakeSpec(T::Splash);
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
    Rules->Tamed.FireFloorSeconds = 1.0f;
    Rows = BwTowerNumberRows(Spec, Spec.Stats, 1.0f, Rules.Get());
    EXPECT_FLOAT_EQ(Rows[0].Value, 40.0f);
    EXPECT_FLOAT_EQ(Rows[1].Value, 1.0f);

    Spec.Stats.FireInterval = 0.0f;
    EXPECT_FLOAT_EQ(BwTowerNumberRows(Spec, Spec.Stats, 1.0f, nullptr)[1].Value, 10000.0f);
    EXPECT_EQ(BwTowerNumberRows(MakeSpec(T::Aura, EBwDelivery::None), FBwTowerStats(), 1.0f, nullptr)[0].Label,
              FString("Haste"));
}

TEST(BwTowerNumberRows, TraitRows)
{
    FBwTowerSpec Burner = MakeSpec({{T::Burn, Primary}, {T::Crit, Secondary}});
    Burner.Stats.BurnMaxStacks = 5;
    Burner.Stats.BurnStacksPerHit = 2;
    TArray<FBwTowerNumberRow> Rows = BwTowerNumberRows(Burner, Burner.Stats, 1.0f, nullptr);
    EXPECT_FLOAT_EQ(Find(Rows, "Hits to max stacks")->Value, 3.0f);
    EXPECT_FALSE(Find(Rows, "Hits to max stacks")->bHigherIsBetter);
    EXPECT_FLOAT_EQ(Find(Rows, "Burn at max stacks")->Value, 40.0f);
    EXPECT_EQ(Find(Rows, "Crits every")->Decimals, 0);
    EXPECT_EQ(Find(Rows, "Crits every")->Suffix, FString(" attacks"));
    EXPECT_EQ(Find(Rows, "Crit multiplier")->Prefix, FString("x"));
    Burner.Stats.BurnMaxStacks = 0;
    Burner.Stats.CritRate = 1.5f;
    Rows = BwTowerNumberRows(Burner, Burner.Stats, 1.0f, nullptr);
    EXPECT_FLOAT_EQ(Find(Rows, "Hits to max stacks")->Value, 1.0f);
    EXPECT_EQ(Find(Rows, "Crits every")->Decimals, 1);
    EXPECT_FLOAT_EQ(Find(Rows, "Crits every")->Value, 2.0f);

    FBwTowerSpec Eater = MakeSpec(T::Eat, EBwDelivery::None);
    Eater.Stats.EatSeconds = 3.0f;
    Rows = BwTowerNumberRows(Eater, Eater.Stats, 2.0f, nullptr);
    EXPECT_EQ(Find(Rows, "Eats 100 health in"), nullptr);
    EXPECT_FLOAT_EQ(Find(Rows, "Holds each up to")->Value, 1.5f);
    EXPECT_EQ(Find(Rows, "Range")->Suffix, FString());
    Eater.Stats.EatSeconds = 4.0f;
    Rows = BwTowerNumberRows(Eater, Eater.Stats, 2.0f, nullptr);
    ASSERT_NE(Find(Rows, "Eats 100 health in"), nullptr);
    EXPECT_NEAR(Find(Rows, "Eats 100 health in")->Value, 1.6667f, 1e-4f);
    Eater.Stats.EatDamagePerSecond = 100.0f;
    Eater.Stats.EatSeconds = 2.0f;
    Rows = BwTowerNumberRows(Eater, Eater.Stats, 0.0f, nullptr);
    EXPECT_EQ(Find(Rows, "Eats 100 health in")->Value, std::numeric_limits<float>::max());
}

TEST(BwTowerNumberRows, RowsThatOnlySomeTowersHave)
{
    FBwTowerSpec Global = MakeSpec({{T::Aura, Primary}, {T::Reach, Secondary}}, EBwDelivery::None);
    TArray<FBwTowerNumberRow> Rows = BwTowerNumberRows(Global, Global.Stats, 1.0f, nullptr);
    EXPECT_NE(Find(Rows, "Aura radius"), nullptr);
    EXPECT_EQ(Find(Rows, "Reach radius"), nullptr);
    Global.Stats.bAuraGlobal = true;
    Rows = BwTowerNumberRows(Global, Global.Stats, 1.0f, nullptr);
    EXPECT_NE(Find(Rows, "Haste"), nullptr);
    EXPECT_EQ(Find(Rows, "Aura radius"), nullptr);

    const FBwTowerSpec Shooting = MakeSpec({{T::Crit, Primary}, {T::Summon, Secondary}});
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
    BwDestroyTowerNumberRows(Rows, 3);
    EXPECT_EQ(Rows[0].Label, FString("Burn a stack"));
}
} // namespace BwTowerNumberRowsTestPrivate
