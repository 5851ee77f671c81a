/*
 * Defines, once for the program, the log categories its header declares.
 */
#include "Engine/EngineLogs.h"

DEFINE_LOG_CATEGORY(LogWorld)
DEFINE_LOG_CATEGORY(LogSpawn)
DEFINE_LOG_CATEGORY(LogActor)
