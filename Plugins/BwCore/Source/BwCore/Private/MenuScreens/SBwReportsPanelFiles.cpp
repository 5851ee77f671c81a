/*
 * Loads a JSON file of game results once, checks its shape, and builds the reports panel's tab of
 * lives and damage shares from it, next to figures worked out from the curve report and the game
 * rules. MakeLivesTab drives this: LoadCurveResults tries two paths and keeps the first file that
 * BwCurveResultsProblem passes, and the tab then reads one arm of it. Results, ResultsPath and
 * ResultsProblem carry the outcome between them. The check rejects fields of the wrong type but
 * lets missing ones through, so the readers fall back to zero or empty text. The lag tab's report
 * loading and tower names are here too.
 */
#include "BwLog.h"
#include "Diagnostics/BwLagReport.h"
#include "Files/FileHelper.h"
#include "Files/Paths.h"
#include "MenuScreens/BwChartDrawing.h"
#include "MenuScreens/BwMenuStyle.h"
#include "MenuScreens/SBwCurveChart.h"
#include "MenuScreens/SBwReportsPanel.h"
#include "Rules/BwEndlessRules.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "TowerNumbers/BwCurveTable.h"
#include "UObject/Enum.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SBoxPanel.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Json/JsonObject.h"
#include "Json/JsonReader.h"
#include "Json/JsonSerializer.h"
#include "Json/JsonValue.h"

#include <algorithm>
#include <cmath>

namespace BwReportsPanelFilesPrivate
{
// The coach's results are a few kilobytes; a file far past that is no results file.
constexpr int64 MaxResultsBytes = 16ll << 20;
const FLinearColor White(1.0f, 1.0f, 1.0f, 1.0f);
constexpr const char* NoResults = "No results yet. After a coach run: node Tools/damage_shares.js <the run's logs "
                                  "folder> --write Saved/Curves/results.json, then reopen this page.";

// The JSON types a rule can ask for. FieldProblem tests for Text and treats anything else as
// Number, so a third value would need a test of its own there.
enum class EField : uint8
{
    Text,
    Number,
};

// One field a results object may hold: the key to look up and the type its value must have. Name
// is a bare pointer and must outlive the rule; the rules here use literals.
struct FFieldRule
{
    const char* Name;
    EField Type;
};

// The problem of one field of an object, or empty when it is missing or of its type.
FString FieldProblem(const FJsonObject& Object, const FFieldRule& Rule, const FString& Where)
{
    const TSharedPtr<FJsonValue> Value = Object.TryGetField(Rule.Name);
    // Leaving a field out is allowed because Number and Text give a default when it is drawn.
    if (!Value)
    {
        return FString();
    }
    // Nothing is converted: "games": "12" in the first arm gives 'Arm 1: "games" should be a
    // number.' A field written as null has a type of its own and fails too, unlike one left out.
    const bool bRight = Rule.Type == EField::Text ? Value->Type == EJson::String : Value->Type == EJson::Number;
    return bRight ? FString()
                  : FString::Printf("%s \"%s\" should be a %s.", *Where, Rule.Name,
                                    Rule.Type == EField::Text ? "text" : "number");
}

// The problem of a list of objects with the fields given, or empty.
FString ListProblem(const FJsonObject& Arm, const char* const Name, std::initializer_list<FFieldRule> Rules,
                    const FString& Where)
{
    const TSharedPtr<FJsonValue> Value = Arm.TryGetField(Name);
    if (!Value)
    {
        return FString();
    }
    if (Value->Type != EJson::Array)
    {
        return FString::Printf("%s \"%s\" should be a list.", *Where, Name);
    }
    const TArray<TSharedPtr<FJsonValue>>& Entries = Value->AsArray();
    for (size_t Index = 0; Index < Entries.size(); ++Index)
    {
        // Entries are counted from one in messages, so index 0 of "leaks" in the first arm reads
        // 'Arm 1: "leaks" entry 1'.
        const FString Entry = FString::Printf("%s \"%s\" entry %d", *Where, Name, static_cast<int32>(Index) + 1);
        // The pointer, the type and the object are tested in this order because the rules below
        // dereference all of it.
        if (!Entries[Index] || Entries[Index]->Type != EJson::Object || !Entries[Index]->AsObject())
        {
            return Entry + " should be an object.";
        }
        for (const FFieldRule& Rule : Rules)
        {
            const FString Problem = FieldProblem(*Entries[Index]->AsObject(), Rule, Entry);
            if (!Problem.IsEmpty())
            {
                return Problem;
            }
        }
    }
    return FString();
}

// Reads a number for drawing, or 0 when there is none to read. The check on load looks only at the
// type, so the finite test is what keeps an infinity or a NaN out of the bar lengths and the
// largest-value scale.
double Number(const FJsonObject& Object, const char* const Name)
{
    double Value = 0.0;
    return Object.TryGetNumberField(Name, Value) && std::isfinite(Value) ? Value : 0.0;
}

// The call's result is ignored on purpose: Value starts empty, so a missing field is drawn as
// empty text.
FString Text(const FJsonObject& Object, const char* const Name)
{
    FString Value;
    Object.TryGetStringField(Name, Value);
    return Value;
}
} // namespace BwReportsPanelFilesPrivate

// Returns the first problem in the arms, worded to follow a file name, or an empty string when the
// results can be used. Each check after the first runs only while Problem is still empty, so a
// later field cannot replace the message of an earlier one.
FString BwCurveResultsProblem(const FJsonObject& Root)
{
    using namespace BwReportsPanelFilesPrivate;
    const TSharedPtr<FJsonValue> Arms = Root.TryGetField("arms");
    // A file without arms is accepted, so it still ends the search in LoadCurveResults.
    if (!Arms)
    {
        return FString();
    }
    if (Arms->Type != EJson::Array)
    {
        return "\"arms\" should be a list.";
    }
    const TArray<TSharedPtr<FJsonValue>>& Entries = Arms->AsArray();
    for (size_t Index = 0; Index < Entries.size(); ++Index)
    {
        const FString Where = FString::Printf("Arm %d:", static_cast<int32>(Index) + 1);
        if (!Entries[Index] || Entries[Index]->Type != EJson::Object || !Entries[Index]->AsObject())
        {
            return Where + " it should be an object.";
        }
        const FJsonObject& Arm = *Entries[Index]->AsObject();
        FString Problem = FieldProblem(Arm, {"name", EField::Text}, Where);
        if (Problem.IsEmpty())
        {
            Problem = FieldProblem(Arm, {"games", EField::Number}, Where);
        }
        // Both damage lists have this shape. The named list keeps its backing array alive for the
        // whole loop below.
        const std::initializer_list<FFieldRule> Share = {{"kind", EField::Text}, {"share", EField::Number}};
        for (const char* const List : {"damageByBase", "damageByKind"})
        {
            Problem = Problem.IsEmpty() ? ListProblem(Arm, List, Share, Where) : Problem;
        }
        if (Problem.IsEmpty())
        {
            Problem = ListProblem(Arm, "topTower",
                                  {{"band", EField::Text},
                                   {"meanShare", EField::Number},
                                   {"over50", EField::Number},
                                   {"over80", EField::Number}},
                                  Where);
        }
        if (Problem.IsEmpty())
        {
            Problem = ListProblem(Arm, "leaks",
                                  {{"kind", EField::Text},
                                   {"lives", EField::Number},
                                   {"count", EField::Number},
                                   {"lastWave", EField::Number}},
                                  Where);
        }
        if (Problem.IsEmpty())
        {
            Problem =
                ListProblem(Arm, "livesLost",
                            {{"band", EField::Text}, {"lives", EField::Number}, {"games", EField::Number}}, Where);
        }
        if (!Problem.IsEmpty())
        {
            return Problem;
        }
    }
    return FString();
}

// Gives the standard's Single figure for an armour value, sampled at 10000 and blended in a
// straight line between the two columns around it. Armour 9 lies between 6 and 12, so T is 3 / 6 =
// 0.5 and the result is halfway between columns 1 and 2. Outside the columns the figure stays
// flat: 0 or less gives the first, more than 30 the last.
float BwStandardAtArmour(const FBwCurveTable& Table, const float Armour)
{
    // The position here is the column index passed to the table, so these values must stay in the
    // table's column order. The loop's limit of 5 and the final At(4) depend on their count.
    constexpr float Columns[] = {0.0f, 6.0f, 12.0f, 20.0f, 30.0f};
    const auto At = [&Table](const int32 Column) { return BwSampleCurveTable(Table, 10000.0, 0, Column).Single; };
    // Written as "not greater" so that a NaN stops here too; it would fail each comparison in the
    // loop and come out as the last column.
    if (!(Armour > Columns[0]))
    {
        return At(0);
    }
    for (int32 Column = 1; Column < 5; ++Column)
    {
        if (Armour <= Columns[Column])
        {
            // The gaps are 6, 6, 8 and 10 now, so the floor of 1 changes nothing; it keeps the
            // division from zero if two columns are ever set equal.
            const float Width = std::max(Columns[Column] - Columns[Column - 1], 1.0f);
            const float T = (Armour - Columns[Column - 1]) / Width;
            return At(Column - 1) + (At(Column) - At(Column - 1)) * T;
        }
    }
    return At(4);
}

// Adds a bar for each enemy kind in the endless rules, showing the damage a second needed to stop
// it, highest first. Without rules or a standard curve it adds nothing, and the caller's heading
// stands alone.
void SBwReportsPanel::AddStopRows(SVerticalBox& Column) const
{
    const UBwGameRules* const Current = Rules.Get();
    const FBwCurveTable& Data = GetReportData();
    if (!Current || Data.Standard.empty())
    {
        return;
    }
    // One row's figures. They are gathered before anything is drawn because the rows are sorted by
    // Dps and scaled to the largest. Kind is borrowed from the rules and not kept past this call.
    struct FStop
    {
        const UBwEnemyDefinition* Kind;
        int32 Lives;
        float Dps;
        double Share;
    };
    TArray<const UBwEnemyDefinition*> Kinds;
    for (const FBwEndlessEnemy& Entry : Current->Endless.Enemies)
    {
        Kinds.push_back(Entry.Enemy);
    }
    for (const FBwEndlessEscort& Entry : Current->Endless.Escorts)
    {
        Kinds.push_back(Entry.Enemy);
    }
    for (const UBwEnemyDefinition* const Boss : Current->Endless.Bosses)
    {
        Kinds.push_back(Boss);
    }
    // The health of the whole mix, which divides each Share below. 20 units of 50 health and 10 of
    // 100 make 2000, so each of the two has a share of one half.
    double MixHealth = 0.0;
    for (const FBwCurveMixEntry& Entry : Data.Mix)
    {
        MixHealth += Entry.Units * Entry.Health;
    }
    const float Bare = BwStandardAtArmour(Data, 0.0f);
    TArray<const UBwEnemyDefinition*> Seen;
    TArray<FStop> Stops;
    for (const UBwEnemyDefinition* const Kind : Kinds)
    {
        // The same definition can come from more than one of the three lists, and a slot can be
        // null. The pointer is the key, so two definitions with the same display name stay two
        // rows.
        if (!Kind || std::find(Seen.begin(), Seen.end(), Kind) != Seen.end())
        {
            continue;
        }
        Seen.push_back(Kind);
        const int32 Lives = Kind->CountWithSegments(false, Current->LifeCosts);
        // A kind counted at less than one life, or one that does not move, gets no row. The
        // negated test also drops a NaN speed, which would pass into Dps and leave the sort
        // without a valid order.
        if (Lives < 1 || !(Kind->Speed > 0.0f))
        {
            continue;
        }
        // Speed 200 and health 100 give 200 * 100 * 0.0005 = 10 against no armour; if the kind's
        // armour halves the standard's figure, Bare over that figure is 2 and the result is 20.
        // The 1e-6 floor makes the result very large, not infinite, where the standard does
        // nothing at that armour.
        const float Dps =
            Kind->Speed * Kind->MaxHealth * 0.0005f * Bare / std::max(BwStandardAtArmour(Data, Kind->Armor), 1e-6f);
        const FString Name = Kind->DisplayName.ToString();
        // The mix is matched by display name, ignoring case, so a kind that goes by another name
        // there shows 0% of its health.
        const auto Mixed = std::find_if(Data.Mix.begin(), Data.Mix.end(),
                                        [&Name](const FBwCurveMixEntry& Entry)
                                        { return Entry.Name.Equals(Name, ESearchCase::IgnoreCase); });
        const double Share =
            Mixed != Data.Mix.end() && MixHealth > 0.0 ? Mixed->Units * Mixed->Health / MixHealth : 0.0;
        Stops.push_back({Kind, Lives, Dps, Share});
    }
    // Sorting from high to low also puts the longest bar first, and the rows below use that first
    // Dps as their scale.
    std::sort(Stops.begin(), Stops.end(), [](const FStop& A, const FStop& B) { return A.Dps > B.Dps; });
    for (const FStop& Stop : Stops)
    {
        AddBarRow(Column, FSlateColor(FLinearColor::White), Stop.Kind->DisplayName.ToString(), Stop.Dps,
                  Stops.front().Dps,
                  FString::Printf("%s dps to stop, %d lives, %s health, armour %g, %.0f%% of wave 30's health",
                                  *BwAxisNumberText(Stop.Dps), Stop.Lives, *BwAxisNumberText(Stop.Kind->MaxHealth),
                                  Stop.Kind->Armor, Stop.Share * 100.0),
                  FLinearColor(0.9f, 0.62f, 0.0f, 1.0f));
    }
}

// Tries the file under Saved before the one under Data/Reports and keeps the first that reads,
// parses and passes the check. The flag is set before either is opened, so a failed load is not
// repeated each time the tab is built while the flag stays set.
void SBwReportsPanel::LoadCurveResults()
{
    using namespace BwReportsPanelFilesPrivate;
    if (bResultsLoaded)
    {
        return;
    }
    bResultsLoaded = true;
    // Cleared together, so a reload that finds no usable file leaves no old results, path or
    // warning behind.
    Results.reset();
    ResultsPath.Empty();
    ResultsProblem.Empty();
    const FString Candidates[] = {FPaths::Combine(FPaths::ProjectSavedDir(), "Curves/results.json"),
                                  FPaths::Combine(FPaths::ProjectDir(), "Data/Reports/results.json")};
    for (const FString& Candidate : Candidates)
    {
        // A file that is not there is no problem to report; only one that exists and fails sets
        // ResultsProblem.
        if (!FPaths::FileExists(Candidate))
        {
            continue;
        }
        // The stages run in order, each only if the one before succeeded: read within the size
        // limit, parse, check the shape. Root is dereferenced in the last branch alone, where the
        // parse is known to have given an object.
        FString Problem;
        FString Json;
        TSharedPtr<FJsonObject> Root;
        if (!FFileHelper::LoadFileToString(Json, Candidate, FILEREAD_None, MaxResultsBytes))
        {
            Problem = "it can't be read, or it is larger than a results file can be.";
        }
        else if (const TSharedRef<TJsonReader<>> Parser = TJsonReaderFactory<>::Create(Json);
                 !FJsonSerializer::Deserialize(Parser, Root) || !Root)
        {
            Problem =
                Parser->GetErrorMessage().IsEmpty() ? FString("it is not a JSON object.") : Parser->GetErrorMessage();
        }
        else
        {
            Problem = BwCurveResultsProblem(*Root);
        }
        if (Problem.IsEmpty())
        {
            // ResultsProblem is left as it is. When the first file fails and the second loads, the
            // tab shows the warning above the second file's figures.
            Results = Root;
            ResultsPath = Candidate;
            return;
        }
        // The first file's problem is the one the player is told of: it is the one they wrote last.
        if (ResultsProblem.IsEmpty())
        {
            ResultsProblem = FString::Printf("%s was left out: %s", *Candidate, *Problem);
            UE_LOG(LogBwCore, Warning, "Reports: %s", *ResultsProblem);
        }
    }
}

// Builds the tab anew from the panel's members: the load problem if there is one, the page
// LivesPage picks (0 for lives, any other value for damage shares), then the path of the results.
// Arm is null when there are no arms, and both pages then put the NoResults text where the figures
// would be.
TSharedRef<SWidget> SBwReportsPanel::MakeLivesTab()
{
    using namespace BwReportsPanelFilesPrivate;
    LoadCurveResults();
    const TSharedRef<SVerticalBox> Column = SNew(SVerticalBox);
    const FSlateColor Muted = FBwMenuStyle::MutedTextColorAttribute().Get();
    if (!ResultsProblem.IsEmpty())
    {
        AddText(*Column, ResultsProblem, FLinearColor(1.0f, 0.7f, 0.4f, 1.0f), 12, 8.0f);
    }
    const TArray<TSharedPtr<FJsonObject>> Arms = ReadJsonObjects(Results.get(), "arms");
    // ResultsArm is held to the arms this file has: with 2 arms, 5 becomes index 1 and -1 becomes
    // 0. The empty case must be split off first, since the upper limit would be -1.
    const TSharedPtr<FJsonObject> Arm =
        Arms.empty() ? nullptr
                     : Arms[static_cast<size_t>(std::clamp(ResultsArm, 0, static_cast<int32>(Arms.size()) - 1))];
    // Adds a bar for each entry; Label and Line turn the entry into its name and its text. With
    // bScaleToOne the value is a fraction of 1. Otherwise the largest value is the scale, but
    // never less than 1, so 3 and 12 are drawn against 12 and a list of zeros against 1.
    const auto Bars = [&](const TArray<TSharedPtr<FJsonObject>>& Entries, const char* const ValueField,
                          const FLinearColor& Colour, const auto& Label, const auto& Line, const bool bScaleToOne)
    {
        double Top = 1.0;
        for (const TSharedPtr<FJsonObject>& Entry : Entries)
        {
            Top = bScaleToOne ? 1.0 : std::max(Top, Number(*Entry, ValueField));
        }
        for (const TSharedPtr<FJsonObject>& Entry : Entries)
        {
            AddBarRow(*Column, FSlateColor(White), Label(*Entry), static_cast<float>(Number(*Entry, ValueField)),
                      static_cast<float>(Top), Line(*Entry), Colour);
        }
    };
    if (LivesPage == 0)
    {
        AddText(*Column, "What it takes to stop each enemy kind", AccentColour, 15, 2.0f);
        AddText(*Column,
                "Damage a second per unit of its health to stop it before it leaves a lone tower's reach (twice the "
                "range of path, at its speed), with the standard's loss to its armour. A guess at who is hardest, not "
                "a lives log: it counts none of a Paladin's guard, a Glutton's swallow, a Berserker's throw or a cure.",
                Muted, 11, 6.0f);
        // These rows need only the rules and the curve report, so they can appear when no results
        // were loaded.
        AddStopRows(*Column);
        AddText(*Column, "Who took the lives in the games", AccentColour, 15, 2.0f);
        const TArray<TSharedPtr<FJsonObject>> Leaks = ReadJsonObjects(Arm.get(), "leaks");
        if (!Arm)
        {
            AddText(*Column, NoResults, Muted, 12, 4.0f);
        }
        else if (Leaks.empty())
        {
            // The count comes from a file, and casting a double outside the range of int32 is
            // undefined, so it is held within a billion either way first.
            AddText(*Column,
                    FString::Printf("%s: %d game(s), but their end lines carry no leaks (builds before 10/9).",
                                    *Text(*Arm, "name"),
                                    static_cast<int32>(std::clamp(Number(*Arm, "games"), -1e9, 1e9))),
                    Muted, 12, 4.0f);
        }
        // An empty list adds no bars, so the two messages above need no return.
        Bars(
            Leaks, "lives", FLinearColor(0.9f, 0.37f, 0.0f, 1.0f),
            [](const FJsonObject& Entry) { return Text(Entry, "kind"); },
            [](const FJsonObject& Entry)
            {
                return FString::Printf("%.0f lives, %.0f through, the last on wave %.0f", Number(Entry, "lives"),
                                       Number(Entry, "count"), Number(Entry, "lastWave"));
            },
            false);
        const TArray<TSharedPtr<FJsonObject>> Lost = ReadJsonObjects(Arm.get(), "livesLost");
        if (!Lost.empty())
        {
            AddText(*Column, "Lives lost by wave", AccentColour, 15, 2.0f);
            Bars(
                Lost, "lives", FLinearColor(0.34f, 0.71f, 0.91f, 1.0f),
                [](const FJsonObject& Entry) { return "Waves " + Text(Entry, "band"); },
                [](const FJsonObject& Entry) {
                    return FString::Printf("%.0f lives in %.0f game(s)", Number(Entry, "lives"),
                                           Number(Entry, "games"));
                },
                false);
        }
    }
    else
    {
        AddText(*Column, "Who does the damage", AccentColour, 15, 2.0f);
        TArray<TSharedPtr<FJsonObject>> Shares = ReadJsonObjects(Arm.get(), "damageByBase");
        // Taken before the fallback fills Shares, because the explanation below has to say which
        // of the two lists is drawn.
        const bool bByBase = !Shares.empty();
        if (!bByBase)
        {
            Shares = ReadJsonObjects(Arm.get(), "damageByKind");
        }
        AddText(*Column,
                bByBase
                    ? "In play: each tower kind's share of all the damage in the games, a merged tower counted under "
                      "the kind it was merged into. On the card: the kind's share of the standard's damage at the "
                      "same gold, one enemy, the late mix, at 100,000 gold each. Where they differ the card is not "
                      "what play does."
                    : "In play: each tower kind's share of all the damage in the games (a merged tower under its own "
                      "name: these results are from an older damage_shares.js, run it again for the kinds they were "
                      "merged into). On the card: the kind's share of the standard's damage at the same gold, one "
                      "enemy, the late mix, at 100,000 gold each.",
                Muted, 11, 6.0f);
        if (Shares.empty())
        {
            AddText(*Column, NoResults, Muted, 12, 4.0f);
        }
        // Card holds one figure for each tower name, and Total their sum, so a kind's share on the
        // card is its figure divided by Total.
        TArray<std::pair<FString, double>> Card;
        double Total = 0.0;
        for (const FBwCurveRow& Row : GetReportData().Rows)
        {
            // Rows from 99,999 to 100,001 gold are taken as the 100,000 row.
            if (Row.Group != BwCurveRowGroup::Single || std::llabs(Row.Gold - 100000) > 1)
            {
                continue;
            }
            const double Value = Row.Figures.Values[0][BwCurveMixColumn].Single;
            const auto Found =
                std::find_if(Card.begin(), Card.end(),
                             [&Row](const auto& Each) { return Each.first.Equals(Row.Name, ESearchCase::IgnoreCase); });
            // A name that comes again replaces its figure, so the last row counts. Total is summed
            // in a loop of its own afterwards for this reason; adding here would count the
            // replaced figure too.
            if (Found != Card.end())
            {
                Found->second = Value;
            }
            else
            {
                Card.push_back({Row.Name, Value});
            }
        }
        for (const auto& [Kind, Value] : Card)
        {
            Total += Value;
        }
        for (const TSharedPtr<FJsonObject>& Entry : Shares)
        {
            const FString Kind = Text(*Entry, "kind");
            const double Share = Number(*Entry, "share");
            const auto Found =
                std::find_if(Card.begin(), Card.end(),
                             [&Kind](const auto& Each) { return Each.first.Equals(Kind, ESearchCase::IgnoreCase); });
            const bool bCard = Found != Card.end();
            // Figures of 30 and 90 make a Total of 120, so the first reads 25% on the card.
            // Without a matching name, or with a Total of 0, only the share in play is printed and
            // nothing is divided.
            const FString Line = bCard && Total > 0.0 ? FString::Printf("%.0f%% in play, %.0f%% on the card",
                                                                        Share * 100.0, Found->second * 100.0 / Total)
                                                      : FString::Printf("%.0f%% in play", Share * 100.0);
            // The bar's length is the share in play alone. Its colour tells whether the card has a
            // figure for this kind: green if so, pink if not.
            AddBarRow(*Column, FSlateColor(White), Kind, static_cast<float>(Share), 1.0f, Line,
                      bCard ? FLinearColor(0.0f, 0.62f, 0.45f, 1.0f) : FLinearColor(0.8f, 0.47f, 0.65f, 1.0f));
        }
        const TArray<TSharedPtr<FJsonObject>> Top = ReadJsonObjects(Arm.get(), "topTower");
        if (!Top.empty())
        {
            AddText(*Column, "The biggest single tower's share of a wave's damage", AccentColour, 15, 2.0f);
            // meanShare is a fraction, so these bars are scaled to 1 and can be compared with a
            // whole wave's damage, not just with each other.
            Bars(
                Top, "meanShare", FLinearColor(0.94f, 0.89f, 0.26f, 1.0f),
                [](const FJsonObject& Entry) { return "Waves " + Text(Entry, "band"); },
                [](const FJsonObject& Entry)
                {
                    return FString::Printf("mean %.0f%%, over half in %.0f%% of waves, over 80%% in %.0f%%",
                                           Number(Entry, "meanShare") * 100.0, Number(Entry, "over50") * 100.0,
                                           Number(Entry, "over80") * 100.0);
                },
                true);
        }
    }
    // The path is set only by a load that succeeded, so this line is left out when no results are
    // in use.
    if (ResultsPath.Len() > 1)
    {
        AddText(*Column, FString::Printf("Games from %s", *ResultsPath), Muted, 11, 0.0f);
    }
    return MakeScrollBox(Column);
}

// Reads the latest log once while the flag stays set. LagReport is created whatever LoadLatest
// finds, which MakeLagTab relies on when it dereferences it without a test.
void SBwReportsPanel::LoadLagReport()
{
    if (bLagLoaded)
    {
        return;
    }
    bLagLoaded = true;
    LagReport = MakeShared<FBwLagReport>();
    LagReport->LoadLatest();
}

// Finds the display name for a kind by comparing it with the enum name of each definition's Look,
// ignoring case. With no rules or no match the kind comes back as it was given, so a chart line
// still has a name.
FString SBwReportsPanel::TowerKindDisplayName(const FString& Kind) const
{
    if (const UBwGameRules* const Current = Rules.Get())
    {
        for (const UBwTowerDefinition* const Definition : Current->Towers)
        {
            // A definition with a recipe is passed over, so it cannot lend its name to a kind
            // whose Look it shares.
            if (Definition && Definition->Spec.Recipe.empty() &&
                StaticEnum<EBwTowerRole>()
                    ->GetNameStringByValue(static_cast<int64>(Definition->Spec.Look))
                    .Equals(Kind, ESearchCase::IgnoreCase))
            {
                return Definition->Spec.DisplayName.ToString();
            }
        }
    }
    return Kind;
}
