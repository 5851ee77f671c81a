/*
 * Gives the LogBwTest log category its one definition for the module.
 */
#include "BwTestLog.h"

DEFINE_LOG_CATEGORY(LogBwTest)
