#include "Sim/Towers/BwTowerTurn.h"

#include "BwSimTestBoard.h"
#include "Sim/State/BwSimState.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <limits>

// A step's run of tower turns, seen from a tower whose turn comes after another tower's shot has changed the board:
// the later turn must count down with what the shot left, as if the change had been there before the step.
namespace BwTowerTurnTestPrivate
{
// What the shooter's first shot of the step does, from its event, before the towers after it take their turns.
enum class EOnShot : uint8
{
    Nothing,
    AddAura,
    RemoveAura,
    RemoveWatcher,
    AddShooter,
};

// Records the events and makes the change at the shooter's first shot.
struct FChangingEvents : public FBwRecordingSimEvents
{
    void OnTowerFired(const FBwSimTower& Tower, const TArray<FVector>& HitPoints, const uint8 Flags) override
    {
        FBwRecordingSimEvents::OnTowerFired(Tower, HitPoints, Flags);
        if (Tower.Id == ShooterId && Change)
        {
            const std::function<void()> Now = std::move(Change);
            Change = nullptr;
            Now();
        }
    }

    int32 ShooterId = 0;
    std::function<void()> Change;
};

struct FTurnCase
{
    const char* Name;
    EOnShot OnShot;
    // An aura standing by the watcher before the step.
    bool bAuraBefore;
    // The watcher's cooldown before the step, in steps.
    float CooldownSteps;
    bool bWatcherFires;
    // The watcher's cooldown count-down over the step, in steps, where it does not fire.
    float CountedSteps;
};

constexpr float WatcherAuraBonus = 0.5f;
constexpr float TurnStep = FBwSimTestBoard::StepSeconds;

// The shooter fires at once; the watcher, added after it, takes its turn after the shot.
struct FTurnBoard
{
    FTurnBoard()
    {
        Board.State.Events = &Events;
        ShooterId = Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}), {0, 0, 0});
        WatcherId = Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}), {200, 0, 0});
        BwSpawnTestEnemyAt(Board, FVector(100.0, 0.0, 0.0), BwMakeTestEnemyStats(1.0e6f, 0.0f));
        Events.ShooterId = ShooterId;
        Tower(ShooterId).AttackCooldown = 0.0f;
    }
    FBwSimTower& Tower(const int32 TowerId) { return BwGetTestTower(Board, TowerId); }
    int32 AddAura() { return Board.AddTower(BwMakeTestAuraSpec(WatcherAuraBonus, 1000.0f), {200, 300, 0}); }
    int32 Fired(const int32 TowerId) const { return Events.Count(FString::Printf("OnTowerFired %d points", TowerId)); }

    FBwSimTestBoard Board;
    FChangingEvents Events;
    int32 ShooterId = 0;
    int32 WatcherId = 0;
};
} // namespace BwTowerTurnTestPrivate

using namespace BwTowerTurnTestPrivate;

TEST(BwTowerTurn, ATurnAfterAShotThatChangedTheTowersCountsDownWithWhatTheShotLeft)
{
    const FTurnCase Cases[] = {
        {"nothing changes", EOnShot::Nothing, false, 10.0f, false, 1.0f},
        {"an aura standing all along", EOnShot::Nothing, true, 10.0f, false, 1.0f + WatcherAuraBonus},
        {"the aura it makes ready", EOnShot::Nothing, true, 1.2f, true, 0.0f},
        {"an aura added by the shot", EOnShot::AddAura, false, 10.0f, false, 1.0f + WatcherAuraBonus},
        {"an aura added by the shot makes it ready", EOnShot::AddAura, false, 1.2f, true, 0.0f},
        {"its aura removed by the shot", EOnShot::RemoveAura, true, 10.0f, false, 1.0f},
        {"its aura removed by the shot leaves it waiting", EOnShot::RemoveAura, true, 1.2f, false, 1.0f},
    };
    for (const FTurnCase& Case : Cases)
    {
        FTurnBoard Turns;
        const int32 AuraId = Case.bAuraBefore ? Turns.AddAura() : 0;
        // The aura lists are filled, the watcher's included, before the step under test.
        Turns.Board.Step(1);
        ASSERT_EQ(Turns.Fired(Turns.WatcherId), 0) << Case.Name;
        Turns.Tower(Turns.ShooterId).AttackCooldown = 0.0f;
        Turns.Tower(Turns.WatcherId).AttackCooldown = Case.CooldownSteps * TurnStep;
        if (Case.OnShot == EOnShot::AddAura)
        {
            Turns.Events.Change = [&Turns]() { Turns.AddAura(); };
        }
        else if (Case.OnShot == EOnShot::RemoveAura)
        {
            Turns.Events.Change = [&Turns, AuraId]() { Turns.Board.State.RemoveTower(AuraId); };
        }
        const float Before = Turns.Tower(Turns.WatcherId).AttackCooldown;

        Turns.Board.Step(1);

        EXPECT_GE(Turns.Fired(Turns.ShooterId), 1) << Case.Name;
        EXPECT_FALSE(Turns.Events.Change) << Case.Name;
        EXPECT_EQ(Turns.Fired(Turns.WatcherId), Case.bWatcherFires ? 1 : 0) << Case.Name;
        if (!Case.bWatcherFires)
        {
            EXPECT_FLOAT_EQ(Before - Turns.Tower(Turns.WatcherId).AttackCooldown, Case.CountedSteps * TurnStep)
                << Case.Name;
        }
    }
}

TEST(BwTowerTurn, ATowerRemovedOrAddedByAShotTakesNoTurnInThatStep)
{
    for (const EOnShot OnShot : {EOnShot::RemoveWatcher, EOnShot::AddShooter})
    {
        FTurnBoard Turns;
        Turns.Board.Step(1);
        Turns.Tower(Turns.ShooterId).AttackCooldown = 0.0f;
        // Ready: it would fire on its turn.
        Turns.Tower(Turns.WatcherId).AttackCooldown = 0.0f;
        int32 AddedId = 0;
        if (OnShot == EOnShot::RemoveWatcher)
        {
            Turns.Events.Change = [&Turns]() { Turns.Board.State.RemoveTower(Turns.WatcherId); };
        }
        else
        {
            Turns.Events.Change = [&Turns, &AddedId]()
            {
                AddedId =
                    Turns.Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}), {0, 100, 0});
                Turns.Tower(AddedId).AttackCooldown = 0.0f;
            };
        }

        Turns.Board.Step(1);

        const int32 Label = static_cast<int32>(OnShot);
        EXPECT_FALSE(Turns.Events.Change) << Label;
        if (OnShot == EOnShot::RemoveWatcher)
        {
            EXPECT_EQ(Turns.Board.State.FindTower(Turns.WatcherId), nullptr);
            EXPECT_EQ(Turns.Fired(Turns.WatcherId), 0);
            continue;
        }
        // The watcher after the shot still takes its turn, the new tower only from the next step on.
        EXPECT_EQ(Turns.Fired(Turns.WatcherId), 1);
        ASSERT_NE(AddedId, 0);
        EXPECT_EQ(Turns.Fired(AddedId), 0);
        EXPECT_EQ(Turns.Tower(AddedId).AttackCooldown, 0.0f);
        Turns.Board.Step(1);
        EXPECT_EQ(Turns.Fired(AddedId), 1);
    }
}

TEST(BwTowerTurn, UnderFatigueAStepsTurnCountsDownAtTheFatiguedSpeed)
{
    // A tower ten minutes old at a tenth a minute is half tired (1 - 1/(1 + 1)): it counts down half a step a step.
    struct FFatigueCase
    {
        bool bFatigue;
        float Fatigue;
        float CountedSteps;
    };
    for (const FFatigueCase& Case : {FFatigueCase{false, 0.0f, 1.0f}, FFatigueCase{true, 0.5f, 0.5f}})
    {
        FTurnBoard Turns;
        Turns.Board.Rules->MutatorRules.bFatigue = Case.bFatigue;
        Turns.Board.Rules->MutatorRules.FatiguePerMinute = 0.1f;
        Turns.Tower(Turns.WatcherId).AttackCooldown = 10.0f * TurnStep;
        Turns.Board.Time = 600.0 - TurnStep;

        Turns.Board.Step(1);

        const FBwSimTower& Watcher = Turns.Tower(Turns.WatcherId);
        EXPECT_NEAR(Watcher.Fatigue, Case.Fatigue, 1e-4f) << Case.bFatigue;
        EXPECT_NEAR(10.0f * TurnStep - Watcher.AttackCooldown, Case.CountedSteps * TurnStep, 1e-6f) << Case.bFatigue;
    }
}

// Between two steps the match places, sells or upgrades a tower: the next step's turns count down with the board as
// it then stands, the upgraded tower's own turn included.
TEST(BwTowerTurn, ATowerPlacedSoldOrUpgradedBetweenStepsCountsInTheNextStep)
{
    enum class EBetween : uint8
    {
        Nothing,
        PlaceAura,
        SellAura,
        UpgradeAura,
        UpgradeWatcher,
    };
    struct FBetweenCase
    {
        const char* Name;
        bool bAuraBefore;
        EBetween Between;
        float CountedSteps;
    };
    constexpr float UpgradedBonus = 1.0f;
    const FBetweenCase Cases[] = {
        {"nothing", true, EBetween::Nothing, 1.0f + WatcherAuraBonus},
        {"an aura placed", false, EBetween::PlaceAura, 1.0f + WatcherAuraBonus},
        {"its aura sold", true, EBetween::SellAura, 1.0f},
        {"its aura upgraded", true, EBetween::UpgradeAura, 1.0f + UpgradedBonus},
        {"the watcher upgraded under its aura", true, EBetween::UpgradeWatcher, 1.0f + WatcherAuraBonus},
    };
    for (const FBetweenCase& Case : Cases)
    {
        FTurnBoard Turns;
        FBwSimState& State = Turns.Board.State;
        const int32 AuraId = Case.bAuraBefore ? Turns.AddAura() : 0;
        Turns.Tower(Turns.WatcherId).AttackCooldown = 10.0f * TurnStep;
        // The aura lists are filled, the watcher's included, by the step before.
        Turns.Board.Step(1);
        switch (Case.Between)
        {
        case EBetween::Nothing:
            break;
        case EBetween::PlaceAura:
            Turns.AddAura();
            break;
        case EBetween::SellAura:
            State.RemoveTower(AuraId);
            break;
        case EBetween::UpgradeAura:
            ASSERT_TRUE(State.UpdateTower(AuraId, BwMakeTestAuraSpec(UpgradedBonus, 1000.0f), 1, FBwTraining(), 0))
                << Case.Name;
            break;
        case EBetween::UpgradeWatcher:
            ASSERT_TRUE(State.UpdateTower(
                Turns.WatcherId, BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit}), 1, FBwTraining(), 0))
                << Case.Name;
            break;
        }
        const float Before = Turns.Tower(Turns.WatcherId).AttackCooldown;
        ASSERT_GT(Before, 3.0f * TurnStep) << Case.Name;

        Turns.Board.Step(1);

        EXPECT_EQ(Turns.Fired(Turns.WatcherId), 0) << Case.Name;
        EXPECT_FLOAT_EQ(Before - Turns.Tower(Turns.WatcherId).AttackCooldown, Case.CountedSteps * TurnStep)
            << Case.Name;
    }
}

// With fatigue off, a fatigue the record still holds (fatigue switched off, a record set up by hand) goes back to 0 in
// the tower's next turn and is shown once; a 0 of either sign is left as it is and shows nothing.
TEST(BwTowerTurn, WithoutFatigueATurnPutsALeftFatigueBackToZero)
{
    struct FLeftCase
    {
        const char* Name;
        float Left;
        bool bShown;
    };
    const FLeftCase Cases[] = {
        {"none", 0.0f, false},
        {"minus zero", -0.0f, false},
        {"half", 0.5f, true},
        {"the least", std::numeric_limits<float>::denorm_min(), true},
        {"no number", std::numeric_limits<float>::quiet_NaN(), true},
    };
    for (const FLeftCase& Case : Cases)
    {
        FTurnBoard Turns;
        ASSERT_FALSE(Turns.Board.Rules->MutatorRules.bFatigue) << Case.Name;
        FBwSimTower& Watcher = Turns.Tower(Turns.WatcherId);
        Watcher.AttackCooldown = 10.0f * TurnStep;
        Watcher.Fatigue = Case.Left;
        const uint32 ShownBefore = Watcher.ShownRevision;

        Turns.Board.Step(1);

        EXPECT_EQ(Watcher.ShownRevision - ShownBefore, Case.bShown ? 1u : 0u) << Case.Name;
        EXPECT_EQ(std::bit_cast<uint32>(Watcher.Fatigue),
                  Case.bShown ? std::bit_cast<uint32>(0.0f) : std::bit_cast<uint32>(Case.Left))
            << Case.Name;
        EXPECT_NEAR(10.0f * TurnStep - Watcher.AttackCooldown, TurnStep, 1e-6f) << Case.Name;
    }
}

// Fatigue and the tamed fire floor together: the floor measures the interval at the fatigued speed. A tower ten
// minutes old at a tenth a minute is half tired; an interval of 0.2 s under a floor of 0.5 s stretches by 2.5, at
// half speed (0.4 s) by 1.25.
TEST(BwTowerTurn, AStepsTurnStretchesToTheFireFloorAtTheFatiguedSpeed)
{
    struct FFloorCase
    {
        bool bFatigue;
        bool bFloor;
        float Stretch;
        float CountedSteps;
    };
    const FFloorCase Cases[] = {
        {false, false, 1.0f, 1.0f},
        {false, true, 2.5f, 1.0f},
        {true, false, 1.0f, 0.5f},
        {true, true, 1.25f, 0.5f},
    };
    for (const FFloorCase& Case : Cases)
    {
        FTurnBoard Turns;
        Turns.Board.Rules->MutatorRules.bFatigue = Case.bFatigue;
        Turns.Board.Rules->MutatorRules.FatiguePerMinute = 0.1f;
        Turns.Board.Rules->Tamed.bOn = Case.bFloor;
        Turns.Board.Rules->Tamed.FireFloorSeconds = 0.5f;
        FBwSimTower& Watcher = Turns.Tower(Turns.WatcherId);
        Watcher.Spec.Stats.FireInterval = 0.2f;
        Watcher.CachedTier = -1;
        ASSERT_FLOAT_EQ(Watcher.GetStats(Turns.Board.State.Rules).FireInterval, 0.2f);
        Watcher.AttackCooldown = 10.0f * TurnStep;
        Turns.Board.Time = 600.0 - TurnStep;

        Turns.Board.Step(1);

        const FString Label = FString::Printf("fatigue %d, floor %d", Case.bFatigue, Case.bFloor);
        EXPECT_NEAR(Watcher.FireFloorStretch, Case.Stretch, 1e-3f) << *Label;
        EXPECT_NEAR(10.0f * TurnStep - Watcher.AttackCooldown, Case.CountedSteps * TurnStep, 1e-6f) << *Label;
    }
}

// The fire floor measures the interval at the chain's haste, taken as 1 where it is less or no number at all: an
// interval of 0.2 s under a floor of 0.5 s stretches by 2.5, at double haste (0.1 s) by 5. The haste speeds no
// count-down.
TEST(BwTowerTurn, AStepsTurnStretchesToTheFireFloorAtTheChainsHasteButNeverBelowOne)
{
    struct FHasteCase
    {
        const char* Name;
        float Haste;
        float Stretch;
    };
    const FHasteCase Cases[] = {
        {"below one", 0.5f, 2.5f},
        {"one", 1.0f, 2.5f},
        {"just above one", 1.25f, 3.125f},
        {"double", 2.0f, 5.0f},
        {"no number", std::numeric_limits<float>::quiet_NaN(), 2.5f},
    };
    for (const FHasteCase& Case : Cases)
    {
        FTurnBoard Turns;
        Turns.Board.Rules->Tamed.bOn = true;
        Turns.Board.Rules->Tamed.FireFloorSeconds = 0.5f;
        FBwSimTower& Watcher = Turns.Tower(Turns.WatcherId);
        Watcher.Spec.Stats.FireInterval = 0.2f;
        Watcher.CachedTier = -1;
        Watcher.ChainHaste = Case.Haste;
        Watcher.AttackCooldown = 10.0f * TurnStep;

        Turns.Board.Step(1);

        EXPECT_FLOAT_EQ(Watcher.FireFloorStretch, Case.Stretch) << Case.Name;
        EXPECT_NEAR(10.0f * TurnStep - Watcher.AttackCooldown, TurnStep, 1e-6f) << Case.Name;
    }
}

// One tower's turns, step after step, each under a floor of 0.5 s: the stretch follows the interval its stats give at
// that step, also after they are made again for a new interval, and holds while they stand.
TEST(BwTowerTurn, TheFireFloorFollowsTheIntervalFromStepToStep)
{
    struct FIntervalStep
    {
        const char* Name;
        float Interval;
        bool bStatsRemade;
        float Stretch;
    };
    const FIntervalStep Steps[] = {
        {"first", 0.2f, true, 2.5f},
        // The stats stand: the stretch is the one before.
        {"unchanged", 0.2f, false, 2.5f},
        {"slower", 0.25f, true, 2.0f},
        {"at the floor", 0.5f, true, 1.0f},
        {"above the floor", 2.0f, true, 1.0f},
        {"much faster", 0.05f, true, 10.0f},
    };
    FTurnBoard Turns;
    Turns.Board.Rules->Tamed.bOn = true;
    Turns.Board.Rules->Tamed.FireFloorSeconds = 0.5f;
    FBwSimTower& Watcher = Turns.Tower(Turns.WatcherId);
    for (const FIntervalStep& Step : Steps)
    {
        Watcher.Spec.Stats.FireInterval = Step.Interval;
        if (Step.bStatsRemade)
        {
            Watcher.CachedTier = -1;
        }
        Watcher.AttackCooldown = 10.0f * TurnStep;

        Turns.Board.Step(1);

        EXPECT_FLOAT_EQ(Watcher.FireFloorStretch, Step.Stretch) << Step.Name;
        EXPECT_NEAR(10.0f * TurnStep - Watcher.AttackCooldown, TurnStep, 1e-6f) << Step.Name;
    }
}

// The run finds its towers through its own copy of the id table: a tower whose id lies far past the table is still
// found, and after a shot that adds towers enough to move the table the towers after it are found where the table
// now keeps them: a watcher the shot then removes takes no turn.
TEST(BwTowerTurn, EveryListedTowerTakesItsTurnWhereverItsRecordIsKept)
{
    struct FTableCase
    {
        const char* Name;
        bool bFarWatcher;
        int32 AddedByShot;
        bool bRemoveWatcher;
    };
    const FTableCase Cases[] = {
        {"nothing moves", false, 0, false},
        {"a watcher far past the table", true, 0, false},
        {"the shot moves the table", false, 64, false},
        {"the shot moves the table and removes the watcher", false, 64, true},
        {"both", true, 64, false},
    };
    for (const FTableCase& Case : Cases)
    {
        FTurnBoard Turns;
        FBwSimState& State = Turns.Board.State;
        int32 FarId = 0;
        if (Case.bFarWatcher)
        {
            State.NextTowerId = 2000000000;
            FarId =
                Turns.Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}), {200, 50, 0});
            State.NextTowerId = 1;
            ASSERT_GT(State.UnindexedTowers, 0) << Case.Name;
        }
        Turns.Board.Step(1);
        Turns.Tower(Turns.ShooterId).AttackCooldown = 0.0f;
        Turns.Tower(Turns.WatcherId).AttackCooldown = 0.0f;
        if (FarId != 0)
        {
            Turns.Tower(FarId).AttackCooldown = 0.0f;
        }
        Turns.Events.Change = [&Turns, Case]()
        {
            for (int32 Index = 0; Index < Case.AddedByShot; ++Index)
            {
                Turns.Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}),
                                     {5000.0 + 100.0 * Index, 5000.0, 0.0});
            }
            if (Case.bRemoveWatcher)
            {
                Turns.Board.State.RemoveTower(Turns.WatcherId);
            }
        };
        const FBwSimTower* const* const TableBefore = State.TowerById.data();
        const int32 WatcherFiredBefore = Turns.Fired(Turns.WatcherId);
        const int32 FarFiredBefore = FarId != 0 ? Turns.Fired(FarId) : 0;

        Turns.Board.Step(1);

        EXPECT_FALSE(Turns.Events.Change) << Case.Name;
        EXPECT_EQ(State.TowerById.data() != TableBefore, Case.AddedByShot > 0) << Case.Name;
        EXPECT_EQ(Turns.Fired(Turns.WatcherId), WatcherFiredBefore + (Case.bRemoveWatcher ? 0 : 1)) << Case.Name;
        if (FarId != 0)
        {
            EXPECT_EQ(Turns.Fired(FarId), FarFiredBefore + 1) << Case.Name;
        }
    }
}

// A shot that removes towers shortens the tower list the aura code keeps, while the run goes on over the ids it
// started with: every tower after the shot that still stands takes exactly its own turn, wherever the removed ones
// stood in the list, and a removed one takes none.
TEST(BwTowerTurn, AfterAShotRemovesTowersEachLaterTowerTakesItsOwnTurn)
{
    struct FRemovalCase
    {
        const char* Name;
        // Which of the watcher (index 0) and the three towers placed after it the shot removes.
        bool bRemoved[4];
    };
    const FRemovalCase Cases[] = {
        {"none", {false, false, false, false}},
        {"the watcher", {true, false, false, false}},
        {"the one after the watcher", {false, true, false, false}},
        {"the last", {false, false, false, true}},
        {"every other", {true, false, true, false}},
        {"all but the last", {true, true, true, false}},
    };
    for (const FRemovalCase& Case : Cases)
    {
        FTurnBoard Turns;
        int32 Ids[4] = {Turns.WatcherId, 0, 0, 0};
        for (int32 Index = 1; Index < 4; ++Index)
        {
            Ids[Index] = Turns.Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}),
                                              {100.0 + 20.0 * Index, 40.0, 0.0});
        }
        Turns.Board.Step(1);
        Turns.Tower(Turns.ShooterId).AttackCooldown = 0.0f;
        int32 FiredBefore[4] = {};
        for (int32 Index = 0; Index < 4; ++Index)
        {
            Turns.Tower(Ids[Index]).AttackCooldown = 0.0f;
            FiredBefore[Index] = Turns.Fired(Ids[Index]);
        }
        Turns.Events.Change = [&Turns, &Ids, Case]()
        {
            for (int32 Index = 0; Index < 4; ++Index)
            {
                if (Case.bRemoved[Index])
                {
                    Turns.Board.State.RemoveTower(Ids[Index]);
                }
            }
        };

        Turns.Board.Step(1);

        EXPECT_FALSE(Turns.Events.Change) << Case.Name;
        for (int32 Index = 0; Index < 4; ++Index)
        {
            EXPECT_EQ(Turns.Fired(Ids[Index]), FiredBefore[Index] + (Case.bRemoved[Index] ? 0 : 1))
                << Case.Name << ", tower " << Index;
        }
    }
}
