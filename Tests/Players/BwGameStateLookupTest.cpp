#include "Engine/TestWorld.h"
#include "GameFramework/GameStateBase.h"
#include "Players/BwGameState.h"
#include "UObject/GarbageCollection.h"

#include <gtest/gtest.h>

// The look-up keeps its last answer: each change of the world's game state must still be seen at once.
TEST(BwGameStateLookup, AReplacedGameStateIsSeenAtOnceWhateverItsClass)
{
    {
        FTestWorld World;
        EXPECT_EQ(BwGetGameState(World.Get()), nullptr);
        ABwGameState* const First = World->SpawnActor<ABwGameState>();
        ASSERT_NE(First, nullptr);
        EXPECT_EQ(BwGetGameState(World.Get()), First);
        EXPECT_EQ(BwGetGameState(World.Get()), First);

        First->Destroy();
        EXPECT_EQ(BwGetGameState(World.Get()), nullptr);
        CollectGarbage();

        // Another class may take the freed place: it isn't the game's own, so there is none.
        AGameStateBase* const Plain = World->SpawnActor<AGameStateBase>();
        ASSERT_NE(Plain, nullptr);
        EXPECT_EQ(BwGetGameState(World.Get()), nullptr);
        Plain->Destroy();
        CollectGarbage();

        ABwGameState* const Second = World->SpawnActor<ABwGameState>();
        ASSERT_NE(Second, nullptr);
        EXPECT_EQ(BwGetGameState(World.Get()), Second);
        EXPECT_EQ(BwGetGameState(nullptr), nullptr);
        EXPECT_EQ(BwGetGameState(World.Get()), Second);
    }
    CollectGarbage();
}
