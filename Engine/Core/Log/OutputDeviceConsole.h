#pragma once

#include "Log/Log.h"

// Standard output: every line in the log's line form.
class FOutputDeviceConsole : public FOutputDevice
{
public:
    void Serialize(const char* Message, ELogVerbosity Verbosity, const char* Category) override;
    void Flush() override;
    bool CanBeUsedOnAnyThread() const override { return true; }
};
