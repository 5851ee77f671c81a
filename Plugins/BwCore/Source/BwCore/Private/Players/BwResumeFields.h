#pragma once

class ABwGameState;
class ABwPlayerState;
class FArchive;

// The match-wide part of a resume point: gold, lives, score, leaks, wave scores, pacts, the life log, run report
// and team gold ledger, the surge's kills to go and the forecast, in that order. Saves or loads as the archive
// does; every count read is bounded and a refused one is noted (BwNoteSerialRefusal) and skips only its items.
void BwSerializeResumeStateFields(FArchive& Ar, ABwGameState& State);
// One player's part: gold and its ledger, the powers' kills to go, damage, towers built, kill score, the
// favourite tower, the towers built per name and the merges approved. The states' SerializeResumeFields hand
// themselves to these.
void BwSerializeResumePlayerFields(FArchive& Ar, ABwPlayerState& Player);
