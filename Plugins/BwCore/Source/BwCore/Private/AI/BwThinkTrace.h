#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

class UObject;
class UWorld;

// What one think saw of the match, each folded into 32 bits: two runs that part show it in the first think
// whose fingerprints differ.
struct FBwThinkFingerprints
{
    // Each tower's id, level, branch, spending, place and owner.
    uint32 Towers = 0;
    // Each tower's damage, range and fire interval.
    uint32 Stats = 0;
    // Every player's spendable gold.
    uint32 Purses = 0;
    // Each live enemy's id, place and health.
    uint32 Enemies = 0;
    // The wave number, the phase and the lives.
    uint32 Match = 0;
};

// Folds a 64-bit value into a running fingerprint.
uint32 BwFoldFingerprint(uint32 Running, int64 Value);
// The fingerprints of the world's match; false without a game state or simulation.
bool BwGetThinkFingerprints(const UObject* WorldContextObject, FBwThinkFingerprints& Out);

// The trace is asked for with -BwThinkTrace; read once per process.
bool BwIsThinkTraceOn();

// Writes a think's trace line where the world keeps its match log. The diagnostics own that log and install
// the writer at start-up; without one nothing is written.
using FBwThinkTraceWriter =
    TFunction<void(UWorld& World, int32 Seat, double MatchTime, const FBwThinkFingerprints& Fingerprints)>;
FBwThinkTraceWriter& BwThinkTraceWriter();
