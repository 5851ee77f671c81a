// What the home network and HTTP cost a frame: the LAN tick's reading under a flood of datagrams (each tick reads
// at most 32 however many wait, and a flooding sender is parsed at most twice a second), the HTTP server's and
// client's ticks with nothing to do, and the theme share service's tick, idle and while a joiner downloads.
#include "Config/ConfigCacheIni.h"
#include "Containers/Ticker.h"
#include "Engine/GameInstance.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "HttpClient.h"
#include "HttpServer.h"
#include "Misc/CommandLine.h"
#include "Online/BwLanSubsystem.h"
#include "Theme/Share/BwThemeShareServer.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"
#include "UdpSocket.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

namespace BwOnlineTickBenchmarkPrivate
{
uint32 FreeUdpPort()
{
    FUdpSocket Socket;
    FString Error;
    return Socket.Create(Error) && Socket.Bind(0, Error) ? Socket.GetLocalPort() : 0;
}

// One LAN tick's read while the socket holds at least a tick's worth of a flood: 32 datagrams from 32 senders,
// announcements that parse (the flooder's ports change, so spacing doesn't spare the parse).
void BM_LanTickUnderFlood(benchmark::State& State)
{
    const uint32 Port = FreeUdpPort();
    const FString Saved = FCommandLine::Get();
    FCommandLine::Set(Saved + FString::Printf(" -BwLanTestPort=%u", Port));
    const TStrongObjectPtr<UGameInstance> GameInstance{NewObject<UGameInstance>()};
    GameInstance->Init();
    UBwLanSubsystem* const Lan = UBwLanSubsystem::Get(GameInstance.Get());
    Lan->StartListening();
    TArray<TUniquePtr<FUdpSocket>> Flooders;
    for (int32 Index = 0; Index < UBwLanSubsystem::MaxDatagramsPerTick; ++Index)
    {
        auto Socket = MakeUnique<FUdpSocket>();
        FString Error;
        Socket->Create(Error);
        Flooders.push_back(std::move(Socket));
    }
    const std::string Text = "Brambleward-LAN 1\nId=0123456789ABCDEF0123456789ABCDEF\nPort=7777\nHost=Flood\n"
                             "Theme=Hedgerow\nMode=Endless\nMap=Meadow\nWave=12\nPlayers=3\nDifficulty=Medium\n"
                             "Version=0.1.0";
    int64 Read = 0;
    for (auto _ : State)
    {
        State.PauseTiming();
        for (const TUniquePtr<FUdpSocket>& Flooder : Flooders)
        {
            Flooder->SendTo(0x7F000001u, Port, reinterpret_cast<const uint8*>(Text.data()),
                            static_cast<int32>(Text.size()));
        }
        // The spacing would drop these senders' next datagrams unparsed: the flood at its worst parses each.
        Lan->ExpireGames(1e12);
        State.ResumeTiming();
        Read += Lan->ReadListener();
    }
    State.counters["datagrams/tick"] = benchmark::Counter(static_cast<double>(Read) / State.iterations());
    GameInstance->Shutdown();
    FCommandLine::Set(Saved);
}
BENCHMARK(BM_LanTickUnderFlood)->Unit(benchmark::kMicrosecond);

// A frame's HTTP ticks while a port listens and nobody asks: the server's one poll and the client's nothing.
void BM_IdleHttpTick(benchmark::State& State)
{
    TSharedPtr<FHttpRouter> Router;
    for (uint32 Port = 47800; !Router && Port < 47900; ++Port)
    {
        Router = FHttpServerModule::Get().GetHttpRouter(Port);
    }
    for (auto _ : State)
    {
        FHttpServerModule::Get().Tick();
        FHttpClient::Get().Tick();
    }
    FHttpServerModule::Get().StopAllListeners();
}
BENCHMARK(BM_IdleHttpTick)->Unit(benchmark::kMicrosecond);

// A folder theme of theme.json and a 64 MiB model, shared from a free port of 47900 on.
struct FSharedTheme
{
    FSharedTheme()
    {
        Folder = FPaths::Combine(FPaths::ProjectSavedDir(), "ShareBenchmark/Forest");
        FFileHelper::SaveStringToFile("{}", FPaths::Combine(Folder, "theme.json"));
        FFileHelper::SaveArrayToFile(TArray<uint8>(64 * 1024 * 1024, 7), FPaths::Combine(Folder, "Models/Big.glb"));
        FString Reason;
        BwMakeFolderThemeManifest(Folder, "Forest", Manifest, Reason);
        Server = MakeUnique<FBwThemeShareServer>(47900, 100);
        Server->Start(Folder, Manifest);
    }
    ~FSharedTheme()
    {
        Server.reset();
        IFileManager::Get().DeleteDirectory(FPaths::GetPath(Folder), false, true);
    }

    FString Folder;
    FBwThemeManifest Manifest;
    TUniquePtr<FBwThemeShareServer> Server;
};

// A frame's HTTP ticks while the theme is shared and nobody asks.
void BM_ThemeShareIdleTick(benchmark::State& State)
{
    const FSharedTheme Shared;
    for (auto _ : State)
    {
        FHttpServerModule::Get().Tick();
        FHttpClient::Get().Tick();
    }
}
BENCHMARK(BM_ThemeShareIdleTick)->Unit(benchmark::kMicrosecond);

// A frame's HTTP ticks while a joiner on loopback downloads the model's 4 MiB pieces one after another, as the
// download client asks for them: the share's throughput and its longest frame.
void BM_ThemeShareTickServing(benchmark::State& State)
{
    const FSharedTheme Shared;
    // Models/Big.glb sorts before theme.json.
    const FString Base = FString::Printf("http://127.0.0.1:%u/brambleward/theme/files/0/", Shared.Server->GetPort());
    const int64 Pieces = Shared.Manifest.Files[0].Size / FBwThemeShareServer::ChunkBytes;
    int64 Next = 0;
    int64 Bytes = 0;
    bool bAsking = false;
    double Longest = 0.0;
    for (auto _ : State)
    {
        if (!bAsking)
        {
            FHttpRequest Request;
            Request.Url = Base + FString::Printf("%lld", static_cast<long long>(Next));
            bAsking = true;
            FHttpClient::Get().Send(std::move(Request),
                                    [&](const FHttpResponse& Response)
                                    {
                                        Bytes += static_cast<int64>(Response.Body.size());
                                        Next = (Next + 1) % Pieces;
                                        bAsking = false;
                                    });
        }
        const auto Start = std::chrono::steady_clock::now();
        FHttpServerModule::Get().Tick();
        FTSTicker::GetCoreTicker().Tick(0.001f);
        Longest = std::max(Longest,
                           std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - Start).count());
    }
    State.SetBytesProcessed(Bytes);
    State.counters["longest frame us"] = Longest;
}
BENCHMARK(BM_ThemeShareTickServing)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
} // namespace BwOnlineTickBenchmarkPrivate

int main(int ArgC, char** ArgV)
{
    const char* const Temp = std::getenv("TMPDIR");
    FString Folder = FPaths::Combine(Temp && Temp[0] != '\0' ? Temp : "/tmp", "BwOnlineTickBenchmark-XXXXXX");
    if (::mkdtemp(Folder.GetStdString().data()) == nullptr)
    {
        return 1;
    }
    FCommandLine::Set(FString::Printf("-saveddir=\"%s\" -unattended", *Folder));
    FConfigCacheIni::InitializeConfigSystem();
    benchmark::Initialize(&ArgC, ArgV);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FConfigCacheIni::ExitConfigSystem();
    IFileManager::Get().DeleteDirectory(Folder, false, true);
    return 0;
}
