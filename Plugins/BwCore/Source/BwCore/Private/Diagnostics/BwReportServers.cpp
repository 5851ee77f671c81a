/*
 * Chooses the servers that reports may go to and carries out the uploads. BwGetReportServers
 * gathers addresses from the command line, or else from the launcher's file and the game's config,
 * and filters them. BwPostUploadFile builds a file's address, posts it through the hook or over
 * HTTP, and reduces the response to taken or not with a reason. BwAdvanceUpload takes an answer of
 * that form and picks the next file or server, BwFinishUpload reports the end once, and
 * FBwUploadSteps keeps steps from nesting when an answer comes at once.
 */
#include "Diagnostics/BwReportServers.h"

#include "BwLog.h"
#include "Config/ConfigCacheIni.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "HttpAddress.h"
#include "HttpClient.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace BwReportServersPrivate
{
// The launcher's file is a few lines; a bigger one is not its.
constexpr int64 MaxLauncherFileBytes = 1 << 20;
constexpr int32 MaxFailureBodyChars = 120;

// Reports and crashes carry the player's machine and logs: they go out encrypted, to a server that proves who it
// is, and in the clear only to this machine (a local test server).
bool IsUsableServer(const FString& Server)
{
    FString Scheme;
    FString Host;
    // An address that can't be split into scheme and host is refused, not guessed at.
    if (!BwHttpAddress::ReadSchemeAndHost(Server, Scheme, Host) || Host.IsEmpty())
    {
        return false;
    }
    return Scheme.Equals("https") || (Scheme.Equals("http") && BwHttpAddress::IsLoopbackHost(Host));
}

// Only the first words of a refusal reach the player; a larger answer is not read.
constexpr int64 MaxAnswerBytes = 64 * 1024;

// When this returns false, nothing was sent and Done is never called, so the caller must go on by
// itself.
bool PostOverHttp(const FString& Address, const FString& File, FBwReportPostDone Done)
{
    // Opened only to learn whether the file can be read: the request is given its path, not its
    // bytes.
    if (std::FILE* const Body = std::fopen(*File, "rb"))
    {
        std::fclose(Body);
    }
    else
    {
        return false;
    }
    FHttpRequest Request;
    Request.Verb = "POST";
    Request.Url = Address;
    Request.BodyFile = File;
    Request.ContentType = "application/octet-stream";
    Request.TimeoutSeconds = BwReportPostTimeoutSeconds();
    Request.MaxResponseBytes = MaxAnswerBytes;
    Request.bMayLookUpName = true;
    // The callback holds its own copy of the address and owns Done, because the answer may come
    // after this function has returned.
    FHttpClient::Get().Send(std::move(Request),
                            [Address, Done = std::move(Done)](const FHttpResponse& Response)
                            {
                                FBwReportPostResult Result;
                                // Tells only whether the exchange went through. Whether the server
                                // accepted the file depends on the code, which BwReportPostTaken
                                // judges.
                                Result.bCompleted = Response.Status == EHttpRequestStatus::Succeeded;
                                Result.ResponseCode = Response.Code;
                                Result.Body = Response.GetContentAsString();
                                if (!Result.bCompleted)
                                {
                                    UE_LOG(LogBwCore, Log, "Reports: the post to %s failed: %s.", *Address,
                                           *Response.Error);
                                }
                                Done(Result);
                            });
    return true;
}

// One part of an address's path, percent-encoded: a name made on another machine (a crash folder's) can't add
// a part, a query or a fragment to the address.
FString EncodePathPart(const FString& Part)
{
    static const char Hex[] = "0123456789ABCDEF";
    FString Encoded;
    for (int32 Index = 0; Index < Part.Len(); ++Index)
    {
        const char Character = Part[Index];
        // A plain char may be negative, which isalnum doesn't allow and which would give a wrong
        // index into Hex. As unsigned bytes, "/" becomes %2F and C3 A9 becomes %C3%A9.
        const unsigned char Byte = static_cast<unsigned char>(Character);
        if (std::isalnum(Byte) || Byte == '-' || Byte == '_' || Byte == '.' || Byte == '~')
        {
            Encoded.AppendChar(Character);
        }
        else
        {
            Encoded.AppendChar('%');
            Encoded.AppendChar(Hex[Byte >> 4]);
            Encoded.AppendChar(Hex[Byte & 15]);
        }
    }
    return Encoded;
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
    // A missing or unreadable launcher file is no error; it just adds no servers.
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
            // Any other section header turns this off again, so a Servers key elsewhere in the
            // file is ignored.
            bInLauncher = Line.Equals("[Launcher]", ESearchCase::IgnoreCase);
            continue;
        }
        if (bInLauncher && Line.StartsWith("Servers=", ESearchCase::IgnoreCase))
        {
            // Takes what follows the first "=", so a later "=" stays part of an address. Empty
            // pieces are dropped: "a;;b" gives a and b.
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
    // The switch replaces both other sources; it isn't added to them.
    if (FParse::Value(FCommandLine::Get(), "BwCrashServer=", Switch))
    {
        Raw.push_back(Switch);
    }
    else
    {
        Raw = BwReadLauncherServers();
        TArray<FString> Configured;
        GConfig->GetArray("BwCore.CrashReports", "Servers", Configured, GGameIni);
        // Launcher servers come first. The order carries through to the result, where a duplicate
        // keeps its first place.
        Raw.insert(Raw.end(), Configured.begin(), Configured.end());
    }
    for (const FString& Entry : Raw)
    {
        FString Server = Entry.TrimStartAndEnd();
        // Done before the comparison, so an address with and without its last slash counts as one,
        // and BwReportFileAddress doesn't produce a double slash.
        Server.RemoveFromEnd("/", ESearchCase::CaseSensitive);
        const bool bWeb = Server.StartsWith("http://", ESearchCase::IgnoreCase) ||
                          Server.StartsWith("https://", ESearchCase::IgnoreCase);
        const bool bKnown =
            std::any_of(Result.begin(), Result.end(),
                        [&Server](const FString& Known) { return Known.Equals(Server, ESearchCase::IgnoreCase); });
        // Entries that aren't web addresses and repeats are dropped silently; only a web address
        // that may not be used is worth a warning.
        if (!bWeb || bKnown)
        {
            continue;
        }
        if (!BwReportServersPrivate::IsUsableServer(Server))
        {
            UE_LOG(LogBwCore, Warning,
                   "Reports: the report server %s is left out: only https:// servers, or http:// on this machine, "
                   "are sent to.",
                   *Server);
            continue;
        }
        Result.push_back(Server);
    }
    return Result;
}

FBwPostReportFile& BwPostReportFileHook()
{
    // One hook for the whole process, empty at first. It is returned by reference, so assigning to
    // the result changes how later posts are sent.
    static FBwPostReportFile Hook;
    return Hook;
}

double& BwReportPostTimeoutSeconds()
{
    static double Seconds = 60.0;
    return Seconds;
}

bool BwPostReportFile(const FString& Address, const FString& File, FBwReportPostDone Done)
{
    // A set hook takes over the post entirely, including the duty to call Done.
    if (BwPostReportFileHook())
    {
        return BwPostReportFileHook()(Address, File, std::move(Done));
    }
    return BwReportServersPrivate::PostOverHttp(Address, File, std::move(Done));
}

FString BwReportFileAddress(const FString& Server, const char* const PathWord, const FString& Item, const FString& File)
{
    using BwReportServersPrivate::EncodePathPart;
    // The server is a complete address and stays unencoded; the other parts are encoded one by one
    // so that the slashes between them remain separators. Only the file's name is used, not its
    // local folder: "a b.log" ends as "a%20b.log".
    return FString::Printf("%s/%s/%s/%s", *Server, *EncodePathPart(PathWord), *EncodePathPart(Item),
                           *EncodePathPart(FPaths::GetCleanFilename(File)));
}

bool BwReportPostTaken(const FBwReportPostResult& Result, FString& OutFailure)
{
    // Any code from 200 to 299 will do, so an empty 204 is taken while a 302 is a refusal.
    // OutFailure is left untouched on success.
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
    // The returned value tells whether the post was started; whether the file was taken comes
    // through OnAnswer.
    return BwPostReportFile(BwReportFileAddress(Server, PathWord, Item, File), File,
                            [OnAnswer = std::move(OnAnswer)](const FBwReportPostResult& Result)
                            {
                                FString Failure;
                                const bool bTaken = BwReportPostTaken(Result, Failure);
                                OnAnswer(bTaken, Failure);
                            });
}

const char* const BwNoFileReadFailure = "none of its files could be read";

// Moves the upload on after one answer. A refusal starts over with the first file on the next
// server, so that one server gets the full set: if server 0 took two files and refused the third,
// the state becomes server 1, file 0, none taken. Both indices can run past their lists, so the
// caller must check them before the next post.
void BwAdvanceUpload(const bool bTaken, const FString& Failure, int32& ServerIndex, int32& FileIndex, int32& TakenFiles,
                     FString& LastError)
{
    if (bTaken)
    {
        ++FileIndex;
        ++TakenFiles;
        return;
    }
    LastError = Failure;
    ++ServerIndex;
    FileIndex = 0;
    TakenFiles = 0;
}

void BwFinishUpload(bool& bSending, FBwUploadDone& OnDone, const bool bSuccess, const FString& Text)
{
    // The state is reset and the callback moved out before the call, because Done may start
    // another upload. Clearing afterwards would wipe the new upload's flag and callback.
    bSending = false;
    const FBwUploadDone Done = std::move(OnDone);
    OnDone = nullptr;
    if (Done)
    {
        Done(bSuccess, Text);
    }
}

// Runs Step, and again for as long as another run was asked for meanwhile. A call made from inside
// Step only sets bAgain and returns, so the outer loop repeats its own Step and the stack doesn't
// grow with each file. Several such calls during one step lead to a single repeat.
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
        // Cleared before the step, not after it, or a request made during the step would be lost.
        bAgain = false;
        Step();
    }
    bRunning = false;
}
