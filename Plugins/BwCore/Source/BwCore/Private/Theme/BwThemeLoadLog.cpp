/*
 * Listens to the log while a theme loads and then writes what it heard as a JSON report. The
 * constructor registers the object as an output device, and from then on Serialize gathers
 * warnings and errors under Lock, while AddMissing takes the paths that weren't found; both keep a
 * limited number and only count the rest. BwWriteThemeLoadReport detaches the object, builds the
 * JSON under the same lock, saves it under an unused name and then deletes the oldest reports. The
 * destructor detaches too, for a log that never became a report.
 */
#include "Theme/BwThemeLoadLog.h"

#include "BwLog.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "HAL/PlatformTime.h"
#include "Hash/Utf8Units.h"
#include "Log/OutputDeviceRedirector.h"
#include "Time/DateTime.h"
#include "Json/JsonSerializer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace BwThemeLoadLogPrivate
{
// Many starts never fill the disk: the oldest reports go.
constexpr size_t KeptReports = 30;
// Reports of one theme written within one second are told apart by "_2", "_3"...; past this many, none is written.
constexpr int32 MaxReportsPerSecond = 100;
// A kept line quotes outside text (a downloaded theme's asset paths, its warnings): past this many bytes it is cut.
constexpr size_t MaxLineBytes = 1024;
// Comes on top of MaxLineBytes, so a cut text can be up to 1030 bytes long.
const char* const CutMark = " [cut]";

// The text, cut to MaxLineBytes on a character's start and marked, when it is longer.
FString BoundedLine(const char* const Text)
{
    // A null text counts as an empty one.
    const std::string_view Whole(Text ? Text : "");
    if (Whole.size() <= MaxLineBytes)
    {
        return FString(Whole);
    }
    size_t Keep = MaxLineBytes;
    // In UTF-8 a byte of the form 10xxxxxx continues a character, so the cut moves back until the
    // first byte dropped starts one. With a three-byte character at bytes 1022 to 1024, Keep goes
    // from 1024 to 1022 and the whole character is left out.
    while (Keep > 0 && (static_cast<uint8>(Whole[Keep]) & 0xC0u) == 0x80u)
    {
        --Keep;
    }
    return FString(std::string(Whole.substr(0, Keep)) + CutMark);
}

FString AndMore(const int64 More)
{
    return FString::Printf("... and %lld more", static_cast<long long>(More));
}

// The first MaxListed texts, then "... and N more" for the rest and for Uncounted ones that were never kept.
TArray<TSharedPtr<FJsonValue>> Strings(const TArray<FString>& Texts, const int64 Uncounted = 0)
{
    const size_t Listed = std::min(Texts.size(), static_cast<size_t>(FBwThemeLoadLog::MaxListed));
    TArray<TSharedPtr<FJsonValue>> Values;
    for (size_t Index = 0; Index < Listed; ++Index)
    {
        Values.push_back(MakeShared<FJsonValueString>(Texts[Index]));
    }
    // Two texts past the limit and an Uncounted of 5 end the list with "... and 7 more".
    const int64 More = static_cast<int64>(Texts.size() - Listed) + Uncounted;
    if (More > 0)
    {
        Values.push_back(MakeShared<FJsonValueString>(AndMore(More)));
    }
    return Values;
}

// Reads the log's lists without locking; BwWriteThemeLoadReport calls it with Log.Lock held.
TSharedPtr<FJsonObject> FolderObject(const FBwThemeLoadLog& Log)
{
    const TSharedPtr<FJsonObject> Folder = MakeShared<FJsonObject>();
    Folder->SetStringField("id", Log.FolderId);
    Folder->SetStringField("base", Log.FolderBase);
    Folder->SetBoolField("downloaded", Log.bDownloaded);
    Folder->SetArrayField("used", Strings(Log.Used));
    TArray<TSharedPtr<FJsonValue>> Skipped;
    const auto AddSkipped = [&Skipped](const FString& File, const FString& Why)
    {
        const TSharedPtr<FJsonObject> Entry = MakeShared<FJsonObject>();
        Entry->SetStringField("file", File);
        Entry->SetStringField("why", Why);
        Skipped.push_back(MakeShared<FJsonValueObject>(Entry));
    };
    const size_t Listed = std::min(Log.Skipped.size(), static_cast<size_t>(FBwThemeLoadLog::MaxListed));
    for (size_t Index = 0; Index < Listed; ++Index)
    {
        AddSkipped(Log.Skipped[Index].File, Log.Skipped[Index].Why);
    }
    if (Listed < Log.Skipped.size())
    {
        // The closing entry has the same shape as the others, with the count in "file" and an
        // empty "why", so a reader can treat all entries alike.
        AddSkipped(AndMore(static_cast<int64>(Log.Skipped.size() - Listed)), FString());
    }
    Folder->SetArrayField("skipped", Skipped);
    // The full count is written separately because the list after it stops at MaxListed.
    Folder->SetNumberField("notSuppliedCount", static_cast<double>(Log.NotSupplied.size()));
    Folder->SetArrayField("notSupplied", Strings(Log.NotSupplied));
    return Folder;
}

// The theme's base name ("DA_Theme_Lake" for "/Lake/DA_Theme_Lake.DA_Theme_Lake"), "none" without one, with
// anything but letters, digits, "-" and "_" turned into "-" so that no name reaches outside the folder.
FString ReportName(const FString& Theme)
{
    const FString Base = FPaths::GetBaseFilename(Theme);
    if (Base.IsEmpty())
    {
        return "none";
    }
    std::string Name;
    // Goes by characters, not bytes, so "Café" becomes "Caf-" with a single dash. Kept characters
    // are all ASCII, which makes the cast to char lossless.
    BwUtf8::ForEachCodePoint(Base.ToStdString(),
                             [&Name](const uint32 C)
                             {
                                 const bool bKept = (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') ||
                                                    (C >= '0' && C <= '9') || C == '-' || C == '_';
                                 Name.push_back(bKept ? static_cast<char>(C) : '-');
                             });
    return FString(Name);
}

// "<yyyymmdd-hhmmss>_<name>.json", or with "_2", "_3"... when a report of that second has the name already, so no
// report replaces another; false when every one is taken (OutPath the last one tried).
bool FindFreeReportPath(const FString& Directory, const FDateTime& Now, const FString& Theme, FString& OutPath)
{
    const FString Stem = FString::Printf("%s_%s", *Now.ToString("%Y%m%d-%H%M%S"), *ReportName(Theme));
    for (int32 Number = 1; Number <= MaxReportsPerSecond; ++Number)
    {
        const FString Name = Number == 1 ? Stem : FString::Printf("%s_%d", *Stem, Number);
        OutPath = FPaths::Combine(Directory, Name + ".json");
        if (!IFileManager::Get().FileExists(*OutPath))
        {
            return true;
        }
    }
    return false;
}

// Names begin with the time they were written, so name order is age order.
void KeepNewestReports(const FString& Folder)
{
    TArray<FString> Names;
    IFileManager::Get().FindFiles(Names, FPaths::Combine(Folder, "*.json"), true, false);
    std::sort(Names.begin(), Names.end(),
              [](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::CaseSensitive) < 0; });
    // Adding to Index instead of subtracting from the size avoids unsigned wrap-around when there
    // are fewer than 30 names. With 32 names, indexes 0 and 1 are deleted.
    for (size_t Index = 0; Index + KeptReports < Names.size(); ++Index)
    {
        IFileManager::Get().Delete(*FPaths::Combine(Folder, Names[Index]));
    }
}
} // namespace BwThemeLoadLogPrivate

FBwThemeLoadLog::FBwThemeLoadLog() : StartTime(FPlatformTime::Seconds())
{
    // The redirector holds a pointer to this object, so it has to be taken out again before the
    // object is destroyed.
    FOutputDeviceRedirector::Get().AddOutputDevice(this);
    bAttached = true;
}

FBwThemeLoadLog::~FBwThemeLoadLog()
{
    Detach();
}

void FBwThemeLoadLog::Detach()
{
    // The flag makes a second call do nothing, as when the destructor runs after a report has been
    // written.
    if (bAttached)
    {
        FOutputDeviceRedirector::Get().RemoveOutputDevice(this);
        bAttached = false;
    }
}

void FBwThemeLoadLog::Serialize(const char* const Message, const ELogVerbosity Verbosity, const char* const Category)
{
    // Lesser messages leave before the lock is taken, so ordinary logging doesn't wait on it.
    if (Verbosity != ELogVerbosity::Fatal && Verbosity != ELogVerbosity::Error && Verbosity != ELogVerbosity::Warning)
    {
        return;
    }
    // Nothing under this guard may log a warning: it could come back into Serialize on the same
    // thread and wait for a mutex that thread already holds.
    const std::lock_guard<std::mutex> Guard(Lock);
    if (static_cast<int32>(Lines.size()) >= MaxLines)
    {
        ++Dropped;
        return;
    }
    // A fatal message is labelled "error" too; only warnings get their own word.
    Lines.push_back(FString::Printf("%s %s: %s", Category ? Category : "",
                                    Verbosity == ELogVerbosity::Warning ? "warning" : "error",
                                    *BwThemeLoadLogPrivate::BoundedLine(Message)));
}

void FBwThemeLoadLog::AddMissing(const FString& Path)
{
    const std::lock_guard<std::mutex> Guard(Lock);
    if (static_cast<int32>(Missing.size()) >= MaxListed)
    {
        // Paths past the limit are not kept, but the count reaches the report through the
        // Uncounted argument of Strings.
        ++MissingDropped;
        return;
    }
    Missing.push_back(BwThemeLoadLogPrivate::BoundedLine(*Path));
}

FString BwThemeLoadReportFolder()
{
    return FPaths::Combine(FPaths::ProjectSavedDir(), "Diagnostics", "Themes");
}

FString BwWriteThemeLoadReport(FBwThemeLoadLog& Log, const FString& Theme, const int32 Assets, const bool bLoaded,
                               const bool bHostChoice)
{
    using namespace BwThemeLoadLogPrivate;
    // Detached first, so that warnings logged from here on, including the one below about a failed
    // write, don't enter the report.
    Log.Detach();
    const double Seconds = FPlatformTime::Seconds() - Log.StartTime;
    const FDateTime Now = FDateTime::UtcNow();
    FString Text;
    FString Folder;
    int32 Warnings = 0;
    int32 MissingCount = 0;
    {
        // Still needed after Detach, which doesn't stop AddMissing from being called.
        const std::lock_guard<std::mutex> Guard(Log.Lock);
        const TSharedPtr<FJsonObject> Report = MakeShared<FJsonObject>();
        Report->SetStringField("written", Now.ToIso8601());
        Report->SetStringField("theme", Theme);
        Report->SetBoolField("loaded", bLoaded);
        Report->SetBoolField("hostChoice", bHostChoice);
        // Rounded to hundredths: 1.236 becomes 123.6, then 124.1 with the half added, and is
        // written as 1.24.
        Report->SetNumberField("seconds", std::floor(Seconds * 100.0 + 0.5) / 100.0);
        Report->SetNumberField("assets", Assets);
        Report->SetArrayField("missing", Strings(Log.Missing, Log.MissingDropped));
        Report->SetArrayField("log", Strings(Log.Lines));
        Report->SetNumberField("logDropped", Log.Dropped);
        if (Log.bFolderTheme)
        {
            Report->SetObjectField("folder", FolderObject(Log));
            Folder = FString::Printf(", folder theme: %d files used, %d skipped, %d not supplied",
                                     static_cast<int32>(Log.Used.size()), static_cast<int32>(Log.Skipped.size()),
                                     static_cast<int32>(Log.NotSupplied.size()));
        }
        FJsonSerializer::Serialize(Report, TJsonWriterFactory<>::Create(&Text));
        // Both totals include the entries that were only counted, so they can be higher than the
        // number of lines and paths kept.
        Warnings = static_cast<int32>(Log.Lines.size()) + Log.Dropped;
        MissingCount = static_cast<int32>(Log.Missing.size()) + Log.MissingDropped;
    }
    const FString Directory = BwThemeLoadReportFolder();
    IFileManager::Get().MakeDirectory(*Directory, true);
    FString Path;
    // When no name is free the save isn't tried. Either failure returns an empty path and leaves
    // the older reports alone.
    if (!FindFreeReportPath(Directory, Now, Theme, Path) ||
        !FFileHelper::SaveStringToFile(Text, Path, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM))
    {
        UE_LOG(LogBwCore, Warning, "Theme load report: couldn't write %s.", *Path);
        return FString();
    }
    // Runs after the save, so the new report is counted among the 30 that stay.
    KeepNewestReports(Directory);
    UE_LOG(LogBwCore, Log, "Theme load report: %s %s in %.1f s, %d assets, %d missing, %d warnings%s: %s.",
           Theme.IsEmpty() ? "no theme" : *Theme, bLoaded ? "loaded" : "not loaded", Seconds, Assets, MissingCount,
           Warnings, *Folder, *Path);
    return Path;
}
