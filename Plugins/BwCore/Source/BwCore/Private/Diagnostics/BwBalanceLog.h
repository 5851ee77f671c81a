#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "FrameProfile/BwFrameProfile.h"
#include "Subsystems/WorldSubsystem.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"

#include "BwBalanceLog.generated.h"

class ABwTowerBase;
class AController;
struct FDateTime;
class FBwLogCounter;
class FJsonObject;
class UBwGameRules;
class UObject;
struct FBwThinkFingerprints;

// What the match hands to the balance log when a game starts.
USTRUCT()
struct FBwBalanceLogStart
{
    GENERATED_BODY()

    // "Quick", "Endless" or "Sandbox".
    UPROPERTY() FString Mode;
    UPROPERTY() FString Difficulty;
    UPROPERTY() FString DifficultyValues;
    // 0 or less when none.
    UPROPERTY() int32 SkillLevel = 0;
    UPROPERTY() int32 Seed = 0;
    // The number of the wave the match starts at.
    UPROPERTY() int32 Wave = 1;
    UPROPERTY() bool bContinued = false;
    // The mutator names joined with commas.
    UPROPERTY() FString Mutators;
    // "Shared", "SharedIncome" or "Split".
    UPROPERTY() FString GoldMode;
    UPROPERTY() FString RulesPatch;
    UPROPERTY() FString Tag;
};

// A slow frame: when it ended, how long it took, and the phase or tower role that cost the most in it.
struct FBwHitch
{
    // World seconds, to 0.01.
    double T = 0.0;
    double Ms = 0.0;
    // "untimed" when nothing measured grew in that frame.
    FString Part;
    double PartMs = 0.0;
};

// The host's record of one match for balance and performance analysis: a JSON-lines file that the match
// appends to while it runs, one condensed object per line.
UCLASS()
class UBwBalanceLog : public UTickableWorldSubsystem
{
    GENERATED_BODY()
public:
    UBwBalanceLog();
    ~UBwBalanceLog() override;

    // The world's balance log; null without a world or without one.
    static UBwBalanceLog* Get(const UObject* WorldContextObject);

    void Deinitialize() override;
    void Tick(float DeltaTime) override;
    TStatId GetStatId() const override;

    // ---- The log's life
    // Opens a new log and writes its start line. Nothing on a client or without a world.
    void StartGame(const FBwBalanceLogStart& Start, const UBwGameRules* Rules);
    // Takes an existing log up again at the length it had when the game was saved; false with the reason.
    bool Resume(const FString& Path, int64 SavedLength, FString& OutReason);
    // Flushes and gives the file's length in bytes; -1 without a log.
    int64 GetCommittedLength();
    // Appends the pending lines to the file; true when nothing is left pending.
    bool FlushLines();
    // The folder the logs go to.
    FString GetLogDir() const;

    // ---- Lines
    // A new line with the common head: "event", "wave" (at least 1) and "t".
    TSharedRef<FJsonObject> BeginEvent(const FString& Event, int32 Wave) const;
    // Adds a line while the log is open; flushes at once unless bLeavePending.
    void WriteLine(const TSharedRef<FJsonObject>& Line, bool bLeavePending = false);
    void WriteLineAndWait(const TSharedRef<FJsonObject>& Line);
    // The tower's own keys: "tower", "kind", "level" and, for towers that reach the paths, "reach".
    void WriteTowerFields(FJsonObject& Line, const ABwTowerBase& Tower) const;
    void WriteBuildEvent(const ABwTowerBase& Tower, const AController* Controller, int64 Cost, int32 Wave);
    void WriteUpgradeEvent(const ABwTowerBase& Tower, const AController* Controller, int64 Cost, int32 Wave);
    void WriteTowerGoneEvent(const ABwTowerBase& Tower, const AController* Controller, int64 Refund, bool bBroken,
                             int32 Wave);
    void WriteWaveEvent(int32 Wave, float HealthMultiplier);
    void WriteMergeEvent(const ABwTowerBase& Merged, const AController* Controller, const TArray<FString>& FromNames,
                         bool bMega, bool bSignature, int32 Wave);
    void WriteExtractEvent(const ABwTowerBase& Stays, const ABwTowerBase& Taken, int32 SourceSimId,
                           const AController* Controller, int32 Wave);
    // The end line, once per log: "won", "lost", or the result text when one is given ("held").
    void WriteEndEvent(bool bWon, int32 Wave, const FString& Result = FString());
    // The think trace's line for the AI of that seat, about to think at that match time; left pending.
    void WriteThinkEvent(int32 Seat, double MatchTime, const FBwThinkFingerprints& Fingerprints);
    // Every 5 seconds while a log is open: a line when memory use has grown by 750 MiB.
    void CheckMemory();

    // ---- Performance
    // The "perf" object of a wave or end line: the frames, hitches and ledger growth since the last one, which
    // start again from here.
    TSharedRef<FJsonObject> MakePerfObject();
    // The "lag" object: the sampled costs of towers, enemy kinds and AI players since the last one (taken).
    TSharedRef<FJsonObject> MakeLagObject() const;

    // Full path of this match's log; empty when no log is open.
    FString LogPath;
    // Finished lines not yet appended, each ending in a line feed.
    FString PendingLines;
    bool bWriteFailed = false;
    // The wave number last recorded.
    int32 LastWave = 0;
    bool bEnded = false;
    bool bClosed = false;
    // Per live tower, by simulation id: its total damage when the last wave, merge or extraction line was written.
    TMap<int32, double> TowerDamageAtLastLine;
    FBwLagLedger LedgerAtLastSummary;
    // The engine's frame time of every frame sampled since the last summary.
    TArray<float> FrameSeconds;
    FBwLagLedger LedgerAtLastFrame;
    // At most 10: the slowest since the last summary.
    TArray<FBwHitch> WorstHitches;
    int32 HitchCount = 0;
    double GameThreadMsSum = 0.0;
    double RenderThreadMsSum = 0.0;
    double GpuMsSum = 0.0;
    // Used physical memory in MiB against which growth is measured; 0 before the first sample.
    double MemBaselineMB = 0.0;
    double NextMemCheckSeconds = 0.0;
    // Counts the warnings and errors of the engine's log while it is registered there.
    TUniquePtr<FBwLogCounter> LogCounter;

protected:
    bool DoesSupportWorldType(EWorldType::Type WorldType) const override;

private:
    // Starts the frame samples, the memory baseline and the log counter afresh.
    void ResetSamples();
    // Adds this frame to the performance samples.
    void SampleFrame();
    // Flushes until nothing is pending or 40 tries of 0.05 s have passed.
    void FlushAndWait();
    void RemoveLogCounter();
    // The start line and the end line of a log whose world closed in the middle of a match.
    TSharedRef<FJsonObject> MakeStartLine(const FBwBalanceLogStart& Start, const UBwGameRules* Rules,
                                          const FDateTime& Started) const;
    void WriteLeftEndLine();
};

// Lets the AI's think trace write into the world's balance log. Called once at start-up.
void BwInstallThinkTraceWriter();
// A text fit for a file name: letters and digits kept, everything else "-", "none" when empty.
FString BwFileNamePart(const FString& Text);
// Keeps the 300 newest logs of the default folder.
void BwPruneBalanceLogs(const FString& Folder);
// The folder of the balance logs: the one -BwBalanceLogDir= names, else "BalanceLogs" in the saved folder.
FString BwBalanceLogDirectory();
// Where a resumed game's balance log is: the saved path when it is a "*.jsonl" file of Folder, else the file of
// that name in Folder when there is one (the folder moved). Empty when found, else the reason: a resume point
// names its log outside the header's checksum in older files, and a crafted path must not cut and append to any
// file the player can write.
FString BwFindResumedBalanceLog(const FString& Folder, const FString& SavedPath, FString& OutPath);
// The full path of the newest balance log of that folder (the last "*.jsonl" by name, names starting with their
// time stamp); empty when there is none.
FString BwNewestBalanceLog();
// The engine's last game-thread, render-thread and GPU frame times in ms, to 0.1.
void BwGetThreadFrameMs(double& OutGameMs, double& OutRenderMs, double& OutGpuMs);
