#pragma once

#include "Log/Log.h"

// The widget toolkit's log category.
DECLARE_LOG_CATEGORY_EXTERN(LogSlate, Log, All)
