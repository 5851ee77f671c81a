#pragma once

// Installs, once per process, how the match's player controller opens the menu screens over the match.
void BwInstallMatchScreenHooks();
