/*
 * Gives each event type its printed word; a value outside the enum reads as "Info".
 */
#include "AutomationEvent.h"

const char* ToString(EAutomationEventType Type)
{
    switch (Type)
    {
    case EAutomationEventType::Info:
        return "Info";
    case EAutomationEventType::Warning:
        return "Warning";
    case EAutomationEventType::Error:
        return "Error";
    }
    return "Info";
}
