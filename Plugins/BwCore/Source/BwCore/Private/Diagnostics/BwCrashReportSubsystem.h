#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Diagnostics/BwReportServers.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Text/String.h"
#include "Time/DateTime.h"
#include "UObject/ObjectMacros.h"

#include "BwCrashReportSubsystem.generated.h"

// One crash of an earlier run: a folder the crash reporter left in Saved/Crashes.
struct FBwCrashRecord
{
    FString Folder;
    // The folder's own name: it names the crash in log lines and upload addresses.
    FString Name;
    // When its "CrashContext.runtime-xml" was written (UTC, as the file system gives it).
    FDateTime Time;
    // The first line of its error message, at most 200 characters; may be empty.
    FString Message;
    // The files to send, the context file first.
    TArray<FString> Files;
    int64 TotalBytes = 0;

    // Writes "BwCrashReport.txt" ("<state> on <local time>"): a crash with that file is never offered again.
    void MarkDealtWith(const FString& State) const;
};

// The crashes of earlier runs: found once as the game starts, the newest three offered to the player (the menu's
// crash notice), then sent to the report servers or declined. Every crash dealt with is marked in its folder.
UCLASS()
class UBwCrashReportSubsystem : public UGameInstanceSubsystem
{
    GENERATED_BODY()
public:
    using FOnDone = FBwUploadDone;

    // The game instance's subsystem, from any object of a world (or the game instance); null when none.
    static UBwCrashReportSubsystem* Get(const UObject* WorldContextObject);

    void Initialize(FSubsystemCollectionBase& Collection) override;
    // Looks through Saved/Crashes and fills Waiting (what Initialize does).
    void FindWaitingCrashes(const FString& CrashesFolder);

    // The player doesn't want them sent: each is marked so, and Waiting is emptied.
    void DeclineAll();
    // Uploads every waiting crash; OnDone is called once when that ends. Ignored (OnDone dropped uncalled)
    // while an upload runs.
    void SendWaiting(FOnDone InOnDone);

    // The crashes to offer, newest first, at most three.
    TArray<FBwCrashRecord> Waiting;
    bool bSending = false;
    int32 CrashIndex = 0;
    int32 ServerIndex = 0;
    int32 FileIndex = 0;
    // Files the current server took of the item being sent.
    int32 TakenFiles = 0;
    TArray<FString> Servers;
    int32 SentCount = 0;
    FString LastError;
    FOnDone OnDone;

    static constexpr int32 MaxWaiting = 3;

private:
    void RunSteps();
    void SendOne();
    void OnFileUploaded(bool bTaken, const FString& Failure);
    void Finish(bool bSuccess, const FString& Text);
    FBwUploadSteps Steps;
};

// Whether a crash folder's file goes with its report: a plain name (letters, digits, "_", "-", "."), 1 to 80
// characters, not hidden, no "..", of a known text or dump kind.
bool BwIsCrashFileToSend(const FString& FileName);
// The text between "<Tag>" and the next "</Tag>" (ignoring case); empty when either is missing.
FString BwReadXmlTag(const FString& Text, const FString& Tag);
// Every crash (not an ensure) in the folder's sub-folders, newest first.
TArray<FBwCrashRecord> BwScanCrashFolders(const FString& CrashesFolder);
// Adds the balance log of the crashed run (written from 2 hours before to 60 s after it) as "BalanceLog.jsonl".
void BwAddCrashBalanceLog(FBwCrashRecord& Record);
