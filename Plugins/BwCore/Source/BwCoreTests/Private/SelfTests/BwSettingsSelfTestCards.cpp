/*
 * Checks the texts a match gives its players to share: the card's lines, the picture file names
 * and the run codes. Cards are built from fixed values, turned into lines and searched; codes are
 * made and read back, read from loosely typed text, and refused when malformed. The text
 * comparisons ignore case, so a change of capitals alone fails nothing here.
 */
#include "Hud/BwShareCard.h"
#include "Players/BwTextRules.h"
#include "Profile/BwRunCode.h"
#include "Rules/BwMapList.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSettingsSelfTest.h"
#include "Time/DateTime.h"

#include <algorithm>

namespace BwSettingsSelfTestCardsPrivate
{
using EStyle = EBwShareCardStyle;

// Text and style must match on the same line, so the right words in the wrong style aren't found.
bool HasLine(const TArray<FBwShareCardLine>& Lines, const FString& Text, const EStyle Style)
{
    return std::any_of(Lines.begin(), Lines.end(),
                       [&Text, Style](const FBwShareCardLine& Line)
                       { return Line.Style == Style && Line.Text.Equals(Text, ESearchCase::IgnoreCase); });
}

int32 LinesOfStyle(const TArray<FBwShareCardLine>& Lines, const EStyle Style)
{
    return static_cast<int32>(std::count_if(Lines.begin(), Lines.end(),
                                            [Style](const FBwShareCardLine& Line) { return Line.Style == Style; }));
}

// The quick game's card starts from this one, so a value changed here can change both. RunCode is
// left empty, which the check for no run code line relies on.
FBwShareCardInfo MakeEndlessCard()
{
    FBwShareCardInfo Card;
    Card.MapName = "Valley";
    Card.ThemeName = "Kaiju";
    Card.bEndless = true;
    Card.Wave = 42;
    Card.Score = 1234567;
    Card.DifficultyText = "Hard";
    Card.Players = {"Pip", "Merger (AI)"};
    Card.TopTowerName = "Arclance";
    Card.TopTowerKills = 812;
    return Card;
}

// The kills drop to 0 while the tower's name stays, so a top tower line that is left out can't be
// put down to a missing name.
FBwShareCardInfo MakeQuickCard(const bool bWon, const int32 Wave)
{
    FBwShareCardInfo Card = MakeEndlessCard();
    Card.bEndless = false;
    Card.bEnded = true;
    Card.NumWaves = 20;
    Card.TopTowerKills = 0;
    Card.RunCode = "VALLEY-12345";
    Card.bWon = bWon;
    Card.Wave = Wave;
    return Card;
}
} // namespace BwSettingsSelfTestCardsPrivate

void BwSelfTestShareCards(FBwSelfTestTally& Tally)
{
    using namespace BwSettingsSelfTestCardsPrivate;

    const TArray<FBwShareCardLine> Endless = BwShareCardLines(MakeEndlessCard());
    FString Texts;
    for (const FBwShareCardLine& Line : Endless)
    {
        // Texts is still empty at the first line, so the separator only goes between lines: "A"
        // and "B" give "A | B". The joined text serves the message alone.
        Texts += (Texts.IsEmpty() ? "" : " | ") + Line.Text;
    }
    // The size is tested first, so the first line is never read from an empty list.
    Tally.Check(Endless.size() >= 6 && Endless[0].Style == EStyle::Title &&
                    HasLine(Endless, "Valley, endless, Hard, Kaiju", EStyle::Details) &&
                    HasLine(Endless, "Wave 42", EStyle::Wave) &&
                    HasLine(Endless, "Pip, Merger (AI)", EStyle::Details) &&
                    LinesOfStyle(Endless, EStyle::RunCode) == 0,
                FString::Printf("an endless run's share card: %s (no run code line without a code)", *Texts));

    // The two cards differ only in bWon and Wave, so their different wave lines come from those
    // fields.
    const TArray<FBwShareCardLine> Won = BwShareCardLines(MakeQuickCard(true, 20));
    const TArray<FBwShareCardLine> Lost = BwShareCardLines(MakeQuickCard(false, 12));
    // Searched by its opening words and in any style, so such a line is caught whatever tower or
    // number follows.
    const bool bTopTower = std::any_of(Won.begin(), Won.end(),
                                       [](const FBwShareCardLine& Line)
                                       { return Line.Text.StartsWith("Top tower", ESearchCase::IgnoreCase); });
    Tally.Check(HasLine(Won, "Won all 20 waves", EStyle::Wave) && HasLine(Lost, "Wave 12 of 20", EStyle::Wave) &&
                    HasLine(Won, "Run code: VALLEY-12345", EStyle::RunCode) &&
                    LinesOfStyle(Won, EStyle::RunCode) == 1 && !bTopTower,
                FString::Printf("a quick game's card: won reads \"Won all 20 waves\", lost \"Wave 12 of 20\"; its run "
                                "code is a line (%d); no top tower with no kills (%s)",
                                LinesOfStyle(Won, EStyle::RunCode), bTopTower ? "ONE" : "none"));

    // A fixed time keeps the expected names constant. Its single digits show the padding, 9
    // becoming 09 and 7 becoming 07, and the 250 at the end is the milliseconds. Only "-card"
    // tells the two names apart, so a picture and a card of the same moment don't share one.
    const FDateTime Taken(2026, 9, 29, 23, 41, 7, 250);
    const FString Picture = BwScreenshotFileName(Taken, false);
    const FString Card = BwScreenshotFileName(Taken, true);
    Tally.Check(Picture.Equals("Brambleward-2026-09-29-23-41-07-250.png", ESearchCase::IgnoreCase) &&
                    Card.Equals("Brambleward-2026-09-29-23-41-07-250-card.png", ESearchCase::IgnoreCase),
                FString::Printf("the pictures are called %s and %s", *Picture, *Card));
}

void BwSelfTestRunCodes(FBwSelfTestTally& Tally)
{
    // Only the seed is set, so the map, the mode and the difficulty in VALLEY-E-MEDIUM-12345 come
    // from defaults.
    FBwRunCode Plain;
    Plain.Seed = 12345;
    const FString PlainCode = BwMakeRunCode(Plain);
    FBwRunCode Full;
    // Taking the last entry keeps the test free of a map name of its own; it needs a list that
    // isn't empty, since back() on an empty one is undefined.
    Full.Map = BwMapList().back().Key;
    // The mode, bPure and the gold mode are set to the opposite of what the plain code must read
    // back as (endless, not pure, Shared), so a field lost on the way can't pass by matching its
    // default.
    Full.bEndless = false;
    Full.bPure = true;
    Full.GoldMode = EBwGoldMode::Split;
    Full.Difficulty = "Custom";
    Full.DifficultyValues = "EnemyHealth:1.2,EnemySpeed:0.9";
    // The largest value of an int32, which must survive the round trip; the refused lines below
    // hold a seed beyond it.
    Full.Seed = 2147483647;
    // The second name contains a hyphen, which is also what separates the parts of a code, so
    // reading back must not split it there. The difficulty values bring in colons, commas and dots
    // in the same way.
    Full.AIPlayers = {FName("Merger"), FName("my-persona_2")};
    const FString FullCode = BwMakeRunCode(Full);

    FBwRunCode FullBack;
    FString Error;
    const bool bFullRead = BwParseRunCode(FullCode, FullBack, Error);
    FBwRunCode Typed;
    // Parts the text doesn't mention must come back as not pure, Shared gold and no AI players.
    const bool bTypedRead = BwParseRunCode("  valley-e-medium-12345 ", Typed, Error);
    Tally.Check(
        PlainCode.Equals("VALLEY-E-MEDIUM-12345", ESearchCase::IgnoreCase) && BwMakeRunCode(FBwRunCode()).IsEmpty() &&
            bFullRead && FullBack.Map == Full.Map && !FullBack.bEndless && FullBack.bPure &&
            FullBack.GoldMode == EBwGoldMode::Split && FullBack.Difficulty.Equals("Custom", ESearchCase::IgnoreCase) &&
            FullBack.DifficultyValues.Equals(Full.DifficultyValues, ESearchCase::IgnoreCase) &&
            FullBack.Seed == 2147483647 && FullBack.AIPlayers == Full.AIPlayers && bTypedRead &&
            Typed.Map == FName("Valley") && Typed.bEndless && !Typed.bPure && Typed.GoldMode == EBwGoldMode::Shared &&
            Typed.Difficulty.Equals("Medium", ESearchCase::IgnoreCase) && Typed.Seed == 12345 &&
            Typed.AIPlayers.empty(),
        FString::Printf("run code: a plain run is %s, a run without a seed has none, and %s comes back as it "
                        "went in; typed in small letters with spaces round it, it still reads",
                        *PlainCode, *FullCode));

    // After the empty line and a plain word, each entry spoils one part of a readable code: an
    // unknown map, a wrong mode letter, a wrong letter after a good one, a seed of 0, a seed too
    // large, a letter among the digits and an empty difficulty.
    const char* const NotCodes[] = {"",
                                    "hello",
                                    "NOWHERE-E-MEDIUM-5",
                                    "VALLEY-X-MEDIUM-5",
                                    "VALLEY-EZ-MEDIUM-5",
                                    "VALLEY-E-MEDIUM-0",
                                    "VALLEY-E-MEDIUM-99999999999",
                                    "VALLEY-E-MEDIUM-12a45",
                                    "VALLEY-E--5"};
    int32 Refused = 0;
    int32 Said = 0;
    for (const char* const Text : NotCodes)
    {
        // Made anew for each line, so a reason given for one can't be counted for the next.
        FBwRunCode Run;
        FString Why;
        if (!BwParseRunCode(Text, Run, Why))
        {
            ++Refused;
            // Counted only for refused lines, so Said can't pass Refused, and a refusal without a
            // reason leaves it behind.
            Said += Why.IsEmpty() ? 0 : 1;
        }
    }
    // Taken from the array, so a line added above is expected to be refused without a number to
    // change here.
    const int32 Lines = static_cast<int32>(std::size(NotCodes));
    Tally.Check(Refused == Lines && Said == Lines,
                FString::Printf("run code: %d of %d lines that aren't one are refused, each saying why (%d)", Refused,
                                Lines, Said));
}
