// Lines said in the match as a machine keeps them: the bubbles' and the conversation's caps, asks riding on a
// line, lessons, asides and quick chat.
#include "../Match/BwMatchTestWorld.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"
#include "Players/BwQuickChat.h"
#include "Players/BwSpeech.h"

#include <gtest/gtest.h>

namespace BwGameStateSayTestPrivate
{
class BwGameStateSayTest : public testing::Test
{
protected:
    // Ana logs in through the match, so she has a real player state; her colour 2 is what the
    // bubbles' ColourSlot is checked against.
    void SetUp() override
    {
        Ana = Cast<ABwPlayerState>(Match.LogInHere("Ana")->PlayerState.Get());
        ASSERT_NE(Ana, nullptr);
        Ana->ColorIndex = 2;
        State = Match.State();
    }
    FBwMatchTestWorld Match;
    ABwPlayerState* Ana = nullptr;
    ABwGameState* State = nullptr;
};
} // namespace BwGameStateSayTestPrivate

using BwGameStateSayTestPrivate::BwGameStateSayTest;

TEST_F(BwGameStateSayTest, TheSeventeenthLinePushesOutTheFirstBubbleAndTheLogKeepsItsNewest)
{
    for (int32 Line = 1; Line <= 17; ++Line)
    {
        State->MulticastSay(Ana, FString::Printf("line %d", Line), FVector::ZeroVector, false, false);
    }
    ASSERT_EQ(State->SpeechBubbles.size(), 16u);
    EXPECT_EQ(State->SpeechBubbles.front().Line, FString("line 2"));
    EXPECT_EQ(State->SpeechBubbles.back().Line, FString("line 17"));
    EXPECT_EQ(State->SpeechBubbles.back().SpeakerName, FString("Ana"));
    EXPECT_EQ(State->SpeechBubbles.back().ColourSlot, 2);
    EXPECT_EQ(State->ChatLog.size(), 17u);

    // Goes on to BwMaxChatLines + 5 lines in total, five more than the log can hold.
    for (int32 Line = 18; Line <= BwMaxChatLines + 5; ++Line)
    {
        State->MulticastSay(Ana, FString::Printf("line %d", Line), FVector::ZeroVector, false, false);
    }
    ASSERT_EQ(State->ChatLog.size(), static_cast<size_t>(BwMaxChatLines));
    EXPECT_EQ(State->ChatLog.front().Text, FString("line 6")) << "the oldest five went";
    EXPECT_EQ(State->ChatLog.front().Serial, 5);
    EXPECT_EQ(State->ChatLog.back().Serial, BwMaxChatLines + 4);
}

TEST_F(BwGameStateSayTest, AnAskRidesOnlyOnTheLineThatCarriedItAndOnlyWhenItIsKnown)
{
    struct FCase
    {
        const char* What;
        const char* Line;
        uint8 Ask;
        // The ask the newest bubble holds afterwards.
        uint8 Held;
    };
    const FCase Cases[] = {
        {"a plan ask", "Join me?", 1, 1},
        {"a merge offer", "Merge?", 2, 2},
        {"an unknown kind", "Huh?", 3, 0},
        {"an empty line leaves the last bubble alone", "", 1, 0},
    };
    for (const FCase& Case : Cases)
    {
        // A plain line first makes the newest bubble one without an ask, so a held ask can't be
        // left over from the case before. It is also the bubble that the empty line must leave in
        // place.
        State->MulticastSay(Ana, "plain", FVector::ZeroVector, false, false);
        // The speaker is null, which gives the name "AI" and a chat line without a player's
        // colour; Ana is the one asked, and 7 is the plan's id.
        State->MulticastSayAsk(nullptr, Case.Line, FVector::ZeroVector, false, Ana, Case.Ask, 7, nullptr, nullptr);
        EXPECT_EQ(State->SpeechBubbles.back().Ask, Case.Held) << Case.What;
        // The chat log stores the same number as its line's Kind, so bubble and log must agree in
        // each case.
        EXPECT_EQ(State->ChatLog.back().Kind, Case.Held) << Case.What;
        if (Case.Held != 0)
        {
            EXPECT_EQ(State->SpeechBubbles.back().AskedOf.Get(), Ana) << Case.What;
            EXPECT_EQ(State->SpeechBubbles.back().PlanId, 7) << Case.What;
            EXPECT_EQ(State->SpeechBubbles.back().SpeakerName, FString("AI")) << "no speaker: " << Case.What;
            EXPECT_EQ(State->ChatLog.back().Addressee.Get(), Ana) << Case.What;
            EXPECT_TRUE(State->ChatLog.back().bNoColour) << Case.What;
        }
    }
}

TEST_F(BwGameStateSayTest, AsidesLessonsAndQuickChatAreKeptAsWhatTheyAre)
{
    State->MulticastSay(Ana, "hm", FVector(1.0, 2.0, 3.0), true, true);
    EXPECT_TRUE(State->SpeechBubbles.back().bAside);
    // The aside is still stored in the log, only marked hidden, so code that reads ChatLog has to
    // check the flag.
    EXPECT_TRUE(State->ChatLog.back().bHidden) << "an aside stays out of the chat window";

    // A lesson has no speaking player: its title takes the place of the speaker's name, and it has
    // no player's colour.
    State->AddLessonBubble("Field note", "Towers near the bend hit twice.", FVector::ZeroVector, false);
    EXPECT_TRUE(State->SpeechBubbles.back().bLesson);
    EXPECT_EQ(State->SpeechBubbles.back().SpeakerName, FString("Field note"));
    EXPECT_EQ(State->ChatLog.back().Speaker, FString("Field note"));
    EXPECT_TRUE(State->ChatLog.back().bNoColour);

    // The refused phrase must leave the count as it was, which lets the valid phrase be checked
    // against the same number plus one.
    const size_t Before = State->SpeechBubbles.size();
    State->MulticastQuickChat(Ana, BwNoQuickChatPhrase, FVector::ZeroVector, nullptr);
    EXPECT_EQ(State->SpeechBubbles.size(), Before) << "no such phrase";
    State->MulticastQuickChat(Ana, 0, FVector(100.0, 0.0, 0.0), nullptr);
    ASSERT_EQ(State->SpeechBubbles.size(), Before + 1);
    const FBwSpeechBubble& Said = State->SpeechBubbles.back();
    // The expected text comes from the phrase list itself, so rewording phrase 0 doesn't break
    // this test.
    EXPECT_EQ(Said.Line, BwQuickChatLine(0, FString()));
    EXPECT_TRUE(Said.bOverTower);
    EXPECT_FALSE(Said.bAside);
    EXPECT_EQ(Said.Where, FVector(100.0, 0.0, 0.0));
    EXPECT_EQ(State->ChatLog.back().Text, Said.Line);
    EXPECT_FALSE(State->ChatLog.back().bNoColour);
}
