#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"

enum class EAutomationEventType : uint8
{
    Info,
    Warning,
    Error,
};

const char* ToString(EAutomationEventType Type);

// One entry of a check's record: an error fails the check, a warning or an info only reports.
struct FAutomationEvent
{
    EAutomationEventType Type = EAutomationEventType::Info;
    FString Message;
};

// What one run of a check recorded, in the order it happened.
struct FAutomationTestExecutionInfo
{
    bool bSuccessful = false;
    TArray<FAutomationEvent> Events;
    double Duration = 0.0;

    int32 GetErrorTotal() const { return Count(EAutomationEventType::Error); }
    int32 GetWarningTotal() const { return Count(EAutomationEventType::Warning); }

private:
    int32 Count(EAutomationEventType Type) const
    {
        int32 Total = 0;
        for (const FAutomationEvent& Event : Events)
        {
            Total += Event.Type == Type ? 1 : 0;
        }
        return Total;
    }
};
