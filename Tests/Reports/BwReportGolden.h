#pragma once

// The balance reports' golden lines: a report run on a small fixture rules set logs exactly the committed lines,
// its timings masked. A change meant to change what a report says writes the files anew:
//     BW_REFRESH_GOLDEN=1 Build/Test/bin/BwTestReports --gtest_filter='*Golden*'

#include "../Match/BwMatchTestWorld.h"
#include "Files/FileHelper.h"
#include "Files/Paths.h"
#include "LogCapture.h"
#include "Reports/BwReportContext.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <regex>

namespace BwReportGolden
{
// The shipped rules with the tower kinds named only, in their shipped order.
inline void KeepKinds(UBwGameRules& Rules, const TArray<FString>& Names)
{
    const auto Dropped = [&Names](const TObjectPtr<UBwTowerDefinition>& Definition)
    {
        const FString Name = Definition ? Definition->Spec.DisplayName.ToString() : FString();
        return std::find(Names.begin(), Names.end(), Name) == Names.end();
    };
    Rules.Towers.erase(std::remove_if(Rules.Towers.begin(), Rules.Towers.end(), Dropped), Rules.Towers.end());
}

// The fixture: four tower kinds only (a Marksman, a Frost, a Blaze and a Bank), so that a report's kind filters
// and its Blaze standard each have something to pass and to leave out.
inline void KeepFourKinds(UBwGameRules& Rules)
{
    KeepKinds(Rules, {"Marksman", "Frost", "Blaze", "Bank"});
}

// Five kinds whose signatures include Frost ones and Beacon ones with webs: Marksman, Frost, Blaze, Poison, Beacon.
inline void KeepFiveKinds(UBwGameRules& Rules)
{
    KeepKinds(Rules, {"Marksman", "Frost", "Blaze", "Poison", "Beacon"});
}

// The report's lines as the log has them ("Warning: " before a warning), one a line, each time masked.
inline std::string ReportLines(const FLogCapture& Log, const FString& Report)
{
    static const std::regex Seconds(" in [0-9]+([.][0-9]+)? (s|ms)([. ])");
    static const std::regex PerCall(" takes [0-9]+([.][0-9]+)? ms a call");
    std::string Text;
    for (const FLogCapture::FLine& Line : Log.GetLines())
    {
        if (!Line.Message.StartsWith(Report + ":"))
        {
            continue;
        }
        Text += Line.Verbosity == ELogVerbosity::Warning ? "Warning: " : "";
        const std::string Masked = std::regex_replace(Line.Message.ToStdString(), Seconds, " in # $2$3");
        Text += std::regex_replace(Masked, PerCall, " takes # ms a call") + "\n";
    }
    return Text;
}

inline bool ShouldRefresh()
{
    const char* const Value = std::getenv("BW_REFRESH_GOLDEN");
    return Value != nullptr && Value[0] != '\0' && std::strcmp(Value, "0") != 0;
}

// The report body run on the fixture with the test's switches; its lines against Tests/Reports/Golden/<Name>.
inline void ExpectGoldenLines(const FString& Report, bool (FBwReportContext::*Body)(), const FString& CommandLine,
                              const FString& GoldenName, const TFunction<void(UBwGameRules&)>& Fixture = &KeepFourKinds,
                              const FString& Options = FBwMatchSetUp().Options)
{
    FBwMatchSetUp SetUp;
    SetUp.EditRules = Fixture;
    SetUp.Options = Options;
    SetUp.CommandLine = CommandLine;
    FBwMatchTestWorld Match(SetUp);
    ASSERT_NE(Match.GameMode, nullptr);
    FLogCapture Log;
    {
        FBwReportContext Context(*Match.GameMode);
        EXPECT_TRUE((Context.*Body)());
    }
    const std::string Lines = ReportLines(Log, Report);
    const FString Path = FPaths::Combine(FPaths::ProjectDir(), "Tests/Reports/Golden/" + GoldenName);
    if (ShouldRefresh())
    {
        ASSERT_TRUE(FFileHelper::SaveStringToFile(FString(Lines), Path));
        return;
    }
    FString Golden;
    ASSERT_TRUE(FFileHelper::LoadFileToString(Golden, Path)) << *Path;
    EXPECT_EQ(Lines, Golden.ToStdString());
}

// The rules have no tower kind the report measures (a Bank alone): it logs why and says it measured nothing.
inline void ExpectNothingMeasured(const FString& Report, bool (FBwReportContext::*Body)())
{
    FBwMatchSetUp SetUp;
    SetUp.EditRules = [](UBwGameRules& Rules) { KeepKinds(Rules, {"Bank"}); };
    FBwMatchTestWorld Match(SetUp);
    FLogCapture Log;
    FBwReportContext Context(*Match.GameMode);
    EXPECT_FALSE((Context.*Body)());
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, Report + ": nothing measured"), 1);
}
} // namespace BwReportGolden
