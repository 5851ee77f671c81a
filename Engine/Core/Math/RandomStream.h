#pragma once

#include "CoreTypes.h"

// The engine's seeded random stream. Every draw first advances the 32-bit seed as
// seed x 196314165 + 907633515 (modulo 2^32), then reads the new seed's top 23 bits as the fraction of a float
// in [1, 2) and subtracts 1. Lanes, rolls, pacts and the AI's lines all replay from this rule: keep it
// bit-exact.
class FRandomStream
{
public:
    FRandomStream() = default;
    explicit FRandomStream(int32 InSeed) : InitialSeed(InSeed), Seed(static_cast<uint32>(InSeed)) {}

    // Both the initial and the current seed.
    void Initialize(int32 InSeed)
    {
        InitialSeed = InSeed;
        Seed = static_cast<uint32>(InSeed);
    }
    // Back to the initial seed, to draw the same values again.
    void Reset() { Seed = static_cast<uint32>(InitialSeed); }
    int32 GetInitialSeed() const { return InitialSeed; }
    int32 GetCurrentSeed() const { return static_cast<int32>(Seed); }
    // Puts back a stream that was saved with both its seeds, so that it draws on from where it stood.
    void Restore(int32 InInitialSeed, int32 InCurrentSeed)
    {
        InitialSeed = InInitialSeed;
        Seed = static_cast<uint32>(InCurrentSeed);
    }

    // A fraction in [0, 1).
    float GetFraction() const;
    float FRand() const { return GetFraction(); }
    // A whole number from 0 to Count - 1: the fraction times Count, truncated; 0 without a draw when Count is
    // not above 0.
    int32 RandHelper(int32 Count) const;
    // A whole number from Min to Max, both included.
    int32 RandRange(int32 Min, int32 Max) const;
    // A number from Min to Max: Min + (Max - Min) x fraction.
    float FRandRange(float Min, float Max) const;

private:
    void MutateSeed() const { Seed = Seed * 196314165u + 907633515u; }

    int32 InitialSeed = 0;
    // Draws advance the stream, also through a const stream, as in the engine.
    mutable uint32 Seed = 0;
};
