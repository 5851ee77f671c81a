#pragma once

// The share of effects or sounds that may start when the game runs faster than the player's cap: Cap / Value
// when 0 < Cap < Value, otherwise 1 (no cap, or at or under it: everything).
float BwShareOf(float Cap, float Value);
