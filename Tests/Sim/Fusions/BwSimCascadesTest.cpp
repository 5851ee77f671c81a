/*
 * Drives fusion cascades from the raised trigger to the damage and the report they leave. Raise
 * goes through RaiseFusionTrigger, which also serves relay towers, while EnqueueCascadeTrigger
 * puts a trigger into one tower's cascade whatever its links. Both queue without running anything;
 * RunCascadeStep then works on one cascade, and RunCascades goes on until the list of cascades is
 * empty. The last tests hold BwRaiseFusionTriggerInRoom, a short way that may decline, to the
 * result of RaiseFusionTrigger.
 */
#include "Sim/Fusions/BwCascadeTriggerInRoom.h"
#include "Sim/Fusions/BwSimFusions.h"
#include "Sim/State/BwSimState.h"

#include "Fusions/BwSimCascadeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>

using namespace BwSimCascadeFixturePrivate;
using BwSimCascadesTest = BwSimCascadeFixture;

// Without links every row is zero, so a trigger has nothing to set off and not even an empty
// cascade is made.
TEST_F(BwSimCascadesTest, ATowerWithoutFusionsRaisesNoCascade)
{
    const int32 TowerId = AddTower({EBwTrait::Splash, EBwTrait::Crit}, {});
    const int32 EnemyId = Spawn(500.0);

    Raise(TowerId, BwFusionKind::Splash, EnemyId);
    EXPECT_TRUE(Board.State.Cascades.empty());

    // Nor does one whose triggers are switched off, or a trigger without an enemy.
    SetFusions(TowerId, {{BwFusionKind::Splash, BwFusionKind::Crit}});
    // The tower has a Splash link by now, so the missing enemy alone stops this trigger: id 0
    // stands for no enemy.
    Raise(TowerId, BwFusionKind::Splash, 0);
    Board.State.bCreditTowers = false;
    Raise(TowerId, BwFusionKind::Splash, EnemyId);
    EXPECT_TRUE(Board.State.Cascades.empty());
}

TEST_F(BwSimCascadesTest, ASplashCritFusionMarksEveryEnemyASplashNamesOnce)
{
    // Crit has no row here, so the marked shots' own Crit triggers lead nowhere and each enemy is
    // shot once.
    const int32 TowerId = AddTower({EBwTrait::Splash, EBwTrait::Crit}, {{BwFusionKind::Splash, BwFusionKind::Crit}});
    const int32 Enemies[] = {Spawn(500.0), Spawn(600.0), Spawn(700.0)};
    for (const int32 EnemyId : Enemies)
    {
        Raise(TowerId, BwFusionKind::Splash, EnemyId);
    }
    // The first enemy has raised its Splash already, so this fourth raise queues nothing and three
    // triggers remain.
    Raise(TowerId, BwFusionKind::Splash, Enemies[0]);
    ASSERT_EQ(Board.State.Cascades.size(), 1u);
    EXPECT_EQ(Board.State.Cascades[0].Triggers.size(), 3u);

    RunCascades(Board.State);

    const FBwTowerStats& TowerStats = Stats(TowerId);
    const float Shot = TowerStats.CritMultiplier * TowerStats.Damage * Fusions().MarkedShotStrength;
    for (const int32 EnemyId : Enemies)
    {
        const auto Reports = BwDamageReports(Board, EnemyId);
        ASSERT_EQ(Reports.size(), 1u) << EnemyId;
        EXPECT_NEAR(Reports[0].first, Shot, 1e-3f);
        EXPECT_EQ(Reports[0].second, 1);
    }
    EXPECT_TRUE(Board.State.Cascades.empty());
    EXPECT_FALSE(Board.State.bRunningCascades);
}

// A splash and crit pairing over a crowd that stands within a splash of itself would otherwise reach every enemy
// of it from one shot.
TEST_F(BwSimCascadesTest, ACascadeOverACrowdStopsAtItsTriggerCap)
{
    // The two links feed each other: a Splash trigger marks its enemy, the marked shot's Crit
    // trigger fires a shell, and the shell raises Splash on the neighbours.
    const int32 TowerId = AddTower({EBwTrait::Splash, EBwTrait::Crit}, {{BwFusionKind::Splash, BwFusionKind::Crit},
                                                                        {BwFusionKind::Crit, BwFusionKind::Splash}});
    // Two kinds for each of 600 enemies would make up to 1200 triggers. The crowd has to be too
    // large for BwCascadeMaxTriggers, or the cascade could reach the far end within its cap.
    constexpr int32 CrowdSize = 600;
    TArray<int32> Crowd;
    for (int32 Index = 0; Index < CrowdSize; ++Index)
    {
        Crowd.push_back(Spawn(100.0 * Index));
    }
    Raise(TowerId, BwFusionKind::Splash, Crowd[0]);
    RunCascades(Board.State);
    // The first enemies of the crowd were reached, its far end not: the cap held the cascade to its first triggers.
    EXPECT_FALSE(BwDamageReports(Board, Crowd[1]).empty());
    EXPECT_TRUE(BwDamageReports(Board, Crowd[CrowdSize - 1]).empty());
    const auto Reached = std::count_if(
        Crowd.begin(), Crowd.end(), [this](const int32 EnemyId) { return !BwDamageReports(Board, EnemyId).empty(); });
    EXPECT_LE(Reached, static_cast<std::ptrdiff_t>(BwCascadeMaxTriggers));
    // A cascade that died out after a few enemies would pass the checks above; this one shows that
    // it spread before it stopped.
    EXPECT_GT(Reached, 50);
}

TEST_F(BwSimCascadesTest, AKindQueuesOncePerEnemyInEachTowersCascade)
{
    // No tower stands on this board: EnqueueCascadeTrigger goes by the tower id and does not ask
    // for links. The second call below repeats both kind and enemy and is dropped, which leaves
    // two triggers for tower 1 and one for tower 2.
    FBwSimState& State = Board.State;
    EnqueueCascadeTrigger(State, 1, BwFusionKind::Burn, 5);
    EnqueueCascadeTrigger(State, 1, BwFusionKind::Burn, 5);
    EnqueueCascadeTrigger(State, 1, BwFusionKind::Poison, 5);
    EnqueueCascadeTrigger(State, 2, BwFusionKind::Burn, 5);

    ASSERT_EQ(State.Cascades.size(), 2u);
    EXPECT_EQ(State.Cascades[0].TowerId, 1);
    EXPECT_EQ(State.Cascades[0].Triggers.size(), 2u);
    EXPECT_EQ(State.Cascades[0].ChainJumpsLeft, -1);
    EXPECT_EQ(State.Cascades[0].Enemies.at(5).RaisedKinds, (1u << BwFusionKind::Burn) | (1u << BwFusionKind::Poison));
    EXPECT_EQ(State.Cascades[1].TowerId, 2);
    EXPECT_EQ(State.Cascades[1].Triggers.size(), 1u);
}

TEST_F(BwSimCascadesTest, TheReportKeepsTwelveOfEachAndSkipsACascadeThatNeverStarted)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile,
                                            {EBwTrait::Crit, EBwTrait::Splash, EBwTrait::FrostNova, EBwTrait::Chain});
    // Forty jumps allow more than twelve arcs, so the report's limit ends the count and not the
    // tower's stats.
    Spec.Stats.ChainJumps = 40;
    // The enemies stand 100 apart, so a radius of 10 keeps each shell to the enemy it falls on: 20
    // Crit triggers make 20 shells, of which the report keeps 12.
    Spec.Stats.SplashRadius = 10.0f;
    const int32 TowerId =
        AddTower(Spec, {{BwFusionKind::Crit, BwFusionKind::Splash}, {BwFusionKind::Splash, BwFusionKind::Chain}},
                 FVector::ZeroVector);
    TArray<int32> Enemies;
    for (int32 Index = 0; Index < 20; ++Index)
    {
        Enemies.push_back(Spawn(300.0 + 100.0 * Index));
    }
    for (const int32 EnemyId : Enemies)
    {
        EnqueueCascadeTrigger(Board.State, TowerId, BwFusionKind::Crit, EnemyId);
    }

    RunCascades(Board.State);

    EXPECT_EQ(Board.Events.Count(FString::Printf("OnCascadeLink %d", TowerId)), 1);
    EXPECT_EQ(Board.Events.Count("OnCascadeLink 1 fusion"), 1);
    const auto Line = std::find_if(Board.Events.Lines.begin(), Board.Events.Lines.end(),
                                   [](const FString& Text) { return Text.StartsWith("OnCascadeLink"); });
    ASSERT_NE(Line, Board.Events.Lines.end());
    // Twelve arcs count as 24, two entries to an arc, while a shell or a point counts once.
    EXPECT_TRUE(Line->EndsWith("shells 12 arcs 24 points 12")) << **Line;

    Board.Events.Clear();
    // No enemy 999 stands on the board, so this cascade never starts. It must still leave the
    // list, and without a report.
    EnqueueCascadeTrigger(Board.State, TowerId, BwFusionKind::Crit, 999);
    RunCascades(Board.State);
    EXPECT_EQ(Board.Events.Count("OnCascadeLink"), 0);
    EXPECT_TRUE(Board.State.Cascades.empty());
}

TEST_F(BwSimCascadesTest, ARelayJoinsOnlyWhenItsAuraReachesTheTriggeringTower)
{
    const int32 TowerId = AddTower({EBwTrait::Splash, EBwTrait::Crit}, {{BwFusionKind::Splash, BwFusionKind::Crit}});
    // Both relays get the same links and the same aura, so distance alone decides: Near stands 400
    // from the tower, within the aura's 600, and Far 3000 away.
    const std::initializer_list<FLink> RelayLinks = {{BwFusionKind::Splash, BwFusionKind::Crit},
                                                     {BwFusionKind::Sunder, BwFusionKind::Crit}};
    const int32 Near = AddTower(BwMakeTestAuraSpec(0.25f, 600.0f), RelayLinks, FVector(400.0, 0.0, 0.0));
    const int32 Far = AddTower(BwMakeTestAuraSpec(0.25f, 600.0f), RelayLinks, FVector(0.0, 3000.0, 0.0));
    const int32 EnemyId = Spawn(500.0);

    Raise(TowerId, BwFusionKind::Splash, EnemyId);

    ASSERT_EQ(Board.State.Cascades.size(), 2u);
    EXPECT_EQ(Board.State.Cascades[0].TowerId, TowerId);
    EXPECT_EQ(Board.State.Cascades[1].TowerId, Near);
    // The list holds both relays, since reach is tested when a trigger is raised and not when the
    // list is gathered.
    EXPECT_EQ(RefreshAuraTowerIds(Board.State), (TArray<int32>{Near, Far}));
}

TEST_F(BwSimCascadesTest, AShellRaisesItsSplashForARelayEvenWhereTheTowersCascadeHoldsIt)
{
    // With no Splash row on this tower, RaiseFusionTrigger would queue the victim's Splash for the
    // relay but not here. EnqueueCascadeTrigger below does the reverse: it ignores the links and
    // leaves the relay out.
    const int32 TowerId = AddTower({EBwTrait::Crit, EBwTrait::Splash}, {{BwFusionKind::Crit, BwFusionKind::Splash}});
    const int32 Relay =
        AddTower(BwMakeTestAuraSpec(0.25f, 600.0f),
                 {{BwFusionKind::Splash, BwFusionKind::Crit}, {BwFusionKind::Sunder, BwFusionKind::Crit}},
                 FVector(400.0, 0.0, 0.0));
    const int32 Centre = Spawn(500.0);
    const int32 Victim = Spawn(550.0);
    // The tower's cascade already holds the victim's Splash trigger; the relay's does not.
    EnqueueCascadeTrigger(Board.State, TowerId, BwFusionKind::Splash, Victim);
    EnqueueCascadeTrigger(Board.State, TowerId, BwFusionKind::Crit, Centre);

    // The shell on the centre at 500 also reaches the victim at 550. The relay's cascade is made
    // during this step, so the list of cascades grows while its first entry is being worked on,
    // and growth can move the entries.
    RunCascadeStep(Board.State, 0);

    ASSERT_EQ(Board.State.Cascades.size(), 2u);
    ASSERT_EQ(Board.State.Cascades[1].TowerId, Relay);
    TArray<int32> Raised;
    for (const FBwCascadeTrigger& Trigger : Board.State.Cascades[1].Triggers)
    {
        EXPECT_EQ(Trigger.Kind, BwFusionKind::Splash);
        Raised.push_back(Trigger.EnemyId);
    }
    EXPECT_EQ(Raised, (TArray<int32>{Centre, Victim}));
    RunCascades(Board.State);
}

// A cascade's marked shot raises its enemy's Crit trigger in the tower's own cascade, and once a relay's aura reaches
// the tower, in the relay's cascade too.
TEST_F(BwSimCascadesTest, AMarkedShotRaisesItsCritInTheTowersCascadeAndForARelay)
{
    const int32 TowerId = AddTower({EBwTrait::Splash, EBwTrait::Crit}, {{BwFusionKind::Splash, BwFusionKind::Crit},
                                                                        {BwFusionKind::Crit, BwFusionKind::Crit}});
    const int32 EnemyId = Spawn(500.0);
    // A trigger that has run stays in its cascade's list, so this returns all that were queued, in
    // order, and not just those still waiting.
    const auto TriggersOf = [this](const size_t Index)
    {
        TArray<std::pair<int32, int32>> Triggers;
        for (const FBwCascadeTrigger& Trigger : Board.State.Cascades[Index].Triggers)
        {
            Triggers.emplace_back(Trigger.Kind, Trigger.EnemyId);
        }
        return Triggers;
    };
    const TArray<std::pair<int32, int32>> Expected = {{BwFusionKind::Splash, EnemyId}, {BwFusionKind::Crit, EnemyId}};

    Raise(TowerId, BwFusionKind::Splash, EnemyId);
    RunCascadeStep(Board.State, 0);
    ASSERT_EQ(Board.State.Cascades.size(), 1u);
    EXPECT_EQ(TriggersOf(0), Expected);
    // Ends although Crit links to Crit, because the next marked shot raises a Crit trigger that
    // this enemy already holds. The second half then starts without a cascade.
    RunCascades(Board.State);

    // The relay has no Splash row, so the raise below queues nothing for it; its cascade comes
    // from the marked shot's Crit trigger.
    const int32 Relay = AddTower(BwMakeTestAuraSpec(0.25f, 600.0f),
                                 {{BwFusionKind::Crit, BwFusionKind::Crit}, {BwFusionKind::Sunder, BwFusionKind::Crit}},
                                 FVector(400.0, 0.0, 0.0));
    Raise(TowerId, BwFusionKind::Splash, EnemyId);
    RunCascadeStep(Board.State, 0);
    ASSERT_EQ(Board.State.Cascades.size(), 2u);
    EXPECT_EQ(TriggersOf(0), Expected);
    ASSERT_EQ(Board.State.Cascades[1].TowerId, Relay);
    EXPECT_EQ(TriggersOf(1), (TArray<std::pair<int32, int32>>{{BwFusionKind::Crit, EnemyId}}));
    RunCascades(Board.State);
}

// A trigger goes the short way where its tower's cascade stands ready and the long way where anything has to be made
// first: the cascade, the enemy's record, room in either list or the relays' list. Either way the same triggers
// queue, in the order raised, each kind once per enemy.
TEST_F(BwSimCascadesTest, TriggersQueueTheSameWhateverTheCascadeHasToMakeFirst)
{
    struct FCase
    {
        const char* Name;
        // Readies the board once the tower and enemies stand.
        std::function<void(FBwSimState&, int32 TowerId)> Ready;
    };
    const FCase Cases[] = {
        {"no cascade yet", [](FBwSimState&, int32) {}},
        {"a cascade with room",
         [](FBwSimState& State, int32 TowerId) { EnqueueCascadeTrigger(State, TowerId, BwFusionKind::Eat, 999); }},
        {"a cascade without room for records or triggers",
         [](FBwSimState& State, int32 TowerId)
         {
             FBwCascade Bare;
             Bare.TowerId = TowerId;
             State.Cascades.push_back(std::move(Bare));
         }},
        {"a cascade with records' room and no trigger room",
         [](FBwSimState& State, int32 TowerId)
         {
             FBwCascade Bare;
             Bare.TowerId = TowerId;
             // Room for the record but not for the trigger. If the short way marked the kind
             // before it declined, the long way would take the trigger for a repeat and lose it.
             Bare.Enemies.reserve(64);
             State.Cascades.push_back(std::move(Bare));
         }},
        {"a relay list to gather again",
         [](FBwSimState& State, int32 TowerId)
         {
             EnqueueCascadeTrigger(State, TowerId, BwFusionKind::Eat, 999);
             State.AuraTowerIdsVersion = 0;
         }},
    };
    FBwSimState& State = Board.State;
    // The board is not rebuilt between cases: earlier towers and enemies stay, and each case works
    // with new ids.
    for (const FCase& Case : Cases)
    {
        const int32 TowerId =
            AddTower({EBwTrait::Splash, EBwTrait::Crit},
                     {{BwFusionKind::Splash, BwFusionKind::Crit}, {BwFusionKind::Crit, BwFusionKind::Splash}});
        const int32 First = Spawn(500.0);
        const int32 Second = Spawn(600.0);
        Case.Ready(State, TowerId);
        // Leaves the Eat trigger that some cases queue for enemy 999 out of the comparison.
        const size_t Before = State.Cascades.empty() ? 0 : State.Cascades[0].Triggers.size();

        // Four of these six raises queue. The second Splash on First is a repeat, and Burn has no
        // row on this tower.
        Raise(TowerId, BwFusionKind::Splash, First);
        Raise(TowerId, BwFusionKind::Splash, Second);
        Raise(TowerId, BwFusionKind::Crit, First);
        Raise(TowerId, BwFusionKind::Splash, First);
        Raise(TowerId, BwFusionKind::Burn, Second);
        Raise(TowerId, BwFusionKind::Crit, Second);

        ASSERT_EQ(State.Cascades.size(), 1u) << Case.Name;
        const FBwCascade& Cascade = State.Cascades[0];
        EXPECT_EQ(Cascade.TowerId, TowerId) << Case.Name;
        TArray<std::pair<int32, int32>> Queued;
        for (size_t Index = Before; Index < Cascade.Triggers.size(); ++Index)
        {
            Queued.emplace_back(Cascade.Triggers[Index].Kind, Cascade.Triggers[Index].EnemyId);
        }
        const TArray<std::pair<int32, int32>> Expected = {{BwFusionKind::Splash, First},
                                                          {BwFusionKind::Splash, Second},
                                                          {BwFusionKind::Crit, First},
                                                          {BwFusionKind::Crit, Second}};
        EXPECT_EQ(Queued, Expected) << Case.Name;
        // Splash is bit 1 and Crit bit 0, so Both is 0x3. The exact match also shows that the
        // refused Burn left no mark on Second.
        const uint16 Both = (1u << BwFusionKind::Splash) | (1u << BwFusionKind::Crit);
        EXPECT_EQ(Cascade.Enemies.at(First).RaisedKinds, Both) << Case.Name;
        EXPECT_EQ(Cascade.Enemies.at(Second).RaisedKinds, Both) << Case.Name;
        State.Cascades.clear();
    }
}

// The short way taken by the callers that hold the tower's cascade: where it takes the trigger, the cascade must end
// as RaiseFusionTrigger would leave it; where it declines, it must have queued nothing, so that the long way after it
// raises the trigger once.
TEST_F(BwSimCascadesTest, TheTriggerInRoomTakesOnlyWhatTheLongWayWouldDoTheSame)
{
    struct FCase
    {
        const char* Name;
        // Readies the board once the tower, its cascade and the enemy stand.
        std::function<void(FBwSimState&, FBwSimTower&, int32 EnemyId)> Ready;
        int32 Kind;
        // True means settled, not queued: a repeated kind, a kind without effects and a full
        // cascade all return true with nothing added. False means that the caller still has to
        // raise the trigger the long way.
        bool bTakes;
        // The tower's triggers queued by the short way, then the long way where it declined.
        size_t Queued;
    };
    const auto Nothing = [](FBwSimState&, FBwSimTower&, int32) {};
    const FCase Cases[] = {
        {"a new enemy", Nothing, BwFusionKind::Splash, true, 1},
        {"an enemy that raised the kind already",
         [](FBwSimState& State, FBwSimTower& Tower, const int32 EnemyId)
         { EnqueueCascadeTrigger(State, Tower.Id, BwFusionKind::Splash, EnemyId); },
         BwFusionKind::Splash, true, 0},
        {"a kind without effects on the tower", Nothing, BwFusionKind::Burn, true, 0},
        {"a cascade at its cap",
         [](FBwSimState& State, FBwSimTower& Tower, int32)
         {
             // Each pass needs a new enemy id, here 5000 plus the current size. With a repeated id
             // the trigger would be dropped, the size would stand still and the loop would not
             // end.
             while (State.Cascades[0].Triggers.size() < BwCascadeMaxTriggers)
             {
                 EnqueueCascadeTrigger(State, Tower.Id, BwFusionKind::Eat,
                                       5000 + static_cast<int32>(State.Cascades[0].Triggers.size()));
             }
         },
         BwFusionKind::Splash, true, 0},
        {"a cascade without room for the trigger",
         [](FBwSimState& State, FBwSimTower& Tower, int32)
         {
             FBwCascade Bare;
             Bare.TowerId = Tower.Id;
             Bare.Enemies.reserve(64);
             State.Cascades[0] = std::move(Bare);
         },
         BwFusionKind::Splash, false, 1},
        {"a relay list to gather again", [](FBwSimState& State, FBwSimTower&, int32) { State.AuraTowerIdsVersion = 0; },
         BwFusionKind::Splash, false, 1},
        {"triggers switched off", [](FBwSimState& State, FBwSimTower&, int32) { State.bCreditTowers = false; },
         BwFusionKind::Splash, false, 0},
        {"a fusion table to find again",
         [](FBwSimState&, FBwSimTower& Tower, int32) { Tower.FusionsSpecRevision = Tower.SpecRevision - 1; },
         BwFusionKind::Splash, false, SIZE_MAX},
    };
    FBwSimState& State = Board.State;
    for (const FCase& Case : Cases)
    {
        const int32 TowerId =
            AddTower({EBwTrait::Splash, EBwTrait::Crit}, {{BwFusionKind::Splash, BwFusionKind::Crit}});
        const int32 EnemyId = Spawn(500.0);
        // The short way is handed a cascade, so one has to exist first. A trigger for enemy 999
        // makes it, with room, and leaves the enemy under test without a record.
        EnqueueCascadeTrigger(State, TowerId, BwFusionKind::Eat, 999);
        // The short way declines on an outdated relay list, so the list is gathered before Ready;
        // the case that needs it outdated resets it there.
        RefreshAuraTowerIds(State);
        Case.Ready(State, Tower(TowerId), EnemyId);
        // Read after Ready, which may have queued triggers or replaced the whole cascade.
        const size_t Before = State.Cascades[0].Triggers.size();

        const bool bTook = BwRaiseFusionTriggerInRoom(State, Tower(TowerId), State.Cascades[0], Case.Kind, EnemyId);

        EXPECT_EQ(bTook, Case.bTakes) << Case.Name;
        if (!bTook)
        {
            EXPECT_EQ(State.Cascades[0].Triggers.size(), Before) << Case.Name;
            Raise(TowerId, Case.Kind, EnemyId);
        }
        ASSERT_EQ(State.Cascades.size(), 1u) << Case.Name;
        const FBwCascade& Cascade = State.Cascades[0];
        // SIZE_MAX marks the case whose rows are found again from the spec. They may differ from
        // the links given to AddTower, so the count is left open.
        if (Case.Queued != SIZE_MAX)
        {
            ASSERT_EQ(Cascade.Triggers.size(), Before + Case.Queued) << Case.Name;
        }
        if (Case.Queued == 1)
        {
            EXPECT_EQ(Cascade.Triggers.back().Kind, Case.Kind) << Case.Name;
            EXPECT_EQ(Cascade.Triggers.back().EnemyId, EnemyId) << Case.Name;
            EXPECT_NE(Cascade.Enemies.at(EnemyId).RaisedKinds & (1u << Case.Kind), 0u) << Case.Name;
        }
        // A second raise of the same trigger, either way, queues nothing more.
        const size_t After = Cascade.Triggers.size();
        // The first raise may have made the room or gathered the list that was lacking, so the
        // short way may take the trigger this time; the result must be the same.
        if (!BwRaiseFusionTriggerInRoom(State, Tower(TowerId), State.Cascades[0], Case.Kind, EnemyId))
        {
            Raise(TowerId, Case.Kind, EnemyId);
        }
        EXPECT_EQ(State.Cascades[0].Triggers.size(), After) << Case.Name;
        State.Cascades.clear();
        // Without this, the case that switches triggers off would make the cases after it decline
        // too.
        State.bCreditTowers = true;
    }
}

// Relays take the trigger the long way: the short way declines while any relay tower stands.
TEST_F(BwSimCascadesTest, TheTriggerInRoomLeavesRelaysToTheLongWay)
{
    const int32 TowerId = AddTower({EBwTrait::Splash, EBwTrait::Crit}, {{BwFusionKind::Splash, BwFusionKind::Crit}});
    const int32 Relay =
        AddTower(BwMakeTestAuraSpec(0.25f, 600.0f),
                 {{BwFusionKind::Splash, BwFusionKind::Crit}, {BwFusionKind::Sunder, BwFusionKind::Crit}},
                 FVector(400.0, 0.0, 0.0));
    const int32 EnemyId = Spawn(500.0);
    EnqueueCascadeTrigger(Board.State, TowerId, BwFusionKind::Eat, 999);
    // Gathering the list here makes sure that the short way declines because of the relay in it
    // and not because the list is outdated.
    ASSERT_EQ(RefreshAuraTowerIds(Board.State), (TArray<int32>{Relay}));

    EXPECT_FALSE(BwRaiseFusionTriggerInRoom(Board.State, Tower(TowerId), Board.State.Cascades[0], BwFusionKind::Splash,
                                            EnemyId));
    // The one trigger is Eat for enemy 999. The raise below then adds Splash once, which makes
    // two, and starts the relay's own cascade.
    EXPECT_EQ(Board.State.Cascades[0].Triggers.size(), 1u);
    Raise(TowerId, BwFusionKind::Splash, EnemyId);
    ASSERT_EQ(Board.State.Cascades.size(), 2u);
    EXPECT_EQ(Board.State.Cascades[0].Triggers.size(), 2u);
    EXPECT_EQ(Board.State.Cascades[1].TowerId, Relay);
}
