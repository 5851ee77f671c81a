/*
 * Records a match on the host as one JSON object per line. WriteLine adds each line to
 * PendingLines, and FlushLines appends that whole buffer to the file at LogPath, keeping it for a
 * later try when the write fails. StartGame or Resume must set LogPath first; while it is empty
 * there is no log and lines are dropped. Both also reset the samples and clear bClosed, which
 * blocks new lines, and bEnded, which tells Deinitialize that no closing line is owed.
 */
#include "Diagnostics/BwBalanceLog.h"

#include "BwLog.h"
#include "Diagnostics/BwDiagnosticFigures.h"
#include "Diagnostics/BwLogCounter.h"
#include "Engine/World.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Players/BwGameState.h"
#include "Rules/BwMapList.h"
#include "Time/DateTime.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"
#include "Json/JsonObject.h"
#include "Json/JsonSerializer.h"
#include "Json/JsonWriter.h"

#include <algorithm>

// The balance log's file and life: where it goes, how lines reach the disk, how a continued game takes an old
// log up again, and the frame tick.

namespace BwBalanceLogPrivate
{
// The frame-profile phase that the log's own writing is booked to.
// Past this many pending characters a log that can't be written is given up.
constexpr int32 MaxPendingCharacters = 0x1000000;
constexpr int32 KeptLogs = 300;
constexpr double MemCheckSeconds = 5.0;
// With the wait below, FlushAndWait holds its thread for about 2 seconds at most (40 times 0.05)
// besides the writes themselves.
constexpr int32 FlushTries = 40;
constexpr float FlushWaitSeconds = 0.05f;

// Single-player games and both kinds of server count as host; only a client or a missing world is
// refused.
bool IsHostWorld(const UWorld* World)
{
    return World && World->GetNetMode() != NM_Client;
}

// The log's file name without folder and extension, which names the joiners' client logs.
void SetHostLogName(const UWorld* World, const FString& Path)
{
    if (ABwGameState* const GameState = BwGetGameState(World))
    {
        GameState->HostLogName = FPaths::GetBaseFilename(Path);
    }
}

// A free name in the folder: the four parts, then a counter from 2 while the name is taken.
FString MakeLogPath(const FString& Folder, const FString& Stem)
{
    FString Path = FPaths::Combine(Folder, Stem + ".jsonl");
    // Two games with the same map, difficulty and seed that start within one second would
    // otherwise share a file.
    for (int32 Counter = 2; IFileManager::Get().FileExists(Path); ++Counter)
    {
        Path = FPaths::Combine(Folder, FString::Printf("%s_%d.jsonl", *Stem, Counter));
    }
    return Path;
}
} // namespace BwBalanceLogPrivate

UBwBalanceLog::UBwBalanceLog() = default;
// A log made outside a world's subsystems (a self test's own) is never deinitialised: its log counter must not
// stay among the log's devices once it is gone.
UBwBalanceLog::~UBwBalanceLog()
{
    RemoveLogCounter();
}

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

// Old lines go out first, so that the closing line comes after them in the file.
void UBwBalanceLog::Deinitialize()
{
    if (!PendingLines.IsEmpty())
    {
        FlushLines();
    }
    // Only a match that was left before its end gets this line. It is waited for because no later
    // tick can try again.
    if (!LogPath.IsEmpty() && !bEnded)
    {
        WriteLeftEndLine();
        FlushAndWait();
    }
    RemoveLogCounter();
    Super::Deinitialize();
}

void UBwBalanceLog::Tick(const float)
{
    const FBwScopedPhaseTimer Timer(EBwFramePhase::DeepLogWrite);
    // Lines that an earlier write couldn't deliver are tried again here on each frame.
    if (!PendingLines.IsEmpty())
    {
        FlushLines();
    }
    // Tested after the flush, which empties LogPath when it gives the log up.
    if (LogPath.IsEmpty())
    {
        return;
    }
    SampleFrame();
    const double Now = FPlatformTime::Seconds();
    // ResetSamples sets the time to 0, so the first tick of a log checks memory at once.
    if (Now >= NextMemCheckSeconds)
    {
        NextMemCheckSeconds = Now + BwBalanceLogPrivate::MemCheckSeconds;
        CheckMemory();
    }
}

// Begins a new log for this world; on a client it does nothing. LogPath may change only after the
// old lines are flushed, or they would land in the new file.
void UBwBalanceLog::StartGame(const FBwBalanceLogStart& Start, const UBwGameRules* Rules)
{
    const UWorld* const World = GetWorld();
    if (!BwBalanceLogPrivate::IsHostWorld(World))
    {
        return;
    }
    const FDateTime Started = FDateTime::UtcNow();
    const FString Folder = GetLogDir();
    IFileManager::Get().MakeDirectory(Folder, true);
    // The time stamp comes first because BwPruneBalanceLogs and BwNewestBalanceLog tell a log's
    // age by sorting names.
    const FString Stem = FString::Printf("%s_%s_%s_%d", *Started.ToString("%Y%m%d-%H%M%S"),
                                         *BwFileNamePart(UWorld::RemovePIEPrefix(World->GetMapName())),
                                         *BwFileNamePart(Start.Difficulty), Start.Seed);
    // Lines still owed to an earlier log of this world go to its file, or nowhere.
    FlushLines();
    PendingLines.Empty();
    LogPath = BwBalanceLogPrivate::MakeLogPath(Folder, Stem);
    BwBalanceLogPrivate::SetHostLogName(World, LogPath);

    LastWave = Start.Wave;
    bEnded = false;
    bClosed = false;
    TowerDamageAtLastLine.clear();
    ResetSamples();
    // Damage dealt before the log began becomes the baseline, so that later lines can count only
    // what is new.
    for (const ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(this))
    {
        TowerDamageAtLastLine[Tower->SimId] = Tower->GetTotalDamage();
    }
    {
        const FBwScopedPhaseTimer Timer(EBwFramePhase::DeepLogWrite);
        WriteLine(MakeStartLine(Start, Rules, Started));
    }
    FString Switch;
    // Only the default folder is pruned; one chosen by the switch keeps all its logs.
    if (!FParse::Value(FCommandLine::Get(), "BwBalanceLogDir=", Switch) || Switch.IsEmpty())
    {
        BwPruneBalanceLogs(Folder);
    }
    UE_LOG(LogBwCore, Log, "Balance log: %s.", *LogPath);
}

// Continues an earlier log, cut back to its length at the time of the save. All checks come before
// the members change, so a false return leaves the current log as it was, with the cause in
// OutReason.
bool UBwBalanceLog::Resume(const FString& Path, const int64 SavedLength, FString& OutReason)
{
    const UWorld* const World = GetWorld();
    if (!BwBalanceLogPrivate::IsHostWorld(World))
    {
        OutReason = "this is not the game's host";
        return false;
    }
    if (SavedLength < 0)
    {
        OutReason =
            FString::Printf("the balance log's saved length %lld is below 0", static_cast<long long>(SavedLength));
        return false;
    }
    // A missing file gives a size below 0.
    const int64 Size = IFileManager::Get().FileSize(Path);
    if (Size < 0)
    {
        OutReason = FString::Printf("the balance log %s is gone", *Path);
        return false;
    }
    // A shorter file has lost lines from before the save, so it can't be continued without a hole.
    if (Size < SavedLength)
    {
        OutReason = FString::Printf("the balance log %s is %lld bytes, shorter than the %lld it was when the game was "
                                    "saved",
                                    *Path, static_cast<long long>(Size), static_cast<long long>(SavedLength));
        return false;
    }
    // With a saved length of 5000 and a file of 6200 bytes, the last 1200 bytes go. Equal sizes
    // leave the file untouched.
    if (Size > SavedLength)
    {
        // Lines written after the resume point go, so that the continued match doesn't record them twice.
        TArray<uint8> Bytes;
        if (!FFileHelper::LoadFileToArray(Bytes, Path, FILEREAD_Silent))
        {
            OutReason = FString::Printf("the balance log %s can't be read", *Path);
            return false;
        }
        Bytes.resize(static_cast<size_t>(SavedLength));
        const FString PartPath = Path + ".part";
        // The shortened log is written beside the old one and then moved over it, so a failed
        // write doesn't leave a half-written log in its place.
        if (!FFileHelper::SaveArrayToFile(Bytes, PartPath, FILEWRITE_Silent) ||
            !IFileManager::Get().Move(Path, PartPath, true))
        {
            IFileManager::Get().Delete(PartPath, false, false, true);
            OutReason = FString::Printf("the balance log %s can't be cut back", *Path);
            return false;
        }
    }
    LogPath = Path;
    // Lines still waiting belong to the time before the continuation and must not follow the cut.
    PendingLines.Empty();
    bEnded = false;
    bClosed = false;
    BwBalanceLogPrivate::SetHostLogName(World, LogPath);
    ResetSamples();
    UE_LOG(LogBwCore, Log, "Balance log: %s, taken up again at %lld bytes.", *LogPath,
           static_cast<long long>(SavedLength));
    return true;
}

// Gives the length that a saved game later hands to Resume. Without a log it is -1, which Resume
// refuses. Lines that couldn't be flushed aren't in it, as it is the size on disk.
int64 UBwBalanceLog::GetCommittedLength()
{
    if (LogPath.IsEmpty())
    {
        return -1;
    }
    FlushLines();
    return IFileManager::Get().FileSize(LogPath);
}

// True also when there is nothing to write or no log to write to; false means that the write
// failed.
bool UBwBalanceLog::FlushLines()
{
    if (PendingLines.IsEmpty() || LogPath.IsEmpty())
    {
        return true;
    }
    // Lines not yet written are lost to the run until a later try writes them (a batch run that ends with them
    // unwritten fails).
    const FString LostKey = "balance log " + LogPath;
    // Appends, and lets other programs read the log while it is open here.
    if (FFileHelper::SaveStringToFile(PendingLines, LogPath, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM,
                                      FILEWRITE_Append | FILEWRITE_AllowRead | FILEWRITE_Silent))
    {
        PendingLines = FString();
        bWriteFailed = false;
        ForgetLostOutput(LostKey);
        return true;
    }
    NoteLostOutput(LostKey, FString::Printf("the balance log %s", *LogPath));
    // Warns once per run of failures; without the flag, a blocked file would bring a warning on
    // every frame.
    if (!bWriteFailed)
    {
        bWriteFailed = true;
        UE_LOG(LogBwCore, Warning,
               "Balance log: couldn't write to %s; the lines are kept and tried again with the next.", *LogPath);
    }
    // The limit, 0x1000000, is 16,777,216 characters. Emptying LogPath ends the log for good,
    // while the note of lost output stays, since only a successful write removes it.
    if (PendingLines.Len() > BwBalanceLogPrivate::MaxPendingCharacters)
    {
        UE_LOG(LogBwCore, Warning,
               "Balance log: %s hasn't opened for %d characters of lines; this game's log stops here.", *LogPath,
               PendingLines.Len());
        LogPath.Empty();
        PendingLines = FString();
    }
    return false;
}

FString UBwBalanceLog::GetLogDir() const
{
    return BwBalanceLogDirectory();
}

// Starts a line with the fields that all events share; the caller adds its own and passes it to
// WriteLine.
TSharedRef<FJsonObject> UBwBalanceLog::BeginEvent(const FString& Event, const int32 Wave) const
{
    const TSharedRef<FJsonObject> Line = MakeShared<FJsonObject>();
    Line->SetStringField("event", Event);
    // Events before the first wave are booked to wave 1, so wave 0 doesn't appear.
    Line->SetNumberField("wave", std::max(Wave, 1));
    const UWorld* const World = GetWorld();
    // World time in seconds with two decimals: 12.3456 becomes 12.35.
    Line->SetNumberField("t", World ? BwRoundDecimals(World->GetTimeSeconds(), 2) : 0.0);
    return Line;
}

// With bLeavePending the line stays in the buffer and goes out with the next flush, at the latest
// in the next tick, which spares a file write per line.
void UBwBalanceLog::WriteLine(const TSharedRef<FJsonObject>& Line, const bool bLeavePending)
{
    const FBwScopedPhaseTimer Timer(EBwFramePhase::DeepLogWrite);
    if (LogPath.IsEmpty() || bClosed)
    {
        return;
    }
    FString Text;
    // The condensed policy puts no line breaks inside the object, which keeps each event on one
    // line.
    FJsonSerializer::Serialize(Line, TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text));
    PendingLines += Text;
    PendingLines += "\n";
    if (!bLeavePending)
    {
        FlushLines();
    }
}

// WriteLine has already tried once, so there is a wait only when that write failed.
void UBwBalanceLog::WriteLineAndWait(const TSharedRef<FJsonObject>& Line)
{
    WriteLine(Line);
    FlushAndWait();
}

void UBwBalanceLog::FlushAndWait()
{
    // Ends as soon as the buffer is empty or the log is given up. The sleep comes before the try
    // because the caller has just tried.
    for (int32 Try = 0; Try < BwBalanceLogPrivate::FlushTries && !PendingLines.IsEmpty() && !LogPath.IsEmpty(); ++Try)
    {
        FPlatformProcess::Sleep(BwBalanceLogPrivate::FlushWaitSeconds);
        FlushLines();
    }
}

// Puts all running measurements back to their start, so a new or continued log doesn't report what
// happened before it.
void UBwBalanceLog::ResetSamples()
{
    LedgerAtLastSummary = BwGetLagLedger();
    // Both marks come from one reading, so the first frame and the first summary count from the
    // same point.
    LedgerAtLastFrame = LedgerAtLastSummary;
    std::unordered_map<int32, FBwTowerCost> TowerCosts;
    std::unordered_map<const UObject*, FBwEnemyCost> EnemyCosts;
    std::unordered_map<int32, FBwAICost> AICosts;
    // The costs taken here are dropped with the local maps, as they belong to the time before this
    // log.
    BwTakeTowerCosts(TowerCosts);
    BwTakeEnemyCosts(EnemyCosts);
    BwTakeAICosts(AICosts);
    FrameSeconds.clear();
    WorstHitches.clear();
    HitchCount = 0;
    MemBaselineMB = 0.0;
    NextMemCheckSeconds = 0.0;
    GameThreadMsSum = 0.0;
    RenderThreadMsSum = 0.0;
    GpuMsSum = 0.0;
    // Warnings and errors count from the start of each match or continuation.
    RemoveLogCounter();
    // The log's device list gets a bare pointer while LogCounter owns the object, so the old one
    // must be taken off the list before this replaces it.
    LogCounter = MakeUnique<FBwLogCounter>();
    BwLog::AddOutputDevice(LogCounter.get());
}

// May be called repeatedly, as Deinitialize and the destructor both do. The counter leaves the
// device list before it is destroyed; the other way round, the log could write to a dead object.
void UBwBalanceLog::RemoveLogCounter()
{
    if (LogCounter)
    {
        BwLog::RemoveOutputDevice(LogCounter.get());
        LogCounter.reset();
    }
}

// Makes a text fit for a file name by keeping ASCII letters and digits. "Cliff Road" becomes
// "Cliff-Road". A two-byte letter such as the first of "Über" gives one "-", so the result is
// "-ber".
FString BwFileNamePart(const FString& Text)
{
    FString Part;
    for (int32 Index = 0; Index < Text.Len(); ++Index)
    {
        const char Character = Text[Index];
        const bool bKept = (Character >= '0' && Character <= '9') || (Character >= 'a' && Character <= 'z') ||
                           (Character >= 'A' && Character <= 'Z');
        // One "-" for a whole character: the bytes that continue a UTF-8 character add none.
        if (bKept || (static_cast<unsigned char>(Character) & 0xC0u) != 0x80u)
        {
            Part.AppendChar(bKept ? Character : '-');
        }
    }
    // An empty text still fills its place, so the file name keeps all its parts.
    return Part.IsEmpty() ? FString("none") : Part;
}

void BwPruneBalanceLogs(const FString& Folder)
{
    TArray<FString> Names;
    IFileManager::Get().FindFiles(Names, FPaths::Combine(Folder, "*.jsonl"), true, false);
    if (static_cast<int32>(Names.size()) <= BwBalanceLogPrivate::KeptLogs)
    {
        return;
    }
    // Names start with their time stamp, so the first by name are the oldest.
    std::sort(Names.begin(), Names.end(),
              [](const FString& A, const FString& B) { return A.ToStdString() < B.ToStdString(); });
    // With 305 logs in the folder, the 5 oldest are deleted.
    const size_t Extra = Names.size() - BwBalanceLogPrivate::KeptLogs;
    for (size_t Index = 0; Index < Extra; ++Index)
    {
        // A log that is already gone or is read-only is passed over quietly and doesn't stop the
        // rest.
        IFileManager::Get().Delete(FPaths::Combine(Folder, Names[Index]), false, false, true);
    }
}

// The switch wins when it has a value; otherwise the logs go below the project's saved folder. The
// path is made full so that it can be compared with others.
FString BwBalanceLogDirectory()
{
    FString Folder;
    if (FParse::Value(FCommandLine::Get(), "BwBalanceLogDir=", Folder) && !Folder.IsEmpty())
    {
        return FPaths::ConvertRelativePathToFull(Folder);
    }
    return FPaths::ConvertRelativePathToFull(FPaths::Combine(FPaths::ProjectSavedDir(), "BalanceLogs"));
}

// Finds the file that a saved game's log path stands for. An empty result means success with
// OutPath set; otherwise the result is the reason and OutPath is untouched.
FString BwFindResumedBalanceLog(const FString& Folder, const FString& SavedPath, FString& OutPath)
{
    const FString Name = FPaths::GetCleanFilename(SavedPath);
    if (Name.IsEmpty() || !FPaths::GetExtension(Name).Equals("jsonl", ESearchCase::IgnoreCase))
    {
        return FString::Printf("its balance log %s is not a balance log (a .jsonl file)", *SavedPath);
    }
    const FString OwnFolder = FPaths::ConvertRelativePathToFull(Folder);
    const FString Saved = FPaths::ConvertRelativePathToFull(SavedPath);
    // Whether the file still exists isn't tested here, as Resume reports a log that is gone.
    if (FPaths::GetPath(Saved) == OwnFolder)
    {
        OutPath = Saved;
        return FString();
    }
    // For a saved path in another folder only the file name is used, so a log copied into this
    // folder is found and one outside is never taken.
    if (const FString InFolder = FPaths::Combine(OwnFolder, Name); FPaths::FileExists(InFolder))
    {
        OutPath = InFolder;
        return FString();
    }
    return FString::Printf("its balance log %s is outside the balance-log folder %s", *SavedPath, *OwnFolder);
}

// The greatest name is the latest, thanks to the leading time stamp. Empty when the folder has no
// logs.
FString BwNewestBalanceLog()
{
    const FString Folder = BwBalanceLogDirectory();
    TArray<FString> Names;
    IFileManager::Get().FindFiles(Names, FPaths::Combine(Folder, "*.jsonl"), true, false);
    const auto Newest =
        std::max_element(Names.begin(), Names.end(),
                         [](const FString& A, const FString& B) { return A.ToStdString() < B.ToStdString(); });
    return Newest == Names.end() ? FString() : FPaths::Combine(Folder, *Newest);
}
