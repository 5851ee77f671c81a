/*
 * Defines the log category that the window and clipboard code write to.
 */
#include "RenderLog.h"

DEFINE_LOG_CATEGORY(LogRender)
