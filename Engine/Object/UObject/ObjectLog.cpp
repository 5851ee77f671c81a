/*
 * Gives the LogObj category, declared in the header, its single definition.
 */
#include "UObject/ObjectLog.h"

DEFINE_LOG_CATEGORY(LogObj)
