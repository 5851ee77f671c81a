#include "AutomationOpenMap.h"

#include "../Framework/Travel/TravelTestEngine.h"
#include "Engine/World.h"
#include "UObject/WeakObjectPtr.h"

#include <gtest/gtest.h>

namespace AutomationOpenMapTest
{
constexpr const char* TestMap = "/Game/Tests/Maps/L_Test";

class AutomationOpenMap : public testing::Test
{
protected:
    // One frame: the travel asked for happens at its start.
    void Frame() const { GEngine->Tick(1.0f / 30.0f); }

    FTravelTestEngine Engine;
};
} // namespace AutomationOpenMapTest

using namespace AutomationOpenMapTest;

TEST_F(AutomationOpenMap, TheRequestLearnsTheWorldItsTravelMadeAtTheNextFrame)
{
    FString Error;
    const TSharedPtr<FAutomationOpenMap> Request = FAutomationOpenMap::Open(TestMap, Error);
    ASSERT_TRUE(Request) << *Error;
    EXPECT_EQ(Request->GetMapPackage().ToStdString(), TestMap);
    EXPECT_FALSE(Request->IsDone());
    EXPECT_EQ(Request->GetWorld(), nullptr);
    Frame();
    ASSERT_TRUE(Request->IsDone());
    EXPECT_TRUE(Request->GetError().IsEmpty());
    ASSERT_NE(Request->GetWorld(), nullptr);
    EXPECT_EQ(Request->GetWorld(), Engine.World());
    EXPECT_TRUE(Request->GetWorld()->HasBegunPlay());
}

// A check that asks for the map open now gets a fresh world of it, never the one that was already playing.
TEST_F(AutomationOpenMap, TheMapOpenNowIsOpenedAfresh)
{
    FString Error;
    ASSERT_TRUE(Engine.Open(TestMap, Error)) << *Error;
    const TWeakObjectPtr<UWorld> Old = Engine.World();
    const TSharedPtr<FAutomationOpenMap> Request = FAutomationOpenMap::Open("L_Test", Error);
    ASSERT_TRUE(Request) << *Error;
    EXPECT_EQ(Request->GetMapPackage().ToStdString(), TestMap);
    Frame();
    ASSERT_NE(Request->GetWorld(), nullptr);
    // The old world is gone (its memory may well hold the new one).
    EXPECT_FALSE(Old.IsValid());
}

// Another travel asked for after the request replaces it: the world it makes is not the request's.
TEST_F(AutomationOpenMap, AWorldOfAnotherTravelIsNotTheRequests)
{
    FString Error;
    const TSharedPtr<FAutomationOpenMap> Request = FAutomationOpenMap::Open(TestMap, Error);
    ASSERT_TRUE(Request) << *Error;
    Engine.Context().TravelURL = "/Game/Tests/Maps/L_NoPath";
    Frame();
    ASSERT_NE(Engine.World(), nullptr);
    EXPECT_FALSE(Request->IsDone());
    EXPECT_EQ(Request->GetWorld(), nullptr);
}

TEST_F(AutomationOpenMap, AnAddressThatNamesNoMapIsRefusedAtOnce)
{
    FString Error;
    EXPECT_FALSE(FAutomationOpenMap::Open("/Game/Maps/L_NoSuchMap", Error));
    EXPECT_FALSE(Error.IsEmpty());
    EXPECT_TRUE(Engine.Context().TravelURL.IsEmpty());
}
