/*
 * Checks logging in and out, names, ids, start places, pawns and HUDs through a game mode whose
 * steps are recorded. The fixture spawns the game mode by hand, which also brings the game state,
 * and LogIn then takes a player through Login and PostLogin. Tests read the outcome from the
 * controller: its PlayerState, pawn, HUD and StartSpot. World and game mode are made anew for a
 * test, while the list of steps is shared and has to be cleared.
 */
#include "GameFramework/GameModeBase.h"

#include "Engine/TestWorld.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/PlayerStart.h"
#include "GameFramework/PlayerState.h"
#include "GameFramework/WorldSettings.h"
#include "GameFrameworkTestTypes.h"
#include "Kismet/GameplayStatics.h"
#include "Travel/TravelTestTypes.h"
#include "UObject/GarbageCollection.h"

#include <gtest/gtest.h>

namespace BwGameModeBaseTest
{
// A world with a game mode of the travel tests' kind (it records its steps), logged into by hand as the engine
// would.
class GameModeBaseTest : public testing::Test
{
protected:
    void SetUp() override
    {
        BwTravelTest::GetSteps().clear();
        GameMode = World->SpawnActor<ATravelTestGameMode>();
        ASSERT_NE(GameMode, nullptr);
    }
    // The world is a member and so outlives the test body; it has to go before the collection can
    // free its actors. One test has destroyed it already, so Destroy must accept a second call.
    void TearDown() override
    {
        World.Destroy(EEndPlayReason::LevelTransition);
        CollectGarbage();
    }

    // Null comes back when Login gives no controller, and PostLogin is then skipped. A text in
    // Error fails the test but doesn't stop it.
    APlayerController* LogIn(const FString& Options) const
    {
        FString Error;
        APlayerController* const Controller = GameMode->Login(nullptr, ROLE_SimulatedProxy, Options, Error);
        EXPECT_TRUE(Error.IsEmpty()) << *Error;
        if (Controller)
        {
            GameMode->PostLogin(Controller);
        }
        return Controller;
    }

    FTestWorld World;
    ATravelTestGameMode* GameMode = nullptr;
};

TEST_F(GameModeBaseTest, TheGameModeMakesTheGameStateAndBothBelongToTheWorld)
{
    AGameStateBase* const GameState = UGameplayStatics::GetGameState(World.Get());
    ASSERT_NE(GameState, nullptr);
    EXPECT_EQ(UGameplayStatics::GetGameMode(World.Get()), GameMode);
    EXPECT_EQ(GameMode->GameState, GameState);
    EXPECT_EQ(GameState->AuthorityGameMode, GameMode);
    EXPECT_EQ(GameState->GameModeClass.Get(), ATravelTestGameMode::StaticClass());
    EXPECT_EQ(GameState->GetDefaultGameMode(), GetDefault<ATravelTestGameMode>());

    // The two end separately: without its game mode the world still finds the same game state.
    GameMode->Destroy();
    EXPECT_EQ(UGameplayStatics::GetGameMode(World.Get()), nullptr);
    EXPECT_EQ(UGameplayStatics::GetGameState(World.Get()), GameState);
}

TEST_F(GameModeBaseTest, TheGameStateStaysReadableToTheActorsThatEndAfterItAsTheWorldTearsDown)
{
    // Destroyed on its own, the game state is gone at once.
    AGameStateBase* const First = UGameplayStatics::GetGameState(World.Get());
    ASSERT_NE(First, nullptr);
    First->Destroy();
    EXPECT_EQ(UGameplayStatics::GetGameState(World.Get()), nullptr);

    // A watcher spawned after the game state ends after it when the world goes.
    AGameStateBase* const Second = World->SpawnActor<AGameStateBase>();
    ASSERT_EQ(UGameplayStatics::GetGameState(World.Get()), Second);
    // Actors end in the order they were spawned, so the watcher's EndPlay comes after the game
    // state's and asks the world for it then.
    World->SpawnActor<AGameFrameworkTestEndWatcher>();
    // Static and so kept between worlds; cleared so that a match can only come from this teardown.
    AGameFrameworkTestEndWatcher::SeenAtEnd = nullptr;
    World.Destroy(EEndPlayReason::Quit);
    EXPECT_EQ(AGameFrameworkTestEndWatcher::SeenAtEnd, Second) << "a player's controller records the match it leaves";
}

struct FLoginCase
{
    const char* Options;
    const char* Name;
    bool bSpectator;
};

TEST_F(GameModeBaseTest, LoginNamesThePlayerFromTheOptions)
{
    // The key is found in either case and after other options. The third name is cut to its first
    // 20 characters: "DESKTOP-7F3A-" takes 13, which leaves seven digits. SpectatorOnly=0 counts
    // the same as leaving it out.
    const FLoginCase Cases[] = {
        {"?Name=Ann", "Ann", false},
        {"?listen?name=Bo?Mode=Endless", "Bo", false},
        {"?Name=DESKTOP-7F3A-0123456789abcdef", "DESKTOP-7F3A-0123456", false},
        {"?Name=Cy?SpectatorOnly=1", "Cy", true},
        {"?Name=Di?SpectatorOnly=0", "Di", false},
    };
    for (const FLoginCase& Case : Cases)
    {
        const APlayerController* const Controller = LogIn(Case.Options);
        ASSERT_NE(Controller, nullptr) << Case.Options;
        ASSERT_NE(Controller->PlayerState, nullptr) << Case.Options;
        EXPECT_EQ(Controller->PlayerState->GetPlayerName().ToStdString(), Case.Name) << Case.Options;
        EXPECT_EQ(Controller->PlayerState->IsOnlyASpectator(), Case.bSpectator) << Case.Options;
        EXPECT_EQ(Controller->PlayerState->IsSpectator(), Case.bSpectator) << Case.Options;
        // Only a player who plays gets a pawn.
        EXPECT_EQ(Controller->GetPawn() == nullptr, Case.bSpectator) << Case.Options;
    }
}

TEST_F(GameModeBaseTest, APlayerWithoutANameTakesTheDefaultNameAndTheirId)
{
    const APlayerController* const Controller = LogIn("?Mode=Endless");
    ASSERT_NE(Controller, nullptr);
    const APlayerState* const PlayerState = Controller->PlayerState;
    // An id of 256, for example, gives "Player256".
    EXPECT_EQ(PlayerState->GetPlayerName(), FString::Printf("Player%d", PlayerState->GetPlayerId()));
}

TEST_F(GameModeBaseTest, PlayersJoinInOrderWithIdsOfTheirOwn)
{
    const APlayerController* const First = LogIn("?Name=Ann");
    // Makes its player state while it is being spawned, without a login, so it takes the second
    // place and an id between the two players'.
    AGameFrameworkTestAIController* const Bot = World->SpawnActor<AGameFrameworkTestAIController>();
    const APlayerController* const Second = LogIn("?Name=Bo");
    ASSERT_TRUE(First && Bot && Second);

    const AGameStateBase* const GameState = GameMode->GameState;
    ASSERT_EQ(GameState->PlayerArray.size(), 3u);
    EXPECT_EQ(GameState->PlayerArray[0], First->PlayerState);
    EXPECT_EQ(GameState->PlayerArray[1], Bot->PlayerState);
    EXPECT_EQ(GameState->PlayerArray[2], Second->PlayerState);
    EXPECT_GE(First->PlayerState->GetPlayerId(), 256);
    EXPECT_LT(First->PlayerState->GetPlayerId(), Bot->PlayerState->GetPlayerId());
    EXPECT_LT(Bot->PlayerState->GetPlayerId(), Second->PlayerState->GetPlayerId());
    EXPECT_FALSE(First->PlayerState->IsABot());
    EXPECT_TRUE(Bot->PlayerState->IsABot());
    EXPECT_EQ(Bot->PlayerState->GetOwningController(), Bot);
    EXPECT_EQ(Bot->PlayerState->GetPlayerController(), nullptr);
    // The bot never went through a login, so its name is the bare default with no id added.
    EXPECT_EQ(Bot->PlayerState->GetPlayerName().ToStdString(), "Player");
}

TEST_F(GameModeBaseTest, APlayerWhoseControllerGoesLogsOut)
{
    APlayerController* const Leaver = LogIn("?Name=Ann");
    const APlayerController* const Stayer = LogIn("?Name=Bo");
    ASSERT_TRUE(Leaver && Stayer);
    // Weak pointers, as the player state and the HUD should go with the controller; these turn
    // null and keep nothing alive.
    const TWeakObjectPtr<APlayerState> LeaverState = Leaver->PlayerState.Get();
    const TWeakObjectPtr<AHUD> LeaverHUD = Leaver->GetHUD();
    APawn* const LeaverPawn = Leaver->GetPawn();
    // Drops the steps of the two logins, leaving only what Destroy causes.
    BwTravelTest::GetSteps().clear();

    Leaver->Destroy();

    EXPECT_EQ(BwTravelTest::GetSteps(), TArray<FString>{"Logout"});
    EXPECT_FALSE(LeaverState.IsValid());
    EXPECT_FALSE(LeaverHUD.IsValid());
    ASSERT_NE(LeaverPawn, nullptr);
    EXPECT_EQ(LeaverPawn->GetController(), nullptr);
    ASSERT_EQ(GameMode->GameState->PlayerArray.size(), 1u);
    EXPECT_EQ(GameMode->GameState->PlayerArray[0], Stayer->PlayerState);
}

TEST_F(GameModeBaseTest, APlayerStartsAtTheFirstPlayerStartOrElseAtTheOrigin)
{
    const APlayerController* const AtOrigin = LogIn("?Name=Ann");
    ASSERT_NE(AtOrigin->GetPawn(), nullptr);
    EXPECT_TRUE(AtOrigin->GetPawn()->GetActorLocation().Equals(FVector::ZeroVector));
    // With no player start the world settings serve as the start spot, and the pawn appears at the
    // origin.
    EXPECT_EQ(AtOrigin->StartSpot.Get(), World->GetWorldSettings());

    // Spawned after the first login, so that one world covers both cases. Its yaw of 45 passes to
    // the control rotation but its roll of 5 doesn't, which would leave the view tilted.
    World->SpawnActor<APlayerStart>(FVector(10.0, 20.0, 30.0), FRotator(10.0, 45.0, 5.0));
    const APlayerController* const AtStart = LogIn("?Name=Bo");
    ASSERT_NE(AtStart->GetPawn(), nullptr);
    EXPECT_TRUE(AtStart->GetPawn()->GetActorLocation().Equals(FVector(10.0, 20.0, 30.0)));
    EXPECT_NEAR(AtStart->GetControlRotation().Yaw, 45.0, 1e-4);
    EXPECT_NEAR(AtStart->GetControlRotation().Roll, 0.0, 1e-4);
}

TEST_F(GameModeBaseTest, WithoutAPawnClassPlayersGetOnlyTheirHud)
{
    // Cleared before the login, because that is when the pawn is made.
    GameMode->DefaultPawnClass = nullptr;
    const APlayerController* const Controller = LogIn("?Name=Ann");
    EXPECT_EQ(Controller->GetPawn(), nullptr);
    const ATravelTestHUD* const HUD = Controller->GetHUD<ATravelTestHUD>();
    ASSERT_NE(HUD, nullptr);
    EXPECT_EQ(HUD->GetOwningPlayerController(), Controller);
    EXPECT_EQ(HUD->GetOwner(), Controller);
}

TEST_F(GameModeBaseTest, AHudDrawsOnlyWithACanvas)
{
    const APlayerController* const Controller = LogIn("?Name=Ann");
    ATravelTestHUD* const HUD = Controller->GetHUD<ATravelTestHUD>();
    ASSERT_NE(HUD, nullptr);
    HUD->PostRender();
    EXPECT_EQ(HUD->DrawCount, 0);
}

TEST_F(GameModeBaseTest, ChangeNameKeepsTheNameWhenGivenNone)
{
    APlayerController* const Controller = LogIn("?Name=Ann");
    // An empty name is ignored, while a new one is taken even with false as the last argument.
    GameMode->ChangeName(Controller, "", true);
    EXPECT_EQ(Controller->PlayerState->GetPlayerName().ToStdString(), "Ann");
    GameMode->ChangeName(Controller, "Ann 2", false);
    EXPECT_EQ(Controller->PlayerState->GetPlayerName().ToStdString(), "Ann 2");
}
} // namespace BwGameModeBaseTest
