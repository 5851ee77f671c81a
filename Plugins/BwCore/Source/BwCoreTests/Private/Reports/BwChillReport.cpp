/*
 * Measures how much of their speed enemies keep under Frost towers, by playing small simulations
 * away from the match. Each trial puts one tower beside a row of dummies, steps the simulation for
 * 30 seconds and samples the dummies after each step. The report plays a plain Frost at fixed
 * levels, then each signature holding a Frost at the levels asked for, once with its web off and
 * once with it on. The steady web-on results are gathered by level and summed up at the end.
 */
#include "BwLog.h"
#include "HAL/PlatformTime.h"
#include "Math/Vector.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Reports/BwReportContext.h"
#include "Reports/BwReportTrials.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTraining.h"
#include "Sim/State/BwSimEvents.h"
#include "Sim/State/BwSimState.h"
#include "TowerNumbers/BwFusionTable.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <algorithm>
#include <cstdlib>

namespace BwChillReportPrivate
{
constexpr float LaneLength = 12000.0f;
constexpr float RowCentre = 6000.0f;
constexpr float RowSpacing = 50.0f;
constexpr double TowerSide = 150.0;
// At 30 steps a second this is 30 seconds, of which the first 300 steps, 10 seconds, count as
// early. The log texts name these times, so they have to change together.
constexpr int32 Steps = 900;
constexpr int32 EarlySteps = 300;
constexpr float StepSeconds = 1.0f / 30.0f;
constexpr float FloorFactor = 0.115f;
// The ladder for the plain Frost. The levels switch doesn't change it.
constexpr int32 PlainLevels[] = {1, 3, 6, 10, 20, 30, 50};
// The ladder for the merged towers, used when the command line gives none.
constexpr int32 DefaultLevels[] = {1, 4, 7, 11, 16, 21, 31, 51};

// The trial hears nothing of what happens.
class FBwChillEvents final : public IBwSimEvents
{
public:
    // Left empty because the trial reads its results from the enemies in the state after each
    // step.
    void OnCascadeLink(const FBwSimTower&, int32, const FVector&, const TArray<FVector>&, const TArray<FVector>&,
                       const TArray<FVector>&) override
    {
    }
};

// The starting values describe an enemy that nothing has slowed, and they stand if no sample is
// taken. All but KeptEarly cover the steady part after the first 10 seconds; Chills is the average
// number of running timed slows on an enemy.
struct FBwChillTrial
{
    double KeptEarly = 1.0;
    double KeptLate = 1.0;
    double FloorShare = 0.0;
    double Chills = 0.0;
    double IcedShare = 0.0;
};

// The tower alone at the feet of a row of dummies that never die and never walk: how much of their speed its
// slows, chills and web leave them, early and once steady.
FBwChillTrial RunChillTrial(const FBwTowerSpec& Spec, const FBwTowerStats& Stats, const int32 Crowd, const bool bWeb,
                            const UBwGameRules& Rules)
{
    // The strong pointer keeps the dummy's definition from being garbage collected while the
    // simulation uses it.
    const TStrongObjectPtr<UBwEnemyDefinition> Dummy(NewObject<UBwEnemyDefinition>());
    Dummy->DisplayName = FText::FromString("Dummy");
    FBwChillEvents Events;
    FBwSimState State;
    // The state holds plain pointers to the rules and the events. Events is declared before State,
    // so it outlives it.
    State.Rules = &Rules;
    State.Events = &Events;
    // This flag is the one thing that differs between the web-off and web-on runs of a tower.
    State.bCreditTowers = bWeb;
    State.Lanes.push_back(MakeShared<FBwStraightLane>(LaneLength));
    FBwEnemyStats DummyStats;
    // Huge health and no speed keep the row in place in front of the tower. Slows can still be
    // measured, as the trial reads the speed factor and not the distance walked.
    DummyStats.MaxHealth = 1e30f;
    DummyStats.Speed = 0.0f;
    TArray<int32> Ids;
    for (int32 Index = 0; Index < Crowd; ++Index)
    {
        // Centres the row on RowCentre. With 20 dummies the first stands at 6000 - 9.5 * 50 = 5525
        // and the last at 6475, while a single one stands at 6000.
        const float Distance =
            RowCentre + (static_cast<float>(Index) - static_cast<float>(Crowd - 1) / 2.0f) * RowSpacing;
        Ids.push_back(State.SpawnEnemy(Dummy.Get(), DummyStats, Distance, Index, nullptr, 0));
    }
    // AddTower takes a spec and not stats, so the stats of the level under test are carried in
    // through this one.
    const FBwTowerSpec Played = BwSpecPlayingStats(Spec, Stats);
    State.AddTower(Played, FVector(RowCentre, TowerSide, 0.0), 0, FBwTraining(), Played.Cost);

    double Time = 0.0;
    double EarlySum = 0.0;
    double LateSum = 0.0;
    int64 Early = 0;
    int64 Late = 0;
    int64 Floor = 0;
    int64 Iced = 0;
    int64 ChillCount = 0;
    for (int32 Step = 0; Step < Steps; ++Step)
    {
        State.PurgeRemovedEnemies();
        // The clock moves on before the step, so the step and the check of the slows' end times
        // below use the same time.
        Time += StepSeconds;
        State.Step(StepSeconds, Time);
        for (const int32 Id : Ids)
        {
            // Looked up by id on each step, so no pointer is held across a step. A dummy that
            // isn't found adds no sample.
            FBwSimEnemy* const Enemy = State.FindEnemy(Id);
            if (!Enemy)
            {
                continue;
            }
            // Filled up again after each step, so damage never adds up over the trial.
            Enemy->Health = Enemy->Stats.MaxHealth;
            const double Factor = Enemy->GetSpeedFactor();
            // Early samples go into the early average alone and skip the steady counts below.
            if (Step < EarlySteps)
            {
                EarlySum += Factor;
                ++Early;
                continue;
            }
            LateSum += Factor;
            ++Late;
            Floor += Factor <= FloorFactor ? 1 : 0;
            Iced += Enemy->bChilled ? 1 : 0;
            // A slow that has run out may still be in the list, so just those ending after the
            // current time are counted.
            ChillCount += std::count_if(Enemy->TimedSlows.begin(), Enemy->TimedSlows.end(),
                                        [Time](const FBwTimedSlow& Slow) { return Slow.EndTime > Time; });
        }
    }
    FBwChillTrial Trial;
    // Averaged over the samples really taken. With 20 dummies present throughout, that is 20 * 300
    // = 6000 early and 20 * 600 = 12000 late.
    Trial.KeptEarly = Early > 0 ? EarlySum / static_cast<double>(Early) : 1.0;
    if (Late > 0)
    {
        const double Samples = static_cast<double>(Late);
        Trial.KeptLate = LateSum / Samples;
        Trial.FloorShare = static_cast<double>(Floor) / Samples;
        Trial.Chills = static_cast<double>(ChillCount) / Samples;
        Trial.IcedShare = static_cast<double>(Iced) / Samples;
    }
    return Trial;
}

FString RowText(const FBwTowerStats& Stats, const FBwChillTrial& Off, const FBwChillTrial& On)
{
    // SlowMultiplier is the share of speed kept, so 0.7 is printed as a slow of 30%. The web-off
    // trial gives just its two kept shares; the floor, chills and iced figures come from the
    // web-on one.
    return FString::Printf("slow %3.0f%% for %4.1f s, nova every %4.1f s, deep chill %3.1f s | web off kept %3.0f%% / "
                           "%3.0f%% | web on kept %3.0f%% / %3.0f%%, at the floor %3.0f%%, %4.1f chills, iced %3.0f%%",
                           (1.0f - Stats.SlowMultiplier) * 100.0f, Stats.SlowDuration, Stats.NovaSeconds,
                           Stats.NovaFreezeDuration, Off.KeptEarly * 100.0, Off.KeptLate * 100.0, On.KeptEarly * 100.0,
                           On.KeptLate * 100.0, On.FloorShare * 100.0, On.Chills, On.IcedShare * 100.0);
}

// The switches' bounds: a level no ladder reaches, and a crowd the trial still plays in moments.
constexpr int32 MostLevel = 400;
// The trial looks at each dummy on each of its 900 steps, so its time grows with the crowd.
constexpr int32 MostCrowd = 200;

// A whole number switch held between 1 and Most; Fallback when it is absent.
int32 ReadAtLeastOne(const char* const Switch, const int32 Fallback, const int32 Most)
{
    int32 Value = Fallback;
    FParse::Value(FCommandLine::Get(), Switch, Value);
    // The limits hold for the fallback too. A switch of 0 or less plays as 1, and a crowd of 500
    // plays as 200.
    return std::clamp(Value, 1, Most);
}

// -BwChillLevels=: each item's leading whole number, at least 1; the default ladder without the switch.
TArray<int32> ReadLevels()
{
    FString Text;
    // The last argument keeps the value from being cut at the first comma, which would leave just
    // the first level.
    if (!FParse::Value(FCommandLine::Get(), "BwChillLevels=", Text, false))
    {
        return TArray<int32>(std::begin(DefaultLevels), std::end(DefaultLevels));
    }
    TArray<FString> Items;
    // Empty items are dropped, so "1,,5" gives 1 and 5.
    Text.ParseIntoArray(Items, ",", true);
    TArray<int32> Levels;
    for (const FString& Item : Items)
    {
        // Text with no leading number reads as 0 and is raised to 1, "12x" reads as 12, and 900 is
        // brought down to 400.
        Levels.push_back(static_cast<int32>(std::clamp(std::strtol(*Item, nullptr, 10), 1L, long{MostLevel})));
    }
    return Levels;
}
} // namespace BwChillReportPrivate

bool FBwReportContext::ChillReport()
{
    using namespace BwChillReportPrivate;
    UBwGameRules& Rules = *GetRules();
    if (FParse::Param(FCommandLine::Get(), "BwChillGrowthAsBefore"))
    {
        // Set before any stats are worked out, as the plain rows, the merges and the trials all
        // read these same rules.
        Rules.Levels.SlowGrowthTierPower = 0.0f;
    }
    const TArray<int32> Levels = ReadLevels();
    const int32 Crowd = ReadAtLeastOne("BwChillCrowd=", 20, MostCrowd);
    const int32 PartLevel = ReadAtLeastOne("BwChillPartLevel=", 3, MostLevel);
    UE_LOG(LogBwCore, Log,
           "ChillReport: every signature with a Frost in it, its three kinds' towers merged at tier III, the merged "
           "tower levelled to each level below, played alone against %d dummies 50 cm apart at its feet (never "
           "dying; 30 s): the share of its speed an enemy keeps, first 10 s / 10 to 30 s, with its web off and on.",
           Crowd);
    UE_LOG(LogBwCore, Log,
           "ChillReport: a Frost merged in second or third grows its slow at its tier's strength to the power %.2f "
           "(0: whole at any tier).",
           Rules.Levels.SlowGrowthTierPower);
    UE_LOG(LogBwCore, Log,
           "ChillReport: the three towers are levelled to %d before they are merged; the levels below are the merged "
           "tower's own.",
           PartLevel);
    const TMap<EBwTrait, const UBwTowerDefinition*> Kinds = MapKindTowers();
    const double Started = FPlatformTime::Seconds();
    int32 Played = 0;
    // Looked up without adding an entry, so rules that lack a Frost just skip the plain rows.
    if (const auto Frost = Kinds.find(EBwTrait::FrostNova); Frost != Kinds.end())
    {
        const FBwTowerSpec& Spec = Frost->second->Spec;
        for (const int32 Level : PlainLevels)
        {
            const FBwTowerStats Stats = BwGetTowerStats(Spec, Level, 1, &Rules);
            const FBwChillTrial Trial = RunChillTrial(Spec, Stats, Crowd, false, Rules);
            ++Played;
            // A plain Frost is played once, with the web off. The same trial fills both halves of
            // the row, so its web-on figures repeat the web-off ones.
            UE_LOG(LogBwCore, Log, "ChillReport: %-15s L%2d: %s", "Frost (plain)", Level,
                   *RowText(Stats, Trial, Trial));
        }
    }
    // Kept by level: a level asked for twice gathers both runs, and each of its summary lines covers both.
    TMap<int32, TArray<double>> Kept;
    TMap<int32, TArray<double>> AtFloor;
    for (const FBwFusionRow& Row : BwFusionTable())
    {
        // Both conditions are needed: the row has to be a signature, and one of its three traits
        // has to be the Frost's.
        const TArray<EBwTrait> Traits = {Row.TraitA, Row.TraitB, Row.TraitC};
        if (!BwIsSignatureRow(Row) || std::find(Traits.begin(), Traits.end(), EBwTrait::FrostNova) == Traits.end())
        {
            continue;
        }
        const TArray<const UBwTowerDefinition*> Parts = BwSignatureParts(Kinds, Traits);
        const FString Name = Row.DisplayName.ToString();
        if (Parts.empty())
        {
            UE_LOG(LogBwCore, Warning, "ChillReport: %s: a tower of its isn't in the rules.", *Name);
            continue;
        }
        // Merged once for each signature. The levels below then change the stats and not the spec.
        const FBwLevelledTower Merged = MergeInTurn(Parts, PartLevel);
        for (const int32 Level : Levels)
        {
            const FBwTowerStats Stats = BwGetTowerStats(Merged.Spec, Level, 1, &Rules);
            const FBwChillTrial Off = RunChillTrial(Merged.Spec, Stats, Crowd, false, Rules);
            const FBwChillTrial On = RunChillTrial(Merged.Spec, Stats, Crowd, true, Rules);
            Played += 2;
            // Just the steady web-on results reach the summary. Both maps get one value here, so
            // their lists stay the same length for a level.
            Kept[Level].push_back(On.KeptLate);
            AtFloor[Level].push_back(On.FloorShare);
            UE_LOG(LogBwCore, Log, "ChillReport: %-15s L%2d: %s", *Name, Level, *RowText(Stats, Off, On));
        }
    }
    for (const int32 Level : Levels)
    {
        // Uses find, as indexing would add an empty list for a level that no signature was played
        // at.
        const auto KeptAt = Kept.find(Level);
        const auto FloorAt = AtFloor.find(Level);
        if (KeptAt == Kept.end() || KeptAt->second.empty() || FloorAt == AtFloor.end())
        {
            continue;
        }
        const TArray<double>& Values = KeptAt->second;
        const double Count = static_cast<double>(Values.size());
        double Sum = 0.0;
        double FloorSum = 0.0;
        for (const double Value : Values)
        {
            Sum += Value;
        }
        for (const double Value : FloorAt->second)
        {
            FloorSum += Value;
        }
        // The list was checked to hold something above, so both iterators can be read.
        const auto [Low, High] = std::minmax_element(Values.begin(), Values.end());
        // The means are sums over the gathered runs: kept shares of 0.2, 0.3 and 0.4 print a mean
        // of 30%, from 20% to 40%.
        UE_LOG(LogBwCore, Log,
               "ChillReport: level %2d over the %d Frost signatures, web on, steady: mean %3.0f%% of speed kept (from "
               "%3.0f%% to %3.0f%%), %3.0f%% of the time at the floor.",
               Level, static_cast<int32>(Values.size()), Sum / Count * 100.0, std::min(1.0, *Low) * 100.0,
               std::max(0.0, *High) * 100.0, FloorSum / static_cast<double>(FloorAt->second.size()) * 100.0);
    }
    UE_LOG(LogBwCore, Log, "ChillReport: played in %.0f ms.", (FPlatformTime::Seconds() - Started) * 1000.0);
    // Played counts trials: one for each plain level and two for each signature at each level.
    // Seven plain levels and three signatures at eight levels make 7 + 48 = 55.
    if (Played == 0)
    {
        UE_LOG(LogBwCore, Warning, "ChillReport: nothing measured: the rules have no Frost to play.");
        return false;
    }
    return true;
}
