#pragma once

#include "AI/BwAIPlayer.h"
#include "Match/BwGameMode.h"
#include "Players/BwPlayerState.h"

#include "../Match/BwEconomyTestWorld.h"

namespace BwAIPlayerTestWorld
{
using BwEconomyTest::EconomyWorld;

// A match on flat ground beside a straight road, the shipped tower kinds, and one AI seat of the Builder kind
// (or the seats a world names).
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
        GameMode->AIPlayers = SeatKinds();
        GameMode->AddAIPlayers();
        TArray<FString> Kinds;
        ASSERT_EQ(GameMode->AIPlayerSeats.size(), static_cast<size_t>(SeatKinds().ParseIntoArray(Kinds, ",")));
        AI = GameMode->AIPlayerSeats[0].Get();
        Seat = AI->GetAIPlayerState();
        ASSERT_NE(Seat, nullptr);
    }

    // The AI kinds seated, in seat order; AI is the first seat.
    virtual FString SeatKinds() const { return "Builder"; }

    ABwAIPlayer* AI = nullptr;
    ABwPlayerState* Seat = nullptr;
};
} // namespace BwAIPlayerTestWorld
