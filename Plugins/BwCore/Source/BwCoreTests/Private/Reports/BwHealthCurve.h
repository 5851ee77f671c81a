#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwDifficulty.h"
#include "Text/String.h"

struct FBwCurveTable;
struct FBwWaveContext;
class UBwGameRules;

// The health curve: wave by wave, the enemy health a wave sends against what the gold gathered by then buys at
// the standard of the tower curves. Its "need" is a minute's kill of the wave's health over that buying power;
// the difficulty ladder (measured games) places the need at which a team really gives out. Nothing is cached:
// every call builds its waves again. Game thread only.

// The settings of one curve.
struct FBwHealthCurve
{
    // A wave's health with the two switches applied: times HealthScale, and (1 + ExtraGrowth) for each wave past
    // the first (none for a wave below 1).
    double GetHealth(double Health, int32 Wave) const;
    // The first wave from 11 on, not a multiple of 10, whose need (Ratios[wave - 1]) over the calibration (at
    // least 1e-12) is above Need; 0 for none. The first ten waves and every boss wave are never the crossing.
    static int32 FindWaveAbove(const TArray<double>& Ratios, double Calibration, double Need);

    // The rules whose waves are measured; without rules every result is empty.
    const UBwGameRules* Rules = nullptr;
    FBwDifficulty Difficulty;
    // The preset's name the difficulty values came from.
    FString DifficultyName;
    // The players the enemies are made for: extra players add health.
    int32 Players = 1;
    // Multiplies every wave's health in the need.
    float HealthScale = 1.0f;
    // Extra health growth per wave in the need: wave w's health times (1 + this)^max(w - 1, 0).
    float ExtraGrowth = 0.0f;
    // Randomly composed samples averaged for each wave past the authored ones; 0 or less counts as 1.
    int32 EndlessSamples = 4;
    // Waves measured, from wave 1.
    int32 Waves = 300;
};

// The figures of one wave.
struct FBwHealthCurveWave
{
    int32 Wave = 0;
    // Every body counts: segments and split-off enemies included.
    double Units = 0.0;
    double Health = 0.0;
    // The part of Health that boss groups bring.
    double BossHealth = 0.0;
    // The clear bonus plus every unit's bounty.
    double Gold = 0.0;
};

// One cell of the difficulty ladder file: games played at a difficulty and how many were cleared.
struct FBwLadderEntry
{
    FString Difficulty;
    int32 Points = 0;
    int32 Players = 3;
    int32 ToWave = 40;
    int32 Games = 0;
    int32 Cleared = 0;
    // Where the cell's figures came from.
    FString Source;
};

// A ladder cell measured against its curve.
struct FBwLadderPoint : FBwLadderEntry
{
    // The need at the last wave measured.
    double NeedAtEnd = 0.0;
    // The highest need of waves 11 and later that are not a multiple of 10; 0 when there is none.
    double PeakNeed = 0.0;
    bool bHasNeed = false;
};

// Adds one built sample of wave WaveNumber, weighted by Weight, to Entry: its units, health, boss health and
// gold (clear bonus and bounties).
void BwAddHealthCurveWaveSample(const FBwWaveContext& Context, const FBwHealthCurve& Settings, int32 WaveNumber,
                                double Weight, FBwHealthCurveWave& Entry);

// One entry per wave from 1 to Settings.Waves; a wave past the authored ones averages EndlessSamples
// compositions. Empty without rules.
TArray<FBwHealthCurveWave> BwHealthCurveWaves(const FBwHealthCurve& Settings);

// By wave, the damage a second that the gold gathered up to and including that wave buys at the standard,
// for Towers towers (at least 1) and Points skill points. Empty without rules.
TArray<double> BwLadderCurvePoints(const FBwHealthCurve& Settings, const TArray<FBwHealthCurveWave>& Waves,
                                   const FBwCurveTable& Curves, int32 Towers, int32 Points);

// By wave, the need: a minute's kill of the wave's health (with the settings' scale and extra growth) over the
// buying power of BwLadderCurvePoints.
TArray<double> BwHealthCurveRatios(const FBwHealthCurve& Settings, const TArray<FBwHealthCurveWave>& Waves,
                                   const FBwCurveTable& Curves, int32 Towers, int32 Points);

// The cells of the first ladder file that is a JSON list: "Curves/ladder.json" under the saved folder, else
// "Data/Reports/ladder.json" under the project folder. OutPath, when given, receives the file that was read.
// Empty when neither file is a list.
TArray<FBwLadderEntry> BwLoadLadder(FString* OutPath = nullptr);

// The coach's calibration: the geometric mean of the peak needs of the measured cells that were neither swept nor
// lost (some but not all games cleared); 0 without one. OutCount, when given, receives how many cells counted.
double BwLadderCalibration(const TArray<FBwLadderPoint>& Points, int32* OutCount = nullptr);

// The built-in preset (Easy, Medium, Hard) that the cell's difficulty names, ignoring case; Easy for any other
// name.
FBwDifficultyPreset BwPresetForLadderEntry(const FBwLadderEntry& Entry);

// The cell measured at its preset, players and last wave, with Towers towers and its skill points.
FBwLadderPoint BwLadderEntryNeed(const UBwGameRules* Rules, const FBwCurveTable& Curves, const FBwLadderEntry& Entry,
                                 int32 Towers);

// The health curve document: the Medium reference with its calibration, each built-in preset's waves, the ladder
// and the tower curves' skill rows, as one line of JSON.
FString BwHealthCurveJson(const UBwGameRules* Rules, const FBwCurveTable& Curves);

// Writes the document to Path, or to "Curves/health_curve_game.json" under the saved folder when Path is empty.
// The path written, or an empty text when the file could not be written.
FString BwWriteHealthCurveFile(const UBwGameRules* Rules, const FBwCurveTable& Curves, const FString& Path);
