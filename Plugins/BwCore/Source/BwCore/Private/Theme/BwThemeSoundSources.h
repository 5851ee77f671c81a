#pragma once

// Gives the audio subsystem the game's active theme and the theme's sounds by name; installed at start-up.
void BwInstallThemeSoundSources();
