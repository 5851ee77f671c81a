#include "AutomationTest.h"
#include "Checks/BwCheckRules.h"
#include "Match/BwMatchSave.h"
#include "Match/BwSavedTower.h"
#include "Players/BwGameState.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMoneyRounding.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTraining.h"
#include "SaveGame/SaveGameSerializer.h"
#include "Sim/State/BwSimState.h"
#include "Sim/State/BwSimTower.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "TowerNumbers/BwMergeTowerSpecs.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"
#include "UObject/StrongObjectPtr.h"

#include <cmath>
#include <limits>

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwScalingWidthsTest, "Brambleward.Scaling.Widths",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwScalingTestsPrivate
{
constexpr int32 Int32Max = std::numeric_limits<int32>::max();
constexpr int32 Int32Min = std::numeric_limits<int32>::min();
constexpr int64 Int64Max = std::numeric_limits<int64>::max();
// Two prices of at most this always add without overflow.
constexpr int64 MostLevelPrice = 4611686018427387903LL;

FBwTowerTrait PrimaryTrait(const EBwTrait Trait)
{
    FBwTowerTrait Entry;
    Entry.Trait = Trait;
    Entry.Tier = EBwTraitTier::Primary;
    return Entry;
}

FBwTowerSpec MakeScalingTestSpec()
{
    FBwTowerSpec Spec;
    Spec.DisplayName = FText::FromString("Scaling test");
    Spec.Delivery = EBwDelivery::Projectile;
    Spec.Traits = {PrimaryTrait(EBwTrait::Crit)};
    Spec.Stats.Range = 800.0f;
    Spec.Stats.Damage = 10.0f;
    Spec.Stats.FireInterval = 1.0f;
    return Spec;
}

FBwTowerSpec MakeMoneyTestBank()
{
    FBwTowerSpec Spec;
    Spec.DisplayName = FText::FromString("Money test bank");
    Spec.Traits = {PrimaryTrait(EBwTrait::Income)};
    Spec.Cost = 5000000000LL;
    Spec.Stats.IncomePerWave = 1000000000000LL;
    Spec.Stats.IncomeDelayWaves = 0;
    return Spec;
}

void CheckDamageAndPrices(FAutomationTestBase& Test, const UBwGameRules& Rules)
{
    const FBwTowerSpec Spec = MakeScalingTestSpec();
    float Before = 0.0f;
    bool bRising = true;
    for (const int32 Level : {4, 20, 100, 300, 480})
    {
        const float Damage = BwGetTowerStats(Spec, Level, 1, &Rules).Damage;
        bRising = bRising && std::isfinite(Damage) && Damage > Before;
        Before = Damage;
    }
    Test.TestTrue("a tower's damage rises with its levels to level 480", bRising);
    for (const int32 Level : {486, 487, 600, 5000, 100000})
    {
        const float Damage = BwGetTowerStats(Spec, Level, 1, &Rules).Damage;
        Test.TestTrue(FString::Printf("level %d: damage is finite (it was infinity at 487)", Level),
                      std::isfinite(Damage) && Damage > 0.0f);
        const int64 Cost = Spec.GetLevelCost(Level, &Rules);
        Test.TestTrue(
            FString::Printf("level %d: the next level's cost is positive and a purse can always add it (%lld)", Level,
                            static_cast<long long>(Cost)),
            Cost >= 1 && Cost <= MostLevelPrice);
    }
}
} // namespace BwScalingTestsPrivate

bool FBwScalingWidthsTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwScalingTestsPrivate;
    TestEqual("a purse stops at int32's limit", BwSaturatingAdd32(2000000000, 2000000000), Int32Max);
    TestEqual("two towers that each cost a purse are one purse, not a negative one",
              BwSaturatingAdd32(Int32Max, Int32Max), Int32Max);
    TestEqual("and below, to int32's minimum", BwSaturatingAdd32(-2000000000, -2000000000), Int32Min);
    TestEqual("a rounded double past int64 is int64's limit", BwRoundToInt64(1e300), Int64Max);
    TestEqual("NaN rounds to 0", BwRoundToInt64(std::nan("")), int64{0});
    TestEqual("a double past float's limit as a float is the limit, not infinity", BwFloatFigure(1e300), 1e30f,
              0.0001f);
    const UBwGameRules* const Rules = BwLoadShippedRulesForCheck(*this, "No rules: ");
    if (!Rules)
    {
        return false;
    }
    CheckDamageAndPrices(*this, *Rules);
    return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwScalingMoneyTest, "Brambleward.Scaling.Money",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwScalingTestsPrivate
{
void CheckGifts(FAutomationTestBase& Test)
{
    int64 Giver = 20000000000LL;
    int64 Taker = 5000000000LL;
    Test.TestEqual("a gift past int32 moves whole", BwTransferGold(Giver, Taker, 15000000000LL), int64{15000000000LL});
    Test.TestTrue("and both purses are right", Giver == 5000000000LL && Taker == 20000000000LL);
    int64 Small = 100;
    int64 Full = Int64Max - 10;
    Test.TestEqual("a gift stops at what the taker's purse can hold", BwTransferGold(Small, Full, 100), int64{10});
    Test.TestTrue("and the purse is full, not negative", Full == Int64Max && Small == 90);
}

void CheckBank(FAutomationTestBase& Test, const UBwGameRules& Rules)
{
    FBwTowerSpec Bank = MakeMoneyTestBank();
    FBwSimState Sim;
    Sim.Rules = &Rules;
    const int32 Id = Sim.AddTower(Bank, FVector(0.0, 0.0, 0.0), 1, FBwTraining(), 5000000000LL);
    int64 Paid = 0;
    for (int32 Payout = 0; Payout < 5; ++Payout)
    {
        const int64 Pay = Sim.PayTowerIncome(Id);
        Paid = BwSaturatingAdd(Paid, Pay);
        Test.TestTrue(FString::Printf("payout %d is a trillion, not a wrapped number (%lld)", Payout,
                                      static_cast<long long>(Pay)),
                      Pay >= 999000000001LL && Pay <= 1000999999999LL);
    }
    const FBwSimTower* const Tower = Sim.FindTower(Id);
    Test.TestTrue("the tower is there", Tower != nullptr);
    if (Tower)
    {
        Test.TestEqual("its paid gold is the sum, past int32", Tower->IncomePaid, Paid);
        Test.TestEqual("its spent gold started past int32", Tower->TotalSpent, int64{5000000000LL});
    }
    const bool bLevelled = Sim.LevelUpTower(Id, 5000000000LL, -1, [](const FBwTowerSpec& /*Spec*/) { return -1; });
    const FBwSimTower* const Levelled = Sim.FindTower(Id);
    Test.TestTrue("an upgrade costing past int32 is taken and counted",
                  bLevelled && Levelled && Levelled->TotalSpent == 10000000000LL);
    for (int32 Time = 0; Time < 2; ++Time)
    {
        Sim.AddTowerTallies(Id, 5000000000LL, 5000000000LL, 5000000000LL);
    }
    const FBwSimTower* const Counted = Sim.FindTower(Id);
    Test.TestTrue("kills, slows and freezes count past int32", Counted && Counted->Slows == 10000000000LL &&
                                                                   Counted->Freezes == 10000000000LL &&
                                                                   Counted->Kills == 10000000000LL);
    Bank.Cost = 2305843009213693951LL;
    const int64 High = Bank.GetLevelCost(300, &Rules);
    Test.TestTrue(FString::Printf("a level of a tower worth nearly int64's range is priced at most half of it (%lld)",
                                  static_cast<long long>(High)),
                  High >= 1 && High <= MostLevelPrice);
    Bank.Cost = 5000000000LL;
    const int64 Past = Bank.GetLevelCost(20, &Rules);
    Test.TestTrue(FString::Printf("and a level of a tower worth past int32 is priced past int32 (%lld)",
                                  static_cast<long long>(Past)),
                  Past > Int32Max);
}

void CheckMergedWorth(FAutomationTestBase& Test, const UBwGameRules& Rules)
{
    TArray<FBwLevelledTower> Inputs;
    for (const UBwTowerDefinition* const Definition : Rules.Towers)
    {
        if (Definition && Inputs.size() < 2)
        {
            FBwLevelledTower Input;
            Input.Spec = Definition->Spec;
            Input.Stats = BwGetTowerStats(Definition->Spec, 1, 1, &Rules);
            Input.Cost = 5000000000LL;
            Inputs.push_back(Input);
        }
    }
    if (Inputs.size() == 2)
    {
        Test.TestEqual("a merged tower is worth what its towers cost, past int32",
                       BwMergeTowerSpecs(Inputs[0], Inputs[1], Rules.Merge, nullptr, nullptr).Cost,
                       int64{10000000000LL});
    }
}

void CheckSave(FAutomationTestBase& Test)
{
    const TStrongObjectPtr<UBwMatchSave> Save(NewObject<UBwMatchSave>(GetTransientPackage()));
    Save->Gold = 15000000000LL;
    FBwSavedPurse Purse;
    Purse.Gold = 35000000000LL;
    Save->Purses = {Purse};
    FBwSavedTower Tower;
    Tower.TotalSpent = 55000000000LL;
    Tower.GoldEarned = 65000000000LL;
    Tower.Slows = 95000000000LL;
    Tower.Freezes = 115000000000LL;
    Tower.Kills = 85000000000LL;
    Save->Towers = {Tower};
    TArray<uint8> Bytes;
    if (!FSaveGameSerializer::SaveToMemory(Save.Get(), Bytes))
    {
        Test.AddError("The match save did not serialise");
        return;
    }
    const UBwMatchSave* const Loaded = Cast<UBwMatchSave>(FSaveGameSerializer::LoadFromMemory(Bytes));
    const bool bLoaded =
        Loaded && Loaded->Gold == 15000000000LL && Loaded->Purses.size() == 1 && Loaded->Towers.size() == 1;
    Test.TestTrue("a saved game loads back", bLoaded);
    if (!bLoaded)
    {
        return;
    }
    Test.TestEqual("its purse", Loaded->Purses[0].Gold, int64{35000000000LL});
    const FBwSavedTower& Back = Loaded->Towers[0];
    Test.TestTrue("and a tower's spent, earned, kills, slows and freezes",
                  Back.TotalSpent == Tower.TotalSpent && Back.GoldEarned == Tower.GoldEarned &&
                      Back.Kills == Tower.Kills && Back.Slows == Tower.Slows && Back.Freezes == Tower.Freezes);
}
} // namespace BwScalingTestsPrivate

bool FBwScalingMoneyTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwScalingTestsPrivate;
    TestEqual("a purse adds past int32", BwSaturatingAdd(5000000000LL, int64{Int32Max}), int64{7147483647LL});
    TestEqual("and stops at int64's limit", BwSaturatingAdd(Int64Max, 1000), Int64Max);
    CheckGifts(*this);
    const UBwGameRules* const Rules = BwLoadShippedRulesForCheck(*this, "No rules: ");
    if (!Rules)
    {
        return false;
    }
    CheckBank(*this, *Rules);
    CheckMergedWorth(*this, *Rules);
    CheckSave(*this);
    return true;
}
