/*
 * Checks how BwTowerMeasures turns a tower's stats into damage, crowd, control and support. The
 * expected values come from the role rows of the same stats, from traits switched on and off, and
 * from counts at, above and just below their caps. The last test reads the lag ledger around the
 * calls to see when measuring is timed.
 */
#include "AI/BwTowerMeasures.h"

#include "FrameProfile/BwFrameProfile.h"
#include "Rules/BwAITypes.h"
#include "TowerNumbers/BwRoleWeights.h"

#include "BwSimTestBoard.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>

namespace BwTowerMeasuresTestPrivate
{
// Fills in the same fire rate bonus and income stats whatever the traits, so that a difference
// between two results can come only from the traits.
FBwTowerSpec MakeSupport(const std::initializer_list<EBwTrait> Traits)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::None, Traits, "Test support");
    Spec.Stats.FireRateBonus = 0.35f;
    Spec.Stats.IncomePerWave = 50;
    Spec.Stats.IncomeLeech = 0.1f;
    return Spec;
}
} // namespace BwTowerMeasuresTestPrivate

using namespace BwTowerMeasuresTestPrivate;

TEST(BwTowerMeasuresTest, AShootersMeasuresAreItsRoleRowsInUnitsOfTheirReferences)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash, EBwTrait::Slow});
    Spec.Stats.SlowMultiplier = 0.75f;
    const TArray<FBwRoleWeight> Rows = BwDescribeTowerRoles(Spec, Spec.Stats, nullptr, 1.0f);
    // The count is asserted before the rows are indexed; the first row is read as damage and the
    // second as crowd.
    ASSERT_EQ(Rows.size(), 6u);
    // With a row at zero, the comparisons below would hold for any reference.
    ASSERT_GT(Rows[0].Value, 0.0f);
    ASSERT_GT(Rows[1].Value, 0.0f);

    const FBwMeasureMix Mix = BwTowerMeasures(Spec, Spec.Stats, nullptr);
    // Damage against 35 and crowd against 90, not the rows' weights against their half points.
    EXPECT_FLOAT_EQ(Mix.Damage, Rows[0].Value / 35.0f);
    EXPECT_FLOAT_EQ(Mix.Crowd, Rows[1].Value / 90.0f);
    // A quarter of the speed taken, against a reference of a half.
    EXPECT_FLOAT_EQ(Mix.Control, 0.5f);
    EXPECT_EQ(Mix.Support, 0.0f);
}

// The income stats are set in every case, yet income alone measures 0 and adds nothing to an
// aura's 1.
TEST(BwTowerMeasuresTest, SupportLeavesOutWhatIncomeGives)
{
    struct FCase
    {
        const char* Name;
        std::initializer_list<EBwTrait> Traits;
        float Support;
    };
    const FCase Cases[] = {
        {"an aura", {EBwTrait::Aura}, 1.0f},
        {"an aura that also earns", {EBwTrait::Aura, EBwTrait::Income}, 1.0f},
        {"income alone", {EBwTrait::Income}, 0.0f},
        {"neither", {EBwTrait::Slow}, 0.0f},
    };
    for (const FCase& Case : Cases)
    {
        const FBwTowerSpec Spec = MakeSupport(Case.Traits);
        EXPECT_FLOAT_EQ(BwTowerMeasures(Spec, Spec.Stats, nullptr).Support, Case.Support) << Case.Name;
    }
}

TEST(BwTowerMeasuresTest, HugeCountsAreMeasuredAtTheirCaps)
{
    struct FCase
    {
        const char* Name;
        EBwTrait Trait;
        // A plain function pointer is enough because the lambdas in the table capture nothing;
        // each writes the count into the one stat its case is about.
        void (*Set)(FBwTowerStats&, int32);
        int32 Cap;
        // Whether one below the cap measures differently (the crowd a tower meets is never that large, and the
        // 63rd bounce of a chain is too faint to show).
        bool bBelowDiffers;
    };
    const FCase Cases[] = {
        {"chain jumps", EBwTrait::Chain, [](FBwTowerStats& Stats, const int32 Count) { Stats.ChainJumps = Count; }, 63,
         false},
        {"darts", EBwTrait::Poison, [](FBwTowerStats& Stats, const int32 Count) { Stats.ShotCount = Count; }, 64, true},
        {"summons", EBwTrait::Summon, [](FBwTowerStats& Stats, const int32 Count) { Stats.SummonMaxCount = Count; }, 64,
         false},
    };
    for (const FCase& Case : Cases)
    {
        const FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {Case.Trait});
        const auto Measure = [&](const int32 Count)
        {
            // Works on a copy, so one count doesn't carry over into the next measurement.
            FBwTowerStats Stats = Spec.Stats;
            Case.Set(Stats, Count);
            return BwTowerMeasures(Spec, Stats, nullptr);
        };
        const FBwMeasureMix AtCap = Measure(Case.Cap);
        // Uncapped, counting this many would never end.
        const FBwMeasureMix Huge = Measure(std::numeric_limits<int32>::max());
        // Compared exactly: past the cap the same count is measured, so not even a rounding
        // difference is expected.
        EXPECT_EQ(Huge.Damage, AtCap.Damage) << Case.Name;
        EXPECT_EQ(Huge.Crowd, AtCap.Crowd) << Case.Name;
        // The cap is where counting stops, not below it.
        const FBwMeasureMix Below = Measure(Case.Cap - 1);
        // The sum shows a change in either measure: 63 darts must differ from 64, while 62 chain
        // jumps measure the same as 63.
        EXPECT_EQ(Below.Damage + Below.Crowd != AtCap.Damage + AtCap.Crowd, Case.bBelowDiffers) << Case.Name;
    }
}

TEST(BwTowerMeasuresTest, EachMeasureIsTimedAsTheAIsMeasuringPhaseOnlyWhileDeepProfiling)
{
    // The profiling switch outlasts this test, so its state is kept here and put back at the end.
    const bool bWasOn = BwFrameProfile::IsOn();
    const FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash});
    const size_t Phase = static_cast<size_t>(EBwFramePhase::AIMeasure);
    for (const bool bOn : {false, true})
    {
        BwFrameProfile::SetOn(bOn);
        // The ledger may already hold samples, so only the growth over the two calls is compared:
        // 2 with profiling on, 0 with it off.
        const int64 Before = BwGetLagLedger().PhaseSamples[Phase];
        BwTowerMeasures(Spec, Spec.Stats, nullptr);
        BwTowerMeasures(Spec, Spec.Stats, nullptr);
        EXPECT_EQ(BwGetLagLedger().PhaseSamples[Phase] - Before, bOn ? 2 : 0) << bOn;
    }
    BwFrameProfile::SetOn(bWasOn);
}
