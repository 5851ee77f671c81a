/*
 * Checks both ends of the lag figures: the live ledger that timing scopes write into, and the
 * parser that reads such figures back from a balance log. The ledger checks share one global
 * ledger, so each opens scopes, lets them close, then takes the costs out, which empties them for
 * the next check. Separate tower numbers keep their entries apart. Time limits sit a little off
 * the nominal waits, and the sampling weights of 4 and 8 explain most of the bounds. The parser
 * check needs none of this and works on a fixed set of log lines.
 */
#include "AutomationTest.h"
#include "Diagnostics/BwLagReport.h"
#include "FrameProfile/BwFrameProfile.h"
#include "HAL/PlatformProcess.h"
#include "HAL/SteppedClock.h"
#include "Text/String.h"

#include <cmath>
#include <unordered_map>

// The lag ledger times towers, summon passes, webs, enemy passes and AI thinks by sampling, charges nested
// timings to their own owners, and leaves out what a pause or a switched-off ledger does.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwLagLedgerTest, "Brambleward.Diagnostics.LagLedger",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwLagReportTestsPrivate
{
using FTowers = std::unordered_map<int32, FBwTowerCost>;
using FEnemyKinds = std::unordered_map<const UObject*, FBwEnemyCost>;
using FAIs = std::unordered_map<int32, FBwAICost>;

// Taking also empties the ledger's tower costs, so two calls in a row don't return the same
// entries.
FTowers TakeTowers()
{
    FTowers Towers;
    BwTakeTowerCosts(Towers);
    return Towers;
}

// Returns null for a missing key instead of adding an entry as operator[] would. The pointer leads
// into the map, so the callers keep the map in a local for as long as they use the result.
template <class TMap, class TKey>
const typename TMap::mapped_type* Find(const TMap& Map, const TKey& Key)
{
    const auto Found = Map.find(Key);
    return Found == Map.end() ? nullptr : &Found->second;
}

void Wait(const float Seconds)
{
    FPlatformProcess::Sleep(Seconds);
}

// Steps 1 and 2: a web timed inside a tower's step.
void CheckNesting(FAutomationTestBase& Test)
{
    // The result is dropped: this only clears tower costs booked before the check began.
    TakeTowers();
    // The total may already hold earlier time, so only its growth is checked. Index 1 is the role
    // passed to the step below.
    const double KindBefore = BwGetLagLedger().RoleSeconds[1];
    {
        // The inner braces close the web before the step, so the step is still open while the
        // web's time is booked. Each scope books its time when it ends, which is why the costs are
        // taken after both blocks.
        FBwCostSample Step(1, 1, EBwCostWeightClass::Step, true);
        {
            FBwCostSample Web(2, 4, EBwCostWeightClass::Cascade, true);
            Wait(0.03f);
        }
    }
    const FTowers Towers = TakeTowers();
    const FBwTowerCost* const Stepping = Find(Towers, 1);
    const FBwTowerCost* const WebTower = Find(Towers, 2);
    Test.TestNotNull("The stepping tower has an entry", Stepping);
    Test.TestNotNull("The web's tower has an entry", WebTower);
    if (Stepping && WebTower)
    {
        Test.TestTrue("The web is charged to its own tower", WebTower->CascadeSeconds >= 0.025);
        Test.TestEqual("The web's tower has no step", WebTower->StepSeconds, 0.0, 0.0001);
        // Had the web's 0.03 s stayed in the step, the weight of 4 would make it at least 0.12 s,
        // twice this limit.
        Test.TestTrue("The stepping tower keeps only what the web left", Stepping->StepSeconds < 0.06);
        // Only one step was timed, but it stands for four, so the count is scaled along with the
        // time.
        Test.TestEqual("It counts its step TowerSampleEvery times over", Stepping->Steps, int64{4});
        Test.TestEqual("It keeps its look", static_cast<int32>(Stepping->Role), int32{1});
    }
    // Unlike the tower's own figure, the role's total keeps the nested web's time, although the
    // web was opened with role 4.
    Test.TestTrue("The kind's totals are the whole step", BwGetLagLedger().RoleSeconds[1] - KindBefore >= 0.025);
}

// Step 3: a timed summon, one left out of the sample, and one inside a pause.
void CheckLeftOut(FAutomationTestBase& Test)
{
    {
        FBwCostSample Summon(3, 8, EBwCostWeightClass::SummonPass, true);
        Wait(0.01f);
    }
    {
        // The last argument says whether this scope was drawn for timing. With false the scope
        // must leave no entry at all, not one with zero time.
        FBwCostSample Summon(4, 8, EBwCostWeightClass::SummonPass, false);
        Wait(0.01f);
    }
    // The step inside asks to be timed, so only the pause can keep it out. EndPause needs the
    // value that BeginPause returned.
    const double PauseStart = BwFrameProfile::BeginPause();
    {
        FBwCostSample Step(5, 1, EBwCostWeightClass::Step, true);
        Wait(0.005f);
    }
    BwFrameProfile::EndPause(PauseStart);
    const FTowers Towers = TakeTowers();
    const FTowers Again = TakeTowers();
    const FBwTowerCost* const Summoned = Find(Towers, 3);
    if (Test.TestNotNull("A timed summon has an entry", Summoned))
    {
        // The 0.01 s wait counts four times, making 0.04 s; the limit leaves a tenth of that as
        // slack.
        Test.TestTrue("It counts SummonSampleEvery times over", Summoned->SummonSeconds >= 0.036);
    }
    Test.TestNull("A summon left out of the sample adds nothing", Find(Towers, 4));
    Test.TestNull("A what-if game adds nothing", Find(Towers, 5));
    Test.TestTrue("Taking starts it over", Again.empty());
}

// Step 4: a web inside an enemy kind's pass.
void CheckEnemyKind(FAutomationTestBase& Test)
{
    {
        // A null enemy kind is a key like any other here, and the lookup below uses the same null.
        FBwCostSample Pass(static_cast<const UObject*>(nullptr), 0, true);
        Wait(0.01f);
        {
            FBwCostSample Web(6, 4, EBwCostWeightClass::Cascade, true);
            Wait(0.03f);
        }
    }
    FEnemyKinds Kinds;
    BwTakeEnemyCosts(Kinds);
    const FTowers Towers = TakeTowers();
    const FBwEnemyCost* const Kind = Find(Kinds, static_cast<const UObject*>(nullptr));
    if (Test.TestNotNull("The enemy kind has an entry", Kind))
    {
        // Only the pass's own wait counts: 0.01 s times 8 is 0.08 s.
        Test.TestTrue("Its step is counted EnemySampleEvery times over", Kind->StepSeconds >= 0.072);
        // With the web's 0.03 s left in, the figure would be 0.04 times 8, or 0.32 s, well over
        // the limit.
        Test.TestTrue("The web inside it is taken out", Kind->StepSeconds < 0.2);
        // Calls holds the passes really timed and isn't scaled by 8, unlike the seconds beside it.
        Test.TestEqual("One call timed", Kind->Calls, int64{1});
    }
    Test.TestNotNull("The web is the tower's", Find(Towers, 6));
}

// Step 5: two thinks of one AI player.
void CheckAIs(FAutomationTestBase& Test)
{
    // These durations are handed in directly, so no clock is involved and the sum can be checked
    // closely: 0.25 + 0.5 = 0.75.
    BwLagLedger::Record(2, "Merger", 0.25);
    BwLagLedger::Record(2, "Merger", 0.5);
    FAIs AIs;
    BwTakeAICosts(AIs);
    FAIs Again;
    BwTakeAICosts(Again);
    const FBwAICost* const AI = Find(AIs, 2);
    if (Test.TestNotNull("The AI has an entry", AI))
    {
        Test.TestEqual("Its thinks add up", AI->ThinkSeconds, 0.75, 0.0001);
        Test.TestEqual("And are counted", AI->Thinks, int64{2});
        Test.TestEqual("And named", AI->Name, FString("Merger"));
    }
    Test.TestTrue("Taking starts it over", Again.empty());
}

// Step 6: how often each draw says to time. A summon pass draws as a tower step does.
void CheckDraws(FAutomationTestBase& Test)
{
    int32 Summons = 0;
    int32 Steps = 0;
    int32 Enemies = 0;
    // Out of 4000 draws, one in 4 gives about 1000 and one in 8 about 500. The draws vary, so the
    // checks below allow a quarter of the expected count either way.
    for (int32 Draw = 0; Draw < 4000; ++Draw)
    {
        Summons += BwRollSamples(BwStepCostSampleRoll()) ? 1 : 0;
        Steps += BwRollSamples(BwStepCostSampleRoll()) ? 1 : 0;
        Enemies += BwRollSamples(BwCostSampleRoll()) ? 1 : 0;
    }
    Test.TestTrue("About one summon pass in SummonSampleEvery is timed", std::abs(Summons - 1000) < 250);
    Test.TestTrue("About one tower step in TowerSampleEvery is timed", std::abs(Steps - 1000) < 250);
    Test.TestTrue("About one enemy pass in EnemySampleEvery is timed", std::abs(Enemies - 500) < 125);
}

// Step 7: with cost sampling off.
void CheckOff(FAutomationTestBase& Test)
{
    BwSetCostSampling(false);
    const bool bAny = BwRollSamples(BwStepCostSampleRoll()) || BwRollSamples(BwStepCostSampleRoll()) ||
                      BwRollSamples(BwCostSampleRoll());
    {
        // The scope itself asks to be timed, which shows that the switch overrides the flag and
        // doesn't only silence the draws.
        FBwCostSample Step(8, 1, EBwCostWeightClass::Step, true);
        Wait(0.005f);
    }
    const FTowers Towers = TakeTowers();
    // Sampling is a shared setting, so it goes back on before the results are checked. The costs
    // were taken first, while it was still off.
    BwSetCostSampling(true);
    Test.TestFalse("Off, nothing is sampled", bAny);
    Test.TestNull("Off, a scope adds nothing", Find(Towers, 8));
}

// Step 8: what the timing costs.
void CheckCosts(FAutomationTestBase& Test)
{
    const FBwClockCost Measured = BwMeasureClockCost();
    Test.TestTrue("A clock read has a price", Measured.ClockNs > 0.0);
    const FBwLagLedger Empty;
    // An empty ledger with a default clock cost has no scopes to charge for, so the result must be
    // zero.
    Test.TestEqual("No scopes, no cost", Empty.ScopeCost(FBwClockCost{}), 0.0, 0.0001);
    FBwClockCost Scopes = Measured;
    // The scopes are added to the clock cost, not to the ledger, so the empty ledger shows that
    // these are charged for as well.
    Scopes.UncountedScopes = 1000;
    Test.TestTrue("Scopes cost", Empty.ScopeCost(Scopes) > 0.0);
}
} // namespace BwLagReportTestsPrivate

bool FBwLagLedgerTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwLagReportTestsPrivate;
    // Where the build has the stepped clock (the sanitised one) the waits below are exact; elsewhere they are real
    // sleeps, and the check's CTest entry runs alone so that a busy machine doesn't stretch them.
    FSteppedClock::SetOn(true);
    CheckNesting(*this);
    CheckLeftOut(*this);
    CheckEnemyKind(*this);
    CheckAIs(*this);
    CheckDraws(*this);
    CheckOff(*this);
    // The clock's price is measured on the real clock.
    FSteppedClock::SetOn(false);
    CheckCosts(*this);
    return true;
}

// The lag report reads a balance log's match, its timed waves and their per-kind, per-tower, per-enemy and per-AI
// figures, skipping what isn't a timed wave.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwLagReportParseTest, "Brambleward.Diagnostics.LagReport",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwLagReportTestsPrivate
{
// The log is built on the first call and then shared by reference. Neighbouring raw strings with
// no comma between them join into one log line. Besides two full waves it holds a wave with zero
// frames, an end line with timings, a second end line for wave 2, which has already been read, and
// a line that contains the wave marker but isn't JSON.
const TArray<FString>& SampleLog()
{
    static const TArray<FString> Lines = {
        R"({"event":"start","wave":1,"t":0,"map":"Valley","difficulty":"Medium","theme":"/Game/Themes/Kaiju"})",
        R"({"event":"build","wave":1,"t":1,"tower":1,"kind":"Frost"})",
        R"({"event":"wave","wave":1,"t":30,"perf":{"frames":{"count":200,"avgMs":8.5,"p99Ms":20,"worstMs":40},)"
        R"("towersMs":{"Splash":400.5,"Slow":100}}})",
        R"({"event":"wave","wave":2,"t":60,"perf":{"speed":10,"frames":{"count":100,"avgMs":12,"p99Ms":30,)"
        R"("worstMs":55},"threadsMs":{"game":9,"render":4,"gpu":6},"lag":{"summonSampleEvery":4,)"
        R"("enemySampleEvery":8,"units":{"Brute":{"stepMs":40,"syncMs":10,"motionMs":5}},"ais":[{"number":1,)"
        R"("name":"Merger","thinkMs":30,"thinks":20}],"kinds":{"Splash":{"stepMs":300,"summonMs":0,)"
        R"("cascadeMs":50,"towers":3,"steps":900},"Summoner":{"stepMs":10,"summonMs":120,"cascadeMs":0,)"
        R"("towers":1,"steps":300}},"towers":[{"id":7,"kind":"Splash","name":"Mortar","level":5,"ms":200,)"
        R"("stepMs":180,"summonMs":0,"cascadeMs":20},{"id":9,"kind":"Summoner","ms":130,"stepMs":10,)"
        R"("summonMs":120,"cascadeMs":0}]}}})",
        R"({"event":"wave","wave":3,"t":90,"perf":{"frames":{"count":0}}})",
        R"({"event":"end","wave":4,"t":100,"result":"lost","perf":{"frames":{"count":80,"avgMs":15},"lag":{)"
        R"("kinds":{"Splash":{"stepMs":160,"summonMs":0,"cascadeMs":0,"towers":3,"steps":100}},"towers":[]}}})",
        R"({"event":"end","wave":2,"t":101,"perf":{"frames":{"count":80,"avgMs":15}}})",
        R"(not json at all "event":"wave")",
    };
    return Lines;
}
} // namespace BwLagReportTestsPrivate

bool FBwLagReportParseTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwLagReportTestsPrivate;
    FBwLagReport Report;
    TestTrue("A log with timed waves reads", BwParseLagReport(SampleLog(), Report));
    TestEqual("Map", Report.Map, FString("Valley"));
    TestEqual("Difficulty", Report.Difficulty, FString("Medium"));
    TestEqual("Three waves with timing (the empty one skipped, the repeat end line too)",
              static_cast<int32>(Report.Samples.size()), 3);
    // The count is checked again because TestEqual only reports a mismatch, and the indexing below
    // needs all three samples.
    if (Report.Samples.size() == 3)
    {
        const FBwPerfSample& First = Report.Samples[0];
        TestEqual("The first wave's frames", First.FrameCount, 200);
        TestEqual("Its average frame", First.AvgMs, 8.5);
        // This wave has no lag block, so its kinds come from the plain towersMs totals: Splash and
        // Slow.
        TestEqual("Its kinds from towersMs", static_cast<int32>(First.Kinds.size()), 2);
        TestTrue("An older log has no towers one by one", First.Towers.empty());

        const FBwPerfSample& Second = Report.Samples[1];
        TestEqual("Speed", Second.Speed, 10.0);
        TestEqual("Game thread ms", Second.GameMs, 9.0);
        TestEqual("Two kinds", static_cast<int32>(Second.Kinds.size()), 2);
        TestEqual("Two towers", static_cast<int32>(Second.Towers.size()), 2);
        const FBwPerfKind* Splash = nullptr;
        for (const FBwPerfKind& Kind : Second.Kinds)
        {
            // Keeps the first match and ignores case; once Splash is set, later kinds leave it
            // alone.
            Splash = Splash == nullptr && Kind.Kind.Equals("Splash", ESearchCase::IgnoreCase) ? &Kind : Splash;
        }
        if (Splash == nullptr)
        {
            AddError(FString::Printf("Expected '%s' to be not null.", "Splash is there"));
        }
        else
        {
            const double Total = Splash->StepMs + Splash->SummonMs + Splash->CascadeMs;
            TestEqual("Its total over the wave", Total, 350.0);
            TestEqual("Its towers", Splash->Towers, 3);
            // 300 + 0 + 50 = 350 ms over 100 frames is 3.5 ms a frame. The division is skipped
            // when there are no frames.
            TestEqual("A frame's share of it is its total over the wave's frames",
                      Second.FrameCount > 0 ? Total / Second.FrameCount : 0.0, 3.5);
        }
        TestEqual("One enemy kind", static_cast<int32>(Second.Units.size()), 1);
        if (Second.Units.size() == 1)
        {
            TestEqual("Its name", Second.Units[0].Name, FString("Brute"));
            TestEqual("Its total", Second.Units[0].StepMs + Second.Units[0].SyncMs + Second.Units[0].MotionMs, 55.0);
        }
        TestEqual("One AI", static_cast<int32>(Second.Ais.size()), 1);
        if (Second.Ais.size() == 1)
        {
            TestEqual("Its name", Second.Ais[0].Name, FString("Merger"));
            TestEqual("Its thinking", Second.Ais[0].ThinkMs, 30.0);
        }
        // Only wave 2's line gives this number. The end line has a lag block without it, and
        // reading that must not lose the 8.
        TestEqual("How thinly enemies were timed", Report.EnemySampleEvery, 8);
        if (Second.Towers.size() == 2)
        {
            TestEqual("A tower's name", Second.Towers[0].Name, FString("Mortar"));
            // The second tower has no name in the log. It must still be kept, with an empty name.
            TestEqual("A tower without one", Second.Towers[1].Name, FString());
            TestEqual("A tower's summons", Second.Towers[1].SummonMs, 120.0);
        }
        // The sample index isn't the wave number: wave 3 had no frames and was skipped, so the
        // third sample is wave 4.
        const FBwPerfSample& Third = Report.Samples[2];
        TestTrue("The wave the game ended in is marked", Third.bEnd);
        TestEqual("It is the end line's wave", Third.Wave, 4);
    }
    TestTrue("The tower figures are noticed", Report.bDetailed);
    TestEqual("And how thinly summons were timed", Report.SummonSampleEvery, 4);
    FBwLagReport Bare;
    // A valid line is not enough: the parser returns false when no wave carries timings.
    TestFalse("A log with no timing reads as none",
              BwParseLagReport(TArray<FString>{R"({"event":"start","wave":1})"}, Bare));
    return true;
}
