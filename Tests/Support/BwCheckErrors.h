#pragma once

#include "AutomationEvent.h"
#include "AutomationTestBase.h"

#include <string>
#include <vector>

// The errors a check's run recorded, in order: what tests of the game's checks compare.
inline std::vector<std::string> BwCheckErrors(const FAutomationTestExecutionInfo& Info)
{
    std::vector<std::string> Out;
    for (const FAutomationEvent& Event : Info.Events)
    {
        if (Event.Type == EAutomationEventType::Error)
        {
            Out.push_back(Event.Message.ToStdString());
        }
    }
    return Out;
}
