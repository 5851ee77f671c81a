/*
 * Defines the three log categories that the header declares for content.
 */
#include "Assets/ContentLogs.h"

DEFINE_LOG_CATEGORY(LogAssets)
DEFINE_LOG_CATEGORY(LogMaps)
DEFINE_LOG_CATEGORY(LogSaveGame)
