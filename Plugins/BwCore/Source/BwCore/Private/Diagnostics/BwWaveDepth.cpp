#include "Diagnostics/BwWaveDepth.h"

#include "Engine/World.h"
#include "Players/BwGameState.h"
#include "Sim/State/BwSimulationClock.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwEnemyRegistry.h"
#include "Json/JsonObject.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace BwWaveDepthPrivate
{
// A pass each time the match clock enters a new slot of this many seconds.
constexpr double UpdateEvery = 0.25;
// An enemy last seen this deep got through; one that left below the door share fell right after entering.
constexpr float ThroughDepth = 0.97f;
constexpr float DoorDepth = 0.1f;

double TwoDecimals(const float Value)
{
    return std::floor(static_cast<double>(Value) * 100.0 + 0.5) / 100.0;
}
} // namespace BwWaveDepthPrivate

UBwWaveDepth* UBwWaveDepth::Get(const UObject* WorldContextObject)
{
    return WorldContextObject ? UWorld::GetSubsystem<UBwWaveDepth>(GetWorldFromContextObject(WorldContextObject))
                              : nullptr;
}

TStatId UBwWaveDepth::GetStatId() const
{
    RETURN_QUICK_DECLARE_CYCLE_STAT(UBwWaveDepth, Tickables);
}

void UBwWaveDepth::Tick(const float)
{
    // On the match clock's slots, not the world's time: a resumed game's world clock starts again at 0 while the
    // match clock carries on, and passes falling elsewhere would make its records differ from the unbroken game's.
    const double Now = UBwSimulationClock::GetSimTime(GetWorld());
    const int64 Slot = static_cast<int64>(std::floor(Now / BwWaveDepthPrivate::UpdateEvery));
    if (Slot == LastSlot)
    {
        return;
    }
    LastSlot = Slot;
    Update();
}

void UBwWaveDepth::Update()
{
    using namespace BwWaveDepthPrivate;
    UWorld* const World = GetWorld();
    const ABwGameState* const State = BwGetGameState(World);
    const UBwEnemyRegistry* const Registry = World ? UWorld::GetSubsystem<UBwEnemyRegistry>(World) : nullptr;
    if (!State || !Registry)
    {
        return;
    }
    const int32 Wave = State->WaveNumber;
    ++Pass;
    // The entries were added in the registry's order and keep it, so the next enemy's entry is most often the
    // one after the last found.
    size_t Next = 0;
    // Most enemies in play belong to one wave: its figures are looked up again only when the wave changes.
    int32 StatsWave = 0;
    FBwWaveDepthStats* WaveStats = nullptr;
    for (const TObjectPtr<AActor>& Actor : Registry->Enemies)
    {
        const ABwEnemy* const Enemy = Cast<ABwEnemy>(Actor.Get());
        if (!IsValid(Enemy) || Enemy->bDied || Enemy->bSwallowed || !Enemy->Definition)
        {
            continue;
        }
        // The same object and serial: the entry reads as this enemy, without a look-up per entry.
        const TWeakObjectPtr<ABwEnemy> Seen(Enemy);
        auto Found = Next < Tracked.size() && Tracked[Next].Enemy == Seen
                         ? Tracked.begin() + static_cast<std::ptrdiff_t>(Next)
                         : std::find_if(Tracked.begin(), Tracked.end(),
                                        [&Seen](const FTracked& Entry) { return Entry.Enemy == Seen; });
        if (Found == Tracked.end())
        {
            Tracked.push_back({Seen, Wave, 0.0f});
            Found = Tracked.end() - 1;
        }
        Next = static_cast<size_t>(Found - Tracked.begin()) + 1;
        Found->Depth = Enemy->GetDepth();
        Found->Pass = Pass;
        if (!WaveStats || StatsWave != Found->Wave)
        {
            StatsWave = Found->Wave;
            WaveStats = &Waves[StatsWave];
        }
        WaveStats->Deepest = std::max(WaveStats->Deepest, Found->Depth);
    }
    // Those not seen this pass left play: they died, were eaten or reached the goal.
    std::erase_if(Tracked,
                  [this](const FTracked& Entry)
                  {
                      if (Entry.Pass == Pass)
                      {
                          return false;
                      }
                      FBwWaveDepthStats& Stats = Waves[Entry.Wave];
                      if (Entry.Depth >= ThroughDepth)
                      {
                          ++Stats.Through;
                          return true;
                      }
                      Stats.MeanDeath = (static_cast<float>(Stats.Deaths) * Stats.MeanDeath + Entry.Depth) /
                                        static_cast<float>(Stats.Deaths + 1);
                      ++Stats.Deaths;
                      Stats.AtTheDoor += Entry.Depth < DoorDepth ? 1 : 0;
                      return true;
                  });
}

const FBwWaveDepthStats* UBwWaveDepth::FindWave(const int32 Wave) const
{
    const auto Found = Waves.find(Wave);
    return Found == Waves.end() ? nullptr : &Found->second;
}

TSharedPtr<FJsonObject> BwWaveDeathStatsJson(const UBwWaveDepth* WaveDepth, const int32 Wave)
{
    using namespace BwWaveDepthPrivate;
    const FBwWaveDepthStats* const Found = WaveDepth ? WaveDepth->FindWave(Wave) : nullptr;
    const FBwWaveDepthStats Stats = Found ? *Found : FBwWaveDepthStats();
    TSharedPtr<FJsonObject> Json = MakeShared<FJsonObject>();
    Json->SetNumberField("deepest", TwoDecimals(Stats.Deepest));
    Json->SetNumberField("meanDeath", TwoDecimals(Stats.MeanDeath));
    Json->SetNumberField("deaths", Stats.Deaths);
    Json->SetNumberField("atTheDoor", Stats.AtTheDoor);
    Json->SetNumberField("through", Stats.Through);
    return Json;
}
