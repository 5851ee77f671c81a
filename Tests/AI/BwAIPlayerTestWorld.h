#pragma once

#include "AI/BwAIPlayer.h"
#include "Match/BwGameMode.h"
#include "Players/BwPlayerState.h"

#include "../Match/BwEconomyTestWorld.h"

namespace BwAIPlayerTestWorld
{
using BwEconomyTest::EconomyWorld;

// A match on flat ground beside a straight road, the shipped tower kinds, and one AI seat of the Builder kind.
class AIPlayerWorld : public EconomyWorld
{
protected:
    void SetUp() override
    {
        EconomyWorld::SetUp();
        AddGround();
        AddPath(-5000.0, 5000.0);
        Rules->AIPlayers.push_back(BwEconomyTest::MakeBuilder());
        Rules->bJoinerSplitsGold = false;
        SetGoldMode(EBwGoldMode::Split);
        GameMode->bWatch = true;
        GameMode->AIPlayers = "Builder";
        GameMode->AddAIPlayers();
        ASSERT_EQ(GameMode->AIPlayerSeats.size(), 1u);
        AI = GameMode->AIPlayerSeats[0].Get();
        Seat = AI->GetAIPlayerState();
        ASSERT_NE(Seat, nullptr);
    }

    ABwAIPlayer* AI = nullptr;
    ABwPlayerState* Seat = nullptr;
};
} // namespace BwAIPlayerTestWorld
