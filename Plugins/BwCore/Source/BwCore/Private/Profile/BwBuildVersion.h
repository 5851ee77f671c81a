#pragma once

#include "Text/String.h"

// The one text by which files and messages name the build that wrote them: the project's version, or "dev" for
// a build that kept none (empty, or the engine's default "1.0.0.0").
FString BwBuildVersion();
