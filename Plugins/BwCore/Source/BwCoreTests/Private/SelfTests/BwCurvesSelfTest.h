#pragma once

class ABwGameMode;

// The curves self test: the tower-number tools agree with each other on the match's rules. A card's stack pay
// shares, the card against the damage evaluator, a whole tower-curves build (rows, webs, standard, skill lifts,
// benchmark and lifts), the enemy health curve and its switches, the ladder file and the curves file as JSON.
// It reads the rules and changes nothing. True when every check passed.
bool BwRunCurvesSelfTest(ABwGameMode& GameMode);
