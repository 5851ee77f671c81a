#include "LaunchCrashFolder.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"

#include <gtest/gtest.h>

namespace
{
TEST(LaunchCrashFolder, AFatalMessageIsKeptEscapedWithTheLogSoFar)
{
    const FString Crashes = FPaths::Combine(FPaths::ProjectSavedDir(), "Crashes");
    IFileManager::Get().DeleteDirectory(Crashes, false, true);
    BwWriteCrashFolder("Assertion failed: A < B && \"C\" [File:X.cpp] [Line: 3]");
    TArray<FString> Folders;
    IFileManager::Get().FindFiles(Folders, FPaths::Combine(Crashes, "*"), false, true);
    ASSERT_EQ(Folders.size(), 1u);
    EXPECT_TRUE(Folders[0].StartsWith("Crash-"));
    FString Context;
    ASSERT_TRUE(
        FFileHelper::LoadFileToString(Context, FPaths::Combine(Crashes, Folders[0], "CrashContext.runtime-xml")));
    EXPECT_TRUE(Context.Contains("<CrashType>Crash</CrashType><ErrorMessage>Assertion failed: A &lt; B &amp;&amp; "
                                 "&quot;C&quot; [File:X.cpp] [Line: 3]</ErrorMessage>"));
    IFileManager::Get().DeleteDirectory(Crashes, false, true);
}
} // namespace
