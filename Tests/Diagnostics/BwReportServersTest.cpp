/*
 * Posts a report file with BwPostUploadFile to servers on loopback and checks both what arrives
 * and what the callback is told. The call's return value says only whether the post was started;
 * the server's verdict comes later through the callback, so each test pumps until that has run.
 * The first test uses a real HTTP route whose answer is set before each post, the second a bare
 * socket that stays silent.
 */
#include "Diagnostics/BwReportServers.h"

#include "../Http/HttpTestSupport.h"
#include "Files/FileHelper.h"
#include "Files/Paths.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

// A report's file posted for real, through the engine's client, to a server on loopback that answers as told.
TEST(BwReportServers, AFileGoesAsItsBytesAndOnlyATwoHundredAnswerTakesIt)
{
    using namespace BwHttpTest;
    const TSharedPtr<FHttpRouter> Router = MakeRouter();
    ASSERT_TRUE(Router);
    struct FAnswer
    {
        int32 Code = 204;
        FString Body;
    };
    // The route's handler reads Answer and fills the two arrays by reference, so they have to
    // outlive the binding, which is undone before the test goes on to the unreachable server.
    FAnswer Answer;
    TArray<FString> Paths;
    TArray<uint8> Received;
    const FHttpRouteHandle Route =
        Router->BindRoute("/reports/:item/:file", EHttpServerRequestVerbs::POST,
                          [&](const FHttpServerRequest& Request, const FHttpResultCallback& Done)
                          {
                              Paths.push_back(Request.RelativePath);
                              Received = Request.Body;
                              TUniquePtr<FHttpServerResponse> Response =
                                  FHttpServerResponse::Create(Answer.Body, "text/plain");
                              Response->Code = Answer.Code;
                              Done(std::move(Response));
                              // True tells the router that the handler has dealt with the request;
                              // the answer itself went out through Done.
                              return true;
                          });
    const FTestFolder Folder;
    const FString File = FPaths::Combine(Folder.Get(), "game.log");
    const FString Text = "LogBwCore: Wave 3 begins.\nLogBwCore: Wave 3 cleared.\n";
    ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, File));
    const FString Server = FString::Printf("http://127.0.0.1:%u", Router->GetPort());

    struct FCase
    {
        const char* Name;
        int32 Code;
        FString Body;
        bool bTaken;
        FString Failure;
    };
    const FString Long = FString::ChrN(300, 'x');
    // Any code outside the 200s counts as not taken, and the failure then quotes the code and the
    // body. The 300 characters of the last case show the cut at 120.
    const FCase Cases[] = {
        {"204", 204, "", true, ""},
        {"200 with a body", 200, "thanks", true, ""},
        {"a move elsewhere is no taking", 301, "moved", false, "the server answered 301: moved"},
        {"a server error, its answer cut to 120 characters", 500, Long, false,
         "the server answered 500: " + FString::ChrN(120, 'x')},
    };
    for (const FCase& Case : Cases)
    {
        // The answer must be in place and the records emptied before the post, since the handler
        // uses them as soon as the request arrives.
        Answer = {Case.Code, Case.Body};
        Paths.clear();
        Received.clear();
        bool bDone = false;
        bool bTaken = false;
        FString Failure;
        ASSERT_TRUE(BwPostUploadFile(Server, "reports", "20261228-044720-11B9", File,
                                     [&](const bool bInTaken, const FString& InFailure)
                                     {
                                         bDone = true;
                                         bTaken = bInTaken;
                                         Failure = InFailure;
                                     }))
            << Case.Name;
        // The callback writes to locals of this loop pass, so the pass can't end before it has
        // run.
        ASSERT_TRUE(PumpUntil([&] { return bDone; })) << Case.Name;
        EXPECT_EQ(bTaken, Case.bTaken) << Case.Name;
        EXPECT_EQ(Failure, Case.Failure) << Case.Name;
        // The address is made of the kind, the report's id and the bare file name, without the
        // local folder. A list of exactly one path also shows that a refused post isn't tried
        // again.
        EXPECT_EQ(Paths, TArray<FString>{"/reports/20261228-044720-11B9/game.log"}) << Case.Name;
        // The body is compared whole, so the file has to arrive as it is, with no form or other
        // wrapping around it.
        EXPECT_EQ(FString(reinterpret_cast<const char*>(Received.data()), static_cast<int32>(Received.size())), Text)
            << Case.Name;
    }
    Router->UnbindRoute(Route);

    // Nobody listening: not taken, and said so; a file that can't be opened isn't posted at all.
    const FString Nobody = FString::Printf("http://127.0.0.1:%u", FindFreePort());
    bool bDone = false;
    FString Failure;
    // True even though nobody listens: the file could be opened, so the post starts, and the
    // failure arrives through the callback.
    ASSERT_TRUE(BwPostUploadFile(Nobody, "reports", "a", File,
                                 [&](const bool bTaken, const FString& InFailure)
                                 {
                                     bDone = true;
                                     EXPECT_FALSE(bTaken);
                                     Failure = InFailure;
                                 }));
    ASSERT_TRUE(PumpUntil([&] { return bDone; }));
    EXPECT_EQ(Failure, "couldn't reach the server");
    // Here the return value is the only answer; a callback on top of it would report the failure
    // twice.
    EXPECT_FALSE(BwPostUploadFile(Server, "reports", "a", FPaths::Combine(Folder.Get(), "missing.log"),
                                  [](bool, const FString&) { ADD_FAILURE() << "called back for a missing file"; }));
    FHttpServerModule::Get().StopAllListeners();
}

// A server that takes the connection and never answers: the post gives up at its time-out (shortened here from
// 60 s) and says the server couldn't be reached, so the send moves on to the next server.
TEST(BwReportServers, AServerThatNeverAnswersIsLeftAtTheTimeOut)
{
    using namespace BwHttpTest;
    const int Silent = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(Silent, 0);
    sockaddr_in Address{};
    Address.sin_family = AF_INET;
    Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t Length = sizeof(Address);
    // The port in Address is still 0, which lets the system choose a free one; getsockname then
    // writes the chosen port back for the address used below.
    ASSERT_EQ(::bind(Silent, reinterpret_cast<const sockaddr*>(&Address), sizeof(Address)), 0);
    ASSERT_EQ(::getsockname(Silent, reinterpret_cast<sockaddr*>(&Address), &Length), 0);
    // Connections wait in the queue and are never accepted, so nothing is ever read or answered.
    ASSERT_EQ(::listen(Silent, 4), 0);
    const FTestFolder Folder;
    const FString File = FPaths::Combine(Folder.Get(), "note.txt");
    ASSERT_TRUE(FFileHelper::SaveStringToFile(FString("It lagged."), File));

    // The function returns a reference to the time-out, so assigning to it changes the setting for
    // the whole process until the kept value goes back.
    const double Kept = BwReportPostTimeoutSeconds();
    BwReportPostTimeoutSeconds() = 0.5;
    bool bDone = false;
    // Starts as true, so the false expected below can come only from the callback.
    bool bTaken = true;
    FString Failure;
    const double Started = FPlatformTime::Seconds();
    double Answered = 0.0;
    // EXPECT instead of ASSERT, here and at the pump, so that a failure still reaches the lines
    // that restore the time-out and close the socket.
    EXPECT_TRUE(BwPostUploadFile(FString::Printf("http://127.0.0.1:%u", ntohs(Address.sin_port)), "reports", "a", File,
                                 [&](const bool bInTaken, const FString& InFailure)
                                 {
                                     bDone = true;
                                     bTaken = bInTaken;
                                     Failure = InFailure;
                                     Answered = FPlatformTime::Seconds();
                                 }));
    EXPECT_TRUE(PumpUntil([&] { return bDone; }, 10.0));
    BwReportPostTimeoutSeconds() = Kept;
    ::close(Silent);
    EXPECT_FALSE(bTaken);
    EXPECT_EQ(Failure, "couldn't reach the server");
    // It waited for its time-out rather than failing at once.
    EXPECT_GE(Answered - Started, 0.45);
    // With a time-out of 0.5 s the answer is due after about that long. The lower bound leaves
    // 0.05 s of slack, and the upper one is wide enough for a slow machine while far below the 60
    // s default.
    EXPECT_LT(Answered - Started, 5.0);
}
