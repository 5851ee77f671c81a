#pragma once

// How far a status plume template reaches, to size the plumes of burns and poisons: the larger of its height
// and width over its scale (taken as at least 0.0001), held between 100 and 1500.
float BwPlumeReach(float Height, float Width, float Scale);
