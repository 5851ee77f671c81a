/*
 * Turns difficulties into text, presets, scores and skill levels, and back. The slider table
 * drives most of it: parsing, formatting, comparing, scoring and blending walk its rows and reach
 * each multiplier through the row's member pointer. Built-in presets are kept as values text and
 * go through the same parser as outside text, so they get the same clamping. For a skill level the
 * presets are sorted by points, the pair around the level is blended or the top one carried on,
 * and the result makes a round trip through the text form.
 */
#include "Rules/BwDifficulty.h"

#include "Text/CString.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace BwDifficultyPrivate
{
// Values at most this far apart are the same difficulty; the values text leaves out values this close to 1.
constexpr float MatchTolerance = 0.001f;

// A built-in preset: its name, points and values text.
struct FPresetRow
{
    const char* Name;
    int32 SkillPoints;
    const char* Values;
};

// A multiplier that a row leaves out stays at 1, because the parser starts from a difficulty of
// all 1. Hard therefore changes the two endless growths and nothing else.
constexpr FPresetRow DefaultPresetRows[] = {
    {"Easy", 0,
     "EnemyHealth:0.8,HealthGrowth:0.85,EnemySpeed:0.9,EnemyCount:0.85,Armor:0.75,BossStrength:0.8,"
     "BossGrowth:0.85,StartingGold:1.25,KillGold:1.15,WaveBonus:1.25,StartingLives:1.5,WaveGap:1.3"},
    {"Medium", 25, ""},
    {"Hard", 100, "HealthGrowth:1.05,BossGrowth:1.3"},
};

// BossGrowth stays 0.15 above HealthGrowth in each row, the gap that CarryOn preserves beyond the
// last one.
constexpr FPresetRow HighPresetRows[] = {
    {"Brutal", 1000, "HealthGrowth:1.4,BossGrowth:1.55"},
    {"Nightmare", 2000, "HealthGrowth:1.48,BossGrowth:1.63"},
    {"Inferno", 4000, "HealthGrowth:1.55,BossGrowth:1.7"},
};

// The rows are parsed without a problem list, so a misspelt key in a table is dropped silently and
// an out-of-range value is clamped silently.
template <size_t Count>
TArray<FBwDifficultyPreset> MakePresets(const FPresetRow (&Rows)[Count])
{
    TArray<FBwDifficultyPreset> Presets;
    Presets.reserve(Count);
    for (const FPresetRow& Row : Rows)
    {
        FBwDifficultyPreset& Preset = Presets.emplace_back();
        Preset.Name = Row.Name;
        Preset.SkillPoints = Row.SkillPoints;
        Preset.Difficulty = BwParseDifficultyValues(Row.Values);
    }
    return Presets;
}

// The result points into the static slider table, so it stays valid for the whole process. Null
// means an unknown key, which the parser skips.
const FBwDifficultySlider* FindKey(const FString& Key)
{
    for (const FBwDifficultySlider& Row : BwDifficultySliders())
    {
        if (Key == Row.Key)
        {
            return &Row;
        }
    }
    return nullptr;
}

// Interpolates each multiplier linearly on the BwSkillLevelAxis scale, not on raw points. Between
// Medium (25) and Hard (100), 50 points lie at (5.672 - 4.700) / (6.658 - 4.700), about 0.496, so
// BossGrowth becomes 1 + 0.3 * 0.496 = 1.149, which the caller's text round trip turns into 1.15.
FBwDifficulty Blend(const FBwDifficultyPreset& Low, const FBwDifficultyPreset& High, const int32 Points)
{
    const double LowScale = BwSkillLevelAxis(Low.SkillPoints);
    const double Span = BwSkillLevelAxis(High.SkillPoints) - LowScale;
    // The guard keeps two presets at the same place on the axis from dividing by zero; the higher
    // one's values are then used.
    const float T = Span > 0.0 ? static_cast<float>((BwSkillLevelAxis(Points) - LowScale) / Span) : 1.0f;
    FBwDifficulty Result;
    for (const FBwDifficultySlider& Row : BwDifficultySliders())
    {
        const float From = Low.Difficulty.*Row.Field;
        const float To = High.Difficulty.*Row.Field;
        Result.*Row.Field = From + (To - From) * T;
    }
    return Result;
}

// Past the top preset only the endless growths climb on, along the slope of the last two presets (never
// falling); the bosses' growth rises by the same amount as the enemies'.
FBwDifficulty CarryOn(const TArray<const FBwDifficultyPreset*>& Sorted, const int32 Points)
{
    // Sorted must not be empty; BwDifficultyForSkillPoints returns before this for an empty list.
    const FBwDifficultyPreset& Top = *Sorted.back();
    FBwDifficulty Result = Top.Difficulty;
    // A single preset gives no slope to follow, so its values hold for any higher level.
    if (Sorted.size() < 2)
    {
        return Result;
    }
    const FBwDifficultyPreset& Previous = *Sorted[Sorted.size() - 2];
    const double TopScale = BwSkillLevelAxis(Top.SkillPoints);
    const double Span = TopScale - BwSkillLevelAxis(Previous.SkillPoints);
    // Growth per step of the axis. With Nightmare (2000, 1.48) and Inferno (4000, 1.55) on top it
    // is about 0.07 per doubling, so 8000 points give a HealthGrowth of about 1.62. Two top
    // presets with equal points give 0 instead of a division by zero.
    double Slope = Span > 0.0 ? (Top.Difficulty.HealthGrowth - Previous.Difficulty.HealthGrowth) / Span : 0.0;
    Slope = std::max(Slope, 0.0);
    Result.HealthGrowth =
        static_cast<float>(Top.Difficulty.HealthGrowth + (BwSkillLevelAxis(Points) - TopScale) * Slope);
    // Keeps the top preset's distance between the two growths: 1.7 - 1.55 + 1.62 = 1.77 in the
    // same example. Neither growth is limited here; the caller's trip through the parser clamps
    // both to their slider maximum of 2.
    Result.BossGrowth = Top.Difficulty.BossGrowth - Top.Difficulty.HealthGrowth + Result.HealthGrowth;
    return Result;
}
} // namespace BwDifficultyPrivate

// A multiplier without a row here would be neither parsed, written, compared, scored nor blended,
// so a new field in FBwDifficulty needs a row as well. The keys are part of the text format:
// renaming one makes the parser ignore that value in text written earlier.
const TArray<FBwDifficultySlider>& BwDifficultySliders()
{
    static const TArray<FBwDifficultySlider> Sliders = {
        {"EnemyHealth", "Enemy health", &FBwDifficulty::EnemyHealth, 0.25f, 3.0f, true},
        {"HealthGrowth", "Endless health growth", &FBwDifficulty::HealthGrowth, 0.0f, 2.0f, true},
        {"EnemySpeed", "Enemy speed", &FBwDifficulty::EnemySpeed, 0.5f, 2.0f, true},
        {"EnemyCount", "Enemies per wave", &FBwDifficulty::EnemyCount, 0.25f, 3.0f, true},
        {"Armor", "Armour", &FBwDifficulty::Armor, 0.0f, 3.0f, true},
        {"BossStrength", "Boss strength", &FBwDifficulty::BossStrength, 0.25f, 3.0f, true},
        {"BossGrowth", "Endless boss growth", &FBwDifficulty::BossGrowth, 0.0f, 2.0f, true},
        {"StartingGold", "Starting gold", &FBwDifficulty::StartingGold, 0.25f, 3.0f, false},
        {"KillGold", "Gold per kill", &FBwDifficulty::KillGold, 0.25f, 3.0f, false},
        {"WaveBonus", "Wave bonus", &FBwDifficulty::WaveBonus, 0.0f, 3.0f, false},
        {"StartingLives", "Starting lives", &FBwDifficulty::StartingLives, 0.05f, 3.0f, false},
        {"WaveGap", "Time between waves", &FBwDifficulty::WaveGap, 0.25f, 3.0f, false},
        {"GroupSize", "Enemy group size", &FBwDifficulty::GroupSize, 0.0f, 3.0f, true},
    };
    return Sliders;
}

bool BwDifficultiesMatch(const FBwDifficulty& A, const FBwDifficulty& B)
{
    for (const FBwDifficultySlider& Row : BwDifficultySliders())
    {
        // Written so that a NaN never matches.
        if (!(std::fabs(A.*Row.Field - B.*Row.Field) <= BwDifficultyPrivate::MatchTolerance))
        {
            return false;
        }
    }
    return true;
}

// List order decides when several presets lie within the tolerance. The result points into the
// given list and must not outlive it or a change to it.
const FBwDifficultyPreset* BwFindDifficultyPreset(const TArray<FBwDifficultyPreset>& Presets,
                                                  const FBwDifficulty& Difficulty)
{
    for (const FBwDifficultyPreset& Preset : Presets)
    {
        if (BwDifficultiesMatch(Preset.Difficulty, Difficulty))
        {
            return &Preset;
        }
    }
    return nullptr;
}

const FBwDifficultyPreset* BwFindPresetByName(const TArray<FBwDifficultyPreset>& Presets, const FString& Name)
{
    for (const FBwDifficultyPreset& Preset : Presets)
    {
        if (Preset.Name == Name)
        {
            return &Preset;
        }
    }
    return nullptr;
}

int32 BwIndexOfPresetByName(const TArray<FBwDifficultyPreset>& Presets, const FString& Name)
{
    const FBwDifficultyPreset* const Preset = BwFindPresetByName(Presets, Name);
    // The pointer came from this same contiguous list, so the subtraction gives its index.
    return Preset ? static_cast<int32>(Preset - Presets.data()) : -1;
}

// With the default weights, Hard scores 1.05^0.75 * 1.3^0.15, about 1.08. A negative weight turns
// a generous value into a lower score: StartingGold 2 at weight -0.1 gives a factor of about 0.93.
float BwDifficultyScoreMultiplier(const FBwDifficulty& Values, const FBwDifficulty& Weights)
{
    double Product = 1.0;
    for (const FBwDifficultySlider& Row : BwDifficultySliders())
    {
        const float Weight = Weights.*Row.Field;
        if (Weight != 0.0f)
        {
            // The 0.25 floor matters for sliders that reach 0: a WaveBonus of 0 under a negative
            // weight would otherwise be a power of zero that goes to infinity.
            Product *= std::pow(std::max(0.25, static_cast<double>(Values.*Row.Field)), static_cast<double>(Weight));
        }
    }
    // Written so that a NaN value or weight gives the floor rather than NaN.
    return static_cast<float>(Product >= 0.1 ? std::min(Product, 10.0) : 0.1);
}

FBwDifficulty BwParseDifficultyValues(const FString& Text, TArray<FString>* OutProblems)
{
    // Keys that the text doesn't mention keep this starting value of 1.
    FBwDifficulty Difficulty;
    TArray<FString> Pieces;
    Text.ParseIntoArray(Pieces, ",");
    for (const FString& Piece : Pieces)
    {
        FString Key;
        FString Value;
        if (!Piece.Split(":", &Key, &Value))
        {
            continue;
        }
        const FBwDifficultySlider* const Row = BwDifficultyPrivate::FindKey(Key);
        if (!Row)
        {
            continue;
        }
        // Reads the leading number and gives 0 where there is none, so "EnemyHealth:abc" becomes 0
        // and is then clamped to 0.25. "EnemySpeed:5" is clamped to 2.
        const float Read = FCString::Atof(*Value);
        const float Used = std::clamp(Read, Row->Min, Row->Max);
        Difficulty.*Row->Field = Used;
        if (!OutProblems)
        {
            continue;
        }
        // The value is already stored; this second, stricter read only decides what to report. It
        // catches text after the number, such as "1.5x", which the first read takes as 1.5.
        // Trimming keeps trailing spaces from counting as such text.
        char* End = nullptr;
        const std::string Digits = Value.TrimStartAndEnd().ToStdString();
        const double Whole = std::strtod(Digits.c_str(), &End);
        // Empty text needs its own test, since strtod then stops at the terminator just as it does
        // after a whole number. The finite test catches "inf" and "nan", which strtod accepts.
        if (Digits.empty() || *End != '\0' || !std::isfinite(Whole))
        {
            OutProblems->push_back(FString::Printf("The difficulty value %s:%s is not a number: %g is used", *Key,
                                                   *Value, static_cast<double>(Used)));
        }
        else if (Used != Read)
        {
            OutProblems->push_back(FString::Printf("The difficulty value %s:%s is outside %g to %g: %g is used", *Key,
                                                   *Value, static_cast<double>(Row->Min), static_cast<double>(Row->Max),
                                                   static_cast<double>(Used)));
        }
    }
    return Difficulty;
}

FString BwFormatDifficultyValues(const FBwDifficulty& Difficulty)
{
    TArray<FString> Pieces;
    for (const FBwDifficultySlider& Row : BwDifficultySliders())
    {
        const float Value = Difficulty.*Row.Field;
        // A value left out reads back as exactly 1, so a difference within the tolerance
        // disappears in a round trip.
        if (std::fabs(Value - 1.0f) > BwDifficultyPrivate::MatchTolerance)
        {
            // Three significant digits are kept: 1.149 is written as 1.15 and 0.8512 as 0.851.
            Pieces.push_back(FString::Printf("%s:%.3g", Row.Key, static_cast<double>(Value)));
        }
    }
    return FString::Join(Pieces, ",");
}

FString BwUrlSafeDifficultyText(const FString& Text)
{
    return Text.Replace(":", "~", ESearchCase::CaseSensitive);
}

// Has to run before BwParseDifficultyValues, which splits on ":" and would skip each piece still
// written with "~".
FString BwDifficultyTextFromUrl(const FString& Text)
{
    return Text.Replace("~", ":", ESearchCase::CaseSensitive);
}

FBwDifficulty BwDefaultDifficultyScoreWeights()
{
    // The structure's fields start at 1, which as a weight would count in full, so each one is set
    // here, GroupSize to 0 to keep it out of the score. The negative weights belong to the sliders
    // whose bHigherIsHarder is false.
    FBwDifficulty Weights;
    Weights.EnemyHealth = 0.5f;
    Weights.HealthGrowth = 0.75f;
    Weights.EnemySpeed = 0.5f;
    Weights.EnemyCount = 0.4f;
    Weights.Armor = 0.15f;
    Weights.BossStrength = 0.15f;
    Weights.BossGrowth = 0.15f;
    Weights.StartingGold = -0.1f;
    Weights.KillGold = -0.3f;
    Weights.WaveBonus = -0.15f;
    Weights.StartingLives = -0.15f;
    Weights.WaveGap = -0.15f;
    Weights.GroupSize = 0.0f;
    return Weights;
}

TArray<FBwDifficultyPreset> BwDefaultDifficultyPresets()
{
    return BwDifficultyPrivate::MakePresets(BwDifficultyPrivate::DefaultPresetRows);
}

const TArray<FBwDifficultyPreset>& BwHighDifficultyPresets()
{
    // A function-local static: made once, thread-safely, on first use.
    static const TArray<FBwDifficultyPreset> Presets = BwMakeHighDifficultyPresets();
    return Presets;
}

TArray<FBwDifficultyPreset> BwMakeHighDifficultyPresets()
{
    return BwDifficultyPrivate::MakePresets(BwDifficultyPrivate::HighPresetRows);
}

TArray<const FBwDifficultyPreset*> BwPresetsBySkillPoints(const TArray<FBwDifficultyPreset>& Presets)
{
    TArray<const FBwDifficultyPreset*> Sorted;
    Sorted.reserve(Presets.size());
    for (const FBwDifficultyPreset& Preset : Presets)
    {
        Sorted.push_back(&Preset);
    }
    // Stability makes list order decide between presets with equal points, so the same list gives
    // the same difficulty each time.
    std::stable_sort(Sorted.begin(), Sorted.end(),
                     [](const FBwDifficultyPreset* const A, const FBwDifficultyPreset* const B)
                     { return A->SkillPoints < B->SkillPoints; });
    return Sorted;
}

double BwSkillLevelAxis(const int32 SkillPoints)
{
    // Adding 1 puts 0 points at 0 on the axis (1 point at 1, 3 points at 2). The conversion to
    // double comes first, so the largest int32 does not overflow.
    return std::log2(static_cast<double>(std::max(SkillPoints, 0)) + 1.0);
}

bool BwSkillPointsPastPresets(const TArray<FBwDifficultyPreset>& Presets, const int32 SkillPoints)
{
    const auto Top = std::max_element(Presets.begin(), Presets.end(),
                                      [](const FBwDifficultyPreset& A, const FBwDifficultyPreset& B)
                                      { return A.SkillPoints < B.SkillPoints; });
    return Top != Presets.end() && SkillPoints > Top->SkillPoints;
}

FBwDifficulty BwDifficultyForSkillPoints(const TArray<FBwDifficultyPreset>& Presets, const int32 SkillPoints)
{
    const TArray<const FBwDifficultyPreset*> Sorted = BwPresetsBySkillPoints(Presets);
    if (Sorted.empty())
    {
        return FBwDifficulty();
    }
    const int32 Points = std::max(SkillPoints, 0);
    // Preset values are returned as they are, without the text's rounding, so
    // BwFindDifficultyPreset still recognises them.
    if (Sorted.front()->SkillPoints >= Points)
    {
        return Sorted.front()->Difficulty;
    }
    FBwDifficulty Result;
    // The first preset is known to lie below Points, so the search can start at the second, and
    // High - 1 is a valid preset below Points whenever High is found.
    const auto High =
        std::find_if(Sorted.begin() + 1, Sorted.end(),
                     [Points](const FBwDifficultyPreset* const Preset) { return Preset->SkillPoints >= Points; });
    if (High == Sorted.end())
    {
        Result = BwDifficultyPrivate::CarryOn(Sorted, Points);
    }
    else if ((*High)->SkillPoints == Points)
    {
        return (*High)->Difficulty;
    }
    else
    {
        Result = BwDifficultyPrivate::Blend(**(High - 1), **High, Points);
    }
    // Worked-out values carry the rounding and the bounds of the text they travel in.
    return BwParseDifficultyValues(BwFormatDifficultyValues(Result));
}
