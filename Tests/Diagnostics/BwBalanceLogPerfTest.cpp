/*
 * Checks the performance summary and the lag summary that a balance log builds from frame times,
 * phase costs and sampled tower, enemy and AI costs. Each test feeds costs in through the profile,
 * the ledger or scoped samples, passes frames where it needs them, then asks the log for a JSON
 * object and reads it back. Building a summary also takes what was gathered, so the next one
 * starts empty, and several tests rely on that. The costs, the sampling switch and the frame time
 * lie outside the log object, which is why the fixture sets and restores the switch.
 */
#include "BwBalanceLogTestWorld.h"
#include "FrameProfile/BwFrameProfile.h"
#include "HAL/PlatformTime.h"
#include "Misc/App.h"
#include "RenderStats.h"
#include "Rules/BwEnemyDefinition.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/BwTowerBase.h"
#include "Json/JsonValue.h"

#include <gtest/gtest.h>

namespace BwBalanceLogPerfTestPrivate
{
using FWorld = FBwBalanceLogTestWorld;

// A balance log open in a world, its frames fed one by one with the frame time the test chooses.
class BwBalanceLogPerfTest : public ::testing::Test
{
protected:
    // The switch is saved before it is forced on, so TearDown can hand later tests the value it
    // had. The game state is added before the log starts.
    void SetUp() override
    {
        bWasSampling = BwIsCostSampling();
        BwSetCostSampling(true);
        World.AddGameState();
        World.Start();
    }
    void TearDown() override
    {
        BwSetCostSampling(bWasSampling);
        FApp::SetDeltaTime(0.0);
    }

    // The time goes in twice: as a double through FApp and as a float through Tick. The hitch
    // tests expect exactly 100.0 ms for 0.1 s, which the float can't give, so the figures have to
    // come from the double.
    void Frame(const double Seconds)
    {
        FApp::SetDeltaTime(Seconds);
        World.Log->Tick(static_cast<float>(Seconds));
    }

    // Returns a reference into the log's own list, so it holds only until the list is cleared or
    // the next frame changes it. The size is checked with EXPECT because ASSERT can't be used in a
    // function that returns a value.
    const FBwHitch& OnlyHitch() const
    {
        EXPECT_EQ(World.Log->WorstHitches.size(), 1u);
        return World.Log->WorstHitches.front();
    }

    FWorld World;
    bool bWasSampling = true;
};

double Number(const FJsonObject& Object, const char* Key)
{
    return Object.GetNumberField(Key);
}
} // namespace BwBalanceLogPerfTestPrivate

using BwBalanceLogPerfTestPrivate::BwBalanceLogPerfTest;

TEST_F(BwBalanceLogPerfTest, AFrameOfATenthOfASecondIsAHitchNamedForWhatCostTheMost)
{
    // The limit is inclusive: 99.9 ms passes unnoticed, 100 ms counts. With no cost recorded in
    // the frame, the hitch is put down to "untimed" at 0 ms.
    Frame(0.0999);
    EXPECT_EQ(World.Log->HitchCount, 0);
    Frame(0.1);
    EXPECT_EQ(World.Log->HitchCount, 1);
    EXPECT_EQ(OnlyHitch().Part, "untimed");
    EXPECT_EQ(OnlyHitch().PartMs, 0.0);
    EXPECT_DOUBLE_EQ(OnlyHitch().Ms, 100.0);

    // Two phases tie: the earlier one names it. A role must beat every phase.
    World.Log->WorstHitches.clear();
    // WaveTick is added first, yet aiThink is expected, so a tie goes by the order of the phases
    // and not by the order of the calls. The role's equal 20 ms isn't enough to win either.
    BwFrameProfile::AddPhase(EBwFramePhase::WaveTick, 0.02);
    BwFrameProfile::AddPhase(EBwFramePhase::AIThink, 0.02);
    BwFrameProfile::AddTowerKind(2, 0.02);
    Frame(0.25);
    EXPECT_EQ(OnlyHitch().Part, "aiThink");
    EXPECT_DOUBLE_EQ(OnlyHitch().PartMs, 20.0);
    World.Log->WorstHitches.clear();
    BwFrameProfile::AddPhase(EBwFramePhase::AIThink, 0.02);
    // Now the role is ahead, 30 ms against 20. The figure is 30 and not 50, so the 20 ms this role
    // cost in the hitch before isn't carried into this frame.
    BwFrameProfile::AddTowerKind(2, 0.03);
    Frame(0.25);
    EXPECT_EQ(OnlyHitch().Part, "Slow");
    EXPECT_DOUBLE_EQ(OnlyHitch().PartMs, 30.0);
}

TEST_F(BwBalanceLogPerfTest, TheTenSlowestHitchesAreKept)
{
    // Fills the list exactly, with hitches of 200, 210 and so on up to 290 ms.
    for (int32 Hitch = 0; Hitch < 10; ++Hitch)
    {
        Frame(0.2 + 0.01 * Hitch);
    }
    // As slow as the fastest kept: counted, not kept.
    Frame(0.2);
    EXPECT_EQ(World.Log->HitchCount, 11);
    ASSERT_EQ(World.Log->WorstHitches.size(), 10u);
    EXPECT_DOUBLE_EQ(World.Log->WorstHitches[0].Ms, 200.0);
    // The new hitch takes the slot of the fastest one kept, the 200 ms at index 0. The list itself
    // is therefore not in order of slowness; the order is made when the summary is built.
    Frame(0.5);
    EXPECT_DOUBLE_EQ(World.Log->WorstHitches[0].Ms, 500.0);

    // The count covers all 12 hitches while the list holds ten, slowest first. With 200 ms pushed
    // out, the last one is 210. Building the summary empties both the list and the count.
    const TSharedRef<FJsonObject> Perf = World.Log->MakePerfObject();
    const FJsonObject& Hitches = *Perf->GetObjectField("hitches");
    EXPECT_EQ(Hitches.GetNumberField("count"), 12);
    const TArray<TSharedPtr<FJsonValue>>& Worst = Hitches.GetArrayField("worst");
    ASSERT_EQ(Worst.size(), 10u);
    EXPECT_EQ(FBwBalanceLogTestWorld::Keys(*Worst[0]->AsObject()), (TArray<FString>{"t", "ms", "part", "partMs"}));
    EXPECT_DOUBLE_EQ(Worst[0]->AsObject()->GetNumberField("ms"), 500.0);
    EXPECT_DOUBLE_EQ(Worst[9]->AsObject()->GetNumberField("ms"), 210.0);
    EXPECT_TRUE(World.Log->WorstHitches.empty());
    EXPECT_EQ(World.Log->HitchCount, 0);
}

TEST_F(BwBalanceLogPerfTest, FrameFiguresTakeTheMeanThe99thPercentileAndTheWorst)
{
    using BwBalanceLogPerfTestPrivate::Number;
    struct FCase
    {
        int32 Frames;
        double AvgMs;
        double P99Ms;
        double WorstMs;
    };
    // Frames of 1, 2, ... N ms: the 99th percentile is entry min(N - 1, 99 N / 100).
    const FCase Cases[] = {{1, 1.0, 1.0, 1.0}, {100, 50.5, 100.0, 100.0}, {200, 100.5, 199.0, 200.0}};
    for (const FCase& Case : Cases)
    {
        // Fed slowest first, so a percentile read from the frames as they came would be wrong. For
        // 200 frames the entry is min(199, 198) = 198, counted from 0, which is 199 ms; for 100 it
        // is 99, the slowest frame, 100 ms.
        for (int32 Ms = Case.Frames; Ms >= 1; --Ms)
        {
            Frame(Ms * 0.001);
        }
        // Takes the frames of this case. Were they left behind, the second case would count 101
        // frames instead of 100.
        const TSharedRef<FJsonObject> Perf = World.Log->MakePerfObject();
        const FJsonObject& Frames = *Perf->GetObjectField("frames");
        EXPECT_EQ(Number(Frames, "count"), Case.Frames);
        EXPECT_NEAR(Number(Frames, "avgMs"), Case.AvgMs, 1e-9) << Case.Frames;
        EXPECT_NEAR(Number(Frames, "p99Ms"), Case.P99Ms, 1e-9) << Case.Frames;
        EXPECT_NEAR(Number(Frames, "worstMs"), Case.WorstMs, 1e-9) << Case.Frames;
        EXPECT_EQ(FBwBalanceLogTestWorld::Keys(*Perf->GetObjectField("threadsMs")),
                  (TArray<FString>{"game", "render", "gpu"}));
    }
}

TEST_F(BwBalanceLogPerfTest, ASummaryHasItsKeysInOrderAndTheNextStartsEmpty)
{
    using BwBalanceLogPerfTestPrivate::Number;
    Frame(0.01);
    // This summary is thrown away: it takes the 10 ms frame and any costs gathered earlier, so the
    // next one shows what an empty summary looks like.
    World.Log->MakePerfObject();
    const TSharedRef<FJsonObject> Perf = World.Log->MakePerfObject();
    EXPECT_EQ(FBwBalanceLogTestWorld::Keys(*Perf), (TArray<FString>{"threadsMs", "hitches", "frames", "ms", "towersMs",
                                                                    "lag", "self", "counts", "memory", "speed"}));
    // With no frame there is no mean, percentile or worst to give, so those keys are left out
    // instead of being written as zero. The thread times are left out likewise, but their object
    // stays.
    EXPECT_EQ(FBwBalanceLogTestWorld::Keys(*Perf->GetObjectField("frames")), (TArray<FString>{"count"}));
    EXPECT_TRUE(Perf->GetObjectField("threadsMs")->Values.IsEmpty());
    EXPECT_EQ(Number(*Perf->GetObjectField("hitches"), "count"), 0);
    EXPECT_TRUE(Perf->GetObjectField("hitches")->GetArrayField("worst").empty());

    const TArray<FString> Phases = FBwBalanceLogTestWorld::Keys(*Perf->GetObjectField("ms"));
    // Phases and counters are listed even when nothing was recorded, unlike tower roles. Adding,
    // removing or moving one changes these sizes and positions.
    ASSERT_EQ(Phases.size(), 36u);
    EXPECT_EQ(Phases.front(), "nav");
    EXPECT_EQ(Phases.back(), "deepLogWrite");
    const TArray<FString> Counts = FBwBalanceLogTestWorld::Keys(*Perf->GetObjectField("counts"));
    ASSERT_EQ(Counts.size(), 15u);
    EXPECT_EQ(Counts[0], "novas");
    EXPECT_EQ(Counts[12], "buffMisses");
    EXPECT_EQ(Counts[13], "summons");
    EXPECT_EQ(Counts[14], "actors");
    EXPECT_EQ(FBwBalanceLogTestWorld::Keys(*Perf->GetObjectField("self")),
              (TArray<FString>{"clockNs", "ledgerNs", "estMs"}));
    EXPECT_EQ(FBwBalanceLogTestWorld::Keys(*Perf->GetObjectField("memory")),
              (TArray<FString>{"usedMB", "peakMB", "virtualMB", "freeMB", "actors", "instances", "effects"}));
    EXPECT_EQ(FBwBalanceLogTestWorld::Keys(*Perf->GetObjectField("lag")),
              (TArray<FString>{"summonSampleEvery", "kinds", "towers", "units", "enemySampleEvery", "ais"}));
    EXPECT_EQ(Number(*Perf, "speed"), 1);
}

TEST_F(BwBalanceLogPerfTest, RolesShowOnlyWhereTheirCountGrew)
{
    BwFrameProfile::AddTowerKind(5, 0.004);
    // Role 7 gets half a second straight in the ledger, without a call that counts it. It must
    // stay out of the summary although its time is far above the 4 ms of role 5.
    BwGetLagLedger().RoleSeconds[7] += 0.5;
    BwFrameProfile::AddPhase(EBwFramePhase::Enemies, 0.0123);
    BwFrameProfile::AddCount(EBwFrameCounter::Shots, 3);
    const TSharedRef<FJsonObject> Perf = World.Log->MakePerfObject();
    const FJsonObject& Roles = *Perf->GetObjectField("towersMs");
    EXPECT_EQ(FBwBalanceLogTestWorld::Keys(Roles), (TArray<FString>{"Burn"}));
    EXPECT_DOUBLE_EQ(Roles.GetNumberField("Burn"), 4.0);
    EXPECT_DOUBLE_EQ(Perf->GetObjectField("ms")->GetNumberField("enemies"), 12.3);
    EXPECT_EQ(Perf->GetObjectField("counts")->GetNumberField("shots"), 3);
}

TEST_F(BwBalanceLogPerfTest, TheLagObjectTakesTheSampledCostsOfTowersEnemiesAndAIs)
{
    // Each sample ends with its pass of the loop, before the next begins. One tower more than the
    // list of 24 holds is sampled, so the limit shows there while the kind still counts all 25.
    for (int32 Tower = 1; Tower <= 25; ++Tower)
    {
        const FBwCostSample Sample(Tower, 1, EBwCostWeightClass::Step, true);
    }
    // Two separate definitions whose names differ only in case. The strong pointers keep them from
    // being collected while the samples and the summary use them.
    const TStrongObjectPtr<UBwEnemyDefinition> Wolf(NewObject<UBwEnemyDefinition>());
    Wolf->DisplayName = FText::FromString("Wolf");
    const TStrongObjectPtr<UBwEnemyDefinition> Shouty(NewObject<UBwEnemyDefinition>());
    Shouty->DisplayName = FText::FromString("WOLF");
    {
        const FBwCostSample WolfStep(Wolf.Get(), 0, true);
    }
    {
        const FBwCostSample ShoutyStep(Shouty.Get(), 1, true);
    }
    // Bob is recorded first and costs more, yet Ann is expected first: the list follows neither
    // the order of recording nor the highest cost.
    BwLagLedger::Record(7, "Bob", 0.002);
    BwLagLedger::Record(2, "Ann", 0.001);

    const TSharedRef<FJsonObject> Lag = World.Log->MakeLagObject();
    EXPECT_EQ(Lag->GetNumberField("summonSampleEvery"), 4);
    EXPECT_EQ(Lag->GetNumberField("enemySampleEvery"), 8);
    const FJsonObject& Kinds = *Lag->GetObjectField("kinds");
    EXPECT_EQ(FBwBalanceLogTestWorld::Keys(Kinds), (TArray<FString>{"Splash"}));
    EXPECT_EQ(FBwBalanceLogTestWorld::Keys(*Kinds.GetObjectField("Splash")),
              (TArray<FString>{"stepMs", "summonMs", "cascadeMs", "towers", "steps"}));
    EXPECT_EQ(Kinds.GetObjectField("Splash")->GetNumberField("towers"), 25);
    // 25 samples are reported as 100 steps, four for each, which matches the interval given as
    // summonSampleEvery.
    EXPECT_EQ(Kinds.GetObjectField("Splash")->GetNumberField("steps"), 100);
    const TArray<TSharedPtr<FJsonValue>>& Towers = Lag->GetArrayField("towers");
    ASSERT_EQ(Towers.size(), 24u);
    // No tower of these ids stands: they carry no name or level.
    EXPECT_EQ(FBwBalanceLogTestWorld::Keys(*Towers[0]->AsObject()),
              (TArray<FString>{"id", "kind", "ms", "stepMs", "summonMs", "cascadeMs"}));
    // The two kinds share one member, under the name first in byte order whatever the objects' addresses.
    const TArray<FString> Units = FBwBalanceLogTestWorld::Keys(*Lag->GetObjectField("units"));
    ASSERT_EQ(Units.size(), 1u);
    // FString's == ignores case and would accept "Wolf" too, so the comparison has to ask for
    // case. "WOLF" comes first because a capital O has a lower byte value than a small one.
    EXPECT_TRUE(Units[0].Equals("WOLF", ESearchCase::CaseSensitive)) << *Units[0];
    const TArray<TSharedPtr<FJsonValue>>& AIs = Lag->GetArrayField("ais");
    ASSERT_EQ(AIs.size(), 2u);
    EXPECT_EQ(FBwBalanceLogTestWorld::Keys(*AIs[0]->AsObject()),
              (TArray<FString>{"number", "name", "thinkMs", "thinks"}));
    EXPECT_EQ(AIs[0]->AsObject()->GetStringField("name"), "Ann");
    EXPECT_DOUBLE_EQ(AIs[0]->AsObject()->GetNumberField("thinkMs"), 1.0);
    EXPECT_DOUBLE_EQ(AIs[1]->AsObject()->GetNumberField("thinkMs"), 2.0);

    // Taken: the next summary starts with nothing.
    const TSharedRef<FJsonObject> Again = World.Log->MakeLagObject();
    EXPECT_TRUE(Again->GetObjectField("kinds")->Values.IsEmpty());
    EXPECT_TRUE(Again->GetArrayField("towers").empty());
    EXPECT_TRUE(Again->GetObjectField("units")->Values.IsEmpty());
    EXPECT_TRUE(Again->GetArrayField("ais").empty());
}

TEST_F(BwBalanceLogPerfTest, ThreadTimesAreTheEnginesFrameCountersInMilliseconds)
{
    // Turns seconds into the engine's cycle unit; adding 0.5 before the cast rounds to the nearest
    // cycle instead of cutting off.
    const auto Cycles = [](const double Seconds)
    { return static_cast<uint32>(Seconds / FPlatformTime::GetSecondsPerCycle() + 0.5); };
    const uint32 Saved[] = {GGameThreadTime, GRenderThreadTime, GGPUFrameTime};
    GGameThreadTime = Cycles(0.00614);
    GRenderThreadTime = Cycles(0.00432);
    GGPUFrameTime = Cycles(0.00788);
    double GameMs = 0.0;
    double RenderMs = 0.0;
    double GpuMs = 0.0;
    // Times come back rounded to a tenth of a millisecond: 6.14 becomes 6.1, 4.32 becomes 4.3 and
    // 7.88 becomes 7.9.
    BwGetThreadFrameMs(GameMs, RenderMs, GpuMs);
    EXPECT_NEAR(GameMs, 6.1, 1e-6);
    EXPECT_NEAR(RenderMs, 4.3, 1e-6);
    EXPECT_NEAR(GpuMs, 7.9, 1e-6);
    Frame(0.01);
    GGameThreadTime = Cycles(0.00814);
    Frame(0.01);
    const TSharedRef<FJsonObject> Perf = World.Log->MakePerfObject();
    // The counters are globals of the engine, so they are put back as soon as the summary has been
    // made from them.
    GGameThreadTime = Saved[0];
    GRenderThreadTime = Saved[1];
    GGPUFrameTime = Saved[2];
    const FJsonObject& Threads = *Perf->GetObjectField("threadsMs");
    // The mean of 6.1 and 8.1.
    EXPECT_NEAR(Threads.GetNumberField("game"), 7.1, 1e-6);
    EXPECT_NEAR(Threads.GetNumberField("render"), 4.3, 1e-6);
    EXPECT_NEAR(Threads.GetNumberField("gpu"), 7.9, 1e-6);
}

TEST_F(BwBalanceLogPerfTest, AStandingTowerIsNamedWithItsLevelAndNothingIsTakenWhileSamplingIsOff)
{
    FBwTowerSpec Spec;
    Spec.DisplayName = FText::FromString("Marksman");
    Spec.Traits.push_back(FBwTowerTrait());
    const FTransform Where(FVector(100.0, 0.0, 0.0));
    // Spawning is deferred so that Setup can hand over the spec before FinishSpawning completes
    // the actor.
    ABwTowerBase* const Tower = World.Get()->SpawnActorDeferred<ABwTowerBase>(ABwTowerBase::StaticClass(), Where);
    Tower->Setup(Spec, nullptr, 100);
    Tower->FinishSpawning(Where);
    Tower->Tier = 3;
    {
        const FBwCostSample Sample(Tower->SimId, 0, EBwCostWeightClass::Step, true);
    }
    {
        // No tower has this id, so the entry stands for a tower that is gone: its cost is still
        // listed, without the name and level that only a standing tower can give.
        const FBwCostSample Gone(Tower->SimId + 1000, 0, EBwCostWeightClass::Cascade, true);
    }
    const TSharedRef<FJsonObject> Lag = World.Log->MakeLagObject();
    const TArray<TSharedPtr<FJsonValue>>& Towers = Lag->GetArrayField("towers");
    ASSERT_EQ(Towers.size(), 2u);
    // The entries are told apart by id, so the checks don't depend on which of the two cost more.
    // The pointers stay valid because Lag owns the entries.
    const FJsonObject* Standing = nullptr;
    const FJsonObject* Departed = nullptr;
    for (const TSharedPtr<FJsonValue>& Entry : Towers)
    {
        (Entry->AsObject()->GetNumberField("id") == Tower->SimId ? Standing : Departed) = Entry->AsObject().get();
    }
    ASSERT_NE(Standing, nullptr);
    ASSERT_NE(Departed, nullptr);
    EXPECT_EQ(FBwBalanceLogTestWorld::Keys(*Standing),
              (TArray<FString>{"id", "kind", "name", "level", "ms", "stepMs", "summonMs", "cascadeMs"}));
    EXPECT_EQ(Standing->GetStringField("name"), "Marksman");
    EXPECT_EQ(Standing->GetNumberField("level"), 3);
    EXPECT_EQ(Standing->GetStringField("kind"), "SingleTarget");
    EXPECT_EQ(FBwBalanceLogTestWorld::Keys(*Departed),
              (TArray<FString>{"id", "kind", "ms", "stepMs", "summonMs", "cascadeMs"}));

    // With the switch off, neither a scoped sample nor a direct Record may leave a trace, even for
    // a tower that still stands. TearDown restores the switch.
    BwSetCostSampling(false);
    {
        const FBwCostSample Sample(Tower->SimId, 0, EBwCostWeightClass::Step, true);
    }
    BwLagLedger::Record(1, "Ann", 0.001);
    const TSharedRef<FJsonObject> Off = World.Log->MakeLagObject();
    EXPECT_TRUE(Off->GetObjectField("kinds")->Values.IsEmpty());
    EXPECT_TRUE(Off->GetArrayField("towers").empty());
    EXPECT_TRUE(Off->GetObjectField("units")->Values.IsEmpty());
    EXPECT_TRUE(Off->GetArrayField("ais").empty());
}
