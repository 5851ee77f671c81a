/*
 * Reads the self-test switches from the command line, runs what they ask for on the match and can
 * end the process with the outcome. BwRunMatchStartTests forgets earlier results, looks for
 * misspelt switches, then runs the table's suites and those outside it; BwRunJoinTests adds the
 * gold self test once a second player is there. Their results meet in the one FRuns that Runs
 * hands out, which FinishAndQuit turns into the closing line and the exit status. With
 * BwQuitAfterReports the end may have to wait for the gold self test, so either the join or the
 * ticker finishes the process.
 */
#include "SelfTests/BwSelfTestHub.h"

#include "BwLog.h"
#include "Containers/Ticker.h"
#include "Engine/World.h"
#include "HAL/PlatformTime.h"
#include "Match/BwGameMode.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Players/BwGameState.h"
#include "Rules/BwGameRules.h"
#include "SelfTests/BwGoldSelfTest.h"
#include "SelfTests/BwNavTests.h"
#include "SelfTests/BwSelfTestGuard.h"
#include "SelfTests/BwSelfTestSuites.h"
#include "SelfTests/BwSettingsSelfTest.h"
#include "SelfTests/BwSimTests.h"
#include "SelfTests/BwTrialOverrides.h"

#include <algorithm>

namespace BwSelfTestHubPrivate
{
// The switches outside the table that name a run of their own.
constexpr const char* OwnSwitches[] = {"BwSimSelfTest", "BwSettingsSelfTest", "BwNavSelfTest", "BwGoldSelfTest"};
// The game's other switches that say "Report" (crash reports, the menu's reports screen): no misspelt run.
constexpr const char* OtherReportSwitches[] = {"BwCrashReports", "BwMenuReports", "BwMenuReport", "BwReportsTab",
                                               "BwReportsCurves"};
// How long a host with -BwGoldSelfTest and -BwQuitAfterReports waits for its second player, in real seconds.
constexpr double GoldWaitSeconds = 60.0;

bool HasSwitch(const char* Switch)
{
    return FParse::Param(FCommandLine::Get(), Switch);
}

// What the switched-on runs of this match came to, for the closing line and the process's exit status.
struct FRuns
{
    TArray<FString> Passed;
    TArray<FString> Failed;
    TArray<FString> Skipped;
    bool bGoldRan = false;
    bool bQuitting = false;
    FTSTicker::FDelegateHandle GoldWait;

    void Add(const FString& Name, const bool bPassed) { (bPassed ? Passed : Failed).push_back(Name); }
    void Skip(const FString& Name, const FString& Why)
    {
        UE_LOG(LogBwCore, Warning, "Self tests: %s is skipped: %s.", *Name, *Why);
        Skipped.push_back(Name);
    }
};

FRuns& Runs()
{
    static FRuns Current;
    return Current;
}

FString ListOrNone(const TArray<FString>& Names)
{
    return Names.empty() ? FString("none") : FString::Join(Names, ", ");
}

// The closing line, then the end of the process: 0 when every run asked for ran and passed.
void FinishAndQuit()
{
    FRuns& Current = Runs();
    // Dropped first, so the wait can't end the process a second time when the gold self test has
    // already done so.
    FTSTicker::RemoveTicker(Current.GoldWait);
    Current.GoldWait.Reset();
    const int32 Total = static_cast<int32>(Current.Passed.size() + Current.Failed.size() + Current.Skipped.size());
    UE_LOG(LogBwCore, Log, "Balance reports done.");
    UE_LOG(LogBwCore, Log, "Self tests: %d of %d passed; failed: %s; skipped: %s.",
           static_cast<int32>(Current.Passed.size()), Total, *ListOrNone(Current.Failed), *ListOrNone(Current.Skipped));
    // A skipped run counts against the process like a failed one: 5 passed and 1 skipped logs 5 of
    // 6 and exits with 1.
    const bool bAllPassed = Current.Failed.empty() && Current.Skipped.empty();
    RequestEngineExit("BwQuitAfterReports", bAllPassed ? 0 : 1);
}

// Plain edit distance, letter case ignored: how far a misspelt switch is from a real one.
int32 EditDistance(const FString& A, const FString& B)
{
    const FString X = A.ToLower();
    const FString Y = B.ToLower();
    TArray<int32> Row(static_cast<size_t>(Y.Len()) + 1);
    for (int32 J = 0; J <= Y.Len(); ++J)
    {
        Row[J] = J;
    }
    for (int32 I = 1; I <= X.Len(); ++I)
    {
        int32 Diagonal = Row[0];
        Row[0] = I;
        for (int32 J = 1; J <= Y.Len(); ++J)
        {
            // The old value is kept before it is overwritten, as it is the next column's diagonal.
            // For nva against nav the rows go 0 1 2 3, then 1 0 1 2, 2 1 1 1 and 3 2 1 2, so the
            // distance is 2.
            const int32 Above = Row[J];
            Row[J] = std::min({Row[J] + 1, Row[J - 1] + 1, Diagonal + (X[I - 1] == Y[J - 1] ? 0 : 1)});
            Diagonal = Above;
        }
    }
    return Row[Y.Len()];
}

void WarnOfUnknownSwitches()
{
    for (const auto& [Given, Nearest] : BwFindUnknownSelfTestSwitches(FCommandLine::Get()))
    {
        UE_LOG(LogBwCore, Warning, "Self tests: -%s names no self test or report; the nearest is -%s.", *Given,
               *Nearest);
        // A misspelt switch counts as a failed run, so a process that quits by itself exits with 1
        // instead of passing without the test that was meant.
        Runs().Failed.push_back("-" + Given);
    }
}

void RunTableRows(ABwGameMode& GameMode)
{
    for (const FBwSelfTestSuite& Suite : BwGetSelfTestSuites())
    {
        if (!HasSwitch(Suite.Switch))
        {
            continue;
        }
        // Each unmet need is a skip with its own reason, and Suite.Run is called only when none is
        // left.
        if (!GameMode.LoadedRules)
        {
            Runs().Skip(Suite.Name, "this match has no rules");
        }
        else if (Suite.bNeedsRoute && !GameMode.EnemyPath)
        {
            Runs().Skip(Suite.Name,
                        FString::Printf("it needs an enemy path, and %s has none", *GameMode.GetWorld()->GetMapName()));
        }
        else if (!Suite.Run)
        {
            Runs().Skip(Suite.Name, "it is not in this build of the game yet");
        }
        else
        {
            Runs().Add(Suite.Name, BwRunGuarded(Suite.Name, GameMode, [&] { return Suite.Run(GameMode); }));
        }
    }
}

void RunOwnSuites(ABwGameMode& GameMode)
{
    // These suites are handed no match, so no rules or route are asked for first, but the guard
    // still notices if they change it.
    if (HasSwitch("BwSimSelfTest"))
    {
        Runs().Add("Sim", BwRunGuarded("Sim", GameMode, [] { return BwRunSimSelfTest(TOptional<FString>()); }));
    }
    if (HasSwitch("BwSettingsSelfTest"))
    {
        Runs().Add("Settings", BwRunGuarded("Settings", GameMode, [] { return BwRunSettingsSelfTest(); }));
    }
    if (HasSwitch("BwNavSelfTest"))
    {
        Runs().Add("Nav", BwRunGuarded("Nav", GameMode, [] { return BwRunNavSelfTest(TOptional<FString>()); }));
    }
}

// With the gold self test asked for, the host waits for its second player before it quits.
void QuitWhenDone()
{
    FRuns& Current = Runs();
    Current.bQuitting = true;
    if (!HasSwitch("BwGoldSelfTest") || Current.bGoldRan)
    {
        FinishAndQuit();
        return;
    }
    UE_LOG(LogBwCore, Log, "Self tests: waiting up to %.0f s for a second player for the gold self test.",
           GoldWaitSeconds);
    const double GiveUpAt = FPlatformTime::Seconds() + GoldWaitSeconds;
    Current.GoldWait =
        FTSTicker::GetCoreTicker().AddTicker("BwGoldSelfTestWait", 0.5f,
                                             [GiveUpAt](float)
                                             {
                                                 if (FPlatformTime::Seconds() < GiveUpAt)
                                                 {
                                                     return true;
                                                 }
                                                 Runs().Skip("Gold", FString::Printf("no second player joined "
                                                                                     "within %.0f s",
                                                                                     GoldWaitSeconds));
                                                 FinishAndQuit();
                                                 return false;
                                             });
}
} // namespace BwSelfTestHubPrivate

void BwRunMatchStartTests(ABwGameMode* const GameMode)
{
    using namespace BwSelfTestHubPrivate;
    if (!GameMode)
    {
        return;
    }
    // This has to come first: the warnings below add to Failed, which the reset would clear.
    BwForgetSelfTestRuns();
    WarnOfUnknownSwitches();
    if (HasSwitch("BwTryInMatch") && GameMode->LoadedRules)
    {
        // Applied before the runs, and so before any guard's first snapshot, so the overrides
        // don't count as a change a suite made.
        BwApplyTrialOverrides(*GameMode->LoadedRules);
    }
    RunTableRows(*GameMode);
    RunOwnSuites(*GameMode);
    if (HasSwitch("BwQuitAfterReports"))
    {
        QuitWhenDone();
    }
}

void BwRunJoinTests(ABwGameMode* const GameMode, APlayerController* const NewPlayer)
{
    using namespace BwSelfTestHubPrivate;
    const ABwGameState* const State = GameMode ? GameMode->GetBwGameState() : nullptr;
    if (!HasSwitch("BwGoldSelfTest") || !State || !NewPlayer || State->PlayerArray.size() != 2)
    {
        return;
    }
    FRuns& Current = Runs();
    Current.bGoldRan = true;
    Current.Add("Gold", BwRunGuarded("Gold", *GameMode, [&] { return BwRunGoldSelfTest(*GameMode, *NewPlayer); }));
    // If the host is already waiting to quit, this was the last result it needed.
    if (Current.bQuitting)
    {
        FinishAndQuit();
    }
}

TArray<FString> BwSelfTestSwitches()
{
    TArray<FString> Switches;
    for (const FBwSelfTestSuite& Suite : BwGetSelfTestSuites())
    {
        // Rows that aren't built yet are included, so their switch leads to a skip and not to a
        // misspelling warning.
        Switches.push_back(Suite.Switch);
    }
    // These are listed by hand: a self-test switch read in this code but missing from OwnSwitches
    // would be reported as misspelt and counted as failed.
    for (const char* const Switch : BwSelfTestHubPrivate::OwnSwitches)
    {
        Switches.push_back(Switch);
    }
    return Switches;
}

TArray<std::pair<FString, FString>> BwFindUnknownSelfTestSwitches(const FString& CommandLine)
{
    using namespace BwSelfTestHubPrivate;
    const TArray<FString> Known = BwSelfTestSwitches();
    TArray<FString> Words;
    CommandLine.ParseIntoArrayWS(Words);
    TArray<std::pair<FString, FString>> Unknown;
    for (const FString& Word : Words)
    {
        FString Name = Word;
        if (!Name.RemoveFromStart("-"))
        {
            continue;
        }
        FString BeforeValue;
        if (Name.Split("=", &BeforeValue, nullptr))
        {
            Name = BeforeValue;
        }
        // Only names that start with Bw and mention SelfTest or Report are judged, and without
        // their value: -BwNavvSelfTest=1 is judged as BwNavvSelfTest, one letter from
        // BwNavSelfTest.
        const bool bNamesOne = Name.StartsWith("Bw") && (Name.Contains("SelfTest") || Name.Contains("Report"));
        const bool bOther = std::any_of(std::begin(OtherReportSwitches), std::end(OtherReportSwitches),
                                        [&Name](const char* const Other) { return Name == Other; });
        if (!bNamesOne || bOther || Name == "BwQuitAfterReports" ||
            std::find(Known.begin(), Known.end(), Name) != Known.end())
        {
            continue;
        }
        // Known can't be empty, since OwnSwitches adds four entries. On a tie the earlier entry
        // stays, so table rows win over the others.
        const FString* Nearest = &Known.front();
        for (const FString& Candidate : Known)
        {
            if (EditDistance(Name, Candidate) < EditDistance(Name, *Nearest))
            {
                Nearest = &Candidate;
            }
        }
        Unknown.push_back({Name, *Nearest});
    }
    return Unknown;
}

void BwForgetSelfTestRuns()
{
    BwSelfTestHubPrivate::FRuns& Current = BwSelfTestHubPrivate::Runs();
    // The ticker goes before the assignment, which would drop its handle and leave a wait from the
    // last match able to end this one.
    FTSTicker::RemoveTicker(Current.GoldWait);
    Current = BwSelfTestHubPrivate::FRuns();
}
