/*
 * Defines the log category that the online service's lines go to.
 */
#include "OnlineLog.h"

DEFINE_LOG_CATEGORY(LogOnline)
