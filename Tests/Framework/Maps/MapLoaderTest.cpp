/*
 * Loads small test maps into a test world and checks the actors, properties and error texts that
 * come out. Finding a map turns a name into a package; loading does that and then reads the
 * package's file and spawns its actors, while LoadFoundMap starts from a package that is already
 * found. The failing cases also check that the error is logged once and that no test actor stays
 * behind.
 */
#include "Maps/MapLoader.h"

#include "Components/StaticMeshComponent.h"
#include "Engine/HitResult.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/TestWorld.h"
#include "GameFramework/WorldSettings.h"
#include "LogCapture.h"
#include "Maps/MapTestTypes.h"
#include "UObject/Casts.h"
#include "UObject/GarbageCollection.h"

#include <gtest/gtest.h>

namespace BwMapLoaderTest
{
// Only names the map in the world's parameters. The tests still call LoadMap themselves to place
// the actors.
FWorldCreationParams MakeParams(const char* Map)
{
    FWorldCreationParams Params;
    Params.Map = Map;
    return Params;
}

// Keeps the order of the world's list, so a test can tell the actors apart by index. Null and
// destroyed actors are skipped, and subclasses count: AActor's class finds every valid actor.
TArray<AActor*> GetActorsOfClass(const UWorld& World, const UClass* Class)
{
    TArray<AActor*> Found;
    for (const TObjectPtr<AActor>& Actor : World.GetActors())
    {
        if (IsValid(Actor.Get()) && Actor->IsA(Class))
        {
            Found.push_back(Actor.Get());
        }
    }
    return Found;
}

class MapLoaderTest : public ::testing::Test
{
protected:
    // The test worlds are locals of the test bodies, so they are gone by the time this collects.
    void TearDown() override { CollectGarbage(); }
};
} // namespace BwMapLoaderTest

using BwMapLoaderTest::MapLoaderTest;

TEST_F(MapLoaderTest, AMapPlacesItsActorsWithTransformsPropertiesAndComponents)
{
    FTestWorld World(BwMapLoaderTest::MakeParams("/Game/Tests/Maps/L_MapLoaderTest"));
    FString Error;
    ASSERT_TRUE(FMapLoader::LoadMap(*World.Get(), "/Game/Tests/Maps/L_MapLoaderTest", Error)) << *Error;
    EXPECT_TRUE(Error.IsEmpty());

    // The exact count is asserted before the entries are used, as the code below indexes both.
    const TArray<AActor*> Actors = BwMapLoaderTest::GetActorsOfClass(*World.Get(), ABwMapTestActor::StaticClass());
    ASSERT_EQ(Actors.size(), 2u);
    const ABwMapTestActor* const First = Cast<ABwMapTestActor>(Actors[0]);
    EXPECT_EQ(First->GetName(), "Lane_0");
    EXPECT_TRUE(First->GetActorLocation().Equals(FVector(100.0, 200.0, 30.0)));
    EXPECT_TRUE(First->GetActorRotation().Equals(FRotator(0.0, 90.0, 0.0), 1e-6));
    EXPECT_TRUE(First->GetActorScale3D().Equals(FVector(2.0)));
    EXPECT_EQ(First->Lane, 4);
    // The value seen during construction is already the map's 4, so properties have to be set
    // before the actor is constructed, not patched in afterwards.
    EXPECT_EQ(First->LaneAtConstruction, 4);
    EXPECT_EQ(First->Label, "north");
    EXPECT_TRUE(First->ActorHasTag(FName("Route")));
    // No frame has been ticked: the actor has begun play by the time LoadMap returns.
    EXPECT_TRUE(First->HasActorBegunPlay());

    const UBwMapTestRoute* const Route = First->Route;
    ASSERT_EQ(Route->Points.size(), 2u);
    EXPECT_TRUE(Route->Points[1].Equals(FVector(500.0, 0.0, 0.0)));
    EXPECT_EQ(Route->Width, 3);
    EXPECT_TRUE(Route->ComponentHasTag(FName("Spline")));
    // Attached below the root, the route is where the actor is.
    EXPECT_TRUE(Route->GetComponentLocation().Equals(FVector(100.0, 200.0, 30.0)));

    // Left out, the name is made up and the other fields keep their defaults.
    const ABwMapTestActor* const Second = Cast<ABwMapTestActor>(Actors[1]);
    EXPECT_TRUE(Second->GetActorLocation().Equals(FVector(-50.0, 0.0, 0.0)));
    EXPECT_TRUE(Second->GetActorScale3D().Equals(FVector(1.0)));
    EXPECT_EQ(Second->Lane, 0);
    EXPECT_EQ(Second->Route->Width, 1);

    // The map also changes the settings of the world itself, not only the actors it places.
    EXPECT_EQ(World->GetWorldSettings()->MaxUndilatedFrameTime, 0.25f);
}

TEST_F(MapLoaderTest, TheTestMapOfEngineActorsLoads)
{
    FTestWorld World(BwMapLoaderTest::MakeParams("/Game/Tests/Maps/L_Test"), false);
    FString Error;
    // The short name is enough to load by, although the world's parameters carry the full path.
    ASSERT_TRUE(FMapLoader::LoadMap(*World.Get(), "L_Test", Error)) << *Error;
    const TArray<AActor*> Actors = BwMapLoaderTest::GetActorsOfClass(*World.Get(), AActor::StaticClass());
    const auto Marker = std::find_if(Actors.begin(), Actors.end(),
                                     [](const AActor* Actor) { return Actor->GetName() == "TestMarker"; });
    // Stops the test here if the marker is missing, since the end iterator mustn't be dereferenced
    // below.
    ASSERT_NE(Marker, Actors.end());
    EXPECT_TRUE((*Marker)->ActorHasTag(FName("TestMap")));
}

TEST_F(MapLoaderTest, MapsAreFoundByPackageObjectPathOrShortName)
{
    // Package, object path and short name lead to one package. The last spelling shows that spaces
    // around a short name and its case don't matter.
    for (const char* Name : {"/Game/Tests/Maps/L_Test", "/Game/Tests/Maps/L_Test.L_Test", "L_Test", " l_test "})
    {
        SCOPED_TRACE(Name);
        FString PackageName;
        FString Error;
        ASSERT_TRUE(FMapLoader::FindMapPackage(Name, PackageName, Error)) << *Error;
        EXPECT_EQ(PackageName, "/Game/Tests/Maps/L_Test");
        EXPECT_TRUE(FMapLoader::DoesMapExist(Name));
    }
    struct FMissingCase
    {
        const char* Name;
        const char* Error;
    };
    // A short name and a full path fail with different texts, so the message tells which kind of
    // search was made. The star is no wildcard: "L_*" must not find L_Test. An asset that isn't a
    // map counts as missing, and paths that climb out with ".." or start at another root are
    // refused as names.
    const FMissingCase Missing[] = {
        {"L_Nowhere", "no map called \"L_Nowhere\" is in the Content folder"},
        {"L_*", "no map called \"L_*\" is in the Content folder"},
        {"/Game/Maps/L_Nowhere", "there is no map /Game/Maps/L_Nowhere"},
        {"/Game/Tests/Assets/DA_AssetTestItem", "there is no map /Game/Tests/Assets/DA_AssetTestItem"},
        {"/Game/../Config/DefaultEngine", "\"/Game/../Config/DefaultEngine\" names no map package under /Game/"},
        {"/Engine/Maps/L_Test", "\"/Engine/Maps/L_Test\" names no map package under /Game/"},
    };
    for (const FMissingCase& Case : Missing)
    {
        SCOPED_TRACE(Case.Name);
        FString PackageName;
        FString Error;
        EXPECT_FALSE(FMapLoader::FindMapPackage(Case.Name, PackageName, Error));
        EXPECT_EQ(Error, Case.Error);
    }
}

TEST_F(MapLoaderTest, AMissingMapIsAClearError)
{
    FTestWorld World;
    // Has to exist before the load, as it counts the errors logged from here on.
    const FLogCapture Log;
    FString Error;
    EXPECT_FALSE(FMapLoader::LoadMap(*World.Get(), "/Game/Maps/L_Nowhere", Error));
    // The load puts its own beginning in front of the text that FindMapPackage gives for the same
    // name. The check below looks for exactly this text in the log.
    EXPECT_EQ(Error, "Couldn't load the map /Game/Maps/L_Nowhere: there is no map /Game/Maps/L_Nowhere.");
    EXPECT_EQ(Log.Count(ELogVerbosity::Error, Error), 1);

    // The travel finds the package before it loads it: a file gone in between is the load's error, naming the file.
    FString FoundError;
    EXPECT_FALSE(FMapLoader::LoadFoundMap(*World.Get(), "/Game/Maps/L_Nowhere", FoundError));
    // The folder between the two checked ends depends on where the project lies, so it is left out
    // of the comparison.
    EXPECT_TRUE(FoundError.StartsWith("Couldn't load the map /Game/Maps/L_Nowhere from ")) << *FoundError;
    EXPECT_TRUE(FoundError.EndsWith("Maps/L_Nowhere.json: there is no such file.")) << *FoundError;
    EXPECT_EQ(Log.Count(ELogVerbosity::Error, FoundError), 1);
    EXPECT_TRUE(BwMapLoaderTest::GetActorsOfClass(*World.Get(), ABwMapTestActor::StaticClass()).empty());
}

TEST_F(MapLoaderTest, ABrokenMapNamesTheActorAtFaultAndLeavesNothingInTheWorld)
{
    FTestWorld World;
    const FLogCapture Log;
    FString Error;
    EXPECT_FALSE(FMapLoader::LoadMap(*World.Get(), "/Game/Tests/Maps/L_MapLoaderBroken", Error));
    EXPECT_TRUE(Error.StartsWith("Couldn't load the map /Game/Tests/Maps/L_MapLoaderBroken from ")) << *Error;
    // Index 1 is the map's second actor. The message names the entry, the actor and the unknown
    // component, and lists the components that exist, so a misspelt name can be found in the file.
    EXPECT_TRUE(Error.EndsWith("L_MapLoaderBroken.json: Actors[1]: Placed_Second: it has no component Rout (it has "
                               "Root, Route)."))
        << *Error;
    EXPECT_EQ(Log.Count(ELogVerbosity::Error, "Actors[1]: Placed_Second"), 1);
    // The first entry isn't the one at fault, yet it must not stay either: a map is loaded as a
    // whole or not at all.
    EXPECT_TRUE(BwMapLoaderTest::GetActorsOfClass(*World.Get(), ABwMapTestActor::StaticClass()).empty());
}

TEST_F(MapLoaderTest, AStaticMeshActorIsGroundThatTracesHit)
{
    FTestWorld World(BwMapLoaderTest::MakeParams("/Game/Tests/Maps/L_MapLoaderGround"));
    FString Error;
    ASSERT_TRUE(FMapLoader::LoadMap(*World.Get(), "/Game/Tests/Maps/L_MapLoaderGround", Error)) << *Error;
    const TArray<AActor*> Grounds = BwMapLoaderTest::GetActorsOfClass(*World.Get(), AStaticMeshActor::StaticClass());
    ASSERT_EQ(Grounds.size(), 1u);
    const AStaticMeshActor* const Ground = Cast<AStaticMeshActor>(Grounds[0]);
    ASSERT_NE(Ground->GetStaticMeshComponent(), nullptr);
    EXPECT_NE(Ground->GetStaticMeshComponent()->GetStaticMesh(), nullptr);
    FHitResult Hit;
    // Traces straight down through X 1000, Y 500, from 5000 above to 5000 below, and must meet the
    // surface at height 0. The same trace at X 9000 finds nothing, so the ground has an edge and
    // isn't an endless plane.
    EXPECT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(1000.0, 500.0, 5000.0), FVector(1000.0, 500.0, -5000.0),
                                                ECC_Visibility));
    EXPECT_NEAR(Hit.Location.Z, 0.0, 1e-3);
    EXPECT_FALSE(World->LineTraceSingleByChannel(Hit, FVector(9000.0, 0.0, 5000.0), FVector(9000.0, 0.0, -5000.0),
                                                 ECC_Visibility))
        << "past the ground's edge";
}
