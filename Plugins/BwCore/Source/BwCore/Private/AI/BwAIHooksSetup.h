#pragma once

// Gives the player controller the AI team's answers to quick chat. Called once at start-up.
void BwInstallAIHooks();
