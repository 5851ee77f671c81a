#pragma once

#include "Log/Log.h"

// The HTTP layer's lines: servers that start and stop, refused requests, transfers that fail.
DECLARE_LOG_CATEGORY_EXTERN(LogHttp, Log, All)
