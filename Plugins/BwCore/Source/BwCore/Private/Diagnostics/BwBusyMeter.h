#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Subsystems/WorldSubsystem.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"

#include "BwBusyMeter.generated.h"

class ABwTowerBase;

// How long gold lies idle in a match: for every wave, the seconds it ran, and for every player (or "Team" when
// gold is shared) the seconds their purse could have paid for the cheapest and for the dearest next step their
// towers offer. Only where the match logic runs; the figures live as long as the world, and its end writes them
// to the log, one line a purse.
UCLASS()
class UBwBusyMeter : public UTickableWorldSubsystem
{
    GENERATED_BODY()
public:
    // Seconds a purse covered a step, by wave.
    using FByWave = TMap<int32, double>;
    // Purse name to its seconds (FString's order ignores letter case).
    using FByPurse = TMap<FString, FByWave>;

    // The meter of the object's world; null without one (a joiner has none).
    static UBwBusyMeter* Get(const UObject* WorldContextObject);

    bool ShouldCreateSubsystem(UObject* Outer) const override;
    void Deinitialize() override;
    void Tick(float DeltaTime) override;
    TStatId GetStatId() const override;

    // World time of the next sample; 0 before the first.
    double NextSampleSeconds = 0.0;
    // Wave number to the seconds sampled while it was in progress.
    BW_NOT_REFLECTED FByWave WaveSeconds;
    BW_NOT_REFLECTED FByPurse AffordDearest;
    BW_NOT_REFLECTED FByPurse AffordCheapest;

protected:
    bool DoesSupportWorldType(EWorldType::Type WorldType) const override;

private:
    // A sample's towers, kept for the array's room.
    TArray<ABwTowerBase*> TowersScratch;
};

// The meter's end-of-match line for one purse: "Idle gold of Team: the purse covered its cheapest next step 40 s
// and its dearest 12 s of the waves' 90 s (waves 1 to 3)."; empty when no wave was sampled.
FString BwBusyMeterLine(const UBwBusyMeter& Meter, const FString& Purse);
