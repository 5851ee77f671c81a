#pragma once

#include "Log/Log.h"

// The lines of what is read from Content/ and the saved folder: assets, maps and save games.
DECLARE_LOG_CATEGORY_EXTERN(LogAssets, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogMaps, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogSaveGame, Log, All)
