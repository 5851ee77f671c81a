#include "Players/BwQuickChat.h"

#include <gtest/gtest.h>

TEST(BwQuickChatTest, PhrasesHaveTheirWordsLinesAndWheelSlots)
{
    EXPECT_EQ(BwQuickChatText(0), "Build here");
    EXPECT_EQ(BwQuickChatText(4), "Thanks!");
    EXPECT_EQ(BwQuickChatLine(1, "Ogre"), "Danger: Ogre!");
    EXPECT_EQ(BwQuickChatLine(1, ""), "Danger!");
    EXPECT_EQ(BwQuickChatLine(2, "Frost"), "Merge this Frost?");
    EXPECT_EQ(BwQuickChatLine(0, "Ogre"), "Build here");
    for (uint8 Phrase = 0; Phrase < BwNoQuickChatPhrase; ++Phrase)
    {
        EXPECT_EQ(BwQuickChatPhraseFromName(BwQuickChatPhraseName(Phrase)), Phrase);
    }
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
    EXPECT_NEAR(BwQuickChatDirection(1).X, 0.951, 1e-3);
    EXPECT_NEAR(BwQuickChatDirection(1).Y, -0.309, 1e-3);
}
