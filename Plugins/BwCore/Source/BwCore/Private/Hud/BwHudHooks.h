#pragma once

// The lower layers' hooks that only the in-match HUD answers: the achievement tracker's notices of an earned
// achievement and of a combination made for the first time, and the texts of a hosted game's LAN announcement.
// Installed at start-up.
void BwInstallHudHooks();
