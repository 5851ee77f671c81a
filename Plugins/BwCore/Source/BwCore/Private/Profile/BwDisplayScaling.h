#pragma once

// Sizes as the code asks for them and as they are drawn.

// The scale to draw a text at whose base scale is Scale (1 ordinary text, 1.4 a heading, 0.9 small print) under
// the player's text scale (1 to 2): small texts grow in proportion, larger ones less, and 3 or more not at all,
// so headings don't outgrow their windows. Rises steadily, with no jump at 1 or 3.
float BwApplyTextScale(float Scale, float TextScale);
// The base scale that BwApplyTextScale turns into Scaled: what a text that must fit a width is drawn from.
float BwRemoveTextScale(float Scaled, float TextScale);

// Value unchanged up to the knee, then rising ever more slowly toward the cap, which it never passes; it leaves
// the knee with slope 1. A cap not above the knee holds everything at the knee.
float BwSoftKneeCap(float Value, float Knee, float Cap);
