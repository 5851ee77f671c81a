/*
 * Drives timer managers by hand with fixed steps and compares when and how often the callbacks
 * run. Most tests use the fixture's own manager, which Run ticks in step with Clock; the last uses
 * a world's manager, to see dilation and pausing. Steps such as 0.25 and 0.5 are exact in binary,
 * so call times can be compared for equality; a step like 0.1 would need a tolerance.
 */
#include "TimerManager.h"

#include "Engine/TestWorld.h"
#include "Fixtures/BwFrameworkTestTypes.h"
#include "GameFramework/WorldSettings.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace BwTimerManagerTest
{
class TimerManagerTest : public ::testing::Test
{
protected:
    void TearDown() override { CollectGarbage(); }

    // Ticks the manager in steps, noting the clock at every call of the callback.
    void Run(const int32 NumTicks, const float Step)
    {
        for (int32 Tick = 0; Tick < NumTicks; ++Tick)
        {
            // Advanced before the tick, so a callback notes the time at the end of its step, not
            // the moment it fell due.
            Clock += Step;
            Timers.Tick(Step);
        }
    }
    TFunction<void()> Note()
    {
        return [this] { Calls.push_back(Clock); };
    }

    FTimerManager Timers;
    double Clock = 0.0;
    TArray<double> Calls;
};
} // namespace BwTimerManagerTest

using BwTimerManagerTest::TimerManagerTest;

TEST_F(TimerManagerTest, TimersFireOnceTheirDelayHasPassed)
{
    struct FCase
    {
        const char* Name;
        float Rate;
        bool bLoop;
        // Negative means that the first call waits for Rate like the later ones.
        float FirstDelay;
        TArray<double> Expected;
    };
    // Twelve ticks of 0.25 cover 3.0 seconds, so a loop of 1.0 gets its third call on the last
    // tick. With a first delay of zero the first call comes on the first tick, at 0.25, but the
    // rhythm counts from the due time 0.0: the next is at 2.0, not 2.25.
    const FCase Cases[] = {
        {"one-shot", 1.0f, false, -1.0f, {1.0}},
        {"looping", 1.0f, true, -1.0f, {1.0, 2.0, 3.0}},
        {"looping with a first delay", 1.0f, true, 0.5f, {0.5, 1.5, 2.5}},
        {"a first delay of zero runs on the next tick", 2.0f, true, 0.0f, {0.25, 2.0}},
        {"a rate of zero sets nothing", 0.0f, false, -1.0f, {}},
        {"a negative rate sets nothing", -1.0f, true, -1.0f, {}},
    };
    for (const FCase& Case : Cases)
    {
        FTimerManager Manager;
        double Now = 0.0;
        TArray<double> Fired;
        FTimerHandle Handle;
        Manager.SetTimer(
            Handle, [&] { Fired.push_back(Now); }, Case.Rate, Case.bLoop, Case.FirstDelay);
        // A handle is valid exactly where calls are expected: a rate of zero or less leaves it
        // unset.
        EXPECT_EQ(Handle.IsValid(), !Case.Expected.empty()) << Case.Name;
        for (int32 Tick = 0; Tick < 12; ++Tick)
        {
            Now += 0.25;
            Manager.Tick(0.25f);
        }
        EXPECT_EQ(Fired, Case.Expected) << Case.Name;
    }
}

TEST_F(TimerManagerTest, ALoopingTimerThatFellDueSeveralTimesInOneTickRunsThatOften)
{
    FTimerHandle Handle;
    Timers.SetTimer(Handle, Note(), 0.25f, true);
    // Due at 0.25, 0.5, 0.75 and 1.0, all within this one step.
    Run(1, 1.0f);
    EXPECT_EQ(Calls.size(), 4u);
    // The next call keeps the rhythm: due at 1.25.
    EXPECT_FLOAT_EQ(Timers.GetTimerRemaining(Handle), 0.25f);
}

TEST_F(TimerManagerTest, TimersDueOnTheSameTickFireInTheOrderTheyFallDue)
{
    TArray<FString> Order;
    FTimerHandle Late;
    FTimerHandle Early;
    FTimerHandle Tied;
    Timers.SetTimer(
        Late, [&] { Order.push_back("late"); }, 0.75f, false);
    Timers.SetTimer(
        Early, [&] { Order.push_back("early"); }, 0.25f, false);
    Timers.SetTimer(
        Tied, [&] { Order.push_back("tied"); }, 0.75f, false);
    // Early is set second yet runs first; Late and Tied are both due at 0.75 and keep the order
    // they were set in.
    Run(1, 1.0f);
    EXPECT_EQ(Order, (TArray<FString>{"early", "late", "tied"}));
}

TEST_F(TimerManagerTest, ANextTickTimerSetFromATimerWaitsForTheNextTick)
{
    FTimerHandle Handle;
    Timers.SetTimer(
        Handle, [this] { Timers.SetTimerForNextTick(Note()); }, 0.5f, false);
    // The callback runs at 0.5 and sets the new timer during this tick, which must not pick it up;
    // the next tick, at 1.0, does.
    Run(1, 0.5f);
    EXPECT_TRUE(Calls.empty());
    Run(1, 0.5f);
    EXPECT_EQ(Calls, (TArray<double>{1.0}));
    Run(1, 0.5f);
    EXPECT_EQ(Calls.size(), 1u);
}

TEST_F(TimerManagerTest, ClearingEndsATimerEvenFromInsideOne)
{
    FTimerHandle Cleared;
    Timers.SetTimer(Cleared, Note(), 0.5f, true);
    Timers.ClearTimer(Cleared);
    EXPECT_FALSE(Cleared.IsValid());

    FTimerHandle SelfClearing;
    int32 SelfCalls = 0;
    Timers.SetTimer(
        SelfClearing,
        [&]
        {
            ++SelfCalls;
            // Due at 0.25 and again at 0.5 within the first tick, but clearing from inside drops
            // the second call, so SelfCalls stays at 1.
            Timers.ClearTimer(SelfClearing);
        },
        0.25f, true);
    FTimerHandle Victim;
    FTimerHandle Killer;
    // Killer and Victim fall due together; Killer was set first, so it runs first and Victim,
    // though already due, must not be called.
    Timers.SetTimer(
        Killer, [&] { Timers.ClearTimer(Victim); }, 0.5f, false);
    Timers.SetTimer(Victim, Note(), 0.5f, false);
    Run(4, 0.5f);
    EXPECT_EQ(SelfCalls, 1);
    EXPECT_TRUE(Calls.empty());
    EXPECT_FALSE(Timers.TimerExists(SelfClearing));
}

TEST_F(TimerManagerTest, SettingATimerThroughItsOwnHandleFromItsCallbackStartsAFreshOne)
{
    FTimerHandle Handle;
    int32 Count = 0;
    TFunction<void()> Rearm;
    Rearm = [&]
    {
        ++Count;
        if (Count < 3)
        {
            Timers.SetTimer(Handle, Rearm, 1.0f, false);
        }
    };
    Timers.SetTimer(Handle, Rearm, 1.0f, false);
    // Setting the timer again writes a new value into Handle; this copy still names the first
    // timer, which must be gone.
    const FTimerHandle First = Handle;
    // Calls come at 1.0, 2.0 and 3.0; running to 5.0 leaves room for a fourth to show.
    Run(10, 0.5f);
    EXPECT_EQ(Count, 3);
    EXPECT_FALSE(Timers.TimerExists(First));
    EXPECT_FALSE(Timers.TimerExists(Handle));
}

TEST_F(TimerManagerTest, RateRemainingAndElapsed)
{
    FTimerHandle Handle;
    Timers.SetTimer(Handle, Note(), 2.0f, true, 1.0f);
    EXPECT_FLOAT_EQ(Timers.GetTimerRate(Handle), 2.0f);
    Run(1, 0.25f);
    EXPECT_FLOAT_EQ(Timers.GetTimerRemaining(Handle), 0.75f);
    // At 1.25 the first call, at 1.0, is past and the next is due at 3.0: 1.75 remain, and 2.0 -
    // 1.75 = 0.25 have elapsed.
    Run(4, 0.25f);
    EXPECT_FLOAT_EQ(Timers.GetTimerRemaining(Handle), 1.75f);
    EXPECT_FLOAT_EQ(Timers.GetTimerElapsed(Handle), 0.25f);
    EXPECT_TRUE(Timers.IsTimerActive(Handle));

    Timers.ClearTimer(Handle);
    const FTimerHandle Empty;
    for (const FTimerHandle& None : {Handle, Empty})
    {
        EXPECT_FLOAT_EQ(Timers.GetTimerRate(None), -1.0f);
        EXPECT_FLOAT_EQ(Timers.GetTimerRemaining(None), -1.0f);
        EXPECT_FLOAT_EQ(Timers.GetTimerElapsed(None), -1.0f);
        EXPECT_FALSE(Timers.IsTimerActive(None));
    }
}

TEST_F(TimerManagerTest, ATimerBoundToAnObjectEndsWithoutCallingOnceTheObjectIsGone)
{
    FTestWorld World;
    ABwTestActor* const Gone = World->SpawnActor<ABwTestActor>();
    ABwTestActor* const Kept = World->SpawnActor<ABwTestActor>();
    int32 Called = 0;
    FTimerHandle Method;
    FTimerHandle Weak;
    FTimerHandle OtherObject;
    Timers.SetTimer(Method, Gone, &ABwTestActor::LifeSpanExpired, 1.0f, true);
    Timers.SetTimer(Weak, FTimerDelegate::CreateWeakLambda(Gone, [&] { ++Called; }), 1.0f, true);
    Timers.SetTimer(OtherObject, FTimerDelegate::CreateWeakLambda(Kept, [&] { ++Called; }), 1.0f, false);
    // Marked but not yet collected, so the pointer can still be read at the end of the test.
    Gone->MarkAsGarbage();
    Run(2, 1.0f);
    EXPECT_EQ(Called, 1);
    EXPECT_FALSE(Timers.TimerExists(Method));
    EXPECT_FALSE(Timers.TimerExists(Weak));
    // LifeSpanExpired would have destroyed the actor, so this shows the method wasn't called.
    EXPECT_FALSE(Gone->IsActorBeingDestroyed());
}

TEST_F(TimerManagerTest, ClearAllTimersForObjectEndsOnlyThatObjectsTimers)
{
    FTestWorld World;
    ABwTestActor* const A = World->SpawnActor<ABwTestActor>();
    ABwTestActor* const B = World->SpawnActor<ABwTestActor>();
    FTimerHandle OfA;
    FTimerHandle OfB;
    FTimerHandle Free;
    Timers.SetTimer(OfA, A, &ABwTestActor::LifeSpanExpired, 1.0f);
    Timers.SetTimer(OfB, FTimerDelegate::CreateUObject(B, &ABwTestActor::LifeSpanExpired), 1.0f, false);
    Timers.SetTimer(Free, Note(), 1.0f, false);
    Timers.ClearAllTimersForObject(A);
    EXPECT_FALSE(Timers.TimerExists(OfA));
    EXPECT_TRUE(Timers.TimerExists(OfB));
    EXPECT_TRUE(Timers.TimerExists(Free));
}

TEST_F(TimerManagerTest, AWorldsTimersRunInItsDilatedTimeAndStopWhileItIsPaused)
{
    FTestWorld World;
    World->GetWorldSettings()->SetTimeDilation(2.0f);
    int32 Fired = 0;
    FTimerHandle Handle;
    World->GetTimerManager().SetTimer(
        Handle, [&] { ++Fired; }, 1.0f, true);
    // Two frames of 0.25 at double speed make 1.0 second of world time, one call.
    World.TickFrames(2, 0.25f);
    EXPECT_EQ(Fired, 1);
    World->GetWorldSettings()->SetPauserPlayerState(World->GetWorldSettings());
    World.TickFrames(10, 0.25f);
    EXPECT_EQ(Fired, 1);
    World->GetWorldSettings()->SetPauserPlayerState(nullptr);
    World.TickFrames(2, 0.25f);
    // The ten paused frames aren't made up for: at this speed they would have been 5.0 seconds,
    // five more calls.
    EXPECT_EQ(Fired, 2);
}
