/*
 * Drives one player controller in a test world through players, pausing, input modes and pawns.
 * The fixture spawns a fresh controller for each test without giving it a player, so a test that
 * needs player ticks or input first calls SetPlayer. Results are read from the counters of the
 * test controller class and from the engine's own getters after whole frames of the world.
 */
#include "GameFramework/PlayerController.h"

#include "BwAllocationCount.h"
#include "Engine/LocalPlayer.h"
#include "Engine/TestWorld.h"
#include "GameFramework/WorldSettings.h"
#include "GameFrameworkTestTypes.h"
#include "UObject/GarbageCollection.h"

#include <gtest/gtest.h>

namespace BwPlayerControllerTest
{
class PlayerControllerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Controller = World->SpawnActor<AGameFrameworkTestPlayerController>();
        ASSERT_NE(Controller, nullptr);
    }
    // Fixture members are destroyed only after TearDown, so the world is ended here by hand: the
    // collection has to come after it to find the world's objects out of use.
    void TearDown() override
    {
        World.Destroy(EEndPlayReason::LevelTransition);
        CollectGarbage();
    }

    FTestWorld World;
    // Spawned in World and not owned here: it must not be used once TearDown has destroyed the
    // world.
    AGameFrameworkTestPlayerController* Controller = nullptr;
};

TEST_F(PlayerControllerTest, PlayerTickRunsOnlyForAControllerThatServesAPlayer)
{
    // Without a player the controller's own tick runs in both frames and the player's tick in
    // neither. After SetPlayer the three further frames bring PlayerTicks to exactly 3, so the
    // first two aren't made up for.
    World.TickFrames(2);
    EXPECT_EQ(Controller->Ticks, 2);
    EXPECT_EQ(Controller->PlayerTicks, 0);

    ULocalPlayer* const Player = NewObject<ULocalPlayer>();
    Controller->SetPlayer(Player);
    World.TickFrames(3);
    EXPECT_EQ(Controller->PlayerTicks, 3);
    EXPECT_EQ(Controller->GetLocalPlayer(), Player);
    EXPECT_EQ(Player->GetPlayerController(), Controller);
}

TEST_F(PlayerControllerTest, APausedWorldStopsThePlayersTickButNotTheController)
{
    Controller->SetPlayer(NewObject<ULocalPlayer>());
    // A non-null pauser pauses the world and null resumes it. The frame after that counts one
    // player tick, not the two that were held back.
    World->GetWorldSettings()->SetPauserPlayerState(Controller);
    World.TickFrames(2);
    EXPECT_EQ(Controller->PlayerTicks, 0);
    World->GetWorldSettings()->SetPauserPlayerState(nullptr);
    World.TickFrames(1);
    EXPECT_EQ(Controller->PlayerTicks, 1);
}

TEST_F(PlayerControllerTest, InputIsSetUpOnceWhenTheLocalPlayerArrives)
{
    EXPECT_EQ(Controller->InputSetUps, 0);
    Controller->SetPlayer(NewObject<ULocalPlayer>());
    // A second player replaces the first, but the input set up for the first stays in use: setting
    // it up again would bind the handlers twice.
    Controller->SetPlayer(NewObject<ULocalPlayer>());
    EXPECT_EQ(Controller->InputSetUps, 1);
    EXPECT_TRUE(Controller->IsLocalController());
    EXPECT_TRUE(Controller->IsLocalPlayerController());
}

// The player's input is processed every frame: a frame in which no key moves touches no heap.
TEST_F(PlayerControllerTest, AFrameOfQuietInputAllocatesNothing)
{
    Controller->SetPlayer(NewObject<ULocalPlayer>());
    // Without these two the ticks below would have no input to process, and a count of zero would
    // show nothing.
    ASSERT_NE(Controller->PlayerInput, nullptr);
    ASSERT_NE(Controller->InputComponent, nullptr);
    // This tick stays outside the count, as the first one may allocate storage that later frames
    // reuse.
    Controller->TickPlayerInput(1.0f / 30.0f, false);
    const int64 Before = BwAllocationCount();
    for (int32 Frame = 0; Frame < 10; ++Frame)
    {
        // The flag is true in the even frames and false in the odd ones, so five ticks of each
        // kind have to do without the heap.
        Controller->TickPlayerInput(1.0f / 30.0f, Frame % 2 == 0);
    }
    EXPECT_EQ(BwAllocationCount() - Before, 0);
}

TEST_F(PlayerControllerTest, InputModesAreKeptAsFlags)
{
    struct FModeCase
    {
        FInputModeState State;
        bool bGameInput;
        bool bUIInput;
        EMouseLockMode MouseLockMode;
        bool bHideCursorDuringCapture;
    };
    // The modes differ in their defaults: game only locks the mouse on capture, UI only locks it
    // in fullscreen, and both together don't lock it. The setters return the mode itself, so they
    // chain before GetState. In the last row only the cursor flag differs from the row above.
    const FModeCase Cases[] = {
        {FInputModeGameOnly().GetState(), true, false, EMouseLockMode::LockOnCapture, true},
        {FInputModeUIOnly().GetState(), false, true, EMouseLockMode::LockInFullscreen, true},
        {FInputModeUIOnly().SetLockMouseToViewportBehavior(EMouseLockMode::DoNotLock).GetState(), false, true,
         EMouseLockMode::DoNotLock, true},
        {FInputModeGameAndUI().GetState(), true, true, EMouseLockMode::DoNotLock, true},
        {FInputModeGameAndUI()
             .SetLockMouseToViewportBehavior(EMouseLockMode::DoNotLock)
             .SetHideCursorDuringCapture(false)
             .GetState(),
         true, true, EMouseLockMode::DoNotLock, false},
    };
    for (const FModeCase& Case : Cases)
    {
        EXPECT_EQ(Case.State.bGameInput, Case.bGameInput);
        EXPECT_EQ(Case.State.bUIInput, Case.bUIInput);
        EXPECT_EQ(Case.State.MouseLockMode, Case.MouseLockMode);
        EXPECT_EQ(Case.State.bHideCursorDuringCapture, Case.bHideCursorDuringCapture);
    }
    Controller->SetInputMode(FInputModeUIOnly());
    EXPECT_FALSE(Controller->GetInputMode().bGameInput);
    EXPECT_TRUE(Controller->GetInputMode().bUIInput);
}

TEST_F(PlayerControllerTest, PossessingAPawnTakesItFromItsOldController)
{
    APawn* const Pawn = World->SpawnActor<APawn>(FVector::ZeroVector, FRotator(0.0, 30.0, 0.0));
    AGameFrameworkTestPlayerController* const Other = World->SpawnActor<AGameFrameworkTestPlayerController>();
    Other->Possess(Pawn);
    EXPECT_EQ(Pawn->GetController(), Other);
    EXPECT_EQ(Pawn->GetOwner(), Other);

    // The pawn is taken while Other still holds it, without an UnPossess first: both sides of the
    // old link have to be cleared, or two controllers would claim one pawn.
    Controller->Possess(Pawn);
    EXPECT_EQ(Pawn->GetController(), Controller);
    EXPECT_EQ(Other->GetPawn(), nullptr);
    EXPECT_TRUE(Pawn->IsPlayerControlled());

    // Destroying the pawn clears the controller's link at once, with no tick or collection in
    // between.
    Pawn->Destroy();
    EXPECT_EQ(Controller->GetPawn(), nullptr);
}
} // namespace BwPlayerControllerTest
