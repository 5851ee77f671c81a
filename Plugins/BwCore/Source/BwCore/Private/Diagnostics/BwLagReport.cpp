/*
 * Turns the newest balance log into per-wave performance samples. LoadLatest reads the end of the
 * file, splits it into lines and hands them to BwParseLagReport, which picks out events by a text
 * marker before it parses any JSON and passes each event's figures to BwReadPerfSample. The small
 * readers at the top give a default for a missing field, so an incomplete event can still yield a
 * sample. Samples are appended in log order, while the detail flag and the sampling intervals
 * belong to the whole report.
 */
#include "Diagnostics/BwLagReport.h"

#include "BwLog.h"
#include "Diagnostics/BwBalanceLog.h"
#include "Files/FileHelper.h"
#include "Files/Paths.h"
#include "Json/JsonObject.h"
#include "Json/JsonSerializer.h"

#include <algorithm>
#include <cmath>

namespace BwLagReportPrivate
{
// Missing stands in for an absent field and also for a NaN or infinite number, so no such value
// gets into a sample.
double Number(const FJsonObject& Object, const char* const Field, const double Missing = 0.0)
{
    double Value = Missing;
    return Object.TryGetNumberField(Field, Value) && std::isfinite(Value) ? Value : Missing;
}

// Whole-number fields are read as numbers and truncated, within the type's range.
int64 Whole(const FJsonObject& Object, const char* const Field)
{
    // Casting a double outside int64's range is undefined, and 9.0e18 lies just inside it. The
    // fraction goes towards zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int64>(std::trunc(std::clamp(Number(Object, Field), -9.0e18, 9.0e18)));
}

int32 Whole32(const FJsonObject& Object, const char* const Field)
{
    // Saturates instead of wrapping: 3000000000 is read as 2147483647, not as a negative number.
    return static_cast<int32>(std::clamp<int64>(Whole(Object, Field), INT32_MIN, INT32_MAX));
}

FString Text(const FJsonObject& Object, const char* const Field)
{
    FString Value;
    Object.TryGetStringField(Field, Value);
    return Value;
}

// Null when the field is absent or holds no object. The raw pointer doesn't keep the child alive,
// so use it only while the parent object lives.
const FJsonObject* Child(const FJsonObject& Object, const char* const Field)
{
    const TSharedPtr<FJsonObject>* Found = nullptr;
    return Object.TryGetObjectField(Field, Found) && Found && *Found ? Found->get() : nullptr;
}

// The objects of an array member, skipping what isn't one.
TArray<const FJsonObject*> Children(const FJsonObject& Object, const char* const Field)
{
    // These are borrowed pointers too: the parsed event must outlive the list.
    TArray<const FJsonObject*> Objects;
    const TArray<TSharedPtr<FJsonValue>>* Array = nullptr;
    if (!Object.TryGetArrayField(Field, Array) || !Array)
    {
        return Objects;
    }
    for (const TSharedPtr<FJsonValue>& Value : *Array)
    {
        if (Value && Value->Type == EJson::Object && Value->AsObject())
        {
            Objects.push_back(Value->AsObject().get());
        }
    }
    return Objects;
}

// Adds the detailed breakdown to the sample's lists. The sampling intervals go to the report
// instead, so a later sample's value replaces an earlier one.
void ReadLag(const FJsonObject& Lag, FBwPerfSample& Sample, FBwLagReport& Report)
{
    Report.bDetailed = true;
    // Without this test a missing field would be read as 0, raised to 1, and would overwrite the
    // interval an earlier sample gave.
    if (Lag.HasField("summonSampleEvery"))
    {
        Report.SummonSampleEvery = std::max(1, Whole32(Lag, "summonSampleEvery"));
    }
    if (const FJsonObject* const Kinds = Child(Lag, "kinds"))
    {
        for (const FJsonFieldMap::FField& Field : Kinds->Values)
        {
            if (!Field.Value || Field.Value->Type != EJson::Object || !Field.Value->AsObject())
            {
                continue;
            }
            const FJsonObject& Kind = *Field.Value->AsObject();
            // The values are matched to FBwPerfKind by position, so reordering its members means
            // reordering this list. The same holds for the other lists filled here.
            Sample.Kinds.push_back({Field.Key, Number(Kind, "stepMs"), Number(Kind, "summonMs"),
                                    Number(Kind, "cascadeMs"), Whole32(Kind, "towers"), Whole(Kind, "steps")});
        }
    }
    if (Lag.HasField("enemySampleEvery"))
    {
        Report.EnemySampleEvery = std::max(1, Whole32(Lag, "enemySampleEvery"));
    }
    if (const FJsonObject* const Units = Child(Lag, "units"))
    {
        for (const FJsonFieldMap::FField& Field : Units->Values)
        {
            if (Field.Value && Field.Value->Type == EJson::Object && Field.Value->AsObject())
            {
                const FJsonObject& Unit = *Field.Value->AsObject();
                Sample.Units.push_back(
                    {Field.Key, Number(Unit, "stepMs"), Number(Unit, "syncMs"), Number(Unit, "motionMs")});
            }
        }
    }
    for (const FJsonObject* const Ai : Children(Lag, "ais"))
    {
        Sample.Ais.push_back(
            {Whole32(*Ai, "number"), Text(*Ai, "name"), Number(*Ai, "thinkMs"), Whole32(*Ai, "thinks")});
    }
    for (const FJsonObject* const Tower : Children(Lag, "towers"))
    {
        Sample.Towers.push_back({Whole32(*Tower, "id"), Text(*Tower, "kind"), Text(*Tower, "name"),
                                 Whole32(*Tower, "level"), Number(*Tower, "stepMs"), Number(*Tower, "summonMs"),
                                 Number(*Tower, "cascadeMs")});
    }
}

// The line's kind by its event marker, letter case ignored: "start", "wave", "end" or empty.
FString LineKind(const FString& Line)
{
    // A plain text search spares other lines the JSON parse. It expects no space after the colon,
    // and if a line holds several markers, the first in this list wins.
    for (const char* const Kind : {"start", "wave", "end"})
    {
        if (Line.Contains(FString::Printf("\"event\":\"%s\"", Kind), ESearchCase::IgnoreCase))
        {
            return Kind;
        }
    }
    return FString();
}
} // namespace BwLagReportPrivate

bool BwReadPerfSample(const FJsonObject* const Perf, const int32 Wave, const bool bEnd, FBwLagReport& Report)
{
    using namespace BwLagReportPrivate;
    // Checked before anything is stored: a sample without counted frames would have no meaningful
    // averages, and the report stays as it was.
    const FJsonObject* const Frames = Perf ? Child(*Perf, "frames") : nullptr;
    if (!Frames || Whole(*Frames, "count") <= 0)
    {
        return false;
    }
    FBwPerfSample Sample;
    Sample.Wave = Wave;
    Sample.bEnd = bEnd;
    Sample.FrameCount = Whole32(*Frames, "count");
    Sample.AvgMs = Number(*Frames, "avgMs");
    Sample.P99Ms = Number(*Frames, "p99Ms");
    Sample.WorstMs = Number(*Frames, "worstMs");
    if (const FJsonObject* const Threads = Child(*Perf, "threadsMs"))
    {
        Sample.GameMs = Number(*Threads, "game");
        Sample.RenderMs = Number(*Threads, "render");
        Sample.GpuMs = Number(*Threads, "gpu");
    }
    // A log without a speed counts as normal speed, 1, not as 0.
    Sample.Speed = Number(*Perf, "speed", 1.0);
    if (const FJsonObject* const Self = Child(*Perf, "self"))
    {
        Sample.SelfMs = Number(*Self, "estMs");
    }
    // The detailed breakdown takes precedence. Otherwise the plain towersMs map gives a step time
    // per kind, and the kind's other figures stay 0.
    if (const FJsonObject* const Lag = Child(*Perf, "lag"))
    {
        ReadLag(*Lag, Sample, Report);
    }
    else if (const FJsonObject* const TowersMs = Child(*Perf, "towersMs"))
    {
        for (const FJsonFieldMap::FField& Field : TowersMs->Values)
        {
            if (Field.Value && Field.Value->Type == EJson::Number)
            {
                FBwPerfKind Kind;
                Kind.Kind = Field.Key;
                Kind.StepMs = Field.Value->AsNumber();
                Sample.Kinds.push_back(Kind);
            }
        }
    }
    Report.Samples.push_back(std::move(Sample));
    return true;
}

bool BwParseLagReport(const TArray<FString>& Lines, FBwLagReport& Report)
{
    using namespace BwLagReportPrivate;
    Report = FBwLagReport();
    int32 LastWave = 0;
    for (const FString& Line : Lines)
    {
        // No event of the log is near this long: such a line is damage, and parsing it would only cost time.
        if (Line.Len() > BwLagReportMaxLineBytes)
        {
            continue;
        }
        // Lines without a known marker stop here, and so do those whose JSON doesn't parse, such
        // as a last line cut short by a crash.
        const FString Kind = LineKind(Line);
        TSharedPtr<FJsonObject> Event;
        if (Kind.IsEmpty() || !FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Line), Event) || !Event)
        {
            continue;
        }
        if (Kind == "start")
        {
            Report.Map = Text(*Event, "map");
            Report.Difficulty = Text(*Event, "difficulty");
            Report.Theme = Text(*Event, "theme");
            continue;
        }
        const int32 Wave = Whole32(*Event, "wave");
        const FJsonObject* const Perf = Child(*Event, "perf");
        if (Kind == "wave")
        {
            // Moves on only when a sample was really added. If wave 7 had no usable figures,
            // LastWave stays at 6 and an end event at wave 7 can still supply them.
            LastWave = BwReadPerfSample(Perf, Wave, false, Report) ? Wave : LastWave;
        }
        else if (LastWave < Wave)
        {
            // With wave 7 recorded, an end event at 7 adds nothing, while one at 8 adds a sample
            // marked as the end.
            BwReadPerfSample(Perf, Wave, true, Report);
        }
    }
    return !Report.Samples.empty();
}

bool FBwLagReport::LoadLatest()
{
    // An endless run's log keeps growing (or a crash cut it, or a self test opened it again): its last waves are
    // what the report shows, so only its end is read.
    constexpr int64 MaxLogBytes = 64ll << 20;
    *this = FBwLagReport();
    const FString Path = BwNewestBalanceLog();
    if (Path.IsEmpty())
    {
        return false;
    }
    FString Text;
    bool bCut = false;
    if (!FFileHelper::LoadFileTailToString(Text, Path, MaxLogBytes, bCut))
    {
        UE_LOG(LogBwCore, Warning, "Lag report: can't read the balance log %s.", *Path);
        return false;
    }
    TArray<FString> Lines;
    Text.ParseIntoArrayLines(Lines);
    // The read began inside a line: that piece is no event.
    if (bCut && !Lines.empty())
    {
        Lines.erase(Lines.begin());
    }
    const bool bRead = BwParseLagReport(Lines, *this);
    // Set after parsing because BwParseLagReport replaces the whole report first, which would wipe
    // a name set earlier.
    FileName = FPaths::GetCleanFilename(Path);
    return bRead;
}
