/*
 * Runs the online service inside the test program, mostly by handing it requests directly and in
 * some tests through the game's HTTP client on a loopback port. A player starts with SignUp, and
 * the token it returns goes into the later requests through Tok. Many tests change the store file
 * behind the service and look at what the next request answers, or open a second service on the
 * same file to see what really reached the disk. The program also puts its own fsync and rename in
 * front of the system's, which record calls only while a test has switched that on. Tests that
 * bind routes to local objects stop the listeners before those objects go away, then start them
 * again for the tests that follow.
 */
#include "../Http/HttpTestSupport.h"
#include "Files/FileHelper.h"
#include "Files/FileIo.h"
#include "HttpServer.h"
#include "LogCapture.h"
#include "OnlineService.h"
#include "OnlineServicesHttp.h"
#include "TestFolder.h"
#include "Json/JsonSerializer.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

// The online-services stand-in: the service's answers on their own, then the game's client against it over
// loopback, as a signed-in game uses it.
namespace BwOnlineServiceTestPrivate
{
constexpr const char* Product = "bw-test";
constexpr const char* Secret = "not-a-real-secret";

// Gives null when the body isn't a JSON object, so callers check the pointer before reading
// fields. The body is bytes with a length and no terminating zero, which is why the size is passed
// along.
TSharedPtr<FJsonObject> ParseAnswer(const FHttpServerResponse& Response)
{
    TSharedPtr<FJsonObject> Object;
    const FString Text = FFileHelper::BytesToString(Response.Body.data(), static_cast<int64>(Response.Body.size()));
    FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object);
    return Object;
}

// Asks the service directly with the product's ids and the given fields (a JSON object's inside, "" for none).
TUniquePtr<FHttpServerResponse> Ask(FOnlineService& Service, const FString& Path, const FString& Fields,
                                    const FString& SecretGiven = Secret)
{
    FHttpServerRequest Request;
    Request.Verb = EHttpServerRequestVerbs::POST;
    // No connection stands behind a direct call, so the caller's address is filled in by hand.
    Request.PeerAddress = "127.0.0.1";
    // Fields go in as they are, so a caller escapes whatever JSON needs escaped. The comma is
    // added only when there are fields: "port":7777 ends the body with ,"port":7777} while an
    // empty text ends it right after the secret.
    const FString Body = FString::Printf("{\"product\":\"%s\",\"secret\":\"%s\"%s%s}", Product, *SecretGiven,
                                         Fields.IsEmpty() ? "" : ",", *Fields);
    Request.Body.assign(*Body, *Body + Body.Len());
    return Service.Answer(Path, Request);
}

// What a player holds after signing up: the device id to sign in with again, the user id others
// name the player by, and the token that goes with each request. Empty texts mean that sign-up
// didn't get that far.
struct FSignedIn
{
    FString DeviceId;
    FString UserId;
    FString Token;
};

// Takes two requests, one for a new device id and one to log in with it. An answer that can't be
// parsed leaves the fields empty instead of ending the test, so tests that depend on the player
// check the token first. Name is pasted into JSON text, so an escape in it is decoded by the
// service.
FSignedIn SignUp(FOnlineService& Service, const FString& Name)
{
    FSignedIn Player;
    const TSharedPtr<FJsonObject> Device = ParseAnswer(*Ask(Service, "/connect/deviceid", "\"deviceModel\":\"PC\""));
    Player.DeviceId = Device ? Device->GetStringField("deviceId") : FString();
    const TSharedPtr<FJsonObject> Login =
        ParseAnswer(*Ask(Service, "/connect/login",
                         FString::Printf("\"deviceId\":\"%s\",\"displayName\":\"%s\"", *Player.DeviceId, *Name)));
    if (Login)
    {
        Player.UserId = Login->GetStringField("userId");
        Player.Token = Login->GetStringField("token");
    }
    return Player;
}

// Has no comma at either end: a caller adding more fields begins them with one.
FString Tok(const FSignedIn& Player)
{
    return FString::Printf("\"token\":\"%s\"", *Player.Token);
}

// What this process asks of the disk while a test listens, in order: "fsync PATH" and "rename FROM TO", paths as
// the system resolves them.
struct FDiskCalls
{
    // Guards both the flag and the list, since fsync and rename can be called from any thread of
    // the program.
    std::mutex Lock;
    bool bListening = false;
    std::vector<std::string> Calls;

    void Note(const std::string& Call)
    {
        const std::lock_guard<std::mutex> Guard(Lock);
        if (bListening)
        {
            Calls.push_back(Call);
        }
    }
};
// The replaced functions below are plain C functions with no object to carry state, so they reach
// the recorder through a global.
FDiskCalls GDiskCalls;

// Follows links, so a path from a test compares equal to the one the system reports for an open
// file. The weak form accepts a path whose last parts don't exist yet, as a rename's target may
// not. With the error code given, a failure yields an empty text instead of an exception, which
// matters inside the noexcept rename below.
std::string Resolved(const std::string& Path)
{
    std::error_code Error;
    return std::filesystem::weakly_canonical(Path, Error).string();
}
} // namespace BwOnlineServiceTestPrivate

// The system's own fsync and rename, noted on the way: the test program's definitions come before the C library's
// for the engine's libraries too.
extern "C" int fsync(int Handle)
{
    using FSync = int (*)(int);
    // RTLD_NEXT looks past this definition to the next one in the search order. Calling fsync by
    // name here would call this function again without end. The lookup is done once, on the first
    // call.
    static const FSync Real = reinterpret_cast<FSync>(::dlsym(RTLD_NEXT, "fsync"));
    char Target[4096] = {};
    // The handle's entry under /proc/self/fd is a link to its file. readlink adds no terminating
    // zero and returns -1 on failure, so the text is built from the returned length, or as empty
    // when there is none.
    const ssize_t Length = ::readlink(("/proc/self/fd/" + std::to_string(Handle)).c_str(), Target, sizeof(Target) - 1);
    BwOnlineServiceTestPrivate::GDiskCalls.Note("fsync " + std::string(Target, Length > 0 ? Length : 0));
    return Real(Handle);
}

extern "C" int rename(const char* From, const char* To) noexcept
{
    using FRename = int (*)(const char*, const char*);
    static const FRename Real = reinterpret_cast<FRename>(::dlsym(RTLD_NEXT, "rename"));
    using BwOnlineServiceTestPrivate::Resolved;
    // Noted before the real call, so the list shows the order in which calls began and includes
    // those that then fail.
    BwOnlineServiceTestPrivate::GDiskCalls.Note("rename " + Resolved(From) + " " + Resolved(To));
    return Real(From, To);
}

using namespace BwOnlineServiceTestPrivate;

TEST(BwOnlineServiceTest, RefusesWhatItCantTrust)
{
    const FTestFolder Folder("OnlineService");
    FOnlineService Service(Product, Secret, Folder / "store.json");
    const FSignedIn Ann = SignUp(Service, "Ann");
    // The made-up token below has this same length, so it is refused for being unknown and not for
    // its shape.
    ASSERT_EQ(Ann.Token.Len(), 64);
    // The codes separate the kinds of refusal: 403 for a wrong product secret, 401 for a caller
    // the service doesn't know, 400 for a value it won't take and 404 for something well formed
    // that isn't there. The 400 and 404 cases carry Ann's real token, so the refusal comes from
    // the field under test and not from the sign-in.
    const struct
    {
        const char* Name;
        const char* Path;
        FString Fields;
        FString SecretGiven;
        int32 Code;
    } Cases[] = {
        {"a wrong secret", "/stats/query", Tok(Ann), "guess", 403},
        {"no token", "/stats/query", "\"names\":[\"LifetimeScore\"]", Secret, 401},
        {"a made-up token", "/stats/query", "\"token\":\"" + FString(std::string(64, 'a')) + "\"", Secret, 401},
        {"an unknown device id", "/connect/login", "\"deviceId\":\"0123\"", Secret, 401},
        {"a negative amount", "/stats/ingest", Tok(Ann) + ",\"stats\":[{\"name\":\"LifetimeScore\",\"amount\":-5}]",
         Secret, 400},
        {"a stat name that is a path", "/stats/ingest", Tok(Ann) + ",\"stats\":[{\"name\":\"../x\",\"amount\":5}]",
         Secret, 400},
        {"a board the service doesn't keep", "/leaderboards/ranks", Tok(Ann) + ",\"leaderboardId\":\"Nope\"", Secret,
         404},
        {"a port out of range", "/joincodes/host", Tok(Ann) + ",\"port\":70000", Secret, 400},
        {"a code nobody hosts under", "/joincodes/find",
         Tok(Ann) + ",\"code\":\"" + FString(std::string(32, '0')) + "\"", Secret, 404},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(Ask(Service, Case.Path, Case.Fields, Case.SecretGiven)->Code, Case.Code);
    }
    // Built by hand because Ask puts the product's ids and the closing brace around whatever it is
    // given. The body can't be parsed, so there is no secret to compare, and the answer is 400 and
    // not 403.
    FHttpServerRequest NotJson;
    NotJson.Body = {'{', 'x'};
    EXPECT_EQ(Service.Answer("/stats/query", NotJson)->Code, 400);
}

TEST(BwOnlineServiceTest, SumsLifetimeKeepsBestsRanksAndHidesNoneItself)
{
    const FTestFolder Folder("OnlineService");
    FOnlineService Service(Product, Secret, Folder / "store.json");
    const FSignedIn Ann = SignUp(Service, "Ann");
    // The doubled backslash leaves a JSON escape in the body, which the service reads as a real
    // tab. The tab is taken out before the name is cut: the 32 bytes expected below run up to the
    // "t" of "too", where a counted tab would have ended the name one letter sooner.
    const FSignedIn Bob = SignUp(Service, "Bob\\tthe builder with a name far too long for the boards");
    const auto Ingest = [&Service](const FSignedIn& Player, const char* Stat, const int32 Amount)
    {
        return Ask(Service, "/stats/ingest",
                   Tok(Player) + FString::Printf(",\"stats\":[{\"name\":\"%s\",\"amount\":%d}]", Stat, Amount))
            ->Code;
    };
    EXPECT_EQ(Ingest(Ann, "LifetimeScore", 100), 200);
    EXPECT_EQ(Ingest(Ann, "LifetimeScore", 50), 200);
    // The smaller score is sent second on purpose: keeping the latest value would give 300 and
    // adding up would give 1000, so only keeping the best gives 700.
    EXPECT_EQ(Ingest(Ann, "EndlessScore_Chaos", 700), 200);
    EXPECT_EQ(Ingest(Ann, "EndlessScore_Chaos", 300), 200);
    EXPECT_EQ(Ingest(Bob, "LifetimeScore", 400), 200);

    const TSharedPtr<FJsonObject> Stats = ParseAnswer(
        *Ask(Service, "/stats/query", Tok(Ann) + ",\"names\":[\"LifetimeScore\",\"EndlessScore_Chaos\",\"Flagged\"]"));
    ASSERT_TRUE(Stats);
    const TSharedPtr<FJsonObject> Values = Stats->GetObjectField("stats");
    EXPECT_EQ(Values->GetIntegerField("LifetimeScore"), 150) << "the lifetime stat adds up";
    EXPECT_EQ(Values->GetIntegerField("EndlessScore_Chaos"), 700) << "an endless stat keeps the best";
    EXPECT_EQ(Values->GetIntegerField("Flagged"), 0) << "a stat never given is 0";

    const TSharedPtr<FJsonObject> Board =
        ParseAnswer(*Ask(Service, "/leaderboards/ranks", Tok(Bob) + ",\"leaderboardId\":\"Lifetime\""));
    ASSERT_TRUE(Board);
    const TArray<TSharedPtr<FJsonValue>>& Records = Board->GetArrayField("records");
    ASSERT_EQ(Records.size(), 2u);
    // Ann signed up and sent her scores first, so Bob's place at the top comes from 400 against
    // 150 and not from the order of entry.
    EXPECT_EQ(Records[0]->AsObject()->GetStringField("userId"), Bob.UserId) << "best first";
    EXPECT_STREQ(*Records[0]->AsObject()->GetStringField("displayName"), "Bobthe builder with a name far t")
        << "control characters out, 32 bytes at most";
    EXPECT_EQ(Records[1]->AsObject()->GetIntegerField("score"), 150);

    // An operator's sanction shows in the player's sanctions; the game decides what it hides.
    FString Error;
    ASSERT_TRUE(Service.AddSanction(Bob.UserId, "RESTRICT_LEADERBOARD", Error)) << *Error;
    // Ann's token asks about Bob: a signed-in player can read another player's sanctions.
    const TSharedPtr<FJsonObject> Sanctions =
        ParseAnswer(*Ask(Service, "/sanctions/query", Tok(Ann) + ",\"targetUserId\":\"" + Bob.UserId + "\""));
    ASSERT_TRUE(Sanctions);
    TArray<FString> Actions;
    Sanctions->TryGetStringArrayField("sanctions", Actions);
    EXPECT_EQ(Actions, TArray<FString>{"RESTRICT_LEADERBOARD"});
    // Thirty-two characters is the length of a real user id, so this is refused because no player
    // has it.
    EXPECT_FALSE(Service.AddSanction(FString(std::string(32, 'f')), "RESTRICT_LEADERBOARD", Error)) << "no such player";
}

TEST(BwOnlineServiceTest, SignInsLapseAfterAnHourAndTheStoreKeepsNoSecretReadable)
{
    const FTestFolder Folder("OnlineService");
    const FString StorePath = Folder / "store.json";
    double Clock = 1'000'000.0;
    FOnlineService Service(Product, Secret, StorePath);
    // The service reads the test's Clock through a reference, so adding to Clock moves its time
    // without waiting. This is set before SignUp, because the token's lifetime has to start on the
    // same clock.
    Service.Now = [&Clock] { return Clock; };
    const FSignedIn Ann = SignUp(Service, "Ann");
    EXPECT_EQ(Ask(Service, "/stats/query", Tok(Ann))->Code, 200);
    // Ann signs in at 1,000,000. The next request comes one second before the lifetime ends and is
    // accepted; the one after it comes one second past the end and is refused. The accepted
    // request therefore didn't extend the sign-in.
    Clock += FOnlineService::SignInSeconds - 1;
    EXPECT_EQ(Ask(Service, "/stats/query", Tok(Ann))->Code, 200);
    Clock += 2;
    EXPECT_EQ(Ask(Service, "/stats/query", Tok(Ann))->Code, 401) << "an hour's sign-in has lapsed";

    struct stat Info
    {
    };
    ASSERT_EQ(::stat(*StorePath, &Info), 0);
    // The mask drops the file type bits and keeps the permissions; 0600 is read and write for the
    // owner and nothing for anyone else.
    EXPECT_EQ(Info.st_mode & 0777, 0600u) << "owner-only";
    FString Store;
    ASSERT_TRUE(FFileHelper::LoadFileToString(Store, *StorePath));
    EXPECT_EQ(Store.Find(Ann.DeviceId), -1) << "device ids are kept as digests";
    EXPECT_EQ(Store.Find(Ann.Token), -1) << "tokens are kept as digests";

    // Another service on the same store knows the player's device again.
    FOnlineService Again(Product, Secret, StorePath);
    FString Error;
    ASSERT_TRUE(Again.Load(Error)) << *Error;
    // This service runs on its own clock and not the test's, which doesn't matter here: a login
    // needs the device id and no token.
    const TSharedPtr<FJsonObject> Login =
        ParseAnswer(*Ask(Again, "/connect/login", "\"deviceId\":\"" + Ann.DeviceId + "\""));
    ASSERT_TRUE(Login);
    EXPECT_EQ(Login->GetStringField("userId"), Ann.UserId);
}

TEST(BwOnlineServiceTest, TheGamesClientSignsInSendsReadsAndFindsAHostOverLoopback)
{
    const FTestFolder Folder("OnlineService");
    const uint32 Port = BwHttpTest::FindFreePort();
    const TSharedPtr<FHttpRouter> Router = FHttpServerModule::Get().GetHttpRouter(Port);
    ASSERT_TRUE(Router);
    FOnlineService Service(Product, Secret, Folder / "store.json");
    Service.Bind(*Router);
    const FString Url = FString::Printf("http://127.0.0.1:%u", Port);
    // Nothing in the test makes the Online folder, so saving the device id has to make it.
    const FString DeviceIdPath = Folder / "Online/DeviceId.txt";
    FOnlineServicesHttp Client(Url, Product, Secret, DeviceIdPath);

    // One slot serves all the client's callbacks, so requests go one at a time: each call is
    // followed by its Await before the next one starts.
    TOptional<EOnlineResult> Result;
    const auto Await = [&Result](const char* What)
    {
        // The client answers through callbacks that arrive while the test pumps. Emptying the slot
        // afterwards makes the next Await wait for its own answer instead of returning this one.
        // If no answer comes, the expectation fails and the result reads as Failed.
        const bool bAnswered = BwHttpTest::PumpUntil([&Result] { return Result.has_value(); });
        EXPECT_TRUE(bAnswered) << What;
        const EOnlineResult Got = Result.value_or(EOnlineResult::Failed);
        Result.reset();
        return Got;
    };
    const auto Store = [&Result](const EOnlineResult Got) { Result = Got; };

    // The order of these calls is the test: signing in before a device id exists is InvalidUser,
    // the first creation succeeds, a second one is refused as a duplicate, and the sign-in then
    // works with the id that was kept.
    Client.SignIn("Ann", Store);
    EXPECT_EQ(Await("sign-in without a device id"), EOnlineResult::InvalidUser);
    Client.CreateDeviceId("PC", Store);
    EXPECT_EQ(Await("device id"), EOnlineResult::Success);
    struct stat Info
    {
    };
    ASSERT_EQ(::stat(*DeviceIdPath, &Info), 0);
    EXPECT_EQ(Info.st_mode & 0777, 0600u) << "the device id is owner-only";
    Client.CreateDeviceId("PC", Store);
    EXPECT_EQ(Await("second device id"), EOnlineResult::DuplicateNotAllowed);
    Client.SignIn("Ann", Store);
    EXPECT_EQ(Await("sign-in"), EOnlineResult::Success);
    EXPECT_EQ(Client.GetLocalUserId().Len(), 32);

    Client.IngestStats({{"LifetimeScore", 8385}, {"EndlessScore", 120}}, Store);
    EXPECT_EQ(Await("ingest"), EOnlineResult::Success);
    TMap<FString, int64> Stats;
    Client.QueryStats({"LifetimeScore", "EndlessScore"},
                      [&](const EOnlineResult Got, const TMap<FString, int64>& Read)
                      {
                          // The values are copied out before Result is set, because a set Result
                          // is what ends the wait.
                          Stats = Read;
                          Result = Got;
                      });
    EXPECT_EQ(Await("stats"), EOnlineResult::Success);
    EXPECT_EQ(Stats["LifetimeScore"], 8385);
    EXPECT_EQ(Stats["EndlessScore"], 120);

    TArray<FOnlineLeaderboardRecord> Records;
    Client.QueryLeaderboardRanks("Lifetime", Client.GetLocalUserId(),
                                 [&](const EOnlineResult Got, const TArray<FOnlineLeaderboardRecord>& Read)
                                 {
                                     Records = Read;
                                     Result = Got;
                                 });
    EXPECT_EQ(Await("board"), EOnlineResult::Success);
    ASSERT_EQ(Records.size(), 1u);
    EXPECT_EQ(Records[0].DisplayName, "Ann");
    EXPECT_EQ(Records[0].Score, 8385);
    Client.QueryLeaderboardRanks("NoSuchBoard", "", [&](const EOnlineResult Got, const auto&) { Result = Got; });
    EXPECT_EQ(Await("missing board"), EOnlineResult::NotFound);

    Client.AnnounceHost(7777, Store);
    EXPECT_EQ(Await("host"), EOnlineResult::Success);
    FString Address;
    // The code a host is found by is its user id, and the upper-case form shows that letter case
    // doesn't matter.
    Client.FindHost(Client.GetLocalUserId().ToUpper(),
                    [&](const EOnlineResult Got, const FString& Found)
                    {
                        Address = Found;
                        Result = Got;
                    });
    EXPECT_EQ(Await("find"), EOnlineResult::Success);
    // The client announced only a port, so the address part comes from the connection the service
    // saw.
    EXPECT_EQ(Address, "127.0.0.1:7777") << "where the host was seen from, with its port";

    // The routes lead to Service, which ends with this test, so the listeners are stopped while it
    // still exists. They are started again for the tests that follow.
    FHttpServerModule::Get().StopAllListeners();
    FHttpServerModule::Get().StartAllListeners();
}

TEST(BwOnlineServiceTest, OnlyHttpsOrThisPcCarriesTheSecret)
{
    // Plain http is accepted only for this PC, in its IPv4 and IPv6 forms; a machine on the local
    // network gets no exception. With https a remote host is accepted. Another scheme is refused
    // even for this PC, and so is an empty text.
    const struct
    {
        const char* Url;
        bool bUsable;
    } Cases[] = {
        {"http://127.0.0.1:7790", true},
        {"http://[::1]:7790", true},
        {"https://203.0.113.5", true},
        {"http://192.168.1.20:7790", false},
        {"http://example.com:7790", false},
        {"ftp://127.0.0.1", false},
        {"", false},
    };
    for (const auto& Case : Cases)
    {
        FString Why;
        EXPECT_EQ(FOnlineServicesHttp::IsUsableServiceUrl(Case.Url, Why), Case.bUsable) << Case.Url << " " << *Why;
    }
}

TEST(BwOnlineServiceTest, AServiceThatIsntThereFailsTheSignIn)
{
    const FTestFolder Folder("OnlineService");
    // The port was just found free and nothing is bound to it, so the request has no service to
    // reach.
    FOnlineServicesHttp Client(FString::Printf("http://127.0.0.1:%u", BwHttpTest::FindFreePort()), Product, Secret,
                               Folder / "DeviceId.txt");
    TOptional<EOnlineResult> Result;
    Client.CreateDeviceId("PC", [&Result](const EOnlineResult Got) { Result = Got; });
    ASSERT_TRUE(BwHttpTest::PumpUntil([&Result] { return Result.has_value(); }));
    EXPECT_EQ(*Result, EOnlineResult::Failed);
    EXPECT_TRUE(Client.GetLocalUserId().IsEmpty());
}

// A store changed on disk into something the service can't read (a hand edit with a typo) leaves the players in
// hand and the file as the operator left it, until the file can be read again.
TEST(BwOnlineServiceTest, AStoreThatCantBeReadAgainIsNeitherForgottenNorWrittenOver)
{
    const FTestFolder Folder("OnlineService");
    const FString StorePath = Folder / "store.json";
    FOnlineService Service(Product, Secret, StorePath);
    const FSignedIn Ann = SignUp(Service, "Ann");
    ASSERT_FALSE(Ann.Token.IsEmpty());
    // Keeps the good text, so the test can put it back after breaking the file.
    FString Kept;
    ASSERT_TRUE(FFileHelper::LoadFileToString(Kept, *StorePath));

    const FString Broken = "{\"players\": [ this isn't JSON";
    ASSERT_TRUE(FFileHelper::SaveStringToFile(Broken, *StorePath));
    EXPECT_EQ(Ask(Service, "/stats/query", Tok(Ann))->Code, 200) << "Ann is still known";
    // A new device id means a new player in the store. Accepting it would mean writing over a file
    // the service couldn't read.
    EXPECT_NE(Ask(Service, "/connect/deviceid", "\"deviceModel\":\"PC\"")->Code, 200) << "nothing new is kept";
    FString OnDisk;
    ASSERT_TRUE(FFileHelper::LoadFileToString(OnDisk, *StorePath));
    EXPECT_EQ(OnDisk, Broken) << "the file is not written over";

    // Mended, the store is read again and written as before.
    ASSERT_TRUE(FFileHelper::SaveStringToFile(Kept, *StorePath));
    EXPECT_EQ(Ask(Service, "/stats/query", Tok(Ann))->Code, 200);
    // A whole sign-up is tried because it has to be written: Bo's id found in the file shows that
    // saving works again, where a query alone would show only reading.
    const FSignedIn Bo = SignUp(Service, "Bo");
    EXPECT_FALSE(Bo.Token.IsEmpty());
    ASSERT_TRUE(FFileHelper::LoadFileToString(OnDisk, *StorePath));
    EXPECT_NE(OnDisk.Find(Bo.UserId), -1);
}

// A device id others can read isn't used, and isn't replaced by a new one either: it is the player's account.
TEST(BwOnlineServiceTest, ADeviceIdOthersCanReadIsKeptNotReplaced)
{
    const FTestFolder Folder("OnlineService");
    const FString Path = Folder / "DeviceId.txt";
    ASSERT_TRUE(FFileHelper::SaveStringToFile(FString("kept-device-id"), *Path));
    // 0644 lets the group and everyone else read the file, unlike the 0600 the client gives a
    // device id it saves itself.
    ASSERT_EQ(::chmod(*Path, 0644), 0);
    FOnlineServicesHttp Client(FString::Printf("http://127.0.0.1:%u", BwHttpTest::FindFreePort()), Product, Secret,
                               Path);
    TOptional<EOnlineResult> Result;
    Client.CreateDeviceId("PC", [&Result](const EOnlineResult Got) { Result = Got; });
    ASSERT_TRUE(BwHttpTest::PumpUntil([&Result] { return Result.has_value(); }));
    EXPECT_EQ(*Result, EOnlineResult::Failed);
    FString Text;
    ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *Path));
    EXPECT_EQ(Text, "kept-device-id");
}

namespace BwOnlineServiceTestPrivate
{
// A service on a store of its own, with Ann signed up.
struct FAnnsStore
{
    // Members are initialised in the order they are declared, and each one uses those above it:
    // the path needs the folder, the service needs the path, and Ann needs the service. Reordering
    // them would read a member before it exists. They are destroyed in reverse, so the folder
    // outlives the service.
    FTestFolder Folder{"OnlineService"};
    FString StorePath = Folder / "store.json";
    FOnlineService Service{Product, Secret, StorePath};
    FSignedIn Ann = SignUp(Service, "Ann");
};

// The store's text with Edit made to it, as the operator (or anyone) could change the file.
FString EditedStore(const FString& Text, const TFunction<void(FJsonObject&)>& Edit)
{
    // Gives an empty text when Text isn't a JSON object. Otherwise Edit changes the parsed object
    // in place and the whole of it is written out again, so the spacing may differ from what the
    // service wrote even where the content is the same.
    TSharedPtr<FJsonObject> Store;
    if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Store) || !Store)
    {
        return FString();
    }
    Edit(*Store);
    FString Edited;
    FJsonSerializer::Serialize(Store, TJsonWriterFactory<>::Create(&Edited));
    return Edited;
}

// Returns the answer's code and leaves judging it to the caller, since some tests expect the first
// try to be refused.
int32 IngestLifetime(FOnlineService& Service, const FSignedIn& Player, const int32 Amount)
{
    return Ask(Service, "/stats/ingest",
               Tok(Player) + FString::Printf(",\"stats\":[{\"name\":\"LifetimeScore\",\"amount\":%d}]", Amount))
        ->Code;
}

// Gives -1 when the answer can't be parsed, which no real total can be because negative amounts
// are refused. The value is asked of the service and not read from the file, so it shows what a
// game would be told.
int64 LifetimeOf(FOnlineService& Service, const FSignedIn& Player)
{
    const TSharedPtr<FJsonObject> Stats =
        ParseAnswer(*Ask(Service, "/stats/query", Tok(Player) + ",\"names\":[\"LifetimeScore\"]"));
    return Stats ? Stats->GetObjectField("stats")->GetIntegerField("LifetimeScore") : -1;
}

// Keeps "no usable answer" (-1) apart from "no sanctions" (0).
int64 SanctionsOf(FOnlineService& Service, const FSignedIn& Asker, const FString& UserId)
{
    const TSharedPtr<FJsonObject> Answer =
        ParseAnswer(*Ask(Service, "/sanctions/query", Tok(Asker) + ",\"targetUserId\":\"" + UserId + "\""));
    return Answer ? static_cast<int64>(Answer->GetArrayField("sanctions").size()) : -1;
}
} // namespace BwOnlineServiceTestPrivate

// A change the store couldn't take is undone: the game (or the operator) tries again, and a change kept from the
// failed try would count twice.
TEST(BwOnlineServiceTest, AChangeTheStoreCouldntTakeIsUndoneSoATryAgainCountsOnce)
{
    // Counts players in the file itself by counting the "userId" keys, one for each player entry.
    // Each search starts one past the last find, or it would find the same key for ever. A file
    // that can't be loaded counts as 0.
    const auto PlayersKept = [](const FString& StorePath)
    {
        FString Store;
        FFileHelper::LoadFileToString(Store, *StorePath);
        int64 Count = 0;
        for (int32 At = Store.Find("\"userId\""); At != -1;
             At = Store.Find("\"userId\"", ESearchCase::CaseSensitive, ESearchDir::FromStart, At + 1))
        {
            ++Count;
        }
        return Count;
    };
    // Change says whether the service accepted the change, and Count reads back what was kept.
    // Expected is the result of one accepted change: 100 and not 200 for the score, 1 sanction,
    // and 2 players, which are Ann and one new device and not two.
    const struct
    {
        const char* Name;
        TFunction<bool(FAnnsStore&)> Change;
        TFunction<int64(FAnnsStore&)> Count;
        int64 Expected;
    } Cases[] = {
        {"an ingest of the lifetime score",
         [](FAnnsStore& On) { return IngestLifetime(On.Service, On.Ann, 100) == 200; },
         [](FAnnsStore& On) { return LifetimeOf(On.Service, On.Ann); }, 100},
        {"an operator's sanction",
         [](FAnnsStore& On)
         {
             FString Error;
             return On.Service.AddSanction(On.Ann.UserId, "RESTRICT_LEADERBOARD", Error);
         },
         [](FAnnsStore& On) { return SanctionsOf(On.Service, On.Ann, On.Ann.UserId); }, 1},
        {"a new device id",
         [](FAnnsStore& On) { return Ask(On.Service, "/connect/deviceid", "\"deviceModel\":\"PC\"")->Code == 200; },
         [&PlayersKept](FAnnsStore& On) { return PlayersKept(On.StorePath); }, 2},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FAnnsStore On;
        ASSERT_FALSE(On.Ann.Token.IsEmpty());
        // A folder where the store goes makes every write fail, as a full or broken disk would.
        ASSERT_TRUE(IFileManager::Get().Delete(*On.StorePath));
        ASSERT_TRUE(IFileManager::Get().MakeDirectory(*On.StorePath));
        EXPECT_FALSE(Case.Change(On)) << "the write failed";
        // This frees the path but leaves no store file at all. The service still has Ann in hand,
        // so the second try succeeds with her token and writes her out together with the new
        // change.
        ASSERT_TRUE(IFileManager::Get().DeleteDirectory(*On.StorePath));
        EXPECT_TRUE(Case.Change(On)) << "the try again is kept";
        EXPECT_EQ(Case.Count(On), Case.Expected);
    }
}

// The lifetime total adds up to its cap and stops there, even from a total the store already holds near the top of
// int64 (a file is outside input): the sum never overflows into a negative score, and a total never goes down.
TEST(BwOnlineServiceTest, ALifetimeTotalStopsAtItsCapWithoutOverflowing)
{
    // Totals that doubles hold exactly, as the store keeps them.
    constexpr double Cap = 4611686018427387904.0;        // 2^62, where the lifetime total stops
    constexpr double TopOfInt64 = 9223372036854774784.0; // the largest double below 2^63
    // Cap - 1024 plus 5000 would pass the cap by 3976, so it stops at the cap. TopOfInt64 is 2^63
    // - 1024, already above the cap; adding INT32_MAX to it in int64 would overflow, and pulling
    // it down to the cap would lower a player's score. Both cases expect the total unchanged.
    const struct
    {
        const char* Name;
        double Stored;
        int32 Amount;
        double Expected;
    } Cases[] = {
        {"an ordinary total", 150.0, 50, 200.0},
        {"a total just under the cap", Cap - 1024.0, 5000, Cap},
        {"a total at the cap", Cap, 1, Cap},
        {"a total past the cap is kept, not lowered", TopOfInt64, 1, TopOfInt64},
        {"the largest amount on the largest total", TopOfInt64, INT32_MAX, TopOfInt64},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FAnnsStore On;
        ASSERT_FALSE(On.Ann.Token.IsEmpty());
        // An edit of the store, which the service reads on its next request.
        FString Text;
        ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *On.StorePath));
        const FString Edited =
            EditedStore(Text,
                        [&Case](FJsonObject& Store)
                        {
                            // Ann is the only player in this store, so hers is the first entry.
                            Store.GetArrayField("players")[0]->AsObject()->GetObjectField("stats")->SetNumberField(
                                "LifetimeScore", Case.Stored);
                        });
        ASSERT_TRUE(FFileHelper::SaveStringToFile(Edited, *On.StorePath));

        EXPECT_EQ(IngestLifetime(On.Service, On.Ann, Case.Amount), 200);
        // Read as a number and not through LifetimeOf, so the expected doubles are compared
        // exactly as the answer gives them.
        const TSharedPtr<FJsonObject> Stats =
            ParseAnswer(*Ask(On.Service, "/stats/query", Tok(On.Ann) + ",\"names\":[\"LifetimeScore\"]"));
        ASSERT_TRUE(Stats);
        EXPECT_EQ(Stats->GetObjectField("stats")->GetNumberField("LifetimeScore"), Case.Expected);
    }
}

// A sign-in's "expiresIn" is the service's word: one that isn't a time to sign in for fails the sign-in, and a huge
// one is held to a day, so the game still renews before the token dies.
TEST(BwOnlineServiceTest, ASignInsLifetimeFromTheServiceIsBounded)
{
    constexpr double Day = FOnlineServicesHttp::MaxSignInSeconds;
    // ExpiresIn is raw JSON pasted into the answer, so it can also be a quoted text or null. Half
    // a second is still a time to sign in for, while 0 is not. Exactly a day passes unchanged, and
    // 1e300 is cut down to the same day.
    const struct
    {
        const char* ExpiresIn;
        double Seconds;
        EOnlineResult Result;
    } Cases[] = {
        {"3600", 3600.0, EOnlineResult::Success}, {"0.5", 0.5, EOnlineResult::Success},
        {"86400", Day, EOnlineResult::Success},   {"1e300", Day, EOnlineResult::Success},
        {"1e999", 0.0, EOnlineResult::Failed}, // past a double: the answer isn't JSON the reader takes
        {"0", 0.0, EOnlineResult::Failed},        {"-5", 0.0, EOnlineResult::Failed},
        {"-1e300", 0.0, EOnlineResult::Failed},   {"\"forever\"", 0.0, EOnlineResult::Failed},
        {"null", 0.0, EOnlineResult::Failed},
    };
    // JSON has no way to write this value, so it is given to the function directly.
    EXPECT_EQ(FOnlineServicesHttp::BoundSignInSeconds(std::nan("")), 0.0) << "not a number";

    const FTestFolder Folder("OnlineService");
    const FString DeviceIdPath = Folder / "DeviceId.txt";
    BwFileIo::FWriteOptions OwnerOnly;
    // The client doesn't use a device id that others can read, so without this each sign-in would
    // fail before its lifetime was ever looked at.
    OwnerOnly.bOwnerOnly = true;
    FString Error;
    ASSERT_TRUE(BwFileIo::WriteFile(DeviceIdPath, "a-device-id", 11, OwnerOnly, Error)) << *Error;
    const uint32 Port = BwHttpTest::FindFreePort();
    const TSharedPtr<FHttpRouter> Router = FHttpServerModule::Get().GetHttpRouter(Port);
    ASSERT_TRUE(Router);
    FString Answer;
    // A route of the test's own takes the place of the service, so that the answer can carry any
    // lifetime. The handler reads Answer through a reference, so it is bound once and each case
    // only changes the text.
    Router->BindRoute("/connect/login", EHttpServerRequestVerbs::POST,
                      [&Answer](const FHttpServerRequest&, const FHttpResultCallback& OnComplete)
                      {
                          OnComplete(FHttpServerResponse::Create(Answer, "application/json"));
                          return true;
                      });
    FOnlineServicesHttp Client(FString::Printf("http://127.0.0.1:%u", Port), Product, Secret, DeviceIdPath);
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.ExpiresIn);
        double Read = 0.0;
        TSharedPtr<FJsonObject> Parsed;
        // Checks the bounding function on its own, for values that can be read as a number. The
        // others skip this step and are checked only through the sign-in below.
        if (FJsonSerializer::Deserialize(
                TJsonReaderFactory<>::Create(FString::Printf("{\"expiresIn\":%s}", Case.ExpiresIn)), Parsed) &&
            Parsed && Parsed->TryGetNumberField("expiresIn", Read))
        {
            EXPECT_EQ(FOnlineServicesHttp::BoundSignInSeconds(Read), Case.Seconds);
        }
        // The user id has the length of a real one and the token is there, which leaves the
        // lifetime as the one thing that can fail the sign-in.
        Answer = FString::Printf("{\"userId\":\"%s\",\"token\":\"t\",\"expiresIn\":%s}", *FString(std::string(32, 'a')),
                                 Case.ExpiresIn);
        TOptional<EOnlineResult> Result;
        Client.SignIn("Ann", [&Result](const EOnlineResult Got) { Result = Got; });
        ASSERT_TRUE(BwHttpTest::PumpUntil([&Result] { return Result.has_value(); }));
        EXPECT_EQ(*Result, Case.Result);
    }
    // The handler refers to the local Answer, so no request may reach it once this test returns.
    FHttpServerModule::Get().StopAllListeners();
    FHttpServerModule::Get().StartAllListeners();
}

// The store reaches the disk before it takes its name, and the folder's entry after: a crash mid-save leaves the old
// store or the new one, never an empty file where the players were.
TEST(BwOnlineServiceTest, TheStoreIsOnTheDiskBeforeItTakesItsName)
{
    FAnnsStore On;
    ASSERT_FALSE(On.Ann.Token.IsEmpty());
    {
        // Ann's sign-up has already written the store, so the list is emptied and switched on only
        // now. What it then holds belongs to the single ingest below.
        const std::lock_guard<std::mutex> Guard(GDiskCalls.Lock);
        GDiskCalls.Calls.clear();
        GDiskCalls.bListening = true;
    }
    EXPECT_EQ(IngestLifetime(On.Service, On.Ann, 5), 200);
    std::vector<std::string> Calls;
    {
        // Listening stops and the list is copied under the same lock, so the copy can be searched
        // afterwards without holding it.
        const std::lock_guard<std::mutex> Guard(GDiskCalls.Lock);
        GDiskCalls.bListening = false;
        Calls = GDiskCalls.Calls;
    }
    const std::string Store = Resolved(*On.StorePath);
    // The temporary file's name is the store's path followed by a dot and more, so the call is
    // recognised by how it starts and how it ends, whatever stands between.
    const auto Renamed =
        std::find_if(Calls.begin(), Calls.end(),
                     [&Store](const std::string& Call)
                     { return Call.starts_with("rename " + Store + ".") && Call.ends_with(" " + Store); });
    ASSERT_NE(Renamed, Calls.end()) << "the store is written beside itself and renamed into place";
    // Cuts the temporary path out of the middle: 7 is the length of "rename ", and the store's
    // path and the space before it come off the end. For "rename /d/s.json.tmp /d/s.json" that is
    // 30 - 7 - 9 - 1 = 13 characters, "/d/s.json.tmp".
    const std::string Temporary = Renamed->substr(7, Renamed->size() - 7 - Store.size() - 1);
    // The search stops at the rename, and getting that position back means nothing was found. A
    // sync that came only after the rename would therefore fail here: the name could then reach
    // the disk before the data.
    EXPECT_NE(std::find(Calls.begin(), Renamed, "fsync " + Temporary), Renamed) << "synced before the rename";
    // Searches from the rename onwards, because it is the folder's sync that puts the new name
    // itself on the disk. One made before the rename would not cover it.
    EXPECT_NE(std::find(Renamed, Calls.end(), "fsync " + Resolved(*On.Folder.Get())), Calls.end())
        << "the folder synced after it";
}

namespace BwOnlineServiceTestPrivate
{
// The store's text with Full players of 64 long stats each, then one with Partial of them, after the players in
// Base (a store the service wrote).
FString StoreWithFillers(const FString& Base, const int32 Full, const int32 Partial)
{
    return EditedStore(Base,
                       [Full, Partial](FJsonObject& Store)
                       {
                           TArray<TSharedPtr<FJsonValue>> Players = Store.GetArrayField("players");
                           // Runs Full + 1 times: the last player is the partial one and is added
                           // even when Partial is 0. StoreWithFillers(Base, 0, 0) therefore still
                           // adds one player, with empty stats.
                           for (int32 Index = 0; Index <= Full; ++Index)
                           {
                               TSharedPtr<FJsonObject> Stats = MakeShared<FJsonObject>();
                               for (int32 Stat = 0; Stat < (Index < Full ? 64 : Partial); ++Stat)
                               {
                                   // Three characters and 61 more make names of 64, all of the
                                   // same length, so each further stat adds the same number of
                                   // bytes and the test can work out sizes by division.
                                   Stats->SetNumberField(FString::Printf("S%02d", Stat) + FString(std::string(61, 'x')),
                                                         1.0);
                               }
                               TSharedPtr<FJsonObject> Player = MakeShared<FJsonObject>();
                               // The ids are 32 digits counted from 1, so no two fillers share
                               // one.
                               Player->SetStringField("userId", FString::Printf("%032d", Index + 1));
                               Player->SetObjectField("stats", Stats);
                               Players.push_back(MakeShared<FJsonValueObject>(Player));
                           }
                           Store.SetArrayField("players", Players);
                       });
}
} // namespace BwOnlineServiceTestPrivate

// The store never grows past what it can read back: near its bound a new player is refused first, so the players
// it has keep room to sign in and send scores; at its bound their changes are refused too, and the store is read
// again whole.
TEST(BwOnlineServiceTest, TheStoreStaysWithinWhatItCanReadBack)
{
    constexpr int64 Bound = FOnlineService::MaxStoreBytes;
    // The middle case stands halfway into the room held back for players already in the store: too
    // full for a new player, with space left for Ann's scores. The last one is a single byte below
    // the bound, where neither fits.
    const struct
    {
        const char* Name;
        int64 Size;
        bool bNewPlayerKept;
        bool bScoresKept;
    } Cases[] = {
        {"a store with room", Bound / 2, true, true},
        {"a store near its bound", Bound - FOnlineService::RoomForPlayersBytes / 2, false, true},
        {"a store at its bound", Bound - 1, false, false},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FAnnsStore On;
        ASSERT_FALSE(On.Ann.Token.IsEmpty());
        // The store as the service writes it, measured: the base, a player of 64 stats, and one stat.
        const auto Written = [&](const FString& Text)
        {
            // Puts the text in place, has the service handle a request on it and only then
            // measures, so the sizes are those of the store after the service has dealt with it
            // and not of the text written here.
            FFileHelper::SaveStringToFile(Text, *On.StorePath);
            Ask(On.Service, "/joincodes/host", Tok(On.Ann) + ",\"port\":7777");
            return IFileManager::Get().FileSize(*On.StorePath);
        };
        FString Base;
        ASSERT_TRUE(FFileHelper::LoadFileToString(Base, *On.StorePath));
        // Ann and one filler without stats: the fixed part that the later sizes are measured from.
        const int64 Empty = Written(StoreWithFillers(Base, 0, 0));
        // The second stat, since the first also opens the player's stats.
        const int64 Stat = Written(StoreWithFillers(Base, 0, 2)) - Written(StoreWithFillers(Base, 0, 1));
        const int64 Player = Written(StoreWithFillers(Base, 1, 0)) - Empty;
        // Rounds down, and the partial player takes up the remainder. With Empty 1000, Player
        // 6000, Stat 90 and a wanted size of 20000, 19000 / 6000 gives 3 full players. The 1000
        // bytes left hold 11 stats, and one less is used to leave room for what opening the stats
        // costs, so Partial is 10.
        const int32 Full = static_cast<int32>((Case.Size - Empty) / Player);
        const int32 Partial =
            static_cast<int32>(std::clamp<int64>((Case.Size - Empty - Full * Player) / Stat - 1, 0, 64));
        const int64 Size = Written(StoreWithFillers(Base, Full, Partial));
        // The fillers may fall short of the wanted size by less than four stats but must not pass
        // it, or the case would test another part of the range.
        ASSERT_LE(Size, Case.Size);
        ASSERT_GT(Size, Case.Size - 4 * Stat) << "the store stands where the case says";

        EXPECT_EQ(Ask(On.Service, "/connect/deviceid", "\"deviceModel\":\"PC\"")->Code == 200, Case.bNewPlayerKept);
        FString Amounts;
        // Sixteen stats that Ann doesn't have yet, with names of 64 characters, so this ingest has
        // to make the store grow. Adding to a stat she already had might not change the size at
        // all.
        for (int32 Index = 0; Index < 16; ++Index)
        {
            Amounts += FString::Printf("%s{\"name\":\"Best%02d%s\",\"amount\":1}", Index ? "," : "", Index,
                                       *FString(std::string(58, 'x')));
        }
        EXPECT_EQ(Ask(On.Service, "/stats/ingest", Tok(On.Ann) + ",\"stats\":[" + Amounts + "]")->Code == 200,
                  Case.bScoresKept);
        // Holds in all three cases, whether the changes were taken or refused: the file stays
        // within the bound, and a new service can load it and find Ann in it.
        EXPECT_LE(IFileManager::Get().FileSize(*On.StorePath), Bound);
        FOnlineService Again(Product, Secret, On.StorePath);
        FString Error;
        EXPECT_TRUE(Again.Load(Error)) << *Error;
        EXPECT_EQ(Ask(Again, "/connect/login", "\"deviceId\":\"" + On.Ann.DeviceId + "\"")->Code, 200)
            << "Ann signs in on the store read again";
    }
}

// The operator's sanctions come from a process of its own while the service serves: neither writes over the
// change the other made between reading the store and writing it, so every score and every sanction is kept.
TEST(BwOnlineServiceTest, AnOperatorsSanctionsAndAServicesScoresAreAllKept)
{
    constexpr int32 Ingests = 300;
    constexpr int32 Sanctions = 16;
    FAnnsStore On;
    ASSERT_FALSE(On.Ann.Token.IsEmpty());

    // The thread uses the test's locals by reference, so it has to be joined before any of them
    // goes away.
    std::thread Operator(
        [&]
        {
            for (int32 Index = 0; Index < Sanctions; ++Index)
            {
                // As BwOnlineService -sanction= does it: a service of its own that reads the store and adds one.
                FOnlineService Once(Product, Secret, On.StorePath);
                // Error belongs to this turn of the loop, and each sanction has its own name, so
                // the final count of 16 can be reached only if none was lost.
                FString Error;
                EXPECT_TRUE(Once.Load(Error) &&
                            Once.AddSanction(On.Ann.UserId, FString::Printf("ACTION_%d", Index), Error))
                    << *Error;
            }
        });
    int32 Kept = 0;
    for (int32 Index = 0; Index < Ingests; ++Index)
    {
        // Only counted here and checked after the join. A failed ASSERT would return from the test
        // with the thread still unjoined, and destroying such a std::thread ends the program.
        Kept += IngestLifetime(On.Service, On.Ann, 1) == 200 ? 1 : 0;
    }
    Operator.join();
    EXPECT_EQ(Kept, Ingests);

    // A new service knows only what the file holds, so the totals below are those on the disk.
    // Ann's token works on it too, which shows that her sign-in is kept in the store.
    FOnlineService Again(Product, Secret, On.StorePath);
    FString Error;
    ASSERT_TRUE(Again.Load(Error)) << *Error;
    // Each ingest adds 1, so the total equals the number of ingests, and each lost write would
    // show as one less.
    EXPECT_EQ(LifetimeOf(Again, On.Ann), Ingests) << "every score";
    EXPECT_EQ(SanctionsOf(Again, On.Ann, On.Ann.UserId), Sanctions) << "every sanction";
}

// The file system's clock moves in ticks of a few milliseconds, so two writes of the same size in one tick leave the
// store's size and time as they were. The operator's sanction, read before the service's ingest and written after it,
// still keeps the score.
TEST(BwOnlineServiceTest, AWriteThatLeavesTheStoresSizeAndTimeAsTheyWereIsStillSeen)
{
    FAnnsStore On;
    ASSERT_FALSE(On.Ann.Token.IsEmpty());
    ASSERT_EQ(IngestLifetime(On.Service, On.Ann, 1), 200);
    struct stat Before = {};
    ASSERT_EQ(::stat(*On.StorePath, &Before), 0);
    // Loads the store while the total is 1 and holds that copy through the ingest that follows.
    FOnlineService Operator(Product, Secret, On.StorePath);
    FString Error;
    ASSERT_TRUE(Operator.Load(Error)) << *Error;

    ASSERT_EQ(IngestLifetime(On.Service, On.Ann, 1), 200) << "a total of 2, the same size as 1";
    // Puts the old access and modification times back after the second ingest. With the size the
    // same as well, those two give no sign that the file changed.
    const timespec Times[2] = {Before.st_atim, Before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, *On.StorePath, Times, 0), 0);
    struct stat After = {};
    ASSERT_EQ(::stat(*On.StorePath, &After), 0);
    ASSERT_EQ(After.st_size, Before.st_size);
    // The operator's service still has the total of 1 in hand. If it went by size and time alone,
    // it would write that 1 back along with the sanction and lose the second ingest.
    ASSERT_TRUE(Operator.AddSanction(On.Ann.UserId, "RESTRICT_LEADERBOARD", Error)) << *Error;

    FOnlineService Again(Product, Secret, On.StorePath);
    ASSERT_TRUE(Again.Load(Error)) << *Error;
    EXPECT_EQ(LifetimeOf(Again, On.Ann), 2) << "the ingest is kept";
    EXPECT_EQ(SanctionsOf(Again, On.Ann, On.Ann.UserId), 1) << "and the sanction";
}

// A store holding more than the service keeps, or entries it can't take, is read with one line for each kind of
// loss, naming the first player left out, so an operator learns why a player's sign-in finds no record.
TEST(BwOnlineServiceTest, AStoreReadWithPlayersLeftOutSaysSoOnce)
{
    const FTestFolder Folder("OnlineService");
    const FString StorePath = Folder / "store.json";
    // Three players past the bound of 10000 give one line and not three, and the first one named
    // is number 10001. In the last case the extra text adds an entry with no user id and one that
    // repeats id 1, and a single line reports both.
    const struct
    {
        const char* Name;
        int32 Players;
        FString Extra;
        int32 OverLimitLines;
        int32 UnreadableLines;
    } Cases[] = {
        {"a store at its bound", FOnlineService::MaxPlayers, "", 0, 0},
        {"three players past its bound", FOnlineService::MaxPlayers + 3, "", 1, 0},
        {"an entry without an id and one repeated", 2,
         ",{\"name\":\"x\"},{\"userId\":\"" + FString::Printf("%032d", 1) + "\"}", 0, 1},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FString Text = "{\"players\":[";
        for (int32 Index = 0; Index < Case.Players; ++Index)
        {
            Text += FString::Printf("%s{\"userId\":\"%032d\"}", Index ? "," : "", Index + 1);
        }
        Text += Case.Extra + "]}";
        ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *StorePath));
        FOnlineService Service(Product, Secret, StorePath);
        // A new capture for each case, started just before the load, so lines from an earlier case
        // aren't counted again.
        const FLogCapture Log;
        FString Error;
        // Leaving players out is not a failure: the load succeeds and the loss is told only in the
        // log.
        ASSERT_TRUE(Service.Load(Error)) << *Error;
        EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "beyond the 10000 it keeps"), Case.OverLimitLines);
        if (Case.OverLimitLines > 0)
        {
            EXPECT_EQ(Log.Count(ELogVerbosity::Warning,
                                FString::Printf("holds 3 players beyond the 10000 it keeps; they are left out of this "
                                                "run, from %032d on.",
                                                FOnlineService::MaxPlayers + 1)),
                      1);
        }
        EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "1 player entries without a readable id and 1 that repeat"),
                  Case.UnreadableLines);
    }
}

// A link ticket tells whose it is only to the host it was made for, and only while it lasts; the store never holds
// one.
TEST(BwOnlineServiceTest, ALinkTicketProvesItsJoinerOnlyToItsHostWhileItLasts)
{
    using namespace BwOnlineServiceTestPrivate;
    const FTestFolder Folder("OnlineService");
    const FString StorePath = Folder / "store.json";
    double Clock = 1'000'000.0;
    FOnlineService Service(Product, Secret, StorePath);
    Service.Now = [&Clock] { return Clock; };
    const FSignedIn Ann = SignUp(Service, "Ann");
    // Not const like the others, because the host signs in again at the end and takes a new token.
    FSignedIn Host = SignUp(Service, "Host");
    const FSignedIn Other = SignUp(Service, "Other");
    // Ann always asks. Gives the answer's code together with the ticket, which is empty when the
    // request was refused.
    const auto TicketFor = [&Service, &Ann](const FString& HostId)
    {
        const TUniquePtr<FHttpServerResponse> Answer =
            Ask(Service, "/links/ticket", Tok(Ann) + ",\"host\":\"" + HostId + "\"");
        const TSharedPtr<FJsonObject> Object = Answer->Code == 200 ? ParseAnswer(*Answer) : nullptr;
        return std::make_pair(Answer->Code, Object ? Object->GetStringField("ticket") : FString());
    };
    // The host's id is given in upper case, and the ticket still works for the host below, so
    // letter case doesn't matter here either.
    const auto Made = TicketFor(Host.UserId.ToUpper());
    const FString Ticket = Made.second;
    ASSERT_EQ(Made.first, 200);
    ASSERT_EQ(Ticket.Len(), 64);
    EXPECT_EQ(TicketFor(Ann.UserId).first, 404) << "no ticket for one's own game";
    EXPECT_EQ(TicketFor("0123456789abcdef0123456789abcdef").first, 404) << "nor for a player the service doesn't know";
    EXPECT_EQ(Ask(Service, "/links/ticket", "\"host\":\"" + Host.UserId + "\"")->Code, 401);

    // Asks whose ticket this is with the token of the player it was shown to. The service thus
    // learns who is checking from the sign-in and not from anything the request claims.
    const auto Check = [&Service](const FSignedIn& By, const FString& Shown)
    {
        const TUniquePtr<FHttpServerResponse> Answer =
            Ask(Service, "/links/check", Tok(By) + ",\"ticket\":\"" + Shown + "\"");
        const TSharedPtr<FJsonObject> Object = Answer->Code == 200 ? ParseAnswer(*Answer) : nullptr;
        return std::make_pair(Answer->Code, Object ? Object->GetStringField("userId") : FString());
    };
    // The wrong asker, a changed ticket and an empty one all get the same 404, so the code doesn't
    // tell which of them it was. The changed ticket swaps only its last character, "0" to "1" or
    // anything else to "0", so it keeps its 64 characters and still differs. The repeated check
    // shows that a ticket isn't used up by the first.
    const struct
    {
        const char* Name;
        const FSignedIn& By;
        FString Shown;
        int32 Code;
    } Cases[] = {
        {"its host", Host, Ticket, 200},
        {"its host, twice (a joiner following the host)", Host, Ticket, 200},
        {"another host shown it", Other, Ticket, 404},
        {"its joiner", Ann, Ticket, 404},
        {"a changed ticket", Host, Ticket.Left(63) + (Ticket[63] == '0' ? "1" : "0"), 404},
        {"no ticket", Host, "", 404},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const auto [Code, UserId] = Check(Case.By, Case.Shown);
        EXPECT_EQ(Code, Case.Code);
        // The id given back is Ann's, who asked for the ticket, and not that of the host checking
        // it. A refusal gives none.
        EXPECT_EQ(UserId, Case.Code == 200 ? Ann.UserId : FString());
    }
    FString Store;
    ASSERT_TRUE(FFileHelper::LoadFileToString(Store, *StorePath));
    EXPECT_EQ(Store.Find(Ticket), -1);

    // This passes the lifetime of the host's own sign-in as well. Without the new login below the
    // check would be refused with 401 for the host's token, and the 404 for the lapsed ticket
    // would never be reached.
    Clock += FOnlineService::SignInSeconds + 1;
    const TSharedPtr<FJsonObject> Again =
        ParseAnswer(*Ask(Service, "/connect/login", "\"deviceId\":\"" + Host.DeviceId + "\""));
    ASSERT_TRUE(Again);
    Host.Token = Again->GetStringField("token");
    EXPECT_EQ(Check(Host, Ticket).first, 404) << "a ticket lasts as long as a sign-in";
}
