/*
 * Checks three separate pieces of client diagnostics: the loss percentage, one record of the
 * online log and the click trail. The record and the trail are written as JSON and read back with
 * the JSON reader, so the checks hold for what a reader of a report gets. The trail is checked
 * empty first and then overfilled, which shows which clicks it drops and in what order it keeps
 * the rest.
 */
#include "AutomationTest.h"
#include "Diagnostics/BwDiagnosticFigures.h"
#include "Online/BwOnlineLogRecord.h"
#include "Players/BwClickTrail.h"
#include "Time/DateTime.h"
#include "Time/Timespan.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"
#include "Json/JsonObject.h"
#include "Json/JsonReader.h"
#include "Json/JsonSerializer.h"
#include "Json/JsonValue.h"

// The client log's loss figure, one line of the online log, and the click trail a report carries.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwClientDiagnosticsTest, "Brambleward.Diagnostics.ClientOnlineAndClicks",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

bool FBwClientDiagnosticsTest::RunTest(const FString& /*Parameters*/)
{
    struct FLossCase
    {
        const char* Message;
        double Lost;
        double Sent;
        double Percent;
    };
    // The first case would divide by zero if worked out plainly, and must give 0. The last is 1 /
    // 3 = 33.33...%, which has to come back rounded to 33.3.
    const FLossCase Losses[] = {{"none sent, none lost", 0.0, 0.0, 0.0},
                                {"1 of 8 lost", 1.0, 8.0, 12.5},
                                {"a third, to a tenth", 1.0, 3.0, 33.3}};
    for (const FLossCase& Case : Losses)
    {
        TestEqual(Case.Message, BwLostPercent(Case.Lost, Case.Sent), Case.Percent);
    }

    const TSharedRef<FJsonObject> Details =
        BwMakeJsonWithField("why", MakeShared<FJsonValueString>(FString("Couldn't load it.")));
    Details->SetNumberField("records", 3.0);
    const FString Record = BwMakeOnlineLogRecord("board", "failed", Details, FDateTime(2026, 10, 1, 12, 0, 0));
    // A line break inside a record would split it in two for anyone reading the log line by line.
    TestFalse("one line", Record.Contains("\n"));
    TSharedPtr<FJsonObject> Read;
    // Deserialize can succeed and still leave no object, so both are asked before Read is used
    // below.
    const bool bRead = FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Record), Read) && Read;
    TestTrue("the line is JSON", bRead);
    if (bRead)
    {
        TestEqual("its step", Read->GetStringField("step"), FString("board"));
        TestEqual("how it went", Read->GetStringField("outcome"), FString("failed"));
        TestEqual("why", Read->GetStringField("why"), FString("Couldn't load it."));
        TestEqual("a detail's number", Read->GetIntegerField("records"), 3);
        // Only the start is compared, which leaves fractions of a second and the zone mark free.
        TestTrue("when, in UTC", Read->GetStringField("t").StartsWith("2026-10-01T12:00:00", ESearchCase::IgnoreCase));
        TestTrue("the build", Read->HasField("build"));
    }
    TestTrue(
        "a step needs no details",
        BwMakeOnlineLogRecord("start", "notConfigured", nullptr, FDateTime::UtcNow()).Contains("\"notConfigured\""));

    const TStrongObjectPtr<UBwClickTrail> Trail(NewObject<UBwClickTrail>());
    TestEqual("empty at first", static_cast<int32>(Trail->GetClicks().size()), 0);
    FString Bare = Trail->ToJson();
    // Takes out the whitespace the JSON writer may add, so that the check doesn't hang on its
    // layout.
    for (const char* Blank : {" ", "\r", "\n"})
    {
        Bare.ReplaceInline(Blank, "");
    }
    TestEqual("an empty trail is an empty list", Bare, FString("[]"));
    // Has to be at least MostClicks, or the size check below fails. Raise it along with that
    // limit.
    constexpr int32 Pushed = 57;
    for (int32 Index = 0; Index < Pushed; ++Index)
    {
        FBwClick Click;
        Click.Utc = FDateTime(2026, 10, 1) + FTimespan::FromSeconds(Index);
        Click.Input = FString::Printf("Key%d", Index);
        // Even clicks hit the ground and odd ones nothing. The last, Key56, therefore has a hit
        // and Key55 before it has none, which the checks at the end rely on.
        Click.Hit = Index % 2 == 0 ? FString("ground") : FString();
        Trail->Clicks.Push(Click);
    }
    const TArray<FBwClick> Kept = Trail->GetClicks();
    TestEqual("the newest kept", static_cast<int32>(Kept.size()), UBwClickTrail::MostClicks);
    if (static_cast<int32>(Kept.size()) == UBwClickTrail::MostClicks)
    {
        // With the newest MostClicks kept, the numbers run from 57 - MostClicks up to 56.
        TestEqual("the oldest kept first", Kept.front().Input,
                  FString::Printf("Key%d", Pushed - UBwClickTrail::MostClicks));
        TestEqual("the newest last", Kept.back().Input, FString::Printf("Key%d", Pushed - 1));
    }
    TArray<TSharedPtr<FJsonValue>> List;
    TestTrue("the trail is a JSON list",
             FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Trail->ToJson()), List));
    TestEqual("an entry each", static_cast<int32>(List.size()), UBwClickTrail::MostClicks);
    // The checks below read the last two entries, so a shorter list would be read out of bounds.
    if (List.size() >= 2)
    {
        // TryGetObject hands back a pointer to a shared pointer, so both levels are checked before
        // the object is used.
        const TSharedPtr<FJsonObject>* Last = nullptr;
        FString Hit;
        TestTrue("a click says what it hit", List.back() && List.back()->TryGetObject(Last) && Last && *Last &&
                                                 (*Last)->TryGetStringField("hit", Hit) &&
                                                 Hit.Equals("ground", ESearchCase::IgnoreCase));
        const TSharedPtr<FJsonObject>* Before = nullptr;
        const TSharedPtr<FJsonValue>& Key = List[List.size() - 2];
        // The field must be left out altogether; an empty "hit" would fail here.
        TestTrue("a key has no hit",
                 Key && Key->TryGetObject(Before) && Before && *Before && !(*Before)->HasField("hit"));
    }
    return !HasAnyErrors();
}
