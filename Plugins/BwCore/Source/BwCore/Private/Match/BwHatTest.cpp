/*
 * Spawns a row of towers for each requested hat count, sums up frame timings while it stands and
 * logs the averages. Begin turns the command line into a single FRun and puts TickRun on the core
 * ticker. From then on TickRun does the work: it replaces the row, lets a warm-up pass, adds up
 * the timings, logs them and moves to the next count. The run kept in TheRun is also the sign that
 * one is going, so both endings in TickRun reset it.
 */
#include "Match/BwHatTest.h"

#include "BwLog.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Containers/Ticker.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformTime.h"
#include "Kismet/GameplayStatics.h"
#include "Match/BwGameMode.h"
#include "Materials/StaticMesh.h"
#include "Math/MathUtility.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Players/BwGameState.h"
#include "RenderStats.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "UObject/WeakObjectPtr.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace BwHatTestPrivate
{
// Frames in this time after a new row is set up are left out, so the cost of spawning it spoils
// neither the average nor the worst frame.
constexpr double WarmupSeconds = 2.0;
constexpr int32 MostTowers = 64;
constexpr int32 MostCounts = 256;
// Hats beyond this are refused: a typo must not spawn towers of a million hats.
constexpr int32 MostHats = 100000;
constexpr double TowerSpacing = 400.0;
const FVector FallbackSpot(0.0, -880.0, 0.0);

// The run sits in a static outside the match, so it holds the game mode and the towers weakly and
// must ask each time whether they still exist.
struct FRun
{
    TWeakObjectPtr<ABwGameMode> Owner;
    TArray<int32> HatCounts;
    // -1 means that no count has begun; the first tick raises it to 0 without logging a result.
    int32 CountIndex = -1;
    double WarmupEnd = 0.0;
    double EndTime = 0.0;
    // This and the sums below cover the measured frames of the current count only. LogResult
    // divides them by Frames, and TickRun zeroes them for the next count.
    int32 Frames = 0;
    double SumDelta = 0.0;
    double WorstDelta = 0.0;
    float GameThreadMs = 0.0f;
    float RenderThreadMs = 0.0f;
    float GpuMs = 0.0f;
    float Seconds = 6.0f;
    bool bQuit = false;
    TArray<TWeakObjectPtr<ABwTowerBase>> Towers;
    FTSTicker::FDelegateHandle Ticker;
    // The run's own clock: the real time of the frames it has seen.
    double Now = 0.0;
};

// Returned by reference so that Begin can set the one run and TickRun can reset it; null means
// that no run is going.
TSharedPtr<FRun>& TheRun()
{
    static TSharedPtr<FRun> Run;
    return Run;
}

TArray<int32> ReadCounts(const FString& Text)
{
    TArray<int32> Counts;
    TArray<FString> Items;
    Text.ParseIntoArray(Items, ",");
    for (const FString& Item : Items)
    {
        if (static_cast<int32>(Counts.size()) >= MostCounts)
        {
            break;
        }
        // Text that is no number reads as 0, so it measures bare towers rather than being dropped.
        // Values are forced into range: -5 becomes 0 and 250000 becomes 100000.
        const long Value = std::strtol(*Item, nullptr, 10);
        Counts.push_back(static_cast<int32>(std::clamp<long>(Value, 0, MostHats)));
    }
    return Counts;
}

double Milliseconds(const uint32 Cycles)
{
    return Cycles * FPlatformTime::GetSecondsPerCycle() * 1000.0;
}

void DestroyTowers(FRun& Run)
{
    for (const TWeakObjectPtr<ABwTowerBase>& Tower : Run.Towers)
    {
        if (ABwTowerBase* const Live = Tower.Get())
        {
            Live->Destroy();
        }
    }
    Run.Towers.clear();
}

// Where the row stands: where the first player's line of sight meets the ground, when it looks down.
FVector FindRowCentre(const UWorld& World)
{
    const APlayerController* const Player = UGameplayStatics::GetPlayerController(&World, 0);
    if (!Player)
    {
        return FallbackSpot;
    }
    FVector Eye;
    FRotator Facing;
    Player->GetPlayerViewPoint(Eye, Facing);
    const FVector Look = Facing.Vector();
    // A line of sight less than about 3 degrees below the horizon meets the ground very far off or
    // not at all. Turning it away also keeps the division below clear of zero.
    if (Look.Z >= -0.05)
    {
        return FallbackSpot;
    }
    // Follows the view down to height 0: from an eye at 1000 with Look.Z at -0.5, the ground is
    // 2000 along the line of sight.
    const FVector Ground = Eye + Look * (-Eye.Z / Look.Z);
    return FVector(Ground.X, Ground.Y, 0.0);
}

void SetUpTowers(FRun& Run, UWorld& World, const UBwGameRules& Rules, const int32 Hats)
{
    // The old row goes first, so that the towers of two counts are never drawn together.
    DestroyTowers(Run);
    TArray<EBwTowerRole> Looks;
    TArray<EBwTrait> Traits;
    const FBwTowerSpec* First = nullptr;
    for (const TObjectPtr<UBwTowerDefinition>& Definition : Rules.Towers)
    {
        if (!Definition)
        {
            continue;
        }
        const FBwTowerSpec& Spec = Definition->Spec;
        // The first definition gives the spec that the whole row wears; the others only add looks
        // and traits not yet in the lists.
        First = First ? First : &Spec;
        if (std::find(Looks.begin(), Looks.end(), Spec.Look) == Looks.end())
        {
            Looks.push_back(Spec.Look);
        }
        const TOptional<EBwTrait> Primary = Spec.GetPrimaryTrait();
        if (Primary && std::find(Traits.begin(), Traits.end(), *Primary) == Traits.end())
        {
            Traits.push_back(*Primary);
        }
    }
    if (!First || Looks.empty() || Traits.empty())
    {
        return;
    }
    FBwTowerSpec Spec = *First;
    Spec.Hats.clear();
    Spec.Hats.reserve(static_cast<size_t>(Hats));
    // Plain hats and crowns of rising rank take turns.
    for (int32 Index = 0; Index < Hats; ++Index)
    {
        FBwHatLayer Layer;
        // Looks and traits each cycle at their own length, so 3 looks and 4 traits give a pattern
        // that repeats only after 12 hats.
        Layer.Look = Looks[static_cast<size_t>(Index) % Looks.size()];
        Layer.Trait = Traits[static_cast<size_t>(Index) % Traits.size()];
        // Hats 0 to 5 get the ranks 0, 1, 0, 2, 0, 3: even places stay plain, and each odd one is
        // a rank above the crown before it.
        Layer.CrownRank = Index % 2 == 1 ? Index / 2 + 1 : 0;
        Spec.Hats.push_back(Layer);
    }
    const FVector Centre = FindRowCentre(World);
    const int32 Count = BwHatTest::HatTowers;
    for (int32 Index = 0; Index < Count; ++Index)
    {
        // Centres the row for odd and even counts alike: 3 towers stand at -400, 0 and 400 from
        // the centre, 4 at -600, -200, 200 and 600.
        const FVector At(Centre.X + (Index - (Count - 1) * 0.5) * TowerSpacing, Centre.Y, 0.0);
        const FTransform Where(At);
        ABwTowerBase* const Tower = World.SpawnActorDeferred<ABwTowerBase>(
            ABwTowerBase::StaticClass(), Where, nullptr, ESpawnActorCollisionHandlingMethod::AlwaysSpawn);
        if (!Tower)
        {
            continue;
        }
        Tower->Setup(Spec, nullptr, 0);
        Tower->FinishSpawning(Where);
        Run.Towers.push_back(Tower);
    }
}

void LogResult(const FRun& Run)
{
    const bool bInRange = Run.CountIndex >= 0 && Run.CountIndex < static_cast<int32>(Run.HatCounts.size());
    const int32 Hats = bInRange ? Run.HatCounts[static_cast<size_t>(Run.CountIndex)] : -1;
    int32 Drawn = 0;
    int32 Components = 0;
    long long Triangles = 0;
    // The first tower stands for all of them, since the row shares one spec; the drawn, component
    // and triangle figures are per tower. They stay 0 if that tower is gone.
    if (const ABwTowerBase* const Tower = Run.Towers.empty() ? nullptr : Run.Towers.front().Get())
    {
        TArray<UInstancedStaticMeshComponent*> Layers;
        Tower->GetComponents(Layers);
        for (const UInstancedStaticMeshComponent* const Layer : Layers)
        {
            const UStaticMesh* const Model = Layer->GetStaticMesh();
            Drawn += Layer->GetInstanceCount();
            ++Components;
            // Widened before multiplying, because 100000 hats of 30000 triangles would already
            // overflow an int32.
            Triangles += static_cast<long long>(Model ? Model->GetNumTriangles() : 0) * Layer->GetInstanceCount();
        }
    }
    // With a measuring time of 0 no frame is counted, and the divisions below still need a
    // divisor. For 120 frames in 2 seconds the line shows 16.67 ms and 60 fps.
    const int32 Frames = FMath::Max(Run.Frames, 1);
    UE_LOG(LogBwCore, Log,
           "HatTest: %5d hats on each of %d towers (%d drawn in %d components, %lld triangles at full detail each): "
           "frame %.2f ms (%.0f fps), worst %.1f ms, game thread %.2f ms, render thread %.2f ms, GPU %.2f ms.",
           Hats, BwHatTest::HatTowers, Drawn, Components, Triangles, Run.SumDelta * 1000.0 / Frames,
           Frames / FMath::Max(Run.SumDelta, 0.000001), Run.WorstDelta * 1000.0, Run.GameThreadMs / Frames,
           Run.RenderThreadMs / Frames, Run.GpuMs / Frames);
}

bool TickRun(const float DeltaTime)
{
    TSharedPtr<FRun>& Held = TheRun();
    ABwGameMode* const GameMode = Held ? Held->Owner.Get() : nullptr;
    UWorld* const World = GameMode ? GameMode->GetWorld() : nullptr;
    if (!World)
    {
        // The match ended under the run: it ends with it, unreported.
        Held.reset();
        return false;
    }
    FRun& Run = *Held;
    Run.Now += DeltaTime;
    if (Run.CountIndex >= 0)
    {
        if (Run.Now < Run.EndTime)
        {
            if (Run.Now >= Run.WarmupEnd)
            {
                ++Run.Frames;
                Run.SumDelta += DeltaTime;
                Run.WorstDelta = FMath::Max(Run.WorstDelta, static_cast<double>(DeltaTime));
                Run.GameThreadMs += static_cast<float>(Milliseconds(GGameThreadTime));
                Run.RenderThreadMs += static_cast<float>(Milliseconds(GRenderThreadTime));
                Run.GpuMs += static_cast<float>(Milliseconds(GGPUFrameTime));
            }
            // Stays on this count until EndTime; warm-up frames pass through here uncounted.
            return true;
        }
        LogResult(Run);
    }
    ++Run.CountIndex;
    if (Run.CountIndex < static_cast<int32>(Run.HatCounts.size()))
    {
        const ABwGameState* const State = BwGetGameState(World);
        if (State && State->Rules)
        {
            SetUpTowers(Run, *World, *State->Rules, Run.HatCounts[static_cast<size_t>(Run.CountIndex)]);
        }
        Run.Frames = 0;
        Run.SumDelta = 0.0;
        Run.WorstDelta = 0.0;
        Run.GameThreadMs = Run.RenderThreadMs = Run.GpuMs = 0.0f;
        // Counted from the clock before the spawning just done, whose long frame only shows in the
        // next DeltaTime and so falls into the warm-up. At 10 s with 6 s per count, measuring runs
        // from 12 s to 18 s.
        Run.WarmupEnd = Run.Now + WarmupSeconds;
        Run.EndTime = Run.Now + WarmupSeconds + Run.Seconds;
        return true;
    }
    DestroyTowers(Run);
    UE_LOG(LogBwCore, Log, "HatTest: done.");
    if (Run.bQuit)
    {
        RequestEngineExit("BwQuitAfterHatTest");
    }
    // Run refers to what Held owns, so the reset has to come after its last use.
    Held.reset();
    return false;
}
} // namespace BwHatTestPrivate

bool BwHatTest::IsRunning()
{
    return BwHatTestPrivate::TheRun() != nullptr;
}

void BwHatTest::Begin(ABwGameMode& GameMode)
{
    using namespace BwHatTestPrivate;
    const FString CommandLine = FCommandLine::Get();
    FString Counts;
    // The last argument lets the value run on past its commas, which separate the counts.
    if (!FParse::Value(CommandLine, "BwHatTest=", Counts, false) || IsRunning())
    {
        return;
    }
    const TSharedPtr<FRun> Run = MakeShared<FRun>();
    Run->Owner = &GameMode;
    Run->HatCounts = ReadCounts(Counts);
    float Seconds = 6.0f;
    // NaN compares false with everything, so a clamp would not catch it; a value that isn't finite
    // leaves the default of 6 seconds.
    if (FParse::Value(CommandLine, "BwHatTestSeconds=", Seconds) && std::isfinite(Seconds))
    {
        Run->Seconds = FMath::Clamp(Seconds, 0.0f, 3600.0f);
    }
    int32 Towers = 3;
    if (FParse::Value(CommandLine, "BwHatTowers=", Towers))
    {
        HatTowers = FMath::Clamp(Towers, 1, MostTowers);
    }
    Run->bQuit = FParse::Param(CommandLine, "BwQuitAfterHatTest");
    // Stored before the ticker is added, because TickRun finds its run only through TheRun. The
    // local pointer shares it for the lines below.
    TheRun() = Run;
    Run->Ticker = FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateLambda(&BwHatTestPrivate::TickRun), 0.0f);
    UE_LOG(LogBwCore, Log, "HatTest: %d hat counts, %.0f s each, %d towers.", static_cast<int32>(Run->HatCounts.size()),
           Run->Seconds, HatTowers);
}
