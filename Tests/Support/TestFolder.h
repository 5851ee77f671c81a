#pragma once

#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Misc/Guid.h"
#include "Text/String.h"

// A new empty folder under the automation temporary folder for one test, deleted with everything in it when
// the test ends.
class FTestFolder
{
public:
    explicit FTestFolder(const FString& Prefix = "Test")
        : Path(FPaths::Combine(FPaths::AutomationTransientDir(), Prefix + "-" + FGuid::NewGuid().ToString()))
    {
        IFileManager::Get().MakeDirectory(Path, true);
    }
    ~FTestFolder() { IFileManager::Get().DeleteDirectory(Path, false, true); }
    FTestFolder(const FTestFolder&) = delete;
    FTestFolder& operator=(const FTestFolder&) = delete;

    const FString& Get() const { return Path; }
    FString operator/(const FString& Name) const { return FPaths::Combine(Path, Name); }

private:
    FString Path;
};
