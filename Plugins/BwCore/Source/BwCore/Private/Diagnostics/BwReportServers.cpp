#include "Diagnostics/BwReportServers.h"

#include "BwLog.h"
#include "Config/ConfigCacheIni.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"

#include <algorithm>

namespace BwReportServersPrivate
{
// The launcher's file is a few lines; a bigger one is not its.
constexpr int64 MaxLauncherFileBytes = 1 << 20;
constexpr int32 MaxFailureBodyChars = 120;

// The real post. The engine has no HTTP client yet, so nothing can leave this machine: every post ends at once
// without a response, and the files stay where they are.
bool PostWithoutHttp(const FString& Address, const FString& File, const FBwReportPostDone& Done)
{
    if (!IFileManager::Get().FileExists(File))
    {
        return false;
    }
    static bool bSaid = false;
    if (!bSaid)
    {
        bSaid = true;
        UE_LOG(LogBwCore, Warning, "Reports: this build has no HTTP client, so nothing can be posted to %s.", *Address);
    }
    Done(FBwReportPostResult());
    return true;
}
} // namespace BwReportServersPrivate

FString BwLauncherFolder()
{
    return FPaths::Combine(FPaths::UserSettingsDir(), "Brambleward");
}

TArray<FString> BwReadLauncherServers()
{
    TArray<FString> Servers;
    FString Text;
    if (!FFileHelper::LoadFileToString(Text, FPaths::Combine(BwLauncherFolder(), "launcher.ini"), FILEREAD_Silent,
                                       BwReportServersPrivate::MaxLauncherFileBytes))
    {
        return Servers;
    }
    TArray<FString> Lines;
    Text.ParseIntoArrayLines(Lines, true);
    bool bInLauncher = false;
    for (const FString& Raw : Lines)
    {
        const FString Line = Raw.TrimStartAndEnd();
        if (Line.StartsWith("["))
        {
            bInLauncher = Line.Equals("[Launcher]", ESearchCase::IgnoreCase);
            continue;
        }
        if (bInLauncher && Line.StartsWith("Servers=", ESearchCase::IgnoreCase))
        {
            Line.Mid(Line.Find("=") + 1).ParseIntoArray(Servers, ";", true);
        }
    }
    return Servers;
}

TArray<FString> BwGetReportServers(const UBwCrashReportSubsystem* const CrashReports)
{
    TArray<FString> Result;
    if (!CrashReports)
    {
        return Result;
    }
    TArray<FString> Raw;
    FString Switch;
    if (FParse::Value(FCommandLine::Get(), "BwCrashServer=", Switch))
    {
        Raw.push_back(Switch);
    }
    else
    {
        Raw = BwReadLauncherServers();
        TArray<FString> Configured;
        GConfig->GetArray("BwCore.CrashReports", "Servers", Configured, GGameIni);
        Raw.insert(Raw.end(), Configured.begin(), Configured.end());
    }
    for (const FString& Entry : Raw)
    {
        FString Server = Entry.TrimStartAndEnd();
        Server.RemoveFromEnd("/", ESearchCase::CaseSensitive);
        const bool bWeb = Server.StartsWith("http://") || Server.StartsWith("https://");
        const bool bKnown =
            std::any_of(Result.begin(), Result.end(),
                        [&Server](const FString& Known) { return Known.Equals(Server, ESearchCase::IgnoreCase); });
        if (bWeb && !bKnown)
        {
            Result.push_back(Server);
        }
    }
    return Result;
}

FBwPostReportFile& BwPostReportFileHook()
{
    static FBwPostReportFile Hook;
    return Hook;
}

bool BwPostReportFile(const FString& Address, const FString& File, FBwReportPostDone Done)
{
    if (BwPostReportFileHook())
    {
        return BwPostReportFileHook()(Address, File, std::move(Done));
    }
    return BwReportServersPrivate::PostWithoutHttp(Address, File, Done);
}

FString BwReportFileAddress(const FString& Server, const char* const PathWord, const FString& Item, const FString& File)
{
    return FString::Printf("%s/%s/%s/%s", *Server, PathWord, *Item, *FPaths::GetCleanFilename(File));
}

bool BwReportPostTaken(const FBwReportPostResult& Result, FString& OutFailure)
{
    if (Result.bCompleted && Result.ResponseCode >= 200 && Result.ResponseCode <= 299)
    {
        return true;
    }
    OutFailure = Result.bCompleted ? FString::Printf("the server answered %d: %s", Result.ResponseCode,
                                                     *Result.Body.Left(BwReportServersPrivate::MaxFailureBodyChars))
                                   : FString("couldn't reach the server");
    return false;
}

bool BwPostUploadFile(const FString& Server, const char* const PathWord, const FString& Item, const FString& File,
                      FBwUploadAnswer OnAnswer)
{
    return BwPostReportFile(BwReportFileAddress(Server, PathWord, Item, File), File,
                            [OnAnswer = std::move(OnAnswer)](const FBwReportPostResult& Result)
                            {
                                FString Failure;
                                const bool bTaken = BwReportPostTaken(Result, Failure);
                                OnAnswer(bTaken, Failure);
                            });
}

void BwAdvanceUpload(const bool bTaken, const FString& Failure, int32& ServerIndex, int32& FileIndex,
                     FString& LastError)
{
    if (bTaken)
    {
        ++FileIndex;
        return;
    }
    LastError = Failure;
    ++ServerIndex;
    FileIndex = 0;
}

void BwFinishUpload(bool& bSending, FBwUploadDone& OnDone, const bool bSuccess, const FString& Text)
{
    bSending = false;
    const FBwUploadDone Done = std::move(OnDone);
    OnDone = nullptr;
    if (Done)
    {
        Done(bSuccess, Text);
    }
}

void FBwUploadSteps::Run(const TFunction<void()>& Step)
{
    bAgain = true;
    if (bRunning)
    {
        return;
    }
    bRunning = true;
    while (bAgain)
    {
        bAgain = false;
        Step();
    }
    bRunning = false;
}
