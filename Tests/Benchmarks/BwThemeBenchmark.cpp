// The themes' readers and builders: a GLB model of 200,000 triangles read, ten seconds of stereo WAV read, the
// L_Meadow terrain rebuilt, the Mouth Sounds folder theme built whole (with the longest frame its placing took),
// and a frame of L_Meadow under the built-in theme's light, haze and grade with water over its valley at
// 1280 x 720 under Mesa's llvmpipe.
#include "Async/TaskGraph.h"
#include "BwBenchmarkScreen.h"
#include "Config/ConfigCacheIni.h"
#include "Containers/Ticker.h"
#include "Engine/GameInstance.h"
#include "Engine/TestWorld.h"
#include "EngineUtils.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "GameFeatures/GameFeaturesSubsystem.h"
#include "Maps/MapLoader.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/Guid.h"
#include "Models/BwGlbReader.h"
#include "Modules/ModuleManager.h"
#include "Rules/BwGameRules.h"
#include "Sound/WavReader.h"
#include "Theme/BwTerrain.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSettings.h"
#include "Theme/BwThemeSlotRegistry.h"
#include "Theme/BwThemeSubsystem.h"
#include "Theme/Folder/BwFolderThemeBuild.h"
#include "Theme/Folder/BwFolderThemePlaces.h"
#include "UObject/Casts.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

namespace BwThemeBenchmarkPrivate
{
// Appends the four bytes lowest first, the order GLB and WAV both use, whatever the machine's own
// order. 48000 is 0xBB80 and goes in as 80 BB 00 00.
void PutU32(TArray<uint8>& Bytes, const uint32 Value)
{
    for (int32 Shift = 0; Shift < 32; Shift += 8)
    {
        Bytes.push_back(static_cast<uint8>(Value >> Shift));
    }
}

// A grid of 100,000 quads (200,000 triangles) as one primitive.
TArray<uint8> GridGlb()
{
    // 317 x 317 gives 100,489 cells, a little more than the 100,000 quads wanted, and 318 x 318 =
    // 101,124 corners.
    constexpr uint32 Side = 317;
    TArray<uint8> Bin;
    for (uint32 Y = 0; Y <= Side; ++Y)
    {
        for (uint32 X = 0; X <= Side; ++X)
        {
            for (const float Value : {static_cast<float>(X) * 0.01f, 0.0f, static_cast<float>(Y) * 0.01f})
            {
                uint32 Bits = 0;
                // Copying the bits gives PutU32 the float's exact pattern without reading a float
                // through an integer pointer, which C++ leaves undefined.
                std::memcpy(&Bits, &Value, 4);
                PutU32(Bin, Bits);
            }
        }
    }
    const size_t PositionBytes = Bin.size();
    uint32 Triangles = 0;
    // Both loops test the count, so the grid ends partway through a row: 315 full rows make 99,855
    // quads and the next row adds the last 145. The corners beyond them stay in the position data,
    // which is why the accessor below counts all 101,124.
    for (uint32 Y = 0; Y < Side && Triangles < 200000; ++Y)
    {
        for (uint32 X = 0; X < Side && Triangles < 200000; ++X)
        {
            const uint32 A = Y * (Side + 1) + X;
            // Two triangles share the edge from A + 1 to A + Side + 1. The first cell gives 0,
            // 318, 1 and 1, 318, 319; both wind the same way, so their normals point along +Y.
            for (const uint32 Index : {A, A + Side + 1, A + 1, A + 1, A + Side + 1, A + Side + 2})
            {
                PutU32(Bin, Index);
            }
            Triangles += 2;
        }
    }
    const size_t IndexBytes = Bin.size() - PositionBytes;
    std::string Json =
        "{\"asset\":{\"version\":\"2.0\"},\"buffers\":[{\"byteLength\":" + std::to_string(Bin.size()) +
        "}],\"bufferViews\":[{\"buffer\":0,\"byteLength\":" + std::to_string(PositionBytes) +
        "},{\"buffer\":0,\"byteOffset\":" + std::to_string(PositionBytes) +
        ",\"byteLength\":" + std::to_string(IndexBytes) +
        "}],\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"count\":" +
        std::to_string((Side + 1) * (Side + 1)) +
        ",\"type\":\"VEC3\"},{\"bufferView\":1,\"componentType\":5125,\"count\":" + std::to_string(Triangles * 3) +
        ",\"type\":\"SCALAR\"}],\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0},"
        "\"indices\":1}]}],\"nodes\":[{\"mesh\":0}],\"scenes\":[{\"nodes\":[0]}]}";
    // A GLB chunk has to end on a four-byte boundary, and spaces at the end don't change the JSON.
    // This has to come before the lengths are written, as they count the padding. Bin needs none,
    // being made of four-byte values only.
    while (Json.size() % 4 != 0)
    {
        Json += ' ';
    }
    TArray<uint8> Bytes;
    PutU32(Bytes, 0x46546C67);
    PutU32(Bytes, 2);
    // The whole file's length: a 12-byte header, then two chunks, each with 8 bytes of length and
    // type ahead of its data.
    PutU32(Bytes, static_cast<uint32>(12 + 8 + Json.size() + 8 + Bin.size()));
    PutU32(Bytes, static_cast<uint32>(Json.size()));
    PutU32(Bytes, 0x4E4F534A);
    Bytes.insert(Bytes.end(), Json.begin(), Json.end());
    PutU32(Bytes, static_cast<uint32>(Bin.size()));
    PutU32(Bytes, 0x004E4942);
    Bytes.insert(Bytes.end(), Bin.begin(), Bin.end());
    return Bytes;
}

// Ten seconds of 16-bit stereo at 48 kHz.
TArray<uint8> StereoWav()
{
    constexpr uint32 Frames = 480000;
    TArray<uint8> Bytes = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own first 8 bytes: the other 36 bytes of the 44-byte header
    // plus 4 bytes a frame, here 1,920,036.
    PutU32(Bytes, 36 + Frames * 4);
    Bytes.insert(Bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutU32(Bytes, 16);
    Bytes.insert(Bytes.end(), {1, 0, 2, 0});
    PutU32(Bytes, 48000);
    PutU32(Bytes, 48000 * 4);
    Bytes.insert(Bytes.end(), {4, 0, 16, 0, 'd', 'a', 't', 'a'});
    PutU32(Bytes, Frames * 4);
    // Counts single samples, two to a frame, so left takes the even values and right the odd ones.
    // The low 16 bits make a ramp that starts over every 65,536 samples; sample 300 is written as
    // 2C 01.
    for (uint32 Frame = 0; Frame < Frames * 2; ++Frame)
    {
        Bytes.push_back(static_cast<uint8>(Frame));
        Bytes.push_back(static_cast<uint8>(Frame >> 8));
    }
    return Bytes;
}

// Runs the game thread's tasks and tickers by hand until the flag is set. The flag is a reference
// because a callback changes it during the wait; a copy would never turn true. The sleep leaves
// time to worker threads, and with at least 200 microseconds a turn the limit of 20,000 turns
// comes after four seconds or more.
void Pump(const bool& bDone)
{
    for (int32 Turn = 0; Turn < 20000 && !bDone; ++Turn)
    {
        FTaskGraph::ProcessGameThreadTasks();
        FTSTicker::GetCoreTicker().Tick(0.0f);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// The plugins are registered before the path is loaded. The result is null if nothing loads or the
// asset has another class, so callers test it before use.
UBwThemeDataAsset* LoadBuiltInTheme()
{
    UGameFeaturesSubsystem::Get().RegisterBuiltInPlugins();
    return Cast<UBwThemeDataAsset>(GetDefault<UBwThemeSettings>()->DefaultTheme.ToSoftObjectPath().TryLoad());
}
} // namespace BwThemeBenchmarkPrivate

using namespace BwThemeBenchmarkPrivate;

// The file is made once, outside the timed loop; each pass reads it into a new model, so the time
// includes building and freeing that model.
static void BM_GlbRead200kTriangles(benchmark::State& Bench)
{
    const TArray<uint8> Bytes = GridGlb();
    for (auto _ : Bench)
    {
        FBwReadModel Model;
        std::string Reason;
        if (!BwReadGlb(Bytes.data(), Bytes.size(), Model, Reason))
        {
            // SkipWithError doesn't leave a range-based loop by itself, so the return has to
            // follow.
            Bench.SkipWithError(Reason.c_str());
            return;
        }
        // Nothing else uses the result, so this keeps the compiler from dropping the work.
        benchmark::DoNotOptimize(Model.Primitives.data());
    }
    Bench.SetBytesProcessed(static_cast<int64_t>(Bench.iterations() * Bytes.size()));
}
BENCHMARK(BM_GlbRead200kTriangles)->Unit(benchmark::kMillisecond);

static void BM_WavReadTenSecondsStereo(benchmark::State& Bench)
{
    const TArray<uint8> Bytes = StereoWav();
    for (auto _ : Bench)
    {
        FBwReadSound Sound;
        FString Reason;
        BwReadWav(Bytes.data(), static_cast<int64>(Bytes.size()), Sound, Reason);
        benchmark::DoNotOptimize(Sound.Samples.data());
    }
    Bench.SetBytesProcessed(static_cast<int64_t>(Bench.iterations() * Bytes.size()));
}
BENCHMARK(BM_WavReadTenSecondsStereo)->Unit(benchmark::kMillisecond);

// The map is loaded once, untimed, and the same terrain actor is then rebuilt on each pass.
static void BM_TerrainRebuildMeadow(benchmark::State& Bench)
{
    FWorldCreationParams Params;
    Params.Map = "/Game/Maps/L_Meadow";
    FTestWorld World(Params);
    FString Error;
    FMapLoader::LoadMap(*World.Get(), "/Game/Maps/L_Meadow", Error);
    ABwTerrain* Terrain = nullptr;
    // With more than one terrain the last one found is used; with none the pointer stays null and
    // the benchmark is skipped.
    for (TActorIterator<ABwTerrain> It(World.Get()); It; ++It)
    {
        Terrain = *It;
    }
    if (!Terrain)
    {
        Bench.SkipWithError("L_Meadow has no terrain");
        return;
    }
    for (auto _ : Bench)
    {
        Terrain->Rebuild();
    }
    Bench.counters["valley segments"] = static_cast<double>(Terrain->ValleySegments.size());
}
BENCHMARK(BM_TerrainRebuildMeadow)->Unit(benchmark::kMillisecond);

// Times a whole build from Start to its callback, including the slot registry made for each pass
// and the sleeps in Pump.
static void BM_MouthSoundsBuild(benchmark::State& Bench)
{
    UBwThemeDataAsset* const Base = LoadBuiltInTheme();
    const UBwGameRules* const Rules = LoadObject<UBwGameRules>(nullptr, "/Game/Data/DA_Rules_Bramble.DA_Rules_Bramble");
    FBwThemeEntry Entry;
    if (!Base || !Rules || !BwFindFolderTheme(FSoftObjectPath("/Temp/BwFolderThemes/MouthSounds.MouthSounds"), Entry))
    {
        Bench.SkipWithError("no built-in theme, rules or Mouth Sounds");
        return;
    }
    // Holds the base theme against garbage collection while the builds run over many turns.
    const TStrongObjectPtr<UBwThemeDataAsset> KeepBase(Base);
    double Longest = 0.0;
    for (auto _ : Bench)
    {
        const TSharedPtr<FBwFolderThemeBuild> Build =
            std::make_shared<FBwFolderThemeBuild>(Entry, BwBuildThemeSlotRegistry(*Rules));
        bool bDone = false;
        // The callback sets the same variable that Pump watches. If it has already run when Start
        // returns, Pump ends at once.
        Build->Start(Base, [&bDone](UBwThemeDataAsset*) { bDone = true; });
        Pump(bDone);
        // The worst frame over all passes, not an average; it is kept in seconds and reported in
        // milliseconds, so 0.004 shows as 4.
        Longest = std::max(Longest, Build->LongestPlacingFrame);
    }
    Bench.counters["longest placing frame ms"] = Longest * 1000.0;
}
// The count is fixed at three passes instead of being chosen by the library from the time taken.
BENCHMARK(BM_MouthSoundsBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

// Screen is declared first and so destroyed last, after the world, the game instance and the
// theme.
static void BM_ThemedMeadowFrame(benchmark::State& Bench)
{
    FBwBenchmarkScreen Screen;
    if (!Screen.Open(Bench, FIntPoint(1280, 720)))
    {
        return;
    }
    UBwThemeDataAsset* const Hedgerow = LoadBuiltInTheme();
    if (!Hedgerow)
    {
        Bench.SkipWithError("no built-in theme");
        return;
    }
    // The built-in theme with water in its valleys.
    const TStrongObjectPtr<UBwThemeDataAsset> Theme(DuplicateObject(Hedgerow, nullptr));
    // Only the variable's presence counts: even BW_NO_WATER=0 turns the water off. The depth is
    // set on the duplicate, so the loaded asset keeps its own.
    Theme->Water.Depth = std::getenv("BW_NO_WATER") ? 0.0f : 40.0f;
    const TStrongObjectPtr<UGameInstance> GameInstance(NewObject<UGameInstance>());
    GameInstance->Init();
    // The theme is made active before the world exists, so the map loads with it already in place.
    GameInstance->GetSubsystem<UBwThemeSubsystem>()->SetActiveTheme(Theme.Get());
    FWorldCreationParams Params;
    Params.Map = "/Game/Maps/L_Meadow";
    Params.OwningGameInstance = GameInstance.Get();
    FTestWorld World(Params);
    FString Error;
    FMapLoader::LoadMap(*World.Get(), "/Game/Maps/L_Meadow", Error);
    // One turn of the ticker and one world tick come before drawing. The loops below don't tick
    // the world again, so the timed frames all draw it at the same moment.
    FTSTicker::GetCoreTicker().Tick(0.0f);
    World->Tick(LEVELTICK_All, 1.0f / 60.0f);
    FOpenGLRenderer& Renderer = Screen.Renderer;
    // The first frames upload the theme's textures and meshes and compile its shaders.
    for (int32 Frame = 0; Frame < 3; ++Frame)
    {
        Renderer.BeginView(Screen.Size, Screen.View);
        Renderer.DrawWorld(*World.Get(), Screen.View);
        Screen.EndFrame();
    }
    for (auto _ : Bench)
    {
        Renderer.BeginView(Screen.Size, Screen.View);
        Renderer.DrawWorld(*World.Get(), Screen.View);
        Screen.EndFrame();
    }
    const FRenderFrameCounts& Counts = Renderer.GetFrameCounts();
    // A plain counter, not divided by the number of passes, as the renderer's counts are already
    // for a frame.
    Bench.counters["draws/frame"] = benchmark::Counter(static_cast<double>(Counts.DrawCalls));
    Bench.counters["triangles/frame"] = benchmark::Counter(static_cast<double>(Counts.Triangles));
}
BENCHMARK(BM_ThemedMeadowFrame)->Unit(benchmark::kMillisecond);

int main(int ArgC, char** ArgV)
{
    // Logs and saves go to a folder of the run's own, never a player's profile.
    const FString Saved = FPaths::Combine(std::filesystem::temp_directory_path().string().c_str(),
                                          "BwThemeBenchmark-" + FGuid::NewGuid().ToString());
    // Set before the config system and the modules start, so that they find the folder when they
    // look for it. The quotes keep a path with spaces in one piece, and the new GUID keeps runs at
    // the same time apart.
    FCommandLine::Set(FString::Printf("-saveddir=\"%s\" -unattended", *Saved));
    FApp::SetUnattended(true);
    FConfigCacheIni::InitializeConfigSystem();
    FModuleManager::Get().StartupModules();
    benchmark::Initialize(&ArgC, ArgV);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FModuleManager::Get().ShutdownModules();
    // Comes after the modules have shut down, so nothing they write on the way out is left behind.
    IFileManager::Get().DeleteDirectory(Saved, false, true);
    return 0;
}
