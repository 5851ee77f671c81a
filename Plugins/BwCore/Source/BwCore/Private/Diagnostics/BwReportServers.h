#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

class UBwCrashReportSubsystem;

// Crash reports and the player's reports go to the same servers, each file on its own as the body of one POST,
// one server after another until one takes every file of the item.

// The servers to try, in order: "BwCrashServer=" alone when given, else the launcher's and then the "Servers"
// of "BwCore.CrashReports"; each trimmed, without a trailing "/", only http(s), each once (ignoring case).
// Empty without the crash report subsystem. Read afresh on every call.
TArray<FString> BwGetReportServers(const UBwCrashReportSubsystem* CrashReports);
// The "Servers=" of the "[Launcher]" section of the launcher's "launcher.ini", split at ";" (untrimmed).
TArray<FString> BwReadLauncherServers();
// The launcher's folder in the per-user settings folder, where its "launcher.ini" and "launcher.log" are.
FString BwLauncherFolder();

// How one POST ended: bCompleted when a response came, with its code and body.
struct FBwReportPostResult
{
    bool bCompleted = false;
    int32 ResponseCode = 0;
    FString Body;
};
using FBwReportPostDone = TFunction<void(const FBwReportPostResult&)>;
// Posts the file's bytes to the address as "application/octet-stream" with a 60 s time-out and calls Done when
// it ends (perhaps before it returns); false, without calling Done, when the file can't be opened. A test may
// hold the seam.
using FBwPostReportFile = TFunction<bool(const FString& Address, const FString& File, FBwReportPostDone Done)>;
FBwPostReportFile& BwPostReportFileHook();
// How long a server has to answer one post: 60 s; a test of a server that never answers shortens it.
double& BwReportPostTimeoutSeconds();
bool BwPostReportFile(const FString& Address, const FString& File, FBwReportPostDone Done);
// The address of one file: "<server>/<word>/<item>/<file name without its folder>".
FString BwReportFileAddress(const FString& Server, const char* PathWord, const FString& Item, const FString& File);
// True for a 2xx answer; otherwise OutFailure says what went wrong.
bool BwReportPostTaken(const FBwReportPostResult& Result, FString& OutFailure);

// Posts one file of an item to the server and calls OnAnswer with whether the server took it and, when not, why;
// false, without calling it, when the file can't be opened.
using FBwUploadAnswer = TFunction<void(bool bTaken, const FString& Failure)>;
bool BwPostUploadFile(const FString& Server, const char* PathWord, const FString& Item, const FString& File,
                      FBwUploadAnswer OnAnswer);
// After an answer: the next file, or, not taken, the next server from the first file (which gets them all again).
// TakenFiles counts the files the current server took, so an item none of whose files could be read is never
// called sent.
void BwAdvanceUpload(bool bTaken, const FString& Failure, int32& ServerIndex, int32& FileIndex, int32& TakenFiles,
                     FString& LastError);
// What an item whose every file was left out says in place of a server's answer.
extern const char* const BwNoFileReadFailure;

// What a sender calls once when its upload ends, with the sentence for the player.
using FBwUploadDone = TFunction<void(bool bSuccess, const FString& Text)>;
// Ends the upload: clears bSending, takes OnDone out (so it may start another) and calls it.
void BwFinishUpload(bool& bSending, FBwUploadDone& OnDone, bool bSuccess, const FString& Text);

// Runs a sender's steps one after another: a step asked for while one runs (an answer that came before its post
// returned) is taken by the running loop instead of nesting, so a long upload never deepens the stack.
class FBwUploadSteps
{
public:
    void Run(const TFunction<void()>& Step);
    // From inside a step: run it once more when it returns.
    void Again() { bAgain = true; }

private:
    bool bRunning = false;
    bool bAgain = false;
};
