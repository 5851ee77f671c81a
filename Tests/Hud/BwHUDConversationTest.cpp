// The chat window: its empty text, which lines the player can click to answer, scrolling, and a line wrapped
// once rather than every frame.
#include "BwHudRecordingMatch.h"
#include "Hud/BwHUD.h"
#include "Players/BwGameState.h"
#include "Players/BwSpeech.h"
#include "WorldActors/BwTowerBase.h"

#include <gtest/gtest.h>

namespace BwHUDConversationTestPrivate
{
// Each test starts with the window open. The HUD is Ana's: an ask addressed to her can be clicked,
// one addressed to Bo can't.
class BwHUDConversationTest : public FBwHudTwoPlayerMatch
{
protected:
    void SetUp() override
    {
        FBwHudTwoPlayerMatch::SetUp();
        Hud->ToggleConversation();
    }
    // Bo speaks. The last argument stays false because a line sent with true there, like the aside
    // in the ask test, is left out of the window.
    void Say(const FString& Line) { Match->State()->MulticastSay(Bo, Line, FVector::ZeroVector, false, false); }
};
} // namespace BwHUDConversationTestPrivate

using BwHUDConversationTestPrivate::BwHUDConversationTest;

TEST_F(BwHUDConversationTest, AnEmptyLogSaysSoAndTheCloseButtonShutsTheWindow)
{
    Frame();
    EXPECT_TRUE(Drew("AI chat"));
    EXPECT_TRUE(Drew("Nothing said yet."));
    const FBwClickArea* const Close = FindArea(EBwHudAction::ToggleConversation);
    ASSERT_NE(Close, nullptr);
    // The click is tested against the areas of the frame before. The flag falls at once, but the
    // title goes only with the next Frame().
    EXPECT_TRUE(Hud->HandleClick(Close->Box.GetCenter()));
    EXPECT_FALSE(Hud->bConversationOpen);
    Frame();
    EXPECT_FALSE(Drew("AI chat"));
}

TEST_F(BwHUDConversationTest, OnlyAnAskThePlayerCanStillAnswerIsClickable)
{
    ABwTowerBase* const Mine = BuildTower();
    ABwTowerBase* const Theirs = BuildTower();
    ASSERT_NE(Mine, nullptr);
    ASSERT_NE(Theirs, nullptr);
    Theirs->SetOwningPlayer(Bo);
    ABwGameState& State = *Match->State();
    State.MulticastSay(Bo, "hm", FVector::ZeroVector, false, true);
    State.MulticastSayAsk(Bo, "Merge for Bo?", FVector::ZeroVector, false, Bo, 2, 0, Mine, Theirs);
    State.MulticastSayAsk(Bo, "Merge for Ana?", FVector::ZeroVector, false, Ana, 2, 0, Mine, Theirs);
    Frame();
    EXPECT_FALSE(Drew("Bo: hm")) << "asides stay out";
    EXPECT_TRUE(Drew("Bo: Merge for Bo?")) << "addressed to another: a plain line";
    // Wrapping joins words with one space.
    EXPECT_TRUE(Drew("Bo: Merge for Ana? (click to answer)"));
    // Three lines were said, yet only the ask to Ana has a click area: one is found at 0 and none
    // at 1.
    EXPECT_NE(FindArea(EBwHudAction::OpenPrompt, 0), nullptr);
    EXPECT_EQ(FindArea(EBwHudAction::OpenPrompt, 1), nullptr);

    State.bWatching = true;
    Frame();
    EXPECT_TRUE(Drew("Bo: Merge for Ana?")) << "nothing is clickable while watching";
    // Put back so that the destroyed tower is the one reason left for the ask not to be clickable.
    State.bWatching = false;

    Theirs->Destroy();
    Frame();
    EXPECT_TRUE(Drew("Bo: Merge for Ana?")) << "a tower of the offer went";
    EXPECT_EQ(FindArea(EBwHudAction::OpenPrompt, 0), nullptr);
}

TEST_F(BwHUDConversationTest, MoreLinesThanFitScrollAndOpenAtTheNewest)
{
    for (int32 Line = 1; Line <= 40; ++Line)
    {
        Say(FString::Printf("line %d", Line));
    }
    // Set-up opened the window before the lines came; closing and opening it again puts the view
    // at the newest line.
    Hud->ToggleConversation();
    Hud->ToggleConversation();
    Frame();
    EXPECT_TRUE(Drew("Bo: line 40"));
    EXPECT_FALSE(Drew("Bo: line 1"));
    const FBox2D* Window = nullptr;
    for (const FBwWindowRect& Rect : Hud->WindowRects)
    {
        // Points into the HUD's own array, so it is used before the next Frame().
        Window = Rect.Key == FName("Conversation") ? &Rect.Box : Window;
    }
    ASSERT_NE(Window, nullptr);
    // At most 45% of the 720 high screen, which is 324; the 0.01 allows for rounding.
    EXPECT_LE(Window->GetSize().Y, 0.45 * 720.0 + 0.01);
    EXPECT_TRUE(Hud->ScrollAt(Window->GetCenter(), 1.0f));
    EXPECT_TRUE(Hud->ScrollAt(Window->GetCenter(), 1.0f));
    Frame();
    EXPECT_FALSE(Drew("Bo: line 40")) << "two rows back up";
    EXPECT_TRUE(Drew("Bo: line 38"));
}

TEST_F(BwHUDConversationTest, ALineIsWrappedOnceAndAgainOnlyWhenTheWidthChanges)
{
    Say("a long line that says a great deal about the towers along the river and then some more about the bend "
        "where the path turns back on itself");
    Frame();
    ASSERT_EQ(Hud->ConversationWraps.size(), 1u);
    // More than one row proves that the text really was wrapped at this width.
    ASSERT_GT(Hud->ConversationWraps[0].Lines.size(), 1u);
    // What the window kept is what it draws: a changed copy shows unless the line is wrapped anew.
    Hud->ConversationWraps[0].Lines[0] = "kept";
    Frame();
    EXPECT_TRUE(Drew("kept"));
    Frame(*Canvas, 1920, 1080);
    EXPECT_FALSE(Drew("kept")) << "a new width wraps again";
    EXPECT_TRUE(DrewStarting("Bo: a long line").Len() > 0);

    // The lines that leave the log take their wraps with them.
    for (int32 Line = 0; Line < BwMaxChatLines; ++Line)
    {
        Say("short");
    }
    Frame();
    EXPECT_EQ(Hud->ConversationWraps.size(), static_cast<size_t>(BwMaxChatLines));
    // Equal sizes alone could hide a stale wrap at the front; the serials show that the oldest
    // wrap belongs to the oldest line.
    EXPECT_EQ(Hud->ConversationWraps.front().Serial, Match->State()->ChatLog.front().Serial);
}
