/*
 * Folds the state of a match into five running hashes, so that two runs can be compared think by
 * think. BwGetThinkFingerprints clears them, then takes towers, purses, enemies and match values
 * in turn. Each fold depends on the one before it, so the order of towers, players and enemies
 * counts as well as their values. The trace switch and the writer are separate process-wide
 * statics that the caller brings together.
 */
#include "AI/BwThinkTrace.h"

#include "Engine/World.h"
#include "GameFramework/PlayerState.h"
#include "Hash/Crc.h"
#include "Hash/TypeHash.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Players/BwGameState.h"
#include "Rules/BwMoneyRounding.h"
#include "Rules/BwTowerStats.h"
#include "Sim/State/BwSimEnemy.h"
#include "Sim/State/BwSimState.h"
#include "WorldActors/BwSimSubsystem.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

namespace BwThinkTracePrivate
{
// Rounds to a whole number first, so differences smaller than the rounding step don't change the
// hash; callers scale the value to choose that step.
uint32 FoldRounded32(const uint32 Running, const double Value)
{
    return HashCombine(Running, GetTypeHash(static_cast<int32>(BwRoundToInt64(Value))));
}

void FoldTowers(const UObject* WorldContextObject, FBwThinkFingerprints& Out)
{
    for (ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(WorldContextObject))
    {
        // A tower without a root component has no place to read, so it is folded in at the origin.
        const FVector Location = Tower->GetRootComponent() ? Tower->GetActorLocation() : FVector::ZeroVector;
        Out.Towers = HashCombine(Out.Towers, GetTypeHash(Tower->SimId));
        Out.Towers = HashCombine(Out.Towers, GetTypeHash(Tower->Tier));
        Out.Towers = HashCombine(Out.Towers, GetTypeHash(Tower->Branch));
        Out.Towers = BwFoldFingerprint(Out.Towers, Tower->TotalSpent);
        Out.Towers = BwFoldFingerprint(Out.Towers, BwRoundToInt64(Location.X));
        Out.Towers = BwFoldFingerprint(Out.Towers, BwRoundToInt64(Location.Y));
        Out.Towers = HashCombine(Out.Towers, FCrc::Strihash_DEPRECATED(Tower->OwnerName));
        const FBwTowerStats& Stats = Tower->GetStats();
        // Damage is kept to hundredths and the fire interval to thousandths: 0.25 goes in as 250.
        // Range is rounded to whole units.
        Out.Stats = FoldRounded32(Out.Stats, static_cast<double>(Stats.Damage) * 100.0);
        Out.Stats = FoldRounded32(Out.Stats, Stats.Range);
        Out.Stats = FoldRounded32(Out.Stats, static_cast<double>(Stats.FireInterval) * 1000.0);
    }
}

void FoldEnemies(const FBwSimState& Sim, FBwThinkFingerprints& Out)
{
    for (const int32 Id : Sim.WalkingIds)
    {
        const FBwSimEnemy* const Enemy = Sim.FindEnemy(Id);
        // An id on the walking list may have no enemy behind it; it is left out entirely, id
        // included.
        if (!Enemy)
        {
            continue;
        }
        Out.Enemies = HashCombine(Out.Enemies, GetTypeHash(Id));
        Out.Enemies = BwFoldFingerprint(Out.Enemies, BwRoundToInt64(Enemy->Location.X));
        Out.Enemies = BwFoldFingerprint(Out.Enemies, BwRoundToInt64(Enemy->Location.Y));
        Out.Enemies = FoldRounded32(Out.Enemies, Enemy->Health);
    }
}
} // namespace BwThinkTracePrivate

uint32 BwFoldFingerprint(const uint32 Running, const int64 Value)
{
    return HashCombine(Running, GetTypeHash(Value));
}

bool BwGetThinkFingerprints(const UObject* const WorldContextObject, FBwThinkFingerprints& Out)
{
    using namespace BwThinkTracePrivate;
    const ABwGameState* const State = BwGetGameState(GetWorldFromContextObject(WorldContextObject));
    const FBwSimState* const Sim = BwGetSimState(WorldContextObject);
    // Cleared before the checks, so a false return leaves all fingerprints at 0 and not at an
    // earlier think's values.
    Out = FBwThinkFingerprints();
    if (!State || !Sim)
    {
        return false;
    }
    FoldTowers(WorldContextObject, Out);
    for (const APlayerState* const Player : State->PlayerArray)
    {
        Out.Purses = BwFoldFingerprint(Out.Purses, State->GetGoldFor(Player));
    }
    FoldEnemies(*Sim, Out);
    Out.Match = HashCombine(Out.Match, GetTypeHash(State->WaveNumber));
    Out.Match = HashCombine(Out.Match, GetTypeHash(State->Phase));
    Out.Match = HashCombine(Out.Match, GetTypeHash(State->Lives));
    return true;
}

bool BwIsThinkTraceOn()
{
    static const bool bOn = FParse::Param(FCommandLine::Get(), "BwThinkTrace");
    return bOn;
}

// Returned by reference so that the writer can be installed through it. It starts empty, and
// calling an empty TFunction is an error, so callers have to test it first.
FBwThinkTraceWriter& BwThinkTraceWriter()
{
    static FBwThinkTraceWriter Writer;
    return Writer;
}
