/*
 * Turns what is on disk at the moment of a report into one folder, and later uploads whatever that
 * folder then holds. The two halves share only the folder's path: WriteReport returns it, or an
 * empty string on failure, and SendReport lists the files anew. An upload is a small state machine
 * over ServerIndex, FileIndex and TakenFiles: SendNext posts one file, the answer moves the
 * indices through BwAdvanceUpload, and RunSteps takes the next step until Finish.
 * BwTakeReportScreenshot has to run early enough before WriteReport for its picture to be on disk
 * by then.
 */
#include "Diagnostics/BwReportSubsystem.h"

#include "BwLog.h"
#include "Containers/Ticker.h"
#include "Diagnostics/BwCrashReportSubsystem.h"
#include "Diagnostics/BwMachineInfo.h"
#include "Diagnostics/BwReportFolder.h"
#include "Diagnostics/BwReportServers.h"
#include "Engine/GameInstance.h"
#include "Engine/ScreenshotRequest.h"
#include "Engine/World.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "GameFramework/HUD.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/Guid.h"
#include "Players/BwClickTrail.h"
#include "Text/Utf8.h"
#include "Time/DateTime.h"
#include "UObject/WeakObjectPtr.h"
#include "Json/JsonObject.h"
#include "Json/JsonSerializer.h"
#include "Json/JsonWriter.h"

#include <algorithm>
#include <string_view>

namespace BwReportSubsystemPrivate
{
constexpr int64 LogTailBytes = 4ll * 1024 * 1024;
constexpr int64 LauncherLogTailBytes = 512ll * 1024;
// A file of exactly this size is still sent; a larger one is skipped by SendReport but stays in
// the folder.
constexpr int64 MaxFileBytes = 64ll * 1024 * 1024;
constexpr float HudHiddenAtMostSeconds = 2.0f;

// The text's first characters (code points, not bytes), so a cut never splits one.
FString FirstCharacters(const FString& Text, const int32 Count)
{
    // The view covers the text's bytes, while Count is in code points: a text that starts with a
    // two-byte letter gives End = 2 for Count = 1.
    const std::string_view View(*Text, static_cast<size_t>(Text.Len()));
    size_t End = 0;
    uint32 Codepoint = 0;
    for (int32 Taken = 0; Taken < Count; ++Taken)
    {
        size_t Next = End;
        if (!FUtf8::DecodeNext(View, Next, Codepoint))
        {
            break;
        }
        // End moves only after a successful decode, so a text shorter than Count is returned up to
        // its last decoded character.
        End = Next;
    }
    return Text.Left(static_cast<int32>(End));
}

// Both kinds of server read as "host", and a missing world as "none", so the report tells that
// case apart from a game played alone.
const char* NetModeName(const UWorld* const World)
{
    if (!World)
    {
        return "none";
    }
    switch (World->GetNetMode())
    {
    case NM_Client:
        return "client";
    case NM_ListenServer:
    case NM_DedicatedServer:
        return "host";
    default:
        return "alone";
    }
}

// World may be null: the map is then empty and the net mode "none", but the file is still written.
void WriteMachineJson(const FString& Folder, const UWorld* const World)
{
    const TSharedRef<FJsonObject> Machine = BwWriteMachineInfo();
    Machine->SetStringField("written", FDateTime::UtcNow().ToIso8601());
    Machine->SetStringField("map", World ? World->GetMapName() : FString());
    Machine->SetStringField("netMode", NetModeName(World));
    Machine->SetObjectField("memory", BwMakeMemoryObject(World));
    FString Text;
    FJsonSerializer::Serialize(Machine, TJsonWriterFactory<>::Create(&Text));
    FFileHelper::SaveStringToFile(Text, FPaths::Combine(Folder, "machine.json"),
                                  FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
}

// The newest file of Saved/Diagnostics and of each of its sub-folders, as "diag-" files.
void CopyDiagnostics(const FString& Folder)
{
    const FString Diagnostics = FPaths::Combine(FPaths::ProjectSavedDir(), "Diagnostics");
    TArray<FString> SubFolders;
    IFileManager::Get().FindFiles(SubFolders, FPaths::Combine(Diagnostics, "*"), false, true);
    // The empty name stands for the Diagnostics folder itself, so the loop handles it like a
    // sub-folder, just without a prefix.
    SubFolders.insert(SubFolders.begin(), FString());
    for (const FString& Sub : SubFolders)
    {
        const FString Newest = BwFindNewestFile(Sub.IsEmpty() ? Diagnostics : FPaths::Combine(Diagnostics, Sub), "*");
        if (Newest.IsEmpty())
        {
            continue;
        }
        // The sub-folder's name goes in front so that files of the same name from two sub-folders
        // don't overwrite each other. The name is made safe here because SendReport leaves out
        // files whose name BwSafeReportFileName would change.
        const FString Name =
            BwSafeReportFileName((Sub.IsEmpty() ? FString() : Sub + "-") + FPaths::GetCleanFilename(Newest));
        BwReadFileTail(Newest, FPaths::Combine(Folder, "diag-" + Name), LogTailBytes);
    }
}
// A HUD hidden for a report's picture, and the two callbacks that may bring it back.
struct FHiddenHud
{
    // Weak, because the HUD may be destroyed while the picture is awaited.
    TWeakObjectPtr<AHUD> Hud;
    FDelegateHandle Processed;
    FTSTicker::FDelegateHandle Fallback;
    bool bShown = false;
};

// Shows the HUD again (when it still exists) once, whichever callback comes first, and removes both. Takes its own
// reference: removing the callbacks may drop theirs.
void BwRestoreHudAfterScreenshot(const TSharedRef<FHiddenHud> Kept)
{
    FHiddenHud& State = *Kept;
    if (State.bShown)
    {
        return;
    }
    // Set before anything else, so the other callback finds the work done and returns.
    State.bShown = true;
    if (AHUD* const Shown = State.Hud.Get())
    {
        Shown->bShowHUD = true;
    }
    FScreenshotRequest::OnScreenshotProcessed().Remove(State.Processed);
    FTSTicker::RemoveTicker(State.Fallback);
}
} // namespace BwReportSubsystemPrivate

UBwReportSubsystem* UBwReportSubsystem::Get(const UObject* const WorldContextObject)
{
    return UGameInstance::GetSubsystem<UBwReportSubsystem>(GetGameInstanceFromContextObject(WorldContextObject));
}

FString UBwReportSubsystem::GetServer() const
{
    const UGameInstance* const GameInstance = GetGameInstance();
    const TArray<FString> List =
        BwGetReportServers(GameInstance ? GameInstance->GetSubsystem<UBwCrashReportSubsystem>() : nullptr);
    return List.empty() ? FString() : List[0];
}

// Only a folder that can't be made stops the report. The results of the later steps aren't
// checked, so a missing log or picture just leaves its file out.
FString UBwReportSubsystem::WriteReport(const FString& Note)
{
    using namespace BwReportSubsystemPrivate;
    // The time alone would give two reports of the same second one folder; the four GUID
    // characters keep them apart.
    const FString Name = FDateTime::UtcNow().ToString("%Y%m%d-%H%M%S-") + FGuid::NewGuid().ToString().Left(4);
    const FString Folder = FPaths::Combine(BwReportsFolder(), Name);
    if (!IFileManager::Get().MakeDirectory(Folder, true))
    {
        UE_LOG(LogBwCore, Warning, "Reports: couldn't make %s.", *Folder);
        return FString();
    }
    FFileHelper::SaveStringToFile(FirstCharacters(Note, MaxNoteChars), FPaths::Combine(Folder, "note.txt"),
                                  FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
    const UGameInstance* const GameInstance = GetGameInstance();
    WriteMachineJson(Folder, GameInstance ? GameInstance->GetWorld() : nullptr);
    // Lines still held in memory must reach the log file before its tail is copied, or the newest
    // ones would be missing.
    BwLog::Flush();
    BwReadFileTail(BwLog::GetLogFilename(), FPaths::Combine(Folder, "game.log"), LogTailBytes);
    const FString BalanceLog = BwFindNewestFile(FPaths::Combine(FPaths::ProjectSavedDir(), "BalanceLogs"), "*.jsonl");
    if (!BalanceLog.IsEmpty())
    {
        BwReadFileTail(BalanceLog, FPaths::Combine(Folder, "balance.jsonl"), LogTailBytes);
    }
    BwReadFileTail(FPaths::Combine(BwLauncherFolder(), "launcher.log"), FPaths::Combine(Folder, "launcher.log"),
                   LauncherLogTailBytes);
    CopyDiagnostics(Folder);
    if (IFileManager::Get().FileExists(BwPendingScreenshotPath()))
    {
        // Moved rather than copied, so one picture can't end up in a second report.
        IFileManager::Get().Move(FPaths::Combine(Folder, "screenshot.png"), BwPendingScreenshotPath(), false);
    }
    // Announced once the report's own files are in place. SendReport lists the folder itself, so a
    // file that a listener adds by then is uploaded too.
    BwOnReportFolderWritten().Broadcast(Folder);
    BwPruneReportFolders();
    UE_LOG(LogBwCore, Log, "Reports: wrote %s.", *Folder);
    return Folder;
}

void UBwReportSubsystem::SendReport(const FString& InFolder, FOnDone InOnDone)
{
    // A second request is answered at once through its own callback, before any member is touched,
    // so the running upload keeps its files, indices and OnDone.
    if (bSending)
    {
        if (InOnDone)
        {
            InOnDone(false, "A report is already being sent.");
        }
        return;
    }
    OnDone = std::move(InOnDone);
    const UGameInstance* const GameInstance = GetGameInstance();
    // Kept for the whole upload, because ServerIndex points into this list.
    Servers = BwGetReportServers(GameInstance ? GameInstance->GetSubsystem<UBwCrashReportSubsystem>() : nullptr);
    Folder = InFolder;
    Files.clear();
    if (!Folder.IsEmpty())
    {
        TArray<FString> Names;
        IFileManager::Get().FindFiles(Names, FPaths::Combine(Folder, "*"), true, false);
        std::sort(Names.begin(), Names.end(),
                  [](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::IgnoreCase) < 0; });
        for (const FString& Name : Names)
        {
            const FString Path = FPaths::Combine(Folder, Name);
            const int64 Size = IFileManager::Get().FileSize(Path);
            const bool bSafe = BwSafeReportFileName(Name).Equals(Name, ESearchCase::IgnoreCase);
            // The sent mark is no part of the report, so sending a folder again doesn't upload it.
            // A negative size means the file's size couldn't be had.
            if (Name.Equals("report-sent.txt", ESearchCase::IgnoreCase) || !bSafe || Size < 0 ||
                Size > BwReportSubsystemPrivate::MaxFileBytes)
            {
                continue;
            }
            const bool bNote = Name.Equals("note.txt", ESearchCase::IgnoreCase);
            // The note goes to the front and the rest keep their sorted order: game.log,
            // machine.json, note.txt become note.txt, game.log, machine.json.
            Files.insert(bNote ? Files.begin() : Files.end(), Path);
        }
    }
    // An empty folder is what WriteReport returns on failure, so its result can be passed straight
    // in. bSending is still false here, yet Finish is used so that OnDone gets its call.
    if (Folder.IsEmpty() || Files.empty())
    {
        Finish(false, "The report couldn't be written.");
        return;
    }
    if (Servers.empty())
    {
        Finish(false, FString::Printf("Saved. There's no build server to send it to, so it's kept in %s.", *Folder));
        return;
    }
    // All of this must be set before RunSteps: SendNext does nothing while bSending is false, and
    // an answer may arrive before RunSteps returns.
    bSending = true;
    ServerIndex = 0;
    FileIndex = 0;
    TakenFiles = 0;
    LastError.Empty();
    RunSteps();
}

void UBwReportSubsystem::RunSteps()
{
    Steps.Run([this] { SendNext(); });
}

// One step: ends the upload or posts one file. The file checks come before the server check, which
// works because a refusal sets FileIndex back to 0. With two files, if server 0 takes the first
// and refuses the second, the next step posts file 0 to server 1; if there is no server 1, it
// reports LastError.
void UBwReportSubsystem::SendNext()
{
    if (!bSending)
    {
        return;
    }
    const FString ItemName = FPaths::GetCleanFilename(Folder);
    if (FileIndex >= static_cast<int32>(Files.size()) && TakenFiles == 0)
    {
        UE_LOG(LogBwCore, Warning, "Reports: none of %s's files could be read, so it isn't sent.", *ItemName);
        Finish(false,
               FString::Printf("The report couldn't be sent (%s). It's kept in %s.", BwNoFileReadFailure, *Folder));
        return;
    }
    // At least one file was taken here, so a report counts as sent even when some unreadable files
    // were left out.
    if (FileIndex >= static_cast<int32>(Files.size()))
    {
        const FString Server = Servers[ServerIndex];
        // Written before Finish, whose callback may start another upload and so change Folder.
        FFileHelper::SaveStringToFile(
            FString::Printf("sent to %s on %s\n", *Server, *FDateTime::Now().ToString("%Y-%m-%d %H:%M:%S")),
            FPaths::Combine(Folder, "report-sent.txt"));
        UE_LOG(LogBwCore, Log, "Reports: sent %s to %s.", *ItemName, *Server);
        Finish(true, "Report sent. Thank you.");
        return;
    }
    if (ServerIndex >= static_cast<int32>(Servers.size()))
    {
        UE_LOG(LogBwCore, Warning, "Reports: no server took %s (%s).", *ItemName, *LastError);
        Finish(false, FString::Printf("The report couldn't be sent (%s). It's kept in %s.", *LastError, *Folder));
        return;
    }
    const FString File = Files[FileIndex];
    // The answer may come long after this call, when the subsystem may be gone; the weak pointer
    // then turns it into nothing.
    TWeakObjectPtr<UBwReportSubsystem> WeakThis(this);
    if (!BwPostUploadFile(Servers[ServerIndex], "reports", ItemName, File,
                          [WeakThis](const bool bTaken, const FString& Failure)
                          {
                              if (UBwReportSubsystem* const Self = WeakThis.Get())
                              {
                                  Self->OnFileUploaded(bTaken, Failure);
                              }
                          }))
    {
        UE_LOG(LogBwCore, Warning, "Reports: couldn't read %s, so it's left out.", *File);
        // No answer will come for a file that couldn't be opened, so this step moves on itself.
        // TakenFiles stays as it is, and Again makes the running loop repeat the step without
        // recursion.
        ++FileIndex;
        Steps.Again();
    }
}

void UBwReportSubsystem::OnFileUploaded(const bool bTaken, const FString& Failure)
{
    if (!bSending)
    {
        return;
    }
    BwAdvanceUpload(bTaken, Failure, ServerIndex, FileIndex, TakenFiles, LastError);
    // If the answer came while its post was still running, this only asks the running loop for
    // another step; otherwise it starts a new loop.
    RunSteps();
}

// The callback may start a new upload, so callers return right after this and don't touch the
// upload's members again.
void UBwReportSubsystem::Finish(const bool bSuccess, const FString& Text)
{
    BwFinishUpload(bSending, OnDone, bSuccess, Text);
}

void BwTakeReportScreenshot(const UBwReportSubsystem* const Reports)
{
    using namespace BwReportSubsystemPrivate;
    IFileManager::Get().MakeDirectory(BwReportsFolder(), true);
    // Without this, a new picture that never arrives would let WriteReport take the old one.
    IFileManager::Get().Delete(BwPendingScreenshotPath(), false, true, true);
    const UGameInstance* const GameInstance = Reports ? Reports->GetGameInstance() : nullptr;
    UWorld* const World = GameInstance ? GameInstance->GetWorld() : nullptr;
    const APlayerController* const Player = World ? UGameplayStatics::GetPlayerController(World, 0) : nullptr;
    AHUD* const Hud = Player ? Player->GetHUD() : nullptr;
    // A HUD that is already hidden is left alone, since bringing it back later would show one that
    // was meant to stay off.
    if (Hud && Hud->bShowHUD)
    {
        // The HUD comes back when the picture is taken or has failed, and after 2 s whatever happened to it, so
        // a picture that never comes (no renderer) can't leave the player without one.
        Hud->bShowHUD = false;
        // Both callbacks share this state, so each can see whether the other has run and can
        // remove it.
        const TSharedRef<FHiddenHud> Hidden = MakeShared<FHiddenHud>();
        Hidden->Hud = Hud;
        Hidden->Processed =
            FScreenshotRequest::OnScreenshotProcessed().AddLambda([Hidden] { BwRestoreHudAfterScreenshot(Hidden); });
        Hidden->Fallback = FTSTicker::GetCoreTicker().AddTicker("BwReportScreenshotHudBack", HudHiddenAtMostSeconds,
                                                                [Hidden](float)
                                                                {
                                                                    BwRestoreHudAfterScreenshot(Hidden);
                                                                    return false;
                                                                });
    }
    // Requested last, when the HUD is hidden and the callback is in place. Without a player or HUD
    // the picture is still asked for.
    FScreenshotRequest::RequestScreenshot(BwPendingScreenshotPath(), false, false);
}
