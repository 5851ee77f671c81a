#include "Log/OutputDeviceRedirector.h"

#include "Log/OutputDeviceConsole.h"
#include "Log/OutputDeviceFile.h"

#include <algorithm>
#include <cstdio>

namespace BwOutputDeviceRedirectorPrivate
{
// The start-up lines kept for the log file; a run that never starts its file stops keeping them here.
constexpr int32 MaxBacklogBytes = 256 * 1024;
// A device that logs for every line it gets would otherwise feed itself for ever.
constexpr size_t MaxPendingLines = 1000;
} // namespace BwOutputDeviceRedirectorPrivate

FOutputDeviceRedirector& FOutputDeviceRedirector::Get()
{
    static FOutputDeviceRedirector* Instance = new FOutputDeviceRedirector();
    return *Instance;
}

FOutputDeviceRedirector::FOutputDeviceRedirector() : Console(MakeUnique<FOutputDeviceConsole>())
{
    Devices.push_back(Console.get());
}

void FOutputDeviceRedirector::AddOutputDevice(FOutputDevice* Device)
{
    if (Device == nullptr)
    {
        return;
    }
    std::lock_guard<std::recursive_mutex> Guard(Lock);
    if (std::find(Devices.begin(), Devices.end(), Device) == Devices.end())
    {
        Devices.push_back(Device);
    }
}

void FOutputDeviceRedirector::RemoveOutputDevice(FOutputDevice* Device)
{
    // Taking the lock waits for a line that another thread is sending, so the device is never called after
    // this returns. On the sending thread itself (a device removing itself) the slot is emptied instead.
    std::lock_guard<std::recursive_mutex> Guard(Lock);
    for (FOutputDevice*& Slot : Devices)
    {
        if (Slot == Device)
        {
            Slot = nullptr;
        }
    }
    if (DispatchDepth == 0)
    {
        CompactDevices();
    }
}

bool FOutputDeviceRedirector::IsRedirectingTo(const FOutputDevice* Device)
{
    std::lock_guard<std::recursive_mutex> Guard(Lock);
    return Device != nullptr && std::find(Devices.begin(), Devices.end(), Device) != Devices.end();
}

void FOutputDeviceRedirector::Serialize(const char* Message, ELogVerbosity Verbosity, const char* Category)
{
    std::lock_guard<std::recursive_mutex> Guard(Lock);
    if (DispatchDepth > 0)
    {
        if (PendingLines.size() < BwOutputDeviceRedirectorPrivate::MaxPendingLines)
        {
            PendingLines.push_back(FPendingLine{FString(Message), Verbosity, FString(Category)});
        }
        return;
    }
    SendToDevices(Message, Verbosity, Category);
    SendPendingLines();
    CompactDevices();
}

void FOutputDeviceRedirector::SendToDevices(const char* Message, ELogVerbosity Verbosity, const char* Category)
{
    ++DispatchDepth;
    KeepInBacklog(Message, Verbosity, Category);
    // By index: a device may add another while it is called, which can move the array.
    for (size_t Index = 0; Index < Devices.size(); ++Index)
    {
        if (FOutputDevice* const Device = Devices[Index])
        {
            Device->Serialize(Message, Verbosity, Category);
        }
    }
    --DispatchDepth;
}

void FOutputDeviceRedirector::SendPendingLines()
{
    size_t Sent = 0;
    while (!PendingLines.empty() && Sent < BwOutputDeviceRedirectorPrivate::MaxPendingLines)
    {
        const FPendingLine Line = std::move(PendingLines.front());
        PendingLines.erase(PendingLines.begin());
        SendToDevices(*Line.Message, Line.Verbosity, *Line.Category);
        ++Sent;
    }
    PendingLines.clear();
}

void FOutputDeviceRedirector::KeepInBacklog(const char* Message, ELogVerbosity Verbosity, const char* Category)
{
    if (!bKeepingBacklog)
    {
        return;
    }
    const FString Line = BwLog::FormatLogLine(Message, Verbosity, Category);
    if (Backlog.Len() + Line.Len() + 1 > BwOutputDeviceRedirectorPrivate::MaxBacklogBytes)
    {
        bKeepingBacklog = false;
        return;
    }
    Backlog += Line;
    Backlog.AppendChar('\n');
}

void FOutputDeviceRedirector::CompactDevices()
{
    std::erase(Devices, nullptr);
}

void FOutputDeviceRedirector::Flush()
{
    std::lock_guard<std::recursive_mutex> Guard(Lock);
    ++DispatchDepth;
    for (size_t Index = 0; Index < Devices.size(); ++Index)
    {
        if (FOutputDevice* const Device = Devices[Index])
        {
            Device->Flush();
        }
    }
    --DispatchDepth;
    if (DispatchDepth == 0)
    {
        SendPendingLines();
        CompactDevices();
    }
}

bool FOutputDeviceRedirector::StartFileLog(const FString& Filename)
{
    std::lock_guard<std::recursive_mutex> Guard(Lock);
    if (File && File->IsOpen())
    {
        return true;
    }
    TUniquePtr<FOutputDeviceFile> NewFile = MakeUnique<FOutputDeviceFile>(Filename);
    if (!NewFile->Open())
    {
        std::fprintf(stderr, "Couldn't open the log file %s.\n", *Filename);
        return false;
    }
    // Under the lock, so that no line falls between the backlog and the file.
    NewFile->WriteRaw(Backlog);
    Backlog.Empty();
    bKeepingBacklog = false;
    File = std::move(NewFile);
    Devices.push_back(File.get());
    return true;
}

void FOutputDeviceRedirector::StopFileLog()
{
    std::lock_guard<std::recursive_mutex> Guard(Lock);
    if (!File)
    {
        return;
    }
    // The file device never logs, so it is not the device being called when another device stops the file.
    RemoveOutputDevice(File.get());
    File.reset();
}

FString FOutputDeviceRedirector::GetLogFilename()
{
    std::lock_guard<std::recursive_mutex> Guard(Lock);
    return File && File->IsOpen() ? File->GetFilename() : FString();
}
