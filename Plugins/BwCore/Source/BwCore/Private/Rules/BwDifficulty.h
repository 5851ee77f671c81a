#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"

#include "BwDifficulty.generated.h"

// The thirteen difficulty multipliers; all 1 is the game as made. The rules' DifficultyScoreWeights uses the
// same structure for each multiplier's weight on the score. The order is the order of the values text.
USTRUCT()
struct FBwDifficulty
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly) float EnemyHealth = 1.0f;
    // Endless health growth.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float HealthGrowth = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float EnemySpeed = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float EnemyCount = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float Armor = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float BossStrength = 1.0f;
    // Endless boss growth.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float BossGrowth = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float StartingGold = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float KillGold = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float WaveBonus = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float StartingLives = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float WaveGap = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float GroupSize = 1.0f;
};

// A named difficulty.
USTRUCT()
struct FBwDifficultyPreset
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly) FString Name;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwDifficulty Difficulty;
    // The skill points it stands for; presets are ordered by it when interpolating.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 SkillPoints = 0;
};

// One difficulty slider: the key of a multiplier in the values text (its field's name), its label, the range
// its values are clamped to, and whether more of it makes the game harder.
struct FBwDifficultySlider
{
    const char* Key;
    const char* Label;
    float FBwDifficulty::*Field;
    float Min;
    float Max;
    bool bHigherIsHarder;
};

// The thirteen sliders in field order.
const TArray<FBwDifficultySlider>& BwDifficultySliders();

// True when all thirteen values differ by at most 0.001.
bool BwDifficultiesMatch(const FBwDifficulty& A, const FBwDifficulty& B);
// The first preset whose values match, or null.
const FBwDifficultyPreset* BwFindDifficultyPreset(const TArray<FBwDifficultyPreset>& Presets,
                                                  const FBwDifficulty& Difficulty);
// The same search, by the name the match flow gives it.
inline const FBwDifficultyPreset* BwFindPresetByValues(const TArray<FBwDifficultyPreset>& Presets,
                                                       const FBwDifficulty& Difficulty)
{
    return BwFindDifficultyPreset(Presets, Difficulty);
}
// The first preset of that name, ignoring case, or null.
const FBwDifficultyPreset* BwFindPresetByName(const TArray<FBwDifficultyPreset>& Presets, const FString& Name);
// The index of the first preset of that name, ignoring case, or -1.
int32 BwIndexOfPresetByName(const TArray<FBwDifficultyPreset>& Presets, const FString& Name);

// The score multiplier of a difficulty: the product of max(0.25, value) to the power of its weight over the
// thirteen values, within 0.1..10. A weight of 0 leaves its value out.
float BwDifficultyScoreMultiplier(const FBwDifficulty& Values, const FBwDifficulty& Weights);

// Reads "Key:Value,Key:Value" over a difficulty of all 1: keys ignore case, values are clamped to their key's
// range, unknown keys and pieces without a colon are ignored, a later piece for a key wins. OutProblems (when
// given) gains a line for each value that is no number or outside its range, naming it and the value used.
FBwDifficulty BwParseDifficultyValues(const FString& Text, TArray<FString>* OutProblems = nullptr);
// Each value more than 0.001 away from 1 as "%s:%.3g", in key order, joined by ","; empty for all 1.
FString BwFormatDifficultyValues(const FBwDifficulty& Difficulty);
// The values text as a game address carries it: a ":" would end the address's map part, so each stands as "~".
FString BwUrlSafeDifficultyText(const FString& Text);
// The values text back from an address: each "~" is a ":" again; a text written without "~" reads as it is.
FString BwDifficultyTextFromUrl(const FString& Text);

// The rules asset's default score weights of the difficulty values: harder values raise the score, kinder
// ones lower it.
FBwDifficulty BwDefaultDifficultyScoreWeights();

// The rules asset's default presets: Easy (0 points), Medium (25), Hard (100).
TArray<FBwDifficultyPreset> BwDefaultDifficultyPresets();
// Brutal (1000), Nightmare (2000), Inferno (4000): searched after the rules' own presets, never part of a
// rules asset. Made once, on first use, and kept for the process.
const TArray<FBwDifficultyPreset>& BwHighDifficultyPresets();
// A fresh copy of the higher presets.
TArray<FBwDifficultyPreset> BwMakeHighDifficultyPresets();

// The presets, stably sorted by SkillPoints (smallest first). The pointers live as long as the list.
TArray<const FBwDifficultyPreset*> BwPresetsBySkillPoints(const TArray<FBwDifficultyPreset>& Presets);
// The scale skill levels are laid on: log2(points + 1), negative points counting as 0, so a doubling of
// points + 1 is one step.
double BwSkillLevelAxis(int32 SkillPoints);
// The points lie above every preset's (false with no presets): past them only the endless growths climb on.
bool BwSkillPointsPastPresets(const TArray<FBwDifficultyPreset>& Presets, int32 SkillPoints);
// The difficulty that a number of skill points stands for: a preset's values at or below the smallest
// preset's points or at a preset's points, else interpolated on log2(points + 1) between the two presets
// around it, or above the top preset its values with the endless growths carried on along the last two
// presets' slope. A blended result goes through the values text, so it carries that text's rounding.
FBwDifficulty BwDifficultyForSkillPoints(const TArray<FBwDifficultyPreset>& Presets, int32 SkillPoints);
