#include "FrameProfile/BwFrameProfile.h"

#include "HAL/PlatformTime.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <iterator>
#include <unordered_map>
#include <vector>

namespace BwFrameProfileTestPrivate
{
void Spin(const double Seconds)
{
    const double End = FPlatformTime::Seconds() + Seconds;
    while (FPlatformTime::Seconds() < End)
    {
    }
}

// The profile's switches as a test wants them, put back afterwards.
class BwFrameProfileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bWasDeep = BwFrameProfile::IsOn();
        bWasSampling = BwIsCostSampling();
        BwFrameProfile::SetOn(true);
        BwSetCostSampling(true);
        Before = BwGetLagLedger();
    }
    void TearDown() override
    {
        BwFrameProfile::SetOn(bWasDeep);
        BwSetCostSampling(bWasSampling);
    }

    double Seconds(const int32 Phase) const
    {
        return BwGetLagLedger().PhaseSeconds[Phase] - Before.PhaseSeconds[Phase];
    }
    int64 Samples(const int32 Phase) const { return BwGetLagLedger().PhaseSamples[Phase] - Before.PhaseSamples[Phase]; }

    FBwLagLedger Before;
    bool bWasDeep = false;
    bool bWasSampling = true;
};

uint32 XorShift(uint32 Value)
{
    Value ^= Value << 13;
    Value ^= Value >> 17;
    Value ^= Value << 5;
    return Value;
}
} // namespace BwFrameProfileTestPrivate

using namespace BwFrameProfileTestPrivate;

TEST_F(BwFrameProfileTest, ScopedTimersRecordOnlyWithDeepProfiling)
{
    BwFrameProfile::SetOn(false);
    {
        const FBwScopedPhaseTimer Timer(EBwFramePhase::DeepTargetSearch);
        EXPECT_FALSE(Timer.bRunning);
    }
    EXPECT_EQ(Samples(30), 0);
    // The callers' own timings still count.
    BwFrameProfile::AddPhase(EBwFramePhase::BurningGround, 0.5);
    EXPECT_EQ(Samples(3), 1);
    EXPECT_DOUBLE_EQ(Seconds(3), 0.5);

    BwFrameProfile::SetOn(true);
    {
        const FBwScopedPhaseTimer Timer(EBwFramePhase::DeepTargetSearch);
        EXPECT_TRUE(Timer.bRunning);
    }
    EXPECT_EQ(Samples(30), 1);
}

TEST_F(BwFrameProfileTest, ANestedTimerKeepsItsTimeForItself)
{
    const double Start = FPlatformTime::Seconds();
    {
        const FBwScopedPhaseTimer Outer(EBwFramePhase::DeepListener);
        Spin(0.002);
        {
            const FBwScopedPhaseTimer Inner(EBwFramePhase::DeepTargetSearch);
            Spin(0.02);
        }
    }
    const double Passed = FPlatformTime::Seconds() - Start;
    EXPECT_GE(Seconds(30), 0.02);
    EXPECT_GE(Seconds(29), 0.002);
    // Had the outer timer kept the inner one's time as well, the two would come to more than the time that
    // passed (a bound that a busy machine can't break, unlike a fixed one).
    EXPECT_LE(Seconds(29) + Seconds(30), Passed);
    EXPECT_EQ(Samples(29), 1);
    EXPECT_EQ(Samples(30), 1);
}

TEST_F(BwFrameProfileTest, APauseRecordsNothingAndBooksItsTimeToPhaseTwentyFour)
{
    {
        const FBwScopedPhaseTimer Outer(EBwFramePhase::DeepTowerFire);
        const double Start = BwFrameProfile::BeginPause();
        const double InnerStart = BwFrameProfile::BeginPause();
        {
            const FBwScopedPhaseTimer Inside(EBwFramePhase::DeepCascadePlay);
            EXPECT_FALSE(Inside.bRunning);
        }
        BwFrameProfile::AddPhase(EBwFramePhase::BurningGround, 1.0);
        BwFrameProfile::AddCount(EBwFrameCounter::Shots, 5);
        BwFrameProfile::AddTowerKind(2, 1.0);
        Spin(0.01);
        BwFrameProfile::EndPause(InnerStart);
        // The inner pause ends inside the outer one: nothing is booked yet.
        EXPECT_EQ(Samples(24), 0);
        BwFrameProfile::EndPause(Start);
    }
    EXPECT_EQ(Samples(3), 0);
    EXPECT_EQ(Samples(32), 0);
    EXPECT_EQ(BwGetLagLedger().Counters[8], Before.Counters[8]);
    EXPECT_EQ(BwGetLagLedger().RoleSamples[2], Before.RoleSamples[2]);
    EXPECT_EQ(Samples(24), 1);
    EXPECT_GE(Seconds(24), 0.01);
    // The paused time is not the running timer's.
    EXPECT_EQ(Samples(31), 1);
    EXPECT_LT(Seconds(31), 0.005);
}

TEST_F(BwFrameProfileTest, RolesFromThirteenUpShareTheLastSlot)
{
    BwFrameProfile::AddTowerKind(13, 0.25);
    BwFrameProfile::AddTowerKind(40, 0.5);
    BwFrameProfile::AddTowerKind(0, 1.0);
    EXPECT_EQ(BwGetLagLedger().RoleSamples[13] - Before.RoleSamples[13], 2);
    EXPECT_DOUBLE_EQ(BwGetLagLedger().RoleSeconds[13] - Before.RoleSeconds[13], 0.75);
    EXPECT_EQ(BwGetLagLedger().RoleSamples[0] - Before.RoleSamples[0], 1);
    // Numbers past the table are ignored.
    BwFrameProfile::AddPhase(static_cast<EBwFramePhase>(36), 1.0);
    EXPECT_EQ(BwFrameProfile::AddCount(static_cast<EBwFrameCounter>(13), 1), 13);
    EXPECT_EQ(BwFrameProfile::AddCount(EBwFrameCounter::TargetSearches, 2), 6);
    EXPECT_EQ(BwGetLagLedger().Counters[6] - Before.Counters[6], 2);
}

TEST_F(BwFrameProfileTest, TowerCostSamplesAreWeightedByTheirClass)
{
    const int64 CostSamples = BwFrameProfile::GetCostSamples();
    const int64 SideSamples = BwFrameProfile::GetSideSamples();
    const double Start = FPlatformTime::Seconds();
    {
        const FBwCostSample Step(9001, 20, EBwCostWeightClass::Step, true);
        Spin(0.002);
        {
            // A cascade inside the step is its own cost.
            const FBwCostSample Cascade(9001, 20, EBwCostWeightClass::Cascade, true);
            Spin(0.004);
        }
    }
    const double StepPassed = FPlatformTime::Seconds() - Start;
    {
        const FBwCostSample Summons(9001, 20, EBwCostWeightClass::SummonPass, true);
        Spin(0.001);
    }
    {
        const FBwCostSample NotSampled(9001, 20, EBwCostWeightClass::Step, false);
        EXPECT_FALSE(NotSampled.bRunning);
    }
    const FBwTowerCost& Cost = BwGetTowerCosts().at(9001);
    EXPECT_EQ(Cost.Role, 20);
    EXPECT_GE(Cost.StepSeconds, 4 * 0.002);
    EXPECT_GE(Cost.CascadeSeconds, 0.004);
    // A step sample stands for four steps and leaves out its cascade, which counts once: weighted back, the two
    // come to no more than the time that passed.
    EXPECT_LE(Cost.StepSeconds / 4 + Cost.CascadeSeconds, StepPassed);
    EXPECT_GE(Cost.SummonSeconds, 4 * 0.001);
    EXPECT_EQ(Cost.Steps, 4);
    EXPECT_EQ(BwFrameProfile::GetCostSamples() - CostSamples, 3);
    EXPECT_EQ(BwFrameProfile::GetSideSamples() - SideSamples, 2);
    // The step's whole time goes to its role's slot.
    EXPECT_EQ(BwGetLagLedger().RoleSamples[13] - Before.RoleSamples[13], 1);
    EXPECT_GE(BwGetLagLedger().RoleSeconds[13] - Before.RoleSeconds[13], 0.006);
}

TEST_F(BwFrameProfileTest, ATowerSampledAfterATakeStartsAFreshEntry)
{
    // Low ids (found through the flat index) and high ones (looked up in the map) alike.
    for (const int32 TowerId : {7, 5000})
    {
        {
            const FBwCostSample Step(TowerId, 2, EBwCostWeightClass::Step, true);
        }
        std::unordered_map<int32, FBwTowerCost> Taken;
        BwTakeTowerCosts(Taken);
        ASSERT_EQ(Taken.count(TowerId), 1u) << TowerId;
        {
            const FBwCostSample Step(TowerId, 3, EBwCostWeightClass::Step, true);
        }
        EXPECT_EQ(Taken.at(TowerId).Steps, 4) << TowerId;
        EXPECT_EQ(Taken.at(TowerId).Role, 2) << TowerId;
        ASSERT_EQ(BwGetTowerCosts().count(TowerId), 1u) << TowerId;
        EXPECT_EQ(BwGetTowerCosts().at(TowerId).Steps, 4) << TowerId;
        EXPECT_EQ(BwGetTowerCosts().at(TowerId).Role, 3) << TowerId;
    }
}

TEST_F(BwFrameProfileTest, ObjectCostSamplesStandForEightPasses)
{
    const TStrongObjectPtr<UObject> Kind(NewObject<UObject>());
    {
        const FBwCostSample Sample(Kind.Get(), 0, true);
        Spin(0.001);
    }
    {
        const FBwCostSample Sample(Kind.Get(), 2, true);
    }
    const FBwEnemyCost& Cost = BwGetEnemyCosts().at(Kind.Get());
    EXPECT_GE(Cost.StepSeconds, 8 * 0.001);
    EXPECT_EQ(Cost.SyncSeconds, 0.0);
    EXPECT_EQ(Cost.Calls, 2);
}

TEST_F(BwFrameProfileTest, ARunOfSamplesEndsEachWhereTheNextBegins)
{
    const TStrongObjectPtr<UObject> First(NewObject<UObject>());
    const TStrongObjectPtr<UObject> Second(NewObject<UObject>());
    // The cascade's and the pause's lengths inside the second object's sample.
    constexpr double NestedSeconds = 0.020;
    const int64 CostSamples = BwFrameProfile::GetCostSamples();
    const double Start = FPlatformTime::Seconds();
    double Passed = 0.0;
    {
        FBwCostSample Run(nullptr, 0, false);
        Run.StartNext(First.Get(), 0, true);
        Spin(0.001);
        // Two passes of one object in a row: one stretch, two passes.
        Run.StartNext(First.Get(), 0, true);
        Spin(0.001);
        Run.StartNext(Second.Get(), 0, true);
        {
            // Nested inside the second, a cascade and a pause are not the second's.
            const FBwCostSample Cascade(9003, 1, EBwCostWeightClass::Cascade, true);
            Spin(NestedSeconds);
        }
        const double PauseStart = BwFrameProfile::BeginPause();
        Spin(NestedSeconds);
        BwFrameProfile::EndPause(PauseStart);
        Spin(0.001);
        Run.StartNext(First.Get(), 0, true);
        Spin(0.001);
        // Not sampled: ends the first object's second sample and starts none.
        Run.StartNext(Second.Get(), 0, false);
        EXPECT_FALSE(Run.bRunning);
        Spin(0.003);
        Passed = FPlatformTime::Seconds() - Start;
    }
    const FBwEnemyCost& FirstCost = BwGetEnemyCosts().at(First.Get());
    const FBwEnemyCost& SecondCost = BwGetEnemyCosts().at(Second.Get());
    EXPECT_EQ(FirstCost.Calls, 3);
    EXPECT_EQ(SecondCost.Calls, 1);
    EXPECT_GE(FirstCost.StepSeconds, 8 * 0.003);
    EXPECT_GE(SecondCost.StepSeconds, 8 * 0.001);
    // Its own time is a millisecond; with the cascade or the pause in it, over 20. The margin between takes a
    // busy machine's preemptions.
    EXPECT_LT(SecondCost.StepSeconds, 8 * 0.012);
    // Weighted back, the samples and the cascade come to no more than the time the run took less the pause and
    // the unsampled tail: no moment is booked twice.
    const double Booked =
        (FirstCost.StepSeconds + SecondCost.StepSeconds) / 8 + BwGetTowerCosts().at(9003).CascadeSeconds;
    EXPECT_LE(Booked, Passed - NestedSeconds - 0.003);
    EXPECT_EQ(BwFrameProfile::GetCostSamples() - CostSamples, 5);
}

// The tower steps of a sampled step hand over from one tower's sample to the next the way objects' samples do, and
// an unsampled step after them ends the last one without starting another.
TEST_F(BwFrameProfileTest, ARunOfTowerSamplesEndsEachWhereTheNextBegins)
{
    constexpr int32 FirstId = 9311;
    constexpr int32 SecondId = 9312;
    constexpr int32 UnsampledId = 9313;
    constexpr double NestedSeconds = 0.020;
    std::unordered_map<int32, FBwTowerCost> Costs;
    BwTakeTowerCosts(Costs);
    const int64 CostSamples = BwFrameProfile::GetCostSamples();
    const double Start = FPlatformTime::Seconds();
    double Passed = 0.0;
    {
        FBwCostSample Run(0, 0, EBwCostWeightClass::Step, false);
        // Not sampled and nothing running: nothing starts.
        Run.StartNext(UnsampledId, 7, EBwCostWeightClass::Step, false);
        EXPECT_FALSE(Run.bRunning);
        Run.StartNext(FirstId, 2, EBwCostWeightClass::Step, true);
        EXPECT_TRUE(Run.bRunning);
        Spin(0.002);
        Run.StartNext(SecondId, 5, EBwCostWeightClass::Step, true);
        {
            // Nested inside the second tower's step, a cascade is not the step's.
            const FBwCostSample Cascade(SecondId, 5, EBwCostWeightClass::Cascade, true);
            Spin(NestedSeconds);
        }
        Spin(0.001);
        Run.StartNext(UnsampledId, 7, EBwCostWeightClass::Step, false);
        EXPECT_FALSE(Run.bRunning);
        Spin(0.003);
        Passed = FPlatformTime::Seconds() - Start;
    }
    BwTakeTowerCosts(Costs);
    ASSERT_EQ(Costs.count(FirstId), 1u);
    ASSERT_EQ(Costs.count(SecondId), 1u);
    EXPECT_EQ(Costs.count(UnsampledId), 0u);
    const FBwTowerCost& First = Costs.at(FirstId);
    const FBwTowerCost& Second = Costs.at(SecondId);
    EXPECT_EQ(First.Role, 2);
    EXPECT_EQ(Second.Role, 5);
    EXPECT_EQ(First.Steps, 4);
    EXPECT_EQ(Second.Steps, 4);
    EXPECT_GE(First.StepSeconds, 4 * 0.002);
    EXPECT_GE(Second.StepSeconds, 4 * 0.001);
    // Its own time is a millisecond; with the cascade in it, over 20. The margin between takes a busy machine's
    // preemptions.
    EXPECT_LT(Second.StepSeconds, 4 * 0.012);
    EXPECT_GE(Second.CascadeSeconds, NestedSeconds);
    // Weighted back, the two steps and the cascade come to no more than the run less its unsampled tail.
    EXPECT_LE((First.StepSeconds + Second.StepSeconds) / 4 + Second.CascadeSeconds, Passed - 0.003);
    EXPECT_EQ(BwFrameProfile::GetCostSamples() - CostSamples, 3);
}

// A sampled step's towers hand over with StartNextStep: it books what the general StartNext of a sampled tower step
// books, after an object's sample, inside a pause and once cost sampling is switched off.
TEST_F(BwFrameProfileTest, ATowerStepsHandOverBooksAsTheGeneralOne)
{
    // What one run booked, tower by tower in its order, with the counters it moved.
    struct FBooked
    {
        std::vector<int64> Steps;
        std::vector<int32> Roles;
        int64 CostSamples = 0;
        int64 SideSamples = 0;
        int64 ObjectCalls = 0;
        std::vector<int64> RoleSamples;
        bool bRunningAtEnd = true;
    };
    static constexpr uint8 Roles[] = {2, 5, 7, 3, 9};
    const auto Book = [](const int32 FirstId, const bool bStepForm)
    {
        const TStrongObjectPtr<UObject> Kind(NewObject<UObject>());
        std::unordered_map<int32, FBwTowerCost> Costs;
        BwTakeTowerCosts(Costs);
        // The kind's address may be the one a run before it booked under.
        std::unordered_map<const UObject*, FBwEnemyCost> KindCosts;
        BwTakeEnemyCosts(KindCosts);
        const FBwLagLedger LedgerBefore = BwGetLagLedger();
        const int64 CostSamples = BwFrameProfile::GetCostSamples();
        const int64 SideSamples = BwFrameProfile::GetSideSamples();
        FBooked Booked;
        {
            FBwCostSample Run(nullptr, 0, false);
            const auto HandOver = [&Run, bStepForm, FirstId](const int32 Index)
            {
                if (bStepForm)
                {
                    Run.StartNextStep(FirstId + Index, Roles[Index]);
                }
                else
                {
                    Run.StartNext(FirstId + Index, Roles[Index], EBwCostWeightClass::Step, true);
                }
            };
            Run.StartNext(Kind.Get(), 0, true);
            HandOver(0);
            HandOver(1);
            // Ends the second; the third does not start while the pause is open.
            const double PauseStart = BwFrameProfile::BeginPause();
            HandOver(2);
            BwFrameProfile::EndPause(PauseStart);
            HandOver(3);
            // Ends the fourth and starts none.
            BwSetCostSampling(false);
            HandOver(4);
            Booked.bRunningAtEnd = Run.bRunning;
            BwSetCostSampling(true);
        }
        BwTakeTowerCosts(Costs);
        for (int32 Index = 0; Index < 5; ++Index)
        {
            const auto Found = Costs.find(FirstId + Index);
            Booked.Steps.push_back(Found == Costs.end() ? -1 : Found->second.Steps);
            Booked.Roles.push_back(Found == Costs.end() ? -1 : Found->second.Role);
        }
        Booked.CostSamples = BwFrameProfile::GetCostSamples() - CostSamples;
        Booked.SideSamples = BwFrameProfile::GetSideSamples() - SideSamples;
        Booked.ObjectCalls = BwGetEnemyCosts().at(Kind.Get()).Calls;
        const FBwLagLedger Grown = BwGetLagLedger().Since(LedgerBefore);
        Booked.RoleSamples.assign(std::begin(Grown.RoleSamples), std::end(Grown.RoleSamples));
        return Booked;
    };
    const FBooked General = Book(9411, false);
    const FBooked StepForm = Book(9421, true);

    // Worked by hand: the first, second and fourth towers are sampled; the second ended inside the pause, which
    // keeps its step out of the role slots.
    EXPECT_EQ(General.Steps, (std::vector<int64>{4, 4, -1, 4, -1}));
    EXPECT_EQ(General.Roles, (std::vector<int32>{2, 5, -1, 3, -1}));
    EXPECT_EQ(General.CostSamples, 4);
    EXPECT_EQ(General.SideSamples, 1);
    EXPECT_EQ(General.ObjectCalls, 1);
    std::vector<int64> RoleSamples(BwFrameRoleCount, 0);
    RoleSamples[2] = 1;
    RoleSamples[3] = 1;
    EXPECT_EQ(General.RoleSamples, RoleSamples);
    EXPECT_FALSE(General.bRunningAtEnd);

    EXPECT_EQ(StepForm.Steps, General.Steps);
    EXPECT_EQ(StepForm.Roles, General.Roles);
    EXPECT_EQ(StepForm.CostSamples, General.CostSamples);
    EXPECT_EQ(StepForm.SideSamples, General.SideSamples);
    EXPECT_EQ(StepForm.ObjectCalls, General.ObjectCalls);
    EXPECT_EQ(StepForm.RoleSamples, General.RoleSamples);
    EXPECT_EQ(StepForm.bRunningAtEnd, General.bRunningAtEnd);
}

// Towers whose ids the tower-cost index holds hand over without the general form's call once their entries are made:
// over two runs of the same towers, the second through a pause and a switch-off, they book what the general form
// books.
TEST_F(BwFrameProfileTest, IndexedTowerStepsHandOverBooksAsTheGeneralOne)
{
    struct FBooked
    {
        std::vector<int64> Steps;
        std::vector<int32> Roles;
        int64 CostSamples = 0;
        std::vector<int64> RoleSamples;
    };
    // The last two roles share the last slot.
    static constexpr uint8 Roles[] = {2, 5, 7, 3, 13, 16};
    constexpr int32 Towers = 6;
    const auto Book = [](const int32 FirstId, const bool bStepForm)
    {
        std::unordered_map<int32, FBwTowerCost> Costs;
        BwTakeTowerCosts(Costs);
        const FBwLagLedger LedgerBefore = BwGetLagLedger();
        const int64 CostSamples = BwFrameProfile::GetCostSamples();
        for (const bool bSecondRun : {false, true})
        {
            FBwCostSample Run(0, 0, EBwCostWeightClass::Step, false);
            for (int32 Index = 0; Index < Towers; ++Index)
            {
                double PauseStart = 0.0;
                if (bSecondRun && Index == 2)
                {
                    PauseStart = BwFrameProfile::BeginPause();
                }
                if (bSecondRun && Index == 5)
                {
                    BwSetCostSampling(false);
                }
                if (bStepForm)
                {
                    Run.StartNextStep(FirstId + Index, Roles[Index]);
                }
                else
                {
                    Run.StartNext(FirstId + Index, Roles[Index], EBwCostWeightClass::Step, true);
                }
                if (bSecondRun && Index == 2)
                {
                    BwFrameProfile::EndPause(PauseStart);
                }
            }
            BwSetCostSampling(true);
        }
        FBooked Booked;
        BwTakeTowerCosts(Costs);
        for (int32 Index = 0; Index < Towers; ++Index)
        {
            const auto Found = Costs.find(FirstId + Index);
            Booked.Steps.push_back(Found == Costs.end() ? -1 : Found->second.Steps);
            Booked.Roles.push_back(Found == Costs.end() ? -1 : Found->second.Role);
        }
        Booked.CostSamples = BwFrameProfile::GetCostSamples() - CostSamples;
        const FBwLagLedger Grown = BwGetLagLedger().Since(LedgerBefore);
        Booked.RoleSamples.assign(std::begin(Grown.RoleSamples), std::end(Grown.RoleSamples));
        return Booked;
    };
    static_assert(40 + Towers < 1024, "ids the index holds");
    const FBooked General = Book(20, false);
    const FBooked StepForm = Book(40, true);

    // Worked by hand: the first run samples every tower. In the second the second tower's step ends inside the pause,
    // which keeps it out of the role slots, and the third doesn't start there; the fourth starts again, and the
    // switch-off ends the fifth and starts no sixth.
    EXPECT_EQ(General.Steps, (std::vector<int64>{8, 8, 4, 8, 8, 4}));
    EXPECT_EQ(General.Roles, (std::vector<int32>{2, 5, 7, 3, 13, 16}));
    EXPECT_EQ(General.CostSamples, 10);
    std::vector<int64> RoleSamples(BwFrameRoleCount, 0);
    RoleSamples[2] = 2;
    RoleSamples[3] = 2;
    RoleSamples[5] = 1;
    RoleSamples[7] = 1;
    RoleSamples[13] = 3;
    EXPECT_EQ(General.RoleSamples, RoleSamples);

    EXPECT_EQ(StepForm.Steps, General.Steps);
    EXPECT_EQ(StepForm.Roles, General.Roles);
    EXPECT_EQ(StepForm.CostSamples, General.CostSamples);
    EXPECT_EQ(StepForm.RoleSamples, General.RoleSamples);
}

// A run of tower steps inside an object's sample, each step with a sample nested in it: whichever form hands the
// steps over, each keeps its nested sample's time out of its own, and the object's sample keeps the steps' time out of
// its own.
TEST_F(BwFrameProfileTest, ATowerStepRunKeepsItsNestedAndItsOuterTimeApart)
{
    constexpr double NestedSeconds = 0.02;
    constexpr int32 Towers = 3;
    for (const bool bStepForm : {false, true})
    {
        const int32 FirstId = bStepForm ? 9521 : 9511;
        const TStrongObjectPtr<UObject> Kind(NewObject<UObject>());
        std::unordered_map<int32, FBwTowerCost> Costs;
        BwTakeTowerCosts(Costs);
        std::unordered_map<const UObject*, FBwEnemyCost> KindCosts;
        BwTakeEnemyCosts(KindCosts);
        {
            FBwCostSample Outer(Kind.Get(), 0, true);
            FBwCostSample Run(0, 0, EBwCostWeightClass::Step, false);
            for (int32 Index = 0; Index < Towers; ++Index)
            {
                if (bStepForm)
                {
                    Run.StartNextStep(FirstId + Index, 2);
                }
                else
                {
                    Run.StartNext(FirstId + Index, 2, EBwCostWeightClass::Step, true);
                }
                const FBwCostSample Nested(FirstId + Towers + Index, 2, EBwCostWeightClass::Cascade, true);
                Spin(NestedSeconds);
            }
        }
        BwTakeTowerCosts(Costs);
        BwTakeEnemyCosts(KindCosts);
        for (int32 Index = 0; Index < Towers; ++Index)
        {
            ASSERT_EQ(Costs.count(FirstId + Index), 1u) << bStepForm << ", tower " << Index;
            EXPECT_LT(Costs.at(FirstId + Index).StepSeconds / 4.0, NestedSeconds / 2.0)
                << bStepForm << ", tower " << Index;
            EXPECT_GE(Costs.at(FirstId + Towers + Index).CascadeSeconds, NestedSeconds)
                << bStepForm << ", tower " << Index;
        }
        ASSERT_EQ(KindCosts.count(Kind.Get()), 1u) << bStepForm;
        EXPECT_LT(KindCosts.at(Kind.Get()).StepSeconds / 8.0, NestedSeconds / 2.0) << bStepForm;
    }
}

TEST_F(BwFrameProfileTest, ARunOfTowerStepsBooksEachToItsRole)
{
    const double Start = FPlatformTime::Seconds();
    {
        FBwTowerKindRun Run(true);
        Run.StartNext(2);
        Spin(0.002);
        Run.StartNext(2);
        Spin(0.001);
        Run.StartNext(40);
        Spin(0.003);
    }
    const double Passed = FPlatformTime::Seconds() - Start;
    {
        FBwTowerKindRun Off(false);
        Off.StartNext(5);
        Spin(0.001);
    }
    const FBwLagLedger Grown = BwGetLagLedger().Since(Before);
    EXPECT_EQ(Grown.RoleSamples[2], 2);
    EXPECT_EQ(Grown.RoleSamples[13], 1);
    EXPECT_EQ(Grown.RoleSamples[5], 0);
    EXPECT_GE(Grown.RoleSeconds[2], 0.003);
    EXPECT_GE(Grown.RoleSeconds[13], 0.003);
    EXPECT_LE(Grown.RoleSeconds[2] + Grown.RoleSeconds[13], Passed);
}

TEST_F(BwFrameProfileTest, ARunOfPhasesBooksEachItsOwnStretch)
{
    const double Start = FPlatformTime::Seconds();
    {
        FBwPhaseRun Run(true);
        Spin(0.002);
        Run.EndPhase(EBwFramePhase::Beams);
        Spin(0.001);
        Run.EndPhase(EBwFramePhase::Cascades);
        // Work between two phases that nobody books.
        Spin(0.003);
        Run.Restart();
        Spin(0.001);
        Run.EndPhase(EBwFramePhase::Cascades);
        const double Paused = BwFrameProfile::BeginPause();
        Run.EndPhase(EBwFramePhase::Summons);
        BwFrameProfile::EndPause(Paused);
    }
    const double Passed = FPlatformTime::Seconds() - Start;
    {
        FBwPhaseRun Off(false);
        Spin(0.001);
        Off.EndPhase(EBwFramePhase::Nav);
        Off.Restart();
        Off.EndPhase(EBwFramePhase::Nav);
    }
    EXPECT_EQ(Samples(2), 1);
    EXPECT_EQ(Samples(4), 2);
    EXPECT_EQ(Samples(5), 0);
    EXPECT_EQ(Samples(0), 0);
    EXPECT_GE(Seconds(2), 0.002);
    EXPECT_GE(Seconds(4), 0.002);
    // Back to back, no moment is booked twice, and the stretch between the phases is booked to neither.
    EXPECT_LE(Seconds(2) + Seconds(4), Passed - 0.003);
}

// A phase whose list was empty is counted as timed, with no time and no clock read: the moment since the last
// reading goes to the next phase timed.
TEST_F(BwFrameProfileTest, APhaseWithNothingToRunBooksAScopeOfNoTime)
{
    const double Start = FPlatformTime::Seconds();
    {
        FBwPhaseRun Run(true);
        Spin(0.002);
        Run.EndPhase(EBwFramePhase::Nav, false);
        Spin(0.001);
        Run.EndPhase(EBwFramePhase::Beams, true);
        Run.EndPhase(EBwFramePhase::Summons, false);
    }
    const double Passed = FPlatformTime::Seconds() - Start;
    for (const EBwFramePhase Idle : {EBwFramePhase::Nav, EBwFramePhase::Summons})
    {
        EXPECT_EQ(Samples(static_cast<int32>(Idle)), 1);
        EXPECT_EQ(Seconds(static_cast<int32>(Idle)), 0.0);
    }
    // The idle nav phase's stretch is the beams'.
    EXPECT_GE(Seconds(2), 0.003);
    EXPECT_LE(Seconds(2), Passed);
}

// A run that stepped nothing hands back the reading it was given, for the phase after; once a step ran, its end is
// read.
TEST_F(BwFrameProfileTest, ARunThatSteppedNothingHandsBackItsReading)
{
    const double Given = FPlatformTime::Seconds() - 10.0;
    for (const bool bStep : {false, true})
    {
        SCOPED_TRACE(bStep ? "a step ran" : "no step");
        const FBwLagLedger Start = BwGetLagLedger();
        FBwTowerKindRun KindRun(true);
        KindRun.StartFrom(Given);
        FBwCostSample Sample(0, 0, EBwCostWeightClass::Step, false);
        Sample.StartFrom(Given);
        if (bStep)
        {
            KindRun.StartNext(3);
            Sample.StartNext(9201, 3, EBwCostWeightClass::Step, true);
        }
        const double SampleEnd = Sample.Finish();
        const double KindEnd = KindRun.Finish();
        const FBwLagLedger Grown = BwGetLagLedger().Since(Start);
        EXPECT_EQ(SampleEnd == Given, !bStep);
        EXPECT_EQ(KindEnd == Given, !bStep);
        EXPECT_EQ(Grown.RoleSamples[3], bStep ? 2 : 0);
    }
}

// The tower turns between two phases: a run of steps, timed by role or by cost samples, that starts at the reading
// that ended the phase before and hands the one that ended its last step to the phase after.
TEST_F(BwFrameProfileTest, ARunBetweenTwoPhasesCarriesOnFromTheirReadings)
{
    for (const bool bSampled : {false, true})
    {
        SCOPED_TRACE(bSampled ? "cost samples" : "role run");
        const FBwLagLedger Start = BwGetLagLedger();
        const double Began = FPlatformTime::Seconds();
        {
            FBwPhaseRun Phases(true);
            Spin(0.001);
            Phases.EndPhase(EBwFramePhase::Cascades);
            // The run's work before its first step belongs to that step.
            Spin(0.003);
            FBwCostSample Sample(0, 0, EBwCostWeightClass::Step, false);
            FBwTowerKindRun KindRun(!bSampled);
            const auto StartNext = [&](const int32 TowerId, const uint8 Role)
            {
                if (bSampled)
                {
                    Sample.StartNext(TowerId, Role, EBwCostWeightClass::Step, true);
                }
                KindRun.StartNext(Role);
            };
            Sample.StartFrom(Phases.GetLastSeconds());
            KindRun.StartFrom(Phases.GetLastSeconds());
            StartNext(9101, 2);
            Spin(0.001);
            StartNext(9102, 5);
            Spin(0.001);
            Phases.RestartAt(bSampled ? Sample.Finish() : KindRun.Finish());
            Spin(0.001);
            Phases.EndPhase(EBwFramePhase::Summons);
        }
        const double Passed = FPlatformTime::Seconds() - Began;
        const FBwLagLedger Grown = BwGetLagLedger().Since(Start);
        EXPECT_EQ(Grown.RoleSamples[2], 1);
        EXPECT_EQ(Grown.RoleSamples[5], 1);
        EXPECT_GE(Grown.RoleSeconds[2], 0.004);
        EXPECT_GE(Grown.RoleSeconds[5], 0.001);
        EXPECT_GE(Grown.PhaseSeconds[4], 0.001);
        EXPECT_GE(Grown.PhaseSeconds[5], 0.001);
        // Back to back from the first reading to the last: every moment is booked once, and only the reads outside
        // the stretch are left out.
        const double Booked =
            Grown.PhaseSeconds[4] + Grown.RoleSeconds[2] + Grown.RoleSeconds[5] + Grown.PhaseSeconds[5];
        EXPECT_LE(Booked, Passed);
        EXPECT_GT(Booked, Passed - 0.001);
    }
}

// The enemies inside their phase on a sampled step: the samples start at the reading that ended the phase before and
// the phase ends at the reading that ended the last sample.
TEST_F(BwFrameProfileTest, ARunInsideAPhaseSharesItsFirstAndLastReadings)
{
    const TStrongObjectPtr<UObject> Kind(NewObject<UObject>());
    {
        FBwPhaseRun Phases(true);
        Spin(0.001);
        Phases.EndPhase(EBwFramePhase::Nav);
        FBwCostSample Sample(nullptr, 0, false);
        Sample.StartFrom(Phases.GetLastSeconds());
        // The run's work before its first sample belongs to that sample.
        Spin(0.002);
        Sample.StartNext(Kind.Get(), 0, true);
        Spin(0.001);
        Phases.EndPhaseAt(EBwFramePhase::Enemies, Sample.Finish());
        EXPECT_FALSE(Sample.bRunning);
    }
    const FBwEnemyCost& Cost = BwGetEnemyCosts().at(Kind.Get());
    EXPECT_EQ(Cost.Calls, 1);
    EXPECT_GE(Seconds(1), 0.003);
    EXPECT_EQ(Samples(1), 1);
    // One stretch, from one reading to the other.
    EXPECT_NEAR(Cost.StepSeconds / 8, Seconds(1), 1e-9);
}

TEST_F(BwFrameProfileTest, WithoutCostSamplingNothingIsSampledOrDrawn)
{
    BwSetCostSampling(false);
    EXPECT_EQ(BwCostSampleRoll(), 0u);
    EXPECT_EQ(BwStepCostSampleRoll(), 0u);
    {
        const FBwCostSample Sample(9002, 1, EBwCostWeightClass::Step, true);
        EXPECT_FALSE(Sample.bRunning);
    }
    EXPECT_EQ(BwGetTowerCosts().count(9002), 0u);
}

TEST_F(BwFrameProfileTest, TheRollsShareOneXorShiftGenerator)
{
    // The low byte of the state is not shown: find the one that makes three draws in a row agree.
    const uint32 First = BwCostSampleRoll();
    const uint32 Second = BwStepCostSampleRoll();
    BwSetCostSampling(false);
    BwCostSampleRoll();
    BwSetCostSampling(true);
    const uint32 Third = BwCostSampleRoll();
    int32 Matches = 0;
    for (uint32 LowByte = 0; LowByte < 256; ++LowByte)
    {
        const uint32 State1 = (First & ~0xFFu) | LowByte;
        const uint32 State2 = XorShift(State1);
        const uint32 State3 = XorShift(State2);
        const bool bAgrees = (First & 0xFFu) == (State1 % 8 == 0 ? 1u : 0u) &&
                             Second == (State2 & ~0xFFu) + (State2 % 4 == 0 ? 1u : 0u) &&
                             Third == (State3 & ~0xFFu) + (State3 % 8 == 0 ? 1u : 0u);
        Matches += bAgrees ? 1 : 0;
    }
    EXPECT_GE(Matches, 1);
    EXPECT_TRUE(BwRollSamples(1u));
    EXPECT_FALSE(BwRollSamples(0x100u));
}

namespace BwFrameProfileTestPrivate
{
// What a sample shows after a pass.
struct FSampleShown
{
    bool bRunning = false;
    bool bObject = false;
    const UObject* Object = nullptr;
    uint8 Slot = 0;
    int32 Passes = 0;
    bool operator==(const FSampleShown&) const = default;
};
} // namespace BwFrameProfileTestPrivate

// A run of objects' passes that keeps what its last hand-over left: each pass leaves the sample as the sample's own
// StartNext leaves it, and the run books the same calls, through pauses, nested samples, a sample of another slot,
// passes of no object and unsampled runs.
TEST_F(BwFrameProfileTest, AnObjectSampleRunBooksEachPassAsTheSampleItselfDoes)
{
    const TStrongObjectPtr<UObject> First(NewObject<UObject>());
    const TStrongObjectPtr<UObject> Second(NewObject<UObject>());
    struct FCase
    {
        const char* Name;
        // A and B pass the two objects, 0 a pass of none; ( and ) open and close a pause, c times a nested cascade.
        const char* Passes;
        bool bSampled;
        // The slot of a sample of A running before the run, -1 for none.
        int32 RunningSlot;
        // The calls booked to A, B and no object.
        int32 FirstCalls;
        int32 SecondCalls;
        int32 NoObjectCalls;
    };
    const FCase Cases[] = {
        {"runs of one object after the other", "AAABBA", true, -1, 4, 2, 0},
        {"an unsampled run ends the sample running", "AAB", false, 0, 1, 0, 0},
        {"a pass inside a pause", "A(A)A", true, -1, 2, 0, 0},
        {"a pass inside a pause that opened before the run", "(AA)A", true, -1, 1, 0, 0},
        {"a sample of another slot running", "AA", true, 2, 3, 0, 0},
        {"a sample of the run's slot running", "AAB", true, 0, 3, 1, 0},
        {"passes of no object", "00A0", true, -1, 1, 0, 3},
        {"a nested sample between two passes", "AcAB", true, -1, 2, 1, 0},
    };
    const auto Play = [&](const FCase& Case, const bool bByRun, std::vector<FSampleShown>& Shown,
                          std::unordered_map<const UObject*, FBwEnemyCost>& Costs)
    {
        BwTakeEnemyCosts(Costs);
        {
            const bool bRunning = Case.RunningSlot >= 0;
            FBwCostSample Sample(bRunning ? First.Get() : nullptr, static_cast<uint8>(bRunning ? Case.RunningSlot : 0),
                                 bRunning);
            FBwObjectSampleRun Run(Sample, 0, Case.bSampled);
            double PauseStart = 0.0;
            for (const char* Pass = Case.Passes; *Pass != '\0'; ++Pass)
            {
                const UObject* Object = nullptr;
                switch (*Pass)
                {
                case '(':
                    PauseStart = BwFrameProfile::BeginPause();
                    continue;
                case ')':
                    BwFrameProfile::EndPause(PauseStart);
                    continue;
                case 'c':
                {
                    const FBwCostSample Cascade(9005, 1, EBwCostWeightClass::Cascade, true);
                    continue;
                }
                case 'A':
                    Object = First.Get();
                    break;
                case 'B':
                    Object = Second.Get();
                    break;
                default:
                    break;
                }
                if (bByRun)
                {
                    Run.StartNext(Object);
                }
                else
                {
                    Sample.StartNext(Object, 0, Case.bSampled);
                }
                Shown.push_back({Sample.bRunning, Sample.bObject, Sample.Object, Sample.Slot, Sample.Passes});
            }
        }
        BwTakeEnemyCosts(Costs);
    };
    const auto CallsOf = [](const std::unordered_map<const UObject*, FBwEnemyCost>& Costs, const UObject* Object)
    {
        const auto Found = Costs.find(Object);
        return Found == Costs.end() ? 0 : Found->second.Calls;
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        std::vector<FSampleShown> ByRun;
        std::vector<FSampleShown> BySample;
        std::unordered_map<const UObject*, FBwEnemyCost> RunCosts;
        std::unordered_map<const UObject*, FBwEnemyCost> SampleCosts;
        const int64 Before = BwFrameProfile::GetCostSamples();
        Play(Case, true, ByRun, RunCosts);
        const int64 RunSamples = BwFrameProfile::GetCostSamples() - Before;
        Play(Case, false, BySample, SampleCosts);
        EXPECT_EQ(BwFrameProfile::GetCostSamples() - Before - RunSamples, RunSamples);
        EXPECT_TRUE(ByRun == BySample);
        for (const auto& Costs : {RunCosts, SampleCosts})
        {
            EXPECT_EQ(CallsOf(Costs, First.Get()), Case.FirstCalls);
            EXPECT_EQ(CallsOf(Costs, Second.Get()), Case.SecondCalls);
            EXPECT_EQ(CallsOf(Costs, nullptr), Case.NoObjectCalls);
        }
    }
}
