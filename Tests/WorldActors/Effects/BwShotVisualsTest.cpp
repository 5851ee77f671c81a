/*
 * Checks the actor that draws shots: bolts, flashes, projectiles, boomerangs, tethers and rings.
 * The fixture spawns one such actor in a fresh world; a test adds effects to it, steps time with
 * Frame, and then reads the actor's own arrays and the instance counts of its meshes. Effects wait
 * in arrays such as Flashes and Rings, and a frame turns them into instances, so instance counts
 * mean something only after a frame. Player settings and the app's delta time are shared by the
 * whole process, which is why the fixture puts both back after each test.
 */
#include "WorldActors/Effects/BwShotVisuals.h"

#include "Components/InstancedStaticMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/TestWorld.h"
#include "GameFramework/Actor.h"
#include "Materials/BasicShapes.h"
#include "Materials/Material.h"
#include "Materials/StaticMesh.h"
#include "Misc/App.h"
#include "Profile/BwPlayerSettings.h"
#include "Theme/BwThemeWaterSubsystem.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "WorldActors/Effects/BwPluginMaterials.h"

#include <gtest/gtest.h>

namespace BwShotVisualsTestPrivate
{
class BwShotVisualsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A copy by value, taken before a test can change the shared settings; TearDown writes it
        // back through the same reference.
        Saved = FBwPlayerSettings::Get();
        Visuals = World->SpawnActor<ABwShotVisuals>();
        ASSERT_NE(Visuals, nullptr);
    }
    void TearDown() override
    {
        FBwPlayerSettings::Get() = Saved;
        FApp::SetDeltaTime(1.0 / 30.0);
        // The world goes before the collection, so that its actors are no longer held when garbage
        // is gathered. Visuals dangles from here on.
        World.Destroy(EEndPlayReason::LevelTransition);
        CollectGarbage();
    }
    // One frame of Delta real seconds.
    void Frame(const float Delta)
    {
        // The app's delta and the world's tick are set to the same length, so effects age by Delta
        // whichever of the two clocks they read.
        FApp::SetDeltaTime(Delta);
        World.TickFrames(1, Delta);
    }
    // Jitter is what makes a bolt bend and so be cut into pieces; a default style without arc
    // stays one straight piece.
    static FBwShotBoltStyle Jagged()
    {
        FBwShotBoltStyle Style;
        Style.Jitter = 20.0f;
        return Style;
    }

    FBwPlayerSettings Saved;
    FTestWorld World;
    ABwShotVisuals* Visuals = nullptr;
};
} // namespace BwShotVisualsTestPrivate

using BwShotVisualsTestPrivate::BwShotVisualsTest;

TEST_F(BwShotVisualsTest, ItsThreeMeshesWearThePluginsMaterials)
{
    ASSERT_NE(Visuals->Bolts, nullptr);
    // Bolts are a few pixels wide and flashes and balls are drawn by the thousand: the light shapes.
    EXPECT_EQ(Visuals->Bolts->GetStaticMesh(), LoadObject<UStaticMesh>(nullptr, FBasicShapes::LightCylinder));
    EXPECT_EQ(Visuals->Balls->GetStaticMesh(), LoadObject<UStaticMesh>(nullptr, FBasicShapes::LightSphere));
    // Rings on the bands that hold their widths.
    EXPECT_EQ(Visuals->Discs->GetStaticMesh(), LoadObject<UStaticMesh>(nullptr, FBasicShapes::ThinRing));
    EXPECT_EQ(Visuals->WideDiscs->GetStaticMesh(), LoadObject<UStaticMesh>(nullptr, FBasicShapes::Ring));
    // Both ring meshes share one material, so an instance can go on either with the same five
    // custom floats.
    EXPECT_EQ(Visuals->WideDiscs->GetMaterial(0), Visuals->Discs->GetMaterial(0));
    EXPECT_EQ(Visuals->WideDiscs->GetNumCustomDataFloats(), 5);
    EXPECT_EQ(Visuals->Bolts->GetNumCustomDataFloats(), 4);
    EXPECT_EQ(Visuals->Discs->GetNumCustomDataFloats(), 5);
    const UMaterial* const Shot = Cast<UMaterial>(Visuals->Bolts->GetMaterial(0));
    ASSERT_NE(Shot, nullptr);
    EXPECT_EQ(Shot->GetPathName(), FString(FBwPluginMaterials::Shot).LeftChop(0));
    EXPECT_EQ(Shot->BlendMode, BLEND_Additive);
    // The material names as many per-instance values as the component carries floats; if the two
    // counts drift apart, the values no longer line up.
    EXPECT_EQ(Shot->PerInstanceCustomData.size(), 4u);
    // Drawn as the outlines of their cylinders and spheres, a ball's square showing its disc.
    EXPECT_EQ(Shot->Impostor, EMaterialImpostor::Cylinder);
    const UMaterial* const Ball = Cast<UMaterial>(Visuals->Balls->GetMaterial(0));
    ASSERT_NE(Ball, nullptr);
    EXPECT_EQ(Ball->GetPathName(), FString(FBwPluginMaterials::ShotBall));
    EXPECT_EQ(Ball->BlendMode, BLEND_Additive);
    EXPECT_EQ(Ball->Impostor, EMaterialImpostor::Sphere);
    EXPECT_EQ(Ball->Parameters.Scalars.at(FName("RingWidth")), 1.0f);
    const UMaterial* const Ring = Cast<UMaterial>(Visuals->Discs->GetMaterial(0));
    ASSERT_NE(Ring, nullptr);
    EXPECT_EQ(Ring->PerInstanceCustomData.size(), 5u);
    // The position matters as well as the name: the ring tests read the width share from custom
    // float 4.
    EXPECT_EQ(Ring->PerInstanceCustomData[4], FName("RingWidth"));
    const UMaterial* const Beam = LoadObject<UMaterial>(nullptr, FBwPluginMaterials::Beam);
    ASSERT_NE(Beam, nullptr);
    EXPECT_EQ(Beam->BlendMode, BLEND_Translucent);
}

TEST_F(BwShotVisualsTest, BoltsAreCutByTheirLength)
{
    struct FCase
    {
        double Length;
        float ArcHeight;
        size_t Pieces;
    };
    // Length decides the number of pieces between a floor of 3 (100 long) and a ceiling of 10 (900
    // and 2000 long). An arc takes the full 10 even at 300, where a flat bolt has 3.
    const FCase Cases[] = {{300.0, 0.0f, 3},   {500.0, 0.0f, 6}, {900.0, 0.0f, 10},
                           {2000.0, 0.0f, 10}, {100.0, 0.0f, 3}, {300.0, 50.0f, 10}};
    for (const FCase& Case : Cases)
    {
        // AddBolt appends, so without this the segments of the case before would be counted too.
        Visuals->Segments.clear();
        FBwShotBoltStyle Style = Jagged();
        Style.ArcHeight = Case.ArcHeight;
        Visuals->AddBolt(FVector::ZeroVector, FVector(Case.Length, 0.0, 0.0), Style);
        // Each piece is a glow and a core segment.
        EXPECT_EQ(Visuals->Segments.size(), Case.Pieces * 2) << Case.Length << " arc " << Case.ArcHeight;
        // The last point is the end, pushed out by half the width.
        EXPECT_NEAR((Visuals->Segments.back().End - FVector(Case.Length, 0.0, 0.0)).Size(), 3.0, 1e-6);
    }
    Visuals->Segments.clear();
    Visuals->AddBolt(FVector::ZeroVector, FVector(0.5, 0.0, 0.0), Jagged());
    EXPECT_TRUE(Visuals->Segments.empty()) << "shorter than 1: nothing";
    FBwShotBoltStyle Straight;
    Visuals->AddBolt(FVector::ZeroVector, FVector(800.0, 0.0, 0.0), Straight);
    // One uncut piece gives two segments, glow then core, and the order is relied on by the index
    // checks below.
    ASSERT_EQ(Visuals->Segments.size(), 2u);
    EXPECT_FLOAT_EQ(Visuals->Segments[0].Width, 2.6f * Straight.Width) << "glow first";
    EXPECT_FLOAT_EQ(Visuals->Segments[0].Glow, 0.5f);
    EXPECT_FLOAT_EQ(Visuals->Segments[1].Glow, 4.0f);
}

TEST_F(BwShotVisualsTest, ADelayedFlashWaitsThenLivesItsFullDuration)
{
    // Waits 0.1 s and then lives 0.2 s, so it shows from 0.1 to 0.3. The frames below land at
    // 0.05, 0.15, 0.25 and 0.35 s.
    Visuals->AddFlash(FVector(0.0, 0.0, 100.0), FLinearColor(1.0f, 0.0f, 0.0f), 60.0f, 0.2f, 0.1f);
    Frame(0.05f);
    EXPECT_EQ(Visuals->Balls->GetInstanceCount(), 0) << "before its start";
    Frame(0.1f);
    ASSERT_EQ(Visuals->Balls->GetInstanceCount(), 1);
    Frame(0.1f);
    EXPECT_EQ(Visuals->Balls->GetInstanceCount(), 1) << "0.15 s of its 0.2";
    Frame(0.1f);
    EXPECT_EQ(Visuals->Balls->GetInstanceCount(), 0);
    EXPECT_TRUE(Visuals->Flashes.empty());

    FBwPlayerSettings::Get().bCalmFlashes = true;
    Visuals->AddFlash(FVector::ZeroVector, FLinearColor::White, 60.0f, 0.2f, 0.0f);
    // No frame runs in between, so the setting is applied when the flash is added and not when it
    // is drawn.
    EXPECT_TRUE(Visuals->Flashes.empty()) << "calm flashes add none";
}

TEST_F(BwShotVisualsTest, AProjectileFollowsItsEnemyAndArrivesWhereItIs)
{
    AActor* const Enemy = World->SpawnActor<AActor>();
    USceneComponent* const Root = NewObject<USceneComponent>(Enemy, "Root");
    Enemy->SetRootComponent(Root);
    Root->RegisterComponent();
    Root->SetWorldLocation(FVector(500.0, 0.0, 0.0));
    FBwShotProjectileStyle Style;
    // The frames end at 0.05, 0.15 and 0.35 s, so the shot is still flying at the second check and
    // lands in the third frame.
    Style.FlightSeconds = 0.3f;
    Style.HomingEnemy = Enemy;
    Style.HeightOverTarget = 40.0f;
    FVector ArrivedTarget;
    FVector ArrivedEnd;
    int32 Arrivals = 0;
    Visuals->AddProjectile(FVector::ZeroVector, FVector(500.0, 0.0, 40.0), FVector(500.0, 0.0, 0.0), Style,
                           [&](const FVector& Target, const FVector& End)
                           {
                               ArrivedTarget = Target;
                               ArrivedEnd = End;
                               ++Arrivals;
                           });
    Frame(0.05f);
    EXPECT_EQ(Visuals->Balls->GetInstanceCount(), 2 + 2) << "a glow and a core ball, and two puffs behind";
    // Moved in mid-flight: the arrival must report this place and not the target and end passed to
    // AddProjectile.
    Root->SetWorldLocation(FVector(700.0, 100.0, 20.0));
    Frame(0.1f);
    EXPECT_EQ(Arrivals, 0);
    Frame(0.2f);
    EXPECT_EQ(Arrivals, 1);
    EXPECT_TRUE(ArrivedTarget.Equals(FVector(700.0, 100.0, 20.0)));
    // The end is the enemy's new height plus HeightOverTarget: 20 + 40 = 60.
    EXPECT_TRUE(ArrivedEnd.Equals(FVector(700.0, 100.0, 60.0)));
    EXPECT_TRUE(Visuals->Projectiles.empty());
}

TEST_F(BwShotVisualsTest, TheProjectileBeyondTheCapMakesTheOldestArriveAtOnce)
{
    TArray<int32> Arrived;
    // The bound is inclusive, so this adds one projectile more than the cap allows.
    for (int32 Index = 0; Index <= ABwShotVisuals::MaxProjectiles; ++Index)
    {
        Visuals->AddProjectile(FVector::ZeroVector, FVector(100.0, 0.0, 0.0), FVector(100.0, 0.0, 0.0),
                               FBwShotProjectileStyle(),
                               [&Arrived, Index](const FVector&, const FVector&) { Arrived.push_back(Index); });
    }
    // No frame has run, so the oldest one's callback is called from inside the last AddProjectile.
    // Its arrival is brought forward and not dropped, so whatever hangs on the callback still
    // happens.
    EXPECT_EQ(Arrived, TArray<int32>{0});
    EXPECT_EQ(Visuals->Projectiles.size(), static_cast<size_t>(ABwShotVisuals::MaxProjectiles));
}

TEST_F(BwShotVisualsTest, ABoomerangsHitsFireAsItsHeadPassesAndTheRestOnItsReturn)
{
    // This local hides the fixture's Frame method, hence the this->Frame calls further down.
    FBwShotArcFrame Frame;
    Frame.Reach = 1000.0f;
    Frame.Width = 200.0f;
    EXPECT_TRUE(Frame.At(0.5).Equals(FVector(1000.0, 0.0, 0.0), 1e-6));
    EXPECT_NEAR(BwBoomerangHitParam(Frame, FVector(1000.0, 0.0, 0.0)), 0.5f, 1e-3f);
    // The hit parameter undoes At: a point on the way out gives 0.25 and not 0.75, because the
    // path's width keeps the two legs apart.
    EXPECT_NEAR(BwBoomerangHitParam(Frame, Frame.At(0.25)), 0.25f, 1e-3f);
    FBwShotBoomerangStyle Style;
    Style.Duration = 1.0f;
    TArray<FVector> Passed;
    // With a duration of 1 s, path parameter and seconds are the same number. The frames end at
    // 0.3, 0.8 and 1.05 s: the first passes the hit at 0.25, the second the one at 0.75, and the
    // last ends the flight with the one at 0.99 still unfired.
    Visuals->AddBoomerang(Frame, 50.0f, Style, {Frame.At(0.25), Frame.At(0.75), Frame.At(0.99)},
                          [&Passed](const FVector& Location) { Passed.push_back(Location); });
    this->Frame(0.3f);
    ASSERT_EQ(Passed.size(), 1u);
    EXPECT_TRUE(Passed[0].Equals(Frame.At(0.25), 1e-6));
    this->Frame(0.5f);
    EXPECT_EQ(Passed.size(), 2u);
    this->Frame(0.25f);
    EXPECT_EQ(Passed.size(), 3u) << "all unfired hits fire when it returns";
    EXPECT_TRUE(Visuals->Boomerangs.empty());
}

TEST_F(BwShotVisualsTest, ATetherReachesHoldsAndPullsItsGhostBack)
{
    FBwTetherStyle Style;
    Style.ReachSeconds = 0.1f;
    Style.HoldSeconds = 0.05f;
    Style.PullSeconds = 0.16f;
    const FVector Start(0.0, 0.0, 100.0);
    const FVector Tip(400.0, 0.0, 100.0);
    const FBwTetherTiming Reaching = FBwTetherLook::Evaluate(Style, Start, Tip, 0.05);
    // Halfway through the reach the tip is already at 1 - (1 - 0.5)^2 = 0.75 of the way, so 300 of
    // 400.
    EXPECT_NEAR(Reaching.Reach, 0.75f, 1e-5f);
    EXPECT_TRUE(Reaching.Tip.Equals(FVector(300.0, 0.0, 100.0), 1e-3));
    EXPECT_TRUE(FBwTetherLook::Evaluate(Style, Start, Tip, 0.12).Tip.Equals(Tip));
    // Reach and hold take 0.15 s, so this is 0.08 s into a pull of 0.16: half of it, squared to
    // 0.25. The pull starts slowly and speeds up.
    const FBwTetherTiming Pulled = FBwTetherLook::Evaluate(Style, Start, Tip, 0.15 + 0.08);
    EXPECT_NEAR(Pulled.Pull, 0.25f, 1e-5f);
    EXPECT_TRUE(FBwTetherLook::Evaluate(Style, Start, Tip, 0.31).bFinished) << "it lives 0.31 s";
    EXPECT_FALSE(FBwTetherLook::Evaluate(Style, Start, Tip, 0.309).bFinished);
    // A time before the start counts as finished, so an evaluation with a negative age draws
    // nothing.
    EXPECT_TRUE(FBwTetherLook::Evaluate(Style, Start, Tip, -0.01).bFinished);

    AActor* const Enemy = World->SpawnActor<AActor>();
    UStaticMeshComponent* const Model = NewObject<UStaticMeshComponent>(Enemy, "Model");
    Enemy->SetRootComponent(Model);
    Model->RegisterComponent();
    Model->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, FBasicShapes::Cube));
    Model->SetWorldLocation(Tip);
    // Set only now, since the timing checks above need no model. The ghost copies this component's
    // mesh.
    Style.GhostSource = Model;
    Visuals->AddTether(Start, Tip, Style);
    ASSERT_EQ(Visuals->Ghosts.size(), 1u);
    EXPECT_TRUE(Visuals->Ghosts[0]->IsVisible());
    EXPECT_EQ(Visuals->Ghosts[0]->GetStaticMesh(), Model->GetStaticMesh());
    Frame(0.15f);
    EXPECT_GT(Visuals->Bolts->GetInstanceCount(), 0) << "drawn without a tether system";
    Frame(0.15f);
    // At 0.30 s the pull has run 0.15 of its 0.16 s, which leaves a scale of about 0.25.
    EXPECT_NEAR(Visuals->Ghosts[0]->GetComponentScale().X, 1.0 - 0.85 * (0.15 / 0.16) * (0.15 / 0.16), 1e-3)
        << "shrinking while pulled back";
    Frame(0.05f);
    EXPECT_TRUE(Visuals->Tethers.empty());
    // The ghost component outlives its tether: it is hidden and its slot marked free, so Ghosts
    // keeps its length and the index stays good.
    EXPECT_FALSE(Visuals->Ghosts[0]->IsVisible());
    EXPECT_EQ(Visuals->GhostInUse, TArray<bool>{false});
}

TEST_F(BwShotVisualsTest, RingsLieOnTheThemesWater)
{
    UBwThemeWaterSubsystem* const Water = UBwThemeWaterSubsystem::Get(World.Get());
    ASSERT_NE(Water, nullptr);
    Water->Water.Depth = 40.0f;
    Water->WaterLevel = 25.0f;
    Visuals->AddRing(FVector(0.0, 0.0, -10.0), 100.0f, FBwShotRingStyle());
    Visuals->AddRing(FVector(0.0, 0.0, 60.0), 100.0f, FBwShotRingStyle());
    ASSERT_EQ(Visuals->Rings.size(), 2u);
    // The height is settled in AddRing, before a frame runs. Water only lifts: -10 goes up to the
    // level of 25, while 60 is above it and stays.
    EXPECT_DOUBLE_EQ(Visuals->Rings[0].Location.Z, 25.0) << "raised by the 35 of water over it";
    EXPECT_DOUBLE_EQ(Visuals->Rings[1].Location.Z, 60.0) << "dry ground";
}

TEST_F(BwShotVisualsTest, RingsGrowFromTheirStartShareAndFade)
{
    FBwShotRingStyle Style;
    Style.Life = 1.0f;
    Style.StartFraction = 0.2f;
    Style.Width = 10.0f;
    Visuals->AddRing(FVector(100.0, 100.0, 0.0), 300.0f, Style);
    Frame(0.5f);
    ASSERT_EQ(Visuals->Discs->GetInstanceCount(), 1);
    FTransform Ring;
    Visuals->Discs->GetInstanceTransform(0, Ring, true);
    // k = 0.5: r = (1 - 0.125) x 0.8 x 300 + 0.2 x 300 = 270; scale 0.02 r.
    EXPECT_NEAR(Ring.GetScale3D().X, 5.4, 1e-4);
    // The ring was added at height 0 and is drawn 15 above it.
    EXPECT_NEAR(Ring.GetLocation().Z, 15.0, 1e-6);
    const TArray<float>& Custom = Visuals->Discs->GetPerInstanceCustomData();
    ASSERT_EQ(Custom.size(), 5u);
    // Float 3 has faded to half at half the life; float 4 is the band's width as a share of the
    // current radius, so it changes while the ring grows.
    EXPECT_NEAR(Custom[3], 0.5f, 1e-5f);
    EXPECT_NEAR(Custom[4], 10.0f / 270.0f, 1e-5f);
    EXPECT_EQ(Visuals->WideDiscs->GetInstanceCount(), 0);
}

// A ring's band goes on the thin ring while it is under a tenth of its radius wide, else on the wide one.
TEST_F(BwShotVisualsTest, EachRingIsDrawnOnTheBandThatHoldsItsWidth)
{
    // 26 and 28 stand on either side of the 27 limit, and 400 is wider than the ring's whole
    // radius yet still gets drawn.
    const struct
    {
        float Width;
        int32 Thin;
        int32 Wide;
    } Cases[] = {{10.0f, 1, 0}, {26.0f, 1, 0}, {28.0f, 0, 1}, {135.0f, 0, 1}, {400.0f, 0, 1}};
    for (const auto& Case : Cases)
    {
        // Leaves one ring per case, so the two counts speak for this width alone.
        Visuals->Rings.clear();
        FBwShotRingStyle Style;
        Style.Life = 1.0f;
        Style.StartFraction = 0.2f;
        Style.Width = Case.Width;
        // At half its life the ring is 270 across its radius: a tenth is 27.
        Visuals->AddRing(FVector(100.0, 100.0, 0.0), 300.0f, Style);
        Frame(0.5f);
        EXPECT_EQ(Visuals->Discs->GetInstanceCount(), Case.Thin) << Case.Width;
        EXPECT_EQ(Visuals->WideDiscs->GetInstanceCount(), Case.Wide) << Case.Width;
    }
}
