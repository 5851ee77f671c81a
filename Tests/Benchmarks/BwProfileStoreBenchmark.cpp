// What a record costs on this machine's disk: saving the player profile through the profile store (its
// temporary file, backup and sidecar, each flushed to the disk), fetching it again, and checking a score ledger
// of a thousand entries. Everything goes to a folder of its own, never to a real profile.
#include "Config/ConfigCacheIni.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "HAL/PlatformTime.h"
#include "Misc/CommandLine.h"
#include "Profile/BwPlayerProfile.h"
#include "Profile/BwProfileStore.h"
#include "Profile/BwScoreLedger.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

namespace BwProfileStoreBenchmarkPrivate
{
// A profile of a player some way in: ranks, combos, rivals and achievements.
UBwPlayerProfile* MakeSeasonedProfile()
{
    UBwPlayerProfile* const Profile = NewObject<UBwPlayerProfile>();
    Profile->LifetimeScore = 123456789;
    for (int32 Index = 0; Index < 40; ++Index)
    {
        Profile->SkillRanks.push_back(FBwSkillRank{FName(*FString::Printf("Node%d", Index)), 3});
        Profile->Combos.push_back(FString::Printf("Burn+Splash+Role%d", Index));
        Profile->Achievements.push_back(FBwEarnedAchievement{FName(*FString::Printf("Goal%d", Index)), 2, FDateTime()});
    }
    for (int32 Index = 0; Index < 20; ++Index)
    {
        FBwRival& Rival = Profile->Rivals.emplace_back();
        Rival.Name = FString::Printf("Friend %d", Index);
        Rival.Bests = {{"Valley", 1000}, {"Chaos", 2000}};
    }
    return Profile;
}

// What a save costs the game thread, written at once (0) or left to the store's worker (1), whose writes are
// waited for outside the timing; with the worst save, as a slow flush is a frame's stall.
void BM_SaveProfile(benchmark::State& State)
{
    const bool bInBackground = State.range(0) != 0;
    FBwProfileStore::SetWritesInBackground(bInBackground);
    UBwPlayerProfile* const Profile = MakeSeasonedProfile();
    double Worst = 0.0;
    for (auto _ : State)
    {
        const double Start = FPlatformTime::Seconds();
        ++Profile->LifetimeScore;
        benchmark::DoNotOptimize(UBwPlayerProfile::Save(Profile));
        Worst = std::max(Worst, FPlatformTime::Seconds() - Start);
        State.PauseTiming();
        FBwProfileStore::FinishWrites();
        State.ResumeTiming();
    }
    FBwProfileStore::SetWritesInBackground(false);
    State.counters["worst ms"] = benchmark::Counter(Worst * 1000.0);
}
BENCHMARK(BM_SaveProfile)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);

void BM_FetchProfile(benchmark::State& State)
{
    UBwPlayerProfile::Save(MakeSeasonedProfile());
    int32 Fetched = 0;
    for (auto _ : State)
    {
        benchmark::DoNotOptimize(UBwPlayerProfile::Get());
        if (++Fetched % 256 == 0)
        {
            CollectGarbage();
        }
    }
}
BENCHMARK(BM_FetchProfile)->Unit(benchmark::kMicrosecond);

void BM_VerifyLedger(benchmark::State& State)
{
    UBwScoreLedger* const Ledger = NewObject<UBwScoreLedger>();
    for (int32 Index = 0; Index < 1000; ++Index)
    {
        Ledger->AppendGame(FString::Printf("Match%d", Index), 5000, 20000, true, "Valley", 0);
    }
    for (auto _ : State)
    {
        benchmark::DoNotOptimize(Ledger->Verify());
    }
}
BENCHMARK(BM_VerifyLedger)->Unit(benchmark::kMicrosecond);
} // namespace BwProfileStoreBenchmarkPrivate

int main(int ArgC, char** ArgV)
{
    const char* const Temp = std::getenv("TMPDIR");
    FString Folder = FPaths::Combine(Temp && Temp[0] != '\0' ? Temp : "/tmp", "BwProfileStoreBenchmark-XXXXXX");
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
