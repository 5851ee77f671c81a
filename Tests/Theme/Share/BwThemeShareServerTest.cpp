#include "Theme/Share/BwThemeShareServer.h"

#include "../../Http/HttpTestSupport.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "LogCapture.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

// The share service asked by the engine's client on loopback: the manifest, pieces at the 4 MiB edges, the 404s
// of bad numbers, 500 for a file changed or swapped for a link, the port range, and the stop.
namespace BwThemeShareServerTestPrivate
{
using namespace BwHttpTest;
constexpr int64 Piece = FBwThemeShareServer::ChunkBytes;

void WriteBytes(const FString& Path, const int64 Size)
{
    IFileManager::Get().MakeDirectory(FPaths::GetPath(Path), true);
    TArray<uint8> Bytes(static_cast<size_t>(Size));
    for (size_t Index = 0; Index < Bytes.size(); ++Index)
    {
        Bytes[Index] = static_cast<uint8>(Index * 7);
    }
    FFileHelper::SaveArrayToFile(Bytes, Path);
}

class BwThemeShareServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WriteBytes(Folder / "theme.json", 2);
        WriteBytes(Folder / "Models/Exact.glb", Piece);
        WriteBytes(Folder / "Models/Over.glb", Piece + 1);
        FString Reason;
        ASSERT_TRUE(BwMakeFolderThemeManifest(Folder.Get(), "Forest", Manifest, Reason)) << *Reason;
        // Models/Exact.glb, Models/Over.glb, theme.json
        ASSERT_EQ(Manifest.Files.size(), 3u);
        BasePort = FindFreePort();
    }
    void TearDown() override { FHttpServerModule::Get().StopAllListeners(); }

    FHttpResponse Ask(const FBwThemeShareServer& Server, const FString& Path, const FString& Verb = "GET") const
    {
        FHttpRequest Request;
        Request.Url = FString::Printf("http://127.0.0.1:%u/brambleward/theme%s", Server.GetPort(), *Path);
        Request.Verb = Verb;
        Request.MaxResponseBytes = 2 * Piece;
        return SendAndWait(Request);
    }

    const FTestFolder Folder{"BwThemeShare"};
    FBwThemeManifest Manifest;
    uint32 BasePort = 0;
};

TEST_F(BwThemeShareServerTest, ItServesTheManifestAndEachPieceUpToTheFilesEnd)
{
    FBwThemeShareServer Server(BasePort, 10);
    FLogCapture Log;
    ASSERT_TRUE(Server.Start(Folder.Get(), Manifest));
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, FString::Printf("Sharing theme Forest (3 files) on port %u.", BasePort)),
              1);
    const FHttpResponse Got = Ask(Server, "/manifest");
    EXPECT_EQ(Got.Code, 200);
    EXPECT_EQ(Got.ContentType, "application/json; charset=utf-8");
    FBwThemeManifest Read;
    FString Reason;
    ASSERT_TRUE(FBwThemeManifest::FromJson(Got.GetContentAsString(), Read, Reason)) << *Reason;
    EXPECT_EQ(Read.ComputeFingerprint(), Manifest.ComputeFingerprint());

    struct FCase
    {
        const char* Path;
        int32 Code;
        int64 Bytes;
    };
    const FCase Cases[] = {
        {"/files/0/0", 200, Piece},
        {"/files/0/1", 404, 0},
        {"/files/1/0", 200, Piece},
        {"/files/1/1", 200, 1},
        {"/files/1/2", 404, 0},
        {"/files/2/0", 200, 2},
        {"/files/3/0", 404, 0},
        {"/files/-1/0", 404, 0},
        {"/files/0/-1", 404, 0},
        {"/files/1/9223372036854775807", 404, 0},
        {"/files/1/99999999999999999999", 404, 0},
        {"/files/x/0", 404, 0},
        {"/files/1/1x", 404, 0},
        {"/files/1", 404, 0},
    };
    for (const FCase& Case : Cases)
    {
        const FHttpResponse Answer = Ask(Server, Case.Path);
        EXPECT_EQ(Answer.Code, Case.Code) << Case.Path;
        if (Case.Code == 200)
        {
            EXPECT_EQ(static_cast<int64>(Answer.Body.size()), Case.Bytes) << Case.Path;
            EXPECT_EQ(Answer.ContentType, "application/octet-stream") << Case.Path;
        }
    }
    // The piece after the first starts where it ends.
    const FHttpResponse Tail = Ask(Server, "/files/1/1");
    ASSERT_EQ(Tail.Body.size(), 1u);
    EXPECT_EQ(Tail.Body[0], static_cast<uint8>(Piece * 7));
    EXPECT_NE(Ask(Server, "/manifest", "POST").Code, 200);
}

TEST_F(BwThemeShareServerTest, AFileChangedOrSwappedForALinkIsRefusedWith500)
{
    const FTestFolder Outside("BwThemeShareOutside");
    WriteBytes(Outside / "secret.json", 2);
    FBwThemeShareServer Server(BasePort, 10);
    ASSERT_TRUE(Server.Start(Folder.Get(), Manifest));
    FLogCapture Log;
    WriteBytes(Folder / "Models/Over.glb", 10);
    EXPECT_EQ(Ask(Server, "/files/1/0").Code, 500);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "Could not read shared theme file Models/Over.glb."), 1);
    IFileManager::Get().Delete(*(Folder / "Models/Exact.glb"));
    EXPECT_EQ(Ask(Server, "/files/0/0").Code, 500);
    // theme.json becomes a link to a file of the same size outside the theme.
    IFileManager::Get().Delete(*(Folder / "theme.json"));
    std::filesystem::create_symlink((Outside / "secret.json").ToStdString(), (Folder / "theme.json").ToStdString());
    EXPECT_EQ(Ask(Server, "/files/2/0").Code, 500);
    // So does a folder on the way.
    std::filesystem::rename((Folder / "Models").ToStdString(), (Outside / "Models").ToStdString());
    std::filesystem::create_directory_symlink((Outside / "Models").ToStdString(), (Folder / "Models").ToStdString());
    WriteBytes(Outside / "Models/Over.glb", Piece + 1);
    EXPECT_EQ(Ask(Server, "/files/1/0").Code, 500);
}

TEST_F(BwThemeShareServerTest, APortAnotherHostHoldsIsSkippedAndNoneLeftFailsTheStart)
{
    // Another program (another host on this PC) holds the first port of the range.
    uint32 Taken = 0;
    const int Holder = ListenRaw(Taken, false);
    ASSERT_GE(Holder, 0);
    {
        FBwThemeShareServer Server(Taken, 2);
        FLogCapture Log;
        if (!Server.Start(Folder.Get(), Manifest))
        {
            ::close(Holder);
            GTEST_SKIP() << "the port after the taken one is taken too on this machine";
        }
        EXPECT_EQ(Server.GetPort(), Taken + 1);
        EXPECT_EQ(Log.Count(ELogVerbosity::Log,
                            FString::Printf("Port %u is in use (another host on this PC?); trying the next to share "
                                            "themes.",
                                            Taken)),
                  1);
    }
    FBwThemeShareServer Server(Taken, 1);
    FLogCapture Log;
    EXPECT_FALSE(Server.Start(Folder.Get(), Manifest));
    EXPECT_EQ(Server.GetPort(), 0u);
    EXPECT_EQ(Log.Count(ELogVerbosity::Error,
                        FString::Printf("Could not open any of ports %u to %u to share themes; players missing theme "
                                        "Forest will use their own.",
                                        Taken, Taken)),
              1);
    ::close(Holder);
}

TEST_F(BwThemeShareServerTest, AStartedServerSwitchesThemesOnItsPortAndItsEndStopsListening)
{
    auto Server = MakeUnique<FBwThemeShareServer>(BasePort, 10);
    ASSERT_TRUE(Server->Start(Folder.Get(), Manifest));
    const uint32 Port = Server->GetPort();
    FBwThemeManifest Other = Manifest;
    Other.PluginName = "Meadow";
    ASSERT_TRUE(Server->Start(Folder.Get(), Other));
    EXPECT_EQ(Server->GetPort(), Port);
    EXPECT_TRUE(Ask(*Server, "/manifest").GetContentAsString().Contains("\"Meadow\""));
    FLogCapture Log;
    Server.reset();
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Stopped sharing theme Meadow."), 1);
    FHttpRequest Request;
    Request.Url = FString::Printf("http://127.0.0.1:%u/brambleward/theme/manifest", Port);
    Request.TimeoutSeconds = 2;
    EXPECT_NE(SendAndWait(Request).Code, 200);
}
} // namespace BwThemeShareServerTestPrivate
