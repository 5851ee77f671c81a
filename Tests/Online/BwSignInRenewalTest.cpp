/*
 * Checks how the online subsystem keeps a sign-in alive. RenewSignIn sends a request to the fake
 * services, AnswerSignIn plays the reply, and the tests compare the fields, log lines and request
 * counts left behind. Sign-ins go out again on the 60 s schedule, on the lapse notice, or when a
 * board name is saved. Two clocks matter and move separately: Wait advances the ticker behind the
 * schedule and the retry, while SignedInAt and LapseRenewedAt follow the platform clock and are
 * written by hand. While a request is unanswered, a further renewal sends nothing.
 */
#include "BwOnlineTestServices.h"
#include "Config/ConfigCacheIni.h"
#include "Containers/Ticker.h"
#include "Engine/GameInstance.h"
#include "HAL/PlatformTime.h"
#include "LogCapture.h"
#include "Misc/CommandLine.h"
#include "Online/BwEpicOnlineSubsystem.h"
#include "OnlineServices.h"
#include "Profile/BwPlayerProfile.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace BwSignInRenewalTestPrivate
{
// A game instance whose online subsystem signed in through the fake services, its schedule set; the core ticker
// moved on by hand.
class BwSignInRenewalTest : public ::testing::Test
{
protected:
    // Writes the signed-in state straight into the subsystem instead of running a sign-in, so
    // SignInNames starts empty and its size counts just the requests a test causes.
    void SetUp() override
    {
        // Copied into an FString before Set replaces the text, so that TearDown can give the old
        // command line back to the tests that follow.
        OldCommandLine = FCommandLine::Get();
        FCommandLine::Set("-BwSignInRefresh=60");
        GameInstance->Init();
        Online = UBwEpicOnlineSubsystem::Get(GameInstance.Get());
        ASSERT_NE(Online, nullptr);
        Online->OnlineServices = Services;
        Online->Status = EBwOnlineStatus::SignedIn;
        Online->EpicId = Services->LocalUserId;
        Online->SignedInAt = FPlatformTime::Seconds();
        // Comes last because it registers the lapse notice with the services put in place above,
        // and takes its interval from the command line.
        Online->ScheduleSignInRefresh();
    }
    void TearDown() override
    {
        GameInstance->Shutdown();
        FCommandLine::Set(OldCommandLine);
    }

    // Makes one tick with the whole span as its delta. No real time passes, so
    // FPlatformTime::Seconds barely moves, and a test that needs an older sign-in sets SignedInAt
    // back itself.
    static void Wait(const float Seconds) { FTSTicker::GetCoreTicker().Tick(Seconds); }

    const TStrongObjectPtr<UGameInstance> GameInstance{NewObject<UGameInstance>()};
    // Shared with the subsystem; the fixture's own reference keeps the fake alive when a test
    // resets OnlineServices.
    const TSharedRef<FBwFakeOnlineServices> Services = MakeShared<FBwFakeOnlineServices>();
    UBwEpicOnlineSubsystem* Online = nullptr;
    FString OldCommandLine;
};
} // namespace BwSignInRenewalTestPrivate

using BwSignInRenewalTestPrivate::BwSignInRenewalTest;

// The second call finds bRenewing set, sends nothing and still returns the services. The success
// is logged with the reason of the call that sent the request, "on schedule", not with that of the
// later one.
TEST_F(BwSignInRenewalTest, TwoRenewalsAtOnceSendOneRequestAndASuccessIsGoodForAnotherHour)
{
    const FLogCapture Log;
    EXPECT_EQ(Online->RenewSignIn("on schedule"), Services.operator->());
    EXPECT_EQ(Online->RenewSignIn("Epic said it is about to lapse"), Services.operator->());
    EXPECT_EQ(Services->SignInNames.size(), 1u);
    EXPECT_EQ(Services->SignInNames[0], Online->GetBoardName());
    EXPECT_TRUE(Online->bRenewing);
    // SetUp left a time above zero here, so without this the check below would pass even if the
    // success wrote nothing.
    Online->SignedInAt = 0.0;
    ASSERT_TRUE(Services->AnswerSignIn(EOnlineResult::Success));
    EXPECT_FALSE(Online->bRenewing);
    EXPECT_GT(Online->SignedInAt, 0.0);
    EXPECT_EQ(
        Log.Count(ELogVerbosity::Log, "Epic Online Services: signed in again (on schedule); good for another hour."),
        1);
    Online->RenewSignIn("on schedule");
    EXPECT_EQ(Services->SignInNames.size(), 2u) << "a renewal after the answer goes out";
}

// Without a sign-in the services still come back to the caller but no request goes out; null is
// returned when there are no services at all.
TEST_F(BwSignInRenewalTest, NothingIsSentWhileNotSignedInOrWithoutServices)
{
    for (const EBwOnlineStatus Status : {EBwOnlineStatus::Off, EBwOnlineStatus::Failed})
    {
        Online->Status = Status;
        EXPECT_EQ(Online->RenewSignIn("on schedule"), Services.operator->());
        EXPECT_TRUE(Services->SignInNames.empty());
        EXPECT_FALSE(Online->bRenewing);
    }
    // Signed in again, so that the missing services are the one thing left to stop the renewal.
    Online->Status = EBwOnlineStatus::SignedIn;
    Online->OnlineServices.reset();
    EXPECT_EQ(Online->RenewSignIn("on schedule"), nullptr);
    EXPECT_FALSE(Online->bRenewing);
}

TEST_F(BwSignInRenewalTest, AFailedRenewalIsTriedOnceMoreTwentySecondsLater)
{
    const FLogCapture Log;
    Online->RenewSignIn("on schedule");
    // Set between request and answer: the time left is worked out when the answer comes. An hour
    // is 3600 s, less the 600 s already used, which gives the 3000 s in the warning.
    Online->SignedInAt = FPlatformTime::Seconds() - 600.0;
    ASSERT_TRUE(Services->AnswerSignIn(EOnlineResult::Failed));
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "Epic Online Services: couldn't sign in again (Failed); 3000 s of the "
                                                "sign-in left."),
              1);
    // 19 s is short of the 20 s retry, and 1.5 s more makes 20.5 s. With the last wait of 25 s the
    // ticker reaches 45.5 s, still under the 60 s schedule, so a request seen here can come from
    // the retry alone.
    Wait(19.0f);
    EXPECT_EQ(Services->SignInNames.size(), 1u);
    Wait(1.5f);
    ASSERT_EQ(Services->SignInNames.size(), 2u) << "tried again after 20 s";
    ASSERT_TRUE(Services->AnswerSignIn(EOnlineResult::Success));
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "signed in again (trying again)"), 1);
    Wait(25.0f);
    EXPECT_EQ(Services->SignInNames.size(), 2u) << "no retry after a success";
}

// NotConfigured is final, unlike Failed. The waits add up to 86 s, past both the 20 s retry and
// the 60 s schedule, and the count stays at the first request.
TEST_F(BwSignInRenewalTest, ServicesThatCantSignInAgainAreNotAskedAgain)
{
    Online->RenewSignIn("on schedule");
    ASSERT_TRUE(Services->AnswerSignIn(EOnlineResult::NotConfigured));
    Wait(25.0f);
    Wait(61.0f);
    EXPECT_EQ(Services->SignInNames.size(), 1u) << "neither the retry nor the schedule asks again";
}

TEST_F(BwSignInRenewalTest, ARenewalFailingNearTheHourEndsOnlinePlayForTheRun)
{
    Online->RenewSignIn("on schedule");
    // Leaves 80 s of the hour. With so little left a failure ends the sign-in, where the same
    // failure with 3000 s left is tried again.
    Online->SignedInAt = FPlatformTime::Seconds() - 3520.0;
    ASSERT_TRUE(Services->AnswerSignIn(EOnlineResult::Failed));
    EXPECT_EQ(Online->Status, EBwOnlineStatus::Failed);
    EXPECT_NE(Online->StatusText.ToString().Find("Lost the sign-in"), -1) << *Online->StatusText.ToString();
    Wait(25.0f);
    Wait(61.0f);
    EXPECT_EQ(Services->SignInNames.size(), 1u) << "neither a retry nor the schedule renews a lapsed sign-in";
    EXPECT_EQ(Services->LapseNotice, nullptr) << "the lapse notice is taken back";
}

// SetUp has already made the schedule, so the call here is the second one. The schedule fires
// between 59 s and 60.5 s, then again after another 60.5 s.
TEST_F(BwSignInRenewalTest, TheScheduleRenewsEveryIntervalAndTheNoticeIsSetOnce)
{
    EXPECT_EQ(Services->LapseNoticeSets, 1);
    Online->ScheduleSignInRefresh();
    EXPECT_EQ(Services->LapseNoticeSets, 1) << "a second schedule registers nothing";
    Wait(59.0f);
    EXPECT_TRUE(Services->SignInNames.empty());
    Wait(1.5f);
    ASSERT_EQ(Services->SignInNames.size(), 1u);
    // The answer is needed before the next wait: with the request still open, the next scheduled
    // renewal would send nothing.
    ASSERT_TRUE(Services->AnswerSignIn(EOnlineResult::Success));
    Wait(60.5f);
    EXPECT_EQ(Services->SignInNames.size(), 2u) << "it repeats";
    ASSERT_TRUE(Services->AnswerSignIn(EOnlineResult::Success));

    const FLogCapture Log;
    ASSERT_TRUE(Services->LapseNotice);
    // Renews although the schedule has just done so: the limit on notices counts from the last
    // renewal a notice started, not from a scheduled one.
    Services->LapseNotice();
    ASSERT_TRUE(Services->AnswerSignIn(EOnlineResult::Success));
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "signed in again (Epic said it is about to lapse)"), 1);

    const struct
    {
        const char* CommandLine;
        float Seconds;
    } Intervals[] = {
        {"-BwSignInRefresh=4", 1500.0f}, {"-BwSignInRefresh=60", 60.0f}, {"", 1500.0f}, {"-BwSignInRefresh=5", 5.0f}};
    // The shortest interval taken is 5 s. A smaller one is not raised to 5 but replaced by the
    // default of 1500 s, which also applies when the switch is absent.
    for (const auto& Case : Intervals)
    {
        FCommandLine::Set(Case.CommandLine);
        EXPECT_EQ(UBwEpicOnlineSubsystem::GetSignInRefreshSeconds(), Case.Seconds) << Case.CommandLine;
    }
}

// A sign-in that the service gives less than the notice's five minutes comes back with the lapse notice due at
// once: the services fire it again after every renewal, and it must not sign in again on every tick.
TEST_F(BwSignInRenewalTest, ALapseNoticeRightAfterEachRenewalRenewsOncePerInterval)
{
    const FLogCapture Log;
    ASSERT_TRUE(Services->LapseNotice);
    for (int32 Tick = 0; Tick < 30; ++Tick)
    {
        Services->LapseNotice();
        // The result is not checked, because after the first pass there is no open request to
        // answer.
        Services->AnswerSignIn(EOnlineResult::Success);
        Wait(0.016f);
    }
    // Thirty passes of 0.016 s move the ticker by 0.48 s, far inside the 60 s interval: the first
    // notice renews and the other 29 just log that the schedule comes next.
    EXPECT_EQ(Services->SignInNames.size(), 1u) << "one renewal for thirty notices within the interval";
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "signed in again (Epic said it is about to lapse)"), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "the schedule renews it next"), 29);

    Wait(60.0f);
    ASSERT_EQ(Services->SignInNames.size(), 2u) << "the schedule renews on time";
    ASSERT_TRUE(Services->AnswerSignIn(EOnlineResult::Success));
    // The renewal reads the clock itself, which the ticker's wait doesn't move.
    Online->LapseRenewedAt -= 60.0;
    Services->LapseNotice();
    EXPECT_EQ(Services->SignInNames.size(), 3u) << "an interval on, the notice renews again";
}

// A saved board name is always kept; the boards hear it, and are read again with it, only from a signed-in copy
// that sends scores.
TEST_F(BwSignInRenewalTest, ASavedBoardNameGoesToTheBoardsOnlyFromASignedInCopyThatSendsScores)
{
    const struct
    {
        const char* Name;
        EBwOnlineStatus Status;
        bool bSendsScores;
        bool bGiven;
    } Cases[] = {
        {"signed in, sends scores", EBwOnlineStatus::SignedIn, true, true},
        {"signed in, only reads the boards", EBwOnlineStatus::SignedIn, false, false},
        {"sign-in failed, sends scores", EBwOnlineStatus::Failed, true, false},
    };
    constexpr const char* Section = "EOSSDK.Platform.Brambleward";
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        GConfig->SetBool(Section, "SendsScores", Case.bSendsScores, GEngineIni);
        Online->Status = Case.Status;
        // The three cases share one fake, so its records are emptied before each.
        Services->SignInNames.clear();
        Services->BoardQueries = 0;
        Online->SetBoardName("Ash\tGrove  ");
        EXPECT_EQ(UBwPlayerProfile::Get()->BoardName, "AshGrove") << "kept in the profile in every case";
        ASSERT_EQ(Services->SignInNames.size(), Case.bGiven ? 1u : 0u);
        if (Case.bGiven)
        {
            EXPECT_EQ(Services->SignInNames[0], "AshGrove");
            EXPECT_EQ(Services->BoardQueries, 0) << "the boards are read once the name is taken";
            ASSERT_TRUE(Services->AnswerSignIn(EOnlineResult::Success));
            EXPECT_GT(Services->BoardQueries, 0);
        }
    }
    // The config and the profile outlive the fixture, so the key and the name are taken out again
    // for later tests.
    GConfig->RemoveKey(Section, "SendsScores", GEngineIni);
    Online->SetBoardName(FString());
}

// The name given to the boards is the profile's, cleaned, when it has more than one character; else the player is
// shown as the boards show a player without a name.
TEST_F(BwSignInRenewalTest, TheBoardNameIsTheProfilesCleanedElseTheStartOfTheIdInCapitals)
{
    const struct
    {
        FString Kept;
        FString EpicId;
        FString Expected;
    } Cases[] = {
        {"Ash", "0000000000000000000000000000abcd", "Ash"},
        {"A\tsh\n", "0000000000000000000000000000abcd", "Ash"},
        {FString::ChrN(40, 'x'), "0000000000000000000000000000abcd", FString::ChrN(32, 'x')},
        {"", "abcd000000000000000000000000abcd", "Player ABCD"},
        {"\t\n", "abcd000000000000000000000000abcd", "Player ABCD"},
        {"", "ab", "Player AB"},
        {"", "", "Player "},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(*Case.Kept);
        UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
        // Written past SetBoardName, so the raw text is in the profile and GetBoardName has to
        // clean it on reading.
        Profile->BoardName = Case.Kept;
        ASSERT_TRUE(UBwPlayerProfile::Save(Profile));
        Online->EpicId = Case.EpicId;
        EXPECT_EQ(Online->GetBoardName(), Case.Expected);
    }
    UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
    Profile->BoardName.Empty();
    UBwPlayerProfile::Save(Profile);
}
