/*
 * Checks when the player controller asks for a screenshot, from the command line switch to the
 * logged request. The first test feeds values straight to the parser. The others build an
 * FScreenshotMatch, which puts the switches on the command line before it makes the player, then
 * play game time in tenths of a second and count the log lines. The counts run on for as long as
 * one match lives, so each expectation is a total and not a difference.
 */
#include "Engine/ScreenshotRequest.h"
#include "Engine/TestWorld.h"
#include "LogCapture.h"
#include "Misc/CommandLine.h"
#include "Players/BwControllerAutomation.h"
#include "Players/BwPlayerController.h"
#include "UObject/GarbageCollection.h"
#include "WorldActors/Effects/BwDamageNumbersSubsystem.h"

#include <gtest/gtest.h>

TEST(BwPlayerControllerAutomation, TheScreenshotSwitchNamesAMomentOrSeconds)
{
    struct FCase
    {
        const char* Value;
        bool bRead;
        EBwScreenshotMoment Moment;
        double Seconds;
    };
    // A negative number is read and held at zero, while trailing text, as in "12s", refuses the
    // whole value. Names match in any case.
    const FCase Cases[] = {
        {"Merge", true, EBwScreenshotMoment::Merge, -1.0},     {"APPROVAL", true, EBwScreenshotMoment::Approval, -1.0},
        {"numbers", true, EBwScreenshotMoment::Numbers, -1.0}, {"12", true, EBwScreenshotMoment::None, 12.0},
        {"1.5", true, EBwScreenshotMoment::None, 1.5},         {"-3", true, EBwScreenshotMoment::None, 0.0},
        {"soon", false, EBwScreenshotMoment::None, -1.0},      {"", false, EBwScreenshotMoment::None, -1.0},
        {"nan", false, EBwScreenshotMoment::None, -1.0},       {"12s", false, EBwScreenshotMoment::None, -1.0},
    };
    for (const FCase& Case : Cases)
    {
        // Starting at Merge makes the number rows prove something: "12" passes only if the parser
        // overwrites this with None.
        EBwScreenshotMoment Moment = EBwScreenshotMoment::Merge;
        double Seconds = -1.0;
        EXPECT_EQ(BwParseScreenshotAt(Case.Value, Moment, Seconds), Case.bRead) << Case.Value;
        if (Case.bRead)
        {
            EXPECT_EQ(Moment, Case.Moment) << Case.Value;
            EXPECT_EQ(Seconds, Case.Seconds) << Case.Value;
        }
    }
}

namespace BwPlayerControllerAutomationTestPrivate
{
// The local player's controller in a world, begun with the command line's switches; no screenshot pending.
struct FScreenshotMatch
{
    explicit FScreenshotMatch(const char* Switches) : SavedCommandLine(FCommandLine::Get())
    {
        // The switches must be in place before the player below is made, since its controller
        // begins with them. The saved line was copied before this, so the destructor can put it
        // back.
        FCommandLine::Set(SavedCommandLine + " " + Switches);
        FScreenshotRequest::Reset();
        Player = MakeUnique<FTestPlayer>(*World.Get(), FIntPoint::ZeroValue, ABwPlayerController::StaticClass());
        Controller = Cast<ABwPlayerController>(Player->Controller);
    }
    ~FScreenshotMatch()
    {
        FScreenshotRequest::Reset();
        // The world ends while the test's switches still stand. The command line is restored after
        // that, so the next test starts from the old one.
        World.Destroy(EEndPlayReason::LevelTransition);
        FCommandLine::Set(SavedCommandLine);
        CollectGarbage();
    }
    int32 Requested() const { return Log.Count(ELogVerbosity::Log, "Screenshot requested."); }
    // Seconds of game time in frames of a tenth, taking each screenshot asked for as the renderer would.
    void Play(const double Seconds)
    {
        // Adding a half before the cast rounds to the nearest frame, so 1.5 seconds gives 15
        // frames even if the product falls a hair short.
        for (int32 Frame = 0; Frame < static_cast<int32>(Seconds * 10.0 + 0.5); ++Frame)
        {
            World.TickFrames(1, 0.1f);
            FScreenshotRequest::Reset();
        }
    }

    FString SavedCommandLine;
    FLogCapture Log;
    FTestWorld World;
    TUniquePtr<FTestPlayer> Player;
    ABwPlayerController* Controller = nullptr;
};
} // namespace BwPlayerControllerAutomationTestPrivate

TEST(BwPlayerControllerAutomation, ScreenshotsComeAtTheirTimeAndAsManyAsAsked)
{
    using BwPlayerControllerAutomationTestPrivate::FScreenshotMatch;
    {
        // The pictures are due at 2, 5 and 8 seconds. The checks fall at 1.5, 2.5, 4.5, 5.5 and
        // 15.5 seconds of play.
        FScreenshotMatch Timed("-BwScreenshotAt=2 -BwScreenshotEvery=3 -BwScreenshotCount=3");
        ASSERT_NE(Timed.Controller, nullptr);
        Timed.Play(1.5);
        EXPECT_EQ(Timed.Requested(), 0) << "not before its time";
        Timed.Play(1.0);
        EXPECT_EQ(Timed.Requested(), 1) << "2 s into the match";
        EXPECT_EQ(Timed.Controller->ScreenshotsLeft, 2);
        Timed.Play(2.0);
        EXPECT_EQ(Timed.Requested(), 1) << "the next one 3 s after the first";
        Timed.Play(1.0);
        EXPECT_EQ(Timed.Requested(), 2);
        // This runs past 11 seconds, where a fourth picture would be due if the count didn't stop
        // it.
        Timed.Play(10.0);
        EXPECT_EQ(Timed.Requested(), 3) << "three in all";
        EXPECT_EQ(Timed.Controller->ScreenshotsLeft, 0);
    }
    {
        FScreenshotMatch Once("-BwScreenshotAt=1");
        Once.Play(10.0);
        EXPECT_EQ(Once.Requested(), 1) << "one without a count";
    }
    {
        // A value the parser refuses costs the match its picture and logs one warning, not one a
        // frame.
        FScreenshotMatch Refused("-BwScreenshotAt=later");
        Refused.Play(3.0);
        EXPECT_EQ(Refused.Requested(), 0);
        EXPECT_EQ(Refused.Log.Count(ELogVerbosity::Warning, "-BwScreenshotAt=later is neither a number of seconds nor "
                                                            "merge, approval or numbers: no screenshot."),
                  1);
    }
}

TEST(BwPlayerControllerAutomation, AnApprovalScreenshotFollowsTheAskBySecond)
{
    using BwPlayerControllerAutomationTestPrivate::FScreenshotMatch;
    FScreenshotMatch Approval("-BwScreenshotAt=approval");
    ASSERT_NE(Approval.Controller, nullptr);
    Approval.Play(5.0);
    EXPECT_EQ(Approval.Requested(), 0) << "nothing before an ask";
    // The ask comes 5 seconds in, so the delay must run from the ask and not from the start of the
    // match.
    Approval.Controller->ClientAskMergeApproval_Implementation(1, "Ann", nullptr, {}, 20.0f);
    Approval.Play(0.5);
    EXPECT_EQ(Approval.Requested(), 0);
    Approval.Play(1.0);
    EXPECT_EQ(Approval.Requested(), 1) << "a second after the ask";
    Approval.Controller->ClientAskMergeApproval_Implementation(2, "Ann", nullptr, {}, 20.0f);
    Approval.Play(3.0);
    EXPECT_EQ(Approval.Requested(), 1) << "the moment was taken by the first ask";
}

TEST(BwPlayerControllerAutomation, ANumbersScreenshotWaitsForMoreThanSevenNumbersOnShow)
{
    using BwPlayerControllerAutomationTestPrivate::FScreenshotMatch;
    FScreenshotMatch Numbers("-BwScreenshotAt=numbers");
    UBwDamageNumbersSubsystem* const Shown = Numbers.World->GetSubsystem<UBwDamageNumbersSubsystem>();
    ASSERT_NE(Shown, nullptr);
    FBwDamageNumber Hit;
    Hit.Amount = 12.0f;
    Shown->ShowNumbers(TArray<FBwDamageNumber>(7, Hit));
    Numbers.Play(0.3);
    EXPECT_EQ(Numbers.Requested(), 0) << "seven aren't enough";
    // One more makes eight only while the first seven, shown 0.3 seconds earlier, still count.
    Shown->ShowNumbers({Hit});
    Numbers.Play(0.3);
    EXPECT_EQ(Numbers.Requested(), 1) << "the eighth brings the picture";
    // Twenty more are well over the limit, so only the request already made can hold back a second
    // one.
    Shown->ShowNumbers(TArray<FBwDamageNumber>(20, Hit));
    Numbers.Play(0.3);
    EXPECT_EQ(Numbers.Requested(), 1) << "once";
}
