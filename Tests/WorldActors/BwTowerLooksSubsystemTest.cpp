/*
 * Checks how hats on towers are drawn as instances in layers shared by shape and colour. Update
 * reads the cosmetics of a tower's owner and fills the layers, which are made, along with the
 * actor that holds them, when first needed. Most tests change the owner's choice or the tower's
 * place, call Update themselves and then look at the instances; the refresh test ticks the world
 * instead and watches the time of the next refresh. A dedicated server must end up with no holder
 * and no layers.
 */
#include "WorldActors/BwTowerLooksSubsystem.h"

#include "Components/BoxSphereBounds.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Engine/TestWorld.h"
#include "LogCapture.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Materials/StaticMesh.h"
#include "Players/BwPlayerState.h"
#include "UObject/GarbageCollection.h"
#include "WorldActors/BwCosmeticsCatalogue.h"
#include "WorldActors/BwTowerBase.h"

#include <gtest/gtest.h>

namespace BwTowerLooksSubsystemTestPrivate
{
// Parameters for a world of the given net mode, all else at its default.
FWorldCreationParams InMode(const ENetMode Mode)
{
    FWorldCreationParams Params;
    Params.NetMode = Mode;
    return Params;
}

class BwTowerLooksSubsystemTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The world goes first, so that the collection after it can free the objects the world was
        // still holding.
        World.Destroy(EEndPlayReason::LevelTransition);
        CollectGarbage();
    }
    // The owner is handed to Setup before spawning finishes; it is through this link that an
    // Update finds the hat to draw. The footprint radius of 80 sets the hats' scale.
    ABwTowerBase* Spawn(const FVector& Location = FVector(100.0, 200.0, 0.0))
    {
        FBwTowerSpec Spec;
        FBwTowerTrait Trait;
        Trait.Trait = EBwTrait::Crit;
        Spec.Traits.push_back(Trait);
        Spec.FootprintRadius = 80.0f;
        const FTransform Where(Location);
        ABwTowerBase* const Tower = World->SpawnActorDeferred<ABwTowerBase>(ABwTowerBase::StaticClass(), Where);
        Tower->Setup(Spec, Owner, -1);
        Tower->FinishSpawning(Where);
        return Tower;
    }
    UBwTowerLooks& Looks() const { return *UBwTowerLooks::Get(World.Get()); }

    FTestWorld World;
    // Made from World in its initialiser, so it has to stay declared after World: members are
    // initialised in the order of their declaration.
    ABwPlayerState* Owner = World->SpawnActor<ABwPlayerState>();
};
} // namespace BwTowerLooksSubsystemTestPrivate

using BwTowerLooksSubsystemTestPrivate::BwTowerLooksSubsystemTest;

TEST(BwTowerLooksLayerKeyTest, KeysAreTheShapeAndTheColoursSrgbBytes)
{
    struct FCase
    {
        uint8 Shape;
        FLinearColor Colour;
        const char* Key;
    };
    const FCase Cases[] = {
        {1, FLinearColor(1.0f, 0.0f, 0.0f, 1.0f), "1 FF0000FF"},
        {0, FLinearColor(1.0f, 1.0f, 1.0f, 1.0f), "0 FFFFFFFF"},
        {2, FLinearColor(0.0f, 0.0f, 0.0f, 0.0f), "2 00000000"},
        {7, FLinearColor(0.5f, 0.5f, 0.5f, 1.0f), "7 BCBCBCFF"}, // linear 0.5 is sRGB 188
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(BwTowerLookLayerKey(Case.Shape, Case.Colour), FString(Case.Key));
    }
}

TEST_F(BwTowerLooksSubsystemTest, LayersAreSharedByShapeAndEightBitColour)
{
    UBwTowerLooks& Subsystem = Looks();
    EXPECT_EQ(Subsystem.Holder, nullptr) << "made on first use";
    const FLinearColor Pink(1.0f, 0.35f, 0.7f, 1.0f);
    // Differs from Pink in the fifth decimal of green, far less than one step of an 8-bit channel,
    // so both colours make the same key.
    const FLinearColor AlmostPink(1.0f, 0.35001f, 0.7f, 1.0f);
    UInstancedStaticMeshComponent* const First = Subsystem.GetLayer(0, Pink);
    ASSERT_NE(First, nullptr);
    EXPECT_NE(Subsystem.Holder, nullptr);
    EXPECT_EQ(Subsystem.GetLayer(0, AlmostPink), First) << "the same bytes share the layer";
    FLinearColor Tint;
    ASSERT_TRUE(First->GetMaterial(0)->GetVectorParameterValue(FName("Color"), Tint));
    // A tolerance of zero: a tint rebuilt from the key's bytes would be slightly off and fail
    // here.
    EXPECT_TRUE(Tint.Equals(Pink, 0.0f)) << "tinted with the first colour itself";
    // The key holds the shape's number, not its mesh, so two shapes that share a cone still get
    // layers of their own.
    UInstancedStaticMeshComponent* const Seventh = Subsystem.GetLayer(7, Pink);
    EXPECT_NE(Seventh, First) << "a different key";
    EXPECT_EQ(Seventh->GetStaticMesh(), First->GetStaticMesh()) << "shape 7 is a cone too";
    EXPECT_NE(Subsystem.GetLayer(1, Pink)->GetStaticMesh(), First->GetStaticMesh());
    EXPECT_EQ(BwMakeShapeMeshes(&Subsystem, 0, Pink), First);
    // Without a subsystem there is nowhere to put a layer, and the answer is null.
    EXPECT_EQ(BwMakeShapeMeshes(nullptr, 0, Pink), nullptr);
    // Shapes 0, 7 and 1 in pink; the almost pink colour, the repeated request and the null call
    // added none.
    EXPECT_EQ(Subsystem.Layers.size(), 3u);
}

TEST_F(BwTowerLooksSubsystemTest, HatsFollowTheOwnersChoice)
{
    ABwTowerBase* const Tower = Spawn();
    UBwTowerLooks& Subsystem = Looks();
    Subsystem.Update();
    EXPECT_EQ(Subsystem.CountHatInstances(), 0) << "no hat chosen, no look";
    EXPECT_EQ(Subsystem.Holder, nullptr);

    struct FCase
    {
        const char* Hat;
        const char* Look;
        int32 Parts;
    };
    // The parts of the hat and of the tower look add up: the look alone gives 1, and with the
    // wizard hat it is 4. The last row clears both choices, so it also shows that instances
    // already drawn are taken away again.
    const FCase Cases[] = {
        {"TopHat", nullptr, 3},
        {"Sombrero", nullptr, 0},      // not a hat the game knows
        {nullptr, "PartyHatTower", 1}, // the party hat's bobble only
        {"WizardHat", "PartyHatTower", 4},
        {nullptr, nullptr, 0},
    };
    for (const FCase& Case : Cases)
    {
        // Both fields are written for every row, so that nothing carries over from the row before.
        Owner->Cosmetics.Hat = Case.Hat ? FName(Case.Hat) : NAME_None;
        Owner->Cosmetics.TowerLook = Case.Look ? FName(Case.Look) : NAME_None;
        Subsystem.Update();
        EXPECT_EQ(Subsystem.CountHatInstances(), Case.Parts) << (Case.Hat ? Case.Hat : "none");
        EXPECT_EQ(Tower->OwnerTowerLook, Owner->Cosmetics.TowerLook) << "the tower wears the owner's look";
    }
}

TEST_F(BwTowerLooksSubsystemTest, EachShapeSpansItsSizeAroundItsPlaceOnTheTowersTop)
{
    ABwTowerBase* const Tower = Spawn(FVector(100.0, 200.0, 30.0));
    // The hat stands on this height above the actor, so its base is at 30 + 50 = 80.
    Tower->HatTop = 50.0f;
    Owner->Cosmetics.Hat = FName("VikingHelm");
    UBwTowerLooks& Subsystem = Looks();
    Subsystem.Update();
    ASSERT_EQ(Subsystem.CountHatInstances(), 3);
    // The hat scale is the footprint 80 halved; the helm stands on (100, 200, 80).
    const double Scale = 40.0;
    const FVector Base(100.0, 200.0, 80.0);
    const TArray<FBwHatShapeLayer>& Helm = BwHatLook(FName("VikingHelm"));
    // Asking with the shape and colour the hat uses finds the layer Update filled. With a wrong
    // pair it would make a new, empty one, which the instance counts below would catch.
    const UInstancedStaticMeshComponent* const Dome = Subsystem.GetLayer(1, Helm[0].Colour);
    const UInstancedStaticMeshComponent* const Horns = Subsystem.GetLayer(0, Helm[1].Colour);
    ASSERT_EQ(Dome->GetInstanceCount(), 1);
    ASSERT_EQ(Horns->GetInstanceCount(), 2);
    FTransform Placed;
    Dome->GetInstanceTransform(0, Placed);
    // The mesh's own box is carried through the instance's transform, so the check holds whatever
    // the mesh's size or pivot.
    const FBoxSphereBounds DomeBox = FBoxSphereBounds(Dome->GetStaticMesh()->GetBoundingBox()).TransformBy(Placed);
    EXPECT_TRUE(DomeBox.Origin.Equals(Base, 1e-6));
    // An extent is half a size: 1.1 x 40 is 44 across, so 22 to each side.
    EXPECT_TRUE(DomeBox.BoxExtent.Equals(FVector(22.0, 22.0, 22.0), 1e-6)) << "1.1 of the hat scale across";
    Horns->GetInstanceTransform(1, Placed);
    // The offset times 40 is (0, -24.8, 18), which puts the middle at (100, 175.2, 98). A middle
    // point doesn't move when the horn rolls about it, so the roll needn't be known.
    EXPECT_TRUE(Placed.TransformPosition(Horns->GetStaticMesh()->GetBoundingBox().GetCenter())
                    .Equals(Base + FVector(0.0, -0.62, 0.45) * Scale, 1e-6))
        << "the second horn's middle, whatever its roll";
}

TEST_F(BwTowerLooksSubsystemTest, OnlyAMoveOfAWholeUnitRebuildsTheInstances)
{
    ABwTowerBase* const Tower = Spawn();
    Owner->Cosmetics.Hat = FName("PartyHat");
    UBwTowerLooks& Subsystem = Looks();
    Subsystem.Update();
    const UInstancedStaticMeshComponent* const Cone = Subsystem.GetLayer(0, BwHatLook(FName("PartyHat"))[0].Colour);
    // The serial changes when the instances are rebuilt, so an equal serial means that the Update
    // left them alone.
    const uint32 Serial = Cone->GetRenderStateSerial();
    Subsystem.Update();
    EXPECT_EQ(Cone->GetRenderStateSerial(), Serial) << "nothing moved";
    Tower->SetActorLocation(FVector(100.2, 200.0, 0.0));
    Subsystem.Update();
    EXPECT_EQ(Cone->GetRenderStateSerial(), Serial) << "below a unit";
    // Only 0.8 from the place just before, but a whole unit from x = 100, where the instances were
    // built. Small moves therefore add up and can't leave the hat behind for good.
    Tower->SetActorLocation(FVector(101.0, 200.0, 0.0));
    Subsystem.Update();
    EXPECT_NE(Cone->GetRenderStateSerial(), Serial);
    FTransform Placed;
    Cone->GetInstanceTransform(0, Placed);
    // The rebuilt cone stands at the tower's new place.
    EXPECT_NEAR(Placed.TransformPosition(Cone->GetStaticMesh()->GetBoundingBox().GetCenter()).X, 101.0, 1e-6);
}

TEST_F(BwTowerLooksSubsystemTest, TheRefreshRunsFourTimesASecondOfRealTime)
{
    UBwTowerLooks& Subsystem = Looks();
    struct FCase
    {
        float Frame;
        int32 Frames;
        int32 Refreshes;
    };
    // At 60 frames a second one frame in 15 refreshes; frames longer than a quarter second refresh each time.
    const FCase Cases[] = {{1.0f / 60.0f, 60, 4}, {0.3f, 5, 5}};
    for (const FCase& Case : Cases)
    {
        int32 Refreshes = 0;
        for (int32 Frame = 0; Frame < Case.Frames; ++Frame)
        {
            // A refresh moves the time of the next one, so a changed value counts as one refresh.
            // The frames are ticked singly because two refreshes within one call would count as
            // one.
            const double Before = Subsystem.NextRefresh;
            World.TickFrames(1, Case.Frame);
            Refreshes += Subsystem.NextRefresh != Before ? 1 : 0;
        }
        EXPECT_EQ(Refreshes, Case.Refreshes) << Case.Frame;
    }
}

TEST(BwTowerLooksServerTest, ADedicatedServerNeverDrawsHats)
{
    {
        // The inner block ends this world before the garbage is collected below.
        FTestWorld World(BwTowerLooksSubsystemTestPrivate::InMode(NM_DedicatedServer));
        UBwTowerLooks* const Looks = UBwTowerLooks::Get(World.Get());
        ASSERT_NE(Looks, nullptr);
        // Three seconds in all, time for many refreshes at four a second, and Update is then
        // called directly as well.
        World.TickFrames(30, 0.1f);
        Looks->Update();
        EXPECT_EQ(Looks->NextRefresh, 0.0) << "never refreshes";
        EXPECT_EQ(Looks->Holder, nullptr);
        EXPECT_TRUE(Looks->Layers.empty());
    }
    CollectGarbage();
}

TEST_F(BwTowerLooksSubsystemTest, AnUnknownHatFromAJoinerIsLoggedOnceAndShortened)
{
    Spawn();
    // Made before the first Update, so that the warning falls within the capture.
    FLogCapture Log;
    const FString Long = FString("Hat") + FString::ChrN(200, 'x');
    Owner->Cosmetics.Hat = FName(*Long);
    for (int32 Pass = 0; Pass < 3; ++Pass)
    {
        // Three passes over the same unknown name must leave a single warning.
        Looks().Update();
    }
    EXPECT_EQ(Looks().CountHatInstances(), 0);
    ASSERT_EQ(Log.Count(ELogVerbosity::Warning, "which the game doesn't know"), 1);
    // The name has 203 characters. The whole of it must not be found in the log but its first 64
    // must, so the cut lies somewhere in between.
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, *Long), 0) << "the name is cut short in the log";
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, *Long.Left(64)), 1);
}
