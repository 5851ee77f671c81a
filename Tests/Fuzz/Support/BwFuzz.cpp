/*
 * Gives the harnesses a throwaway project folder, the shared checks and the readers that take an
 * input apart. LLVMFuzzerInitialize has to run before the first input: it makes the folders,
 * points the command line at them, starts the config system and then hooks the log. A check that
 * doesn't hold ends in Fail, which aborts the process. FInput moves through its bytes with one
 * offset, so the order of the Take calls decides what each byte means.
 */
#include "BwFuzz.h"

#include "Config/ConfigCacheIni.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Log/Log.h"
#include "Misc/CommandLine.h"
#include "UObject/GarbageCollection.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace BwFuzzSupportPrivate
{
struct FRunFolders
{
    FString Root;
    FString Project;
};

// Built on first use. Root stays empty until MakeFolders has made the folder, and RemoveRunFolder
// relies on that.
FRunFolders& GetFolders()
{
    static FRunFolders Folders;
    return Folders;
}

// Every refusal reaches the log as a sentence: a warning or an error that is not one is a finding.
class FSentenceCheck : public FOutputDevice
{
public:
    void Serialize(const char* Message, ELogVerbosity Verbosity, const char* Category) override
    {
        // Larger values are milder, so only warnings and worse go on to the check.
        if (Verbosity > ELogVerbosity::Warning)
        {
            return;
        }
        BW_FUZZ_CHECK(BwFuzz::IsSentence(Message), "%s: %s: a refusal in the log is no sentence: \"%s\"", Category,
                      ToString(Verbosity), Message);
    }
    bool CanBeUsedOnAnyThread() const override { return true; }
};

void RemoveRunFolder()
{
    if (!GetFolders().Root.IsEmpty())
    {
        std::error_code Ignored;
        // remove_all deletes symbolic links without following them, so the repository's Config and
        // Content/Data behind the links stay.
        std::filesystem::remove_all(*GetFolders().Root, Ignored);
    }
}

bool MakeFolders()
{
    const char* const Temp = std::getenv("TMPDIR");
    FString Template = FPaths::Combine(Temp != nullptr && Temp[0] != '\0' ? Temp : "/tmp", "BwFuzz-XXXXXX");
    // mkdtemp overwrites the X's in Template's own buffer, so from here on Template names the real
    // folder.
    if (::mkdtemp(Template.GetStdString().data()) == nullptr)
    {
        std::fprintf(stderr, "Couldn't make a temporary folder from %s.\n", *Template);
        return false;
    }
    FRunFolders& Folders = GetFolders();
    Folders.Root = Template;
    Folders.Project = FPaths::Combine(Folders.Root, "Project");
    // The repository's own config and shipped data, so that references to them load; Content/Fuzz is the run's.
    const FString Repository = FPaths::ProjectDir();
    std::error_code Error;
    std::filesystem::create_directories(*FPaths::Combine(Folders.Project, "Content/Fuzz"), Error);
    for (const char* const Shared : {"Config", "Content/Data"})
    {
        // A later success would clear Error, so once a step has failed the rest are skipped and
        // the first failure is the one reported.
        if (!Error)
        {
            std::filesystem::create_directory_symlink(*FPaths::Combine(Repository, Shared),
                                                      *FPaths::Combine(Folders.Project, Shared), Error);
        }
    }
    if (Error)
    {
        std::fprintf(stderr, "Couldn't lay out the fuzz project in %s: %s.\n", *Folders.Project,
                     Error.message().c_str());
        return false;
    }
    ::setenv("XDG_CONFIG_HOME", *FPaths::Combine(Folders.Root, "UserSettings"), 1);
    ::setenv("XDG_DATA_HOME", *FPaths::Combine(Folders.Root, "DataHome"), 1);
    // Registered after GetFolders() has built its static, so at exit the folder is removed before
    // that static is destroyed. The abort in Fail skips exit handlers.
    std::atexit(RemoveRunFolder);
    return true;
}
} // namespace BwFuzzSupportPrivate

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    using namespace BwFuzzSupportPrivate;
    if (!MakeFolders())
    {
        std::exit(1);
    }
    // Comes after MakeFolders, which takes FPaths::ProjectDir() as the repository to link to.
    FCommandLine::Set(FString::Printf("-saveddir=\"%s\" -projectdir=\"%s\" -unattended",
                                      *FPaths::Combine(GetFolders().Root, "Saved"), *GetFolders().Project));
    FConfigCacheIni::InitializeConfigSystem();
    // The log is handed a pointer, so the device is static and outlives this call.
    static FSentenceCheck SentenceCheck;
    BwLog::AddOutputDevice(&SentenceCheck);
    return 0;
}

namespace BwFuzz
{
const FString& GetProjectDir()
{
    return BwFuzzSupportPrivate::GetFolders().Project;
}

FString GetFuzzContentDir()
{
    return FPaths::Combine(GetProjectDir(), "Content/Fuzz");
}

void Fail(const char* Format, ...)
{
    std::va_list Arguments;
    va_start(Arguments, Format);
    std::fputs("Fuzz check failed: ", stderr);
    std::vfprintf(stderr, Format, Arguments);
    std::fputc('\n', stderr);
    va_end(Arguments);
    std::abort();
}

bool IsSentence(const FString& Text)
{
    // Empty text counts as ending in a zero character and so is no sentence; neither is one with a
    // space after its full stop.
    const char Last = Text.IsEmpty() ? '\0' : Text[Text.Len() - 1];
    return Last == '.' || Last == '!' || Last == '?';
}

FString ToText(const uint8_t* Data, size_t Size)
{
    return FString(std::string(reinterpret_cast<const char*>(Data), Size));
}

void CollectInputGarbage()
{
    CollectGarbage();
}

uint8 FInput::TakeByte()
{
    return IsEmpty() ? 0 : Data[Offset++];
}

FString FInput::TakeLine()
{
    const size_t Start = Offset;
    while (Offset < Size && Data[Offset] != '\n')
    {
        ++Offset;
    }
    const FString Line = ToText(Data + Start, Offset - Start);
    // For "ab\ncd" Offset stands at 2 here and moves to 3, the "c"; with no line end it is already
    // at Size.
    if (Offset < Size)
    {
        ++Offset;
    }
    return Line;
}

TArray<uint8> FInput::TakeSteps(const size_t MaxSteps, const uint8 Kinds)
{
    // With MaxSteps 8, a length byte of 20 gives 20 % 9 = 2 steps. Once the input is used up the
    // remaining steps are 0. Kinds must be above 0, as it divides.
    TArray<uint8> Steps(TakeByte() % (MaxSteps + 1));
    for (uint8& Step : Steps)
    {
        Step = static_cast<uint8>(TakeByte() % Kinds);
    }
    return Steps;
}

FString FInput::TakeRestText()
{
    const FString Rest = ToText(Data + Offset, Size - Offset);
    Offset = Size;
    return Rest;
}

TArray<uint8> FInput::TakeRestBytes()
{
    TArray<uint8> Rest(Data + Offset, Data + Size);
    Offset = Size;
    return Rest;
}
} // namespace BwFuzz
