/*
 * Builds one full table of tower curves from the loaded rules and checks it against figures worked
 * out separately, against its own ordering rules, and against its JSON form. Run first finds the
 * three kinds that the card checks need and stops early without them. It then builds the table
 * once and hands it read-only to each group of checks. All of them report into one tally, which
 * goes on counting after a failure and gives the final answer.
 */
#include "SelfTests/BwCurvesSelfTest.h"

#include "BwLog.h"
#include "HAL/PlatformTime.h"
#include "Match/BwGameMode.h"
#include "Reports/BwHealthCurve.h"
#include "Reports/BwReportProfiles.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSelfTestWorld.h"
#include "TowerNumbers/BwCurveTable.h"
#include "TowerNumbers/BwCurvesFile.h"
#include "TowerNumbers/BwEffectiveDamage.h"
#include "TowerNumbers/BwTowerCurves.h"
#include "TowerNumbers/BwTowerDps.h"
#include "Json/JsonObject.h"
#include "Json/JsonReader.h"
#include "Json/JsonSerializer.h"

#include <algorithm>
#include <cmath>

namespace BwCurvesSelfTestPrivate
{
// The bench's level steps and skill-point steps, and the pair levels of the reports.
constexpr int32 LevelSteps = 22;
// CheckBuild and CheckStandardAndSkills compare row and step counts with these numbers, so a
// change to the bench's steps has to be repeated here.
constexpr int32 SkillSteps = 10;
constexpr int32 PairLevels = 4;
// Columns of the figure grid: armour 0 and 12, and the wave mix.
constexpr int32 NoArmour = 0;
// An index into the figure grid, not an amount of armour: column 2 holds the figures at armour 12.
constexpr int32 Armour12 = 2;
constexpr int32 Mix = BwCurveMixColumn;
// Card, Half and Detonated are the first index of a row's figures, the way damage over time is
// paid; the armour column is the second.
constexpr int32 Card = 0;
constexpr int32 Half = 1;
constexpr int32 Detonated = 2;
// Set against BwBunchProfile in CheckCard, where it has to lower a Blaze's damage over time and
// leave a Marksman's figures alone.
constexpr FBwDpsTarget HalfProfile{0.0f, 0.2f, 0.0f, 0.5f};

bool Near(const double A, const double B)
{
    return std::abs(A - B) <= 0.001 * std::max({std::abs(A), std::abs(B), 1.0});
}

// The softened default DetonateBonus, worked out here rather than by the function the card uses.
float SoftenedDefaultBurst()
{
    const float Bonus = FBwTowerStats().DetonateBonus;
    if (Bonus < 0.0f)
    {
        return 0.0f;
    }
    // The bonus counts in full up to 1.5, at half up to 3, at a quarter up to 6 and not at all
    // beyond. A bonus of 2 gives 1.75, 4 gives 2.5, and anything from 6 gives 3. The pieces meet
    // at their borders: at 3 both formulas give 2.25.
    const float X = std::min(Bonus, 6.0f);
    if (X <= 1.5f)
    {
        return X;
    }
    return X <= 3.0f ? 1.5f + (X - 1.5f) * 0.5f : 2.25f + (X - 3.0f) * 0.25f;
}

// Exact on purpose, for two paths that should do the same arithmetic; figures reached by different
// routes go through Near.
bool SameFigures(const FBwTowerDps& A, const FBwTowerDps& B)
{
    return A.Single == B.Single && A.Group == B.Group && A.Start == B.Start && A.Crowd == B.Crowd;
}

// A kind without a delivery of its own still counts if it summons or eats. CheckBuild derives the
// expected number of single rows from this, so it has to agree with the table builder's choice.
bool IsFighting(const FBwTowerSpec& Spec)
{
    return Spec.Delivery != EBwDelivery::None || Spec.HasTrait(EBwTrait::Summon) || Spec.HasTrait(EBwTrait::Eat);
}

int32 CountRows(const FBwCurveTable& Table, const uint8 Group)
{
    return static_cast<int32>(std::count_if(Table.Rows.begin(), Table.Rows.end(),
                                            [Group](const FBwCurveRow& Row) { return Row.Group == Group; }));
}

// The base class is set up from the game mode and supplies LoadedRules, which every check reads.
// The checks share nothing else but the tally.
class FBwCurvesSelfTest : public FBwSelfTestWorld
{
public:
    using FBwSelfTestWorld::FBwSelfTestWorld;

    bool Run();

private:
    // The last kind of that display name, ignoring case.
    const UBwTowerDefinition* FindNamed(const FString& Name) const;
    void CheckCard(const UBwTowerDefinition& Blaze, const UBwTowerDefinition& Marksman,
                   const UBwTowerDefinition& Detonator);
    void CheckBuild(const FBwCurveTable& Table);
    void CheckSingleRows(const FBwCurveTable& Table);
    void CheckStandardAndSkills(const FBwCurveTable& Table);
    void CheckBenchmark(const FBwCurveTable& Table);
    void CheckHealthCurve(const FBwCurveTable& Table);
    // The closing size in KB.
    int32 CheckFile(const FBwCurveTable& Table);

    // Collects every check of the run; Run reads its totals for the log and its verdict at the
    // end.
    FBwSelfTestTally Tally{"CurvesSelfTest"};
};

const UBwTowerDefinition* FBwCurvesSelfTest::FindNamed(const FString& Name) const
{
    const UBwTowerDefinition* Found = nullptr;
    for (const UBwTowerDefinition* const Kind : LoadedRules->Towers)
    {
        // The list may hold null entries, which are passed over. The search goes on after a match,
        // which is why the last one wins.
        if (Kind && Kind->Spec.DisplayName.ToString().Equals(Name, ESearchCase::IgnoreCase))
        {
            Found = Kind;
        }
    }
    return Found;
}

void FBwCurvesSelfTest::CheckCard(const UBwTowerDefinition& BlazeKind, const UBwTowerDefinition& MarksmanKind,
                                  const UBwTowerDefinition& DetonatorKind)
{
    const UBwGameRules* const Rules = LoadedRules.Get();
    const FBwLevelledTower Blaze = BwMakeLevelledTower(BlazeKind, 5, Rules);
    // Exact comparison is fine for 1 and 0.5, since a float holds both without rounding.
    Tally.Check(BwCardStackPayShare(EBwStackPay::Whole, Blaze.Spec, Blaze.Stats, Rules) == 1.0f,
                "the card pays every stack whole");
    Tally.Check(BwCardStackPayShare(EBwStackPay::Half, Blaze.Spec, Blaze.Stats, Rules) == 0.5f, "half pays half");
    // A quarter is paid plainly and three quarters are multiplied by 1 plus the burst: 0.25 + 0.75
    // x (1 + burst) = 1 + 0.75 x burst. A softened burst of 1 would give 1.75.
    Tally.Check(Near(BwCardStackPayShare(EBwStackPay::Detonated, Blaze.Spec, Blaze.Stats, Rules),
                     1.0 + 0.75 * SoftenedDefaultBurst()),
                "detonated without a Detonator pays a quarter, then three quarters at the default burst");
    const FBwLevelledTower Detonator = BwMakeLevelledTower(DetonatorKind, 5, Rules);
    // Only a lower bound, because a Detonator's share depends on its own stats and not on the
    // default bonus.
    Tally.Check(BwCardStackPayShare(EBwStackPay::Detonated, Detonator.Spec, Detonator.Stats, Rules) > 0.25f,
                "a Detonator pays more than the quarter it waited");

    const FBwTowerDps Card = BwEstimateTowerDps(Blaze.Spec, Blaze.Stats, BwBunchProfile, 1.0f, Rules);
    // Shows that the evaluator used for the rows and the card's estimate agree when nothing is
    // added. CheckSingleRows then uses this same evaluator as its reference.
    Tally.Check(SameFigures(BwTowerDps(Blaze.Spec, Blaze.Stats, BwBunchProfile, 1.0f, Rules), Card),
                "a payout of 1 and no web is the card's number");
    const float HalfSingle = BwEstimateTowerDps(Blaze.Spec, Blaze.Stats, HalfProfile, 1.0f, Rules).Single;
    Tally.Check(HalfSingle > 0.0f && HalfSingle < Card.Single,
                "half a Blaze's damage over time is less than the card, and not nothing");
    const FBwLevelledTower Marksman = BwMakeLevelledTower(MarksmanKind, 5, Rules);
    const FBwTowerDps Whole = BwEstimateTowerDps(Marksman.Spec, Marksman.Stats, BwBunchProfile, 1.0f, Rules);
    const FBwTowerDps Halved = BwEstimateTowerDps(Marksman.Spec, Marksman.Stats, HalfProfile, 1.0f, Rules);
    // Compared exactly: with no damage over time in the tower, the differing profile must not
    // touch these two figures at all.
    Tally.Check(Whole.Single == Halved.Single && Whole.Group == Halved.Group,
                "a tower with no damage over time does not move with it");
}

void FBwCurvesSelfTest::CheckBuild(const FBwCurveTable& Table)
{
    Tally.Check(Table.bComplete && !Table.Rows.empty(), "a build finishes with rows");
    Tally.Check(Table.WebsPlayed == Table.WebsTotal, "every signature's web is played");
    // The expected counts are taken from the loaded rules instead of being fixed, so adding a
    // tower does not break the checks.
    int32 Fighting = 0;
    int32 Kinds = 0;
    for (const UBwTowerDefinition* const Kind : LoadedRules->Towers)
    {
        Kinds += Kind ? 1 : 0;
        Fighting += Kind && IsFighting(Kind->Spec) ? 1 : 0;
    }
    Tally.Check(CountRows(Table, BwCurveRowGroup::Single) == Fighting * LevelSteps,
                "a row for every fighting tower at every level");
    // Ordered pairs of different kinds, so A with B and B with A are two rows. Ten kinds at four
    // levels give 4 x 9 x 10 = 360.
    Tally.Check(CountRows(Table, BwCurveRowGroup::Pair) == PairLevels * (Kinds - 1) * Kinds,
                "a row for every ordered two of the rules' towers at every level");
    Tally.Check(CountRows(Table, BwCurveRowGroup::Signature) == Table.WebsTotal,
                "a row for every signature at every level");
    for (const char* const Name : {"Rotgut", "Hunting Party"})
    {
        // Takes the highest peak over all levels of the signature. If no row has the name, the
        // reading stays 0 and the check fails, so a renamed signature shows up here.
        float Reading = 0.0f;
        for (const FBwCurveRow& Row : Table.Rows)
        {
            if (Row.Group == BwCurveRowGroup::Signature && Row.Name.Equals(Name, ESearchCase::IgnoreCase))
            {
                Reading = std::max(Reading, Row.WebPeak);
            }
        }
        Tally.Check(Reading > 0.0f, FString::Printf("%s's web reads something (%.0f)", Name, Reading));
    }
}

void FBwCurvesSelfTest::CheckSingleRows(const FBwCurveTable& Table)
{
    const UBwGameRules* const Rules = LoadedRules.Get();
    // The three counters gather faults over all rows, so each rule is one check with a count in
    // its message instead of one check a row.
    int32 Differ = 0;
    int32 Move = 0;
    int32 Above = 0;
    for (const FBwCurveRow& Row : Table.Rows)
    {
        if (Row.Group != BwCurveRowGroup::Single)
        {
            continue;
        }
        const FBwCurveMeasures& CardAt0 = Row.Figures.Values[Card][NoArmour];
        const UBwTowerDefinition* const Kind = FindNamed(Row.Name);
        // A row whose name matches no kind counts as a difference; skipping it would hide a wrong
        // name.
        if (!Kind)
        {
            ++Differ;
            continue;
        }
        // Builds the tower afresh from the rules at the row's level, so the stored figures are
        // compared with a new calculation and not with themselves.
        const FBwLevelledTower Tower = BwMakeLevelledTower(*Kind, Row.Level, Rules);
        const FBwTowerDps Dps = BwTowerDps(Tower.Spec, Tower.Stats, BwBunchProfile, 1.0f, Rules);
        Differ += !Near(Dps.Single, CardAt0.Single) || !Near(Dps.Group, CardAt0.Group) ||
                          !Near(Dps.Crowd, CardAt0.Crowd) || !Near(Dps.Start, CardAt0.Start)
                      ? 1
                      : 0;
        // Without damage over time the three ways of paying must agree. Half is compared at no
        // armour on the single figure and Detonated at armour 12 on the group figure, so two
        // columns are covered.
        if (!Row.bDot)
        {
            Move +=
                !Near(Row.Figures.Values[Half][NoArmour].Single, CardAt0.Single) ||
                        !Near(Row.Figures.Values[Detonated][Armour12].Group, Row.Figures.Values[Card][Armour12].Group)
                    ? 1
                    : 0;
        }
        // Boomerang towers are left out of this bound. For the others a thousandth of slack
        // absorbs rounding before a row counts as above.
        if (!Tower.Spec.HasTrait(EBwTrait::Boomerang))
        {
            Above += Row.Figures.Values[Card][Mix].Single > 1.001f * CardAt0.Single ? 1 : 0;
        }
    }
    Tally.Check(Differ == 0,
                FString::Printf("every single row's card figures at armour 0 are the evaluator's (%d differ)", Differ));
    Tally.Check(Move == 0,
                FString::Printf("a single with no damage over time reads the same in all three (%d move)", Move));
    Tally.Check(Above == 0, FString::Printf("the wave mix is never above no armour (%d above)", Above));

    for (const FBwCurveRow& Row : Table.Rows)
    {
        if (Row.Group == BwCurveRowGroup::Single && Row.Level == 10 &&
            Row.Name.Equals("Blaze", ESearchCase::IgnoreCase))
        {
            const float CardSingle = Row.Figures.Values[Card][NoArmour].Single;
            // Both comparisons are strict, so a Blaze whose damage over time had no effect on its
            // figures would fail.
            Tally.Check(CardSingle > Row.Figures.Values[Half][NoArmour].Single &&
                            CardSingle < Row.Figures.Values[Detonated][NoArmour].Single,
                        "a Blaze's half < card < detonated");
        }
    }
}

void FBwCurvesSelfTest::CheckStandardAndSkills(const FBwCurveTable& Table)
{
    Tally.Check(!Table.Standard.empty() && !Table.StandardKinds.empty(), "a standard of the damage kinds");
    // The middle index below is valid only for a standard that is not empty; the check above has
    // already recorded an empty one.
    if (!Table.Standard.empty())
    {
        // With nine points this is index 4. At a grid point's own gold the sampled value has to be
        // the stored one, whatever is done between points.
        const FBwStandardPoint& Middle = Table.Standard[Table.Standard.size() / 2];
        const float AtMiddle = BwSampleCurveTable(Table, Middle.Gold, Card, NoArmour).Single;
        Tally.Check(Near(AtMiddle, Middle.Figures.Values[Card][NoArmour].Single),
                    "the standard reads back at a grid point");
        Tally.Check(BwSampleCurveTable(Table, 3.0 * Middle.Gold, Card, NoArmour).Single > AtMiddle,
                    "the standard rises with gold");
    }
    Tally.Check(static_cast<int32>(Table.Skills.size()) == SkillSteps, "a skill multiplier for every step");
    if (Table.Skills.size() >= 2)
    {
        // All three are read at the same gold, so only the skill points differ between them.
        const float G0 = BwLadderValueAt(Table, 0, 1e6);
        const float G25 = BwLadderValueAt(Table, 25, 1e6);
        const float G500 = BwLadderValueAt(Table, 500, 1e6);
        Tally.Check(G0 > 0.5f && G0 <= 1.01f,
                    FString::Printf("no skill points leave a little under the authored numbers (x%.2f)", G0));
        // From 0 to 25 points a drop of a thousandth is allowed for rounding; from 25 to 500 none
        // is.
        Tally.Check(G25 >= 0.999f * G0 && G25 <= G500,
                    FString::Printf("skill points never weaken and each rank counts (0 points x%.2f, 25 points "
                                    "x%.2f, 500 points x%.2f)",
                                    G0, G25, G500));
    }
}

void FBwCurvesSelfTest::CheckBenchmark(const FBwCurveTable& Table)
{
    Tally.Check(!Table.Benchmark.IsEmpty() && Table.Benchmark.Equals("Blaze", ESearchCase::IgnoreCase),
                "the benchmark is Blaze");
    // The rest measures against the benchmark, so it is left out without one. The failure is
    // already in the tally.
    if (Table.Benchmark.IsEmpty())
    {
        return;
    }
    Tally.Check(BwCurveTableValueAt(Table, 100000.0, Card, Mix).Single > 0.0f,
                "the benchmark deals something at 100,000 gold");
    const FBwPowerCurve* const Own = Table.FindBenchmarkCurve();
    // The test for empty points is needed because all_of is true for an empty range, and a curve
    // without points would pass.
    const bool bItself = Own && !Own->Points.empty() &&
                         std::all_of(Own->Points.begin(), Own->Points.end(),
                                     [&Table](const FBwPowerPoint& Point)
                                     { return Near(BwCurveTableMeasure(Table, Point, Card, Mix, 0), 1.0); });
    Tally.Check(bItself, "the benchmark is exactly 1 times itself at every gold");

    int32 Pairs = 0;
    int32 Lifted = 0;
    int32 Down = 0;
    int32 BenchmarkLifted = 0;
    int32 Weakened = 0;
    for (const FBwCurveRow& Row : Table.Rows)
    {
        if (Row.Group != BwCurveRowGroup::Pair)
        {
            continue;
        }
        ++Pairs;
        // Either member of the pair below 1 counts, and it is looked at before unlifted pairs are
        // skipped, so those are covered too.
        Down += Row.Lift[0] < 1.0f || Row.Lift[1] < 1.0f ? 1 : 0;
        // The pair is already counted by now, so a missing twin shows as Lifted falling short of
        // Pairs.
        if (!Row.bLifted)
        {
            continue;
        }
        ++Lifted;
        BenchmarkLifted += Row.Base == Table.Benchmark && Row.Lift[0] != 1.0f ? 1 : 0;
        const FBwCurveMeasures& Mixed = Row.Figures.Values[Card][Mix];
        const FBwCurveMeasures& LiftedMix = Row.LiftedMix[Card];
        // Two per cent of slack: a merge that dealt 100 before may read 98 after lifting, but not
        // less.
        Weakened += 0.98f * (Mixed.Single + Mixed.Group) > LiftedMix.Single + LiftedMix.Group ? 1 : 0;
    }
    Tally.Check(Lifted == Pairs, FString::Printf("every pair has its lifted twin (%d of %d)", Lifted, Pairs));
    Tally.Check(Down == 0, FString::Printf("a kind is never lifted down (%d)", Down));
    Tally.Check(BenchmarkLifted == 0, "the benchmark is not lifted");
    Tally.Check(Weakened == 0, FString::Printf("lifting never weakens a merge (%d do)", Weakened));
    // Logged and not checked, since rules in which no kind needs a lift are valid.
    bool bAnyAbove = false;
    for (const FBwCurveLift& Lift : Table.Lifts)
    {
        Tally.Check(Lift.Factor >= 1.0f && Lift.Kind != Table.Benchmark, "a lift is >= 1 and not the benchmark's");
        bAnyAbove = bAnyAbove || Lift.Factor > 1.001f;
    }
    Tally.Check(!Table.Lifts.empty(), "the lifts found are kept");
    UE_LOG(LogBwCore, Log, "CurvesSelfTest: %d kind lifts, any above 1: %s", static_cast<int32>(Table.Lifts.size()),
           bAnyAbove ? "yes" : "no");
}

void FBwCurvesSelfTest::CheckHealthCurve(const FBwCurveTable& Table)
{
    constexpr int32 Waves = 60;
    FBwHealthCurve Settings;
    Settings.Rules = LoadedRules.Get();
    Settings.Players = 1;
    Settings.HealthScale = 1.0f;
    Settings.ExtraGrowth = 0.0f;
    Settings.EndlessSamples = 4;
    Settings.Waves = Waves;
    const TArray<FBwHealthCurveWave> Curve = BwHealthCurveWaves(Settings);
    // Waves count from 1 and the array from 0. The caller has to know that the wave exists.
    const auto HealthAt = [&Curve](const int32 Wave) { return Curve[static_cast<size_t>(Wave - 1)].Health; };
    // The size is tested first, and the short circuit keeps HealthAt from reading past a curve
    // that came back too short.
    Tally.Check(static_cast<int32>(Curve.size()) == Waves && HealthAt(1) > 0.0 && HealthAt(20) < HealthAt(40) &&
                    HealthAt(40) < HealthAt(60),
                "the waves' health rises");

    // Changed only after Curve was built with neutral settings. Curve therefore holds the plain
    // health, and GetHealth applies the start factor and the growth to it.
    Settings.HealthScale = 0.5f;
    Settings.ExtraGrowth = 0.1f;
    // The first wave gets the start factor alone: 1000 x 0.5 = 500. By the third the growth has
    // applied twice: 500 x 1.1 x 1.1 = 605.
    Tally.Check(Near(Settings.GetHealth(1000.0, 1), 500.0) && Near(Settings.GetHealth(1000.0, 3), 605.0),
                "the switches: start x0.5 at wave 1, +10% a wave");
    constexpr int32 Towers = 4;
    constexpr int32 Points = 25;
    const TArray<double> Needs = BwHealthCurveRatios(Settings, Curve, Table, Towers, Points);
    const TArray<double> Bought = BwLadderCurvePoints(Settings, Curve, Table, Towers, Points);
    Tally.Check(static_cast<int32>(Needs.size()) == Waves && Needs[0] > 0.0, "a need for every wave");
    // All three sizes come before any indexing. Indexes 9, 29 and 59 are waves 10, 30 and 60. The
    // last term ties the two functions together: damage a second times the need times 60 seconds
    // must return the wave's health with the switches applied.
    const bool bBought = static_cast<int32>(Bought.size()) == Waves && static_cast<int32>(Needs.size()) == Waves &&
                         static_cast<int32>(Curve.size()) == Waves && Bought[9] > 0.0 && Bought[9] < Bought[59] &&
                         Near(Bought[29] * Needs[29] * 60.0, Settings.GetHealth(HealthAt(30), 30));
    Tally.Check(bBought, "the damage the gold has bought rises, and need x bought x a minute is the wave's health");

    TArray<double> Ratios;
    for (int32 Wave = 1; Wave <= 40; ++Wave)
    {
        Ratios.push_back(static_cast<double>(Wave));
    }
    // Each ratio equals its wave number. Above 14.5 the first is 15; above 19.5 it would be 20,
    // but that is a boss wave, so 21 is given; nothing exceeds 100, so the answer is 0.
    Tally.Check(FBwHealthCurve::FindWaveAbove(Ratios, 1.0, 14.5) == 15 &&
                    FBwHealthCurve::FindWaveAbove(Ratios, 1.0, 19.5) == 21 &&
                    FBwHealthCurve::FindWaveAbove(Ratios, 1.0, 100.0) == 0,
                "the crossing is the first wave past the margin, boss waves skipped, 0 for never");
    // Depends on a file on disk and not on the table, so it can fail while every curve is right.
    Tally.Check(!BwLoadLadder().empty(),
                "the ladder file is read (Data/Reports/ladder.json or Saved/Curves/ladder.json)");
}

int32 FBwCurvesSelfTest::CheckFile(const FBwCurveTable& Table)
{
    const FString Text = BwTowerCurvesToJson(Table);
    TSharedPtr<FJsonObject> Document;
    // The parse must succeed and also yield an object, because the checks below use Document
    // directly.
    const bool bJson = FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Document) && Document;
    Tally.Check(bJson, "the file is JSON");
    if (bJson)
    {
        // Compares the number of entries only, not what they hold; a missing field or one that is
        // no array fails as well.
        const auto Carries = [&Document](const char* const Field, const size_t Count)
        {
            const TArray<TSharedPtr<FJsonValue>>* Array = nullptr;
            return Document->TryGetArrayField(Field, Array) && Array && Array->size() == Count;
        };
        Tally.Check(Carries("rows", Table.Rows.size()), "the file carries every row");
        Tally.Check(Carries("power", Table.Power.size()), "the file carries every power curve");
        Tally.Check(Carries("skills", Table.Skills.size()), "the file carries the skill multipliers");
    }
    // Whole kilobytes rounded down, counted from the length of the text: 204,800 characters give
    // 200, and fewer than 1,024 give 0.
    return Text.Len() / 1024;
}

bool FBwCurvesSelfTest::Run()
{
    const UBwTowerDefinition* const Blaze = FindNamed("Blaze");
    const UBwTowerDefinition* const Marksman = FindNamed("Marksman");
    const UBwTowerDefinition* Detonator = nullptr;
    for (const UBwTowerDefinition* const Kind : LoadedRules->Towers)
    {
        // Keeps the first kind with the trait, found by trait and not by name, so any detonating
        // tower will do.
        if (!Detonator && Kind && Kind->Spec.HasTrait(EBwTrait::Detonate))
        {
            Detonator = Kind;
        }
    }
    // CheckCard takes references, so all three must exist. The failed check is added first, so
    // that Finish does not report a run without faults.
    if (!Blaze || !Marksman || !Detonator)
    {
        Tally.Check(false, "the rules have a Blaze, a Marksman and a Detonator");
        return Tally.Finish("checks passed");
    }
    CheckCard(*Blaze, *Marksman, *Detonator);

    const double BuildStarted = FPlatformTime::Seconds();
    // One table serves all the checks below, because the build is the long part; its time is
    // logged.
    const FBwCurveTable Table = BwRunTowerCurvesToEnd(LoadedRules.Get());
    UE_LOG(LogBwCore, Log,
           "CurvesSelfTest: built %d rows, %d power curves, %d standard points, %d of %d webs in %.1f s",
           static_cast<int32>(Table.Rows.size()), static_cast<int32>(Table.Power.size()),
           static_cast<int32>(Table.Standard.size()), Table.WebsPlayed, Table.WebsTotal,
           FPlatformTime::Seconds() - BuildStarted);
    // These only read the table, so their order affects the log and not the outcome.
    CheckBuild(Table);
    CheckSingleRows(Table);
    CheckStandardAndSkills(Table);
    CheckBenchmark(Table);
    CheckHealthCurve(Table);
    const int32 Kilobytes = CheckFile(Table);
    UE_LOG(LogBwCore, Log, "CurvesSelfTest: %d failed, file %d KB", Tally.Checks - Tally.Passed, Kilobytes);
    return Tally.Finish("checks passed");
}
} // namespace BwCurvesSelfTestPrivate

bool BwRunCurvesSelfTest(ABwGameMode& GameMode)
{
    // A new suite for each call, so the tally starts afresh and nothing carries over from an
    // earlier run.
    BwCurvesSelfTestPrivate::FBwCurvesSelfTest Suite(GameMode);
    return Suite.Run();
}
