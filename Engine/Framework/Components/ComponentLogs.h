#pragma once

#include "Log/Log.h"

// Lines of the drawn and colliding components (meshes, instances, procedural sections, materials) and of the
// collision scene.
DECLARE_LOG_CATEGORY_EXTERN(LogPrimitiveComponent, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogCollision, Log, All)
