#pragma once

#include "CoreTypes.h"
#include "Text/String.h"

class ABwGameState;
struct FBwTowerDps;
struct FBwTowerStats;

// The short texts around a damage-per-second figure and an income tower's payback.

// What follows a group figure: the every-hit figure when it beats it, and the start figure before a ramp.
FString BwDpsDetailText(const FBwTowerDps& Dps);
// A number's change in brackets: " (same)", " (+12%)", " (-8%)", " (new)" when it starts from nothing.
FString BwChangeText(float Before, float After);
// The wave an income tower has paid back what went into it: 0 once paid back, -1 when it never pays.
int32 BwBreakEvenWave(const FBwTowerStats& Stats, int64 Invested, int64 Paid, int32 WavesStood, int32 CurrentWave);
// The payback in words, against the game's waves; bOutPaidBack says whether it has paid back.
FString BwBreakEvenText(const ABwGameState& GameState, const FBwTowerStats& Stats, int64 Invested, int64 Paid,
                        int32 WavesStood, bool* bOutPaidBack = nullptr);
