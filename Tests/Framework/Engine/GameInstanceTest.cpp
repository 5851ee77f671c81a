/*
 * Checks when a game instance makes and ends its subsystems. The test subsystems write their
 * Initialize and Deinitialize calls to a shared event list, which the fixture clears before each
 * test. They are only made while an FScopedTestSubsystems object is alive, so one test enables
 * them and the other leaves them out. Init makes them, Shutdown ends them, and lookups outside
 * that span give null.
 */
#include "Engine/GameInstance.h"

#include "Fixtures/BwFrameworkTestTypes.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"
#include "UObject/WeakObjectPtr.h"

#include <gtest/gtest.h>

namespace BwGameInstanceTest
{
class GameInstanceTest : public ::testing::Test
{
protected:
    void SetUp() override { BwFrameworkTest::GetEvents().clear(); }
    void TearDown() override { CollectGarbage(); }
};
} // namespace BwGameInstanceTest

using BwGameInstanceTest::GameInstanceTest;

TEST_F(GameInstanceTest, SubsystemsLiveFromInitToShutdownDependenciesFirst)
{
    // Declared before the game instance, so it is destroyed after it and the subsystems stay
    // enabled throughout.
    const BwFrameworkTest::FScopedTestSubsystems Enabled;
    const TStrongObjectPtr<UGameInstance> GameInstance(NewObject<UGameInstance>());
    EXPECT_EQ(GameInstance->GetSubsystem<UBwTestGameLobby>(), nullptr);
    GameInstance->Init();
    UBwTestGameLobby* const Lobby = GameInstance->GetSubsystem<UBwTestGameLobby>();
    ASSERT_NE(Lobby, nullptr);
    EXPECT_EQ(Lobby->Services, GameInstance->GetSubsystem<UBwTestGameServices>());
    EXPECT_EQ(Lobby->GetGameInstance(), GameInstance.Get());
    EXPECT_EQ(UGameInstance::GetSubsystem<UBwTestGameLobby>(GameInstance.Get()), Lobby);
    EXPECT_EQ(UGameInstance::GetSubsystem<UBwTestGameLobby>(nullptr), nullptr);
    // A collection is initialised once.
    GameInstance->Init();
    EXPECT_EQ(GameInstance->GetSubsystem<UBwTestGameLobby>(), Lobby);

    // A weak pointer, so the test can see the lobby go without keeping it alive.
    const TWeakObjectPtr<UBwTestGameLobby> Weak(Lobby);
    GameInstance->Shutdown();
    EXPECT_FALSE(Weak.IsValid());
    EXPECT_EQ(GameInstance->GetSubsystem<UBwTestGameLobby>(), nullptr);
    // The lobby uses the services, so the services start first and end last. Four entries also
    // show that the second Init started nothing again.
    EXPECT_EQ(BwFrameworkTest::GetEvents(),
              (TArray<FString>{"BwTestGameServices.Initialize", "BwTestGameLobby.Initialize",
                               "BwTestGameLobby.Deinitialize", "BwTestGameServices.Deinitialize"}));
}

TEST_F(GameInstanceTest, ASubsystemWhoseClassDeclinesIsNotMade)
{
    // Outside an enabled scope the test subsystems decline, as a game's might for its own reasons.
    const TStrongObjectPtr<UGameInstance> GameInstance(NewObject<UGameInstance>());
    GameInstance->Init();
    EXPECT_EQ(GameInstance->GetSubsystem<UBwTestGameServices>(), nullptr);
    GameInstance->Shutdown();
}
