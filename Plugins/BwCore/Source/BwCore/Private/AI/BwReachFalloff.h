#pragma once

// How strongly something Distance away is still reached by an influence that is full up to Touch and gone at
// Reach, falling off in a straight line between; 0 to 1. With no band between them (Touch at or past Reach) it is
// all or nothing at Touch.
float BwReachFalloff(float Distance, float Touch, float Reach);
