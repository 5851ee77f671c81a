#pragma once

#include "Log/Log.h"
#include "Text/String.h"

// A log file. Opening it keeps the previous file of that name as "<Name>-backup-<time>.log" (the newest ten
// backups are kept) and starts an empty one. A file that another running copy of the game holds is left to
// it: this one then writes "<Name>_2.log", "<Name>_3.log" and so on. Lines are written straight through, so
// the file holds everything up to a crash.
class FOutputDeviceFile : public FOutputDevice
{
public:
    explicit FOutputDeviceFile(const FString& InFilename);
    ~FOutputDeviceFile() override;
    FOutputDeviceFile(const FOutputDeviceFile&) = delete;
    FOutputDeviceFile& operator=(const FOutputDeviceFile&) = delete;

    bool Open();
    void Close();
    bool IsOpen() const { return FileHandle >= 0; }
    // The file actually written: the name given, or a numbered one when that was in use. Empty until open.
    const FString& GetFilename() const { return Filename; }

    void Serialize(const char* Message, ELogVerbosity Verbosity, const char* Category) override;
    // Text as it is, without a line end added.
    void WriteRaw(const FString& Text);
    bool CanBeUsedOnAnyThread() const override { return true; }

    static constexpr int32 MaxBackups = 10;

private:
    bool TryOpen(const FString& Candidate);
    static void PurgeOldBackups(const FString& Candidate);

    FString RequestedFilename;
    FString Filename;
    int FileHandle = -1;
};
