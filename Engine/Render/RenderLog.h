/*
 * Declares the LogRender category for the files that log to it.
 */
#pragma once

#include "Log/Log.h"

DECLARE_LOG_CATEGORY_EXTERN(LogRender, Log, All)
