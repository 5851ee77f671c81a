#include "NetLogs.h"

DEFINE_LOG_CATEGORY(LogNet)
