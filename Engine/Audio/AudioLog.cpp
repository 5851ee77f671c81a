/*
 * Holds the single definition behind the header's LogAudio declaration.
 */
#include "AudioLog.h"

DEFINE_LOG_CATEGORY(LogAudio)
