#include "LaunchCrashFolder.h"

#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Log/Log.h"
#include "Text/String.h"
#include "Time/DateTime.h"

#include <cstdio>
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
} // namespace BwLaunchCrashPrivate

void BwWriteCrashFolder(const FString& Message)
{
    using namespace BwLaunchCrashPrivate;
    const FString Name =
        FString::Printf("Crash-%s-%d", *FDateTime::UtcNow().ToString("%Y%m%d-%H%M%S"), static_cast<int32>(::getpid()));
    const FString Folder = FPaths::Combine(FPaths::ProjectSavedDir(), "Crashes", Name);
    const FString Context = FString::Printf("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FGenericCrashContext>"
                                            "<RuntimeProperties><CrashType>Crash</CrashType><ErrorMessage>%s"
                                            "</ErrorMessage></RuntimeProperties></FGenericCrashContext>\n",
                                            *EscapeXml(Message));
    // Nothing can be logged any more: a folder that can't be written is said on standard error.
    if (!FFileHelper::SaveStringToFile(Context, FPaths::Combine(Folder, "CrashContext.runtime-xml"),
                                       FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM, FILEWRITE_Silent))
    {
        std::fprintf(stderr, "Couldn't keep a record of the crash in %s.\n", *Folder);
        return;
    }
    const FString Log = BwLog::GetLogFilename();
    if (!Log.IsEmpty())
    {
        IFileManager::Get().Copy(FPaths::Combine(Folder, "Brambleward.log"), Log);
    }
    std::fprintf(stderr, "The crash is kept in %s.\n", *Folder);
}
