#include "BwHudRecordingMatch.h"
#include "Players/BwGameState.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwWaveTypes.h"

#include <gtest/gtest.h>

namespace BwHUDTopBarTest
{
class HudTopBarTest : public FBwHudRecordingMatch
{
};

TEST_F(HudTopBarTest, AtDoubleTextTheWaveCellKeepsClearOfTheScoreCell)
{
    // At 720p with double text the wave cell met the score cell, which stands where the match buttons leave it:
    // its value and suffix, and a long caption, shrink to the room between them.
    struct FCase
    {
        const char* What;
        EBwMatchPhase Phase;
        bool bWaitingForFirstTower;
        int32 Wave;
        int32 Waves;
        bool bEndless;
    };
    const TArray<FCase> Cases = {
        {"a countdown", EBwMatchPhase::Building, false, 1, 10, false},
        {"before the first tower", EBwMatchPhase::Building, true, 1, 10, false},
        {"a wave on the map", EBwMatchPhase::WaveInProgress, false, 7, 10, false},
        {"an endless game", EBwMatchPhase::WaveInProgress, false, 1234, 0, true},
        {"a long quick game", EBwMatchPhase::Building, false, 100, 100, false},
    };
    ABwGameState* const State = Match->State();
    for (const float Scale : {1.0f, 2.0f})
    {
        FBwPlayerSettings::Get().TextScale = Scale;
        for (const FCase& Case : Cases)
        {
            State->Phase = Case.Phase;
            State->bWaitingForFirstTower = Case.bWaitingForFirstTower;
            State->WaveNumber = Case.Wave;
            State->NumWaves = Case.Waves;
            State->bEndless = Case.bEndless;
            State->SecondsUntilNextWave = 12.2f;
            Frame();
            EXPECT_LE(Hud->TopBarCellsRight + 10.0f * Hud->UIScale, Hud->ScoreCellLeft + 0.01f)
                << Case.What << " at text scale " << Scale;
            EXPECT_TRUE(!DrewStarting(FString::Printf("Wave %d", Case.Wave)).IsEmpty()) << Case.What;
        }
    }
}
} // namespace BwHUDTopBarTest
