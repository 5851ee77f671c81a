#pragma once

struct FBwAIPersonality;

namespace BwAIPlanner
{
// The built-in first-timer the checks and the AI seats fall back on: builds where it happens to click and rarely
// upgrades. Made once, on first use.
const FBwAIPersonality& NewcomerPersonality();
} // namespace BwAIPlanner
