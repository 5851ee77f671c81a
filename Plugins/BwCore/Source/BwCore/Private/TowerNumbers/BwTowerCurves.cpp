/*
 * Measures what towers, merged pairs and signature fusions deal, by level and by gold, and gathers
 * the results in one table. The constructor lists the work, and repeated calls of Step then do it
 * one item at a time, state after state, so a caller can spread it over time. The measurements
 * that fill rows and curves go through MeasureTower, which estimates a tower at a shared list of
 * armour points and folds these into columns and an enemy mix. Signatures must be measured before
 * webs, because the web state reads the towers and rows the signature state leaves behind.
 */
#include "TowerNumbers/BwTowerCurves.h"

#include "BwLog.h"
#include "Rules/BwEndlessRules.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwSkillPoints.h"
#include "Rules/BwSkillTypes.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTraining.h"
#include "TowerNumbers/BwCascadeDps.h"
#include "TowerNumbers/BwEffectiveDamage.h"
#include "TowerNumbers/BwFusionTable.h"
#include "TowerNumbers/BwMergeIntoLevelled.h"
#include "TowerNumbers/BwReportsCalculation.h"
#include "TowerNumbers/BwTowerDps.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "TowerNumbers/BwTraitTexts.h"

#include <algorithm>
#include <cmath>

namespace BwTowerCurvesPrivate
{
// MeasureLevels splits its item number by the length of this array, so the levels of one tower lie
// next to each other in the work list.
constexpr int32 LevelSteps[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 20, 25, 30, 40, 50, 75, 100};
constexpr int32 LevelStepCount = static_cast<int32>(std::size(LevelSteps));
static_assert(LevelStepCount == 22, "the levels every kind is measured at");
constexpr int32 SkillPointSteps[] = {0, 10, 25, 50, 100, 250, 500, 1000, 2000, 4000};
constexpr int32 SkillStepCount = static_cast<int32>(std::size(SkillPointSteps));
// BwReportScoreSteps hands out this same array, so a change here moves the score steps as well as
// the power curves.
constexpr double PowerBudgets[] = {1000.0, 2000.0, 5000.0, 1e4, 2e4, 5e4, 1e5, 2e5, 5e5, 1e6, 2e6, 5e6, 1e7, 1e8, 1e9};
constexpr int32 PowerBudgetCount = static_cast<int32>(std::size(PowerBudgets));
static_assert(PowerBudgetCount == 15, "the gold a power curve is measured at");
// MeasureSkills stores one ratio per entry at the same position in Lift.Ratio, which needs room
// for as many.
constexpr double SkillBudgets[] = {1e4, 1e6, 1e8};
constexpr int32 PairLevels[] = {3, 6, 10, 15};
constexpr int32 SignatureLevels[] = {3, 6, 10, 15, 25};
// The constructor walks ColumnPoints by its own size and indexes this array with it, so there must
// be at least as many armours as columns. The first one also stands in for the mix when there is
// none.
constexpr float ColumnArmours[] = {0.0f, 6.0f, 12.0f, 20.0f, 30.0f};
constexpr float ColumnShare = 0.2f;
// In steps of a tenth of a power of ten from 100 gold, 81 budgets reach 10^10.
constexpr int32 BudgetCount = 81;
// The endless wave whose mix the mix column stands for, and the waves of count growth it has had.
constexpr int32 MixWave = 30;
constexpr float MixWaveGrowth = 19.0f;
// These are compared with the towers' display names, ignoring case. Renaming a tower there takes
// it out of the standard without an error.
constexpr const char* StandardNames[] = {"Marksman", "Mortar",   "Tempest",  "Blaze",    "Poison",
                                         "Railgun",  "Summoner", "Gourmand", "Boomerang"};
// It must also be in StandardNames, because the constructor looks for the benchmark only among
// those.
constexpr const char* BenchmarkName = "Blaze";
// Each step of states other than the counted items: one move per state.
constexpr int32 StateMoves = 10;
// Wall-clock time of one slice of BwRunTowerCurvesToEnd.
constexpr double SliceSeconds = 1.0;

const FBwLevelRules& LevelRules(const UBwGameRules* const Rules)
{
    // The static gives the returned reference something lasting to point to when there are no
    // rules.
    static const FBwLevelRules Defaults;
    return Rules ? Rules->Levels : Defaults;
}

// Only these traits make the stack pay scenarios worth measuring separately; MeasureTower copies
// the first scenario for other towers.
bool HasDamageOverTime(const FBwTowerSpec& Spec)
{
    return Spec.HasTrait(EBwTrait::Burn) || Spec.HasTrait(EBwTrait::Poison) || Spec.HasTrait(EBwTrait::Boomerang);
}

FString NameOf(const UBwTowerDefinition& Definition)
{
    return Definition.Spec.DisplayName.ToString();
}

// The lift scales the numbers that carry a tower's damage.
void ScaleDamage(FBwTowerStats& Stats, const float Factor)
{
    // Intervals, counts, radii and shares of maximum health stay as they are, so the measured
    // result need not grow by the same factor. GetLiftedTower therefore measures again after
    // scaling.
    Stats.Damage *= Factor;
    Stats.BurnDamagePerSecond *= Factor;
    Stats.PoisonDamagePerSecond *= Factor;
    Stats.SummonHealth *= Factor;
    Stats.EatDamagePerSecond *= Factor;
    Stats.NovaDamage *= Factor;
}

FBwCurveMeasures Mix(const FBwCurveFigures& Figures, const int32 Scenario = 0)
{
    return Figures.Values[Scenario][BwCurveMixColumn];
}

float SingleAndGroup(const FBwCurveMeasures& Sample)
{
    return Sample.Single + Sample.Group;
}

// A ratio worked out only when what it divides by is above 1.
float OverApart(const float Part, const float Whole)
{
    // The -1 marks a ratio that wasn't worked out, which no quotient of figures from 0 up can be
    // mistaken for. 90 over 60 gives 1.5, while anything over 0.5 gives -1.
    return Whole > 1.0f ? Part / Whole : -1.0f;
}

// The level power that Gold buys a spec past its first level (its worth's inverse).
float LevelsBought(const FBwTowerSpec& Spec, const double Gold, const UBwGameRules* const Rules)
{
    const double Levels = Spec.GetWeightBonus(Gold, LevelRules(Rules));
    // An infinite or undefined result counts as no levels. The cap of 1e30 is far below the
    // largest float, so the cast stays finite.
    return std::isfinite(Levels) ? static_cast<float>(std::clamp(Levels, 0.0, 1e30)) : 0.0f;
}

// A spec's copy valued at Gold, at its top listed tier.
FBwTowerSpec AtWorth(const FBwTowerSpec& Kind, const double Gold, const UBwGameRules* const Rules)
{
    FBwTowerSpec Spec = Kind;
    // The levels are worked out while the copy still has the kind's own LevelCostBase; the next
    // line replaces it.
    Spec.ValueLevels = LevelsBought(Spec, Gold, Rules);
    Spec.LevelCostBase = Kind.GetTotalCost();
    return Spec;
}

int32 TopTier(const FBwTowerSpec& Spec)
{
    // Tier 1 is the tower without upgrades, so three upgrades make tier 4. The cap leaves room for
    // the added 1 below the int32 limit.
    return static_cast<int32>(std::min<size_t>(Spec.Upgrades.size(), 0x7ffffffe)) + 1;
}

// The definitions of the rules that give a fusion row its traits, in the row's order; empty when one is missing.
TArray<const UBwTowerDefinition*> FusionTowers(const UBwGameRules& Rules, const FBwFusionRow& Row)
{
    TArray<const UBwTowerDefinition*> Towers;
    for (const EBwTrait Trait : BwFusionTraits(Row))
    {
        // The first tower in the order of the rules that has the trait is taken. A tower with two
        // of the row's traits is therefore listed twice.
        const auto Found = std::find_if(Rules.Towers.begin(), Rules.Towers.end(),
                                        [Trait](const TObjectPtr<UBwTowerDefinition>& Tower)
                                        { return Tower && Tower->Spec.HasTrait(Trait); });
        if (Found == Rules.Towers.end())
        {
            // A partial list would describe another fusion, so the caller gets nothing and drops
            // the entry.
            return {};
        }
        Towers.push_back(*Found);
    }
    return Towers;
}
} // namespace BwTowerCurvesPrivate

FBwLevelledTower BwMakeLevelledTower(const UBwTowerDefinition& Definition, const int32 Level,
                                     const UBwGameRules* const Rules)
{
    FBwLevelledTower Tower;
    Tower.Spec = Definition.Spec;
    // The level is passed as the tier for both the stats and the cost, so the two belong to the
    // same state of the tower.
    Tower.Stats = BwGetTowerStats(Tower.Spec, Level, 1, Rules);
    Tower.Cost = Tower.Spec.GetCostToTier(Level, Rules);
    Tower.Level = Level;
    return Tower;
}

// Fills the lists that Step works through. With null rules it stops after the column points, and
// the first Step goes straight to Done. The cast is there because the member holds a non-const
// pointer.
FBwTowerCurves::FBwTowerCurves(const UBwGameRules* const InRules) : Rules(const_cast<UBwGameRules*>(InRules))
{
    using namespace BwTowerCurvesPrivate;
    for (size_t Column = 0; Column < ColumnPoints.size(); ++Column)
    {
        // Equal points are shared, so a column remembers the index it was given and doesn't assume
        // its own position.
        ColumnPoints[Column] = FindOrAddPoint(ColumnArmours[Column], ColumnShare);
    }
    if (!InRules)
    {
        return;
    }
    // This adds the last points. From here on the list keeps its size, and the indices in
    // ColumnPoints and MixPoints stay valid.
    AddWeightedPoints();
    for (const UBwTowerDefinition* const Tower : InRules->Towers)
    {
        if (!Tower)
        {
            continue;
        }
        // This list also holds towers that aren't fighters. They can take part in merges, and the
        // cache keys are positions in it, while levels and power are measured for fighters only.
        AllTowers.push_back(Tower);
        if (Tower->Spec.IsFighter())
        {
            MeasuredTowers.push_back(Tower);
        }
    }
    for (const char* const Name : StandardNames)
    {
        const auto Found = std::find_if(MeasuredTowers.begin(), MeasuredTowers.end(),
                                        [Name](const UBwTowerDefinition* const Tower)
                                        { return NameOf(*Tower).Equals(Name, ESearchCase::IgnoreCase); });
        if (Found == MeasuredTowers.end())
        {
            // A missing kind is skipped, so the standard is then the mean of fewer towers.
            continue;
        }
        StandardTowers.push_back(*Found);
        Table.StandardKinds.push_back(Name);
        if (FString(Name) == FString(BenchmarkName))
        {
            BenchmarkTower = *Found;
            Table.Benchmark = BenchmarkName;
        }
    }
    for (int32 Budget = 0; Budget < BudgetCount; ++Budget)
    {
        // Budget 0 is 100 gold, budget 10 is 1000 and budget 80 is 10^10.
        Budgets.push_back(std::pow(10.0, 2.0 + 0.1 * Budget));
    }
    for (const int32 Level : PairLevels)
    {
        for (const UBwTowerDefinition* const First : AllTowers)
        {
            for (const UBwTowerDefinition* const Second : AllTowers)
            {
                // A pair and its reverse are both listed, since the first is the base and the
                // second is merged into it. Ten towers make 10 * 9 = 90 pairs a level, 360 over
                // the four levels.
                if (First != Second)
                {
                    MergePairs.push_back({First, Second, Level});
                }
            }
        }
    }
    for (const FBwFusionRow& Row : BwFusionTable())
    {
        // Only fusions of three traits that also cascade are signatures here; they are the ones
        // MeasureWeb can play.
        if (!Row.bHasTraitC || !Row.bCascade)
        {
            continue;
        }
        for (const int32 Level : SignatureLevels)
        {
            SignatureEntries.push_back({Row.Id, Level});
        }
    }
    Table.WebsTotal = static_cast<int32>(SignatureEntries.size());
    // The plan is worked out from the sizes of the lists, so they must be complete by now.
    PlanSteps();
}

// The pair count is taken from Index, the items finished in this state, and the web count from the
// table, which MeasureWeb raises itself.
FString FBwTowerCurves::GetPhaseText() const
{
    switch (State)
    {
    case EBwCurvesState::Standard:
        return "The standard";
    case EBwCurvesState::Skills:
        return "Skill points";
    case EBwCurvesState::Levels:
        return "Every tower by level";
    case EBwCurvesState::Pairs:
        return FString::Printf("Merges, %d of %d", Index, static_cast<int32>(MergePairs.size()));
    case EBwCurvesState::Power:
        return "Power per gold";
    case EBwCurvesState::Signatures:
        return "Signatures";
    case EBwCurvesState::Webs:
        return FString::Printf("Playing signature webs, %d of %d", Table.WebsPlayed, Table.WebsTotal);
    case EBwCurvesState::Done:
        break;
    }
    return "Done";
}

void FBwTowerCurves::PlanSteps()
{
    // The 37 is the 22 levels plus the 15 gold steps of each fighter and must follow when either
    // array changes. A signature counts twice, once when it is merged and once when its web is
    // played. Summing in 64 bits keeps long lists from overflowing before the clamp.
    const int64 Planned = static_cast<int64>(Budgets.size()) + 37 * static_cast<int64>(MeasuredTowers.size()) +
                          2 * static_cast<int64>(SignatureEntries.size()) + static_cast<int64>(MergePairs.size()) +
                          BwTowerCurvesPrivate::StateMoves;
    StepsPlanned = static_cast<int32>(std::clamp<int64>(Planned, 1, 0x7fffffff));
}

// Step asks for the size anew each time, because signature entries can be dropped on the way and
// the list of webs only fills up during the signature state.
int32 FBwTowerCurves::CountOf(const EBwCurvesState InState) const
{
    using namespace BwTowerCurvesPrivate;
    const int32 Measured = static_cast<int32>(MeasuredTowers.size());
    switch (InState)
    {
    case EBwCurvesState::Standard:
        return static_cast<int32>(Budgets.size());
    case EBwCurvesState::Skills:
        return SkillStepCount;
    case EBwCurvesState::Levels:
        return LevelStepCount * Measured;
    case EBwCurvesState::Pairs:
        return static_cast<int32>(MergePairs.size());
    case EBwCurvesState::Power:
        return PowerBudgetCount * Measured;
    case EBwCurvesState::Signatures:
        return static_cast<int32>(SignatureEntries.size());
    case EBwCurvesState::Webs:
        return static_cast<int32>(SignatureTowers.size());
    case EBwCurvesState::Done:
        break;
    }
    return 0;
}

// One call does a single item or a single move to the next state. Only finished items raise
// StepsDone, so a call may leave the progress where it was.
void FBwTowerCurves::Step()
{
    if (State == EBwCurvesState::Done)
    {
        return;
    }
    if (!Rules)
    {
        State = EBwCurvesState::Done;
        return;
    }
    // An empty list passes here at once, so a state without work costs one call and measures
    // nothing.
    if (Index >= CountOf(State))
    {
        // The next state is the next value of the enum, so the order of its values is the order of
        // work.
        State = static_cast<EBwCurvesState>(static_cast<uint8>(State) + 1);
        Index = 0;
        return;
    }
    switch (State)
    {
    case EBwCurvesState::Standard:
        MeasureStandard(Index);
        break;
    case EBwCurvesState::Skills:
        MeasureSkills(Index);
        break;
    case EBwCurvesState::Levels:
        MeasureLevels(Index);
        break;
    case EBwCurvesState::Pairs:
        MeasurePair(Index);
        break;
    case EBwCurvesState::Power:
        MeasurePower(Index);
        break;
    case EBwCurvesState::Signatures:
        // A dropped entry leaves Index and StepsDone alone. Raising Index would skip the entry
        // that took its place.
        if (!MeasureSignature(Index))
        {
            // The next entry moved into this place.
            return;
        }
        break;
    case EBwCurvesState::Webs:
        MeasureWeb(Index);
        break;
    case EBwCurvesState::Done:
        return;
    }
    ++Index;
    ++StepsDone;
}

// Estimates the tower at each point for each scenario, adds the cascade's damage if there is one,
// then picks the armour columns and averages the mix. OutFigures is overwritten as a whole, so
// nothing of an earlier measurement survives in it.
void FBwTowerCurves::MeasureTower(const FBwTowerSpec& Spec, const FBwTowerStats& Stats,
                                  const std::array<FBwTowerDps, 2>* const Cascade, FBwCurveFigures& OutFigures,
                                  bool& bOutDot, const bool bCardOnly)
{
    bOutDot = BwTowerCurvesPrivate::HasDamageOverTime(Spec);
    // With bCardOnly, or without damage over time, one scenario is measured and the loop at the
    // end copies it to the others. Callers that read only the first scenario save the work this
    // way.
    const int32 Scenarios = bOutDot && !bCardOnly ? BwCurveScenarioCount : 1;
    // The order is the order of the scenario index in the figures: whole stacks at 0, then half,
    // then detonated.
    const float StatusShares[BwCurveScenarioCount] = {
        BwCardStackPayShare(EBwStackPay::Whole, Spec, Stats, Rules.Get()),
        BwCardStackPayShare(EBwStackPay::Half, Spec, Stats, Rules.Get()),
        BwCardStackPayShare(EBwStackPay::Detonated, Spec, Stats, Rules.Get())};

    OutFigures = FBwCurveFigures();
    // The member is a scratch buffer that keeps its memory between calls. Its content is
    // overwritten by the next measurement, so nothing may hold on to it, and two measurements
    // can't run on one object at the same time.
    TArray<FBwCurveMeasures>& AtPoints = PointFigures;
    AtPoints.resize(Points.size());
    for (int32 Scenario = 0; Scenario < Scenarios; ++Scenario)
    {
        for (size_t Point = 0; Point < Points.size(); ++Point)
        {
            const FBwDpsTarget Target{Points[Point].Armor, Points[Point].Share, 0.0f, StatusShares[Scenario]};
            const FBwTowerDps Dps = BwEstimateTowerDps(Spec, Stats, Target, 1.0f, Rules.Get());
            FBwCurveMeasures& Sample = AtPoints[Point];
            Sample = {Dps.Single, Dps.Group, Dps.Crowd, Dps.Start};
            if (!Cascade)
            {
                continue;
            }
            // The cascade is known at armour 0 and 20 only and blended linearly between them. With
            // 100 at 0 and 40 at 20, armour 12 gives A = 0.6 and 100 - 60 * 0.6 = 64. Armour above
            // 20 takes the value at 20.
            const float A = std::clamp(Points[Point].Armor * 0.05f, 0.0f, 1.0f);
            const auto Blend = [&](const float AtZero, const float AtTwenty)
            { return AtZero + (AtTwenty - AtZero) * A; };
            const float Single = Blend((*Cascade)[0].Single, (*Cascade)[1].Single);
            const float Group = Blend((*Cascade)[0].Group, (*Cascade)[1].Group);
            const float Crowd = Blend((*Cascade)[0].Crowd, (*Cascade)[1].Crowd);
            // This must come before Single is raised, because it uses the tower's own ratio of
            // Start to Single. With Single 50, Start 25 and a cascade of 40, Start gains 20 and
            // becomes 45. A tower with no Single of its own gets the cascade in full.
            Sample.Start += Sample.Single > 0.0f ? Single * Sample.Start / Sample.Single : Single;
            Sample.Single += Single;
            Sample.Group += Group;
            Sample.Crowd += Crowd;
        }
        for (size_t Column = 0; Column < ColumnPoints.size(); ++Column)
        {
            OutFigures.Values[Scenario][Column] = AtPoints[static_cast<size_t>(ColumnPoints[Column])];
        }
        FBwCurveMeasures& MixColumn = OutFigures.Values[Scenario][BwCurveMixColumn];
        if (Table.Mix.empty())
        {
            // Without an enemy mix the unarmoured column stands in for it.
            MixColumn = OutFigures.Values[Scenario][0];
            continue;
        }
        for (int32 Measure = 0; Measure < BwCurveMeasureCount; ++Measure)
        {
            double Weights = 0.0;
            double Quotients = 0.0;
            for (size_t Entry = 0; Entry < Table.Mix.size(); ++Entry)
            {
                // An enemy kind weighs as much as all the health it brings into the wave.
                const double Weight = Table.Mix[Entry].Units * static_cast<double>(Table.Mix[Entry].Health);
                const double Value = AtPoints[static_cast<size_t>(MixPoints[Entry])].Get(Measure);
                Weights += Weight;
                // Health divided by damage a second is the time spent on that kind, so the result
                // is total health over total time, a harmonic mean. Two kinds of weight 100 with
                // values 10 and 40 give 200 / (10 + 2.5) = 16, not 25. The floor avoids dividing
                // by 0 and lets a kind the tower can't hurt pull the mix down to almost nothing.
                Quotients += Weight / std::max(Value, 1e-9);
            }
            MixColumn.Get(Measure) = Quotients > 0.0 ? static_cast<float>(Weights / Quotients) : 0.0f;
        }
    }
    for (int32 Scenario = Scenarios; Scenario < BwCurveScenarioCount; ++Scenario)
    {
        for (int32 Column = 0; Column < BwCurveColumnCount; ++Column)
        {
            OutFigures.Values[Scenario][Column] = OutFigures.Values[0][Column];
        }
    }
}

// Finds what a kind deals for a given sum of gold. From its total cost on, that is one tower at
// its top tier with the rest of the gold turned into levels.
void FBwTowerCurves::MeasureAtGold(const UBwTowerDefinition& Definition, const double Gold, FBwCurveFigures& OutFigures,
                                   float& OutLevelsPast, const bool bCardOnly)
{
    using namespace BwTowerCurvesPrivate;
    const FBwTowerSpec& Kind = Definition.Spec;
    bool bDot = false;
    if (Gold < static_cast<double>(Kind.GetTotalCost()))
    {
        // A share of one tower.
        OutLevelsPast = 0.0f;
        MeasureTower(Kind, BwGetTowerStats(Kind, 1, 1, Rules.Get()), nullptr, OutFigures, bDot, bCardOnly);
        // The share is taken of the first tier's cost, so it can be above 1. With Cost 100, a
        // total cost of 700 and 350 gold, the first tier's figures count 3.5 times. The minimum of
        // 1 keeps a free tower from dividing by 0.
        const float Share = static_cast<float>(Gold / static_cast<double>(std::max<int64>(Kind.Cost, 1)));
        for (auto& Scenario : OutFigures.Values)
        {
            for (FBwCurveMeasures& Column : Scenario)
            {
                for (int32 Measure = 0; Measure < BwCurveMeasureCount; ++Measure)
                {
                    Column.Get(Measure) *= Share;
                }
            }
        }
        return;
    }
    const FBwTowerSpec Spec = AtWorth(Kind, Gold, Rules.Get());
    OutLevelsPast = Spec.ValueLevels;
    MeasureTower(Spec, BwGetTowerStats(Spec, TopTier(Spec), 1, Rules.Get()), nullptr, OutFigures, bDot, bCardOnly);
}

int32 FBwTowerCurves::IndexOf(const UBwTowerDefinition& Definition) const
{
    const auto Found = std::find(AllTowers.begin(), AllTowers.end(), &Definition);
    // A tower outside the list gives -1, so all such towers of one level would share a cache key.
    return Found == AllTowers.end() ? -1 : static_cast<int32>(Found - AllTowers.begin());
}

FBwCurveMeasures FBwTowerCurves::GetMixFigures(const UBwTowerDefinition& Definition, const int32 Level)
{
    // Tower 4 at level 10 has the key 10004. Keys stay distinct as long as there are fewer than
    // 1000 towers.
    const int32 Key = IndexOf(Definition) + 1000 * Level;
    const auto Found = MixCache.find(Key);
    if (Found != MixCache.end())
    {
        return Found->second;
    }
    const FBwLevelledTower Tower = BwMakeLevelledTower(Definition, Level, Rules.Get());
    FBwCurveFigures Figures;
    bool bDot = false;
    // The cache holds only the first scenario's mix, so measuring the card scenario is enough.
    MeasureTower(Tower.Spec, Tower.Stats, nullptr, Figures, bDot, true);
    return MixCache[Key] = BwTowerCurvesPrivate::Mix(Figures);
}

// The gold itself is the key, so towers of the same cost share one measurement. Without a
// benchmark the figures are 0, which keeps GetLiftedTower from lifting anything.
FBwCurveMeasures FBwTowerCurves::GetBenchmarkAtGold(const int64 Gold)
{
    if (!BenchmarkTower)
    {
        return FBwCurveMeasures{};
    }
    const auto Found = BenchmarkCache.find(Gold);
    if (Found != BenchmarkCache.end())
    {
        return Found->second;
    }
    FBwCurveFigures Figures;
    float LevelsPast = 0.0f;
    MeasureAtGold(*BenchmarkTower, static_cast<double>(Gold), Figures, LevelsPast, true);
    return BenchmarkCache[Gold] = BwTowerCurvesPrivate::Mix(Figures);
}

// Raises a tower's damage until its single and group figures in the mix together match those of
// the benchmark bought for the same gold. The result is cached by tower and level, so each lift is
// recorded in the table once.
FBwLiftedTower FBwTowerCurves::GetLiftedTower(const UBwTowerDefinition& Definition, const int32 Level)
{
    using namespace BwTowerCurvesPrivate;
    const int32 Key = IndexOf(Definition) + 1000 * Level;
    const auto Found = LiftCache.find(Key);
    if (Found != LiftCache.end())
    {
        return Found->second;
    }
    FBwLiftedTower Lifted;
    Lifted.Tower = BwMakeLevelledTower(Definition, Level, Rules.Get());
    Lifted.Mix = GetMixFigures(Definition, Level);
    // The benchmark is the measure itself, and a tower that doesn't fight has no damage to raise.
    // Both keep their plain stats and get no entry in the table's lifts.
    if (BenchmarkTower && &Definition != BenchmarkTower && Definition.Spec.IsFighter())
    {
        const float Target = SingleAndGroup(GetBenchmarkAtGold(Lifted.Tower.Cost));
        // Armour and unscaled effects keep the figures from following the factor exactly, so it is
        // corrected in up to four rounds. With a target of 200 and a figure of 100 at factor 1 the
        // next factor is 2; if that measures 160, the one after is 2 * 200 / 160 = 2.5.
        for (int32 Round = 0; Target > 0.0f && Round < 4; ++Round)
        {
            const float Own = SingleAndGroup(Lifted.Mix);
            // Dividing by almost nothing would blow the factor up. The negated test also stops on
            // a figure that isn't a number.
            if (!(Own > 0.001f))
            {
                break;
            }
            // The lower bound of 1 means a tower stronger than the benchmark is never weakened,
            // and 50 bounds what a hopeless one can get.
            const float Factor = std::clamp(Lifted.Factor * Target / Own, 1.0f, 50.0f);
            if (std::fabs(Factor - Lifted.Factor) <= 0.0001f)
            {
                break;
            }
            // Each round starts from the unlifted stats, because Factor is the whole lift and not
            // a step on top of the last one.
            FBwTowerStats Scaled = Lifted.Tower.Stats;
            ScaleDamage(Scaled, Factor);
            FBwCurveFigures Figures;
            bool bDot = false;
            MeasureTower(Lifted.Tower.Spec, Scaled, nullptr, Figures, bDot, true);
            Lifted.Mix = Mix(Figures);
            Lifted.Factor = Factor;
            // Within one percent of the target is close enough to spare the remaining rounds.
            if (std::fabs(SingleAndGroup(Lifted.Mix) / Target - 1.0f) < 0.01f)
            {
                break;
            }
        }
        // The tower's own stats are scaled here for the first and only time, with the factor last
        // measured.
        ScaleDamage(Lifted.Tower.Stats, Lifted.Factor);
        Table.Lifts.push_back({NameOf(Definition), Level, Lifted.Tower.Cost, Lifted.Factor});
    }
    return LiftCache[Key] = Lifted;
}

// Returns the index of a matching point or appends a new one. Enemy kinds with the same armour and
// damage share thus cost one estimate between them.
int32 FBwTowerCurves::FindOrAddPoint(const float Armor, const float Share)
{
    for (size_t Index = 0; Index < Points.size(); ++Index)
    {
        if (std::fabs(Points[Index].Armor - Armor) <= 1e-8f && std::fabs(Points[Index].Share - Share) <= 1e-8f)
        {
            return static_cast<int32>(Index);
        }
    }
    Points.push_back({Armor, Share});
    return static_cast<int32>(Points.size()) - 1;
}

// Works out how many of each enemy kind the wave of the mix holds on average, and adds the points
// the towers must be measured at for them. The counts are expected values and may be fractions.
void FBwTowerCurves::AddWeightedPoints()
{
    using namespace BwTowerCurvesPrivate;
    const FBwEndlessRules& Endless = Rules->Endless;
    double TotalWeight = 0.0;
    for (const FBwEndlessEnemy& Entry : Endless.Enemies)
    {
        TotalWeight += Entry.Enemy && Entry.FirstWave <= MixWave ? Entry.Weight : 0.0;
    }
    if (!(TotalWeight > 0.0))
    {
        // With no enemy to draw from, Table.Mix stays empty and MeasureTower falls back to the
        // first column.
        return;
    }
    const int32 Groups = std::max(Endless.GroupsPerWave, 1);
    // With a base of 10, 2 more a wave and 4 groups this is (10 + 38) / 4 = 12. The integer
    // division drops the remainder.
    const int64 PerGroup =
        (int64(Endless.BaseCount) + int64(std::lround(Endless.CountPerWave * MixWaveGrowth))) / int64(Groups);
    TArray<const UBwEnemyDefinition*> Kinds;
    TArray<double> Units;
    const auto Add = [&Kinds, &Units](const UBwEnemyDefinition* const Kind, const double Amount)
    {
        // A kind that comes from several sources is added up under one entry, found by its
        // pointer.
        const auto Found = std::find(Kinds.begin(), Kinds.end(), Kind);
        if (Found == Kinds.end())
        {
            Kinds.push_back(Kind);
            Units.push_back(Amount);
            return;
        }
        Units[static_cast<size_t>(Found - Kinds.begin())] += Amount;
    };
    for (const FBwEndlessEnemy& Entry : Endless.Enemies)
    {
        if (!Entry.Enemy || Entry.FirstWave > MixWave)
        {
            continue;
        }
        // A MaxInGroup of 0 or less means no limit, and a limit above the group's size changes
        // nothing.
        const int64 InGroup = Entry.MaxInGroup > 0 && Entry.MaxInGroup < PerGroup ? Entry.MaxInGroup : PerGroup;
        // A kind with 3 of a total weight of 12 leads a quarter of the groups. With 4 groups of 12
        // that makes 4 * 0.25 * 12 = 12 units.
        Add(Entry.Enemy, Groups * (Entry.Weight / TotalWeight) * static_cast<double>(InGroup));
    }
    for (const FBwEndlessEscort& Escort : Endless.Escorts)
    {
        if (!Escort.Enemy || Escort.FirstWave > MixWave)
        {
            continue;
        }
        double SameKind = 0.0;
        for (const FBwEndlessEnemy& Entry : Endless.Enemies)
        {
            SameKind += Entry.Enemy == Escort.Enemy && Entry.FirstWave <= MixWave ? Entry.Weight : 0.0;
        }
        // Groups already made of the escort's own kind are counted as getting no escort. If that
        // kind holds a quarter of the weight, 4 groups and a chance of 0.5 give 0.75 * 4 * 0.5 =
        // 1.5 units.
        const double Amount = (1.0 - SameKind / TotalWeight) * Groups * Escort.Chance;
        if (Amount > 0.0)
        {
            Add(Escort.Enemy, Amount);
        }
    }
    // Segments, tails and what a kind splits into come along with it.
    const size_t Gathered = Kinds.size();
    // The bound was taken before the loop because Add can append kinds while it runs. The appended
    // ones aren't expanded in turn, so a kind that splits into itself or forms a ring can't keep
    // the loop going.
    for (size_t Index = 0; Index < Gathered; ++Index)
    {
        const UBwEnemyDefinition& Kind = *Kinds[Index];
        // This is a copy on purpose: Add may grow Units, and a reference into it would then
        // dangle.
        const double Amount = Units[Index];
        if (Kind.Segments.Body && Kind.Segments.BodyCount > 0)
        {
            Add(Kind.Segments.Body, Kind.Segments.BodyCount * Amount);
        }
        if (Kind.Segments.Tail)
        {
            Add(Kind.Segments.Tail, Amount);
        }
        if (Kind.SplitsInto && Kind.SplitCount > 0)
        {
            Add(Kind.SplitsInto, Kind.SplitCount * Amount);
        }
    }
    for (size_t Index = 0; Index < Kinds.size(); ++Index)
    {
        const UBwEnemyDefinition& Kind = *Kinds[Index];
        Table.Mix.push_back(
            {Kind.DisplayName.ToString(), Units[Index], Kind.MaxHealth, Kind.Armor, Kind.MinDamageFraction});
        // MixPoints runs parallel to Table.Mix, and MeasureTower reads both with one index, so an
        // entry must be added to both or neither.
        MixPoints.push_back(FindOrAddPoint(Kind.Armor, Kind.MinDamageFraction));
    }
}

// Averages the standard towers at one budget by their geometric mean, for each scenario, column
// and measure on its own. 10 and 1000 give 100, so a single strong tower can't dominate as it
// would in a plain mean.
void FBwTowerCurves::MeasureStandard(const int32 Budget)
{
    FBwStandardPoint Point;
    Point.Gold = Budgets[static_cast<size_t>(Budget)];
    double LogSums[BwCurveScenarioCount][BwCurveColumnCount][BwCurveMeasureCount] = {};
    int32 Counts[BwCurveScenarioCount][BwCurveColumnCount][BwCurveMeasureCount] = {};
    for (const UBwTowerDefinition* const Tower : StandardTowers)
    {
        FBwCurveFigures Figures;
        float LevelsPast = 0.0f;
        MeasureAtGold(*Tower, Point.Gold, Figures, LevelsPast, false);
        for (int32 S = 0; S < BwCurveScenarioCount; ++S)
        {
            for (int32 C = 0; C < BwCurveColumnCount; ++C)
            {
                for (int32 M = 0; M < BwCurveMeasureCount; ++M)
                {
                    const float Value = Figures.Values[S][C].Get(M);
                    // The logarithm needs a value above 0. Leaving zeros out of the count as well
                    // means that towers without a group figure, say, don't drag the others down.
                    if (Value > 0.0f)
                    {
                        LogSums[S][C][M] += std::log(static_cast<double>(Value));
                        ++Counts[S][C][M];
                    }
                }
            }
        }
    }
    for (int32 S = 0; S < BwCurveScenarioCount; ++S)
    {
        for (int32 C = 0; C < BwCurveColumnCount; ++C)
        {
            for (int32 M = 0; M < BwCurveMeasureCount; ++M)
            {
                const int32 Count = Counts[S][C][M];
                Point.Figures.Values[S][C].Get(M) =
                    Count > 0 ? static_cast<float>(std::exp(LogSums[S][C][M] / Count)) : 0.0f;
            }
        }
    }
    Table.Standard.push_back(Point);
}

// Finds how much a number of skill points raises the standard towers' single damage, at each of
// the skill budgets. The same spec and tier are estimated with and without the training, so the
// ratio holds the training alone.
void FBwTowerCurves::MeasureSkills(const int32 Step)
{
    using namespace BwTowerCurvesPrivate;
    FBwSkillLift Lift;
    Lift.Points = SkillPointSteps[Step];
    const TArray<FBwSkillRank> Ranks = Rules->PlanSkillRanks(Lift.Points, 0);
    const FBwTraining Training = Rules->MakeTraining([&Ranks](const FName Node) { return BwSkillRankIn(Ranks, Node); });
    // One fixed target, with armour 12 and a damage share of 0.2, serves both estimates and keeps
    // the ratios comparable between towers.
    const FBwDpsTarget Target{12.0f, 0.2f, 0.0f, 1.0f};
    for (size_t Budget = 0; Budget < std::size(SkillBudgets); ++Budget)
    {
        const double Gold = SkillBudgets[Budget];
        double LogSum = 0.0;
        int32 Count = 0;
        for (const UBwTowerDefinition* const Tower : StandardTowers)
        {
            // A tower the gold can't pay for in full is left out here; MeasureAtGold would take a
            // share of one instead.
            if (static_cast<double>(Tower->Spec.GetTotalCost()) > Gold)
            {
                continue;
            }
            const FBwTowerSpec Spec = AtWorth(Tower->Spec, Gold, Rules.Get());
            const int32 Tier = TopTier(Spec);
            const FBwTowerStats Plain = BwGetTowerStats(Spec, Tier, 1, Rules.Get());
            const FBwTowerStats Trained = BwGetTrainedTowerStats(Spec, Tier, 1, Rules.Get(), &Training);
            const float Before = BwEstimateTowerDps(Spec, Plain, Target, 1.0f, Rules.Get()).Single;
            const float After = BwEstimateTowerDps(Spec, Trained, Target, 1.0f, Rules.Get()).Single;
            if (Before > 0.0f && After > 0.0f)
            {
                LogSum += std::log(static_cast<double>(After) / static_cast<double>(Before));
                ++Count;
            }
        }
        // The ratios are averaged geometrically: 1.25 and 1.8 give 1.5. When no tower counts, 1
        // says that there is no lift.
        Lift.Ratio[Budget] = Count > 0 ? static_cast<float>(std::exp(LogSum / Count)) : 1.0f;
    }
    Table.Skills.push_back(Lift);
}

void FBwTowerCurves::MeasureLevels(const int32 Item)
{
    using namespace BwTowerCurvesPrivate;
    // The quotient is the tower and the remainder the level. Item 25 is tower 1 and step 3, which
    // is level 4.
    const UBwTowerDefinition& Definition = *MeasuredTowers[static_cast<size_t>(Item / LevelStepCount)];
    const FBwLevelledTower Tower = BwMakeLevelledTower(Definition, LevelSteps[Item % LevelStepCount], Rules.Get());
    // The reference into Table.Rows holds to the end, as MeasureTower doesn't add rows.
    FBwCurveRow& Row = Table.Rows.emplace_back();
    Row.Group = BwCurveRowGroup::Single;
    Row.Name = NameOf(Definition);
    Row.Level = Tower.Level;
    Row.Gold = Tower.Cost;
    MeasureTower(Tower.Spec, Tower.Stats, nullptr, Row.Figures, Row.bDot, false);
}

// Measures a merge plainly first and then, with a benchmark, once more with both towers lifted to
// the benchmark's strength. The second figure shows what the merge itself brings when neither
// partner is weak for its price.
void FBwTowerCurves::MeasurePair(const int32 Item)
{
    using namespace BwTowerCurvesPrivate;
    const FBwCurveMergePair Pair = MergePairs[static_cast<size_t>(Item)];
    const FBwLevelledTower First = BwMakeLevelledTower(*Pair.First, Pair.Level, Rules.Get());
    const FBwLevelledTower Second = BwMakeLevelledTower(*Pair.Second, Pair.Level, Rules.Get());
    const FBwLevelledTower Merged = BwMakeMergedLevelledTower(First, Second, *Rules);
    FBwCurveRow Row;
    Row.Group = BwCurveRowGroup::Pair;
    Row.Base = NameOf(*Pair.First);
    Row.Merged = NameOf(*Pair.Second);
    Row.Name = Row.Base + "+" + Row.Merged;
    Row.Level = Pair.Level;
    Row.Gold = Merged.Cost;
    MeasureTower(Merged.Spec, Merged.Stats, nullptr, Row.Figures, Row.bDot, false);

    const FBwCurveMeasures A = GetMixFigures(*Pair.First, Pair.Level);
    const FBwCurveMeasures B = GetMixFigures(*Pair.Second, Pair.Level);
    const FBwCurveMeasures M = Mix(Row.Figures);
    // The merged tower is compared with its two parts standing side by side at the same level. 90
    // merged against 30 + 30 apart gives 1.5, and above 1 the merge pays off.
    Row.OverApartMix = OverApart(SingleAndGroup(M), SingleAndGroup(A) + SingleAndGroup(B));
    Row.OverApartSingle = OverApart(M.Single, A.Single + B.Single);
    Row.OverApartGroup = OverApart(M.Group, A.Group + B.Group);

    if (BenchmarkTower)
    {
        const FBwLiftedTower LiftedFirst = GetLiftedTower(*Pair.First, Pair.Level);
        const FBwLiftedTower LiftedSecond = GetLiftedTower(*Pair.Second, Pair.Level);
        // When neither tower was raised, the lifted merge would equal the plain one, so its
        // figures are reused and the second measurement is saved.
        FBwCurveFigures Lifted = Row.Figures;
        if (LiftedFirst.Factor > 1.0f || LiftedSecond.Factor > 1.0f)
        {
            // The towers are lifted before they are merged, because each has its own factor and
            // the merge mixes their stats.
            const FBwLevelledTower Both = BwMakeMergedLevelledTower(LiftedFirst.Tower, LiftedSecond.Tower, *Rules);
            bool bDot = false;
            MeasureTower(Both.Spec, Both.Stats, nullptr, Lifted, bDot, false);
        }
        Row.bLifted = true;
        Row.Lift = {LiftedFirst.Factor, LiftedSecond.Factor};
        for (int32 Scenario = 0; Scenario < BwCurveScenarioCount; ++Scenario)
        {
            Row.LiftedMix[Scenario] = Mix(Lifted, Scenario);
        }
        // The ratio uses the first scenario only, since the mixes kept in the lift cache hold no
        // other.
        Row.LiftedOverApartMix = OverApart(SingleAndGroup(Row.LiftedMix[0]),
                                           SingleAndGroup(LiftedFirst.Mix) + SingleAndGroup(LiftedSecond.Mix));
    }
    Table.Rows.push_back(std::move(Row));
}

void FBwTowerCurves::MeasurePower(const int32 Item)
{
    using namespace BwTowerCurvesPrivate;
    const UBwTowerDefinition& Definition = *MeasuredTowers[static_cast<size_t>(Item / PowerBudgetCount)];
    const double Budget = PowerBudgets[Item % PowerBudgetCount];
    // A tower's first budget opens its curve, even when it is too small for a point. The later
    // ones add to the last curve, so the items must run in order.
    if (Item % PowerBudgetCount == 0)
    {
        FBwPowerCurve& Curve = Table.Power.emplace_back();
        Curve.Kind = NameOf(Definition);
        Curve.bDot = HasDamageOverTime(Definition.Spec);
    }
    if (Budget < static_cast<double>(Definition.Spec.GetTotalCost()))
    {
        // Budgets below the full price leave no point, so a curve can have fewer than 15 points,
        // and its positions don't match those of PowerBudgets.
        return;
    }
    FBwPowerPoint Point;
    Point.Gold = Budget;
    MeasureAtGold(Definition, Budget, Point.Figures, Point.LevelsPast, false);
    Table.Power.back().Points.push_back(Point);
}

bool FBwTowerCurves::MeasureSignature(const int32 Item)
{
    using namespace BwTowerCurvesPrivate;
    // The entry is copied, so it stays valid when the list is changed below.
    const FBwCurveSignatureEntry Entry = SignatureEntries[static_cast<size_t>(Item)];
    const FBwFusionRow& Fusion = *BwFusionRow(Entry.Row);
    const TArray<const UBwTowerDefinition*> Towers = FusionTowers(*Rules, Fusion);
    if (Towers.empty())
    {
        UE_LOG(LogBwCore, Warning, "Curves: %s: a tower of its isn't in the rules.", *Fusion.DisplayName.ToString());
        SignatureEntries.erase(SignatureEntries.begin() + Item);
        --Table.WebsTotal;
        // The entry was planned as two steps, so the plan is worked out again and the progress can
        // still reach its end.
        PlanSteps();
        return false;
    }
    FBwLevelledTower Merged = BwMakeLevelledTower(*Towers[0], Entry.Level, Rules.Get());
    // The towers are merged from left to right: the first two, then the third into their result.
    // The row's order of traits thus decides which tower is the base.
    for (size_t Next = 1; Next < Towers.size(); ++Next)
    {
        Merged =
            BwMakeMergedLevelledTower(Merged, BwMakeLevelledTower(*Towers[Next], Entry.Level, Rules.Get()), *Rules);
    }
    FBwCurveRow& Row = Table.Rows.emplace_back();
    Row.Group = BwCurveRowGroup::Signature;
    Row.Name = Fusion.DisplayName.ToString();
    Row.Level = Entry.Level;
    Row.Gold = Merged.Cost;
    MeasureTower(Merged.Spec, Merged.Stats, nullptr, Row.Figures, Row.bDot, false);
    // The row is remembered by its index, because further rows can move the array in memory.
    // Merged is moved away only here, after its cost and stats have been read.
    SignatureTowers.emplace_back(std::move(Merged), static_cast<int32>(Table.Rows.size()) - 1);
    return true;
}

// Plays the cascade of a signature tower and measures its row again with that damage added. The
// figures from the signature state are replaced, not added to.
void FBwTowerCurves::MeasureWeb(const int32 Item)
{
    const auto& [Tower, RowIndex] = SignatureTowers[static_cast<size_t>(Item)];
    const int32 Reach = Tower.Spec.GetCrowdSize(Tower.Stats);
    // The crowd is at least 5 and otherwise as large as the tower's reach: 3 gives 5 and 8 gives
    // 8.
    const int32 Crowd = Reach < 6 ? 5 : Reach;
    // Armour 0 must come first and 20 second, because MeasureTower blends between the two by
    // position.
    const std::array<FBwTowerDps, 2> Cascade = {
        BwEstimateCascadeDps(Tower.Spec, Tower.Stats, {0.0f, 0.2f, 0.0f, 1.0f}, 1.0f, Rules.Get(), Crowd),
        BwEstimateCascadeDps(Tower.Spec, Tower.Stats, {20.0f, 0.2f, 0.0f, 1.0f}, 1.0f, Rules.Get(), Crowd)};
    FBwCurveRow& Row = Table.Rows[static_cast<size_t>(RowIndex)];
    MeasureTower(Tower.Spec, Tower.Stats, &Cascade, Row.Figures, Row.bDot, false);
    Row.bWeb = true;
    // The peak is the cascade's own highest single or group figure at either armour, without the
    // tower's direct damage.
    Row.WebPeak = std::max({Cascade[0].Single, Cascade[0].Group, Cascade[1].Single, Cascade[1].Group});
    ++Table.WebsPlayed;
}

FBwCurveTable BwRunTowerCurvesToEnd(const UBwGameRules* const Rules)
{
    FBwReportsCalculation Calculation(Rules);
    // The loop has no body because Advance does the work and returns true once it is finished.
    while (!Calculation.Advance(BwTowerCurvesPrivate::SliceSeconds))
    {
    }
    // The table is a member of a local object, which a plain return would copy; the move avoids
    // that.
    return std::move(Calculation.Curves.Table);
}

std::span<const int32> BwCurveSkillPointSteps()
{
    // The span points at a constant array that lasts as long as the program, so callers may keep
    // it.
    return BwTowerCurvesPrivate::SkillPointSteps;
}

std::span<const double> BwReportScoreSteps()
{
    return BwTowerCurvesPrivate::PowerBudgets;
}

float BwCurvesProgress(const FBwTowerCurves& Curves)
{
    if (Curves.Table.bComplete || Curves.State == EBwCurvesState::Done)
    {
        return 1.0f;
    }
    const float Share = static_cast<float>(Curves.StepsDone) / static_cast<float>(std::max(Curves.StepsPlanned, 1));
    // The cap of 0.999 keeps unfinished work from showing as complete when the steps done reach
    // the plan before the state is Done.
    return std::clamp(Share, 0.0f, 0.999f);
}
