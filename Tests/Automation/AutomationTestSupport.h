#pragma once

#include "AutomationTest.h"

#include <string>
#include <vector>

// A check made in a test: its names, flags, runs and body are given, so each test builds the check it needs.
// Constructing it registers it with the framework, destroying it takes it out.
class FBwTestCheck : public FAutomationTestBase
{
public:
    using FBody = TFunction<bool(FBwTestCheck& Check, const FString& Parameters)>;

    static constexpr EAutomationTestFlags DefaultFlags =
        EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext | EAutomationTestFlags::ProductFilter;

    // With commands the check is complex: one run per command, each shown under its command.
    FBwTestCheck(const FString& InName, const FString& InPrettyName, FBody InBody,
                 EAutomationTestFlags InFlags = DefaultFlags, TArray<FString> InCommands = {})
        : FAutomationTestBase(InName, !InCommands.empty()), PrettyName(InPrettyName), Body(std::move(InBody)),
          Flags(InFlags), Commands(std::move(InCommands))
    {
    }

    EAutomationTestFlags GetTestFlags() const override { return Flags; }
    FString GetBeautifiedTestName() const override { return PrettyName; }
    uint32 GetRequiredDeviceNum() const override { return 1; }
    FString GetTestSourceFileName() const override { return __FILE__; }
    int32 GetTestSourceFileLine() const override { return 1; }
    void GetTests(TArray<FString>& OutBeautifiedNames, TArray<FString>& OutTestCommands) const override
    {
        if (Commands.empty())
        {
            OutBeautifiedNames.push_back(PrettyName);
            OutTestCommands.push_back(FString());
        }
        for (const FString& Command : Commands)
        {
            OutBeautifiedNames.push_back(Command);
            OutTestCommands.push_back(Command);
        }
    }
    bool RunTest(const FString& Parameters) override { return Body ? Body(*this, Parameters) : true; }
    bool IsStressTest() const override { return IsComplexTask(); }

    // The messages of the events of one type, in order.
    TArray<FString> GetMessages(EAutomationEventType Type) const
    {
        TArray<FString> Messages;
        for (const FAutomationEvent& Event : GetEvents())
        {
            if (Event.Type == Type)
            {
                Messages.push_back(Event.Message);
            }
        }
        return Messages;
    }

private:
    FString PrettyName;
    FBody Body;
    EAutomationTestFlags Flags;
    TArray<FString> Commands;
};

// Exact texts for comparing in tests (FString's own == ignores case).
inline std::vector<std::string> BwToStdStrings(const TArray<FString>& Texts)
{
    std::vector<std::string> Out;
    for (const FString& Text : Texts)
    {
        Out.push_back(Text.ToStdString());
    }
    return Out;
}
