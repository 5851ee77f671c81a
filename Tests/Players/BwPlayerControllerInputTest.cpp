// The controller's keys as the player at this machine presses them: the Focus Mark (charging, starting with its
// sentence, the second press leaving it, a watched game refusing it), the stats window, the key mappings, speed,
// targeting, restart, and what an open window keeps from them.
#include "../Match/BwHudTestMatch.h"

#include "Input/InputAction.h"
#include "Input/InputMappingContext.h"
#include "Input/InputModifiers.h"
#include "Players/BwKeyBindings.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"

#include <gtest/gtest.h>

namespace BwPlayerControllerInputTest
{
using PlayerControllerFocusMarkTest = FBwHudTestMatch;

TEST_F(PlayerControllerFocusMarkTest, TheKeySaysWhatTheMarkNeedsOrWhatItDoes)
{
    ABwPlayerState* const Player = Controller->GetPlayerState<ABwPlayerState>();
    ASSERT_NE(Player, nullptr);
    // A reference into the match's rules and not a copy, so that the values written for each case
    // are the ones the key reads.
    FBwPlayerPowers& Powers = Match->State()->Rules->Powers;
    struct FCase
    {
        int32 KillsToGo;
        float Bonus;
        float Seconds;
        bool bStarts;
        const char* Message;
    };
    // The cases cover the wording: 1 is "kill" and 2 is "kills", 0.125 is 12.5 percent and shows
    // as 13, and seconds show a decimal when they have one, so 6.0 reads "6" and 4.5 stays "4.5".
    const FCase Cases[] = {
        {1, 0.25f, 6.0f, false, "Focus Mark is charging: 1 more kill by your towers."},
        {2, 0.25f, 6.0f, false, "Focus Mark is charging: 2 more kills by your towers."},
        {0, 0.125f, 6.0f, true, "Focus Mark: click an enemy. Towers pick it first; it takes 13% more damage for 6 s."},
        {0, 0.25f, 4.5f, true, "Focus Mark: click an enemy. Towers pick it first; it takes 25% more damage for 4.5 s."},
    };
    for (const FCase& Case : Cases)
    {
        Player->FocusKillsToGo = Case.KillsToGo;
        Powers.FocusDamageBonus = Case.Bonus;
        Powers.FocusSeconds = Case.Seconds;
        // The mark's mode is switched off before each press, because a press while it is on would
        // leave it. The extract mode is switched on, to see that a mark still charging leaves it
        // alone and one that starts ends it.
        Controller->bFocusMarkMode = false;
        Controller->bExtractPickMode = true;
        Controller->BeginFocusMark();
        EXPECT_EQ(Controller->Message, FString(Case.Message));
        EXPECT_EQ(Controller->bFocusMarkMode, Case.bStarts) << Case.Message;
        EXPECT_EQ(Controller->bExtractPickMode, !Case.bStarts) << "the two modes exclude each other";
    }
    // Pressed again, the key leaves the mode without a word.
    Controller->ShowMessage("before");
    // The last case started the mark, so this press meets the mode switched on.
    Controller->BeginFocusMark();
    EXPECT_FALSE(Controller->bFocusMarkMode);
    EXPECT_EQ(Controller->Message, FString("before"));

    // A person watching the AI play marks nothing.
    Match->State()->bWatching = true;
    // The mark is charged and its mode is off at this point, so being a watcher is the one reason
    // left to refuse it.
    Controller->BeginFocusMark();
    EXPECT_FALSE(Controller->bFocusMarkMode);
    EXPECT_EQ(Controller->Message, FString("You're watching the AI play: only they mark enemies."));
    Match->State()->bWatching = false;
}

TEST_F(PlayerControllerFocusMarkTest, StartingTheMarkPutsTheTowerInHandAway)
{
    ABwPlayerState* const Player = Controller->GetPlayerState<ABwPlayerState>();
    ASSERT_NE(Player, nullptr);
    Player->FocusKillsToGo = 0;
    // Tower 0 is a real tower in hand; an empty hand is -1. The mark needs the next click for
    // itself, so the two can't be held together.
    Controller->BuildTowerIndex = 0;
    Controller->BeginFocusMark();
    EXPECT_TRUE(Controller->bFocusMarkMode);
    EXPECT_EQ(Controller->BuildTowerIndex, -1);
}
} // namespace BwPlayerControllerInputTest

namespace BwPlayerControllerInputTest
{
using PlayerControllerStatsKeyTest = FBwHudTestMatch;

TEST_F(PlayerControllerStatsKeyTest, TheStatsKeyOpensAndClosesTheNumbersWindowOnTheTabItWasLeftOn)
{
    // A tab is chosen before the window opens, so that a key which went back to a first tab would
    // show.
    Hud->StatsScope = 2;
    Controller->ToggleStats();
    EXPECT_TRUE(Hud->bShowStats);
    EXPECT_EQ(Hud->StatsScope, 2) << "the key only shows or hides the window";
    Controller->ToggleStats();
    EXPECT_FALSE(Hud->bShowStats);
}
} // namespace BwPlayerControllerInputTest

namespace BwPlayerControllerInputTest
{
// The keys as a fresh profile maps them, the handlers they reach and what an open window keeps from them.
using PlayerControllerKeysTest = FBwHudTestMatch;

// The keys mapped onto an action, the negated ones apart, in the order they were mapped.
TArray<FString> MappedKeys(const ABwPlayerController& Controller, const UInputAction* Action, const bool bNegated)
{
    TArray<FString> Keys;
    for (const FEnhancedActionKeyMapping& Mapping : Controller.InputMapping->GetMappings())
    {
        // A key pushes an action backwards by carrying a negate modifier, and just the first
        // modifier is looked at. The empty check has to come first, since the list is then indexed
        // at 0; the cast gives null for a modifier of another kind.
        const bool bNegates = !Mapping.Modifiers.empty() && Cast<UInputModifierNegate>(Mapping.Modifiers[0].Get());
        if (Mapping.Action.Get() == Action && bNegates == bNegated)
        {
            Keys.push_back(Mapping.Key.ToString());
        }
    }
    return Keys;
}

TEST_F(PlayerControllerKeysTest, ThePanKeysMapTheDefaultsUntilOneIsReboundAndTheMouseKeysAreFixed)
{
    // The test world's player has no input of its own: the actions are made as the input's set-up makes them.
    Controller->CreateInputActions();
    ASSERT_NE(Controller->InputMapping, nullptr);
    EXPECT_EQ(Controller->InputMapping->GetFName(), FName("BwInput"));
    // Forward and back share one action: W and Up are mapped as they are, S and Down negated. Left
    // and right share another in the same manner.
    EXPECT_EQ(MappedKeys(*Controller, Controller->PanForwardAction.Get(), false), (TArray<FString>{"W", "Up"}));
    EXPECT_EQ(MappedKeys(*Controller, Controller->PanForwardAction.Get(), true), (TArray<FString>{"S", "Down"}));
    EXPECT_EQ(MappedKeys(*Controller, Controller->PanRightAction.Get(), true), (TArray<FString>{"A", "Left"}));
    EXPECT_EQ(MappedKeys(*Controller, Controller->ClickAction.Get(), false), (TArray<FString>{"LeftMouseButton"}));
    EXPECT_EQ(MappedKeys(*Controller, Controller->ZoomAction.Get(), false), (TArray<FString>{"MouseWheelAxis"}));
    // The actions are counted from 0 and named from 1, so the last of the nine, at index 8, is
    // SelectTower9 on the Nine key.
    ASSERT_EQ(Controller->SelectTowerActions.size(), 9u);
    EXPECT_EQ(Controller->SelectTowerActions[8]->GetFName(), FName("SelectTower9"));
    EXPECT_EQ(MappedKeys(*Controller, Controller->SelectTowerActions[8].Get(), false), (TArray<FString>{"Nine"}));

    // The new key goes into the player's settings first, and the rebuild then maps the actions
    // from them. Rebinding replaces both default keys of that direction and leaves the forward
    // pair as it was.
    BwSetKeyBinding(FBwPlayerSettings::Get().KeyBindings, FName("PanBack"), FKey("J"));
    Controller->RebuildKeyMappings();
    EXPECT_EQ(MappedKeys(*Controller, Controller->PanForwardAction.Get(), true), (TArray<FString>{"J"}))
        << "the rebound key alone pans back; S and Down are gone";
    EXPECT_EQ(MappedKeys(*Controller, Controller->PanForwardAction.Get(), false), (TArray<FString>{"W", "Up"}));
}

TEST_F(PlayerControllerKeysTest, TheSpeedKeysToggleAndStepThroughTheRulesSteps)
{
    ABwGameState* const State = Match->State();
    // Sets the speed outright, presses, and lets one frame pass before reading it back. The
    // controller is the same throughout, so what it remembers from one press carries over to the
    // next call.
    const auto SpeedAfter = [&](const float Start, void (*Press)(ABwPlayerController&))
    {
        State->GameSpeed = Start;
        Press(*Controller);
        Match->TickFrames(1);
        return State->GameSpeed;
    };
    const auto Toggle = [](ABwPlayerController& Player) { Player.ToggleSpeed(); };
    const auto Up = [](ABwPlayerController& Player) { Player.StepGameSpeed(1); };
    const auto Down = [](ABwPlayerController& Player) { Player.StepGameSpeed(-1); };

    // The order of these three matters. The first finds nothing remembered and takes 2x, the
    // second leaves 3x for 1x, and the third returns to that 3x.
    EXPECT_FLOAT_EQ(SpeedAfter(1.0f, Toggle), 2.0f) << "a fresh controller at 1x goes to 2x";
    EXPECT_FLOAT_EQ(SpeedAfter(3.0f, Toggle), 1.0f);
    EXPECT_FLOAT_EQ(SpeedAfter(1.0f, Toggle), 3.0f) << "the speed left is remembered";
    struct
    {
        float Start;
        void (*Press)(ABwPlayerController&);
        float Expected;
    } const Steps[] = {
        {10.0f, Up, 10.0f}, // the highest step goes no higher
        {1.5f, Up, 2.0f},   // between two steps, the nearer one in the pressed direction
        {1.5f, Down, 1.0f}, {2.0f, Up, 3.0f}, {2.0f, Down, 1.0f},
    };
    for (const auto& Step : Steps)
    {
        EXPECT_FLOAT_EQ(SpeedAfter(Step.Start, Step.Press), Step.Expected) << Step.Start;
    }
}

TEST_F(PlayerControllerKeysTest, TargetingCyclesOnProjectileTowersAndWrapsToFirst)
{
    const UBwGameRules& Rules = *Match->State()->Rules;
    // The towers are found by how they work, not by their place in the list, so a change in the
    // rules' order doesn't break the test. -1 means none found yet, and the first match is kept.
    int32 Shooter = -1;
    int32 Pulser = -1;
    for (int32 Kind = 0; Kind < static_cast<int32>(Rules.Towers.size()); ++Kind)
    {
        const FBwTowerSpec& Spec = Rules.Towers[Kind]->Spec;
        if (Shooter == -1 && Spec.Delivery == EBwDelivery::Projectile)
        {
            Shooter = Kind;
        }
        // A tower that eats picks its prey and can be aimed too, so not shooting projectiles isn't
        // enough to make it the one without targeting.
        if (Pulser == -1 && Spec.Delivery != EBwDelivery::Projectile && !Spec.HasTrait(EBwTrait::Eat))
        {
            Pulser = Kind;
        }
    }
    ASSERT_NE(Shooter, -1);
    ASSERT_NE(Pulser, -1);
    ABwTowerBase* const Gun = BuildTower(Shooter);
    ABwTowerBase* const Pulse = BuildTower(Pulser);
    ASSERT_NE(Gun, nullptr);
    ASSERT_NE(Pulse, nullptr);

    // Starts from the last mode so that a single press shows the wrap. A frame passes before the
    // mode is read, here and after each press.
    Controller->ServerSetTargeting(Gun, EBwTargetingMode::GuardedLast);
    Match->TickFrames(1);
    ASSERT_EQ(Gun->TargetingMode, EBwTargetingMode::GuardedLast);
    Controller->SelectedTower = Gun;
    Controller->OnCycleTargeting();
    Match->TickFrames(1);
    EXPECT_EQ(Gun->TargetingMode, EBwTargetingMode::First) << "after the last mode comes the first";
    Controller->OnCycleTargeting();
    Match->TickFrames(1);
    EXPECT_EQ(Gun->TargetingMode, EBwTargetingMode::Last);

    // Its own mode is noted instead of assuming one, as the point is that the press changes
    // nothing.
    const EBwTargetingMode Before = Pulse->TargetingMode;
    Controller->SelectedTower = Pulse;
    Controller->OnCycleTargeting();
    Match->TickFrames(1);
    EXPECT_EQ(Pulse->TargetingMode, Before) << "a tower that neither shoots nor eats has nothing to aim";
}

TEST_F(PlayerControllerKeysTest, AnOpenWindowKeepsTheTowerKeysButNotPauseOrSpeed)
{
    ABwGameState* const State = Match->State();
    ABwTowerBase* const Tower = BuildTower(0);
    ASSERT_NE(Tower, nullptr);
    const int32 Tier = Tower->Tier;
    // Enough gold is given that an upgrade wouldn't fail for its price; the open window must be
    // what holds it back.
    State->SetGold(State->Gold + 100000);
    Controller->bOptionsOpen = true;
    // Upgrade, merge and sell act on the selected tower, so without one they would do nothing and
    // the checks would prove little.
    Controller->SelectedTower = Tower;
    Controller->OnSelectTower(0);
    Controller->OnUpgradePressed();
    Controller->OnMergePressed();
    Controller->OnSellPressed();
    Controller->CallNextWave();
    // Frames pass before the checks, so that an order which did get through would have time to
    // show.
    Match->TickFrames(2);
    EXPECT_EQ(Controller->BuildTowerIndex, -1);
    EXPECT_EQ(Tower->Tier, Tier);
    EXPECT_FALSE(Controller->MergeSourceTower.IsValid());
    EXPECT_FALSE(Tower->IsActorBeingDestroyed());
    EXPECT_EQ(State->Phase, EBwMatchPhase::Building) << "no wave was called";

    const bool bPaused = State->bGamePaused;
    Controller->TogglePause();
    // The speed goes from 1x to 2x, as on a fresh controller.
    Controller->ToggleSpeed();
    Match->TickFrames(1);
    EXPECT_NE(State->bGamePaused, bPaused) << "pause works under a window";
    EXPECT_FLOAT_EQ(State->GameSpeed, 2.0f) << "so does speed";

    // Closed, the same keys act again.
    Controller->bOptionsOpen = false;
    // The same call that did nothing above now fills the hand, which shows that the window was the
    // reason and not the tower or the purse.
    Controller->OnSelectTower(0);
    EXPECT_NE(Controller->BuildTowerIndex, -1);
}

TEST_F(PlayerControllerKeysTest, RestartIsAskedOnceAfterTheEndAndNeverDuringAWave)
{
    ABwGameState* const State = Match->State();
    Controller->RestartWithNewWaves();
    EXPECT_FALSE(Controller->bRestartAsked) << "a match still running isn't restarted";
    State->Phase = EBwMatchPhase::Lost;
    // The flag is set the other way first, so that asking for new waves has to clear it.
    Controller->bRestartSameWaves = true;
    Controller->RestartWithNewWaves();
    EXPECT_TRUE(Controller->bRestartAsked);
    EXPECT_FALSE(Controller->bRestartSameWaves);
    // A restart has been asked for already, so this press is dropped whole: had it been taken, the
    // flag would have turned true.
    Controller->RestartWithSameWaves();
    EXPECT_FALSE(Controller->bRestartSameWaves) << "the second press asks nothing more";
}
} // namespace BwPlayerControllerInputTest
