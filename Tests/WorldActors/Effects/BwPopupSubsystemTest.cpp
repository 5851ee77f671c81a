/*
 * Checks how long word and ring popups stay in a world's popup list. Popups go in through two add
 * calls and are read back through PrunePopups or straight from the Popups array, with frames
 * ticked in between to move the game clock. Each test builds its own world, destroys it and then
 * collects garbage.
 */
#include "WorldActors/Effects/BwPopupSubsystem.h"

#include "Engine/TestWorld.h"
#include "GameFramework/Actor.h"
#include "GameFramework/WorldSettings.h"
#include "UObject/GarbageCollection.h"

#include <gtest/gtest.h>

TEST(BwPopupSubsystem, PopupsLastTheirGameTimeAndFreezeInAPause)
{
    FTestWorld World;
    UBwPopupSubsystem* const Popups = World->GetSubsystem<UBwPopupSubsystem>();
    ASSERT_NE(Popups, nullptr);
    Popups->AddPopup(FVector(0.0, 0.0, 100.0), "CRIT!", FLinearColor(1.0f, 0.85f, 0.2f, 1.0f), 0.5f);
    Popups->AddRingPopup(FVector::ZeroVector, 300.0f, FLinearColor::White, 1.0f);
    ASSERT_EQ(Popups->PrunePopups().size(), 2u);
    EXPECT_EQ(Popups->PrunePopups()[0].Text, "CRIT!");
    EXPECT_FLOAT_EQ(Popups->PrunePopups()[0].RingRadius, 0.0f);
    EXPECT_TRUE(Popups->PrunePopups()[1].Text.IsEmpty());
    EXPECT_FLOAT_EQ(Popups->PrunePopups()[1].RingRadius, 300.0f);

    AActor* const Pauser = World->SpawnActor<AActor>();
    World->GetWorldSettings()->SetPauserPlayerState(Pauser);
    // Three seconds pass here, longer than either popup's life, so a clock that ran on through the
    // pause would have emptied the list.
    World.TickFrames(60, 0.05f);
    EXPECT_EQ(Popups->PrunePopups().size(), 2u) << "a pause stops their clock";
    World->GetWorldSettings()->SetPauserPlayerState(nullptr);
    // 0.6 s of running time ends the 0.5 s word and leaves the ring 0.4 s, which the 0.5 s ticked
    // after it uses up.
    World.TickFrames(12, 0.05f);
    ASSERT_EQ(Popups->PrunePopups().size(), 1u) << "the word went after its half second";
    World.TickFrames(10, 0.05f);
    EXPECT_TRUE(Popups->PrunePopups().empty());
    World.Destroy(EEndPlayReason::LevelTransition);
    CollectGarbage();
}

TEST(BwPopupSubsystem, AWorldThatNoHudReadsKeepsOnlyItsLivePopups)
{
    FTestWorld World;
    UBwPopupSubsystem* const Popups = World->GetSubsystem<UBwPopupSubsystem>();
    ASSERT_NE(Popups, nullptr);
    for (int32 Frame = 0; Frame < 600; ++Frame)
    {
        Popups->AddPopup(FVector::ZeroVector, "+5 gold", FLinearColor::White, 1.0f);
        Popups->AddRingPopup(FVector::ZeroVector, 100.0f, FLinearColor::White, 0.5f);
        World.TickFrames(1, 0.1f);
    }
    // A second of words and half a second of rings, at ten frames a second.
    EXPECT_LE(Popups->Popups.size(), 11u + 6u);
    EXPECT_GE(Popups->Popups.size(), 10u + 5u);
    EXPECT_FLOAT_EQ(Popups->Popups.back().RingRadius, 100.0f) << "the newest stays, in order";
    World.Destroy(EEndPlayReason::LevelTransition);
    CollectGarbage();
}
