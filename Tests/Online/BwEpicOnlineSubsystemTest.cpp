/*
 * Checks the online subsystem's leaderboards, its sanction checks and the conditions for it to
 * start, against fake services that hold replies back until a test gives them. A refresh reads the
 * boards, asks about shown players who have no stored verdict, and completes once the last reply
 * is in. Verdicts stay in BoardSanctions between refreshes, so a test's second refresh depends on
 * what its first one learned. The last two tests leave the fixture aside: one uses the built-in
 * services, the other runs the whole start for a table of command lines and settings. Those
 * settings are global and are put back at the end.
 */
#include "Online/BwEpicOnlineSubsystem.h"

#include "BwOnlineTestServices.h"
#include "Config/ConfigCacheIni.h"
#include "Engine/GameInstance.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Misc/CommandLine.h"
#include "Online/BwOnlineLog.h"
#include "OnlineServices.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace BwEpicOnlineSubsystemTestPrivate
{
// A product user id ending in the given hex digits.
FString TestId(const char* Tail)
{
    // Pads with zeros to 32 characters: "a1" becomes 30 zeros and then a1. The tail must not be
    // longer than 32.
    const FString Text(Tail);
    return FString::ChrN(32 - Text.Len(), '0') + Text;
}

const FString Ann = TestId("a1");
const FString Bob = TestId("b2");
const FString Cy = TestId("c3");

FOnlineLeaderboardRecord Record(const FString& UserId, const char* Name, const int32 Score)
{
    return {UserId, Name, Score};
}

// The sanction that bars stands second and in lower case, so the check has to look past the first
// entry and accept that spelling. CHAT_MUTE alone does not bar anyone from the boards.
const TArray<FOnlinePlayerSanction> BoardBan = {{"CHAT_MUTE"}, {"restrict_leaderboard"}};

// Gives the names in row order, so a comparison covers who is shown and in which place.
TArray<FString> RowNames(const FBwBoardView& View)
{
    TArray<FString> Names;
    for (const FBwBoardRow& Row : View.Rows)
    {
        Names.push_back(Row.Name);
    }
    return Names;
}

// A game instance with its online subsystem made to use the fake services, signed in.
class BwEpicOnlineSubsystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GameInstance->Init();
        Online = UBwEpicOnlineSubsystem::Get(GameInstance.Get());
        ASSERT_NE(Online, nullptr);
        // The fake is put in after Init and the signed-in state is written straight into the
        // fields, so the tests skip the sign-in and start with no read under way.
        Online->OnlineServices = Services;
        Online->Status = EBwOnlineStatus::SignedIn;
        Online->EpicId = Services->LocalUserId;
        Online->OnBoardsChanged.AddLambda([this] { ++BoardsChanged; });
        // Three players with falling scores; with no verdicts stored, a refresh has to ask about
        // all three.
        Services->Boards["EndlessBest"] = {Record(Ann, "Ann", 30), Record(Bob, "Bob", 20), Record(Cy, "Cy", 10)};
    }

    void TearDown() override
    {
        // A test that shuts the game instance down itself sets the flag, so that it is not shut
        // down a second time here.
        if (!bShutDown)
        {
            GameInstance->Shutdown();
        }
    }

    // Starts a read whose completion counts its runs.
    void Refresh()
    {
        // The counter lives in the fixture, so a test can tell a completion that is missing from
        // one that ran twice.
        Online->RefreshBoards([this] { ++Completions; });
    }

    const TStrongObjectPtr<UGameInstance> GameInstance{NewObject<UGameInstance>()};
    const TSharedRef<FBwFakeOnlineServices> Services = MakeShared<FBwFakeOnlineServices>();
    UBwEpicOnlineSubsystem* Online = nullptr;
    int32 Completions = 0;
    int32 BoardsChanged = 0;
    bool bShutDown = false;
};

} // namespace BwEpicOnlineSubsystemTestPrivate

using namespace BwEpicOnlineSubsystemTestPrivate;

TEST_F(BwEpicOnlineSubsystemTest, ABatchCompletesOnceOnItsLastReplyWhicheverComesLast)
{
    // Ann is barred, Bob's query fails, Cy has no sanction of the boards.
    const TArray<FString> Orders[] = {
        {Ann, Bob, Cy}, {Ann, Cy, Bob}, {Bob, Ann, Cy}, {Bob, Cy, Ann}, {Cy, Ann, Bob}, {Cy, Bob, Ann},
    };
    // All six orders of three replies, so the barred player, the failed query and the harmless
    // reply each come last twice.
    for (const TArray<FString>& Order : Orders)
    {
        SCOPED_TRACE(*(Order[0].Right(2) + Order[1].Right(2) + Order[2].Right(2)));
        // Without this, the second round would ask about Bob alone, because Ann and Cy would still
        // have verdicts from the first.
        Online->BoardSanctions.clear();
        Completions = 0;
        BoardsChanged = 0;
        Refresh();
        // The queries stand in board order, whatever order this round answers them in.
        ASSERT_EQ(Services->PendingIds(), (TArray<FString>{Ann, Bob, Cy})) << "all three asked at once";
        EXPECT_TRUE(Online->bBoardsLoading);
        EXPECT_EQ(BoardsChanged, 1) << "raised as the read starts";

        for (size_t Index = 0; Index < Order.size(); ++Index)
        {
            // Checked before each reply, so a batch that finishes early is caught at the reply
            // where it happens.
            EXPECT_EQ(Completions, 0) << "before reply " << Index + 1;
            const FString& Id = Order[Index];
            // Bob's query fails, which must still count towards the end of the batch, or the read
            // would stay loading for good.
            const EOnlineResult Result = Id == Bob ? EOnlineResult::Failed : EOnlineResult::Success;
            ASSERT_TRUE(Services->Answer(Id, Result, Id == Ann ? BoardBan : TArray<FOnlinePlayerSanction>{}));
        }
        EXPECT_EQ(Completions, 1);
        EXPECT_FALSE(Online->bBoardsLoading);
        EXPECT_EQ(BoardsChanged, 2) << "raised again as it ends";
        // Bob is missing from the map and not stored as false: a failed query gives no verdict.
        EXPECT_EQ(Online->BoardSanctions, (TMap<FString, bool>{{Ann, true}, {Cy, false}}));
        ASSERT_EQ(Online->BoardViews.size(), 4u);
        EXPECT_EQ(RowNames(Online->BoardViews[0]), (TArray<FString>{"Bob", "Cy"})) << "the barred player is hidden";
        // Ranks are given after the barred are taken out, so Bob, second in the records, becomes
        // first.
        EXPECT_EQ(Online->BoardViews[0].Rows[0].Rank, 1);
    }
}

TEST_F(BwEpicOnlineSubsystemTest, AVerdictOfNotBarredIsKeptAndNotAskedAgain)
{
    Refresh();
    // A sanction that has nothing to do with the boards gives the verdict false, and Ann stays
    // visible.
    ASSERT_TRUE(Services->Answer(Ann, EOnlineResult::Success, {{"CHAT_MUTE"}}));
    ASSERT_TRUE(Services->Answer(Bob, EOnlineResult::Success));
    ASSERT_TRUE(Services->Answer(Cy, EOnlineResult::Success));
    ASSERT_EQ(Completions, 1);
    EXPECT_EQ(Online->BoardSanctions, (TMap<FString, bool>{{Ann, false}, {Bob, false}, {Cy, false}}));
    EXPECT_EQ(RowNames(Online->BoardViews[0]), (TArray<FString>{"Ann", "Bob", "Cy"}));

    Refresh();
    EXPECT_TRUE(Services->PendingIds().empty()) << "every shown player has a verdict";
    // With nobody to ask, the completion runs inside the call to Refresh, without a reply to wait
    // for.
    EXPECT_EQ(Completions, 2) << "the read finishes without asking";
    EXPECT_FALSE(Online->bBoardsLoading);
}

TEST_F(BwEpicOnlineSubsystemTest, AFailedReplyLeavesNoVerdictAndIsAskedAgain)
{
    Refresh();
    ASSERT_TRUE(Services->Answer(Ann, EOnlineResult::Failed));
    ASSERT_TRUE(Services->Answer(Bob, EOnlineResult::Success));
    ASSERT_TRUE(Services->Answer(Cy, EOnlineResult::Success));
    ASSERT_EQ(Completions, 1);
    // No entry is what makes the next refresh ask again; a stored false would settle the matter.
    EXPECT_FALSE(Online->BoardSanctions.contains(Ann));
    EXPECT_EQ(RowNames(Online->BoardViews[0]), (TArray<FString>{"Ann", "Bob", "Cy"})) << "a failed check hides nobody";

    Refresh();
    // Bob and Cy have their verdicts from the first read, so one query goes out.
    EXPECT_EQ(Services->PendingIds(), (TArray<FString>{Ann}));
    ASSERT_TRUE(Services->Answer(Ann, EOnlineResult::Success, BoardBan));
    EXPECT_EQ(Completions, 2);
    // The new verdict takes effect in this same read: Ann, shown a moment ago, is gone from the
    // rows.
    EXPECT_EQ(RowNames(Online->BoardViews[0]), (TArray<FString>{"Bob", "Cy"}));
}

TEST_F(BwEpicOnlineSubsystemTest, RepliesAfterTheSubsystemIsGoneRecordNothingAndNeverComplete)
{
    Refresh();
    // Answered while the subsystem is still running, so this verdict is stored; it is the one
    // entry expected at the end.
    ASSERT_TRUE(Services->Answer(Ann, EOnlineResult::Success, BoardBan));
    GameInstance->Shutdown();
    // Tells TearDown that the shutdown has been done.
    bShutDown = true;
    // The subsystem is marked for destruction but not yet freed: what it holds can still be looked at.
    ASSERT_TRUE(Services->Answer(Bob, EOnlineResult::Success, BoardBan));
    // The last of the three replies would normally complete the batch. After the shutdown it must
    // neither run the completion nor add a verdict.
    ASSERT_TRUE(Services->Answer(Cy, EOnlineResult::Success));
    EXPECT_EQ(Completions, 0);
    EXPECT_EQ(Online->BoardSanctions, (TMap<FString, bool>{{Ann, true}}));
}

TEST_F(BwEpicOnlineSubsystemTest, ASanctionCheckAsksOnlyTheFirstFifteenShownPlayersOfEachBoardOnce)
{
    TArray<FOnlineLeaderboardRecord> Many;
    TArray<FString> Expected;
    // This player has the top score on EndlessBest and is also on the board of flagged players
    // with a score of 1, so no row and no query may go to them.
    const FString Flagged = TestId("f00");
    Many.push_back(Record(Flagged, "Flagged", 900));
    // A score of 0 is not shown, so this player is not asked about either and takes up none of the
    // fifteen places.
    Many.push_back(Record(TestId("e00"), "Nil", 0));
    // Twenty players with ids ending in 100 to 113 (hex) and scores from 800 down to 781. The
    // first fifteen, up to 10e, are expected to be asked about, and the last five are not.
    for (int32 Index = 0; Index < 20; ++Index)
    {
        const FString Id = TestId(*FString::Printf("%03x", 0x100 + Index));
        Many.push_back(Record(Id, "P", 800 - Index));
        if (Index < 15)
        {
            Expected.push_back(Id);
        }
    }
    Services->Boards["EndlessBest"] = Many;
    // Bob's score of 0 on this board must not flag him; he is still expected among the queries.
    Services->Boards["Flagged"] = {Record(Flagged, "", 1), Record(Bob, "", 0)};
    // Bob is on two boards and only asked about once; Ann already has a verdict.
    Services->Boards["Lifetime"] = {Record(Ann, "Ann", 5), Record(Bob, "Bob", 4), Record(Bob, "Bob", 3)};
    Services->Boards["EndlessBest_Chaos"] = {Record(Bob, "Bob", 7)};
    // A verdict stored beforehand keeps Ann out of the queries, although the Lifetime board shows
    // her.
    Online->BoardSanctions[Ann] = false;
    // Bob comes last because he is not on EndlessBest, whose fifteen players are asked about
    // first: 15 + 1 = 16 queries.
    Expected.push_back(Bob);

    Refresh();
    EXPECT_EQ(Services->PendingIds(), Expected);
    EXPECT_EQ(Online->FlaggedPlayers, (TSet<FString>{Flagged})) << "a flagged score of 0 flags nobody";
    for (const FString& Id : Expected)
    {
        Services->Answer(Id, EOnlineResult::Success);
    }
    EXPECT_EQ(Completions, 1);
    const FBwBoardView& View = Online->BoardViews[0];
    // Ten rows are shown although fifteen players were checked, which leaves five who can move up
    // when others are barred.
    EXPECT_EQ(View.Rows.size(), 10u);
    EXPECT_EQ(View.Rows[0].Score, 800) << "the flagged first place is hidden";
    // A board the services do not have gives a view with the error as its message; the other
    // boards are still read.
    EXPECT_EQ(Online->BoardViews[2].Message, "Not set up yet.");
    EXPECT_FALSE(Online->BoardViews[2].bOk);
}

TEST_F(BwEpicOnlineSubsystemTest, RequestsWaitAMinuteUnlessForcedAndNeverOverlap)
{
    Refresh();
    ASSERT_TRUE(Online->bBoardsLoading);
    const int32 QueriesWhileLoading = Services->BoardQueries;
    // Even a forced request must not start a second read while the first still waits for its
    // sanction replies.
    Online->RequestBoards(true);
    EXPECT_EQ(Services->BoardQueries, QueriesWhileLoading) << "a second request while loading is ignored";
    for (const FString& Id : Services->PendingIds())
    {
        Services->Answer(Id, EOnlineResult::Success);
    }
    ASSERT_FALSE(Online->bBoardsLoading);

    // Moves the time of the last read back instead of waiting, so the read looks 30 s old.
    Online->BoardsReadAt -= 30.0;
    Online->RequestBoards(false);
    EXPECT_EQ(Services->BoardQueries, QueriesWhileLoading) << "30 s after a refresh";
    // By now all three players have verdicts, so this read finishes within the call and does not
    // block the request that follows.
    Online->RequestBoards(true);
    EXPECT_EQ(Services->BoardQueries, QueriesWhileLoading + 5) << "forced: the flagged board and the four boards";

    // The forced read renewed BoardsReadAt, so the age is counted from there: 61 s is past the
    // minute and an ordinary request goes through.
    Online->BoardsReadAt -= 61.0;
    Online->RequestBoards(false);
    EXPECT_EQ(Services->BoardQueries, QueriesWhileLoading + 10);

    // The sign-in state is checked even for a forced request, so the count stays where it was.
    Online->Status = EBwOnlineStatus::Failed;
    Online->RequestBoards(true);
    EXPECT_EQ(Services->BoardQueries, QueriesWhileLoading + 10) << "not signed in";
}

TEST_F(BwEpicOnlineSubsystemTest, EveryBoardReadIsWrittenToTheOnlineLog)
{
    // Removes what earlier tests wrote, so the lines found below must come from this read.
    IFileManager::Get().Delete(BwOnlineLogPath());
    Services->Boards["EndlessBest"] = {Record(Ann, "Ann", 30)};
    // With Ann's verdict in place there is no reply to wait for, and the read is complete when
    // Refresh returns.
    Online->BoardSanctions[Ann] = false;
    Refresh();
    ASSERT_EQ(Completions, 1);
    FString Log;
    ASSERT_TRUE(FFileHelper::LoadFileToString(Log, *BwOnlineLogPath()));
    // Find gives -1 when the text is absent. The search covers the step, outcome, board and number
    // of records as one run of text, so the order of the fields in the log line matters too.
    EXPECT_NE(Log.Find("\"step\":\"board\",\"outcome\":\"read\",\"board\":\"EndlessBest\",\"records\":1"), -1) << *Log;
    EXPECT_NE(Log.Find("\"outcome\":\"failed\",\"board\":\"Lifetime\",\"records\":0,\"why\":\"Not set up yet.\""), -1)
        << *Log;
}

// Without services installed: nothing signs in, every query fails at once and a read still finishes.
TEST(BwEpicOnlineSubsystemUnconfiguredTest, NothingPretendsToBeOnline)
{
    const TSharedRef<IOnlineServices> Default = GetOnlineServices();
    EXPECT_FALSE(Default->IsConfigured());
    EXPECT_TRUE(Default->GetLocalUserId().IsEmpty());
    // The callbacks below capture this counter by reference and are expected to run before their
    // calls return.
    int32 Answers = 0;
    Default->QueryLeaderboardRanks("Lifetime", "",
                                   [&](const EOnlineResult Result, const TArray<FOnlineLeaderboardRecord>& Records)
                                   {
                                       ++Answers;
                                       EXPECT_EQ(Result, EOnlineResult::NotConfigured);
                                       EXPECT_TRUE(Records.empty());
                                   });
    Default->QueryActivePlayerSanctions(Ann, "",
                                        [&](const EOnlineResult Result, const TArray<FOnlinePlayerSanction>&)
                                        {
                                            ++Answers;
                                            EXPECT_EQ(Result, EOnlineResult::NotConfigured);
                                        });
    EXPECT_EQ(Answers, 2) << "both answered at once";

    const TStrongObjectPtr<UGameInstance> GameInstance(NewObject<UGameInstance>());
    GameInstance->Init();
    UBwEpicOnlineSubsystem* const Online = UBwEpicOnlineSubsystem::Get(GameInstance.Get());
    ASSERT_NE(Online, nullptr);
    EXPECT_EQ(Online->Status, EBwOnlineStatus::Off);
    EXPECT_TRUE(Online->EpicId.IsEmpty());
    EXPECT_EQ(Online->GetPlatformHandle(), nullptr);
    ASSERT_EQ(Online->BoardViews.size(), 4u) << "the views exist with their titles before any read";
    EXPECT_EQ(Online->BoardViews[3].Title, "Lifetime score");

    Online->RequestBoards(true);
    EXPECT_FALSE(Online->bBoardsLoading);
    // The read time starts out negative and must stay so, which shows that the request was dropped
    // before any read began.
    EXPECT_LT(Online->BoardsReadAt, 0.0) << "not signed in: no read";

    // Even handed the built-in services, the subsystem treats them as absent.
    Online->OnlineServices = Default;
    EXPECT_EQ(Online->GetPlatformHandle(), nullptr);
    int32 Completions = 0;
    // RefreshBoards is called directly, past the sign-in check that stopped RequestBoards, so the
    // read does run; it has to finish with failed views instead of staying in the loading state.
    Online->RefreshBoards([&] { ++Completions; });
    EXPECT_EQ(Completions, 1);
    EXPECT_FALSE(Online->bBoardsLoading);
    for (const FBwBoardView& View : Online->BoardViews)
    {
        EXPECT_FALSE(View.bOk);
        EXPECT_EQ(View.Message, "Not signed in.");
        EXPECT_TRUE(View.Rows.empty());
    }
    bool bAnswered = false;
    Online->QuerySanctions(Ann,
                           [&](const bool bSucceeded, const bool bBarred)
                           {
                               bAnswered = true;
                               // Both values are false: the query did not succeed, and a failure
                               // must not be taken for a ban. Nothing is stored in BoardSanctions
                               // for it.
                               EXPECT_FALSE(bSucceeded);
                               EXPECT_FALSE(bBarred);
                           });
    EXPECT_TRUE(bAnswered);
    EXPECT_TRUE(Online->BoardSanctions.empty());
    GameInstance->Shutdown();
}

TEST(BwEpicOnlineSubsystemStartTest, StartsOnlyWhenAllowedConfiguredAndGivenServices)
{
    // What is installed before the start: no services at all, services with a user, or services
    // whose user id is empty.
    enum class EServices
    {
        None,
        SignedIn,
        NoUser,
    };
    const struct
    {
        const char* Name;
        const char* CommandLine;
        const char* ProductId;
        // Null leaves the key out of the settings altogether, unlike the empty product id, which
        // is written as an empty value. Either one counts as not configured.
        const char* ClientSecret;
        EServices Services;
        EBwOnlineStatus Status;
        // The outcome expected in the log, or null where no line for the step "start" may be
        // there. The two members after it have defaults, so a row spells them out only where it
        // differs.
        const char* LoggedOutcome;
        const char* LoggedStep = "start";
        const char* ServiceUrl = "http://127.0.0.1:9";
    } Cases[] = {
        {"-BwOffline wins over -BwOnline", "-BwOffline -BwOnline", "p", "s", EServices::SignedIn, EBwOnlineStatus::Off,
         "off"},
        {"an automated run stays off and writes nothing", "-BwAutoPlay", "p", "s", EServices::SignedIn,
         EBwOnlineStatus::Off, nullptr},
        {"an automated run with -BwOnline starts", "-BwAutoPlay -BwOnline", "p", "s", EServices::SignedIn,
         EBwOnlineStatus::SignedIn, nullptr},
        {"an empty product id", "", "", "s", EServices::SignedIn, EBwOnlineStatus::Off, "notConfigured"},
        {"no client secret", "", "p", nullptr, EServices::SignedIn, EBwOnlineStatus::Off, "notConfigured"},
        {"ids but no usable service address", "", "p", "s", EServices::None, EBwOnlineStatus::Failed, "failed", "start",
         "http://192.0.2.7:7790"},
        {"no service address", "", "p", "s", EServices::SignedIn, EBwOnlineStatus::Off, "notConfigured", "start", ""},
        {"no sign-in even with a device id", "", "p", "s", EServices::NoUser, EBwOnlineStatus::Failed, "failed",
         "signIn"},
        {"configured and signed in", "", "p", "s", EServices::SignedIn, EBwOnlineStatus::SignedIn, nullptr},
    };
    const FString Section = "EOSSDK.Platform.Brambleward";
    // Kept so that the command line can be put back after the last case.
    const FString OldCommandLine = FCommandLine::Get();
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FCommandLine::Set(Case.CommandLine);
        // Drops what the case before has written. Otherwise the case without a client secret would
        // find the one set earlier and start after all.
        GConfig->EmptySection(Section, GEngineIni);
        GConfig->SetString(Section, "ProductId", Case.ProductId, GEngineIni);
        if (Case.ClientSecret)
        {
            GConfig->SetString(Section, "ClientSecret", Case.ClientSecret, GEngineIni);
        }
        GConfig->SetString(Section, "ServiceUrl", Case.ServiceUrl, GEngineIni);
        const TSharedRef<FBwFakeOnlineServices> Services = MakeShared<FBwFakeOnlineServices>();
        // An empty id stands for nobody signed in. The other id is in capitals on purpose, as the
        // subsystem is expected to keep it in lower case.
        Services->LocalUserId = Case.Services == EServices::NoUser ? "" : "ABCDEF000000000000000000000000AA";
        SetOnlineServices(Case.Services == EServices::None ? nullptr : Services);
        // A new log for each case, so a line from an earlier start cannot satisfy or spoil the
        // search below.
        IFileManager::Get().Delete(BwOnlineLogPath());

        const TStrongObjectPtr<UGameInstance> GameInstance(NewObject<UGameInstance>());
        // The start happens during Init, so the command line, the settings and the services must
        // all be in place before this call.
        GameInstance->Init();
        const UBwEpicOnlineSubsystem* const Online = UBwEpicOnlineSubsystem::Get(GameInstance.Get());
        ASSERT_NE(Online, nullptr);
        EXPECT_EQ(Online->Status, Case.Status);
        const bool bSignedIn = Case.Status == EBwOnlineStatus::SignedIn;
        EXPECT_STREQ(*Online->EpicId, bSignedIn ? "abcdef000000000000000000000000aa" : "");
        // The handle depends on the services having been taken up and not on the sign-in: it is
        // there when no user was found, and absent when the start was refused, even with services
        // installed.
        EXPECT_EQ(Online->GetPlatformHandle() != nullptr, bSignedIn || Case.Services == EServices::NoUser);
        EXPECT_EQ(Services->BoardQueries, bSignedIn ? 5 : 0) << "signing in reads the boards";
        FString Log;
        // The result is not checked because a case that writes nothing may leave no file; Log then
        // stays empty and the search finds nothing.
        FFileHelper::LoadFileToString(Log, *BwOnlineLogPath());
        if (Case.LoggedOutcome)
        {
            EXPECT_NE(
                Log.Find(FString::Printf("\"step\":\"%s\",\"outcome\":\"%s\"", Case.LoggedStep, Case.LoggedOutcome)),
                -1)
                << *Log;
        }
        else
        {
            // Used for the automated run that stays off and for the starts that succeed: none of
            // them logs a line for this step.
            EXPECT_EQ(Log.Find("\"step\":\"start\""), -1) << *Log;
        }
        GameInstance->Shutdown();
    }
    // Services, settings and command line are shared by the whole test program, so they are put
    // back for whichever test runs next.
    SetOnlineServices(nullptr);
    GConfig->EmptySection(Section, GEngineIni);
    FCommandLine::Set(OldCommandLine);
}
