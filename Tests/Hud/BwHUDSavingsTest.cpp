/*
 * Covers a player's savings goals: the rows they give, when they hold back the tower in hand, and
 * how their pills look after a refusal. Goals are queued on the player state, while gold, phase
 * and the hand are set directly on the match and the controller. Rows can be built without
 * drawing, so many checks compare them alone; others draw a frame to look at texts and click
 * areas. The cases in a loop share one match, so each round sets the fields it depends on again.
 */
#include "BwHudRecordingMatch.h"
#include "Hud/BwHUD.h"
#include "Hud/BwPlayerRows.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Players/BwSavingList.h"

#include <gtest/gtest.h>

namespace BwHUDSavingsTestPrivate
{
// Ana's savings goals and the rows they give.
class BwHUDSavingsTest : public FBwHudRecordingMatch
{
protected:
    // Dereferences the cast without a check, so it needs a controller whose player state is an
    // ABwPlayerState.
    ABwPlayerState& Own() const { return *Cast<ABwPlayerState>(Controller->PlayerState.Get()); }
    // Builds the rows afresh from the present state at each call, so a change of gold or phase
    // shows without a Frame in between.
    TArray<FBwSavingRow> Rows() const { return Hud->BuildSavingRows(*Match->State()); }
};
} // namespace BwHUDSavingsTestPrivate

using BwHUDSavingsTestPrivate::BwHUDSavingsTest;

TEST_F(BwHUDSavingsTest, NoGoalsDrawNothingAndBlockNoClicks)
{
    EXPECT_TRUE(Rows().empty());
    Frame();
    EXPECT_EQ(FindArea(EBwHudAction::CrossOffSavings, 1), nullptr);
    // A goal is queued first, so that the empty rows below come from the sandbox and the ended
    // match and not from an empty list.
    QueueSavings(Own(), {0});
    Match->State()->bSandbox = true;
    EXPECT_TRUE(Rows().empty()) << "a sandbox saves for nothing";
    Match->State()->bSandbox = false;
    Match->State()->SetPhaseAndWave(EBwMatchPhase::Lost, 3);
    EXPECT_TRUE(Rows().empty()) << "nor an ended match";
}

TEST_F(BwHUDSavingsTest, TheFirstGoalShowsItsSavingAndTheLaterOnesALine)
{
    // Four goals give two rows: the first goal has its own, and the three later ones share a line
    // that names two of them and ends in "+1 more".
    QueueSavings(Own(), {0, 1, 2, 3});
    const int64 Price = Own().SavingQueue.GetPrice(0, Match->State()->Rules);
    ASSERT_GT(Price, 1);
    // One short of the price, to test the edge: at exactly the price the goal is already
    // affordable.
    Match->State()->SetGold(Price - 1);
    TArray<FBwSavingRow> Rows = this->Rows();
    ASSERT_EQ(Rows.size(), 2u);
    EXPECT_TRUE(Rows[0].Text.StartsWith("Saving for ")) << *Rows[0].Text;
    EXPECT_FALSE(Rows[0].bAffordable);
    // The id is what the button's click area carries as its argument: 1 is the first goal, while
    // -1 on the second row belongs to "Clear".
    EXPECT_EQ(Rows[0].Id, 1);
    EXPECT_EQ(Rows[0].Button, FString("Cancel"));
    EXPECT_TRUE(Rows[1].Text.StartsWith("Then: ")) << *Rows[1].Text;
    EXPECT_TRUE(Rows[1].Text.EndsWith("+1 more")) << *Rows[1].Text;
    EXPECT_EQ(Rows[1].Id, -1);
    EXPECT_EQ(Rows[1].Button, FString("Clear"));

    // Exactly the price: affordable, and the text loses its "Saving for".
    Match->State()->SetGold(Price);
    Rows = this->Rows();
    EXPECT_TRUE(Rows[0].bAffordable);
    EXPECT_FALSE(Rows[0].Text.StartsWith("Saving for ")) << *Rows[0].Text;

    Frame();
    EXPECT_TRUE(Drew(Rows[0].Text));
    ASSERT_NE(FindArea(EBwHudAction::CrossOffSavings, 1), nullptr);
    ASSERT_NE(FindArea(EBwHudAction::CrossOffSavings, -1), nullptr);
    EXPECT_TRUE(Drew("Clear"));
}

TEST_F(BwHUDSavingsTest, ATeammatesGoalsShowOnlyWithOneSharedPurseAndHaveNoButton)
{
    APlayerController* const Joiner = Match->LogIn("Bea");
    ASSERT_NE(Joiner, nullptr);
    ABwPlayerState& Bea = *Cast<ABwPlayerState>(Joiner->PlayerState.Get());
    QueueSavings(Own(), {0});
    QueueSavings(Bea, {1, 2});
    TArray<FBwSavingRow> Rows = this->Rows();
    // Ana's single goal needs no second line, and Bea's two goals are put together in one row, so
    // there are two rows and not three.
    ASSERT_EQ(Rows.size(), 2u);
    EXPECT_TRUE(Rows[0].bOwn);
    EXPECT_FALSE(Rows[1].bOwn);
    EXPECT_TRUE(Rows[1].Text.StartsWith("Bea ")) << *Rows[1].Text;
    Frame();
    EXPECT_TRUE(Drew(Rows[1].Text));
    EXPECT_EQ(FindArea(EBwHudAction::CrossOffSavings, 2), nullptr) << "only Ana's own pill crosses off";

    Match->State()->SetGoldMode(EBwGoldMode::Split);
    EXPECT_EQ(this->Rows().size(), 1u) << "with purses of their own a teammate's goals stay theirs";
}

TEST_F(BwHUDSavingsTest, AboutToSpendTheSavingsOnlyForARowOfAnotherTower)
{
    const struct
    {
        const char* What;
        bool bGoal;
        int32 InHand;
        bool bDragging;
        bool bAside;
    } Cases[] = {
        {"no goals", false, 1, true, false},
        {"a row of the goal's own tower", true, 0, true, false},
        {"a row of another tower", true, 1, true, true},
        {"another tower in hand, no row", true, 1, false, false},
    };
    for (const auto& Case : Cases)
    {
        // The types are written out because a conditional expression can't choose between two bare
        // braced lists. An empty list also removes the goal left by the round before.
        QueueSavings(Own(), Case.bGoal ? TArray<int32>{0} : TArray<int32>{});
        Controller->BuildTowerIndex = Case.InHand;
        Controller->bDraggingRow = Case.bDragging;
        // Three things have to come together: a goal, a tower in hand other than the goal's, and a
        // row being dragged. Each of the first, second and fourth cases lacks one of them.
        EXPECT_EQ(Controller->IsSettingSavingsAside(), Case.bAside) << Case.What;
    }
}

// The first goal blocks the hand unless it is a build of exactly the tower in hand; the row hint says so only then.
TEST_F(BwHUDSavingsTest, OnlyAFirstGoalOtherThanTheTowerInHandBlocksIt)
{
    const FString RowRefused("A single click adds a tower to your list; a row can't be");
    const struct
    {
        const char* What;
        int32 Goal;
        int32 GoalLevel;
        bool bLevelUp;
        int32 InHand;
        bool bSandbox;
        bool bBlocked;
    } Cases[] = {
        {"no goals", -2, 1, false, 1, false, false},
        {"nothing in hand", 0, 1, false, -1, false, false},
        {"the goal's own tower", 0, 1, false, 0, false, false},
        {"another tower", 0, 1, false, 1, false, true},
        {"the goal's tower at another level", 0, 2, false, 0, false, true},
        {"a level-up goal first", 0, 1, true, 0, false, true},
        {"a sandbox saves for nothing", 0, 1, false, 1, true, false},
    };
    for (const auto& Case : Cases)
    {
        QueueSavings(Own(), Case.Goal == -2 ? TArray<int32>{} : TArray<int32>{Case.Goal});
        if (Case.Goal != -2)
        {
            // The queue is changed in a copy and set back as a whole, since level and level-up
            // can't be chosen through the list of tower numbers.
            TArray<FBwSavingFor> Goals = Own().GetSavingQueue();
            Goals[0].Level = Case.GoalLevel;
            Goals[0].bLevelUp = Case.bLevelUp;
            Own().SavingQueue.SetItems(Goals);
        }
        Match->State()->bSandbox = Case.bSandbox;
        Controller->BuildTowerIndex = Case.InHand;
        // The hand holds level 1, so a goal for the same tower at level 2 is another build and
        // blocks it.
        Controller->BuildLevel = 1;
        Controller->bDraggingRow = true;
        EXPECT_EQ(Controller->IsSavingForHand(), Case.bBlocked) << Case.What;
        // With a row being dragged, the two questions must give the same answer; without the drag,
        // the savings aren't set aside even if the hand is blocked.
        EXPECT_EQ(Controller->IsSettingSavingsAside(), Case.bBlocked) << Case.What;
        if (Case.InHand >= 0)
        {
            FrameLookingAt(FVector::ZeroVector);
            EXPECT_EQ(Drew(RowRefused), Case.bBlocked) << Case.What;
        }
    }
    Controller->bDraggingRow = false;
    Match->State()->bSandbox = false;
}

TEST_F(BwHUDSavingsTest, OwnPillsTurnRedWhileTheSavingsAreSetAsideAndFadeBackTwoSecondsAfterARefusal)
{
    QueueSavings(Own(), {0});
    const double Now = ABwHUD::FrozenClock->WorldSeconds;
    const auto Drawn = [this]
    {
        Frame();
        // Copies the items, so that the calm frame can still be compared after later frames have
        // been recorded.
        return TArray<FCanvasDrawItem>(Items().begin(), Items().end());
    };
    const TArray<FCanvasDrawItem> Calm = Drawn();
    const struct
    {
        const char* What;
        double BlockedAgo;
        bool bDragging;
        bool bRed;
    } Cases[] = {
        {"long after a refusal", 100.0, false, false},
        {"right after a refusal", 0.0, false, true},
        {"a second after", 1.0, false, true},
        {"two seconds after", 2.0, false, false},
        {"dragging a row of another tower", 100.0, true, true},
    };
    for (const auto& Case : Cases)
    {
        // The refusal is dated back from the frozen time, so the clock stands still and the frames
        // differ by the refusal's age, not by the time. At exactly two seconds the frame must
        // equal the calm one again.
        Controller->SavingBlockTime = static_cast<float>(Now - Case.BlockedAgo);
        Controller->BuildTowerIndex = Case.bDragging ? 1 : -1;
        Controller->bDraggingRow = Case.bDragging;
        EXPECT_EQ(Drawn() != Calm, Case.bRed) << Case.What;
    }
    Controller->bDraggingRow = false;
}
