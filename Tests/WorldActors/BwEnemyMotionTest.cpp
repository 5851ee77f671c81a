/*
 * Checks where an enemy's body and crown are drawn, how high its HUD marks stand and which enemies
 * the registry finds within a radius. The fixture spawns enemies with offsets set by hand; the
 * motion tests then write the distance, motion or water fields, call UpdateMotion and read the
 * result back from the components' relative transforms. Expected bobs grow with the display scale,
 * while tilts are plain degrees. The player settings outlive a test, so the fixture copies them
 * beforehand and puts them back afterwards.
 */
#include "Components/StaticMeshComponent.h"
#include "Engine/TestWorld.h"
#include "Math/MathUtility.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwEnemyDefinition.h"
#include "Theme/BwThemeWaterSubsystem.h"
#include "UObject/GarbageCollection.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwEnemyRegistry.h"

#include <cmath>

#include <gtest/gtest.h>

namespace BwEnemyMotionTestPrivate
{
// Enemies of the default display scale (3) whose looks set the body 40 up, turned a quarter about the vertical.
class BwEnemyMotionTest : public ::testing::Test
{
protected:
    // The world goes before the collection, so that its actors are no longer held by it when the
    // garbage is gathered.
    void TearDown() override
    {
        // Without this, a test that switches bBossCrowns off would change what later tests see.
        FBwPlayerSettings::Get() = Saved;
        World.Destroy(EEndPlayReason::LevelTransition);
        CollectGarbage();
    }
    ABwEnemy* Spawn(const FVector& Where)
    {
        ABwEnemy* const Enemy = World->SpawnActor<ABwEnemy>();
        Enemy->SetActorLocation(Where);
        // UpdateMotion leaves an enemy without a definition alone, so the motion tests would see
        // no movement without this.
        Enemy->Definition = Definition.Get();
        // The three parts differ, so a bob that disturbed X or Y, or mixed up the axes, would
        // show.
        Enemy->BodyOffset = FVector(5.0, -3.0, 40.0);
        Enemy->BodyRotation = FQuat(FRotator(0.0, 90.0, 0.0));
        return Enemy;
    }
    // Walked so far that the stride stands at its peak (sin = 1).
    static void AtStridePeak(ABwEnemy& Enemy)
    {
        Enemy.TravelledBefore = 10.0f;
        // The stride counts the sum of both distances. At scale 3 the peak is at 67.5, a quarter
        // of a 270 stride, so 57.5 goes here on top of the 10 already travelled; leaving out
        // either part would miss the peak.
        Enemy.ShownDistance = static_cast<float>(22.5 * Enemy.GetDisplayScale()) - 10.0f;
    }
    // The body's tilt: its relative rotation with the look's quarter turn taken out.
    static FRotator TiltOf(const ABwEnemy& Enemy)
    {
        const FQuat Relative(Enemy.MeshComponent->GetRelativeRotation());
        // The body's rotation is the tilt times the look's turn, with the turn applied first.
        // Multiplying by the inverse on the right therefore leaves the tilt about the enemy's own
        // axes.
        return (Relative * Enemy.BodyRotation.Inverse()).Rotator();
    }

    FBwPlayerSettings Saved = FBwPlayerSettings::Get();
    FTestWorld World;
    TStrongObjectPtr<UBwEnemyDefinition> Definition{NewObject<UBwEnemyDefinition>()};
};
} // namespace BwEnemyMotionTestPrivate

using BwEnemyMotionTestPrivate::BwEnemyMotionTest;

TEST_F(BwEnemyMotionTest, EachKindOfMotionTiltsAndBobsItsOwnWay)
{
    const struct
    {
        const char* Name;
        EBwEnemyMotion Motion;
        float Amount;
        FRotator Tilt;
        // Rise of the body for a display scale of 1. At scale 3 a full hop lifts it 66, from 40 to
        // 106, and half a hop lifts it 33, to 73.
        double BobPerScale;
    } Cases[] = {
        {"walk", EBwEnemyMotion::Walk, 1.0f, FRotator(0.0, 0.0, 7.0), 6.0},
        {"hop", EBwEnemyMotion::Hop, 1.0f, FRotator(-8.0, 0.0, 0.0), 22.0},
        {"flop", EBwEnemyMotion::Flop, 1.0f, FRotator(0.0, 0.0, 38.0), 10.0},
        {"slither", EBwEnemyMotion::Slither, 1.0f, FRotator(0.0, 18.0, 0.0), 0.0},
        {"none", EBwEnemyMotion::None, 1.0f, FRotator::ZeroRotator, 0.0},
        {"half a hop", EBwEnemyMotion::Hop, 0.5f, FRotator(-4.0, 0.0, 0.0), 11.0},
    };
    for (const auto& Case : Cases)
    {
        ABwEnemy* const Enemy = Spawn(FVector(100.0, 0.0, 0.0));
        Enemy->Motion = Case.Motion;
        Enemy->MotionAmount = Case.Amount;
        AtStridePeak(*Enemy);
        Enemy->UpdateMotion(0.0f);
        const double Scale = Enemy->GetDisplayScale();
        EXPECT_TRUE(Enemy->MeshComponent->GetRelativeLocation().Equals(
            FVector(5.0, -3.0, 40.0 + Case.BobPerScale * Scale), 1e-3))
            << Case.Name << ": " << Enemy->MeshComponent->GetRelativeLocation().Z;
        EXPECT_TRUE(TiltOf(*Enemy).Equals(Case.Tilt, 1e-3)) << Case.Name;
    }
}

TEST_F(BwEnemyMotionTest, AStrideRepeatsEveryNinetyScaledCentimetres)
{
    // Motion and MotionAmount keep their defaults, which the expected figures take to be a full
    // walk: 7 degrees of roll and 6 of bob.
    ABwEnemy* const Enemy = Spawn(FVector::ZeroVector);
    const double Scale = Enemy->GetDisplayScale();
    const struct
    {
        double Walked;
        // Quarter strides: the roll peaks at 22.5, passes zero at 45, peaks the other way at 67.5,
        // and 112.5 repeats 22.5.
        double Roll;
    } Cases[] = {{0.0, 0.0}, {22.5, 7.0}, {45.0, 0.0}, {67.5, -7.0}, {90.0, 0.0}, {112.5, 7.0}};
    for (const auto& Case : Cases)
    {
        Enemy->ShownDistance = static_cast<float>(Case.Walked * Scale);
        Enemy->TravelledBefore = 0.0f;
        Enemy->UpdateMotion(0.0f);
        EXPECT_NEAR(TiltOf(*Enemy).Roll, Case.Roll, 1e-3) << Case.Walked;
        // The bob follows the size of the sine, not its sign, so the body rises twice in a stride:
        // at 67.5 the roll is -7, yet Z is 40 + 18 = 58.
        EXPECT_NEAR(Enemy->MeshComponent->GetRelativeLocation().Z, 40.0 + std::abs(Case.Roll) / 7.0 * 6.0 * Scale,
                    1e-3);
    }
}

TEST_F(BwEnemyMotionTest, AFloatingEnemyBobsAboveAndBelowItsPlaceWithTheClock)
{
    ABwEnemy* const Enemy = Spawn(FVector::ZeroVector);
    Enemy->Motion = EBwEnemyMotion::Float;
    // Must match the phase UpdateMotion derives from the enemy's id; an id of 100 gives 3 * 0.37 =
    // 1.11. It stays below 36, far less than the 40 turns added to the angle below.
    const double Phase = (Enemy->GetUniqueID() % 97) * 0.37;
    const double Scale = Enemy->GetDisplayScale();
    const struct
    {
        double Sine;
        double Angle;
    } Cases[] = {{1.0, UE_HALF_PI}, {-1.0, 3.0 * UE_HALF_PI}, {0.0, UE_PI}};
    for (const auto& Case : Cases)
    {
        // Idle = sin(Phase + 2 t): pick t for the angle, a turn later so it is never negative.
        const float Time = static_cast<float>((Case.Angle - Phase + 2.0 * UE_PI * 40.0) / 2.0);
        Enemy->UpdateMotion(Time);
        // Unlike a walk's bob this one keeps its sign: at scale 3 the body goes from 64 down to 16
        // around its place at 40.
        EXPECT_NEAR(Enemy->MeshComponent->GetRelativeLocation().Z, 40.0 + 8.0 * Case.Sine * Scale, 1e-2) << Case.Sine;
        EXPECT_NEAR(TiltOf(*Enemy).Roll, 4.0 * Case.Sine, 1e-2);
    }
}

TEST_F(BwEnemyMotionTest, GoneSwallowedOrKindlessEnemiesAreLeftWhereTheyStand)
{
    ABwEnemy* const Enemy = Spawn(FVector::ZeroVector);
    AtStridePeak(*Enemy);
    // Taken before the first UpdateMotion, so the body is not yet at its offset. An update that
    // went ahead would put it at (5, -3, 58) and fail the comparison.
    const FVector Before = Enemy->MeshComponent->GetRelativeLocation();
    for (int32 Case = 0; Case < 3; ++Case)
    {
        // All three fields are written on every pass, so just one reason to stand still holds at a
        // time.
        Enemy->bDied = Case == 0;
        Enemy->bSwallowed = Case == 1;
        Enemy->Definition = Case == 2 ? nullptr : Definition.Get();
        Enemy->UpdateMotion(0.0f);
        EXPECT_EQ(Enemy->MeshComponent->GetRelativeLocation(), Before) << Case;
    }
}

TEST_F(BwEnemyMotionTest, ABossCrownRidesTheBobAndHidesWhenCrownsAreOffOrItHasNone)
{
    FBwEnemyStats Boss;
    Boss.bBoss = true;
    ABwEnemy* const Enemy = Spawn(FVector::ZeroVector);
    Enemy->Stats = Boss;
    Enemy->ApplyLooks();
    ASSERT_NE(Enemy->CrownComponent, nullptr);
    ASSERT_GT(Enemy->CrownHeight, 0.0f);
    // Set after ApplyLooks, so the expected height rests on this 300 and not on what the looks
    // chose.
    Enemy->CrownOffset = FVector(0.0, 0.0, 300.0);
    AtStridePeak(*Enemy);
    Enemy->UpdateMotion(0.0f);
    EXPECT_NEAR(Enemy->CrownComponent->GetRelativeLocation().Z, 300.0 + 6.0 * Enemy->GetDisplayScale(), 1e-3);
    EXPECT_TRUE(Enemy->CrownComponent->IsVisible());

    FBwPlayerSettings::Get().bBossCrowns = false;
    // Looks are not applied again: the setting is read on each update, so a change shows on the
    // next one.
    Enemy->UpdateMotion(0.0f);
    EXPECT_FALSE(Enemy->CrownComponent->IsVisible()) << "the player turned crowns off";

    FBwPlayerSettings::Get().bBossCrowns = true;
    // The component still exists here; a height of zero alone counts as having no crown.
    Enemy->CrownHeight = 0.0f;
    Enemy->UpdateMotion(0.0f);
    EXPECT_FALSE(Enemy->CrownComponent->IsVisible()) << "no crown to show";
}

// The HUD's marks stand on its top, or on its head below the crown while crowns are switched off.
TEST_F(BwEnemyMotionTest, TheMarksStandOnItsTopLessACrownThePlayerHides)
{
    ABwEnemy* const Enemy = Spawn(FVector::ZeroVector);
    // This height includes the crown, so hiding a crown of 35 brings the marks down to 120 - 35 =
    // 85.
    Enemy->TopHeight = 120.0f;
    const struct
    {
        float CrownHeight;
        bool bCrowns;
        float MarkHeight;
    } Cases[] = {
        {0.0f, true, 120.0f},
        {0.0f, false, 120.0f},
        {35.0f, true, 120.0f},
        {35.0f, false, 85.0f},
    };
    for (const auto& Case : Cases)
    {
        Enemy->CrownHeight = Case.CrownHeight;
        FBwPlayerSettings::Get().bBossCrowns = Case.bCrowns;
        EXPECT_FLOAT_EQ(Enemy->GetMarkHeight(), Case.MarkHeight) << Case.CrownHeight << " " << Case.bCrowns;
    }
    FBwPlayerSettings::Get().bBossCrowns = true;
}

TEST_F(BwEnemyMotionTest, TheRadiusQueryMeasuresInPlanAndTakesOnlyLivingEnemies)
{
    // Exactly 100 away in plan but 500 up: a distance in three dimensions would leave it out, and
    // so would a strict comparison.
    ABwEnemy* const High = Spawn(FVector(100.0, 0.0, 500.0));
    // This one and the next stand at the very centre, so nothing but their flags can keep them
    // out.
    ABwEnemy* const Dying = Spawn(FVector::ZeroVector);
    ABwEnemy* const Swallowed = Spawn(FVector::ZeroVector);
    ABwEnemy* const Near = Spawn(FVector(0.0, -60.0, 0.0));
    ABwEnemy* const Far = Spawn(FVector(100.5, 0.0, 0.0));
    const UBwEnemyRegistry* const Registry = World->GetSubsystem<UBwEnemyRegistry>();
    ASSERT_EQ(Registry->Enemies.size(), 5u);
    Dying->bDied = true;
    Swallowed->bSwallowed = true;
    // Far lies 100.5 away and is not found; it is in the list beforehand to show that the query
    // appends and does not clear.
    TArray<ABwEnemy*> Found = {Far};
    Registry->GetEnemiesInRadius(FVector::ZeroVector, 100.0f, Found);
    const TArray<ABwEnemy*> Expected = {Far, High, Near};
    EXPECT_EQ(Found, Expected) << "appended, in the registry's order, the boundary included";
}

TEST_F(BwEnemyMotionTest, AnEnemyInWaterFloatsOnItsSurfaceCrownAndAll)
{
    UBwThemeWaterSubsystem* const Water = UBwThemeWaterSubsystem::Get(World.Get());
    ASSERT_NE(Water, nullptr);
    Water->Water.Depth = 40.0f;
    Water->WaterLevel = 50.0f;
    FBwEnemyStats Boss;
    Boss.bBoss = true;
    // Stands 30 below the surface at 50, and that difference is added to the relative heights of
    // body and crown.
    ABwEnemy* const Wading = Spawn(FVector(0.0, 0.0, 20.0));
    Wading->Stats = Boss;
    Wading->ApplyLooks();
    Wading->BodyOffset = FVector(0.0, 0.0, 40.0);
    Wading->CrownOffset = FVector(0.0, 0.0, 300.0);
    // With no motion there is no bob, so the heights show the lift alone.
    Wading->Motion = EBwEnemyMotion::None;
    Wading->UpdateMotion(0.0f);
    EXPECT_NEAR(Wading->MeshComponent->GetRelativeLocation().Z, 30.0 + 40.0, 1e-3) << "raised by the 30 of water";
    EXPECT_NEAR(Wading->CrownComponent->GetRelativeLocation().Z, 30.0 + 300.0, 1e-3);
    // Stands 30 above the surface: the lift stops at zero, as a negative one would pull the body
    // down to 10.
    ABwEnemy* const Dry = Spawn(FVector(0.0, 0.0, 80.0));
    Dry->Motion = EBwEnemyMotion::None;
    Dry->UpdateMotion(0.0f);
    EXPECT_NEAR(Dry->MeshComponent->GetRelativeLocation().Z, 40.0, 1e-3) << "above the surface";
}
