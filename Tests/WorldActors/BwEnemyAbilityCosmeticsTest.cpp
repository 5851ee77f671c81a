/*
 * Checks what players see when an enemy throws or cures its allies. The simulation's event brings
 * a record with an id; the subsystem finds the actor under that id, reads the ability's radius
 * from its stats and adds popups to the popup subsystem. Each ally gets a word above it, and a
 * ring around the enemy shows the reach. Without an actor, or in a batch run, nothing is added.
 */
#include "Engine/TestWorld.h"
#include "Sim/State/BwSimEnemy.h"
#include "Sim/State/BwSimEvents.h"
#include "UObject/GarbageCollection.h"
#include "WorldActors/BwBatchRun.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwSimSubsystem.h"
#include "WorldActors/Effects/BwPopupSubsystem.h"

#include <gtest/gtest.h>

namespace BwEnemyAbilityCosmeticsTestPrivate
{
// One enemy actor at (1000, 0, 0) that throws 300 wide and cures 450 wide, known to the simulation as id 9.
class BwEnemyAbilityCosmeticsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Subsystem = UBwSimSubsystem::Get(World.Get());
        ASSERT_NE(Subsystem, nullptr);
        Popups = World->GetSubsystem<UBwPopupSubsystem>();
        ASSERT_NE(Popups, nullptr);
        Actor = World->SpawnActor<ABwEnemy>();
        Actor->SetActorLocation(FVector(1000.0, 0.0, 0.0));
        Actor->Stats.Throw.Radius = 300.0f;
        Actor->Stats.Cure.Radius = 450.0f;
        Record.Id = 9;
        // Stands in for the spawning that would normally enter the actor. Record carries nothing
        // but its id, so this entry is its only way to the position and the radii.
        Subsystem->EnemyActors.insert_or_assign(Record.Id, Actor);
    }
    void TearDown() override
    {
        // The batch flag belongs to no world, so it would carry over into the next test.
        BwSetBatchRun(false);
        World.Destroy(EEndPlayReason::LevelTransition);
        CollectGarbage();
    }

    FTestWorld World;
    UBwSimSubsystem* Subsystem = nullptr;
    UBwPopupSubsystem* Popups = nullptr;
    ABwEnemy* Actor = nullptr;
    FBwSimEnemy Record;
};
} // namespace BwEnemyAbilityCosmeticsTestPrivate

using BwEnemyAbilityCosmeticsTestPrivate::BwEnemyAbilityCosmeticsTest;

TEST_F(BwEnemyAbilityCosmeticsTest, ThrowsAndCuresShowTheirWordOverEachAllyAndTheirReachAroundTheEnemy)
{
    const TArray<FVector> Allies = {FVector(900.0, 50.0, 0.0), FVector(1100.0, -20.0, 5.0)};
    const struct
    {
        bool bThrow;
        const char* Word;
        FLinearColor Colour;
        float Reach;
    } Cases[] = {
        {true, "THROWN!", FLinearColor(1.0f, 0.45f, 0.15f, 1.0f), 300.0f},
        {false, "CURED", FLinearColor(0.45f, 1.0f, 0.55f, 1.0f), 450.0f},
    };
    for (const auto& Case : Cases)
    {
        // Both cases share one popup list, and the count and the indices below need it empty.
        Popups->Popups.clear();
        Case.bThrow ? Subsystem->OnEnemyThrew(Record, Allies) : Subsystem->OnEnemyCured(Record, Allies);
        // Two words and one ring. The words come first, in the order of the allies, and the ring
        // last, which is what the index and back() rely on.
        ASSERT_EQ(Popups->Popups.size(), 3u) << Case.Word;
        for (size_t Index = 0; Index < Allies.size(); ++Index)
        {
            const FBwPopup& Word = Popups->Popups[Index];
            EXPECT_EQ(Word.Text.ToStdString(), Case.Word);
            EXPECT_TRUE(Word.Location.Equals(Allies[Index] + FVector(0.0, 0.0, 150.0), 0.5)) << "quantised";
            EXPECT_EQ(Word.Colour, Case.Colour);
        }
        const FBwPopup& Ring = Popups->Popups.back();
        EXPECT_TRUE(Ring.Text.IsEmpty());
        EXPECT_FLOAT_EQ(Ring.RingRadius, Case.Reach);
        EXPECT_TRUE(Ring.Location.Equals(FVector(1000.0, 0.0, 0.0)));
        EXPECT_EQ(Ring.Colour, Case.Colour);
    }
}

TEST_F(BwEnemyAbilityCosmeticsTest, NothingShowsInABatchRunOrForAnUnknownEnemy)
{
    BwSetBatchRun(true);
    Subsystem->OnEnemyThrew(Record, {FVector::ZeroVector});
    BwSetBatchRun(false);
    FBwSimEnemy Stranger;
    // No actor is entered under 10, so the event has no place or reach to show and is dropped.
    Stranger.Id = 10;
    Subsystem->OnEnemyCured(Stranger, {FVector::ZeroVector});
    // One look covers both calls above, as neither may leave a popup.
    EXPECT_TRUE(Popups->Popups.empty());
    Subsystem->OnEnemyCured(Record, {});
    ASSERT_EQ(Popups->Popups.size(), 1u) << "a cure of nobody else still shows its reach";
}
