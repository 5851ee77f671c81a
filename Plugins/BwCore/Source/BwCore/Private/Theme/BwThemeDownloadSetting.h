#pragma once

#include "CoreTypes.h"

// The player's choice to take the host's theme on joining without being asked. It lives in the "BwCore.Theme"
// section of the player's settings file, where the theme subsystem reads the selected theme too.
inline constexpr const char* BwThemeConfigSection = "BwCore.Theme";

// Writes the choice and flushes the settings file at once.
void BwSetAlwaysDownloadHostThemes(bool bAlways);
// The choice; false when it was never made.
bool BwGetAlwaysDownloadHostThemes();
