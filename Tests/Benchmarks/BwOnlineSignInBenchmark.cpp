// What a sign-in to the online-services stand-in costs: one device-id login over loopback, from the request to its
// answer on the game thread, the service and the client ticked by the same loop as a frame would.
#include "../Http/HttpTestSupport.h"
#include "Containers/Ticker.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "HttpServer.h"
#include "OnlineService.h"
#include "OnlineServicesHttp.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace BwOnlineSignInBenchmarkPrivate
{
EOnlineResult Await(TOptional<EOnlineResult>& Result)
{
    while (!Result)
    {
        FTSTicker::GetCoreTicker().Tick(0.0f);
    }
    const EOnlineResult Got = *Result;
    Result.reset();
    return Got;
}

void BM_SignInRoundTrip(benchmark::State& State)
{
    const char* const Temp = std::getenv("TMPDIR");
    const FString Folder = FPaths::Combine(Temp && Temp[0] != '\0' ? Temp : "/tmp", "BwOnlineSignInBenchmark");
    IFileManager::Get().DeleteDirectory(Folder, false, true);
    const uint32 Port = BwHttpTest::FindFreePort();
    const TSharedPtr<FHttpRouter> Router = FHttpServerModule::Get().GetHttpRouter(Port);
    if (!Router)
    {
        State.SkipWithError("no port");
        return;
    }
    FOnlineService Service("bench", "bench-secret", FPaths::Combine(Folder, "store.json"));
    Service.Bind(*Router);
    FOnlineServicesHttp Client(FString::Printf("http://127.0.0.1:%u", Port), "bench", "bench-secret",
                               FPaths::Combine(Folder, "DeviceId.txt"));
    TOptional<EOnlineResult> Result;
    const auto Store = [&Result](const EOnlineResult Got) { Result = Got; };
    Client.CreateDeviceId("PC", Store);
    Await(Result);
    for (auto _ : State)
    {
        Client.SignIn("Bench", Store);
        if (Await(Result) != EOnlineResult::Success)
        {
            State.SkipWithError("the sign-in failed");
            break;
        }
    }
    FHttpServerModule::Get().StopAllListeners();
    FHttpServerModule::Get().StartAllListeners();
    IFileManager::Get().DeleteDirectory(Folder, false, true);
}
BENCHMARK(BM_SignInRoundTrip)->Unit(benchmark::kMicrosecond);
} // namespace BwOnlineSignInBenchmarkPrivate

BENCHMARK_MAIN();
