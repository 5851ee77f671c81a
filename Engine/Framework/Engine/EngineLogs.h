#pragma once

#include "Log/Log.h"

// The framework's lines: worlds and their frames, spawning, actors and their components, subsystems, timers.
DECLARE_LOG_CATEGORY_EXTERN(LogWorld, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogSpawn, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogActor, Log, All)
