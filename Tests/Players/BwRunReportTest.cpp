#include "Players/BwRunReport.h"

#include <gtest/gtest.h>

namespace BwRunReportTestPrivate
{
FBwRunLeak Leak(const char* Kind, const int32 Lives, const int32 LastWave)
{
    FBwRunLeak Result;
    Result.Kind = Kind;
    Result.Lives = Lives;
    Result.LastWave = LastWave;
    return Result;
}
} // namespace BwRunReportTestPrivate

TEST(BwRunReportTest, TheKillerCostTheMostLivesThenLeakedLastThenStandsLater)
{
    using namespace BwRunReportTestPrivate;
    struct FCase
    {
        const char* Name;
        TArray<FBwRunLeak> Leaks;
        const char* Killer;
    };
    const TArray<FCase> Cases = {
        {"no leaks", {}, nullptr},
        {"equal lives, the later wave", {Leak("Runner", 3, 7), Leak("Brute", 3, 9)}, "Brute"},
        {"equal lives, the earlier wave stays", {Leak("Brute", 3, 9), Leak("Runner", 3, 7)}, "Brute"},
        {"more lives beat a later wave", {Leak("Runner", 5, 2), Leak("Brute", 3, 9)}, "Runner"},
        {"a full tie, the later entry", {Leak("Runner", 2, 4), Leak("Brute", 2, 4)}, "Brute"},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FBwRunReport Report;
        Report.Leaks = Case.Leaks;
        const FBwRunLeak* const Killer = Report.GetKiller();
        if (!Case.Killer)
        {
            EXPECT_EQ(Killer, nullptr);
            continue;
        }
        ASSERT_NE(Killer, nullptr);
        EXPECT_EQ(Killer->Kind, Case.Killer);
    }
}
