/*
 * Defines the log category that the launch code's messages go under.
 */
#include "LaunchLog.h"

DEFINE_LOG_CATEGORY(LogLaunch)
