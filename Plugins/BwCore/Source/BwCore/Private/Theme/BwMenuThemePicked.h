#pragma once

class APlayerController;
class FSoftObjectPath;

// The main menu's theme pick: the menu controller's game instance selects the theme and saves it as the
// player's, so the next start uses it too. False when the pick is refused or there is no game instance or theme
// subsystem.
bool BwMenuThemePicked(const APlayerController* MenuController, const FSoftObjectPath& ThemePath);
