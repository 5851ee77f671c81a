/*
 * Puts votes straight into the game state of a two-player match, has the HUD draw a frame, and
 * checks what that frame left behind: the recorded texts and the click areas. The state has to be
 * filled before Frame() is called, because the checks read the results of the latest frame. Timed
 * speed votes come from one shared builder, while the pact test sets its offer, votes and
 * countdown itself. A few checks call the text and counting functions directly, without drawing.
 */
#include "BwHudRecordingMatch.h"
#include "Hud/BwHUD.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Players/BwVote.h"
#include "Rules/BwGameRules.h"

#include <gtest/gtest.h>

namespace BwHUDVotesTest
{
class HudVotesTest : public FBwHudTwoPlayerMatch
{
protected:
    // The asker is entered as a yes from the start, so with two needed the vote stays open, one
    // answer short.
    FBwVote SpeedVote(APlayerState* Asker, const float Speed) const
    {
        FBwVote Vote;
        Vote.Id = 3;
        Vote.Kind = EBwVoteKind::Speed;
        Vote.Speed = Speed;
        Vote.Asker = Asker;
        Vote.Answers = {FBwVoteAnswer{Asker, true}};
        Vote.Needed = 2;
        Vote.SecondsLeft = 12;
        return Vote;
    }
    // The height of the vote's panel this frame: its click area without an action at the top right.
    float PanelHeight() const
    {
        for (const FBwClickArea& Area : Hud->ClickAreas)
        {
            // Panels share one action, so position tells them apart: the first one whose left edge
            // lies beyond x = 700 is taken.
            if (Area.Action == static_cast<uint8>(EBwHudAction::Panel) && Area.Box.Min.X > 700.0)
            {
                return static_cast<float>(Area.Box.GetSize().Y);
            }
        }
        return 0.0f;
    }
};

TEST_F(HudVotesTest, TheVoteSaysWhoAskedWhat)
{
    struct FCase
    {
        EBwVoteKind Kind;
        float Speed;
        const char* Who;
        const char* Text;
    };
    for (const FCase& Case : {FCase{EBwVoteKind::Pause, 0.0f, "You", "You asked to pause the game."},
                              FCase{EBwVoteKind::Resume, 0.0f, "Bo", "Bo asked to resume the game."},
                              FCase{EBwVoteKind::Speed, 2.0f, "A player", "A player asked for 2x speed."},
                              FCase{EBwVoteKind::Speed, 1.5f, "Bo", "Bo asked for 1.5x speed."}})
    {
        FBwVote Vote;
        Vote.Kind = Case.Kind;
        Vote.Speed = Case.Speed;
        EXPECT_EQ(BwGameVoteText(Vote, Case.Who), Case.Text);
    }
    // One count per entry of the first list, in its order: Swarm occurs once and Brutes twice in
    // the second list. Other has no entry and is left out.
    EXPECT_EQ(BwCountMatches({"Swarm", "Brutes"}, {"Brutes", "Swarm", "Brutes", "Other"}), (TArray<int32>{1, 2}));
}

TEST_F(HudVotesTest, AnOpenVoteShowsItsCountsAndButtonsUntilThePlayerAnswers)
{
    Match->State()->Vote = SpeedVote(Bo, 2.0f);
    Frame();
    EXPECT_TRUE(Drew("Bo asked for 2x speed."));
    EXPECT_TRUE(Drew("1 yes of the 2 it needs, 0 no: 12 s left."));
    ASSERT_NE(FindArea(EBwHudAction::VoteYes), nullptr);
    ASSERT_NE(FindArea(EBwHudAction::VoteNo), nullptr);
    // Kept as a number now, since PanelHeight() reads the click areas and the next Frame()
    // replaces them.
    const float WithButtons = PanelHeight();

    Match->State()->Vote.Answers.push_back(FBwVoteAnswer{Ana, false});
    Frame();
    EXPECT_TRUE(Drew("You said no."));
    EXPECT_EQ(FindArea(EBwHudAction::VoteYes), nullptr) << "no buttons once answered";
    // The panel shrinks by the net of the two changes, the buttons' height less the new line's,
    // not by the full 44.
    EXPECT_NEAR(WithButtons - PanelHeight(), 44.0f * Hud->UIScale - Hud->ScaleWithText(25.0f, 1.0f), 0.01f)
        << "44 s of buttons go, a line of the answer comes";
}

TEST_F(HudVotesTest, TheAskerSeesNoButtonsNorTheirOwnAnswerAndTheCountStopsAtZero)
{
    Match->State()->Vote = SpeedVote(Ana, 1.5f);
    Match->State()->Vote.SecondsLeft = -2;
    Frame();
    EXPECT_TRUE(Drew("You asked for 1.5x speed."));
    EXPECT_TRUE(Drew("1 yes of the 2 it needs, 0 no: 0 s left."));
    EXPECT_FALSE(Drew("You said yes."));
    EXPECT_EQ(FindArea(EBwHudAction::VoteYes), nullptr);
}

TEST_F(HudVotesTest, ThePactVoteCountsVotesPerCardAndMarksTheLocalChoice)
{
    ABwGameState* const State = Match->State();
    const TArray<FBwWaveTwist>& Pacts = State->Rules->Endless.Pacts;
    // The offer takes the first two pacts of the rules, so a shorter list would be read past its
    // end.
    ASSERT_GE(Pacts.size(), 2u);
    State->PactOffer = {Pacts[0].Id, Pacts[1].Id};
    State->PactVotes = {FBwPactVote{Bo, Pacts[0].Id}};
    State->PactSecondsLeft = 9;
    Frame();
    EXPECT_FALSE(DrewStarting("Vote on a pact before wave 1").IsEmpty());
    EXPECT_FALSE(DrewStarting("1 of 2 voted. 9 s left:").IsEmpty());
    EXPECT_TRUE(Drew(Pacts[0].DisplayName.ToString() + "  (1 vote)"));
    EXPECT_TRUE(Drew(Pacts[1].DisplayName.ToString() + "  (0 votes)"));
    EXPECT_TRUE(DrewStarting("Pacts so far: ").IsEmpty());
    ASSERT_NE(FindArea(EBwHudAction::PickPact, 1), nullptr);
    // Only Bo has voted, so the card must still be open to Ana, the local player.
    EXPECT_TRUE(FindArea(EBwHudAction::PickPact, 1)->bEnabled);

    // Votes per offered pact: a vote for a pact not on offer counts nowhere.
    State->PactVotes = {FBwPactVote{Bo, Pacts[1].Id}, FBwPactVote{Bo, FName("NotOffered")},
                        FBwPactVote{Bo, Pacts[1].Id}};
    // Counts follow the order of the offer: nobody chose the first pact, and both of Bo's entries
    // for the second count, as votes are not merged by voter.
    EXPECT_EQ(BwCountVotesPerOffer(*State), (TArray<int32>{0, 2}));
    // The votes are still there, but without an offer there is no slot to count into, so the
    // result is empty, not zeros.
    State->PactOffer.clear();
    EXPECT_TRUE(BwCountVotesPerOffer(*State).empty());
}
} // namespace BwHUDVotesTest
