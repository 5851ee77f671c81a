/*
 * Checks the lines of text on a share card and the style given to each. QuickGame fills in a plain
 * game, a test changes the fields it is about, and BwShareCardLines turns the result into lines:
 * title, details, wave and score, then the optional ones. The tests reach lines by their position,
 * so a new line placed among the first four shifts the indexes used here.
 */
#include "Hud/BwShareCard.h"

#include <gtest/gtest.h>

namespace
{
// A quick game of 10 waves on the Valley, 12,345 points.
FBwShareCardInfo QuickGame(const int32 Wave, const bool bEnded, const bool bWon)
{
    FBwShareCardInfo Info;
    Info.MapName = "Valley";
    Info.Wave = Wave;
    Info.NumWaves = 10;
    Info.bEnded = bEnded;
    Info.bWon = bWon;
    Info.Score = 12345;
    return Info;
}

// Drops the styles so that one comparison covers a card's wording, order and number of lines; the
// styles are then checked by index.
TArray<FString> Texts(const TArray<FBwShareCardLine>& Lines)
{
    TArray<FString> Out;
    for (const FBwShareCardLine& Line : Lines)
    {
        Out.push_back(Line.Text);
    }
    return Out;
}

TEST(BwShareCard, TheWaveLineFollowsTheModeAndTheEnd)
{
    const struct
    {
        const char* Name;
        FBwShareCardInfo Info;
        const char* Wave;
    } Cases[] = {
        {"LostAtSeven", QuickGame(7, true, false), "Wave 7 of 10"},
        {"Won", QuickGame(10, true, true), "Won all 10 waves"},
        {"StillRunning", QuickGame(7, false, false), "Wave 7 of 10"},
        {"EndlessIgnoresTheWaves",
         []
         {
             // Ended and won as well, yet neither "Won all" nor "of 10" may show: endless comes
             // before both.
             FBwShareCardInfo I = QuickGame(23, true, true);
             I.bEndless = true;
             return I;
         }(),
         "Wave 23"},
        {"NoWaveCount",
         []
         {
             FBwShareCardInfo I = QuickGame(4, false, false);
             // A total of 0 drops the "of" part instead of printing "Wave 4 of 0".
             I.NumWaves = 0;
             return I;
         }(),
         "Wave 4"},
    };
    for (const auto& Case : Cases)
    {
        const TArray<FBwShareCardLine> Lines = BwShareCardLines(Case.Info);
        // An ASSERT, because Lines[2] below would read past the end of a shorter card.
        ASSERT_GE(Lines.size(), 3u) << Case.Name;
        EXPECT_EQ(Lines[2].Text, Case.Wave) << Case.Name;
        EXPECT_EQ(Lines[2].Style, EBwShareCardStyle::Wave) << Case.Name;
    }
}

TEST(BwShareCard, ABareCardHasFourLines)
{
    const TArray<FBwShareCardLine> Lines = BwShareCardLines(QuickGame(7, true, false));
    EXPECT_EQ(Texts(Lines), (TArray<FString>{"BRAMBLEWARD", "Valley, quick game", "Wave 7 of 10", "Score 12,345"}));
    EXPECT_EQ(Lines[0].Style, EBwShareCardStyle::Title);
    EXPECT_EQ(Lines[1].Style, EBwShareCardStyle::Details);
    EXPECT_EQ(Lines[3].Style, EBwShareCardStyle::Score);
}

TEST(BwShareCard, AFullCardNamesEverything)
{
    // Starts from a won quick game, so this also shows endless replacing "quick game" in the
    // details. The difficulty text goes in as it stands, its own comma included, and a single kill
    // is written without the s.
    FBwShareCardInfo Info = QuickGame(10, true, true);
    Info.bEndless = true;
    Info.Wave = 31;
    Info.DifficultyText = "daily run, Swift day";
    Info.ThemeName = "Hedgerow";
    Info.Players = {"Ann", "Tutor (AI)"};
    Info.TopTowerName = "Marksman";
    Info.TopTowerKills = 1;
    Info.RunCode = "BW1-ABCD";
    const TArray<FBwShareCardLine> Lines = BwShareCardLines(Info);
    EXPECT_EQ(Texts(Lines), (TArray<FString>{"BRAMBLEWARD", "Valley, endless, daily run, Swift day, Hedgerow",
                                             "Wave 31", "Score 12,345", "Top tower: Marksman, 1 kill",
                                             "Ann, Tutor (AI)", "Run code: BW1-ABCD"}));
    EXPECT_EQ(Lines[4].Style, EBwShareCardStyle::Score);
    EXPECT_EQ(Lines[5].Style, EBwShareCardStyle::Details);
    EXPECT_EQ(Lines[6].Style, EBwShareCardStyle::RunCode);
}

TEST(BwShareCard, TheTopTowerNeedsKills)
{
    FBwShareCardInfo Info = QuickGame(7, true, false);
    Info.TopTowerName = "Mortar";
    Info.TopTowerKills = 2;
    EXPECT_EQ(BwShareCardLines(Info)[4].Text, "Top tower: Mortar, 2 kills");
    // The tower's name is still set, so it is the count of 0 alone that takes the line away.
    Info.TopTowerKills = 0;
    EXPECT_EQ(BwShareCardLines(Info).size(), 4u);
}
} // namespace
