/*
 * Checks how subsystems come and go with a world, in what order they hear of its events, and which
 * worlds get them. The test subsystems and actors note their calls in a shared list, which the
 * tests read back and compare. FTestWorld keeps the world for its scope; passing false leaves play
 * unstarted, so a test can look at the world before BeginPlay or start it itself.
 */
#include "Subsystems/WorldSubsystem.h"

#include "Engine/TestWorld.h"
#include "Fixtures/BwFrameworkTestTypes.h"
#include "GameFramework/WorldSettings.h"
#include "UObject/GarbageCollection.h"
#include "UObject/WeakObjectPtr.h"

#include <gtest/gtest.h>

namespace BwWorldSubsystemTest
{
// The event list outlives a test, so SetUp empties it. Enabled is a member and so spans SetUp, the
// test and TearDown, including the final collection.
class WorldSubsystemTest : public ::testing::Test
{
protected:
    void SetUp() override { BwFrameworkTest::GetEvents().clear(); }
    void TearDown() override { CollectGarbage(); }

    static TArray<FString> SubsystemEvents() { return BwFrameworkTest::GetEvents("Subsystem."); }

    BwFrameworkTest::FScopedTestSubsystems Enabled;
};
} // namespace BwWorldSubsystemTest

using BwWorldSubsystemTest::WorldSubsystemTest;

TEST_F(WorldSubsystemTest, SubsystemsLiveAndDieWithTheirWorldDependenciesFirst)
{
    // Weak and declared outside the block, so it can be asked about the subsystem after the world
    // has gone without keeping it alive.
    TWeakObjectPtr<UBwTestAlphaSubsystem> Alpha;
    {
        FTestWorld World(FWorldCreationParams(), false);
        Alpha = World->GetSubsystem<UBwTestAlphaSubsystem>();
        ASSERT_TRUE(Alpha.IsValid());
        UBwTestOmegaSubsystem* const Omega = World->GetSubsystem<UBwTestOmegaSubsystem>();
        EXPECT_EQ(Alpha->Dependency, Omega);
        EXPECT_EQ(Alpha->GetWorld(), World.Get());
        EXPECT_EQ(UWorld::GetSubsystem<UBwTestAlphaSubsystem>(World.Get()), Alpha.Get());
        EXPECT_EQ(UWorld::GetSubsystem<UBwTestAlphaSubsystem>(nullptr), nullptr);
        // Found through a base class too.
        EXPECT_EQ(World->GetSubsystem<UBwTestTickableSubsystem>(), Alpha.Get());
        // Not made for this world type.
        EXPECT_EQ(World->GetSubsystem<UBwTestPreviewSubsystem>(), nullptr);
        // Alpha depends on Omega, so Omega is initialized first; on the way out the order is
        // reversed, and Omega is still there while Alpha shuts down.
        EXPECT_EQ(SubsystemEvents(),
                  (TArray<FString>{"BwTestOmegaSubsystem.Initialize", "BwTestAlphaSubsystem.Initialize"}));
    }
    EXPECT_FALSE(Alpha.IsValid());
    EXPECT_EQ(SubsystemEvents(),
              (TArray<FString>{"BwTestOmegaSubsystem.Initialize", "BwTestAlphaSubsystem.Initialize",
                               "BwTestAlphaSubsystem.Deinitialize", "BwTestOmegaSubsystem.Deinitialize"}));
}

// The answers are kept from one lookup to the next: asked again they stay the same, and once the subsystems have
// ended none of those found before is found.
TEST_F(WorldSubsystemTest, AWorldWhoseSubsystemsEndedFindsNoneOfThoseFoundBefore)
{
    FTestWorld World(FWorldCreationParams(), false);
    UBwTestAlphaSubsystem* const Alpha = World->GetSubsystem<UBwTestAlphaSubsystem>();
    ASSERT_NE(Alpha, nullptr);
    // The second round repeats every lookup of the first, the one that finds nothing included, so
    // kept answers are read as well as made.
    for (int32 Ask = 0; Ask < 2; ++Ask)
    {
        EXPECT_EQ(World->GetSubsystem<UBwTestAlphaSubsystem>(), Alpha);
        EXPECT_EQ(World->GetSubsystem<UBwTestTickableSubsystem>(), Alpha) << "through the base";
        EXPECT_NE(World->GetSubsystem<UBwTestOmegaSubsystem>(), nullptr);
        EXPECT_EQ(World->GetSubsystem<UBwTestPreviewSubsystem>(), nullptr);
    }
    // Ended by hand while World is still in scope, so the lookups below can be made on a world
    // that has lost its subsystems.
    World->DestroyWorld(EEndPlayReason::Destroyed);
    EXPECT_EQ(World->GetSubsystem<UBwTestAlphaSubsystem>(), nullptr);
    EXPECT_EQ(World->GetSubsystem<UBwTestTickableSubsystem>(), nullptr);
    EXPECT_EQ(World->GetSubsystem<UBwTestOmegaSubsystem>(), nullptr);
}

TEST_F(WorldSubsystemTest, SubsystemsHearOfBeginPlayBeforeTheActorsAndTickAfterThem)
{
    FTestWorld World(FWorldCreationParams(), false);
    FActorSpawnParameters Parameters;
    Parameters.Name = "A";
    World->SpawnActor<ABwTestActor>(Parameters);
    World->BeginPlay();
    World.TickFrames(1);
    const TArray<FString> Expected = {"BwTestOmegaSubsystem.OnWorldBeginPlay", "BwTestAlphaSubsystem.OnWorldBeginPlay",
                                      "A.BeginPlay", "A.Tick", "BwTestAlphaSubsystem.Tick"};
    TArray<FString> Events;
    for (const FString& Event : BwFrameworkTest::GetEvents())
    {
        // "BeginPlay" without a dot matches both "A.BeginPlay" and "OnWorldBeginPlay"; the dot in
        // ".Tick" asks for the whole method name.
        if (!Event.Contains("Recorder") && (Event.EndsWith("BeginPlay") || Event.EndsWith(".Tick")))
        {
            Events.push_back(Event);
        }
    }
    EXPECT_EQ(Events, Expected);
}

TEST_F(WorldSubsystemTest, ATickableSubsystemTicksInAPausedWorldOnlyWhenItSaysSo)
{
    FTestWorld World;
    UBwTestAlphaSubsystem* const Alpha = World->GetSubsystem<UBwTestAlphaSubsystem>();
    // The world settings serve as the pauser, so no player is needed.
    World->GetWorldSettings()->SetPauserPlayerState(World->GetWorldSettings());
    World.TickFrames(2);
    EXPECT_TRUE(BwFrameworkTest::GetEvents("Subsystem.Tick").empty());
    Alpha->bTickWhenPaused = true;
    World.TickFrames(2);
    // Two frames ran before the flag was set and two after; just the later two count.
    EXPECT_EQ(BwFrameworkTest::GetEvents("Subsystem.Tick").size(), 2u);
}

TEST_F(WorldSubsystemTest, EachSubsystemChoosesTheWorldTypesItSupports)
{
    struct FCase
    {
        EWorldType::Type WorldType;
        bool bDefault;
        bool bPreviewOnly;
    };
    const FCase Cases[] = {
        {EWorldType::Game, true, false},           {EWorldType::PIE, true, false},
        {EWorldType::Editor, true, true},          {EWorldType::GamePreview, false, true},
        {EWorldType::EditorPreview, false, false}, {EWorldType::Inactive, false, false},
    };
    for (const FCase& Case : Cases)
    {
        FWorldCreationParams Params;
        Params.WorldType = Case.WorldType;
        FTestWorld World(Params, false);
        // Omega stands for subsystems that keep the default choice of world types. Comparing with
        // nullptr first turns the pointer into a bool to match the table.
        EXPECT_EQ(World->GetSubsystem<UBwTestOmegaSubsystem>() != nullptr, Case.bDefault) << int32(Case.WorldType);
        EXPECT_EQ(World->GetSubsystem<UBwTestPreviewSubsystem>() != nullptr, Case.bPreviewOnly)
            << int32(Case.WorldType);
    }
}

TEST_F(WorldSubsystemTest, TheStatOfATickableSubsystemNamesItInItsGroup)
{
    FTestWorld World(FWorldCreationParams(), false);
    const TStatId Stat = World->GetSubsystem<UBwTestAlphaSubsystem>()->GetStatId();
    EXPECT_TRUE(Stat.IsValidStat());
    // The name keeps the U prefix that the event texts leave out.
    EXPECT_STREQ(Stat.GetName(), "UBwTestAlphaSubsystem");
    EXPECT_STREQ(Stat.GetGroup(), "Tickables");
}
