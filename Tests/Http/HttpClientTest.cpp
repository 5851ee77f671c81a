/*
 * Sends requests through the engine's HTTP client and checks the status, code, body and error that
 * come back. The fixture binds three small routes on a router of its own before each test, and
 * most tests wait for the answer with SendAndWait. Client and server share the test's thread, so a
 * completion runs while the client is ticked and not inside Send. The tests about refusals and
 * cancelling depend on that order and call Send and Tick themselves.
 */
#include "HttpClient.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "HttpServer.h"
#include "HttpTestSupport.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

// The client against the engine's own server on loopback, and against ports where nothing (or something silent)
// listens.
namespace BwHttpClientTestPrivate
{
using namespace BwHttpTest;

// Gives each test a router with the routes /hello, /echo and /big, and Base, the address they
// start from.
class HttpClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Router = MakeRouter();
        // A failed ASSERT in SetUp makes gtest skip the test's body, so no test runs with a null
        // Router. TearDown still runs.
        ASSERT_TRUE(Router);
        Base = FString::Printf("http://127.0.0.1:%u", Router->GetPort());
        Router->BindRoute("/hello", EHttpServerRequestVerbs::GET,
                          [](const FHttpServerRequest&, const FHttpResultCallback& Done)
                          {
                              Done(FHttpServerResponse::Create("hello there", "text/plain"));
                              return true;
                          });
        // Sends the body back byte for byte, so a test can compare what arrived with what it sent.
        Router->BindRoute("/echo", EHttpServerRequestVerbs::POST,
                          [](const FHttpServerRequest& Request, const FHttpResultCallback& Done)
                          {
                              Done(FHttpServerResponse::Create(Request.Body, "application/octet-stream"));
                              return true;
                          });
        // The body is 100 * 1024 = 102400 bytes, which the cap test asks for once with a smaller
        // cap and once with exactly this one.
        Router->BindRoute("/big", EHttpServerRequestVerbs::GET,
                          [](const FHttpServerRequest&, const FHttpResultCallback& Done)
                          {
                              Done(FHttpServerResponse::Create(TArray<uint8>(100 * 1024, 'x'), "text/plain"));
                              return true;
                          });
    }
    // The module is one object shared by the tests, so listeners left running would carry over
    // into the next one.
    void TearDown() override { FHttpServerModule::Get().StopAllListeners(); }

    TSharedPtr<FHttpRouter> Router;
    FString Base;
};

// The threads of this process, as the system counts them.
int32 CountThreads()
{
    TArray<FString> Names;
    // Linux keeps a directory for each thread under /proc/self/task, so the search leaves out
    // files and takes directories.
    IFileManager::Get().FindFiles(Names, "/proc/self/task/*", false, true);
    const int32 Count = static_cast<int32>(Names.size());
    return Count;
}

TEST_F(HttpClientTest, GetsAndPostsBodiesFromMemoryAndFile)
{
    // Counted after SetUp has made the router and before the first request, so the comparison at
    // the end covers the sending and answering alone.
    const int32 ThreadsBefore = CountThreads();
    ASSERT_GT(ThreadsBefore, 0);
    FHttpRequest Get;
    Get.Url = Base + "/hello";
    const FHttpResponse Hello = SendAndWait(Get);
    EXPECT_TRUE(Hello.IsOk());
    EXPECT_EQ(Hello.Code, 200);
    EXPECT_EQ(Hello.GetContentAsString().ToStdString(), "hello there");
    // The route gave only "text/plain"; the charset is added on the way to the client.
    EXPECT_EQ(Hello.ContentType.ToStdString(), "text/plain; charset=utf-8");

    FHttpRequest FromMemory;
    FromMemory.Verb = "POST";
    FromMemory.Url = Base + "/echo";
    for (int32 Index = 0; Index < 5000; ++Index)
    {
        // The cast wraps at 256, so index 37 gives 259 - 256 = 3. The body thus holds zeros and
        // bytes above 127, which would show if it were handled as text.
        FromMemory.Body.push_back(static_cast<uint8>(Index * 7));
    }
    const FHttpResponse Echoed = SendAndWait(FromMemory);
    EXPECT_TRUE(Echoed.IsOk());
    EXPECT_EQ(Echoed.Body, FromMemory.Body);

    // The same bytes are sent again from disk, with Body left empty, and must come back the same.
    FTestFolder Folder("HttpClient");
    const FString File = Folder / "body.bin";
    ASSERT_TRUE(FFileHelper::SaveArrayToFile(FromMemory.Body, *File));
    FHttpRequest FromFile;
    FromFile.Verb = "POST";
    FromFile.Url = Base + "/echo";
    FromFile.BodyFile = File;
    EXPECT_EQ(SendAndWait(FromFile).Body, FromMemory.Body);

    FHttpRequest Empty;
    Empty.Verb = "POST";
    Empty.Url = Base + "/echo";
    const FHttpResponse NoBody = SendAndWait(Empty);
    EXPECT_TRUE(NoBody.IsOk());
    EXPECT_TRUE(NoBody.Body.empty());

    // Status tells whether an answer arrived and Code what it said. A 404 is therefore Succeeded,
    // but IsOk is false.
    FHttpRequest Missing;
    Missing.Url = Base + "/nowhere";
    const FHttpResponse NotFound = SendAndWait(Missing);
    EXPECT_EQ(NotFound.Status, EHttpRequestStatus::Succeeded);
    EXPECT_EQ(NotFound.Code, 404);
    EXPECT_FALSE(NotFound.IsOk());
    // Client and server did it all on this thread.
    EXPECT_EQ(CountThreads(), ThreadsBefore);
}

TEST_F(HttpClientTest, RefusesWhatItCannotSendOnTheNextTickNotInsideSend)
{
    // One request that can't be sent, with a piece of the error text it must give. An empty
    // BodyFile means no file is used.
    struct FCase
    {
        const char* Verb;
        const char* Url;
        const char* BodyFile;
        const char* ErrorPart;
    };
    // Each row fails for one cause. Host names are refused, even localhost, so the client takes
    // only literal IP addresses. The last row has a good address and verb, which leaves the file
    // as the only fault.
    const FCase Cases[] = {
        {"GET", "http://localhost:80/", "", "is not an IP address"},
        {"GET", "http://example.com/", "", "is not an IP address"},
        {"GET", "ftp://127.0.0.1/", "", "is not an http:// or https:// address"},
        {"GET", "127.0.0.1/hello", "", "is not an address"},
        {"PUT", "http://127.0.0.1/", "", "is not GET or POST"},
        {"POST", "http://127.0.0.1/", "/no/such/file", "can't be read"},
    };
    for (const FCase& Case : Cases)
    {
        FHttpRequest Request;
        Request.Verb = Case.Verb;
        Request.Url = Case.Url;
        Request.BodyFile = Case.BodyFile;
        bool bCalled = false;
        FHttpResponse Got;
        FHttpClient::Get().Send(Request,
                                [&](const FHttpResponse& Response)
                                {
                                    bCalled = true;
                                    Got = Response;
                                });
        // Send must return before the completion runs, so that a caller can store the request's id
        // first. A single Tick then has to deliver the refusal.
        EXPECT_FALSE(bCalled) << Case.Url;
        FHttpClient::Get().Tick();
        EXPECT_TRUE(bCalled) << Case.Url;
        EXPECT_EQ(Got.Status, EHttpRequestStatus::Refused) << Case.Url;
        EXPECT_TRUE(Got.Error.Contains(Case.ErrorPart)) << Case.Url << ": " << *Got.Error;
    }
    // An IPv6 literal is an address the client takes (nothing listens there).
    FHttpRequest Six;
    Six.Url = "http://[::1]:9/";
    // The outcome depends on whether the machine has IPv6, so the test rules out only Refused, the
    // status for a request that was never tried.
    EXPECT_NE(SendAndWait(Six).Status, EHttpRequestStatus::Refused);
}

TEST_F(HttpClientTest, StopsAtTheCapOnReceivedBytes)
{
    FHttpRequest Request;
    Request.Url = Base + "/big";
    // A tenth of what /big sends, so the cap is passed partway. The part already received must be
    // dropped, not handed over as a short body.
    Request.MaxResponseBytes = 10 * 1024;
    const FHttpResponse Capped = SendAndWait(Request);
    EXPECT_EQ(Capped.Status, EHttpRequestStatus::TooLarge);
    EXPECT_TRUE(Capped.Body.empty());

    // Exactly the cap is still an answer.
    Request.MaxResponseBytes = 100 * 1024;
    const FHttpResponse Whole = SendAndWait(Request);
    EXPECT_TRUE(Whole.IsOk());
    EXPECT_EQ(Whole.Body.size(), 100u * 1024u);
}

TEST_F(HttpClientTest, FailsOnAPortWithNobodyAndTimesOutOnASilentOne)
{
    FHttpRequest Nobody;
    Nobody.Url = FString::Printf("http://127.0.0.1:%u/", FindFreePort());
    const FHttpResponse Refused = SendAndWait(Nobody);
    EXPECT_EQ(Refused.Status, EHttpRequestStatus::ConnectionFailed);
    EXPECT_TRUE(Refused.Error.Contains("nothing answers at")) << *Refused.Error;

    // A socket that takes connections into its backlog and never answers.
    uint32 SilentPort = 0;
    // The system completes the handshake for connections in the backlog. The connect therefore
    // succeeds, and it is the wait for an answer that runs out.
    const int Silent = ListenRaw(SilentPort);
    ASSERT_GE(Silent, 0);
    FHttpRequest Slow;
    Slow.Url = FString::Printf("http://127.0.0.1:%u/", SilentPort);
    Slow.TimeoutSeconds = 0.3;
    const double Start = FPlatformTime::Seconds();
    const FHttpResponse TimedOut = SendAndWait(Slow);
    EXPECT_EQ(TimedOut.Status, EHttpRequestStatus::TimedOut);
    // The time-out is 0.3 s; the bound leaves room for a slow machine but would catch a time-out
    // that is ignored.
    EXPECT_LT(FPlatformTime::Seconds() - Start, 2.0);
    ::close(Silent);
}

TEST_F(HttpClientTest, ACancelledRequestNeverCallsBack)
{
    FHttpClient& Client = FHttpClient::Get();
    FHttpRequest Request;
    Request.Url = Base + "/hello";
    int32 Calls = 0;
    const FHttpRequestId Cancelled = Client.Send(Request, [&](const FHttpResponse&) { ++Calls; });
    // Cancelled before any tick, and the id must stop being pending at once, not at the next tick.
    Client.Cancel(Cancelled);
    EXPECT_FALSE(Client.IsPending(Cancelled));

    // Long enough for the server to have answered it.
    PumpUntil([] { return false; }, 0.3);
    // The predicate above never holds, so PumpUntil ran its full 0.3 s and a late callback would
    // have been counted.
    EXPECT_EQ(Calls, 0);

    // Two that finish in the same tick (refusals always do): the first cancels the second from its completion.
    FHttpRequest Refused;
    Refused.Url = "http://localhost/";
    // Captured by reference because the id isn't known until the second Send returns. The first
    // completion runs later, in Tick, and by then reads the real id.
    FHttpRequestId Second = 0;
    bool bFirstDone = false;
    Client.Send(Refused,
                [&](const FHttpResponse&)
                {
                    bFirstDone = true;
                    Client.Cancel(Second);
                });
    Second = Client.Send(Refused, [&](const FHttpResponse&) { ++Calls; });
    // Both refusals are due in this one tick. The client must notice a cancel made by a completion
    // while it is still delivering the others.
    Client.Tick();
    EXPECT_TRUE(bFirstDone);
    EXPECT_EQ(Calls, 0);
    EXPECT_EQ(Client.GetPendingCount(), 0);
}
} // namespace BwHttpClientTestPrivate
