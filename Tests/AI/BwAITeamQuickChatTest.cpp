/*
 * Drives a player's ask for more of one measure, first straight into the team's HandleAskForMore
 * and then through the controller's ServerAskForMore. Each test reads the outcome from the log and
 * the team's AskWeights, and the first also from the AI player's PendingAnswers queue.
 */
#include "AI/BwAITeam.h"

#include "AI/BwAIHooksSetup.h"
#include "AI/BwAIPlayer.h"
#include "LogCapture.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"

#include <gtest/gtest.h>

#include "BwAIPlayerTestWorld.h"

using BwAIPlayerTestWorld::AIPlayerWorld;

// Each ask for more slowing counts a quarter more, up to twice as much; only an ask 4 s of real time after the
// last answered one is answered aloud, with the measure's words.
TEST_F(AIPlayerWorld, AsksForMoreRaiseTheTeamsWeightToTwiceAndOneAIPlayerSaysItHeard)
{
    GameMode->bWatch = false;
    ABwPlayerState* const Ann = LogInPlayer("Ann");
    ASSERT_NE(Ann, nullptr);
    UBwAITeam* const Team = UBwAITeam::Get(World.Get());
    ASSERT_NE(Team, nullptr);
    AI->Personality.Lines.AskedForMore = {FText::FromString("{more}, {player}: on it.")};
    const FLogCapture Log;
    // Each ask multiplies the weight by 1.25: 1.25, 1.5625, 1.953, then 2.44 cut to 2, where the
    // fifth ask stays. That is why 2.00 is logged twice.
    for (int32 Ask = 0; Ask < 5; ++Ask)
    {
        Team->HandleAskForMore(Ann, 2);
    }
    for (const char* const Weight : {"1.25", "1.56", "1.95"})
    {
        EXPECT_EQ(Log.Count(ELogVerbosity::Log, FString::Printf("Ann asks the AI players for more slowing: it counts "
                                                                "%s times as much now.",
                                                                Weight)),
                  1)
            << Weight;
    }
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "more slowing: it counts 2.00 times as much now."), 2);
    EXPECT_FLOAT_EQ(Team->AskWeights.Control, 2.0f);
    EXPECT_FLOAT_EQ(Team->AskWeights.Damage, 1.0f);
    ASSERT_EQ(AI->PendingAnswers.size(), 1u) << "asks within 4 s of real time are answered once";
    // This refers into PendingAnswers, so read it before the next ask: that adds an element and
    // may move the others.
    const FBwQueuedAnswer& Answer = AI->PendingAnswers[0];
    EXPECT_FALSE(Answer.bAtLocation);
    EXPECT_EQ(AI->PickLine(AI->Personality.Lines.AskedForMore, Answer.Blanks), "more slowing, Ann: on it.");

    // The weights reach the seat's working weights at its next refresh (the team's lean aside).
    Team->LastAskAnswerTime = -1000.0;
    // Measure 0 starts from its own weight of 1, whatever measure 2 has reached.
    Team->HandleAskForMore(Ann, 0);
    EXPECT_FLOAT_EQ(Team->AskWeights.Damage, 1.25f);
    EXPECT_EQ(AI->PendingAnswers.size(), 2u);
}

TEST_F(AIPlayerWorld, AnAskFromABotOrOfNoMeasureChangesNothingAndTheServerCallReachesTheTeam)
{
    GameMode->bWatch = false;
    UBwAITeam* const Team = UBwAITeam::Get(World.Get());
    ASSERT_NE(Team, nullptr);
    const FLogCapture Log;
    Team->HandleAskForMore(Seat, 1);
    APlayerController* const Controller = LogIn("Ann");
    ABwPlayerState* const Ann = BwGetPlayerState(Controller);
    ASSERT_NE(Ann, nullptr);
    Team->HandleAskForMore(Ann, 4);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "asks the AI players for"), 0);
    EXPECT_FLOAT_EQ(Team->AskWeights.Crowd, 1.0f);

    // The asks above go to the team directly; the controller's call comes after the hooks are
    // installed, so keep this order.
    BwInstallAIHooks();
    ABwPlayerController* const Person = Cast<ABwPlayerController>(Controller);
    ASSERT_NE(Person, nullptr);
    Person->ServerAskForMore(1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Ann asks the AI players for more towers for crowds: it counts 1.25 times "
                                            "as much now."),
              1);
    // A single step of 1.25 also shows that the bot's ask for this measure left nothing behind;
    // otherwise it would be 1.5625.
    EXPECT_FLOAT_EQ(Team->AskWeights.Crowd, 1.25f);
}
