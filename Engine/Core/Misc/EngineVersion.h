#pragma once

// The game's version as the build stamps it ("0.1.0").
const char* BwGetBuildVersion();
