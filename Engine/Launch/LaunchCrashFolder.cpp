#include "LaunchCrashFolder.h"

#include "Files/FileHelper.h"
#include "Files/FileIo.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Log/Log.h"
#include "Misc/AssertionState.h"
#include "Text/String.h"
#include "Time/DateTime.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace BwLaunchCrashPrivate
{
FString EscapeXml(const FString& Text)
{
    return Text.Replace("&", "&amp;", ESearchCase::CaseSensitive)
        .Replace("<", "&lt;", ESearchCase::CaseSensitive)
        .Replace(">", "&gt;", ESearchCase::CaseSensitive)
        .Replace("\"", "&quot;", ESearchCase::CaseSensitive)
        .Replace("'", "&apos;", ESearchCase::CaseSensitive);
}

// Everything the signal handler needs, made before any crash: it can't allocate or take a lock.
constexpr size_t MaxPathBytes = 4096;
constexpr int CrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr off_t LogTailBytes = 1 << 20;
constexpr const char* FolderPrefix = "BwCrash-";
char GCrashesFolder[MaxPathBytes];
char GLogPath[MaxPathBytes];
long GProcessId = 0;
// Set by whichever writer goes first, so a fatal error's abort() leaves one folder, not two.
volatile sig_atomic_t GCrashKept = 0;
alignas(16) char GSignalStack[128 * 1024];
void* GFrames[128];
char GCopyBuffer[16 * 1024];

// Text built on a fixed buffer, cut at its end.
struct FFixedText
{
    char Data[MaxPathBytes];
    size_t Length = 0;

    void Add(const char* Text)
    {
        while (*Text && Length + 1 < sizeof(Data))
        {
            Data[Length++] = *Text++;
        }
        Data[Length] = '\0';
    }
    void AddNumber(long long Value, const int Width = 0)
    {
        char Digits[24];
        int Count = 0;
        const bool bNegative = Value < 0;
        unsigned long long Magnitude = bNegative ? 0ull - static_cast<unsigned long long>(Value) : Value;
        do
        {
            Digits[Count++] = static_cast<char>('0' + Magnitude % 10);
            Magnitude /= 10;
        } while (Magnitude > 0 && Count < 20);
        while (Count < Width && Count < 20)
        {
            Digits[Count++] = '0';
        }
        if (bNegative)
        {
            Digits[Count++] = '-';
        }
        char Text[24];
        for (int Index = 0; Index < Count; ++Index)
        {
            Text[Index] = Digits[Count - 1 - Index];
        }
        Text[Count] = '\0';
        Add(Text);
    }
};

const char* SignalName(const int Signal)
{
    switch (Signal)
    {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "a signal";
    }
}

int OpenInFolder(const FFixedText& Folder, const char* Name)
{
    FFixedText Path;
    Path.Add(Folder.Data);
    Path.Add("/");
    Path.Add(Name);
    return ::open(Path.Data, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

// "BwCrash-YYYYMMDD-HHMMSS-<pid>" from the clock's seconds, by the days-to-civil arithmetic (gmtime is not safe
// in a handler).
void AddFolderName(FFixedText& Name, const std::time_t Now)
{
    const long long Days = static_cast<long long>(Now) / 86400;
    const long long Seconds = static_cast<long long>(Now) % 86400;
    const long long Shifted = Days + 719468;
    const long long Era = Shifted / 146097;
    const long long DayOfEra = Shifted - Era * 146097;
    const long long YearOfEra = (DayOfEra - DayOfEra / 1460 + DayOfEra / 36524 - DayOfEra / 146096) / 365;
    const long long DayOfYear = DayOfEra - (365 * YearOfEra + YearOfEra / 4 - YearOfEra / 100);
    const long long MonthIndex = (5 * DayOfYear + 2) / 153;
    const long long Day = DayOfYear - (153 * MonthIndex + 2) / 5 + 1;
    const long long Month = MonthIndex < 10 ? MonthIndex + 3 : MonthIndex - 9;
    const long long Year = YearOfEra + Era * 400 + (Month <= 2 ? 1 : 0);
    Name.Add(FolderPrefix);
    Name.AddNumber(Year, 4);
    Name.AddNumber(Month, 2);
    Name.AddNumber(Day, 2);
    Name.Add("-");
    Name.AddNumber(Seconds / 3600, 2);
    Name.AddNumber(Seconds / 60 % 60, 2);
    Name.AddNumber(Seconds % 60, 2);
    Name.Add("-");
    Name.AddNumber(GProcessId);
}

// Both writers below use only calls that are safe inside a signal handler, on buffers made at start-up.
void WriteBacktrace(const FFixedText& Folder)
{
    if (const int File = OpenInFolder(Folder, "Backtrace.log"); File >= 0)
    {
        backtrace_symbols_fd(GFrames, backtrace(GFrames, static_cast<int>(std::size(GFrames))), File);
        ::close(File);
    }
}

// The log's last megabyte: what led up to the crash, without a long session's whole log.
void CopyLogTail(const FFixedText& Folder, const char* const LogPath)
{
    if (LogPath[0] == '\0')
    {
        return;
    }
    const int Log = ::open(LogPath, O_RDONLY | O_CLOEXEC);
    const int Copy = Log >= 0 ? OpenInFolder(Folder, "Brambleward.log") : -1;
    if (Copy >= 0)
    {
        const off_t End = ::lseek(Log, 0, SEEK_END);
        ::lseek(Log, End > LogTailBytes ? End - LogTailBytes : 0, SEEK_SET);
        for (ssize_t Read = 0; (Read = ::read(Log, GCopyBuffer, sizeof(GCopyBuffer))) > 0;)
        {
            BwFileIo::WriteAll(Copy, GCopyBuffer, static_cast<size_t>(Read));
        }
        ::close(Copy);
    }
    if (Log >= 0)
    {
        ::close(Log);
    }
}

void KeepCrashOfSignal(const int Signal)
{
    FFixedText Folder;
    Folder.Add(GCrashesFolder);
    ::mkdir(Folder.Data, 0755);
    Folder.Add("/");
    AddFolderName(Folder, std::time(nullptr));
    if (::mkdir(Folder.Data, 0755) != 0)
    {
        return;
    }
    FFixedText Context;
    Context.Add("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FGenericCrashContext><RuntimeProperties><CrashType>Crash"
                "</CrashType><ErrorMessage>Caught signal ");
    Context.AddNumber(Signal);
    Context.Add(" (");
    Context.Add(SignalName(Signal));
    Context.Add(")</ErrorMessage></RuntimeProperties></FGenericCrashContext>\n");
    if (const int File = OpenInFolder(Folder, "CrashContext.runtime-xml"); File >= 0)
    {
        BwFileIo::WriteAll(File, Context.Data, Context.Length);
        ::close(File);
    }
    WriteBacktrace(Folder);
    CopyLogTail(Folder, GLogPath);
    FFixedText Said;
    Said.Add("Caught ");
    Said.Add(SignalName(Signal));
    Said.Add("; the crash is kept in ");
    Said.Add(Folder.Data);
    Said.Add(".\n");
    BwFileIo::WriteAll(STDERR_FILENO, Said.Data, Said.Length);
}

void OnCrashSignal(const int Signal)
{
    if (!GCrashKept)
    {
        GCrashKept = 1;
        KeepCrashOfSignal(Signal);
    }
    // The handler was reset as it ran: the signal now does what it would have done.
    ::raise(Signal);
}
} // namespace BwLaunchCrashPrivate

void BwInstallCrashSignalHandlers()
{
#if defined(__SANITIZE_ADDRESS__)
    return;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return;
#endif
#endif
    using namespace BwLaunchCrashPrivate;
    const FString Crashes = FPaths::ConvertRelativePathToFull(FPaths::Combine(FPaths::ProjectSavedDir(), "Crashes"));
    const FString Log = BwLog::GetLogFilename();
    std::snprintf(GCrashesFolder, sizeof(GCrashesFolder), "%s", *Crashes);
    std::snprintf(GLogPath, sizeof(GLogPath), "%s", *Log);
    GProcessId = static_cast<long>(::getpid());
    GCrashKept = 0;
    // The first backtrace loads what it needs; later ones, in the handler, then allocate nothing.
    backtrace(GFrames, 1);
    stack_t Stack{};
    Stack.ss_sp = GSignalStack;
    Stack.ss_size = sizeof(GSignalStack);
    ::sigaltstack(&Stack, nullptr);
    struct sigaction Action
    {
    };
    Action.sa_handler = &OnCrashSignal;
    Action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&Action.sa_mask);
    for (const int Signal : CrashSignals)
    {
        ::sigaction(Signal, &Action, nullptr);
    }
    // The folder is the record; a core file of a game's whole memory is not wanted on a player's disk.
    const struct rlimit NoCore
    {
        0, 0
    };
    ::setrlimit(RLIMIT_CORE, &NoCore);
}

void BwWriteCrashFolder(const FString& Message)
{
    using namespace BwLaunchCrashPrivate;
    if (GCrashKept)
    {
        return;
    }
    GCrashKept = 1;
    const FString Name = FString::Printf("%s%s-%d", FolderPrefix, *FDateTime::UtcNow().ToString("%Y%m%d-%H%M%S"),
                                         static_cast<int32>(::getpid()));
    const FString Folder = FPaths::Combine(FPaths::ProjectSavedDir(), "Crashes", Name);
    // A failed check is an assertion; any other fatal line (a Fatal log) is a crash.
    const char* const Type = BwAssert::IsFailing() ? "Assert" : "Crash";
    const FString Context = FString::Printf("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FGenericCrashContext>"
                                            "<RuntimeProperties><CrashType>%s</CrashType><ErrorMessage>%s"
                                            "</ErrorMessage></RuntimeProperties></FGenericCrashContext>\n",
                                            Type, *EscapeXml(Message));
    // Nothing can be logged any more: a folder that can't be written is said on standard error.
    if (!FFileHelper::SaveStringToFile(Context, FPaths::Combine(Folder, "CrashContext.runtime-xml"),
                                       FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM, FILEWRITE_Silent))
    {
        std::fprintf(stderr, "Couldn't keep a record of the crash in %s.\n", *Folder);
        return;
    }
    FFixedText FolderText;
    FolderText.Add(*FPaths::ConvertRelativePathToFull(Folder));
    WriteBacktrace(FolderText);
    FFixedText LogPath;
    LogPath.Add(*BwLog::GetLogFilename());
    CopyLogTail(FolderText, LogPath.Data);
    std::fprintf(stderr, "The crash is kept in %s.\n", *Folder);
}
