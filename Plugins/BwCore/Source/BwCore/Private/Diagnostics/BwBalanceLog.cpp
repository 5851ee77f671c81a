#include "Diagnostics/BwBalanceLog.h"

#include "Diagnostics/BwLogCounter.h"
#include "Engine/World.h"
#include "Json/JsonObject.h"

UBwBalanceLog::UBwBalanceLog() = default;
UBwBalanceLog::~UBwBalanceLog() = default;

UBwBalanceLog* UBwBalanceLog::Get(const UObject* WorldContextObject)
{
    return WorldContextObject ? UWorld::GetSubsystem<UBwBalanceLog>(GetWorldFromContextObject(WorldContextObject))
                              : nullptr;
}

bool UBwBalanceLog::DoesSupportWorldType(const EWorldType::Type WorldType) const
{
    return WorldType == EWorldType::Game || WorldType == EWorldType::PIE;
}

TStatId UBwBalanceLog::GetStatId() const
{
    RETURN_QUICK_DECLARE_CYCLE_STAT(UBwBalanceLog, Tickables);
}

// Filled by the balance log's file and lifetime: flushing, the "left" end line, the log counter.
void UBwBalanceLog::Deinitialize()
{
    Super::Deinitialize();
}

// Filled by the balance log's file and lifetime: flushing and the frame samples.
void UBwBalanceLog::Tick(float) {}

// Filled by the balance log's file and lifetime: the file, its name and the start line.
void UBwBalanceLog::StartGame(const FBwBalanceLogStart&, const UBwGameRules*) {}

// Filled by the balance log's file and lifetime: taking a log up again.
bool UBwBalanceLog::Resume(const FString&, int64, FString& OutReason)
{
    OutReason = "this is not the game's host";
    return false;
}

// Filled by the balance log's file and lifetime.
int64 UBwBalanceLog::GetCommittedLength()
{
    return -1;
}

// Filled by the balance log's file and lifetime: appending the pending lines.
bool UBwBalanceLog::FlushLines()
{
    return PendingLines.IsEmpty();
}

// Filled by the balance log's file and lifetime: the folder of the logs.
FString UBwBalanceLog::GetLogDir() const
{
    return FString();
}

// Filled by the balance log's lines: the common head.
TSharedRef<FJsonObject> UBwBalanceLog::BeginEvent(const FString&, int32) const
{
    return MakeShared<FJsonObject>();
}

// Filled by the balance log's lines: adding a line to the file.
void UBwBalanceLog::WriteLine(const TSharedRef<FJsonObject>&, bool) {}

// Filled by the balance log's lines.
void UBwBalanceLog::WriteLineAndWait(const TSharedRef<FJsonObject>&) {}

// Filled by the balance log's lines: the wave line.
void UBwBalanceLog::WriteWaveEvent(int32, float) {}

// Filled by the balance log's lines: the merge line.
void UBwBalanceLog::WriteMergeEvent(const ABwTowerBase&, const AController*, const TArray<FString>&, bool, bool, int32)
{
}

// Filled by the balance log's lines: the extraction line.
void UBwBalanceLog::WriteExtractEvent(const ABwTowerBase&, const ABwTowerBase&, int32, const AController*, int32) {}

// Filled by the balance log's lines: the end line.
void UBwBalanceLog::WriteEndEvent(bool, int32, const FString&) {}

// Filled by the balance log's lines: the memory check.
void UBwBalanceLog::CheckMemory() {}

// Filled by the balance log's file and lifetime: the samples and the log counter.
void UBwBalanceLog::ResetSamples() {}

// Filled by the balance log's file and lifetime: the file-name filter.
FString BwFileNamePart(const FString& Text)
{
    return Text;
}

// Filled by the balance log's file and lifetime: pruning the folder.
void BwPruneBalanceLogs(const FString&) {}
