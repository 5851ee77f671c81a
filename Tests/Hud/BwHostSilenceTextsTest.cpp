/*
 * Pins the wording of the notice about a silent host, and the number of quiet seconds that goes
 * with it, by calling the text functions directly.
 */
#include "Hud/BwHostSilenceTexts.h"
#include "Players/BwHostLink.h"

#include <gtest/gtest.h>

TEST(BwHostSilenceTexts, TheNoticeSaysHowLongInWholeSecondsAndWhatToDo)
{
    struct FCase
    {
        double Seconds;
        const char* Text;
    };
    // Seconds are cut, not rounded, so 59.99 stays 59. Negative times show 0, and huge ones stop
    // at the largest int32.
    const FCase Cases[] = {
        {4.0, "No word from the host for 4 s"},
        {7.9, "No word from the host for 7 s"},
        {59.99, "No word from the host for 59 s"},
        {-1.0, "No word from the host for 0 s"},
        {1.0e12, "No word from the host for 2147483647 s"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(BwHostSilenceText(Case.Seconds), FString(Case.Text)) << Case.Seconds;
    }
    // The notice under the count: the player may wait or leave, and leaving keeps the score.
    EXPECT_EQ(BwHostQuietText(),
              FString("They may have left or lost connection. Wait, or leave: your score so far counts."));
    EXPECT_EQ(BwHostQuietSeconds, 4.0);
}
