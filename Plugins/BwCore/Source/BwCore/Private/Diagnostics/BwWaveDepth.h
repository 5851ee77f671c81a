#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Subsystems/WorldSubsystem.h"
#include "UObject/ObjectMacros.h"
#include "UObject/WeakObjectPtr.h"

#include "BwWaveDepth.generated.h"

class ABwEnemy;
class FJsonObject;

// How far one wave's enemies came into the map.
struct FBwWaveDepthStats
{
    // The largest share of its way any enemy of the wave covered.
    float Deepest = 0.0f;
    // The mean share at which the wave's enemies left play short of getting through.
    float MeanDeath = 0.0f;
    // Enemies that left play below the share that counts as getting through.
    int32 Deaths = 0;
    // Of those, the ones that left right after entering.
    int32 AtTheDoor = 0;
    // Enemies that got through.
    int32 Through = 0;
};

// Measures, per wave, how deep the wave's enemies got, for the balance log's wave records. Ticks a pass each time
// the match clock (UBwSimulationClock) enters a new quarter second; the balance log runs one more before it
// writes a wave.
UCLASS()
class UBwWaveDepth : public UTickableWorldSubsystem
{
    GENERATED_BODY()
public:
    // The subsystem of the object's world; null without one.
    static UBwWaveDepth* Get(const UObject* WorldContextObject);

    void Tick(float DeltaTime) override;
    TStatId GetStatId() const override;
    // One pass over the enemies in play.
    void Update();
    // The figures of a wave; null for a wave nobody was seen in.
    const FBwWaveDepthStats* FindWave(int32 Wave) const;

private:
    struct FTracked
    {
        TWeakObjectPtr<ABwEnemy> Enemy;
        int32 Wave = 0;
        float Depth = 0.0f;
        // The pass that last saw it in play.
        uint32 Pass = 0;
    };

    BW_NOT_REFLECTED TArray<FTracked> Tracked;
    BW_NOT_REFLECTED TMap<int32, FBwWaveDepthStats> Waves;
    // The match clock's quarter second of the last pass.
    int64 LastSlot = INT64_MIN;
    // Counts the passes.
    uint32 Pass = 0;
};

// The balance log's "depth" entry of a wave: deepest and mean death to two decimals, then the three counts.
TSharedPtr<FJsonObject> BwWaveDeathStatsJson(const UBwWaveDepth* WaveDepth, int32 Wave);
