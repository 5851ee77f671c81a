/*
 * Passes log lines straight to a counter and checks the JSON that Take returns: totals, a
 * breakdown by category, and a limit on how many categories are listed. It then checks that the
 * machine information has its basic fields filled in. Take also empties the counter, so each batch
 * of lines must be taken before the next begins.
 */
#include "AutomationTest.h"
#include "Diagnostics/BwLogCounter.h"
#include "Diagnostics/BwMachineInfo.h"
#include "Json/JsonObject.h"

// The balance log's count of warnings and errors by category, and the machine a report names.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwDiagnosticsTest, "Brambleward.Diagnostics.LogCounterAndMachine",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

bool FBwDiagnosticsTest::RunTest(const FString& /*Parameters*/)
{
    using V = ELogVerbosity;
    FBwLogCounter Counter;
    Counter.Serialize("first warning", V::Warning, "LogBwTest");
    Counter.Serialize("second warning", V::Warning, "LogBwTest");
    Counter.Serialize("an error", V::Error, "LogBwTest");
    // Neither this line nor the verbose one may count, and LogOther must not be listed, which is
    // why one category is expected below.
    Counter.Serialize("just a note", V::Log, "LogBwTest");
    Counter.Serialize("chatter", V::Verbose, "LogOther");
    const TSharedRef<FJsonObject> Counts = Counter.Take();
    TestEqual("Two warnings counted", Counts->GetIntegerField("warnings"), 2);
    TestEqual("One error counted", Counts->GetIntegerField("errors"), 1);
    const TSharedPtr<FJsonObject>* Categories = nullptr;
    // The field comes back as a pointer to a shared pointer, so both levels are checked before
    // use.
    const bool bCategories = Counts->TryGetObjectField("categories", Categories) && Categories && *Categories;
    TestTrue("Categories listed", bCategories);
    if (bCategories)
    {
        TestEqual("Only categories with warnings or errors", static_cast<int32>((*Categories)->Values.Num()), 1);
        const TSharedPtr<FJsonObject>* Test = nullptr;
        const bool bTest = (*Categories)->TryGetObjectField("LogBwTest", Test) && Test && *Test;
        TestTrue("The test category is there", bTest);
        if (bTest)
        {
            TestEqual("Its first message kept", (*Test)->GetStringField("first"), FString("first warning"));
            TestEqual("Its warnings", (*Test)->GetIntegerField("warnings"), 2);
            TestEqual("Its errors", (*Test)->GetIntegerField("errors"), 1);
        }
    }
    TestEqual("Take starts again", Counter.Take()->GetIntegerField("warnings"), 0);
    // Chosen to go past the limit: 25 categories with one warning each leave 20 listed, while the
    // total must still reach 25.
    constexpr int32 Many = 25;
    for (int32 Index = 0; Index < Many; ++Index)
    {
        Counter.Serialize("w", V::Warning, *FString::Printf("LogMany%d", Index));
    }
    const TSharedRef<FJsonObject> Crowd = Counter.Take();
    TestEqual("Every warning counted", Crowd->GetIntegerField("warnings"), Many);
    const TSharedPtr<FJsonObject>* Capped = nullptr;
    // A missing or null list counts as 0, so the check fails instead of dereferencing null.
    TestEqual("Categories capped",
              Crowd->TryGetObjectField("categories", Capped) && Capped && *Capped
                  ? static_cast<int32>((*Capped)->Values.Num())
                  : 0,
              20);

    // The values differ from machine to machine, so the checks ask that they are present, not what
    // they are.
    const TSharedRef<FJsonObject> Machine = BwWriteMachineInfo();
    TestFalse("The machine names the build", Machine->GetStringField("build").IsEmpty());
    TestFalse("The machine names its CPU", Machine->GetStringField("cpu").IsEmpty());
    double Ram = 0.0;
    TestTrue("The machine has RAM", Machine->TryGetNumberField("ramGB", Ram) && Ram > 0.0);
    return true;
}
