#pragma once

#include "Log/Log.h"

// The online services' lines: queries that can't be made and answers that are refused.
DECLARE_LOG_CATEGORY_EXTERN(LogOnline, Log, All)
