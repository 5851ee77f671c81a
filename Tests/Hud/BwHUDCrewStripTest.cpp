// The crew strip of a watched AI game: it stands in for the ordinary windows, names the crew, and says "1 life"
// but "2 lives"; with no earlier games of this crew no record line comes.
#include "BwHudRecordingMatch.h"
#include "Hud/BwHUD.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"

#include <gtest/gtest.h>

namespace BwHUDCrewStripTestPrivate
{
// Two players are logged in and flagged as bots, then both the match state and the HUD are
// switched to watching. The first test ends by clearing the HUD's flag alone, which is enough to
// take the strip away.
class BwHUDCrewStripTest : public FBwHudRecordingMatch
{
protected:
    void SetUp() override
    {
        FBwHudRecordingMatch::SetUp();
        for (const char* const Name : {"Builder", "Merger"})
        {
            ABwPlayerState* const Bot = Cast<ABwPlayerState>(Match->LogIn(Name)->PlayerState.Get());
            ASSERT_NE(Bot, nullptr);
            Bot->SetIsABot(true);
        }
        Match->State()->bWatching = true;
        Hud->bCasterView = true;
    }
};
} // namespace BwHUDCrewStripTestPrivate

using BwHUDCrewStripTestPrivate::BwHUDCrewStripTest;

TEST_F(BwHUDCrewStripTest, TheStripNamesTheCrewAndCountsLivesInPlainWords)
{
    struct FCase
    {
        int32 Lives;
        const char* Text;
    };
    for (const FCase& Case : {FCase{1, "1 life  |  0 points"}, FCase{2, "2 lives  |  0 points"}})
    {
        Match->State()->SetLives(Case.Lives);
        // The strip is drawn anew for each count; the checks after the loop read the last of these
        // frames, the one with two lives.
        Frame();
        EXPECT_TRUE(Drew(Case.Text)) << Case.Text;
    }
    EXPECT_TRUE(Drew("THE CREW"));
    EXPECT_TRUE(Drew("Builder"));
    EXPECT_TRUE(Drew("Merger"));
    EXPECT_TRUE(Drew(FString::Printf("WAVE %d", Match->State()->WaveNumber)));
    EXPECT_EQ(FindArea(EBwHudAction::OpenOptions), nullptr) << "the ordinary windows stand aside";
    EXPECT_FALSE(Hud->bRecordShown) << "no earlier games of this crew";
    // A value of 0 differs from no value: the best was looked up and there was none.
    ASSERT_TRUE(Hud->CrewBest.has_value());
    EXPECT_EQ(*Hud->CrewBest, 0);

    Hud->bCasterView = false;
    Frame();
    EXPECT_FALSE(Drew("THE CREW"));
}

TEST_F(BwHUDCrewStripTest, TheRecordLineComesOnceWhenTheCrewPassesItsBest)
{
    // Set by hand in place of a looked-up best: wave 4 only equals it, wave 5 is the first to pass
    // it.
    Hud->CrewBest = 4;
    Match->State()->SetPhaseAndWave(EBwMatchPhase::Building, 4);
    Frame();
    EXPECT_FALSE(Hud->bRecordShown) << "level with the best is no record yet";
    Match->State()->SetPhaseAndWave(EBwMatchPhase::Building, 5);
    Frame();
    ASSERT_TRUE(Hud->bRecordShown);
    const FString Line = Hud->CasterLine;
    EXPECT_FALSE(Line.IsEmpty());
    EXPECT_TRUE(Drew(Line));
    // Emptied by hand so that a second record line would be noticed: wave 6 passes the best of 4
    // as well, and only bRecordShown tells that the line has already come.
    Hud->CasterLine.Reset();
    Match->State()->SetPhaseAndWave(EBwMatchPhase::Building, 6);
    Frame();
    EXPECT_TRUE(Hud->CasterLine.IsEmpty()) << "once a match";
}
