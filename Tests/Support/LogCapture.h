#pragma once

#include "Containers/Containers.h"
#include "Log/Log.h"
#include "Text/String.h"

#include <mutex>

// Collects the log lines written while it lives, for tests that check what was logged.
class FLogCapture : public FOutputDevice
{
public:
    struct FLine
    {
        FString Message;
        ELogVerbosity Verbosity = ELogVerbosity::Log;
        FString Category;
    };

    FLogCapture() { BwLog::AddOutputDevice(this); }
    ~FLogCapture() override { BwLog::RemoveOutputDevice(this); }
    FLogCapture(const FLogCapture&) = delete;
    FLogCapture& operator=(const FLogCapture&) = delete;

    void Serialize(const char* Message, ELogVerbosity Verbosity, const char* Category) override
    {
        std::lock_guard<std::mutex> Guard(Lock);
        Lines.push_back(FLine{Message, Verbosity, Category});
    }
    bool CanBeUsedOnAnyThread() const override { return true; }

    TArray<FLine> GetLines() const
    {
        std::lock_guard<std::mutex> Guard(Lock);
        return Lines;
    }
    // Lines of that verbosity whose message contains the text.
    int32 Count(ELogVerbosity Verbosity, const FString& Text = FString()) const
    {
        int32 Found = 0;
        for (const FLine& Line : GetLines())
        {
            Found += (Line.Verbosity == Verbosity && Line.Message.Contains(Text)) ? 1 : 0;
        }
        return Found;
    }

private:
    mutable std::mutex Lock;
    TArray<FLine> Lines;
};
