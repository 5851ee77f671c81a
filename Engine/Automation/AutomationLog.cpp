/*
 * Defines the log category LogAutomation, in one source file only.
 */
#include "AutomationLog.h"

DEFINE_LOG_CATEGORY(LogAutomation)
