#pragma once

#include "Log/Log.h"

// The engine's sound lines: the output device, sound files, what refuses to play.
DECLARE_LOG_CATEGORY_EXTERN(LogAudio, Log, All)
