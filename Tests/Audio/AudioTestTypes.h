#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Sound/SoundWaveProcedural.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"
#include "UObject/SoftObjectPtr.h"

#include <atomic>

#include "AudioTestTypes.generated.h"

// A procedural wave that counts: its samples are 1, 2, 3, ... on every channel of a frame, or nothing at all
// while bSilent is set.
UCLASS()
class UAudioTestCountingWave : public USoundWaveProcedural
{
    GENERATED_BODY()
public:
    int32 OnGeneratePCMAudio(TArray<uint8>& OutAudio, int32 NumSamples) override;

    std::atomic<bool> bSilent{false};
    std::atomic<int32> Calls{0};
    int32 Channels = 1;
    int16 Next = 1;
};

// A procedural wave whose first request for samples waits until bRelease is set: an audio thread held up.
UCLASS()
class UAudioTestBlockingWave : public USoundWaveProcedural
{
    GENERATED_BODY()
public:
    int32 OnGeneratePCMAudio(TArray<uint8>& OutAudio, int32 NumSamples) override;

    std::atomic<bool> bInside{false};
    std::atomic<bool> bRelease{false};
};

// Stands in for the active theme: its sounds by key and by slot path.
UCLASS()
class UAudioTestTheme : public UObject
{
    GENERATED_BODY()
public:
    TMap<FName, FSoftObjectPtr> Sounds;
    TMap<FString, FSoftObjectPtr> Slots;
};
