/*
 * Checks the functions a player controller hands to the tower book for listing players and
 * mutators. The controller is asked once for each function, and the test then calls it repeatedly
 * while the game state changes or goes away. What counts is that a call reads the game as it is at
 * that moment and leaves nothing from before in the list it is given.
 */
#include "Engine/TestWorld.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "UObject/GarbageCollection.h"

#include <gtest/gtest.h>

namespace BwTowerBookPlayersTest
{
class TowerBookPlayersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        State = World->SpawnActor<ABwGameState>();
        ASSERT_NE(State, nullptr);
        Ann = AddPlayer("Ann", false, 2);
        AddPlayer("Sprout", true, 5);
        Me = AddPlayer("vm", false, 3);
        // The asking player stands last and the AI between the two people, so the expected list
        // needs both a reordering and a skip. The ranks 2, 5 and 3 differ, so a mix-up of players
        // would show.
        State->PlayerArray = {Ann, Bot, Me};
        Controller = World->SpawnActor<ABwPlayerController>();
        ASSERT_NE(Controller, nullptr);
        Controller->PlayerState = Me;
    }
    void TearDown() override
    {
        // The world goes before the collection, so that its actors are no longer held by it when
        // garbage is collected.
        World.Destroy(EEndPlayReason::LevelTransition);
        CollectGarbage();
    }

    ABwPlayerState* AddPlayer(const char* Name, const bool bBot, const int32 Rank)
    {
        ABwPlayerState* const Player = World->SpawnActor<ABwPlayerState>();
        Player->SetPlayerName(Name);
        Player->SetIsABot(bBot);
        Player->SkillRanks = {{FName("Marksman.Damage"), Rank}};
        if (bBot)
        {
            // The AI player is kept here as a side effect, which is why SetUp ignores that call's
            // result.
            Bot = Player;
        }
        return Player;
    }

    FTestWorld World;
    ABwGameState* State = nullptr;
    ABwPlayerState* Ann = nullptr;
    ABwPlayerState* Bot = nullptr;
    ABwPlayerState* Me = nullptr;
    ABwPlayerController* Controller = nullptr;
};
} // namespace BwTowerBookPlayersTest

using BwTowerBookPlayersTest::TowerBookPlayersTest;

TEST_F(TowerBookPlayersTest, TheAskingPlayerComesFirstAndAnAITeammateIsLeftOut)
{
    const auto Players = Controller->GetTowerBookPlayers();
    TArray<FBwTowerBookPlayer> Listed;
    Players(Listed);
    ASSERT_EQ(Listed.size(), 2u);
    EXPECT_EQ(Listed[0].Name, "vm");
    EXPECT_TRUE(Listed[0].bIsMe);
    ASSERT_EQ(Listed[0].SkillRanks.size(), 1u);
    EXPECT_EQ(Listed[0].SkillRanks[0].Rank, 3);
    EXPECT_EQ(Listed[1].Name, "Ann");
    EXPECT_FALSE(Listed[1].bIsMe);
    EXPECT_FALSE(Listed[1].bPure);

    // A pure game lists nobody's ranks; the list given is reused and cut to the players.
    State->bPureMode = true;
    // The list now has three entries for two players, so a call that just overwrote from the front
    // would leave this one at the end.
    Listed.push_back(FBwTowerBookPlayer{"left over", false, false, {}});
    Players(Listed);
    ASSERT_EQ(Listed.size(), 2u);
    for (const FBwTowerBookPlayer& Player : Listed)
    {
        EXPECT_TRUE(Player.bPure) << *Player.Name;
        EXPECT_TRUE(Player.SkillRanks.empty()) << *Player.Name;
    }
}

TEST_F(TowerBookPlayersTest, ABookThatOutlivesItsGameGetsEmptyLists)
{
    State->Mutators = {FName("Confetti"), FName("GlassCannon")};
    const auto Mutators = Controller->GetTowerBookMutators();
    const auto Players = Controller->GetTowerBookPlayers();
    TArray<FName> Named;
    Mutators(Named);
    EXPECT_EQ(Named, (TArray<FName>{FName("Confetti"), FName("GlassCannon")}));

    // The controller lives on, but the game state both functions read from is gone. They have to
    // notice that when called and not follow an old pointer.
    State->Destroy();
    CollectGarbage();
    // Both lists hold old entries before the calls, Named from the call above, so they end up
    // empty only if the functions clear them.
    TArray<FBwTowerBookPlayer> Listed{FBwTowerBookPlayer{"stale", true, false, {}}};
    Mutators(Named);
    Players(Listed);
    EXPECT_TRUE(Named.empty());
    EXPECT_TRUE(Listed.empty());
}
