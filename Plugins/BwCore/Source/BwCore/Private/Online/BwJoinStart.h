#pragma once

// The moment the player last started joining a game (seconds of the platform clock, 0 when unset): the menu's
// join and the host's travel notice to a following joiner set it, for the time a join took.
void BwMarkJoinStart();
double BwGetJoinStart();
