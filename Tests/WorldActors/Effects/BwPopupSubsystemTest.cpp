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
    ASSERT_EQ(Popups->GetPopups().size(), 2u);
    EXPECT_EQ(Popups->GetPopups()[0].Text, "CRIT!");
    EXPECT_FLOAT_EQ(Popups->GetPopups()[0].RingRadius, 0.0f);
    EXPECT_TRUE(Popups->GetPopups()[1].Text.IsEmpty());
    EXPECT_FLOAT_EQ(Popups->GetPopups()[1].RingRadius, 300.0f);

    AActor* const Pauser = World->SpawnActor<AActor>();
    World->GetWorldSettings()->SetPauserPlayerState(Pauser);
    World.TickFrames(60, 0.05f);
    EXPECT_EQ(Popups->GetPopups().size(), 2u) << "a pause stops their clock";
    World->GetWorldSettings()->SetPauserPlayerState(nullptr);
    World.TickFrames(12, 0.05f);
    ASSERT_EQ(Popups->GetPopups().size(), 1u) << "the word went after its half second";
    World.TickFrames(10, 0.05f);
    EXPECT_TRUE(Popups->GetPopups().empty());
    World.Destroy(EEndPlayReason::LevelTransition);
    CollectGarbage();
}
