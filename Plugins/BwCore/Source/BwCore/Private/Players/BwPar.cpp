/*
 * Looks up a reference result by map, difficulty and mode, and words it alone or against what the
 * players reached. The helpers in BwParLocal each word one phrase, and both public text functions
 * build on them, so a par reads the same in either. An endless game is judged by its wave alone;
 * other games by whether they were won, and then by the lives kept.
 */
#include "Players/BwPar.h"

#include <array>
#include <cstdlib>

namespace BwParLocal
{
struct FParRow
{
    const char* Map;
    const char* Difficulty;
    bool bEndless;
    FBwPar Par;
};

// No par run has been recorded yet: the one row is a placeholder that never matches (its wave is 0).
constexpr std::array<FParRow, 1> ParTable = {{{"", "", false, {0, false, 0}}}};

// The highest wave the par line writes out; past it a par reads "wave 80 or more".
constexpr int32 ShownWaveCap = 80;

FString Wave(const int32 Number)
{
    return Number >= ShownWaveCap ? FString::Printf("wave %d or more", ShownWaveCap)
                                  : FString::Printf("wave %d", Number);
}

FString Waves(const int32 Count)
{
    return FString::Printf("%d wave%s", Count, Count == 1 ? "" : "s");
}

FString Cleared(const int32 Lives)
{
    return FString::Printf("cleared with %d li%s", Lives, Lives == 1 ? "fe" : "ves");
}

FString LostAt(const int32 Wave)
{
    return FString::Printf("lost at wave %d", Wave);
}

FString EndlessText(const FBwPar& Par, const int32 Reached)
{
    // Comes before the exact comparisons because a par this high is shown only as "wave 80 or
    // more", which no count of waves would fit. A par of 85 with wave 83 reached counts as got
    // there, not as 2 waves short.
    if (Par.Wave >= ShownWaveCap && Reached >= ShownWaveCap)
    {
        return FString::Printf("Par is %s: you got there, wave %d!", *Wave(ShownWaveCap), Reached);
    }
    if (Reached > Par.Wave)
    {
        return FString::Printf("Par was %s: beaten by %s!", *Wave(Par.Wave), *Waves(Reached - Par.Wave));
    }
    if (Reached == Par.Wave)
    {
        return FString::Printf("Par was %s: matched.", *Wave(Par.Wave));
    }
    // Only a lower wave gets here, so the difference is at least 1: par 12 with wave 9 reached
    // gives "3 waves short of par (wave 12)."
    return FString::Printf("%s short of par (%s).", *Waves(Par.Wave - Reached), *Wave(Par.Wave));
}
} // namespace BwParLocal

TOptional<FBwPar> BwFindPar(const FName Map, const FString& Difficulty, const bool bEndless)
{
    // An unset name is compared as empty text, not as whatever ToString gives for it.
    const FString MapName = Map.IsNone() ? FString() : Map.ToString();
    for (const BwParLocal::FParRow& Row : BwParLocal::ParTable)
    {
        // A row whose wave is 0 is passed over whatever its names, so an unset map with an empty
        // difficulty can't match the placeholder. The first row that fits wins.
        if (Row.Par.Wave > 0 && Row.bEndless == bEndless && MapName.Equals(Row.Map, ESearchCase::IgnoreCase) &&
            Difficulty.Equals(Row.Difficulty, ESearchCase::IgnoreCase))
        {
            return Row.Par;
        }
    }
    return TOptional<FBwPar>();
}

FString BwOutcomeText(const FBwPar& Par, const bool bEndless)
{
    using namespace BwParLocal;
    if (bEndless)
    {
        return Wave(Par.Wave);
    }
    return Par.bCleared ? Cleared(Par.Lives) : LostAt(Par.Wave);
}

FString BwParResultText(const FBwPar& Par, const bool bEndless, const int32 ReachedWave, const bool bWon,
                        const int32 LivesLeft)
{
    using namespace BwParLocal;
    if (bEndless)
    {
        return EndlessText(Par, ReachedWave);
    }
    if (bWon && Par.bCleared)
    {
        if (LivesLeft == Par.Lives)
        {
            return FString::Printf("Par was %s: matched.", *Cleared(Par.Lives));
        }
        // Only the ending differs: more lives than the par earn an exclamation mark, fewer a full
        // stop. A par of 3 with 5 left ends in "you kept 5!".
        return FString::Printf(LivesLeft > Par.Lives ? "Par was %s: you kept %d!" : "Par was %s: you kept %d.",
                               *Cleared(Par.Lives), LivesLeft);
    }
    // A par that was cleared has already returned above, so here the par run lost and LostAt fits.
    if (bWon)
    {
        return FString::Printf("Par %s: you cleared it!", *LostAt(Par.Wave));
    }
    if (Par.bCleared)
    {
        return FString::Printf("Par was %s.", *Cleared(Par.Lives));
    }
    return FString::Printf("Par was %s: you reached wave %d.", *LostAt(Par.Wave), ReachedWave);
}
