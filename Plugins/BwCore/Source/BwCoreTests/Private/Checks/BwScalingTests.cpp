/*
 * Runs four automation tests that push tower damage, gold, wave health and displayed numbers far
 * past int32, and in places past float and double, and checks that results stay finite and
 * saturate instead of wrapping. The Check helpers take the running test by reference, so a failure
 * inside one is recorded on that test, while the health walk only gathers findings for its caller
 * to judge. Widths, Money and Health need the shipped rules and stop with false when there are
 * none; Widths and Money do their plain arithmetic before that point. Numbers needs no rules at
 * all.
 */
#include "AutomationTest.h"
#include "Checks/BwBig.h"
#include "Checks/BwCheckRules.h"
#include "Match/BwMatchSave.h"
#include "Match/BwSavedTower.h"
#include "Players/BwGameState.h"
#include "Rules/BwDifficulty.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMoneyRounding.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTraining.h"
#include "SaveGame/SaveGameSerializer.h"
#include "Sim/State/BwSimState.h"
#include "Sim/State/BwSimTower.h"
#include "Text/Text.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "TowerNumbers/BwMergeTowerSpecs.h"
#include "TowerNumbers/BwShortScaleText.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"
#include "UObject/StrongObjectPtr.h"
#include "Waves/BwWaves.h"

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

// Builds a plain projectile tower with small base figures (10 damage, one shot a second), so any
// huge number seen in the damage checks comes from level scaling and not from the spec.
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

// Builds an income tower whose cost (5,000,000,000) and income per wave (1,000,000,000,000) are
// both past int32 before any scaling. The income delay is 0 so that the first payout already pays
// in full.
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

// Works in two ranges. Up to level 480 damage must grow strictly from sample to sample. From 486
// on it need only be finite and positive, so levelling off at a ceiling is allowed there, and the
// level price is checked as well.
void CheckDamageAndPrices(FAutomationTestBase& Test, const UBwGameRules& Rules)
{
    const FBwTowerSpec Spec = MakeScalingTestSpec();
    float Before = 0.0f;
    bool bRising = true;
    for (const int32 Level : {4, 20, 100, 300, 480})
    {
        const float Damage = BwGetTowerStats(Spec, Level, 1, &Rules).Damage;
        // Before starts at 0, so the first sample must be above zero too. The flag only ever goes
        // from true to false, so one bad level fails the single check after the loop.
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
        // The upper bound is 2^62 - 1: two such prices sum to 2^63 - 2, one below int64's limit.
        // The lower bound of 1 rejects a price that wrapped negative or rounded down to nothing.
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
    // The true sum is 4,000,000,000, while int32 ends at 2,147,483,647. Plain 32-bit addition
    // would overflow here, which is undefined behaviour in C++.
    TestEqual("a purse stops at int32's limit", BwSaturatingAdd32(2000000000, 2000000000), Int32Max);
    TestEqual("two towers that each cost a purse are one purse, not a negative one",
              BwSaturatingAdd32(Int32Max, Int32Max), Int32Max);
    TestEqual("and below, to int32's minimum", BwSaturatingAdd32(-2000000000, -2000000000), Int32Min);
    TestEqual("a rounded double past int64 is int64's limit", BwRoundToInt64(1e300), Int64Max);
    TestEqual("NaN rounds to 0", BwRoundToInt64(std::nan("")), int64{0});
    // The ceiling expected here is 1e30, well under float's own maximum of about 3.4e38, so a
    // figure at the ceiling can still be multiplied somewhat without becoming infinite.
    TestEqual("a double past float's limit as a float is the limit, not infinity", BwFloatFigure(1e300), 1e30f,
              0.0001f);
    // Everything above uses constants only, so those results are recorded even when the rules
    // can't be loaded.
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
// BwTransferGold changes both purses in place and returns the amount that really moved, which can
// be less than what was asked for. Both parts check the return value and the two balances
// together, so gold can neither vanish nor be created.
void CheckGifts(FAutomationTestBase& Test)
{
    int64 Giver = 20000000000LL;
    int64 Taker = 5000000000LL;
    Test.TestEqual("a gift past int32 moves whole", BwTransferGold(Giver, Taker, 15000000000LL), int64{15000000000LL});
    Test.TestTrue("and both purses are right", Giver == 5000000000LL && Taker == 20000000000LL);
    // The taker has room for only 10 more, so of the 100 offered 10 move: the giver keeps 90 and
    // the taker lands exactly on int64's limit.
    int64 Small = 100;
    int64 Full = Int64Max - 10;
    Test.TestEqual("a gift stops at what the taker's purse can hold", BwTransferGold(Small, Full, 100), int64{10});
    Test.TestTrue("and the purse is full, not negative", Full == Int64Max && Small == 90);
}

// Follows one tower through the simulation: added, paid, levelled up, then credited with tallies.
// The order matters, since each later total builds on the earlier ones: the spent gold starts at
// 5,000,000,000 and reaches 10,000,000,000 only after the upgrade.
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
        // The window is one trillion give or take 999,999,999, so a payout may stray by just under
        // 0.1 per cent. A trillion cut to 32 bits would be -727,379,968, far outside it.
        Test.TestTrue(FString::Printf("payout %d is a trillion, not a wrapped number (%lld)", Payout,
                                      static_cast<long long>(Pay)),
                      Pay >= 999000000001LL && Pay <= 1000999999999LL);
    }
    const FBwSimTower* const Tower = Sim.FindTower(Id);
    Test.TestTrue("the tower is there", Tower != nullptr);
    if (Tower)
    {
        // Paid sums the amounts PayTowerIncome returned, not five times the nominal income, so
        // this equality is exact even if a payout strays within its window.
        Test.TestEqual("its paid gold is the sum, past int32", Tower->IncomePaid, Paid);
        Test.TestEqual("its spent gold started past int32", Tower->TotalSpent, int64{5000000000LL});
    }
    const bool bLevelled = Sim.LevelUpTower(Id, 5000000000LL, -1, [](const FBwTowerSpec& /*Spec*/) { return -1; });
    // The tower is looked up again after each call that changes the simulation, so no check relies
    // on an earlier pointer staying valid.
    const FBwSimTower* const Levelled = Sim.FindTower(Id);
    Test.TestTrue("an upgrade costing past int32 is taken and counted",
                  bLevelled && Levelled && Levelled->TotalSpent == 10000000000LL);
    // Two rounds of 5,000,000,000 must give exactly 10,000,000,000 in each tally, which shows that
    // the counters accumulate and are not overwritten, and that they started at zero.
    for (int32 Time = 0; Time < 2; ++Time)
    {
        Sim.AddTowerTallies(Id, 5000000000LL, 5000000000LL, 5000000000LL);
    }
    const FBwSimTower* const Counted = Sim.FindTower(Id);
    Test.TestTrue("kills, slows and freezes count past int32", Counted && Counted->Slows == 10000000000LL &&
                                                                   Counted->Freezes == 10000000000LL &&
                                                                   Counted->Kills == 10000000000LL);
    // This cost is 2^61 - 1, a quarter of int64's range, so scaling it to level 300 has little
    // headroom before the 2^62 - 1 price bound. From here on Bank serves only as a spec to price;
    // the simulated tower is no longer looked at.
    Bank.Cost = 2305843009213693951LL;
    const int64 High = Bank.GetLevelCost(300, &Rules);
    Test.TestTrue(FString::Printf("a level of a tower worth nearly int64's range is priced at most half of it (%lld)",
                                  static_cast<long long>(High)),
                  High >= 1 && High <= MostLevelPrice);
    // The opposite bound: with a base cost of 5,000,000,000 the price has to come out above
    // int32's limit, so a price clamped to 32 bits would fail.
    Bank.Cost = 5000000000LL;
    const int64 Past = Bank.GetLevelCost(20, &Rules);
    Test.TestTrue(FString::Printf("and a level of a tower worth past int32 is priced past int32 (%lld)",
                                  static_cast<long long>(Past)),
                  Past > Int32Max);
}

// Takes the first two non-null tower definitions from the rules and sets both costs to
// 5,000,000,000, so the expected worth of 10,000,000,000 doesn't depend on shipped prices. The
// merge needs a pair, so the comparison runs only when two were found.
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

// Writes a match save to memory, reads it back and compares. Every amount is past int32 and
// different from the others, so a field that was narrowed or swapped with another shows up as a
// mismatch.
void CheckSave(FAutomationTestBase& Test)
{
    // The strong pointer keeps the transient save object from being garbage collected while it is
    // filled and serialised, since nothing else refers to it.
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
    // The array sizes are part of this condition because the checks below index element 0 of both
    // arrays. If it fails, the function returns before touching them.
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

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwScalingHealthTest, "Brambleward.Scaling.Health",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwScalingTestsPrivate
{
constexpr double HealthCap = 1e12;
// Multiplying a base-10 logarithm by this turns it into a base-2 one, which is the form
// FBwBig::Pow2 takes.
constexpr double Log2Of10 = 3.321928094887362;
constexpr int32 LastWave = 100000;

// What a walk of the endless waves of one preset found.
struct FHealthWalk
{
    // The flags start true and are ANDed wave by wave, so a single bad wave leaves its flag false
    // for the rest of the walk. A CapWave of 0 means the cap was never reached.
    bool bCappedSteady = true;
    bool bFloatFinite = true;
    bool bBigRising = true;
    bool bBigMatches = true;
    int32 CapWave = 0;
    FBwBig Last;
};

// Computes each endless wave's health twice: once through the game's capped double, once without a
// cap as S * (1 + PG)^(Wave - W - 1) in FBwBig. With S = 2 and PG = 0.5, wave W + 3 gives 2 *
// 1.5^2 = 4.5. The two must agree until the cap takes over.
FHealthWalk WalkHealth(const UBwGameRules& Rules, const float PresetGrowth)
{
    const int32 W = static_cast<int32>(Rules.Waves.size());
    const double S = Rules.Endless.StartHealthMultiplier;
    const double PG = static_cast<double>(PresetGrowth) * Rules.Endless.HealthGrowth;
    FHealthWalk Walk;
    double Before = 0.0;
    FBwBig BigBefore;
    for (int32 Wave = W + 1; Wave <= LastWave; ++Wave)
    {
        const double Capped = BwEndlessHealthMultiplier(Rules, PresetGrowth, Wave);
        // Equal neighbours pass, because the multiplier stays flat once it sits at the cap; only a
        // drop from one wave to the next fails.
        Walk.bCappedSteady =
            Walk.bCappedSteady && std::isfinite(Capped) && Capped > 0.0 && Capped <= HealthCap && Capped >= Before;
        const float AsFloat = BwFloatFigure(Capped);
        Walk.bFloatFinite = Walk.bFloatFinite && std::isfinite(AsFloat) && AsFloat > 0.0f;
        // Keeps the first wave at the cap: once CapWave is non-zero, later waves leave it alone.
        Walk.CapWave = Walk.CapWave == 0 && Capped >= HealthCap ? Wave : Walk.CapWave;
        Before = Capped;
        // The logarithms below need S above 0 and 1 + PG above 0. Without that the uncapped half
        // is skipped, and its flags and Last keep their initial values.
        if (!(S > 0.0) || !(PG > -1.0))
        {
            continue;
        }
        // The power is built from logarithms because the direct result would overflow a double:
        // growth of 10 per cent over 100,000 waves is already about 10^4139. On the first endless
        // wave the exponent is 0, so the result is S itself.
        const FBwBig Big = FBwBig::Pow2((std::log10(1.0 + PG) * (Wave - W - 1) + std::log10(S)) * Log2Of10);
        // A strict rise is demanded only when growth is positive, and not on the first endless
        // wave, which has no earlier value to compare with.
        Walk.bBigRising = Walk.bBigRising && !Big.IsZero() && std::isfinite(Big.Log10()) &&
                          (!(PG > 0.0) || Wave == W + 1 || Big > BigBefore);
        // The comparison stops at 9.99e11, just under the 1e12 cap, because beyond it the two
        // values are meant to part. Below it they may differ by one part in a billion, which
        // leaves room for rounding in the logarithms.
        Walk.bBigMatches =
            Walk.bBigMatches && (Capped >= 9.99e11 || std::abs(Big.ToDouble() - Capped) <= Capped * 1e-9);
        BigBefore = Big;
        Walk.Last = Big;
    }
    return Walk;
}
} // namespace BwScalingTestsPrivate

bool FBwScalingHealthTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwScalingTestsPrivate;
    const UBwGameRules* const Rules = BwLoadShippedRulesForCheck(*this, "No rules: ");
    if (!Rules)
    {
        return false;
    }
    for (const FBwDifficultyPreset& Preset : BwDefaultDifficultyPresets())
    {
        const FHealthWalk Walk = WalkHealth(*Rules, Preset.Difficulty.HealthGrowth);
        const char* const Name = *Preset.Name;
        TestTrue(FString::Printf("%s: the capped multiplier is finite and never shrinks to wave 100,000", Name),
                 Walk.bCappedSteady);
        TestTrue(FString::Printf("%s: as a float it is never infinite or NaN", Name), Walk.bFloatFinite);
        TestTrue(FString::Printf("%s: with no cap (FBwBig) it is finite and still rising at every wave", Name),
                 Walk.bBigRising);
        TestTrue(FString::Printf("%s: and equals the capped one wherever the cap isn't reached", Name),
                 Walk.bBigMatches);
        // The lower bound also catches a preset that never reaches the cap, as its CapWave is
        // still 0. Changing the growth or starting health in the rules or presets can move the
        // wave out of this range.
        TestTrue(
            FString::Printf("%s: the 1e12 cap is reached at wave %d (growth stops there today)", Name, Walk.CapWave),
            Walk.CapWave >= 101 && Walk.CapWave <= 249);
        AddInfo(FString::Printf("%s: health growth reaches its cap at wave %d; with no cap wave 100,000 is %s", Name,
                                Walk.CapWave, *Walk.Last.ToText(3)));
    }
    return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwScalingNumbersTest, "Brambleward.Scaling.Numbers",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwScalingTestsPrivate
{
// Keeps only the characters 0 to 9, so "123,456,789" becomes "123456789". This lets the number
// checks ignore which grouping separator the current culture uses.
FString DigitsOf(const FString& Text)
{
    FString Digits;
    for (int32 Index = 0; Index < Text.Len(); ++Index)
    {
        Digits += Text[Index] >= '0' && Text[Index] <= '9' ? FString::Chr(Text[Index]) : FString();
    }
    return Digits;
}

void CheckBig(FAutomationTestBase& Test)
{
    // The exponent is 1000 * log2(10), so T is 10^1000, far past a double's limit of about
    // 1.8e308.
    const FBwBig T = FBwBig::Pow2(3321.928094887362);
    // A zero has no logarithm, so it is replaced by -1e300, which is sure to fail the comparison.
    Test.TestTrue("10^1000 holds", std::abs((T.IsZero() ? -1e300 : T.Log10()) - 1000.0) <= 1e-9);
    Test.TestEqual("as a double it is the largest one", T.ToDouble(), 1.7976931348623157e308, 0.0001);
    Test.TestTrue("as a float it is the float limit, not infinity",
                  T.Exponent >= -1074 && T.ToDouble() >= 3.4028234663852886e38);
    Test.TestTrue("twice it is 10^1000 x 2", std::abs(T.Twice().Ratio(T) - 2.0) <= 1e-12);
    // The share is measured as a ratio to T, since neither number fits a double by itself; only
    // their quotient, 1e-20, does.
    Test.TestTrue("a hit one 1e-20th of it takes its share, which a float would lose",
                  std::abs((FBwBig(1e-20, 0) * T).Ratio(T) - 1e-20) <= 1e-30);
    // Near 1e12 neighbouring floats are 65,536 apart, so subtracting 1000 in float would leave the
    // value unchanged. The expected result is 999,999,999,000.
    Test.TestTrue("health 1e12 less a hit of 1000 is 1e12 - 1000 (a float's 24 bits would not show it)",
                  std::abs((FBwBig(1e12, 0) - FBwBig(1000.0, 0)).ToDouble() - 9.99999999e11) <= 0.001);
    Test.TestTrue("a difference is never below zero", (FBwBig(4.0, 0) - FBwBig(10.0, 0)).IsZero());
    // Asks for far more than the exponent can hold, so L is already the largest value. Multiplying
    // it further must leave the exponent at ExponentLimit and must not give anything smaller than
    // L.
    const FBwBig L = FBwBig::Pow2(1e30);
    const FBwBig Cubed = L * (L * L);
    Test.TestTrue("past the limit sums saturate: the products of the largest are the largest, never wrapped",
                  !Cubed.IsZero() && !(L > Cubed) && (L * L).Exponent == FBwBig::ExponentLimit);
    Test.TestTrue("NaN and negatives are zero", FBwBig(std::nan(""), 0).IsZero() && FBwBig(-3.0, 5).IsZero());
}
} // namespace BwScalingTestsPrivate

bool FBwScalingNumbersTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwScalingTestsPrivate;
    CheckBig(*this);
    struct FTextCase
    {
        const char* What;
        FString Actual;
        const char* Expected;
    };
    // The rows sit mostly at turning points. 999,950 to three digits is 1000K, so it must carry
    // over to 1M. The row with no end is 10^123456789, written as a power of two because no double
    // can hold it.
    const FTextCase Texts[] = {
        {"999", BwShortScaleText(999, 3), "999"},
        {"1,234 is 1.23K", BwShortScaleText(1234, 3), "1.23K"},
        {"999,950 rounds up to 1M, not 1000K", BwShortScaleText(999950, 3), "1M"},
        {"a purse of 2,147,483,647", BwShortScaleText(2147483647, 3), "2.15B"},
        {"ten quintillion", BwShortScaleText(1e19, 3), "10Qi"},
        {"the last suffix", BwShortScaleText(7.89e33, 3), "7.89Dc"},
        {"then scientific", BwShortScaleText(1.234e40, 3), "1.23e40"},
        {"with no end", FBwBig::Pow2(410114575.88368106).ToText(3), "1e123456789"},
        {"NaN is 0", BwShortScaleText(std::nan(""), 3), "0"},
        {"a float of 1e15 damage is 1Qa, not 1000000.0B", BwDamageAmountText(1e15f), "1Qa"},
        {"and 12,345 damage is 12.3K as before", BwDamageAmountText(12345.0f), "12.3K"},
        {"123,456,789 shows every digit", DigitsOf(FText::AsNumber(BwRoundToInt64(123456789.0)).ToString()),
         "123456789"},
        {"a full int32 purse too", DigitsOf(FText::AsNumber(BwRoundToInt64(2147483647.0)).ToString()), "2147483647"},
        {"a trillion is compact", BwShortScaleText(1e12, 3), "1T"},
        {"plain health keeps its digits", FString::Printf("%.*f", 0, 48210.0), "48210"},
        {"and past a trillion is compact", BwShortScaleText(2.5e15, 3), "2.5Qa"},
    };
    for (const FTextCase& Case : Texts)
    {
        TestEqual(Case.What, Case.Actual, FString(Case.Expected));
    }
    // Both values are past int64's limit of about 9.2e18, so a formatter that went through an
    // integer could show a minus sign.
    TestTrue("past int64 it is never negative",
             !BwShortScaleText(1e30, 3).StartsWith("-") && !BwShortScaleText(1e19, 3).StartsWith("-"));
    return true;
}
