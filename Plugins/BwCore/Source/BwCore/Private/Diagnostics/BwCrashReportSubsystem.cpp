/*
 * Finds the crash folders of earlier runs, picks the newest ones not yet dealt with, and uploads
 * their files or records that the player declined. BwScanCrashFolders turns folders into records,
 * and FindWaitingCrashes drops the marked ones, adds a balance log to those it keeps and fills
 * Waiting. SendWaiting then starts a chain that handles one file at a time: SendOne posts a file,
 * OnFileUploaded takes the answer and moves the position, and the next step runs. That position is
 * CrashIndex, ServerIndex, FileIndex and TakenFiles, and it means something only while bSending is
 * set. The mark file in a crash's folder is what carries the outcome over to later starts.
 */
#include "Diagnostics/BwCrashReportSubsystem.h"

#include "BwLog.h"
#include "Diagnostics/BwReportFolder.h"
#include "Diagnostics/BwReportServers.h"
#include "Engine/GameInstance.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Time/Timespan.h"
#include "UObject/WeakObjectPtr.h"

#include <algorithm>

namespace BwCrashReportPrivate
{
constexpr const char* ContextFileName = "CrashContext.runtime-xml";
constexpr const char* MarkFileName = "BwCrashReport.txt";
constexpr const char* BalanceLogFileName = "BalanceLog.jsonl";
constexpr int32 MaxMessageChars = 200;
constexpr int32 MaxFileNameChars = 80;
constexpr int64 MaxFileBytes = 64ll * 1024 * 1024;
// A context is a few lines of XML; a larger one is no crash reporter's and is not read.
constexpr int64 MaxContextBytes = 1024ll * 1024;
constexpr int64 BalanceLogTailBytes = 4ll * 1024 * 1024;
// A balance log belongs to the crashed run when it was last written from 2 hours before the crash to a minute
// after it (the crash reporter may write its context a little late).
constexpr int64 BalanceLogBeforeTicks = 72'000'000'000ll;
// A tick is 100 nanoseconds, so this is 60 seconds and the 72,000,000,000 above are 7200 seconds.
constexpr int64 BalanceLogAfterTicks = 600'000'000ll;

const char* Plural(const int32 Count)
{
    return Count == 1 ? "" : "es";
}

FString DecodeEntities(const FString& Text)
{
    // In this order, once: "&amp;lt;" becomes "&lt;", never "<".
    return Text.Replace("&lt;", "<", ESearchCase::CaseSensitive)
        .Replace("&gt;", ">", ESearchCase::CaseSensitive)
        .Replace("&quot;", "\"", ESearchCase::CaseSensitive)
        .Replace("&apos;", "'", ESearchCase::CaseSensitive)
        .Replace("&amp;", "&", ESearchCase::CaseSensitive);
}

FString MessageOf(const FString& Context)
{
    // Trimmed before the first line is cut off, so a blank line at the top doesn't give an empty
    // message. The TrimEnd at the end also removes the carriage return that a Windows line ending
    // leaves behind.
    FString Message = DecodeEntities(BwReadXmlTag(Context, "ErrorMessage")).TrimStartAndEnd();
    int32 LineEnd = INDEX_NONE;
    if (Message.FindChar('\n', LineEnd))
    {
        Message = Message.Left(LineEnd);
    }
    return Message.Left(MaxMessageChars).TrimEnd();
}

bool IsPlainNameCharacter(const char Character)
{
    return (Character >= 'a' && Character <= 'z') || (Character >= 'A' && Character <= 'Z') ||
           (Character >= '0' && Character <= '9') || Character == '_' || Character == '-' || Character == '.';
}

bool LessIgnoringCase(const FString& A, const FString& B)
{
    return A.Compare(B, ESearchCase::IgnoreCase) < 0;
}
// Letters, digits, "_", "-" and "." only: the names the game's own crash writer gives.
bool IsPlainFolderName(const FString& Name)
{
    // The leading dot rules out "." and ".." as well as hidden folders.
    if (Name.IsEmpty() || Name.StartsWith("."))
    {
        return false;
    }
    for (int32 Index = 0; Index < Name.Len(); ++Index)
    {
        if (!IsPlainNameCharacter(Name[Index]))
        {
            return false;
        }
    }
    return true;
}
} // namespace BwCrashReportPrivate

bool BwIsCrashFileToSend(const FString& FileName)
{
    using namespace BwCrashReportPrivate;
    if (FileName.IsEmpty() || FileName.Len() > MaxFileNameChars || FileName.StartsWith(".") || FileName.Contains(".."))
    {
        return false;
    }
    for (int32 Index = 0; Index < FileName.Len(); ++Index)
    {
        if (!IsPlainNameCharacter(FileName[Index]))
        {
            return false;
        }
    }
    // Each kind includes its dot, so a file named just "log" fails. ".jsonl" needs its own entry,
    // because "a.jsonl" doesn't end in ".json".
    static const char* const Kinds[] = {".runtime-xml", ".xml", ".log", ".dmp", ".txt", ".json", ".jsonl"};
    return std::any_of(std::begin(Kinds), std::end(Kinds),
                       [&FileName](const char* Kind) { return FileName.EndsWith(Kind, ESearchCase::IgnoreCase); });
}

FString BwReadXmlTag(const FString& Text, const FString& Tag)
{
    // The tag must stand bare: one with attributes isn't found. In "<CrashType>Crash</CrashType>"
    // the opening tag takes 11 characters, the closing one starts at 16, and Mid(11, 5) gives
    // "Crash". Entities are returned as written; MessageOf decodes them.
    const FString Open = FString::Printf("<%s>", *Tag);
    const int32 Start = Text.Find(Open, ESearchCase::IgnoreCase);
    if (Start == INDEX_NONE)
    {
        return FString();
    }
    const int32 ContentStart = Start + Open.Len();
    const int32 End =
        Text.Find(FString::Printf("</%s>", *Tag), ESearchCase::IgnoreCase, ESearchDir::FromStart, ContentStart);
    return End == INDEX_NONE ? FString() : Text.Mid(ContentStart, End - ContentStart);
}

TArray<FBwCrashRecord> BwScanCrashFolders(const FString& CrashesFolder)
{
    using namespace BwCrashReportPrivate;
    IFileManager& Files = IFileManager::Get();
    TArray<FString> Folders;
    Files.FindFiles(Folders, FPaths::Combine(CrashesFolder, "*"), false, true);
    TArray<FBwCrashRecord> Records;
    for (const FString& Name : Folders)
    {
        // Its name goes into the address the files are posted to.
        if (!BwCrashReportPrivate::IsPlainFolderName(Name))
        {
            UE_LOG(LogBwCore, Warning,
                   "CrashReports: the crash folder \"%s\" has a name a report can't carry, so it "
                   "isn't offered.",
                   *Name);
            continue;
        }
        const FString Folder = FPaths::Combine(CrashesFolder, Name);
        const FString ContextPath = FPaths::Combine(Folder, ContextFileName);
        FString Context;
        // A folder without a readable context can't be told from any other folder, so it is passed
        // over, as an ensure is.
        if (!FFileHelper::LoadFileToString(Context, ContextPath, FILEREAD_Silent, MaxContextBytes) ||
            BwReadXmlTag(Context, "CrashType").TrimStartAndEnd().Equals("Ensure", ESearchCase::IgnoreCase))
        {
            continue;
        }
        FBwCrashRecord Record;
        Record.Folder = Folder;
        Record.Name = Name;
        Record.Time = Files.GetTimeStamp(ContextPath);
        Record.Message = MessageOf(Context);
        TArray<FString> Names;
        Files.FindFiles(Names, FPaths::Combine(Folder, "*"), true, false);
        std::sort(Names.begin(), Names.end(), LessIgnoringCase);
        for (const FString& File : Names)
        {
            const FString Path = FPaths::Combine(Folder, File);
            const int64 Size = Files.FileSize(Path);
            // A negative size means the file couldn't be found or measured. The limit holds for a
            // single file, not for the crash as a whole, and an empty file still passes.
            if (!BwIsCrashFileToSend(File) || Size < 0 || Size > MaxFileBytes)
            {
                continue;
            }
            const bool bContext = File.Equals(ContextFileName, ESearchCase::IgnoreCase);
            // The other files stay in name order behind the context file, wherever the sort had
            // put it.
            Record.Files.insert(bContext ? Record.Files.begin() : Record.Files.end(), Path);
            Record.TotalBytes += Size;
        }
        Records.push_back(std::move(Record));
    }
    std::stable_sort(Records.begin(), Records.end(),
                     [](const FBwCrashRecord& A, const FBwCrashRecord& B) { return A.Time > B.Time; });
    return Records;
}

void BwAddCrashBalanceLog(FBwCrashRecord& Record)
{
    using namespace BwCrashReportPrivate;
    IFileManager& Files = IFileManager::Get();
    const FString Target = FPaths::Combine(Record.Folder, BalanceLogFileName);
    // A copy made on an earlier start is used again: a crash stays unmarked until it is sent or
    // declined, so it can come through here on several starts.
    if (!Files.FileExists(Target))
    {
        // The saved folder's own balance logs, whatever -BwBalanceLogDir= said in the crashed run.
        const FString Logs = FPaths::Combine(FPaths::ProjectSavedDir(), "BalanceLogs");
        TArray<FString> Names;
        Files.FindFiles(Names, FPaths::Combine(Logs, "*.jsonl"), true, false);
        const int64 Crash = Record.Time.GetTicks();
        FString Newest;
        int64 NewestTicks = 0;
        for (const FString& Name : Names)
        {
            const FString Path = FPaths::Combine(Logs, Name);
            const int64 Written = Files.GetTimeStamp(Path).GetTicks();
            // A crash at 15:00 accepts logs written from 13:00 to 15:01, both ends included.
            const bool bAround = Written >= Crash - BalanceLogBeforeTicks && Written <= Crash + BalanceLogAfterTicks;
            if (bAround && (Newest.IsEmpty() || Written > NewestTicks))
            {
                Newest = Path;
                NewestTicks = Written;
            }
        }
        if (Newest.IsEmpty() || !BwReadFileTail(Newest, Target, BalanceLogTailBytes))
        {
            return;
        }
    }
    // BwScanCrashFolders lists a copy from an earlier start by itself, since the name passes
    // BwIsCrashFileToSend. Adding it again would send it twice and count its bytes twice.
    const bool bListed =
        std::any_of(Record.Files.begin(), Record.Files.end(),
                    [&Target](const FString& File) { return File.Equals(Target, ESearchCase::IgnoreCase); });
    if (!bListed)
    {
        Record.Files.push_back(Target);
        // A size that can't be read is negative and must not lower the total.
        Record.TotalBytes += std::max<int64>(Files.FileSize(Target), 0);
    }
}

void FBwCrashRecord::MarkDealtWith(const FString& State) const
{
    // FindWaitingCrashes tests only whether the file exists, so the text is for people to read.
    // Writing again replaces the earlier state.
    const FString Line = FString::Printf("%s on %s\n", *State, *FDateTime::Now().ToString("%Y-%m-%d %H:%M:%S"));
    if (!FFileHelper::SaveStringToFile(Line, FPaths::Combine(Folder, BwCrashReportPrivate::MarkFileName),
                                       FFileHelper::EEncodingOptions::AutoDetect, FILEWRITE_Silent))
    {
        UE_LOG(LogBwCore, Warning, "CrashReports: couldn't mark %s as dealt with, so it will be offered again.", *Name);
    }
}

UBwCrashReportSubsystem* UBwCrashReportSubsystem::Get(const UObject* const WorldContextObject)
{
    return UGameInstance::GetSubsystem<UBwCrashReportSubsystem>(GetGameInstanceFromContextObject(WorldContextObject));
}

void UBwCrashReportSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    FindWaitingCrashes(FPaths::Combine(FPaths::ProjectSavedDir(), "Crashes"));
}

void UBwCrashReportSubsystem::FindWaitingCrashes(const FString& CrashesFolder)
{
    using namespace BwCrashReportPrivate;
    Waiting.clear();
    for (FBwCrashRecord& Record : BwScanCrashFolders(CrashesFolder))
    {
        if (IFileManager::Get().FileExists(FPaths::Combine(Record.Folder, MarkFileName)))
        {
            continue;
        }
        // Records come newest first, so the first three unmarked ones are kept. With five unmarked
        // crashes the two oldest are marked here and aren't offered on a later start either. The
        // balance log is looked for only in this branch, which spares the copy for crashes nobody
        // will be offered.
        if (static_cast<int32>(Waiting.size()) < MaxWaiting)
        {
            BwAddCrashBalanceLog(Record);
            Waiting.push_back(std::move(Record));
        }
        else
        {
            Record.MarkDealtWith("not offered (older than the newest crashes)");
        }
    }
    if (!Waiting.empty())
    {
        const int32 Count = static_cast<int32>(Waiting.size());
        UE_LOG(LogBwCore, Log, "CrashReports: %d crash%s from earlier runs to offer (newest %s: %s).", Count,
               Plural(Count), *Waiting[0].Name, Waiting[0].Message.IsEmpty() ? "no message" : *Waiting[0].Message);
    }
}

void UBwCrashReportSubsystem::DeclineAll()
{
    for (const FBwCrashRecord& Record : Waiting)
    {
        Record.MarkDealtWith("not sent (the player said no)");
    }
    const int32 Count = static_cast<int32>(Waiting.size());
    UE_LOG(LogBwCore, Log, "CrashReports: %d crash%s not sent, as the player chose.", Count,
           BwCrashReportPrivate::Plural(Count));
    Waiting.clear();
}

void UBwCrashReportSubsystem::SendWaiting(FOnDone InOnDone)
{
    if (bSending)
    {
        return;
    }
    Servers = BwGetReportServers(this);
    // Stored before the early returns below, because Finish hands OnDone on to report the result.
    OnDone = std::move(InOnDone);
    // Tested before the servers, so having nothing to send counts as success even where no server
    // is set up.
    if (Waiting.empty())
    {
        Finish(true, "Nothing to send.");
        return;
    }
    // Waiting and the crash folders stay untouched here, so the crashes can still be sent later or
    // offered at the next start.
    if (Servers.empty())
    {
        Finish(false, "There's no build server to send it to.");
        return;
    }
    bSending = true;
    CrashIndex = 0;
    ServerIndex = 0;
    FileIndex = 0;
    TakenFiles = 0;
    SentCount = 0;
    LastError.Empty();
    RunSteps();
}

void UBwCrashReportSubsystem::RunSteps()
{
    // Both the start in SendWaiting and each answer in OnFileUploaded come through here. SendOne
    // never calls itself; it asks Steps for another turn instead.
    Steps.Run([this] { SendOne(); });
}

void UBwCrashReportSubsystem::SendOne()
{
    if (!bSending)
    {
        return;
    }
    const int32 CrashCount = static_cast<int32>(Waiting.size());
    // Settles each crash that has nothing left to try, marks its folder and moves on with a fresh
    // position. It stops at the first crash with a file and a server left, so both indexes are in
    // range for the post below.
    while (CrashIndex < CrashCount)
    {
        const FBwCrashRecord& Crash = Waiting[CrashIndex];
        // The end of the file list alone doesn't mean success, because unreadable files advance
        // FileIndex too. With three files, FileIndex 3 and TakenFiles 0 means none could be read;
        // FileIndex 3 and TakenFiles 2 counts as sent with one file left out.
        if (FileIndex >= static_cast<int32>(Crash.Files.size()) && TakenFiles == 0)
        {
            LastError = BwNoFileReadFailure;
            Crash.MarkDealtWith(FString("not sent (") + BwNoFileReadFailure + ")");
            UE_LOG(LogBwCore, Warning, "CrashReports: none of %s's files could be read, so it isn't sent.",
                   *Crash.Name);
        }
        else if (FileIndex >= static_cast<int32>(Crash.Files.size()))
        {
            Crash.MarkDealtWith("sent to " + Servers[ServerIndex]);
            UE_LOG(LogBwCore, Log, "CrashReports: sent %s to %s.", *Crash.Name, *Servers[ServerIndex]);
            ++SentCount;
        }
        else if (ServerIndex >= static_cast<int32>(Servers.size()))
        {
            Crash.MarkDealtWith("not sent (no server took it: " + LastError + ")");
            UE_LOG(LogBwCore, Warning, "CrashReports: no server took %s (%s).", *Crash.Name, *LastError);
        }
        else
        {
            break;
        }
        ++CrashIndex;
        ServerIndex = 0;
        FileIndex = 0;
        TakenFiles = 0;
    }
    if (CrashIndex >= CrashCount)
    {
        // By now each crash has been given a mark, sent or not, so emptying the list loses
        // nothing. The texts below use CrashCount, taken before the list was emptied.
        Waiting.clear();
        const FString Text =
            SentCount == CrashCount ? FString("Crash report sent. Thank you.")
            : SentCount == 0 ? FString::Printf("The crash report couldn't be sent (%s). Its files are in the game's "
                                               "Saved/Crashes folder.",
                                               *LastError)
                             : FString::Printf("Sent %d of %d crash reports; the build server didn't take the rest "
                                               "(%s).",
                                               SentCount, CrashCount, *LastError);
        // One crash sent is enough for success: 2 of 3 reports true, with a text that names the
        // shortfall and the last error.
        Finish(SentCount > 0, Text);
        return;
    }
    const FBwCrashRecord& Crash = Waiting[CrashIndex];
    const FString File = Crash.Files[FileIndex];
    // The answer can come after the game instance and this subsystem are gone; the weak pointer
    // then gives null and the answer is dropped.
    TWeakObjectPtr<UBwCrashReportSubsystem> WeakThis(this);
    if (!BwPostUploadFile(Servers[ServerIndex], "crashes", Crash.Name, File,
                          [WeakThis](const bool bTaken, const FString& Failure)
                          {
                              if (UBwCrashReportSubsystem* const Self = WeakThis.Get())
                              {
                                  Self->OnFileUploaded(bTaken, Failure);
                              }
                          }))
    {
        UE_LOG(LogBwCore, Warning, "CrashReports: couldn't read %s, so it's left out.", *File);
        // An unreadable file isn't held against the server: ServerIndex and TakenFiles stay as
        // they are and the next turn tries the following file.
        ++FileIndex;
        Steps.Again();
    }
}

void UBwCrashReportSubsystem::OnFileUploaded(const bool bTaken, const FString& Failure)
{
    // An answer that arrives once sending has ended must not move the position or start another
    // step.
    if (!bSending)
    {
        return;
    }
    // Updates the position and LastError in place from this answer; SendOne reads them on its next
    // turn to choose between another file, another server and closing the crash.
    BwAdvanceUpload(bTaken, Failure, ServerIndex, FileIndex, TakenFiles, LastError);
    RunSteps();
}

void UBwCrashReportSubsystem::Finish(const bool bSuccess, const FString& Text)
{
    BwFinishUpload(bSending, OnDone, bSuccess, Text);
}
