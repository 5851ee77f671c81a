/*
 * Declares four log categories, each showing Log and above by default.
 */
#pragma once

#include "Log/Log.h"

DECLARE_LOG_CATEGORY_EXTERN(LogBwCore, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogBwAudio, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogBwThemeSlots, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogBwSignTheme, Log, All)
