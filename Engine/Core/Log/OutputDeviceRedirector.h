#pragma once

#include "Containers/Containers.h"
#include "Log/Log.h"
#include "Text/String.h"

#include <mutex>

class FOutputDeviceConsole;
class FOutputDeviceFile;

// The process's log: hands every line to its devices. The console is always one of them; until the log file
// starts, the lines are also kept (up to a bound) so that the file begins with the start-up lines.
class FOutputDeviceRedirector
{
public:
    // Made on first use and never destroyed, so code that logs from static destructors still finds it.
    static FOutputDeviceRedirector& Get();

    void AddOutputDevice(FOutputDevice* Device);
    void RemoveOutputDevice(FOutputDevice* Device);
    bool IsRedirectingTo(const FOutputDevice* Device);

    void Serialize(const char* Message, ELogVerbosity Verbosity, const char* Category);
    void Flush();

    bool StartFileLog(const FString& Filename);
    void StopFileLog();
    FString GetLogFilename();

private:
    struct FPendingLine
    {
        FString Message;
        ELogVerbosity Verbosity = ELogVerbosity::Log;
        FString Category;
    };

    FOutputDeviceRedirector();
    void SendToDevices(const char* Message, ELogVerbosity Verbosity, const char* Category);
    void SendPendingLines();
    void KeepInBacklog(const char* Message, ELogVerbosity Verbosity, const char* Category);
    void CompactDevices();

    // Recursive, so that a device may log or remove itself while it is being called.
    std::recursive_mutex Lock;
    // A device removed during a dispatch leaves a null slot that is compacted once the dispatch ends.
    TArray<FOutputDevice*> Devices;
    int32 DispatchDepth = 0;
    // Lines a device logged while it was being called: sent once the line in hand has reached every device.
    TArray<FPendingLine> PendingLines;
    TUniquePtr<FOutputDeviceConsole> Console;
    TUniquePtr<FOutputDeviceFile> File;
    FString Backlog;
    bool bKeepingBacklog = true;
};
