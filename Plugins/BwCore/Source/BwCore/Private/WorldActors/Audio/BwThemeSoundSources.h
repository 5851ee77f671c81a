#pragma once

// Gives the audio subsystem the game's active theme, the theme's sounds by name and by slot path, and the list of
// sounds a player can switch off; installed at start-up.
void BwInstallThemeSoundSources();

class UObject;
struct FBwSwitchableSound;

// Whether the active theme of the object's game instance gives the switchable sound's slot a sound: false when
// the object, its game instance, the theme subsystem, the active theme or the slot is missing, or the slot is
// empty. The object may be a game-instance subsystem (the running audio subsystem).
bool BwThemeHasSlotSound(const UObject* WorldContextObject, const FBwSwitchableSound& Sound);
