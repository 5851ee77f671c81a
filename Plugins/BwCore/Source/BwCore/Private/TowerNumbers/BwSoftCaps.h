#pragma once

// The two soft caps of the tower numbers: growth that approaches a cap instead of passing it.

// Scales v by s, softly: above 1 the result approaches C and never passes it (v × s to first order near s = 1);
// a scale of 1 or less scales down in full, and a value already at or over the cap keeps its value.
float BwSoftScale(float Value, float Scale, float Cap);

// Adds a to v, softly: a positive amount approaches C and never passes it, a value at or over the cap doesn't
// grow, and a negative amount subtracts in full.
float BwSoftAdd(float Value, float Amount, float Cap);
