#pragma once

// The moment a join started (the menu's join, following the host into a new game), for the client log's join
// time: one mark for the process, on the seconds clock.
void BwMarkJoinStart();
// The seconds clock's reading at the last mark, 0 when there is none; the mark is cleared.
double BwTakeJoinMark();
