#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Subsystems/WorldSubsystem.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"

#include <array>

#include "BwClientLog.generated.h"

class ABwGameState;
class FJsonObject;
class UBwThemeDataAsset;

// The file name a joiner's log takes from the host's log name, which comes from another machine: letters, digits,
// "_" and "-" kept (the host's own names pass unchanged), others dropped, at most 120 characters, "host" when
// nothing is left.
FString BwClientLogBaseName(const FString& HostLogName);

// A joiner's record of how the game felt on its side: one JSON line at the start, one per wave (traffic, loss,
// ping, frame times), one when the host's theme arrived and one at the end, in Saved/Diagnostics/Client, named
// after the host's balance log so the host's and the joiners' logs of a match can be put side by side. Nothing
// on the host.
UCLASS()
class UBwClientLog : public UTickableWorldSubsystem
{
    GENERATED_BODY()
public:
    ~UBwClientLog() override;
    void Deinitialize() override;
    void OnWorldBeginPlay(UWorld& InWorld) override;
    void Tick(float DeltaTime) override;
    TStatId GetStatId() const override;

    UFUNCTION() void HandleThemeChanged(UBwThemeDataAsset* NewTheme);

    // The steps of the log, in the order a game takes them.
    void StartLog(const ABwGameState& GameState);
    TSharedRef<FJsonObject> BeginLine(const FString& Event, int32 Wave) const;
    void WriteLine(const TSharedRef<FJsonObject>& Line);
    void WriteWaveSample(const ABwGameState& GameState, int32 Wave);
    void EndLog(const FString& Result, int32 Wave);

    // Full path of the open log; empty when none is open or writing failed.
    FString LogPath;
    double BeganSeconds = 0.0;
    // Seconds from the start of joining to the world's begin of play; -1 when unknown.
    double JoinSeconds = -1.0;
    // Seconds after BeganSeconds at which the theme first changed; -1 until then.
    double ThemeChangedSeconds = -1.0;
    bool bThemeLineWritten = false;
    bool bEnded = false;
    // The wave being sampled; 0 when none.
    int32 SampledWave = 0;
    double WaveStartSeconds = 0.0;
    // The host link's running totals when the sampled wave began: bytes in, bytes out, packets in, packets out,
    // packets lost in, packets lost out.
    std::array<int64, 6> NetAtWaveStart{};
    // Frame times in seconds since the sampled wave began.
    TArray<float> FrameSeconds;

    // The client log's folder, Saved/Diagnostics/Client, as a full path.
    static FString GetFolder();
    // At most this many logs are kept there.
    static constexpr int32 MaxLogs = 50;

protected:
    bool DoesSupportWorldType(EWorldType::Type WorldType) const override;

private:
    // The host link's six totals, all 0 without one.
    std::array<int64, 6> ReadNetTotals() const;
    bool IsClientWorld() const;
    // A failed append stops the log for the rest of the game.
    bool bStopped = false;
};
