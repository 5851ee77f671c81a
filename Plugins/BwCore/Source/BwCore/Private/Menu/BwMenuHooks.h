#pragma once

// Installs, once per process, what the menus push into the running game: the player's interface scale becomes
// the widget toolkit's application scale whenever the settings are applied.
void BwInstallMenuHooks();

// Installs the online code's loading screen (a theme loading overlay with a moving bar) and its holder's
// re-showing after a map change; again at every start of the game module.
void BwInstallLoadingScreenHooks();

// Installs the theme code's download prompt ("Download the host's theme?") on the game viewport and the menus' style
// following the applied theme.
void BwInstallThemePromptHooks();

// The application scale of an interface scale setting: within 0.75..1.5, 1 for a value that isn't a number.
float BwInterfaceApplicationScale(float InterfaceScale);
