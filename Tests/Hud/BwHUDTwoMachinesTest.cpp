// The match's own windows on both machines of a game: a host and a joiner over the loopback transport, each HUD
// drawing a whole frame on a recording canvas from what its own world holds.
#include "../Players/BwMatchPairTest.h"
#include "Canvas/RecordingCanvas.h"
#include "Engine/LocalPlayer.h"
#include "Engine/SceneView.h"
#include "Hud/BwHUD.h"
#include "Hud/BwPlayerRows.h"
#include "Match/BwStartGate.h"
#include "Players/BwGameState.h"
#include "Players/BwPlacementSubsystem.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace BwHUDTwoMachinesTestPrivate
{
// Both machines draw on the one canvas below, so Drew answers for whichever controller went
// through Frame last. A test therefore finishes its checks on one machine before it frames the
// other.
class BwHUDTwoMachinesTest : public BwMatchPairTest::FBwMatchPair
{
protected:
    ABwPlayerController* Host() const
    {
        // The host's controller is looked up through its engine's first local player. The result
        // is null without a player or when the controller is of another class, so the tests assert
        // it before use.
        const ULocalPlayer* const Player = Pair.GetHostEngine()->GetFirstGamePlayer();
        return Player ? Cast<ABwPlayerController>(Player->GetPlayerController()) : nullptr;
    }
    // Both machines' own controllers, the joiner's first, for the checks each machine must pass.
    TArray<std::pair<const char*, ABwPlayerController*>> Machines() const
    {
        // The tests keep their expected values in arrays that run in this same order and step
        // through them with an index, so swapping the two entries here would check the joiner
        // against the host's values.
        return {{"the joiner", Joiner}, {"the host", Host()}};
    }
    // One whole frame of that controller's HUD on the recording canvas.
    void Frame(ABwPlayerController& Controller)
    {
        ABwHUD* const Hud = Controller.GetHUD<ABwHUD>();
        ASSERT_NE(Hud, nullptr);
        // The frame is begun before the HUD gets the canvas, and PostRender then draws into it.
        // Starting anew also drops the texts of the frame before, which the checks for absent
        // texts count on.
        Canvas->BeginFrame(1280, 720, FSceneView());
        Hud->SetCanvas(Canvas.Get());
        Hud->PostRender();
    }
    bool Drew(const FString& Text) const
    {
        // The whole text must match, not a part of it: a drawn "Not ready" doesn't answer for
        // "Ready". Texts drawn in pieces have to be asked for piece by piece.
        TArray<FString> Texts;
        Canvas->GetTexts(Texts);
        return std::find(Texts.begin(), Texts.end(), Text) != Texts.end();
    }
    // The click areas of that controller's last frame with the action.
    static int32 CountAreas(const ABwPlayerController& Controller, const EBwHudAction Action)
    {
        const ABwHUD* const Hud = Controller.GetHUD<ABwHUD>();
        return Hud ? static_cast<int32>(std::count_if(Hud->ClickAreas.begin(), Hud->ClickAreas.end(),
                                                      [Action](const FBwClickArea& Area)
                                                      { return Area.Action == static_cast<uint8>(Action); }))
                   : 0;
    }
    // A free spot for the kind near the wanted one, as the host's placement finds it.
    FVector SpotFor(const int32 Kind, const FVector& Wanted) const
    {
        // The host's world and rules decide, even for a goal the joiner will ask for. Kind indexes
        // Rules->Towers and must be valid there. The location returned is the check's own, not
        // Wanted; a failed check is reported but doesn't stop the test.
        const UBwPlacementSubsystem* const Placement = Pair.HostWorld()->GetSubsystem<UBwPlacementSubsystem>();
        const UBwGameRules* const Rules = HostState->Rules;
        const FBwPlacementCheck Check = Placement->CheckPlacement(Rules, Rules->Towers[Kind]->Spec, Wanted, nullptr);
        EXPECT_EQ(Check.Result, EBwPlacement::Ok);
        return Check.Location;
    }

    // The fixture is no UObject, so a plain pointer wouldn't keep the canvas from garbage
    // collection; the strong pointer does, for as long as the fixture lives.
    TStrongObjectPtr<URecordingCanvas> Canvas{NewObject<URecordingCanvas>()};
};

// The same game waiting at its start gate for both players.
class BwHUDTwoMachinesGateTest : public BwHUDTwoMachinesTest
{
protected:
    // googletest runs the fixture's constructor before SetUp, so the flag is in place by the time
    // the set-up runs.
    BwHUDTwoMachinesGateTest() { bReleaseStartGate = false; }
};

// The same game with an AI teammate on the host: the crew strip lists it and its lines reach the chat windows.
class BwHUDTwoMachinesCrewTest : public BwHUDTwoMachinesTest
{
protected:
    BwHUDTwoMachinesCrewTest() { HostOptions = "?AI=Builder"; }
};
} // namespace BwHUDTwoMachinesTestPrivate

using BwHUDTwoMachinesTestPrivate::BwHUDTwoMachinesCrewTest;
using BwHUDTwoMachinesTestPrivate::BwHUDTwoMachinesGateTest;
using BwHUDTwoMachinesTestPrivate::BwHUDTwoMachinesTest;

TEST_F(BwHUDTwoMachinesTest, EachMachineShowsItsOwnSavingsGoalWithItsButtonAndTheTeammatesAfterIt)
{
    ABwPlayerController* const HostPlayer = Host();
    ASSERT_NE(HostPlayer, nullptr);
    ASSERT_EQ(HostState->GoldMode, EBwGoldMode::Shared);
    // An empty purse, so neither goal is bought while the test looks at it.
    HostState->SetGold(0);
    const int32 Kind = HostState->GetTowersOnBar().front();
    HostPlayer->ServerSaveFor(SpotFor(Kind, FirstSpot()), Kind, 1, -1, {});
    Joiner->ServerSaveFor(SpotFor(Kind, FirstSpot() + FVector(0.0, 600.0, 0.0)), Kind, 1, -1, {});
    // HostOnJoiner is the joiner's copy of the host's player state, and JoinerOnHost is the host's
    // copy of the joiner's, so these two are what each machine knows of its teammate.
    ABwPlayerState* const HostOnJoiner = Pair.FindOnJoiner<ABwPlayerState>(HostPlayer->PlayerState.Get());
    ASSERT_NE(HostOnJoiner, nullptr);
    const ABwPlayerState* const JoinerOnHost = BwGetPlayerState(Pair.JoinerControllerOnHost());
    ASSERT_NE(JoinerOnHost, nullptr);
    // The joiner's world has to hold three things before its rows are read: the host's goal, its
    // own goal and the empty purse. They needn't arrive in the same tick, so one wait covers them
    // together.
    ASSERT_TRUE(Pair.TickUntil(
        [&]
        {
            return !HostOnJoiner->GetSavingQueue().empty() && !BwGetPlayerState(Joiner)->GetSavingQueue().empty() &&
                   JoinerState()->GetGold() == 0;
        }))
        << "the goals never reached the joiner";
    ASSERT_EQ(JoinerOnHost->GetSavingQueue().size(), 1u);

    const FString Teammates[] = {HostOnJoiner->GetPlayerName(), JoinerOnHost->GetPlayerName()};
    int32 Index = 0;
    for (const auto& [Machine, Controller] : Machines())
    {
        const FString& Teammate = Teammates[Index++];
        const ABwGameState* const State = BwGetGameState(Controller->GetWorld());
        ASSERT_NE(State, nullptr) << Machine;
        const TArray<FBwSavingRow> Rows = Controller->GetHUD<ABwHUD>()->BuildSavingRows(*State);
        ASSERT_EQ(Rows.size(), 2u) << Machine;
        EXPECT_TRUE(Rows[0].bOwn) << Machine;
        EXPECT_TRUE(Rows[0].Text.StartsWith("Saving for ")) << Machine << ": " << *Rows[0].Text;
        EXPECT_FALSE(Rows[1].bOwn) << Machine;
        EXPECT_TRUE(Rows[1].Text.StartsWith(Teammate + " is saving for ")) << Machine << ": " << *Rows[1].Text;
        Frame(*Controller);
        EXPECT_TRUE(Drew(Rows[0].Text)) << Machine << " drew no pill of its own";
        EXPECT_TRUE(Drew(Rows[1].Text)) << Machine << " drew no pill of its teammate's";
        EXPECT_EQ(CountAreas(*Controller, EBwHudAction::CrossOffSavings), 1)
            << Machine << " crosses off only its own goal";
    }

    // The joiner's "Cancel" reaches the host, and the host's pills lose the joiner's goal.
    Joiner->CrossOffSavings(BwGetPlayerState(Joiner)->GetSavingQueue()[0].Id);
    // The wait looks at the host's copy of the joiner's state, since the request was made on the
    // other machine and takes ticks to arrive. The host's own goal stays, hence one row left of
    // two.
    ASSERT_TRUE(Pair.TickUntil([&] { return JoinerOnHost->GetSavingQueue().empty(); }));
    EXPECT_EQ(HostPlayer->GetHUD<ABwHUD>()->BuildSavingRows(*HostState).size(), 1u);
}

TEST_F(BwHUDTwoMachinesGateTest, BothMachinesShowWhoIsReadyAndOnlyTheHostMayStartNow)
{
    ABwPlayerController* const HostPlayer = Host();
    ASSERT_NE(HostPlayer, nullptr);
    // PromptHolds is a set of bits, so the gate's bit is masked out; other holds may be set at the
    // same time without disturbing the wait.
    ASSERT_TRUE(Pair.TickUntil([this] { return (JoinerState()->PromptHolds & BwPromptHold::StartGate) != 0; }))
        << "the joiner never heard that the game waits";
    const FString HostName = HostPlayer->PlayerState->GetPlayerName();
    for (const auto& [Machine, Controller] : Machines())
    {
        Frame(*Controller);
        EXPECT_TRUE(Drew("The game is waiting for everyone")) << Machine;
        EXPECT_TRUE(Drew("0 of 2 ready. Pick your towers, then press Ready.")) << Machine;
        // A player's name with its colon and the readiness after it are separate texts, so they
        // are checked apart. One "not ready yet" is enough for Drew, which doesn't count how often
        // a text appears.
        EXPECT_TRUE(Drew(HostName + ": ")) << Machine;
        EXPECT_TRUE(Drew("Joiner: ")) << Machine;
        EXPECT_TRUE(Drew("not ready yet")) << Machine;
        EXPECT_TRUE(Drew("Ready")) << Machine;
        EXPECT_EQ(CountAreas(*Controller, EBwHudAction::StartNow), Controller == HostPlayer ? 1 : 0) << Machine;
    }

    // The joiner presses Ready: both machines count it, and the joiner is offered to take it back.
    Joiner->ToggleReady();
    ASSERT_TRUE(Pair.TickUntil([this] { return BwGetPlayerState(Joiner)->bReadyToStart; }));
    Frame(*Joiner);
    EXPECT_TRUE(Drew("1 of 2 ready. Waiting for the others.")) << "the joiner";
    EXPECT_TRUE(Drew("Not ready")) << "the joiner";
    EXPECT_TRUE(Drew("ready")) << "the joiner";
    Frame(*HostPlayer);
    // The count is shared, the advice is personal: with 1 of 2 ready the joiner is told to wait,
    // while the host, who hasn't pressed yet, is still asked to.
    EXPECT_TRUE(Drew("1 of 2 ready. Pick your towers, then press Ready.")) << "the host";

    // The host starts without waiting: the gate goes on both machines.
    HostPlayer->StartNow();
    // Just 1 of 2 is ready here, so the gate goes because of StartNow and not because the last
    // player got ready.
    ASSERT_TRUE(Pair.TickUntil([this] { return (JoinerState()->PromptHolds & BwPromptHold::StartGate) == 0; }));
    for (const auto& [Machine, Controller] : Machines())
    {
        Frame(*Controller);
        EXPECT_FALSE(Drew("The game is waiting for everyone")) << Machine;
        EXPECT_EQ(CountAreas(*Controller, EBwHudAction::ToggleReady), 0) << Machine;
    }
}

TEST_F(BwHUDTwoMachinesCrewTest, BothMachinesListTheOthersAndTheCrewAndShowTheSameChat)
{
    ABwPlayerController* const HostPlayer = Host();
    ASSERT_NE(HostPlayer, nullptr);
    ABwPlayerState* Builder = nullptr;
    for (const TObjectPtr<APlayerState>& Entry : HostState->PlayerArray)
    {
        ABwPlayerState* const Player = Cast<ABwPlayerState>(Entry.Get());
        Builder = Player && Player->IsABot() ? Player : Builder;
    }
    ASSERT_NE(Builder, nullptr) << "no AI teammate joined the host";
    const FString AIName = Builder->GetPlayerName();
    // The host, the joiner and the AI teammate make three. The joiner's HUD draws from its own
    // world, so that list must be complete before the names are looked for.
    ASSERT_TRUE(Pair.TickUntil([this] { return JoinerState()->PlayerArray.size() == 3; }));
    HostState->MulticastSay(Builder, "The left lane needs a Frost.", FVector::ZeroVector, false, false);
    ASSERT_TRUE(Pair.TickUntil([this] { return !JoinerState()->ChatLog.empty(); })) << "the line never reached";

    const FString HostName = HostPlayer->PlayerState->GetPlayerName();
    const FString Others[] = {HostName, FString("Joiner")};
    int32 Index = 0;
    for (const auto& [Machine, Controller] : Machines())
    {
        const FString& Other = Others[Index++];
        ABwHUD* const Hud = Controller->GetHUD<ABwHUD>();
        ABwGameState* const State = BwGetGameState(Controller->GetWorld());
        ASSERT_TRUE(Hud && State) << Machine;
        Hud->bShowPlayers = true;
        // ToggleConversation flips the window, so calling it on an open one would close it and the
        // chat line couldn't be found.
        if (!Hud->bConversationOpen)
        {
            Hud->ToggleConversation();
        }
        Frame(*Controller);
        EXPECT_TRUE(Drew("Players")) << Machine;
        EXPECT_TRUE(Drew(Other)) << Machine << " doesn't list " << *Other;
        EXPECT_TRUE(Drew(AIName)) << Machine << " doesn't list the AI teammate";
        EXPECT_TRUE(Drew("AI chat")) << Machine;
        EXPECT_TRUE(Drew(AIName + ": The left lane needs a Frost.")) << Machine << "\n" << *Canvas->Describe();
        // The crew strip (the watched game's caster view) names the AI crew.
        Canvas->BeginFrame(1280, 720, FSceneView());
        Hud->SetCanvas(Canvas.Get());
        // The canvas was begun anew just above, so the AI's name found now comes from the strip
        // and not from the player list of the frame before.
        Hud->DrawCrew(*State);
        EXPECT_TRUE(Drew("THE CREW")) << Machine;
        EXPECT_TRUE(Drew(AIName)) << Machine;
    }
}

TEST_F(BwHUDTwoMachinesTest, OnlyTheHostsOptionsRestartAndTheJoinersWindowIsNarrowerWithFiveWaysOut)
{
    // One entry per machine in the order of Machines(). Widths are given before the UI scale is
    // applied: at a scale of 0.5 the joiner's 936 would be 468 on the canvas.
    const struct
    {
        const char* Explanation;
        bool bRestart;
        float Width;
        int32 WaysOut;
    } Expected[] = {
        {"Leave takes you back to the main menu.", false, 936.0f, 5},
        {"Leave ends the game for everyone: you're the host.", true, 1110.0f, 6},
    };
    int32 Index = 0;
    for (const auto& [Machine, Controller] : Machines())
    {
        ASSERT_NE(Controller, nullptr) << Machine;
        const auto& Wanted = Expected[Index++];
        Controller->bOptionsOpen = true;
        Frame(*Controller);
        const ABwHUD* const Hud = Controller->GetHUD<ABwHUD>();
        EXPECT_TRUE(Drew(Wanted.Explanation)) << Machine;
        EXPECT_EQ(Drew("Restart replays from wave 1: same map, difficulty and waves."), Wanted.bRestart) << Machine;
        EXPECT_EQ(CountAreas(*Controller, EBwHudAction::RestartFromFirstWave), Wanted.bRestart ? 1 : 0) << Machine;
        const auto Window = std::find_if(Hud->WindowRects.begin(), Hud->WindowRects.end(),
                                         [](const FBwWindowRect& Rect) { return Rect.Key == FName("Options"); });
        ASSERT_NE(Window, Hud->WindowRects.end()) << Machine;
        EXPECT_NEAR(Window->Box.GetSize().X, Wanted.Width * Hud->UIScale, 0.01) << Machine;
        const auto Close = std::find_if(Hud->ClickAreas.begin(), Hud->ClickAreas.end(),
                                        [](const FBwClickArea& Area)
                                        { return Area.Action == static_cast<uint8>(EBwHudAction::CloseOptions); });
        ASSERT_NE(Close, Hud->ClickAreas.end()) << Machine;
        // The bottom row is found through the Close button: labelled areas whose top lies at
        // exactly the same Y belong to it. Close meets that test on Y itself, so with a label it
        // is one of the five or six.
        const int32 BottomRow = static_cast<int32>(std::count_if(
            Hud->ClickAreas.begin(), Hud->ClickAreas.end(),
            [&](const FBwClickArea& Area) { return !Area.Label.IsEmpty() && Area.Box.Min.Y == Close->Box.Min.Y; }));
        EXPECT_EQ(BottomRow, Wanted.WaysOut) << Machine;
        Controller->bOptionsOpen = false;
    }
}

TEST_F(BwHUDTwoMachinesTest, OnlyTheHostSwitchesAutoStartAndTheJoinerIsToldOfItsChoice)
{
    ABwPlayerController* const HostPlayer = Host();
    ASSERT_NE(HostPlayer, nullptr);
    ASSERT_FALSE(HostState->bAutoStartWaves);
    Frame(*HostPlayer);
    EXPECT_TRUE(Drew("Auto-start waves"));
    EXPECT_EQ(CountAreas(*HostPlayer, EBwHudAction::ToggleAutoStart), 1);
    Frame(*Joiner);
    EXPECT_FALSE(Drew("Auto-start waves")) << "the switch is the host's";
    EXPECT_FALSE(Drew("Waves auto-start (the host's choice)")) << "nothing to tell while it is off";
    EXPECT_EQ(CountAreas(*Joiner, EBwHudAction::ToggleAutoStart), 0);

    // The joiner's ask goes nowhere; the host's own switch reaches both machines.
    Joiner->ToggleAutoStartWaves();
    // That nothing happens can't be waited for with TickUntil, so a fixed five ticks give the
    // joiner's request time to arrive before the host's flag is read.
    Pair.Tick(5);
    EXPECT_FALSE(HostState->bAutoStartWaves);
    HostPlayer->ToggleAutoStartWaves();
    ASSERT_TRUE(Pair.TickUntil([this] { return JoinerState()->bAutoStartWaves; }));
    EXPECT_TRUE(HostState->bAutoStartWaves);
    Frame(*Joiner);
    EXPECT_TRUE(Drew("Waves auto-start (the host's choice)"));
    EXPECT_FALSE(Drew("Auto-start waves"));
    Frame(*HostPlayer);
    EXPECT_TRUE(Drew("Auto-start waves"));
    EXPECT_FALSE(Drew("Waves auto-start (the host's choice)"));
}
