#pragma once

#include "Log/Log.h"

// The object system's lines: types that fail their checks, objects refused, collections.
DECLARE_LOG_CATEGORY_EXTERN(LogObj, Log, All)
