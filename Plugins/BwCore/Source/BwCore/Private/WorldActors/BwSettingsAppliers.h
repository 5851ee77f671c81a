#pragma once

// Installs what the player settings push to the running game when they are applied: the master volume to the
// audio device; in every world, the towers' pads and the audio subsystem's music volume and switched-off sounds.
void BwInstallSettingsAppliers();

// Gives the audio subsystem the process-wide settings; installed at start-up.
void BwInstallSettingsSoundSource();
