/*
 * Words what a joiner reads when the host goes quiet: how long it has lasted, and what can be
 * done.
 */
#include "Hud/BwHostSilenceTexts.h"

#include <cmath>
#include <limits>

FString BwHostSilenceText(const double Seconds)
{
    // Negative or NaN times become 0, and 12.9 shows as 12. The cap below keeps the cast within
    // int32.
    const double Whole = std::floor(std::fmax(Seconds, 0.0));
    const int32 Shown = Whole >= static_cast<double>(std::numeric_limits<int32>::max())
                            ? std::numeric_limits<int32>::max()
                            : static_cast<int32>(Whole);
    return FString::Printf("No word from the host for %d s", Shown);
}

FString BwHostQuietText()
{
    return "They may have left or lost connection. Wait, or leave: your score so far counts.";
}
