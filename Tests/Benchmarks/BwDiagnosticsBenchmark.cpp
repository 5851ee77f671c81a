// What the diagnostics cost: the log counter per message (one thread, and four logging at once), the balance
// log's per-frame sampling step and a summary of 10,000 frames, what measuring itself costs (the "self"
// figures a summary reports), and the small JSON reader of a model's JSON chunk against the engine's reader.
#include "BwBenchmarkMain.h"
#include "Diagnostics/BwBalanceLog.h"
#include "Diagnostics/BwLogCounter.h"
#include "Engine/TestWorld.h"
#include "Engine/World.h"
#include "FrameProfile/BwFrameProfile.h"
#include "Misc/App.h"
#include "Json/BwJsonValue.h"
#include "Json/JsonObject.h"
#include "Json/JsonReader.h"
#include "Json/JsonSerializer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace BwDiagnosticsBenchmarkPrivate
{
FBwLogCounter& SharedCounter()
{
    static FBwLogCounter Counter;
    return Counter;
}

// A warning in one of a few categories, as a match's log lines come; the counter takes them every so often, as
// the balance log does at each wave line.
void BM_LogCounterWarning(benchmark::State& State)
{
    FBwLogCounter& Counter = SharedCounter();
    static const char* const Categories[] = {"LogBwCore", "LogNet", "LogAudio", "LogTheme"};
    int64 Index = 0;
    for (auto _ : State)
    {
        Counter.Serialize("A tower's spec has come without its look; it's drawn plain.", ELogVerbosity::Warning,
                          Categories[Index++ & 3]);
        if (State.thread_index() == 0 && (Index & 4095) == 0)
        {
            benchmark::DoNotOptimize(Counter.Take());
        }
    }
    State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_LogCounterWarning)->Threads(1)->Threads(4)->UseRealTime();

// The common case: a line below warning, which the counter looks at and lets go.
void BM_LogCounterDisplay(benchmark::State& State)
{
    FBwLogCounter& Counter = SharedCounter();
    for (auto _ : State)
    {
        Counter.Serialize("Wave 3 begins.", ELogVerbosity::Display, "LogBwCore");
    }
    State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_LogCounterDisplay)->Threads(1)->Threads(4)->UseRealTime();

// A balance log open in a world of its own.
struct FOpenLog
{
    FOpenLog()
    {
        FWorldCreationParams Params;
        Params.Map = "L_DiagnosticsBenchmark";
        World = std::make_unique<FTestWorld>(Params);
        Log = UBwBalanceLog::Get(World->Get());
        FBwBalanceLogStart Start;
        Start.Mode = "Quick";
        Start.Difficulty = "Medium";
        Start.Wave = 1;
        Log->StartGame(Start, nullptr);
    }
    ~FOpenLog() { World->Destroy(EEndPlayReason::LevelTransition); }

    // One frame of 16.7 ms, every 64th a hitch, with a little booked to the ledger as a played frame books it.
    void Frame(const int64 Index)
    {
        BwFrameProfile::AddPhase(EBwFramePhase::Enemies, 0.0004);
        BwFrameProfile::AddCount(EBwFrameCounter::EnemySteps, 30);
        const double Seconds = (Index & 63) == 0 ? 0.12 : 0.0167;
        FApp::SetDeltaTime(Seconds);
        Log->Tick(static_cast<float>(Seconds));
    }

    std::unique_ptr<FTestWorld> World;
    UBwBalanceLog* Log = nullptr;
};

void BM_FrameSamplingStep(benchmark::State& State)
{
    FOpenLog Open;
    int64 Index = 0;
    for (auto _ : State)
    {
        Open.Frame(++Index);
        if ((Index & 16383) == 0)
        {
            // Keeps the frame list the length a wave leaves it.
            State.PauseTiming();
            benchmark::DoNotOptimize(Open.Log->MakePerfObject());
            State.ResumeTiming();
        }
    }
}
BENCHMARK(BM_FrameSamplingStep)->Unit(benchmark::kNanosecond);

void BM_SummaryOf10000Frames(benchmark::State& State)
{
    FOpenLog Open;
    for (auto _ : State)
    {
        State.PauseTiming();
        for (int64 Index = 0; Index < 10000; ++Index)
        {
            Open.Frame(Index);
        }
        State.ResumeTiming();
        benchmark::DoNotOptimize(Open.Log->MakePerfObject());
    }
}
BENCHMARK(BM_SummaryOf10000Frames)->Unit(benchmark::kMicrosecond);

// The "self" figures: the clock's and the sample map's cost, measured once a process, and the estimate of a
// wave's measuring from them.
void BM_SelfFigures(benchmark::State& State)
{
    FBwClockCost Cost;
    for (auto _ : State)
    {
        Cost = BwMeasureClockCost();
        benchmark::DoNotOptimize(Cost);
    }
    State.counters["clockNs"] = Cost.ClockNs;
    State.counters["ledgerNs"] = Cost.LedgerNs;
    FBwLagLedger Wave;
    Wave.PhaseSamples[static_cast<int32>(EBwFramePhase::Enemies)] = 20000;
    Wave.RoleSamples[0] = 40000;
    Cost.SampleUpdates = 30000;
    State.counters["estMsForAWave"] = Wave.ScopeCost(Cost) * 1000.0;
    State.counters["freshLedgerNs"] = BwMeasureLedgerCost();
}
BENCHMARK(BM_SelfFigures);

// A model's JSON chunk: nodes, meshes with their accessors and views, materials, a few long arrays of numbers.
std::string ModelJson()
{
    std::string Json = "{\"asset\":{\"version\":\"2.0\",\"generator\":\"Brambleward benchmark\"},\"nodes\":[";
    for (int32 Node = 0; Node < 400; ++Node)
    {
        Json += (Node ? "," : "") + std::string("{\"name\":\"Node ") + std::to_string(Node) +
                "\",\"mesh\":" + std::to_string(Node % 100) + ",\"translation\":[1.25,-0.5," + std::to_string(Node) +
                ".75],\"rotation\":[0,0.7071068,0,0.7071068],\"scale\":[1,1,1]}";
    }
    Json += "],\"meshes\":[";
    for (int32 Mesh = 0; Mesh < 100; ++Mesh)
    {
        Json += (Mesh ? "," : "") + std::string("{\"primitives\":[{\"attributes\":{\"POSITION\":") +
                std::to_string(Mesh * 3) + ",\"NORMAL\":" + std::to_string(Mesh * 3 + 1) +
                "},\"indices\":" + std::to_string(Mesh * 3 + 2) + ",\"material\":0}]}";
    }
    Json += "],\"accessors\":[";
    for (int32 Accessor = 0; Accessor < 300; ++Accessor)
    {
        Json += (Accessor ? "," : "") + std::string("{\"bufferView\":") + std::to_string(Accessor) +
                ",\"componentType\":5126,\"count\":24,\"type\":\"VEC3\",\"min\":[-0.5,-0.5,-0.5],\"max\":[0.5,0.5,"
                "0.5]}";
    }
    Json += "],\"bufferViews\":[";
    for (int32 View = 0; View < 300; ++View)
    {
        Json += (View ? "," : "") + std::string("{\"buffer\":0,\"byteOffset\":") + std::to_string(View * 288) +
                ",\"byteLength\":288}";
    }
    Json += "],\"extras\":{\"weights\":[";
    for (int32 Weight = 0; Weight < 20000; ++Weight)
    {
        Json += (Weight ? "," : "") + std::to_string(Weight % 97) + ".125";
    }
    Json += "]},\"materials\":[{\"name\":\"Bark \\u00e9\",\"pbrMetallicRoughness\":{\"baseColorFactor\":[0.4,0.3,"
            "0.2,1]}}]}";
    return Json;
}

void BM_JsonValueReader(benchmark::State& State)
{
    const std::string Json = ModelJson();
    for (auto _ : State)
    {
        FBwJsonValue Document;
        if (!FBwJsonParser::ParseDocument(reinterpret_cast<const uint8*>(Json.data()), Json.size(), Document))
        {
            State.SkipWithError("the model's JSON wasn't read");
            return;
        }
        benchmark::DoNotOptimize(Document);
    }
    State.counters["kiB"] = static_cast<double>(Json.size()) / 1024.0;
    State.SetBytesProcessed(State.iterations() * static_cast<int64>(Json.size()));
}
BENCHMARK(BM_JsonValueReader)->Unit(benchmark::kMicrosecond);

void BM_EngineJsonReader(benchmark::State& State)
{
    const FString Json(ModelJson().c_str());
    for (auto _ : State)
    {
        TSharedPtr<FJsonObject> Document;
        if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Json), Document))
        {
            State.SkipWithError("the model's JSON wasn't read");
            return;
        }
        benchmark::DoNotOptimize(Document);
    }
    State.SetBytesProcessed(State.iterations() * static_cast<int64>(Json.Len()));
}
BENCHMARK(BM_EngineJsonReader)->Unit(benchmark::kMicrosecond);
} // namespace BwDiagnosticsBenchmarkPrivate

int main(int ArgC, char** ArgV)
{
    return BwRunBenchmarksWithOwnSavedFolder(ArgC, ArgV, "BwDiagnosticsBenchmark");
}
