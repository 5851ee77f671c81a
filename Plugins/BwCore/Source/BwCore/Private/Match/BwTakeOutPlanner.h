#pragma once

// Installs the take-apart planning as the player controller's take-out planner (BwTakeOutPlanner), at start-up.
void BwInstallTakeOutPlanner();
