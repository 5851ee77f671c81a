// The bytes a host sends one joiner on a busy board: 200 towers firing (their figures and their unreliable
// fire cosmetics), 300 enemies taking hits, re-sending their progress twice a second and turning over as a wave
// goes on. Host and joiner run in one process over the loopback transport, a frame of 1/60 s each; the figures
// count the payload the host sent the joiner (the transport's own headers come on top: about 40 bytes a
// packet for ENet over UDP and IP).
#include "BwNetBandwidthBenchmarkTypes.h"
#include "Config/ConfigCacheIni.h"
#include "Engine/NetConnection.h"
#include "Engine/World.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "IpNetDriver.h"
#include "Misc/CommandLine.h"
#include "Net/UnrealNetwork.h"
#include "NetTestPair.h"
#include "NetTransport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <unistd.h>

ABwBenchTower::ABwBenchTower()
{
    bReplicates = true;
}

void ABwBenchTower::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME_CONDITION(ABwBenchTower, Spec, COND_InitialOnly);
    DOREPLIFETIME(ABwBenchTower, OwnerName);
    DOREPLIFETIME(ABwBenchTower, Tier);
    DOREPLIFETIME(ABwBenchTower, Kills);
    DOREPLIFETIME(ABwBenchTower, DamageDealt);
    DOREPLIFETIME(ABwBenchTower, GoldEarned);
    DOREPLIFETIME(ABwBenchTower, TargetingMode);
    DOREPLIFETIME(ABwBenchTower, Tired);
    DOREPLIFETIME(ABwBenchTower, WavesStood);
    DOREPLIFETIME(ABwBenchTower, bActed);
}

void ABwBenchTower::MulticastFireCosmetics_Implementation(FVector_NetQuantize, uint8) {}

ABwBenchEnemy::ABwBenchEnemy()
{
    bReplicates = true;
    SetNetUpdateFrequency(30.0f);
}

void ABwBenchEnemy::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(ABwBenchEnemy, Kind);
    DOREPLIFETIME(ABwBenchEnemy, Health);
    DOREPLIFETIME(ABwBenchEnemy, ShieldLeft);
    DOREPLIFETIME(ABwBenchEnemy, bSlowed);
    DOREPLIFETIME(ABwBenchEnemy, bFrozen);
    DOREPLIFETIME(ABwBenchEnemy, BurnStacks);
    DOREPLIFETIME(ABwBenchEnemy, bDied);
    DOREPLIFETIME(ABwBenchEnemy, Progress);
}

namespace BwNetBandwidthBenchmarkPrivate
{
constexpr int32 TowerCount = 200;
constexpr int32 EnemyCount = 300;
constexpr float FrameSeconds = 1.0f / 60.0f;
// Each tower fires about every 0.8 s; each enemy re-sends its progress every 0.5 s; five enemies a second die
// and five come.
constexpr double ShotsPerSecond = TowerCount / 0.8;
constexpr double ProgressPerSecond = EnemyCount / 0.5;
constexpr double TurnoverPerSecond = 5.0;
constexpr double StatusChangesPerSecond = 60.0;

class FBusyBoard
{
public:
    FBusyBoard()
    {
        FString Error;
        if (!Pair.HostAndJoin(Error, FString(), "L_Test?game=/Script/Engine.GameModeBase?listen"))
        {
            std::fprintf(stderr, "The board's join failed: %s\n", *Error);
            std::abort();
        }
        for (int32 Index = 0; Index < TowerCount; ++Index)
        {
            ABwBenchTower* const Tower = Pair.HostWorld()->SpawnActor<ABwBenchTower>(
                FVector(Index % 20 * 200.0, Index / 20 * 200.0, 0.0), FRotator());
            Tower->Spec.Kind = FName("Marksman");
            Tower->Spec.Stats.assign(24, 1.5f);
            Tower->Spec.Traits = {FName("Splash"), FName("Chain")};
            Tower->OwnerName = "Player";
            Towers.push_back(Tower);
        }
        for (int32 Index = 0; Index < EnemyCount; ++Index)
        {
            SpawnEnemy();
        }
        // The first replication of the board is no part of the steady figure.
        Pair.Tick(120, FrameSeconds);
    }

    // One frame of the board's changes, then the host's and the joiner's frames.
    void Frame()
    {
        for (int32 Shot = Due(ShotsPerSecond, ShotDebt); Shot > 0; --Shot)
        {
            ABwBenchTower* const Tower = Towers[Pick(Towers.size())];
            ABwBenchEnemy* const Enemy = Enemies[Pick(Enemies.size())];
            Enemy->Health -= 7.5f;
            Tower->DamageDealt += 7.5;
            if (Random() % 8 == 0)
            {
                ++Tower->Kills;
                Tower->GoldEarned += 3;
            }
            Tower->MulticastFireCosmetics(Enemy->GetActorLocation(), 0);
        }
        for (int32 Update = Due(ProgressPerSecond, ProgressDebt); Update > 0; --Update)
        {
            ABwBenchEnemy* const Enemy = Enemies[Pick(Enemies.size())];
            Enemy->Progress.Distance += 60.0f;
            Enemy->Progress.Sequence = static_cast<uint8>(Enemy->Progress.Sequence % 255 + 1);
        }
        for (int32 Change = Due(StatusChangesPerSecond, StatusDebt); Change > 0; --Change)
        {
            ABwBenchEnemy* const Enemy = Enemies[Pick(Enemies.size())];
            Enemy->bSlowed = !Enemy->bSlowed;
            ++Enemy->BurnStacks;
        }
        for (int32 Turn = Due(TurnoverPerSecond, TurnoverDebt); Turn > 0; --Turn)
        {
            const size_t Index = Pick(Enemies.size());
            Enemies[Index]->Destroy();
            Enemies.erase(Enemies.begin() + static_cast<std::ptrdiff_t>(Index));
            SpawnEnemy();
        }
        Pair.Tick(1, FrameSeconds);
    }

    const UNetConnection& JoinerLink() const { return *Pair.HostDriver()->ClientConnections.front(); }
    int32 JoinerActors() const { return Pair.JoinerDriver()->NumReplicatedActors(); }

private:
    void SpawnEnemy()
    {
        ABwBenchEnemy* const Enemy =
            Pair.HostWorld()->SpawnActor<ABwBenchEnemy>(FVector(Pick(4000), Pick(4000), 0.0), FRotator());
        Enemy->Kind = FName("Brute");
        Enemy->Health = 500.0f;
        Enemy->Progress.Speed = 120.0f;
        Enemies.push_back(Enemy);
    }

    // How many of an event that happens so often a second fall in this frame.
    static int32 Due(const double PerSecond, double& Debt)
    {
        Debt += PerSecond * FrameSeconds;
        const int32 Count = static_cast<int32>(Debt);
        Debt -= Count;
        return Count;
    }

    size_t Pick(const size_t Count) { return static_cast<size_t>(Random() % Count); }

    FNetTestPair Pair;
    TArray<ABwBenchTower*> Towers;
    TArray<ABwBenchEnemy*> Enemies;
    std::mt19937 Random{1234};
    double ShotDebt = 0.0;
    double ProgressDebt = 0.0;
    double StatusDebt = 0.0;
    double TurnoverDebt = 0.0;
};
} // namespace BwNetBandwidthBenchmarkPrivate

static void BM_BusyBoardBandwidth(benchmark::State& Bench)
{
    using namespace BwNetBandwidthBenchmarkPrivate;
    FBusyBoard Board;
    const int64 BytesBefore = Board.JoinerLink().OutTotalBytes;
    const int64 PacketsBefore = Board.JoinerLink().OutTotalPackets;
    int64 Frames = 0;
    for (auto _ : Bench)
    {
        Board.Frame();
        ++Frames;
    }
    const double Seconds = static_cast<double>(Frames) * FrameSeconds;
    const double Bytes = static_cast<double>(Board.JoinerLink().OutTotalBytes - BytesBefore);
    const double Packets = static_cast<double>(Board.JoinerLink().OutTotalPackets - PacketsBefore);
    Bench.counters["joiner_kB_per_s"] = benchmark::Counter(Bytes / 1024.0 / Seconds);
    Bench.counters["joiner_packets_per_s"] = benchmark::Counter(Packets / Seconds);
    Bench.counters["actors_on_joiner"] = benchmark::Counter(Board.JoinerActors());
}
BENCHMARK(BM_BusyBoardBandwidth)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The board's figures need the engine's configuration and a saved folder of their own.
int main(int ArgC, char** ArgV)
{
    benchmark::Initialize(&ArgC, ArgV);
    char Folder[] = "/tmp/BwNetBench-XXXXXX";
    if (::mkdtemp(Folder) == nullptr)
    {
        return 1;
    }
    FCommandLine::Set(FString::Printf("-saveddir=\"%s/Saved\" -unattended", Folder));
    FConfigCacheIni::InitializeConfigSystem();
    BwSetNetTransportKind(ENetTransportKind::Loopback);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FConfigCacheIni::ExitConfigSystem();
    IFileManager::Get().DeleteDirectory(Folder, false, true);
    return 0;
}
