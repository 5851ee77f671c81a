/*
 * Defines the log categories that the component and collision code writes to.
 */
#include "Components/ComponentLogs.h"

DEFINE_LOG_CATEGORY(LogPrimitiveComponent)
DEFINE_LOG_CATEGORY(LogCollision)
