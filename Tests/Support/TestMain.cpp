#include "Config/ConfigCacheIni.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Log/Log.h"
#include "Misc/CommandLine.h"
#include "NetTransport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace BwTestMainPrivate
{
// Names the folder of a test program to the programs it starts, such as the re-run of itself that a death
// test makes: theirs go inside it, so they are removed with it even when they end by aborting.
constexpr const char* ParentFolderVariable = "BW_TEST_PROFILE_FOLDER";

// A fresh folder that stands in for the player's profile for one run of a test program, so that no test
// reads or writes a real one: the saved folder and the per-user settings folder both lie inside it.
class FTestProfileFolder
{
public:
    bool Make()
    {
        const char* const Parent = std::getenv(ParentFolderVariable);
        const char* const Temp = std::getenv("TMPDIR");
        FString Template;
        if (Parent != nullptr && FPaths::DirectoryExists(Parent))
        {
            Template = FPaths::Combine(Parent, "Child-XXXXXX");
        }
        else
        {
            Template = FPaths::Combine(Temp != nullptr && Temp[0] != '\0' ? Temp : "/tmp", "BwTest-XXXXXX");
        }
        if (::mkdtemp(Template.GetStdString().data()) == nullptr)
        {
            std::fprintf(stderr, "Couldn't make a temporary folder from %s.\n", *Template);
            return false;
        }
        Root = Template;
        ::setenv(ParentFolderVariable, *Root, 1);
        ::setenv("XDG_CONFIG_HOME", *FPaths::Combine(Root, "UserSettings"), 1);
        ::setenv("XDG_DATA_HOME", *FPaths::Combine(Root, "DataHome"), 1);
        return true;
    }

    FString GetSavedDir() const { return FPaths::Combine(Root, "Saved"); }

    void Remove() const
    {
        if (!Root.IsEmpty())
        {
            IFileManager::Get().DeleteDirectory(Root, false, true);
        }
    }

private:
    FString Root;
};
} // namespace BwTestMainPrivate

int main(int ArgC, char** ArgV)
{
    testing::InitGoogleTest(&ArgC, ArgV);
    BwTestMainPrivate::FTestProfileFolder Profile;
    if (!Profile.Make())
    {
        return 1;
    }
    const FString Rest = FCommandLine::BuildFromArgV(ArgC, ArgV);
    FCommandLine::Set(
        FString::Printf("-saveddir=\"%s\" -unattended%s%s", *Profile.GetSavedDir(), Rest.IsEmpty() ? "" : " ", *Rest));
    BwLog::StartFileLog();
    FConfigCacheIni::InitializeConfigSystem();
    // Hosts that tests open listen in the process, never on a real port that parallel runs would share; the
    // tests of the UDP transport switch to it themselves.
    BwSetNetTransportKind(ENetTransportKind::Loopback);

    const int Result = RUN_ALL_TESTS();

    FConfigCacheIni::ExitConfigSystem();
    BwLog::StopFileLog();
    Profile.Remove();
    return Result;
}
