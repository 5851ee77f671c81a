/*
 * Checks the quick chat phrases: their texts, the lines they make with a target's name, their
 * lookup by name, and their places on the wheel. An unknown phrase gives empty text, and an
 * unknown name or a pointer in the dead zone gives the value for no phrase.
 */
#include "Players/BwQuickChat.h"

#include <gtest/gtest.h>

TEST(BwQuickChatTest, PhrasesHaveTheirWordsLinesAndWheelSlots)
{
    EXPECT_EQ(BwQuickChatText(0), "Build here");
    EXPECT_EQ(BwQuickChatText(4), "Thanks!");
    EXPECT_EQ(BwQuickChatLine(1, "Ogre"), "Danger: Ogre!");
    // Without a name the colon goes too. Phrase 0 has no place for a name and ignores it.
    EXPECT_EQ(BwQuickChatLine(1, ""), "Danger!");
    EXPECT_EQ(BwQuickChatLine(2, "Frost"), "Merge this Frost?");
    EXPECT_EQ(BwQuickChatLine(0, "Ogre"), "Build here");
    for (uint8 Phrase = 0; Phrase < BwNoQuickChatPhrase; ++Phrase)
    {
        EXPECT_EQ(BwQuickChatPhraseFromName(BwQuickChatPhraseName(Phrase)), Phrase);
    }
    // Case doesn't matter, but the name must be whole: "Thank" finds nothing.
    EXPECT_EQ(BwQuickChatPhraseFromName("thanks"), 4);
    EXPECT_EQ(BwQuickChatPhraseFromName("Thank"), BwNoQuickChatPhrase);
    EXPECT_EQ(BwQuickChatPhraseFromName(""), BwNoQuickChatPhrase);
    for (const uint8 None : {uint8{5}, uint8{200}})
    {
        EXPECT_EQ(BwQuickChatText(None), "");
        EXPECT_EQ(BwQuickChatPhraseName(None), "");
        EXPECT_EQ(BwQuickChatLine(None, "Ogre"), "");
    }
    EXPECT_NEAR(BwQuickChatDirection(0).X, 0.0, 1e-9);
    EXPECT_NEAR(BwQuickChatDirection(0).Y, -1.0, 1e-9);
    // Five phrases lie 72 degrees apart, clockwise from straight up, with Y pointing down: slot 1
    // is (sin 72, -cos 72).
    EXPECT_NEAR(BwQuickChatDirection(1).X, 0.951, 1e-3);
    EXPECT_NEAR(BwQuickChatDirection(1).Y, -0.309, 1e-3);
}

TEST(BwQuickChatTest, APointerPicksThePhraseWhoseSliceItPointsInto)
{
    struct FCase
    {
        const char* What;
        FVector2D Offset;
        float DeadZone;
        uint8 Phrase;
    };
    // Each slice reaches 36 degrees to either side of its direction. The offset (80, 110) is about
    // 144 degrees clockwise from up, which is 2 x 72 and so phrase 2.
    const FCase Cases[] = {
        {"straight up", {0.0, -135.0}, 36.0f, 0},
        {"the very centre, even without a dead zone", {0.0, 0.0}, 0.0f, 5},
        {"inside the dead zone", {0.0, -35.0}, 36.0f, 5},
        {"right, a little up: Danger", {130.0, -40.0}, 36.0f, 1},
        {"down right: Merge this", {80.0, 110.0}, 36.0f, 2},
        {"down left: Need gold", {-80.0, 110.0}, 36.0f, 3},
        {"left, a little up: Thanks", {-130.0, -40.0}, 36.0f, 4},
        // 34 degrees past Build here's direction, clockwise and back.
        {"just inside Build here's slice clockwise", {75.5, -111.9}, 36.0f, 0},
        {"just inside Build here's slice anticlockwise", {-75.5, -111.9}, 36.0f, 0},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(BwQuickChatChoiceFromDirection(Case.Offset, Case.DeadZone), Case.Phrase) << Case.What;
    }
}
