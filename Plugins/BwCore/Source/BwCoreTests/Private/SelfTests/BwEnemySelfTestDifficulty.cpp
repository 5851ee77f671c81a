/*
 * Checks that difficulty values reach enemy stats, wave sizes, gold and score by the amounts they
 * state, and that the presets rise in strength. The values travel through the shared Difficulty
 * setting: the Measure lambda writes it, spawn stats and wave 3 are made under it, and the results
 * are compared with those under Medium, the baseline of all 1s. The last part works on numbers
 * alone, using CappedGrowth to work out wave 100's health factor. Difficulty is put back at the
 * end.
 */
#include "Match/BwGameMode.h"
#include "Match/Waves/BwMatchWaves.h"
#include "Rules/BwAITypes.h"
#include "Rules/BwDifficulty.h"
#include "Rules/BwEndlessRules.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwSkillTypes.h"
#include "Rules/BwWaveTypes.h"
#include "SelfTests/BwEnemySelfTestRun.h"

#include <algorithm>
#include <cmath>

namespace BwEnemySelfTestDifficultyPrivate
{
const char* const HarderMix =
    "EnemyHealth:1.3,EnemySpeed:1.1,EnemyCount:1.2,Armor:1.5,BossStrength:1.2,KillGold:0.8,WaveBonus:0.7";
constexpr double HealthCap = 1e12;
constexpr int32 SliderTopPoints = 10000;
constexpr int32 TowersTree = 0;
constexpr int32 LastWave = 100;

// The tolerance is 1% of the expected size but at least 0.01: 200 allows 2 either way, 0.5 allows
// 0.01.
bool NearByOnePercent(const double Value, const double Expected)
{
    return std::abs(Value - Expected) <= std::max(std::abs(Expected), 1.0) * 0.01;
}

// Halves go up, towards positive infinity: 2.5 gives 3 and -2.5 gives -2.
int64 RoundHalfUp(const double Value)
{
    return static_cast<int64>(std::floor(Value + 0.5));
}

// What one set of difficulty values makes of a Knight, a Grunt boss and wave 3.
struct FMeasured
{
    FBwEnemyStats Knight;
    FBwEnemyStats GruntBoss;
    FBwWave Wave;
};
} // namespace BwEnemySelfTestDifficultyPrivate

// Computes A * (B + 1)^Power, held to Cap: A 2, B 0.5 and Power 2 give 4.5. A base or power below
// 0 counts as 0, and a result that overflows or isn't a number comes back as Cap.
double BwEnemySelfTest::CappedGrowth(const double A, const double B, const double Power, const double Cap)
{
    const double Grown = A * std::pow(std::max(B + 1.0, 0.0), std::max(Power, 0.0));
    return !std::isfinite(Grown) || Grown >= Cap ? Cap : Grown;
}

void FBwEnemySelfTest::CheckDifficulty()
{
    using namespace BwEnemySelfTestDifficultyPrivate;
    const FBwDifficultyPreset* const Hard = LoadedRules->FindDifficultyPreset("Hard");
    const FBwDifficultyPreset* const Easy = LoadedRules->FindDifficultyPreset("Easy");
    const FBwDifficultyPreset* const Medium = LoadedRules->FindDifficultyPreset("Medium");
    UBwEnemyDefinition* const Knight = FindByName("Knight");
    if (!Hard || !Easy || !Medium || !Knight)
    {
        Check(false, "difficulty needs Easy, Medium and Hard presets and a Knight");
        return;
    }
    const FBwDifficulty Saved = Difficulty;
    const FBwDifficulty& Weights = LoadedRules->DifficultyScoreWeights;
    // Leaves Difficulty set to Values when it returns, so calls to it must stay between the saving
    // above and the restoring at the end.
    const auto Measure = [this, Knight](const FBwDifficulty& Values)
    {
        Difficulty = Values;
        return FMeasured{MakeSpawnStats(Knight, 2.0f, false, {}), MakeSpawnStats(Grunt, 2.0f, true, {}),
                         GameMode->GetWaves().GetWaveGroups(3)};
    };

    const FMeasured Plain = Measure(Medium->Difficulty);
    // Medium must equal a default-made FBwDifficulty and format to an empty string. The Knight was
    // measured at x2, hence twice its own health.
    Check(BwDifficultiesMatch(Medium->Difficulty, FBwDifficulty()) &&
              BwFormatDifficultyValues(Medium->Difficulty).IsEmpty() &&
              std::abs(BwDifficultyScoreMultiplier(Medium->Difficulty, Weights) - 1.0) <= 1e-8 &&
              Plain.Knight.MaxHealth == 2.0f * Knight->MaxHealth && Plain.Knight.Armor == Knight->Armor &&
              Plain.Knight.Bounty == Knight->Bounty,
          "Medium is all 1s: the game as made, scoring x1");

    const FBwDifficulty Mix = BwParseDifficultyValues(HarderMix);
    const FMeasured Harder = Measure(Mix);
    bool bScaled = Harder.Wave.Groups.size() == Plain.Wave.Groups.size();
    for (size_t Index = 0; bScaled && Index < Plain.Wave.Groups.size(); ++Index)
    {
        const FBwWaveGroup& Group = Plain.Wave.Groups[Index];
        // Seven ordinary enemies at x1.2 come to 8.4, so 8; the floor of 1 keeps a small group
        // from vanishing. Boss groups keep their count.
        const int64 Expected =
            Group.IsBossGroup() ? Group.Count : std::max<int64>(1, RoundHalfUp(Group.Count * Mix.EnemyCount));
        bScaled = Harder.Wave.Groups[Index].Count == Expected;
    }
    // Gold and bonus are whole numbers, so they must match exactly after rounding; the rest may
    // differ by 1%. The Grunt boss takes both factors, 1.3 * 1.2 = 1.56 times its plain health.
    Check(NearByOnePercent(Harder.Knight.MaxHealth, Mix.EnemyHealth * Plain.Knight.MaxHealth) &&
              NearByOnePercent(Harder.Knight.Speed, Mix.EnemySpeed * Plain.Knight.Speed) &&
              NearByOnePercent(Harder.Knight.Armor, Mix.Armor * Plain.Knight.Armor) &&
              Harder.Knight.Bounty == RoundHalfUp(Plain.Knight.Bounty * static_cast<double>(Mix.KillGold)) &&
              NearByOnePercent(Harder.GruntBoss.MaxHealth,
                               Mix.EnemyHealth * Plain.GruntBoss.MaxHealth * Mix.BossStrength) &&
              bScaled &&
              Harder.Wave.ClearBonus == RoundHalfUp(Plain.Wave.ClearBonus * static_cast<double>(Mix.WaveBonus)),
          FString::Printf("A harder mix: a Knight %.0f health (%.0f), %.0f armour (%.0f), %lld gold (%lld); a Grunt "
                          "boss %.0f (%.0f); wave 3's groups %s; its bonus %d (%d)",
                          Harder.Knight.MaxHealth, Plain.Knight.MaxHealth, Harder.Knight.Armor, Plain.Knight.Armor,
                          static_cast<long long>(Harder.Knight.Bounty), static_cast<long long>(Plain.Knight.Bounty),
                          Harder.GruntBoss.MaxHealth, Plain.GruntBoss.MaxHealth, bScaled ? "scaled" : "wrong",
                          Harder.Wave.ClearBonus, Plain.Wave.ClearBonus));

    const FString Option = BwFormatDifficultyValues(Mix);
    const float EasyScore = BwDifficultyScoreMultiplier(Easy->Difficulty, Weights);
    const float HardScore = BwDifficultyScoreMultiplier(Hard->Difficulty, Weights);
    Check(BwDifficultiesMatch(BwParseDifficultyValues(Option), Mix) && EasyScore < 1.0f && HardScore > 1.0f,
          FString::Printf("that mix as a travel option (\"%s\") comes back the same; points count x%.2f on Easy, "
                          "x%.2f on Hard",
                          *Option, EasyScore, HardScore));

    TArray<FString> Sliders;
    bool bSlidersHold = true;
    for (const FBwDifficultySlider& Row : BwDifficultySliders())
    {
        if (!(Row.Min < 0.25f))
        {
            continue;
        }
        FBwDifficulty Lowest;
        // Row.Field is a pointer to member: one value moves and the others stay at their defaults,
        // so the two scores differ by this slider alone. A slider reaching down to 0.1 must score
        // there as it does at 0.25.
        Lowest.*Row.Field = Row.Min;
        FBwDifficulty Quarter;
        Quarter.*Row.Field = 0.25f;
        const float AtLowest = BwDifficultyScoreMultiplier(Lowest, Weights);
        bSlidersHold = bSlidersHold && std::abs(AtLowest - BwDifficultyScoreMultiplier(Quarter, Weights)) <= 1e-8;
        Sliders.push_back(FString::Printf("%s x%.2f", Row.Label, AtLowest));
    }
    Check(bSlidersHold, "sliders at their lowest score as at a quarter: " + FString::Join(Sliders, ", "));

    const FBwEndlessRules& Endless = LoadedRules->Endless;
    // Waves of growth behind wave 100 once the written ones are done: with 20 written, 100 - 1 -
    // 20 = 79. The first endless wave, 21, would have none.
    const double Past = std::max(LastWave - 1 - static_cast<int32>(LoadedRules->Waves.size()), 0);
    const TArray<FBwAISkillStep> NoSteps;
    const TArray<FBwSkillRank> NoWeights;
    TArray<FString> Presets;
    bool bPresetsHold = true;
    // Below zero so that a first preset buying no ranks still counts as more.
    int32 Previous = -1;
    for (const FBwDifficultyPreset& Preset : LoadedRules->DifficultyPresets)
    {
        int32 Ranks = 0;
        for (const FBwSkillRank& Rank :
             LoadedRules->PlanSkillRanks(Preset.SkillPoints, TowersTree, &NoSteps, &NoWeights))
        {
            // Rank 1 is the untrained state, so planned ranks 3, 1 and 2 count as 2 + 0 + 1 = 3
            // bought.
            Ranks += Rank.Rank - 1;
        }
        const double Wave100 = BwEnemySelfTest::CappedGrowth(
            Endless.StartHealthMultiplier, static_cast<double>(Endless.HealthGrowth) * Preset.Difficulty.HealthGrowth,
            Past, HealthCap);
        Presets.push_back(
            FString::Printf("%s %d points %d ranks, wave 100 x%.3g", *Preset.Name, Preset.SkillPoints, Ranks, Wave100));
        // Strictly more, so the presets must stand in the rules in rising order of ranks bought.
        bPresetsHold = bPresetsHold && Ranks > Previous && Wave100 < HealthCap;
        Previous = Ranks;
    }
    const FBwDifficulty Top = LoadedRules->GetDifficultyForSkillPoints(SliderTopPoints);
    const double TopWave = BwEnemySelfTest::CappedGrowth(
        Endless.StartHealthMultiplier, static_cast<double>(Top.HealthGrowth) * Endless.HealthGrowth, Past, HealthCap);
    Presets.push_back(FString::Printf("the slider's top, %d points, wave 100 x%.3g", SliderTopPoints, TopWave));
    Check(bPresetsHold && TopWave < HealthCap,
          "each preset's skill points buy more ranks than the one before's, and its wave 100 is under the health "
          "cap: " +
              FString::Join(Presets, "; "));
    Difficulty = Saved;
}
