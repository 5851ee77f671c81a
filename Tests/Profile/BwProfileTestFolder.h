#pragma once

#include "Containers/Containers.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Misc/CommandLine.h"
#include "Profile/BwPlayerNotices.h"
#include "TestFolder.h"
#include "Text/String.h"

#include <gtest/gtest.h>

// A test with a saved folder of its own (so its slots start absent) and the command line and player notices
// put back afterwards. Extra switches, such as "-BwProfileSlot=Test", go after the saved folder.
class FBwProfileTest : public testing::Test
{
protected:
    void SetUp() override { UseSwitches(FString()); }
    void TearDown() override
    {
        FCommandLine::Set(SavedCommandLine);
        BwTakeMenuNotices();
    }

    void UseSwitches(const FString& Switches)
    {
        FCommandLine::Set(FString::Printf("-saveddir=\"%s\" -unattended %s", *(Folder / "Saved"), *Switches));
    }
    FString SaveGamesDir() const { return FPaths::Combine(Folder / "Saved", "SaveGames"); }
    FString SaveGamesFile(const FString& Name) const { return FPaths::Combine(SaveGamesDir(), Name); }

    static TArray<uint8> ReadBytes(const FString& Path)
    {
        TArray<uint8> Bytes;
        FFileHelper::LoadFileToArray(Bytes, Path);
        return Bytes;
    }
    static FString ReadText(const FString& Path)
    {
        FString Text;
        FFileHelper::LoadFileToString(Text, Path);
        return Text;
    }
    // The names in the slot folder, sorted, joined by ",".
    FString SaveGamesNames() const
    {
        TArray<FString> Names;
        IFileManager::Get().FindFiles(Names, FPaths::Combine(SaveGamesDir(), "*"), true, true);
        return FString::Join(Names, ",");
    }

    const FString SavedCommandLine = FCommandLine::Get();
    const FTestFolder Folder{"Profile"};
};
