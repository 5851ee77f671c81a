/*
 * Zero marks an unstarted command; the stamp precedes Update, which can rely on it.
 */
#include "AutomationLatentCommand.h"

#include "HAL/PlatformTime.h"

bool IAutomationLatentCommand::InternalUpdate()
{
    if (StartTime == 0.0)
    {
        StartTime = FPlatformTime::Seconds();
    }
    return Update();
}
