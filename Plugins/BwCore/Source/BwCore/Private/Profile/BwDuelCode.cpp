/*
 * Joins run code and ghost into one duel code, and looks up ghost scores by wave.
 */
#include "Profile/BwDuels.h"

#include <algorithm>

TOptional<int64> FBwDuelGhost::GetScoreAt(const int32 InWave) const
{
    if (InWave <= 0 || WaveScores.empty())
    {
        return TOptional<int64>();
    }
    // With two scores, wave 5 is held at 2 and reads index 1.
    const size_t Index = std::min(static_cast<size_t>(InWave), WaveScores.size()) - 1;
    return WaveScores[Index];
}

FString BwMakeDuelCode(const FString& RunCode, const FBwDuelGhost& Ghost)
{
    if (RunCode.IsEmpty() || Ghost.Wave < 1)
    {
        return FString();
    }
    return RunCode + "~" + Ghost.ToText();
}
