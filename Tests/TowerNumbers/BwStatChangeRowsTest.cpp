#include "TowerNumbers/BwStatChangeRows.h"

#include "BwTowerNumbersTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace BwStatChangeRowsTestPrivate
{
using namespace BwTowerNumbersTest;
using T = EBwTrait;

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
    const FBwTowerSpec Shooter =
        MakeSpec({{T::Crit, Primary}, {T::Sunder, Secondary}, {T::Aura, Tertiary}, {T::Income, Tertiary}});
    EXPECT_EQ(Rows(Shooter, [](FBwTowerStats& S) { S.Damage = 12.0f; }), (TArray<FString>{"damage 10 > 12 (+2)"}));
    EXPECT_EQ(Rows(
                  Shooter, [](FBwTowerStats& S) { S.Damage = 12.0f; }, false),
              (TArray<FString>{"damage 10 > 12"}));
    FBwTowerSpec Slow = Shooter;
    Slow.Stats.FireInterval = 1.2f;
    EXPECT_EQ(Rows(Slow, [](FBwTowerStats& S) { S.FireInterval = 1.0f; }),
              (TArray<FString>{"every 1.2 s > 1 s (-0.2 s)"}));
    FBwTowerSpec Soft = Shooter;
    Soft.Stats.CritMultiplier = 2.0f;
    EXPECT_EQ(Rows(Soft, [](FBwTowerStats& S) { S.CritMultiplier = 2.5f; }),
              (TArray<FString>{"crit x2 > x2.5 (+0.5)"}));
    EXPECT_EQ(Rows(Shooter, [](FBwTowerStats& S) { S.SunderArmor = 5.0f; }), (TArray<FString>{"sunder -3 > -5 (+2)"}));
    FBwTowerSpec Rich = Shooter;
    Rich.Stats.IncomePerWave = 1500;
    EXPECT_EQ(Rows(Rich, [](FBwTowerStats& S) { S.IncomePerWave = 2000; }),
              (TArray<FString>{"income +1,500 > +2,000 (+500)"}));
    EXPECT_EQ(Rows(Shooter, [](FBwTowerStats& S) { S.FireRateBonus = 0.3f, S.bAuraGlobal = true; }),
              (TArray<FString>{"aura +25% > +30% (+5%)", "reaches every tower on the map"}));
    FBwTowerSpec Global = Shooter;
    Global.Stats.bAuraGlobal = true;
    EXPECT_TRUE(Rows(Global, [](FBwTowerStats& S) { S.bAuraGlobal = false; }).empty());
    EXPECT_TRUE(Rows(Shooter, [](FBwTowerStats& S) { S.Range += 1e-9f, S.Damage += 1e-9f; }).empty());
    EXPECT_TRUE(Rows(Shooter, [](FBwTowerStats&) {}).empty());
}

TEST(BwStatChangeRows, ATowerThatDoesNotAttackHasNoAttackRows)
{
    const FBwTowerSpec Bank = MakeSpec(T::Income, EBwDelivery::None);
    EXPECT_EQ(Rows(Bank, [](FBwTowerStats& S) { S.Damage = 50.0f, S.FireInterval = 2.0f, S.Range = 900.0f; }),
              (TArray<FString>{"range (cm) 800 > 900 (+100)"}));
}

TEST(BwStatChangeRows, TraitsInTierOrder)
{
    const FBwTowerSpec Spec = MakeSpec({{T::Slow, Secondary}, {T::Burn, Primary}});
    EXPECT_EQ(Rows(Spec, [](FBwTowerStats& S) { S.SlowMultiplier = 0.4f, S.BurnDamagePerSecond = 10.0f; }),
              (TArray<FString>{"burn 8/s > 10/s (+2/s)", "slow 50% > 60% (+10%)"}));
}
} // namespace BwStatChangeRowsTestPrivate
