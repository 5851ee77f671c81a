/*
 * Checks the health curve from composed waves to written JSON: wave totals feed the buying power
 * and the need, those feed the ladder cells and their calibration, and the document gathers the
 * results. The fixture supplies rules and a curve table simple enough that most expectations can
 * be worked out by hand, while the larger cases rebuild a result through the same public functions
 * and compare. Tests that touch ladder or output files first point the process's command line at a
 * folder of their own. Rules, kinds and curves are built anew for each fixture test, so a test may
 * change them freely.
 */
#include "Reports/BwHealthCurve.h"

#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "LogCapture.h"
#include "Misc/CommandLine.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwWaveContext.h"
#include "TestFolder.h"
#include "TowerNumbers/BwCurveTable.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"
#include "Json/JsonSerializer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

// Not in an anonymous namespace: a unity build warns about tests derived from one.
// Rules with plain numbers: no health overrides, no escorts, bosses or twists, two kinds in the endless mix; a
// flat standard of 50 damage a second and no skill rows, so the buying power is 50 a tower.
class BwHealthCurveTest : public ::testing::Test
{
protected:
    // Expected powers are multiples of this figure: four towers deal 4 x 50 = 200 a second, and a
    // count of zero towers is taken as one.
    static constexpr float StandardDps = 50.0f;

    void SetUp() override
    {
        // The rules must exist before the kinds and the endless settings below are filled in. The
        // strong pointer keeps the object from garbage collection while curves and contexts borrow
        // it raw.
        Rules.Reset(NewObject<UBwGameRules>());
        Grunt = AddKind("Grunt", 100.0f, 10);
        Runner = AddKind("Runner", 40.0f, 4);
        FBwEndlessRules& Endless = Rules->Endless;
        Endless.Enemies.clear();
        Endless.Enemies.resize(2);
        Endless.Enemies[0].Enemy = Grunt;
        Endless.Enemies[1].Enemy = Runner;
        Endless.Escorts.clear();
        Endless.Bosses.clear();
        Endless.Twists.clear();
        Endless.WaveHealthStart = 1.0f;
        Endless.WaveHealthGrowth = 0.0f;
        // With a single point the standard reads the same on either side of 1,000 gold, so power
        // doesn't depend on the budget until a test adds a second point.
        FBwStandardPoint& Point = Curves.Standard.emplace_back();
        Point.Gold = 1000.0;
        Point.Figures.Values[0][BwCurveMixColumn].Single = StandardDps;
    }

    // The command line belongs to the whole process, so folders set by one test would otherwise
    // leak into the next. GoogleTest runs this even after a failed ASSERT has left the test body.
    void TearDown() override { FCommandLine::Set(SavedCommandLine); }

    // Kinds owns the new object and the caller gets a borrowed pointer. That pointer stays good
    // when Kinds grows, since only the strong pointers move; the local reference into the array
    // would not survive another AddKind.
    UBwEnemyDefinition* AddKind(const char* const Name, const float Health, const int32 Bounty)
    {
        TStrongObjectPtr<UBwEnemyDefinition>& Kind = Kinds.emplace_back(NewObject<UBwEnemyDefinition>());
        Kind->DisplayName = FText::FromString(Name);
        Kind->VisualId = FName(Name);
        Kind->MaxHealth = Health;
        Kind->Bounty = Bounty;
        return Kind.Get();
    }

    // Waves past Count come from the endless rules: with ten authored, wave 11 is the first
    // endless one. The group keeps its default count, which the need test pins at five Grunts, or
    // 5 x 100 = 500 health a wave.
    void AddAuthoredWaves(const int32 Count)
    {
        for (int32 Index = 0; Index < Count; ++Index)
        {
            FBwWave& Wave = Rules->Waves.emplace_back();
            Wave.AddGroup().Enemy = Grunt;
        }
    }

    // Fields not set here keep their defaults, and the tests lean on some of them, such as four
    // samples for an endless wave. The curve borrows the rules, so it must not outlive the
    // fixture.
    FBwHealthCurve Settings(const int32 Waves) const
    {
        FBwHealthCurve Curve;
        Curve.Rules = Rules.Get();
        Curve.Waves = Waves;
        return Curve;
    }

    // One sample of a wave as the curve builds it, with that seed.
    FBwHealthCurveWave Sample(const FBwHealthCurve& Curve, const int32 WaveNumber, const int32 Seed,
                              const double Weight = 1.0) const
    {
        FBwWaveContext Context;
        Context.Rules = Rules.Get();
        Context.bEndless = true;
        Context.Difficulty = Curve.Difficulty;
        Context.Seed = Seed;
        // A fresh entry for each call, so the result holds this one sample alone. Its figures are
        // scaled by Weight: four samples at 0.25 add up to their average.
        FBwHealthCurveWave Entry;
        BwAddHealthCurveWaveSample(Context, Curve, WaveNumber, Weight, Entry);
        return Entry;
    }

    // Ladder files in a saved folder and a project folder of this test's own; TearDown puts the command line
    // back.
    void UseOwnFolders()
    {
        // The paths are quoted so that a folder with spaces in it stays one value. Call this
        // before anything that reads or writes a ladder or curve file by its default path.
        FCommandLine::Set(FString::Printf("-saveddir=\"%s\" -projectdir=\"%s\" -unattended", *(Folder / "Saved"),
                                          *(Folder / "Project")));
    }

    // Writes to one of the two places BwLoadLadder looks in. Any Where other than "Saved" means
    // the project folder.
    void WriteLadder(const char* const Where, const FString& Text) const
    {
        const FString Path = FString(Where) == "Saved" ? Folder / "Saved/Curves/ladder.json"
                                                       : Folder / "Project/Data/Reports/ladder.json";
        // A failed ASSERT leaves this helper only; the calling test is marked failed but runs on.
        ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, Path));
    }

    // The wave number is left out, so numbering needs a check of its own. The comparison allows
    // only a few units in the last place, which suits figures built by the same sums in the same
    // order.
    static void ExpectSameWave(const FBwHealthCurveWave& Actual, const FBwHealthCurveWave& Expected)
    {
        EXPECT_DOUBLE_EQ(Actual.Units, Expected.Units);
        EXPECT_DOUBLE_EQ(Actual.Health, Expected.Health);
        EXPECT_DOUBLE_EQ(Actual.BossHealth, Expected.BossHealth);
        EXPECT_DOUBLE_EQ(Actual.Gold, Expected.Gold);
    }

    // Read while the fixture is constructed, before a test body can replace the command line.
    const FString SavedCommandLine = FCommandLine::Get();
    FTestFolder Folder{"HealthCurve"};
    TStrongObjectPtr<UBwGameRules> Rules;
    TArray<TStrongObjectPtr<UBwEnemyDefinition>> Kinds;
    // Both are borrowed from Kinds, which must hold them for as long as the waves refer to them.
    UBwEnemyDefinition* Grunt = nullptr;
    UBwEnemyDefinition* Runner = nullptr;
    FBwCurveTable Curves;
};

TEST_F(BwHealthCurveTest, AuthoredWavesAreSampledOnceAndEndlessOnesAveragedOverFourSeeds)
{
    // Ten authored waves out of twelve asked for leave waves 11 and 12 to the endless rules, so
    // one call covers both ways of sampling.
    AddAuthoredWaves(10);
    const FBwHealthCurve Curve = Settings(12);
    const TArray<FBwHealthCurveWave> Waves = BwHealthCurveWaves(Curve);
    ASSERT_EQ(Waves.size(), 12u);
    for (int32 Index = 0; Index < 12; ++Index)
    {
        EXPECT_EQ(Waves[static_cast<size_t>(Index)].Wave, Index + 1);
    }
    // Index 4 is wave 5, an authored one: it equals a single sample at the first seed with the
    // full weight of 1.
    ExpectSameWave(Waves[4], Sample(Curve, 5, 1000));

    // The seeds start at 1000 and go up by 7919, as in 1000 + 7919 = 8919. They must match the
    // ones the curve uses, or the averages below won't agree.
    const int32 Seeds[] = {1000, 8919, 16838, 24757};
    FBwHealthCurveWave Averaged;
    bool bSamplesDiffer = false;
    for (const int32 Seed : Seeds)
    {
        const FBwHealthCurveWave One = Sample(Curve, 11, Seed, 0.25);
        // Guards the test itself: if the seeds all composed the same wave, the average would equal
        // any one sample and the checks below would prove nothing.
        bSamplesDiffer = bSamplesDiffer || One.Health != Sample(Curve, 11, Seeds[0], 0.25).Health;
        Averaged.Units += One.Units;
        Averaged.Health += One.Health;
        Averaged.BossHealth += One.BossHealth;
        Averaged.Gold += One.Gold;
    }
    ASSERT_TRUE(bSamplesDiffer) << "the seeds should compose wave 11 differently";
    // The tolerance is relative, one part in a billion, because sums of weighted samples may round
    // differently from the curve's own.
    EXPECT_NEAR(Waves[10].Health, Averaged.Health, 1e-9 * Averaged.Health);
    EXPECT_NEAR(Waves[10].Units, Averaged.Units, 1e-9 * Averaged.Units);
    EXPECT_NEAR(Waves[10].Gold, Averaged.Gold, 1e-9 * Averaged.Gold);
}

// There are no authored waves here, so wave 2 is already endless. A count of 0 or -3 must still
// give one sample at full weight, not an empty or negative wave.
TEST_F(BwHealthCurveTest, EndlessSamplesOfZeroOrLessSampleOnce)
{
    for (const int32 Samples : {0, -3})
    {
        FBwHealthCurve Curve = Settings(2);
        Curve.EndlessSamples = Samples;
        const TArray<FBwHealthCurveWave> Waves = BwHealthCurveWaves(Curve);
        ASSERT_EQ(Waves.size(), 2u);
        ExpectSameWave(Waves[1], Sample(Curve, 2, 1000));
    }
}

TEST_F(BwHealthCurveTest, EveryBodyOfAGroupCounts)
{
    // One worm is worth 100 + 3 x 20 + 30 = 190 health, 10 + 3 x 2 + 3 = 19 gold and five units,
    // since head, segments and tail are counted apart.
    UBwEnemyDefinition* const Worm = AddKind("Worm", 100.0f, 10);
    Worm->Segments.Body = AddKind("Segment", 20.0f, 2);
    Worm->Segments.BodyCount = 3;
    Worm->Segments.Tail = AddKind("Tail", 30.0f, 3);
    // A blob counts with what it leaves behind: 60 + 4 x 10 = 100 health, 6 + 4 x 1 = 10 gold and
    // five units.
    UBwEnemyDefinition* const Blob = AddKind("Blob", 60.0f, 6);
    Blob->SplitsInto = AddKind("Droplet", 10.0f, 1);
    Blob->SplitCount = 4;
    FBwWave& Wave = Rules->Waves.emplace_back();
    Wave.ClearBonus = 25;
    // Each group is filled in before the next AddGroup, so no reference is used after the wave has
    // gained another group.
    FBwWaveGroup& Worms = Wave.AddGroup();
    Worms.Enemy = Worm;
    Worms.Count = 5;
    FBwWaveGroup& Blobs = Wave.AddGroup();
    Blobs.Enemy = Blob;
    Blobs.Count = 2;
    // A plain kind made the wave's boss takes its boss version; a boss kind keeps its own numbers.
    FBwWaveGroup& MadeBoss = Wave.AddGroup();
    MadeBoss.Enemy = AddKind("Ogre", 500.0f, 50);
    MadeBoss.Count = 1;
    // This flag is what makes the Ogre ten times itself: 500 health becomes 5,000 and a bounty of
    // 50 becomes 500. The Wyrm below is a boss by kind and stays at 800 and 80.
    MadeBoss.bBoss = true;
    FBwWaveGroup& BossKind = Wave.AddGroup();
    BossKind.Enemy = AddKind("Wyrm", 800.0f, 80);
    BossKind.Enemy->bIsBoss = true;
    BossKind.Count = 1;
    Wave.AddGroup().Count = 7; // no enemy: sends no one

    const TArray<FBwHealthCurveWave> Waves = BwHealthCurveWaves(Settings(1));
    ASSERT_EQ(Waves.size(), 1u);
    const FBwHealthCurveWave& Measured = Waves[0];
    // 5 worms of a head, 3 segments and a tail; 2 blobs that split in 4; the two bosses.
    const double BossHealth = 500.0 * 10.0 + 800.0;
    // In plain numbers: 37 units, 6,950 health of which 5,800 is the bosses', and 720 gold
    // including the clear bonus of 25. The seven of the group without an enemy appear in none of
    // them.
    EXPECT_DOUBLE_EQ(Measured.Units, 5.0 * 5.0 + 2.0 * 5.0 + 2.0);
    EXPECT_DOUBLE_EQ(Measured.Health, 5.0 * (100.0 + 3.0 * 20.0 + 30.0) + 2.0 * (60.0 + 4.0 * 10.0) + BossHealth);
    EXPECT_DOUBLE_EQ(Measured.BossHealth, BossHealth);
    EXPECT_DOUBLE_EQ(Measured.Gold, 25.0 + 5.0 * (10.0 + 3.0 * 2.0 + 3.0) + 2.0 * (6.0 + 4.0 * 1.0) + 500.0 + 80.0);
}

TEST_F(BwHealthCurveTest, TheNeedIsAMinutesKillOverWhatTheGoldBuys)
{
    AddAuthoredWaves(3);
    Rules->StartingGold = 300;
    FBwHealthCurve Curve = Settings(3);
    // The starting gold and its factor change the budget, but on the flat standard they must leave
    // the power alone.
    Curve.Difficulty.StartingGold = 2.0f;
    Curve.HealthScale = 2.0f;
    Curve.ExtraGrowth = 0.5f;
    const TArray<FBwHealthCurveWave> Waves = BwHealthCurveWaves(Curve);
    ASSERT_EQ(Waves.size(), 3u);

    const TArray<double> Power = BwLadderCurvePoints(Curve, Waves, Curves, 4, 25);
    const TArray<double> Needs = BwHealthCurveRatios(Curve, Waves, Curves, 4, 25);
    ASSERT_EQ(Power.size(), 3u);
    ASSERT_EQ(Needs.size(), 3u);
    // Five grunts of 100 a wave, twice the health, growing by half a wave: a minute's kill of 2 × 500 × 1.5^i
    // over the 4 × 50 the towers deal, 1/12 × 1.5^i.
    const double ExpectedNeeds[] = {1.0 / 12.0, 0.125, 0.1875};
    for (size_t Index = 0; Index < 3; ++Index)
    {
        // Flat standard, no skill rows: 50 a tower whatever the gold.
        EXPECT_DOUBLE_EQ(Power[Index], 4.0 * StandardDps);
        // The scale of 2 and the extra growth don't show in the waves; they enter only when the
        // ratios are taken. Applying them in both places would count them twice.
        EXPECT_DOUBLE_EQ(Waves[Index].Health, 500.0) << Index;
        EXPECT_NEAR(Needs[Index], ExpectedNeeds[Index], 1e-12) << Index;
    }
    // Without standard the buying power is 0 and the need stays finite.
    const TArray<double> Unbought = BwHealthCurveRatios(Curve, Waves, FBwCurveTable(), 0, 0);
    ASSERT_EQ(Unbought.size(), 3u);
    // The divisor is held at one billionth or more: 2 x 500 / 60 / 1e-9 is about 1.67e10, large
    // but finite.
    EXPECT_NEAR(Unbought[0], 2.0 * Waves[0].Health / 60.0 / 0.000000001, 1e-3 * Unbought[0]);

    FBwHealthCurve NoRules = Curve;
    // Without rules the results are empty even though waves and curves are handed in, so callers
    // can't count on one entry per wave.
    NoRules.Rules = nullptr;
    EXPECT_TRUE(BwHealthCurveWaves(NoRules).empty());
    EXPECT_TRUE(BwLadderCurvePoints(NoRules, Waves, Curves, 4, 25).empty());
    EXPECT_TRUE(BwHealthCurveRatios(NoRules, Waves, Curves, 4, 25).empty());
}

TEST_F(BwHealthCurveTest, BuyingPowerGrowsWithTheGoldGathered)
{
    AddAuthoredWaves(2);
    Rules->StartingGold = 1000;
    // A standard that doubles from 1,000 to 10,000 gold, and a ladder that lifts by half at 25 points.
    FBwStandardPoint& Upper = Curves.Standard.emplace_back();
    Upper.Gold = 10000.0;
    Upper.Figures.Values[0][BwCurveMixColumn].Single = 2.0f * StandardDps;
    FBwSkillLift& Lift = Curves.Skills.emplace_back();
    Lift.Points = 25;
    // All three ratios are alike, so the expected factor of 1.5 holds whichever of them is
    // applied. The points asked for below match this row exactly.
    Lift.Ratio = {1.5f, 1.5f, 1.5f};
    const FBwHealthCurve Curve = Settings(2);
    const TArray<FBwHealthCurveWave> Waves = BwHealthCurveWaves(Curve);
    const TArray<double> Power = BwLadderCurvePoints(Curve, Waves, Curves, 0, 25);
    ASSERT_EQ(Power.size(), 2u);
    // A wave's own gold is already in the budget it is judged by: wave 1 is measured at the
    // starting 1,000 plus all that wave 1 pays.
    const double Budget = 1000.0 + Waves[0].Gold;
    const double Expected = 1.5 * BwSampleCurveTable(Curves, Budget, 0, BwCurveMixColumn).Single;
    EXPECT_NEAR(Power[0], Expected, 1e-9 * Expected) << "no towers counts as one";
    EXPECT_GT(Power[1], Power[0]);
}

TEST_F(BwHealthCurveTest, LadderEntriesFindTheirPresetIgnoringCase)
{
    // A name that matches no preset, or an empty one, falls back to Easy and doesn't fail. Equals
    // minds case, so the result must carry the preset's own spelling.
    const std::pair<const char*, const char*> Cases[] = {
        {"Medium", "Medium"}, {"mEDIUM", "Medium"}, {"hard", "Hard"}, {"Brutal", "Easy"}, {"", "Easy"},
    };
    for (const auto& [Name, Preset] : Cases)
    {
        FBwLadderEntry Entry;
        Entry.Difficulty = Name;
        EXPECT_TRUE(BwPresetForLadderEntry(Entry).Name.Equals(Preset)) << Name;
    }
}

TEST_F(BwHealthCurveTest, ALadderCellIsMeasuredToItsWaveAtItsPreset)
{
    AddAuthoredWaves(3);
    FBwLadderEntry Entry;
    Entry.Difficulty = "hard";
    Entry.Points = 100;
    Entry.Players = 2;
    Entry.ToWave = 25;
    Entry.Games = 4;
    Entry.Cleared = 1;
    Entry.Source = "night batch";
    const FBwLadderPoint Need = BwLadderEntryNeed(Rules.Get(), Curves, Entry, 4);
    // The point keeps the name as the ladder wrote it; the preset is looked up only for its
    // numbers.
    EXPECT_TRUE(Need.Difficulty.Equals("hard"));
    EXPECT_EQ(Need.Points, 100);
    EXPECT_EQ(Need.Players, 2);
    EXPECT_TRUE(Need.Source.Equals("night batch"));
    ASSERT_TRUE(Need.bHasNeed);

    // The same cell measured by hand through the public steps. Players, preset, towers and points
    // must all agree with the entry for the needs to be equal.
    FBwHealthCurve Curve = Settings(25);
    Curve.Players = 2;
    Curve.Difficulty = BwPresetForLadderEntry(Entry).Difficulty;
    const TArray<FBwHealthCurveWave> Waves = BwHealthCurveWaves(Curve);
    const TArray<double> Needs = BwHealthCurveRatios(Curve, Waves, Curves, 4, 100);
    ASSERT_EQ(Needs.size(), 25u);
    // Wave 25 sits at index 24, the last wave the cell reached.
    EXPECT_DOUBLE_EQ(Need.NeedAtEnd, Needs[24]);
    double Peak = 0.0;
    // The waves a peak may come from: the first ten are passed over, and so is wave 20, a boss
    // wave. The need at the end has no such gap.
    for (const int32 Wave : {11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 22, 23, 24, 25})
    {
        Peak = std::max(Peak, Needs[static_cast<size_t>(Wave - 1)]);
    }
    EXPECT_DOUBLE_EQ(Need.PeakNeed, Peak);
}

TEST_F(BwHealthCurveTest, ALadderCellWithoutAPeakOrWithoutCurvesHasNone)
{
    AddAuthoredWaves(3);
    FBwLadderEntry Entry;
    Entry.Difficulty = "Medium";
    Entry.Games = 2;
    Entry.Cleared = 1;
    // Ending at wave 10 leaves no wave for a peak. The need is still there and the peak reads 0,
    // so bHasNeed alone doesn't say that a peak can be used.
    Entry.ToWave = 10;
    const FBwLadderPoint ToTen = BwLadderEntryNeed(Rules.Get(), Curves, Entry, 4);
    EXPECT_TRUE(ToTen.bHasNeed);
    EXPECT_GT(ToTen.NeedAtEnd, 0.0);
    EXPECT_EQ(ToTen.PeakNeed, 0.0);

    // Forty waves would be enough for a peak, so only the empty curves or the absent rules can
    // take the need away.
    Entry.ToWave = 40;
    EXPECT_FALSE(BwLadderEntryNeed(Rules.Get(), FBwCurveTable(), Entry, 4).bHasNeed);
    EXPECT_FALSE(BwLadderEntryNeed(nullptr, Curves, Entry, 4).bHasNeed);
}

TEST_F(BwHealthCurveTest, TheLadderFileKeepsItsGoodCellsInOrder)
{
    UseOwnFolders();
    // Of these only the first cell and the Easy one are kept. The others have no games, no
    // difficulty, a last wave of 5000, or aren't objects at all. An unknown name such as Brutal
    // isn't what drops a cell, as the document test below keeps one.
    WriteLadder("Saved", R"([
        {"difficulty": "Medium", "points": 25, "players": 2, "to_wave": 30, "games": 8, "cleared": 3,
         "source": "batch 1"},
        {"difficulty": "Hard", "games": 0},
        {"points": 10, "games": 5},
        "not a cell", 12, null,
        {"difficulty": "Easy", "games": 2, "points": "many", "players": true, "to_wave": 12.4, "source": 5},
        {"difficulty": "Brutal", "games": 3, "to_wave": 5000}
    ])");
    FString Path;
    const TArray<FBwLadderEntry> Ladder = BwLoadLadder(&Path);
    EXPECT_EQ(Path, Folder / "Saved/Curves/ladder.json");
    ASSERT_EQ(Ladder.size(), 2u);
    EXPECT_TRUE(Ladder[0].Difficulty.Equals("Medium"));
    EXPECT_EQ(Ladder[0].Points, 25);
    EXPECT_EQ(Ladder[0].Players, 2);
    EXPECT_EQ(Ladder[0].ToWave, 30);
    EXPECT_EQ(Ladder[0].Games, 8);
    EXPECT_EQ(Ladder[0].Cleared, 3);
    EXPECT_TRUE(Ladder[0].Source.Equals("batch 1"));
    // Mistyped fields keep their defaults.
    EXPECT_TRUE(Ladder[1].Difficulty.Equals("Easy"));
    EXPECT_EQ(Ladder[1].Points, 0);
    EXPECT_EQ(Ladder[1].Players, 3);
    // 12.4 is a number, so it is not mistyped: it is read as 12 and doesn't fall back to the
    // default.
    EXPECT_EQ(Ladder[1].ToWave, 12);
    EXPECT_TRUE(Ladder[1].Source.IsEmpty());
}

TEST_F(BwHealthCurveTest, ASavedLadderThatIsNotAListIsPassedOverForTheProjectOne)
{
    UseOwnFolders();
    FString Path = "untouched";
    // The path is written only when a list has been read, so callers can tell an absent ladder
    // from one that was found.
    EXPECT_TRUE(BwLoadLadder(&Path).empty()) << "no files";
    EXPECT_EQ(Path, "untouched");

    // Valid JSON, but an object where a list is wanted. The saved file is tried first, so the
    // warning must come before the project's file is taken.
    WriteLadder("Saved", R"({"difficulty": "Medium", "games": 2})");
    WriteLadder("Project", R"([{"difficulty": "Hard", "games": 2}])");
    FLogCapture Log;
    const TArray<FBwLadderEntry> Ladder = BwLoadLadder(&Path);
    const FString SavedPath = Folder / "Saved/Curves/ladder.json";
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "Health curve: " + SavedPath + " is not a JSON list."), 1);
    EXPECT_EQ(Path, Folder / "Project/Data/Reports/ladder.json");
    ASSERT_EQ(Ladder.size(), 1u);
    EXPECT_TRUE(Ladder[0].Difficulty.Equals("Hard"));

    // Now neither file can be used: the saved one still holds an object and this one breaks off in
    // the middle.
    WriteLadder("Project", "[{\"difficulty\": \"Hard\", ");
    Path = "untouched";
    EXPECT_TRUE(BwLoadLadder(&Path).empty());
    EXPECT_EQ(Path, "untouched");
}

TEST_F(BwHealthCurveTest, ALadderFileTooLargeIsRefused)
{
    UseOwnFolders();
    FString Huge = "[";
    // The brackets and 5 x 1,048,576 spaces are a valid empty list, so only its size can have it
    // refused. Were it read, the result would have no cells instead of the project's one.
    Huge += FString::ChrN(5 * 1024 * 1024, ' ');
    Huge += "]";
    WriteLadder("Saved", Huge);
    WriteLadder("Project", R"([{"difficulty": "Hard", "games": 2}])");
    FLogCapture Log;
    EXPECT_EQ(BwLoadLadder().size(), 1u);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "is larger than"), 1);
}

TEST_F(BwHealthCurveTest, TheDocumentWithoutRulesHasItsHeadWithZeroFactors)
{
    // With folders of its own the test finds no ladder, which is why the list is empty below
    // whatever the machine has saved.
    UseOwnFolders();
    FBwSkillLift& Lift = Curves.Skills.emplace_back();
    Lift.Points = 10;
    Lift.Ratio = {1.0f, 1.5f, 2.25f};
    const FString Expected =
        "{\"meta\":{\"kill_seconds\":60,\"reference\":{\"difficulty\":\"Medium\",\"points\":25,\"towers\":4,"
        "\"players\":3},\"factor_wave_50\":0,\"factor_wave_100\":0,\"factor_wave_150\":0,\"factor_ladder\":0,"
        "\"ladder_cells_used\":0,\"about\":\"need is a minute's kill over what the gold buys at the standard; divide "
        "by a factor to read 1 as the team giving out. Absolute level is not the game's (no Beacons, webs, crowds, "
        "long waves).\"},\"presets\":[{\"name\":\"Easy\",\"skill_points\":0,\"waves\":[]},{\"name\":\"Medium\","
        "\"skill_points\":25,\"waves\":[]},{\"name\":\"Hard\",\"skill_points\":100,\"waves\":[]}],\"waves_columns\":"
        "[\"wave\",\"units\",\"health\",\"boss_health\",\"gold\",\"need\"],\"ladder\":[],\"skills\":[{\"points\":10,"
        "\"ratio\":[1,1.5,2.25]}]}\n";
    // An exact comparison, so key order, number format and the closing line break all count. The
    // skill rows come from the curves and are there without rules.
    EXPECT_TRUE(BwHealthCurveJson(nullptr, Curves).Equals(Expected)) << *BwHealthCurveJson(nullptr, Curves);
}

TEST_F(BwHealthCurveTest, TheDocumentCarriesTheReferenceThePresetsAndTheLadder)
{
    UseOwnFolders();
    AddAuthoredWaves(10);
    // The first two cells count towards the ladder factor. The third was won in every game, the
    // fourth in none, and the fifth ends at wave 10 and so has no peak.
    WriteLadder("Saved", R"([
        {"difficulty": "Medium", "to_wave": 20, "games": 4, "cleared": 1},
        {"difficulty": "hard", "to_wave": 30, "games": 4, "cleared": 3},
        {"difficulty": "Medium", "to_wave": 20, "games": 4, "cleared": 4},
        {"difficulty": "Medium", "to_wave": 20, "games": 4, "cleared": 0},
        {"difficulty": "Me\"d\\ium", "to_wave": 10, "games": 4, "cleared": 2}
    ])");
    const FString Text = BwHealthCurveJson(Rules.Get(), Curves);
    ASSERT_TRUE(Text.EndsWith("]}\n"));
    // The quote and the backslash in the name must both come out escaped. Points and players were
    // not given, so they show their defaults of 0 and 3.
    EXPECT_TRUE(Text.Contains("{\"difficulty\":\"Me\\\"d\\\\ium\",\"points\":0,\"players\":3,\"to_wave\":10,"));

    TSharedPtr<FJsonObject> Document;
    ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Document));
    const TSharedPtr<FJsonObject>& Meta = Document->GetObjectField("meta");

    // The reference: Medium, three players, 300 waves, four towers at 25 points.
    FBwHealthCurve Reference = Settings(300);
    Reference.Players = 3;
    FBwLadderEntry Medium;
    Medium.Difficulty = "Medium";
    Reference.Difficulty = BwPresetForLadderEntry(Medium).Difficulty;
    const TArray<FBwHealthCurveWave> ReferenceWaves = BwHealthCurveWaves(Reference);
    const TArray<double> ReferenceNeeds = BwHealthCurveRatios(Reference, ReferenceWaves, Curves, 4, 25);
    for (const int32 Wave : {50, 100, 150})
    {
        const double Need = ReferenceNeeds[static_cast<size_t>(Wave - 1)];
        EXPECT_GT(Need, 0.0);
        // The factor at a wave is the reference need itself. The margin of one part in ten
        // thousand leaves room for rounding in the printed number.
        EXPECT_NEAR(Meta->GetNumberField(FString::Printf("factor_wave_%d", Wave)), Need, 1e-4 * Need) << Wave;
    }

    // The ladder factor: the geometric mean of the cells neither swept nor lost that have a peak.
    TArray<FBwLadderPoint> Used;
    for (const FBwLadderEntry& Entry : BwLoadLadder())
    {
        Used.push_back(BwLadderEntryNeed(Rules.Get(), Curves, Entry, 4));
    }
    ASSERT_EQ(Used.size(), 5u);
    // For two values the geometric mean is the square root of their product; peaks of 1 and 4
    // would give 2.
    const double Factor = std::sqrt(Used[0].PeakNeed * Used[1].PeakNeed);
    EXPECT_NEAR(Meta->GetNumberField("factor_ladder"), Factor, 1e-4 * Factor);
    EXPECT_EQ(Meta->GetIntegerField("ladder_cells_used"), 2);
    const TArray<TSharedPtr<FJsonValue>>& Ladder = Document->GetArrayField("ladder");
    ASSERT_EQ(Ladder.size(), 5u);
    // A cell left out of the factor is still listed with its measured peak, and the one without a
    // peak is listed with 0.
    EXPECT_NEAR(Ladder[2]->AsObject()->GetNumberField("peak_need"), Used[2].PeakNeed, 1e-4 * Used[2].PeakNeed);
    EXPECT_EQ(Ladder[4]->AsObject()->GetNumberField("peak_need"), 0.0);

    // Each preset's rows: wave, units, health, boss health, gold, need.
    const TArray<TSharedPtr<FJsonValue>>& Presets = Document->GetArrayField("presets");
    ASSERT_EQ(Presets.size(), 3u);
    const TSharedPtr<FJsonObject>& MediumRows = Presets[1]->AsObject();
    EXPECT_TRUE(MediumRows->GetStringField("name").Equals("Medium"));
    EXPECT_EQ(MediumRows->GetIntegerField("skill_points"), 25);
    const TArray<TSharedPtr<FJsonValue>>& Rows = MediumRows->GetArrayField("waves");
    ASSERT_EQ(Rows.size(), 300u);
    // Index 11 is wave 12, which is endless here, so its row also shows that the document averages
    // the seeds as the reference does.
    const TArray<TSharedPtr<FJsonValue>>& Row = Rows[11]->AsArray();
    ASSERT_EQ(Row.size(), 6u);
    EXPECT_EQ(Row[0]->AsNumber(), 12.0);
    EXPECT_NEAR(Row[2]->AsNumber(), ReferenceWaves[11].Health, 1e-4 * ReferenceWaves[11].Health);
    EXPECT_NEAR(Row[4]->AsNumber(), ReferenceWaves[11].Gold, 1e-4 * ReferenceWaves[11].Gold);
    EXPECT_NEAR(Row[5]->AsNumber(), ReferenceNeeds[11], 1e-4 * ReferenceNeeds[11]);
}

TEST_F(BwHealthCurveTest, TheFileGoesToTheSavedFolderUnlessAPathIsGiven)
{
    UseOwnFolders();
    // An empty path asks for the default place. The return value is the path written, or an empty
    // string when writing failed.
    const FString Written = BwWriteHealthCurveFile(nullptr, Curves, FString());
    EXPECT_EQ(Written, Folder / "Saved/Curves/health_curve_game.json");
    FString Text;
    ASSERT_TRUE(FFileHelper::LoadFileToString(Text, Written));
    EXPECT_TRUE(Text.Equals(BwHealthCurveJson(nullptr, Curves)));

    // Nothing here makes the Elsewhere folder, so the writing has to create it.
    const FString Given = Folder / "Elsewhere/curve.json";
    EXPECT_EQ(BwWriteHealthCurveFile(nullptr, Curves, Given), Given);
    EXPECT_TRUE(FPaths::FileExists(Given));

    // A file in the way of the folder: nothing can be written there.
    ASSERT_TRUE(FFileHelper::SaveStringToFile("x", Folder / "Blocked"));
    EXPECT_TRUE(BwWriteHealthCurveFile(nullptr, Curves, Folder / "Blocked/curve.json").IsEmpty());
}

TEST_F(BwHealthCurveTest, AControlCharacterInANameKeepsTheDocumentValidJson)
{
    UseOwnFolders();
    AddAuthoredWaves(10);
    WriteLadder("Saved", R"([{"difficulty": "Med\rium\n", "to_wave": 10, "games": 4, "cleared": 2}])");
    const FString Text = BwHealthCurveJson(Rules.Get(), Curves);
    EXPECT_TRUE(Text.Contains("{\"difficulty\":\"Med\\u000Dium\\u000A\","));
    TSharedPtr<FJsonObject> Document;
    EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Document));
}

TEST_F(BwHealthCurveTest, TheSwitchesScaleTheStartAndGrowEachWave)
{
    // This local hides the fixture's method of the same name; GetHealth needs no rules.
    FBwHealthCurve Settings;
    Settings.HealthScale = 0.5f;
    Settings.ExtraGrowth = 0.1f;
    EXPECT_NEAR(Settings.GetHealth(1000.0, 1), 500.0, 1e-6);
    // Growth starts after wave 1: 1000 x 0.5 x 1.1 x 1.1 = 605. The margin is wider because 0.1f
    // is not exactly a tenth.
    EXPECT_NEAR(Settings.GetHealth(1000.0, 3), 605.0, 1e-4);
    // Wave 0 counts as wave 1; a power of -1 would give about 454.5.
    EXPECT_NEAR(Settings.GetHealth(1000.0, 0), 500.0, 1e-6);
}

TEST_F(BwHealthCurveTest, TheCrossingSkipsTheFirstTenAndEveryBossWave)
{
    TArray<double> Ratios;
    for (int32 Wave = 1; Wave <= 40; ++Wave)
    {
        // Each ratio equals its wave number, so a need of 14.5 is first passed at wave 15.
        Ratios.push_back(static_cast<double>(Wave));
    }
    const struct
    {
        double Calibration;
        double Need;
        int32 Wave;
    } Cases[] = {{1.0, 14.5, 15}, {1.0, 19.5, 21}, {1.0, 100.0, 0}, {1.0, 5.0, 11}, {0.0, 1e12, 11}, {0.0, 1e14, 0}};
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(FBwHealthCurve::FindWaveAbove(Ratios, Case.Calibration, Case.Need), Case.Wave)
            << "need " << Case.Need << " at calibration " << Case.Calibration;
    }
}

TEST(BwLadderCalibrationTest, TheCalibrationIsTheGeometricMeanOfTheCellsNeitherSweptNorLost)
{
    const auto Cell = [](const double Peak, const int32 Cleared, const int32 Games, const bool bHasNeed = true)
    {
        FBwLadderPoint Need;
        Need.PeakNeed = Peak;
        Need.Cleared = Cleared;
        Need.Games = Games;
        Need.bHasNeed = bHasNeed;
        return Need;
    };
    // Starts at a value no count can have, so a call that left it unwritten would show.
    int32 Count = -1;
    EXPECT_DOUBLE_EQ(BwLadderCalibration({Cell(1.0, 5, 10), Cell(4.0, 3, 10)}, &Count), 2.0);
    EXPECT_EQ(Count, 2);
    // Swept, lost, unmeasured and peakless cells count for nothing.
    EXPECT_DOUBLE_EQ(BwLadderCalibration({Cell(1.0, 5, 10), Cell(4.0, 3, 10), Cell(100.0, 10, 10), Cell(100.0, 0, 10),
                                          Cell(100.0, 5, 10, false), Cell(0.0, 5, 10)},
                                         &Count),
                     2.0);
    EXPECT_EQ(Count, 2);
    // With no cell left to use, the result is a plain 0 and the count is written as 0, so a caller
    // must check before dividing by it.
    EXPECT_DOUBLE_EQ(BwLadderCalibration({Cell(9.0, 10, 10)}, &Count), 0.0);
    EXPECT_EQ(Count, 0);
    // The count is optional, and an empty list gives 0 as well.
    EXPECT_DOUBLE_EQ(BwLadderCalibration({}), 0.0);
}
