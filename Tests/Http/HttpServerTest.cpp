/*
 * Binds routes on the engine's HTTP server and checks what it answers, refuses and closes. Each
 * test makes its own router, since the limits are given when it is made, and stops the listeners
 * afterwards. Ask covers plain requests; raw sockets stand in for peers that connect and say
 * nothing. Handlers and requests run on the test's thread, so a handler can write straight into
 * the test's local variables.
 */
#include "HttpServer.h"
#include "Files/FileHelper.h"
#include "HttpClient.h"
#include "HttpTestSupport.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

// The server's routes, refusals and limits, asked by the engine's client and by raw sockets on loopback.
namespace BwHttpServerTestPrivate
{
using namespace BwHttpTest;

// Holds no router, unlike the client's fixture, because the tests need different limits.
class HttpServerTest : public ::testing::Test
{
protected:
    void TearDown() override { FHttpServerModule::Get().StopAllListeners(); }

    // Sends one request and returns once it has its result. Verb and body can be left out for a
    // plain GET.
    static FHttpResponse Ask(const FString& Url, const FString& Verb = "GET", TArray<uint8> Body = {})
    {
        FHttpRequest Request;
        Request.Url = Url;
        Request.Verb = Verb;
        Request.Body = std::move(Body);
        return SendAndWait(Request);
    }
};

TEST_F(HttpServerTest, APortThatIsTakenHasNoRouterAndAPortHasOneRouter)
{
    const TSharedPtr<FHttpRouter> Router = MakeRouter();
    ASSERT_TRUE(Router);
    // Asking again for a port already in use by the engine hands back the same router, not a
    // second one or null.
    EXPECT_EQ(FHttpServerModule::Get().GetHttpRouter(Router->GetPort()), Router);

    // Another program holds this one.
    uint32 TakenPort = 0;
    const int Holder = ListenRaw(TakenPort, false);
    ASSERT_GE(Holder, 0);
    EXPECT_FALSE(FHttpServerModule::Get().GetHttpRouter(TakenPort));
    ::close(Holder);
    // Binding to port 0 normally lets the system pick a port; here it gives no router.
    EXPECT_FALSE(FHttpServerModule::Get().GetHttpRouter(0));

    FHttpServerModule::Get().StopAllListeners();
    // The test's shared pointer keeps the router alive after its listener has stopped, so it can
    // still be asked.
    EXPECT_FALSE(Router->IsListening());
}

TEST_F(HttpServerTest, RoutesMatchPartByPartAndHandOverNamedParts)
{
    const TSharedPtr<FHttpRouter> Router = MakeRouter();
    ASSERT_TRUE(Router);
    const FString Base = FString::Printf("http://127.0.0.1:%u", Router->GetPort());
    // The handler copies the request here so that it can be examined after the answer has come.
    FHttpServerRequest Seen;
    // A part that starts with a colon matches whatever stands in its place and is handed over
    // under its name. The handle is kept to unbind the route at the end.
    const FHttpRouteHandle Files =
        Router->BindRoute("/brambleward/theme/files/:index/:chunk", EHttpServerRequestVerbs::GET,
                          [&](const FHttpServerRequest& Request, const FHttpResultCallback& Done)
                          {
                              Seen = Request;
                              Done(FHttpServerResponse::Create(
                                  Request.PathParams.at("index") + "," + Request.PathParams.at("chunk"), "text/plain"));
                              return true;
                          });
    ASSERT_TRUE(Files.IsValid());
    // The same path and verb can't be bound twice, and the first binding stays. If this handler
    // had replaced it, the request below would get 500 instead of "3,17", since it never calls
    // Done.
    EXPECT_FALSE(Router
                     ->BindRoute("/brambleward/theme/files/:index/:chunk", EHttpServerRequestVerbs::GET,
                                 [](const FHttpServerRequest&, const FHttpResultCallback&) { return true; })
                     .IsValid());
    Router->BindRoute("/declines", EHttpServerRequestVerbs::GET,
                      [](const FHttpServerRequest&, const FHttpResultCallback&) { return false; });
    // Returning true claims the request, but Done is dropped uncalled. The server has to answer in
    // its place, or the client would be left waiting.
    Router->BindRoute("/forgets", EHttpServerRequestVerbs::GET,
                      [](const FHttpServerRequest&, const FHttpResultCallback&) { return true; });
    Router->BindRoute("/posts", EHttpServerRequestVerbs::POST,
                      [](const FHttpServerRequest& Request, const FHttpResultCallback& Done)
                      {
                          Done(FHttpServerResponse::Create(Request.Body, "application/octet-stream"));
                          return true;
                      });

    // The query is cut off before the path is matched, so chunk is "17" and not "17?x=1&y=two".
    // Its pairs arrive in QueryParams, and RelativePath leaves them out.
    const FHttpResponse Piece = Ask(Base + "/brambleward/theme/files/3/17?x=1&y=two");
    EXPECT_EQ(Piece.Code, 200);
    EXPECT_EQ(Piece.GetContentAsString().ToStdString(), "3,17");
    EXPECT_EQ(Seen.RelativePath.ToStdString(), "/brambleward/theme/files/3/17");
    EXPECT_EQ(Seen.QueryParams.at("y").ToStdString(), "two");
    EXPECT_EQ(Seen.PeerAddress.ToStdString(), "127.0.0.1");

    struct FCase
    {
        const char* Path;
        const char* Verb;
        int32 Code;
    };
    const FCase Cases[] = {
        {"/brambleward/theme/files/3", "GET", 404},     // too few parts
        {"/brambleward/theme/files/3/1/2", "GET", 404}, // too many
        {"/Brambleward/theme/files/3/1", "GET", 404},   // paths tell case apart
        {"/brambleward/theme/files/3/1", "POST", 404},  // bound for GET only
        {"/posts", "GET", 404},                         // and this for POST only
        {"/declines", "GET", 404},                      // the handler said no
        {"/forgets", "GET", 500},                       // the handler said nothing
    };
    for (const FCase& Case : Cases)
    {
        const FHttpResponse Got = Ask(Base + Case.Path, Case.Verb);
        EXPECT_EQ(Got.Code, Case.Code) << Case.Path << " " << Case.Verb;
        EXPECT_EQ(Got.ContentType.ToStdString(), "application/json") << Case.Path;
        // Refusals carry the same JSON body whether the code is 404 or 500.
        EXPECT_EQ(Got.GetContentAsString().ToStdString(), R"({"errorCode":"","errorMessage":""})") << Case.Path;
    }
    // The right verb reaches the handler, which shows that the 404 for /posts above came from the
    // verb.
    EXPECT_EQ(Ask(Base + "/posts", "POST", {1, 2, 3}).Body, (TArray<uint8>{1, 2, 3}));

    // The path that answered 200 earlier must give 404 as soon as its route is gone.
    Router->UnbindRoute(Files);
    EXPECT_EQ(Ask(Base + "/brambleward/theme/files/3/17").Code, 404);
}

TEST_F(HttpServerTest, RefusesLongAddressesAndLargeBodies)
{
    FHttpServerLimits Limits;
    // The length counts the path with its slash: "/" and 63 letters make 64 and pass, while 64
    // letters make 65 and get 414.
    Limits.MaxUrlLength = 64;
    Limits.MaxBodyBytes = 1000;
    const TSharedPtr<FHttpRouter> Router = MakeRouter(Limits);
    ASSERT_TRUE(Router);
    const FString Base = FString::Printf("http://127.0.0.1:%u", Router->GetPort());
    // One named part takes any of the paths below, and the verbs are flags joined with |, so GET
    // and POST share the handler.
    Router->BindRoute("/:anything", EHttpServerRequestVerbs::GET | EHttpServerRequestVerbs::POST,
                      [](const FHttpServerRequest&, const FHttpResultCallback& Done)
                      {
                          Done(FHttpServerResponse::Create("ok", "text/plain"));
                          return true;
                      });
    EXPECT_EQ(Ask(Base + "/" + FString::ChrN(63, 'a')).Code, 200);
    EXPECT_EQ(Ask(Base + "/" + FString::ChrN(64, 'a')).Code, 414);
    EXPECT_EQ(Ask(Base + "/a", "POST", TArray<uint8>(1000, 1)).Code, 200);
    EXPECT_EQ(Ask(Base + "/a", "POST", TArray<uint8>(1001, 1)).Code, 413);
    // Far over the limit, the client must still receive the 413 and not just see its connection
    // dropped.
    EXPECT_EQ(Ask(Base + "/a", "POST", TArray<uint8>(300000, 1)).Code, 413);
}

TEST_F(HttpServerTest, LimitsConnectionsPerAddressAndClosesSilentOnes)
{
    FHttpServerLimits Limits;
    Limits.MaxConnectionsPerAddress = 2;
    Limits.ConnectionTimeoutSeconds = 1;
    const TSharedPtr<FHttpRouter> Router = MakeRouter(Limits);
    ASSERT_TRUE(Router);
    const int First = ConnectRaw(Router->GetPort());
    const int Second = ConnectRaw(Router->GetPort());
    // The count rises as the server accepts connections, which takes pumping. Waiting for 2 makes
    // sure both places are taken before Third connects.
    ASSERT_TRUE(PumpUntil([&] { return Router->GetConnectionCount() == 2; }));
    const int Third = ConnectRaw(Router->GetPort());
    // The system accepts the connection before the server sees it, so going over the limit shows
    // as a close and not as a failed connect. The first two must be left alone.
    EXPECT_TRUE(PumpUntil([&] { return IsClosedByPeer(Third); }));
    EXPECT_FALSE(IsClosedByPeer(First));
    EXPECT_EQ(Router->GetConnectionCount(), 2);

    // Saying nothing for the time-out closes them.
    const double Start = FPlatformTime::Seconds();
    EXPECT_TRUE(PumpUntil([&] { return IsClosedByPeer(First) && IsClosedByPeer(Second); }, 4.0));
    // The lower bound catches a server that drops silent peers at once. It is below the 1 s
    // time-out because Start is read some time after the connections were made.
    EXPECT_GT(FPlatformTime::Seconds() - Start, 0.5);
    // The server closes a connection's socket before it lets the connection go, which may be at its next pump.
    EXPECT_TRUE(PumpUntil([&] { return Router->GetConnectionCount() == 0; }, 1.0)) << Router->GetConnectionCount();
    for (const int Handle : {First, Second, Third})
    {
        ::close(Handle);
    }
}

TEST_F(HttpServerTest, StreamsAFileRangeInPiecesWithoutLongFrames)
{
    FTestFolder Folder("HttpServer");
    const FString Path = Folder / "piece.bin";
    TArray<uint8> Bytes(24 * 1024 * 1024);
    for (size_t Index = 0; Index < Bytes.size(); ++Index)
    {
        // Index 0 gives 0 and index 1 gives 187. The byte is bits 13 to 20 of the product, so the
        // pattern repeats only every 2 MiB, and a piece shifted by less than that shows in the
        // comparison.
        Bytes[Index] = static_cast<uint8>((Index * 2654435761u) >> 13);
    }
    ASSERT_TRUE(FFileHelper::SaveArrayToFile(Bytes, *Path));
    const TSharedPtr<FHttpRouter> Router = MakeRouter();
    ASSERT_TRUE(Router);
    Router->BindRoute("/file/:from/:length", EHttpServerRequestVerbs::GET,
                      [&](const FHttpServerRequest& Request, const FHttpResultCallback& Done)
                      {
                          // The range comes from the address: /file/1000/20971520 means 20 MiB
                          // starting at byte 1000, which lies inside the 24 MiB file.
                          Done(FHttpServerResponse::FromFile(Path, std::stoll(*Request.PathParams.at("from")),
                                                             std::stoll(*Request.PathParams.at("length")),
                                                             "application/octet-stream"));
                          return true;
                      });
    FHttpRequest Request;
    Request.Url = FString::Printf("http://127.0.0.1:%u/file/1000/%d", Router->GetPort(), 20 * 1024 * 1024);
    // Must be above the 20 MiB asked for, or the client would stop with TooLarge.
    Request.MaxResponseBytes = 32 * 1024 * 1024;
    FHttpResponse Got;
    bool bDone = false;
    FHttpClient::Get().Send(Request,
                            [&](const FHttpResponse& Response)
                            {
                                Got = Response;
                                bDone = true;
                            });
    double LongestServerTick = 0.0;
    int32 Frames = 0;
    const double End = FPlatformTime::Seconds() + 20.0;
    // Ticked by hand rather than through SendAndWait, so that the server's tick can be timed
    // without the client's. The deadline ends the loop if no answer comes.
    while (!bDone && FPlatformTime::Seconds() < End)
    {
        FHttpClient::Get().Tick();
        const double Before = FPlatformTime::Seconds();
        FHttpServerModule::Get().Tick();
        LongestServerTick = std::max(LongestServerTick, FPlatformTime::Seconds() - Before);
        ++Frames;
    }
    ASSERT_TRUE(bDone);
    EXPECT_TRUE(Got.IsOk());
    ASSERT_EQ(Got.Body.size(), 20u * 1024u * 1024u);
    // The body must start at the range's offset, so it is compared from byte 1000 of the file.
    EXPECT_TRUE(std::equal(Got.Body.begin(), Got.Body.end(), Bytes.begin() + 1000));
    // 20 MiB is many frames' worth, none of them long.
    EXPECT_GT(Frames, 10);
    EXPECT_LT(LongestServerTick, 0.05);

    // A range that runs past the file's end is refused, not cut off or filled in.
    Request.Url = FString::Printf("http://127.0.0.1:%u/file/%d/2000", Router->GetPort(), 24 * 1024 * 1024 - 1000);
    // The range starts at 25164824, inside the file of 25165824 bytes, but only 1000 of its 2000
    // bytes exist.
    Got = SendAndWait(Request);
    // The code goes out ahead of the body, so the server has to check the range against the file's
    // size before it sends anything.
    EXPECT_EQ(Got.Code, 500);
}
} // namespace BwHttpServerTestPrivate
