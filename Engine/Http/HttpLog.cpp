/*
 * Defines the log category that the HTTP server's messages go to.
 */
#include "HttpLog.h"

DEFINE_LOG_CATEGORY(LogHttp)
