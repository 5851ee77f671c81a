#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

class FJsonObject;

// One tower kind's cost in a wave's performance figures.
struct FBwPerfKind
{
    FString Kind;
    double StepMs = 0.0;
    double SummonMs = 0.0;
    double CascadeMs = 0.0;
    int32 Towers = 0;
    int64 Steps = 0;
};

// One tower's cost, in a detailed log.
struct FBwPerfTower
{
    int32 Id = 0;
    FString Kind;
    FString Name;
    int32 Level = 0;
    double StepMs = 0.0;
    double SummonMs = 0.0;
    double CascadeMs = 0.0;
};

// One enemy kind's cost, in a detailed log.
struct FBwPerfUnit
{
    FString Name;
    double StepMs = 0.0;
    double SyncMs = 0.0;
    double MotionMs = 0.0;
};

// One AI teammate's thinking, in a detailed log.
struct FBwPerfAi
{
    int32 Number = 0;
    FString Name;
    double ThinkMs = 0.0;
    int32 Thinks = 0;
};

// The performance figures of one wave (or of the end event).
struct FBwPerfSample
{
    int32 Wave = 0;
    bool bEnd = false;
    int32 FrameCount = 0;
    double AvgMs = 0.0;
    double P99Ms = 0.0;
    double WorstMs = 0.0;
    double GameMs = 0.0;
    double RenderMs = 0.0;
    double GpuMs = 0.0;
    double Speed = 1.0;
    double SelfMs = 0.0;
    TArray<FBwPerfKind> Kinds;
    TArray<FBwPerfTower> Towers;
    TArray<FBwPerfUnit> Units;
    TArray<FBwPerfAi> Ais;
};

// The lag report of one balance log: the match it is of and one sample per wave, in log order.
struct FBwLagReport
{
    // The log's file name, without its folder.
    FString FileName;
    FString Map;
    FString Difficulty;
    FString Theme;
    TArray<FBwPerfSample> Samples;
    // Some sample had the detailed "lag" breakdown.
    bool bDetailed = false;
    int32 SummonSampleEvery = 1;
    int32 EnemySampleEvery = 1;

    // Reads the newest balance log afresh; false, leaving a fresh report, when there is none, it can't be read or
    // it holds no wave.
    bool LoadLatest();
};

// Reads one "perf" object into a sample of the report; false, adding nothing, without an object, without
// "frames" or with a frame count not above 0.
bool BwReadPerfSample(const FJsonObject* Perf, int32 Wave, bool bEnd, FBwLagReport& Report);
// A log line longer than this is skipped.
inline constexpr int32 BwLagReportMaxLineBytes = 1 << 20;

// Reads the report from a balance log's lines (a line that doesn't parse, or runs past the bound, is skipped): its
// start line's match and its wave and end lines' figures (an end line only when it is past the last wave recorded).
// True when the report has a wave.
bool BwParseLagReport(const TArray<FString>& Lines, FBwLagReport& Report);
