/*
 * Feeds one growing score curve through BwPaceAhead against a fixed best game. The checks run in
 * order, each push_back clearing one more wave, so moving one changes what the later checks see.
 * Index 0 holds wave 1, and the lead is this game's score minus the best's at the last wave
 * cleared.
 */
#include "AutomationTest.h"
#include "Profile/BwBestScoreSave.h"

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwPaceGhostTest, "Brambleward.Scores.PaceGhost",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

bool FBwPaceGhostTest::RunTest(const FString& /*Parameters*/)
{
    FBwPaceCurve Best;
    Best.ScoreAtWave = {100, 300, 600, 1000, 1500, 2100, 2800};
    Best.Score = 3000;
    FBwPaceCurve Game;
    Game.ScoreAtWave = {120, 310, 650, 900};
    TestFalse("before wave 5 is cleared: no pace", BwPaceAhead(Game, Best).has_value());
    Game.ScoreAtWave.push_back(1600);
    TestEqual("wave 5 cleared 100 ahead", BwPaceAhead(Game, Best).value_or(0), int64{100});
    Game.ScoreAtWave.push_back(2000);
    TestEqual("wave 6 cleared 100 behind", BwPaceAhead(Game, Best).value_or(0), int64{-100});
    // Waves 7 and 8: the best curve has seven entries, so wave 8 has nothing to compare with.
    Game.ScoreAtWave.push_back(3000);
    Game.ScoreAtWave.push_back(4000);
    TestFalse("past the best game's last wave: no pace", BwPaceAhead(Game, Best).has_value());
    FBwPaceCurve Unseen;
    Unseen.ScoreAtWave = {-1, -1, -1, -1, -1};
    TestFalse("a wave this game didn't see: no pace", BwPaceAhead(Unseen, Best).has_value());
    TestTrue("At reads a wave seen", Best.At(3) == TOptional<int64>(600));
    TestFalse("At, a wave not reached", Best.At(8).has_value());
    TestFalse("At, wave 0", Best.At(0).has_value());
    return true;
}
