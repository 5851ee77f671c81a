/*
 * Takes one fixed ghost through the life of a seed duel. CheckCodes writes it into a code after
 * the run code, reads it back and feeds the parser broken ghosts, while CheckRace sets the same
 * ghost against other runs. The cases sit in tables of small structs, each row carrying the text
 * reported when it fails. The race tables are worked out from MakeGhost, so a change there has to
 * be carried into them.
 */
#include "AutomationTest.h"
#include "Hud/BwTopBarTexts.h"
#include "Profile/BwDuels.h"
#include "Profile/BwRunCode.h"

// Seed duels: a run code followed by a friend's ghost, read back and refused, the ghost's score along the way,
// the chip that says who is ahead, who wins and the end panel's line.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwDuelTest, "Brambleward.Scores.Duel",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwDuelTestsPrivate
{
// A run code with an AI player and a mutator.
const FString RunCode = "VALLEY-E-MEDIUM-12345+Merger!EnemySkillTree";

// The friend's run: three waves cleared, fallen on wave 4 with 1300.
FBwDuelGhost MakeGhost()
{
    FBwDuelGhost Ghost;
    Ghost.Name = "Tolvix Q";
    // Three scores and a fall on wave 4 belong together: the wave it fell on was not cleared, so
    // it has no entry, and the final score equals the last one.
    Ghost.WaveScores = {120, 450, 1300};
    Ghost.Score = 1300;
    Ghost.Wave = 4;
    Ghost.bFell = true;
    return Ghost;
}

struct FRefusal
{
    const char* What;
    const char* Ghost;
};

// Each is put straight after the run code and holds a name, an end letter with its wave, the final
// score and the dotted wave scores. Three scores are too many for a run that ended on wave 2, and
// fourteen z's in base 36 come to about 6.1e21, far over the 9.2e18 a signed 64-bit number holds.
const FRefusal Refusals[] = {
    {"an end that isn't L or W is refused", "~Tolvix~X4~z~1.2"},
    {"more waves cleared than it played is refused", "~Tolvix~L2~z~1.2.3"},
    {"a score past 64 bits is refused", "~Tolvix~L2~zzzzzzzzzzzzzz~1"},
    {"a score that isn't base 36 is refused", "~Tolvix~L2~z~1.#"},
};

struct FScoreAt
{
    const char* What;
    int32 Wave;
    int64 Score;
};

const FScoreAt ScoresAt[] = {
    {"before any wave", 0, 0},
    {"after wave 2", 2, 450},
    {"past its end, its last", 9, 1300},
};

struct FChip
{
    const char* What;
    int32 Wave;
    int64 Score;
    const char* Piece;
    // At the start of the chip, or anywhere in it.
    bool bStarts;
};

// Score is the player's own, set against the ghost's at that wave: 500 - 450 gives +50 for the
// player, 1300 - 1000 gives +300 for the ghost, and 120 on wave 1 is level.
const FChip Chips[] = {
    {"the chip: ahead", 2, 500, "you +50 at wave 2", true},
    {"the chip: behind", 3, 1000, "ghost +300 at wave 3", true},
    {"the chip: level", 1, 120, "level at wave 1", true},
    {"the chip: past where it fell", 4, 1500, "fell at wave 4", false},
    {"the chip before the first wave: how it went", 0, 0, "wave 4", false},
};

struct FRace
{
    const char* What;
    int32 Wave;
    bool bFell;
    int64 Score;
    bool bBeatsIt;
};

// The order of the rules shows in the numbers: wave first, so 99999 points on wave 3 lose; then a
// win over a fall, so 10 points are enough on wave 4; points decide between two falls on the same
// wave.
const FRace Races[] = {
    {"further beats it", 5, true, 900, true},
    {"not as far loses", 3, true, 99999, false},
    {"as far with more points beats it", 4, true, 1400, true},
    {"as far with fewer points loses", 4, true, 1200, false},
    {"won on its wave beats it lost there", 4, false, 10, true},
};

bool Reads(const FString& Code, FString& OutRunCode, FBwDuelGhost& OutGhost, FText& OutError)
{
    return BwParseDuelCode(Code, OutRunCode, OutGhost, OutError);
}

bool Reads(const FString& Code)
{
    FString Run;
    FBwDuelGhost Ghost;
    FText Error;
    return Reads(Code, Run, Ghost, Error);
}

void CheckCodes(FAutomationTestBase& Test, const FBwDuelGhost& G)
{
    const FString Code = BwMakeDuelCode(RunCode, G);
    // The name in G has a space, so the code must write it in some other form and still give it
    // back below.
    Test.TestTrue(FString::Printf("a duel code starts with its run code and is one word (%s)", *Code),
                  Code.StartsWith(RunCode + "~") && !Code.Contains(" "));
    FString Run;
    FBwDuelGhost Read;
    FText Error;
    Test.TestTrue("a duel code reads back", Reads(Code, Run, Read, Error));
    Test.TestEqual("its run code", Run, RunCode);
    Test.TestTrue("its ghost: name, scores, end and final score",
                  Read.Name == "Tolvix Q" && Read.WaveScores == G.WaveScores && Read.Wave == 4 && Read.bFell &&
                      Read.Score == 1300);
    FBwRunCode Fresh;
    FString RunError;
    Test.TestTrue("its run code is still a run code", BwParseRunCode(Run, Fresh, RunError) && Fresh.Seed == 12345);

    FString PlainRun;
    FBwDuelGhost NoGhost;
    // Reading succeeds without a ghost, so a Wave under 1 is how a caller tells a plain code from
    // a duel.
    Test.TestTrue("a plain run code has no ghost",
                  Reads(RunCode, PlainRun, NoGhost, Error) && PlainRun == RunCode && NoGhost.Wave < 1);
    Test.TestTrue("no duel code without a run code", BwMakeDuelCode(FString(), G).IsEmpty());

    FBwDuelGhost H;
    // The tilde separates the code's fields, so it can't stay in a name; ? and = are dropped too,
    // leaving ABCD.
    H.Name = "A~B?C=D";
    H.WaveScores = {9000000000000000, 9100000000000000};
    H.Score = 9200000000000000;
    H.Wave = 2;
    H.bFell = false;
    FBwDuelGhost Big;
    Test.TestTrue("big scores and a win read back, the name without the code's own marks",
                  Reads(BwMakeDuelCode(RunCode, H), Run, Big, Error) && Big.WaveScores == H.WaveScores &&
                      Big.Score == H.Score && !Big.bFell && Big.Name == "ABCD");

    FBwDuelGhost Short;
    FText Why;
    Test.TestFalse("a ghost cut short is refused", Reads(RunCode + "~Tolvix~L4", Run, Short, Why));
    Test.TestTrue("and says why", !Why.IsEmpty());
    for (const FRefusal& Case : Refusals)
    {
        Test.TestFalse(Case.What, Reads(RunCode + Case.Ghost));
    }
    // The code ends in a tilde, so its list of wave scores is present but empty, unlike the one
    // cut short after L4.
    FBwDuelGhost Early;
    Test.TestTrue("a ghost lost on wave 1, with no wave cleared, reads",
                  Reads(RunCode + "~Tolvix~L1~0~", Run, Early, Error) && Early.WaveScores.empty());
}

void CheckRace(FAutomationTestBase& Test, const FBwDuelGhost& G)
{
    for (const FScoreAt& Case : ScoresAt)
    {
        Test.TestEqual(Case.What, G.GetScoreAt(Case.Wave).value_or(0), Case.Score);
    }
    for (const FChip& Case : Chips)
    {
        const FString Chip = BwDescribeGhostProgress(G, Case.Wave, Case.Score);
        Test.TestTrue(Case.What, Case.bStarts ? Chip.StartsWith(Case.Piece) : Chip.Contains(Case.Piece));
    }
    for (const FRace& Case : Races)
    {
        Test.TestEqual(Case.What, G.Compare(Case.Wave, Case.bFell, Case.Score), Case.bBeatsIt);
    }
    Test.TestTrue("the end panel names the winner",
                  BwDuelResultText(G, 5, true, 900).Contains("you beat Tolvix Q's ghost") &&
                      BwDuelResultText(G, 3, true, 900).Contains("Tolvix Q's ghost won") &&
                      BwDuelResultText(G, 4, true, 1300).Contains("dead heat"));
}
} // namespace BwDuelTestsPrivate

bool FBwDuelTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwDuelTestsPrivate;
    const FBwDuelGhost G = MakeGhost();
    CheckCodes(*this, G);
    CheckRace(*this, G);
    return true;
}
