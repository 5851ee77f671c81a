/*
 * Checks the curve that turns a number of skill points into difficulty values, and then the places
 * that carry such a level onward: slider, profile, rules, run code and save. The expectations are
 * measured against the presets of a freshly made rules object, so most follow the presets' numbers
 * when those change, while Medium at 25 points and Hard at 100 are written in. RunTest first makes
 * sure the presets exist, because the later steps read them without asking again. The steps only
 * read the rules and can run in another order once that is known.
 */
#include "AutomationTest.h"
#include "Hud/BwTopBarTexts.h"
#include "Match/BwMatchSave.h"
#include "Match/BwSmallMatchFunctions.h"
#include "MenuScreens/SBwSkillLevelTrack.h"
#include "Profile/BwPlayerProfile.h"
#include "Profile/BwRunCode.h"
#include "Rules/BwDifficulty.h"
#include "Rules/BwGameRules.h"
#include "Text/Text.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <algorithm>
#include <cmath>

// A skill level in points: the difficulty it stands for, the track and its slider, the level in an address, the
// points a player spends and an AI trains with, how difficulties compare, and a scaled game's run code and save.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwSkillLevelTest, "Brambleward.Difficulty.SkillLevel",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwSkillLevelTestsPrivate
{
// Binds the rules to the two calls that the checks repeat: points to difficulty, and difficulty to
// score multiplier. It holds a reference, so the rules object must outlive it.
struct FLevels
{
    const UBwGameRules& Rules;

    FBwDifficulty At(const int32 Points) const { return BwDifficultyForSkillPoints(Rules.DifficultyPresets, Points); }
    float Score(const FBwDifficulty& Values) const
    {
        return BwDifficultyScoreMultiplier(Values, Rules.DifficultyScoreWeights);
    }
};

// The result points into the rules' own preset array and stays valid only while that array isn't
// changed. A name that isn't there gives null, which RunTest tests before it dereferences.
const FBwDifficulty* FindPreset(const UBwGameRules& Rules, const char* const Name)
{
    const auto Found = std::find_if(Rules.DifficultyPresets.begin(), Rules.DifficultyPresets.end(),
                                    [Name](const FBwDifficultyPreset& Preset) { return Preset.Name == Name; });
    return Found == Rules.DifficultyPresets.end() ? nullptr : &Found->Difficulty;
}

// Every field but the two growths is the same.
bool OthersEqual(const FBwDifficulty& A, const FBwDifficulty& B)
{
    // The comparison is exact, with no tolerance, because past Hard these fields are expected to
    // be Hard's own values. A field added to FBwDifficulty has to be added here too, or a change
    // in it goes unnoticed.
    return A.EnemyHealth == B.EnemyHealth && A.EnemySpeed == B.EnemySpeed && A.EnemyCount == B.EnemyCount &&
           A.Armor == B.Armor && A.BossStrength == B.BossStrength && A.StartingGold == B.StartingGold &&
           A.KillGold == B.KillGold && A.WaveBonus == B.WaveBonus && A.StartingLives == B.StartingLives &&
           A.WaveGap == B.WaveGap && A.GroupSize == B.GroupSize;
}

bool Near(const double A, const double B, const double Tolerance)
{
    return std::abs(A - B) <= Tolerance;
}

// Checks the curve at the presets themselves, at its lower end, with no presets, and then along
// its length. It calls front() on the preset list, so the list must not be empty.
void CheckPresets(FAutomationTestBase& Test, const UBwGameRules& Rules, const FLevels& Levels)
{
    for (const FBwDifficultyPreset& Preset : Rules.DifficultyPresets)
    {
        Test.TestTrue(FString::Printf("%d points is %s", Preset.SkillPoints, *Preset.Name),
                      BwDifficultiesMatch(Levels.At(Preset.SkillPoints), Preset.Difficulty));
        Test.TestTrue(FString::Printf("the rules give %s at its points", *Preset.Name),
                      BwDifficultiesMatch(Rules.GetDifficultyForSkillPoints(Preset.SkillPoints), Preset.Difficulty));
    }
    // Medium has to equal a default-made FBwDifficulty, so playing it changes nothing in the
    // rules.
    Test.TestTrue("Medium's level is the game as made", BwDifficultiesMatch(Levels.At(25), FBwDifficulty()));
    Test.TestTrue("below the first preset, the first",
                  BwDifficultiesMatch(Levels.At(-5), Rules.DifficultyPresets.front().Difficulty));
    Test.TestTrue("no presets, no change", BwDifficultiesMatch(BwDifficultyForSkillPoints({}, 300), FBwDifficulty()));
    // The answer must not depend on the order in which the presets are listed. The four points are
    // one below Medium, one between Medium and Hard, one on Hard and one past it.
    TArray<FBwDifficultyPreset> Reversed(Rules.DifficultyPresets.rbegin(), Rules.DifficultyPresets.rend());
    for (const int32 Points : {10, 60, 100, 700})
    {
        Test.TestTrue(FString::Printf("%d points, presets reversed", Points),
                      BwDifficultiesMatch(BwDifficultyForSkillPoints(Reversed, Points), Levels.At(Points)));
    }

    bool bAllCarried = true;
    bool bNeverFalls = true;
    // Both start below any expected value, so the first level passes and sets the mark for the
    // next.
    float Growth = -1.0f;
    float Score = -1.0f;
    // Steps of 1 up to 200 cover the stretch that holds Medium and Hard, where the curve bends.
    // Past that, steps of 37 are enough to follow a smooth climb and keep the loop short.
    for (int32 Points = 0; Points <= 10000; Points += Points < 200 ? 1 : 37)
    {
        const FBwDifficulty Values = Levels.At(Points);
        // Run codes and saves carry a difficulty as text, so a level must survive being written
        // and read back, or a restored game would differ from the one that was left.
        bAllCarried =
            bAllCarried && BwDifficultiesMatch(BwParseDifficultyValues(BwFormatDifficultyValues(Values)), Values);
        const float StepScore = Levels.Score(Values);
        // Each level is compared with the one before it, with 0.0001 of slack for float noise.
        bNeverFalls = bNeverFalls && Values.HealthGrowth >= Growth - 0.0001f && StepScore >= Score - 0.0001f;
        Growth = Values.HealthGrowth;
        Score = StepScore;
    }
    Test.TestTrue("every level is what ToString and FromString carry", bAllCarried);
    Test.TestTrue("more points never lower the growth or the score", bNeverFalls);
}

// The curve is straight on an axis of log2(points + 1). Between presets the values are blended
// along it; past the last preset only the two growths go on climbing, with the slope of the last
// step.
void CheckLine(FAutomationTestBase& Test, const UBwGameRules& Rules, const FLevels& Levels, const FBwDifficulty& Easy,
               const FBwDifficulty& Medium, const FBwDifficulty& Hard)
{
    // 51 points gives log2(52), exactly 1 above Medium's log2(26), while Hard's log2(101) lies
    // 1.958 above it. That is 0.511 of the way, near enough to half for the 0.012 tolerance.
    const FBwDifficulty Half = Levels.At(51);
    Test.TestTrue("halfway between Medium and Hard (in log points) is halfway in growth",
                  Near(Half.HealthGrowth, 1.0 + (Hard.HealthGrowth - 1.0) * 0.5, 0.012));
    Test.TestTrue("and in the bosses' growth", Near(Half.BossGrowth, 1.0 + (Hard.BossGrowth - 1.0) * 0.5, 0.012));
    // Easy gives more lives and weaker enemies than Medium, whose factors are 1, so the two checks
    // run in opposite directions.
    const FBwDifficulty Ten = Levels.At(10);
    Test.TestTrue("at 10 points the lives are between Easy's and Medium's",
                  Ten.StartingLives > 1.0f && Ten.StartingLives < Easy.StartingLives);
    Test.TestTrue("and the enemies' health", Ten.EnemyHealth > Easy.EnemyHealth && Ten.EnemyHealth < 1.0f);

    float Before = Hard.HealthGrowth;
    // Growth gained for each doubling of points + 1, taken from the step between Medium and Hard.
    const double Slope = (Hard.HealthGrowth - Medium.HealthGrowth) / (std::log2(101.0) - std::log2(26.0));
    for (const int32 Points : {200, 1000, 4000, 10000})
    {
        const FBwDifficulty Values = Levels.At(Points);
        // Extends that step past Hard. At 200 points it adds 0.993 of a slope, at 4000 points
        // 5.31.
        const double Line = Hard.HealthGrowth + Slope * (std::log2(Points + 1.0) - std::log2(101.0));
        Test.TestTrue(FString::Printf("%d points: the growth is still climbing", Points), Values.HealthGrowth > Before);
        Test.TestTrue(FString::Printf("%d points: on the preset line (%.3f)", Points, Line),
                      Near(Values.HealthGrowth, Line, 0.011));
        // The bosses rise by the same amount as ordinary enemies, not by a slope of their own, so
        // the difference between the two growths stays Hard's.
        Test.TestTrue(FString::Printf("%d points: the bosses keep their gap", Points),
                      Near(Values.BossGrowth - Values.HealthGrowth, Hard.BossGrowth - Hard.HealthGrowth, 0.011));
        Test.TestTrue(FString::Printf("%d points: nothing else has moved", Points), OthersEqual(Values, Hard));
        Test.TestTrue(FString::Printf("%d points: past Hard it scores more than Hard", Points),
                      Levels.Score(Values) > Levels.Score(Hard));
        Before = Values.HealthGrowth;
    }
    Test.TestFalse("100 points is not past the presets", BwSkillPointsPastPresets(Rules.DifficultyPresets, 100));
    Test.TestTrue("101 points is", BwSkillPointsPastPresets(Rules.DifficultyPresets, 101));

    // A copy is changed, since the rules are const and the later checks still need the real
    // presets.
    TArray<FBwDifficultyPreset> Falling = Rules.DifficultyPresets;
    for (FBwDifficultyPreset& Preset : Falling)
    {
        if (Preset.Name == "Hard")
        {
            // 0.9 is below Medium's growth, so the last step slopes down. Carried on to 4000
            // points it would fall further, but the curve must stop at 0.9.
            Preset.Difficulty.HealthGrowth = 0.9f;
        }
    }
    Test.TestTrue("a falling last step holds the growth where it is",
                  Near(BwDifficultyForSkillPoints(Falling, 4000).HealthGrowth, 0.9, 0.006));
    const FBwDifficulty Top = Levels.At(10000);
    Test.TestTrue("the top of the track is inside the growth slider's range",
                  Top.HealthGrowth <= 2.0f && Top.BossGrowth <= 2.0f);
}

// Checks the slider's two directions against each other, then the label and the parsing of a level
// from text.
void CheckTrack(FAutomationTestBase& Test)
{
    Test.TestEqual("0 points is the start of the track", BwSkillTrackPosition(0), 0.0f, 0.0001f);
    Test.TestEqual("the last point is the end", BwSkillTrackPosition(10000), 1.0f, 0.0001f);
    Test.TestEqual("beyond it is the end", BwSkillTrackPosition(30000), 1.0f, 0.0001f);
    bool bGivesBack = true;
    // As with the levels, close steps come first and wide ones after. The position is a float and
    // the points are whole, so the way back has to round to the same number.
    for (int32 Points = 0; Points <= 10000; Points += Points < 300 ? 1 : 41)
    {
        bGivesBack = bGivesBack && BwSkillPointsFromSlider(BwSkillTrackPosition(Points)) == Points;
    }
    Test.TestTrue("a place on the track gives back the points it came from", bGivesBack);
    Test.TestEqual("past the end of the track is its last point", BwSkillPointsFromSlider(1.5f), 10000);
    Test.TestEqual("before it is 0", BwSkillPointsFromSlider(-1.0f), 0);
    // The axis takes points + 1, so 0 points has a place on it: log2(256) - log2(128) is 8 - 7.
    Test.TestTrue("a doubling is one step of the axis",
                  Near(BwSkillLevelAxis(255) - BwSkillLevelAxis(127), 1.0, 0.0001));

    Test.TestEqual("a preset is called by its name", BwDifficultyLabel("Hard", 100), FString("Hard"));
    // The expected number goes through FText::AsNumber as well, so the check holds whatever digit
    // grouping the current culture uses.
    Test.TestEqual("a scaled game says its points", BwDifficultyLabel("Custom", 1500),
                   FString::Printf("Scaled to %s skill points", *FText::AsNumber(1500).ToString()));
    Test.TestEqual("a Custom game with no level is Custom", BwDifficultyLabel("Custom", 0), FString("Custom"));

    // 0 stands for no level, and missing, unreadable and negative text all end there. Only a level
    // that is too high is brought to the nearest end of the track.
    const struct
    {
        const char* What;
        const char* Text;
        int32 Level;
    } Levels[] = {{"a level in a URL", "700", 700},
                  {"none", "", 0},
                  {"junk is none", "abc", 0},
                  {"a level above the track is brought down", "999999", 10000},
                  {"negative is none", "-4", 0}};
    for (const auto& Case : Levels)
    {
        Test.TestEqual(Case.What, BwParseSkillLevel(Case.Text), Case.Level);
    }
}

void CheckPoints(FAutomationTestBase& Test, const UBwGameRules& Rules, const FLevels& Levels, const FBwDifficulty& Hard)
{
    const TStrongObjectPtr<UBwPlayerProfile> Profile(NewObject<UBwPlayerProfile>());
    // The grant counts as earned points. Without it a new profile could have fewer than 15, and
    // the first subtraction would meet the floor at 0.
    Profile->PricingGrant = 40;
    const int32 Earned = Profile->GetSkillPointsEarned(Rules);
    Test.TestEqual("with no prestige, all the points earned", Profile->GetSkillPointsAfterPrestige(Rules), Earned);
    Profile->PrestigePoints = 15;
    Test.TestEqual("a prestige's points are not counted", Profile->GetSkillPointsAfterPrestige(Rules), Earned - 15);
    Profile->PrestigePoints = Earned + 500;
    Test.TestEqual("never below nothing", Profile->GetSkillPointsAfterPrestige(Rules), 0);

    const FBwDifficulty V700 = Levels.At(700);
    Test.TestEqual("Custom scaled to 700 trains an AI with 700", Rules.GetDifficultySkillPoints("Custom", V700, 700),
                   700);
    Test.TestEqual("Custom with no level trains none", Rules.GetDifficultySkillPoints("Custom", V700, 0), 0);
    // The values are matched against the presets before the level is looked at, so Hard's values
    // give 100 even with a level of 700 beside them.
    Test.TestEqual("Custom exactly Hard's is Hard's 100", Rules.GetDifficultySkillPoints("Custom", Hard, 700), 100);
    Test.TestEqual("Hard trains 100 whatever the level", Rules.GetDifficultySkillPoints("Hard", Hard, 0), 100);
    Test.TestEqual("a level above the track is brought down", Rules.GetDifficultySkillPoints("Custom", V700, 99999),
                   10000);

    // A Custom game is compared by its points: 300 is at least Hard's 100, and 50 is not.
    Test.TestTrue("scaled to 300 is as hard as Hard", Rules.IsDifficultyAtLeast("Custom", Levels.At(300), "Hard"));
    Test.TestFalse("scaled to 50 is not", Rules.IsDifficultyAtLeast("Custom", Levels.At(50), "Hard"));
    Test.TestTrue("Hard is", Rules.IsDifficultyAtLeast("Hard", Hard, "Hard"));
    Test.TestFalse("Medium is not", Rules.IsDifficultyAtLeast("Medium", FBwDifficulty(), "Hard"));
    Test.TestFalse("a question about a difficulty the rules lack is no",
                   Rules.IsDifficultyAtLeast("Hard", Hard, "Impossible"));
}

// Sends a scaled difficulty through a run code and back, then without a level, then with text that
// must be refused.
void CheckCodes(FAutomationTestBase& Test, const FLevels& Levels)
{
    const FBwDifficulty V1000 = Levels.At(1000);
    FBwRunCode Settings;
    Settings.Map = "Valley";
    Settings.bEndless = true;
    Settings.Difficulty = "Custom";
    Settings.DifficultyValues = BwFormatDifficultyValues(V1000);
    Settings.SkillLevel = 1000;
    Settings.Seed = 777;
    const FString Code = BwMakeRunCode(Settings);
    Test.TestTrue("the level is in the code", Code.Contains("@1000)"));
    FBwRunCode Read;
    FString Error;
    const bool bRead = BwParseRunCode(Code, Read, Error);
    Test.TestTrue("the code parses", bRead);
    Test.TestTrue("with its values and its level", Read.Difficulty == "Custom" &&
                                                       Read.DifficultyValues == Settings.DifficultyValues &&
                                                       Read.SkillLevel == 1000 && Read.Seed == 777);
    // Everything after the opening bracket goes to the difficulty parser, with level, closing
    // bracket and seed still attached. The values must come through unharmed, which is why the
    // level is written after them.
    int32 Open = INDEX_NONE;
    const bool bHasOpen = Code.FindChar('(', Open);
    Test.TestTrue("an older build reads the values and drops the rest",
                  bHasOpen && BwDifficultiesMatch(BwParseDifficultyValues(Code.RightChop(Open + 1)), V1000));

    // A level of 0 is left out of the code altogether, and reading such a code gives 0 again.
    Settings.SkillLevel = 0;
    const FString Unscaled = BwMakeRunCode(Settings);
    FBwRunCode ReadUnscaled;
    Test.TestTrue("a code with no level parses to none",
                  BwParseRunCode(Unscaled, ReadUnscaled, Error) && ReadUnscaled.SkillLevel == 0 &&
                      BwDifficultiesMatch(BwParseDifficultyValues(ReadUnscaled.DifficultyValues), V1000));
    Test.TestFalse("and has no @", Unscaled.Contains("@"));

    // The difficulty text goes into the game's address: a character that would change the address is refused.
    const struct
    {
        const char* What;
        // An FString, unlike the char pointers in CheckTrack, because the last row is joined at
        // run time. Its control character is made on its own, since "\x01" followed directly by
        // the digit 1 in one literal would be read as a longer hex escape.
        FString Text;
    } Refused[] = {{"a question mark", "HealthGrowth:1.13?"},
                   {"an equals sign", "HealthGrowth=1.13"},
                   {"a hash", "HealthGrowth:1.13#"},
                   {"a slash", "HealthGrowth:1.13/2"},
                   {"a blank", "HealthGrowth: 1.13"},
                   {"a tab", "HealthGrowth:\t1.13"},
                   {"a control character", FString("HealthGrowth:") + FString::Chr('\x01') + "1.13"}};
    for (const auto& Row : Refused)
    {
        FBwRunCode Bad;
        FString Why;
        Test.TestFalse(FString::Printf("a difficulty with %s is refused", Row.What),
                       BwParseRunCode("VALLEY-E-Custom(" + Row.Text + "@1000)-777", Bad, Why));
        // Comparing the whole message shows that the character was the reason, and not some other
        // part of the code.
        Test.TestEqual(FString::Printf("and the refusal says why (%s)", Row.What), Why,
                       FString("That run code's difficulty holds a character a difficulty can't have."));
    }
}

void CheckSave(FAutomationTestBase& Test, const FLevels& Levels)
{
    const TStrongObjectPtr<UBwMatchSave> Save(NewObject<UBwMatchSave>());
    // A save without a level name makes no address at all: the map is the one thing here not under test.
    Save->Map = "L_Meadow";
    Save->DifficultyName = "Custom";
    Save->DifficultyValues = BwFormatDifficultyValues(Levels.At(700));
    Save->SkillLevel = 700;
    Test.TestTrue("a saved scaled game restarts at its level", Save->MakeTravelUrl(false).Contains("?SkillLevel=700"));
    // As in a run code, 0 means no level, so the option is left out of the address instead of
    // being sent as 0.
    Save->SkillLevel = 0;
    Test.TestFalse("one with none sends none", Save->MakeTravelUrl(false).Contains("SkillLevel"));
}
} // namespace BwSkillLevelTestsPrivate

bool FBwSkillLevelTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwSkillLevelTestsPrivate;
    const TStrongObjectPtr<UBwGameRules> Rules(NewObject<UBwGameRules>());
    // This comes before CheckPresets, which takes the first preset and would have undefined
    // behaviour on an empty list.
    if (Rules->DifficultyPresets.size() <= 2)
    {
        AddError("Easy, Medium and Hard are presets");
        return false;
    }
    const FLevels Levels{*Rules};
    CheckPresets(*this, *Rules, Levels);
    const FBwDifficulty* const Easy = FindPreset(*Rules, "Easy");
    const FBwDifficulty* const Medium = FindPreset(*Rules, "Medium");
    const FBwDifficulty* const Hard = FindPreset(*Rules, "Hard");
    // A list of the right length can still lack one of the names, so the pointers are tested
    // before the later checks dereference them.
    if (!Easy || !Medium || !Hard)
    {
        AddError("Easy, Medium and Hard are presets");
        return false;
    }
    CheckLine(*this, *Rules, Levels, *Easy, *Medium, *Hard);
    CheckTrack(*this);
    CheckPoints(*this, *Rules, Levels, *Hard);
    CheckCodes(*this, Levels);
    CheckSave(*this, Levels);
    return true;
}
