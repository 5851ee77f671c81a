#pragma once

#include "Log/Log.h"

// The net layer's lines: listening, joins and leaves, refused packets and calls, time-outs.
DECLARE_LOG_CATEGORY_EXTERN(LogNet, Log, All)
