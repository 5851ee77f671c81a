/*
 * Opens maps through a test engine and checks what the game mode, the player and the old world go
 * through on the way. Engine.Open travels at once, while ServerTravel, OpenLevel and
 * SetClientTravel note a request that GEngine->Tick then carries out, so a test of those has to
 * tick before it looks for the new world. The test types record their calls as texts in one shared
 * list, whose order is compared. TravelFailureTest adds a listener that gathers the failure
 * notices.
 */
#include "Config/ConfigCacheIni.h"
#include "Engine/CoreUObjectDelegates.h"
#include "Engine/Engine.h"
#include "Engine/LocalPlayer.h"
#include "Engine/PendingNetGame.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/PlayerState.h"
#include "Kismet/GameplayStatics.h"
#include "LogCapture.h"
#include "TravelTestEngine.h"
#include "TravelTestTypes.h"

#include <gtest/gtest.h>

namespace BwTravelTestPrivate
{
// Starts with "?", so it can follow a map name directly and other options can follow it.
constexpr const char* TestGame = "?game=TravelTestGameMode";

class TravelTest : public testing::Test
{
protected:
    void SetUp() override { BwTravelTest::GetSteps().clear(); }

    // Opens the address and expects it to open.
    void Open(const FString& Address)
    {
        FString Error;
        // A failed ASSERT leaves just this helper, not the test that called it, so callers still
        // check the objects they fetch.
        ASSERT_TRUE(Engine.Open(Address, Error)) << *Error;
    }

    ATravelTestGameMode* GetGameMode() const
    {
        return Cast<ATravelTestGameMode>(UGameplayStatics::GetGameMode(Engine.World()));
    }

    FTravelTestEngine Engine;
};

TEST_F(TravelTest, OpeningAMapRunsTheGameModesSetUpInOrder)
{
    Open(FString("L_TravelTest") + TestGame + "?Mode=Endless?listen");

    // The whole list is compared, so an extra step fails as surely as a missing one. The player
    // logs in before play starts, and the world and its marker begin play inside StartPlay, before
    // "StartPlay done".
    const TArray<FString> Expected = {
        "InitGame L_TravelTest ?game=TravelTestGameMode?Mode=Endless?listen",
        "InitGameState",
        "PreLogin",
        "Login",
        "PostLogin",
        "HandleStartingNewPlayer",
        "StartPlay",
        "OnWorldBeginPlay L_TravelTest",
        "Marker BeginPlay",
        "StartPlay done",
    };
    EXPECT_EQ(BwTravelTest::GetSteps(), Expected);
}

TEST_F(TravelTest, TheOptionsReadBackWhereverTheGameLooks)
{
    Open(FString("L_TravelTest") + TestGame + "?Mode=Endless?Seed=42?listen");
    const ATravelTestGameMode* const GameMode = GetGameMode();
    ASSERT_NE(GameMode, nullptr);
    // Keys are matched without regard to case: "mode" finds "Mode", and "Listen" below finds
    // "listen".
    EXPECT_EQ(UGameplayStatics::ParseOption(GameMode->OptionsString, "mode").ToStdString(), "Endless");
    EXPECT_EQ(UGameplayStatics::GetIntOption(GameMode->OptionsString, "Seed", 0), 42);
    EXPECT_TRUE(UGameplayStatics::HasOption(GameMode->OptionsString, "Listen"));
    EXPECT_EQ(Engine.World()->GetOptions(), GameMode->OptionsString);
    const FURL& URL = Engine.Context().LastURL;
    EXPECT_EQ(URL.Map.ToStdString(), "/Game/Tests/Maps/L_TravelTest");
    EXPECT_EQ(URL.GetOption("Seed=").ToStdString(), "42");
}

TEST_F(TravelTest, TheLocalPlayerJoinsWithAControllerStateHudAndPawn)
{
    Open(FString("L_TravelTest") + TestGame);
    UWorld* const World = Engine.World();
    ATravelTestPlayerController* const Controller =
        Cast<ATravelTestPlayerController>(UGameplayStatics::GetPlayerController(World, 0));
    ASSERT_NE(Controller, nullptr);
    EXPECT_EQ(Controller->GetLocalPlayer(), GEngine->GetFirstGamePlayer());
    EXPECT_EQ(GEngine->GetFirstGamePlayer()->GetPlayerController(), Controller);
    EXPECT_TRUE(Controller->IsLocalController());
    EXPECT_EQ(Controller->InputSetUps, 1);
    EXPECT_NE(Controller->GetHUD<ATravelTestHUD>(), nullptr);

    const AGameStateBase* const GameState = UGameplayStatics::GetGameState(World);
    ASSERT_NE(GameState, nullptr);
    ASSERT_EQ(GameState->PlayerArray.size(), 1u);
    EXPECT_EQ(GameState->PlayerArray[0], Controller->PlayerState);
    EXPECT_EQ(GameState->AuthorityGameMode, GetGameMode());
    EXPECT_EQ(GameState->GameModeClass.Get(), ATravelTestGameMode::StaticClass());
    EXPECT_TRUE(GameState->HasBegunPlay());
    EXPECT_FALSE(Controller->PlayerState->IsABot());

    // The map's player start places the pawn and turns the view.
    const ATravelTestPawn* const Pawn = Controller->GetPawn<ATravelTestPawn>();
    ASSERT_NE(Pawn, nullptr);
    EXPECT_EQ(Pawn->GetController(), Controller);
    EXPECT_EQ(Pawn->GetPlayerState(), Controller->PlayerState);
    EXPECT_TRUE(Pawn->GetActorLocation().Equals(FVector(100.0, 200.0, 0.0)));
    EXPECT_NEAR(Controller->GetControlRotation().Yaw, 90.0, 1e-4);
}

TEST_F(TravelTest, ServerTravelTellsTheLocalPlayerAndTravelsAtTheNextFrame)
{
    Open(FString("L_TravelTest") + TestGame + "?Mode=Endless");
    // Weak, so the test can see the old world go without keeping it alive.
    const TWeakObjectPtr<UWorld> OldWorld = Engine.World();
    BwTravelTest::GetSteps().clear();

    ASSERT_TRUE(GEngine->ServerTravel(OldWorld.Get(), "L_TravelTestOther?Seed=4"));
    // The request alone changes no world; the player has merely been told.
    EXPECT_EQ(Engine.World(), OldWorld.Get());
    const TArray<FString> Told = {"PreClientTravel L_TravelTestOther?Seed=4 2"};
    EXPECT_EQ(BwTravelTest::GetSteps(), Told);

    GEngine->Tick(1.0f / 60.0f);
    ASSERT_NE(Engine.World(), nullptr);
    EXPECT_FALSE(OldWorld.IsValid());
    EXPECT_EQ(Engine.World()->GetMapName().ToStdString(), "L_TravelTestOther");
    // Relative travel keeps the old options and adds the new ones.
    EXPECT_EQ(GetGameMode()->OptionsString.ToStdString(), "?game=TravelTestGameMode?Mode=Endless?Seed=4");
    const TArray<FString> Steps = BwTravelTest::GetSteps();
    // Gives the index of a step, or Steps.size() for one that wasn't recorded, which is why the
    // last check compares against that size.
    const auto Position = [&Steps](const char* Step)
    { return std::find(Steps.begin(), Steps.end(), Step) - Steps.begin(); };
    // The old world must be wound up in order, its marker before its Deinitialize step, and both
    // before the new game mode is set up.
    EXPECT_LT(Position("Marker EndPlay 1"), Position("Deinitialize L_TravelTest"));
    EXPECT_LT(Position("Deinitialize L_TravelTest"),
              Position("InitGame L_TravelTestOther ?game=TravelTestGameMode?Mode=Endless?Seed=4"));
    EXPECT_LT(Position("OnWorldBeginPlay L_TravelTestOther"), Position("OtherMarker BeginPlay"));
    EXPECT_NE(Position("StartPlay done"), static_cast<std::ptrdiff_t>(Steps.size()));
}

TEST_F(TravelTest, AbsoluteTravelDropsTheOldOptions)
{
    Open(FString("L_TravelTest") + TestGame + "?Mode=Endless");
    // true asks for absolute travel, which carries nothing over, so the game option has to be
    // given again.
    ASSERT_TRUE(GEngine->ServerTravel(Engine.World(), FString("L_TravelTestOther") + TestGame + "?Seed=5", true));
    GEngine->Tick(1.0f / 60.0f);
    ASSERT_NE(GetGameMode(), nullptr);
    EXPECT_EQ(GetGameMode()->OptionsString.ToStdString(), "?game=TravelTestGameMode?Seed=5");
}

TEST_F(TravelTest, OpenLevelWaitsForTheNextFrame)
{
    Open(FString("L_TravelTest") + TestGame);
    const TWeakObjectPtr<UWorld> OldWorld = Engine.World();
    UWorld* Loaded = nullptr;
    const FDelegateHandle Handle =
        FCoreUObjectDelegates::PostLoadMapWithWorld.AddLambda([&Loaded](UWorld* World) { Loaded = World; });

    // The options go in without their leading "?": RightChop(1) turns "?game=TravelTestGameMode"
    // into "game=TravelTestGameMode", with "?Seed=9" after it.
    UGameplayStatics::OpenLevel(OldWorld.Get(), "L_TravelTestOther", true, FString(TestGame).RightChop(1) + "?Seed=9");
    EXPECT_EQ(Engine.World(), OldWorld.Get());
    GEngine->Tick(1.0f / 60.0f);
    // The delegate is global and the lambda refers to a local, so it must be removed before an
    // assertion below can end the test early.
    FCoreUObjectDelegates::PostLoadMapWithWorld.Remove(Handle);

    EXPECT_FALSE(OldWorld.IsValid());
    ASSERT_NE(Engine.World(), nullptr);
    EXPECT_EQ(Loaded, Engine.World());
    EXPECT_EQ(UGameplayStatics::GetIntOption(GetGameMode()->OptionsString, "Seed", 0), 9);
}

TEST_F(TravelTest, WithoutAGameOptionTheWorldRunsTheEnginesGameMode)
{
    Open("L_TravelTest");
    const AGameModeBase* const GameMode = UGameplayStatics::GetGameMode(Engine.World());
    ASSERT_NE(GameMode, nullptr);
    // Compares the class itself, so a game mode derived from AGameModeBase would not pass.
    EXPECT_EQ(GameMode->GetClass(), AGameModeBase::StaticClass());
    EXPECT_NE(UGameplayStatics::GetGameState(Engine.World()), nullptr);
}

TEST_F(TravelTest, AGameOptionThatNamesNoGameModeIsPassedOver)
{
    FLogCapture Log;
    Open("L_TravelTest?game=TravelTestActor");
    // An unusable game option doesn't stop the travel: the world falls back to the engine's game
    // mode, and one warning names the option.
    EXPECT_EQ(UGameplayStatics::GetGameMode(Engine.World())->GetClass(), AGameModeBase::StaticClass());
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "names \"TravelTestActor\", which is no game mode class"), 1);
}

// Failures: each raises the travel-failure notice with its kind and leaves a clear reason.
class TravelFailureTest : public TravelTest
{
protected:
    void SetUp() override
    {
        // This override replaces the base's SetUp, which clears the step list, so it has to be
        // called.
        TravelTest::SetUp();
        // The lambda keeps a pointer to the fixture, so the handle is stored and the listener
        // removed in TearDown, before the fixture is destroyed.
        Handle = GEngine->OnTravelFailure().AddLambda(
            [this](UWorld*, const ETravelFailure::Type Type, const FString& Error)
            {
                Failures.push_back(Type);
                LastError = Error;
            });
    }
    void TearDown() override { GEngine->OnTravelFailure().Remove(Handle); }

    FDelegateHandle Handle;
    TArray<ETravelFailure::Type> Failures;
    FString LastError;
};

TEST_F(TravelFailureTest, AMissingMapLeavesTheCurrentWorldPlaying)
{
    Open(FString("L_TravelTest") + TestGame);
    UWorld* const World = Engine.World();
    FString Error;
    EXPECT_FALSE(Engine.Open("L_NoSuchMap", Error));
    // The same world must still be there: a missing map has to be noticed before the old world is
    // given up.
    EXPECT_EQ(Engine.World(), World);
    EXPECT_TRUE(World->HasBegunPlay());
    EXPECT_EQ(Failures, TArray<ETravelFailure::Type>{ETravelFailure::PackageMissing});
    EXPECT_TRUE(Error.Contains("L_NoSuchMap")) << *Error;
}

TEST_F(TravelFailureTest, ASetUpStepThatRefusesEndsTheTravel)
{
    const std::pair<const char*, const char*> Cases[] = {
        {"?FailInit", "refused /Game/Tests/Maps/L_TravelTest?game=TravelTestGameMode?FailInit: asked to fail"},
        {"?RefuseLogin", "Couldn't spawn player: the game is full"},
    };
    for (const auto& [Option, Reason] : Cases)
    {
        // Both cases share the fixture's list; left uncleared, the second would see two failures.
        Failures.clear();
        FString Error;
        EXPECT_FALSE(Engine.Open(FString("L_TravelTest") + TestGame + Option, Error)) << Option;
        EXPECT_EQ(Engine.World(), nullptr) << Option;
        EXPECT_EQ(Failures, TArray<ETravelFailure::Type>{ETravelFailure::LoadMapFailure}) << Option;
        EXPECT_TRUE(Error.EndsWith(Reason)) << *Error;
    }
}

TEST_F(TravelFailureTest, AnAddressThatIsNoneIsRefusedAtTheNextFrame)
{
    Open(FString("L_TravelTest") + TestGame);
    UWorld* const World = Engine.World();
    // An option with nothing before its "=" makes the address invalid. The call just notes the
    // travel; the refusal comes with the tick.
    GEngine->SetClientTravel(World, "L_TravelTest?=Seed", TRAVEL_Absolute);
    GEngine->Tick(1.0f / 60.0f);
    EXPECT_EQ(Engine.World(), World);
    EXPECT_EQ(Failures, TArray<ETravelFailure::Type>{ETravelFailure::InvalidURL});
}

TEST_F(TravelFailureTest, AWorldCantBeLeftFromInsideItsOwnFrame)
{
    Open(FString("L_TravelTest") + TestGame);
    UWorld* const World = Engine.World();
    // Relies on the marker being second in the world's list; if another kind of actor takes that
    // place, the cast gives null and the next check stops the test.
    ATravelTestActor* const Marker = Cast<ATravelTestActor>(World->GetActors()[1].Get());
    ASSERT_NE(Marker, nullptr);
    // Makes the marker open another map from its own tick. That must be refused, because leaving
    // would take the world away while its frame is still running.
    Marker->OpenInTick = "L_TravelTestOther";
    FLogCapture Log;
    World->Tick(LEVELTICK_All, 1.0f / 60.0f);
    EXPECT_EQ(Engine.World(), World);
    EXPECT_TRUE(World->HasBegunPlay());
    EXPECT_EQ(Failures, TArray<ETravelFailure::Type>{ETravelFailure::TravelFailure});
    EXPECT_TRUE(Marker->OpenInTickError.StartsWith("L_TravelTest can't be left from inside its own frame"))
        << *Marker->OpenInTickError;
}

TEST_F(TravelFailureTest, AnotherMachinesAddressStartsAJoinThatANetLayerMustMake)
{
    FString Error;
    // Opening succeeds though nobody has answered: the join has just begun and waits as
    // PendingNetGame, with no failure raised.
    EXPECT_TRUE(Engine.Open("192.168.1.5:7777", Error)) << *Error;
    EXPECT_TRUE(Engine.Context().PendingNetGame);
    EXPECT_TRUE(Failures.empty());
    GEngine->CancelPending(Engine.Context());
    EXPECT_FALSE(Engine.Context().PendingNetGame);

    // A build whose configuration names no driver can't join anything.
    GConfig->SetString("/Script/Engine.Engine", "NetDriverClassName", "/Script/Engine.NoSuchDriver", GEngineIni);
    EXPECT_FALSE(Engine.Open("192.168.1.5:7777", Error));
    // Taken out again straight away, as GConfig is shared and later joins would fail too. The
    // check above is an EXPECT, so this line is reached even if it fails.
    GConfig->RemoveKey("/Script/Engine.Engine", "NetDriverClassName", GEngineIni);
    // A single entry also shows that CancelPending raised no failure.
    EXPECT_EQ(Failures, TArray<ETravelFailure::Type>{ETravelFailure::PendingNetGameCreateFailure});
    EXPECT_FALSE(Engine.Context().PendingNetGame);
}

TEST_F(TravelFailureTest, TheGameModeRefusesServerTravelToWhatIsNoMapHere)
{
    Open(FString("L_TravelTest") + TestGame);
    // Addresses that can't name a map here: an escaped character, another machine, a space, and a
    // path with backslashes.
    for (const char* const Address : {"L_TravelTest%20", "192.168.1.5:7777", "L Bad", "C:\\Maps\\L"})
    {
        EXPECT_FALSE(GEngine->ServerTravel(Engine.World(), Address, true)) << Address;
    }
    // A refused travel must leave no request behind, or the next frame would act on it.
    EXPECT_TRUE(Engine.Context().TravelURL.IsEmpty());
}

TEST(TravelNoticeTest, FailureKindsHaveTheEnginesNames)
{
    EXPECT_STREQ(ETravelFailure::ToString(ETravelFailure::NoLevel), "NoLevel");
    EXPECT_STREQ(ETravelFailure::ToString(ETravelFailure::ClientTravelFailure), "ClientTravelFailure");
    // 12 lies outside the named kinds, so the fallback text must come back.
    EXPECT_STREQ(ETravelFailure::ToString(static_cast<ETravelFailure::Type>(12)),
                 "Unknown ETravelFailure error occurred.");
    EXPECT_STREQ(ENetworkFailure::ToString(ENetworkFailure::ConnectionLost), "ConnectionLost");
    EXPECT_STREQ(ENetworkFailure::ToString(ENetworkFailure::NetChecksumMismatch), "NetChecksumMismatch");
    EXPECT_STREQ(ENetworkFailure::ToString(static_cast<ENetworkFailure::Type>(11)),
                 "Unknown ENetworkFailure error occurred.");
}

TEST(TravelNoticeTest, TheEngineRaisesNetworkFailures)
{
    FTravelTestEngine Engine;
    // Starts as another kind than the one sent, so a match shows that the listener ran.
    ENetworkFailure::Type Heard = ENetworkFailure::NetDriverAlreadyExists;
    FString HeardError;
    GEngine->OnNetworkFailure().AddLambda(
        [&](UWorld*, UNetDriver*, const ENetworkFailure::Type Type, const FString& Error)
        {
            Heard = Type;
            HeardError = Error;
        });
    GEngine->BroadcastNetworkFailure(nullptr, nullptr, ENetworkFailure::ConnectionTimeout, "no answer");
    EXPECT_EQ(Heard, ENetworkFailure::ConnectionTimeout);
    EXPECT_EQ(HeardError.ToStdString(), "no answer");
}
} // namespace BwTravelTestPrivate
