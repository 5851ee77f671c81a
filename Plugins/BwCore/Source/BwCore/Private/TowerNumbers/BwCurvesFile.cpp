/*
 * Writes a curve table as one JSON document and saves it. The Append helpers each add a piece to
 * the same string, and the caller puts the separators between pieces. The head opens the outer
 * object and leaves it open; the sections follow in a fixed order, and the last one closes it.
 * Names go through Text and measured figures through N, which keeps quotes and non-finite numbers
 * from breaking the document.
 */
#include "TowerNumbers/BwCurvesFile.h"

#include "Files/FileHelper.h"
#include "Files/Paths.h"
#include "Rules/BwReportJson.h"
#include "TowerNumbers/BwCurveTable.h"

#include <cmath>

namespace BwCurvesFilePrivate
{
// A starting size that spares repeated growth while appending, not a limit on the document.
constexpr int32 ReservedCharacters = 1048576;

// A number of the document: "%.4g", and "0" for one that is not finite.
FString N(const double Value)
{
    // JSON has no way to write NaN or infinity. Four significant digits are kept, so 12346 becomes
    // 1.235e+04, which is still a valid JSON number.
    return std::isfinite(Value) ? FString::Printf("%.4g", Value) : FString("0");
}

FString Text(const FString& Value)
{
    // The format strings put no quotes around this result, whereas they do around GroupWord's.
    return BwQuoteReportText(Value, EBwReportBreaks::AsSpaces);
}

const char* Bool(const bool bValue)
{
    return bValue ? "true" : "false";
}

// Goes in front of an element, so the first gets nothing and no comma trails after the last.
const char* Comma(const size_t Index)
{
    return Index == 0 ? "" : ",";
}

const char* GroupWord(const uint8 Group)
{
    // Any value other than Single and Pair is written as "signature".
    return Group == BwCurveRowGroup::Single ? "single" : Group == BwCurveRowGroup::Pair ? "pair" : "signature";
}

void AppendSample(FString& Out, const FBwCurveMeasures& Sample)
{
    // The order has to match the "measures" list in the head, since the four numbers carry no
    // names of their own.
    Out += FString::Printf("[%s,%s,%s,%s]", *N(Sample.Single), *N(Sample.Group), *N(Sample.Crowd), *N(Sample.Start));
}

// Every scenario with damage over time, only the card without.
void AppendFigures(FString& Out, const FBwCurveFigures& Figures, const bool bDot)
{
    Out += "{";
    // The bound is inclusive: three scenarios with damage over time, one without. A reader can't
    // count on "half" and "detonated" being there.
    for (int32 Scenario = 0; Scenario <= (bDot ? 2 : 0); ++Scenario)
    {
        Out += FString::Printf("%s\"%s\":[", Comma(Scenario), BwCurveScenarioName(static_cast<uint8>(Scenario)));
        // The columns are told apart by position alone, in the order of the head's "columns" list.
        for (int32 Column = 0; Column < BwCurveColumnCount; ++Column)
        {
            Out += Comma(Column);
            AppendSample(Out, Figures.Values[Scenario][Column]);
        }
        Out += "]";
    }
    Out += "}";
}

void AppendHead(FString& Out, const FBwCurveTable& Table)
{
    // Only the web counts, the seconds and the complete flag come from the table; the rest is
    // fixed here. A change to the grid's columns, measures or scenarios has to be repeated in
    // these lists. The text ends in a comma with the outer object still open, ready for "rows".
    Out += FString::Printf(
        "{\"meta\":{\"mix_wave\":%d,\"columns\":[\"0\",\"6\",\"12\",\"20\",\"30\",\"mix\"],\"measures\":[\"single\","
        "\"group\",\"crowd\",\"start\"],\"scenarios\":[\"card\",\"half\",\"detonated\"],\"dot_half\":%s,"
        "\"dot_detonate_at\":%s,\"web_armours\":[%g,%g],\"webs_played\":%d,\"webs_total\":%d,\"seconds\":%s,"
        "\"complete\":%s,\"figures\":\"[single,group,crowd,start] damage a second, a signature's web in them once "
        "played; a tower with no damage over time has only the card\"},",
        30, *N(0.5), *N(0.25), 0.0, 20.0, Table.WebsPlayed, Table.WebsTotal, *N(Table.Seconds), Bool(Table.bComplete));
}

void AppendRow(FString& Out, const FBwCurveRow& Row)
{
    // The over-apart figures go out as -1 when they weren't worked out, so a reader has to tell
    // that from a real ratio.
    Out += FString::Printf("{\"group\":\"%s\",\"name\":%s,\"base\":%s,\"merged\":%s,\"level\":%d,\"gold\":%lld,"
                           "\"dot\":%s,\"web\":%s,\"over_apart_mix\":%s,\"over_apart_single\":%s,"
                           "\"over_apart_group\":%s,\"figures\":",
                           GroupWord(Row.Group), *Text(Row.Name), *Text(Row.Base), *Text(Row.Merged), Row.Level,
                           static_cast<long long>(Row.Gold), Bool(Row.bDot), Bool(Row.bWeb), *N(Row.OverApartMix),
                           *N(Row.OverApartSingle), *N(Row.OverApartGroup));
    AppendFigures(Out, Row.Figures, Row.bDot);
    // These keys exist only for a lifted pair; other rows leave them out instead of writing the
    // default values.
    if (Row.bLifted)
    {
        Out += FString::Printf(",\"lift\":[%s,%s],\"lifted_over_apart_mix\":%s,\"lifted_mix\":{", *N(Row.Lift[0]),
                               *N(Row.Lift[1]), *N(Row.LiftedOverApartMix));
        // The same choice of scenarios as in AppendFigures, but each holds a single sample, the
        // mix column's, and no list of columns.
        for (int32 Scenario = 0; Scenario < (Row.bDot ? 3 : 1); ++Scenario)
        {
            const FBwCurveMeasures& Mix = Row.LiftedMix[Scenario];
            Out += FString::Printf("%s\"%s\":[%s,%s,%s,%s]", Comma(Scenario),
                                   BwCurveScenarioName(static_cast<uint8>(Scenario)), *N(Mix.Single), *N(Mix.Group),
                                   *N(Mix.Crowd), *N(Mix.Start));
        }
        Out += "}";
    }
    Out += "}";
}

void AppendPower(FString& Out, const FBwPowerCurve& Curve)
{
    Out += FString::Printf("{\"kind\":%s,\"dot\":%s,\"points\":[", *Text(Curve.Kind), Bool(Curve.bDot));
    for (size_t Index = 0; Index < Curve.Points.size(); ++Index)
    {
        const FBwPowerPoint& Point = Curve.Points[Index];
        // Gold is written in full with no decimals: 1234567 stays 1234567, where N would give
        // 1.235e+06.
        Out += FString::Printf("%s{\"gold\":%.0f,\"levels_past\":%s,\"figures\":", Comma(Index), Point.Gold,
                               *N(Point.LevelsPast));
        AppendFigures(Out, Point.Figures, Curve.bDot);
        Out += "}";
    }
    Out += "]}";
}
} // namespace BwCurvesFilePrivate

FString BwTowerCurvesToJson(const FBwCurveTable& Table)
{
    using namespace BwCurvesFilePrivate;
    FString Out;
    Out.Reserve(ReservedCharacters);
    AppendHead(Out, Table);
    Out += "\"rows\":[";
    for (size_t Index = 0; Index < Table.Rows.size(); ++Index)
    {
        // Starts each row on a line of its own; the line breaks mean nothing to a JSON reader.
        Out += Index == 0 ? "\n" : ",\n";
        AppendRow(Out, Table.Rows[Index]);
    }
    Out += "],\"power\":[";
    for (size_t Index = 0; Index < Table.Power.size(); ++Index)
    {
        Out += Index == 0 ? "\n" : ",\n";
        AppendPower(Out, Table.Power[Index]);
    }
    // The benchmark is a plain string, empty when the table has none, so the key is there either
    // way.
    Out += "],\"benchmark\":" + Text(Table.Benchmark) + ",\"lifts\":[";
    for (size_t Index = 0; Index < Table.Lifts.size(); ++Index)
    {
        const FBwCurveLift& Lift = Table.Lifts[Index];
        Out += FString::Printf("%s{\"kind\":%s,\"level\":%d,\"gold\":%lld,\"factor\":%s}", Comma(Index),
                               *Text(Lift.Kind), Lift.Level, static_cast<long long>(Lift.Gold), *N(Lift.Factor));
    }
    Out += "],\"skills\":[";
    for (size_t Index = 0; Index < Table.Skills.size(); ++Index)
    {
        const FBwSkillLift& Skill = Table.Skills[Index];
        Out += FString::Printf("%s{\"points\":%d,\"ratio\":[%s,%s,%s]}", Comma(Index), Skill.Points, *N(Skill.Ratio[0]),
                               *N(Skill.Ratio[1]), *N(Skill.Ratio[2]));
    }
    Out += "],\"standard_kinds\":[";
    for (size_t Index = 0; Index < Table.StandardKinds.size(); ++Index)
    {
        Out += Comma(Index);
        Out += Text(Table.StandardKinds[Index]);
    }
    Out += "],\"standard\":[";
    for (size_t Index = 0; Index < Table.Standard.size(); ++Index)
    {
        Out += FString::Printf("%s\n{\"gold\":%s,\"figures\":", Comma(Index), *N(Table.Standard[Index].Gold));
        // A standard point has no damage-over-time flag, so all three scenarios are written for
        // it.
        AppendFigures(Out, Table.Standard[Index].Figures, true);
        Out += "}";
    }
    Out += "],\"mix\":[";
    for (size_t Index = 0; Index < Table.Mix.size(); ++Index)
    {
        const FBwCurveMixEntry& Entry = Table.Mix[Index];
        Out += FString::Printf("%s{\"name\":%s,\"units\":%s,\"health\":%s,\"armor\":%s,\"min_fraction\":%s}",
                               Comma(Index), *Text(Entry.Name), *N(Entry.Units), *N(Entry.Health), *N(Entry.Armor),
                               *N(Entry.MinFraction));
    }
    // Closes the mix list and the outer object that AppendHead opened.
    Out += "]}\n";
    return Out;
}

// Returns the full path written to, or an empty string when saving failed, so the caller needs no
// separate flag. An empty Path picks the default file in the Curves folder of the project's saved
// directory.
FString BwSaveTowerCurvesJson(const FBwCurveTable& Table, const FString& Path)
{
    const FString Target = FPaths::ConvertRelativePathToFull(
        Path.IsEmpty() ? FPaths::Combine(FPaths::ProjectSavedDir(), "Curves", "tower_curves_game.json") : Path);
    // No byte order mark is written, because JSON readers may reject a document that starts with
    // one.
    if (!FFileHelper::SaveStringToFile(BwTowerCurvesToJson(Table), Target,
                                       FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM))
    {
        return FString();
    }
    return Target;
}
