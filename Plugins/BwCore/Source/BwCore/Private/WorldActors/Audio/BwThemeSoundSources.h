#pragma once

// Gives the audio subsystem the game's active theme, the theme's sounds by name and by slot path, and the list of
// sounds a player can switch off; installed at start-up.
void BwInstallThemeSoundSources();
